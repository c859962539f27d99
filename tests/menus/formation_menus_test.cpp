/*
 * Drives the formation and member-change menus one frame at a time and checks the cursor, sounds,
 * panel targets and party record that result. A test prepares GameState, opens a menu under
 * MenuRoot and feeds it logical keys; chapter rules have to be in place before the menu opens,
 * because opening already acts on them. The drawing tests instead record what a menu draws and
 * compare it, in order, with an expected list. GameState, MemberPanels, DestinationTable and the
 * pointer are globals shared between tests, so the fixtures and the chapter guard put them back
 * afterwards.
 */
#include "menus/formation_menus.h"
#include "menus/menu_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "database/character_data.h"
#include "database/month_data.h"
#include "datagen/bmp_writer.h"
#include "game/game_state.h"
#include "game/party_helpers.h"
#include "platform/input.h"
#include "platform/texture_cache.h"
#include "support/menu_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/chara_data_windows.h"
#include "ui/golden_draws.h"
#include "ui/pointer_cursor.h"

namespace {

using Sounds = std::vector<int32_t>;

// One frame of the chain with a logical key pressed (-1 none).
void Frame(int key = -1) {
  UpdateMenusWithKey(key);
}

// A chapter's fixed slots and barred characters for the test's length.
class ChapterScope {
 public:
  // Overwrites row 0 of the chapter table, keeping the old values for the destructor. `fixed` is
  // indexed without a size check, so it must hold four entries; `barred` may be shorter and is
  // padded with -1, so {5} becomes 5, -1, -1, -1.
  ChapterScope(std::vector<int32_t> fixed, std::vector<int32_t> barred) {
    CMonthData& chapter = DestinationTable[0];
    for (int32_t i = 0; i < 4; ++i) {
      saved_party_[i] = chapter.ChapterParty[i];
      saved_barred_[i] = chapter.Barred[i];
      chapter.ChapterParty[i] = fixed[i];
      chapter.Barred[i] = i < static_cast<int32_t>(barred.size()) ? barred[i] : -1;
    }
    // Makes row 0 the current chapter; the fixtures start with -1, which selects no chapter. The
    // destructor leaves this value alone, and the fixture's TearDown clears it with the rest of
    // GameState.
    GameState.CurrentMonth = 0;
  }
  // DestinationTable outlives the test, so the saved row must go back or the next test that uses
  // row 0 would inherit these rules.
  ~ChapterScope() {
    for (int32_t i = 0; i < 4; ++i) {
      DestinationTable[0].ChapterParty[i] = saved_party_[i];
      DestinationTable[0].Barred[i] = saved_barred_[i];
    }
  }

 private:
  int32_t saved_party_[4];
  int32_t saved_barred_[4];
};

// Starts from a new game with four active members, an empty reserve and no current chapter, so a
// test adds just the reserve members or chapter rules it needs.
class PartyMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMenusForTest();
    ResetInput();
    // Textures load within the call rather than on threads, which keeps a test's frames from
    // depending on loader timing. TearDown switches back to threads.
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    GameState = {};
    NewGame(GameState);  // characters 0-3 in slots 0-3, nobody in the reserve
    GameState.CurrentMonth = -1;
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    ForgetMemberPanels();
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    InitPointerCursor();
    GameState = {};
  }
  // Characters join the reserve in id order.
  static void JoinReserve(std::vector<int32_t> characters) {
    // The flags are all set before the single NormalizeParty call, so the order of the list does
    // not matter: {6, 4} fills slots 4 and 5 just as {4, 6} does.
    for (int32_t c : characters) GameState.Joined[c] = 1;
    NormalizeParty(GameState);
  }
  static CFormationMenu* OpenFormation() {
    return static_cast<CFormationMenu*>(OpenMenu(MenuType::FormationMenu, MenuRoot, 0));
  }
  // With parameter 0 the menu sets up the member panels itself and closes them when it closes;
  // kPanelsSetUp leaves both to the opener.
  static CChangeMemberMenu* OpenChange(int32_t parameter = 0) {
    return static_cast<CChangeMemberMenu*>(OpenMenu(MenuType::ChangeMemberMenu, MenuRoot, parameter));
  }
};

// ---------------------------------------------------------------- formation

TEST_F(PartyMenus, TheFormationCursorSkipsEmptySlots) {
  struct Case {
    std::vector<int32_t> party;
    // `from` and `to` are party slots. With {0, -1, -1, 3}, down from slot 0 passes slots 1 and 2
    // and stops on 3, while up from 3 returns to 0.
    int32_t from;
    int key;
    int32_t to;
  } cases[] = {
      {{0, 1, 2, 3}, 0, KeyUp, 3},      {{0, 1, 2, 3}, 3, KeyDown, 0},
      {{0, 1, 2, 3}, 2, KeyUp, 1},      {{0, -1, -1, 3}, 0, KeyDown, 3},
      {{0, -1, -1, 3}, 3, KeyUp, 0},    {{0, -1, 2, -1}, 2, KeyDown, 0},
      {{0, -1, 2, -1}, 0, KeyUp, 2},    {{-1, -1, 2, -1}, 2, KeyUp, 2},
      {{-1, -1, 2, -1}, 2, KeyDown, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.from << " key " << c.key);
    // Removes the previous case's menu; otherwise the next one would be opened while the old one
    // still hangs under MenuRoot.
    ResetMenusForTest();
    for (int32_t i = 0; i < 4; ++i) GameState.PartySlots[i] = c.party[i];
    CFormationMenu* menu = OpenFormation();
    menu->Cursor = c.from;
    SoundEffectLog sounds;
    Frame(c.key);
    EXPECT_EQ(menu->Cursor, c.to);
    // The move sound plays even when a lone member leaves the cursor where it was, as in the two
    // cases that start and end on slot 2.
    EXPECT_EQ(sounds.Take(), Sounds{0});
  }
  // Opened over a party whose slot 0 is empty, the cursor stands on a member.
  ResetMenusForTest();
  // Slot 2 still holds character 2 from the last case, so with slots 0 and 1 empty it is the first
  // filled one.
  GameState.PartySlots[0] = -1;
  GameState.PartySlots[1] = -1;
  EXPECT_EQ(OpenFormation()->Cursor, 2);
}

// Picked with decide, moved with the arrows (wrapping within the grid) and
// put down with decide: a member already there takes the old cell.
TEST_F(PartyMenus, AMovedMemberSwapsWithWhoeverStandsThere) {
  // New game cells (column, row): slot 0 (1, 1), 1 (1, 2), 2 (2, 0), 3 (2, 3).
  struct Case {
    const char* name;
    std::vector<int32_t> party;
    int32_t slot;
    // Keys pressed between the two decides. Columns and rows wrap at 4: slot 3 starts at (2, 3),
    // two rights give columns 3 and 0, and down gives row 0, so it lands on (0, 0).
    std::vector<int> keys;
    // The cells expected afterwards, indexed by party slot and not by character.
    int32_t columns[4];
    int32_t rows[4];
  } cases[] = {
      {"onto another member", {0, 1, 2, 3}, 0, {KeyDown}, {1, 1, 2, 2}, {2, 1, 0, 3}},
      {"onto an empty cell", {0, 1, 2, 3}, 0, {KeyLeft}, {0, 1, 2, 2}, {1, 2, 0, 3}},
      {"onto its own cell", {0, 1, 2, 3}, 1, {}, {1, 1, 2, 2}, {1, 2, 0, 3}},
      {"up from row 0 wraps", {0, 1, 2, 3}, 2, {KeyUp}, {1, 1, 2, 2}, {1, 2, 3, 0}},
      {"left from column 0 wraps", {0, 1, 2, 3}, 0, {KeyLeft, KeyLeft}, {3, 1, 2, 2}, {1, 2, 0, 3}},
      {"right and down wrap", {0, 1, 2, 3}, 3, {KeyRight, KeyRight, KeyDown}, {1, 1, 2, 0}, {1, 2, 0, 0}},
      {"onto an empty slot's cell", {0, 1, 2, -1}, 2, {KeyUp}, {1, 1, 2, 2}, {1, 2, 3, 0}},
      {"onto slot 0's cell", {0, 1, 2, 3}, 1, {KeyUp}, {1, 1, 2, 2}, {2, 1, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMenusForTest();
    // Puts the starting cells back, since the previous case moved them. It also refills the party,
    // so the case's own slots have to be written after it.
    NewGame(GameState);
    for (int32_t i = 0; i < 4; ++i) GameState.PartySlots[i] = c.party[i];
    CFormationMenu* menu = OpenFormation();
    menu->Cursor = c.slot;
    SoundEffectLog sounds;
    Frame(KeyDecide);
    EXPECT_TRUE(menu->Moving);
    // The log is built after the menu is open, so it starts with the decide that picks the member
    // up; one 0 follows per arrow and a last 1 for putting down.
    Sounds expected{1};
    for (int key : c.keys) {
      Frame(key);
      Frame();  // a key pressed again the frame after it counts from 1 again
      expected.push_back(0);
    }
    Frame(KeyDecide);
    expected.push_back(1);
    EXPECT_FALSE(menu->Moving);
    EXPECT_EQ(sounds.Take(), expected);
    // All four slots are compared because an empty slot keeps a cell and takes part in the swap:
    // slot 2 moving up from (2, 0) wraps to (2, 3), and empty slot 3 receives (2, 0).
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(GameState.FormationColumn[i], c.columns[i]) << "slot " << i;
      EXPECT_EQ(GameState.FormationRow[i], c.rows[i]) << "slot " << i;
    }
  }
}

TEST_F(PartyMenus, FormationKeysCancelAndPointer) {
  CFormationMenu* menu = OpenFormation();
  for (int32_t i = 0; i < 4; ++i) {
    // Opening the menu sends the four active panels to a column at the left edge, 100 pixels
    // apart: slot 2 goes to y 240.
    EXPECT_EQ(MemberPanels[i].TargetX, 0) << i;
    EXPECT_EQ(MemberPanels[i].TargetY, 40 + 100 * i) << i;
  }
  menu->Cursor = 1;
  Frame();
  // The pointer follows the panel's present position, not its target, so it stays beside a panel
  // that is still sliding.
  EXPECT_EQ(PointerCursor::TargetX, static_cast<int32_t>(MemberPanels[1].X));
  EXPECT_EQ(PointerCursor::TargetY, static_cast<int32_t>(MemberPanels[1].Y) + 60);

  // The menu key shows the status of the party slot under the cursor.
  Frame(KeyMenu);
  // The recorder counts the formation menu itself as call 0, so the status menu is call 1.
  ASSERT_EQ(OpenMenuCalls().size(), 2u);
  EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::StatusMenu);
  EXPECT_EQ(OpenMenuCalls()[1].parameter, 1);
  EXPECT_EQ(OpenMenuCalls()[1].parent, menu);
  // Close only starts the closing; the frame after it lets the formation menu take the input back
  // before the next key.
  menu->Child->Close();
  Frame();

  SoundEffectLog sounds;
  Frame(KeyDecide);  // slot 1 at (1, 2)
  Frame(KeyRight);
  // The pointer is read after an extra frame without a key, so it has had a further update since
  // the target moved.
  Frame();
  EXPECT_EQ(menu->TargetColumn, 2);
  EXPECT_EQ(menu->TargetRow, 2);
  // Grid cells are 64 pixels wide and the pointer aims at a cell's middle: column 2 gives 320 +
  // 128 + 32 = 480, row 2 gives 80 + 128 + 32 = 240.
  EXPECT_EQ(PointerCursor::TargetX, 320 + 64 * 2 + 32);
  EXPECT_EQ(PointerCursor::TargetY, 80 + 64 * 2 + 32);
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), (Sounds{1, 0, 2}));
  EXPECT_FALSE(menu->Moving);
  EXPECT_EQ(menu->State, 0) << "cancel puts the member back, the menu stays";
  EXPECT_EQ(GameState.FormationColumn[1], 1);
  EXPECT_EQ(GameState.FormationRow[1], 2);

  // Gives the 19 panels different homes and then sends the first four elsewhere, so the check
  // below can tell a panel that was sent home from one left at its menu position.
  for (int32_t i = 0; i < 19; ++i) MemberPanels[i].SetHome(10 * i, 5 * i);
  for (int32_t i = 0; i < 4; ++i) MemberPanels[i].MoveTo(0, 40 + 100 * i);
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), Sounds{2});
  // State 0 is a running menu and 1 a closing one. The first cancel ended just the move; this one,
  // with nothing being moved, closes the menu.
  EXPECT_EQ(menu->State, 1);
  for (int32_t i = 0; i < 19; ++i) {
    EXPECT_EQ(MemberPanels[i].TargetX, 10 * i) << "every panel goes home";
    EXPECT_EQ(MemberPanels[i].TargetY, 5 * i);
  }
}

// ------------------------------------------------------------ member change

TEST_F(PartyMenus, FixedSlotsAreSkippedAndStandFurtherLeft) {
  ChapterScope chapter({0, 1, -1, -1}, {});
  // Fills the panels with a wrong position, character and dimming, so the checks below pass only
  // if opening the menu sets them up again.
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.Setup(500, 500, 9, true);
  CChangeMemberMenu* menu = OpenChange();
  EXPECT_EQ(menu->Cursor, 2);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(MemberPanels[i].CharacterId, i) << "set up for the party";
    EXPECT_FALSE(MemberPanels[i].Reserve) << "bright";
    EXPECT_EQ(MemberPanels[i].OpenState, 0) << "opening";
  }
  // Slots 0 and 1 are fixed by the chapter and stand 80 pixels further left; the free slots stay
  // at x 0.
  const int32_t expected_x[4] = {-80, -80, 0, 0};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(MemberPanels[i].TargetX, expected_x[i]) << i;
    EXPECT_EQ(MemberPanels[i].TargetY, 40 + 100 * i) << i;
  }
  SoundEffectLog sounds;
  const struct {
    int key;
    int32_t to;
  } steps[] = {{KeyDown, 3}, {KeyDown, 2}, {KeyUp, 3}, {KeyUp, 2}};
  // With two free slots the cursor alternates between 2 and 3 in both directions and does not stop
  // on 0 or 1.
  for (const auto& step : steps) {
    Frame(step.key);
    Frame();
    EXPECT_EQ(menu->Cursor, step.to);
  }
  EXPECT_EQ(sounds.Take(), (Sounds{0, 0, 0, 0}));
}

TEST_F(PartyMenus, AChapterThatFixesEverySlotRefusesTheMenu) {
  ChapterScope chapter({0, 1, 2, -2}, {});  // -2 keeps a slot for a joiner: not free either
  SoundEffectLog sounds;
  CChangeMemberMenu* menu = OpenChange();
  EXPECT_EQ(sounds.Take(), (Sounds{1, 4})) << "OpenMenu's own sound, then the refusal";
  EXPECT_EQ(menu->State, 1) << "closing at once";
  // Enough frames for the closing to run out, after which the menu is gone from the chain.
  for (int i = 0; i < 14; ++i) Frame();
  EXPECT_EQ(MenuRoot->Child, nullptr);
}

TEST_F(PartyMenus, WithoutAReserveTheWheelHoldsOnlyTheEmptyEntry) {
  CChangeMemberMenu* menu = OpenChange();
  EXPECT_EQ(menu->EntryCount, 1);
  EXPECT_EQ(menu->WheelIndex, 0);
  // Entry 0 of the wheel is the empty entry and the reserve begins at entry 1. With no reserve,
  // WheelIndex stays at 0 instead of starting on 1.
  EXPECT_EQ(menu->ReserveIds[0], -1);
  EXPECT_EQ(menu->ReservePanels[0].CharacterId, -1);
  EXPECT_TRUE(menu->ReservePanels[0].Visible) << "the empty panel shows";
  Frame(KeyDecide);
  EXPECT_EQ(menu->ChosenSlot, 0);
  EXPECT_EQ(menu->Cursor, 0);
}

TEST_F(PartyMenus, AChangeSendsTheOldMemberToTheFrontOfTheReserve) {
  JoinReserve({4, 5, 6, 7, 8});
  CChangeMemberMenu* menu = OpenChange();
  // Five reserve members plus the empty entry. Entry k shows party slot k + 3, so entry 1 is
  // character 4 in slot 4.
  ASSERT_EQ(menu->EntryCount, 6);
  EXPECT_EQ(menu->WheelIndex, 1);
  EXPECT_EQ(menu->Cursor, 0);
  SoundEffectLog sounds;
  Frame(KeyDecide);
  EXPECT_EQ(menu->ChosenSlot, 0);
  EXPECT_EQ(menu->Cursor, 1) << "the wheel opens on its kept entry";
  EXPECT_EQ(PointerCursor::Counter, 0);
  Frame(KeyDown);
  Frame();
  // While a slot is chosen, Cursor counts wheel entries instead of party slots, and WheelIndex
  // follows it.
  EXPECT_EQ(menu->Cursor, 2);
  EXPECT_EQ(menu->WheelIndex, 2);
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), (Sounds{1, 0, 1}));
  const std::vector<int32_t> slots(GameState.PartySlots, GameState.PartySlots + 10);
  // Character 5 leaves slot 5 for slot 0, and character 0 enters at slot 4. Character 4 moves back
  // to slot 5, while 6, 7 and 8 keep their places, so the reserve stays at five.
  EXPECT_EQ(slots, (std::vector<int32_t>{5, 1, 2, 3, 0, 4, 6, 7, 8, -1}));
  EXPECT_EQ(menu->ChosenSlot, -1);
  EXPECT_EQ(menu->Cursor, 0) << "back on the changed slot";
  EXPECT_EQ(MemberPanels[0].CharacterId, 5);
  EXPECT_EQ(menu->EntryCount, 6);
  EXPECT_EQ(menu->ReserveIds[1], 0) << "the old member heads the wheel";
  EXPECT_EQ(menu->WheelIndex, 1);
  // Character 0 in the reserve has its status too.
  Frame(KeyDecide);
  Frame(KeyMenu);
  ASSERT_EQ(OpenMenuCalls().size(), 2u);
  EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::StatusMenu);
  // A reserve member is passed as 28 plus its party slot. Character 0 now sits in slot 4, hence 28
  // + 4 = 32.
  EXPECT_EQ(OpenMenuCalls()[1].parameter, 32);
  menu->Child->Close();
  Frame();
  Frame(KeyCancel);
  // Empties the log of the sounds from the status visit, so the next check covers just decide and
  // cancel.
  sounds.Take();

  // Cancel on the wheel goes back to the slot, nothing changed.
  Frame(KeyDecide);
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), (Sounds{1, 2}));
  EXPECT_EQ(menu->ChosenSlot, -1);
  EXPECT_EQ(menu->Cursor, 0);
  EXPECT_EQ(GameState.PartySlots[0], 5);
}

TEST_F(PartyMenus, TheWheelKeepsItsSelectedPanelInFront) {
  JoinReserve({4, 5, 6});
  CChangeMemberMenu* menu = OpenChange();
  Frame(KeyDecide);
  Frame();
  // Entry 1 in front at (320, 180), the others on the circle around (720, 180).
  const int32_t expected[4][2] = {{332, 81}, {320, 180}, {332, 278}, {368, 371}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(menu->ReservePanels[i].TargetX, expected[i][0]) << i;
    EXPECT_EQ(menu->ReservePanels[i].TargetY, expected[i][1]) << i;
  }
  EXPECT_EQ(PointerCursor::TargetX, static_cast<int32_t>(menu->ReservePanels[1].X));
  EXPECT_EQ(PointerCursor::TargetY, static_cast<int32_t>(menu->ReservePanels[1].Y) + 60);
  // Up from the first entry wraps to the last.
  Frame(KeyUp);
  Frame();
  Frame(KeyUp);
  EXPECT_EQ(menu->Cursor, 3);
}

// Every reserve slot filled: the empty entry and fifteen members, all
// reachable and all joinable.
TEST_F(PartyMenus, AFullReserveFillsSixteenEntries) {
  for (int32_t c = 0; c < 15; ++c) GameState.Joined[c] = 1;
  // With the active slots emptied, NormalizeParty puts the fifteen joined characters into the
  // reserve, slots 4 to 18, rather than back into slots 0 to 3.
  for (int32_t slot = 0; slot < 4; ++slot) GameState.PartySlots[slot] = -1;
  NormalizeParty(GameState);
  ASSERT_EQ(GameState.PartySlots[18], 14);
  CChangeMemberMenu* menu = OpenChange();
  ASSERT_EQ(menu->EntryCount, 16);
  for (int32_t k = 1; k < 16; ++k) {
    EXPECT_EQ(menu->ReserveIds[k], k - 1) << k;
    EXPECT_TRUE(menu->CanJoin[k]) << k;
    EXPECT_EQ(menu->ReservePanels[k].CharacterId, k - 1) << k;
  }
  Frame(KeyDecide);
  Frame(KeyUp);
  Frame();
  Frame(KeyUp);  // entry 1, then 0, then the last
  EXPECT_EQ(menu->Cursor, 15);
  SoundEffectLog sounds;
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), Sounds{1});
  EXPECT_EQ(GameState.PartySlots[0], 14);
  // Slot 0 was empty, so nobody returns to the reserve in exchange and the wheel loses one entry,
  // from 16 to 15.
  EXPECT_EQ(menu->EntryCount, 15);
}

TEST_F(PartyMenus, ABarredCharacterCannotJoin) {
  JoinReserve({4, 5, 6});
  // Barred holds character ids, not slots: 5 blocks wheel entry 2, since entries 1 to 3 show
  // characters 4, 5 and 6.
  ChapterScope chapter({-1, -1, -1, -1}, {5});
  CChangeMemberMenu* menu = OpenChange();
  EXPECT_TRUE(menu->CanJoin[1]);
  EXPECT_FALSE(menu->CanJoin[2]) << "character 5";
  EXPECT_TRUE(menu->CanJoin[3]);
  Frame(KeyDecide);
  menu->Cursor = 2;
  SoundEffectLog sounds;
  Frame(KeyDecide);
  // Sound 4 is the refusal. The party stays as it was and the wheel stays open, so another entry
  // can be chosen at once.
  EXPECT_EQ(sounds.Take(), Sounds{4});
  EXPECT_EQ(PointerCursor::Counter, 0);
  EXPECT_EQ(GameState.PartySlots[0], 0);
  EXPECT_EQ(GameState.PartySlots[5], 5);
  EXPECT_EQ(menu->ChosenSlot, 0) << "still choosing on the wheel";
}

// The empty entry takes a member out of the active party, but never the last one.
TEST_F(PartyMenus, TheEmptyEntryBenchesAMemberButNotTheLast) {
  JoinReserve({4});
  CChangeMemberMenu* menu = OpenChange();
  EXPECT_TRUE(menu->CanJoin[0]);
  menu->Cursor = 3;
  Frame(KeyDecide);
  menu->Cursor = 0;
  SoundEffectLog sounds;
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), Sounds{1});
  // Slot 3 stays empty rather than being closed up, and character 3 goes to the front of the
  // reserve, pushing character 4 from slot 4 to slot 5.
  EXPECT_EQ(GameState.PartySlots[3], -1);
  EXPECT_EQ(GameState.PartySlots[4], 3);
  EXPECT_EQ(GameState.PartySlots[5], 4);
  EXPECT_EQ(MemberPanels[3].CharacterId, -1);

  // A short party fills its empty slot from the wheel; nobody goes back.
  Frame(KeyDecide);
  menu->Cursor = 2;  // character 4
  Frame(KeyDecide);
  EXPECT_EQ(GameState.PartySlots[3], 4);
  EXPECT_EQ(GameState.PartySlots[4], 3);
  EXPECT_EQ(GameState.PartySlots[5], -1);

  // Character 0 counts as a member like any other.
  ResetMenusForTest();
  GameState.PartySlots[1] = GameState.PartySlots[2] = -1;
  GameState.PartySlots[3] = 3;
  EXPECT_TRUE(OpenChange()->CanJoin[0]) << "characters 0 and 3";

  ResetMenusForTest();
  // Leaves character 0 as the sole active member, which turns the empty entry from allowed to
  // refused.
  for (int32_t slot = 1; slot < 4; ++slot) GameState.PartySlots[slot] = -1;
  menu = OpenChange();
  EXPECT_FALSE(menu->CanJoin[0]) << "one member left";
  Frame(KeyDecide);
  menu->Cursor = 0;
  Frame(KeyDecide);
  // Everything since the last Take: two decides for the refill, the opening sounds of the two
  // menus opened since, the decide on slot 0, and the refusal.
  EXPECT_EQ(sounds.Take(), (Sounds{1, 1, 1, 1, 1, 4}));
  EXPECT_EQ(GameState.PartySlots[0], 0);
}

TEST_F(PartyMenus, TheMenuKeyShowsTheStatusOfSlotOrReserveMember) {
  JoinReserve({4, 5, 6});
  CChangeMemberMenu* menu = OpenChange();
  menu->Cursor = 2;
  Frame(KeyMenu);
  ASSERT_EQ(OpenMenuCalls().size(), 2u);
  EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::StatusMenu);
  EXPECT_EQ(OpenMenuCalls()[1].parameter, 2);
  menu->Child->Close();
  Frame();
  Frame(KeyDecide);
  menu->Cursor = 2;  // character 5 in party slot 5
  Frame(KeyMenu);
  ASSERT_EQ(OpenMenuCalls().size(), 3u);
  EXPECT_EQ(OpenMenuCalls()[2].parameter, 28 + 5) << "the reserve's second member";
  LastMenuOf(menu)->Close();  // the first status screen may still be closing before it
  Frame();
  // Entry 0 stands for no character, so the menu key opens nothing and the call count stays at 3.
  menu->Cursor = 0;
  Frame(KeyMenu);
  EXPECT_EQ(OpenMenuCalls().size(), 3u) << "the empty entry has no status";
}

// Closing empties the free-space skills the new party no longer backs.
TEST_F(PartyMenus, ClosingDropsFreeSpaceSkillsNobodyBacks) {
  // The table is installed by address; being static, it keeps its contents between runs and is
  // therefore refilled with -1 first.
  static BoardSkillRows table;
  for (auto& character : table)
    for (auto& month : character)
      for (int32_t& skill : month) skill = -1;
  table[1][0][7] = 50;  // character 1's month-0 special
  InstallBoardSkillTable(&table);
  NewGame(GameState);
  GameState.CurrentMonth = -1;
  // Fills a cell on character 1's board, so that character 1 backs skill 50 until it leaves the
  // party. Character 0 merely holds a copy of it in a free-space slot.
  GameState.Characters[1].BirthstoneBoard[0][5] = 8;
  CPlayerData& m = GameState.Characters[0];
  for (int32_t space : {252, 273, 401}) m.AddAbility(space);
  m.FreeSpaceSkills[0] = 50;
  JoinReserve({4});
  CChangeMemberMenu* menu = OpenChange();
  // Lets the panels finish opening. OpenState rises to 12 while a panel opens and goes beyond 12
  // while it closes, which is what the checks at the end look for.
  for (int i = 0; i < 12; ++i) Frame();
  menu->Cursor = 1;
  Frame(KeyDecide);
  Frame(KeyDecide);  // character 4 replaces character 1
  EXPECT_EQ(GameState.PartySlots[1], 4);
  EXPECT_EQ(m.FreeSpaceSkills[0], 50) << "only on closing";
  SoundEffectLog sounds;
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), Sounds{2});
  EXPECT_EQ(menu->State, 1);
  EXPECT_EQ(m.FreeSpaceSkills[0], -1);
  EXPECT_GT(MemberPanels[0].OpenState, 12) << "its own panels close with it";
  EXPECT_GT(menu->ReservePanels[1].OpenState, 12);
  // Takes this test's table out again, so later tests do not read their board skills from it.
  InstallBoardSkillTable(nullptr);
}

// Opened by a menu that set the panels up, the menu neither sets them up
// nor closes them.
TEST_F(PartyMenus, PanelsOfTheOpenerStayOpen) {
  // Character 9 serves as a marker: if the menu set the panels up itself, it would be replaced by
  // the party member.
  for (int32_t i = 0; i < 4; ++i) MemberPanels[i].Setup(0, 0, 9, true);
  CChangeMemberMenu* menu = OpenChange(CChangeMemberMenu::kPanelsSetUp);
  EXPECT_FALSE(menu->OwnsPanels);
  EXPECT_EQ(MemberPanels[0].CharacterId, 9);
  // The menu still moves panels it does not own: slot 2 goes to 40 + 200 = 240.
  EXPECT_EQ(MemberPanels[2].TargetY, 240);
  Frame(KeyCancel);
  EXPECT_LE(MemberPanels[0].OpenState, 12);
}

// ----------------------------------------------------------------- drawing

class PartyMenuDrawing : public GoldenDrawFixture {
 protected:
  // Writes placeholder pictures before any menu is opened, because the formation menu loads its
  // figures from these files. The base fixture is set up first and torn down last.
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ResetMenusForTest();
    ResetInput();
    GameState = {};
    NewGame(GameState);
    GameState.CurrentMonth = -1;
    std::filesystem::create_directories("data/battlecharacter");
    for (int32_t c = 0; c < 4; ++c) {
      char name[64];
      std::snprintf(name, sizeof name, "data\\battlecharacter\\battlecharacter%03d", c);
      // The colour varies with the character number, so the four sheets differ from one another.
      ASSERT_TRUE(datagen::WriteBmpFile(
          name, datagen::EncodeBmp24(datagen::PlaceholderPicture(512, 512, 0xFF0000FF + c, 0xFF00FF00))));
    }
    // The weapon sheets, so that the figures draw their weapons too.
    for (int32_t sheet = 0; sheet < 20; ++sheet) {
      char name[64];
      std::snprintf(name, sizeof name, "data\\battlecharacter\\weapon%02d", sheet);
      ASSERT_TRUE(datagen::WriteBmpFile(
          name, datagen::EncodeBmp24(datagen::PlaceholderPicture(256, 256, 0xFFFF0000, 0xFF00FF00 + sheet))));
    }
  }
  void TearDown() override {
    ResetMenusForTest();
    ForgetMemberPanels();
    GameState = {};
    GoldenDrawFixture::TearDown();
  }
};

TEST_F(PartyMenuDrawing, TheGridItsArrowAndTheFiguresByRow) {
  auto* menu = static_cast<CFormationMenu*>(OpenMenu(MenuType::FormationMenu, MenuRoot, 0));
  // Hides the member panels so that the recorded draws are those of the grid, the arrow and the
  // figures.
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.Visible = false;
  for (CPlayerCharacter& figure : menu->Figures) ASSERT_NE(figure.Image.GetTexture(), host::kNoTexture);
  ASSERT_NE(menu->Figures[0].WeaponImage.GetTexture(), host::kNoTexture) << "slot 0 holds a weapon";
  auto grid = [] {
    std::vector<Expected> golden{FrameAt(320, 80, 320, 320, 0xFFFFFFFF)};
    // Five lines each way, 64 pixels apart, bound four cells; 4 * 64 plus the 2-pixel line width
    // gives the length of 258.
    for (int i = 0; i < 5; ++i) golden.push_back(FillAt(352 + 64 * i, 112, 2, 258, 0xFF808040));
    for (int i = 0; i < 5; ++i) golden.push_back(FillAt(352, 112 + 64 * i, 258, 2, 0xFF808040));
    return golden;
  };
  menu->GridWindow.OpenState = 6;
  // Drops what was recorded before, so the next TakeDraws returns this one Draw call alone.
  TakeDraws();
  menu->Draw();
  const auto opening = TakeDraws();
  menu->GridWindow.OpenState = 12;
  TakeDraws();
  menu->Draw();
  auto golden = grid();
  golden.push_back(PartBy([] {
    // The third and fourth corners coincide, so the quad is a triangle with its tip at the left,
    // (300, 240).
    FillQuad(300, 240, 340, 160, 340, 320, 340, 320, 0x80FF4000, 0x80FF4000, 0x80FF4000, 0x80FF4000);
  }));
  // Rows 0, 1, 2, 3: slots 2, 0, 1, 3; slot 0 under the cursor on its lit cell.
  CPlayerCharacter* f = menu->Figures;
  // A figure stands at 320 + 64 * column, 64 + 64 * row; slot 2 at (2, 0) gives (448, 64). Drawing
  // by row lets the lower figures overlap those above them.
  golden.push_back(PartBy([f] { f[2].DrawAt(320 + 128, 80 - 16, 0xFFFFFFFF, 1); }));
  // The lit cell fits between the grid lines: column 1 starts with a line at x 416, 2 pixels wide,
  // so the fill runs from 418 for 62 pixels up to the next line at 480.
  golden.push_back(FillAt(320 + 16 + 64 + 18, 80 + 16 + 64 + 18, 62, 62, 0x8080FFB0));
  golden.push_back(PartBy([f] { f[0].DrawAt(320 + 64, 80 + 64 - 16, 0xFFFFFFFF, 1); }));
  golden.push_back(PartBy([f] { f[1].DrawAt(320 + 64, 80 + 128 - 16, 0xFFFFFFFF, 1); }));
  golden.push_back(PartBy([f] { f[3].DrawAt(320 + 128, 80 + 192 - 16, 0xFFFFFFFF, 1); }));
  ExpectDrawn(golden);
  EXPECT_LT(opening.size(), Replay(golden).size()) << "no arrow nor figures while it opens";

  // Moving slot 0 to (3, 0): dimmed in place, then bright at the target and
  // once more in flat additive blue.
  menu->Moving = true;
  menu->TargetColumn = 3;
  menu->TargetRow = 0;
  TakeDraws();
  menu->Draw();
  golden = grid();
  golden.push_back(PartBy([] {
    FillQuad(300, 240, 340, 160, 340, 320, 340, 320, 0x80FF4000, 0x80FF4000, 0x80FF4000, 0x80FF4000);
  }));
  golden.push_back(PartBy([f] { f[2].DrawAt(448, 64, 0xFFFFFFFF, 1); }));
  golden.push_back(PartBy([f] { f[0].DrawAt(384, 128, 0x80FFFFFF, 1); }));
  golden.push_back(PartBy([f] { f[1].DrawAt(384, 192, 0xFFFFFFFF, 1); }));
  golden.push_back(PartBy([f] { f[3].DrawAt(448, 256, 0xFFFFFFFF, 1); }));
  golden.push_back(PartBy([f] {
    // The carried figure is drawn last, over the others, and 16 pixels higher than a standing one:
    // row 0 gives y 48 instead of 64. No cell is lit during the move.
    f[0].DrawAt(320 + 192, 80 - 32, 0xFFFFFFFF, 1);
    SetBlendMode(5);
    f[0].DrawAt(320 + 192, 80 - 32, 0xFF000080, 1);
    // Blending goes back to mode 0, or the draws that follow would be additive too.
    SetBlendMode(0);
  }));
  ExpectDrawn(golden);
}

TEST_F(PartyMenuDrawing, FixedSlotsAndBarredMembersCarryTheirBands) {
  GameState.Joined[4] = GameState.Joined[5] = 1;
  NormalizeParty(GameState);
  // Slot 0 is fixed, so the cursor starts on slot 1, and barred character 5 is wheel entry 2. Both
  // rules must stand before the menu opens.
  ChapterScope chapter({0, -1, -1, -1}, {5});
  auto* menu = static_cast<CChangeMemberMenu*>(OpenMenu(MenuType::ChangeMemberMenu, MenuRoot, 0));
  // Skips the opening so that the panels are drawn in full on the first Draw.
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.FinishOpening();
  for (CCharaDataWindowMenu& panel : menu->ReservePanels) panel.FinishOpening();
  TakeDraws();
  menu->Draw();
  auto band = [](CCharaDataWindowMenu* panel, const char* text) {
    // The band is drawn right after its own panel and before the next one, so it lies over that
    // panel; the expected list keeps this order.
    return PartBy([panel, text] {
      FillWindowRect(panel, -20, 15, 320, 40, 0x80FF8080);
      DrawWindowText(panel, text, 0, 0, 24, 0xFFFF0000, TextRight);
    });
  };
  std::vector<Expected> golden;
  for (int32_t i = 0; i < 4; ++i) {
    golden.push_back(PartBy([i] { MemberPanels[i].DrawStatus(i == 1); }));
    if (i == 0) golden.push_back(band(&MemberPanels[0], "変更不可！"));
  }
  CCharaDataWindowMenu* wheel = menu->ReservePanels;
  golden.push_back(PartBy([wheel] { wheel[0].DrawStatus(false); }));
  golden.push_back(PartBy([wheel] { wheel[1].DrawStatus(false); }));
  golden.push_back(PartBy([wheel] { wheel[2].DrawStatus(false); }));
  golden.push_back(band(&wheel[2], "参加不可！"));
  ExpectDrawn(golden);

  // On the wheel the chosen slot stays marked and the wheel's entry is lit.
  menu->ChosenSlot = 2;
  menu->Cursor = 1;
  TakeDraws();
  menu->Draw();
  golden.clear();
  for (int32_t i = 0; i < 4; ++i) {
    golden.push_back(PartBy([i] { MemberPanels[i].DrawStatus(i == 2); }));
    if (i == 0) golden.push_back(band(&MemberPanels[0], "変更不可！"));
  }
  golden.push_back(PartBy([wheel] { wheel[0].DrawStatus(false); }));
  golden.push_back(PartBy([wheel] { wheel[1].DrawStatus(true); }));
  golden.push_back(PartBy([wheel] { wheel[2].DrawStatus(false); }));
  golden.push_back(band(&wheel[2], "参加不可！"));
  ExpectDrawn(golden);
}

}  // namespace
