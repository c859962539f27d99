#pragma once
// MemberSelector: the left/right choice of a party member that several menus
// embed. The chosen slot's member panel is moved to (X, Y) and drawn
// selected between two arrows; left and right step to the next slot that
// holds a character (over the active four, or all 19 with IncludeReserve),
// on the press only, without key repeat.

#include <cstdint>

struct MemberSelector {
  static constexpr int32_t kArrowFlashFrames = 12;

  // Puts the chosen slot's panel at (x, y). Without the reserve a reserve
  // slot gives way to the first occupied active slot, its panel sent home.
  void Init(int32_t slot, bool include_reserve, int32_t x, int32_t y);
  // The newly chosen slot after a left or right press, else -1.
  int32_t Update(bool input_allowed);
  // Sends the panel home, moves to the next occupied slot that way (-1 or
  // +1) and brings its panel to (X, Y); returns the slot.
  int32_t Step(int32_t direction);
  // The next slot that way that holds a character, wrapping; Slot itself
  // when no other does.
  int32_t FindNext(int32_t direction) const;
  void Draw();

  bool Active = false;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Slot = 0;
  bool IncludeReserve = false;
  int32_t Frame = 0;
  int32_t ArrowFlash = 0;
  bool LastLeft = false;
};
