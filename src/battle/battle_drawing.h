#pragma once
// The battle's frame draw: the battle picture in its layers (field, grid,
// combatants between the two effect lists, pop-ups, name boards, party
// status window), the frozen and shaking picture of the victory display and
// the game over with its typed text, then the open battle menus.
//
// The battle's own render-target changes put back the target the caller had
// chosen, so a caller drawing the battle into a picture of its own (the
// shell's snapshot of a frozen frame) gets all of it.

#include <cstdint>

// DrawBattle (game/battle_service.h) is the battle's frame draw; it reads
// BattleScene, and changes nothing but the area grid when an action starts
// and the capture flag.
// The battle picture without menus and without the end-of-battle treatment.
void DrawBattleScene();
// Tints grid cell (column, row) with an ARGB colour.
void DrawGridCellTint(int32_t column, int32_t row, uint32_t colour);

