#include "menus/birthstone_board.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board_world.h"
#include "database/record_sources.h"
#include "database/skill_data.h"
#include "datagen/system_sheet.h"
#include "menus/menu_data.h"
#include "platform/draw.h"
#include "support/sound_effect_log.h"
#include "ui/golden_draws.h"

namespace {

using namespace board_world;

constexpr int32_t kForesight = 313;
constexpr int32_t kFreeSpace = 252;

class BirthStoneMenu : public ::testing::Test {
 protected:
  void SetUp() override { SetUpWorld(); }
  void TearDown() override { TearDownWorld(); }

  static CBirthStoneMenu* Open(int32_t slot) {
    return static_cast<CBirthStoneMenu*>(OpenMenu(MenuType::BirthStoneMenu, MenuRoot, slot));
  }
  static std::vector<int32_t> RowIds(const CBirthStoneMenu& menu) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < menu.Board.MonthList.Count; ++i) {
      ids.push_back(menu.Board.MonthList.Rows[i]->Value);
    }
    return ids;
  }
  // Board slot 7 of month row 0 of the character grants the skill; placed.
  static void PlaceOwnSkill(int32_t slot, int32_t skill) {
    CPlayerData& member = InSlot(slot);
    Board()[member.Value][0][6] = skill;
    member.BirthstoneBoard[0][0] = 7;
    member.Recalc();
  }
};

std::vector<int32_t> Months(int32_t n) {
  std::vector<int32_t> ids;
  for (int32_t m = 0; m < n; ++m) ids.push_back(m);
  return ids;
}

// The months listed follow the unlocked cells (1月 always, then each month
// up to the first one without a cell); ability 313 anywhere among the joined
// characters lists all twelve; free-space slots add their row last.
TEST_F(BirthStoneMenu, TheMonthsListedFollowTheLevelAndTheAbilities) {
  struct Case {
    const char* what;
    int32_t level;
    bool foresight_on_reserve;
    bool free_space;
    std::vector<int32_t> ids;
    std::vector<int32_t> values;  // of the leading rows
  } cases[] = {
      {"level 1", 1, false, false, {0}, {1}},
      {"level 2", 2, false, false, {0}, {2}},
      {"level 3", 3, false, false, {0, 1}, {2, 1}},
      {"level 10", 10, false, false, Months(4), {4, 3, 2, 1}},
      {"313 on a reserve member", 1, true, false, Months(12), {1, 0, 0}},
      {"a free-space slot", 3, false, true, {0, 1, 256}, {2 + 8, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUpWorld();
    SetMember(0, c.level);
    if (c.foresight_on_reserve) PlaceOwnSkill(kReserveSlot, kForesight);
    if (c.free_space) PlaceOwnSkill(0, kFreeSpace);
    CBirthStoneMenu* menu = Open(0);
    EXPECT_EQ(RowIds(*menu), c.ids);
    EXPECT_EQ(menu->Board.MonthList.VisibleRows, static_cast<int32_t>(c.ids.size())) << "all rows shown";
    for (size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(menu->Board.MonthList.RowValues[i], c.values[i]) << "row " << i;
    }
    EXPECT_EQ(menu->Board.MonthList.RowHeight, 32);
    EXPECT_EQ(menu->Board.MonthList.Height, 32 * static_cast<int32_t>(c.ids.size()) + 32);
    EXPECT_EQ(menu->Board.MonthList.X, 20);
    EXPECT_EQ(menu->Board.MonthList.Y, 20);
    EXPECT_EQ(menu->Board.MonthList.Width, 280);
  }
}

// Unlocked cells, placed cells and the special in one value per month.
TEST_F(BirthStoneMenu, AMonthsValuePacksItsCells) {
  SetMember(0, 10);
  CPlayerData& member = InSlot(0);
  member.BirthstoneBoard[0][0] = 1;
  member.BirthstoneBoard[0][1] = 3;
  member.BirthstoneBoard[0][5] = 8;
  member.BirthstoneBoard[1][1] = 2;  // behind an empty cell: not counted
  member.BirthstoneBoard[3][5] = 8;
  member.Recalc();
  int32_t values[13];
  ComputeMonthRowValues(member.Value, values);
  EXPECT_EQ(values[0], 4 + 8 * 2 + 128);
  EXPECT_EQ(values[1], 3);
  EXPECT_EQ(values[2], 2);
  EXPECT_EQ(values[3], 1 + 128);
  EXPECT_EQ(values[4], 0) << "the first month without a cell";
  EXPECT_EQ(values[5], 0);
}

// Decide on a month opens the placement for the member's slot and the month,
// on the free-space row the free-space menu; the menu key the status; both
// keys on one frame open both, the status on top. Cancel buzzes back.
TEST_F(BirthStoneMenu, EachRowAndKeyLeadsToItsMenu) {
  PlaceOwnSkill(1, kFreeSpace);
  struct Case {
    int32_t row;
    std::vector<int> keys;
    std::vector<MenuType> opened;
    std::vector<int32_t> parameters;
  } cases[] = {
      {0, {KeyDecide}, {MenuType::LearnSkillMenu}, {1 * 256 + 0}},
      {2, {KeyDecide}, {MenuType::LearnSkillMenu}, {1 * 256 + 2}},
      {4, {KeyDecide}, {MenuType::FreeSpaceMenu}, {1}},
      {1, {KeyMenu}, {MenuType::StatusMenu}, {1}},
      {3, {KeyDecide, KeyMenu}, {MenuType::LearnSkillMenu, MenuType::StatusMenu}, {1 * 256 + 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ResetMenusForTest();
    CBirthStoneMenu* menu = Open(1);
    ASSERT_EQ(RowIds(*menu), (std::vector<int32_t>{0, 1, 2, 3, 256}));
    menu->Board.MonthList.SetCursor(c.row);
    SoundEffectLog sounds;
    for (int key : c.keys) GameSystem.VirtualKeyCounters[key] = 1;
    MenuRoot->Update();
    for (int key : c.keys) GameSystem.VirtualKeyCounters[key] = 0;
    ASSERT_EQ(OpenMenuCalls().size(), 1 + c.opened.size());
    for (size_t i = 0; i < c.opened.size(); ++i) {
      EXPECT_EQ(OpenMenuCalls()[1 + i].type, c.opened[i]);
      EXPECT_EQ(OpenMenuCalls()[1 + i].parameter, c.parameters[i]);
      EXPECT_EQ(OpenMenuCalls()[1 + i].parent, menu);
    }
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>(c.opened.size(), 1)) << "OpenMenu's own sound";
    EXPECT_EQ(LastMenuOf(MenuRoot), FindOpenMenu(c.opened.back()));
  }

  for (int32_t slot : {0, 1}) {
    SCOPED_TRACE(slot);
    ResetMenusForTest();
    MemberPanels[slot].SetHome(640, 480);
    CBirthStoneMenu* menu = Open(slot);
    EXPECT_EQ(MemberPanels[slot].TargetX, 300);
    Frames(3);
    SoundEffectLog sounds;
    Frame(KeyCancel);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
    EXPECT_EQ(menu->State, 1);
    EXPECT_EQ(MemberPanels[slot].TargetX, 640) << "the panel goes home";
    EXPECT_EQ(MemberPanels[slot].TargetY, 480);
    EXPECT_GT(menu->Board.MonthList.OpenState, 12) << "closing";
    Frames(13);
    EXPECT_EQ(MenuRoot->Child, nullptr);
  }
}

// The skill window shows the month under the cursor: placed slots (in any
// of cells 0-5, locked or not) with their band, the eighth always tagged
// special; the free-space row its slots' skills, nothing below them.
TEST_F(BirthStoneMenu, TheSkillWindowShowsTheMonthUnderTheCursor) {
  SetMember(0, 10);
  PlaceOwnSkill(0, kFreeSpace);  // month 0, slot 7 (its skill 252) in cell 0
  CPlayerData& member = InSlot(0);
  member.BirthstoneBoard[0][1] = 3;
  member.BirthstoneBoard[0][5] = 8;
  member.BirthstoneBoard[1][0] = 1;
  member.BirthstoneBoard[1][4] = 2;  // a locked cell of 2月
  member.FreeSpaceSkills[0] = 13;    // 攻撃力アップ Lv. 1, also on the board of nobody
  member.Recalc();
  CPlayerData& other = InSlot(2);
  other.BirthstoneBoard[0][0] = 1;  // slot 1 grants 13: backs the free-space skill
  other.Recalc();

  CBirthStoneMenu* menu = Open(0);
  BirthstoneBoardView& board = menu->Board;
  const std::vector<int32_t> month_skills(std::begin(kMonthSkills), std::end(kMonthSkills));
  auto skills = [&] { return std::vector<int32_t>(board.SkillIds, board.SkillIds + 8); };
  auto flags = [&] { return std::vector<int32_t>(board.SkillFlags, board.SkillFlags + 8); };
  std::vector<int32_t> own = month_skills;
  own[6] = kFreeSpace;
  EXPECT_EQ(skills(), own);
  EXPECT_EQ(flags(), (std::vector<int32_t>{0, 0, 1, 0, 0, 0, 1, 3}));

  SoundEffectLog sounds;
  Frame(KeyDown);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0});
  EXPECT_EQ(skills(), month_skills);
  EXPECT_EQ(flags(), (std::vector<int32_t>{1, 1, 0, 0, 0, 0, 0, 2}));

  menu->Board.MonthList.SetCursor(menu->Board.MonthList.Count - 1);
  Frame(KeyDown);
  Frame(KeyUp);  // the list wraps; back onto the free-space row
  ASSERT_EQ(board.MonthList.GetSelected()->Value, 256);
  const int32_t none = BirthstoneBoardView::kNoSkillRow;
  EXPECT_EQ(skills(), (std::vector<int32_t>{13, none, none, none, none, none, none, none}));
  EXPECT_EQ(flags(), std::vector<int32_t>(8, 0));
  EXPECT_EQ(board.MonthList.RowValues.back(), 1 + 8) << "one slot, holding a skill";
}

// Opening a board empties the free-space skills no active member backs.
TEST_F(BirthStoneMenu, OpeningEmptiesFreeSpaceSkillsNobodyActiveBacks) {
  PlaceOwnSkill(0, kFreeSpace);
  CPlayerData& reserve = InSlot(kReserveSlot);
  reserve.BirthstoneBoard[0][0] = 2;  // 防御力アップ Lv. 1 (20), only in the reserve
  reserve.Recalc();
  InSlot(0).FreeSpaceSkills[0] = 20;
  InSlot(0).Recalc();
  const int32_t defence = InSlot(0).Defence;
  CBirthStoneMenu* menu = Open(0);
  EXPECT_EQ(InSlot(0).FreeSpaceSkills[0], -1);
  EXPECT_LT(InSlot(0).Defence, defence) << "recalculated";
  EXPECT_EQ(menu->Board.MonthList.RowValues.back(), 1);
}

// Left and right walk all 19 slots over the filled ones; the month cursor
// keeps its place, held to the new list.
TEST_F(BirthStoneMenu, LeftAndRightChangeTheMemberAndKeepTheCursor) {
  SetMember(1, 1);  // one month listed
  CBirthStoneMenu* menu = Open(0);
  BirthstoneBoardView& board = menu->Board;
  board.MonthList.SetCursor(2);
  struct Step {
    int key;
    int32_t slot;
    int32_t cursor;
    int32_t rows;
  } steps[] = {
      {KeyLeft, kReserveSlot, 2, 4},  // from 0 the walk wraps onto the reserve
      {KeyRight, 0, 2, 4},
      {KeyRight, 1, 0, 1},
      {KeyRight, 2, 0, 4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.slot);
    SoundEffectLog sounds;
    Frame(s.key);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0});
    EXPECT_EQ(board.MemberIndex, s.slot);
    EXPECT_EQ(board.Selector.Slot, s.slot);
    EXPECT_EQ(board.MonthList.Cursor, s.cursor);
    EXPECT_EQ(board.MonthList.Count, s.rows);
    EXPECT_EQ(MemberPanels[s.slot].TargetX, 300);
    EXPECT_EQ(MemberPanels[s.slot].TargetY, 20);
  }
  Frame(KeyDecide);
  EXPECT_EQ(OpenMenuCalls().back().parameter, 2 * 256 + 0) << "for the member shown";
}

// When a child menu closes the board shows what it changed and takes the
// member's panel back; a first free-space ability brings its row.
TEST_F(BirthStoneMenu, ResumingShowsWhatTheChildChanged) {
  CBirthStoneMenu* menu = Open(0);
  TraceMenu* child = AppendTraceMenu("child");
  MemberPanels[0].MoveTo(300, 10);
  PlaceOwnSkill(0, kFreeSpace);
  InSlot(0).BirthstoneBoard[0][5] = 8;
  InSlot(0).Recalc();
  Frame();
  EXPECT_EQ(menu->Board.MonthList.RowValues[0], 4) << "nothing refreshed while covered";
  child->Close();
  Frame();
  EXPECT_EQ(RowIds(*menu), (std::vector<int32_t>{0, 1, 2, 3, 256}));
  EXPECT_EQ(menu->Board.MonthList.RowValues[0], 4 + 8 + 128);
  EXPECT_EQ(menu->Board.SkillFlags[6], 1);
  EXPECT_EQ(MemberPanels[0].TargetX, 300);
  EXPECT_EQ(MemberPanels[0].TargetY, 20);
}

// What the rows and the board draw, on the recorder.
class BirthStoneDrawing : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    SetUpWorld();
    ASSERT_TRUE(CreateFontSlot(1, 12, 1000, false, "ＭＳ Ｐゴシック"));
    FakeRecordSources().Reset();
    FakeWindowSources().Playtime = 0;
    LoadIconSheets(sheet_path + "_icons");
    window.Open(100, 50, 400, 120);
    window.FinishOpening();
    TakeDraws();
  }
  void TearDown() override {
    ReleaseIconSheets();
    TearDownWorld();
    GoldenDrawFixture::TearDown();
  }

  static TextureHandle* Icons() { return &FakeRecordSources().ItemIconSheet(4); }
  static TextureHandle* System() { return &FakeWindowSources().SystemSheet(); }
  static Expected Glow(TextureHandle* texture, int sx, int sy, int x, int y, uint32_t alpha) {
    return PartBy([=] {
      const uint32_t c = alpha << 24 | 0xFFFFFF;
      SetBlendMode(BlendFlatAdditive);
      DrawTextureStretched(0, sx, sy, 32, 32, x, y, 32, 32, c, c, c, c, *texture);
      SetBlendMode(BlendNormal);
    });
  }

  CPlaneWindow window;
};

// A month row at client (20, 10) of a window at (100, 50), 400 x 120: the
// counts (grey at 0) right-aligned in slot 1, the name, five sockets of the
// month's gem (locked ones an 8 x 8 dot), the ★ socket, and the placed gems
// glowing. Gem 288's icon is cell (0, 128) of sheet 4. The counts are what
// the payment can take: a reserve member's gems are left out.
TEST_F(BirthStoneDrawing, AMonthRowShowsItsCountsSocketsAndGlowingGems) {
  GiveMemberGem(kReserveSlot, Gem(0));
  GiveMemberGem(2, StarGem(0));
  GiveBagGem(StarGem(0));
  GameState.ItemStock[StarGem(0)] = 1;
  CBirthStone row;
  row.Name = "1月";
  row.Value = 0;
  TakeDraws();
  row.DrawInList(&window, 20, 10, 2 + 8 * 1 + 128, 0xFFFFFFFF);
  const uint32_t socket = 0xD0404040;
  std::vector<Expected> golden = {
      TextAt(116, 88, 189, 74, 1, "0", 0xFFB0B0B0, TextRight),
      TextAt(116, 90, 196, 72, 1, "/", 0, TextRight),
      TextAt(116, 92, 204, 70, 1, "3", 0, TextRight),
      TextAt(128, 86, 364, 76, 0, "1月", 0),
      SpriteAt(0, 128, 32, 32, 206, 76, 32, 32, socket, 0, Icons()),
      SpriteAt(0, 128, 32, 32, 233, 76, 32, 32, socket, 0, Icons()),
      SpriteAt(0, 128, 32, 32, 272, 88, 8, 8, socket, 0, Icons()),
      SpriteAt(0, 128, 32, 32, 299, 88, 8, 8, socket, 0, Icons()),
      SpriteAt(0, 128, 32, 32, 326, 88, 8, 8, socket, 0, Icons()),
      SpriteAt(160, 112, 32, 32, 341, 76, 32, 32, socket, 0, System()),
      SpriteAt(0, 128, 32, 32, 207, 75, 32, 32, 0xFFFFFFFF, 0, Icons()),
      Glow(Icons(), 0, 128, 207, 75, 24),
      SpriteAt(160, 112, 32, 32, 341, 76, 32, 32, 0xFFFFFFFF, 0, System()),
      Glow(System(), 160, 112, 341, 76, 24),
  };
  ExpectDrawn(golden);

  // A month without a cell: every socket a dot, the ★ one too; no glow.
  TakeDraws();
  row.DrawInList(&window, 20, 10, 0, 0xFFFFFFFF);
  golden = {
      TextAt(116, 88, 189, 74, 1, "0", 0xFFB0B0B0, TextRight),
      TextAt(116, 90, 196, 72, 1, "/", 0, TextRight),
      TextAt(116, 92, 204, 70, 1, "3", 0, TextRight),
      TextAt(128, 86, 364, 76, 0, "1月", 0),
  };
  for (int h = 0; h < 5; ++h) golden.push_back(SpriteAt(0, 128, 32, 32, 218 + 27 * h, 88, 8, 8, socket, 0, Icons()));
  golden.push_back(SpriteAt(160, 112, 32, 32, 353, 88, 8, 8, socket, 0, System()));
  ExpectDrawn(golden);
}

// Another month counts and shows its own gems: 3月 is gem 290 (icon cell
// (64, 128)) and ★ gem 303.
TEST_F(BirthStoneDrawing, EachMonthRowCountsItsOwnGems) {
  GameState.ItemStock[Gem(2)] = 12;
  GameState.ItemStock[Gem(0)] = 5;
  GameState.ItemStock[StarGem(0)] = 5;
  CBirthStone row;
  row.Name = "3月";
  row.Value = 2;
  TakeDraws();
  row.DrawInList(&window, 20, 10, 5, 0xFFFFFFFF);
  std::vector<Expected> golden = {
      TextAt(116, 88, 189, 74, 1, "12", 0, TextRight),
      TextAt(116, 90, 196, 72, 1, "/", 0, TextRight),
      TextAt(116, 92, 204, 70, 1, "0", 0xFFB0B0B0, TextRight),
      TextAt(128, 86, 364, 76, 0, "3月", 0),
  };
  for (int h = 0; h < 5; ++h) golden.push_back(SpriteAt(64, 128, 32, 32, 206 + 27 * h, 76, 32, 32, 0xD0404040, 0, Icons()));
  golden.push_back(SpriteAt(160, 112, 32, 32, 341, 76, 32, 32, 0xD0404040, 0, System()));
  ExpectDrawn(golden);
}

// The free-space row: icon 300 (cell (128, 160) of sheet 4), only its open
// slots as sockets from x + 105, no counts and no ★ socket.
TEST_F(BirthStoneDrawing, TheFreeSpaceRowShowsOnlyItsSlots) {
  CBirthStone row;
  row.Name = "フリースペース";
  row.Value = 256;
  TakeDraws();
  row.DrawInList(&window, 20, 10, 2 + 8 * 1, 0xFFFFFFFF);
  ExpectDrawn({
      TextAt(128, 86, 364, 76, 0, "フリースペース", 0),
      SpriteAt(128, 160, 32, 32, 241, 76, 32, 32, 0xD0404040, 0, Icons()),
      SpriteAt(128, 160, 32, 32, 268, 76, 32, 32, 0xD0404040, 0, Icons()),
      SpriteAt(128, 160, 32, 32, 242, 75, 32, 32, 0xFFFFFFFF, 0, Icons()),
      Glow(Icons(), 128, 160, 242, 75, 24),
  });
}

// The glow's alpha follows (sin(play time / 16) + 1) x 24.
TEST_F(BirthStoneDrawing, TheGlowPulsesWithThePlayTime) {
  const struct {
    int32_t time;
    uint32_t alpha;
  } cases[] = {{0, 24}, {25, 47}, {50, 24}, {75, 0}, {100, 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    FakeWindowSources().Playtime = c.time;
    TakeDraws();
    DrawGlowIcon(&window, *System(), 160, 112, 5, 6);
    ExpectDrawn({SpriteAt(160, 112, 32, 32, 121, 72, 32, 32, 0xFFFFFFFF, 0, System()),
                 Glow(System(), 160, 112, 121, 72, c.alpha)});
  }
}

// The board: the month list with its heading, the selector's panel, the
// skill window with the rows of the month or of the free-space slots.
TEST_F(BirthStoneDrawing, TheBoardDrawsItsListHeadingSelectorAndSkills) {
  CPlayerData& member = InSlot(0);
  Board()[member.Value][0][6] = kFreeSpace;
  member.BirthstoneBoard[0][0] = 7;
  member.Recalc();
  Board()[member.Value][0][4] = 273;  // セカンドスペース: two slots
  member.BirthstoneBoard[0][1] = 5;
  member.Recalc();
  member.FreeSpaceSkills[0] = 41;
  InSlot(1).BirthstoneBoard[0][0] = 7;  // 41 backed by member 1 (slot 7 is 41 there)
  InSlot(1).Recalc();
  auto* menu = static_cast<CBirthStoneMenu*>(OpenMenu(MenuType::BirthStoneMenu, MenuRoot, 0));
  BirthstoneBoardView& board = menu->Board;
  board.MonthList.FinishOpening();
  board.SkillWindow.FinishOpening();
  board.MonthList.SetCursor(board.MonthList.Count - 1);
  board.FillSkillRows();
  ASSERT_EQ(board.SkillIds[0], 41);
  ASSERT_EQ(board.SkillIds[1], -1);
  const int list_height = board.MonthList.Height;
  TakeDraws();
  menu->Draw();
  ExpectDrawn({
      PartBy([&] { board.MonthList.Draw(0xFFFFFFFF); }),
      TextAt(91, 28, 201, list_height - 16, 1, "所持数", 0),
      PartBy([&] { board.Selector.Draw(); }),
      PartBy([&] { board.SkillWindow.Draw(0xFFFFFFFF); }),
      PartBy([&] { SkillTable[41].DrawInList(&board.SkillWindow, 20, 0, 0, 0xFFFFFFFF); }),
      PartBy([&] { EmptySkill().DrawInList(&board.SkillWindow, 20, 26, 0, 0xFFFFFFFF); }),
  });
}

}  // namespace
