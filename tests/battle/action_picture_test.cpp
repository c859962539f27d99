// Pictures of actions playing, to be looked at: a heavy blow on its hit
// frame (action_blow.bmp) and a revival's light shafts (action_revival.bmp).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/actions/action_factory.h"
#include "battle/battle_action.h"
#include "battle/battle_effect.h"
#include "battle/battle_scene.h"
#include "database/enemy_type.h"
#include "small_enemy_battle.h"
#include "support/battle_harness.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::BattleHarness;

class ActionPicture : public ScratchFolderTest {};

// Runs the actions and both effect lists `frames` times.
void Play(int32_t frames) {
  for (int32_t f = 0; f < frames; ++f) {
    RunBattleActions();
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

}  // namespace
