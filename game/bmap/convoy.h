// The convoy (100 spare item values reached through the supply unit) and the party's gold.
#pragma once
#include "port/types.h"

struct Unit;

constexpr int kConvoyItemCount = 100;
constexpr int kPartyGoldMax = 999999;

u16* GetConvoyItemArray();
void ClearSupplyItems();
void ShrinkConvoyItemList();
int GetConvoyItemCount();
int AddItemToConvoy(int item);
void RemoveItemFromConvoy(int index);
int GetConvoyItemSlot(int item);
int HasConvoyAccess();
int ChapterHasMerchant();
Unit* GetSupplyUnit();
int GetPartyGoldAmount();
void SetPartyGoldAmount(int amount);
int AddPartyGoldAmount(int amount);
