/*
 * Polls the keyboard, mouse and one joystick through SDL and translates them into the game's key
 * codes, button order and axis range. The joystick is chosen once at construction and held until
 * destruction, while each read clears its output first and then fills it. Keyboard and mouse reads
 * return the state SDL gathered when events were last pumped, so the program's event loop must
 * keep running; the pad is refreshed by its own read.
 */
#include <SDL.h>

#include <algorithm>
#include <iterator>

#include "host/input_device.h"
#include "host/key_codes.h"

namespace host {

namespace {

// Pairs an SDL scan code with the game code whose byte ReadKeyboard sets.
struct ScancodeKey {
  SDL_Scancode scancode;
  uint8_t code;
};

// Keys by position: SDL's scan codes name the key where it sits on a US
// layout, which is what the game's key codes mean too.
constexpr ScancodeKey kKeys[] = {
    {SDL_SCANCODE_ESCAPE, key::Escape},
    {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, key::Digit0},
    {SDL_SCANCODE_BACKSPACE, key::Backspace}, {SDL_SCANCODE_TAB, key::Tab},
    {SDL_SCANCODE_Q, key::Q}, {SDL_SCANCODE_W, key::W}, {SDL_SCANCODE_E, key::E},
    {SDL_SCANCODE_R, key::R}, {SDL_SCANCODE_T, key::T}, {SDL_SCANCODE_Y, key::Y},
    {SDL_SCANCODE_U, key::U}, {SDL_SCANCODE_I, key::I}, {SDL_SCANCODE_O, key::O},
    {SDL_SCANCODE_P, key::P}, {SDL_SCANCODE_RETURN, key::Return},
    {SDL_SCANCODE_LCTRL, key::LeftControl},
    {SDL_SCANCODE_A, key::A}, {SDL_SCANCODE_S, key::S}, {SDL_SCANCODE_D, key::D},
    {SDL_SCANCODE_F, key::F}, {SDL_SCANCODE_G, key::G}, {SDL_SCANCODE_H, key::H},
    {SDL_SCANCODE_J, key::J}, {SDL_SCANCODE_K, key::K}, {SDL_SCANCODE_L, key::L},
    {SDL_SCANCODE_LSHIFT, key::LeftShift},
    {SDL_SCANCODE_Z, key::Z}, {SDL_SCANCODE_X, key::X}, {SDL_SCANCODE_C, key::C},
    {SDL_SCANCODE_V, key::V}, {SDL_SCANCODE_B, key::B}, {SDL_SCANCODE_N, key::N},
    {SDL_SCANCODE_M, key::M}, {SDL_SCANCODE_RSHIFT, key::RightShift},
    {SDL_SCANCODE_LALT, key::LeftAlt}, {SDL_SCANCODE_SPACE, key::Space},
    {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, key::F10}, {SDL_SCANCODE_F11, key::F11}, {SDL_SCANCODE_F12, key::F12},
    {SDL_SCANCODE_KP_ENTER, key::KeypadEnter}, {SDL_SCANCODE_RCTRL, key::RightControl},
    {SDL_SCANCODE_RALT, key::RightAlt}, {SDL_SCANCODE_HOME, key::Home},
    {SDL_SCANCODE_UP, key::Up}, {SDL_SCANCODE_PAGEUP, key::PageUp},
    {SDL_SCANCODE_LEFT, key::Left}, {SDL_SCANCODE_RIGHT, key::Right},
    {SDL_SCANCODE_END, key::End}, {SDL_SCANCODE_DOWN, key::Down},
    {SDL_SCANCODE_PAGEDOWN, key::PageDown}, {SDL_SCANCODE_INSERT, key::Insert},
    {SDL_SCANCODE_DELETE, key::Delete},
};

// Half deflection, 16384, gives 16384000 / 32767 = 500. The full negative -32768 gives -1000,
// since integer division drops the fraction.
int32_t ScaleAxis(Sint16 raw) {
  // SDL gives -32768 .. 32767; the game wants -1000 .. 1000.
  const int32_t v = static_cast<int32_t>(raw) * 1000 / 32767;
  return std::clamp(v, -1000, 1000);
}

class SdlInputDevices final : public InputDevices {
 public:
  // A failed joystick start is not fatal: pad_ stays null, HasPad answers false, and keyboard and
  // mouse still work.
  SdlInputDevices() {
    // The pad is polled, as the game polls it; its events would only fill
    // the window's queue and delay frames.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
      // With joystick events ignored, SDL's event loop no longer refreshes the pad, which is why
      // ReadPad calls SDL_JoystickUpdate itself.
      SDL_JoystickEventState(SDL_IGNORE);
      // Stops at the first joystick that opens; one that fails leaves pad_ null and the next is
      // tried. A pad plugged in later is not looked for.
      for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) pad_ = SDL_JoystickOpen(i);
      joystick_up_ = true;
    }
  }
  ~SdlInputDevices() override {
    // The joystick is closed while its subsystem is still up. SDL counts subsystem starts, so the
    // quit is made only when the start succeeded.
    if (pad_) SDL_JoystickClose(pad_);
    if (joystick_up_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  bool ReadKeyboard(uint8_t (&keys)[256]) override {
    // Keys missing from the table therefore read as released, and a failed read leaves everything
    // clear.
    std::fill(std::begin(keys), std::end(keys), 0);
    int count = 0;
    // The array belongs to SDL and must not be freed.
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (!state) return false;
    for (const ScancodeKey& k : kKeys) {
      // Scan codes index SDL's array directly, so each is checked against the length SDL reported.
      if (k.scancode < count && state[k.scancode]) keys[k.code] = 0x80;
    }
    return true;
  }

  bool ReadMouse(uint8_t (&buttons)[4]) override {
    std::fill(std::begin(buttons), std::end(buttons), 0);
    const Uint32 mask = SDL_GetMouseState(nullptr, nullptr);
    // Sets the game's order: left, right, middle, first extra button. SDL numbers the middle
    // button before the right, so the mask bits cannot be copied straight across.
    const Uint32 order[4] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK,
                             SDL_BUTTON_X1MASK};
    for (int b = 0; b < 4; ++b) buttons[b] = (mask & order[b]) ? 0x80 : 0;
    return true;
  }

  // Stays true after the pad is unplugged, because the handle remains open; ReadPad is what
  // reports the loss.
  bool HasPad() const override { return pad_ != nullptr; }

  bool ReadPad(PadState* state) override {
    *state = PadState{};
    if (!pad_) return false;
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(pad_)) return false;
    // Axis 0 is horizontal and axis 1 vertical; an axis the pad lacks stays at 0.
    if (SDL_JoystickNumAxes(pad_) > 0) state->x = ScaleAxis(SDL_JoystickGetAxis(pad_, 0));
    if (SDL_JoystickNumAxes(pad_) > 1) state->y = ScaleAxis(SDL_JoystickGetAxis(pad_, 1));
    // Capped at the size of PadState's button array. A negative count, SDL's error result, makes
    // the loop run zero times.
    const int buttons = std::min(SDL_JoystickNumButtons(pad_), 32);
    for (int b = 0; b < buttons; ++b) {
      state->buttons[b] = SDL_JoystickGetButton(pad_, b) ? 0x80 : 0;
    }
    return true;
  }

 private:
  SDL_Joystick* pad_ = nullptr;
  bool joystick_up_ = false;
};

}  // namespace

std::unique_ptr<InputDevices> CreateSdlInputDevices() {
  return std::make_unique<SdlInputDevices>();
}

}  // namespace host
