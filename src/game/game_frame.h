#pragma once
// The game's two per-frame entry points and the scene they run: UpdateGame
// (Escape, sound tick, logical keys, play time, the menus first, then one of
// the three fades or the current scene, then the pointer cursor) and DrawGame
// (the scene or its still snapshot, the black fade overlay, the menus, the
// pointer cursor). The three fades switch scenes at fixed frames:
//   battle in:    armed by BeginBattle; the battle is set up on the frame its
//                 counter passes 20, and the overlay fades out over 21-39.
//   battle out:   armed by EndBattle; the field returns at 20, ends at 41.
//   scene change: armed by RequestMapChange; the map loads at 20 and the fade
//                 ends at 41; the village and the title start at 20 and the
//                 fade ends there (counter 255).
// The scene is frozen (drawn from a snapshot taken once) while any menu of the
// chain is open or a fade runs, except on a fade's frame 20.
// UpdateGame decides the frame loop's FixedStepFlag (platform/entry.h): set
// only while the field runs undisturbed; every scene-change request clears it.

#include <cstdint>

#include "platform/texture_cache.h"

enum : int32_t {
  kSceneField = 0,
  kSceneBattle = 1,
  kSceneVillage = 2,
  kSceneTitle = 3,
  kSceneEnding = 4,
};

extern int32_t SceneState;

struct BattleInFadeRecord {
  bool Active = false;
  // Counts every frame no menu holds the input, active or not; reset only by
  // BeginBattle. Starts past the overlay's frames so that nothing shows
  // before the first battle.
  int32_t Counter = 40;
};

struct BattleOutFadeRecord {
  bool Active = false;
  int32_t Counter = 0;
  bool Escaped = false;  // the last battle's escape result, read by the script
};

// The target of a scene change: map >= 0 a field map entered at (X, Y, Z)
// facing Dir, -1 the village, -2 the title, -3 no destination (only ends a
// cutscene skip).
struct PendingDestinationRecord {
  int32_t Map = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Z = 0;
  int32_t Dir = 0;
};

struct SceneChangeFadeRecord {
  bool Active = false;
  // 255 also when no change has run yet, so that the first request fades out.
  int32_t Counter = 255;
  PendingDestinationRecord Destination;
  // A change requested while another fade ran: applied at the end of the next
  // step, whatever the counter.
  bool Chained = false;
  // The current destination has been entered; a later step does not enter it
  // again (a chained field map would otherwise load anew on every step).
  bool Applied = false;
};

// The still picture of the scene; a 640x480 render-target texture made at
// start-up.
struct SceneSnapshotRecord {
  TextureHandle Texture;
  bool SnapshotTaken = false;
};

extern BattleInFadeRecord BattleInFade;
extern BattleOutFadeRecord BattleOutFade;
extern SceneChangeFadeRecord SceneChangeFade;
extern PendingDestinationRecord& PendingDestination;
extern SceneSnapshotRecord SceneSnapshot;
extern int32_t EndingFrameCounter;

void UpdateGame();
void DrawGame();

// The only way to change the map or to go to the village or the title.
void RequestMapChange(SceneChangeFadeRecord& fade, int32_t map, int32_t x, int32_t y, int32_t z,
                      int32_t dir);

// True when DrawGame would draw this frame from the snapshot.
bool SceneFrozen();

// The black overlay's alpha (0-255) for the present fade counters.
int32_t FadeOverlayAlpha();

// Back to the start of a run: the title scene, no fade running.
void ResetGameFrame();
