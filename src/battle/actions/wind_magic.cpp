/*
 * Runs wind spells frame by frame, each Update deferring to the base Update first and returning 1
 * on its last frame. Direction yields a sign that multiplies x offsets and speeds, so one script
 * serves both ways across the field. Blades and the gust compare a moving column with each
 * target's Column and act as they pass it, whereas the slash stream and the tornado strike their
 * whole list at fixed frames. Spells that call ApplyAttack for single targets call ConsumeCharge
 * themselves beforehand. State that must outlast a frame sits in EffectSlots or in members such as
 * rows_ and blown_.
 */
#include "battle/actions/wind_magic.h"

#include <cmath>

#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/damage_rules.h"
#include "battle/status_rules.h"
#include "database/action_data.h"
#include "database/status_data.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

constexpr int32_t kSpell = AttackType::Spell;
// The column from which the sweeps count their steps, outwards by the sign of the direction.
constexpr int32_t kMiddleColumn = 4;

// +1 when the spell heads for the opposing side, -1 for the caster's own.
int32_t Direction(CBattleAction* action, CBattleCharacter* actor) {
  // A missing actor counts as -1.
  return actor != nullptr && IsOpposingSide(actor->Target, action->Actor) ? 1 : -1;
}

// Mirrors the image for movement towards greater x.
int32_t FlipFor(int32_t e) { return e == 1 ? 2 : 0; }

// One step of a sweep along a row: whoever stands in `column` is struck.
void StrikeColumn(CBattleAction* action, const TargetList& list, int32_t column, int32_t power,
                  int32_t base) {
  // Only the exact Column counts, so a character several cells wide is struck once as the sweep
  // passes and not once for each cell. The entry carries both the index and the percentage applied
  // to the damage.
  for (int32_t entry : list) {
    const int32_t t = TargetIndex(entry);
    CBattleCharacter* c = CombatantAt(t);
    if (c != nullptr && c->Column == column)
      ApplyAttack(action->Actor, t, power, base, kSpell, Element::Wind, 0, 16, TargetPercent(entry), action);
  }
}

}  // namespace

// The caster walks to the middle column, charges a blade from frame 32 and throws it at frame 64.
// From then on each even frame strikes one column further, ending with the eighth step at frame
// 80.
int32_t CAct_70::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  const int32_t e = Direction(this, actor);
  // Goes to the last row the target covers: a target of size 2 in row 1 sends the caster to row 2.
  if (Frame == 8 && actor != nullptr && chosen != nullptr)
    actor->MoveToCell(kMiddleColumn, chosen->Row + chosen->GetCellSize() - 1, 16, 1, false, false);
  if (Frame == 32) {
    Pose(actor, 52, 16);
    EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectStretch, CentreX(actor), CentreY(actor) + 16,
                                        PackPair(13, FlipFor(e)), PackPair(128, 0), BlendAdditive, 0xFFFFFFFF);
  }
  // Widens the blade by 8 a frame, from 8 at frame 33 to 120 at frame 47.
  if (Frame >= 33 && Frame <= 47 && EffectSlots[0] != nullptr) EffectSlots[0]->SetParamI(128, 8 * Frame - 256);
  if (Frame == 64) {
    Pose(actor, 52, 16);
    // The standing blade has to go before the flying one replaces it at the same place.
    KillSlot(EffectSlots[0]);
    CreateBattleEffect(FrontEffects(), kEffectMove, CentreX(actor), CentreY(actor) + 16,
                       PackEffectVector(32 * e, 0), 14, BlendAdditive, 0xFFFFFFFF);
  }
  if (Frame >= 64 && Frame % 2 == 0) {
    const TargetList list = GetTargets();
    ConsumeCharge(this);
    // Frame 64 strikes the middle column itself; with e = -1, frame 70 gives 4 - 3 = 1. The blade
    // covers 64 pixels in the two frames between steps.
    StrikeColumn(this, list, kMiddleColumn + e * (Frame - 64) / 2, 120, 50);
    if (Frame == 74) ReleaseParticipants();
  }
  return Frame == 80 ? 1 : 0;
}

// Debris streams across for the first 19 frames while, from frame 10, the gust front advances a
// column every two frames and carries off whoever it meets. No damage is dealt.
int32_t CAct_71::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const int32_t e = Direction(this, actor);
  if (Frame == 1) {
    // The list is taken once because the targets are moved during the spell and blown_ is indexed
    // by position in it; a fresh list could pair the flags with other characters.
    kept_ = GetTargets();
    PlaySE(28);
  }
  if (Frame <= 19) {
    for (int32_t k = 0; k < 2; ++k) {
      const int32_t y = Random(480);
      const int32_t vx = 40 * e + (750 - Random(1500)) / 100;
      const int32_t vy = (Random(1500) - 750) / 100;
      const int32_t spin = 16 + Random(32);
      // Starts 20 pixels outside a 640-wide screen: x is -20 for e = 1 and 660 for e = -1.
      CreateBattleEffect(FrontEffects(), kEffectSmallMoveSpin, 320 - 340 * e, y, PackEffectVector(vx, vy),
                         PackPair(30, spin), BlendNormal, 0xFFFFFFFF);
    }
  }
  if (Frame >= 10 && Frame % 2 == 0) {
    // The gust reaches one column further each step.
    const int32_t k = (Frame - 10) / 2;
    // Eight columns from the middle: 12 for e = 1, -4 for e = -1.
    const int32_t back = kMiddleColumn + 8 * e;
    for (int32_t i = 0; i < kept_.Count; ++i) {
      const int32_t t = TargetIndex(kept_[i]);
      CBattleCharacter* c = CombatantAt(t);
      // The flag lets a target be blown away once only. The front itself gets to the back column
      // at k = 8 and could otherwise catch the same character again.
      if (blown_[i] || c == nullptr || c->Column != kMiddleColumn + k * e) continue;
      MoveCharacterOnGrid(back, t, c->Row, false);
      c->MoveToCell(back, c->Row, 24, c->GetCellSize(), true, false);  // off the field, and back later
      blown_[i] = true;
    }
  }
  return Frame == 61 ? 1 : 0;
}

// Two layers of slashes overlap: long ones kept in slots 0 to 15, which the loop below moves and
// fades, and from frame 32 short ones that are left to run by themselves. The damage falls once,
// at frame 38.
int32_t CAct_73::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const int32_t e = Direction(this, actor);
  if (Frame <= 31) {
    if (Frame % 6 == 0) PlaySE(18);
    if (Frame % 2 == 0) {
      const int32_t x = Random(320) + (e == 1 ? 80 : 240);
      const int32_t y = Random(320);
      // Created with zero alpha, so it stays invisible until the loop below fades it in. The slot
      // number records the birth frame as half its value.
      EffectSlots[Frame / 2] = CreateBattleEffect(FrontEffects(), kEffectStretch, x, y, PackPair(31, FlipFor(e)),
                                                  PackPair(256, 256), BlendAdditive, 0x00FFFFFF);
    }
  }
  if (Frame >= 32 && Frame <= 63) {
    const int32_t x = Random(320) + (e == 1 ? 320 : 0);
    const int32_t y = Random(320);
    CreateBattleEffect(FrontEffects(), kEffectStandard, x, y, 28, FlipFor(e), BlendAdditive, 0xFFFFFFFF);
    if (Frame % 4 == 2) PlaySE(16);
  }
  if (Frame == 38) {
    ApplyAttackToTargets(GetTargets(), Actor, 120, 100, kSpell, Element::Wind, 0, 16, this);
    ReleaseParticipants();
  }
  for (int32_t s = 0; s < CBattleAction::kEffectSlots; ++s) {
    CBattleEffect*& slash = EffectSlots[s];
    if (slash == nullptr) continue;
    // The age of the slash, from its slot number: slot 5 was filled at frame 10, so at frame 18 it
    // is 8 frames old and has alpha 128.
    const int32_t d = Frame - 2 * s;
    if (d > 32) {
      KillSlot(slash);
      continue;
    }
    // In to 128 and out, then again at 240 and out as it crosses the rest.
    slash->x += 32 * e;
    slash->colour = WhiteWithAlpha(d <= 8 ? 16 * d : d <= 16 ? 16 * (16 - d) : 16 * (32 - d));
  }
  if (Frame == 80) {
    for (CBattleEffect*& slot : EffectSlots) KillSlot(slot);
    return 1;
  }
  return 0;
}

// Lifts the targets for 63 frames, throws them up at frame 64 and gives the status at frame 80,
// while they are still in the leap's aftermath. The area is worked out anew each frame.
int32_t CAct_76::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const TargetList area = AreaAroundTarget(this, actor);
  if (Frame <= 63) {
    for (int32_t entry : area) {
      CBattleCharacter* t = CombatantAt(TargetIndex(entry));
      if (t == nullptr) continue;
      // Has to be set again each frame, or the pull downwards would soon end the drift.
      t->VelZ = 1.2;  // drifting up against the gravity
      SetForcedPose(t, 32, Frame % 4 <= 1 ? 8 : 12, true);
    }
    if (Frame % 2 == 0) {
      for (int32_t entry : area) {
        const int32_t i = TargetIndex(entry);
        CBattleCharacter* t = CombatantAt(i);
        if (t == nullptr) continue;
        const bool h = IsOpposingSide(i, Actor);
        const int32_t vx = (300 + Random(300)) / 100;
        const int32_t vy = (150 + Random(300)) / 100;
        const int32_t oy = Random(16);
        const int32_t ox = Random(65);
        const int32_t grow = t->GetCellSize() * 32;
        // The starting height rises by one pixel every four frames, so the particles keep up with
        // the floating body.
        CreateBattleEffect(FrontEffects(), kEffectSpinParticle, grow + static_cast<int32_t>(t->X) + ox,
                           grow + static_cast<int32_t>(t->Y) + oy + 48 - Frame / 4,
                           PackEffectVector(h ? vx : -vx, vy), PackPair(56, 32), BlendAdditive, 0xFF80FF80);
        PlaySE(0);
      }
    }
  }
  if (Frame == 64) {
    for (int32_t entry : area) {
      CBattleCharacter* t = CombatantAt(TargetIndex(entry));
      // Set once and then left alone, so gravity brings the character back down.
      if (t != nullptr) t->VelZ = 28;  // a leap high off the screen
    }
  }
  if (Frame == 80) {
    for (int32_t entry : area) InflictStatus(100, Actor, TargetIndex(entry), StatusId::SkyWalk, -1, true);
  }
  return Frame == 120 ? 1 : 0;
}

// Twenty blades start four frames apart, the first at frame 1 and the last at frame 77, and
// several are in flight together. Each is followed only through its age d and its stored row.
int32_t CAct_75::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  const int32_t e = Direction(this, actor);
  if (Frame <= 79) {
    for (int32_t k = 0; k < 2; ++k) {
      const int32_t x = -320 * e + Random(640);
      const int32_t y = Random(480);
      CreateBattleEffect(FrontEffects(), kEffectTailLine, x, y, PackEffectVector(48 * e, 0), PackPair(16, 2),
                         BlendAdditive, 0xFF008000);
    }
  }
  for (int32_t j = 0; j < 20; ++j) {
    const int32_t d = Frame - 4 * j;
    if (d == 1) {
      // The row must be remembered, because the strikes for this blade begin ten frames later.
      rows_[j] = Random(4);
      PlaySE(18);
      for (int32_t i = 0; i < 4; ++i) {
        // A blade and its fading trail.
        CreateBattleEffect(FrontEffects(), kEffectMove, 320 - 320 * e - 32 * e * i, 64 * (rows_[j] + 1),
                           PackEffectVector(32 * e, 0), 14, BlendAdditive, WhiteWithAlpha(255 / (i + 1)));
      }
    }
    // A blade starts at the screen edge and moves 32 pixels a frame, so after ten moves, at d =
    // 11, it is at x = 320 and strikes the middle column. d = 13 strikes the next one, and later
    // steps run past the field and find nobody.
    if (d > 10 && d % 2 == 1) {
      BattleGrid area;
      // The row comes from the blade and not from the chosen target, so the area is built here
      // instead of through GetTargets.
      FillAreaGrid(Actor, chosen != nullptr ? chosen->Column : 0, rows_[j], 1, AreaType::Row, area, 100);
      const TargetList list = CollectTargetsInArea(Actor, area, -1, false);
      ConsumeCharge(this);
      for (int32_t entry : list) {
        const int32_t t = TargetIndex(entry);
        CBattleCharacter* c = CombatantAt(t);
        if (c != nullptr && c->Column == kMiddleColumn + e * (d - 11) / 2)
          ApplyAttack(Actor, t, 40, 200, kSpell, Element::Wind, 0, 16, TargetPercent(entry), this);
      }
    }
  }
  return Frame == 110 ? 1 : 0;
}

// Sends a hare across every fourth frame up to frame 62, then gives the status to the whole area
// at once at frame 64.
int32_t CAct_74::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const TargetList area = AreaAroundTarget(this, actor);
  if (Frame < 64 && Frame % 4 == 2) {
    // The sign is the reverse of what Direction returns. With a = 1 a hare starts at x = -40, just
    // outside the screen, and runs towards greater x.
    const int32_t a = actor != nullptr && IsOpposingSide(actor->Target, Actor) ? -1 : 1;
    CreateBattleEffect(FrontEffects(), kEffectMove, 320 - 360 * a, Random(320) + 40, PackEffectVector(16 * a, 0),
                       PackPair(39, a == -1 ? 0 : 2), BlendNormal, 0xFFFFFFFF);
  }
  if (Frame == 64) {
    for (int32_t entry : area) {
      const int32_t t = TargetIndex(entry);
      InflictStatus(100, Actor, t, StatusId::Rapid, -1, true);
      FlashCharacter(t, BlendFlatAdditive, StatusTable[StatusId::Rapid].Colour, 16);
    }
    ReleaseParticipants();
  }
  return Frame == 80 ? 1 : 0;
}

// The tornado is redrawn in batches until frame 90, gusts join from frame 49, and four hits fall
// at frames 56, 64, 72 and 80. The remaining frames let the effects die away.
int32_t CAct_77::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const int32_t e = Direction(this, actor);
  if (Frame == 1) {
    PlaySE(40);
    SetFieldTint(16, 0x80000000u);
  }
  if (Frame < 96 && Frame % 6 == 0) {
    // The tornado's centre marches 24 pixels further every sixth frame.
    const int32_t ox = Random(65);
    const int32_t oy = Random(65);
    // With e = 1 the base moves from 392 at frame 6 to 728 at frame 90; the random offset of up to
    // 64 pixels shakes it in both axes.
    const int32_t x = ox + (Frame + 20) * 4 * e + 288, y = oy + 208;
    for (int32_t k = 0; k < 32; ++k)
      CreateBattleEffect(FrontEffects(), kEffectTornadeSpin, x, y, PackPair(Random(320), 480), 30, BlendNormal,
                         0xFFFFFFFF);
    for (int32_t k = 0; k < 8; ++k) {
      const int32_t width = 3 + Random(3);
      const int32_t angle = Random(320);
      CreateBattleEffect(FrontEffects(), kEffectTornadeLine, x, y, PackPair(angle, 480), PackPair(32, width),
                         BlendAdditive, 0xFF108010);
    }
  }
  if (Frame >= 49) {
    // Keeps the gusts to one half of the screen: x runs from 320 for e = 1 and from 0 for e = -1,
    // over 320 pixels.
    const int32_t x = 160 * e + Random(320) + 160;
    const int32_t y = Random(320);
    CreateBattleEffect(FrontEffects(), kEffectStandard, x, y, 28, FlipFor(e), BlendAdditive, 0xFFFFFFFF);
    if (Frame == 56 || Frame == 64 || Frame == 72 || Frame == 80) {
      // Fetched again for each of the four hits, so a later one works on the targets as they are
      // then.
      const TargetList list = AreaAroundTarget(this, actor);
      CreateBattleEffect(FrontEffects(), kEffectFlash, 0, 0, 8, 0, BlendNormal, 0xD0FFFFFF);
      ApplyAttackToTargets(list, Actor, 90, 400, kSpell, Element::Wind, 0x2008, 16, this);
      // Releasing before the fourth hit would let the participants go while blows are still due.
      if (Frame == 80) ReleaseParticipants();
    }
  }
  return Frame == 112 ? 1 : 0;
}
