#pragma once
// The scenes and neighbours the shell drives that are not built yet: the
// field (update, draw, map loading, event skip, battle requests), the title,
// the village, the ending, and the pointer cursor. STAND-IN: each call keeps
// the contract the shell relies on and logs itself to the shell's stand-in
// log; the field, title, village, ending and window subsystems replace these.

#include <cstdint>

#include "ui/pointer_cursor.h"

// Field. Events are being skipped when EventSkipState >= 0x80000020 (unsigned).
// UpdateField, DrawField, TickBGMRestart, LoadMapChips and LoadMap are the
// field's own (src/field); EventSkipState, EventsBeingSkipped and EndEventSkip
// are the event interpreter's (field/event_interpreter.cpp); the rest here
// are stand-ins.
extern uint32_t EventSkipState;
bool EventsBeingSkipped();
void UpdateField();
void DrawField();
// True on the frame the delayed field music starts again.
bool TickBGMRestart();
void LoadMap(int32_t map, int32_t x, int32_t y, int32_t z, int32_t dir);
void EndEventSkip();
// The 31 map-chip sheets and a first call of the map loader, at start-up.
void LoadMapChips();

// The battle request the field fills; start-up sets its enemy count.
struct BattleRequestRecord {
  int32_t Party = -1;
  int32_t Leader = 0;
  int32_t Level = 0;
  int32_t Count = 0;
  int32_t Field = 0;
  int32_t Flags = 0;
  int32_t LevelBonus = 0;
};
extern BattleRequestRecord BattleRequest;

// Battle requests of the field: BeginBattle arms the battle-in fade, stops
// the field music (unless it is kept), plays the encounter sound and starts
// loading the battlefield; EndBattle, called by the battle, arms the
// battle-out fade with the escape result and brings the field music back.
// (The stand-in does not re-equip the members' first rows.)
void BeginBattle(int32_t first_strike);
void EndBattle(bool escaped);

// Title, village and ending.
extern bool TitleListActive;
void InitTitle();
void UpdateTitle();
void DrawTitle();
void InitVillage();
void UpdateVillage();
void DrawVillage();
void DrawEnding();


// Stand-in only: lets a test run code inside a scene's update (for example an
// event that requests a battle or a map change) and returns to a quiet state.
struct SceneStandInHooks {
  void (*on_update_field)() = nullptr;  // run by the shell tests' field trace
  void (*on_load_map)() = nullptr;
};
SceneStandInHooks& SceneStandIn();
void ResetSceneStandIn();
