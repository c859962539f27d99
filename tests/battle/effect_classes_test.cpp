// The effect classes: how long each type lives, the motions of the falling,
// converging, returning and spiral types, one drawing of each family
// against the platform calls it must make, and the types that divide by a
// parameter run to their end with that parameter 0 or 1.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "battle/battle_scene.h"
#include "database/item_data.h"
#include "effect_fixture.h"
#include "platform/random.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// Both halves of the packed value are alike, and drawings further down that use it, such as the
// particle still centred at (100, 82) after 10 updates, show no motion on either axis.
int32_t Still() { return 0x40004000; }

// What c and d mean depends on the type: a packed velocity, an angle with a distance, an image
// with a life, a colour. A type listed twice shows two outcomes of one parameter, as with the
// flashing character, which lasts 12 updates for a d of 12 but 16 for a d of 0.
TEST_F(EffectTest, LifetimeOfEveryType) {
  struct Case {
    int32_t type, c, d;
    int updates;  // the update that removes it; -1 lives on (until killed)
  };
  // From x 320 at 100 an update, a mover stands at 1920 after 16 moves and at 2020 after 17, so
  // the limit that removes it lies between the two.
  const int32_t fast = PackEffectVector(100, 0);  // off the far field after 17 moves
  // How a given life relates to the removing update differs by type and is pinned here: a particle
  // of 30 goes on update 31, a flash of 12 on 12, a spread of 10 on 12. The snowman's second
  // parameter is a head start on its clock, hence 153 updates without it and 53 with 100.
  const Case cases[] = {
      {kEffectStandard, 1, 0, 8},
      {kEffectAnimation, 1, 0, -1},
      {kEffectSmallAnimation, 1, 0, -1},
      {kEffectHalo, PackPair(1, 0), 0, -1},
      {kEffectLarge, 1, 0, 8},
      {kEffectItem, PackPair(400, 300), 256, 20},
      {kEffectMove, fast, 1, 17},
      {kEffectMove, Still(), 1, -1},  // a standing mover lives until killed
      {kEffectMoveNoSpin, fast, 1, 17},
      {kEffectStretchFadeMove, Still(), PackPair(1, 30), 31},
      {kEffectStretchFadeMoveNoSpin, Still(), PackPair(1, 30), 31},
      {kEffectTailMove, fast, 1, 17},
      {kEffectMagicStart, static_cast<int32_t>(0xFF4080FF), 0, 20},
      {kEffectSmallShot, fast, 1, 17},
      {kEffectSmallMoveSpin, fast, PackPair(1, 10), 17},
      {kEffectParticle, Still(), PackPair(1, 30), 31},
      {kEffectFadeInParticle, Still(), PackPair(1, 30), 31},
      {kEffectSpinParticle, Still(), PackPair(1, 30), 31},
      {kEffectFallParticle, Still(), PackPair(1, 30), 31},
      {kEffectConcentrate, PackPair(90, 100), PackPair(1, 24), 24},
      {kEffectStretch, PackPair(1, 0), PackPair(64, 64), -1},
      {kEffectLargeStretch, PackPair(1, 0), PackPair(64, 64), -1},
      {kEffectSpread, 1, PackPair(128, 10), 12},
      {kEffectTurnSpread, PackPair(1, 30), PackPair(128, 10), 12},
      {kEffectTurnSpreadSlash, PackPair(1, 30), PackPair(128, 10), 12},
      {kEffectLargeSpread, 1, PackPair(128, 10), 12},
      {kEffectRotate, PackPair(1, 45), PackPair(64, 120), -1},
      {kEffectStretchRotate, PackPair(1, 45), PackPair(64, 64), -1},
      {kEffectCharacter, 0, 1, -1},
      {kEffectFlashCharacter, 0, 12, 12},
      {kEffectFlashCharacter, 0, 0, 16},
      {kEffectFlash, 12, 0, 12},
      {kEffectBox, 40, 20, -1},
      {kEffectGradationV, 300, static_cast<int32_t>(0xFF000000), -1},
      {kEffectLine, 500, 400, -1},
      // Down from y 232 at 100 a frame: its fourth point back leaves the
      // screen at the 7th update, long after the head.
      {kEffectTailLine, PackEffectVector(0, 100), PackPair(4, 3), 7},
      {kEffectBreak, Still(), PackPair(1, 5), 33},
      {kEffectTornade, PackPair(0, 100), 0, 81},
      {kEffectTornadeSpin, PackPair(0, 100), 1, 81},
      {kEffectTornadeLine, PackPair(0, 100), PackPair(8, 2), 81},
      {kEffectBlackHole, PackPair(1, 30), 128, 17},
      {kEffectThunder, 0, 0, 18},
      {kEffectSnowMan, PackEffectVector(2, 0), PackPair(1, 0), 153},
      {kEffectSnowMan, PackEffectVector(2, 0), PackPair(1, 100), 53},
      {kEffectSpotLight, 1, PackPair(60, 10), 60},
      {kEffectLaserCanon, PackPair(1, 30), PackPair(320, 0), 30},
      {kEffectBackGround, 0, 0, -1},
      {kEffectFieldColor, 10, 0, 11},  // fades to nothing, then ends
      {kEffectFieldColor, 10, static_cast<int32_t>(0x80000000), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " c " << std::hex << c.c << " d "
                                    << c.d);
    CBattleEffect* effect = Make(c.type, 320, 200, c.c, c.d, 2, 0x80FFFFFF);
    ASSERT_NE(effect, nullptr);
    // RunToEnd must by default go on for at least 153 updates, the longest life in the table; a
    // new row with a longer one has to respect whatever limit it keeps.
    EXPECT_EQ(RunToEnd(effect), c.updates);
    // Effects expected to live on are still linked here, so the list is emptied before the next
    // case makes its own.
    ClearEffectList(&list);
  }
}

// Both types are held to the same fall, so a change to the speed gained by one has to be made to
// the other as well.
TEST_F(EffectTest, FallingParticleAndFragmentGainSpeedDownward) {
  for (int32_t type : {kEffectFallParticle, kEffectBreak}) {
    SCOPED_TRACE(type);
    CBattleEffect* e = Make(type, 100, 100, PackEffectVector(2, -3), PackPair(1, 30));
    // The 30 is a life for the falling particle but a piece number for the fragment. Ten updates
    // are well short of either's removal, which the lifetime table puts at 31 and 33.
    Steps(10);
    // vy -3 + 0.25 before each of 10 moves.
    EXPECT_DOUBLE_EQ(e->x, 120);
    // 132 is the given y of 100 plus the 32 that most of these types add to their anchor. The
    // factor 55 is 1 + 2 + ... + 10, which gives 115.75; adding the gain after each move instead
    // would make it 45.
    EXPECT_DOUBLE_EQ(e->y, 132 - 30 + 0.25 * 55);
    double vx = 0, vy = 0;
    e->GetParamF(&vx, &vy);
    EXPECT_DOUBLE_EQ(vx, 2);
    // Ten gains of 0.25 on a start of -3 leave -0.5, so the particle is still rising slightly when
    // it is read.
    EXPECT_DOUBLE_EQ(vy, -0.5);
    ClearEffectList(&list);
  }
}

// The distance shrinks by an equal share each update, here 100 / 20 = 5, while the angle stays
// fixed.
TEST_F(EffectTest, ConcentratingEffectReachesItsAnchorInItsFrames) {
  // From 30 degrees at distance 100 over 20 frames, toward (320, 232).
  const double theta = 30 * 3.141592 / 180;
  // The first pair is the angle and the distance, the second the image and the frame count. The
  // angle must be converted with 3.141592, as the class does, since the exact comparisons below
  // would fail with a more precise pi.
  CBattleEffect* e = Make(kEffectConcentrate, 320, 200, PackPair(30, 100), PackPair(1, 20));
  EXPECT_DOUBLE_EQ(e->x, 320 + std::cos(theta) * 100);
  // The sine is subtracted because screen y grows downward: at 30 degrees the effect starts above
  // its anchor.
  EXPECT_DOUBLE_EQ(e->y, 232 - std::sin(theta) * 100);
  Steps(10);
  EXPECT_NEAR(e->x, 320 + std::cos(theta) * 50, 1e-9);
  EXPECT_NEAR(e->y, 232 - std::sin(theta) * 50, 1e-9);
  // Nineteen updates are the last state that can be looked at, because the twentieth removes the
  // effect.
  Steps(9);
  ASSERT_TRUE(InList(e));
  EXPECT_NEAR(std::hypot(e->x - 320, e->y - 232), 5, 1e-9) << "one step short";
  // It shrinks as it comes: 128 * (20 - 19) / 20 = 6 pixels now.
  ExpectDraws(e, [&] {
    SetBlendMode(BlendAdditive);
    // The alpha is worked out on the whole colour word: 0xFF000000 / 20 is 0x0CC00000, times 19 is
    // 0xF2400000, and the mask leaves 0xF2. The arithmetic has to be unsigned, as the product
    // passes the largest signed 32-bit value.
    const uint32_t alpha = ((0xFF000000u / 20) * 19) & 0xFF000000u;
    DrawTextureRotated(0, 0, 0, 32, 32, static_cast<int>(e->x), static_cast<int>(e->y), 6, 6,
                       alpha | 0xFFFFFF, alpha | 0xFFFFFF, alpha | 0xFFFFFF, alpha | 0xFFFFFF,
                       theta, Sheet(1));
    SetBlendMode(BlendNormal);
  });
  Steps(1);
  EXPECT_FALSE(InList(e));
}

// The flight has three parts: out at the given velocity, a pause, then the way back at half speed
// with a growing fall.
TEST_F(EffectTest, SnowmanFliesOutStopsAndComesBackFalling) {
  // Time offset 100: it stops at frame 16 and turns back at frame 20.
  CBattleEffect* e = Make(kEffectSnowMan, 100, 100, PackEffectVector(4, -2), PackPair(1, 100));
  // Sixteen moves of (4, -2) from (100, 132) reach (164, 100).
  Steps(16);
  EXPECT_DOUBLE_EQ(e->x, 164);
  EXPECT_DOUBLE_EQ(e->y, 132 - 32);
  Steps(4);
  EXPECT_DOUBLE_EQ(e->x, 164) << "stood still for four frames";
  double vx = 0, vy = 0;
  e->GetParamF(&vx, &vy);
  // The velocity is already the outward one reversed and halved, (4, -2) becoming (-2, 1),
  // although the position has not yet moved back.
  EXPECT_DOUBLE_EQ(vx, -2);
  EXPECT_DOUBLE_EQ(vy, 1);
  Steps(2);
  EXPECT_DOUBLE_EQ(e->x, 160);
  // The first move back uses vy 1 as it is and the second 1.25, so the gain of 0.25 sets in one
  // update after the turn.
  EXPECT_DOUBLE_EQ(e->y, 100 + 1 + 1.25) << "falling from time 121";
}

TEST_F(EffectTest, TornadoSpiralClosesAndRises) {
  // GetSpiralPoint is reached through the derived class. It takes the time as an argument, so the
  // points can be checked without running the effect.
  auto* e = dynamic_cast<CTornadeEffect*>(Make(kEffectTornade, 320, 200, PackPair(0, 100), 0));
  ASSERT_NE(e, nullptr);
  struct Point {
    int32_t t, x, y, alpha;
  };
  // At time 40 the radius is 100 * 40 * 40 / 6400 = 25 and the angle 40 * 40 * 0.003 = 4.8
  // radians. That puts x at 322.2 and y at 232 - 12.5 - 200 = 19.5, both truncated, with alpha 40
  // * 255 / 80 = 127. At 80 the radius is 0, which leaves just the climb of 80 * 80 / 8 = 800.
  const Point points[] = {{0, 420, 232, 0}, {40, 322, 19, 127}, {80, 320, 232 - 800, 255}};
  for (const Point& p : points) {
    SCOPED_TRACE(p.t);
    int32_t x = 0, y = 0, alpha = 0;
    e->GetSpiralPoint(p.t, &x, &y, &alpha);
    EXPECT_EQ(x, p.x);
    EXPECT_EQ(y, p.y);
    EXPECT_EQ(alpha, p.alpha);
  }
}

TEST_F(EffectTest, ThrownItemFliesAnArc) {
  // The first pair is the landing point and 256 the item. The flight lasts 20 updates, so ten of
  // them are exactly half way.
  CBattleEffect* e = Make(kEffectItem, 100, 300, PackPair(300, 200), 256, 0);
  Steps(10);
  EXPECT_DOUBLE_EQ(e->x, 200);
  // The stored position runs on the straight line from 332 to 232; the arc is added when drawing
  // and never shows in y.
  EXPECT_DOUBLE_EQ(e->y, 332 - 50);
  // 49.5 pixels up after 10 frames: drawn at 282 - 49.5, truncated.
  const int32_t icon = ItemTable[256]->Icon;
  // It draws in whatever mode is current and leaves it so.
  ExpectDraws(
      e,
      [&] {
        // A sheet holds 64 icons in rows of eight. Icon 75, for instance, would be on sheet 1 in
        // column 75 % 8 = 3 and row (75 / 8) % 8 = 1.
        DrawTextureStretched(0, 32 * (icon % 8), 32 * ((icon / 8) % 8), 32, 32, 168, 232 - 32,
                             32, 32, kWhite, kWhite, kWhite, kWhite, ItemIconSheets[icon / 64]);
      },
      BlendOpaque);
}

// One type of each family, drawn against the calls it must make.
TEST_F(EffectTest, SheetAnimationShowsEachCellForTwoFrames) {
  // The picture is centred on the anchor: 100 - 64 = 36 across and 50 + 32 - 64 = 18 down.
  CBattleEffect* e = Make(kEffectStandard, 100, 50, 1, kFlipHorizontal);
  const int cells[8][2] = {{0, 0}, {0, 0}, {64, 0}, {64, 0}, {0, 64}, {0, 64}, {64, 64}, {64, 64}};
  // Each frame is drawn before its update, so f is the frame shown and the eighth update, after
  // the last drawing, removes the effect.
  for (int f = 0; f < 8; ++f) {
    SCOPED_TRACE(f);
    ExpectDraws(e, [&] {
      SetBlendMode(BlendAdditive);
      DrawTextureStretched(kFlipHorizontal, cells[f][0], cells[f][1], 64, 64, 36, 18, 128, 128,
                           kWhite, kWhite, kWhite, kWhite, Sheet(1));
      SetBlendMode(BlendNormal);
    });
    Steps(1);
  }
  EXPECT_FALSE(InList(e));
}

TEST_F(EffectTest, AnimationShowsTheCellItIsGivenAndTheHaloTakesTurns) {
  CBattleEffect* e = Make(kEffectAnimation, 100, 50, 1, 0);
  struct Cell {
    int32_t given, shown;
  };
  // The given number is wrapped into the 16 cells of a four by four sheet: 17 becomes 1 and -1
  // becomes 15. A bare remainder would keep -1 negative and point outside the sheet.
  for (const Cell& c : {Cell{5, 5}, Cell{15, 15}, Cell{17, 1}, Cell{-1, 15}}) {
    SCOPED_TRACE(c.given);
    // The call returns the cell it settled on; the second argument, 99, must have no influence on
    // it.
    EXPECT_EQ(e->SetParamI(c.given, 99), c.shown);
    ExpectDraws(e, [&] {
      SetBlendMode(BlendAdditive);
      DrawTextureStretched(0, 64 * (c.shown % 4), 64 * (c.shown / 4), 64, 64, 36, 18, 128, 128,
                           kWhite, kWhite, kWhite, kWhite, Sheet(1));
      SetBlendMode(BlendNormal);
    });
  }
  // The halo of party member 0 shows cells 0, 1, 4, 5 for 16 frames each,
  // over its character.
  ClearEffectList(&list);
  CBattleEffect* halo = Make(kEffectHalo, 0, 0, PackPair(2, 0), 0, 0);
  const CBattleCharacter* member = BattleScene.CharacterTable[0];
  // Y and Z below are truncated one by one before the subtraction. For 10.2 and 3.8 that gives 10
  // - 3 = 7, where truncating the difference would give 6.
  const int x = static_cast<int>(std::trunc(member->X)) + 64;
  const int y = static_cast<int>(std::trunc(member->Y) - std::trunc(member->Z)) + 96;
  // Each round takes 1 + 15 updates, so the drawings fall after updates 1, 17, 33, 49 and 65, and
  // the fifth shows that the cycle starts over.
  for (int cell : {0, 1, 4, 5, 0}) {
    SCOPED_TRACE(cell);
    Steps(1);
    ExpectDraws(halo, [&] {
      SetBlendMode(BlendNormal);
      DrawTextureStretched(0, 64 * (cell % 4), 64 * (cell / 4), 64, 64, x - 64, y - 64, 128, 128,
                           kWhite, kWhite, kWhite, kWhite, Sheet(2));
      SetBlendMode(BlendNormal);
    });
    Steps(15);
  }
}

TEST_F(EffectTest, MoverDrawsTurnedToItsFlight) {
  CBattleEffect* e = Make(kEffectMove, 100, 50, PackEffectVector(3, 4), PackPair(1, 2));
  Steps(2);
  // The horizontal speed comes first, so the angle is 0 for a flight straight down and grows as
  // the flight leans to a side.
  const double angle = -std::atan2(3.0, 4.0);
  // Two updates of (3, 4) move the centre from (100, 82) to (106, 90). The rotated call takes that
  // centre, while the stretched one takes the top-left corner. Both drawings are compared with
  // this one lambda because they have to be identical.
  const auto golden = [&] {
    SetBlendMode(BlendAdditive);
    DrawTextureRotated(2, 0, 64, 64, 64, 106, 90, 128, 128, kWhite, kWhite, kWhite, kWhite, angle,
                       Sheet(1));
    SetBlendMode(BlendNormal);
  };
  ExpectDraws(e, golden);
  // Stopping keeps the angle it flew at.
  e->SetParamF(0, 0);
  // An angle worked out afresh from a velocity of (0, 0) would be 0, so the effect has to remember
  // the last one it flew at.
  ExpectDraws(e, golden);
  // Starting from 1 shows that the zeros read back were really written by the call.
  double vx = 1, vy = 1;
  e->GetParamF(&vx, &vy);
  EXPECT_EQ(vx, 0);
  EXPECT_EQ(vy, 0);
}

TEST_F(EffectTest, SpreadingImageGrowsWhileItFades) {
  CBattleEffect* e = Make(kEffectSpread, 200, 100, 2, PackPair(100, 10));
  Steps(5);  // the 5th update saw frame 4
  ExpectDraws(e, [&] {
    const uint32_t c = 0x99FFFFFF;  // (10 - 4) * 255 / 10 = 153
    SetBlendMode(BlendAdditive);
    // At frame 4 of 10 the side is 100 * 4 / 10 = 40, centred on (200, 132), which puts the corner
    // at (180, 112).
    DrawTextureStretched(0, 0, 0, 64, 64, 180, 112, 40, 40, c, c, c, c, Sheet(2));
    SetBlendMode(BlendNormal);
  });
}

TEST_F(EffectTest, PivotingImageTurnsAboutItsPivot) {
  // Pivot (64, 120) in the 128 x 128 picture, 56 below its centre; turned a
  // quarter, the centre lies 56 to the right of the pivot.
  CBattleEffect* e = Make(kEffectRotate, 300, 200, PackPair(3, 90), PackPair(64, 120));
  ExpectDraws(e, [&] {
    SetBlendMode(BlendAdditive);
    // The centre falls a pixel short of (356, 232) because the shortened pi makes the turn
    // slightly less than a quarter: x comes to just under 356 and y to just under 232, and both
    // are truncated. A more exact pi or rounding would change these numbers.
    DrawTextureRotated(0, 0, 0, 64, 64, 355, 231, 128, 128, kWhite, kWhite, kWhite, kWhite,
                       90 * 3.141592 / 180, Sheet(3));
    SetBlendMode(BlendNormal);
  });
  // This sets the turn back to 0, so the centre lies straight above the pivot at 232 - 56 = 176.
  e->SetParamI(0, 0);
  ExpectDraws(e, [&] {
    SetBlendMode(BlendAdditive);
    DrawTextureRotated(0, 0, 0, 64, 64, 300, 176, 128, 128, kWhite, kWhite, kWhite, kWhite, 0,
                       Sheet(3));
    SetBlendMode(BlendNormal);
  });
}

TEST_F(EffectTest, MagicStartDrawsTwoSquaresInItsOwnModes) {
  // Mode 5 and the colour 0x12345678 are there to be ignored: the squares take their colour from c
  // and set their modes themselves, so a drawing that used either argument would not match.
  CBattleEffect* e = Make(kEffectMagicStart, 320, 200, 0x00FF8040, 0, 5, 0x12345678);
  Steps(5);
  ExpectDraws(e, [&] {
    // Side 15 * 16, turned 25 / 80; A = 5 * 176 / 20 = 44, a third of it first.
    SetBlendMode(BlendNormal);
    FillRotatedRect(320, 232, 240, 240, 0.3125, 0x0EFF8040);
    SetBlendMode(BlendAdditive);
    FillRotatedRect(320, 232, 240, 240, 0.3125, 0x2CFF8040);
    SetBlendMode(BlendNormal);
  });
}

TEST_F(EffectTest, TailLineFadesTowardItsTail) {
  CBattleEffect* e = Make(kEffectTailLine, 100, 100, PackEffectVector(10, 5), PackPair(4, 3), 2,
                          0xFFFF0000);
  Steps(5);
  ExpectDraws(e, [&] {
    SetBlendMode(BlendAdditive);
    // The three alphas fit 255 times 5/4, 4/4 and 3/4, plus 1: the first two, 319 and 256, are
    // held at 255 and the third is 192. The tornado trail further down follows the same weights
    // without reaching the limit.
    DrawThickLine(150, 157, 140, 152, 3, 0xFFFF0000);
    DrawThickLine(140, 152, 130, 147, 3, 0xFFFF0000);
    DrawThickLine(130, 147, 120, 142, 3, 0xC0FF0000);  // 255 * 3 / 4 + 1
    SetBlendMode(BlendNormal);
  });
}

TEST_F(EffectTest, TornadoSquareOnItsSpiral) {
  CBattleEffect* e = Make(kEffectTornade, 320, 200, PackPair(0, 100), 0, 2, 0xFF00FF00);
  Steps(40);
  ExpectDraws(e, [&] {
    SetBlendMode(BlendAdditive);
    // The spiral point is the square's top-left corner, not its centre, and the spiral's alpha of
    // 127 takes the place of the 0xFF in the given colour.
    FillGradientRect(322, 19, 354, 51, 0x7F00FF00, 0x7F00FF00, 0x7F00FF00, 0x7F00FF00);
    SetBlendMode(BlendNormal);
  });
}

TEST_F(EffectTest, SpotLightWidensHoldsAndNarrows) {
  CBattleEffect* e = Make(kEffectSpotLight, 200, 150, 4, PackPair(60, 10));
  Steps(5);
  ExpectDraws(e, [&] {
    SetBlendMode(BlendAdditive);
    // Half way through the widening of 10 frames the width is 128 * 5 / 10 = 64, centred on x 200.
    // The floor spot begins at 150 + 32 = 182, and the beam drawn next reaches from the top of the
    // screen down to that line.
    DrawTextureStretched(0, 0, 32, 64, 16, 168, 182, 64, 32, kWhite, kWhite, kWhite, kWhite,
                         Sheet(4));
    DrawTextureStretched(0, 0, 0, 64, 32, 168, 0, 64, 182, kWhite, kWhite, kWhite, kWhite,
                         Sheet(4));
    SetBlendMode(BlendNormal);
  });
  // The width at each frame, from the floor spot's strip.
  const int widths[][2] = {{0, 0}, {9, 115}, {10, 128}, {50, 128}, {51, 115}, {59, 12}};
  ClearEffectList(&list);
  // A new light is made because the widths are read from frame 0 on. Widening and narrowing mirror
  // each other: frame 9 and frame 51, with 9 of 60 left, both give 128 * 9 / 10 = 115, and frame
  // 59 gives 12.
  e = Make(kEffectSpotLight, 200, 150, 4, PackPair(60, 10));
  int frame = 0;
  for (const auto& w : widths) {
    SCOPED_TRACE(w[0]);
    Steps(w[0] - frame);
    frame = w[0];
    // Taking the recorded draws empties the record, so the two counted below come from this one
    // drawing.
    TakeDraws();
    e->Draw();
    const auto draws = TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    // The recorded quad is half a pixel wider than the width asked for, 115.5 at frame 9, and even
    // the zero width of frame 0 is still drawn.
    EXPECT_FLOAT_EQ(draws[0].v[1].x - draws[0].v[0].x, w[1] + 0.5f);
  }
  // The low-floor variant stands 32 lower and lights the lower floor cell.
  CBattleEffect* low = Make(kEffectSpotLight, 200, 150, 0x10004, PackPair(60, 10));
  Steps(10);
  ExpectDraws(low, [&] {
    SetBlendMode(BlendAdditive);
    DrawTextureStretched(0, 0, 48, 64, 16, 136, 214, 128, 32, kWhite, kWhite, kWhite, kWhite,
                         Sheet(4));
    DrawTextureStretched(0, 0, 0, 64, 32, 136, 0, 128, 214, kWhite, kWhite, kWhite, kWhite,
                         Sheet(4));
    SetBlendMode(BlendNormal);
  });
}

TEST_F(EffectTest, LaserAimedDownTheScreenDrawsItsBeamDownward) {
  CBattleEffect* e = Make(kEffectLaserCanon, 320, 100, PackPair(5, 30), PackPair(320, 400));
  // The width is drawn anew from the stream at each drawing: 121 + 7 here.
  ScriptRandom({Draw(7, 15), Draw(7, 15)});
  ExpectDraws(e, [&] {
    SetBlendMode(BlendAdditive);
    // The second argument is the start's y less the aim's, 132 - 432, so the result is a half
    // turn; aiming straight up would give 0.
    const double down = std::atan2(0.0, -300.0);
    DrawTextureRotated(0, 0, 32, 64, 32, 320, 132, 128, 64, kWhite, kWhite, kWhite, kWhite, down,
                       Sheet(5));
    // The beam's centre is 132 + 32 + 500 = 664: half the muzzle image and half the beam's 1000
    // pixels below the start, so the two pictures meet without a gap.
    DrawTextureRotated(0, 0, 0, 64, 32, 320, 664, 128, 1000, kWhite, kWhite, kWhite, kWhite,
                       down, Sheet(5));
    SetBlendMode(BlendNormal);
  });
}

TEST_F(EffectTest, CharacterCopyAndInPlaceDrawing) {
  CBattleCharacter* member = BattleScene.CharacterTable[0];
  ASSERT_TRUE(member->Present);
  // With d at 0 the copy stands at the given anchor, 32 lower as usual. With d at 1, as in the
  // weapon test, it is drawn where the character itself stands.
  CBattleEffect* copy = Make(kEffectCharacter, 100, 100, 0, 0, 2, 0x80FFFFFF);
  ExpectDraws(copy, [&] {
    SetBlendMode(BlendAdditive);
    member->DrawAt(100, 132, 0x80FFFFFF, 1);
    SetBlendMode(BlendNormal);
  });
  // A two-cell character's copy stands 32 left and 48 up, so that its
  // bigger picture keeps its feet on the anchor.
  member->Data->CellSize = 2;
  // The same copy is drawn again without being remade, so the cell size has to be read at drawing
  // time and not kept from creation.
  ExpectDraws(copy, [&] {
    SetBlendMode(BlendAdditive);
    member->DrawAt(68, 84, 0x80FFFFFF, 1);
    SetBlendMode(BlendNormal);
  });
  // The size is put back before the flash draws the same member.
  member->Data->CellSize = 1;
  CBattleEffect* flash = Make(kEffectFlashCharacter, 100, 100, 0, 4, 4, 0xFFFFFFFF);
  Steps(1);  // alpha (4 - 1) * 255 / 4 = 191
  ExpectDraws(flash, [&] {
    SetBlendMode(BlendFlat);
    member->Draw(0xBFFFFFFF, 1);
    SetBlendMode(BlendNormal);
  });
}

// The copy drawn in place carries the member's weapon, as the member does.
TEST_F(EffectTest, InPlaceCopyCarriesTheWeapon) {
  CPlayerCharacter& member = BattleScene.PartyPool[0];
  ASSERT_NE(member.Member, nullptr);
  ASSERT_GE(member.Member->MainWeaponRow, 0) << "the member carries a weapon";
  const int32_t item = member.Member->GetItemEntry(member.Member->MainWeaponRow).Item;
  ASSERT_TRUE(ItemTable.Contains(item) && ItemTable[item] != nullptr);
  const int32_t sheet = ItemTable[item]->Icon / 16;
  // The weapon's picture has to be written before LoadWeaponImages looks for it; a sheet covers 16
  // icon numbers, so icon / 16 names it.
  WriteSheet("data\\battlecharacter\\weapon%02d", sheet, datagen::WeaponSheetPicture(sheet));
  member.LoadWeaponImages();
  const size_t bare = Replay([&] { member.Draw(kWhite, 0); }).size();
  // Without this check the comparison below would also pass if no weapon picture had been loaded,
  // since the copy and the member would then lack it alike.
  ASSERT_GT(Replay([&] { member.Draw(kWhite, 1); }).size(), bare) << "the weapon is drawn";
  CBattleEffect* copy = Make(kEffectCharacter, 0, 0, 0, 1, 2, kWhite);
  ExpectDraws(copy, [&] {
    SetBlendMode(BlendAdditive);
    member.Draw(kWhite, 1);
    SetBlendMode(BlendNormal);
  });
  // Waiting first makes sure that a load still under way has finished before the image is
  // released.
  member.WeaponImage.WaitUntilLoaded();
  member.WeaponImage.Release();
}

TEST_F(EffectTest, FieldColourFadesInHoldsAndFadesOut) {
  // Here c is the length of the fade and d the colour it leads to; the effect's own colour starts
  // at 0.
  CBattleEffect* e = Make(kEffectFieldColor, 0, 0, 30, static_cast<int32_t>(0x80000000), 0, 0);
  Steps(1);
  EXPECT_EQ(e->colour, 0x04000000u) << "0x80 / 30 a frame, truncated";
  Steps(29);
  // Thirty steps of the truncated 4 would stop at 0x78, so the level has to come from the elapsed
  // share or be set to the target at the end, not be summed up.
  EXPECT_EQ(e->colour, 0x80000000u);
  Steps(10);
  EXPECT_EQ(e->colour, 0x80000000u) << "holds";
  // A new length and target start a second fade from the present colour. Reaching 0 does not
  // unlink the effect at once, so the pointer can still be read after these 20 updates.
  e->SetParamI(20, 0);
  Steps(20);
  EXPECT_EQ(e->colour, 0u);
  ASSERT_TRUE(InList(e));
  Steps(1);
  EXPECT_FALSE(InList(e)) << "removed on the update after the fade";
}

TEST_F(EffectTest, ThunderBranchesFromItsTipIntoTheSameList) {
  CBattleEffect* bolt = Make(kEffectThunder, 300, 50, 3, 0);
  EXPECT_DOUBLE_EQ(bolt->y, 50) << "anchored as given";
  Steps(1);
  EXPECT_EQ(bolt->next, nullptr) << "no branch on the first frame";
  // The tip is noted before the second update because that update both makes the branch there and
  // moves the bolt away.
  const double tip_x = bolt->x, tip_y = bolt->y;
  Steps(1);
  auto* branch = dynamic_cast<CThunderEffect*>(bolt->next);
  ASSERT_NE(branch, nullptr);
  EXPECT_EQ(branch->next, nullptr) << "at the tail";
  // A branch joins at the tail while the list is being walked, so the same walk still reaches it
  // and gives it a first update.
  EXPECT_EQ(branch->frame, 1) << "updated in the walk that made it";
  // Made at the tip before the bolt moved on, with the bolt's mode and colour.
  EXPECT_EQ(branch->blend, bolt->blend);
  EXPECT_EQ(branch->colour, bolt->colour);
  double bx = 0, by = 0;
  branch->GetParamF(&bx, &by);
  // GetParamF gives the branch's latest step, and taking it off the position yields the starting
  // point. The tip is compared truncated because effects are made at whole coordinates.
  EXPECT_DOUBLE_EQ(branch->x - bx, std::trunc(tip_x));
  EXPECT_DOUBLE_EQ(branch->y - by, std::trunc(tip_y));
  // Everything ends by itself.
  for (int i = 0; i < 40 && list.next != nullptr; ++i) Steps(1);
  EXPECT_EQ(list.next, nullptr);
}

// With no life left after its first move the bolt still stays linked for a while, so its presence
// in the list does not mean that it is visible.
TEST_F(EffectTest, ThunderOfLifeZeroMovesOnceAndDrawsNothing) {
  CBattleEffect* bolt = Make(kEffectThunder, 300, 50, 0, 0);
  Steps(1);
  const double x = bolt->x, y = bolt->y;
  // One update before the loop and 16 in it make 17, and the next is the 18th, the same count as
  // in the lifetime table.
  for (int i = 0; i < 16; ++i) {
    Steps(1);
    ASSERT_TRUE(InList(bolt));
    EXPECT_EQ(bolt->next, nullptr) << "never branches";
    TakeDraws();
    bolt->Draw();
    EXPECT_TRUE(TakeDraws().empty());
  }
  EXPECT_EQ(bolt->x, x);
  EXPECT_EQ(bolt->y, y);
  Steps(1);
  EXPECT_FALSE(InList(bolt)) << "killed once frame passes 16";
}

// Every type that divides by a life, a frame count or half of one, with
// that parameter 0 and 1: each runs to its end, drawn every frame.
TEST_F(EffectTest, ZeroAndOneParametersRunToTheEnd) {
  struct Case {
    int32_t type, c, d;
  };
  std::vector<Case> cases;
  for (int32_t p : {0, 1}) {
    for (int32_t type : {kEffectStretchFadeMove, kEffectStretchFadeMoveNoSpin, kEffectParticle,
                         kEffectFadeInParticle, kEffectSpinParticle, kEffectFallParticle})
      cases.push_back({type, Still(), PackPair(1, p)});
    cases.push_back({kEffectConcentrate, PackPair(45, 100), PackPair(1, p)});
    for (int32_t type :
         {kEffectSpread, kEffectTurnSpread, kEffectTurnSpreadSlash, kEffectLargeSpread}) {
      cases.push_back({type, PackPair(1, 30), PackPair(100, p)});
      // Here the size is 0 or 1 as well, which also covers a picture that never grows to a visible
      // width.
      cases.push_back({type, PackPair(1, 30), PackPair(p, p)});
    }
    cases.push_back({kEffectFlashCharacter, 0, p});
    cases.push_back({kEffectFlash, p, 0});
    cases.push_back({kEffectTailLine, PackEffectVector(0, 50), PackPair(p, 2)});
    cases.push_back({kEffectTornadeLine, PackPair(0, 100), PackPair(p, 2)});
    cases.push_back({kEffectThunder, p, 0});
    // Life and widening time are tried apart: a life of p with a widening of 0, then of 1, and
    // then a normal life of 60 with a widening of p.
    cases.push_back({kEffectSpotLight, 1, PackPair(p, 0)});
    cases.push_back({kEffectSpotLight, 1, PackPair(p, 1)});
    cases.push_back({kEffectSpotLight, 1, PackPair(60, p)});
    cases.push_back({kEffectLaserCanon, PackPair(1, p), PackPair(320, 0)});
    cases.push_back({kEffectFieldColor, p, 0});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " c " << std::hex << c.c << " d "
                                    << c.d);
    CBattleEffect* effect = Make(c.type, 320, 200, c.c, c.d);
    // An effect that outlives 200 updates would count as living on and give -1, so a positive
    // result means that it ended by itself.
    EXPECT_GT(RunToEnd(effect, 200), 0);
    ClearEffectList(&list);
  }
}

// The drawing of each class not drawn above, typed from its table: the
// image and its cell, the flip, the blend mode, the colour and its alpha
// (fading in or out), the size and the turn. Each is made at (100, 50) in
// blend mode 2 with a colour whose alpha, red, green and blue all differ.
TEST_F(EffectTest, EachClassDrawsItsCellFlipColourAndTurn) {
  constexpr uint32_t kColour = 0xF080C0E0;
  // The alpha is replaced outright, so the caller must already have worked in the 0xF0 of kColour
  // where a type scales it: a(0x99) is 0x9980C0E0.
  const auto a = [](uint32_t alpha) { return WithAlpha(kColour, alpha); };
  const double angle = -std::atan2(3.0, 4.0);  // of a flight of (3, 4)
  const int32_t flight = PackEffectVector(3, 4);
  struct Case {
    const char* name;
    // The updates run after steer and before the drawing, so they decide the frame shown: 3 put
    // the large animation on cell 3 / 2 = 1. The spreads show one frame less, frame 4 after 5.
    int32_t type, c, d, steps;
    std::function<void(CBattleEffect*)> steer;
    std::function<void()> calls;  // between SetBlendMode(2) and SetBlendMode(0)
  };
  auto none = [](CBattleEffect*) {};
  // Two bases are in use for the fades. Stretched fading movers and the flash scale the colour's
  // own 0xF0, so 8 of 10 gives 0xC0 and 6 of 10 gives 0x90. Particles, spreads, the fragment and
  // the tornado types start from 255 whatever the colour says: 20 of 30 gives 0xAA, and 28 of 32
  // gives the fragment's 0xDF.
  const Case cases[] = {
      {"large: cell 1 of 128-pixel cells, flipped upside down", kEffectLarge, 3, 1, 3, none,
       [&] { DrawTextureStretched(1, 128, 0, 128, 128, -28, -46, 256, 256, kColour, kColour, kColour, kColour, Sheet(3)); }},
      {"small animation: cell 6 of 32-pixel cells", kEffectSmallAnimation, 3, 2, 0,
       [](CBattleEffect* e) { e->SetParamI(6, 0); },
       [&] { DrawTextureStretched(2, 64, 32, 32, 32, 68, 50, 64, 64, kColour, kColour, kColour, kColour, Sheet(3)); }},
      {"mover without spin: cell 2, not turned", kEffectMoveNoSpin, flight, PackPair(1, 2), 2, none,
       [&] { DrawTextureStretched(2, 0, 64, 64, 64, 42, 26, 128, 128, kColour, kColour, kColour, kColour, Sheet(1)); }},
      {"small shot: cell 3 of 32-pixel cells, turned to its flight", kEffectSmallShot, flight, 1, 3, none,
       [&] { DrawTextureRotated(0, 32, 32, 32, 32, 109, 94, 64, 64, kColour, kColour, kColour, kColour, angle, Sheet(1)); }},
      {"spinning mover: 30 degrees a frame", kEffectSmallMoveSpin, flight, PackPair(1, 30), 2, none,
       [&] { DrawTextureRotated(0, 0, 0, 32, 32, 106, 90, 64, 64, kColour, kColour, kColour, kColour, 60 * 3.141592 / 180, Sheet(1)); }},
      {"stretched fading mover fading in: n = 5 of half life 10", kEffectStretchFadeMove, flight, PackPair(1, 20), 5,
       [](CBattleEffect* e) { e->SetParamI(100, 50); },
       [&] { DrawTextureRotated(0, 64, 0, 64, 64, 115, 102, 100, 50, a(0x78), a(0x78), a(0x78), a(0x78), angle, Sheet(1)); }},
      {"stretched fading mover without spin fading out: n = 20 - 12", kEffectStretchFadeMoveNoSpin, flight, PackPair(1, 20), 12, none,
       [&] { DrawTextureRotated(0, 0, 0, 64, 64, 136, 130, 128, 128, a(0xC0), a(0xC0), a(0xC0), a(0xC0), 0.0, Sheet(1)); }},
      {"particle fading out: 20 of 30 frames left", kEffectParticle, Still(), PackPair(1, 30), 10, none,
       [&] { DrawTextureRotated(0, 0, 0, 32, 32, 100, 82, 64, 64, a(0xAA), a(0xAA), a(0xAA), a(0xAA), 0.0, Sheet(1)); }},
      {"particle fading in: 5 of half life 15", kEffectFadeInParticle, Still(), PackPair(1, 30), 5, none,
       [&] { DrawTextureRotated(0, 0, 0, 32, 32, 100, 82, 64, 64, a(0x55), a(0x55), a(0x55), a(0x55), 0.0, Sheet(1)); }},
      {"particle fading in, then out: 30 - 20", kEffectFadeInParticle, Still(), PackPair(1, 30), 20, none,
       [&] { DrawTextureRotated(0, 0, 0, 32, 32, 100, 82, 64, 64, a(0xAA), a(0xAA), a(0xAA), a(0xAA), 0.0, Sheet(1)); }},
      {"spinning particle: 0.3 radians a frame", kEffectSpinParticle, Still(), PackPair(1, 30), 10, none,
       [&] { DrawTextureRotated(0, 0, 0, 32, 32, 100, 82, 64, 64, a(0xAA), a(0xAA), a(0xAA), a(0xAA), 10 * 0.3, Sheet(1)); }},
      {"fragment 6: the third piece of the second row, falling", kEffectBreak, Still(), PackPair(1, 6), 4, none,
       [&] { DrawTextureStretched(0, 32, 16, 16, 16, 100, 52, 32, 32, a(0xDF), a(0xDF), a(0xDF), a(0xDF), Sheet(1)); }},
      {"stretched image, flipped upside down", kEffectStretch, PackPair(3, 1), PackPair(50, 30), 0, none,
       [&] { DrawTextureStretched(1, 0, 0, 64, 64, 75, 67, 50, 30, kColour, kColour, kColour, kColour, Sheet(3)); }},
      {"large stretched image", kEffectLargeStretch, PackPair(3, 2), PackPair(50, 30), 0, none,
       [&] { DrawTextureStretched(2, 0, 0, 128, 128, 75, 67, 50, 30, kColour, kColour, kColour, kColour, Sheet(3)); }},
      {"turning spread: 40 of 100 at frame 4 of 10, turned with pi as 3.14", kEffectTurnSpread, PackPair(3, 90), PackPair(100, 10), 5, none,
       [&] { DrawTextureRotated(0, 0, 0, 64, 64, 100, 82, 40, 40, a(0x99), a(0x99), a(0x99), a(0x99), 90 * 3.14 / 180, Sheet(3)); }},
      {"slash spread: only the height grows", kEffectTurnSpreadSlash, PackPair(3, 90), PackPair(100, 10), 5, none,
       [&] { DrawTextureRotated(0, 0, 0, 64, 64, 100, 82, 64, 40, a(0x99), a(0x99), a(0x99), a(0x99), 90 * 3.14 / 180, Sheet(3)); }},
      {"large spread, mirrored", kEffectLargeSpread, PackPair(3, 2), PackPair(100, 10), 5, none,
       [&] { DrawTextureStretched(2, 0, 0, 128, 128, 80, 62, 40, 40, a(0x99), a(0x99), a(0x99), a(0x99), Sheet(3)); }},
      {"stretched and turned", kEffectStretchRotate, PackPair(3, 45), PackPair(50, 30), 0, none,
       [&] { DrawTextureRotated(0, 0, 0, 64, 64, 100, 82, 50, 30, kColour, kColour, kColour, kColour, 45 * 3.141592 / 180, Sheet(3)); }},
      {"black hole: a 256-pixel source", kEffectBlackHole, PackPair(3, 45), 80, 0, none,
       [&] { DrawTextureRotated(0, 0, 0, 256, 256, 100, 82, 80, 80, kColour, kColour, kColour, kColour, 45 * 3.141592 / 180, Sheet(3)); }},
      {"box", kEffectBox, 40, 20, 0, none,
       [&] { FillGradientRect(80, 72, 120, 92, kColour, kColour, kColour, kColour); }},
      {"gradation: the colour on top, d at the bottom", kEffectGradationV, 300, static_cast<int32_t>(0xFF0000FF), 0, none,
       [&] { FillGradientRect(0, 50, 640, 300, kColour, kColour, 0xFF0000FF, 0xFF0000FF); }},
      {"gradation moved", kEffectGradationV, 300, static_cast<int32_t>(0xFF0000FF), 0,
       [](CBattleEffect* e) { e->SetParamI(120, 220); },
       [&] { FillGradientRect(0, 120, 640, 220, kColour, kColour, 0xFF0000FF, 0xFF0000FF); }},
      {"flash fading out: 6 of 10 frames left", kEffectFlash, 10, 0, 4, none,
       [&] { FillGradientRect(0, 0, 640, 480, a(0x90), a(0x90), a(0x90), a(0x90)); }},
      {"line 5 wide", kEffectLine, 300, 200, 0, [](CBattleEffect* e) { e->SetParamI(500, 0); },
       [&] { DrawThickLine(100, 82, 300, 232, 5.0, kColour); }},
      {"line with a new end", kEffectLine, 300, 200, 0, [](CBattleEffect* e) { e->SetParamF(10.5, 20.5); },
       [&] { DrawThickLine(100, 82, 10.5, 20.5, 2.4, kColour); }},
      {"tail mover: six trail images, oldest and smallest first, then the head", kEffectTailMove, PackEffectVector(10, 0), PackPair(1, 2), 2, none,
       [&] {
         // Despite its name this is a quarter turn, for a flight to the right.
         const double down = -std::atan2(10.0, 0.0);
         // Before each move the trail takes the place moved from; the rest start far off.
         const int trail_x[6] = {110, 100, -65535, -65535, -65535, -65535};
         const int trail_y[6] = {82, 82, -65535, -65535, -65535, -65535};
         // Six images are expected from the start, the unfilled places included, which lie far off
         // the screen.
         for (int age = 6; age >= 1; --age) {
           // The remainder of a negative number is negative in C++, so 4 is added and the
           // remainder taken again: age 5 gives -3, then 1.
           const int cell = ((2 - age) % 4 + 4) % 4;
           const int size = 24 + 8 * (6 - age);
           DrawTextureRotated(0, 64 * (cell % 2), 64 * (cell / 2), 64, 64, trail_x[age - 1], trail_y[age - 1], size, size,
                              kColour, kColour, kColour, kColour, down, Sheet(1));
         }
         DrawTextureRotated(2, 0, 64, 64, 64, 120, 82, 128, 128, kColour, kColour, kColour, kColour, down, Sheet(1));
       }},
      {"particle fading in at its odd half life: still rising", kEffectFadeInParticle, Still(), PackPair(1, 31), 15, none,
       [&] { DrawTextureRotated(0, 0, 0, 32, 32, 100, 82, 64, 64, a(0xFF), a(0xFF), a(0xFF), a(0xFF), 0.0, Sheet(1)); }},
      {"magic start near its end: A = 19 * 176 / 20", kEffectMagicStart, 0x00FF8040, 0, 19, none,
       [&] {
         SetBlendMode(BlendNormal);
         // The side is (20 - 19) * 16 = 16 and the turn 19 * 19 / 80. A is 167, or 0xA7, and a
         // third of it, 55 or 0x37, goes to the first square.
         FillRotatedRect(100, 82, 16, 16, 361 / 80.0, 0x37FF8040);
         SetBlendMode(BlendAdditive);
         FillRotatedRect(100, 82, 16, 16, 361 / 80.0, 0xA7FF8040);
       }},
      {"tornado image from a start angle of 90 degrees", kEffectTornadeSpin, PackPair(90, 100), 3, 40, none,
       [&] {
         // The start angle is added to the spiral's own 4.8 radians and changes neither the radius
         // of 25 nor the climb of 200. The picture's own turn, 0.2 radians a frame, is separate
         // and leaves the start angle out.
         const double theta = 40 * 40 * 0.003 + 90 * 3.141592 / 180;
         const int px = static_cast<int>(std::cos(theta) * 25 + 100);
         const int py = static_cast<int>(25 * std::sin(theta) * 0.5 + 82 - 200);
         DrawTextureRotated(0, 0, 0, 32, 32, px, py, 64, 64, a(0x7F), a(0x7F), a(0x7F), a(0x7F), 40 * 0.2, Sheet(3));
       }},
      {"tornado trail: its last four spiral points, fading toward the tail", kEffectTornadeLine, PackPair(0, 100), PackPair(4, 3), 40, none,
       [&] {
         auto point = [](int t, int* px, int* py) {
           // The radius is a whole number, so it is cut before it meets the cosine: at t 39 it is
           // 168100 / 6400 = 26, not 26.27. The climb t * t / 8 is cut in the same way, to 190.
           const int r = 100 * (80 - t) * (80 - t) / 6400;
           const double theta = t * t * 0.003;
           *px = static_cast<int>(std::cos(theta) * r + 100);
           *py = static_cast<int>(r * std::sin(theta) * 0.5 + 82 - t * t / 8);
         };
         // The weights are 5/4, 4/4 and 3/4 of k, each truncated, plus 1: 158 + 1, 127 + 1 and 95
         // + 1.
         const uint32_t alphas[3] = {159, 128, 96};  // k = 40 * 255 / 80 = 127
         // Four points make three lines, each joining a point to the one a frame older, with the
         // newest drawn first.
         for (int i = 0; i < 3; ++i) {
           int x1, y1, x2, y2;
           point(40 - i, &x1, &y1);
           point(39 - i, &x2, &y2);
           DrawThickLine(x1, y1, x2, y2, 3, a(alphas[i]));
         }
       }},
      {"screen copy with its top-left where it was made", kEffectBackGround, 0, 0, 0,
       [](CBattleEffect*) { LoadBattleEffectImage(BattleScene.ScreenCopy, 1); },
       [&] { DrawTextureStretched(0, 0, 0, 640, 480, 100, 50, 640, 480, kColour, kColour, kColour, kColour, BattleScene.ScreenCopy); }},
      {"tornado image on its spiral", kEffectTornadeSpin, PackPair(0, 100), 3, 40, none,
       [&] { DrawTextureRotated(0, 0, 0, 32, 32, 102, -130, 64, 64, a(0x7F), a(0x7F), a(0x7F), a(0x7F), 40 * 0.2, Sheet(3)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBattleEffect* e = Make(c.type, 100, 50, c.c, c.d, BlendAdditive, kColour);
    ASSERT_NE(e, nullptr);
    // Steering comes before the updates because some types read the new values while running and
    // others just when drawn.
    c.steer(e);
    Steps(c.steps);
    // The drawing below goes through e, so the test has to stop here if the updates have already
    // removed it.
    ASSERT_TRUE(InList(e));
    ExpectDraws(e, [&] {
      SetBlendMode(BlendAdditive);
      c.calls();
      SetBlendMode(BlendNormal);
    });
    ClearEffectList(&list);
  }
  // The screen copy case loads this image into the shared scene and its drawing needs it, so it is
  // released once the table is done.
  BattleScene.ScreenCopy.WaitUntilLoaded();
  BattleScene.ScreenCopy.Release();
}

// The bolt draws its sideways step before its downward one.
TEST_F(EffectTest, ThunderDrawsItsStepAcrossThenDown) {
  CBattleEffect* bolt = Make(kEffectThunder, 300, 50, 3, 0);
  // The values are scripted after Make and right before the update, so the step takes them as its
  // first two. If it drew the downward part first, the shares 0.75 and 0.1 would swap ranges and
  // give about -80 across and 95 down instead of 50 and 30.
  ScriptRandom({Draw(1500, 2000), Draw(100, 1000)});
  Steps(1);
  double vx = 0, vy = 0;
  bolt->GetParamF(&vx, &vy);
  EXPECT_NEAR(vx, (1500 - 1000) * 0.1, 1e-9);
  EXPECT_NEAR(vy, (200 + 100) * 0.1, 1e-9);
}

}  // namespace
