#pragma once
// Executing one event command. The interpreter dispatches every command
// here and continues by the flow the command reports. The control-flow
// commands and the message, choice, title and picture commands have their
// effects; the other groups (objects, map and sound, game state, battles)
// are recognised and parsed but run as no-ops until their subsystems exist.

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
