#pragma once
// Executing one event command. The interpreter dispatches every command
// here and continues by the flow the command reports. The control-flow
// commands, the message, choice, title and picture commands, the field
// enemies, battles and map changes, the object, map and sound commands and
// the game-state commands (field_commands.h, state_commands.h) have their
// effects.

#include <cstdint>

struct EventContext;
struct EventCommand;

enum class CommandFlow {
  Next,    // continue with the following command
  Jumped,  // the command set the context's current command itself
  Yield,   // wait set; continue with the following command on a later frame
  End,     // the context ends
  Block,   // the context stays on this command (a choice, a battle)
};

CommandFlow RunEventCommand(EventContext& context, EventCommand& command);
