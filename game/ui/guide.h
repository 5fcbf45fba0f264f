// The guide: help topics that unlock as the story reaches them, browsed by topic group or by
// chapter group (kept in a permanent event flag), unread ones highlighted.
#pragma once
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "port/types.h"

// One topic (content: the content set's guide.txt); the table ends with a topic group of 12.
struct GuideEntry {
    u8 topicGroup;     // 1..11
    u8 chapterGroup;   // 0..8
    u16 titleMsg;
    u16 textMsg;
    u16 unlockFlag;
    u16 readFlag;
    u16 pad;
};
static_assert(sizeof(GuideEntry) == 12 && offsetof(GuideEntry, unlockFlag) == 6);
extern const GuideEntry gGuideTable[];
constexpr int kGuideTableMax = 56;
constexpr int kGuideTableEnd = 12;

// Flag 179 set: the categories are chapter groups.
constexpr int kGuideSortFlag = 179;

constexpr int kGuideVisibleRows = 6;
constexpr int kGuideVisibleLines = 4;

// The guide's working state, in the shared work buffer.
struct GuideSt {
    u8 categoryRow;
    u8 categoryTop;
    u8 topicRow;
    u8 topicTop;
    u8 focus;               // 0 categories, 1 topics, 2 a topic's text
    u8 sortMode;            // 0 by topic group, 1 by chapter group
    u8 chapterGroupCount;
    u8 topicGroupCount;
    u8 topicCount;
    u8 lineCount;
    u8 textTop;
    u8 chapterGroups[20];
    u8 topicGroups[20];
    u8 topics[kGuideTableMax];   // every topic may be in one category
    u8 pad;
    Text categoryText[6];
    Text topicText[6];
    Text lineText[5];
    Text titleText;
    Text barText;
};
static_assert(sizeof(GuideSt) <= 0x2100);
extern GuideSt* const gGuideSt;

// The sprites of the guide's sheet: the banner, the Select-sort and B-back prompts, the arrows.
extern const u16 gSprite_GuideBanner[];
extern const u16 gSprite_GuideSelectSort[];
extern const u16 gSprite_GuideBBack[];
extern const u16 gSprite_GuideArrowUp[];
extern const u16 gSprite_GuideArrowDown[];

bool IsGuideLocked();
int BmGuideTextShowGreenOrNormal();
void BmGuideTextSetAllGreen();

// From the map menu (fades over the battle map) and from the world map.
extern const ProcCmd ProcScr_E_Guide1[];
extern const ProcCmd ProcScr_E_Guide2[];

// The category and topic lists, from the unlock flags.
void Guide_BuildCategories(GuideSt* st);
void Guide_BuildTopics(GuideSt* st);
// One row up (dir < 0) or down in a list of `count` rows shown 6 at a time, the top row
// following; true when it moved.
bool Guide_MoveRow(u8* row, u8* top, int count, int dir);
// The lines of the open topic's text.
int Guide_CountTextLines(int msg);
