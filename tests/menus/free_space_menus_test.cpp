#include "menus/free_space_menus.h"
#include "menus/free_space_pick.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "database/character_data.h"
#include "database/skill_data.h"
#include "datagen/bmp_writer.h"
#include "datagen/picture_set.h"
#include "game/game_state.h"
#include "game/party_helpers.h"
#include "menus/birthstone_board.h"
#include "platform/input.h"
#include "support/help_files.h"
#include "support/menu_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/golden_draws.h"
#include "ui/pointer_cursor.h"

namespace {

// Skills the test's own boards grant.
constexpr int32_t kFreeSpace = 252;
constexpr int32_t kSecondSpace = 273;
constexpr int32_t kSkillMaster = 312;
constexpr int32_t kGrowth = 10;     // a growth skill of the table
constexpr int32_t kShared = 11;     // placed by two active members
constexpr int32_t kCommand = 100;   // looked up below: a command skill
constexpr int32_t kSpecial = 12;

class FreeSpace : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ResetMenusForTest();
    ResetInput();
    InitPointerCursor();
    for (auto& character : board_)
      for (auto& month : character)
        for (int32_t& slot : month) slot = 20;  // a harmless growth skill everywhere
    GameState = {};
    NewGame(GameState);
    // Party: slots 0-3 hold characters a, b, c, d; slot 4 the reserve e.
    a = GameState.PartySlots[0];
    b = GameState.PartySlots[1];
    c = GameState.PartySlots[2];
    d = GameState.PartySlots[3];
    ASSERT_GE(d, 0);
    e = 4;
    GameState.Joined[e] = 1;
    GameState.PartySlots[4] = e;
    command_ = FindCommandSkill();
    ASSERT_GE(command_, 0);
    for (int32_t who : {a, b, c, d, e}) {
      board_[who][0][0] = kGrowth;
      board_[who][0][1] = kShared;
      board_[who][0][2] = command_;
      board_[who][0][7] = kSpecial;
      board_[who][1][0] = kFreeSpace;
      board_[who][1][1] = kSecondSpace;
      board_[who][1][2] = 45;
      board_[who][1][3] = 46;
      board_[who][1][4] = 47;
      board_[who][2][0] = kSkillMaster;
    }
    InstallBoardSkillTable(&board_);
    for (CPlayerData& m : GameState.Characters) {
      m.Level = 60;
      for (auto& month : m.BirthstoneBoard)
        for (int32_t& cell : month) cell = 0;
      for (int32_t& skill : m.FreeSpaceSkills) skill = -1;
      m.Recalc();
    }
    // a: one free-space slot; b and c carry the shared skill, b the growth.
    Place(a, 1, 0);
    Place(b, 0, 0);
    Place(b, 0, 1);
    Place(c, 0, 1);
    Place(c, 0, 2);
    std::filesystem::create_directories("data/mapobject");
    for (int32_t slot = 0; slot < 4; ++slot) {
      char name[40];
      std::snprintf(name, sizeof name, "data\\mapobject\\mapobject%03d", GameState.PartySlots[slot]);
      ASSERT_TRUE(datagen::WriteBmpFile(name, datagen::EncodeBmp24(datagen::CharacterSpriteSheetPicture(slot))));
    }
    WriteHelpEntry("skill", kShared, "shared help");
    WriteHelpEntry("skill", kGrowth, "growth help");
    WriteHelpEntry("comskill", SkillTable[command_].Value, "command help");
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    InitPointerCursor();
    InstallBoardSkillTable(nullptr);
    GameState = {};
    GoldenDrawFixture::TearDown();
  }

  static int32_t FindCommandSkill() {
    for (int32_t id = kCommand; id < 512; ++id) {
      if (SkillTable[id].Type == SkillType::Command) return id;
    }
    return -1;
  }
  static void Place(int32_t character, int32_t month, int32_t row) {
    ASSERT_GE(GameState.Characters[character].PlaceBoardSkill(month, row), 0);
    GameState.Characters[character].Recalc();
  }
  static CFreeSpaceMenu* Open(int32_t member_index) {
    return dynamic_cast<CFreeSpaceMenu*>(OpenMenu(MenuType::FreeSpaceMenu, MenuRoot, member_index));
  }
  static void Frame(int key = -1) {
    UpdateMenusWithKey(key);
  }
  static std::vector<CElement*> Rows(const CFreeSpaceMenu& menu) {
    return std::vector<CElement*>(menu.SlotList.Rows.begin(), menu.SlotList.Rows.begin() + menu.SlotList.Count);
  }
  static std::vector<bool> Learners(const CFreeSpaceMenu& menu) {
    return std::vector<bool>(std::begin(menu.LearnerFlags), std::end(menu.LearnerFlags));
  }

  BoardSkillRows board_;
  int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
  int32_t command_ = -1;
};

TEST_F(FreeSpace, OneRowPerOpenSlotSlidingInFromTheBoard) {
  GameState.Characters[a].FreeSpaceSkills[1] = kShared;  // beyond the open slots: not listed
  CFreeSpaceMenu* menu = Open(0);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->SlotCount, 1);
  EXPECT_EQ(Rows(*menu), std::vector<CElement*>{&EmptySkill()});
  EXPECT_EQ(menu->SlotList.X, 300);
  EXPECT_EQ(menu->SlotList.Y, 120);
  EXPECT_EQ(menu->SlotList.Width, 320);
  EXPECT_EQ(menu->SlotList.Height, 240);
  EXPECT_EQ(menu->SlotList.OpenState, 12) << "open at once";
  EXPECT_EQ(menu->SlotList.TargetX, 160);
  EXPECT_EQ(menu->SlotList.TargetY, 120);
  EXPECT_EQ(menu->SlotList.VisibleRows, 8);

  // The second space gained meanwhile: the next resume lists two rows.
  Place(a, 1, 1);
  GameState.Characters[a].FreeSpaceSkills[0] = kGrowth;
  CMenuData* status = OpenMenu(MenuType::StatusMenu, menu, 0);
  Frame();
  EXPECT_EQ(menu->SlotCount, 1) << "not before it resumes";
  status->Close();
  Frame();
  EXPECT_EQ(menu->SlotCount, 2);
  EXPECT_EQ(Rows(*menu), (std::vector<CElement*>{&SkillTable[kGrowth], &SkillTable[kShared]}));
}

// A member that lost its slots meanwhile lists none and shows nothing of the
// skill its first slot held.
TEST_F(FreeSpace, ASlotLostMeanwhileShowsNothing) {
  GameState.Characters[a].FreeSpaceSkills[0] = kShared;
  CFreeSpaceMenu* menu = Open(0);
  ASSERT_NE(menu->HelpText, nullptr);
  CMenuData* status = OpenMenu(MenuType::StatusMenu, menu, 0);
  Frame();
  for (auto& month : GameState.Characters[a].BirthstoneBoard)
    for (int32_t& cell : month) cell = 0;
  GameState.Characters[a].Recalc();
  status->Close();
  Frame();
  EXPECT_EQ(menu->SlotCount, 0);
  EXPECT_EQ(Rows(*menu), std::vector<CElement*>{&CListWindow::EmptyListRow()});
  EXPECT_EQ(menu->HelpText, nullptr);
  EXPECT_EQ(Learners(*menu), (std::vector<bool>{false, false, false, false}));
}

// The figures under "習得している人" are the active members with the slot's
// skill on their board; an empty slot shows none and no help.
TEST_F(FreeSpace, LearnersAndHelpFollowTheCursor) {
  Place(a, 1, 1);  // two slots
  Place(d, 0, 1);
  GameState.Characters[a].FreeSpaceSkills[0] = kShared;
  GameState.Characters[a].FreeSpaceSkills[1] = -1;
  // The reserve's board does not count.
  Place(e, 0, 0);
  CFreeSpaceMenu* menu = Open(0);
  EXPECT_EQ(Learners(*menu), (std::vector<bool>{false, true, true, true}));
  ASSERT_NE(menu->HelpText, nullptr);
  EXPECT_EQ(std::string(menu->HelpText.get()), "shared help");

  SoundEffectLog sounds;
  Frame(KeyDown);
  EXPECT_EQ(menu->SlotList.Cursor, 1);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0});
  EXPECT_EQ(Learners(*menu), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(menu->HelpText, nullptr);

  // A command skill reads its action's help.
  GameState.Characters[a].FreeSpaceSkills[1] = command_;
  menu->ShowSlot(1);
  ASSERT_NE(menu->HelpText, nullptr);
  EXPECT_EQ(std::string(menu->HelpText.get()), "command help");
  EXPECT_EQ(Learners(*menu), (std::vector<bool>{false, false, true, false}));
}

// The help's file is the id's 32-entry page: skill%02d by the skill, or
// comskill%02d by a command skill's action.
TEST_F(FreeSpace, TheHelpOfASkillIsReadFromItsPage) {
  ASSERT_NE(SkillTable[32].Type, SkillType::Command);
  WriteHelpEntry("skill", 32, "page one, entry zero");
  EXPECT_EQ(std::string(ReadSkillHelpText(32).get()), "page one, entry zero");
  int32_t command = -1;
  for (int32_t id = 0; id < 512 && command < 0; ++id) {
    const int32_t action = SkillTable[id].Value;
    if (SkillTable[id].Type == SkillType::Command && action / 32 != action / 33) command = id;
  }
  ASSERT_GE(command, 0);
  WriteHelpEntry("comskill", SkillTable[command].Value, "its action");
  EXPECT_EQ(std::string(ReadSkillHelpText(command).get()), "its action");
  EXPECT_EQ(ReadSkillHelpText(-1), nullptr);
}

// An empty active slot has no figure and no learner, whatever skill.
TEST_F(FreeSpace, AnEmptyActiveSlotHasNoFigure) {
  GameState.PartySlots[2] = -1;
  GameState.Characters[a].FreeSpaceSkills[0] = kShared;
  CFreeSpaceMenu* menu = Open(0);
  EXPECT_EQ(Learners(*menu), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(menu->MemberSprites[2].GetTexture(), host::kNoTexture) << "nothing loaded for it";
  EXPECT_NE(menu->MemberSprites[1].GetTexture(), host::kNoTexture);
}

TEST_F(FreeSpace, DecideOpensThePickingBoardAndCancelCloses) {
  Place(a, 1, 1);
  GameState.Characters[a].FreeSpaceSkills[0] = kShared;
  GameState.PartySlots[3] = a;  // the member shown from another slot
  GameState.PartySlots[0] = d;
  for (int32_t row : {0, 1}) {  // a full slot and an empty one alike
    SCOPED_TRACE(row);
    ResetMenusForTest();
    CFreeSpaceMenu* menu = Open(3);
    menu->SlotList.SetCursor(row);
    SoundEffectLog sounds;
    Frame(KeyDecide);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1}) << "the opening sound only";
    ASSERT_EQ(OpenMenuCalls().size(), 2u);
    EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::FSBirthStoneMenu);
    EXPECT_EQ(OpenMenuCalls()[1].parameter, row * 256 + 3);
    EXPECT_EQ(OpenMenuCalls()[1].parent, menu);
  }
  ResetMenusForTest();
  CFreeSpaceMenu* menu = Open(3);
  SoundEffectLog sounds;
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_EQ(menu->State, 1);
  EXPECT_GT(menu->SlotList.OpenState, 12) << "the list closes with it";
  EXPECT_EQ(OpenMenuCalls().size(), 1u);
}

TEST_F(FreeSpace, TheChoiceTable) {
  Place(a, 2, 0);  // a: skill master
  struct Case {
    int32_t owner, board, month, row, expected;
  } cases[] = {
      {b, c, 0, 1, kFreeSpaceChoiceAllowed},      // c placed it
      {b, c, 0, 2, kFreeSpaceChoiceAllowed},
      {b, c, 0, 0, kFreeSpaceChoiceNotPlaced},    // c did not
      {d, b, 0, 7, kFreeSpaceChoiceNeverAllowed}, // the special without 312
      {a, b, 0, 7, kFreeSpaceChoiceNotPlaced},    // with 312, but not placed
      {b, b, 1, 2, kFreeSpaceChoiceNeverAllowed}, // row bonuses, placed or not
      {b, b, 1, 3, kFreeSpaceChoiceNeverAllowed},
      {b, b, 1, 4, kFreeSpaceChoiceNeverAllowed},
      {-1, c, 0, 1, kFreeSpaceChoiceNeverAllowed}, // an empty slot is nobody
      {b, -1, 0, 1, kFreeSpaceChoiceNeverAllowed},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.owner << " from " << k.board << " month " << k.month << " row " << k.row);
    EXPECT_EQ(CheckFreeSpaceChoice(k.owner, k.board, k.month, k.row), k.expected);
  }
  Place(b, 0, 7);
  EXPECT_EQ(CheckFreeSpaceChoice(a, b, 0, 7), kFreeSpaceChoiceAllowed) << "312 opens the special";
  EXPECT_EQ(CheckFreeSpaceChoice(d, b, 0, 7), kFreeSpaceChoiceNeverAllowed);
  for (int32_t row : {2, 3, 4}) Place(b, 1, row);
  EXPECT_EQ(CheckFreeSpaceChoice(d, b, 1, 2), kFreeSpaceChoiceNeverAllowed) << "placed, still never";
  GameState.Characters[d].Abilities[0] = kSkillMaster;  // first in its list
  EXPECT_EQ(CheckFreeSpaceChoice(d, b, 0, 7), kFreeSpaceChoiceAllowed);
}

// A copy set from another member's board works at once and lasts while an
// active member keeps the skill on its board.
TEST_F(FreeSpace, ACopyIsSetAndClearedWithItsBoard) {
  const int32_t before = GameState.Characters[a].SPBase;
  EXPECT_EQ(SetFreeSpaceSkill(a, 0, b, 0, 0), kFreeSpaceChoiceAllowed);
  EXPECT_EQ(GameState.Characters[a].FreeSpaceSkills[0], kGrowth);
  EXPECT_EQ(GameState.Characters[a].SPBase, before + 10) << "the growth counts at once";
  EXPECT_EQ(SetFreeSpaceSkill(a, 0, b, 0, 7), kFreeSpaceChoiceNeverAllowed);
  EXPECT_EQ(GameState.Characters[a].FreeSpaceSkills[0], kGrowth) << "a refusal changes nothing";
  EXPECT_EQ(SetFreeSpaceSkill(a, 0, c, 0, 0), kFreeSpaceChoiceNotPlaced);
  EXPECT_EQ(GameState.Characters[a].FreeSpaceSkills[0], kGrowth);

  // Opening a board keeps it while b is active ...
  ClearUnlearnedFreeSpaceSkills(GameState);
  EXPECT_EQ(GameState.Characters[a].FreeSpaceSkills[0], kGrowth);
  // ... and empties it once b has left and nobody active carries it.
  GameState.PartySlots[1] = e;
  GameState.PartySlots[4] = b;
  ClearUnlearnedFreeSpaceSkills(GameState);
  EXPECT_EQ(GameState.Characters[a].FreeSpaceSkills[0], -1);
  EXPECT_EQ(GameState.Characters[a].SPBase, before) << "and its growth with it";

  // The shared skill survives b's leaving: c carries it too.
  GameState.PartySlots[1] = b;
  GameState.PartySlots[4] = e;
  EXPECT_EQ(SetFreeSpaceSkill(a, 0, b, 0, 1), kFreeSpaceChoiceAllowed);
  GameState.PartySlots[1] = e;
  GameState.PartySlots[4] = b;
  ClearUnlearnedFreeSpaceSkills(GameState);
  EXPECT_EQ(GameState.Characters[a].FreeSpaceSkills[0], kShared);
}

// Only the picking board and what hangs after it close; the free-space menu
// below gets the input back and shows the new slot.
TEST_F(FreeSpace, ThePickClosesTheBoardChainOnly) {
  CFreeSpaceMenu* menu = Open(0);
  Frame(KeyDecide);
  CMenuData* board = menu->Child;
  ASSERT_NE(board, nullptr);
  CMenuData* pick = OpenMenu(MenuType::FSSelectSkillMenu, board, 0);
  CMenuData* status = OpenMenu(MenuType::StatusMenu, pick, 0);
  Frame();
  ASSERT_EQ(SetFreeSpaceSkill(a, 0, c, 0, 1), kFreeSpaceChoiceAllowed);
  CloseFSBirthStoneChain();
  EXPECT_EQ(menu->State, 0);
  EXPECT_EQ(board->State, 1);
  EXPECT_EQ(pick->State, 1);
  EXPECT_EQ(status->State, 1);
  Frame();
  EXPECT_TRUE(menu->Resumed) << "the free-space menu is top again";
  EXPECT_EQ(Rows(*menu), std::vector<CElement*>{&SkillTable[kShared]});
  EXPECT_EQ(Learners(*menu), (std::vector<bool>{false, true, true, false}));
  for (int i = 0; i < 13; ++i) Frame();
  EXPECT_EQ(menu->Child, nullptr) << "all three deleted";

  // Without a picking board nothing closes.
  CloseFSBirthStoneChain();
  EXPECT_EQ(menu->State, 0);
}

TEST_F(FreeSpace, TheDrawing) {
  Place(d, 0, 1);
  Place(a, 0, 1);
  GameState.Characters[a].FreeSpaceSkills[0] = kShared;
  CFreeSpaceMenu* menu = Open(0);
  menu->SlotList.SetPosition(160, 120);
  const int x = 160 + 16, y = 120 + 16;
  std::vector<Expected> golden = {
      PartBy([menu] { menu->SlotList.Draw(0xFFFFFFFF); }),
      TextAt(x, y + 90, 320 - 24, 240 - 114, 0, "習得している人", 0),
  };
  for (int k : {0, 1, 2, 3}) {  // everybody carries it
    golden.push_back(SpriteAt(0, 0, 64, 64, x + 20 + 55 * k, y + 100, 64, 64, 0xFFFFFFFF, 0, &menu->MemberSprites[k]));
  }
  golden.push_back(PartBy([menu] { DrawWindowTextLines(&menu->SlotList, "shared help", 0, 150); }));
  TakeDraws();
  menu->Draw();
  ExpectDrawn(golden);

  // The empty slot: the heading alone.
  GameState.Characters[a].FreeSpaceSkills[0] = -1;
  menu->ShowSlot(0);
  TakeDraws();
  menu->Draw();
  ExpectDrawn({
      PartBy([menu] { menu->SlotList.Draw(0xFFFFFFFF); }),
      TextAt(x, y + 90, 320 - 24, 240 - 114, 0, "習得している人", 0),
  });
}

// The picking board opens on the owner and walks only the active four,
// passing an empty active slot; an owner in the reserve is shown while the
// selector's panel stands on the first filled active slot.
TEST_F(FreeSpace, ThePickingBoardWalksTheActiveMembers) {
  GameState.PartySlots[2] = -1;
  CFreeSpaceMenu* menu = Open(0);
  Frame(KeyDecide);
  auto* board = dynamic_cast<CFSBirthStoneMenu*>(menu->Child);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->OwnerIndex, 0);
  EXPECT_EQ(board->TargetSlot, 0);
  EXPECT_EQ(board->Board.FreeSpaceSlot, 0);
  EXPECT_EQ(board->Board.MemberIndex, 0);
  std::vector<int32_t> walked;
  for (int i = 0; i < 4; ++i) {
    Frame(KeyRight);
    walked.push_back(board->Board.MemberIndex);
  }
  EXPECT_EQ(walked, (std::vector<int32_t>{1, 3, 0, 1})) << "never the empty slot 2 or the reserve";

  ResetMenusForTest();
  auto* reserve = dynamic_cast<CFSBirthStoneMenu*>(OpenMenu(MenuType::FSBirthStoneMenu, MenuRoot, 2 * 256 + 4));
  ASSERT_NE(reserve, nullptr);
  EXPECT_EQ(reserve->OwnerIndex, 4);
  EXPECT_EQ(reserve->TargetSlot, 2);
  EXPECT_EQ(reserve->Board.MemberIndex, 4) << "the owner's board";
  EXPECT_EQ(reserve->Board.Selector.Slot, 0);
  Frame(KeyRight);
  EXPECT_EQ(reserve->Board.MemberIndex, 1);
}

// Decide on a month opens its skills for the owner's slot from the board
// member shown; on the free-space row it only buzzes. The menu key shows the
// board member's status; cancel closes the board alone.
TEST_F(FreeSpace, ThePickingBoardsKeys) {
  CFreeSpaceMenu* menu = Open(0);
  auto* board = dynamic_cast<CFSBirthStoneMenu*>(OpenMenu(MenuType::FSBirthStoneMenu, menu, 1 * 256 + 0));
  ASSERT_NE(board, nullptr);
  Frame(KeyRight);
  Frame(KeyRight);
  ASSERT_EQ(board->Board.MemberIndex, 2);
  Frame(KeyDown);
  SoundEffectLog sounds;
  const size_t calls = OpenMenuCalls().size();
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1}) << "the opening sound only";
  ASSERT_EQ(OpenMenuCalls().size(), calls + 1);
  EXPECT_EQ(OpenMenuCalls().back().type, MenuType::FSSelectSkillMenu);
  EXPECT_EQ(OpenMenuCalls().back().parameter, ((1 * 256 + 0) * 256 + 2) * 256 + 1);
  EXPECT_EQ(OpenMenuCalls().back().parent, board);
  ASSERT_NE(board->Child, nullptr);
  board->Child->Close();
  for (int i = 0; i < 14; ++i) Frame();
  ASSERT_EQ(board->Child, nullptr);

  // The free-space row is the board member's: c gains one slot.
  Place(c, 1, 0);
  board->Board.Refresh();
  board->Board.MonthList.SetCursor(board->Board.MonthList.Count - 1);
  ASSERT_EQ(board->Board.MonthList.GetSelected()->Value, kFreeSpaceRowId);
  sounds.Take();
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4});
  EXPECT_EQ(OpenMenuCalls().size(), calls + 1) << "nothing opens";

  Frame(KeyMenu);
  ASSERT_EQ(OpenMenuCalls().size(), calls + 2);
  EXPECT_EQ(OpenMenuCalls().back().type, MenuType::StatusMenu);
  EXPECT_EQ(OpenMenuCalls().back().parameter, 2);
  board->Child->Close();
  for (int i = 0; i < 14; ++i) Frame();

  sounds.Take();
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_EQ(board->State, 1);
  EXPECT_EQ(menu->State, 0);
  EXPECT_EQ(GameState.Characters[a].FreeSpaceSkills[1], -1);
}

// The month's skills of b, picked for a's first slot by keys: the owner's
// values are previewed, refusals buzz in the owner's window, the choice
// sets the slot for nothing and closes the board with the skills.
TEST_F(FreeSpace, TheSkillChoiceSetsTheSlot) {
  const int32_t gem = 288;
  GameState.ItemStock[gem] = 2;
  const CPlayerData before = GameState.Characters[a];
  CFreeSpaceMenu* menu = Open(0);
  Frame(KeyDecide);
  CMenuData* board = menu->Child;
  Frame(KeyRight);  // b's board
  Frame(KeyDecide);  // month 1月
  auto* pick = dynamic_cast<CFSSelectSkillMenu*>(board->Child);
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->MemberIndex, 1);
  EXPECT_EQ(pick->Month, 0);
  EXPECT_EQ(pick->OwnerIndex, 0);
  EXPECT_EQ(pick->TargetSlot, 0);
  EXPECT_EQ(pick->CompareWindow.Member, &GameState.Characters[a]);
  EXPECT_EQ(pick->CompareWindow.Shown, &pick->Preview);
  EXPECT_EQ(pick->CompareWindow.X, 0);
  EXPECT_EQ(pick->CompareWindow.Y, 110);
  EXPECT_EQ(pick->CompareWindow.Width, 320);
  EXPECT_EQ(pick->CompareWindow.Height, 214);
  for (const CPlaneWindow& w : pick->GemWindows) {
    EXPECT_FALSE(w.Visible);
    EXPECT_EQ(w.OpenState, 0);
  }
  EXPECT_TRUE(pick->OwnerWindow.Visible);
  EXPECT_EQ(pick->OwnerWindow.X, 320);
  EXPECT_EQ(pick->OwnerWindow.Y, 110);
  EXPECT_EQ(pick->OwnerWindow.Width, 320);
  EXPECT_EQ(pick->OwnerWindow.Height, 45);

  // Row 0, b's growth skill: the preview is a with it in the slot.
  EXPECT_EQ(pick->Preview.Value, a);
  EXPECT_EQ(pick->Preview.FreeSpaceSkills[0], kGrowth);
  EXPECT_EQ(pick->Preview.SPBase, before.SPBase + 10);
  ASSERT_NE(pick->HelpText, nullptr);
  EXPECT_EQ(std::string(pick->HelpText.get()), "growth help");

  struct Refusal {
    int32_t row;
    const char* message;
  } refusals[] = {
      {2, "このスキルは未修得です！"},    // b has not placed the command skill
      {7, "このスキルは設定できません！"},  // the special, a without 312
  };
  SoundEffectLog sounds;
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.row);
    while (pick->SkillList.Cursor != r.row) Frame(KeyDown);
    EXPECT_EQ(pick->Preview.FreeSpaceSkills[0], -1) << "nothing to preview";
    EXPECT_EQ(pick->Preview.SPBase, before.SPBase);
    sounds.Take();
    Frame(KeyDecide);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4});
    EXPECT_STREQ(pick->MessageText, r.message);
    EXPECT_EQ(pick->MessageFrames, 120);
    EXPECT_EQ(GameState.Characters[a].FreeSpaceSkills[0], -1);
    EXPECT_EQ(pick->State, 0);
  }
  Frame(KeyUp);
  EXPECT_EQ(pick->MessageFrames, 0) << "a cursor move clears it";

  while (pick->SkillList.Cursor != 1) Frame(KeyUp);
  sounds.Take();
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{3});
  EXPECT_EQ(GameState.Characters[a].FreeSpaceSkills[0], kShared);
  EXPECT_EQ(GameState.ItemStock[gem], 2) << "no gem paid";
  EXPECT_EQ(pick->State, 1);
  EXPECT_EQ(board->State, 1);
  EXPECT_EQ(menu->State, 0);
  EXPECT_GT(pick->OwnerWindow.OpenState, 12) << "its window closes with it";
  Frame();
  EXPECT_TRUE(menu->Resumed);
  EXPECT_EQ(Rows(*menu), std::vector<CElement*>{&SkillTable[kShared]});
  for (int i = 0; i < 13; ++i) Frame();
  EXPECT_EQ(menu->Child, nullptr);
}

// The owner in slot 3 with two slots picks for its second from b's board:
// each part of the parameters lands where it belongs.
TEST_F(FreeSpace, TheSecondSlotOfAnOwnerInAnotherSlot) {
  Place(a, 1, 1);
  GameState.PartySlots[3] = a;
  GameState.PartySlots[0] = d;
  GameState.Characters[a].FreeSpaceSkills[0] = kShared;
  CFreeSpaceMenu* menu = Open(3);
  Frame(KeyDown);
  Frame(KeyDecide);
  auto* board = dynamic_cast<CFSBirthStoneMenu*>(menu->Child);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->OwnerIndex, 3);
  EXPECT_EQ(board->TargetSlot, 1);
  EXPECT_EQ(board->Board.MemberIndex, 3);
  Frame(KeyRight);  // d
  Frame(KeyRight);  // b
  ASSERT_EQ(board->Board.MemberIndex, 1);
  Frame(KeyDecide);
  auto* pick = dynamic_cast<CFSSelectSkillMenu*>(board->Child);
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->OwnerIndex, 3);
  EXPECT_EQ(pick->TargetSlot, 1);
  EXPECT_EQ(pick->MemberIndex, 1);
  EXPECT_EQ(pick->Month, 0);
  EXPECT_EQ(pick->Preview.FreeSpaceSkills[0], kShared);
  EXPECT_EQ(pick->Preview.FreeSpaceSkills[1], kGrowth);
  Frame(KeyDecide);
  EXPECT_EQ(GameState.Characters[a].FreeSpaceSkills[0], kShared);
  EXPECT_EQ(GameState.Characters[a].FreeSpaceSkills[1], kGrowth);
  for (int i = 0; i < 14; ++i) Frame();
  EXPECT_EQ(menu->Child, nullptr);
  EXPECT_EQ(Rows(*menu), (std::vector<CElement*>{&SkillTable[kShared], &SkillTable[kGrowth]}));

  // The first member's second slot from its own 1月: all but the slot are 0.
  ResetMenusForTest();
  auto* own = dynamic_cast<CFSSelectSkillMenu*>(OpenMenu(MenuType::FSSelectSkillMenu, MenuRoot, 1 << 24));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->TargetSlot, 1);
  EXPECT_EQ(own->OwnerIndex, 0);
  EXPECT_EQ(own->MemberIndex, 0);
  EXPECT_EQ(own->Month, 0);
}

// Cancel in the skills steps back to the picking board and sets nothing.
TEST_F(FreeSpace, CancelInTheSkillsStepsBackOne) {
  CFreeSpaceMenu* menu = Open(0);
  Frame(KeyDecide);
  CMenuData* board = menu->Child;
  Frame(KeyDecide);
  CMenuData* pick = board->Child;
  ASSERT_NE(dynamic_cast<CFSSelectSkillMenu*>(pick), nullptr);
  SoundEffectLog sounds;
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_EQ(pick->State, 1);
  EXPECT_EQ(board->State, 0);
  EXPECT_EQ(GameState.Characters[a].FreeSpaceSkills[0], -1);
}

// An owner slot emptied under the pick refuses and builds nobody.
TEST_F(FreeSpace, AnEmptyOwnerSlotSetsNothing) {
  GameState.PartySlots[2] = -1;
  auto* pick = dynamic_cast<CFSSelectSkillMenu*>(
      OpenMenu(MenuType::FSSelectSkillMenu, MenuRoot, ((0 * 256 + 2) * 256 + 1) * 256 + 0));
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->Owner(), nullptr);
  EXPECT_EQ(pick->CompareWindow.Member, nullptr);
  SoundEffectLog sounds;
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4});
  EXPECT_STREQ(pick->MessageText, "このスキルは設定できません！");
  for (int32_t slot = 0; slot < GameStateRecord::kPartySlotCount; ++slot) {
    const int32_t who = GameState.PartySlots[slot];
    if (who < 0) continue;
    EXPECT_EQ(GameState.Characters[who].FreeSpaceSkills[0], -1) << who;
  }
  pick->MessageFrames = 0;
  pick->Draw();  // the owner's window shows nobody's slot
}

// The skills menu draws as the placement, with its gem windows hidden, then
// the owner's window: "変更前:" and the slot's present skill, or a refusal
// in red.
TEST_F(FreeSpace, TheSkillChoiceDrawing) {
  GameState.Characters[a].FreeSpaceSkills[0] = kShared;
  auto* pick = dynamic_cast<CFSSelectSkillMenu*>(
      OpenMenu(MenuType::FSSelectSkillMenu, MenuRoot, ((0 * 256 + 0) * 256 + 1) * 256 + 0));
  ASSERT_NE(pick, nullptr);
  for (CPlaneWindow* w : {static_cast<CPlaneWindow*>(&pick->SkillList), static_cast<CPlaneWindow*>(&pick->CompareWindow),
                          &pick->HelpWindow, &pick->MonthRowWindow, &pick->OwnerWindow}) {
    w->FinishOpening();
  }
  auto golden = [&](std::vector<Expected> owner) {
    std::vector<Expected> all = {
        PartBy([] { MemberPanels[1].DrawStatus(false); }),
        PartBy([&] { pick->SkillList.Draw(0xFFFFFFFF); }),
        PartBy([&] { pick->CompareWindow.Draw(0xFFFFFFFF); }),
        FrameAt(0, 324, 320, 71, 0xFFFFFFFF),
        PartBy([&] { DrawWindowTextLines(&pick->HelpWindow, "growth help", 0, -20); }),
        FrameAt(20, 28, 280, 48, 0xFFFFFFFF),
        PartBy([&] { pick->MonthRow->DrawInList(&pick->MonthRowWindow, 20, -8, pick->MonthRowValue, 0xFFFFFFFF); }),
        FrameAt(320, 110, 320, 45, 0xFFFFFFFF),
    };
    all.insert(all.end(), owner.begin(), owner.end());
    return all;
  };
  TakeDraws();
  pick->Draw();
  ExpectDrawn(golden({
      TextAt(336, 126, 320 - 24, 45 - 24, 0, "変更前:", 0),
      PartBy([&] { SkillTable[kShared].DrawInList(&pick->OwnerWindow, 60, -6, 0, 0xFFFFFFFF); }),
  }));

  pick->MessageText = "このスキルは未修得です！";
  pick->MessageFrames = 1;
  TakeDraws();
  pick->Draw();
  ExpectDrawn(golden({TextAt(336, 126, 320 - 24, 45 - 24, 0, "このスキルは未修得です！", 0xFFFF0000)}));

  // An empty slot shows the empty skill row.
  GameState.Characters[a].FreeSpaceSkills[0] = -1;
  pick->MessageFrames = 0;
  TakeDraws();
  pick->Draw();
  ExpectDrawn(golden({
      TextAt(336, 126, 320 - 24, 45 - 24, 0, "変更前:", 0),
      PartBy([&] { EmptySkill().DrawInList(&pick->OwnerWindow, 60, -6, 0, 0xFFFFFFFF); }),
  }));
}

}  // namespace
