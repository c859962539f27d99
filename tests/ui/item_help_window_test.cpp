/*
 * Checks the item help window, its bonus bars and the battle's action name board against golden
 * calls. BarLine takes its bar length from BonusBarLength, so the table of lengths in the first
 * test is what pins that function down, while the drawing tests pin placing, colours and order.
 * Help texts come from entries written into a ScratchFolder, which has to exist before Setup reads
 * them.
 */
#include "ui/item_help_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/action_data.h"
#include "database/item_data.h"
#include "database/skill_data.h"
#include "golden_draws.h"
#include "ui/action_name_window.h"
#include "support/help_files.h"
#include "support/scratch_folder.h"
#include "ui/item_help_text.h"

namespace {

// The length is the magnitude to the power 0.7, times the scale, plus 1, cut to a whole number: 12
// gives 5.69 + 1, so 6, and 100 at scale 0.15 gives 3.77 + 1, so 4. The last case is the lowest
// int32, which would overflow if it were negated as an int32.
TEST(BonusBar, LengthGrowsWithThePowerPointSevenOfTheBonus) {
  struct Case {
    int32_t value;
    double scale;
    int32_t length;
  } cases[] = {{0, 1, 1},   {5, 1, 4},    {-5, 1, 4},     {12, 1, 6},
               {100, 0.15, 4}, {10, 2, 11}, {-2147483647 - 1, 1, 3406834}};
  for (const Case& c : cases) EXPECT_EQ(BonusBarLength(c.value, c.scale), c.length) << c.value;
}

TEST(ItemHelpText, SetupTakesTheItemsTextWithLineBreaks) {
  ScratchFolder folder;
  WriteItemHelpEntry(256, "一行目\n二行目");
  WriteItemHelpEntry(384, "種の説明");
  CItemHelpWindow window;
  window.Setup(256, 30, 40);
  EXPECT_TRUE(window.Visible);
  EXPECT_EQ(window.OpenState, 0);
  EXPECT_EQ(window.Width, 320);
  EXPECT_EQ(window.Height, 245);
  EXPECT_EQ(window.HomeX, 30);
  EXPECT_EQ(window.TargetY, 40);
  ASSERT_NE(window.HelpText, nullptr);
  EXPECT_STREQ(window.HelpText.get(), "一行目\n二行目");
  // Item 400 has no entry of its own here and takes the text of 384; None then clears the text of
  // the item before.
  window.Setup(400, 0, 0);
  EXPECT_STREQ(window.HelpText.get(), "種の説明");
  window.Setup(ItemId::None, 0, 0);
  EXPECT_EQ(window.HelpText, nullptr);
  EXPECT_STREQ(GetItemHelpText(256, false).get(), "一行目 二行目");
}

// A help window at (100, 50), fully open: client origin (116, 66), client
// area to x 412 and y 287. Window texts fill the client box from their spot.
class ItemHelpDrawing : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    window.Open(100, 50, 320, 245);
    window.FinishOpening();
  }
  Expected Text(int x, int y, int slot, std::string text, uint32_t colour) {
    return TextAt(116 + x, 66 + y, 296 - x, 221 - y, slot, std::move(text), colour);
  }
  // One bar line of DrawBonusBar at client (x, y + 16 line).
  std::vector<Expected> BarLine(int x, int y, int line, int32_t value, double scale,
                                const char* label) {
    const int ly = y + 16 * line;
    const int length = BonusBarLength(value, scale);
    std::vector<Expected> out;
    uint32_t colour = 0xFFB0B0B0;
    // The bar goes in before the label and the number, which are written over it. A loss ends
    // where a gain starts: at x 10, -5 has length 4 and fills 182 to 186, while 5 starts at 186.
    // Zero has no bar and a grey "+0".
    if (value > 0) {
      out.push_back(FillAt(116 + x + 60, 66 + ly + 8, length, 6, 0xFFFFB0B0));
      colour = 0xFFB00000;
    } else if (value < 0) {
      out.push_back(FillAt(116 + x + 60 - length, 66 + ly + 8, length, 6, 0xFFB0B0FF));
      colour = 0xFF0000B0;
    }
    out.push_back(Text(x, ly, 2, label, 0));
    char number[16];
    std::snprintf(number, sizeof number, "%+d", value);
    out.push_back(Text(x + 60, ly, 2, number, colour));
    return out;
  }

  CItemHelpWindow window;
};

TEST_F(ItemHelpDrawing, GainsAreRedFromXPlus60AndLossesBlueEndingThere) {
  for (int32_t value : {5, -5, 0}) {
    SCOPED_TRACE(value);
    TakeDraws();
    DrawBonusBar(&window, 10, 20, 0, value, 1, "攻撃力", 1);
    ExpectDrawn(BarLine(10, 20, 1, value, 1, "攻撃力"));
  }
}

// クリティカルブレイズ: no LP, attack +95, defence -20, no magic attack, magic
// defence -20, speed +4.
class EquipmentBonuses : public ItemHelpDrawing {
 protected:
  void SetUp() override {
    ItemHelpDrawing::SetUp();
    const CEquipmentData& row = EquipmentTable[kBlade];
    // The expected bars below are written for these numbers, so a changed table row stops the test
    // here instead of failing as a drawing.
    ASSERT_EQ(row.BonusLP, 0);
    ASSERT_EQ(row.BonusAttack, 95);
    ASSERT_EQ(row.BonusDefence, -20);
    ASSERT_EQ(row.BonusMagicAttack, 0);
    ASSERT_EQ(row.BonusMagicDefence, -20);
    ASSERT_EQ(row.BonusSpeed, 4);
  }
  static constexpr int32_t kBlade = 8;
};

TEST_F(EquipmentBonuses, ZerosAreLeftOutAndTheLimitEndsInEtc) {
  TakeDraws();
  DrawEquipmentBonuses(&window, kBlade, 0, 0, 0, false);
  std::vector<Expected> all;
  for (const auto& part : {BarLine(0, 0, 0, 95, 1, "攻撃力"), BarLine(0, 0, 1, -20, 1, "防御力"),
                           BarLine(0, 0, 2, -20, 1, "魔法防御"), BarLine(0, 0, 3, 4, 2, "すばやさ")}) {
    all.insert(all.end(), part.begin(), part.end());
  }
  ExpectDrawn(all);

  // Limit 3: lines 0 and 1 keep their bars; the fourth bonus covers line 2
  // and writes "...etc" there.
  TakeDraws();
  DrawEquipmentBonuses(&window, kBlade, 0, 0, 3, false);
  std::vector<Expected> limited;
  for (const auto& part : {BarLine(0, 0, 0, 95, 1, "攻撃力"), BarLine(0, 0, 1, -20, 1, "防御力"),
                           BarLine(0, 0, 2, -20, 1, "魔法防御")}) {
    limited.insert(limited.end(), part.begin(), part.end());
  }
  // The cover runs to the bottom of the client area. The bar it hides is still in the list because
  // it was drawn first.
  limited.push_back(FillAt(116, 66 + 32, 296, 221 - 32, 0xFFFFFFB0));
  limited.push_back(Text(50, 32, 2, "...etc", 0));
  ExpectDrawn(limited);

  TakeDraws();
  DrawEquipmentBonuses(&window, 300, 0, 0, 0, true);  // not equipment
  DrawEquipmentBonuses(&window, -1, 0, 0, 0, true);
  EXPECT_TRUE(TakeDraws().empty());
}

TEST_F(EquipmentBonuses, HelpWindowShowsTextRowKindAllSixBarsAndTheSkills) {
  ScratchFolder folder;
  WriteItemHelpEntry(kBlade, "燃える剣。\n会心が出やすい。");
  window.Setup(kBlade, 100, 50);
  window.FinishOpening();
  CItemData& item = *ItemTable[kBlade];
  const CEquipmentData& row = EquipmentTable[kBlade];
  ASSERT_EQ(row.GrantedCount, 4);
  const std::string kind = GetItemKindLabel(item);
  const int pitch = GetFontSlot(0).Height + 6;

  TakeDraws();
  window.Draw(0xFFE0E0FF);
  std::vector<Expected> golden = {
      FrameAt(100, 50, 320, 245, 0xFFE0E0FF),
      Text(0, 24, 0, "燃える剣。", 0),
      Text(0, 24 + pitch, 0, "会心が出やすい。", 0),
      PartBy([&] { item.DrawInList(&window, 0, 0, 0, 0xFFFFFFFF); }),
      FillAt(116 - 8, 66 + 88, 304, 2, 0xFF808040),
      Text(0, 95, 0, kind, 0),
  };
  for (const auto& part : {BarLine(10, 120, 0, 0, 0.15, "LP"), BarLine(10, 120, 1, 95, 1, "攻撃力"),
                           BarLine(10, 120, 2, -20, 1, "防御力"), BarLine(10, 120, 3, 0, 1, "魔法攻撃"),
                           BarLine(10, 120, 4, -20, 1, "魔法防御"), BarLine(10, 120, 5, 4, 2, "すばやさ")}) {
    golden.insert(golden.end(), part.begin(), part.end());
  }
  for (int i = 0; i < 4; ++i) {
    CSkillData& skill = SkillTable[row.GrantedSkills[i]];
    // Replay runs this after the loop has ended, so i is captured by value; skill refers to a row
    // of SkillTable and stays valid.
    golden.push_back(PartBy([&, i] { skill.DrawInList(&window, 140, 90 + 15 * i, 16, 0xFFE0E0FF); }));
  }
  ExpectDrawn(golden);
}

TEST_F(ItemHelpDrawing, UseItemHasNoBarsAndABadIdOnlyItsFrame) {
  ScratchFolder folder;
  WriteItemHelpEntry(256, "回復する。");
  window.Setup(256, 100, 50);
  window.FinishOpening();
  CItemData& item = *ItemTable[256];
  TakeDraws();
  window.Draw(0xFFFFFFFF);
  ExpectDrawn({FrameAt(100, 50, 320, 245, 0xFFFFFFFF), Text(0, 24, 0, "回復する。", 0),
               PartBy([&] { item.DrawInList(&window, 0, 0, 0, 0xFFFFFFFF); }),
               FillAt(108, 154, 304, 2, 0xFF808040), Text(0, 95, 0, GetItemKindLabel(item), 0)});

  // The menus write ItemId directly; one outside the table reads no record.
  window.ItemId = 9999;
  TakeDraws();
  window.Draw(0xFFFFFFFF);
  ExpectDrawn({FrameAt(100, 50, 320, 245, 0xFFFFFFFF), Text(0, 24, 0, "回復する。", 0)});
}

class ActionNameBoard : public GoldenDrawFixture {};

TEST_F(ActionNameBoard, OpensCentredThenSlidesDownAndFades) {
  CBattleActionNameWindow board;
  board.Open(CBattleActionNameWindow::kX, CBattleActionNameWindow::kY,
             CBattleActionNameWindow::kWidth, CBattleActionNameWindow::kHeight);
  board.ActionId = 1;
  const std::string name = ActionTable[1].GetName();
  // An empty name would leave no text strips to compare.
  ASSERT_FALSE(name.empty());
  // Opening grows the frame about its centre from 32 x 32: state 6 gives 32 + (240 - 32) * 6 / 12
  // = 136 wide at x 252. Past 12 it drops 2 a state, so 8 + 2 * 7 = 22 at state 19, and the alpha
  // is 255 * (25 - state) / 12, which is 0x7F at 19 and 0 at 25.
  struct Case {
    int32_t state;
    int fx, fy, fw, fh;
    uint32_t frame, text;
  } cases[] = {
      {0, 304, 12, 32, 32, 0xFFFFFFFF, 0x00FFFFFF},
      {6, 252, 10, 136, 36, 0xFFFFFFFF, 0x00FFFFFF},
      {12, 200, 8, 240, 40, 0xFFFFFFFF, 0},
      {13, 200, 10, 240, 40, 0xFFFFFFFF, 0xFF010101},
      {19, 200, 22, 240, 40, 0x7FFFFFFF, 0x7F010101},
      {25, 200, 34, 240, 40, 0x00FFFFFF, 0x00010101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    board.OpenState = c.state;
    TakeDraws();
    board.DrawActionName();
    // The text waits at y 16 while the frame opens and follows it down from state 13.
    ExpectDrawn({FrameAt(c.fx, c.fy, c.fw, c.fh, c.frame),
                 TextAt(216, (c.state <= 12 ? 8 : c.fy) + 8, 216, 24, 6, name, c.text,
                        TextCenter)});
  }
  board.Visible = false;
  TakeDraws();
  board.DrawActionName();
  EXPECT_TRUE(TakeDraws().empty());
}

}  // namespace
