#pragma once
// The vocabulary of the event script: per command its opcode in the event
// file, the name script authors write, whether a text follows the opcode,
// how many argument expressions follow, and the authors' help line.

#include <cstdint>

struct EventCommandRow {
  int32_t Opcode;
  const char* Name;
  int32_t HasText;
  int32_t ArgCount;
  const char* Help;
};

// 87 rows in the game's order and an all-zero row. Opcodes run 1-88; 12 (the
// built-in after-battle step) has no row.
inline constexpr int32_t kEventCommandRowCount = 87;
extern const EventCommandRow EventCommandTable[kEventCommandRowCount + 1];

// The row of an opcode or a name; null when the table has none.
const EventCommandRow* FindEventCommand(int32_t opcode);
const EventCommandRow* FindEventCommandByName(const char* name);

// Opcodes the interpreter dispatches on by name.
enum EventOpcode : int32_t {
  kOpEnd = 1,
  kOpSetMes = 2,
  kOpDelMes = 3,
  kOpStop = 4,
  kOpChangeMap = 5,
  kOpWait = 6,
  kOpEncount = 10,
  kOpIf = 11,
  kOpAfterBattle = 12,
  kOpOpenBox = 14,
  kOpIfBox = 15,
  kOpStore = 16,
  kOpStartEventSkip = 21,
  kOpEndEventSkip = 22,
  kOpGoto = 25,
  kOpMapTitle = 26,
  kOpNewLine = 31,
  kOpBattle = 35,
  kOpIfBox3D = 37,
  kOpNextMonth = 42,
  kOpKill = 43,
  kOpSelect2 = 49,
  kOpSelect4 = 52,
  kOpSelect3 = 54,
  kOpInst = 73,
  kOpDelMesQ = 78,
  kOpChangeMapTitle = 83,
  kOpShowImage = 84,
  kOpMonthTitle = 86,
};
