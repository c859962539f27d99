#include <gtest/gtest.h>

#include <string>

#include <typeinfo>
#include <vector>

#include "battle/battle_scene.h"
#include "game/game_state.h"
#include "menus/menu_data.h"
#include "menus/menu_factory.h"
#include "menus/start_menu.h"
#include "platform/input.h"
#include "support/menu_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/menu_service.h"

namespace {

class MenuFactory : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMenusForTest();
    ResetInput();
    GameState = {};
    NewGame(GameState);
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    GameState = {};
  }
};

// Every number opens a class of its own: FindOpenMenu finds it by its own
// number and by no other.
TEST_F(MenuFactory, EveryTypeOpensItsOwnClass) {
  // The battle status menu shows combatant 0, which needs a record.
  CCharacterData record;
  CBattleCharacter combatant;
  combatant.Data = &record;
  CBattleCharacter* const kept = BattleScene.CharacterTable[0];
  BattleScene.CharacterTable[0] = &combatant;
  for (int32_t n = 0; n < kMenuTypeCount; ++n) {
    SCOPED_TRACE(n);
    ResetMenusForTest();
    CMenuData* menu = OpenMenu(static_cast<MenuType>(n), MenuRoot, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuRoot->Child, menu);
    // No tutorial file here: the tutorial closes as it opens.
    EXPECT_EQ(menu->State, n == static_cast<int32_t>(MenuType::TutorialMenu) ? 1 : 0);
    EXPECT_TRUE(menu->Resumed);
    EXPECT_EQ(menu->Child, nullptr);
    EXPECT_EQ(FindOpenMenu(static_cast<MenuType>(n)), menu);
    for (int32_t other = 0; other < kMenuTypeCount; ++other) {
      if (other != n) {
        EXPECT_EQ(FindOpenMenu(static_cast<MenuType>(other)), nullptr) << other;
      }
    }
  }
  ResetMenusForTest();
  BattleScene.CharacterTable[0] = kept;
  EXPECT_EQ(*FindMenuFactoryRow(MenuType::StartMenu)->Class, typeid(CStartMenu));
}

TEST_F(MenuFactory, OpensAtTheEndOfTheParentsChainInCallOrder) {
  CMenuData* first = OpenMenu(MenuType::StartMenu, MenuRoot, 0);
  CMenuData* second = OpenMenu(MenuType::ItemHelp, MenuRoot, 42);
  EXPECT_EQ(first->Child, second) << "the second opened is the top";
  CMenuData* third = OpenMenu(MenuType::StatusMenu, first, 64);
  EXPECT_EQ(second->Child, third) << "a parent with followers: after the last of them";
  ASSERT_EQ(OpenMenuCalls().size(), 3u);
  EXPECT_EQ(OpenMenuCalls()[2].parent, first);
  EXPECT_EQ(OpenMenuCalls()[2].parameter, 64);
}

TEST_F(MenuFactory, AnOutOfRangeTypeCreatesNothingButRewindsTheWipe) {
  for (int32_t n : {-1, 50, 1000}) {
    MenuWipeCounter = kMenuWipeIdle;
    EXPECT_EQ(OpenMenu(static_cast<MenuType>(n), MenuRoot, 0), nullptr);
    EXPECT_EQ(MenuRoot->Child, nullptr);
    EXPECT_EQ(MenuWipeCounter, 0);
  }
  EXPECT_EQ(FindOpenMenu(static_cast<MenuType>(50)), nullptr);
}

// The opening sound is effect 1, also for a type that opens nothing, and
// nothing while the player has sound effects off.
TEST_F(MenuFactory, OpeningPlaysTheChoiceSoundWhenEffectsAreOn) {
  SoundEffectLog sounds;
  OpenMenu(MenuType::StartMenu, MenuRoot, 0);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
  OpenMenu(static_cast<MenuType>(50), MenuRoot, 0);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
  GameState.SoundEffectsOn = 0;
  OpenMenu(MenuType::ItemHelp, MenuRoot, 0);
  EXPECT_TRUE(sounds.Take().empty());
  EXPECT_NE(FindOpenMenu(MenuType::ItemHelp), nullptr);
}

}  // namespace
