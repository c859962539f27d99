/*
 * Checks the start menu's command list, its choice of a party member, the layout of the member
 * panels and the drawing of the small information window. The StartMenu tests feed keys to the
 * menu chain frame by frame and compare cursors, panel targets, sounds and recorded OpenMenu
 * calls. The StartMenuDrawing tests skip the key handling, set window states directly and compare
 * the recorded draws with expected ones. GameState and MemberPanels are shared globals: they
 * outlive a single menu, so the fixtures restore them, and tests that open several menus reset the
 * menus in between.
 */
#include "menus/start_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/month_data.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "platform/input.h"
#include "platform/texture_cache.h"
#include "support/menu_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/golden_draws.h"
#include "ui/chara_data_windows.h"
#include "ui/pointer_cursor.h"

namespace {

// Months outside 3 to 11 fall through to 340, which covers 12, 1 and 2 and also values above 12.
int32_t SeasonAbility(int32_t month) {
  if (month >= 3 && month <= 5) return 319;
  if (month >= 6 && month <= 8) return 338;
  if (month >= 9 && month <= 11) return 339;
  return 340;
}

class StartMenu : public ::testing::Test {
 protected:
  // Textures load synchronously so that no result depends on a loader thread. A CurrentMonth of -1
  // means that no chapter is in progress.
  void SetUp() override {
    ResetMenusForTest();
    ResetInput();
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    GameState = {};
    NewGame(GameState);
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

  static CStartMenu* Open(int32_t parameter = 0) {
    return static_cast<CStartMenu*>(OpenMenu(MenuType::StartMenu, MenuRoot, parameter));
  }
  // One frame of the chain with a logical key pressed (-1 none).
  static void Frame(int key = -1) {
    UpdateMenusWithKey(key);
  }
  static std::vector<int32_t> Ids(const CStartMenu& menu) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < menu.CommandList.Count; ++i) ids.push_back(menu.CommandList.Rows[i]->Value);
    return ids;
  }
  // Meets both conditions for the seventh command at once: a chapter in progress, and a party
  // member, here the one in slot 0, with the ability for that chapter's month.
  static void GiveChapterSeasonAbility() {
    GameState.CurrentMonth = 0;
    const int32_t month = DestinationTable[0].Month;
    GameState.Characters[GameState.PartySlots[0]].AddAbility(SeasonAbility(month));
  }
  // Fills the reserve slots from 4 upwards with the character whose id equals the slot number and
  // empties the rest up to 18. SetReserve(2) puts 4 and 5 in slots 4 and 5 and -1 in slots 6 to
  // 18; the active four stay as they are.
  static void SetReserve(int32_t count) {
    for (int32_t slot = 4; slot < 19; ++slot) GameState.PartySlots[slot] = slot - 4 < count ? 4 + slot - 4 : -1;
  }
};

TEST_F(StartMenu, TheDungeonInformationNeedsTheChaptersSeasonAbility) {
  const std::vector<int32_t> six = {0, 4, 5, 2, 7, 3};
  const std::vector<int32_t> seven = {0, 4, 5, 2, 7, 6, 3};
  CStartMenu* menu = Open();
  EXPECT_EQ(Ids(*menu), six) << "no chapter in progress";
  ResetMenusForTest();

  GameState.CurrentMonth = 0;
  menu = Open();
  EXPECT_EQ(Ids(*menu), six) << "no season ability";
  ResetMenusForTest();

  // Another season's ability does not do.
  const int32_t month = DestinationTable[0].Month;
  // Three months on is another season: month 4 gives 7 and so 338 instead of 319, 11 gives 14,
  // which falls through to 340, and 12 wraps to 3.
  GameState.Characters[GameState.PartySlots[0]].AddAbility(SeasonAbility(month % 12 + 3));
  menu = Open();
  EXPECT_EQ(Ids(*menu), six);
  ResetMenusForTest();

  GiveChapterSeasonAbility();
  menu = Open();
  EXPECT_EQ(Ids(*menu), seven);
  EXPECT_EQ(menu->CommandList.VisibleRows, 7);
  ResetMenusForTest();

  // The abilities given above are still in GameState, because resetting the menus does not touch
  // it. The chapter is therefore the one condition missing here.
  GameState.CurrentMonth = -1;
  menu = Open();
  EXPECT_EQ(Ids(*menu), six) << "the ability alone, outside a chapter";
}

// Each command opens its menu with this menu as the parent; three ask for a
// member first.
TEST_F(StartMenu, EachCommandOpensItsMenu) {
  // Without this the dungeon information would be absent from the list, and its case would have no
  // row to select.
  GiveChapterSeasonAbility();
  struct Case {
    int32_t id;
    bool member_first;
    MenuType type;
    // Member commands pass the chosen slot, which is 1 after the step to the right. The status
    // command adds 64 to it, giving 65; the remaining commands pass 0.
    int32_t parameter;
  } cases[] = {
      {CStartMenu::kItems, true, MenuType::ItemMenu, 1},
      {CStartMenu::kBirthStones, true, MenuType::BirthStoneMenu, 1},
      {CStartMenu::kFormation, false, MenuType::FormationMenu, 0},
      {CStartMenu::kStatus, true, MenuType::StatusMenu, 1 + 64},
      {CStartMenu::kPreciousItems, false, MenuType::PreciousItemMenu, 0},
      {CStartMenu::kDungeonInfo, false, MenuType::DInfoMenu, 0},
      {CStartMenu::kConfig, false, MenuType::ConfigMenu, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ResetMenusForTest();
    CStartMenu* menu = Open();
    const std::vector<int32_t> ids = Ids(*menu);
    // A command's id is not its row, so the row is looked up: id 6 stands at row 5 of the seven.
    menu->CommandList.SetCursor(static_cast<int32_t>(std::find(ids.begin(), ids.end(), c.id) - ids.begin()));
    // Created after the menu is open, so the log holds just the sounds of the key presses. Each
    // Take empties it for the next check.
    SoundEffectLog sounds;
    Frame(KeyDecide);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1}) << "the choice accepted, or the menu opened";
    if (c.member_first) {
      EXPECT_EQ(OpenMenuCalls().size(), 1u) << "nothing opened yet";
      EXPECT_EQ(menu->PendingCommand, c.id);
      Frame(KeyRight);
      EXPECT_EQ(menu->MemberCursor, 1);
      EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0}) << "a cursor step";
      Frame(KeyDecide);
      EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1}) << "only the opened menu's sound";
      EXPECT_EQ(menu->PendingCommand, CStartMenu::kNoCommand);
    }
    ASSERT_EQ(OpenMenuCalls().size(), 2u);
    EXPECT_EQ(OpenMenuCalls()[1].type, c.type);
    EXPECT_EQ(OpenMenuCalls()[1].parameter, c.parameter);
    EXPECT_EQ(OpenMenuCalls()[1].parent, menu);
    EXPECT_EQ(menu->Child, FindOpenMenu(c.type));
  }
}

// Slots 0 and 1 form the top row, 2 and 3 the second, and the reserve, if there is one, a third
// row from slot 4. Up and down wrap through these rows, and entering the reserve from the party
// lands on slot 4. Leaving it picks a column by position: with five in reserve, slot 6 goes up to
// 2 and slot 8 up to 3. Left and right wrap within a row, so 4 goes left to 8.
TEST_F(StartMenu, MemberCursorMovesOverThePanels) {
  struct Case {
    int32_t reserve;
    int32_t from;
    int key;
    int32_t to;
  } cases[] = {
      {0, 0, KeyUp, 2},    {0, 1, KeyUp, 3},     {0, 3, KeyDown, 1},  {0, 2, KeyUp, 0},
      {0, 0, KeyLeft, 1},  {0, 3, KeyRight, 2},  {5, 0, KeyUp, 4},    {5, 3, KeyDown, 4},
      {5, 2, KeyUp, 0},    {5, 6, KeyUp, 2},     {5, 8, KeyUp, 3},    {5, 6, KeyDown, 0},
      {5, 8, KeyDown, 1},  {5, 4, KeyLeft, 8},   {5, 8, KeyRight, 4}, {5, 5, KeyRight, 6},
      {2, 5, KeyUp, 3},    {1, 1, KeyUp, 4},     {1, 2, KeyDown, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.reserve << " reserve, from " << c.from << " key " << c.key);
    ResetMenusForTest();
    SetReserve(c.reserve);
    CStartMenu* menu = Open();
    EXPECT_EQ(menu->RosterCount, c.reserve);
    menu->BeginMemberChoice(CStartMenu::kStatus);
    menu->MemberCursor = c.from;
    SoundEffectLog sounds;
    Frame(c.key);
    EXPECT_EQ(menu->MemberCursor, c.to);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0});
  }
}

TEST_F(StartMenu, TheChoiceLaysThePanelsOutAroundTheReserve) {
  for (int32_t reserve : {0, 3}) {
    SCOPED_TRACE(reserve);
    ResetMenusForTest();
    SetReserve(reserve);
    CStartMenu* menu = Open();
    Frame();
    EXPECT_EQ(MemberPanels[2].TargetY, 380) << "at home";
    menu->BeginMemberChoice(CStartMenu::kItems);
    // With a reserve, the lower party row moves up from 380 to 280 to make room for the reserve
    // panels at 380.
    const int32_t bottom = reserve > 0 ? 280 : 380;
    const int32_t party[4][2] = {{0, 0}, {320, 0}, {0, bottom}, {320, bottom}};
    for (int32_t slot = 0; slot < 4; ++slot) {
      EXPECT_EQ(MemberPanels[slot].TargetX, party[slot][0]) << slot;
      EXPECT_EQ(MemberPanels[slot].TargetY, party[slot][1]) << slot;
    }
    for (int32_t i = 0; i < reserve; ++i) {
      // The reserve shares the 640 pixel width evenly in integer steps: three members stand at 0,
      // 213 and 426.
      EXPECT_EQ(MemberPanels[4 + i].TargetX, 640 * i / reserve);
      EXPECT_EQ(MemberPanels[4 + i].TargetY, 380);
    }
    SoundEffectLog sounds;
    Frame(KeyCancel);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
    EXPECT_EQ(menu->PendingCommand, CStartMenu::kNoCommand);
    EXPECT_EQ(menu->State, 0) << "cancel ends the choice, not the menu";
    // The cancel frame just ends the choice. It takes the next update in the command list to send
    // the panels home, the reserve back to x 650 beyond the screen edge.
    Frame();
    EXPECT_EQ(MemberPanels[2].TargetY, 380) << "back home in the command list";
    EXPECT_EQ(MemberPanels[4].TargetX, 650);
  }
}

TEST_F(StartMenu, AnEmptySlotRefusesAndTheMenuKeyShowsTheStatus) {
  GameState.PartySlots[2] = -1;
  CStartMenu* menu = Open();
  menu->BeginMemberChoice(CStartMenu::kItems);
  menu->MemberCursor = 2;
  // Any value other than 0 would do; it makes the restart on decide visible.
  PointerCursor::Counter = 9;
  SoundEffectLog sounds;
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4}) << "refused";
  // The pointer aims at the panel's current position, not at its target, so it fits a panel that
  // is still sliding. The fraction is cut off before 60 is added.
  EXPECT_EQ(PointerCursor::TargetX, static_cast<int32_t>(MemberPanels[2].X));
  EXPECT_EQ(PointerCursor::TargetY, static_cast<int32_t>(MemberPanels[2].Y) + 60);
  EXPECT_EQ(PointerCursor::Counter, 0) << "the pointer's animation restarts on decide";
  EXPECT_EQ(OpenMenuCalls().size(), 1u) << "nothing opens on an empty slot";
  EXPECT_EQ(menu->PendingCommand, CStartMenu::kItems);
  Frame(KeyMenu);
  EXPECT_EQ(OpenMenuCalls().size(), 1u);

  // The menu key passes the slot plus 64, as the status command does: slot 3 becomes 67. Unlike
  // decide, it leaves the pending command in place.
  menu->MemberCursor = 3;
  Frame(KeyMenu);
  ASSERT_EQ(OpenMenuCalls().size(), 2u);
  EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::StatusMenu);
  EXPECT_EQ(OpenMenuCalls()[1].parameter, 3 + 64);
  EXPECT_EQ(menu->PendingCommand, CStartMenu::kItems) << "the choice stays pending";

  // One frame after the child's close this menu reads keys again. The items choice is still
  // pending, so decide opens the item menu for slot 0 without a new command.
  menu->Child->Close();
  Frame();
  menu->MemberCursor = 0;
  Frame(KeyDecide);
  ASSERT_EQ(OpenMenuCalls().size(), 3u) << "slot 0 holds a member";
  EXPECT_EQ(OpenMenuCalls()[2].type, MenuType::ItemMenu);
  EXPECT_EQ(OpenMenuCalls()[2].parameter, 0);
}

TEST_F(StartMenu, CancelClosesItAndItsPanelsUnlessTheMonthStartKeepsThem) {
  CStartMenu* menu = Open();
  EXPECT_TRUE(menu->OwnsPanels);
  // OpenState counts up from 0 and reaches 12 when a window is fully open. Values above 12 belong
  // to closing, which is what the checks after the cancel look for.
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(MemberPanels[0].OpenState, 12);
  {
    SoundEffectLog sounds;
    Frame(KeyCancel);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  }
  EXPECT_EQ(menu->State, 1);
  EXPECT_GT(MemberPanels[0].OpenState, 12) << "closing with the menu";
  EXPECT_GT(MemberPanels[10].OpenState, 12);
  for (int i = 0; i < 13; ++i) Frame();
  EXPECT_EQ(MenuRoot->Child, nullptr);

  // Opened by the month start menu, which set the panels up and keeps them.
  for (int32_t i = 0; i < 4; ++i) MemberPanels[i].Setup(0, 0, GameState.PartySlots[i], false);
  menu = Open(CStartMenu::kFromMonthStart);
  EXPECT_FALSE(menu->OwnsPanels);
  EXPECT_EQ(MemberPanels[1].HomeX, 320);
  EXPECT_EQ(MemberPanels[3].TargetY, 380);
  Frame(KeyCancel);
  for (int i = 0; i < 13; ++i) Frame();
  EXPECT_EQ(MenuRoot->Child, nullptr);
  for (int32_t i = 0; i < 4; ++i) EXPECT_LE(MemberPanels[i].OpenState, 12) << i;
}

// The four party panels are set up bright at their corners, the reserve's
// dimmed off the screen; opened by the month start menu, the panels stay as
// that menu set them up.
TEST_F(StartMenu, PartyPanelsAreBrightAndTheReserveDimmed) {
  SetReserve(2);
  // Fills the panels with values that the menu would not choose itself, so a panel it failed to
  // set up shows up in the checks below.
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.Setup(500, 500, 3, true);
  Open();
  const int32_t corners[4][2] = {{0, 0}, {320, 0}, {0, 380}, {320, 380}};
  for (int32_t slot = 0; slot < 19; ++slot) {
    SCOPED_TRACE(slot);
    const CCharaDataWindowMenu& panel = MemberPanels[slot];
    EXPECT_EQ(panel.Reserve, slot >= 4);
    EXPECT_EQ(panel.CharacterId, GameState.PartySlots[slot]);
    EXPECT_EQ(panel.X, slot < 4 ? corners[slot][0] : 650);
    EXPECT_EQ(panel.Y, slot < 4 ? corners[slot][1] : 380);
  }

  ResetMenusForTest();
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.Setup(500, 500, 3, true);
  Open(CStartMenu::kFromMonthStart);
  for (int32_t slot = 0; slot < 19; ++slot) {
    SCOPED_TRACE(slot);
    const CCharaDataWindowMenu& panel = MemberPanels[slot];
    // The dimmed flag and character 3 survive from the loop above, which shows that the menu did
    // not call Setup again. Just the homes and targets of the first four change.
    EXPECT_TRUE(panel.Reserve);
    EXPECT_EQ(panel.CharacterId, 3);
    if (slot < 4) {  // homes at the corners, and sent there
      EXPECT_EQ(panel.HomeX, corners[slot][0]);
      EXPECT_EQ(panel.HomeY, corners[slot][1]);
      EXPECT_EQ(panel.TargetX, corners[slot][0]);
      EXPECT_EQ(panel.TargetY, corners[slot][1]);
    }
  }
}

// The small window: the place, the money and the play time, right-aligned
// in font slot 0 inside their boxes; invisible while the window opens.
class StartMenuDrawing : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ResetMenusForTest();
    ResetInput();
    GameState = {};
    NewGame(GameState);
    GameState.CurrentMonth = -1;
  }
  void TearDown() override {
    ResetMenusForTest();
    ForgetMemberPanels();
    GameState = {};
    MapTitle.clear();
    GoldenDrawFixture::TearDown();
  }
};

TEST_F(StartMenuDrawing, TheInfoWindowShowsPlaceMoneyAndPlayTime) {
  MapTitle = "北の森";
  GameState.Money = 12345;
  // An hour is 216000 frames and a minute 3600. The 59 spare frames are dropped, so the total of
  // 662759 shows as 3 : 04 : 05.
  GameState.PlayTime = 3 * 216000 + 4 * 3600 + 5 * 60 + 59;  // 3 h 4 min 5 s and 59 frames
  auto* menu = static_cast<CStartMenu*>(OpenMenu(MenuType::StartMenu, MenuRoot, 0));
  ASSERT_NE(menu, nullptr);
  // Only the small window is looked at here.
  menu->CommandList.Visible = false;
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.Visible = false;
  // The text colour is 0 once the window is open and 0x00FFFFFF, with zero alpha, while it opens.
  // The boxes all start at x 376 and end at y 372; labels end at x 472 and values at x 622.
  auto golden = [](uint32_t colour) {
    return std::vector<Expected>{
        FrameAt(360, 300, 280, 80, 0xFFFFFFFF),
        TextAt(376, 311, 246, 61, 0, "北の森", colour, TextRight),
        TextAt(376, 331, 96, 41, 0, "所持金：", colour, TextRight),
        TextAt(376, 331, 246, 41, 0, "12345 M", colour, TextRight),
        TextAt(376, 351, 96, 21, 0, "プレイ時間：", colour, TextRight),
        TextAt(376, 351, 246, 21, 0, "3 : 04 : 05", colour, TextRight),
    };
  };
  menu->InfoWindow.FinishOpening();
  // Throws away draws recorded so far, so that the comparison sees one Draw call alone.
  TakeDraws();
  menu->Draw();
  ExpectDrawn(golden(0));

  menu->InfoWindow.OpenState = 13;  // the first closing frame still shows the texts
  TakeDraws();
  menu->Draw();
  const auto drawn = TakeDraws();
  menu->InfoWindow.OpenState = 14;
  menu->Draw();
  EXPECT_LT(TakeDraws().size(), drawn.size()) << "no texts past state 13";
}

TEST_F(StartMenuDrawing, TheInfoTextsAreInvisibleWhileTheWindowOpens) {
  MapTitle = "北の森";
  GameState.Money = 5;
  GameState.PlayTime = 0;
  auto* menu = static_cast<CStartMenu*>(OpenMenu(MenuType::StartMenu, MenuRoot, 0));
  ASSERT_NE(menu, nullptr);
  menu->CommandList.Visible = false;
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.Visible = false;
  // The first, a middle and the last state before 12, at which the texts become visible.
  for (int32_t state : {0, 6, 11}) {
    SCOPED_TRACE(state);
    menu->InfoWindow.OpenState = state;
    TakeDraws();
    menu->Draw();
    ExpectDrawn({
        PartBy([menu] { menu->InfoWindow.Draw(0xFFFFFFFF); }),
        TextAt(376, 311, 246, 61, 0, "北の森", 0x00FFFFFF, TextRight),
        TextAt(376, 331, 96, 41, 0, "所持金：", 0x00FFFFFF, TextRight),
        TextAt(376, 331, 246, 41, 0, "5 M", 0x00FFFFFF, TextRight),
        TextAt(376, 351, 96, 21, 0, "プレイ時間：", 0x00FFFFFF, TextRight),
        TextAt(376, 351, 246, 21, 0, "0 : 00 : 00", 0x00FFFFFF, TextRight),
    });
  }
  menu->InfoWindow.FinishOpening();
  // The command list and the panels are hidden already, so with this window hidden too, nothing at
  // all may be drawn.
  menu->InfoWindow.Visible = false;
  TakeDraws();
  menu->Draw();
  EXPECT_TRUE(TakeDraws().empty()) << "a hidden window shows no texts";
}

// All 19 panels, the one under the member cursor selected only while a
// member choice is pending.
TEST_F(StartMenuDrawing, TheChosenPanelIsSelectedOnlyDuringAMemberChoice) {
  auto* menu = static_cast<CStartMenu*>(OpenMenu(MenuType::StartMenu, MenuRoot, 0));
  ASSERT_NE(menu, nullptr);
  menu->CommandList.Visible = false;
  menu->InfoWindow.Visible = false;
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.FinishOpening();
  // Builds the expected draws by drawing each panel directly. Passing -1 matches no index, so no
  // panel is selected.
  auto panels = [](int32_t selected) {
    std::vector<Expected> golden;
    for (int32_t i = 0; i < 19; ++i) {
      golden.push_back(PartBy([i, selected] { MemberPanels[i].DrawStatus(i == selected); }));
    }
    return golden;
  };
  // The cursor is moved before the choice begins, to show that its position alone selects nothing.
  // BeginMemberChoice keeps it, so the second drawing selects panel 2.
  menu->MemberCursor = 2;
  TakeDraws();
  menu->Draw();
  ExpectDrawn(panels(-1));
  menu->BeginMemberChoice(CStartMenu::kStatus);
  TakeDraws();
  menu->Draw();
  ExpectDrawn(panels(2));
}

}  // namespace
