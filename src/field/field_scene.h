#pragma once
// One frame of the field scene: timed triggers, the script's stop modes, every
// map object's movement, the party leader's keys (walk, turn, examine, menu,
// dash, throw, the zoomed-out view), the choice and message windows, the
// camera, the cutscene-skip state and the event scripts, in that order. Also
// the damage of a field trap and the delayed restart of the field music.

#include <cstdint>

class CMapObject;

// Field state of the scene; the map loader resets it (ResetFieldScene).
extern int32_t FieldFrameCounter;
extern bool MapZoomOut;
extern int32_t BGMRestartCountdown;  // -1 idle

// UpdateField, DrawField and TickBGMRestart are declared with the shell's
// scene calls in game/scene_service.h.

// A floor trap of `amount` hits the leader (knocked back unless the party
// endures, halved with foresight, never below 1 LP).
void TrapDamage(int amount, CMapObject& trap);

// What every map load clears: the frame counter, the zoomed-out view, the
// decide and cancel hold counters, the move lock and reversed keys, the zoom.
void ResetFieldScene();

// Test seam: when set, told the name of each scene call the shell makes
// ("UpdateField", "DrawField", "TickBGMRestart", "LoadMapChips", and
// "LoadMap" with its five numbers as "LoadMap 7 1 2 3 2") as it starts,
// so the shell's tests can check its order of work.
extern void (*FieldSceneTrace)(const char* call);
