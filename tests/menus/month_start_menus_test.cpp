#include "menus/month_start_menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/month_data.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "menus/menu_data.h"
#include "platform/input.h"
#include "support/menu_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/chara_data_windows.h"
#include "ui/golden_draws.h"
#include "ui/pointer_cursor.h"

namespace {

class MonthStartMenus : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    InstallDatabaseLinks();  // the panels name the members through it
    InstallWindowSources(&FakeWindowSources());
    ResetMenusForTest();
    ResetInput();
    ResetGameFrame();
    GameState = {};
    NewGame(GameState);
    GameState.CurrentMonth = 0;
    BGMRestartCountdown = 0;
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    ResetGameFrame();
    ForgetMemberPanels();
    InitPointerCursor();
    BGMRestartCountdown = 0;
    GameState = {};
    GoldenDrawFixture::TearDown();
  }

  template <class Menu>
  static Menu* Open(MenuType type) {
    return static_cast<Menu*>(OpenMenu(type, MenuRoot, 0));
  }
  static void Frame(int key = -1) {
    UpdateMenusWithKey(key);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static std::vector<int32_t> Values(const CListWindow& list) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < list.Count; ++i) values.push_back(list.Rows[i]->Value);
    return values;
  }
  static void Choose(CMonthStartMenu& menu, int32_t value) {
    const std::vector<int32_t> values = Values(menu.ChoiceList);
    const auto at = std::find(values.begin(), values.end(), value);
    ASSERT_NE(at, values.end()) << value;
    menu.ChoiceList.SetCursor(static_cast<int32_t>(at - values.begin()));
  }
  // The first chapter row of the month.
  static int32_t ChapterOfMonth(int32_t month) {
    for (int32_t row = 0; row < kDestinations; ++row) {
      if (DestinationTable[row].Month == month) return row;
    }
    return -1;
  }
};

// "準備", "メンバー変更", the farm once it is open, the dungeon information when
// any joined character knows the season of the chapter's month, "セーブ" and
// "出発する！"; the storehouse row is never listed.
TEST_F(MonthStartMenus, TheListHoldsWhatTheChapterAllows) {
  const int32_t january = ChapterOfMonth(1);
  ASSERT_GE(january, 0);
  constexpr int32_t kWinter = 340, kSpring = 319;
  struct Case {
    const char* what;
    int32_t farm_open;
    int32_t ability;  // held by reserve character 8; -1 none
    int32_t chapter;
    std::vector<int32_t> values;
  } cases[] = {
      {"no farm, no season", 0, -1, january, {1, 2, 6, 0}},
      {"the farm open", 1, -1, january, {1, 2, 4, 6, 0}},
      {"winter known in the reserve, a chapter of month 1", 0, kWinter, january, {1, 2, 5, 6, 0}},
      {"the farm and the information", 1, kWinter, january, {1, 2, 4, 5, 6, 0}},
      {"another season's ability", 0, kSpring, january, {1, 2, 6, 0}},
      {"no chapter in progress", 0, kWinter, -1, {1, 2, 6, 0}},
      {"a chapter number past the table, from a script", 0, kWinter, 99, {1, 2, 6, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetMenusForTest();
    GameState = {};
    NewGame(GameState);
    GameState.ShopOK[5] = c.farm_open;
    GameState.CurrentMonth = c.chapter;
    GameState.Joined[8] = 1;
    GameState.PartySlots[4] = 8;
    if (c.ability >= 0) GameState.Characters[8].AddAbility(c.ability);
    auto* menu = Open<CMonthStartMenu>(MenuType::MonthStartMenu);
    EXPECT_EQ(Values(menu->ChoiceList), c.values);
    const int32_t count = static_cast<int32_t>(c.values.size());
    EXPECT_EQ(menu->ChoiceList.VisibleRows, count) << "every row visible";
    EXPECT_EQ(menu->ChoiceList.X, 80);
    EXPECT_EQ(menu->ChoiceList.Y, 120);
    EXPECT_EQ(menu->ChoiceList.Width, 160);
    EXPECT_TRUE(menu->ChoiceList.Paging);
  }
  const char* names[] = {"準備", "メンバー変更", "農場", "ダンジョン情報", "セーブ", "出発する！"};
  ResetMenusForTest();
  GameState.ShopOK[5] = 1;
  GameState.CurrentMonth = january;
  auto* menu = Open<CMonthStartMenu>(MenuType::MonthStartMenu);
  for (int32_t i = 0; i < menu->ChoiceList.Count; ++i) {
    EXPECT_STREQ(menu->ChoiceList.Rows[i]->Name, names[i]);
  }
}

// Each row opens its menu: the main menu and the member change over this
// menu, told that it keeps the panels; the farm, the chapter's information
// and the diary under the root.
TEST_F(MonthStartMenus, EachRowOpensItsMenu) {
  GameState.ShopOK[5] = 1;
  GameState.CurrentMonth = ChapterOfMonth(1);
  GameState.Characters[GameState.PartySlots[0]].AddAbility(340);
  struct Case {
    int32_t value;
    MenuType type;
    bool over_this;
    int32_t parameter;
  } cases[] = {
      {CMonthStartMenu::kPrepare, MenuType::StartMenu, true, 1},
      {CMonthStartMenu::kChangeMembers, MenuType::ChangeMemberMenu, true, 1},
      {CMonthStartMenu::kFarm, MenuType::FarmMenu, false, 1},
      {CMonthStartMenu::kDungeonInfo, MenuType::DInfoMenu, false, GameState.CurrentMonth},
      {CMonthStartMenu::kSave, MenuType::DiaryMenu, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ResetMenusForTest();
    auto* menu = Open<CMonthStartMenu>(MenuType::MonthStartMenu);
    Choose(*menu, c.value);
    SoundEffectLog sounds;
    Frame(KeyDecide);
    // January's chapter fixes its whole party: the member change refuses at once.
    const std::vector<int32_t> heard = c.value == CMonthStartMenu::kChangeMembers
                                           ? std::vector<int32_t>{1, 4}
                                           : std::vector<int32_t>{1};
    EXPECT_EQ(sounds.Take(), heard) << "the opening sound only";
    ASSERT_EQ(OpenMenuCalls().size(), 2u);
    EXPECT_EQ(OpenMenuCalls()[1].type, c.type);
    EXPECT_EQ(OpenMenuCalls()[1].parent, c.over_this ? static_cast<CMenuData*>(menu) : MenuRoot);
    EXPECT_EQ(OpenMenuCalls()[1].parameter, c.parameter);
    EXPECT_EQ(menu->State, 0) << "it stays under the menu it opened";
    EXPECT_EQ(menu->Child, FindOpenMenu(c.type));
  }
}

// Saving writes the village as the destination, so that the slot loads in
// the village; the chapter's map comes back once the diary closes, map 0
// as well.
TEST_F(MonthStartMenus, ASaveLoadsInTheVillageAndTheChaptersMapComesBack) {
  for (int32_t map : {7, 0}) {
    SCOPED_TRACE(map);
    ResetMenusForTest();
    PendingDestination.Map = map;
    auto* menu = Open<CMonthStartMenu>(MenuType::MonthStartMenu);
    Choose(*menu, CMonthStartMenu::kSave);
    Frame(KeyDecide);
    Frame();
    EXPECT_EQ(PendingDestination.Map, -1) << "what the diary writes";
    EXPECT_EQ(menu->SavedDestinationMap, map);
    GameState.StorehouseReachable = 0;
    menu->Child->Close();
    Frame();
    EXPECT_EQ(PendingDestination.Map, map);
    EXPECT_EQ(GameState.StorehouseReachable, 1);
    Frames(13);
    EXPECT_EQ(menu->Child, nullptr);
    EXPECT_EQ(PendingDestination.Map, map);
  }
}

// The four active members' panels stand bright on the right, the reserve's
// wait dimmed off the screen; whatever a menu opened over it did to them,
// they come back when it closes.
TEST_F(MonthStartMenus, ThePanelsStandOnTheRightAndComeBack) {
  GameState.Joined[8] = 1;
  GameState.PartySlots[4] = 8;
  auto* menu = Open<CMonthStartMenu>(MenuType::MonthStartMenu);
  for (int32_t slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(MemberPanels[slot].X, 280);
    EXPECT_EQ(MemberPanels[slot].Y, 40 + 100 * slot);
    EXPECT_EQ(MemberPanels[slot].CharacterId, GameState.PartySlots[slot]);
    EXPECT_FALSE(MemberPanels[slot].Reserve);
    EXPECT_EQ(MemberPanels[slot].OpenState, 0) << "opening";
  }
  EXPECT_EQ(MemberPanels[4].X, 650);
  EXPECT_EQ(MemberPanels[4].Y, 380);
  EXPECT_EQ(MemberPanels[4].CharacterId, 8);
  EXPECT_TRUE(MemberPanels[4].Reserve);
  Frames(12);
  EXPECT_EQ(MemberPanels[0].OpenState, 12) << "this menu animates them";

  Choose(*menu, CMonthStartMenu::kPrepare);
  Frame(KeyDecide);
  Frames(20);
  EXPECT_EQ(MemberPanels[1].HomeX, 320) << "the main menu's corners";
  EXPECT_EQ(MemberPanels[3].TargetY, 380);
  menu->Child->Close();
  Frame();
  for (int32_t slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(MemberPanels[slot].HomeX, 280);
    EXPECT_EQ(MemberPanels[slot].HomeY, 40 + 100 * slot);
    EXPECT_EQ(MemberPanels[slot].TargetX, 280);
    EXPECT_EQ(MemberPanels[slot].TargetY, 40 + 100 * slot);
  }
  EXPECT_EQ(MemberPanels[4].TargetX, 650);
}

// Opening hands the equipment priced -1 of characters in no party slot to
// the storehouse, and opens the storehouse to the scripts' payments.
TEST_F(MonthStartMenus, OpeningReturnsTheEquipmentOfThoseInNoSlot) {
  CPlayerData& outside = GameState.Characters[8];
  outside.ListSize = 8;
  outside.Items[2] = {156, 1};  // priced -1
  outside.Items[3] = {5, 1};
  GameState.StorehouseReachable = 0;
  Open<CMonthStartMenu>(MenuType::MonthStartMenu);
  EXPECT_EQ(outside.Items[2].Item, 416);
  EXPECT_EQ(GameState.ItemStock[156], 1);
  EXPECT_EQ(outside.Items[3].Item, 5);
  EXPECT_EQ(GameState.StorehouseReachable, 1);
}

// Cancel does nothing; "出発する！" ends the preparation: the panels close,
// the pointer leaves the screen, the storehouse closes to the scripts and
// the field music comes back 20 frames later.
TEST_F(MonthStartMenus, OnlyDepartingEndsIt) {
  auto* menu = Open<CMonthStartMenu>(MenuType::MonthStartMenu);
  Frames(12);
  SoundEffectLog sounds;
  Frame(KeyCancel);
  EXPECT_TRUE(sounds.Take().empty());
  EXPECT_EQ(menu->State, 0);
  EXPECT_EQ(menu->ChoiceList.OpenState, 12);

  Choose(*menu, CMonthStartMenu::kDepart);
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
  EXPECT_EQ(menu->State, 1);
  EXPECT_EQ(PointerCursor::TargetX, 640);
  EXPECT_EQ(PointerCursor::TargetY, 480);
  EXPECT_EQ(GameState.StorehouseReachable, 0);
  EXPECT_EQ(BGMRestartCountdown, 20);
  EXPECT_GT(menu->ChoiceList.OpenState, 12);
  for (int32_t slot = 0; slot < 4; ++slot) EXPECT_GT(MemberPanels[slot].OpenState, 12) << slot;
  EXPECT_EQ(OpenMenuCalls().size(), 1u) << "nothing opens";
  Frames(13);
  EXPECT_EQ(MenuRoot->Child, nullptr);
}

// The list's rows and the four members' names, drawn with the panels.
TEST_F(MonthStartMenus, TheListAndThePanelsAreDrawn) {
  for (int32_t slot = 0; slot < 4; ++slot) {
    const int32_t id = GameState.PartySlots[slot];
    FakeWindowSources().SetCharacter(id, CharacterBaseTable[id].Name, "");
  }
  Open<CMonthStartMenu>(MenuType::MonthStartMenu);
  Frames(12);
  static std::vector<std::string>* sink;
  std::vector<std::string> texts;
  sink = &texts;
  DrawnTextObserver = [](const DrawnText& t) { sink->emplace_back(t.Text); };
  MenuRoot->Draw();
  DrawnTextObserver = nullptr;
  std::vector<std::string> expected = {"準備", "メンバー変更", "セーブ", "出発する！"};
  for (int32_t slot = 0; slot < 4; ++slot) {
    expected.push_back(CharacterBaseTable[GameState.PartySlots[slot]].Name);
  }
  auto at = texts.begin();
  for (const std::string& text : expected) {
    at = std::find(at, texts.end(), text);
    EXPECT_NE(at, texts.end()) << text << " in order";
  }

  // The list, then every panel, none of them selected.
  CMenuData* menu = MenuRoot->Child;
  TakeDraws();
  menu->Draw();
  std::vector<Expected> golden = {
      PartBy([menu] { static_cast<CMonthStartMenu*>(menu)->ChoiceList.Draw(0xFFFFFFFF); })};
  for (int32_t i = 0; i < CCharaDataWindowMenu::kPanelCount; ++i) {
    golden.push_back(PartBy([i] { MemberPanels[i].DrawStatus(false); }));
  }
  ExpectDrawn(golden);
}

// "はい" heals everyone, turns to the village and fades the music over 10
// frames; "いいえ" and cancel only close the question.
TEST_F(MonthStartMenus, ReturningToTheVillage) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::vector<int32_t> sounds;
    bool returns;
  } cases[] = {
      {"はい", {KeyDecide}, {1}, true},
      {"いいえ", {KeyDown, KeyDecide}, {0, 2}, false},
      {"cancel", {KeyCancel}, {2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetMenusForTest();
    ResetGameFrame();
    GameState.Characters[5].Damage = 30;
    GameState.Characters[1].SPUsed[0] = 2;
    GameState.FieldBGM = 7;
    GameState.CurrentBGM = 7;
    BGMRestartCountdown = 5;
    InitPointerCursor();
    PointerCursor::TargetX = 10;
    auto* menu = Open<CReturnVillage>(MenuType::ReturnVillage);
    Frames(12);
    SoundEffectLog sounds;
    for (int key : c.keys) Frame(key);
    EXPECT_EQ(sounds.Take(), c.sounds);
    EXPECT_EQ(menu->State, 1);
    EXPECT_EQ(SceneChangeFade.Active, c.returns);
    EXPECT_EQ(GameState.Characters[5].Damage, c.returns ? 0 : 30);
    EXPECT_EQ(GameState.Characters[1].SPUsed[0], c.returns ? 0 : 2);
    if (c.returns) {
      const PendingDestinationRecord& to = SceneChangeFade.Destination;
      EXPECT_EQ(to.Map, -1) << "the village";
      EXPECT_EQ(to.X, 0) << "x, y, z and direction 0, as a save in the village stores them";
      EXPECT_EQ(to.Y, 0);
      EXPECT_EQ(to.Z, 0);
      EXPECT_EQ(to.Dir, 0);
      EXPECT_EQ(GameState.CurrentBGM, 0) << "the music fades out";
      EXPECT_EQ(GameState.FieldBGM, 0);
      EXPECT_EQ(BGMRestartCountdown, -1);
      EXPECT_EQ(PointerCursor::TargetX, 640);
      EXPECT_EQ(PointerCursor::TargetY, 480);
    } else {
      EXPECT_EQ(GameState.FieldBGM, 7);
      EXPECT_EQ(BGMRestartCountdown, 5);
    }
    EXPECT_GT(menu->QuestionWindow.OpenState, 12);
    EXPECT_GT(menu->YesNoList.OpenState, 12);
  }
}

// The question window, 160 x 70 at (240, 180), opens with its text hidden;
// the text stands at client (0, 10) within the width less 24 and the height
// less 34; the yes/no list below it at (270, 250), 100 wide, "はい" first.
TEST_F(MonthStartMenus, TheQuestionOpensOverTheScene) {
  auto* menu = Open<CReturnVillage>(MenuType::ReturnVillage);
  EXPECT_EQ(menu->YesNoList.X, 270);
  EXPECT_EQ(menu->YesNoList.Y, 250);
  EXPECT_EQ(menu->YesNoList.Width, 100);
  EXPECT_EQ(menu->YesNoList.Cursor, 0);
  EXPECT_STREQ(menu->YesNoList.GetSelected()->Name, "はい");
  auto golden = [menu](uint32_t colour) {
    return std::vector<Expected>{
        PartBy([menu] { menu->QuestionWindow.Draw(0xFFFFFFFF); }),
        TextAt(256, 206, 136, 36, 0, "村に帰りますか？", colour, TextLeft),
        PartBy([menu] { menu->YesNoList.Draw(0xFFFFFFFF); }),
    };
  };
  for (int32_t state : {0, 11}) {
    menu->QuestionWindow.OpenState = state;
    TakeDraws();
    menu->Draw();
    ExpectDrawn(golden(0x00FFFFFF));
  }
  Frames(12);
  TakeDraws();
  menu->Draw();
  ExpectDrawn({FrameAt(240, 180, 160, 70, 0xFFFFFFFF),
               TextAt(256, 206, 136, 36, 0, "村に帰りますか？", 0, TextLeft),
               PartBy([menu] { menu->YesNoList.Draw(0xFFFFFFFF); })});
}

}  // namespace
