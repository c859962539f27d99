#pragma once
// The game's two one-time start-up steps, which the entry calls (through the
// hooks of platform/game_hooks.h), and the hooks themselves.
//   InitBeforeDevice: after the main window, before the device: the caption,
//     the settings file, the item table, a new game state.
//   InitResources: after the device, the input devices and a first font: the
//     thirteen font slots, the shared images and render targets, the sound
//     library with the 64 sound effects, the map chips, the title scene and
//     the frame interval.
// At shutdown the entry writes the settings file (without switching the
// display again).

void InitBeforeDevice();
void InitResources();

// Gives the entry the shell's start-up steps, frame update and draw, and
// shutdown write.
void InstallGameShell();
