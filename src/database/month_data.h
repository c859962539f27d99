#pragma once
// The chapters of the story, one record each in DestinationTable (row = the
// value of GameState::CurrentMonth): name and title card, month, the enemy
// level on each difficulty, the start on the field, who must, may and may not
// be in the party, the chapter's treasure boxes and the enemy types its
// dungeon information shows. A chapter is also a list row of the village's
// chapter list and the diary. Built before the program's entry.

#include <cstdint>
#include <initializer_list>

#include "database/built_in_table.h"
#include "ui/element.h"

// The element's name is the chapter name, its value the row number.
class CMonthData : public CElement {
 public:
  static constexpr int32_t kMaxListEntries = 256;

  CMonthData() = default;
  ~CMonthData() override;
  CMonthData(const CMonthData&) = delete;
  CMonthData& operator=(const CMonthData&) = delete;

  // The row constructor. `lists` holds the box numbers ended by a negative
  // value, then the enemy types ended by a negative value; each list is read
  // to its end or to 256 entries.
  void Define(const char* name, const char* title_card, int32_t id, int32_t month,
              int32_t enemy_level_normal, int32_t enemy_level_hard, int32_t start_map,
              int32_t start_x, int32_t start_y, int32_t start_z, int32_t party0, int32_t party1,
              int32_t party2, int32_t party3, int32_t barred0, int32_t barred1, int32_t barred2,
              int32_t barred3, std::initializer_list<int32_t> lists);
  // Frees both lists.
  void Destroy();

  // The base level of the chapter's enemies: Normal's on difficulty 0, Hard's
  // on 1, and 60 on any other difficulty.
  int32_t GetEnemyLevel() const;

  // Row value: a month mask, bit m for month m. Month and name always; with
  // any of the low 16 bits set also the box icon and, when the chapter's month
  // is in the mask, "opened / all" of its boxes (the count red once all are
  // opened), else "?? / ??".
  void DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                  uint32_t colour) override;
  int32_t GetRowHeight() override;
  // Opens the chapter's dungeon information when its month is in the low 16
  // bits of the mask.
  void ShowHelp(int32_t row_value) override;

  // Boxes of the list whose opened flag is set.
  int32_t CountOpenedBoxes() const;

  const char* TitleCard = "";
  int32_t Month = 0;
  int32_t EnemyLevelNormal = 0;
  int32_t EnemyLevelHard = 0;
  int32_t StartMap = 0;
  int32_t StartX = 0;
  int32_t StartY = 0;
  int32_t StartZ = 0;
  int32_t ChapterParty[4] = {-1, -1, -1,
                             -1};        // character fixed in a slot; -1 free; -2 kept for a joiner
  int32_t Barred[4] = {-1, -1, -1, -1};  // characters that may not join; -1 none
  int32_t* Boxes = nullptr;              // TreasureBoxTable rows, owned
  int32_t BoxCount = 0;
  int32_t* EnemyTypes = nullptr;  // EnemyTypeTable rows, owned
  int32_t EnemyTypeCount = 0;
};

constexpr int32_t kDestinations = 19;

CMonthData* DestinationRows();
inline constexpr BuiltInTable<CMonthData, kDestinations, &DestinationRows> DestinationTable{};

// The chapter of a row; null outside 0-18.
CMonthData* GetDestination(int32_t row);
