#pragma once
// The event interpreter. Things that happen on the map fire triggers; a
// trigger starts an event context at its first command; every field frame
// RunEvents steps every running context, executing commands until each one
// waits, blocks or ends. Contexts are cooperative and never unlinked before
// the next map load; a finished one is reused by the next StartEvent.
//
// Bounds keep a bad script from holding a frame: a step runs at most
// kMaxCommandsPerStep commands (a jump loop that never yields then goes on
// next frame), a skipping frame makes at most kMaxSkipPasses passes, and all
// the steps of a frame together spend at most kEventWorkPerFrame units of
// work (EventCommandCost per command, one per step). Work left over goes on
// next frame where it stopped, so a skipped scene that ends still ends the
// same way, a few frames later.

#include <cstdint>
#include <list>
#include <vector>

#include "field/event_file.h"
#include "field/field_scene.h"
#include "ui/plane_window.h"

enum EventTriggerType : int32_t {
  kTriggerNewLine = 0,
  kTriggerHit = 1,
  kTriggerTalk = 2,
  kTriggerEncount = 3,
  kTriggerLoadMap = 4,
  kTriggerOpenBox = 5,
  kTriggerWalk = 6,
  kTriggerTimeFlame = 7,
  kTriggerTimeSec = 8,
  kTriggerFall = 9,
  kTriggerGoal = 11,
};

struct TriggerTypeRow {
  int32_t Type;
  const char* Name;
};
// Nine named types in the game's order and an all-zero row.
extern const TriggerTypeRow TriggerTypeTable[10];

struct EventContext {
  bool Finished = false;
  int32_t Id = 0;
  int32_t StartFrame = 0;
  int32_t Wait = 0;  // > 0 frames to wait; < 0 a key or choice wait, counting down
  int32_t Type = 0;
  int32_t ParamA = 0;
  int32_t ParamB = 0;
  EventCommand* Current = nullptr;  // none ends the context
};

// RunEventStep results.
enum : int32_t { kStepWaiting = 1, kStepEnded = 2, kStepBlocked = 3 };

inline constexpr int32_t kMaxCommandsPerStep = 10000;
inline constexpr int32_t kMaxSkipPasses = 4096;
inline constexpr int32_t kEventWorkPerFrame = 100000;
// What a command costs of a frame's work: 1, more for the commands that open
// menus, make map objects, touch every cell, change scenes or write a file.
int32_t EventCommandCost(int32_t opcode);

struct EventGotoCacheRecord {
  int32_t Line[4] = {-1, -1, -1, -1};
  EventCommand* Node[4] = {};
  int32_t NextSlot = 0;
};

// The current map's script. Contexts are newest first.
extern EventFileContents EventScript;
extern std::vector<EventTrigger> EventTriggers;
extern std::list<EventContext> EventContexts;
extern EventContext* CurrentEventContext;
extern int32_t EventIdCounter;  // FieldFrameCounter is the field scene's
extern int32_t LastCommandId;
extern EventGotoCacheRecord EventGotoCache;
extern CPlaneWindow NextIndicatorWindow;

// The three built-in commands (made once, never freed): the encounter chain
// (Encount then the after-battle step) and the treasure-box opener.
EventCommand* BuiltinEncountChain();
EventCommand* BuiltinOpenBoxCommand();

// Takes the file's commands and triggers as the map's script and appends the
// two built-in triggers (Encount and OpenBox, any parameters). Frees every
// context and empties the jump cache first.
void InstallEventScript(EventFileContents&& contents);
// No script at all: no triggers, no commands, no contexts (a map without an
// event file); the field's message and choice windows are hidden with it.
void ClearEventScript();
// Everything of the interpreter back to a new run: no script, counters 0, no
// skip, every field window hidden, map flags, stop mode and banners 0.
void ResetEventInterpreter();

// The first trigger of `type` whose parameters match (a negative value on
// either side matches anything) is started, unique. The new context's id, or
// -1 when none matched or StartEvent refused.
int32_t FireTrigger(int32_t type, int32_t param_a, int32_t param_b);
// Null start means the first command. With `unique`, a context of the same
// type and matching parameters started on this same field frame refuses.
EventContext* StartEvent(int32_t type, int32_t param_a, int32_t param_b, EventCommand* start,
                         bool unique);
void RunEvents();
int32_t RunEventStep(EventContext& context);
// Continue at command `line`; a negative or missing line ends the context.
void EventGoto(EventContext& context, int32_t line);

// Every negative wait back to 0 at once (a choice was made); true when any was.
bool ReleaseAllEventWaits();

void StartEventSkip();
void EndEventSkip();
