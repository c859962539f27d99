/*
 * Plays the actions that mostly help, hinder or summon rather than strike: stat changes, cures,
 * statuses, healing, SP drain, the field's element, pets, enemies and songs. Each Update runs
 * CBattleAction::Update first, passes a nonzero result on, then works from Frame and returns 1 at
 * the end. Members such as Kind, Tint, Status or Amount are read here but not set, so one class
 * can serve several actions. Most scripts apply their results on one cue frame, then call
 * ReleaseParticipants and let the visuals run out. The pet call also hooks Start, to learn what
 * was spent in case it must be given back.
 */
#include "battle/actions/support_actions.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/damage_rules.h"
#include "battle/status_rules.h"
#include "database/action_data.h"
#include "database/character_data.h"
#include "database/status_data.h"
#include "field/map_loading.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

constexpr int32_t kAbilityGreatDrain = 419;
constexpr int32_t kAbilityQuickCall = 408;
constexpr int32_t kStatusReflect = 20, kStatusBarrier = 16;

// The current LP: max LP less LP damage, 1 once the damage reaches it.
int32_t CurrentLPOf(CBattleCharacter* c) {
  // A missing combatant or missing Data gives 0 and not 1, so a heal worked out from it comes to
  // 0.
  if (c == nullptr || c->Data == nullptr) return 0;
  return std::max(c->Data->MaxLP - c->Data->Damage, 1);
}

// Null counts as fallen too, so a true answer does not mean the pointer can be used; callers test
// for null first.
bool IsFallen(CBattleCharacter* c) { return c == nullptr || !c->Present || c->HP <= 0; }

// The old alpha in rgb is dropped. The new one must be 0 to 255, as higher bits are shifted out.
uint32_t WithAlpha(uint32_t rgb, uint32_t alpha) { return (rgb & 0xFFFFFF) | alpha << 24; }

// The fade of a kept stretch image: in to 176 by frame 16, out from 32 to 47.
void FadeKept(CBattleEffect*& slot, int32_t frame) {
  if (slot == nullptr) return;
  // The slot is cleared with the kill, so later calls leave at the null test above.
  if (frame >= 48) {
    slot->Kill();
    slot = nullptr;
    return;
  }
  // The fade-out works through the low byte of a negative number: frame 32 gives -336, whose low
  // byte is 176, the level held until then, and frame 47 gives -501, whose low byte is 11.
  uint32_t alpha = 176;
  if (frame <= 16) alpha = static_cast<uint32_t>(11 * frame);
  else if (frame >= 32) alpha = static_cast<uint32_t>(16 - 11 * frame) & 0xFF;
  slot->colour = WithAlpha(slot->colour, alpha);
}

}  // namespace

int32_t CActParamUp::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 10) {
    Pose(actor, 52, 32);
    const int32_t m = actor != nullptr ? GetMA(actor) : 0;
    for (int32_t entry : GetTargets()) {
      const int32_t t = TargetIndex(entry);
      CBattleCharacter* target = CombatantAt(t);
      FlashCharacter(t, BlendFlatAdditive, Tint);
      if (target != nullptr)
        CreateBattleEffect(FrontEffects(), kEffectStandard, CentreX(target), CentreY(target), 18,
                           SideFlip(actor), BlendAdditive, Tint);
      // With m at 60, Attack and MagicAttack rise by 50, MagicDefence or Defence by 25, and Speed
      // by 10 + 40 = 50. The logarithm flattens Speed: doubling m adds only about 7.
      switch (Kind) {
        case 0:
          ChangeStat(m / 3 + 30, Actor, t, StatBit::Attack);
          ChangeStat(m / 3 + 30, Actor, t, StatBit::MagicAttack);
          break;
        case 1:
          ChangeStat(m / 6 + 15, Actor, t, StatBit::MagicDefence);
          break;
        case 2:
          // ln of 0 is no number (an actor gone gives 0): below 1 counts as 1.
          ChangeStat(10 + static_cast<int32_t>(10 * std::log(static_cast<float>(std::max(m, 1)))),
                     Actor, t, StatBit::Speed);
          break;
        case 3:
          ChangeStat(m / 6 + 15, Actor, t, StatBit::Defence);
          break;
        default:
          break;
      }
    }
    ReleaseParticipants();
  }
  return Frame >= 40 ? 1 : 0;
}

// For 31 frames the area around the target shakes under falling particles; the stats drop on frame
// 32. The shaking follows AreaAroundTarget, while the drop goes to the list GetTargets gives on
// that frame.
int32_t CActParamDown::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  const TargetList area = AreaAroundTarget(this, actor);
  if (Frame < 32) {
    for (int32_t entry : area)
      if (CBattleCharacter* c = CombatantAt(TargetIndex(entry))) HitReaction(c, false);
    if (Frame == 1 || Frame == 17) PlaySE(25);
    if (chosen != nullptr) {
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t x = CentreX(chosen) - 127 + Random(255);
        CreateBattleEffect(FrontEffects(), kEffectFadeInParticle, x, GetScreenGroundY(chosen) - 160,
                           PackEffectVector(0, 32), PackPair(35, 8), BlendAdditive, Tint);
      }
    }
  }
  if (Frame == 32) {
    Pose(actor, 52, 32);
    for (int32_t entry : GetTargets()) {
      const int32_t t = TargetIndex(entry);
      FlashCharacter(t, BlendFlatAdditive, Tint);
      if (CBattleCharacter* c = CombatantAt(t)) HitReaction(c, false);
      // Kind 0 halves the MagicAttack stored in the actor's Data, other kinds halve what GetMA
      // returns. A value of 45 lowers the stat by 22, and an actor that is gone lowers it by 0.
      if (Kind == 0) {
        const int32_t base = actor != nullptr && actor->Data != nullptr ? actor->Data->MagicAttack : 0;
        ChangeStat(-(base / 2), Actor, t, StatBit::Attack);
      } else {
        ChangeStat(-((actor != nullptr ? GetMA(actor) : 0) / 2), Actor, t, StatBit::Defence);
      }
    }
    ReleaseParticipants();
  }
  return Frame >= 50 ? 1 : 0;
}

int32_t CActCure::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  // The circle and its particles are centred 32 pixels below the target's centre, and follow it if
  // it moves only through the particles, as the circle is placed once.
  const int32_t px = CentreX(chosen), py = CentreY(chosen) + 32;
  if (Frame == 1) {
    if (PoseFlag != 0) Pose(actor, 24, 58);
    EffectSlots[0] = CreateBattleEffect(BackEffects(), kEffectStretch, px, py, 25,
                                        PackPair(2 * Radius, 2 * Radius), BlendAdditive, 0xFFFFFFFF);
  }
  if (Frame == 40) {
    for (int32_t entry : GetTargets()) {
      const int32_t t = TargetIndex(entry);
      // CureStatuses runs for every target. The heal is for those where it returned false, and
      // then only with HealFlag set; it is a quarter of the current LP, so 250 gives 62.
      if (!CureStatuses(t) && HealFlag != 0)
        HealTarget(false, this, Actor, t, static_cast<int32_t>(CurrentLPOf(CombatantAt(t)) * 0.25));
    }
    ReleaseParticipants();
  }
  // Leaving here keeps 64 - Frame above 0 in the fade below.
  if (Frame >= 64) {
    KillSlot(EffectSlots[0]);
    return 1;
  }
  if (EffectSlots[0] != nullptr) {
    // Alpha climbs by 4 a frame to 128 at frame 32, then falls back to 4 at frame 63.
    const int32_t a = Frame < 32 ? Frame : 64 - Frame;
    EffectSlots[0]->colour = WithAlpha(0xFFFFFF, static_cast<uint32_t>(4 * a) & 0xFF);
    if (Frame % 6 == 0) PlaySE(0);
    for (int32_t k = 0; k < Particles; ++k) {
      // A random angle in thousandths of a full turn. The point lies on an ellipse Radius wide and
      // two thirds of Radius high to each side, which makes the circle look flat on the ground.
      const double g = Random(1000) * 2 * kPi / 1000;
      CreateBattleEffect(FrontEffects(), kEffectParticle, px + static_cast<int32_t>(std::cos(g) * Radius),
                         py + static_cast<int32_t>(2 * Radius * std::sin(g) / 3),
                         PackEffectVector(0, -4), PackPair(26, 16), BlendAdditive, 0xFF00FF00);
    }
  }
  return 0;
}

int32_t CActGus::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  // A Status outside the table gives black instead of reading past the table's end.
  const uint32_t k = Status >= 0 && Status < StatusId::Count ? StatusTable[Status].Colour & 0xFFFFFF : 0;
  if (Frame == 5) {
    Pose(actor, 52, 64);
    EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectStretch, CentreX(chosen), CentreY(chosen),
                                        20, 0, BlendAdditive, k | 0xFF000000u);
    PlaySE(26);
  }
  if (EffectSlots[0] != nullptr) {
    if (Frame >= 53) {
      KillSlot(EffectSlots[0]);
    } else if (Frame >= 6) {
      // Each frame left is worth about 5.3 of alpha: frame 6 gives 249 and frame 52 gives 5. The
      // product fits in 32 bits for up to 48 frames left, and the test for frame 6 keeps it at 47
      // or less.
      const uint32_t alpha = (static_cast<uint32_t>(53 - Frame) * 0x5500000u) >> 24;
      EffectSlots[0]->colour = WithAlpha(k, alpha);
      // The cloud grows by 16 pixels a frame, from 16 at frame 6 to 752 at frame 52, while it
      // fades.
      EffectSlots[0]->SetParamI((Frame - 5) * 16, (Frame - 5) * 16);
    }
  }
  if (Frame == 30) {
    for (int32_t entry : GetTargets()) {
      const int32_t t = TargetIndex(entry);
      CBattleCharacter* target = CombatantAt(t);
      for (int32_t n = 0; n < 8 && target != nullptr; ++n) {
        const int32_t ox = Random(33) - 16;
        const int32_t oy = Random(33) - 16;
        const int32_t vx = Random(5) - 2;
        const int32_t vy = Random(3) - 5;
        const int32_t j = Random(63);
        CreateBattleEffect(FrontEffects(), kEffectParticle, CentreX(target) + ox,
                           CentreY(target) + 48 + oy, PackEffectVector(vx, vy), PackPair(21, 24),
                           BlendNormal, k + static_cast<uint32_t>(j) * 256);
      }
      InflictStatus(100, Actor, t, Status, -1, true);
    }
    ReleaseParticipants();
  }
  return Frame >= 60 ? 1 : 0;
}

int32_t CActMagicField::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  if (Frame == 1) {
    // The clamp keeps the index inside the seven entries used from FieldTintTable. The element
    // counts from this frame on; the tint is given 48 frames, the same length as the action.
    const int32_t f = std::clamp(FieldElement, 0, 6);
    BattleScene.FieldMagic = f;
    BattleScene.TintTarget = FieldTintTable[f];
    BattleScene.TintFrames = 48;
    Pose(ActorCharacter(), 52, 40);
    PlaySE(5);
    ReleaseParticipants();
  }
  return Frame >= 48 ? 1 : 0;
}

int32_t CActReflection::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* chosen = ChosenTarget(ActorCharacter());
  if (Frame == 1) {
    const int32_t g = chosen != nullptr && chosen->IsEnemySide() ? 2 : 0;
    const TargetList list = GetTargets();
    for (int32_t i = 0; i < list.Count; ++i) {
      const int32_t t = TargetIndex(list[i]);
      CBattleCharacter* target = CombatantAt(t);
      if (target != nullptr) {
        // With more targets than slots the index wraps round, so the image already there is killed
        // first; overwritten alive, it would no longer be reached by the fade.
        CBattleEffect*& slot = EffectSlots[i % kEffectSlots];
        KillSlot(slot);
        slot = CreateBattleEffect(FrontEffects(), kEffectStretch, CentreX(target), CentreY(target),
                                  PackPair(55, g), PackPair(128, 128), BlendAdditive, 0x00FFFFFF);
      }
      InflictStatus(100, Actor, t, kStatusReflect, Turns, true);
    }
    ReleaseParticipants();
  }
  // Runs on frame 1 as well, which lifts the new images from alpha 0 to 11. By frame 48 the slots
  // are empty, two frames before the action ends.
  for (CBattleEffect*& slot : EffectSlots) FadeKept(slot, Frame);
  return Frame >= 50 ? 1 : 0;
}

int32_t CActBarrier::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* chosen = ChosenTarget(ActorCharacter());
  if (Frame == 1) {
    const TargetList list = GetTargets();
    // One image on the chosen target stands for the whole group, while the status goes to each
    // entry of the list.
    if (chosen != nullptr) {
      EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectStretch, CentreX(chosen), CentreY(chosen),
                                          PackPair(40, chosen->IsEnemySide() ? 2 : 0),
                                          PackPair(128, 128), BlendAdditive, 0x00FFFFFF);
    }
    for (int32_t entry : list) InflictStatus(100, Actor, TargetIndex(entry), kStatusBarrier, Turns, true);
    ReleaseParticipants();
  }
  FadeKept(EffectSlots[0], Frame);
  return Frame >= 50 ? 1 : 0;
}

int32_t CActRevival::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  if (Frame == 1) {
    PlaySE(5);
    SetFieldTint(16, 0x80000000);
    for (int32_t entry : GetTargets()) {
      CBattleCharacter* t = CombatantAt(TargetIndex(entry));
      // With All at 0 the light and the heal are for the fallen alone; otherwise everyone in the
      // list gets them.
      if (t == nullptr || (All == 0 && !IsFallen(t))) continue;
      // One light goes behind the target and one in front, so the target appears to stand inside
      // the beam.
      CreateBattleEffect(BackEffects(), kEffectSpotLight, CentreX(t), CentreY(t), 0x1004B, 0x200060,
                         BlendAdditive, 0x80FFFFFF);
      CreateBattleEffect(FrontEffects(), kEffectSpotLight, CentreX(t), CentreY(t), 75, 0x200060,
                         BlendAdditive, 0x80FFFFFF);
    }
  }
  if (Frame == 64) {
    SetFieldTint(16, 0);
    // The list and the fallen test are taken afresh, so somebody who got up or fell since frame 1
    // is judged by how they stand now.
    for (int32_t entry : GetTargets()) {
      const int32_t t = TargetIndex(entry);
      CBattleCharacter* c = CombatantAt(t);
      if (c == nullptr || (All == 0 && !IsFallen(c))) continue;
      // Multiplying before dividing keeps the precision: an LP of 150 at 25 percent heals 37.
      HealTarget(true, this, Actor, t, CurrentLPOf(c) * Percent / 100);
    }
    ReleaseParticipants();
  }
  return Frame >= 80 ? 1 : 0;
}

// Each target runs on its own clock l, one frame behind the one before. Particles gather at l = 1,
// the SP leaves the target and a shot starts at l = 24, and the actor gains SP when the shot
// arrives, flight frames later.
int32_t CActSkillDrain::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const TargetList area = AreaAroundTarget(this, actor);
  if (area.Count == 0) {
    for (CBattleEffect*& slot : EffectSlots) KillSlot(slot);
    return 1;
  }
  // The doubled amount is used for both the loss and the gain.
  const int32_t amount = HasPassiveSkill(actor, kAbilityGreatDrain) ? Amount * 2 : Amount;
  if (Frame == 1) Pose(actor, 52, 24);
  bool all_landed = true;
  for (int32_t i = 0; i < area.Count; ++i) {
    const int32_t t = TargetIndex(area[i]);
    CBattleCharacter* target = CombatantAt(t);
    const int32_t l = Frame - i;
    int32_t dx = 0, dy = 0;
    const int32_t flight = static_cast<int32_t>(ComputeStepToward(Actor, t, 32.0, &dx, &dy));
    // Toward the actor from the target, so the shot flies back with (dx, dy).
    CBattleEffect*& slot = EffectSlots[i % kEffectSlots];
    if (l == 1 && target != nullptr) {
      // Sixteen particles in a ring, at whole degrees: 0, 22, 45 and so on up to 337.
      for (int32_t k = 0; k < 16; ++k)
        CreateBattleEffect(FrontEffects(), kEffectConcentrate, CentreX(target), CentreY(target),
                           PackPair(360 * k / 16, 200), PackPair(21, 23), BlendAdditive, Tint);
      PlaySE(23);
    }
    if (l == 24) {
      PlaySE(25);
      KillSlot(slot);
      if (target != nullptr) {
        slot = CreateBattleEffect(FrontEffects(), kEffectSmallShot, CentreX(target), CentreY(target),
                                  PackEffectVector(dx, dy), 54, BlendAdditive, Tint | 0xFF808080u);
        HitReaction(target, false);
      }
      DrainSP(Pool, t, amount);
      if (i == area.Count - 1) ReleaseParticipants();
    }
    // Once, on the first frame at or past the shot's arrival: the flight
    // is worked out again each frame and may shrink past it.
    if (l >= flight + 24 && l >= 24 && slot != nullptr) {
      // The slot marks a shot still on its way. Emptying it makes the gain happen once, and a
      // target that sent no shot gives the actor nothing.
      KillSlot(slot);
      CreateBattleEffect(FrontEffects(), kEffectStandard, CentreX(actor), CentreY(actor), 6, 0,
                         BlendAdditive, 0xFF0000FF);
      RecoverSP(Pool, amount, Actor);
    }
    // The action waits until l is more than 40 past the flight time: with a flight of 20 the third
    // target (i = 2) holds it through frame 62.
    if (!(flight < l - 40)) all_landed = false;
  }
  if (!all_landed) return 0;
  for (CBattleEffect*& slot : EffectSlots) KillSlot(slot);
  return 1;
}

// Notes which SP pool the call was paid from, for a refund in Update. The count is read before
// CBattleAction::Start and compared after it, so a start that failed or cost nothing leaves
// spent_pool_ alone. A SkillLevel of 1 means pool 0; a missing row gives -1 and is not counted.
void CActCallPet::Start() {
  CBattleCharacter* actor = ActorCharacter();
  const CComSkillData* row = FindActionRow(ActionId);
  const int32_t pool = row != nullptr ? row->SkillLevel - 1 : -1;
  const bool counted = actor != nullptr && actor->Data != nullptr && pool >= 0 &&
                       pool < CCharacterData::kPoolCount;
  const int32_t before = counted ? actor->Data->SPUsed[pool] : 0;
  CBattleAction::Start();
  if (counted && !Failed && actor->Data->SPUsed[pool] > before) spent_pool_ = pool;
}

int32_t CActCallPet::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) {
    Pose(actor, 52, 16);
    // The grid is rebuilt from nothing on each call, and every combatant present marks all the
    // cells it covers, even with no HP left.
    std::fill(std::begin(PetPlacementGrid), std::end(PetPlacementGrid), 0);
    for (CBattleCharacter* c : BattleScene.CharacterTable) {
      if (c == nullptr || !c->Present) continue;
      const int32_t s = c->GetCellSize();
      for (int32_t dc = 0; dc < s; ++dc)
        for (int32_t dr = 0; dr < s; ++dr) {
          const int32_t col = c->Column + dc, row = c->Row + dr;
          // Stored column by column. The bounds test keeps a large body at the edge from writing
          // outside the grid.
          if (col >= 0 && col < kGridColumns && row >= 0 && row < kGridRows)
            PetPlacementGrid[col * kGridRows + row] = 1;
        }
    }
    int32_t free_slot = -1;
    bool already = false;
    for (int32_t j = 0; j < kPetCount; ++j) {
      CBattleCharacter* pet = CombatantAt(kPetFirst + j);
      const bool present = pet != nullptr && pet->Present;
      if (present && pet->GetId() == Pet) already = true;
      // The first empty pet place is taken. A pet with the same id already on the field rules the
      // call out, even when a place is free.
      if (!present && free_slot < 0) free_slot = j;
    }
    bool placed = false;
    if (!already && free_slot >= 0)
      placed = BattleScene.PlacePetOnGrid(free_slot, Pet, Actor, BattleScene.Flags) != 0;
    if (placed) {
      PlaySE(46);
      if (HasPassiveSkill(actor, kAbilityQuickCall)) AutoSelectAction(kPetFirst + free_slot);
    } else {
      // What the start spent goes back, whatever the action has become since.
      if (spent_pool_ >= 0 && actor != nullptr) actor->AddSP(spent_pool_, 1);
      // Cleared so that the refund cannot be made twice.
      spent_pool_ = -1;
      // Frame restarts along with the new id, so the failure plays from its beginning, and
      // returning 0 keeps the action running for it.
      Frame = 0;
      ChangeActionId(ActionId::Failed);
      return 0;
    }
  }
  return Frame >= 20 ? 1 : 0;
}

int32_t CActDeathWord::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) {
    // The mask leaves at most the top bit of alpha, so an opaque Tint colours the field at half
    // strength.
    SetFieldTint(112, Tint & 0x80FFFFFFu);
    Pose(actor, 52, 128);
    for (CBattleEffect*& slot : EffectSlots) {
      slot = CreateBattleEffect(FrontEffects(), kEffectSmallAnimation, CentreX(actor), CentreY(actor), 74,
                                0, BlendNormal, Tint);
      // A random starting value keeps the images from all showing the same thing.
      if (slot != nullptr) slot->SetParamI(Random(16), 0);
    }
    PlaySE(40);
  }
  if (Frame == 112) {
    for (int32_t entry : GetTargets()) InflictStatus(65535, Actor, TargetIndex(entry), Status, -1, true);
    ReleaseParticipants();
  }
  if (Frame <= 131) {
    const int32_t cx = CentreX(actor), cy = CentreY(actor);
    for (int32_t k = 0; k < kEffectSlots; ++k) {
      CBattleEffect*& slot = EffectSlots[k];
      if (slot == nullptr) continue;
      if (Frame >= 129) {
        KillSlot(slot);
        continue;
      }
      const double g = Frame;
      // The images spiral out from the actor, evenly spread in sixteenths of a turn. The reach
      // grows evenly, 320 by 160 pixels at frame 64 and 640 by 320 at 128, while the squared term
      // speeds up the turning to about three full turns by then.
      const double q = g * g * 0.0012 + k * 2 * kPi / 16;
      slot->x = cx + static_cast<int32_t>(640 * (g / 128) * std::cos(q));
      slot->y = cy + static_cast<int32_t>(320 * (g / 128) * std::sin(q));
    }
  }
  return Frame >= 132 ? 1 : 0;
}

int32_t CActBokoboko::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  if (Frame <= 47 && actor != nullptr) {
    const TargetList list = GetTargets();
    // Changes between 0 and 1 every 12 frames, so the actor strikes from alternate sides. Blows
    // fall on frames 4, 16, 28 and 40, and the participants are released with the last.
    const int32_t c = (Frame / 12) % 2;
    actor->TurnAround = c != 0;
    const int32_t s = actor->IsEnemySide() ? c : 1 - c;
    switch (Frame % 12) {
      case 1:
        Pose(actor, 38, 16);
        if (chosen != nullptr) {
          // For a target of size 1 centred at 300 and an actor of size 1 not on the enemy side,
          // the first round moves to 316 and the second to 188.
          const int32_t x = CentreX(chosen) + (s == 1 ? 64 : -64) * chosen->GetCellSize() -
                            48 * actor->GetCellSize();
          actor->MoveToPixel(x, static_cast<int32_t>(actor->Y), 1, false, false);
        }
        break;
      case 4:
        Pose(actor, 45, 16);
        if (chosen != nullptr)
          CreateBattleEffect(FrontEffects(), kEffectStandard, CentreX(chosen), CentreY(chosen), 1, 0,
                             BlendAdditive, 0xFFFFFFFF);
        ApplyAttackToTargets(list, Actor, 75, 0, AttackType::Melee, Element::None, 0, 17, this);
        if (Frame == 40) ReleaseParticipants();
        break;
      case 7:
        Pose(actor, 42, 20);
        break;
      default:
        break;
    }
  }
  return Frame >= 65 ? 1 : 0;
}

int32_t CActCallEnemy::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  if (Frame == 1) {
    Pose(ActorCharacter(), 52, 16);
    PlaySE(46);
    std::fill(std::begin(EnemyPlacementGrid), std::end(EnemyPlacementGrid), 0);
    auto mark = [](int32_t col, int32_t row) {
      if (col >= 0 && col < 4 && row >= 0 && row < 4) EnemyPlacementGrid[col * 4 + row] = 1;
    };
    // The first enemy's own cell is marked whatever its state, so it stays taken even after that
    // enemy has fallen.
    if (CBattleCharacter* first = CombatantAt(kEnemyFirst)) mark(first->Column, first->Row);
    for (int32_t i = 0; i < kEnemyCount; ++i) {
      CBattleCharacter* e = CombatantAt(kEnemyFirst + i);
      if (e == nullptr) continue;
      if (e->Present && e->HP > 0) {
        const int32_t s = e->GetCellSize();
        for (int32_t dc = 0; dc < s; ++dc)
          for (int32_t dr = 0; dr < s; ++dr) mark(e->Column + dc, e->Row + dr);
      } else {
        // This frees the place of a fallen enemy, and has to come before the loop below, which
        // looks for places that are not present.
        e->Present = false;
      }
    }
    const int32_t base = BattleBaseLevel();
    int32_t absent = 0;
    for (int32_t i = 0; i < kEnemyCount; ++i) {
      CBattleCharacter* e = CombatantAt(kEnemyFirst + i);
      if (e == nullptr || e->Present) continue;
      // Counts the empty places tried, whether or not an enemy is put there. From Least on, a coin
      // toss may end the loop, and Most ends it for certain: with Least 1 and Most 3, half the
      // calls stop after one try.
      ++absent;
      const int32_t v = Random(3);
      // An empty list still draws, so the battle's trace stays the same.
      const int32_t pick = Random(MapEnemyCount);
      // The newcomer's level is the base level plus LevelBonus, less the draw v: base 20, bonus 1
      // and v = 2 give 19. Places from index 8 on are left empty.
      if (i < 8 && MapEnemyCount > 0 && pick < MapEnemyCount)
        BattleScene.PlaceEnemyOnGrid(i, MapEnemyList[pick], LevelBonus + base - v,
                                     EnemyPlacementGrid, BattleScene.Flags, 2);
      if (absent >= Least && Random(2) == 0) break;
      if (absent >= Most) break;
    }
  }
  return Frame >= 20 ? 1 : 0;
}

int32_t CActSong::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) {
    SetFieldTint(64, WithAlpha(Rgb, 0x80));
    Pose(actor, 52, 80);
    PlaySE(48);
  }
  if (Frame == 80) {
    for (int32_t entry : GetTargets()) {
      const int32_t t = TargetIndex(entry);
      // kHeal is a special value of Status that must be caught here, before it could be passed on
      // as a status to inflict.
      if (Status == kHeal) HealTarget(true, this, Actor, t, 2000);
      else InflictStatus(100, Actor, t, Status, -1, true);
    }
    ReleaseParticipants();
  }
  if (Frame >= 1 && Frame <= 47) {
    const int32_t x = Random(840) - 100;
    const int32_t y = Random(500);
    // One number sets both size and speed, so larger notes drift faster: 50 gives a size of 50 and
    // a speed of 1. They drift right for an enemy singer and left otherwise, and are not kept in a
    // slot, as nothing changes them later.
    const int32_t b = 40 + Random(40);
    const double speed = b * 0.02 * (actor != nullptr && actor->IsEnemySide() ? 1 : -1);
    CBattleEffect* note = CreateBattleEffect(FrontEffects(), kEffectStretchFadeMoveNoSpin, x, y,
                                             PackEffectVector(speed, 0), PackPair(71, 128),
                                             BlendNormal, WithAlpha(Rgb, 0xFF));
    if (note != nullptr) note->SetParamI(b, b);
  }
  return Frame >= 112 ? 1 : 0;
}
