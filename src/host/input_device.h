#pragma once
// The input devices the game polls once per frame: the keyboard by key
// position (key codes of the game's own table, host/key_codes.h), four mouse
// buttons and the first game pad. A state byte counts as held when its bit 7
// is set. The SDL set reads the devices of the window; the scripted set holds
// whatever a test put into it.

#include <cstdint>
#include <memory>

namespace host {

struct PadState {
  int32_t x = 0, y = 0;  // -1000 .. 1000, left and up negative
  uint8_t buttons[32] = {};
};

class InputDevices {
 public:
  virtual ~InputDevices() = default;
  // Each read fills the whole state; false when the device is absent or the
  // read failed, and then the state is all clear.
  virtual bool ReadKeyboard(uint8_t (&keys)[256]) = 0;
  virtual bool ReadMouse(uint8_t (&buttons)[4]) = 0;
  virtual bool HasPad() const = 0;
  virtual bool ReadPad(PadState* state) = 0;
};

class ScriptedInput final : public InputDevices {
 public:
  bool ReadKeyboard(uint8_t (&keys)[256]) override;
  bool ReadMouse(uint8_t (&buttons)[4]) override;
  bool HasPad() const override { return pad_present_; }
  bool ReadPad(PadState* state) override;

  void SetKey(int code, bool down);
  void SetMouseButton(int button, bool down);
  void SetPadPresent(bool present) { pad_present_ = present; }
  void SetPadAxes(int x, int y);
  void SetPadButton(int button, bool down);
  void ReleaseAll();

 private:
  uint8_t keys_[256] = {};
  uint8_t mouse_[4] = {};
  PadState pad_;
  bool pad_present_ = false;
};

// The keyboard, mouse and first joystick through SDL; the video subsystem
// must be up (host/window.h). Opens the joystick subsystem itself.
std::unique_ptr<InputDevices> CreateSdlInputDevices();

}  // namespace host
