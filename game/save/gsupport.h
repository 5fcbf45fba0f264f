// The best support levels kept in the global save record (128 two-bit fields, one per pair of
// the support-conversation list) and the collection percentage the support viewer shows.
#pragma once
#include "port/types.h"

struct GlobalSaveInfo;

constexpr int kGlobalSupportFields = 128;
constexpr int kGlobalSupportMaxLevel = 3;
constexpr int kGlobalSupportListMax = 7;   // partners of one character

// The field of a pair (either order): its place in the conversation list; a pair not in the
// list uses the field after the used ones.
int GetGlobalSupportField(int charA, int charB);
// Raises the pair's stored level to `level` (0-3) when it is lower and rewrites a valid global
// record with a new checksum; 1 when it wrote. An invalid record is left as it is.
int UpdateBestGlobalSupportValue(int charA, int charB, int level);
// The stored level of a pair in the record (null: the global record; 0 when it is invalid).
int GetGlobalBestSupport(int charA, int charB, const GlobalSaveInfo* record);
// out[j]: the stored level with the character's partner j; 0 beyond its partners.
void GetGlobalSupportListFromSave(int characterId, u8 out[kGlobalSupportListMax], const GlobalSaveInfo* record);
// The highest level the pair can reach: 2 when either is held back by the exclusion table,
// else 3.
int GetUnitsAverageSupportValue(int charA, int charB);
// The sum of that highest level over the conversation list.
int GetTotalAverageSupportValue();
// The sum of all 128 stored fields (null: the global record; 0 when it is invalid).
int GetTotalGlobalSupportValue(const GlobalSaveInfo* record);
// The collection percentage: 0 when nothing is stored, else 1-100.
int GetTotalSupportCollection();
