/*
 * Serves input reads from state stored by the setters. That state persists across reads until it
 * is set again or ReleaseAll clears it.
 */
#include <algorithm>

#include "host/input_device.h"

namespace host {

bool ScriptedInput::ReadKeyboard(uint8_t (&keys)[256]) {
  std::copy(std::begin(keys_), std::end(keys_), keys);
  return true;
}

bool ScriptedInput::ReadMouse(uint8_t (&buttons)[4]) {
  std::copy(std::begin(mouse_), std::end(mouse_), buttons);
  return true;
}

bool ScriptedInput::ReadPad(PadState* state) {
  // Absence hides the stored pad state without erasing it; making the pad present again brings it
  // back.
  if (!pad_present_) {
    *state = PadState{};
    return false;
  }
  *state = pad_;
  return true;
}

void ScriptedInput::SetKey(int code, bool down) {
  // Held keys get 0x80, the bit 7 that readers test; codes outside the table are ignored.
  if (code >= 0 && code < 256) keys_[code] = down ? 0x80 : 0;
}

void ScriptedInput::SetMouseButton(int button, bool down) {
  if (button >= 0 && button < 4) mouse_[button] = down ? 0x80 : 0;
}

void ScriptedInput::SetPadAxes(int x, int y) {
  pad_.x = x;
  pad_.y = y;
}

void ScriptedInput::SetPadButton(int button, bool down) {
  if (button >= 0 && button < 32) pad_.buttons[button] = down ? 0x80 : 0;
}

void ScriptedInput::ReleaseAll() {
  std::fill(std::begin(keys_), std::end(keys_), 0);
  std::fill(std::begin(mouse_), std::end(mouse_), 0);
  // Leaves pad_present_ alone, so a connected pad stays connected.
  pad_ = PadState{};
}

}  // namespace host
