#pragma once
// The battle effect classes behind EffectType 0-44, grouped by family; each
// family's source is effects_<family>.cpp. Every class reads its Init
// parameters c and d as the factory's table states (battle_effect.h), keeps
// its anchor at (x, y + 32) unless it says otherwise, and draws in its own
// blend mode and colour, restoring blend mode 0 afterwards.
//
// Where a class divides by a life, a frame count or half of one that a
// creator passes, the divisor is at least 1: a 0 must end the effect, not
// the process.

#include <cstdint>

#include "battle/battle_effect.h"
#include "platform/texture_cache.h"

// The colour with its top byte replaced by `alpha` (0-255).
inline uint32_t WithAlpha(uint32_t colour, uint32_t alpha) {
  return (alpha << 24) | (colour & 0x00FFFFFFu);
}
// The colour with its top byte replaced by the top byte of `step`: the
// classes that compute an alpha from 0xFF000000 / L times k.
inline uint32_t WithAlphaOf(uint32_t colour, uint32_t step) {
  return (step & 0xFF000000u) | (colour & 0x00FFFFFFu);
}

// The alpha of segment i of a trail of n points, `full` at the head and
// falling toward the tail: min(255, full * (n + 1 - i) / n + 1).
inline uint32_t TrailAlpha(int32_t full, int32_t i, int32_t n) {
  const int32_t a = full * (n + 1 - i) / (n > 1 ? n : 1) + 1;
  return static_cast<uint32_t>(a < 255 ? a : 255);
}

// A class that draws from a battle-effect image.
class CImageEffect : public CBattleEffect {
 public:
  ~CImageEffect() override;

 protected:
  TextureHandle image_;
};

// Sheet animations (image c, flip d).

// Four 64-pixel cells of a 2-column sheet, two frames each, drawn 128 x 128;
// gone after 8 updates.
class CStandardEffect : public CImageEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;

 protected:
  void DrawSheetCell(int32_t cell);
  int32_t flip_ = 0;
};

// As CStandardEffect with 128-pixel cells drawn 256 x 256.
class CLargeEffect : public CStandardEffect {
 public:
  void Draw() override;
};

// Cell k of a 4 x 4 sheet of 64-pixel cells drawn 128 x 128, until killed;
// SetParamI (a, any) shows cell a mod 16 and returns it.
class CAnimationEffect : public CImageEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  void Draw() override;
  int32_t SetParamI(int32_t a, int32_t b) override;

 protected:
  void DrawCell(int32_t cell_size, int32_t drawn_size);
  int32_t flip_ = 0;
  int32_t cell_ = 0;
};

// As CAnimationEffect with 32-pixel cells drawn 64 x 64.
class CSmallAnimationEffect : public CAnimationEffect {
 public:
  void Draw() override;
};

// The standing aura of a character: c = image | CharacterIndex << 16. It
// follows the character and shows cells 0, 1, 4, 5 in turn, 16 frames each.
class CHaloEffect : public CAnimationEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;

 private:
  int32_t character_ = 0;
};

// Movers: velocity c as a PackedVector, added to the anchor every update.
// The angle drawn is -atan2(vx, vy) (0 straight down), set at Init and
// whenever the velocity is set to something other than (0, 0).

// Cell frame mod 4 of a 2 x 2 sheet of 64-pixel cells drawn 128 x 128,
// turned by the angle; d = image | flip << 16. Ends once x or y leaves
// -1280..2000. SetParamF/SetParamI set the velocity, the getters give it.
class CMoveEffect : public CImageEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;
  int32_t SetParamI(int32_t a, int32_t b) override;
  int32_t GetParamI(int32_t* a, int32_t* b) override;
  int32_t SetParamF(double a, double b) override;
  int32_t GetParamF(double* a, double* b) override;

 protected:
  // Counts the frame and moves; false once off the far field.
  bool Move();
  void SetVelocity(double vx, double vy);
  void DrawTurned(int32_t cell_size, int32_t drawn_w, int32_t drawn_h, double angle,
                  uint32_t colour_drawn, int32_t flip);
  // The whole 32 x 32 image drawn 64 x 64 turned by `angle`, no flip.
  void DrawWhole32(double angle, uint32_t colour_drawn);
  double vx_ = 0.0, vy_ = 0.0;
  double angle_ = 0.0;
  int32_t high_ = 0;  // d's high half: the flip, life, spin, fragment or time offset
};

// Not turned: top-left at (x - 64, y - 64).
class CMoveNoSpinEffect : public CMoveEffect {
 public:
  void Draw() override;
};

// 2 x 2 sheet of 32-pixel cells drawn 64 x 64, turned, no flip.
class CSmallShotEffect : public CMoveEffect {
 public:
  void Draw() override;
};

// The whole 32 x 32 image drawn 64 x 64, spinning by d's high half in
// degrees per frame.
class CSmallMoveSpinEffect : public CMoveEffect {
 public:
  bool Update() override;
  void Draw() override;

 private:
  double spin_ = 0.0;
};

// The head leaves six shrinking images behind it.
class CTailMoveEffect : public CMoveEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;

 private:
  static constexpr int32_t kTrail = 6;
  double trail_x_[kTrail] = {};  // 0 the newest
  double trail_y_[kTrail] = {};
};

// Lives d's high half L frames, drawn w x h (128 at start, SetParamI sets
// the size), fading in to the colour's alpha at half life and out again.
class CStretchFadeMoveEffect : public CMoveEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;
  int32_t SetParamI(int32_t a, int32_t b) override;

 protected:
  virtual double DrawAngle() const { return angle_; }
  int32_t w_ = 128, h_ = 128;
};

// As type 8, not turned.
class CStretchFadeMoveNoSpinEffect : public CStretchFadeMoveEffect {
 protected:
  double DrawAngle() const override { return 0.0; }
};

// The whole 32 x 32 image drawn 64 x 64, turned; lives d's high half L
// frames, fading from opaque to clear.
class CParticleEffect : public CMoveEffect {
 public:
  bool Update() override;
  void Draw() override;

 protected:
  int32_t Life() const { return high_; }
};

// Fades in to full at half life and out again.
class CFadeInParticleEffect : public CParticleEffect {
 public:
  void Draw() override;
};

// Spins by 0.3 radians a frame on top of its angle.
class CSpinParticleEffect : public CParticleEffect {
 public:
  void Draw() override;
};

// Falls: vy grows by 0.25 before each move.
class CFallParticleEffect : public CParticleEffect {
 public:
  bool Update() override;
};

// One of sixteen 16-pixel fragments (d's high half) of a 64-pixel picture
// drawn doubled about the anchor; falls apart over 32 frames.
class CBreakEffect : public CFallParticleEffect {
 public:
  bool Update() override;
  void Draw() override;
};

// Flies out, stops at frame 16, flies back at half speed from time 120 (d's
// high half is the time offset), falls and fades until time 152.
class CSnowManEffect : public CMoveEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;

 private:
  double start_vx_ = 0.0, start_vy_ = 0.0;
};

// Converges on the anchor from angle a (degrees, low half of c) at distance
// r (high half) over F frames (d = image | F << 16), shrinking as it comes.
class CConcentrateEffect : public CMoveEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;
};

// Stretched images: c = image | flip (or angle) << 16.

// The whole 64 x 64 image drawn w x h (d = w | h << 16) about the anchor;
// until killed. SetParamI (w, h) resizes.
class CStretchEffect : public CImageEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  void Draw() override;
  int32_t SetParamI(int32_t a, int32_t b) override;

 protected:
  void DrawStretched(int32_t source_size);
  // The image centred on the anchor, turned by `angle`, no flip.
  void DrawTurned(int32_t source_size, double angle);
  int32_t w_ = 0, h_ = 0;
  int32_t high_ = 0;  // c's high half: the flip or the angle in degrees
};

// From a 128 x 128 source.
class CLargeStretchEffect : public CStretchEffect {
 public:
  void Draw() override;
};

// Grows from nothing to the final size (low half of d) while it fades out,
// over F + 1 updates (F the high half of d).
class CSpreadEffect : public CStretchEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;

 protected:
  virtual void Grow(int32_t size) { w_ = h_ = size; }
  int32_t final_size_ = 0;
  int32_t frames_ = 0;
};

// Turned by c's high half in degrees (taken with pi as 3.14).
class CTurnSpreadEffect : public CSpreadEffect {
 public:
  void Draw() override;
};

// Only the height grows; the width stays 64.
class CTurnSpreadSlashEffect : public CTurnSpreadEffect {
 protected:
  void Grow(int32_t size) override {
    w_ = 64;
    h_ = size;
  }
};

class CLargeSpreadEffect : public CSpreadEffect {
 public:
  void Draw() override;
};

// Turned by c's high half in degrees; until killed.
class CStretchRotateEffect : public CStretchEffect {
 public:
  void Draw() override;
};

// The 256 x 256 image drawn s x s (low half of d), turned; 17 frames.
class CBlackHoleEffect : public CStretchEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;
};

// An image turning about a pivot: c = image | turn in degrees << 16, d =
// pivot (px | py << 16) inside the drawn 128 x 128 picture, which stands at
// the anchor. SetParamI (t, any) sets the turn; until killed.
class CRotateEffect : public CImageEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  void Draw() override;
  int32_t SetParamI(int32_t a, int32_t b) override;

 private:
  double pivot_angle_ = 0.0, pivot_radius_ = 0.0;
  int32_t turn_ = 0;
};

// Flat shapes (no image).

// Two shrinking, turning squares in the RGB of c; 20 frames.
class CMagicStartEffect : public CBattleEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;

 private:
  uint32_t rgb_ = 0;
};

// A w x h rectangle (c, d) about the anchor; SetParamI (w, h) resizes.
class CBoxEffect : public CBattleEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  void Draw() override;
  int32_t SetParamI(int32_t a, int32_t b) override;

 private:
  int32_t w_ = 0, h_ = 0;
};

// A full-width band from y (the top, kept as given) to c, the colour at the
// top and d at the bottom; SetParamI (top, bottom) moves it.
class CGradationVEffect : public CBattleEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  void Draw() override;
  int32_t SetParamI(int32_t a, int32_t b) override;

 private:
  int32_t bottom_ = 0;
  uint32_t bottom_colour_ = 0;
};

// The whole screen in the colour, fading out over c frames (16 for 0 or
// less).
class CFlashEffect : public CBattleEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;

 private:
  int32_t frames_ = 16;
};

// The whole screen in a colour that moves to a target over a count of
// frames: Init and SetParamI take (frames, target ARGB). Holds the target
// once reached; ends once faded to 0.
class CFieldColorEffect : public CBattleEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;
  int32_t SetParamI(int32_t a, int32_t b) override;

 private:
  int32_t left_ = -1;
  uint32_t target_ = 0;
};

// The battle's screen copy, 640 x 480, with its top-left at (x, y) as given.
class CBackGroundEffect : public CBattleEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  void Draw() override;
};

// Lines and trails (no image).

// A line from the anchor to (c, d + 32), 2.4 wide. SetParamI (w, any) sets
// the width to w / 100; SetParamF (ex, ey) the end point as given.
class CLineEffect : public CBattleEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  void Draw() override;
  int32_t SetParamI(int32_t a, int32_t b) override;
  int32_t SetParamF(double a, double b) override;

 private:
  double end_x_ = 0.0, end_y_ = 0.0;
  double width_ = 2.4;
};

// A moving point with a fading trail of up to 64 points: c = velocity, d =
// length L | width W << 16. SetParamI (px, py) records a trail point,
// SetParamF/GetParamF set and give the velocity. Ends once every point of
// its length lies outside -100..800 by -100..600.
class CTailLineEffect : public CBattleEffect {
 public:
  static constexpr int32_t kMaxTrail = 64;

  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;
  int32_t SetParamI(int32_t a, int32_t b) override;
  int32_t SetParamF(double a, double b) override;
  int32_t GetParamF(double* a, double* b) override;

 protected:
  // Counts, moves and records the anchor; false once the trail is off screen.
  bool MoveAndRecord();
  int32_t TrailInUse() const;
  double vx_ = 0.0, vy_ = 0.0;
  double trail_x_[kMaxTrail] = {};  // 0 the newest
  double trail_y_[kMaxTrail] = {};
  int32_t recorded_ = 0;
  int32_t length_ = 0;
  int32_t width_ = 0;
};

// A forking lightning bolt of life T (c), anchored at (x, y) as given: it
// jumps on for T frames, starting a shorter branch from its tip each frame,
// then stands and thins out over 16 frames and kills itself.
class CThunderEffect : public CTailLineEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;
};

// Tornado spirals: c = start angle in degrees | radius << 16; 80 frames.

// A 32 x 32 square on the spiral, growing from clear to opaque.
class CTornadeEffect : public CBattleEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;

  // The spiral point and its alpha at time t.
  void GetSpiralPoint(int32_t t, int32_t* px, int32_t* py, int32_t* alpha) const;

 protected:
  double start_angle_ = 0.0;  // degrees
  int32_t radius_ = 0;
};

// The whole 32 x 32 image d drawn 64 x 64 on the spiral, spinning.
class CTornadeSpinEffect : public CTornadeEffect {
 public:
  ~CTornadeSpinEffect() override;
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  void Draw() override;

 private:
  TextureHandle image_;
};

// A trail along the spiral: d = length (at most 64) | width << 16.
class CTornadeLineEffect : public CTornadeEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;

 private:
  static constexpr int32_t kMaxTrail = 64;
  int32_t trail_x_[kMaxTrail] = {};
  int32_t trail_y_[kMaxTrail] = {};
  int32_t length_ = 0;
  int32_t width_ = 0;
};

// Beams.

// A light shaft from the top of the screen down to the anchor: c = image,
// above 0xFFFF the low-floor variant (anchor 32 lower); d = life L | fade
// frames F << 16. Widens over F frames and narrows over the last F.
class CSpotLightEffect : public CImageEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;

 private:
  bool low_floor_ = false;
  int32_t life_ = 0;
  int32_t fade_ = 0;
};

// A flickering wide beam from the anchor toward a point: c = image | life L
// << 16, d = target (tx | ty << 16). Fades out over its second half. Draws
// one Random(15) for its width every frame.
class CLaserCanonEffect : public CImageEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;

 private:
  double angle_ = 0.0;
  int32_t far_x_ = 0, far_y_ = 0;
  int32_t life_ = 0;
};

// Re-drawn characters.

// Character c drawn again in the effect's blend mode and colour: in place
// with d set, else as a copy at the anchor. Until killed.
class CCharacterEffect : public CBattleEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  void Draw() override;

 protected:
  int32_t character_ = -1;
  bool in_place_ = false;
};

// The character flashing in place, fading over d frames (16 for 0 or less).
class CFlashCharacterEffect : public CCharacterEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;

 private:
  int32_t frames_ = 16;
};

// A thrown item: its icon flies in an arc to c (tx | ty << 16) over 20
// frames; d = ItemId. Draws in whatever blend mode is current.
class CItemEffect : public CBattleEffect {
 public:
  void Init(int32_t x, int32_t y, int32_t c, int32_t d) override;
  bool Update() override;
  void Draw() override;

 private:
  double vx_ = 0.0, vy_ = 0.0;
  double lift_ = 0.0, rise_ = 0.0;
  int32_t item_ = 0;
};
