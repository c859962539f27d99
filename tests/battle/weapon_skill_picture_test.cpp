// Pictures of the weapon techniques playing, to be looked at: one of each
// weapon mid-play (weapon_sword.bmp: the sword dance's slash, weapon_spear.bmp:
// the spiral's strike, weapon_axe.bmp: the life break's coin and sparks,
// weapon_bow.bmp: the soul break's hexagon of arrows and its ring).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "battle/actions/action_factory.h"
#include "battle/battle_action.h"
#include "battle/battle_effect.h"
#include "battle/battle_character.h"
#include "battle/battle_scene.h"
#include "database/character_data.h"
#include "small_enemy_battle.h"
#include "support/battle_harness.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::BattleHarness;

class WeaponSkillPicture : public ScratchFolderTest {};

void Play(int32_t frames) {
  for (int32_t f = 0; f < frames; ++f) {
    RunBattleActions();
    UpdateEffectList(&BattleScene.BackEffectList);
    UpdateEffectList(&BattleScene.FrontEffectList);
  }
}

TEST_F(WeaponSkillPicture, OneTechniqueOfEachWeaponMidPlay) {
  BattleHarness::Options options;
  options.device = testing_support::FrameDriver::Device::SoftwareGL;
  BattleHarness harness(options);
  if (!harness.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << harness.Error();
  StartSmallEnemyBattle(harness);
  if (HasFatalFailure()) return;
  harness.Step(30);
  const auto [party, enemies] = SplitPresentSides(harness);
  ASSERT_GE(party.size(), 1u);
  ASSERT_GE(enemies.size(), 1u);
  struct Shot {
    const char* file;
    int32_t action, frame;  // the script frame shown
  };
  const Shot shots[] = {{"weapon_sword.bmp", 15, 6}, {"weapon_spear.bmp", 27, 41},
                        {"weapon_axe.bmp", 36, 90}, {"weapon_bow.bmp", 47, 58}};
  std::string error;
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.file);
    CBattleCharacter* actor = harness.Combatant(party[0]);
    actor->Target = enemies[0];
    actor->Present = true;
    // SP enough for every skill level, so the technique plays.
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
  std::printf("pictures: %s\n", std::filesystem::absolute("weapon_sword.bmp").parent_path().c_str());
}

}  // namespace
