/*
 * Draws a combatant's sprite, or an item's icon, as a short-lived battle effect. Init unpacks the
 * creator's numbers into members, Update moves the state on by one frame and returns false when
 * the effect is over, and Draw paints from that state without changing it. A combatant is looked
 * up by index in BattleScene at draw time, so its picture follows what the character currently
 * looks like.
 */
#include <algorithm>
#include <cmath>

#include "battle/battle_scene.h"
#include "battle/effect_classes.h"
#include "database/item_data.h"
#include "game/database_links.h"
#include "platform/draw.h"

void CCharacterEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  x = x0;
  y = y0 + 32;
  character_ = c;
  in_place_ = d != 0;
}

void CCharacterEffect::Draw() {
  // The index is a creator's argument: one outside the table draws nothing.
  if (character_ < 0 || character_ >= kCombatants) return;
  CBattleCharacter* c = BattleScene.CharacterTable[character_];
  SetBlendMode(blend);
  if (in_place_) {
    c->Draw(colour, 1);
  } else {
    const int32_t s = c->GetCellSize();
    // Shifts the picture back as the cell size grows: size 1 gives no shift, size 2 gives -32
    // across and -48 down.
    c->DrawAt(static_cast<int32_t>(x) + (64 - 64 * s) / 2,
              static_cast<int32_t>(y) + (192 - 192 * s) / 4, colour, 1);
  }
  SetBlendMode(BlendNormal);
}

void CFlashCharacterEffect::Init(int32_t, int32_t, int32_t c, int32_t d) {
  character_ = c;
  in_place_ = true;
  frames_ = d > 0 ? d : 16;
}

bool CFlashCharacterEffect::Update() {
  if (++frame >= frames_) return false;
  // Fades linearly to nothing: with 16 frames, frame 4 gives 12 * 255 / 16 = 191.
  colour = WithAlpha(colour, static_cast<uint32_t>((frames_ - frame) * 255 / frames_));
  return true;
}

void CItemEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  x = x0;
  y = y0 + 32;
  // The target is packed in c and reached in 20 steps. The division drops the remainder, so 50
  // pixels become 2 a frame and the flight covers 40.
  vx_ = (PackedLow(c) - x0) / 20;
  vy_ = (PackedHigh(c) - y0) / 20;
  lift_ = 0;
  rise_ = 9;
  item_ = d;
}

bool CItemEffect::Update() {
  ++frame;
  x += vx_;
  y += vy_;
  lift_ += rise_;
  // Slowing the rise makes an arc: the lift peaks at 49.5 on frames 10 and 11, then falls.
  rise_ -= 0.9;
  return frame < 20;
}

void CItemEffect::Draw() {
  // The item number is a creator's argument: one outside the table, or an
  // icon outside the sheets, draws nothing.
  if (!ItemTable.Contains(item_) || ItemTable[item_] == nullptr) return;
  const int32_t i = ItemTable[item_]->Icon;
  if (i < 0 || i >= CItemData::kIconCount) return;
  // Sheets hold 8 by 8 icons: icon 75 is column 3, row 1 of sheet 1.
  DrawTextureStretched(0, 32 * (i % 8), 32 * ((i / 8) % 8), 32, 32, std::trunc(x) - 32,
                       std::trunc(y - lift_) - 32, 32, 32, colour, colour, colour, colour,
                       ItemIconSheets[i / 64]);
}
