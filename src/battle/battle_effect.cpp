/*
 * Gives battle effects their inert base behaviour, makes them by type number and runs the linked
 * lists that own them. CreateBattleEffect looks the type up in a table of maker functions and
 * hangs the new object on the tail; UpdateEffectList then ages the list and frees what has ended,
 * and DrawEffectList paints what is left. List heads are plain CBattleEffect objects, so the walks
 * start at head->next and need no special case for an empty list.
 */
#include "battle/battle_effect.h"

#include <cstdio>

#include "battle/battle_observer.h"
#include "battle/effect_classes.h"
#include "platform/texture_cache.h"

CBattleEffect::~CBattleEffect() = default;
void CBattleEffect::Init(int32_t, int32_t, int32_t, int32_t) {}
bool CBattleEffect::Update() {
  ++frame;
  return true;
}
void CBattleEffect::Draw() {}
void CBattleEffect::Kill() { dead = true; }
int32_t CBattleEffect::SetParamI(int32_t, int32_t) { return 0; }
int32_t CBattleEffect::GetParamI(int32_t*, int32_t*) { return 0; }
int32_t CBattleEffect::SetParamF(double, double) { return 0; }
int32_t CBattleEffect::GetParamF(double*, double*) { return 0; }

namespace {

using Maker = CBattleEffect* (*)();
// Turns each class into a function of one signature, so kMakers can index them by type. The table
// must keep the order of EffectType; an entry too few would leave a null pointer at its end.
template <typename Class>
CBattleEffect* Make() {
  return new Class;
}

// By EffectType.
const Maker kMakers[kEffectTypeCount] = {
    Make<CStandardEffect>,        Make<CAnimationEffect>,
    Make<CSmallAnimationEffect>,  Make<CHaloEffect>,
    Make<CLargeEffect>,           Make<CItemEffect>,
    Make<CMoveEffect>,            Make<CMoveNoSpinEffect>,
    Make<CStretchFadeMoveEffect>, Make<CStretchFadeMoveNoSpinEffect>,
    Make<CTailMoveEffect>,        Make<CMagicStartEffect>,
    Make<CSmallShotEffect>,       Make<CSmallMoveSpinEffect>,
    Make<CParticleEffect>,        Make<CFadeInParticleEffect>,
    Make<CSpinParticleEffect>,    Make<CFallParticleEffect>,
    Make<CConcentrateEffect>,     Make<CStretchEffect>,
    Make<CLargeStretchEffect>,    Make<CSpreadEffect>,
    Make<CTurnSpreadEffect>,      Make<CTurnSpreadSlashEffect>,
    Make<CLargeSpreadEffect>,     Make<CRotateEffect>,
    Make<CStretchRotateEffect>,   Make<CCharacterEffect>,
    Make<CFlashCharacterEffect>,  Make<CFlashEffect>,
    Make<CBoxEffect>,             Make<CGradationVEffect>,
    Make<CLineEffect>,            Make<CTailLineEffect>,
    Make<CBreakEffect>,           Make<CTornadeEffect>,
    Make<CTornadeSpinEffect>,     Make<CTornadeLineEffect>,
    Make<CBlackHoleEffect>,       Make<CThunderEffect>,
    Make<CSnowManEffect>,         Make<CSpotLightEffect>,
    Make<CLaserCanonEffect>,      Make<CBackGroundEffect>,
    Make<CFieldColorEffect>,
};

}  // namespace

CBattleEffect* CreateBattleEffect(CBattleEffect* list, int32_t type, int32_t x, int32_t y,
                                  int32_t c, int32_t d, int32_t blend, uint32_t colour) {
  if (list == nullptr) return nullptr;
  CBattleEffect* last = list;
  while (last->next != nullptr) last = last->next;
  if (type < 0 || type >= kEffectTypeCount) return nullptr;
  CBattleEffect* effect = kMakers[type]();
  last->next = effect;
  // Blend and colour are set before Init, so an Init can read or replace them.
  effect->blend = blend;
  effect->colour = colour;
  effect->Init(x, y, c, d);
  // Told after Init, so the observer sees the effect set up. If an Init creates further effects,
  // those are reported first.
  if (InstalledBattleObserver != nullptr)
    InstalledBattleObserver->EffectMade(effect, type, x, y, c, d, blend, colour);
  return effect;
}

void UpdateEffectList(CBattleEffect* head) {
  // `kept` is the last surviving node, the one to relink when its successor goes. An Update must
  // not clear its own list, as both pointers are used after it returns.
  CBattleEffect* kept = head;
  // `kept->next` is read anew after each Update, so effects appended by that
  // Update are reached in this same walk.
  while (CBattleEffect* effect = kept->next) {
    const bool alive = effect->Update();
    if (alive && !effect->dead) {
      kept = effect;
      continue;
    }
    // effect->next is read after Update, so an effect that appends another and ends at once still
    // passes it on. `kept` stays put: with A, B, C and B ending, A links to C and C is next.
    kept->next = effect->next;
    delete effect;
  }
}

void ClearEffectList(CBattleEffect* head) {
  CBattleEffect* effect = head->next;
  // The list is already empty when the destructors run. The head itself is not deleted.
  head->next = nullptr;
  while (effect != nullptr) {
    CBattleEffect* following = effect->next;
    delete effect;
    effect = following;
  }
}

void DrawEffectList(CBattleEffect* head) {
  // `dead` is not tested, so a killed effect is still drawn until the next update removes it.
  for (CBattleEffect* effect = head->next; effect != nullptr; effect = effect->next) effect->Draw();
}

void LoadBattleEffectImage(TextureHandle& image, int32_t n) {
  char path[48];
  // Numbers below 10 get a leading zero. The buffer holds the path with any int32_t.
  std::snprintf(path, sizeof path, "data\\battleeffect\\battleeffect%02d", n);
  LoadTextureAsync(image, path, 0xFF008080);
}

int32_t PackEffectVector(double x, double y) {
  // Unsigned, so that the shift of a negative half wraps as the game's does.
  const uint32_t low = static_cast<uint32_t>(static_cast<int32_t>(x * 64));
  const uint32_t high = static_cast<uint32_t>(static_cast<int32_t>(y * -64)) << 16;
  // The bias keeps a negative x from borrowing out of the high half. (1.5, -2) gives 96 and 128
  // before the shift, hence 0x3F804060, which PackedVectorX and PackedVectorY read back as 1.5 and
  // -2.
  return static_cast<int32_t>(low - high + 0x40004000u);
}
