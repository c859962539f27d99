#pragma once
// The shell's answers to what the database records, the windows and the
// panels read from the running game (database/record_sources.h,
// database/game_state_link.h, database/party_state_link.h,
// ui/window_sources.h, ui/panel_sources.h): the images loaded at start-up,
// the fields of GameState, the village's chapter order over the chapter
// records, the character table and the settings' pad buttons.
// InstallDatabaseLinks installs them; start-up calls it first of all.

#include "platform/texture_cache.h"

// The images every list row and window draws from, loaded at start-up.
extern TextureHandle SystemSheet;
extern TextureHandle StatusIconSheets[2];
extern TextureHandle ItemIconSheets[5];

void InstallDatabaseLinks();
