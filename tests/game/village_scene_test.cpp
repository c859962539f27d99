/*
 * Plays the village scene without a running game loop: each test sets up the global GameState,
 * calls InitVillage, sends key presses through UpdateVillage and then reads back what the scene
 * left in other globals. Those results are the place list and its sub-lists, the destination
 * waiting in SceneChangeFade, and the menu calls kept by the recorder. Because this state is
 * global, the fixture resets it around each test. A separate test at the end checks that the
 * diary's chapter lookup agrees with the chapter rows used by the village.
 */
#include "game/village_scene.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/month_data.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/menu_recorder.h"
#include "support/shell_log.h"
#include "ui/menu_service.h"
#include "ui/pointer_cursor.h"
#include "ui/window_sources.h"

namespace {

class Village : public ::testing::Test {
 protected:
  // The record is emptied before NewGame fills it, and the month is set last so that it overrides
  // whatever NewGame chose. VillageCursor needs its own reset because it is kept outside both
  // GameState and the scene.
  void SetUp() override {
    InstallDatabaseLinks();
    ResetSceneTrace();
    ResetGameFrame();
    ResetMenusForTest();
    ResetInput();
    SeedRandom(5);
    GameState = {};
    NewGame(GameState);
    GameState.CurrentMonth = 0;
    VillageCursor = 0;
    BGMRestartCountdown = 0;
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    GameState = {};
  }

  // PlaceRows holds indexes into VillagePlaceTable, not ids, so each row is looked up there before
  // comparing.
  static std::vector<int32_t> PlaceIds() {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < VillageScene.PlaceRowCount; ++i) ids.push_back(VillagePlaceTable[VillageScene.PlaceRows[i]].Id);
    return ids;
  }

  static int32_t RowOf(int32_t id) {
    for (int32_t i = 0; i < VillageScene.PlaceRowCount; ++i) {
      if (VillagePlaceTable[VillageScene.PlaceRows[i]].Id == id) return i;
    }
    return -1;
  }

  // The counter stands at 1 for a single update and is then cleared, so pressing the same key
  // twice counts as two presses rather than one held key.
  static void Press(int key) {
    GameSystem.VirtualKeyCounters[key] = 1;
    UpdateVillage();
    GameSystem.VirtualKeyCounters[key] = 0;
  }

  // Looks the row up by id because rows shift as places open. A failed ASSERT leaves only this
  // helper; the calling test carries on.
  static void ChoosePlace(int32_t id) {
    ASSERT_GE(RowOf(id), 0) << id;
    VillageScene.PlaceList.SetCursor(RowOf(id));
    Press(KeyDecide);
  }
};

TEST_F(Village, FirstChapterListsOnlyWhatIsOpen) {
  InitVillage();
  EXPECT_EQ(PlaceIds(), (std::vector<int32_t>{0, 9, 2, 3, 8}));
  EXPECT_EQ(GameState.StorehouseReachable, 1);
  EXPECT_EQ(GameState.CurrentBGM, 2);
  EXPECT_EQ(MapTitle, "フィーレス村");

  GameState.CurrentMonth = 3;
  GameState.Month = 4;
  for (int32_t& open : GameState.ShopOK) open = 1;
  // ShopNewGoods is indexed by place id minus one: index 3 marks place 4, which is row 6 of the
  // list below.
  GameState.ShopNewGoods[3] = 1;
  InitVillage();
  EXPECT_EQ(PlaceIds(), (std::vector<int32_t>{0, 9, 10, 1, 2, 3, 4, 5, 6, 8}));
  EXPECT_EQ(VillageScene.PlaceList.RowValues[RowOf(4)], 1);  // the general store has news
  EXPECT_EQ(VillageScene.PlaceList.RowValues[RowOf(6)], 0);
}

// The ability is given after InitVillage, so row 11 can only come from UpdateVillage rebuilding
// the list.
TEST_F(Village, ResetRowAppearsBeforeTheDiaryOnTheNextFrame) {
  InitVillage();
  GameState.Characters[5].AddAbility(315);
  GameState.Joined[5] = 1;  // joined, in no active slot
  UpdateVillage();
  EXPECT_EQ(PlaceIds(), (std::vector<int32_t>{0, 9, 2, 3, 11, 8}));
  ChoosePlace(11);
  ASSERT_EQ(OpenMenuCalls().size(), 1u);
  EXPECT_EQ(OpenMenuCalls()[0].type, MenuType::RemoveBirthStoneMenu);
}

TEST_F(Village, PlacesLeadToTheirShopsAndMenus) {
  for (int32_t& open : GameState.ShopOK) open = 1;
  GameState.ShopNewGoods[0] = 1;
  GameState.ShopNewGoods[4] = 1;
  InitVillage();
  ChoosePlace(1);
  // A reference, so the later checks see each new choice replace the pending destination.
  const PendingDestinationRecord& d = SceneChangeFade.Destination;
  EXPECT_EQ(d.Map, 51);
  EXPECT_EQ(d.X, 3);
  EXPECT_EQ(d.Y, 5);
  EXPECT_EQ(d.Z, 2);
  EXPECT_EQ(d.Dir, 1);
  EXPECT_EQ(GameState.ShopNewGoods[0], 0);
  EXPECT_EQ(PointerCursor::TargetX, 640);
  ChoosePlace(5);
  EXPECT_EQ(d.Map, 50);
  EXPECT_EQ(GameState.ShopNewGoods[4], 1);  // the flea market keeps its mark
  ChoosePlace(6);
  EXPECT_EQ(d.Map, 55);
  EXPECT_EQ(d.Dir, 3);

  // The place row and the menu key both lead to the start menu, hence two recorded calls of the
  // same type.
  ChoosePlace(9);
  Press(KeyMenu);
  ASSERT_EQ(OpenMenuCalls().size(), 2u);
  EXPECT_EQ(OpenMenuCalls()[0].type, MenuType::StartMenu);
  EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::StartMenu);
}

TEST_F(Village, DiaryEntriesOpenTheDiaryAndTheTitleQuestion) {
  InitVillage();
  struct Case {
    int32_t row;
    MenuType menu;
    int32_t parameter;
  } cases[] = {{0, MenuType::DiaryMenu, 0}, {1, MenuType::DiaryMenu, 1}, {2, MenuType::ExitYesNo, 0}};
  for (const Case& c : cases) {
    // Clears the recorder so that each round expects exactly one call; the cancel at the end of
    // the round closes the sub-list so the next ChoosePlace reaches the place list again.
    ResetMenusForTest();
    ChoosePlace(8);
    ASSERT_TRUE(VillageListOpen(VillageScene.SecondList));
    VillageScene.SecondList.SetCursor(c.row);
    Press(KeyDecide);
    ASSERT_EQ(OpenMenuCalls().size(), 1u) << c.row;
    EXPECT_EQ(OpenMenuCalls()[0].type, c.menu);
    EXPECT_EQ(OpenMenuCalls()[0].parameter, c.parameter);
    Press(KeyCancel);
    EXPECT_FALSE(VillageListOpen(VillageScene.SecondList));
  }
  // With no sub-list open, cancel does nothing.
  Press(KeyCancel);
  EXPECT_FALSE(VillageListOpen(VillageScene.StartList));
  EXPECT_TRUE(VillageScene.PlaceList.Visible);
}

TEST_F(Village, ChapterListFollowsTheDifficultyAndStartsChapters) {
  GameState.Month = 3;
  GameState.CurrentMonth = 1;
  GameState.Difficulty = 1;
  GameState.Shortcut = {20, 1, 1, 0, 0, 5};
  InitVillage();
  ChoosePlace(0);
  CListWindow& list = VillageScene.SecondList;
  ASSERT_EQ(list.Count, 3);
  EXPECT_EQ(list.Rows[0]->Value, 18);  // Hard's first chapter row
  EXPECT_EQ(list.Rows[2]->Value, 3);
  EXPECT_EQ(list.Cursor, 1);  // the chapter in progress

  // Damaged after InitVillage, so the zero expected below has to come from starting the chapter.
  GameState.Characters[0].Damage = 10;
  list.SetCursor(2);
  Press(KeyDecide);
  const CMonthData& chapter = DestinationTable[3];
  EXPECT_EQ(SceneChangeFade.Destination.Map, chapter.StartMap);
  EXPECT_EQ(SceneChangeFade.Destination.Dir, 0);
  // The chapter number is the chosen row's Value, 3, not its position in the list, 2.
  EXPECT_EQ(GameState.CurrentMonth, 3);
  EXPECT_EQ(GameState.PreviousMonth, 1);
  EXPECT_EQ(GameState.Shortcut.Map, -1);  // another chapter forgets the shortcut
  EXPECT_EQ(GameState.Characters[0].Damage, 0);
  EXPECT_EQ(GameState.StorehouseReachable, 0);
  // Swapping with 1 - member turns 0 into 1 and 1 into 0 and leaves other members alone; a
  // negative entry is expected as -1.
  for (int32_t slot = 0; slot < 4; ++slot) {
    int32_t member = chapter.ChapterParty[slot];
    if (member == 0 || member == 1) member = 1 - member;  // Hard trades the first two
    EXPECT_EQ(GameState.PartySlots[slot], member < 0 ? -1 : member) << slot;  // kept places normalised away
  }
}

TEST_F(Village, ChapterInProgressRestartsOrTakesTheShortcut) {
  GameState.Month = 3;
  GameState.CurrentMonth = 2;
  // The fields run map, x, y, z, direction, music: the checks at the end find 77, 4, 2 and 13
  // again.
  GameState.Shortcut = {77, 4, 5, 1, 2, 13};
  // Copied by value, since the chapter start could change the slots this is later compared with.
  const std::vector<int32_t> party(std::begin(GameState.PartySlots), std::end(GameState.PartySlots));

  // Without ability 355 the chapter starts again at once, party and shortcut kept.
  InitVillage();
  ChoosePlace(0);
  VillageScene.SecondList.SetCursor(2);
  GameState.Characters[1].Damage = 7;
  Press(KeyDecide);
  EXPECT_FALSE(VillageListOpen(VillageScene.StartList));
  EXPECT_EQ(SceneChangeFade.Destination.Map, DestinationTable[2].StartMap);
  EXPECT_EQ(GameState.Shortcut.Map, 77);
  EXPECT_EQ(std::vector<int32_t>(std::begin(GameState.PartySlots), std::end(GameState.PartySlots)), party);
  EXPECT_EQ(GameState.Characters[1].Damage, 0);

  // With it, the start list offers the shortcut.
  GameState.Characters[GameState.PartySlots[0]].AddAbility(355);
  // The first half left a scene change behind; starting afresh lets the check that no fade is
  // active speak for the next press alone.
  ResetGameFrame();
  InitVillage();
  ChoosePlace(0);
  VillageScene.SecondList.SetCursor(2);
  Press(KeyDecide);
  ASSERT_TRUE(VillageListOpen(VillageScene.StartList));
  EXPECT_FALSE(SceneChangeFade.Active);
  VillageScene.StartList.SetCursor(0);
  Press(KeyDecide);
  const PendingDestinationRecord& d = SceneChangeFade.Destination;
  EXPECT_EQ(d.Map, 77);
  EXPECT_EQ(d.X, 4);
  EXPECT_EQ(d.Dir, 2);
  EXPECT_EQ(GameState.FieldBGM, 13);
  EXPECT_EQ(BGMRestartCountdown, 10);
  EXPECT_EQ(GameState.PreviousMonth, 2);
}

// UpdateVillage stores the list's cursor in VillageCursor and InitVillage reads it back, so a
// frame must run between moving the cursor and coming back.
TEST_F(Village, RememberedCursorOutlivesTheVisitUntilALoad) {
  GameState.ShopOK[0] = 1;
  InitVillage();
  VillageScene.PlaceList.SetCursor(3);
  UpdateVillage();
  EXPECT_EQ(VillageCursor, 3);
  InitVillage();
  EXPECT_EQ(VillageScene.PlaceList.Cursor, 3);
  VillageCursor = 0;  // what a slot load does
  InitVillage();
  EXPECT_EQ(VillageScene.PlaceList.Cursor, 0);
  EXPECT_DOUBLE_EQ(VillageScene.CameraX, 973);
}

}  // namespace

namespace {

// The arguments are difficulty and month. Months count from 1, with 0 giving the opening record; a
// month past the difficulty's list or an unknown difficulty gives null.
TEST(ChapterOrder, DiaryRowsNameTheVillagesChapters) {
  // This test has no fixture, so it must install the database links itself.
  InstallDatabaseLinks();
  WindowSources& sources = GetWindowSources();
  // Checked first because the comparison below would also pass if both sides were null.
  ASSERT_NE(sources.ChapterRecord(1, 1), nullptr);
  EXPECT_EQ(sources.ChapterRecord(1, 1), GetDestination(18));
  EXPECT_EQ(sources.ChapterRecord(0, 0), GetDestination(0));  // a slot of Month 0
  EXPECT_EQ(sources.ChapterRecord(2, 18), GetDestination(17));
  EXPECT_EQ(sources.ChapterRecord(0, 13), nullptr);  // past Normal's last chapter
  EXPECT_EQ(sources.ChapterRecord(3, 1), nullptr);
  EXPECT_EQ(sources.ChapterRecord(0, 19), nullptr);
}

}  // namespace
