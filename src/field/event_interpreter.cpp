/*
 * Turns things that happen on the map into running event contexts and carries their commands out a
 * slice at a time. FireTrigger picks a trigger and StartEvent gives it a context; RunEvents then
 * steps the contexts, and RunEventStep hands each command to RunEventCommand and moves on
 * according to the flow it returns. Triggers, contexts and the jump cache all hold bare pointers
 * into the commands EventScript owns, so they have to be dropped together with it.
 * InstallEventScript does that through ClearEventScript before it takes a new script.
 */
#include "field/event_interpreter.h"

#include <array>
#include <utility>

#include "field/event_command_table.h"
#include "field/field_map.h"
#include "field/field_event_service.h"
#include "field/map_message.h"
#include "field/script_commands.h"
#include "field/script_expression.h"
#include "game/scene_service.h"

// The closing row has type 0, which is also kTriggerNewLine, so that type cannot have a row of its
// own here; kTriggerOpenBox has none either.
const TriggerTypeRow TriggerTypeTable[10] = {
    {4, "LoadMap"}, {1, "Hit"},       {2, "Talk"},    {3, "Encount"}, {6, "Walk"},
    {7, "TimeFlame"}, {8, "TimeSec"}, {9, "Fall"},    {11, "Goal"},   {0, nullptr},
};

EventFileContents EventScript;
std::vector<EventTrigger> EventTriggers;
std::list<EventContext> EventContexts;
EventContext* CurrentEventContext = nullptr;
int32_t EventIdCounter = 0;
int32_t LastCommandId = 0;
EventGotoCacheRecord EventGotoCache;
CPlaneWindow NextIndicatorWindow;
uint32_t EventSkipState = 0;

// StartEventSkip sets the state to 1, far below this bound, so calling it does not by itself make
// events count as skipped.
bool EventsBeingSkipped() { return EventSkipState >= 0x80000020u; }

namespace {

struct BuiltinCommands {
  EventCommand encount;
  EventCommand after_battle;
  EventCommand open_box;
  // `encount` points at its sibling member, so this object must stay where it was built.
  // after_battle has no Next, which ends the context after it.
  BuiltinCommands() {
    encount.Opcode = kOpEncount;
    encount.Next = &after_battle;
    after_battle.Opcode = kOpAfterBattle;
    open_box.Opcode = kOpOpenBox;
  }
};

BuiltinCommands& Builtins() {
  static BuiltinCommands commands;
  return commands;
}

// What is left of this frame's work; RunEvents refills it.
int32_t EventWorkLeft = kEventWorkPerFrame;

// A command that writes the settings file takes a whole frame.
constexpr int32_t kFileCommandCost = kEventWorkPerFrame;
// At most fifty a frame: each costs up to a pass over the grid, a menu,
// an object with its picture or a scene change.
constexpr int32_t kHeavyCommandCost = 2000;

std::array<int32_t, 128> MakeCommandCosts() {
  std::array<int32_t, 128> costs;
  costs.fill(1);
  const char* heavy[] = {
      "OpenMenu",   "Shop",       "ShopMan",    "Tutorial",      "FleaMarket", "Farm",
      "Seed",       "Sell",       "OpenBox",    "ChangeMap",     "ReturnVillage", "NextMonth",
      "TrueEnd",    "ChangeAllChip", "SetObj",  "SetAniObj",     "SetAAObj",   "SetHighObj",
      "SetWoodObj", "SetHAObj",   "SetBigObj",  "SetBAObj",      "SetPutObj",  "SetLiftObj",
      "SetNormalTrap", "SetEne",  "SetEneL",    "SetBox",        "SetSavePoint", "ShowImage",
      "SetFriend",  "SetEggFriend", "SetParty", "LeaveParty",    "HealAll",    "Battle",
  };
  // Each name must have a row in EventCommandTable and an opcode below 128, since neither the
  // pointer nor the index is tested here.
  for (const char* name : heavy) costs[FindEventCommandByName(name)->Opcode] = kHeavyCommandCost;
  costs[FindEventCommandByName("Ending")->Opcode] = kFileCommandCost;
  return costs;
}

// A trigger parameter of 7 accepts 7 or any negative value, but not 8.
bool Matches(int32_t mine, int32_t given) { return mine < 0 || given < 0 || mine == given; }

}  // namespace

int32_t EventCommandCost(int32_t opcode) {
  static const std::array<int32_t, 128> costs = MakeCommandCosts();
  // The reader keeps commands with unknown opcodes, so any positive value can arrive here; those
  // past the array cost 1.
  return opcode >= 0 && opcode < static_cast<int32_t>(costs.size()) ? costs[opcode] : 1;
}

EventCommand* BuiltinEncountChain() { return &Builtins().encount; }
EventCommand* BuiltinOpenBoxCommand() { return &Builtins().open_box; }

void ClearEventScript() {
  // The windows point at the old commands' anchors and the choice at a
  // context; none may outlive the script.
  HideMapWindows();
  EventContexts.clear();
  CurrentEventContext = nullptr;
  EventTriggers.clear();
  EventScript = EventFileContents{};
  // A cached line left from the old script would send a jump in the new one to a freed node.
  EventGotoCache = EventGotoCacheRecord{};
}

void ResetEventInterpreter() {
  ClearEventScript();
  EventIdCounter = 0;
  FieldFrameCounter = 0;
  LastCommandId = 0;
  ScriptRet = -1;
  EventSkipState = 0;
  BGMRestartCountdown = -1;
  NextIndicatorWindow.Visible = false;
  NextIndicatorWindow.OpenState = 0;
  HideMapWindows();
  for (int32_t& flag : FieldMap.flags) flag = 0;
  StopMode = 0;
  MapTitleTimer = 0;
  MonthTitleTimer = 0;
  MapTitleWidth = 0;
  MapTitle.clear();
  SetEventImageShown(false);
}

void InstallEventScript(EventFileContents&& contents) {
  ClearEventScript();
  EventScript = std::move(contents);
  // Moving the vectors leaves the command nodes at their addresses, so each trigger's Start still
  // points at the right one.
  EventTriggers = std::move(EventScript.Triggers);
  EventScript.Triggers.clear();
  // Appended last on purpose of order: FireTrigger takes the first match, so an Encount trigger
  // from the file that matches goes before this one.
  EventTriggers.push_back({kTriggerEncount, -1, -1, BuiltinEncountChain()});
  EventTriggers.push_back({kTriggerOpenBox, -1, -1, BuiltinOpenBoxCommand()});
}

int32_t FireTrigger(int32_t type, int32_t param_a, int32_t param_b) {
  for (const EventTrigger& trigger : EventTriggers) {
    if (trigger.Type != type || !Matches(trigger.ParamA, param_a) || !Matches(trigger.ParamB, param_b)) {
      continue;
    }
    // The search ends at this trigger even if StartEvent refuses; no later match is tried.
    EventContext* context = StartEvent(type, param_a, param_b, trigger.Start, true);
    return context ? context->Id : -1;
  }
  return -1;
}

EventContext* StartEvent(int32_t type, int32_t param_a, int32_t param_b, EventCommand* start,
                         bool unique) {
  if (!start) start = EventScript.First();
  EventContext* context = nullptr;
  for (EventContext& c : EventContexts) {
    if (unique && c.Type == type && (c.ParamA < 0 || c.ParamA == param_a) &&
        (c.ParamB < 0 || c.ParamB == param_b) && c.StartFrame == FieldFrameCounter) {
      return nullptr;
    }
    if (c.Finished) {
      c.Finished = false;
      context = &c;
      break;
    }
  }
  if (!context) {
    EventContexts.emplace_front();
    context = &EventContexts.front();
    context->Wait = -1;
  }
  // Every field is set anew, so a reused context keeps nothing of its earlier event, and its new
  // id tells the two apart.
  context->Type = type;
  context->ParamA = param_a;
  context->ParamB = param_b;
  context->Current = start;
  context->Id = EventIdCounter++;
  context->Wait = 0;
  context->StartFrame = FieldFrameCounter;
  return context;
}

void RunEvents() {
  if (EventContexts.empty()) return;
  EventWorkLeft = kEventWorkPerFrame;
  for (int32_t pass = 0; pass < kMaxSkipPasses; ++pass) {
    const bool choice_shown = MapSelectWindow.Visible;
    bool ended_or_blocked = false;
    for (auto it = EventContexts.begin(); it != EventContexts.end() && EventWorkLeft > 0; ++it) {
      if (!it->Finished) {
        const int32_t result = RunEventStep(*it);
        // Outside a skip one pass is all. During a skip the passes repeat until a context ends or
        // blocks, a choice was showing when the pass began, or a bound is reached.
        if (result == kStepEnded || result == kStepBlocked) ended_or_blocked = true;
      }
      CurrentEventContext = nullptr;
    }
    // A skip that no context can end would repeat without end; the pass
    // and work bounds leave such a frame and the skip goes on next frame.
    if (choice_shown || ended_or_blocked || !EventsBeingSkipped() || EventWorkLeft <= 0) return;
  }
}

void EventGoto(EventContext& context, int32_t line) {
  if (line < 0) {
    context.Current = nullptr;
    return;
  }
  EventGotoCacheRecord& cache = EventGotoCache;
  // Slots fill in order from 0, so the first empty one means the rest are empty too.
  for (int32_t slot = 0; slot < 4 && cache.Line[slot] >= 0; ++slot) {
    if (cache.Line[slot] == line) {
      context.Current = cache.Node[slot];
      return;
    }
  }
  EventCommand* node;
  int32_t steps;
  if (context.Current && line > context.Current->Id) {
    node = context.Current;
    steps = line - context.Current->Id;
  } else {
    node = EventScript.First();
    steps = line;
  }
  for (; steps > 0 && node; --steps) node = node->Next;
  context.Current = node;
  cache.Line[cache.NextSlot] = line;
  cache.Node[cache.NextSlot] = node;
  cache.NextSlot = (cache.NextSlot + 1) % 4;
}

int32_t RunEventStep(EventContext& context) {
  CurrentEventContext = &context;
  EventWorkLeft -= 1;
  if (context.Wait != 0) {
    // A skip runs past a wait without counting it down, except while a choice is showing, which
    // still needs its answer.
    if (!(EventsBeingSkipped() && !MapSelectWindow.Visible)) {
      context.Wait -= 1;
      // A wait that starts at -1 reaches -13 on its twelfth step, and the indicator opens then.
      if (context.Wait < -12 &&
          (!NextIndicatorWindow.Visible || NextIndicatorWindow.OpenState > CPlaneWindow::kOpenedState)) {
        NextIndicatorWindow.Open(-50, 440, 120, 32);
      }
      return kStepWaiting;
    }
  }
  for (int32_t count = 0; count < kMaxCommandsPerStep; ++count) {
    EventCommand* command = context.Current;
    if (!command) {
      context.Finished = true;
      return kStepEnded;
    }
    // The frame's work is spent: the command runs first thing next frame.
    if (EventWorkLeft <= 0) return kStepWaiting;
    // The cost may take the rest below zero. After the step's own unit 99999 are left, so a
    // fiftieth command of cost 2000 still starts with 1999 and ends the frame's work at -1.
    EventWorkLeft -= EventCommandCost(command->Opcode);
    LastCommandId = command->Id;
    // Jumped keeps the Current the command has set. Yield moves on before returning, so the next
    // step starts at the following command, while Block leaves Current alone and the same command
    // runs again.
    switch (RunEventCommand(context, *command)) {
      case CommandFlow::Jumped: break;
      case CommandFlow::Next: context.Current = command->Next; break;
      case CommandFlow::Yield:
        context.Current = command->Next;
        return kStepWaiting;
      case CommandFlow::End:
        context.Finished = true;
        return kStepEnded;
      case CommandFlow::Block: return kStepBlocked;
    }
  }
  return kStepWaiting;
}

bool ReleaseAllEventWaits() {
  bool any = false;
  for (EventContext& c : EventContexts) {
    // Positive waits are plain frame counts and run on.
    if (c.Wait < 0) {
      c.Wait = 0;
      any = true;
    }
  }
  if (any) NextIndicatorWindow.Close();
  return any;
}


void StartEventSkip() {
  if (EventsBeingSkipped()) {
    BGMRestartCountdown = BGMRestartCountdown < 0 ? 0 : 4;
  } else if (BGMRestartCountdown < 0) {
    BGMRestartCountdown = 0;
  }
  EventSkipState = 1;
}

void EndEventSkip() {
  // This has to come before the state is cleared below, or the test could never succeed.
  if (EventsBeingSkipped() && BGMRestartCountdown >= 0) BGMRestartCountdown = 4;
  NextIndicatorWindow.Visible = false;
  NextIndicatorWindow.OpenState = 0;
  // The game also moves its message bar window to (320, 490) here, at once.
  // No part of this game defines or draws that window, so the move is left
  // out.
  EventSkipState = 0;
}
