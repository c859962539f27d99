#pragma once
// Battle effects: hit flashes, missiles, particles, beams, lines, tints and
// re-drawn characters. Each is one heap object of a class derived from
// CBattleEffect (effect_classes.h), chosen by an EffectType 0-44 and made by
// CreateBattleEffect on one of the battle's two lists: BackEffectList, drawn
// under the characters, and FrontEffectList, drawn over them.
//
// What callers may rely on:
// - A list is headed by a CBattleEffect of its own that is never updated or
//   drawn; its `next` is the first effect. Effects stay in creation order,
//   new ones go to the tail, and the list owns (deletes) them.
// - UpdateEffectList updates every effect once; one whose Update returns
//   false, or that is dead, is unlinked and deleted in that same walk.
//   Effects appended during the walk are updated in it too.
// - An effect that ends by itself is deleted without telling anybody: keep a
//   pointer only to effects that live until killed, or drop it before the
//   effect's end.
// - Kill only marks the effect; the next list update still runs its Update
//   once and then deletes it.

#include <cstdint>

class TextureHandle;

class CBattleEffect {
 public:
  CBattleEffect() = default;
  virtual ~CBattleEffect();
  CBattleEffect(const CBattleEffect&) = delete;
  CBattleEffect& operator=(const CBattleEffect&) = delete;

  // Reads the place and the two parameters of the class.
  virtual void Init(int32_t x, int32_t y, int32_t c, int32_t d);
  // False when the effect is to be unlinked and deleted. The base counts a
  // frame and lives on.
  virtual bool Update();
  virtual void Draw();
  virtual void Kill();
  // Steering calls; the base does nothing and returns 0, as do nearly all
  // classes (callers ignore the result). Getters leave null outputs alone.
  virtual int32_t SetParamI(int32_t a, int32_t b);
  virtual int32_t GetParamI(int32_t* a, int32_t* b);
  virtual int32_t SetParamF(double a, double b);
  virtual int32_t GetParamF(double* a, double* b);

  CBattleEffect* next = nullptr;  // null at the tail
  double x = 0.0;                 // the anchor in screen pixels
  double y = 0.0;
  int32_t blend = 0;              // a BlendMode
  uint32_t colour = 0xFFFFFFFF;
  int32_t frame = 0;              // frames lived, for the classes that keep time
  bool dead = false;              // set by Kill
};

// The classes by number.
enum EffectType : int32_t {
  kEffectStandard = 0,
  kEffectAnimation = 1,
  kEffectSmallAnimation = 2,
  kEffectHalo = 3,
  kEffectLarge = 4,
  kEffectItem = 5,
  kEffectMove = 6,
  kEffectMoveNoSpin = 7,
  kEffectStretchFadeMove = 8,
  kEffectStretchFadeMoveNoSpin = 9,
  kEffectTailMove = 10,
  kEffectMagicStart = 11,
  kEffectSmallShot = 12,
  kEffectSmallMoveSpin = 13,
  kEffectParticle = 14,
  kEffectFadeInParticle = 15,
  kEffectSpinParticle = 16,
  kEffectFallParticle = 17,
  kEffectConcentrate = 18,
  kEffectStretch = 19,
  kEffectLargeStretch = 20,
  kEffectSpread = 21,
  kEffectTurnSpread = 22,
  kEffectTurnSpreadSlash = 23,
  kEffectLargeSpread = 24,
  kEffectRotate = 25,
  kEffectStretchRotate = 26,
  kEffectCharacter = 27,
  kEffectFlashCharacter = 28,
  kEffectFlash = 29,
  kEffectBox = 30,
  kEffectGradationV = 31,
  kEffectLine = 32,
  kEffectTailLine = 33,
  kEffectBreak = 34,
  kEffectTornade = 35,
  kEffectTornadeSpin = 36,
  kEffectTornadeLine = 37,
  kEffectBlackHole = 38,
  kEffectThunder = 39,
  kEffectSnowMan = 40,
  kEffectSpotLight = 41,
  kEffectLaserCanon = 42,
  kEffectBackGround = 43,
  kEffectFieldColor = 44,
};
inline constexpr int32_t kEffectTypeCount = 45;

// Makes an effect of `type` at the tail of the list that `list` heads or
// lies in, sets its blend mode and colour, then runs its Init(x, y, c, d)
// (the effect is linked before Init runs). Null, nothing made, for a type
// outside 0-44.
CBattleEffect* CreateBattleEffect(CBattleEffect* list, int32_t type, int32_t x, int32_t y,
                                  int32_t c, int32_t d, int32_t blend, uint32_t colour);
// One frame of every effect of the list.
void UpdateEffectList(CBattleEffect* head);
// Deletes every effect of the list (no Update runs); the list is empty after.
void ClearEffectList(CBattleEffect* head);
// Draws every effect of the list in list order.
void DrawEffectList(CBattleEffect* head);

// Starts loading "data\battleeffect\battleeffect%02d" of image n, colour key
// 0xFF008080.
void LoadBattleEffectImage(TextureHandle& image, int32_t n);

// Packed parameters: two 16-bit numbers in one int, low + high * 65536.
// The low half as the int's remainder modulo 65536 and the high half as the
// int divided by 65536, both truncated toward zero as the game reads them;
// creators pass low halves of 0-65535.
inline int32_t PackedLow(int32_t v) { return v % 65536; }
inline int32_t PackedHigh(int32_t v) { return v / 65536; }
// The low 16 bits (image numbers).
inline int32_t PackedLow16(int32_t v) { return v & 0xFFFF; }
inline int32_t PackPair(int32_t low, int32_t high) { return low + high * 65536; }

// PackedVector: a velocity or offset in 1/64 pixel, each component plus
// 0x4000 in its half (x low, y high); components within -256..+256.
// 0x40004000 stands still. The halves are read as unsigned 16-bit numbers:
// a y of +256 fills the high half to 0x8000, which makes the int negative,
// and reading it as a signed quotient would turn (256, 256) into
// (-1024, -768).
int32_t PackEffectVector(double x, double y);
inline double PackedVectorX(int32_t v) { return (PackedLow16(v) - 0x4000) / 64.0; }
inline double PackedVectorY(int32_t v) {
  return (static_cast<int32_t>(static_cast<uint32_t>(v) >> 16) - 0x4000) / 64.0;
}
