#pragma once
// The event assembler: turns a readable event script into an event file in
// the exact format the game reads. One statement per line; '#' starts a
// comment outside quotes.
//
//   title "Forest road"           the map title (at most one)
//   enemies 101 102               the enemy list (at most 16)
//   trigger Talk 3 -1 greet       type (name of TriggerTypeTable, OpenBox,
//                                 or a number), paramA, paramB, line (number
//                                 or label)
//   greet:                        a label: the line number of the next command
//                                 (a name of letters, digits and _, not
//                                 starting with a digit, no script
//                                 variable's name, defined once)
//   SetMes "Hi$nthere" 0 ObjX[3] ObjY[3] 16 1 0
//   op 99                         an opcode the table lacks (the game reads
//                                 it without text or arguments)
//
// Commands use EventCommandTable's names; a command with text takes one
// quoted text first (escapes \n, \" and \\), then exactly its argument count
// of expressions. An expression has no spaces: terms (integers, script
// variable names with [index] for arrays, labels) joined by + - * / %, read
// left to right as the game evaluates them. Texts are written through the
// event-text transform.
//
// Everything the game would read otherwise than written is an error with its
// line: a title over 255 bytes, a command text over 1023, indexes nested
// deeper than the game reads, more commands or triggers than a file may hold.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// False with a message naming the line when the script is not valid.
bool AssembleEvent(std::string_view source, std::vector<uint8_t>* out, std::string* error);

// Assembles the script into "data\event\event%04d" (the folder must exist).
bool WriteEventFile(int32_t number, std::string_view source, std::string* error);

// One expression in the file encoding (labels are not known here).
bool AssembleScriptExpression(std::string_view text, std::vector<uint8_t>* out, std::string* error);

// A text through the event-text transform with its end byte.
void AppendEventText(std::string_view text, std::vector<uint8_t>* out);
