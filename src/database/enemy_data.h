#pragma once
// CEnemyData: the character record of one enemy, built from a row of
// EnemyTypeTable at a level (at most 60). The battle builds one inside each of
// its enemy characters, the dungeon information one per enemy type shown.

#include <cstdint>

#include "database/character_data.h"

class CEnemyData : public CCharacterData {
 public:
  // An empty name, id 0 and cell size 1.
  CEnemyData();

  // Fills the record from row `type` at `level` (levels above 60 count as 60,
  // levels below 0 are used as they are): name, rewards, AI words, stats by the
  // level formula and the skills the level unlocks. The id is the caller's.
  // A type outside the table builds from the empty default row.
  void InitFromType(int32_t type, int32_t level);

  // The name, and "Lv.%d" right-aligned 20 pixels in from the client area's
  // right edge, black or, with bit 0 of the row value, grey.
  void DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                  uint32_t colour) override;
  // The type's level word of command skill `index` (0-63): the AI's weight;
  // 0 outside.
  int32_t GetSkillLevel(int32_t index) override;
  // Marks bestiary flag 71 + index of the type's row; indexes outside 0-63 do
  // nothing.
  void OnAbilityApplied(int32_t index) override;

  int32_t EnemyType = 0;
  int32_t SkillLevels[kListCapacity] = {};
  int32_t EnemyAIFlags = 0;
  int32_t AIThreshold = 0;
  int32_t Money = 0;
};
