#pragma once
// Statuses: a battle character carries up to eight statuses at a time, each
// with a number of turns. They are numbered by StatusId (0-26, -1 an empty
// slot; also the status's icon number) and described by StatusTable. A record
// draws itself as a list row with an animated icon and opens the status help.

#include <cstdint>

#include "database/built_in_table.h"
#include "ui/element.h"

namespace StatusId {
inline constexpr int32_t Poison = 0;
inline constexpr int32_t Sleep = 1;
inline constexpr int32_t Charm = 2;
inline constexpr int32_t Paralyse = 3;
inline constexpr int32_t Seal = 4;
inline constexpr int32_t Berserk = 5;
inline constexpr int32_t Rot = 6;
inline constexpr int32_t Death = 7;
inline constexpr int32_t Charge = 8;
inline constexpr int32_t Gravity = 9;
inline constexpr int32_t Boost = 10;
inline constexpr int32_t Rapid = 11;
inline constexpr int32_t AutoHeal = 12;
inline constexpr int32_t SkyWalk = 13;
inline constexpr int32_t Mole = 14;
inline constexpr int32_t Guard = 15;
inline constexpr int32_t Barrier = 16;
inline constexpr int32_t Needle = 17;
inline constexpr int32_t Ink = 18;
inline constexpr int32_t Double = 19;
inline constexpr int32_t Reflect = 20;
inline constexpr int32_t Provoke = 21;
inline constexpr int32_t Phoenix = 22;
inline constexpr int32_t Undead = 23;
inline constexpr int32_t Critical = 24;
inline constexpr int32_t Target = 25;
inline constexpr int32_t Stun = 26;
inline constexpr int32_t Count = 27;
}  // namespace StatusId

// A status record. Value of CElement is the StatusId; the name is Japanese.
class CStatusData : public CElement {
 public:
  CStatusData() = default;
  CStatusData(const char* name, int32_t id, const char* english_name, int32_t default_turns,
              uint8_t negative, uint8_t show_count, uint32_t colour, int32_t sound);

  // The animated icon and the name; with ShowCount the row value is shown as
  // the count (callers pass the status's turns).
  void DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                  uint32_t colour) override;
  int32_t GetRowHeight() override;  // 26
  // The status help with the StatusId.
  void ShowHelp(int32_t row_value) override;

  const char* EnglishName = "";  // the battle pop-up word, drawn in Colour
  int32_t DefaultTurns = 0;      // given when inflicted without a turn count; 255 lasting
  uint8_t Negative = 0;          // harmful: evasion applies, curing removes it
  uint8_t ShowCount = 0;         // list rows show "( %d )"
  uint32_t Colour = 0;           // ARGB of the pop-up and the effects tied to it
  int32_t Sound = -1;            // sound-effect entry when it takes hold; -1 none
};

CStatusData* StatusRows();
inline constexpr BuiltInTable<CStatusData, 32, &StatusRows> StatusTable{};
