// Pictures of actions playing, to be looked at: a heavy blow on its hit
// frame (action_blow.bmp) and a revival's light shafts (action_revival.bmp);
// one technique of each weapon, one spell of each element with the earth
// walls standing, the light and dark spells, an item and a support skill,
// each mid-play (weapon_*, magic_*, light_*, dark_*, item_*, support_*).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/actions/action_factory.h"
#include "battle/battle_action.h"
#include "battle/battle_effect.h"
#include "battle/battle_character.h"
#include "battle/battle_scene.h"
#include "database/character_data.h"
#include "database/enemy_type.h"
#include "small_enemy_battle.h"
#include "support/battle_harness.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::BattleHarness;

class ActionPicture : public ScratchFolderTest {};

// Runs the actions, the characters (so that moves and dashes show) and both
// effect lists `frames` times.
void Play(int32_t frames) {
  for (int32_t f = 0; f < frames; ++f) {
    RunBattleActions();
    for (CBattleCharacter* c : BattleScene.CharacterTable) c->Update();
    UpdateEffectList(&BattleScene.BackEffectList);
    UpdateEffectList(&BattleScene.FrontEffectList);
  }
}

TEST_F(ActionPicture, ABlowAndARevival) {
  BattleHarness::Options options;
  options.device = testing_support::FrameDriver::Device::SoftwareGL;
  BattleHarness harness(options);
  if (!harness.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << harness.Error();
  StartSmallEnemyBattle(harness);
  if (HasFatalFailure()) return;
  harness.Step(30);
  const auto [party, enemies] = SplitPresentSides(harness);
  ASSERT_GE(party.size(), 2u);
  ASSERT_GE(enemies.size(), 1u);

  // The heavy blow's hit frame is its script frame 25, the 45th run.
  harness.Combatant(party[0])->Target = enemies[0];
  CreateBattleAction(28, party[0]);
  Play(CBattleAction::kPreparationFrames + 26);
  std::string error;
  ASSERT_TRUE(harness.SaveBattlePicture("action_blow.bmp", &error)) << error;
  Play(60);
  ASSERT_TRUE(BattleScene.ActiveActionList.empty());

  // Light shafts on the whole party, half-way through their life.
  harness.Combatant(party[1])->Target = party[0];
  CreateBattleAction(95, party[1]);
  Play(CBattleAction::kPreparationFrames + 40);
  ASSERT_TRUE(harness.SaveBattlePicture("action_revival.bmp", &error)) << error;
  Play(80);
  EXPECT_TRUE(BattleScene.ActiveActionList.empty());
  std::printf("pictures: %s\n", std::filesystem::absolute("action_blow.bmp").parent_path().c_str());
}

struct MidPlay {
  const char* file;
  int32_t action, frame;  // the script frame shown
  bool on_own_side;       // aimed at the caster's own side
};

// Plays each action from the first party member to the frame named and saves
// the picture, then lets it end and its effects fade.
void SaveMidPlay(BattleHarness& harness, std::initializer_list<MidPlay> shots) {
  const auto [party, enemies] = SplitPresentSides(harness);
  ASSERT_GE(party.size(), 1u);
  ASSERT_GE(enemies.size(), 1u);
  std::string error;
  for (const MidPlay& s : shots) {
    SCOPED_TRACE(s.file);
    CBattleCharacter* actor = harness.Combatant(party[0]);
    actor->Target = s.on_own_side ? party[0] : enemies[0];
    actor->Present = true;
    // SP enough for every skill level, so the script plays.
    for (int32_t pool = 0; pool < CCharacterData::kPoolCount; ++pool) {
      actor->Data->SPMax[pool] = 10;
      actor->Data->SPUsed[pool] = 0;
    }
    CreateBattleAction(s.action, party[0]);
    Play(CBattleAction::kPreparationFrames + s.frame);
    ASSERT_TRUE(harness.SaveBattlePicture(s.file, &error)) << error;
    Play(400);
    ASSERT_TRUE(BattleScene.ActiveActionList.empty());
    for (int32_t f = 0; f < 60; ++f) {
      UpdateEffectList(&BattleScene.BackEffectList);
      UpdateEffectList(&BattleScene.FrontEffectList);
    }
  }
  std::printf("pictures: %s\n", std::filesystem::absolute(shots.begin()->file).parent_path().c_str());
}

class MidPlayPicture : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    BattleHarness::Options options;
    options.device = testing_support::FrameDriver::Device::SoftwareGL;
    harness_ = std::make_unique<BattleHarness>(options);
    if (!harness_->Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << harness_->Error();
    StartSmallEnemyBattle(*harness_);
    if (HasFatalFailure()) return;
    harness_->Step(30);
  }
  void TearDown() override {
    harness_.reset();
    ScratchFolderTest::TearDown();
  }
  std::unique_ptr<BattleHarness> harness_;
};

TEST_F(MidPlayPicture, OneTechniqueOfEachWeapon) {
  SaveMidPlay(*harness_, {{"weapon_sword.bmp", 15, 6, false},
                          {"weapon_spear.bmp", 27, 41, false},
                          {"weapon_axe.bmp", 36, 90, false},
                          {"weapon_bow.bmp", 47, 58, false}});
}

// The walls are raised last, so that they stand in the picture after it.
TEST_F(MidPlayPicture, OneSpellOfEachElementAndTheWalls) {
  SaveMidPlay(*harness_, {{"magic_fire.bmp", 57, 56, false},
                          {"magic_ice.bmp", 69, 62, false},
                          {"magic_wind.bmp", 77, 60, false},
                          {"magic_earth.bmp", 85, 60, false},
                          {"magic_walls.bmp", 82, 200, false}});
}

TEST_F(MidPlayPicture, LightDarkAnItemAndASupportSkill) {
  SaveMidPlay(*harness_, {{"light_rays.bmp", 87, 30, false},
                          {"dark_hole.bmp", 88, 60, false},
                          {"item_bomb.bmp", 131, 8, false},
                          {"support_radiance.bmp", 112, 100, true}});
}

TEST_F(MidPlayPicture, AnEnemySkillABossSkillAndAnElementalSword) {
  SaveMidPlay(*harness_, {{"enemy_thunderstorm.bmp", 157, 34, false},
                          {"boss_gravity_all.bmp", 223, 40, false},
                          {"sword_flame.bmp", 180, 54, false}});
}

}  // namespace
