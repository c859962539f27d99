/*
 * Plays the axe techniques as scripts that advance with each Update call: the base Update runs
 * first and a non-zero result from it ends the call, then Frame selects the poses, effects and
 * blows due. Blow carries the damage to ApplyAttackToTargets, and its results decide which targets
 * are thrown, lifted or weakened. Update returns 0 while the script runs and 1 on its last frame.
 * Effects that change over several frames are kept in EffectSlots and removed with KillSlot before
 * the script ends.
 */
#include "battle/actions/axe_skills.h"

#include <cmath>

#include "battle/actions/action_helpers.h"
#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/damage_rules.h"
#include "battle/status_rules.h"
#include "database/character_data.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

constexpr int32_t kPhysical = Element::None;
constexpr int32_t kHeavyImage = 3;

// Fills in what the axe blows share: the actor, the melee type and no element. `power` is a
// percent and `base` the stat base that softens a weak member's attack. The results run parallel
// to `list`, a negative entry marking a target not hit; callers test the pointer for null before
// indexing.
const int32_t* Blow(CBattleAction* action, const TargetList& list, int32_t power, int32_t base,
                    int32_t flags, int32_t sound) {
  return ApplyAttackToTargets(list, action->Actor, power, base, AttackType::Melee, kPhysical, flags,
                              sound, action);
}

// Sixteen fragments of image n flying apart from (x0, y0) and falling.
void Shatter(int32_t image, int32_t x0, int32_t y0, uint32_t colour) {
  // The remainder of i gives the sideways speed -4, -2, 0 or 2 and the quotient the vertical speed
  // -3 to 0, so no piece starts downward. Piece 5 leaves at (-2, -2) and piece 15 at (2, 0).
  for (int32_t i = 0; i < 16; ++i) {
    CreateBattleEffect(FrontEffects(), kEffectBreak, x0, y0,
                       PackEffectVector((i % 4) * 2 - 4, i / 4 - 3), PackPair(image, i), BlendNormal,
                       colour);
  }
}

}  // namespace

int32_t CAct_29::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  switch (Frame) {
    case 6:
      Pose(actor, 36, 8);
      HopInPlace(actor, 15);
      break;
    case 17: {
      const TargetList list = GetTargets();
      Pose(actor, 44, 12);
      HitEffectOn(ChosenTarget(actor), kHeavyImage, SideFlip(actor));
      Blow(this, list, 160, 30, AttackFlag::IgnoreDefence, 19);
      ReleaseParticipants();
      break;
    }
    case 20:
      Pose(actor, 40, 18);
      break;
    case 40:
      return 1;
    default:
      break;
  }
  return 0;
}

int32_t CAct_30::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  switch (Frame) {
    case 1:
      Pose(actor, 36, 40);
      break;
    case 10:
      Pose(actor, 44, 12);
      break;
    case 13: {
      const TargetList list = GetTargets();
      Pose(actor, 40, 16);
      CBattleCharacter* chosen = ChosenTarget(actor);
      if (chosen != nullptr) {
        CreateBattleEffect(BackEffects(), kEffectLargeSpread, CentreX(chosen),
                           GetScreenGroundY(chosen) + 32, 22, PackPair(480, 12), BlendAdditive,
                           0xFFFFFFFF);
      }
      Blow(this, list, 90, 50, 0, -1);  // the wave's one sound follows, hit or not
      ReleaseParticipants();
      PlaySE(17);
      break;
    }
    case 35:
      return 1;
    default:
      break;
  }
  return 0;
}

int32_t CAct_31::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  switch (Frame) {
    case 1:
      Pose(actor, 40, 16);
      break;
    case 10: {
      const TargetList list = GetTargets();
      Pose(actor, 44, 12);
      const bool enemy = OnEnemySide(actor);
      // Targets are thrown away from the actor's side: toward column 9 when the actor is an enemy,
      // toward -1 when it is not. The grid move and the sprite move below both use this value.
      const int32_t far = enemy ? 9 : -1;
      HitEffectOn(ChosenTarget(actor), 1, enemy ? 0 : 2);
      const int32_t* results = Blow(this, list, 160, 50, 0, 17);
      for (int32_t i = 0; results != nullptr && i < list.Count; ++i) {
        if (results[i] < 0) continue;
        const int32_t t = TargetIndex(list[i]);
        CBattleCharacter* c = CombatantAt(t);
        if (c == nullptr) continue;
        // The grid keeps it on its side's outermost column; its sprite is
        // thrown past the edge to where column F would stand.
        MoveCharacterOnGrid(far, t, c->Row, true);
        // The slide lasts 25 frames, from frame 10 to 35, so it is over before the script ends on
        // 40.
        c->MoveToCell(far, c->Row, 25, c->GetCellSize(), true, false);
      }
      ReleaseParticipants();
      break;
    }
    case 13:
      Pose(actor, 36, 22);
      break;
    case 40:
      return 1;
    default:
      break;
  }
  return 0;
}

// Two turns of twelve frames, starting on 14 and 26, share most of their cases in pairs. A turn
// passes poses 44 and 40, then 41, 45 and 37 with the character turned around, then 36 facing
// forward again. A turned pose is the forward number plus one, so SetTurnAround and the pose
// number must change together.
int32_t CAct_32::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  switch (Frame) {
    case 1:
      Pose(actor, 24, 12);
      break;
    case 12:
      PlaySE(18);
      Pose(actor, 36, 8);
      HopInPlace(actor, 28);
      break;
    case 14:
    case 26:
      Pose(actor, 44, 16);
      break;
    case 16:
    case 28:
      Pose(actor, 40, 12);
      break;
    case 18:
    case 30:
      PlaySE(18);
      SetTurnAround(actor, true);
      Pose(actor, 41, 16);
      break;
    case 20:
    case 32:
      Pose(actor, 45, 12);
      break;
    case 22:
    case 34:
      Pose(actor, 37, 12);
      break;
    case 24:
      PlaySE(18);
      SetTurnAround(actor, false);
      Pose(actor, 36, 16);
      break;
    case 36:
      SetTurnAround(actor, false);
      Pose(actor, 36, 16);
      break;
    case 38: {
      Pose(actor, 44, 12);
      const TargetList list = GetTargets();
      HitEffectOn(ChosenTarget(actor), kHeavyImage, SideFlip(actor));
      Blow(this, list, 250, 50, AttackFlag::IgnoreDefence, 19);
      ReleaseParticipants();
      break;
    }
    case 40:
      Pose(actor, 40, 25);
      break;
    case 70:
      return 1;
    default:
      break;
  }
  return 0;
}

// One script serves both breakers; only the emblem image and the lowered stat differ. Frames 1 to
// 31 raise the emblem, frame 44 lands the blow, lowers the stat and swaps the emblem for its
// fragments, and frame 70 ends it.
int32_t CAct_33_34::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  if (Frame == 1) {
    Pose(actor, 36, 64);
    if (chosen != nullptr) {
      EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectAnimation, CentreX(chosen),
                                          CentreY(chosen) - 16, Image, 0, BlendNormal, 0x00FFFFFF);
    }
    PlaySE(5);
  }
  if (Frame < 32 && EffectSlots[0] != nullptr) {
    // The emblem rises and shows.
    EffectSlots[0]->y -= 1;
    // Opacity climbs by 6 a frame to 186 on frame 31. The product fits the top byte only up to
    // frame 42 (252), so a longer rise needs a smaller step. The rise ends 47 pixels above the
    // centre, next to the 48 where Shatter starts.
    EffectSlots[0]->colour = static_cast<uint32_t>(Frame) * 0x06000000u + 0x00FFFFFFu;
  }
  if (Frame == 44) {
    const TargetList list = GetTargets();
    Pose(actor, 44, 12);
    HitEffectOn(chosen, kHeavyImage, SideFlip(actor));
    const int32_t* results = Blow(this, list, 250, 100, 0, 31);
    for (int32_t i = 0; results != nullptr && i < list.Count; ++i) {
      if (results[i] < 0) continue;
      const int32_t t = TargetIndex(list[i]);
      CBattleCharacter* c = CombatantAt(t);
      // The loss is taken from the record's own value, before buffs.
      int32_t loss = 0;
      // An Attack of 85 gives 25.5, cut to 25; a Defence of 51 also gives 25. A target without a
      // record loses 0, yet ChangeStat is still called for it.
      if (c != nullptr && c->Data != nullptr) {
        loss = StatBit == StatBit::Attack ? static_cast<int32_t>(0.3 * c->Data->Attack)
                                           : c->Data->Defence / 2;
      }
      ChangeStat(-loss, Actor, t, StatBit);
    }
    ReleaseParticipants();
    KillSlot(EffectSlots[0]);
    if (chosen != nullptr) Shatter(Image, CentreX(chosen), CentreY(chosen) - 48, 0xB0FFFFFF);
  }
  if (Frame == 47) Pose(actor, 40, 22);
  return Frame == 70 ? 1 : 0;
}

int32_t CAct_35::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  switch (Frame) {
    case 1:
      Pose(actor, 40, 16);
      break;
    case 13:
      Pose(actor, 44, 8);
      break;
    case 16:
      // The dive takes 80 frames, so it lands on frame 96, the frame of the blow. Changing one of
      // these numbers means changing the other, and the after-image range 16 to 95 with them.
      if (actor != nullptr && chosen != nullptr)
        actor->MoveToCell(chosen->Column, chosen->Row, 80, chosen->GetCellSize(), true, false);
      Pose(actor, 36, 80);
      SetTurnAround(actor, false);
      break;
    case 96: {
      const TargetList list = GetTargets();
      Pose(actor, 40, 16);
      SetTurnAround(actor, false);
      FlashScreen(8);
      HitEffectOn(chosen, kHeavyImage, SideFlip(actor));
      Blow(this, list, 380, 100, AttackFlag::IgnoreDefence | AttackFlag::AntiAir, 31);
      ReleaseParticipants();
      break;
    }
    case 126:
      return 1;
    default:
      break;
  }
  // After-images: one a frame during the dive, each fading out over 15.
  const int32_t k = Frame % 16;
  if (Frame >= 16 && Frame <= 95 && actor != nullptr) {
    EffectSlots[k] = CreateBattleEffect(
        BackEffects(), kEffectCharacter, static_cast<int32_t>(actor->X),
        static_cast<int32_t>(actor->Y) - static_cast<int32_t>(actor->Z), Actor, 0, BlendNormal,
        0x80FFFFFF);
  }
  // The sixteen slots form a ring with k as this frame's place. Slot i = 1 holds the oldest image
  // and is the one the next frame fills, so it is emptied here and no live effect is overwritten.
  // The others get opacity 8 * i: 120 for last frame's image (i = 15), 16 for the oldest left (i =
  // 2), 0 for the one just made. The loop runs on after the dive, so the image of frame 95 goes on
  // frame 110, before the end on 126.
  for (int32_t i = 0; i < 16; ++i) {
    CBattleEffect*& image = EffectSlots[(k + i) % 16];
    if (image == nullptr) continue;
    if (i == 1) {
      KillSlot(image);
    } else {
      image->colour = static_cast<uint32_t>(i) * 0x08000000u + 0x00FFFFFFu;
    }
  }
  return 0;
}

int32_t CAct_36::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  if (Frame == 1) {
    Pose(actor, 36, 120);
    if (chosen != nullptr) {
      EffectSlots[0] =
          CreateBattleEffect(FrontEffects(), kEffectStretch, CentreX(chosen), CentreY(chosen) + 32, 34,
                             PackPair(128, 128), BlendNormal, 0xFFFFFFFF);
    }
  }
  // The blow stands before the emblem block below, which relies on the emptied slot: once the
  // emblem is gone, no further spark, turn or sound follows the burst.
  if (Frame == 120) {
    const TargetList list = GetTargets();
    Pose(actor, 44, 12);
    HitEffectOn(chosen, kHeavyImage, SideFlip(actor));
    Blow(this, list, 450, 300, AttackFlag::HalfToLP, 31);
    KillSlot(EffectSlots[0]);
    if (chosen != nullptr) Shatter(34, CentreX(chosen), CentreY(chosen) - 76, 0xFFFFFFFF);
    ReleaseParticipants();
  }
  if (EffectSlots[0] != nullptr) {
    CBattleEffect* emblem = EffectSlots[0];
    const int32_t t = Frame - 120;
    const double x0 = emblem->x, y0 = emblem->y;
    // The steps shrink from 1.785 pixels on frame 1 to 0.015 on frame 119 and add up to about 107.
    // The emblem thus climbs from 32 below the centre to about 75 above, next to the 76 where
    // Shatter starts.
    emblem->y += t * 0.015;  // rising, slower toward the blow
    const int32_t rx = Random(1200);
    const int32_t rv = Random(200);
    const int32_t h = Random(65);
    // Both divisions are between integers, so the speeds are whole: rx = 250 gives -350 / 100 =
    // -3. The draws have statements of their own, which fixes their order; C++ does not fix it for
    // function arguments.
    const double vx = (rx - 600) / 100, vy = rv / 100;
    const int32_t a = Frame < 60 ? 3 * Frame : -1;
    CreateBattleEffect(FrontEffects(), kEffectFallParticle, static_cast<int32_t>(x0 + vx * 6),
                       static_cast<int32_t>(h + y0 - 50 - 32), PackEffectVector(vx, vy),
                       PackPair(26, 32), BlendAdditive, static_cast<uint32_t>(a + 0xFF00) * 65536u);
    emblem->colour = WhiteWithAlpha(Frame < 60 ? 3 * Frame : 255);
    // Turning like a coin, slower and slower.
    emblem->SetParamI(static_cast<int32_t>(std::cos(t * t * t * 0.00005) * 128), 128);
    // The divisor grows from 2 on frame 1 to 6 from frame 96 on, so the sounds thin out as the
    // emblem slows, and it cannot be zero.
    if (Frame % ((Frame + 48) / 24) == 0) PlaySE(0);
  }
  if (Frame == 123) Pose(actor, 40, 22);
  return Frame == 150 ? 1 : 0;
}

// The script's length depends on `approach`, the ride time fixed on frame 1 from the distance at
// 640 / 60 pixels a frame. A distance of 320 gives 30: the ride starts on frame 64, the first hit
// falls on 94, the second on 142, and the script ends on 175.
int32_t CAct_37::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  int32_t& approach = Scratch[0];
  if (Frame == 1) {
    const double ax = CentreX(actor), ay = CentreY(actor);
    const double tx = CentreX(chosen), ty = CentreY(chosen);
    const double g = std::atan2(ty - ay, tx - ax);
    const double cx = std::cos(g) * 640, sy = std::sin(g) * 640;
    const double d = std::hypot(tx - ax, ty - ay);
    // 640 pixels behind the actor on the line through both, crossing it in
    // 63 frames.
    EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectMoveNoSpin, static_cast<int32_t>(ax - cx),
                                        static_cast<int32_t>(ay - sy), PackEffectVector(cx / 63, sy / 63),
                                        PackPair(60, cx > 0 ? 2 : 0), BlendNormal, 0xFFFFFFFF);
    Pose(actor, 24, 31);
    approach = static_cast<int32_t>(d / 10.666666666666666);
  }
  if (Frame == 32) HopInPlace(actor, 36);
  if (Frame == 64 && actor != nullptr && chosen != nullptr)
    actor->MoveToCell(chosen->Column, chosen->Row, approach, chosen->GetCellSize(), false, false);
  if (Frame >= 65 && Frame <= approach + 63) {
    Pose(actor, Frame % 2 == 0 ? 8 : 12, 2);
    if (actor != nullptr) actor->VelZ = 0.9;  // held at its height while it rides
  }
  if (Frame == approach + 64) {
    const TargetList list = GetTargets();
    if (chosen != nullptr)
      CreateBattleEffect(FrontEffects(), kEffectStandard, CentreX(chosen), CentreY(chosen), 1, 0,
                         BlendAdditive, 0xFFFFFFFF);
    HopWhereHit(list, Blow(this, list, 200, 400, AttackFlag::IgnoreDefence, 22), 48);
    HopInPlace(actor, 48);
    Pose(actor, 36, 48);
  }
  if (Frame == approach + 108) Pose(actor, 44, 48);
  if (Frame == approach + 112) {
    const TargetList list = GetTargets();
    FlashScreen(8);
    if (chosen != nullptr) {
      EffectSlots[1] = CreateBattleEffect(BackEffects(), kEffectLargeStretch, CentreX(chosen),
                                          GetScreenGroundY(chosen) + 32, 22, 0, BlendAdditive, 0xFFFFFFFF);
    }
    Blow(this, list, 400, 400, AttackFlag::IgnoreDefence, 36);
    Pose(actor, 40, 48);
    ReleaseParticipants();
  }
  bool done = false;
  if (EffectSlots[1] != nullptr) {
    const int32_t c = Frame - approach - 112;
    if (c > 32) {
      KillSlot(EffectSlots[1]);
      done = true;
    } else {
      // Size grows by 30 a frame while opacity falls: 480 at opacity 127 for c = 16, 960 at 0 for
      // c = 32. On the next frame the effect goes and the script ends.
      EffectSlots[1]->SetParamI(c * 960 / 32, c * 960 / 32);
      EffectSlots[1]->colour = WhiteWithAlpha(((32 - c) * 255) / 32);
    }
  }
  if (EffectSlots[0] != nullptr) {
    if (Frame == 128) {
      KillSlot(EffectSlots[0]);
    } else {
      if (Frame % 6 == 0) PlaySE(11);
      // Dirt thrown up behind the object.
      const int32_t rx = Random(3000);
      const int32_t ry = Random(500);
      const int32_t ox = Random(48);
      CBattleEffect* object = EffectSlots[0];
      CreateBattleEffect(FrontEffects(), kEffectFallParticle,
                         ox + static_cast<int32_t>(object->x) - 24, static_cast<int32_t>(object->y) + 16,
                         PackEffectVector((rx - 1500) / 600, (ry - 600) / 100), PackPair(49, 32),
                         BlendNormal, 0xFFFFFFFF);
    }
  }
  return done ? 1 : 0;
}
