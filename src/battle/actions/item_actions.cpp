/*
 * Carries out the effects of used items, in the same frame-driven way as the spells: Update runs
 * the base step, does its work on a chosen frame, and returns 1 once the picture has had time to
 * play. Strengths come from two places: some actions read the two values of the actor's selected
 * item through ItemValues, others use members such as Damage, Amount or Turns, which must be set
 * before the action runs. Targets are either the action's own list or the area around the chosen
 * target. Apart from the escape, each action releases the participants straight after applying its
 * effect.
 */
#include "battle/actions/item_actions.h"

#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "battle/damage_rules.h"
#include "battle/status_rules.h"
#include "database/status_data.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

// Fixed damage: the power is the damage, no defence, no spread.
const int32_t* Bomb(CBattleAction* action, const TargetList& list, int32_t damage) {
  return ApplyAttackToTargets(list, action->Actor, damage, 0, AttackType::Fixed, Element::None, 0, 22, action);
}

// The two values of the item the actor uses; 0 for an actor that is not a
// party member.
void ItemValues(CBattleCharacter* actor, int32_t* a, int32_t* b) {
  *a = *b = 0;
  // Both outputs are cleared beforehand, so a missing actor yields an effect of strength 0 and not
  // an uninitialised one.
  if (actor != nullptr) actor->GetSelectedItemParams(a, b);
}

}  // namespace

// LP must be restored before HP, because the amount healed is read from the LP after the change.
// If LP goes from 30 to 50, the heal is 50. Only the item's first value is used; the second is
// fetched because ItemValues returns both.
int32_t CAct_128::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) {
    const TargetList list = GetTargets();
    CBattleCharacter* chosen = ChosenTarget(actor);
    if (chosen != nullptr)
      CreateBattleEffect(FrontEffects(), kEffectStandard, CentreX(chosen), CentreY(chosen), 6, 0, BlendAdditive, 0xFF00FF00);
    int32_t a = 0, b = 0;
    ItemValues(actor, &a, &b);
    for (int32_t entry : list) {
      const int32_t t = TargetIndex(entry);
      RecoverLP(t, a);
      // HP up to the LP it now has: a full heal within the new LP.
      RecoverHP(Actor, t, CurrentLP(CombatantAt(t)), Serial, false);
    }
    ReleaseParticipants();
  }
  return Frame == 40 ? 1 : 0;
}

int32_t CAct_129::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) {
    const TargetList list = GetTargets();
    CBattleCharacter* chosen = ChosenTarget(actor);
    if (chosen != nullptr)
      CreateBattleEffect(FrontEffects(), kEffectStandard, CentreX(chosen), CentreY(chosen), 6, 0, BlendAdditive, 0xFF0000FF);
    int32_t a = 0, b = 0;
    ItemValues(actor, &a, &b);
    // The item's second value is passed first and its first value second, with the target last.
    // RecoverLP takes the target first, so the calls are easy to mix up.
    for (int32_t entry : list) RecoverSP(b, a, TargetIndex(entry));
    ReleaseParticipants();
  }
  return Frame == 40 ? 1 : 0;
}

// Damage is applied to the area around the chosen target and not to the action's own list. The
// sparks start with a vertical speed of -6 to -1, so all of them rise at first.
int32_t CAct_130::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) {
    CBattleCharacter* chosen = ChosenTarget(actor);
    for (int32_t k = 0; k < 16; ++k) {
      const int32_t vx = (Random(900) - 450) / 100;
      const int32_t vy = (Random(500) - 600) / 100;
      CreateBattleEffect(FrontEffects(), kEffectFallParticle, CentreX(chosen), CentreY(chosen), PackEffectVector(vx, vy),
                         PackPair(10, 32), BlendAdditive, 0xFFFFFFFF);
    }
    Bomb(this, AreaAroundTarget(this, actor), Damage);
    ReleaseParticipants();
  }
  return Frame == 30 ? 1 : 0;
}

// The whole list is hit at frame 1, while the picture of the blast keeps growing afterwards. The
// blast widens by 40 a frame, from 0 to 640 at frame 17, and is removed at 18; the action itself
// lasts until 30.
int32_t CAct_131::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) {
    const TargetList list = GetTargets();
    CBattleCharacter* chosen = ChosenTarget(actor);
    if (chosen != nullptr) {
      EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectLargeStretch, CentreX(chosen),
                                          GetScreenGroundY(chosen) + 32, 50, 0, BlendNormal, 0xFFFFFFFF);
    }
    Bomb(this, list, Damage);
    ReleaseParticipants();
  }
  // A reference to the slot, so that KillSlot works on the slot itself and not on a local copy of
  // the pointer.
  CBattleEffect*& blast = EffectSlots[0];
  if (blast != nullptr) {
    const int32_t b = Frame - 1;
    if (b > 16) {
      KillSlot(blast);
    } else {
      blast->SetParamI(b * 640 / 16, b * 640 / 16);
      // Opaque through frame 6: the fade's formula wraps there and would
      // flash the blast nearly invisible for one frame.
      blast->colour = Frame <= 6 ? 0xFFFFFFFFu : WhiteWithAlpha((16 - b) * 6120 / 256);
    }
  }
  return Frame == 30 ? 1 : 0;
}

// Two leaves a frame are blown in through frame 39. The healing comes at frame 20, in the middle
// of the shower, and covers the area around the chosen target.
int32_t CAct_132::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame <= 39) {
    // Leaves from the upper right toward the lower left.
    for (int32_t k = 0; k < 2; ++k) {
      // One number places the leaf along the top edge and then down the right edge: 400 gives
      // (400, -32) and 800 gives (640, 160). Both edges are upwind, as the leaves move 8 to 23
      // left and 5 to 14 down a frame.
      const int32_t p = 320 + Random(640);
      const int32_t q = Random(1500);
      const int32_t w = Random(1000);
      const int32_t x = p > 640 ? 640 : p, y = p > 640 ? p - 640 : -32;
      CreateBattleEffect(FrontEffects(), kEffectParticle, x, y, PackEffectVector(-(850 + q) / 100, (500 + w) / 100),
                         PackPair(29, 32), BlendNormal, 0xFFFFFFFF);
    }
  }
  if (Frame == 20) {
    for (int32_t entry : AreaAroundTarget(this, actor)) {
      const int32_t t = TargetIndex(entry);
      FlashCharacter(t, BlendFlatAdditive, 0xFF00FF00);
      RecoverHP(Actor, t, Amount, Serial, false);
    }
    ReleaseParticipants();
  }
  return Frame == 60 ? 1 : 0;
}

// The status is inflicted at frame 1 and the picture only follows it. The needle grows by 16 a
// frame to 128 at frame 8, holds until 15, then fades until it is removed at 32.
int32_t CAct_136::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) {
    const TargetList list = GetTargets();
    CBattleCharacter* chosen = ChosenTarget(actor);
    const int32_t flip = actor != nullptr && IsOpposingSide(actor->Target, Actor) ? 2 : 0;
    if (chosen != nullptr) {
      EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectStretch, CentreX(chosen), CentreY(chosen),
                                          PackPair(47, flip), 0, BlendNormal, 0xB0FFFFFF);
    }
    for (int32_t entry : list) InflictStatus(100, Actor, TargetIndex(entry), StatusId::Needle, Turns, true);
    ReleaseParticipants();
  }
  CBattleEffect*& needle = EffectSlots[0];
  if (needle != nullptr) {
    if (Frame >= 32) {
      KillSlot(needle);
    } else if (Frame <= 8) {
      needle->SetParamI(16 * Frame, 16 * Frame);
    } else if (Frame >= 16) {
      // The fade begins at 352 - 11 * 16 = 176, which is the 0xB0 alpha the needle was created
      // with, so there is no jump. It reaches 11 at frame 31.
      needle->colour = WhiteWithAlpha(352 - 11 * Frame);
    }
  }
  return Frame == 48 ? 1 : 0;
}

// Nothing is drawn here; the action gives Double for Turns at frame 1 and then waits until frame
// 48.
int32_t CAct_137::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  if (Frame == 1) {
    for (int32_t entry : GetTargets()) InflictStatus(100, Actor, TargetIndex(entry), StatusId::Double, Turns, true);
    ReleaseParticipants();
  }
  return Frame == 48 ? 1 : 0;
}

// Finishes on the first frame it gets past the base step, so the flash is not kept in a slot and
// runs on without the action. The flag is set before the change of state, so that it is already in
// place when the Escape state begins.
int32_t CAct_139::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CreateBattleEffect(FrontEffects(), kEffectFlash, 0, 0, 32, 0, BlendAdditive, 0xFFFFFFFF);
  PlaySE(46);
  BattleScene.Flags |= BattleFlag::EscapeSucceeds;
  SetBattleState(&BattleScene, BattleStateId::Escape);
  return 1;
}

// The item's first value is negated and applied to both Defence and MagicDefence, so a value of 10
// lowers each by 10 in the call. The second value is not used.
int32_t CAct_140::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) {
    const TargetList list = GetTargets();
    int32_t a = 0, b = 0;
    ItemValues(actor, &a, &b);
    for (int32_t entry : list) {
      const int32_t t = TargetIndex(entry);
      CBattleCharacter* c = CombatantAt(t);
      for (int32_t k = 0; k < 8; ++k) {
        const int32_t ox = -16 + Random(33);
        const int32_t oy = -16 + Random(33);
        const int32_t vx = -2 + Random(5);
        const int32_t vy = -5 + Random(3);
        // The particles start around a point 48 pixels below the target's centre and rise at 3 to
        // 5 a frame, so they pass up over the body.
        CreateBattleEffect(FrontEffects(), kEffectParticle, CentreX(c) + ox, CentreY(c) + oy + 48, PackEffectVector(vx, vy),
                           PackPair(21, 24), BlendNormal, 0x808080FF);
      }
      ChangeStat(-a, Actor, t, StatBit::Defence);
      ChangeStat(-a, Actor, t, StatBit::MagicDefence);
    }
    ReleaseParticipants();
  }
  return Frame == 40 ? 1 : 0;
}
