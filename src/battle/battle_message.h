#pragma once
// Battle pop-ups: short texts that pop up letter by letter at a combatant's
// feet, hop, stay and fade. They live on BattleScene.BattleMessageList, a
// singly linked list whose head is a message without text that is never
// shown; every pop-up is appended at the end and owned by the list.
//
// The stack table (36 ints, index column * 4 + row) is cleared by the battle
// drawing every frame; each pop-up drawn adds the height it takes to its
// cell, so later pop-ups on the cell are drawn higher.

#include <cstdint>

inline constexpr int32_t kStackCells = 36;

// Pop-up colours by element (index k for mask bit 1 << k), plus 5 when the
// hit was resisted.
extern const uint32_t ElementColourTable[10];

class CBattleMessage {
 public:
  CBattleMessage() = default;
  virtual ~CBattleMessage();
  CBattleMessage(const CBattleMessage&) = delete;
  CBattleMessage& operator=(const CBattleMessage&) = delete;

  // A null text becomes "ERROR!".
  void Init(int32_t x, int32_t y, uint32_t colour_top, const char* text, uint32_t colour_bottom);
  // Draws the letters shown so far and takes the pop-up's height on its cell;
  // the head (no text) draws nothing.
  virtual void Draw(int32_t* stack);
  // The grid cell of the anchor, clamped to the grid.
  int32_t StackCell() const;

  char* Text = nullptr;
  int32_t X = 0, Y = 0;
  uint32_t ColourTop = 0;
  uint32_t ColourBottom = 0;
  int32_t Length = 0;
  int32_t Age = 0;   // from -4 * Length, +1 a frame
  int32_t Fade = 0;  // 0 while shown, then 1, 2, ... up to removal at 16
  CBattleMessage* Next = nullptr;
};

// A number that remembers what it counts, so that one action's numbers can
// be added up.
class CNumberMessage : public CBattleMessage {
 public:
  // Kinds.
  static constexpr int32_t kElement = 0, kRed = 1, kGreen = 2;

  void Init(int32_t kind, int32_t colour_index, int32_t x, int32_t y, int32_t value,
            int32_t serial, int32_t character_index, const char* text);

  int32_t Kind = 0;
  int32_t Value = 0;
  int32_t ActionSerial = 0;
  int32_t CharacterIndex = 0;
  int32_t ColourIndex = 0;
};

// Append a pop-up at combatant i's anchor to BattleScene.BattleMessageList;
// they return the pop-up made, or null when i is outside CharacterTable.
CBattleMessage* ShowBattleMessage(int32_t character_index, const char* text,
                                  uint32_t colour_top, uint32_t colour_bottom);
CNumberMessage* ShowBattleNumber(int32_t character_index, int32_t value, int32_t kind,
                                 const char* text, int32_t colour_index, int32_t serial);

// Once per frame: ages every pop-up, starts fades, removes faded ones.
void UpdateBattleMessages(CBattleMessage* head);
// The head and every pop-up after it, in list order.
void DrawBattleMessages(CBattleMessage* head, int32_t* stack);
// Deletes every message after the head.
void DeleteMessageList(CBattleMessage* head);
