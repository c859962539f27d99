/*
 * Runs the bow techniques frame by frame on top of the base Update, whose non-zero result ends the
 * call. The arrows are only pictures: damage comes from Shot, on a frame counted from the flight
 * time or fixed in the script, so picture and hit agree only as long as their frame numbers do.
 * Arrows that must bend, stop or vanish are kept in EffectSlots; clearing a slot without KillSlot
 * lets the arrow fly on by itself. Statuses follow the shot, on the targets hit or on the whole
 * list, depending on the technique.
 */
#include "battle/actions/bow_skills.h"

#include <cmath>

#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/damage_rules.h"
#include "battle/status_rules.h"
#include "database/status_data.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

constexpr int32_t kPhysical = Element::None;
constexpr int32_t kBowSound = 20, kDrawPose = 48, kLoosePose = 39;

// The flight to the chosen target's centre at `speed`: the frame count as
// the script counts it (truncated) and the whole-pixel step.
struct Flight {
  double time = 0.0;
  int32_t n = 0, dx = 0, dy = 0;
};

// Without an actor the target index is -1. A script that calls this on every frame gets the flight
// between the two positions as they are now, so a hit frame derived from n can shift with them.
Flight FlightToTarget(CBattleAction* action, CBattleCharacter* actor, double speed) {
  Flight f;
  f.time = ComputeStepToward(actor != nullptr ? actor->Target : -1, action->Actor, speed, &f.dx, &f.dy);
  f.n = static_cast<int32_t>(f.time);
  return f;
}

Flight FlightToPoint(CBattleCharacter* actor, int32_t x, int32_t y, double speed) {
  Flight f;
  f.time = ComputeStep(x, y, CentreX(actor), CentreY(actor), speed, &f.dx, &f.dy);
  f.n = static_cast<int32_t>(f.time);
  return f;
}

const int32_t* Shot(CBattleAction* action, const TargetList& list, int32_t power, int32_t base,
                    int32_t type, int32_t flags, int32_t sound) {
  return ApplyAttackToTargets(list, action->Actor, power, base, type, kPhysical, flags, sound, action);
}

CBattleEffect* Arrow(CBattleCharacter* actor, double vx, double vy, int32_t image) {
  return CreateBattleEffect(FrontEffects(), kEffectMove, CentreX(actor), CentreY(actor),
                            PackEffectVector(vx, vy), image, BlendAdditive, 0xFFFFFFFF);
}

CBattleEffect* SmallShot(CBattleEffect* list, int32_t x, int32_t y, double vx, double vy) {
  return CreateBattleEffect(list, kEffectSmallShot, x, y, PackEffectVector(vx, vy), 43, BlendNormal,
                            0xFFFFFFFF);
}

// Adds `ddy` whole pixels to the vertical speed of a kept mover.
void Bend(CBattleEffect* effect, int32_t ddy) {
  // A null slot means the arrow is not loosed yet or no longer steered, so scripts can call this
  // on every frame.
  if (effect == nullptr) return;
  int32_t vx = 0, vy = 0;
  effect->GetParamI(&vx, &vy);
  effect->SetParamI(vx, vy + ddy);
}

// A beam of light from 200 pixels before the actor's centre toward (x, y),
// 200 pixels a frame.
void BeamToward(CBattleCharacter* actor, int32_t x, int32_t y, uint32_t colour) {
  const double ax = CentreX(actor), ay = CentreY(actor);
  double ux = x - ax, uy = y - ay;
  const double length = std::hypot(ux, uy);
  // Scales the direction to 200 pixels: a point 300 right and 400 down is 500 away and gives (120,
  // 160), and the beam starts that far before the centre. A point on the centre itself has no
  // direction, so the beam goes right instead of dividing by zero.
  if (length > 0) {
    ux = ux * 200 / length;
    uy = uy * 200 / length;
  } else {
    ux = 200;
    uy = 0;
  }
  CreateBattleEffect(FrontEffects(), kEffectTailLine, static_cast<int32_t>(ax - ux),
                     static_cast<int32_t>(ay - uy), PackEffectVector(ux, uy), PackPair(32, 2),
                     BlendNormal, colour);
}

// A red spark rising from under an emblem: the three draws in their order.
void EmblemSpark(double x0, double y0, int32_t frame_alpha) {
  const int32_t j = Random(1200) - 600;
  const int32_t k = Random(200);
  const int32_t l = Random(65);
  // j / 100 is an integer division, so j = -350 gives a speed of -3 and a start 18 pixels to the
  // left. A frame_alpha of 80 becomes 0xFF500000, red 80 at full opacity, and -1 becomes
  // 0xFEFF0000, full red.
  CreateBattleEffect(FrontEffects(), kEffectFallParticle, static_cast<int32_t>(x0 + j / 100 * 6),
                     static_cast<int32_t>(l + y0 - 50 - 32), PackEffectVector(j / 100, k / 100),
                     PackPair(26, 32), BlendAdditive, static_cast<uint32_t>(frame_alpha + 0xFF00) * 65536u);
}

}  // namespace

int32_t CAct_39::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const Flight f = FlightToTarget(this, actor, 48.0);
  if (Frame == 1) Pose(actor, kDrawPose, 16);
  if (Frame == 8) {
    PlaySE(kBowSound);
    Arrow(actor, f.dx, f.dy, 19);
    Pose(actor, kLoosePose, 35);
  }
  // The arrow leaves on frame 8 and the hit is due f.n frames later: a flight of 5 frames hits on
  // 13 and ends the script on 45.
  if (hit_.Due(Frame, f.n + 8)) {
    Scratch[0] = 1;
    const TargetList list = GetTargets();
    HopWhereHit(list, Shot(this, list, 170, 50, AttackType::Ranged, AttackFlag::AntiAir, 16), 30);
    ReleaseParticipants();
  }
  return Frame >= f.n + 40 ? 1 : 0;
}

int32_t CAct_40::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const Flight f = FlightToTarget(this, actor, 48.0);
  if (Frame == 1) Pose(actor, 24, 16);
  if (Frame == 21) Pose(actor, kDrawPose, 16);
  if (Frame == 24) {
    PlaySE(kBowSound);
    Arrow(actor, f.dx, f.dy, 4);
    Pose(actor, kLoosePose, 30);
  }
  if (hit_.Due(Frame, f.n + 24)) {
    const TargetList list = GetTargets();
    const int32_t* results = Shot(this, list, 150, 50, AttackType::Ranged, 0, 16);
    // The drops and the poison attempt go only to targets whose result is not negative. The random
    // term shifts the green byte of the status colour, which gives the drops slightly different
    // shades.
    for (int32_t i = 0; results != nullptr && i < list.Count; ++i) {
      if (results[i] < 0) continue;
      const int32_t t = TargetIndex(list[i]);
      CBattleCharacter* target = CombatantAt(t);
      for (int32_t drop = 0; drop < 8; ++drop) {
        const int32_t ox = -16 + Random(33);
        const int32_t oy = -16 + Random(33);
        const int32_t vx = -2 + Random(5);
        const int32_t vy = -5 + Random(3);
        const uint32_t k = StatusTable[StatusId::Poison].Colour + static_cast<uint32_t>(Random(63)) * 256u;
        CreateBattleEffect(FrontEffects(), kEffectParticle, CentreX(target) + ox,
                           CentreY(target) + oy + 48, PackEffectVector(vx, vy), PackPair(21, 24),
                           BlendNormal, k);
      }
      InflictStatus(150, Actor, t, StatusId::Poison, -1, true);
    }
    ReleaseParticipants();
  }
  return Frame >= f.n + 50 ? 1 : 0;
}

int32_t CAct_41::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const Flight f = FlightToTarget(this, actor, 48.0);
  // Eight overlapping shots, two frames apart, each with its own TimedEvent so that several can be
  // in flight at once. With a flight of 5 the hits fall on frames 10, 12 and so on to 24; the
  // participants are released only with the last.
  for (int32_t b = 0; b < 8; ++b) {
    if (Frame == 2 * b + 1) Pose(actor, kDrawPose, 16);
    if (Frame == 2 * b + 2) {
      PlaySE(kBowSound);
      // Each arrow turned by up to a tenth of a radian.
      const double g = std::atan2(f.dy, f.dx) + (Random(100) - 50) * 0.002;
      const double length = std::hypot(f.dx, f.dy);
      Arrow(actor, std::cos(g) * length, std::sin(g) * length, 4);
      Pose(actor, kLoosePose, 20);
    }
    if (hits_[b].Due(Frame, f.n + 2 * b + 5)) {
      Shot(this, AreaAroundTarget(this, actor), 40, 50, AttackType::Ranged, AttackFlag::HalfHitChance, 16);
      if (b == 7) ReleaseParticipants();
    }
  }
  return Frame >= f.n + 66 ? 1 : 0;
}

int32_t CAct_42::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const Flight f = FlightToTarget(this, actor, 32.0);
  // m is the value at which the bends cancel out. Counting each bend before the move, an arrow is
  // 2 * k * (m - 1 - k) pixels off the straight line after k frames: with a time of 8, m is 10,
  // the offset peaks at 40 for k = 4 and 5 and is back to 0 at k = 9, when its hit falls.
  const int32_t m = static_cast<int32_t>(f.time + 2);
  if (Frame == 1 || Frame == 21 || Frame == 31) Pose(actor, kDrawPose, 16);
  if (Frame == 14 || Frame == 24 || Frame == 34) {
    // Low and bending up, high and bending down, then straight.
    const int32_t vy = Frame == 14 ? f.dy + 2 * m : Frame == 24 ? f.dy - 2 * m : f.dy;
    PlaySE(kBowSound);
    const uint32_t colour = RandomColour();
    EffectSlots[Frame / 10 - 1] = CreateBattleEffect(FrontEffects(), kEffectTailMove, CentreX(actor),
                                                     CentreY(actor), PackEffectVector(f.dx, vy), 36,
                                                     BlendAdditive, colour);
    Pose(actor, kLoosePose, 30);
  }
  Bend(EffectSlots[0], -4);
  Bend(EffectSlots[1], 4);
  // Each hit lets go of the arrows steered so far; they fly on as they are.
  static constexpr int32_t kHitFrames[3] = {14, 24, 34};
  for (int32_t h = 0; h < 3; ++h) {
    if (!hits_[h].Due(Frame, f.n + kHitFrames[h])) continue;
    if (h == 2) ReleaseParticipants();
    for (int32_t s = h; s >= 0; --s) EffectSlots[s] = nullptr;
    Shot(this, GetTargets(), 95, 100, AttackType::Ranged, AttackFlag::AntiAir, 16);
  }
  return end_.Due(Frame, f.n + 64) ? 1 : 0;
}

int32_t CAct_43::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  const Flight f = FlightToPoint(actor, CentreX(chosen), chosen != nullptr ? GetScreenGroundY(chosen) : 0, 16.0);
  if (Frame == 1) Pose(actor, kDrawPose, 24);
  if (Frame == 20) {
    const int32_t o = static_cast<int32_t>(f.time + 2);
    PlaySE(kBowSound);
    // The upward start is undone by the bend of 2 a frame: after k frames the shot is k * (o - 1 -
    // k) pixels above the straight line. With a time of 10, o is 12, the height peaks at 30 and is
    // 0 again after 11 frames, just before frame 31 stops it.
    EffectSlots[0] = SmallShot(FrontEffects(), CentreX(actor), CentreY(actor), f.dx, f.dy - o);
    Pose(actor, kLoosePose, 30);
  }
  Bend(EffectSlots[0], 2);  // an arc onto the shadow
  if (hit_.Due(Frame, f.n + 21)) {
    if (EffectSlots[0] != nullptr) EffectSlots[0]->SetParamI(0, 0);
    // Moving the arrow to slot 1 ends the bending, as slot 0 is now null, but keeps the handle so
    // that it can stay stuck until end_ removes it.
    EffectSlots[1] = EffectSlots[0];
    EffectSlots[0] = nullptr;
    const TargetList list = GetTargets();
    const int32_t* results = Shot(this, list, 220, 100, AttackType::Ranged, 0, 16);
    for (int32_t i = 0; results != nullptr && i < list.Count; ++i) {
      if (results[i] < 0) continue;
      const int32_t t = TargetIndex(list[i]);
      FlashCharacter(t, BlendNormal, 0xFF000000);
      InflictStatus(150, Actor, t, StatusId::Paralyse, -1, true);
      InflictStatus(150, Actor, t, StatusId::Seal, -1, true);
    }
    ReleaseParticipants();
  }
  if (end_.Due(Frame, f.n + 50)) {
    KillSlot(EffectSlots[1]);
    return 1;
  }
  return 0;
}

int32_t CAct_44::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const int32_t e = SideSign(actor);
  if (Frame <= 64) {
    // k is the number of frames before the current cycle of four: frames 1 to 4 give 0, 5 to 8
    // give 4, up to 60. Sixteen arrows thus go up, one on the third frame of each cycle, at 18 to
    // 30 pixels a frame on either axis.
    const int32_t k = (Frame - 1) / 4 * 4;
    if (Frame == k + 1) Pose(actor, kDrawPose, 16);
    if (Frame == k + 3) {
      Pose(actor, 52, 16);
      const int32_t u = Random(100);
      const int32_t w = Random(100);
      Arrow(actor, e * 0.12 * (150 + w), -0.12 * (150 + u), 4);
      Pose(actor, kLoosePose, 20);
      PlaySE(kBowSound);
    }
  }
  if (Frame >= 65 && Frame <= 101) {
    // The rain falls on the half of the opposing side.
    const int32_t a = Random(100);
    const int32_t b = Random(100);
    const int32_t c = Random(480);
    // Mirrored by side: with e = 1 the start is x = c, with e = -1 it is 640 - c. The arrows enter
    // 80 pixels above the top edge and drift the way the actor shoots. They carry no damage; the
    // three volleys below do.
    SmallShot(FrontEffects(), 320 - e * (320 - c), -80, e * 0.12 * (150 + b), 0.12 * (150 + a));
  }
  if (Frame == 72 || Frame == 82 || Frame == 92)
    Shot(this, GetTargets(), 65, 100, AttackType::Ranged, AttackFlag::HalfHitChance, 16);
  return Frame == 112 ? 1 : 0;
}

int32_t CAct_45::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) {
    // Targets and flight are taken once and kept, because lifted_ is indexed by place in list_ and
    // the targets leave their spot when they hop. A list or step fetched later might no longer
    // match.
    list_ = GetTargets();
    const Flight f = FlightToTarget(this, actor, 48.0);
    flight_ = f.n;
    dx_ = f.dx;
    dy_ = f.dy;
    Pose(actor, kDrawPose, 16);
  }
  if (Frame == 8) {
    PlaySE(kBowSound);
    Arrow(actor, dx_, dy_, 4);
    Pose(actor, kLoosePose, 35);
  }
  // c runs on the clock of the arrival: the arrow leaves on frame 8, so it lands at c = 8 whatever
  // the flight time.
  const int32_t c = Frame - flight_;
  if (c == 8) {
    const int32_t* results = Shot(this, list_, 150, 200, AttackType::Ranged, AttackFlag::AntiAir, 16);
    for (int32_t i = 0; results != nullptr && i < list_.Count; ++i) {
      if (results[i] < 0) continue;
      lifted_[i] = true;
      any_lifted_ = true;
      HopInPlace(CombatantAt(TargetIndex(list_[i])), 30);
    }
    if (any_lifted_) {
      SetFieldTint(16, 0x80000000u);
      return 0;
    }
    ReleaseParticipants();
  }
  if (c < 8) return 0;
  if (!any_lifted_) return Frame == flight_ + 45 ? 1 : 0;

  CBattleCharacter* held = nullptr;  // H: the first lifted target in list order
  for (int32_t i = 0; i < list_.Count && held == nullptr; ++i)
    if (lifted_[i]) held = CombatantAt(TargetIndex(list_[i]));
  if (c >= 25 && c <= 99) {
    for (int32_t i = 0; i < list_.Count; ++i) {
      CBattleCharacter* t = lifted_[i] ? CombatantAt(TargetIndex(list_[i])) : nullptr;
      if (t != nullptr) t->VelZ = 0.9;  // held at its height in the air
    }
  }
  if (c == 24) {
    for (int32_t i = list_.Count - 1; i >= 0; --i) {
      CBattleCharacter* t = lifted_[i] ? CombatantAt(TargetIndex(list_[i])) : nullptr;
      if (t != nullptr) SetForcedPose(t, 63, 32, true);
    }
    PlaySE(5);
    // One radian apart, not sixteenths of a turn: the ring wraps twice.
    for (int32_t v = 0; v < 16; ++v) {
      const double a = v + 0.392699;
      EffectSlots[v] = CreateBattleEffect(
          FrontEffects(), kEffectAnimation, CentreX(held) + static_cast<int32_t>(480 * std::sin(a)),
          CentreY(held) + static_cast<int32_t>(480 * std::cos(a)), 52, 0, BlendNormal, 0x00FFFFB0);
    }
  }
  if (c >= 24 && c <= 56 && EffectSlots[0] != nullptr) {
    // The lights close in as they turn: 480 pixels out at opacity 0 for c = 24, 240 at 32 for c =
    // 40, and together on the held target at 64 for c = 56. There they stay until they are cleared
    // at c = 88.
    const int32_t radius = 56 - c;
    for (int32_t v = 0; v < 16; ++v) {
      CBattleEffect* light = EffectSlots[v];
      if (light == nullptr) continue;
      const double a = v + 0.392699 + (c - 24) * 0.1;
      light->colour = static_cast<uint32_t>(2 * c - 48) * 0x01000000u + 0x00FFFFB0u;
      light->x = CentreX(held) + static_cast<int32_t>(15 * radius * std::sin(a));
      light->y = CentreY(held) + static_cast<int32_t>(15 * radius * std::cos(a));
    }
  }
  if (c == 84) Pose(actor, kDrawPose, 16);
  if (c == 88) {
    FlashScreen(8);
    BeamToward(actor, CentreX(held), CentreY(held), 0xFFFFFFB0);
    // Goes to the whole first list, including targets the first arrow missed, not only to those
    // held in the air.
    Shot(this, list_, 280, 200, AttackType::SureRanged, AttackFlag::AntiAir, 31);
    Pose(actor, kLoosePose, 35);
  }
  if (c >= 88 && EffectSlots[0] != nullptr) {
    for (int32_t v = 0; v < 16; ++v) KillSlot(EffectSlots[v]);
  }
  if (c == 100) ReleaseParticipants();
  return c == 120 ? 1 : 0;
}

int32_t CAct_46::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  const int32_t ground = chosen != nullptr ? GetScreenGroundY(chosen) : 0;
  const Flight f = FlightToPoint(actor, CentreX(chosen), ground - 58, 16.0);
  if (Frame == 1) {
    Pose(actor, kDrawPose, 60);
    if (chosen != nullptr) {
      EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectStretch, CentreX(chosen),
                                          CentreY(chosen) + 32, 34, PackPair(128, 128), BlendNormal,
                                          0xFFFFFFFF);
    }
    PlaySE(5);
    SetFieldTint(32, 0x80000000u);
  }
  if (Frame <= 60 && EffectSlots[0] != nullptr) {
    CBattleEffect* emblem = EffectSlots[0];
    const int32_t t = Frame - 60;
    // -1 marks the full state: it gives the sparks their full red in EmblemSpark and is turned
    // into 255 for the emblem itself.
    const int32_t h = Frame < 30 ? 8 * Frame : -1;
    const double x0 = emblem->x, y0 = emblem->y;
    // The steps shrink to 0 at frame 60 and lift the emblem by 0.05 * 1770 = 88.5 pixels, from 32
    // below the centre to about 56 above.
    emblem->y += t * 0.05;
    EmblemSpark(x0, y0, h);
    emblem->colour = WhiteWithAlpha(h < 0 ? 255 : h);
    // Turning like a coin, at rest facing front on frame 60.
    emblem->SetParamI(static_cast<int32_t>(std::cos(t * t * t * 0.0005) * 128), 128);
  }
  if (Frame == 60) {
    PlaySE(kBowSound);
    EffectSlots[1] = SmallShot(FrontEffects(), CentreX(actor), CentreY(actor), f.dx, f.dy - f.time / 2);
    Pose(actor, kLoosePose, 35);
  }
  if (EffectSlots[1] != nullptr) {
    const int32_t c = Frame - f.n;
    double vx = 0, vy = 0;
    EffectSlots[1]->GetParamF(&vx, &vy);
    // With a flight time of 20 the shot starts 10 a frame above its straight course; 18 steps of 1
    // turn that into 8 below by the stop at c = 58. From c = 89 it leaves the emblem with an
    // eighth of its sideways speed and falls faster and faster.
    if (c < 58) EffectSlots[1]->SetParamF(vx, vy + 1);  // a lob
    if (c > 88) EffectSlots[1]->SetParamF(f.dx * 0.125, vy + 0.5);  // it drops away
  }
  if (stop_.Due(Frame, f.n + 58)) {
    if (EffectSlots[1] != nullptr) EffectSlots[1]->SetParamF(0, 0);
    PlaySE(25);
    if (EffectSlots[0] != nullptr) EffectSlots[0]->x += f.dx * 0.125;
  }
  if (jolt_.Due(Frame, f.n + 59) && EffectSlots[0] != nullptr) EffectSlots[0]->x -= f.dx * 0.125;
  if (hit_.Due(Frame, f.n + 88)) {
    const TargetList list = GetTargets();
    Shot(this, list, 360, 200, AttackType::Ranged, 0, 25);
    const double x0 = EffectSlots[0] != nullptr ? EffectSlots[0]->x : CentreX(chosen);
    const double y0 = EffectSlots[0] != nullptr ? EffectSlots[0]->y : CentreY(chosen);
    // Charm is tried on the whole list, hit or missed, as Shot's results are not used.
    for (int32_t entry : list) InflictStatus(250, Actor, TargetIndex(entry), StatusId::Charm, -1, true);
    for (int32_t i = 0; i < 32; ++i) {
      const int32_t p = Random(1200) - 600;
      const int32_t q = Random(800) - 300;
      const int32_t l = Random(65);
      CreateBattleEffect(FrontEffects(), kEffectFallParticle, static_cast<int32_t>(x0 + p / 100 * 6),
                         static_cast<int32_t>(y0 - 50 + l - 32), PackEffectVector(p / 100, q / 100),
                         PackPair(63, 32), BlendAdditive, 0xFFFFFFFF);
    }
    KillSlot(EffectSlots[0]);
    SetFieldTint(32, 0);
    ReleaseParticipants();
  }
  if (end_.Due(Frame, f.n + 118)) {
    KillSlot(EffectSlots[1]);
    return 1;
  }
  return 0;
}

int32_t CAct_47::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  if (Frame == 1) SetFieldTint(32, 0xB0000000u);
  for (int32_t j = 0; j < 6; ++j) {
    // Each arrow on its own clock, onto a point of an ellipse round the
    // target's feet, reached in 16 frames.
    const int32_t v = Frame - 6 * j;
    const double a = j * 6.283184 / 6;
    // The six clocks start six frames apart, so the last arrow is loosed on frame 33 and stops on
    // 49, before the circle of frame 55.
    if (v == 1) Pose(actor, kDrawPose, 24);
    if (v == 3) {
      const int32_t px = CentreX(chosen) - static_cast<int32_t>(80 * std::cos(a));
      const int32_t py = (chosen != nullptr ? GetScreenGroundY(chosen) : 0) -
                         static_cast<int32_t>(56 * std::sin(a)) - 16;
      int32_t dx = px - CentreX(actor), dy = py - CentreY(actor);
      if (dx == 0 && dy == 0) dx = 1;
      PlaySE(kBowSound);
      // Points with a positive sine lie higher on the screen, behind the target, so arrows 1 and
      // 2, for example, go to the back list. The start of -32 and sixteen bends of 4 bring the
      // added vertical speed to +32 by the stop, a lob of 16 frames.
      EffectSlots[j] = SmallShot(std::sin(a) > 0 ? BackEffects() : FrontEffects(), CentreX(actor),
                                 CentreY(actor), dx / 16, dy / 16 - 32);
      Pose(actor, 36, 24);
    }
    if (EffectSlots[j] != nullptr && Frame < 100) {
      if (v < 19) Bend(EffectSlots[j], 4);
      if (v == 19) EffectSlots[j]->SetParamI(0, 0);
    }
  }
  if (Frame == 55) {
    PlaySE(5);
    const int32_t x = CentreX(chosen);
    const int32_t y = (CellSizeOf(chosen) + 3) * 32 + (chosen != nullptr ? static_cast<int32_t>(chosen->Y) : 0);
    for (int32_t i = 0; i < 32; ++i) {
      const double a = i * 3.141592 * 2 * 0.03125;
      CreateBattleEffect(i >= 16 ? BackEffects() : FrontEffects(), kEffectTailLine,
                         static_cast<int32_t>(x + 80 * std::cos(a)), static_cast<int32_t>(y + 56 * std::sin(a)),
                         PackEffectVector(0, -32), PackPair(16, 4), BlendAdditive, 0xFFFF8000);
    }
    if (chosen != nullptr) {
      EffectSlots[15] = CreateBattleEffect(FrontEffects(), kEffectCharacter, static_cast<int32_t>(chosen->X),
                                           static_cast<int32_t>(chosen->Y), actor->Target, 0, BlendNormal,
                                           0x80FFFFFF);
    }
  }
  // Seventeen steps of 4 pixels make 68, close to the 64 above the sprite where the copies of
  // frame 100 start.
  if (Frame >= 55 && Frame <= 71 && EffectSlots[15] != nullptr) EffectSlots[15]->y -= 4;  // the soul rises
  if (Frame == 96) Pose(actor, kDrawPose, 24);
  if (Frame == 100) {
    FlashScreen(8);
    const TargetList list = AreaAroundTarget(this, actor);
    BeamToward(actor, CentreX(chosen), CentreY(chosen) - 64, 0xFFFF8000);
    Shot(this, list, 666, 400, AttackType::Ranged, 0, 31);
    // Tried on every listed target, hit or missed.
    for (int32_t entry : list) InflictStatus(1000, Actor, TargetIndex(entry), StatusId::Death, -1, true);
    ReleaseParticipants();
    Pose(actor, kLoosePose, 35);
    SetFieldTint(16, 0);
    // The arrows and the soul are removed before the loop below takes over the slots, as
    // overwriting a slot would lose this script's handle to a live effect.
    for (int32_t j = 0; j < 6; ++j) KillSlot(EffectSlots[j]);
    KillSlot(EffectSlots[15]);
    if (chosen != nullptr) {
      for (CBattleEffect*& soul : EffectSlots) {
        soul = CreateBattleEffect(FrontEffects(), kEffectCharacter, static_cast<int32_t>(chosen->X),
                                  static_cast<int32_t>(chosen->Y) - 64, actor->Target, 0, BlendNormal,
                                  0x80FFFFFF);
      }
    }
  }
  if (Frame >= 101 && Frame <= 120) {
    for (int32_t k = 0; k < 16; ++k) {
      CBattleEffect*& soul = EffectSlots[k];
      if (soul == nullptr) continue;
      // The opacity formula gives 120 on frame 101 and 0 on 116, and would turn negative after
      // that, so the copies go on 117, having moved 16 * 16 = 256 pixels outward.
      if (Frame >= 117) {
        KillSlot(soul);
        continue;
      }
      const double a = k * 6.283184 * 0.0625;
      soul->x += 16 * std::cos(a);
      soul->y += 16 * std::sin(a);
      soul->colour = WhiteWithAlpha(928 - 8 * Frame);
    }
  }
  return Frame == 120 ? 1 : 0;
}
