/*
 * Converts between key names and one-byte key codes by walking a single table, so both directions
 * agree on every pair. The searches are linear and stop at the first match; a miss gives 0 or an
 * empty view, and no row uses code 0.
 */
#include "host/key_codes.h"

#include <cctype>

namespace host::key {

namespace {

struct Named {
  std::string_view name;
  uint8_t code;
};

// The header names only some of the digit and function keys, so the rest are written as numbers:
// F5 is 0x3B + 4 = 0x3F.
constexpr Named kNames[] = {
    {"Escape", Escape}, {"1", 0x02}, {"2", 0x03}, {"3", 0x04}, {"4", 0x05}, {"5", 0x06},
    {"6", 0x07}, {"7", 0x08}, {"8", 0x09}, {"9", 0x0A}, {"0", Digit0},
    {"Backspace", Backspace}, {"Tab", Tab},
    {"Q", Q}, {"W", W}, {"E", E}, {"R", R}, {"T", T}, {"Y", Y}, {"U", U}, {"I", I}, {"O", O},
    {"P", P}, {"Return", Return}, {"LeftControl", LeftControl},
    {"A", A}, {"S", S}, {"D", D}, {"F", F}, {"G", G}, {"H", H}, {"J", J}, {"K", K}, {"L", L},
    {"LeftShift", LeftShift}, {"Z", Z}, {"X", X}, {"C", C}, {"V", V}, {"B", B}, {"N", N},
    {"M", M}, {"RightShift", RightShift}, {"LeftAlt", LeftAlt}, {"Space", Space},
    {"F1", 0x3B}, {"F2", 0x3C}, {"F3", 0x3D}, {"F4", 0x3E}, {"F5", 0x3F}, {"F6", 0x40},
    {"F7", 0x41}, {"F8", 0x42}, {"F9", 0x43}, {"F10", F10}, {"F11", F11}, {"F12", F12},
    {"KeypadEnter", KeypadEnter}, {"RightControl", RightControl}, {"RightAlt", RightAlt},
    {"Home", Home}, {"Up", Up}, {"PageUp", PageUp}, {"Left", Left}, {"Right", Right},
    {"End", End}, {"Down", Down}, {"PageDown", PageDown}, {"Insert", Insert},
    {"Delete", Delete},
};

bool SameLetters(std::string_view a, std::string_view b) {
  // Equal lengths keep b[i] in range below and stop "F1" from matching "F10".
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above 0x7F
    // can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

uint8_t CodeFromName(std::string_view name) {
  for (const Named& n : kNames) {
    if (SameLetters(n.name, name)) return n.code;
  }
  return 0;
}

std::string_view NameFromCode(uint8_t code) {
  for (const Named& n : kNames) {
    if (n.code == code) return n.name;
  }
  return {};
}

}  // namespace host::key
