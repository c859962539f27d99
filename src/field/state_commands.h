#pragma once
// The event commands that change the game beyond the map: items and the
// market, healing, characters joining and leaving, the village-life menus,
// closing a chapter, treasure boxes and the two endings.

#include <optional>

#include "field/script_commands.h"

// The flow of such a command, or none when the opcode is not one.
std::optional<CommandFlow> RunStateCommand(EventContext& context, EventCommand& command);

// The chapter in progress is closed: its month unlocked, no shortcut, no
// chapter. Nothing without a chapter in progress.
void CloseChapter();
