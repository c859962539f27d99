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
