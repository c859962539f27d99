#pragma once
// The settings shared by every saved game (`GlobalSettings`): full screen or
// window, the pad buttons of the logical keys, the diary slot last used, the
// sound-test unlock and the music tracks heard. Kept in "save\gsave", 72 bytes
// of little-endian integers and byte blocks:
//   0 Fullscreen (int 0/1), 4 PadButtons (7 ints), 32 LastSlot (int),
//   36 SoundTestUnlocked (int 0/1), 40 BGMHeard (32 bytes).
//
// Callers may rely on: a missing, short or damaged file never turns on full
// screen or any other setting; each field that is missing or out of range
// keeps its default. Writing never leaves a half-written file.

#include <cstdint>
#include <span>
#include <vector>

struct GlobalSettingsRecord {
  static constexpr int32_t kPadButtonCount = 7;
  static constexpr int32_t kTrackCount = 32;
  static constexpr int32_t kFileSize = 72;

  uint8_t Fullscreen = 0;
  int32_t LastSlot = 0;
  // Pad input per logical key 0-6; only 4-6 (decide, menu, cancel) are
  // applied, 0-3 are stored only.
  int32_t PadButtons[kPadButtonCount] = {0, 1, 2, 3, 4, 5, 6};
  uint8_t SoundTestUnlocked = 0;
  uint8_t BGMHeard[kTrackCount] = {};
};

extern GlobalSettingsRecord GlobalSettings;

inline constexpr const char* kGlobalSettingsFile = "save\\gsave";

// Back to the defaults, as before the program's entry.
void InitGlobalSettings();

// The file's bytes for a record, and the record from bytes: every field the
// bytes hold in range is taken, every other keeps its default.
std::vector<uint8_t> EncodeGlobalSettings(const GlobalSettingsRecord& settings);
GlobalSettingsRecord DecodeGlobalSettings(std::span<const uint8_t> bytes);

// Reads the file into GlobalSettings (defaults when it is missing or
// unreadable), then applies it. At start-up no device exists, so a full-screen
// setting only records the framework's flag.
void ReadGlobalSettings();

// Writes the file; false when it could not be written (the old file stays).
bool WriteGlobalSettingsFile(const GlobalSettingsRecord& settings);

// Writes the file, then applies the settings whether or not it was written.
// Used by the options and key configuration menus and the ending.
void WriteGlobalSettings(GlobalSettingsRecord& settings);

// Pad buttons 4-6 into the pad map; the full-screen flag and, when the device
// exists, the display switch; the mouse cursor shown only in a window.
void ApplyGlobalSettings(GlobalSettingsRecord& settings);

// At program exit: writes the file only. The display is not switched again
// here: a full-screen game that fell back to a window when it lost the focus
// would otherwise switch back to full screen while it shuts down.
void WriteGlobalSettingsAtExit();
