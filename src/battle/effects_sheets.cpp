/*
 * Plays image sheets cell by cell at a fixed anchor. One kind runs through four cells and ends by
 * itself, another shows the cell its creator sets and has no Update here, and the halo picks its
 * own cell and follows a combatant. Init starts the image load and keeps the flip, Update or
 * SetParamI chooses the cell, and Draw turns the cell number into a source square. The image is
 * owned by the effect and released with it.
 */
#include <cmath>

#include "battle/battle_scene.h"
#include "battle/battle_observer.h"
#include "battle/effect_classes.h"
#include "platform/draw.h"

CImageEffect::~CImageEffect() {
  // The load may still be running when the effect ends, so it must finish before the image is
  // released.
  image_.WaitUntilLoaded();
  image_.Release();
}

void CStandardEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  x = x0;
  y = y0 + 32;
  flip_ = d;
  LoadBattleEffectImage(image_, PackedLow16(c));
}

// Frames 0 to 7 are drawable, which gives cells 0 to 3 two frames each.
bool CStandardEffect::Update() { return ++frame < 8; }

// Cell frame / 2 of a 2-column sheet of cells `cell` pixels wide, drawn twice
// that size centred on the anchor.
void CStandardEffect::DrawSheetCell(int32_t cell) {
  const int32_t k = frame / 2;
  SetBlendMode(blend);
  DrawTextureStretched(flip_, cell * (k % 2), cell * (k / 2), cell, cell, std::trunc(x) - cell,
                       std::trunc(y) - cell, 2 * cell, 2 * cell, colour, colour, colour, colour,
                       image_);
  SetBlendMode(BlendNormal);
}

void CStandardEffect::Draw() { DrawSheetCell(64); }
void CLargeEffect::Draw() { DrawSheetCell(128); }

void CAnimationEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  x = x0;
  y = y0 + 32;
  flip_ = d;
  LoadBattleEffectImage(image_, PackedLow16(c));
}

int32_t CAnimationEffect::SetParamI(int32_t a, int32_t) {
  NoteEffectSteered(this, 'I', a, 0);
  // Wraps into 0 to 15 for negative numbers too, -1 becoming 15, so the cell stays inside the 4 by
  // 4 sheet.
  cell_ = ((a % 16) + 16) % 16;
  return cell_;
}

void CAnimationEffect::DrawCell(int32_t cell_size, int32_t drawn_size) {
  SetBlendMode(blend);
  // Cell 6 is column 2, row 1 of the sheet.
  DrawTextureStretched(flip_, cell_size * (cell_ % 4), cell_size * (cell_ / 4), cell_size,
                       cell_size, std::trunc(x) - drawn_size / 2, std::trunc(y) - drawn_size / 2,
                       drawn_size, drawn_size, colour, colour, colour, colour, image_);
  SetBlendMode(BlendNormal);
}

void CAnimationEffect::Draw() { DrawCell(64, 128); }
void CSmallAnimationEffect::Draw() { DrawCell(32, 64); }

void CHaloEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  CAnimationEffect::Init(x0, y0, c, d);
  character_ = PackedHigh(c);
}

bool CHaloEffect::Update() {
  // Cycles through cells 0, 1, 4 and 5, the left two columns of the first two rows, for 16 frames
  // each.
  cell_ = (frame / 16) % 4;
  if (cell_ >= 2) cell_ += 2;
  // The index comes from a creator's packed argument: one outside the table
  // leaves the halo where it is.
  if (character_ >= 0 && character_ < kCombatants) {
    const CBattleCharacter* c = BattleScene.CharacterTable[character_];
    x = std::trunc(c->X) + 64;
    // Z is height above the ground, so it is taken off the screen's y and the halo rises with a
    // jump.
    y = std::trunc(c->Y) - std::trunc(c->Z) + 96;
  }
  ++frame;
  return true;
}
