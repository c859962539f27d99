/*
 * Drives the battle status box, the party member panel and the equipment comparison window with
 * hand-made records and compares what they draw with golden call lists. The fixtures build on one
 * another: PanelDrawing adds font slot 1, MemberPanel a portrait file, WithMembers a bare member
 * and replaceable equipment rows. A drawing test places its window, runs FinishOpening because
 * texts are invisible until the window is fully open, empties the recorder with TakeDraws, draws,
 * and calls ExpectDrawn. Fake sources and data tables are shared between tests, so TearDown puts
 * them back.
 */
#include "support/fake_links.h"
#include "ui/chara_data_windows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>

#include "database/party_state_link.h"
#include "datagen/bmp_writer.h"
#include "golden_draws.h"
#include "ui/panel_sources.h"

namespace {

// A fighter as the battle shows it to its status box.
class Fighter final : public PanelFighter {
 public:
  double ScreenX() const override { return x; }
  double ScreenY() const override { return y; }
  int32_t BattleHP() const override { return hp; }
  const CCharacterData* Data() const override { return data; }
  const char* GetName() const override { return data != nullptr ? name : nullptr; }
  int32_t GetAT() const override { return 11; }
  int32_t GetDF() const override { return 22; }
  int32_t GetMA() const override { return 33; }
  int32_t GetMD() const override { return 44; }
  int32_t GetSPD() const override { return 55; }

  double x = 0, y = 0;
  int32_t hp = 0;
  const CCharacterData* data = nullptr;
  const char* name = "";
};

// The box sits 100 left of the fighter and 50 below, fractions dropped: (300.7, 100.2) gives (200,
// 150). Update moves an eighth of the way to the new target: X 200 + (280 - 200) / 8 = 210, Y 150
// + (200 - 150) / 8 = 156.25. Without the stop the target Y would be 260 + 50 = 310.
TEST(MiniWindow, AttachesBesideTheFighterAndStopsAtY200) {
  Fighter fighter;
  fighter.x = 300.7;
  fighter.y = 100.2;
  CCharaDataWindowMini window;
  window.Attach(&fighter);
  EXPECT_TRUE(window.Visible);
  EXPECT_EQ(window.OpenState, 0);
  EXPECT_EQ(window.X, 200);
  EXPECT_EQ(window.Y, 150);
  EXPECT_EQ(window.HomeX, 200);
  EXPECT_EQ(window.Width, 120);
  EXPECT_EQ(window.Height, 136);

  fighter.x = 380.0;
  fighter.y = 260.0;  // low on the screen: the box stops at y 200
  window.Update();
  EXPECT_EQ(window.TargetX, 280);
  EXPECT_EQ(window.TargetY, 200);
  EXPECT_DOUBLE_EQ(window.X, 210.0);
  EXPECT_DOUBLE_EQ(window.Y, 156.25);
  EXPECT_EQ(window.OpenState, 1);
}

// Status texts of the mini window and the member panel go in slot 1 and 0.
class PanelDrawing : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ASSERT_TRUE(CreateFontSlot(1, 12, 0, false, "ＭＳ ゴシック"));
  }
  void TearDown() override {
    // The fake sources hold plain pointers to members owned by the tests, so they are cleared
    // before those members go.
    for (auto& member : FakePanelSources().Members) member = nullptr;
    GoldenDrawFixture::TearDown();
  }
  // A text by the panel rule for a window at (wx, wy) of w x h.
  static Expected Panel(int wx, int wy, int w, int h, int dx, int dy, int r, int slot,
                        std::string text, uint32_t colour, int format) {
    // dx and dy move the corner and r trims the right side, with 8 kept free at the bottom: dx 8,
    // dy 23, r 8 in the 120 x 136 box at (200, 150) gives (208, 173), 104 wide and 105 high.
    return TextAt(wx + dx, wy + dy, w - dx - r, h - dy - 8, slot, std::move(text), colour, format);
  }
};

// With Data null, HP shows the current value without a maximum, the SP label has no value beside
// it, and there is no name line.
TEST_F(PanelDrawing, MiniWindowOfAFighterWithoutARecordDrawsWithoutIt) {
  Fighter fighter;
  fighter.x = 300.0;
  fighter.y = 100.0;
  fighter.hp = 57;
  CCharaDataWindowMini window;
  window.Attach(&fighter);
  window.FinishOpening();
  TakeDraws();
  window.Draw(0xFFFFFFFF);
  const auto label = [](int dy, const char* t) { return Panel(200, 150, 120, 136, 8, dy, 8, 1, t, 0, 0); };
  const auto value = [](int dy, const char* t) { return Panel(200, 150, 120, 136, 16, dy, 8, 1, t, 0, 2); };
  ExpectDrawn({FrameAt(200, 150, 120, 136, 0xFFFFFFFF),
               LineAt(320, 170, 350, 190, 2.4, 0xFF404020),
               label(23, "HP"), value(23, "57"), label(38, "SP"),
               label(53, "ATK"), value(53, "11"), label(68, "DEF"), value(68, "22"),
               label(83, "MATK"), value(83, "33"), label(98, "MDEF"), value(98, "44"),
               label(113, "SPD"), value(113, "55")});

  // Opening: the leader line starts at the animated frame's right edge and
  // the texts are there but invisible.
  window.OpenState = 6;
  // State 6 of 12 is half open: the width is 32 + (120 - 32) * 6 / 12 = 76, so the line starts at
  // x 276. Its far end stays at (350, 190).
  TakeDraws();
  window.Draw(0xFFFFFFFF);
  const auto draws = TakeDraws();
  // The nine frame pieces are strips 0 to 8, the line is strip 9 and the texts follow from 10, so
  // the loop below needs at least 11 strips to check a text.
  ASSERT_GE(draws.size(), 11u);
  const auto line = Replay({LineAt(200 + 32 + (120 - 32) * 6 / 12, 170, 350, 190, 2.4, 0xFF404020)});
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(std::memcmp(draws[9].v, line[0].v, sizeof line[0].v), 0);
  for (size_t i = 10; i < draws.size(); ++i) EXPECT_EQ(draws[i].v[0].color, 0x00FFFFFFu);

  // Without a fighter: the frame only.
  window.Character = nullptr;
  window.OpenState = 12;
  TakeDraws();
  window.Draw(0xFFFFFFFF);
  ExpectDrawn({FrameAt(200, 150, 120, 136, 0xFFFFFFFF)});
}

class MemberPanel : public PanelDrawing {
 protected:
  // Has to run before Setup, which loads the picture. The id fills three digits: 906 gives
  // mapobject906 and 0 gives mapobject000.
  void WritePortrait(int id) {
    std::filesystem::create_directories("data/mapobject");
    char path[40];
    std::snprintf(path, sizeof path, "data\\mapobject\\mapobject%03d", id);
    portrait_path = path;
    ASSERT_TRUE(datagen::WriteBmpFile(path, datagen::EncodeBmp24(datagen::PlaceholderPicture(
                                                 64, 64, 0xFFE0C0A0, 0xFFA08060))));
  }
  void TearDown() override {
    panel.Destroy();
    std::string p = portrait_path;
    for (char& c : p) c = c == '\\' ? '/' : c;
    // The overload with an error code keeps a failed removal from throwing out of TearDown. A test
    // without a portrait leaves the path empty and removes nothing.
    std::error_code ignored;
    if (!p.empty()) std::filesystem::remove(p, ignored);
    PanelDrawing::TearDown();
  }
  Expected Text(int dx, int dy, int r, std::string text, uint32_t colour, int format = 0) {
    return Panel(100, 50, 320, 100, dx, dy, r, 0, std::move(text), colour, format);
  }

  CCharaDataWindowMenu panel;
  std::string portrait_path;
};

TEST_F(MemberPanel, EmptySlotShowsFrameHighlightAndEmpty) {
  // Character id -1 marks the empty slot. ExpectDrawn compares in order, so the highlight has to
  // come after the frame and before the text.
  panel.Setup(100, 50, -1, false);
  panel.FinishOpening();
  TakeDraws();
  panel.DrawStatus(true);
  ExpectDrawn({FrameAt(100, 50, 320, 100, 0xFFFFFFFF), FillAt(116, 66 + 34, 288, 34, 0x8080FFB0),
               Text(16, 41, 8, "- Empty -", 0, TextCenter)});
  TakeDraws();
  panel.DrawStatus(false);
  ExpectDrawn({FrameAt(100, 50, 320, 100, 0xFFFFFFFF), Text(16, 41, 8, "- Empty -", 0, TextCenter)});
}

// A reserve member whose record is not there: its frame, name, label and
// portrait, and none of the numbers. Character 0 is a character too, not the
// empty slot.
TEST_F(MemberPanel, ReserveMemberWithoutARecordShowsNameAndPortraitOnly) {
  for (int character : {906, 0}) {
    SCOPED_TRACE(character);
    WritePortrait(character);
    FakeWindowSources().SetCharacter(character, "ミナ", "");
    panel.Setup(100, 50, character, true);
    // The golden sprite uses the panel's own handle, so a picture that failed to load could still
    // compare equal; this check rules that out.
    ASSERT_NE(panel.Portrait.GetTexture(), host::kNoTexture);
    panel.FinishOpening();
    TakeDraws();
    panel.DrawStatus(false);
    ExpectDrawn({FrameAt(100, 50, 320, 100, 0xFFD0D0FF), Text(80, 16, 8, "ミナ", 0xFF808080),
                 Text(216, 16, 8, "Reserve", 0xFF0000FF),
                 SpriteAt(0, 0, 64, 64, 84, 34, 128, 128, 0x80FFFFFF, 0, &panel.Portrait)});
    panel.Destroy();
    EXPECT_FALSE(panel.Portrait.HasRecord());
  }
}

// The shared panels are read without a Setup; -1 is the id of the empty slot, so an untouched
// panel stands for nobody.
TEST(MemberPanels, NineteenSharedPanelsStartHidden) {
  for (const CCharaDataWindowMenu& p : MemberPanels) {
    EXPECT_FALSE(p.Visible);
    EXPECT_EQ(p.CharacterId, -1);
  }
}

}  // namespace

namespace {

// A member of character 13 with an empty list and board, nothing worn.
class WithMembers : public PanelDrawing {
 protected:
  static constexpr int32_t kCharacter = 13;

  void SetUp() override {
    PanelDrawing::SetUp();
    for (auto& character : board_) {
      for (auto& month : character) {
        for (int32_t& slot : month) slot = -1;
      }
    }
    // The table is handed over by address, so TearDown uninstalls it while board_ still exists.
    InstallBoardSkillTable(&board_);
    FakePartyStateLink().Reset();
    member.Value = kCharacter;
    for (ItemEntry& entry : member.Items) entry = ItemEntry{};
    // Rows index Items from 0, so -1 and not 0 stands for nothing worn.
    member.MainWeaponRow = member.SecondWeaponRow = member.ArmourRow = -1;
    for (int32_t& row : member.AccessoryRows) row = -1;
    for (int32_t& skill : member.FreeSpaceSkills) skill = -1;
    member.AccessorySlots = 2;
    // Recalc derives the totals from the fields set above, so it comes last; a test that changes
    // what is worn calls it again.
    member.Recalc();
  }
  void TearDown() override {
    // Undone newest first: if a test sets the same id twice, the second save holds the first test
    // row, and the original has to come back last.
    for (auto it = restore_.rbegin(); it != restore_.rend(); ++it) (*it)();
    InstallBoardSkillTable(nullptr);
    FakePartyStateLink().Reset();
    PanelDrawing::TearDown();
  }
  // An equipment row of the test's own, put back afterwards.
  void SetEquipment(int32_t id, uint32_t flags, int32_t attack, int32_t defence) {
    CEquipmentData saved = EquipmentTable[id];
    restore_.push_back([id, saved] { EquipmentTable[id] = saved; });
    CEquipmentData& row = EquipmentTable[id];
    row.Flags = flags;
    row.BonusLP = row.BonusMagicAttack = row.BonusMagicDefence = row.BonusSpeed = 0;
    row.BonusAttack = attack;
    row.BonusDefence = defence;
    row.GrantedCount = 0;
    CItemData* record = ItemTable[id];
    const uint32_t saved_flags = record->Flags;
    restore_.push_back([record, saved_flags] { record->Flags = saved_flags; });
    record->Flags = flags;
  }

  BoardSkillRows board_;
  CPlayerData member;
  std::vector<std::function<void()>> restore_;
};

// HP shows the fighter's own 42 over the LP the record has left, 80 - 30 = 50. SP shows what is
// left in the four pools, last pool first, fractions cut and nothing below 0: 7.5 - 2 gives 5, 2 -
// 0 gives 2, 3 - 4 gives 0 and 4.9 - 1 gives 3.
TEST_F(WithMembers, MiniWindowShowsHpLpAndSpFromTheRecord) {
  CCharacterData data;
  data.MaxLP = 80;
  data.Damage = 30;
  const double sp_max[] = {4.9, 3.0, 2.0, 7.5};
  const int32_t sp_used[] = {1, 4, 0, 2};
  for (int k = 0; k < 4; ++k) {
    data.SPMax[k] = sp_max[k];
    data.SPUsed[k] = sp_used[k];
  }
  Fighter fighter;
  fighter.x = 300.0;
  fighter.y = 100.0;
  fighter.hp = 42;
  fighter.data = &data;
  fighter.name = "ミナ";
  CCharaDataWindowMini window;
  window.Attach(&fighter);
  window.FinishOpening();
  TakeDraws();
  window.Draw(0xFFFFFFFF);
  const auto label = [](int dy, const char* t) { return Panel(200, 150, 120, 136, 8, dy, 8, 1, t, 0, 0); };
  const auto value = [](int dy, const char* t) { return Panel(200, 150, 120, 136, 16, dy, 8, 1, t, 0, 2); };
  ExpectDrawn({FrameAt(200, 150, 120, 136, 0xFFFFFFFF),
               LineAt(320, 170, 350, 190, 2.4, 0xFF404020), label(8, "ミナ"),
               label(23, "HP"), value(23, "42/50"), label(38, "SP"), value(38, "5/2/0/3"),
               label(53, "ATK"), value(53, "11"), label(68, "DEF"), value(68, "22"),
               label(83, "MATK"), value(83, "33"), label(98, "MDEF"), value(98, "44"),
               label(113, "SPD"), value(113, "55")});

  data.Damage = 95;  // more damage than LP shows as 1
  TakeDraws();
  window.Draw(0xFFFFFFFF);
  bool found = false;
  // Take the window's strips before calling Replay, which empties the recorder itself.
  const auto draws = TakeDraws();
  const auto one = Replay({value(23, "42/1")});
  for (const Call& c : draws) found = found || std::memcmp(c.v, one[0].v, sizeof c.v) == 0;
  EXPECT_TRUE(found);
}

// Exp 345.9 is cut to 345. The SP pools give 4, 0, 0 and 0: 5.7 - 1 is cut to 4, and 2 - 5 stops
// at 0. A larger r moves the right edge of the box left, so the first pool, at r 18, ends
// rightmost and the others follow to its left.
TEST_F(WithMembers, MemberPanelShowsLevelExpLpAndSp) {
  member.Level = 12;
  member.Exp = 345.9;
  member.MaxLP = 200;
  member.Damage = 250;  // knocked out: LP shows 1
  const double sp_max[] = {5.7, 3.0, 0.0, 2.0};
  const int32_t sp_used[] = {1, 3, 0, 5};
  for (int k = 0; k < 4; ++k) {
    member.SPMax[k] = sp_max[k];
    member.SPUsed[k] = sp_used[k];
  }
  FakePanelSources().Members[kCharacter] = &member;
  FakeWindowSources().SetCharacter(kCharacter, "ミナ", "");
  CCharaDataWindowMenu panel;
  panel.Setup(100, 50, kCharacter, false);
  panel.FinishOpening();
  TakeDraws();
  panel.DrawStatus(false);
  const auto text = [](int dx, int dy, int r, const char* t, int format = 0) {
    return Panel(100, 50, 320, 100, dx, dy, r, 0, t, 0, format);
  };
  ExpectDrawn({FrameAt(100, 50, 320, 100, 0xFFFFFFFF), text(80, 16, 8, "ミナ"),
               SpriteAt(0, 0, 64, 64, 84, 34, 128, 128, 0xFFFFFFFF, 0, &panel.Portrait),
               text(80, 41, 8, "Lv.12"), text(80, 66, 8, "Exp.345"), text(166, 41, 8, "LP"),
               text(166, 66, 8, "SP"), text(16, 41, 78, "1", 2), text(16, 41, 58, "/", 2),
               text(16, 41, 18, "200", 2), text(16, 66, 18, "4", 2), text(16, 66, 40, "/", 2),
               text(16, 66, 48, "0", 2), text(16, 66, 70, "/", 2), text(16, 66, 78, "0", 2),
               text(16, 66, 100, "/", 2), text(16, 66, 108, "0", 2)});

  // Texts and the portrait show from the open state to the first closing one.
  for (int32_t state : {11, 14}) {
    // 11 is the last state before fully open at 12, and 14 is the second one of closing, so both
    // lie just outside the span in which texts show.
    panel.OpenState = state;
    TakeDraws();
    panel.DrawStatus(false);
    int visible = 0;
    // Strips from the system sheet or without a texture are skipped, which leaves the texts and
    // the portrait; a non-zero alpha in the first corner counts as visible.
    for (const Call& c : TakeDraws()) {
      if (c.state.texture != SheetTexture() && c.state.texture != host::kNoTexture &&
          (c.v[0].color >> 24) != 0) {
        ++visible;
      }
    }
    EXPECT_EQ(visible, 0) << state;
  }
  panel.Destroy();
}

TEST_F(WithMembers, StatLineShowsTheDifferenceWithItsArrow) {
  CCharaDataWindowCompare window;
  window.Open(100, 50, 320, 245);
  window.FinishOpening();
  // For format 2 the box starts at the client's left edge and x trims its right side: x 160, 130
  // and 80 end the boxes at 252, 282 and 332, so the old value, the arrow and the new value run
  // from left to right.
  const auto text = [](int x, int y, const char* t, uint32_t colour, int format) {
    const int left = format == 2 ? 0 : x;
    return TextAt(116 + left, 66 + y, 296 - x, 221 - y, 0, t, colour, format);
  };
  struct Case {
    int32_t before, after;
    const char* arrow;
    uint32_t colour;
  } cases[] = {{30, 42, "↑12", 0xFFFF0000}, {42, 30, "↓12", 0xFF0000FF}, {30, 30, nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    TakeDraws();
    window.DrawStatLine(4, "攻撃力", c.before, c.after);
    std::vector<Expected> golden = {text(0, 84, "攻撃力", 0, 0),
                                    text(160, 84, std::to_string(c.before).c_str(), 0, 2),
                                    text(130, 84, "→", 0, 2),
                                    text(80, 84, std::to_string(c.after).c_str(), 0, 2)};
    if (c.arrow != nullptr) golden.push_back(text(240, 84, c.arrow, c.colour, 0));
    ExpectDrawn(golden);
  }
}

TEST_F(WithMembers, PreviewsChangeOnlyTheCopy) {
  constexpr int32_t kSword = 1, kBetterSword = 2, kGlove = 154, kArmour = 94;
  SetEquipment(kSword, ItemFlags::SwordWord, 25, 0);
  SetEquipment(kBetterSword, ItemFlags::SwordWord, 37, 0);
  SetEquipment(kGlove, ItemFlags::GloveWord, 0, 7);
  SetEquipment(kArmour, ItemFlags::ArmourWord, 0, 10);
  SetEquipment(122, ItemFlags::ShieldWord, 0, 1);
  SetEquipment(138, ItemFlags::HelmWord, 0, 1);
  // The sword in row 0 and the accessories in rows 4 and 5 are worn below; the armour in row 3 is
  // only carried, so that a later preview can put it on.
  member.Items[0] = {kSword, 0};
  member.Items[3] = {kArmour, 0};
  member.Items[4] = {122, 0};
  member.Items[5] = {138, 0};
  member.MainWeaponRow = 0;
  member.AccessoryRows[0] = 4;
  member.AccessoryRows[1] = 5;
  member.Recalc();
  const CPlayerData before = member;
  ASSERT_EQ(member.ArmourRow, -1);

  CCharaDataWindowCompare window;
  window.Member = &member;
  window.Shown = &window.Copy;

  window.PreviewEquip(0, kBetterSword);
  EXPECT_EQ(window.Previewed, kBetterSword);
  EXPECT_EQ(window.Copy.Attack - member.Attack, 12);
  EXPECT_EQ(window.Copy.GetItemEntry(0).Item, kBetterSword);

  // A spare row beyond the two accessory slots: the glove is worn as a third.
  window.PreviewEquip(-1, kGlove);
  // Index 2 + 5 reads the third accessory. Defence rises by the full 7, so the shield and the
  // helm, 1 each, stay on.
  EXPECT_EQ(window.Copy.GetItemEntry(2 + 5).Item, kGlove);
  EXPECT_EQ(window.Copy.Defence - member.Defence, 7);

  window.PreviewEquip(0, ItemId::None);  // takes the sword off
  EXPECT_EQ(window.Copy.MainWeaponRow, -1);
  EXPECT_EQ(member.Attack - window.Copy.Attack, 25);

  // A preview starts from Member again, not from the last copy: taking the shield off gives -1
  // without the glove's +7, and the armour next gives +10, not the +9 that a still missing shield
  // would leave.
  window.PreviewUnequip(4);  // the worn shield comes off
  EXPECT_EQ(window.Previewed, 4);
  EXPECT_EQ(member.Defence - window.Copy.Defence, 1);
  window.PreviewUnequip(3);  // the armour in the list is put on
  EXPECT_EQ(window.Copy.Defence - member.Defence, 10);

  EXPECT_EQ(member.Attack, before.Attack);
  EXPECT_EQ(member.Defence, before.Defence);
  EXPECT_EQ(member.MainWeaponRow, 0);
  EXPECT_EQ(member.ArmourRow, -1);

  // Without a member there is nothing to copy; nothing is read.
  CCharaDataWindowCompare alone;
  alone.PreviewEquip(0, kSword);
  alone.PreviewUnequip(0);
  EXPECT_EQ(alone.Previewed, 0);
}

TEST_F(WithMembers, CompareWindowDrawsNothingWithoutBothRecords) {
  CCharaDataWindowCompare window;
  window.Open(0, 0, 320, 245);
  window.FinishOpening();
  TakeDraws();
  // Neither pointer is set for this draw, and Shown is still null for the next; not even the frame
  // appears. One TakeDraws covers both.
  window.Draw(0xFFFFFFFF);
  window.Member = &member;
  window.Draw(0xFFFFFFFF);
  EXPECT_TRUE(TakeDraws().empty());
  window.Shown = &window.Copy;
  window.Copy = member;
  window.Draw(0xFFFFFFFF);
  EXPECT_FALSE(TakeDraws().empty());
}

}  // namespace

namespace {

TEST_F(WithMembers, CompareWindowListsSixStatsAndTheFourPools) {
  CCharaDataWindowCompare window;
  window.Open(100, 50, 320, 245);
  window.FinishOpening();
  const double pools[] = {3.0, 2.0, 2.0, 1.0};
  for (int k = 0; k < 4; ++k) member.SPMax[k] = pools[k];
  window.Member = &member;
  window.Copy = member;
  window.Shown = &window.Copy;
  // Changed after the copy is made, so these three values are the only differences. Pool 0 goes
  // from 3 to 4.5 and shows 4 in red; pool 2 goes from 2 to 1 and shows in blue.
  window.Copy.Attack += 12;
  window.Copy.SPMax[0] = member.SPMax[0] + 1.5;
  window.Copy.SPMax[2] = member.SPMax[2] - 1;
  const auto text = [](int x, int y, std::string t, uint32_t colour, int format) {
    const int left = format == 2 ? 0 : x;
    return TextAt(116 + left, 66 + y, 296 - x, 221 - y, 0, std::move(t), colour, format);
  };
  const auto line = [&](int n, const char* label, int32_t before, int32_t after) {
    const int y = 22 * n - 4;
    std::vector<Expected> out = {text(0, y, label, 0, 0), text(160, y, std::to_string(before), 0, 2),
                                 text(130, y, "→", 0, 2), text(80, y, std::to_string(after), 0, 2)};
    if (after > before) out.push_back(text(240, y, "↑" + std::to_string(after - before), 0xFFFF0000, 0));
    return out;
  };
  std::vector<Expected> golden = {FrameAt(100, 50, 320, 245, 0xFFFFFFFF)};
  const CPlayerData& m = member;
  for (const auto& part : {line(0, "LP", m.MaxLP, m.MaxLP), line(4, "攻撃力", m.Attack, m.Attack + 12),
                           line(5, "防御力", m.Defence, m.Defence),
                           line(6, "魔法攻撃", m.MagicAttack, m.MagicAttack),
                           line(7, "魔法防御", m.MagicDefence, m.MagicDefence),
                           line(8, "すばやさ", m.Speed, m.Speed)}) {
    golden.insert(golden.end(), part.begin(), part.end());
  }
  golden.push_back(text(0, 29, "SP", 0, 0));
  const uint32_t shades[] = {0xFFFF0000, 0xFF000000, 0xFF0000FF, 0xFF000000};
  // The boxes end 30 further left for each pool: the member's at 312, 282, 252 and 222, the copy's
  // 60 to the right of those. Pool 0 is therefore the rightmost.
  for (int k = 0; k < 4; ++k) {
    golden.push_back(text(100 + 30 * k, 29, std::to_string(int(m.SPMax[k])), 0, 2));
    golden.push_back(text(40 + 30 * k, 51, std::to_string(int(window.Copy.SPMax[k])), shades[k], 2));
    if (k < 3) {
      golden.push_back(text(122 + 30 * k, 29, "/", 0, 2));
      golden.push_back(text(62 + 30 * k, 51, "/", 0, 2));
    }
  }
  golden.push_back(text(150, 51, "→", 0, 2));
  TakeDraws();
  window.Draw(0xFFFFFFFF);
  ExpectDrawn(golden);
}

}  // namespace
