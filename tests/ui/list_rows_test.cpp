/*
 * Draws list rows into an open window and checks the vertex strips that reach the recording device
 * against strips replayed from a hand-written golden list. A test fills in a row's fields by hand;
 * what rows read from elsewhere, such as play time, month, character names and pad buttons, is set
 * through FakeWindowSources before drawing. Golden positions are on the screen, so a row drawn at
 * (20, 10) starts at (136, 76).
 */
#include "ui/list_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "golden_draws.h"
#include "support/fake_links.h"
#include "support/menu_recorder.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"
#include "window_fixture.h"

namespace {

using Call = host::RecordingDevice::Call;

// A window at (100, 50), 400 x 120, fully open: client origin (116, 66) on the
// screen, client area up to x 376 and y 96.
class ListRows : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ResetMenusForTest();
    window.Open(100, 50, 400, 120);
    // Jumps to the fully open state; straight after Open the window is still at its 32 x 32
    // opening size.
    window.FinishOpening();
  }
  // Draws the row and compares strip by strip with the golden list. A text box there is a position
  // and the client space left beyond it: at (20, 10) that is 376 - 20 = 356 wide and 96 - 10 = 86
  // high.
  void ExpectDraws(CElement& row, int x, int y, int32_t row_value,
                   const std::vector<Expected>& golden) {
    TakeDraws();
    // No golden list uses this window colour, so a row that tinted its parts with it would not
    // match.
    row.DrawInList(&window, x, y, row_value, 0xFF00FFFF);
    const auto drawn = TakeDraws();
    const auto expected = Replay(golden);
    ASSERT_FALSE(expected.empty());
    // Not fatal: on a count mismatch the loop still names the first strip that differs.
    EXPECT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < std::min(drawn.size(), expected.size()); ++i) {
      // Vertices must agree byte for byte, texture coordinates and colour included, with no
      // tolerance.
      const bool same = drawn[i].state == expected[i].state &&
                        std::memcmp(drawn[i].v, expected[i].v, sizeof drawn[i].v) == 0;
      if (!same) {
        const PixelBox d = Pixels(drawn[i]), e = Pixels(expected[i]);
        ADD_FAILURE() << "strip " << i << " drawn at " << d.x0 << "," << d.y0 << "-" << d.x1 << ","
                      << d.y1 << " colour " << std::hex << drawn[i].v[0].color << std::dec
                      << ", expected " << e.x0 << "," << e.y0 << "-" << e.x1 << "," << e.y1
                      << " colour " << std::hex << expected[i].v[0].color;
        // After a missing or extra strip the later ones are out of step, so the first difference
        // is reported alone.
        return;
      }
    }
  }

  CPlaneWindow window;
};

TEST_F(ListRows, RowHeightsAndNoHelpOfTheirOwn) {
  CItem item;
  CVillageItem village;
  CSaveDataItem save;
  CKeyConfigItem key;
  CSelectDifficultItem difficulty("難易度", 0);
  struct Case {
    CElement* row;
    int32_t height;
  } cases[] = {{&item, 22}, {&village, 34}, {&save, 48}, {&difficulty, 80}, {&key, 22}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.row->GetRowHeight(), c.height);
    c.row->ShowHelp(0xFF);
  }
  EXPECT_TRUE(OpenMenuCalls().empty());
  EXPECT_STREQ(CElement().GetName(), "");
  EXPECT_EQ(CElement().Value, 0);
}

// The row value is the text colour; the window's colour does not tint it.
TEST_F(ListRows, PlainRowDrawsItsNameInTheRowValueColour) {
  CItem item;
  item.Name = "やくそう";
  // The colour's top bit is set, so it travels as a negative row value and comes back with the
  // same 32 bits.
  ExpectDraws(item, 20, 10, static_cast<int32_t>(0xFFB00000),
              {TextAt(136, 76, 356, 86, 0, "やくそう", 0xFFB00000)});
  ExpectDraws(item, 20, 10, 0, {TextAt(136, 76, 356, 86, 0, "やくそう", 0)});
}

TEST_F(ListRows, VillageRowDrawsIconMarkerAndName) {
  CVillageItem row;
  row.Name = "冒険に出る";
  // This fits cells of 32 x 32, eight to a line: 9 % 8 = 1 across and 9 / 8 = 1 down give the
  // source corner (32, 32).
  row.Icon = 9;
  FakeWindowSources().Playtime = 20;  // phase 2: marker cell 2
  // Row value 1 brings the marker and leaves the name at colour 0; unlike in the plain row it is
  // not the text colour.
  ExpectDraws(row, 20, 10, 1,
              {SpriteAt(32, 32, 32, 32, 136, 72, 32, 32, 0xFFFFFFFF),
               SpriteAt(64, 176, 48, 16, 116, 96, 48, 16, 0xFFFFFFFF),
               TextAt(176, 86, 316, 76, 0, "冒険に出る", 0)});
  row.Icon = -1;
  // With both sprites gone the name keeps its place instead of moving left.
  ExpectDraws(row, 20, 10, 0, {TextAt(176, 86, 316, 76, 0, "冒険に出る", 0)});
}

TEST_F(ListRows, VillageMarkerBlinksThroughItsCells) {
  CVillageItem row;
  row.Name = "";
  struct Case {
    int32_t play_time;
    int source_y;
  } cases[] = {{0, 160}, {9, 160}, {10, 144}, {25, 176}, {39, 144}, {40, 160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "play time " << c.play_time);
    FakeWindowSources().Playtime = c.play_time;
    TakeDraws();
    row.DrawInList(&window, 20, 10, 1, 0);
    const auto draws = TakeDraws();
    ASSERT_FALSE(draws.empty());
    // The marker is drawn before the name, so with no icon set it is strip 0. The smaller v of the
    // two corners is the cell's upper edge; 144 becomes 144 / 256 = 0.5625.
    EXPECT_FLOAT_EQ(std::min(draws[0].v[0].v, draws[0].v[3].v), c.source_y / 256.0f);
  }
}

TEST_F(ListRows, DiarySlotWithAGame) {
  CSaveDataItem slot;
  slot.Value = 0;
  slot.Month = 5;         // Hard's fifth chapter: row 6
  slot.Difficulty = 1;
  // 3725 = 1 * 3600 + 2 * 60 + 5; minutes and seconds are padded to two digits, hours are not.
  slot.PlaySeconds = 3725;
  // Bit 0 is the first medal and bit 1 the second. A clear bit still draws its medal, with alpha
  // 0x40 instead of 0xFF.
  slot.ProgressFlags = 2;  // only the second medal
  ExpectDraws(slot, 20, 0, 0,
              {FillAt(136, 66, 320, 2, 0xFF808040),
               TextAt(146, 70, 346, 92, 2, "1 page", 0),
               TextAt(176, 84, 316, 78, 0, "Chapter 6", 0),
               TextAt(206, 70, 286, 92, 2, "Hard", 0xFFB00000),
               TextAt(116, 70, 326, 92, 2, "1 : 02 : 05", 0, 2),
               SpriteAt(112, 144, 16, 16, 416, 90, 16, 16, 0x40000000),
               SpriteAt(112, 160, 16, 16, 436, 90, 16, 16, 0xFFFFFFFF)});
}

TEST_F(ListRows, DiarySlotEmptyDamagedAndTheNewGameRow) {
  CSaveDataItem slot;
  // The label counts from one, hence "3 page". No month is set, so the empty text replaces
  // chapter, difficulty, time and medals.
  slot.Value = 2;
  ExpectDraws(slot, 20, 0, 0,
              {FillAt(136, 66, 320, 2, 0xFF808040),
               TextAt(146, 70, 346, 92, 2, "3 page", 0),
               TextAt(196, 90, 296, 72, 0, "--- NO DATA ---", 0xFFB0B0B0)});
  // A slot whose file would not load says so, in red.
  slot.Damaged = true;
  ExpectDraws(slot, 20, 0, 0,
              {FillAt(136, 66, 320, 2, 0xFF808040),
               TextAt(146, 70, 346, 92, 2, "3 page", 0),
               TextAt(196, 90, 296, 72, 0, "--- DAMAGED DATA ---", 0xFFB00000)});
  CSaveDataItem fresh;
  // Value -1 makes this the new-game row, which has neither a page label nor the empty text.
  fresh.Value = -1;
  fresh.Month = -1;
  ExpectDraws(fresh, 20, 0, 0,
              {FillAt(136, 66, 320, 2, 0xFF808040),
               TextAt(156, 88, 336, 74, 0, "継承しない！", 0xFFB00000)});
}

// A slot file whose month or difficulty lies outside the chapter order shows
// no chapter instead of reading past the table.
TEST_F(ListRows, DiarySlotOutsideTheChapterOrderShowsNoChapter) {
  CSaveDataItem slot;
  slot.Month = 13;  // Normal's order has ended (-1) there
  slot.Difficulty = 0;
  slot.PlaySeconds = 59;
  slot.ProgressFlags = 3;
  ExpectDraws(slot, 20, 0, 0,
              {FillAt(136, 66, 320, 2, 0xFF808040),
               TextAt(146, 70, 346, 92, 2, "1 page", 0),
               TextAt(206, 70, 286, 92, 2, "Normal", 0xFF008000),
               TextAt(116, 70, 326, 92, 2, "0 : 00 : 59", 0, 2),
               SpriteAt(112, 144, 16, 16, 416, 90, 16, 16, 0xFFFFFFFF),
               SpriteAt(112, 160, 16, 16, 436, 90, 16, 16, 0xFFFFFFFF)});
  // Month -5 is not taken for an empty slot: time and medals still show. Difficulty 7 is drawn as
  // "Extra".
  slot.Month = -5;
  slot.Difficulty = 7;
  ExpectDraws(slot, 20, 0, 0,
              {FillAt(136, 66, 320, 2, 0xFF808040),
               TextAt(146, 70, 346, 92, 2, "1 page", 0),
               TextAt(206, 70, 286, 92, 2, "Extra", 0xFFFF00FF),
               TextAt(116, 70, 326, 92, 2, "0 : 00 : 59", 0, 2),
               SpriteAt(112, 144, 16, 16, 416, 90, 16, 16, 0xFFFFFFFF),
               SpriteAt(112, 160, 16, 16, 436, 90, 16, 16, 0xFFFFFFFF)});
}

TEST_F(ListRows, DifficultyRowDrawsPortraitNameAndHero) {
  // The character number keeps this test's portrait apart from other tests'.
  constexpr int kCharacter = 905;
  std::filesystem::create_directories("data/mapobject");
  // The picture must be on disk before the row is built, because the constructor loads the
  // portrait.
  ASSERT_TRUE(datagen::WriteBmpFile("data\\mapobject\\mapobject905",
                                    datagen::EncodeBmp24(datagen::PlaceholderPicture(
                                        64, 64, 0xFFE0C0A0, 0xFFA08060))));
  FakeWindowSources().SetCharacter(kCharacter, "ミナ", "星の巫女");
  CSelectDifficultItem row("ふつう", kCharacter);
  ASSERT_NE(row.Portrait.GetTexture(), host::kNoTexture);
  struct Case {
    int32_t month;
    const char* hero;
  } cases[] = {{16, "主人公：ミナ"}, {17, "主人公：星の巫女"}};
  // Month 16 shows the character's first name and month 17 the second. The lookup happens while
  // drawing, so one row object follows the change.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hero);
    FakeWindowSources().CurrentMonth = c.month;
    ExpectDraws(row, 60, 30, 0,
                {SpriteAt(0, 0, 64, 64, 128, 68, 128, 128, 0xFFFFFFFF, 0, &row.Portrait),
                 TextAt(226, 120, 266, 42, 6, "ふつう", 0),
                 TextAt(286, 151, 206, 11, 0, c.hero, 0)});
  }
  // With the second name empty, month 17 falls back to the first.
  FakeWindowSources().SetCharacter(kCharacter, "ミナ", "");
  FakeWindowSources().CurrentMonth = 17;
  ExpectDraws(row, 60, 30, 0,
              {SpriteAt(0, 0, 64, 64, 128, 68, 128, 128, 0xFFFFFFFF, 0, &row.Portrait),
               TextAt(226, 120, 266, 42, 6, "ふつう", 0),
               TextAt(286, 151, 206, 11, 0, "主人公：ミナ", 0)});
  row.Destroy();
  EXPECT_FALSE(row.Portrait.HasRecord());
  std::error_code ignored;
  std::filesystem::remove("data/mapobject/mapobject905", ignored);
}

// A portrait that could not be read draws nothing; the texts still show, and
// a character outside the table names no hero.
TEST_F(ListRows, DifficultyRowWithoutItsPortrait) {
  FakeWindowSources().SetCharacter(906, "", "");  // other tests name it
  CSelectDifficultItem row("むずかしい", 906);
  EXPECT_EQ(row.Portrait.GetTexture(), host::kNoTexture);
  ExpectDraws(row, 60, 30, 0,
              {TextAt(226, 120, 266, 42, 6, "むずかしい", 0),
               TextAt(286, 151, 206, 11, 0, "主人公：", 0)});
}

TEST_F(ListRows, KeyConfigRowShowsThePadInput) {
  CKeyConfigItem row;
  row.Name = "決定";
  row.Value = 4;
  struct Case {
    int32_t pad;
    const char* shown;
  } cases[] = {{0, "←"}, {1, "↑"}, {2, "→"}, {3, "↓"}, {4, "ボタン 1"}, {7, "ボタン 4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // The row's Value is the index into PadButtons, and the number stored there picks the text: 0
    // to 3 are arrows, while 4 and 7 are buttons numbered pad - 3, so 7 shows button 4.
    FakeWindowSources().PadButtons[4] = c.pad;
    ExpectDraws(row, 20, 10, static_cast<int32_t>(0xFFB0B0B0),
                {TextAt(156, 76, 336, 86, 0, "決定", 0xFFB0B0B0),
                 TextAt(376, 76, 116, 86, 0, c.shown, 0xFFB0B0B0)});
  }
  row.Value = 9;  // no such key in the settings: only the name
  ExpectDraws(row, 20, 10, 0, {TextAt(156, 76, 336, 86, 0, "決定", 0)});
}

}  // namespace
