// Battles started the way the field starts them, on the generated data set:
// the shell's fade sets the battle up from the request, the combatants walk
// onto their cells, and (on the software-GL device) a picture of the field
// and its combatants is saved to be looked at: party_against_six.bmp.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "battle/battle_scene.h"
#include "database/enemy_type.h"
#include "database/status_data.h"
#include "datagen/picture_drawing.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "support/battle_harness.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::BattleHarness;

// Kinds that take one cell, so that a group of six always finds room.
std::vector<int32_t> OneCellKinds(size_t count) {
  std::vector<int32_t> kinds;
  for (int32_t type = 0; type < kDefinedEnemyTypes && kinds.size() < count; ++type)
    if (EnemyTypeTable[type].CellSize == 1) kinds.push_back(type);
  return kinds;
}

BattleRequestRecord GroupOfSix(int32_t leader) {
  BattleRequestRecord request;
  request.Party = -1;
  request.Leader = leader;
  request.Level = 8;
  request.Count = 6;
  request.Field = 3;
  return request;
}

class BattleStart : public ScratchFolderTest {
 protected:
  void StartPartyAgainstSix(BattleHarness& harness) {
    const std::vector<int32_t> kinds = OneCellKinds(3);
    ASSERT_EQ(kinds.size(), 3u);
    harness.SetMapEnemies({kinds[1], kinds[2]});
    ASSERT_TRUE(harness.StartBattle(GroupOfSix(kinds[0])));
  }
};

TEST_F(BattleStart, TheFadeSetsTheBattleUpAndEveryoneWalksOntoTheirCell) {
  BattleHarness harness;
  ASSERT_TRUE(harness.Ok()) << harness.Error();
  ASSERT_NO_FATAL_FAILURE(StartPartyAgainstSix(harness));
  EXPECT_EQ(BattleScene.State, 0);
  const std::vector<int32_t> present = harness.PresentCombatants();
  ASSERT_EQ(present, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // Members enter from the right and enemies from the left, 320 pixels out.
  EXPECT_EQ(harness.Combatant(0)->X, 64 * harness.Combatant(0)->Column + 320);
  EXPECT_EQ(harness.Combatant(4)->X, 64 * harness.Combatant(4)->Column - 320);
  harness.Step(25);
  std::set<int32_t> enemy_cells;
  for (int32_t i : present) {
    CBattleCharacter* c = harness.Combatant(i);
    EXPECT_EQ(c->X, 64 * c->Column) << i;
    EXPECT_EQ(c->Y, 64 * c->Row) << i;
    EXPECT_EQ(c->Value, i);
    EXPECT_EQ(c->HP, CurrentLP(c)) << i;
    if (i < kEnemyFirst) {
      EXPECT_EQ(c->GetId(), GameState.PartySlots[i]);
      EXPECT_EQ(c->Column, GameState.FormationColumn[i] + 5);
    } else {
      EXPECT_LE(c->Column, 3);
      EXPECT_TRUE(enemy_cells.insert(c->Column * 4 + c->Row).second) << "two enemies on one cell";
    }
  }
}

TEST_F(BattleStart, TheBattleImagesLoad) {
  BattleHarness harness;
  ASSERT_TRUE(harness.Ok()) << harness.Error();
  BattleRequestRecord request = GroupOfSix(OneCellKinds(1)[0]);
  request.Count = 1;
  request.Flags = 0x200000;
  ASSERT_TRUE(harness.StartBattle(request));
  EXPECT_TRUE(BattleScene.FieldImage.HasRecord());
  EXPECT_TRUE(BattleScene.FieldEffectImage.HasRecord());
  EXPECT_TRUE(BattleScene.FieldBackgroundImage.HasRecord()) << "the scrolling background";
  EXPECT_TRUE(harness.Combatant(0)->Image.HasRecord());
  EXPECT_TRUE(harness.Combatant(4)->Image.HasRecord());
}

TEST_F(BattleStart, OneSeedGivesOneBattle) {
  auto cells = [] {
    std::vector<int32_t> out;
    for (CBattleCharacter* c : BattleScene.CharacterTable)
      if (c->Present) out.insert(out.end(), {c->GetId(), c->Column, c->Row, c->HP});
    return out;
  };
  std::vector<int32_t> first, second;
  {
    BattleHarness harness;
    ASSERT_TRUE(harness.Ok()) << harness.Error();
    ASSERT_NO_FATAL_FAILURE(StartPartyAgainstSix(harness));
    first = cells();
  }
  {
    BattleHarness::Options options;
    options.write_data_set = false;
    BattleHarness harness(options);
    ASSERT_TRUE(harness.Ok()) << harness.Error();
    ASSERT_NO_FATAL_FAILURE(StartPartyAgainstSix(harness));
    second = cells();
  }
  EXPECT_EQ(first, second);
}

TEST_F(BattleStart, PictureOfAPartyOfFourAgainstAGroupOfSix) {
  BattleHarness::Options options;
  options.device = testing_support::FrameDriver::Device::SoftwareGL;
  BattleHarness harness(options);
  if (!harness.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << harness.Error();
  ASSERT_NO_FATAL_FAILURE(StartPartyAgainstSix(harness));
  harness.Step(30);
  // A few poses besides idle: asleep (weak, with its icon), an action queued
  // (ready), an enemy felled (lying, greyed as it fades).
  CBattleCharacter* sleeper = harness.Combatant(1);
  CBattleCharacter* ready = harness.Combatant(2);
  CBattleCharacter* felled = harness.Combatant(6);
  ASSERT_TRUE(sleeper->AddStatus(StatusId::Sleep, 3));
  ready->QueuedAction = 0;
  ready->Target = 4;
  TakeDamage(felled, false, felled->HP, 0x40);
  felled->SetDeathFade(1);
  harness.Step(8);
  std::string error;
  ASSERT_TRUE(harness.SaveBattlePicture("party_against_six.bmp", &error)) << error;
  std::printf("picture: %s\n", std::filesystem::absolute("party_against_six.bmp").c_str());

  std::vector<uint32_t> shot;
  ASSERT_TRUE(harness.Driver().ReadFrame(&shot));
  EXPECT_EQ(sleeper->PoseCode, 24);
  EXPECT_EQ(ready->PoseCode, 4);
  EXPECT_EQ(felled->PoseCode, 28);
  EXPECT_EQ(felled->GetDeathFade(), 96);
  EXPECT_EQ(harness.Combatant(0)->PoseCode, 0);
  // Each standing combatant's body colour shows inside its own cell's
  // picture square.
  for (int32_t i : harness.PresentCombatants()) {
    CBattleCharacter* c = harness.Combatant(i);
    if (c == felled) continue;
    const uint32_t body = i < kEnemyFirst ? datagen::HueColour(c->GetId() * 47)
                                          : datagen::HueColour(c->GetId() * 29 + 15, 180);
    bool seen = false;
    for (int y = 64 * c->Row + 32; y < 64 * c->Row + 160 && !seen; ++y)
      for (int x = 64 * c->Column; x < 64 * c->Column + 128 && !seen; ++x)
        seen = (shot[y * 640 + x] & 0xFFFFFF) == (body & 0xFFFFFF);
    EXPECT_TRUE(seen) << "combatant " << i << " at column " << c->Column << " row " << c->Row;
  }
}

}  // namespace
