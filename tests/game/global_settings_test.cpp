/*
 * Tests how the global settings are stored, read back and applied to the pad map and the display.
 * A record is encoded into 72 bytes and written to save/gsave; reading decodes that file into the
 * global GlobalSettings and then applies it. Damaged, short and odd-sized input is fed in either
 * as bytes or as a raw file, and has to fall back to defaults field by field. The display tests
 * set the Framework flags by hand and count the switches that the platform recorder saw.
 */
#include "game/global_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/file_system.h"
#include "platform/binary_io.h"
#include "platform/framework.h"
#include "platform/input.h"
#include "support/byte_image.h"
#include "support/scratch_folder.h"
#include "support/shell_log.h"
#include "support/shell_platform_recorder.h"

namespace {

// A record whose every field differs from the defaults.
GlobalSettingsRecord Sample() {
  GlobalSettingsRecord s;
  s.Fullscreen = 1;
  s.LastSlot = 17;
  for (int i = 0; i < 7; ++i) s.PadButtons[i] = 20 + i;
  s.SoundTestUnlocked = 1;
  // Sets flags 0, 3, 6 and so on up to 30, which gives the layout test both set and clear bytes to
  // look at.
  for (int i = 0; i < 32; i += 3) s.BGMHeard[i] = 1;
  return s;
}

// Compares through the encoder, so every stored field takes part and padding inside the struct
// cannot matter.
bool SameRecord(const GlobalSettingsRecord& a, const GlobalSettingsRecord& b) {
  return EncodeGlobalSettings(a) == EncodeGlobalSettings(b);
}

// Bypasses the encoder and the normal writer, so a test can put a file of any length or content in
// place. The path is relative, and the save folder has to exist. The stream is a temporary that
// closes at the end of the statement, so the bytes are on disk before the next read.
void WriteRaw(const std::vector<uint8_t>& bytes) {
  std::ofstream("save/gsave", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The scratch folder is set up first, then the settings, input and framework globals are put in a
// known state. Ready is false, as at start-up, so nothing switches the display unless a test asks
// for it. TearDown resets the globals again for later suites.
class SettingsFile : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    InitGlobalSettings();
    ResetInput();
    Framework.Ready = false;
    Framework.Fullscreen = false;
    Framework.CursorShown = true;
    ClearShellLog();
  }
  void TearDown() override {
    Framework.Ready = false;
    Framework.Fullscreen = false;
    Framework.CursorShown = true;
    InitGlobalSettings();
    ScratchFolderTest::TearDown();
  }

  // googletest builds a new fixture object for each test, so the recorder's counts do not carry
  // over from one test to the next.
  ShellPlatformRecorder platform_;
};

TEST_F(SettingsFile, LayoutIsSeventyTwoLittleEndianBytes) {
  const std::vector<uint8_t> bytes = EncodeGlobalSettings(Sample());
  ASSERT_EQ(bytes.size(), 72u);
  // Reads in file order: full screen, seven pad buttons, last slot, sound test, which takes 10
  // integers or 40 bytes. The 32 heard flags follow as single bytes, making 72.
  BinaryReader r(bytes);
  EXPECT_EQ(r.ReadInt32(), 1);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(r.ReadInt32(), 20 + i);
  EXPECT_EQ(r.ReadInt32(), 17);
  EXPECT_EQ(r.ReadInt32(), 1);
  EXPECT_EQ(bytes[40], 1);
  EXPECT_EQ(bytes[41], 0);
  EXPECT_EQ(bytes[43], 1);
}

// The file's table field by field, against the writer and the reader, in
// two records whose two flags differ from each other and from the last.
TEST_F(SettingsFile, EachFieldHasItsOffset) {
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant);
    GlobalSettingsRecord s;
    // Full screen and the sound test flag always hold opposite values, so a writer or reader that
    // mixed up their offsets fails in both variants.
    s.Fullscreen = static_cast<uint8_t>(variant);
    for (int i = 0; i < 7; ++i) s.PadButtons[i] = 9 + i * 3 + variant;  // pad inputs 0-35
    s.LastSlot = 23 - variant;
    s.SoundTestUnlocked = static_cast<uint8_t>(1 - variant);
    // Gives an uneven pattern, so that a shifted flag shows. In variant 0, flag 4 is (4 + 0) & 1 =
    // 0, flag 5 is (5 + 1) & 1 = 0 and flag 6 is (6 + 1) & 1 = 1.
    for (int i = 0; i < 32; ++i) s.BGMHeard[i] = static_cast<uint8_t>(((i >> variant) + i / 5) & 1);
    // The expected bytes are built without the encoder. A round trip alone would still pass if the
    // encoder and decoder shared the same mistake.
    testing_support::ByteImage image;
    image.Int(s.Fullscreen);  // offset 0
    for (int32_t button : s.PadButtons) image.Int(button);  // 4
    image.Int(s.LastSlot);  // 32
    image.Int(s.SoundTestUnlocked);  // 36
    for (uint8_t heard : s.BGMHeard) image.Byte(heard);  // 40
    ASSERT_EQ(image.Size(), 72u);
    EXPECT_EQ(EncodeGlobalSettings(s), image.Bytes());
    const GlobalSettingsRecord read = DecodeGlobalSettings(image.Bytes());
    EXPECT_EQ(read.Fullscreen, s.Fullscreen);
    EXPECT_EQ(read.LastSlot, s.LastSlot);
    EXPECT_EQ(read.SoundTestUnlocked, s.SoundTestUnlocked);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(read.PadButtons[i], s.PadButtons[i]) << i;
    for (int i = 0; i < 32; ++i) EXPECT_EQ(read.BGMHeard[i], s.BGMHeard[i]) << i;
  }
}

TEST_F(SettingsFile, RoundTripThroughTheFile) {
  GlobalSettingsRecord written = Sample();
  ASSERT_TRUE(WriteGlobalSettingsFile(written));
  std::vector<std::string> names;  // the file alone, no temporary beside it
  for (const auto& e : std::filesystem::directory_iterator("save")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"gsave"});
  // The global still holds the defaults from SetUp, so a match with the sample can only come from
  // the file.
  ReadGlobalSettings();
  EXPECT_TRUE(SameRecord(GlobalSettings, written));
}

TEST_F(SettingsFile, MissingFileKeepsDefaultsAndStartsWindowed) {
  ReadGlobalSettings();
  EXPECT_TRUE(SameRecord(GlobalSettings, GlobalSettingsRecord{}));
  EXPECT_FALSE(Framework.Fullscreen);
  EXPECT_TRUE(Framework.CursorShown);
  // With default settings each key maps to the pad button of the same number.
  for (int key = 0; key < 20; ++key) EXPECT_EQ(GameSystem.PadMap[key], key);
}

TEST_F(SettingsFile, ShortFileTakesWhatIsThereAndDefaultsTheRest) {
  // Fields are taken whole or not at all; a cut integer is missing.
  struct Case {
    size_t length;
    bool fullscreen;
    int pad_buttons_taken;
    bool last_slot;
    bool sound_test;
    int heard_taken;
  } cases[] = {
      {0, false, 0, false, false, 0},  {3, false, 0, false, false, 0},
      {4, true, 0, false, false, 0},   {10, true, 1, false, false, 0},
      {32, true, 7, false, false, 0},  {35, true, 7, false, false, 0},
      {36, true, 7, true, false, 0},   {40, true, 7, true, true, 0},
      {41, true, 7, true, true, 1},    {71, true, 7, true, true, 31},
      {72, true, 7, true, true, 32},
  };
  const GlobalSettingsRecord full = Sample();
  const GlobalSettingsRecord defaults;
  const std::vector<uint8_t> bytes = EncodeGlobalSettings(full);
  // Length 10 holds full screen in bytes 0 to 3, button 0 in bytes 4 to 7 and half of button 1, so
  // one button is taken. Last slot needs bytes 32 to 35 and therefore first appears at length 36.
  // The heard flags are single bytes, so each further byte after 40 adds one.
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    const GlobalSettingsRecord got =
        DecodeGlobalSettings(std::span(bytes.data(), c.length));
    EXPECT_EQ(got.Fullscreen, c.fullscreen ? full.Fullscreen : defaults.Fullscreen);
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(got.PadButtons[i],
                i < c.pad_buttons_taken ? full.PadButtons[i] : defaults.PadButtons[i]);
    EXPECT_EQ(got.LastSlot, c.last_slot ? full.LastSlot : defaults.LastSlot);
    EXPECT_EQ(got.SoundTestUnlocked, c.sound_test ? full.SoundTestUnlocked : 0);
    for (int i = 0; i < 32; ++i)
      EXPECT_EQ(got.BGMHeard[i], i < c.heard_taken ? full.BGMHeard[i] : 0);
  }
}

TEST_F(SettingsFile, ShortFileOnDiskNeverTurnsOnFullScreen) {
  // The game read the missing integers as -1, that is full screen and the
  // sound test on.
  WriteRaw({0, 0, 0, 0});
  ReadGlobalSettings();
  EXPECT_EQ(GlobalSettings.Fullscreen, 0);
  EXPECT_EQ(GlobalSettings.SoundTestUnlocked, 0);
  EXPECT_FALSE(Framework.Fullscreen);
}

TEST_F(SettingsFile, ValuesThatDoNotFitKeepTheirDefaults) {
  struct Case {
    size_t offset;
    int32_t value;
    const char* what;
  } cases[] = {
      {0, -1, "full screen -1"},      {0, 2, "full screen 2"},
      {4 + 4 * 4, 36, "pad button 36"}, {4 + 4 * 5, -1, "pad button -1"},
      {32, 30, "slot 30"},            {32, -5, "slot -5"},
      {36, 7, "sound test 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only one integer is spoiled in an otherwise default image. Getting the full default record
    // back shows that the bad value was replaced and its neighbours were not disturbed. 36 is just
    // past the last pad input, 35.
    std::vector<uint8_t> bytes = EncodeGlobalSettings(GlobalSettingsRecord{});
    BinaryWriter v;
    v.WriteInt32(c.value);
    std::copy(v.Bytes().begin(), v.Bytes().end(), bytes.begin() + c.offset);
    EXPECT_TRUE(SameRecord(DecodeGlobalSettings(bytes), GlobalSettingsRecord{}));
  }
  std::vector<uint8_t> bytes = EncodeGlobalSettings(GlobalSettingsRecord{});
  // Flags are judged one by one: the 9 becomes 0, while the valid 1 right after it is still taken.
  bytes[40 + 5] = 9;  // a heard flag that is neither 0 nor 1
  bytes[40 + 6] = 1;
  const GlobalSettingsRecord got = DecodeGlobalSettings(bytes);
  EXPECT_EQ(got.BGMHeard[5], 0);
  EXPECT_EQ(got.BGMHeard[6], 1);
}

TEST_F(SettingsFile, OversizedFileIsUnreadable) {
  std::vector<uint8_t> bytes = EncodeGlobalSettings(Sample());
  // The first 72 bytes remain a valid sample, so the size alone is the reason for ending up with
  // defaults. The next test shows that 100 bytes are still accepted.
  bytes.resize(8192, 0);
  WriteRaw(bytes);
  ReadGlobalSettings();
  EXPECT_TRUE(SameRecord(GlobalSettings, GlobalSettingsRecord{}));
}

TEST_F(SettingsFile, LongerFileReadsItsFirstSeventyTwoBytes) {
  std::vector<uint8_t> bytes = EncodeGlobalSettings(Sample());
  bytes.resize(100, 0xAB);
  WriteRaw(bytes);
  ReadGlobalSettings();
  EXPECT_TRUE(SameRecord(GlobalSettings, Sample()));
}

// The buttons are 30 down to 24 here. Entries 4, 5 and 6 reach the pad map as 26, 25 and 24, while
// keys 0 to 3 keep their own numbers although the record holds 30 to 27 for them.
TEST_F(SettingsFile, ApplyMapsOnlyTheDecideMenuAndCancelButtons) {
  GlobalSettingsRecord s;
  for (int i = 0; i < 7; ++i) s.PadButtons[i] = 30 - i;
  ApplyGlobalSettings(s);
  for (int key = 0; key < 4; ++key) EXPECT_EQ(GameSystem.PadMap[key], key);
  EXPECT_EQ(GameSystem.PadMap[4], 26);
  EXPECT_EQ(GameSystem.PadMap[5], 25);
  EXPECT_EQ(GameSystem.PadMap[6], 24);
}

// A switch needs both a ready device and a mode that differs from the framework's. The framework's
// flag and the cursor follow the setting in every row, with the cursor hidden in full screen and
// shown in a window.
TEST_F(SettingsFile, DisplaySwitchOnlyWhenTheDeviceExistsAndTheModeChanged) {
  struct Case {
    bool ready;
    bool framework_fullscreen;
    uint8_t setting;
    int switches;
    bool cursor_shown;
  } cases[] = {
      {false, false, 1, 0, false},  // start-up: only the flag is recorded
      {true, false, 1, 1, false},
      {true, true, 1, 0, false},
      {true, true, 0, 1, true},
      {true, false, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ready << c.framework_fullscreen << int(c.setting));
    // The recorder lives for the whole test, so its count is cleared before each row.
    platform_.display_switches = 0;
    Framework.Ready = c.ready;
    Framework.Fullscreen = c.framework_fullscreen;
    Framework.CursorShown = !c.framework_fullscreen;
    GlobalSettingsRecord s;
    s.Fullscreen = c.setting;
    WriteGlobalSettings(s);
    EXPECT_EQ(platform_.display_switches, c.switches);
    EXPECT_EQ(Framework.Fullscreen, c.setting == 1);
    EXPECT_EQ(Framework.CursorShown, c.cursor_shown);
  }
}

TEST_F(SettingsFile, ReadingAtStartUpNeverSwitchesTheDisplay) {
  ASSERT_TRUE(WriteGlobalSettingsFile(Sample()));
  // The sample asks for full screen while Ready is still false from SetUp, so only the flag may
  // change.
  ReadGlobalSettings();
  EXPECT_TRUE(Framework.Fullscreen);
  EXPECT_EQ(platform_.display_switches, 0);
}

TEST_F(SettingsFile, ExitWritesWithoutSwitchingTheDisplayAgain) {
  // Full screen was set, then the window lost the focus and fell back to a
  // window: the exit keeps the saved setting and does not switch back.
  GlobalSettings.Fullscreen = 1;
  Framework.Ready = true;
  Framework.Fullscreen = false;
  // With the same state WriteGlobalSettings would switch once, as the row {true, false, 1} above
  // shows. The exit path must save the record without applying it.
  WriteGlobalSettingsAtExit();
  EXPECT_EQ(platform_.display_switches, 0);
  EXPECT_FALSE(Framework.Fullscreen);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(host::ReadWholeFile(kGlobalSettingsFile, bytes, 1 << 10));
  EXPECT_EQ(DecodeGlobalSettings(bytes).Fullscreen, 1);
}

TEST_F(SettingsFile, UnwritableFileStillAppliesAndKeepsNoPartialFile) {
  // With no folder to write into, the file write fails. The pad map must take the new button all
  // the same, and neither call may create the folder.
  std::filesystem::remove_all("save");
  GlobalSettingsRecord s;
  s.PadButtons[5] = 12;
  EXPECT_FALSE(WriteGlobalSettingsFile(s));
  WriteGlobalSettings(s);
  EXPECT_EQ(GameSystem.PadMap[5], 12);
  EXPECT_FALSE(std::filesystem::exists("save"));
}

TEST_F(SettingsFile, FailedWriteLeavesTheOldFile) {
  ASSERT_TRUE(WriteGlobalSettingsFile(Sample()));
  // A folder where the temporary file would go makes the write fail.
  std::filesystem::create_directories("save/gsave.tmp" + std::to_string(getpid()) + "/x");
  // The blocking folder has to carry the same name as the writer's temporary file, process id
  // included. As the write fails at that stage, the finished gsave is never touched and still
  // reads back as the sample.
  EXPECT_FALSE(WriteGlobalSettingsFile(GlobalSettingsRecord{}));
  ReadGlobalSettings();
  EXPECT_TRUE(SameRecord(GlobalSettings, Sample()));
}

}  // namespace
