/*
 * Each Update plays one skill a frame at a time: it runs CBattleAction::Update first, hands back a
 * nonzero result at once, then compares Frame with its cue points and returns 1 when the script is
 * over. Effects that are changed after they are created stay in EffectSlots, and Living is asked
 * before such a change because an effect can end by itself. Statuses, damage and theft happen on
 * certain cue frames, and the frames around them carry the show. GetTargets is asked again as the
 * script runs, so a list can differ from the one seen earlier.
 */
#include "battle/actions/special_skills.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/combatant_kinds.h"
#include "battle/damage_rules.h"
#include "battle/status_rules.h"
#include "database/status_data.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

// Alpha goes into the top byte over white, so 128 gives 0x80FFFFFF. It has to stay within 0 to
// 255, since 256 would be shifted out and give a clear colour.
uint32_t FadedWhite(int32_t alpha) { return static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu; }

// The effect in the slot, or null (and the slot cleared) once it has ended.
CBattleEffect* Living(CBattleEffect*& slot) {
  if (slot != nullptr && !EffectLives(slot)) slot = nullptr;
  return slot;
}

// Null for an index outside the party's range, for an empty place and for a combatant of another
// class, so callers need a single null test.
CPlayerCharacter* MemberOf(int32_t entry) {
  const int32_t index = TargetIndex(entry);
  if (index < kPartyFirst || index >= kPartyFirst + kPartyCount) return nullptr;
  return dynamic_cast<CPlayerCharacter*>(CombatantAt(index));
}

}  // namespace

int32_t CAct_184::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) {
    Pose(actor, 52, 36);
    PlaySE(5);
    CBattleCharacter* chosen = ChosenTarget(actor);
    // The mark starts with alpha 0; the fade-in below already runs on this same frame and gives it
    // alpha 15 and a size of 1504.
    EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectStretch, CentreX(chosen), CentreY(chosen), 76,
                                        PackPair(160, 160), BlendNormal, 0x00FFFFFF);
  }
  CBattleEffect* mark = Living(EffectSlots[0]);
  if (mark != nullptr && Frame <= 16) {
    // The mark closes in from 1504 to 64 pixels while it fades in.
    mark->SetParamI(1600 - 96 * Frame, 1600 - 96 * Frame);
    mark->colour = FadedWhite(Frame * 255 / 16);
  }
  if (Frame == 36) {
    for (int32_t entry : GetTargets()) InflictStatus(1000, Actor, TargetIndex(entry), StatusId::Target, -1, true);
    ReleaseParticipants();
  }
  // Frame 37 gives alpha 239 and frame 51 gives 15, so the mark is almost gone when frame 52 kills
  // it.
  if (mark != nullptr && Frame >= 37 && Frame <= 51) mark->colour = FadedWhite((52 - Frame) * 255 / 16);
  if (Frame == 52) {
    KillSlot(EffectSlots[0]);
    return 1;
  }
  return 0;
}

int32_t CAct_185::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const TargetList list = GetTargets();
  switch (Frame) {
    case 1:
      PlaySE(23);
      FlashCharacter(Actor, BlendNormal, 0xFF000000);
      Pose(actor, 36, 32);
      break;
    case 31:
      Pose(actor, 36, 8);
      break;
    case 34: {
      Pose(actor, 44, 12);
      CBattleCharacter* chosen = ChosenTarget(actor);
      for (int32_t i = 0; i < 32; ++i) {
        // Integer division drops the fraction toward zero: vx is a whole number from -4 to 4 and
        // vy one from -6 to -1, so each particle starts upward.
        const int32_t vx = (Random(900) - 450) / 100;
        const int32_t vy = (Random(500) - 600) / 100;
        CreateBattleEffect(FrontEffects(), kEffectFallParticle, CentreX(chosen), CentreY(chosen),
                           PackEffectVector(vx, vy), PackPair(10, 32), BlendDarken, 0xFFFFFFFF);
      }
      FlashCharacter(actor->Target, BlendNormal, 0xFF000000);
      // The HP the user has lost.
      ApplyAttackToTargets(list, Actor, CurrentLP(actor) - actor->HP, 0, AttackType::FixedPhysical,
                           Element::None, 0, 36, this);
      ReleaseParticipants();
      break;
    }
    case 37:
      Pose(actor, 40, 8);
      break;
    case 60:
      return 1;
    default:
      break;
  }
  return 0;
}

int32_t CAct_186::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const TargetList list = GetTargets();
  // Targets past the last effect slot get no root of their own, but they are still struck, because
  // the attack below takes the whole list.
  const int32_t n = std::min(list.Count, kEffectSlots);
  for (int32_t i = 0; i < n; ++i) {
    // Each root on its own clock, four frames after the last.
    const int32_t t = Frame - 4 * i;
    CBattleEffect*& root = EffectSlots[i];
    if (t == 1) {
      Pose(actor, 24, 100);
      CBattleCharacter* c = CombatantAt(TargetIndex(list[i]));
      root = CreateBattleEffect(FrontEffects(), kEffectAnimation, CentreX(c), c != nullptr ? GetScreenGroundY(c) : 0,
                                33, 0, BlendNormal, 0xFFFFFFFF);
      PlaySE(12);
    }
    // This also skips a root whose clock has not started yet, as its slot is still empty.
    if (Living(root) == nullptr) continue;
    if (t == 5 || t == 112) root->SetParamI(1, 0);
    if (t == 9) root->SetParamI(4, 0);
    if (t == 116) root->SetParamI(0, 0);
    if (t == 120) KillSlot(root);
  }
  if (Frame == 40 || Frame == 70 || Frame == 100) {
    for (CBattleEffect*& root : EffectSlots)
      if (Living(root) != nullptr) root->SetParamI(5, 0);
    const int32_t* results =
        ApplyAttackToTargets(list, Actor, 30, 0, AttackType::Melee, Element::Earth, AttackFlag::Ground, 25, this);
    int32_t drained = 0;
    // A null result array leaves the sum at 0 and a negative entry counts as 0, so results of 40,
    // -5 and 12 drain 52. The sum heals the user in one go, after the attack on the whole list.
    for (int32_t i = 0; results != nullptr && i < list.Count; ++i) drained += std::max(results[i], 0);
    if (drained > 0) {
      FlashCharacter(Actor, BlendFlatAdditive, 0xFF00FF00);
      RecoverHP(Actor, Actor, drained, Serial, false);
    }
  }
  if (Frame == 50 || Frame == 80 || Frame == 110) {
    for (CBattleEffect*& root : EffectSlots)
      if (Living(root) != nullptr) root->SetParamI(4, 0);
  }
  if (Frame == 101) ReleaseParticipants();
  // With three targets the last root reaches 120 on its own clock at frame 128, and the action
  // ends at frame 132.
  if (Frame >= 4 * n + 120) {
    // Roots of entries that left the list go with the action.
    for (CBattleEffect*& root : EffectSlots) KillSlot(root);
    return 1;
  }
  return 0;
}

// Every target has its own clock t, 16 frames behind the one before it. The flight time is worked
// out again each frame from where the two stand, and the action ends once each target still
// standing is 30 frames past its flight time.
int32_t CAct_187::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const TargetList list = GetTargets();
  if (list.Count == 0) return 1;
  const int32_t n = std::min(list.Count, kEffectSlots);
  bool done = true;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t index = TargetIndex(list[i]);
    CBattleCharacter* c = CombatantAt(index);
    if (c == nullptr || !c->Present || c->HP <= 0) continue;  // never waited for
    const int32_t t = Frame - 16 * i;
    int32_t dx = 0, dy = 0;
    // The return value serves as the flight time in frames, and dx and dy as the blob's speed from
    // the actor toward the target.
    const int32_t flight = static_cast<int32_t>(ComputeStepToward(index, Actor, 20, &dx, &dy));
    if (t == 1) {
      PlaySE(25);
      EffectSlots[i] = CreateBattleEffect(FrontEffects(), kEffectTailMove, CentreX(actor), CentreY(actor),
                                          PackEffectVector(dx, dy), 46, BlendNormal, 0xFFFFFFFF);
      thrown_[i] = true;
      Pose(actor, 55, 10);
    }
    // A target that was passed over on its first frame has no blob, and thrown_ keeps one from
    // landing on it. With a flight of 24 the third target (i = 2) is hit at t = 25, which is frame
    // 57.
    if (thrown_[i] && lands_[i].Due(t, flight + 1)) {
      if (InflictStatus(100, Actor, index, StatusId::Ink, -1, true) > 0) {
        if (Living(EffectSlots[i]) != nullptr) KillSlot(EffectSlots[i]);
        for (int32_t k = 0; k < 16; ++k) {
          const int32_t vx = (Random(1100) - 550) / 100;
          const int32_t vy = (Random(700) - 350) / 100;
          CreateBattleEffect(FrontEffects(), kEffectFallParticle, CentreX(c), CentreY(c), PackEffectVector(vx, vy),
                             PackPair(21, 16), BlendNormal, 0x80000000);
        }
        HitReaction(c, false);
        if (i == list.Count - 1) ReleaseParticipants();
      } else {
        // The blob flies on and leaves the screen by itself.
        EffectSlots[i] = nullptr;
        Knockback(c);
        PlaySE(18);
      }
    }
    if (t <= flight + 30) done = false;
  }
  if (!done) return 0;
  // Blobs of targets that fell meanwhile fly off by themselves.
  for (CBattleEffect*& blob : EffectSlots) blob = nullptr;
  return 1;
}

int32_t CAct_188::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame <= 100) {
    PlaySE(17);
    CBattleCharacter* chosen = ChosenTarget(actor);
    // One sparkle appears on each of the first 100 frames, up to 50 pixels from the target's
    // centre on either axis.
    const int32_t dy = Random(100) - 50;
    const int32_t dx = Random(100) - 50;
    CreateBattleEffect(FrontEffects(), kEffectStandard, CentreX(chosen) + dx, CentreY(chosen) + dy, 40,
                       OnEnemySide(chosen) ? 2 : 0, BlendNormal, 0xFFFFFFFF);
  }
  if (Frame == 101) {
    Pose(actor, 52, 16);
    const TargetList list = GetTargets();
    FlashScreen(8);
    for (int32_t entry : list) InflictStatus(100, Actor, TargetIndex(entry), StatusId::Barrier, 100, true);
    ReleaseParticipants();
  }
  return Frame >= 120 ? 1 : 0;
}

// Runs in rounds, on frames 1, 17, 33 and so on, with k counting them from 0. Each round shows
// what FindBattleItem gives for k; the first round that shows nothing leaves the flag set, and the
// round after it does the stealing. If items are found for k = 0 and 1 alone, frame 33 shows
// nothing and frame 49 steals.
int32_t CAct_199::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  if (Frame % 16 != 1) return 0;
  CBattleCharacter* actor = ActorCharacter();
  int32_t& found_none = Scratch[0];  // the round counter: 1 once a round shows nothing
  const int32_t k = Frame / 16;
  const TargetList list = GetTargets();
  if (found_none == 0) {
    // Set before the search and cleared by any item found, so it stays 1 just when the whole party
    // had nothing for this k.
    found_none = 1;
    const int32_t s = CellSizeOf(actor);
    // The item's goal. Each cell of size moves it by 32 pixels: in column 5 a thief of size 1
    // gives x = 384, one of size 2 gives 416. Z is taken off y so that items fly to a thief in the
    // air.
    const int32_t home_x = 64 * actor->Column + 32 * (s + 1);
    const int32_t home_y = 64 * actor->Row + 32 * (s + 1) - static_cast<int32_t>(actor->Z);
    for (int32_t entry : list) {
      CPlayerCharacter* member = MemberOf(entry);
      if (member == nullptr) continue;
      const int32_t item = member->FindBattleItem(k);
      if (item < 0) continue;
      // The goal travels as one number with x in the low 16 bits and y above them, so x must lie
      // between 0 and 65535 or it would spill into y.
      CreateBattleEffect(FrontEffects(), kEffectItem, CentreX(member), CentreY(member), home_x | home_y << 16, item,
                         BlendNormal, 0xFFFFFFFF);
      found_none = 0;
      HitReaction(member, false);
      Pose(actor, 52, 12);
      PlaySE(25);
    }
    return 0;
  }
  for (int32_t entry : list)
    if (CPlayerCharacter* member = MemberOf(entry)) member->StealBattleItems();
  ReleaseParticipants();
  return 1;
}
