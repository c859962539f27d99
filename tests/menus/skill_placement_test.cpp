#include "menus/skill_placement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board_world.h"
#include "database/item_data.h"
#include "database/skill_data.h"
#include "datagen/system_sheet.h"
#include "menus/menu_data.h"
#include "support/help_files.h"
#include "support/scratch_folder.h"
#include "support/sound_effect_log.h"
#include "ui/golden_draws.h"

namespace {

using namespace board_world;

constexpr int32_t kMonth = 2;  // 3月: two unlocked cells at level 10

class LearnSkill : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    SetUpWorld();
  }
  void TearDown() override {
    TearDownWorld();
    ScratchFolderTest::TearDown();
  }

  static CBirthStoneMenu* OpenBoard(int32_t slot) {
    return static_cast<CBirthStoneMenu*>(OpenMenu(MenuType::BirthStoneMenu, MenuRoot, slot));
  }
  // The placement for a slot and month, over its board.
  static CLearnSkillMenu* Open(int32_t slot, int32_t month) {
    CBirthStoneMenu* board = OpenBoard(slot);
    return static_cast<CLearnSkillMenu*>(
        OpenMenu(MenuType::LearnSkillMenu, board, slot * 256 + month));
  }
  static CLearnSkillMenu* AtRow(CLearnSkillMenu* menu, int32_t row) {
    menu->SkillList.SetCursor(row);
    menu->ShowSkill(row);
    Frame();
    return menu;
  }
};

// Decide checks the stock first, then the skill's type, then a trial
// placement; only a clean trial asks the question.
TEST_F(LearnSkill, DecideRefusesOrAsks) {
  struct Case {
    const char* what;
    int32_t level;
    int32_t month;
    std::vector<int32_t> cells;  // cells 0-5 of the month
    int32_t gems, star_gems;
    int32_t row;
    const char* message;  // null: the question opens
  } cases[] = {
      {"no gem", 10, kMonth, {}, 0, 3, 0, "誕生石が足りません！"},
      {"no gem, and placed", 10, kMonth, {1}, 0, 3, 0, "誕生石が足りません！"},
      {"the special needs a ★ gem", 10, kMonth, {}, 3, 0, 7, "誕生石が足りません！"},
      {"the placeholder", 10, kMonth, {}, 1, 0, 3, "このスキルは習得できません！"},
      {"placed", 10, kMonth, {1, 2}, 1, 0, 1, "すでに習得しています！"},
      {"the special placed", 10, kMonth, {0, 0, 0, 0, 0, 8}, 0, 1, 7, "すでに習得しています！"},
      {"every unlocked cell filled", 10, kMonth, {1, 2}, 1, 0, 6, "これ以上習得できません！"},
      {"a month with no cell", 10, 11, {}, 1, 1, 0, "これ以上習得できません！"},
      {"its special neither", 10, 11, {}, 1, 1, 7, "これ以上習得できません！"},
      {"a free cell", 10, kMonth, {2}, 1, 0, 0, nullptr},
      {"the special beside full cells", 10, kMonth, {1, 2}, 0, 1, 7, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUpWorld();
    SetMember(1, c.level);
    for (size_t i = 0; i < c.cells.size(); ++i) InSlot(1).BirthstoneBoard[c.month][i] = c.cells[i];
    InSlot(1).Recalc();
    GameState.ItemStock[Gem(c.month)] = c.gems;
    GameState.ItemStock[StarGem(c.month)] = c.star_gems;
    CLearnSkillMenu* menu = AtRow(Open(1, c.month), c.row);
    EXPECT_EQ(menu->ShowStar, c.row == 7 ? 1 : 0);
    const CPlayerData before = InSlot(1);
    SoundEffectLog sounds;
    Frame(KeyDecide);
    if (c.message != nullptr) {
      EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4});
      EXPECT_STREQ(menu->MessageText, c.message);
      EXPECT_EQ(menu->MessageFrames, 120);
      EXPECT_EQ(menu->Child, nullptr);
    } else {
      EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
      ASSERT_EQ(OpenMenuCalls().back().type, MenuType::LearnSkillYesNo);
      EXPECT_EQ(OpenMenuCalls().back().parameter, c.row * 65536 + 1 * 256 + c.month);
    }
    EXPECT_EQ(std::memcmp(before.BirthstoneBoard, InSlot(1).BirthstoneBoard, sizeof before.BirthstoneBoard), 0)
        << "decide alone changes no board";
    EXPECT_EQ(GameState.ItemStock[Gem(c.month)], c.gems);
  }
}

// A refusal stays 120 frames; a cursor move clears it at once.
TEST_F(LearnSkill, TheRefusalLastsUntilItsTimeOrACursorMove) {
  CLearnSkillMenu* menu = Open(0, kMonth);
  Frame(KeyDecide);
  EXPECT_EQ(menu->MessageFrames, 120);
  Frames(119);
  EXPECT_EQ(menu->MessageFrames, 1);
  Frame();
  EXPECT_EQ(menu->MessageFrames, 0);
  Frame(KeyDecide);
  Frame(KeyDown);
  EXPECT_EQ(menu->MessageFrames, 0);
}

// A gem only a reserve member carries is no gem to pay with: the stock
// shows none and decide refuses.
TEST_F(LearnSkill, AReserveMembersGemDoesNotPay) {
  GiveMemberGem(kReserveSlot, Gem(kMonth));
  GiveMemberGem(kReserveSlot, StarGem(kMonth));
  CLearnSkillMenu* menu = Open(0, kMonth);
  EXPECT_EQ(menu->GemCount, 0);
  EXPECT_EQ(menu->StarGemCount, 0);
  SoundEffectLog sounds;
  Frame(KeyDecide);
  EXPECT_STREQ(menu->MessageText, "誕生石が足りません！");
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4});

  GiveMemberGem(3, Gem(kMonth));  // an active member's counts
  GiveBagGem(Gem(kMonth));
  GameState.ItemStock[Gem(kMonth)] = 2;
  menu->OnResume();
  EXPECT_EQ(menu->GemCount, 4);
}

// The windows: the list slides over from the board's skill window, the
// month's row from its place in the board's list; the member's panel moves
// up. The gem window the cursor row needs comes forward.
TEST_F(LearnSkill, TheWindowsTakeTheirPlaces) {
  CLearnSkillMenu* menu = Open(1, kMonth);
  EXPECT_EQ(menu->SkillList.X, 300);
  EXPECT_EQ(menu->SkillList.Y, 120);
  EXPECT_EQ(menu->SkillList.OpenState, 12);
  EXPECT_EQ(menu->SkillList.TargetX, 320);
  EXPECT_EQ(menu->SkillList.TargetY, 155);
  EXPECT_EQ(menu->MonthRowWindow.Y, 28 + 32 * kMonth);
  EXPECT_EQ(menu->MonthRowWindow.TargetX, 20);
  EXPECT_EQ(menu->MonthRowWindow.TargetY, 62);
  EXPECT_EQ(menu->MonthRowWindow.OpenState, 12);
  EXPECT_EQ(menu->CompareWindow.OpenState, 0);
  EXPECT_EQ(MemberPanels[1].TargetX, 300);
  EXPECT_EQ(MemberPanels[1].TargetY, 10);
  Frames(12);
  const CPlaneWindow* windows[] = {&menu->CompareWindow, &menu->GemWindows[0], &menu->GemWindows[1],
                                   &menu->HelpWindow};
  for (const CPlaneWindow* w : windows) {
    EXPECT_EQ(w->OpenState, 12) << "opened in 12 frames";
  }
  EXPECT_EQ(menu->GemWindows[0].TargetY, 110);
  EXPECT_EQ(menu->GemWindows[1].TargetY, 120);
  menu->SkillList.SetCursor(6);
  Frame(KeyDown);
  EXPECT_EQ(menu->ShowStar, 1);
  EXPECT_EQ(menu->GemWindows[1].TargetX, 380);
  EXPECT_EQ(menu->GemWindows[1].TargetY, 110);
  EXPECT_EQ(menu->GemWindows[0].TargetX, 320);
  EXPECT_EQ(menu->GemWindows[0].TargetY, 120);
}

// Each cursor row previews the member with that skill placed, and loads its
// help: a command skill's from its action's file, others from the skill's.
TEST_F(LearnSkill, TheCursorPreviewsTheSkillAndShowsItsHelp) {
  WriteHelpEntry("skill", 13, "攻撃のたすけ");
  WriteHelpEntry("skill", 20, "守りのたすけ");
  WriteHelpEntry("comskill", SkillTable[48].Value, "わざのたすけ");
  CLearnSkillMenu* menu = Open(1, kMonth);
  const CPlayerData& member = InSlot(1);
  EXPECT_EQ(menu->CompareWindow.Member, &member);
  EXPECT_EQ(menu->CompareWindow.Shown, &menu->Preview);
  EXPECT_GT(menu->Preview.Attack, member.Attack) << "row 0: 攻撃力アップ";
  EXPECT_EQ(menu->Preview.Defence, member.Defence);
  ASSERT_NE(menu->HelpText, nullptr);
  EXPECT_STREQ(menu->HelpText.get(), "攻撃のたすけ");
  Frame(KeyDown);
  EXPECT_EQ(menu->Preview.Attack, member.Attack);
  EXPECT_GT(menu->Preview.Defence, member.Defence);
  EXPECT_STREQ(menu->HelpText.get(), "守りのたすけ");
  Frame(KeyDown);
  EXPECT_STREQ(menu->HelpText.get(), "わざのたすけ");
  EXPECT_EQ(member.BirthstoneBoard[kMonth][0], 0) << "the preview is a copy";
}

// Cancel buzzes back to the board, which shows the board again.
TEST_F(LearnSkill, CancelReturnsToTheBoard) {
  CLearnSkillMenu* menu = Open(0, kMonth);
  SoundEffectLog sounds;
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_EQ(menu->State, 1);
  EXPECT_GT(menu->SkillList.OpenState, 12);
  Frames(14);
  EXPECT_EQ(FindOpenMenu(MenuType::LearnSkillMenu), nullptr);
  EXPECT_NE(FindOpenMenu(MenuType::BirthStoneMenu), nullptr);
}

// "はい" places the skill and takes one gem: from the bag first, then the
// storehouse, then the active members; the special takes a ★ gem. The
// placement menu and the board show the new state.
TEST_F(LearnSkill, YesPlacesTheSkillAndTakesOneGem) {
  struct Case {
    const char* what;
    int32_t row;
    bool bag, store, member;
    int32_t taken;  // 0 bag, 1 storehouse, 2 member
  } cases[] = {
      {"bag first", 0, true, true, true, 0},
      {"the storehouse next", 0, false, true, true, 1},
      {"an active member last", 0, false, false, true, 2},
      {"the special, a ★ gem", 7, true, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUpWorld();
    const int32_t gem = c.row == 7 ? StarGem(kMonth) : Gem(kMonth);
    const int32_t other = c.row == 7 ? Gem(kMonth) : StarGem(kMonth);
    if (c.bag) GiveBagGem(gem);
    if (c.store) GameState.ItemStock[gem] = 1;
    if (c.member) GiveMemberGem(2, gem);
    GameState.ItemStock[other] = 5;
    CLearnSkillMenu* menu = AtRow(Open(1, kMonth), c.row);
    const int32_t attack = InSlot(1).Attack;
    const int32_t shown = menu->GemCount + menu->StarGemCount;
    Frame(KeyDecide);
    auto* question = static_cast<CLearnSkillYesNo*>(FindOpenMenu(MenuType::LearnSkillYesNo));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Slot, c.row);
    EXPECT_EQ(question->MemberIndex, 1);
    EXPECT_EQ(question->Month, kMonth);
    Frames(12);
    SoundEffectLog sounds;
    Frame(KeyDecide);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{3});
    EXPECT_EQ(question->State, 1);
    EXPECT_TRUE(InSlot(1).IsBoardSlotPlaced(c.row, kMonth));
    EXPECT_GT(InSlot(1).Attack, attack) << "the skill takes effect at once";
    EXPECT_EQ(BagGems(gem), c.bag && c.taken != 0 ? 1 : 0);
    EXPECT_EQ(GameState.ItemStock[gem], c.store && c.taken != 1 ? 1 : 0);
    EXPECT_EQ(MemberGems(2, gem), c.member && c.taken != 2 ? 1 : 0);
    EXPECT_EQ(GameState.ItemStock[other], 5) << "the other kind is not touched";

    Frame();  // the placement reads input again and refreshes
    EXPECT_EQ(menu->GemCount + menu->StarGemCount, shown - 1);
    EXPECT_EQ(menu->SkillList.RowValues[c.row], c.row == 7 ? 3 : 1);
    EXPECT_EQ(menu->MonthRowValue, c.row == 7 ? 2 + 128 : 2 + 8);
    Frame(KeyDecide);
    EXPECT_STREQ(menu->MessageText, c.bag + c.store + c.member > 1 ? "すでに習得しています！"
                                                                   : "誕生石が足りません！");
    Frame(KeyCancel);
    Frame();
    auto* board = static_cast<CBirthStoneMenu*>(FindOpenMenu(MenuType::BirthStoneMenu));
    EXPECT_EQ(board->Board.MonthList.RowValues[kMonth], c.row == 7 ? 2 + 128 : 2 + 8)
        << "the board refreshed as the placement closed";
  }
}

// "いいえ" and cancel change nothing.
TEST_F(LearnSkill, NoAndCancelChangeNothing) {
  for (int key : {KeyCancel, KeyDecide}) {
    SCOPED_TRACE(key);
    SetUpWorld();
    GameState.ItemStock[Gem(kMonth)] = 1;
    CLearnSkillMenu* menu = Open(1, kMonth);
    Frame(KeyDecide);
    auto* question = static_cast<CLearnSkillYesNo*>(menu->Child);
    ASSERT_NE(question, nullptr);
    question->ChoiceList.SetCursor(1);
    SoundEffectLog sounds;
    Frame(key);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
    EXPECT_EQ(question->State, 1);
    EXPECT_FALSE(InSlot(1).IsBoardSlotPlaced(0, kMonth));
    EXPECT_EQ(GameState.ItemStock[Gem(kMonth)], 1);
  }
}

// The question pays before it places: with no gem the payment could take
// (only a reserve member's), or a slot the board refuses, it buzzes, closes
// and changes nothing.
TEST_F(LearnSkill, TheQuestionNeverPlacesWithoutPaying) {
  struct Case {
    const char* what;
    int32_t row;
    bool reserve_gem_only;
  } cases[] = {{"a reserve member's gem", 0, true}, {"a placed slot", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUpWorld();
    if (c.reserve_gem_only) {
      GiveMemberGem(kReserveSlot, Gem(kMonth));
    } else {
      GameState.ItemStock[Gem(kMonth)] = 1;
      InSlot(1).BirthstoneBoard[kMonth][0] = 2;
      InSlot(1).Recalc();
    }
    CLearnSkillMenu* menu = Open(1, kMonth);
    auto* question = static_cast<CLearnSkillYesNo*>(
        OpenMenu(MenuType::LearnSkillYesNo, menu, c.row * 65536 + 1 * 256 + kMonth));
    const CPlayerData before = InSlot(1);
    SoundEffectLog sounds;
    Frame(KeyDecide);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4});
    EXPECT_EQ(question->State, 1);
    EXPECT_EQ(std::memcmp(before.BirthstoneBoard, InSlot(1).BirthstoneBoard, sizeof before.BirthstoneBoard), 0);
    EXPECT_EQ(MemberGems(kReserveSlot, Gem(kMonth)), c.reserve_gem_only ? 1 : 0);
    EXPECT_EQ(GameState.ItemStock[Gem(kMonth)], c.reserve_gem_only ? 0 : 1);
  }
}

// The row bonuses rearrange the member's item list at once.
TEST_F(LearnSkill, AccessoryAndItemRowsTakeEffectAtOnce) {
  struct Case {
    int32_t row;
    int32_t accessories, use_rows;
  } cases[] = {{4, 1, 0}, {5, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    SetUpWorld();
    GameState.ItemStock[Gem(kMonth)] = 1;
    const CPlayerData before = InSlot(1);
    CLearnSkillMenu* menu = AtRow(Open(1, kMonth), c.row);
    Frame(KeyDecide);
    ASSERT_NE(menu->Child, nullptr);
    Frame(KeyDecide);
    EXPECT_EQ(InSlot(1).AccessorySlots, before.AccessorySlots + c.accessories);
    EXPECT_EQ(InSlot(1).UseItemRows, before.UseItemRows + c.use_rows);
    EXPECT_EQ(InSlot(1).ListSize, before.ListSize + c.accessories + c.use_rows);
  }
}

// What the placement and the question draw, on the recorder.
class LearnSkillDrawing : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    SetUpWorld();
    ASSERT_TRUE(CreateFontSlot(1, 12, 1000, false, "ＭＳ Ｐゴシック"));
    LoadIconSheets(sheet_path + "_icons");
  }
  void TearDown() override {
    ReleaseIconSheets();
    TearDownWorld();
    GoldenDrawFixture::TearDown();
  }
};

// The back gem window first, then the front one; each its gem as an item
// row at client (0, -4) and "×n" 10 from the right edge; the front one shows
// a refusal in red instead. Then the list, the comparison, the help and the
// month's row.
TEST_F(LearnSkillDrawing, TheGemWindowsShowTheStockOrTheRefusal) {
  GameState.ItemStock[StarGem(kMonth)] = 4;
  GiveMemberGem(kReserveSlot, StarGem(kMonth));
  auto* board = static_cast<CBirthStoneMenu*>(OpenMenu(MenuType::BirthStoneMenu, MenuRoot, 1));
  auto* menu = static_cast<CLearnSkillMenu*>(OpenMenu(MenuType::LearnSkillMenu, board, 256 + kMonth));
  for (CPlaneWindow* w : {static_cast<CPlaneWindow*>(&menu->SkillList), static_cast<CPlaneWindow*>(&menu->CompareWindow),
                          &menu->GemWindows[0], &menu->GemWindows[1], &menu->HelpWindow, &menu->MonthRowWindow}) {
    w->FinishOpening();
  }
  auto gem_window = [&](int k, const char* count) {
    CPlaneWindow* w = &menu->GemWindows[k];
    const int x = k == 0 ? 320 : 380, y = k == 0 ? 110 : 120;
    return std::vector<Expected>{
        FrameAt(x, y, 240, 45, 0xFFFFFFFF),
        PartBy([w, k] { ItemTable[288 + 13 * k + kMonth]->DrawInList(w, 0, -4, 0, 0xFFFFFFFF); }),
        TextAt(x + 16, y + 16, 240 - 24 - 10, 45 - 24, 0, count, 0, TextRight),
    };
  };
  auto rest = [&] {
    return std::vector<Expected>{
        PartBy([&] { menu->SkillList.Draw(0xFFFFFFFF); }),
        PartBy([&] { menu->CompareWindow.Draw(0xFFFFFFFF); }),
        FrameAt(0, 324, 320, 71, 0xFFFFFFFF),
        PartBy([&] { DrawWindowTextLines(&menu->HelpWindow, menu->HelpText.get(), 0, -20); }),
        FrameAt(20, 28 + 32 * kMonth, 280, 48, 0xFFFFFFFF),
        PartBy([&] { menu->MonthRow->DrawInList(&menu->MonthRowWindow, 20, -8, menu->MonthRowValue, 0xFFFFFFFF); }),
    };
  };
  auto golden = [&](std::vector<Expected> back, std::vector<Expected> front) {
    std::vector<Expected> all = {PartBy([] { MemberPanels[1].DrawStatus(false); })};
    all.insert(all.end(), back.begin(), back.end());
    all.insert(all.end(), front.begin(), front.end());
    for (Expected& e : rest()) all.push_back(e);
    return all;
  };

  TakeDraws();
  menu->Draw();
  ExpectDrawn(golden(gem_window(1, "×4"), gem_window(0, "×0")));

  menu->MessageText = "誕生石が足りません！";
  menu->MessageFrames = 1;
  TakeDraws();
  menu->Draw();
  ExpectDrawn(golden(gem_window(1, "×4"),
                     {FrameAt(320, 110, 240, 45, 0xFFFFFFFF),
                      TextAt(336, 126, 216, 21, 0, "誕生石が足りません！", 0xFFFF0000)}));

  menu->ShowStar = 1;
  menu->MessageFrames = 0;
  TakeDraws();
  menu->Draw();
  ExpectDrawn(golden(gem_window(0, "×0"), gem_window(1, "×4")));
}

// The question: the skill as a list row at client (0, 0), the question
// right-aligned at client y 40, then the yes/no pair at (270, 250).
TEST_F(LearnSkillDrawing, TheQuestionNamesTheSkill) {
  auto* board = static_cast<CBirthStoneMenu*>(OpenMenu(MenuType::BirthStoneMenu, MenuRoot, 1));
  auto* question = static_cast<CLearnSkillYesNo*>(
      OpenMenu(MenuType::LearnSkillYesNo, board, 6 * 65536 + 256 + kMonth));
  question->QuestionWindow.FinishOpening();
  question->ChoiceList.FinishOpening();
  EXPECT_EQ(question->ChoiceList.X, 270);
  EXPECT_EQ(question->ChoiceList.Y, 250);
  EXPECT_EQ(question->ChoiceList.Width, 100);
  TakeDraws();
  question->Draw();
  ExpectDrawn({
      FrameAt(170, 150, 300, 100, 0xFFFFFFFF),
      PartBy([&] { SkillTable[41].DrawInList(&question->QuestionWindow, 0, 0, 0, 0xFFFFFFFF); }),
      TextAt(186, 206, 276, 36, 0, "を習得しますか？", 0, TextRight),
      PartBy([&] { question->ChoiceList.Draw(0xFFFFFFFF); }),
  });
}

}  // namespace
