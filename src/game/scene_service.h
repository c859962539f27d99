#pragma once
// The scenes and neighbours the shell drives, in one place: the field
// (update, draw, map loading, event skip, battle requests), the title, the
// village, the ending, and the pointer cursor. Each is built in its own
// folder; this header gathers the calls the shell makes of them.

#include <cstdint>
#include <string>

#include "ui/pointer_cursor.h"

// Field. Events are being skipped when EventSkipState >= 0x80000020 (unsigned).
// UpdateField, DrawField, TickBGMRestart, LoadMapChips and LoadMap are the
// field's own (src/field); EventSkipState, EventsBeingSkipped and EndEventSkip
// are the event interpreter's (field/event_interpreter.cpp).
extern uint32_t EventSkipState;
bool EventsBeingSkipped();
void UpdateField();
void DrawField();
// True on the frame the delayed field music starts again.
bool TickBGMRestart();
// Frames until the field starts FieldBGM again; 0 or less none (a loaded game
// and the village set it).
extern int32_t BGMRestartCountdown;
// The name of the place shown by the field; the village sets its own.
extern std::string MapTitle;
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
// battle-out fade with the escape result, brings the field music back and
// equips every member's row 0 again. Both are the field's own
// (field/battle_request.cpp).
void BeginBattle(int32_t first_strike);
void EndBattle(bool escaped);

// Title, village and ending, all built (game/title_scene.h,
// game/village_scene.h, game/ending_scene.h).
// The built scenes name each entry call ("InitTitle", "UpdateTitle", ...)
// here so that the shell's tests can follow its order of work; the game
// itself never listens.
extern void (*SceneCallObserver)(const char* call);
inline void NoteSceneCall(const char* call) {
  if (SceneCallObserver != nullptr) SceneCallObserver(call);
}
extern bool TitleListActive;
void InitTitle();
void UpdateTitle();
void DrawTitle();
void InitVillage();
void UpdateVillage();
void DrawVillage();
void DrawEnding();

// The pointer cursor (ui/pointer_cursor.h) as the shell drives it once a
// frame; the calls name themselves to the scene call observer.
void UpdateScenePointer();
void DrawScenePointer();
