/*
 * Makes, ages, draws and deletes the pop-up texts shown at combatants. ShowBattleMessage and
 * ShowBattleNumber read the combatant's position once, so a pop-up stays where it was made, and
 * append it to the list in BattleScene. UpdateBattleMessages moves Age and Fade on; Draw derives
 * the letters shown, their hop and the transparency from these two counters. The stack table,
 * handed along in list order, keeps pop-ups on one cell apart.
 */
#include "battle/battle_message.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "battle/battle_scene.h"
#include "game/database_links.h"
#include "platform/draw.h"

// Entries 5 to 9 repeat 0 to 4 in duller shades; CNumberMessage::Init relies on this split in
// fives.
const uint32_t ElementColourTable[10] = {0xFFFFFFFF, 0xFFFF8080, 0xFF80B0FF, 0xFF60FF60,
                                         0xFFFFFF40, 0xFFD0D0D0, 0xFFD06060, 0xFF6060D0,
                                         0xFF50D050, 0xFFD0D030};

namespace {

constexpr int32_t kGlyphTop = 52;  // the pop-up font's first row in SystemSheet

uint32_t WithAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0x00FFFFFF) | alpha << 24; }

// x := trunc(X), y := trunc(Y) plus the rows below the first of a large one.
void Anchor(CBattleCharacter* c, int32_t* x, int32_t* y) {
  *x = static_cast<int32_t>(c->X);
  *y = 64 * c->GetCellSize() + static_cast<int32_t>(c->Y) - 64;
}

void Append(CBattleMessage* message) {
  CBattleMessage* last = &BattleScene.BattleMessageList;
  while (last->Next != nullptr) last = last->Next;
  last->Next = message;
}

}  // namespace

CBattleMessage::~CBattleMessage() { delete[] Text; }

void CBattleMessage::Init(int32_t x, int32_t y, uint32_t colour_top, const char* text,
                          uint32_t colour_bottom) {
  X = x;
  Y = y;
  ColourTop = colour_top;
  ColourBottom = colour_bottom;
  if (text == nullptr) text = "ERROR!";
  Length = static_cast<int32_t>(std::strlen(text));
  // Init may run again on the same message, but text must not point into the old Text, which is
  // freed before the copy.
  delete[] Text;
  Text = new char[Length + 1];
  std::memcpy(Text, text, Length + 1);
  // While Age is negative, Draw adds a letter every 4 frames: 3 letters start at -12 and appear at
  // -11, -7 and -3.
  Age = -4 * Length;
  Fade = 0;
}

int32_t CBattleMessage::StackCell() const {
  // An anchor off the grid (a combatant thrown past the edge) stacks on the
  // nearest cell instead of writing past the table.
  const int32_t column = std::clamp((X + 32) / 64, 0, kGridColumns - 1);
  const int32_t row = std::clamp((Y + 32) / 64, 0, kGridRows - 1);
  return column * kGridRows + row;
}

void CBattleMessage::Draw(int32_t* stack) {
  if (Text == nullptr) return;
  const int32_t cell = StackCell();
  const int32_t t = stack[cell];
  const bool enemy_half = cell / kGridRows < 4;
  const int32_t start = enemy_half ? X + 32 : X + 96 - 14 * Length;
  // The exponent below 1 makes the steps shrink as the stack grows: heights 0, 24 and 48 lift the
  // line by 0, 21 and 36 pixels.
  const int32_t line = Y + 112 + static_cast<int32_t>(-2.0 * std::pow(t, 0.75));
  uint32_t top = ColourTop, bottom = ColourBottom;
  if (Fade > 0) {
    const uint32_t alpha = static_cast<uint32_t>(std::max(0, (16 - Fade) * 255 / 16));
    top = WithAlpha(top, alpha);
    bottom = WithAlpha(bottom, alpha);
  }
  const int32_t first = std::max(0, -(Age / 4));
  for (int32_t i = first; i < Length; ++i) {
    const auto b = static_cast<unsigned char>(Text[Length - 1 - i]);
    const int32_t k = Length - 1 - i;
    // phi is 19 when a letter appears and falls by 1 a frame: the letter starts 14 pixels low, is
    // 16 high at phi 8 and rests from phi 0 on.
    const int32_t phi = 16 - 4 * i - Age;
    const int32_t hop = phi > 0 ? ((phi - 8) * (phi - 8) - 64) / 4 : 0;
    DrawTextureStretched(0, 8 * (b % 32), kGlyphTop + 12 * (b / 32), 8, 12, start + 14 * k,
                         line + hop, 16, 24, top, top, bottom, bottom, SystemSheet);
  }
  // A fading pop-up gives its height back gradually, 12 at Fade 8, so those above it sink instead
  // of dropping at once.
  stack[cell] += Fade <= 0 ? 24 : (16 - Fade) * 24 / 16;
}

void CNumberMessage::Init(int32_t kind, int32_t colour_index, int32_t x, int32_t y,
                          int32_t value, int32_t serial, int32_t character_index,
                          const char* text) {
  Kind = kind;
  ColourIndex = colour_index;
  uint32_t top = 0xFFFFFFFF, bottom = 0xFFFFFFFF;
  if (kind == kElement) {
    // An index outside the table shows white rather than reading past it.
    const int32_t index = colour_index >= 0 && colour_index < 10 ? colour_index : 0;
    bottom = ElementColourTable[index];
    // Integer division picks entry 0 or 5 for the top: index 7 gives 0xFFD0D0D0 above 0xFF6060D0.
    top = ElementColourTable[index / 5 * 5];
  } else if (kind == kRed) {
    top = bottom = 0xFFFF0000;
  } else if (kind == kGreen) {
    top = bottom = 0xFF00FF00;
  }
  CBattleMessage::Init(x, y, top, text, bottom);
  Value = value;
  ActionSerial = serial;
  CharacterIndex = character_index;
}

CBattleMessage* ShowBattleMessage(int32_t character_index, const char* text,
                                  uint32_t colour_top, uint32_t colour_bottom) {
  if (character_index < 0 || character_index >= kCombatants) return nullptr;
  int32_t x = 0, y = 0;
  Anchor(BattleScene.CharacterTable[character_index], &x, &y);
  auto* message = new CBattleMessage;
  message->Init(x, y, colour_top, text, colour_bottom);
  Append(message);
  return message;
}

CNumberMessage* ShowBattleNumber(int32_t character_index, int32_t value, int32_t kind,
                                 const char* text, int32_t colour_index, int32_t serial) {
  if (character_index < 0 || character_index >= kCombatants) return nullptr;
  int32_t x = 0, y = 0;
  Anchor(BattleScene.CharacterTable[character_index], &x, &y);
  auto* message = new CNumberMessage;
  message->Init(kind, colour_index, x, y, value, serial, character_index, text);
  Append(message);
  return message;
}

void UpdateBattleMessages(CBattleMessage* head) {
  for (CBattleMessage* n = head; n != nullptr; n = n->Next) {
    ++n->Age;
    if (n->Fade > 0) ++n->Fade;
    if (n->Age > 144 && n->Fade <= 0) n->Fade = 1;
    // Testing the next node keeps its predecessor at hand for unlinking, and the head itself is
    // never deleted.
    while (n->Next != nullptr && n->Next->Fade >= 16) {
      CBattleMessage* gone = n->Next;
      n->Next = gone->Next;
      delete gone;
    }
  }
}

void DrawBattleMessages(CBattleMessage* head, int32_t* stack) {
  for (CBattleMessage* n = head; n != nullptr; n = n->Next) n->Draw(stack);
}
