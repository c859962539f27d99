#include "game/global_settings.h"

#include "game/shell_platform.h"
#include "host/file_system.h"
#include "platform/binary_io.h"
#include "platform/framework.h"
#include "platform/input.h"

GlobalSettingsRecord GlobalSettings;

namespace {

// The logical keys read pad inputs 0-35; anything else is no pad input at
// all, which would leave the key unusable on the pad.
constexpr int32_t kPadInputCount = 36;
constexpr int32_t kSlotCount = 30;

// A file larger than this is not a settings file.
constexpr size_t kMaxFileBytes = 4096;

// Flags are stored as 0 or 1; the game read any non-zero value (and -1 past
// the end of a short file) as set. Only 0 and 1 are taken here, so a damaged
// file cannot switch on full screen or the sound test.
void ReadFlag(BinaryReader& reader, uint8_t& field) {
  int32_t value;
  if (reader.TryReadInt32(value) && (value == 0 || value == 1)) field = static_cast<uint8_t>(value);
}

void ReadInRange(BinaryReader& reader, int32_t& field, int32_t count) {
  int32_t value;
  if (reader.TryReadInt32(value) && value >= 0 && value < count) field = value;
}

}  // namespace

void InitGlobalSettings() { GlobalSettings = GlobalSettingsRecord{}; }

std::vector<uint8_t> EncodeGlobalSettings(const GlobalSettingsRecord& settings) {
  BinaryWriter writer;
  writer.WriteInt32(settings.Fullscreen ? 1 : 0);
  for (int32_t button : settings.PadButtons) writer.WriteInt32(button);
  writer.WriteInt32(settings.LastSlot);
  writer.WriteInt32(settings.SoundTestUnlocked ? 1 : 0);
  writer.WriteBytes(settings.BGMHeard, sizeof settings.BGMHeard);
  return writer.Take();
}

GlobalSettingsRecord DecodeGlobalSettings(std::span<const uint8_t> bytes) {
  GlobalSettingsRecord settings;
  BinaryReader reader(bytes);
  ReadFlag(reader, settings.Fullscreen);
  for (int32_t& button : settings.PadButtons) ReadInRange(reader, button, kPadInputCount);
  ReadInRange(reader, settings.LastSlot, kSlotCount);
  ReadFlag(reader, settings.SoundTestUnlocked);
  for (uint8_t& heard : settings.BGMHeard) {
    if (reader.Remaining() == 0) break;
    const uint8_t value = reader.ReadByte();
    if (value <= 1) heard = value;
  }
  return settings;
}

void ReadGlobalSettings() {
  std::vector<uint8_t> bytes;
  if (host::ReadWholeFile(kGlobalSettingsFile, bytes, kMaxFileBytes)) {
    GlobalSettings = DecodeGlobalSettings(bytes);
  }
  ApplyGlobalSettings(GlobalSettings);
}

bool WriteGlobalSettingsFile(const GlobalSettingsRecord& settings) {
  const std::vector<uint8_t> bytes = EncodeGlobalSettings(settings);
  return host::WriteWholeFileAtomic(kGlobalSettingsFile, bytes.data(), bytes.size());
}

void WriteGlobalSettings(GlobalSettingsRecord& settings) {
  WriteGlobalSettingsFile(settings);  // an unwritable file is silent, as in the game
  ApplyGlobalSettings(settings);
}

void ApplyGlobalSettings(GlobalSettingsRecord& settings) {
  for (int32_t key = KeyDecide; key <= KeyCancel; ++key) {
    GameSystem.PadMap[key] = settings.PadButtons[key];
  }

  const bool fullscreen = settings.Fullscreen != 0;
  if (fullscreen != Framework.Fullscreen) {
    Framework.Fullscreen = fullscreen;
    if (Framework.Ready) GetShellPlatform().SwitchDisplay();
  }

  const bool cursor_shown = !fullscreen;
  if (cursor_shown != Framework.CursorShown) GetShellPlatform().ShowCursor(cursor_shown);
}

void WriteGlobalSettingsAtExit() { WriteGlobalSettingsFile(GlobalSettings); }
