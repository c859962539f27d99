#pragma once
// The event commands that work on the field: they put map objects on the
// map, move and change them and hold them still during scenes; and they
// change the map grid, steer the camera, tint the map and control the music.

#include <optional>

#include "field/script_commands.h"

// The flow of an object command, or none when the opcode is not one.
std::optional<CommandFlow> RunObjectCommand(EventContext& context, EventCommand& command);
// Likewise for the map, camera, colour and sound commands.
std::optional<CommandFlow> RunMapCommand(EventContext& context, EventCommand& command);

// Music number of each PlayBGM argument 0-63; -1 no change.
extern const int EventBGMTable[64];
