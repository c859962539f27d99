// A battle the game draws after three scripted attacks: a critical hit, a
// miss and a status laid, saved as attack_results.bmp to be looked at.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_message.h"
#include "battle/battle_scene.h"
#include "battle/damage_rules.h"
#include "battle/status_rules.h"
#include "database/character_data.h"
#include "database/enemy_type.h"
#include "database/status_data.h"
#include "platform/random.h"
#include "small_enemy_battle.h"
#include "support/battle_harness.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::BattleHarness;

class AttackPicture : public ScratchFolderTest {};

double Draw(int k, int n) { return 1.0 + (k + 0.5) / n; }

std::vector<std::string> TextsOn(int32_t index) {
  std::vector<std::string> out;
  for (CBattleMessage* m = BattleScene.BattleMessageList.Next; m != nullptr; m = m->Next) {
    auto* number = dynamic_cast<CNumberMessage*>(m);
    const int32_t on = number != nullptr ? number->CharacterIndex : -1;
    if (on == index || number == nullptr) out.push_back(m->Text != nullptr ? m->Text : "");
  }
  return out;
}

TEST_F(AttackPicture, ACriticalHitAMissAndAStatus) {
  BattleHarness::Options options;
  options.device = testing_support::FrameDriver::Device::SoftwareGL;
  BattleHarness harness(options);
  if (!harness.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << harness.Error();
  StartSmallEnemyBattle(harness);
  if (HasFatalFailure()) return;
  harness.Step(30);

  const auto [party, enemies] = SplitPresentSides(harness);
  ASSERT_GE(party.size(), 1u);
  ASSERT_GE(enemies.size(), 3u);
  for (int32_t i : {party[0], enemies[0], enemies[1]}) harness.Combatant(i)->Data->Speed = 50;

  // A melee blow: hit roll 99, critical roll 0 of 2%, variance 50, two wake rolls.
  CBattleCharacter* first = harness.Combatant(enemies[0]);
  const int32_t hp_before = first->HP;
  ScriptRandom({Draw(99, 100), Draw(0, 100), Draw(50, 100), 1.99, 1.99});
  const int32_t crit = ApplyAttack(party[0], enemies[0], 100, 0, AttackType::Melee, 1, 0, 9, 100,
                                   nullptr);
  EXPECT_GT(crit, 0);
  EXPECT_TRUE(first->Flash) << "a critical hit flashes";
  EXPECT_EQ(first->HP, std::max(0, hp_before - crit));
  EXPECT_EQ(TextsOn(enemies[0]), std::vector<std::string>{std::to_string(crit) + "!"});

  // The same blow on the next enemy misses at hit roll 0 (95% to hit).
  ScriptRandom({Draw(0, 100)});
  EXPECT_EQ(ApplyAttack(party[0], enemies[1], 100, 0, AttackType::Melee, 1, 0, 9, 100, nullptr),
            -1);
  // And the third is poisoned.
  ScriptRandom({Draw(0, 1000)});
  EXPECT_EQ(InflictStatus(100, party[0], enemies[2], StatusId::Poison, -1, true), 255);
  EXPECT_TRUE(StatusLasts(harness.Combatant(enemies[2]), StatusId::Poison));

  harness.Step(40);
  std::string error;
  ASSERT_TRUE(harness.Driver().SaveFrameBmp("attack_results.bmp", &error)) << error;
  std::printf("picture: %s (critical %d)\n",
              std::filesystem::absolute("attack_results.bmp").c_str(), crit);
}

}  // namespace
