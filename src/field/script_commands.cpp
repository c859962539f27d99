/*
 * Carries out one event command: RunEventCommand switches on the opcode, works out the argument
 * expressions and hands back the flow the interpreter follows. Jumps set the context's line
 * through EventGoto before Jumped is returned, so the two belong together. The larger commands sit
 * in helpers that return the flow themselves. Beyond the running context they act on shared state:
 * ScriptRet, the message windows, the choice window and the event picture.
 */
#include "field/script_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "field/event_command_table.h"
#include "field/event_interpreter.h"
#include "field/field_event_service.h"
#include "field/map_object.h"
#include "field/map_message.h"
#include "field/script_expression.h"
#include "game/scene_service.h"
#include "game/sound_helpers.h"
#include "platform/entry.h"

namespace {

// Evaluates anew on every call, so an argument with Rand in it can differ from one call to the
// next; callers take the value once and keep it.
int32_t Arg(EventCommand& command, int32_t i) { return EvalScriptExpression(&command.Args[i]); }

CommandFlow JumpIf(EventContext& context, bool condition, int32_t line) {
  if (!condition) return CommandFlow::Next;
  EventGoto(context, line);
  return CommandFlow::Jumped;
}

// The bounds are inclusive and may come in either order: 3 lies between 5 and 1.
bool Between(int32_t v, int32_t a, int32_t b) { return v >= std::min(a, b) && v <= std::max(a, b); }

// Arguments are the object, two opposite corners (x, y or x, y, z each), the wanted answer and the
// line. An object number outside 0-99 is moved to the nearer end, so 120 tests object 99. With no
// object there the event simply goes on, even when the wanted answer is "outside".
CommandFlow IfBox(EventContext& context, EventCommand& command, bool three_d) {
  const int32_t n = std::clamp(Arg(command, 0), 0, 99);
  int32_t a[8];
  const int32_t count = three_d ? 8 : 6;
  for (int32_t i = 0; i < count; ++i) a[i] = Arg(command, i + 1);
  CMapObject* o = MapObjectAt(n);
  if (!o) return CommandFlow::Next;
  const int32_t tx = o->GetTileX(), ty = o->GetTileY();
  bool inside;
  int32_t want, line;
  if (three_d) {
    // A level is 16 units high, and the 8 rounds to the nearest one: z 23 gives 31 / 16 = 1, z 24
    // gives 32 / 16 = 2.
    const int32_t level = (static_cast<int32_t>(o->z) + 8) / 16;
    inside = Between(tx, a[0], a[3]) && Between(ty, a[1], a[4]) && Between(level, a[2], a[5]);
    want = a[6];
    line = a[7];
  } else {
    inside = Between(tx, a[0], a[2]) && Between(ty, a[1], a[3]);
    want = a[4];
    line = a[5];
  }
  // A wanted answer of 0 turns the test round: the jump is then taken when the object is outside
  // the box.
  return JumpIf(context, inside == (want != 0), line);
}

// An event that kills itself must end through the flow; another one is only marked Finished, and
// an id that matches no context changes nothing.
CommandFlow Kill(EventContext& context, int32_t id) {
  if (id == context.Id) return CommandFlow::End;
  for (EventContext& c : EventContexts) {
    if (c.Id == id) {
      c.Finished = true;
      break;
    }
  }
  return CommandFlow::Next;
}

CommandFlow Store(EventCommand& command) {
  int32_t own = 0;
  int32_t* destination = EvalScriptVariable(&command.Args[0], &own);
  const int32_t value = Arg(command, 1);
  // For a constant or a read-only variable EvalScriptVariable hands back &own, so the comparison
  // drops the write. The value is still evaluated.
  if (destination != &own) *destination = value;
  return CommandFlow::Next;
}

CommandFlow NewLine(EventCommand& command) {
  const int32_t a = Arg(command, 0);
  const int32_t b = Arg(command, 1);
  const int32_t line = Arg(command, 2);
  EventContext* started = StartEvent(kTriggerNewLine, a, b, nullptr, false);
  // Reset only after the arguments are evaluated, so they can still use the Ret of the previous
  // NewLine. It stays -1 when no event could be started.
  ScriptRet = -1;
  if (started) {
    EventGoto(*started, line);
    ScriptRet = started->Id;
  }
  return CommandFlow::Next;
}

// Null outside 0-7; callers must check before use.
CMapMessage* MessageWindow(int32_t n) { return n >= 0 && n < 8 ? &MapMessages[n] : nullptr; }

CommandFlow SetMes(EventCommand& command) {
  const int32_t n = Arg(command, 0);
  const int32_t reference = Arg(command, 4);
  const int32_t parameters = Arg(command, 5);
  CMapMessage* window = MessageWindow(n);
  if (!window) return CommandFlow::Next;
  // Arguments 1 to 3 go in as expressions, not as values, unlike the reference and the parameters.
  window->SetText(command.Text.c_str(), &command.Args[1], &command.Args[2], &command.Args[3],
                  reference, parameters);
  // Bit 0x10 of the parameters silences the sound, as does event skipping; the text is set in both
  // cases.
  if (!EventsBeingSkipped() && !(parameters & 0x10)) PlaySE(44);
  return CommandFlow::Next;
}

CommandFlow Select(EventContext& context, EventCommand& command, int32_t count) {
  SelectContext = &context;
  const int32_t reference = Arg(command, 4);
  SelectCancelChoice = Arg(command, 0);
  // Arguments 5 onward are the target lines, one per choice; entries beyond count stay -1. With
  // two choices, arguments 5 and 6 are read.
  int32_t targets[4] = {-1, -1, -1, -1};
  for (int32_t i = 0; i < count; ++i) targets[i] = Arg(command, 5 + i);
  MapSelectWindow.Setup(targets, count, command.Text.c_str(), &command.Args[1], &command.Args[2],
                        &command.Args[3], reference);
  PlaySE(1);
  context.Wait = -1;
  return CommandFlow::Block;
}

CommandFlow ShowImage(EventCommand& command) {
  const int32_t n = Arg(command, 0);
  if (n > 0) {
    if (EventsBeingSkipped()) return CommandFlow::Next;
    char path[64];
    // At least two digits: picture 7 is img07, picture 12 is img12.
    std::snprintf(path, sizeof path, "data\\otherimg\\img%02d", n);
    LoadTextureAsync(EventImage, path, 0);
    FixedStepFlag = false;
    SetEventImageShown(true);
  } else {
    // The picture is hidden first, then a load still under way is waited for, because the texture
    // is loaded asynchronously and must not be released in the middle of it.
    SetEventImageShown(false);
    EventImage.WaitUntilLoaded();
    EventImage.Release();
  }
  return CommandFlow::Next;
}

}  // namespace

CommandFlow RunEventCommand(EventContext& context, EventCommand& command) {
  switch (command.Opcode) {
    case kOpEnd: return CommandFlow::End;
    case kOpWait: {
      const int32_t frames = Arg(command, 0);
      // A count of 0 or less is stored as -1, but the command yields all the same.
      context.Wait = frames > 0 ? frames : -1;
      return CommandFlow::Yield;
    }
    case kOpGoto:
      EventGoto(context, Arg(command, 0));
      return CommandFlow::Jumped;
    case kOpIf: {
      const int32_t a = Arg(command, 0), b = Arg(command, 1), op = Arg(command, 2),
                    line = Arg(command, 3);
      // An operator outside 0-3 holds for nothing, so the event goes on with the next command.
      const bool holds = (op == 0 && a == b) || (op == 1 && a > b) || (op == 2 && a < b) ||
                         (op == 3 && a != b);
      return JumpIf(context, holds, line);
    }
    case kOpIfBox: return IfBox(context, command, false);
    case kOpIfBox3D: return IfBox(context, command, true);
    case kOpStore: return Store(command);
    case kOpNewLine: return NewLine(command);
    case kOpKill: return Kill(context, Arg(command, 0));
    case kOpInst: return CommandFlow::Next;
    case kOpStartEventSkip: StartEventSkip(); return CommandFlow::Next;
    case kOpEndEventSkip: EndEventSkip(); return CommandFlow::Next;

    case kOpSetMes: return SetMes(command);
    case kOpDelMes:
    case kOpDelMesQ: {
      CMapMessage* window = MessageWindow(Arg(command, 0));
      if (window) {
        // DelMesQ, or DelMes during a skip, puts the window away at once by resetting both fields;
        // otherwise Close() does it.
        if (command.Opcode == kOpDelMesQ || EventsBeingSkipped()) {
          window->Visible = false;
          window->OpenState = 0;
        } else {
          window->Close();
        }
      }
      return CommandFlow::Next;
    }
    case kOpSelect2: return Select(context, command, 2);
    case kOpSelect3: return Select(context, command, 3);
    case kOpSelect4: return Select(context, command, 4);
    case kOpMapTitle:
      // The timer is only ever raised here: one already at 4 or more keeps running and does not
      // start over.
      if (MapTitleTimer < 4) MapTitleTimer = 4;
      return CommandFlow::Next;
    case kOpChangeMapTitle: {
      MapTitle = command.Text.substr(0, 255);
      return CommandFlow::Next;
    }
    case kOpMonthTitle: MonthTitleTimer = 1; return CommandFlow::Next;
    case kOpShowImage: return ShowImage(command);

    // Not built yet (battles, map changes, boxes): the flow they will have.
    // Encount stays blocked as it does on an object that is no field enemy.
    case kOpChangeMap:
    case kOpAfterBattle:
    case kOpOpenBox: return CommandFlow::End;
    case kOpEncount: return CommandFlow::Block;
    default: return CommandFlow::Next;
  }
}
