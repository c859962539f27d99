/*
 * Runs the scripted turns of the last battles, which rearrange the battle itself: characters are
 * switched off through Present, enemy slots are set up anew, the field image is reloaded and
 * BattleScene's shake offsets are driven frame by frame. Two scripts ask for a screen capture on
 * frame 1 and change the scene from frame 2, so that the old picture can shake and fade away over
 * the new state. The two spells at the end work on statuses and make no attack.
 */
#include "battle/actions/boss_skills.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/actions/action_helpers.h"
#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "battle/combatant_kinds.h"
#include "battle/status_rules.h"
#include "database/enemy_party.h"
#include "database/status_data.h"
#include "game/scene_service.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "platform/texture_cache.h"

namespace {

void LoadField(int32_t number) {
  char path[64];
  std::snprintf(path, sizeof path, "data\\battlefield\\field%02d", number);
  LoadTextureAsync(BattleScene.FieldImage, path, 0xFF008080);
}

// The character stands in the cell at once.
void PlaceAt(CBattleCharacter* c, int32_t column, int32_t row) {
  // SetCell comes first because the warp works from the character's Column and Row, at 64 pixels a
  // cell: cell (0, 1) becomes pixel (0, 64).
  c->SetCell(column, row, 1, true);
  c->WarpToPixel(64 * c->Column, 64 * c->Row, 0);
}

// The captured picture of the battle, drawn under everything.
CBattleEffect* OldPicture() {
  return CreateBattleEffect(BackEffects(), kEffectBackGround, 0, 0, 0, 0, BlendNormal, 0xFFFFFFFF);
}

// The field shakes by A = (peak² - (frame - peak)²) / 128 and the old
// picture follows it while it fades out over `length` frames.
void Shake(CBattleEffect* picture, int32_t frame, int32_t peak, int32_t length) {
  // The strength is a parabola, 0 at frame 0 and at twice the peak: a peak of 64 reaches 32
  // pixels, a peak of 96 reaches 72. Callers pass a length of twice the peak and stop before it;
  // past `length` the opacity would turn negative.
  const int32_t a = (peak * peak - (frame - peak) * (frame - peak)) / 128;
  BattleScene.ShakeX = static_cast<int32_t>(std::sin(2.0 * frame) * a);
  BattleScene.ShakeY = static_cast<int32_t>(std::cos(5.23 * frame) * a);
  if (picture == nullptr) return;
  picture->x = BattleScene.ShakeX;
  picture->y = BattleScene.ShakeY;
  picture->colour = static_cast<uint32_t>((length - frame) * 255 / length) << 24 | 0x00FFFFFFu;
}

void StopShaking() { BattleScene.ShakeX = BattleScene.ShakeY = 0; }

// Nothing queued any more.
void ForgetCommand(CBattleCharacter* c) {
  c->QueuedAction = -1;
  c->OnActionChosen(-1);
}

}  // namespace

int32_t CAct_200_203::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  if (Frame == 120) {
    FlashScreen(64);
    PlaySE(46);
    PlaceAt(&BattleScene.EnemyPool[0], 0, 1);
    const EnemyPartyData* group = GetEnemyParty(Row);
    if (group != nullptr) {
      if (group->Field >= 0) LoadField(group->Field);
      // Slots after the new members are left as they were.
      const int32_t count = std::min(group->CountMembers(), kEnemyCount - 1);
      // Slot 0 belongs to the leader, so member j goes to slot j + 1 and the count stops one short
      // of the pool size.
      for (int32_t j = 0; j < count; ++j) {
        CEnemyCharacter& enemy = BattleScene.EnemyPool[j + 1];
        enemy.Present = false;
        enemy.Setup(group->MemberLevels[j], group->MemberTypes[j], group->MemberColumns[j], group->MemberRows[j],
                    BattleScene.Flags, false);
        enemy.WarpToPixel(64 * group->MemberColumns[j], 64 * group->MemberRows[j], 0);
      }
    }
  }
  if (Frame == 200) {
    if (LastPhase) {
      SetBattleState(&BattleScene, BattleStateId::Victory);
      FadeOutBGM(40);
    }
    return 1;
  }
  return 0;
}

int32_t CAct_204::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  // The capture is asked for a frame before the scene changes, so that the picture shows the field
  // as it was.
  if (Frame == 1) BattleScene.CaptureScreen = true;
  if (Frame == 2) {
    EffectSlots[0] = OldPicture();
    // A random group has no formation row: the leader keeps its cell.
    if (const EnemyPartyData* formation = GetEnemyParty(BattleRequest.Party)) {
      PlaceAt(&BattleScene.EnemyPool[0], formation->MemberColumns[0], formation->MemberRows[0]);
    }
    for (int32_t slot = 1; slot < kEnemyCount; ++slot) BattleScene.EnemyPool[slot].Present = false;
    // The dream that the lost quarters reach.
    const int32_t max_lp = std::max(actor->Data->MaxLP, 1);
    // The -4 keeps an exact quarter in the dream before it. With a maximum of 1000, HP 750 gives
    // 996 / 1000 = 0, HP 749 gives 1, HP 499 gives 2 and HP 0 gives 3. The lower bound of 1 on
    // max_lp prevents a division by zero.
    LoadField(BattleRequest.Field + ((max_lp - actor->HP) * 4 - 4) / max_lp);
    actor->ActionsThisRound = 1000;
    BattleScene.Round = 0;
  }
  if (Frame >= 2 && Frame <= 127) {
    if (Frame % 4 == 1) PlaySE(17);
    Shake(EffectSlots[0], Frame, 64, 128);
  }
  if (Frame == 128) {
    StopShaking();
    KillSlot(EffectSlots[0]);
    actor->HP = CurrentLP(actor);
    for (int32_t m = 0; m < kPartyCount; ++m) {
      CPlayerCharacter& member = BattleScene.PartyPool[m];
      if (!member.Present) continue;
      ForgetCommand(&member);
      RecoverLP(kPartyFirst + m, member.Data->MaxLP);
    }
    for (CPetCharacter& pet : BattleScene.PetPool)
      if (pet.Present) ForgetCommand(&pet);
    return 1;
  }
  return 0;
}

int32_t CAct_206::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  if (Frame == 1) BattleScene.CaptureScreen = true;
  if (Frame == 2) {
    EffectSlots[0] = OldPicture();
    // Starts at 1 to spare the first member, whose HP is put at 1 if it had fallen to 0.
    for (int32_t m = 1; m < kPartyCount; ++m) BattleScene.PartyPool[m].Present = false;
    for (CPetCharacter& pet : BattleScene.PetPool) pet.Present = false;
    CPlayerCharacter& first = BattleScene.PartyPool[0];
    if (!first.Present || first.HP <= 0) first.HP = 1;
    ActorCharacter()->ActionsThisRound = 1000;
  }
  if (Frame >= 2 && Frame <= 191) {
    if (Frame % 4 == 1) PlaySE(22);
    Shake(EffectSlots[0], Frame, 96, 192);
  }
  if (Frame == 192) {
    // On frame 191 the shake still has a strength of 1, so the offsets have to be set back to zero
    // here.
    StopShaking();
    KillSlot(EffectSlots[0]);
    return 1;
  }
  return 0;
}

int32_t CAct_222::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  const TargetList list = GetTargets();
  if (list.Count == 0) return 1;
  for (int32_t i = 0; i < list.Count; ++i) {
    // Target i has its turn on frame 8 * i + 1, so the fourth comes on frame 25, and with four
    // targets the script ends on 55. The list is fetched again on each frame; the schedule relies
    // on its order staying the same.
    if (Frame - 8 * i != 1) continue;
    const int32_t index = TargetIndex(list[i]);
    CBattleCharacter* c = CombatantAt(index);
    for (int32_t k = 0; k < 16; ++k) {
      const uint32_t colour = RandomColour();
      const int32_t vx = (Random(1601) - 800) / 100;
      const int32_t vy = (Random(1601) - 800) / 100;
      CreateBattleEffect(FrontEffects(), kEffectSpinParticle, CentreX(c), CentreY(c), PackEffectVector(vx, vy),
                         PackPair(80, 32), BlendAdditive, colour);
    }
    if (DispelStatuses(index)) HitReaction(c, false);
  }
  // Held to its end: it never releases.
  return Frame > 8 * (list.Count - 1) + 30 ? 1 : 0;
}

int32_t CAct_223::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  const TargetList list = GetTargets();
  // Thirty-one bursts of falling light, none with damage. The two particles of a target share one
  // random x, drawn once per burst.
  if (Frame >= 2 && Frame <= 62 && Frame % 2 == 0) {
    for (int32_t entry : list) {
      CBattleCharacter* c = CombatantAt(TargetIndex(entry));
      HitReaction(c, false);
      const int32_t x = CentreX(c) + Random(255) - 127;
      const int32_t y = (c != nullptr ? GetScreenGroundY(c) : 0) - 480;
      for (int32_t k = 0; k < 2; ++k)
        CreateBattleEffect(FrontEffects(), kEffectFallParticle, x, y, PackEffectVector(0, 32), PackPair(35, 20),
                           BlendAdditive, 0xFFB040FF);
    }
    PlaySE(12);
  }
  if (Frame == 64) {
    // One attempt per target, two frames after the last burst.
    for (int32_t entry : list) InflictStatus(95, Actor, TargetIndex(entry), StatusId::Gravity, -1, true);
    ReleaseParticipants();
  }
  return Frame >= 80 ? 1 : 0;
}
