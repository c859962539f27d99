/*
 * Turns raw device state into per-frame counters and merges keyboard and pad into the game's
 * virtual keys. PollInput steps the counters in Framework, UpdateVirtualKeys combines them into
 * GameSystem, and KeyRepeat reads the result, so they must run in that order each frame. Polling
 * twice in one frame would count a held key twice.
 */
#include "platform/input.h"

#include <algorithm>
#include <iterator>

#include "host/input_device.h"
#include "host/key_codes.h"

namespace {

// Indexed by virtual key; a code of 0 means no keyboard key, leaving that entry to the pad alone.
constexpr uint8_t kVirtualKeyCodes[kVirtualKeyCount] = {
    host::key::Left,   host::key::Up,     host::key::Right,  host::key::Down,
    host::key::C,      host::key::X,      host::key::Z,      host::key::Escape,
    host::key::Escape, host::key::Escape, host::key::Escape, host::key::Escape,
    host::key::Escape, host::key::Escape, host::key::Escape, host::key::Escape,
    0,                 0,                 0,                 0,
};

bool Held(uint8_t state) { return (state & 0x80) != 0; }

}  // namespace

GameSystemRecord GameSystem;

GameSystemRecord::GameSystemRecord() {
  std::fill(std::begin(VirtualKeyCounters), std::end(VirtualKeyCounters), 0);
  // Each virtual key starts on the pad input of the same number: 0-3 the stick directions, 4 the
  // first button.
  for (int i = 0; i < kVirtualKeyCount; ++i) PadMap[i] = i;
}

int VirtualKeyCode(int key) {
  return key >= 0 && key < kVirtualKeyCount ? kVirtualKeyCodes[key] : 0;
}

// From idle, an input held for three frames and then let go gives 1, 2, 3, -1, 0.
InputCounter StepInputCounter(InputCounter count, bool held) {
  if (held) return count + 1;
  return count > 0 ? -1 : 0;
}

void CFramework::InitDirectInput() {
  if (!input_) input_ = host::CreateSdlInputDevices();
}

void CFramework::PollInput() {
  if (!WindowActive) {
    // Another window has the focus: everything drops to 0 at once, without
    // a release frame.
    std::fill(std::begin(KeyCounters), std::end(KeyCounters), 0);
    std::fill(std::begin(MouseCounters), std::end(MouseCounters), 0);
    std::fill(std::begin(PadCounters), std::end(PadCounters), 0);
    return;
  }
  uint8_t keys[256] = {};
  uint8_t mouse[4] = {};
  bool pad[kPadCounterCount] = {};
  if (input_) {
    // A failed read counts as nothing held, so a key that was down goes to -1 as if released.
    if (!input_->ReadKeyboard(keys)) std::fill(std::begin(keys), std::end(keys), 0);
    if (!input_->ReadMouse(mouse)) std::fill(std::begin(mouse), std::end(mouse), 0);
    host::PadState state;
    if (input_->HasPad() && input_->ReadPad(&state)) {
      // The comparison is strict: a stick exactly at the threshold counts as centred.
      pad[kPadStickLeft] = state.x < -kPadStickThreshold;
      pad[kPadStickUp] = state.y < -kPadStickThreshold;
      pad[kPadStickRight] = state.x > kPadStickThreshold;
      pad[kPadStickDown] = state.y > kPadStickThreshold;
      for (int b = 0; b < 32; ++b) pad[kPadFirstButton + b] = Held(state.buttons[b]);
    }
  }
  for (int i = 0; i < kKeyCounterCount; ++i) KeyCounters[i] = StepInputCounter(KeyCounters[i], Held(keys[i]));
  for (int i = 0; i < kMouseCounterCount; ++i) {
    MouseCounters[i] = StepInputCounter(MouseCounters[i], Held(mouse[i]));
  }
  for (int i = 0; i < kPadCounterCount; ++i) PadCounters[i] = StepInputCounter(PadCounters[i], pad[i]);
}

void UpdateVirtualKeys() {
  for (int i = 0; i < kVirtualKeyCount; ++i) {
    const int code = kVirtualKeyCodes[i];
    const int k = code != 0 ? Framework.KeyCounters[code] : 0;
    const int pad_input = GameSystem.PadMap[i];
    // A map entry outside the pad's range gives 0, which leaves the key to the keyboard.
    const int p = pad_input >= 0 && pad_input < kPadCounterCount ? Framework.PadCounters[pad_input] : 0;
    // The longer hold wins: 12 frames on the key and 3 on the pad give 12.
    GameSystem.VirtualKeyCounters[i] = std::max(k, p);
  }
}

int KeyRepeat(int key) {
  if (key < 0 || key >= kVirtualKeyCount) return 0;
  const int c = GameSystem.VirtualKeyCounters[key];
  // Past 20 the count cycles: 21, 22, 23, 24 give 1, 2, 3, 1. A caller testing for 1 thus fires on
  // the press, then every third frame from the 21st.
  return c <= 20 ? c : (c % 3) + 1;
}

void ResetInput() {
  // Assigning a fresh record also puts the pad map back to its one-to-one start.
  GameSystem = GameSystemRecord();
  std::fill(std::begin(Framework.KeyCounters), std::end(Framework.KeyCounters), 0);
  std::fill(std::begin(Framework.MouseCounters), std::end(Framework.MouseCounters), 0);
  std::fill(std::begin(Framework.PadCounters), std::end(Framework.PadCounters), 0);
}
