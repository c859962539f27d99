#pragma once
// Logical keys. Each of the 20 `VirtualKey`s combines one fixed keyboard key
// with the pad input `PadMap` chooses for it; its counter is the larger of
// the two input counters. Scenes and menus read these, through `KeyRepeat`
// where holding a key should repeat. The physical counters live in
// CFramework and are updated by CFramework::PollInput once per frame.

#include <cstdint>

#include "platform/framework.h"

enum VirtualKey : int {
  KeyLeft = 0,
  KeyUp = 1,
  KeyRight = 2,
  KeyDown = 3,
  KeyDecide = 4,  // also examine
  KeyMenu = 5,    // also help
  KeyCancel = 6,  // also dash
};
constexpr int kVirtualKeyCount = 20;  // keys 7-19 are computed but read by nothing

// Pad inputs in CFramework::PadCounters.
constexpr int kPadStickLeft = 0, kPadStickUp = 1, kPadStickRight = 2, kPadStickDown = 3;
constexpr int kPadFirstButton = 4;
// The stick counts as pushed beyond this, either way (exactly 500 is centred).
constexpr int kPadStickThreshold = 500;

// The logical-key record. The game's random stream, which belongs here too,
// is kept by platform/random.h.
struct GameSystemRecord {
  InputCounter VirtualKeyCounters[kVirtualKeyCount];
  int32_t PadMap[kVirtualKeyCount];  // pad input 0-35 per key; others never count as held
  GameSystemRecord();
};
extern GameSystemRecord GameSystem;

// The keyboard key of each logical key (0: none, never held).
int VirtualKeyCode(int key);

// One step of a counter: held → +1; released → -1 after a positive count, else 0.
InputCounter StepInputCounter(InputCounter count, bool held);

// Recomputes every VirtualKeyCounters entry from the framework's counters.
void UpdateVirtualKeys();

// The key's counter while it is 20 or less, else (counter mod 3) + 1: a caller
// acting on 1 acts on the press and on frames 21, 24, 27, ... of holding.
int KeyRepeat(int key);

// Every counter 0 and PadMap back to its start (entry i = i), for a new run.
void ResetInput();
