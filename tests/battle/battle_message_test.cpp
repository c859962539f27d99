// Pop-ups on the recorder: when each letter shows, its hop, the colours, the
// stacking on one cell, the fade and the removal.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_message.h"
#include "battle_fixture.h"
#include "datagen/bmp_writer.h"
#include "datagen/system_sheet.h"
#include "host/input_device.h"
#include "host/render_device.h"
#include "platform/framework.h"

namespace {

using Call = host::RecordingDevice::Call;

struct Glyph {
  int x, y;
  uint32_t top, bottom;
};

class BattleMessages : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Framework.Release(true);
    auto device = std::make_unique<host::RecordingDevice>();
    rec_ = device.get();
    ASSERT_TRUE(Framework.InitWithDevice(std::move(device), std::make_unique<host::ScriptedInput>()));
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::create_directories("data/popuptest");
    sheet_ = std::string("data\\popuptest\\") + info->name();
    ASSERT_TRUE(datagen::WriteBmpFile(sheet_, datagen::EncodeBmp24(datagen::SystemSheetPicture())));
    LoadTextureAsync(SystemSheet, sheet_.c_str(), datagen::kColourKey);
    ASSERT_NE(SystemSheet.GetTexture(), host::kNoTexture);
    DeleteMessageList(&BattleScene.BattleMessageList);
  }

  void TearDown() override {
    DeleteMessageList(&BattleScene.BattleMessageList);
    SystemSheet.Release();
    Framework.Release(true);
    BattleTest::TearDown();
  }

  CBattleMessage* Head() { return &BattleScene.BattleMessageList; }

  CBattleMessage* Add(int32_t x, int32_t y, const char* text) {
    auto* m = new CBattleMessage;
    m->Init(x, y, 0xFF112233, text, 0xFF445566);
    CBattleMessage* last = Head();
    while (last->Next != nullptr) last = last->Next;
    last->Next = m;
    return m;
  }

  void Update(int frames) {
    for (int i = 0; i < frames; ++i) UpdateBattleMessages(Head());
  }

  // The glyphs one draw of the list makes, in drawing order.
  std::vector<Glyph> Draw(int32_t* stack = nullptr) {
    int32_t local[kStackCells] = {};
    rec_->ClearCalls();
    DrawBattleMessages(Head(), stack != nullptr ? stack : local);
    std::vector<Glyph> glyphs;
    for (const Call& c : rec_->Draws()) {
      EXPECT_EQ(c.state.texture, SystemSheet.GetTexture());
      EXPECT_NEAR(c.v[1].x - c.v[0].x, 16.0f, 0.5f);
      EXPECT_NEAR(c.v[2].y - c.v[0].y, 24.0f, 0.5f);
      glyphs.push_back({static_cast<int>(std::lround(c.v[0].x)), static_cast<int>(std::lround(c.v[0].y)),
                        c.v[0].color, c.v[2].color});
    }
    return glyphs;
  }

  int32_t ListLength() {
    int32_t n = 0;
    for (CBattleMessage* m = Head()->Next; m != nullptr; m = m->Next) ++n;
    return n;
  }

  host::RecordingDevice* rec_ = nullptr;
  std::string sheet_;
};

// Drawing puts vertices half a pixel off the integer grid at most; the glyph
// rows below are whole pixels from the pop-up's line (anchor y + 112).
TEST_F(BattleMessages, EachLetterShowsFourFramesAfterTheLastAndHopsOnItsOwn) {
  constexpr int kX = 64, kY = 128, kLine = kY + 112;
  Add(kX, kY, "ABC");  // enemy half: letters from x + 32, 14 apart
  struct Row {
    int updates;
    std::map<int, int> hop_by_letter;  // letter position -> pixels below the line
  };
  const Row rows[] = {
      {0, {}},
      {1, {{0, 14}}},
      {4, {{0, 0}}},
      {5, {{0, -3}, {1, 14}}},
      {9, {{0, -13}, {1, -3}, {2, 14}}},
      {12, {{0, -16}, {1, -12}, {2, 0}}},
      {30, {{0, 0}, {1, 0}, {2, 0}}},
  };
  int done = 0;
  for (const Row& row : rows) {
    Update(row.updates - done);
    done = row.updates;
    std::map<int, int> seen;
    for (const Glyph& g : Draw()) {
      const int letter = (g.x - (kX + 32)) / 14;
      EXPECT_EQ(g.x, kX + 32 + 14 * letter);
      seen[letter] = g.y - kLine;
    }
    EXPECT_EQ(seen, row.hop_by_letter) << "after " << row.updates << " updates";
  }
}

// Each letter is its own 8 x 12 cell of the sheet, 32 to a row from y 52,
// stretched to 16 x 24 and not flipped; the colours run top to bottom.
TEST_F(BattleMessages, EachLetterIsItsOwnCellOfTheSheet) {
  Add(64, 128, "A0{|");
  Update(40);
  int w = 0, h = 0;
  ASSERT_TRUE(rec_->TextureSize(SystemSheet.GetTexture(), &w, &h));
  rec_->ClearCalls();
  int32_t stack[kStackCells] = {};
  DrawBattleMessages(Head(), stack);
  const std::vector<Call> draws = rec_->Draws();
  ASSERT_EQ(draws.size(), 4u);
  struct Cell {
    float x, y;
  };
  const Cell cells[] = {{224, 88}, {216, 88}, {128, 64}, {8, 76}};  // "|", "{", "0", "A"
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Call& c = draws[i];
    EXPECT_FLOAT_EQ(c.v[0].u * w, cells[i].x);
    EXPECT_FLOAT_EQ(c.v[0].v * h, cells[i].y);
    EXPECT_FLOAT_EQ(c.v[3].u * w, cells[i].x + 8);
    EXPECT_FLOAT_EQ(c.v[3].v * h, cells[i].y + 12);
    EXPECT_LT(c.v[0].x, c.v[3].x);
    EXPECT_LT(c.v[0].y, c.v[3].y);
    EXPECT_EQ(c.v[1].color, 0xFF112233u);
    EXPECT_EQ(c.v[3].color, 0xFF445566u);
  }
}

// Deleting the list frees every pop-up in it.
TEST_F(BattleMessages, DeletingTheListFreesItsPopUps) {
  struct Counted : CBattleMessage {
    explicit Counted(int* gone) : gone_(gone) {}
    ~Counted() override { ++*gone_; }
    int* gone_;
  };
  int gone = 0;
  for (int i = 0; i < 3; ++i) {
    auto* m = new Counted(&gone);
    m->Init(64, 64, 0xFFFFFFFF, "1", 0xFFFFFFFF);
    m->Next = Head()->Next;
    Head()->Next = m;
  }
  DeleteMessageList(Head());
  EXPECT_EQ(gone, 3);
  EXPECT_EQ(Head()->Next, nullptr);
}

TEST_F(BattleMessages, PartyPopUpsEndAtTheMemberAndEnemyOnesStartAtIt) {
  struct Row {
    int x;
    const char* text;
    int first_x;
  };
  const Row rows[] = {
      {5 * 64, "12", 5 * 64 + 96 - 28},   // party half
      {5 * 64, "1234", 5 * 64 + 96 - 56},
      {2 * 64, "12", 2 * 64 + 32},        // enemy half
      {2 * 64, "1234", 2 * 64 + 32},
  };
  for (const Row& row : rows) {
    DeleteMessageList(Head());
    Add(row.x, 64, row.text);
    Update(40);
    const std::vector<Glyph> glyphs = Draw();
    ASSERT_FALSE(glyphs.empty());
    // Glyphs are drawn from the last letter back.
    EXPECT_EQ(glyphs.back().x, row.first_x) << row.text;
  }
}

TEST_F(BattleMessages, PopUpsOnOneCellStackUpwardAndSinkBackWhileOneFades) {
  CBattleMessage* first = Add(64, 64, "1");
  Add(64, 64, "2");
  Add(64, 64, "3");
  Update(40);
  std::vector<Glyph> g = Draw();
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].y - g[1].y, 21);
  EXPECT_EQ(g[0].y - g[2].y, 36);

  // Half way through its fade the first one takes half its place.
  first->Fade = 8;
  g = Draw();
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].y - g[1].y, 12);  // trunc(2 * 12^0.75)
  EXPECT_EQ(g[0].top >> 24, 127u);
  EXPECT_EQ(g[0].bottom >> 24, 127u);
  EXPECT_EQ(g[0].top & 0xFFFFFF, 0x112233u);
  EXPECT_EQ(g[1].top, 0xFF112233u);
  EXPECT_EQ(g[1].bottom, 0xFF445566u);
}

TEST_F(BattleMessages, APopUpFadesAfterItsTimeAndIsThenRemoved) {
  CBattleMessage* m = Add(64, 64, "AB");  // lives 145 + 8 frames before fading
  Update(152);
  EXPECT_EQ(m->Fade, 0);
  Update(1);
  EXPECT_EQ(m->Fade, 1);
  Update(15);
  ASSERT_EQ(ListLength(), 1);
  EXPECT_EQ(m->Fade, 16);
  for (const Glyph& g : Draw()) EXPECT_EQ(g.top >> 24, 0u);
  Update(1);
  EXPECT_EQ(ListLength(), 0);
}

// A pop-up's cell is its anchor's nearest: anchors 95 and 96 lie in rows 1
// and 2 and do not stack.
TEST_F(BattleMessages, PopUpsOnNeighbouringCellsDoNotStack) {
  Add(64, 95, "1");
  Add(64, 96, "2");
  Update(40);
  const std::vector<Glyph> g = Draw();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[1].y - g[0].y, 1);
}

TEST_F(BattleMessages, AnAnchorOffTheGridStacksOnTheNearestCell) {
  // A guard on each side of the table: nothing may be written past it.
  int32_t table[kStackCells + 2] = {};
  int32_t* stack = table + 1;
  Add(-900, -900, "1");
  Add(-900, -900, "2");
  Add(5000, 5000, "3");
  Update(40);
  const std::vector<Glyph> g = Draw(stack);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].y - g[1].y, 21);
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[kStackCells + 1], 0);
  EXPECT_EQ(stack[0], 48);                     // column 0, row 0
  EXPECT_EQ(stack[kStackCells - 1], 24);       // column 8, row 3
}

TEST_F(BattleMessages, NumbersTakeTheirColoursFromTheirKind) {
  struct Row {
    int32_t kind, colour_index;
    uint32_t top, bottom;
  };
  const Row rows[] = {
      {CNumberMessage::kElement, 0, 0xFFFFFFFF, 0xFFFFFFFF},
      {CNumberMessage::kElement, 1, 0xFFFFFFFF, 0xFFFF8080},  // fire
      {CNumberMessage::kElement, 6, 0xFFD0D0D0, 0xFFD06060},  // fire, resisted
      {CNumberMessage::kElement, 9, 0xFFD0D0D0, 0xFFD0D030},  // earth, resisted
      {CNumberMessage::kElement, 10, 0xFFFFFFFF, 0xFFFFFFFF}, // just past the table
      {CNumberMessage::kElement, 42, 0xFFFFFFFF, 0xFFFFFFFF}, // outside the table
      {CNumberMessage::kRed, 3, 0xFFFF0000, 0xFFFF0000},
      {CNumberMessage::kGreen, 3, 0xFF00FF00, 0xFF00FF00},
      {7, 3, 0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (const Row& row : rows) {
    CNumberMessage m;
    m.Init(row.kind, row.colour_index, 10, 20, 123, 9, 5, "123");
    EXPECT_EQ(m.ColourTop, row.top) << row.kind << " " << row.colour_index;
    EXPECT_EQ(m.ColourBottom, row.bottom) << row.kind << " " << row.colour_index;
    EXPECT_EQ(m.Value, 123);
    EXPECT_EQ(m.ActionSerial, 9);
    EXPECT_EQ(m.CharacterIndex, 5);
    EXPECT_EQ(m.Age, -12);
  }
}

TEST_F(BattleMessages, ShowingAppendsAtTheCombatantsFeet) {
  CBattleCharacter* enemy = BattleScene.CharacterTable[kEnemyFirst];
  enemy->X = 130.7;
  enemy->Y = 64.2;
  CBattleMessage* word = ShowBattleMessage(kEnemyFirst, nullptr, 1, 2);
  CNumberMessage* number =
      ShowBattleNumber(kEnemyFirst, 40, CNumberMessage::kRed, "40!", 0, 3);
  ASSERT_NE(word, nullptr);
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(Head()->Next, word);
  EXPECT_EQ(word->Next, number);
  EXPECT_STREQ(word->Text, "ERROR!");
  EXPECT_EQ(word->Length, 6);
  EXPECT_EQ(word->X, 130);
  EXPECT_EQ(word->Y, 64);
  EXPECT_EQ(number->Length, 3);
  EXPECT_EQ(number->Value, 40);
  EXPECT_EQ(ShowBattleMessage(kCombatants, "x", 1, 2), nullptr);
  EXPECT_EQ(ShowBattleNumber(-1, 1, 0, "1", 0, 0), nullptr);
  EXPECT_EQ(ListLength(), 2);
}

}  // namespace
