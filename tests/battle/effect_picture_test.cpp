// A picture of the battle with one effect of each family in flight over the
// battlefield, on the software renderer: effect_families.bmp, saved to be
// looked at. Each family must change the pixels where it flies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_effect.h"
#include "battle/battle_scene.h"
#include "database/enemy_type.h"
#include "small_enemy_battle.h"
#include "support/battle_harness.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::BattleHarness;

class EffectPicture : public ScratchFolderTest {};

// A region in screen pixels: x0 and y0 are inside it, x1 and y1 are just past it. The family name
// serves only as the message when its check fails.
struct Box {
  const char* family;
  int x0, y0, x1, y1;
};

// Compares two frames stored row by row, 640 pixels to a row, so both must hold at least 640 x 480
// values. The box is clipped to the screen first, and one lying wholly outside it counts 0.
int ChangedPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const Box& box) {
  int changed = 0;
  for (int y = std::max(0, box.y0); y < std::min(480, box.y1); ++y)
    for (int x = std::max(0, box.x0); x < std::min(640, box.x1); ++x)
      changed += a[y * 640 + x] != b[y * 640 + x];
  return changed;
}

// Takes a frame without effects, sets the effects flying in stages, takes a second frame and
// compares the two inside one box per family.
TEST_F(EffectPicture, OneEffectOfEachFamilyInFlight) {
  BattleHarness::Options options;
  options.device = testing_support::FrameDriver::Device::SoftwareGL;
  BattleHarness harness(options);
  if (!harness.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << harness.Error();
  // A fatal assertion inside the helper only returns from the helper, so this wrapper is what
  // stops the test when the setup fails.
  ASSERT_NO_FATAL_FAILURE(StartSmallEnemyBattle(harness, 4, 2));
  harness.Step(40);  // everyone on their cells
  // Both lists are emptied before the first frame is taken, since an effect left from the opening
  // steps would be part of the baseline.
  ClearEffectList(&BattleScene.FrontEffectList);
  ClearEffectList(&BattleScene.BackEffectList);

  std::string error;
  ASSERT_TRUE(harness.SaveBattlePicture("effect_families_none.bmp", &error)) << error;
  std::vector<uint32_t> before;
  ASSERT_TRUE(harness.Driver().ReadFrame(&before));

  CBattleEffect* front = &BattleScene.FrontEffectList;
  CBattleEffect* back = &BattleScene.BackEffectList;
  auto centre = [&](int32_t i, int32_t* x, int32_t* y) {
    CBattleCharacter* c = harness.Combatant(i);
    *x = GetScreenCenterX(c);
    *y = GetScreenCenterY(c) - 32;  // the effects keep their anchor 32 lower
  };
  // Advances the two effect lists directly and not through harness.Step, so the waits below count
  // effect frames.
  auto update = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      UpdateEffectList(front);
      UpdateEffectList(back);
    }
  };
  int32_t ex, ey, e2x, e2y, px, py, p1x, p1y, p2x, p2y, p3x, p3y;
  centre(4, &ex, &ey);
  centre(5, &e2x, &e2y);
  centre(0, &px, &py);
  centre(1, &p1x, &p1y);
  centre(2, &p2x, &p2y);
  centre(3, &p3x, &p3y);

  // The spirals first (they show best halfway up), then the long-lived ones,
  // then those of a few frames.
  CBattleEffect* spiral = nullptr;
  // Four spirals start at 0, 90, 180 and 270 degrees, with the lines halfway between at 45, 135,
  // 225 and 315. The pointer ends up on the spiral of 270, the one the tornado box is centred on.
  for (int a = 0; a < 360; a += 90) {
    spiral = CreateBattleEffect(front, kEffectTornadeSpin, 320, 330, PackPair(a, 120), 1, 2,
                                0xFFFFFFFF);
    CreateBattleEffect(front, kEffectTornadeLine, 320, 330, PackPair(a + 45, 120),
                       PackPair(16, 3), 2, 0xFF80FF80);
  }
  // The three waits add up: the spirals are 16 + 10 + 4 = 30 frames old in the picture, the next
  // group 14, and the last two effects 4.
  update(16);
  // This pointer and those kept below are read again after the last update, so a changed wait or
  // lifetime must leave these effects still in flight then.
  CBattleEffect* arrow = CreateBattleEffect(front, kEffectTailMove, p1x, p1y,
                                            PackEffectVector(-6, -1.5), 4, 2, 0xFFFFFFFF);
  CBattleEffect* spread = CreateBattleEffect(front, kEffectTurnSpread, e2x, e2y, PackPair(2, 30),
                                             PackPair(200, 40), 2, 0xFFFFFFFF);
  CBattleEffect* swing = CreateBattleEffect(front, kEffectRotate, px, py, PackPair(3, 300),
                                            PackPair(64, 120), 2, 0xFFFFFFFF);
  CBattleEffect* bolt = CreateBattleEffect(front, kEffectThunder, 240, 0, 5, 0, 2, 0xFFC0C0FF);
  CBattleEffect* spot = CreateBattleEffect(back, kEffectSpotLight, p2x, p2y, 5,
                                           PackPair(100, 10), 2, 0xFFFFFFFF);
  CBattleEffect* laser = CreateBattleEffect(front, kEffectLaserCanon, e2x, e2y, PackPair(6, 60),
                                            PackPair(p3x, p3y), 2, 0xFFFFFFFF);
  // An after-image of member 0 in the free corner below the party.
  CBattleEffect* ghost = CreateBattleEffect(front, kEffectCharacter, 500, 310, 0, 0, 2,
                                            0xA0FFFFFF);
  CBattleEffect* magic = CreateBattleEffect(front, kEffectMagicStart, p3x, p3y, 0x00FF4040, 0, 2,
                                            0xFFFFFFFF);
  // The six particles fan out: the sideways speed runs from -3 to 3 in steps of 1.2, and the
  // upward one cycles through -4, -5 and -6.
  for (int k = 0; k < 6; ++k)
    CreateBattleEffect(front, kEffectFallParticle, ex, ey,
                       PackEffectVector(-3 + k * 1.2, -4 - k % 3), PackPair(7, 40), 2,
                       0xFFFFFFFF);
  update(10);
  CBattleEffect* hit = CreateBattleEffect(front, kEffectStandard, ex, ey, 8, 2, 2, 0xFFFFFFFF);
  CBattleEffect* item = CreateBattleEffect(front, kEffectItem, p2x, p2y, PackPair(ex, ey), 256,
                                           0, 0xFFFFFFFF);
  update(4);

  ASSERT_TRUE(harness.SaveBattlePicture("effect_families.bmp", &error)) << error;
  std::printf("picture: %s\n", std::filesystem::absolute("effect_families.bmp").c_str());
  std::vector<uint32_t> after;
  ASSERT_TRUE(harness.Driver().ReadFrame(&after));

  // The position is truncated to whole pixels: x = 320.7 with r = 40 spans 280 to 360. It may
  // reach past the screen, as ChangedPixels clips it.
  auto around = [](const char* family, const CBattleEffect* e, int r) {
    const int x = static_cast<int>(e->x), y = static_cast<int>(e->y);
    return Box{family, x - r, y - r, x + r, y + r};
  };
  // Built after the last update, so the boxes that read a position follow effects that have moved.
  // The lines' box is fixed instead, 100 pixels to either side of the bolt's starting x of 240.
  const Box boxes[] = {
      around("sheet animation", hit, 40),
      around("mover", arrow, 30),
      around("stretched image", spread, 30),
      around("pivoting image", swing, 40),
      around("flat shape", magic, 40),
      Box{"lines", 140, 0, 340, 100},
      around("tornado", spiral, 140),
      Box{"spot light", static_cast<int>(spot->x) - 20, static_cast<int>(spot->y) - 120,
          static_cast<int>(spot->x) + 20, static_cast<int>(spot->y)},
      around("laser", laser, 30),
      Box{"character", static_cast<int>(ghost->x) + 16, static_cast<int>(ghost->y) + 16,
          static_cast<int>(ghost->x) + 112, static_cast<int>(ghost->y) + 112},
      Box{"item", static_cast<int>(item->x) - 40, static_cast<int>(item->y) - 100,
          static_cast<int>(item->x), static_cast<int>(item->y)},
  };
  // At least 21 pixels must differ. EXPECT lets the loop go on after a failure, so one run names
  // every family that falls short.
  for (const Box& box : boxes) EXPECT_GT(ChangedPixels(before, after, box), 20) << box.family;
  EXPECT_NE(bolt, nullptr);
}

}  // namespace
