#pragma once
// The shell's answers to what the database records and the windows read from
// the running game (database/record_sources.h, database/game_state_link.h,
// database/party_state_link.h, ui/window_sources.h): the images loaded at start-up, the fields of GameState
// and the settings' pad buttons. InstallDatabaseLinks puts them in place of
// those stand-ins; start-up calls it. The windows' chapter order and
// character names are still answered by the windows' stand-in until the
// village's chapter order and the character table are in.

#include "platform/texture_cache.h"

// The images every list row and window draws from, loaded at start-up.
extern TextureHandle SystemSheet;
extern TextureHandle StatusIconSheets[2];
extern TextureHandle ItemIconSheets[5];

void InstallDatabaseLinks();
