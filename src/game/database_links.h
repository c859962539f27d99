#pragma once
// The shell's answers to what the database records read from the running
// game (database/record_sources.h, database/game_state_link.h): the icon
// sheets loaded at start-up and the fields of GameState. InstallDatabaseLinks
// puts them in place of the database's stand-ins; start-up calls it.

#include "platform/texture_cache.h"

// The images every list row and window draws from, loaded at start-up.
extern TextureHandle SystemSheet;
extern TextureHandle StatusIconSheets[2];
extern TextureHandle ItemIconSheets[5];

void InstallDatabaseLinks();
