#pragma once
// The event file of a map ("data\event\event%04d"): the title, the enemy
// list, the triggers and the commands, read front to back. Commands are
// numbered from 0 in file order; triggers, jumps and choices address them by
// that line number.
//
// Texts (the title and every command text) are stored through the event-text
// transform: one fixed byte table, a bijection, kept here and used by both
// the reader and the assembler in tools/.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "field/script_expression.h"

// Stored byte -> the byte the game keeps, and its inverse.
uint8_t DecodeEventTextByte(uint8_t stored);
uint8_t EncodeEventTextByte(uint8_t kept);

inline constexpr int32_t kEventCommandArgs = 16;
inline constexpr int32_t kMapTitleSize = 256;
inline constexpr int32_t kEventTextLimit = 1024;  // bytes a command text may take in the file
inline constexpr int32_t kMapEnemyListSize = 16;

// Bounds on one event file. A map's script has a few thousand commands and
// triggers and a few terms per argument; these lie far above that and keep a
// 16 MB file's memory near 200 MB. A file past one is refused whole.
inline constexpr int32_t kMaxEventCommands = 1 << 17;  // 131072
inline constexpr int32_t kMaxEventTriggers = 1 << 17;  // 131072
inline constexpr int64_t kMaxEventTerms = 1 << 21;     // 2097152, over all arguments

struct EventCommand {
  int32_t Id = 0;
  int32_t Opcode = 0;
  ScriptExpression Args[kEventCommandArgs];
  bool HasText = false;
  std::string Text;
  EventCommand* Next = nullptr;
};

struct EventTrigger {
  int32_t Type = 0;
  int32_t ParamA = -1;  // negative matches any value
  int32_t ParamB = -1;
  EventCommand* Start = nullptr;  // none when the line lies beyond the last command
};

// What one event file holds. Commands own their nodes; Next links them in
// file order and the triggers point into them.
struct EventFileContents {
  char Title[kMapTitleSize] = {};
  int32_t Enemies[kMapEnemyListSize] = {};
  int32_t EnemyCount = 0;
  std::vector<std::unique_ptr<EventCommand>> Commands;
  std::vector<EventTrigger> Triggers;
  EventCommand* First() const { return Commands.empty() ? nullptr : Commands.front().get(); }
};

// Reads an event file. The end of the data where a section's next record
// would begin ends that section, as the game has it; a record cut short by
// the end keeps what was read of it (a cut trigger reads its missing ints as
// -1). An argument whose indexes nest deeper than kMaxScriptIndexDepth is
// left empty (the constant 0). False, `out` left empty, for a file past one
// of the bounds above.
bool ReadEventFile(std::span<const uint8_t> data, EventFileContents& out);
