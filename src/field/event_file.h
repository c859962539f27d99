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
// the end keeps what was read of it (a trigger without its four ints is
// dropped). False, `out` left empty, only for a file no map can use: index
// expressions nested too deep.
bool ReadEventFile(std::span<const uint8_t> data, EventFileContents& out);
