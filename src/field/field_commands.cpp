/*
 * Carries out the event commands that act on map objects, the map grid, the camera, colours and
 * music. Both public functions look at the opcode, evaluate the script arguments, apply them and
 * return Next; for an opcode that is not theirs they return nullopt, so a caller can try the other
 * one. Results land in shared state: the object table, StopMode, FieldMap and GameState.FieldBGM.
 * While a scene is being skipped, goal and camera moves jump to their end and music calls are left
 * out, but the state is still recorded.
 */
#include "field/field_commands.h"

#include <cstdio>

#include "field/enemy_object.h"
#include "field/event_file.h"
#include "field/event_interpreter.h"
#include "field/field_event_service.h"
#include "field/field_map.h"
#include "field/field_scene.h"
#include "field/field_trunc.h"
#include "field/mechanism_objects.h"
#include "field/player_object.h"
#include "field/scenery_objects.h"
#include "field/script_expression.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/scene_service.h"
#include "game/sound_helpers.h"

// Several arguments can share one number: 3 and 11 both give music 11. The -1 entries, at 33, 35
// and 40, make RunMapCommand return before it touches the current music.
const int EventBGMTable[64] = {
    0,  1,  2,  11, 4,  5,  6,  9,  8,  9,  10, 11, 12, 13, 6,  15, 16, 17, 18, 19, 20, 21,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 28, -1, 1,  -1, 20, 15, 6,  1,  -1, 20, 28, 28,
    28, 1,  15, 2,  28, 15, 6,  0,  26, 6,  22, 22, 22, 21, 0,  0,  0,  0,  0,  0,
};

namespace {

// These are compared with the opcode stored in a script command, so the scripts depend on the
// values. None of them occurs in the next enum, so an opcode belongs to at most one of the two
// functions.
enum : int {
  kSetObj = 7, kDelObj = 8, kSetBox = 13, kSetAniObj = 17, kSetWoodObj = 18, kSetObjPos = 19,
  kSetObjGoal = 20, kSetObjDir = 24, kSetObjImg = 27, kSetObjZSpd = 28, kSetBigObj = 32,
  kSetObjView = 33, kSetAAObj = 38, kSetObjGoalDir = 39, kSetHAObj = 41, kSetPutObj = 50,
  kSetLiftObj = 61, kSetObjGrav = 62, kSetObjSpeed = 63, kSetNormalTrap = 64,
  kSetSavePoint = 65, kSetHighObj = 67, kKnockBack = 71, kSetBAObj = 75, kSetObjParam = 76,
  kSetObjColor = 81, kStop = 4,
};

enum : int {
  kSetCamera = 23, kPlayWave = 29, kPlayBGM = 30, kSetCameraSpeed = 34, kMapColor = 44,
  kGetMapChip = 57, kSetMapChip = 58, kBGColor = 59, kChangeAllChip = 74, kSetFadeOut = 87,
  kSetFade = 88,
};

// Evaluates the first count arguments in order, once each, on construction; the rest stay 0. There
// is room for 14 with no check, and the longest list used here has 13.
struct Args {
  int32_t a[14] = {};
  Args(EventCommand& command, int count) {
    for (int i = 0; i < count; ++i) a[i] = EvalScriptExpression(&command.Args[i]);
  }
  int32_t operator[](int i) const { return a[i]; }
};

// Only the low 8 bits of each part count, so 256 becomes 0 and -1 becomes 255; (128, 255, 0, 0)
// gives 0x80FF0000.
uint32_t Argb(int32_t a, int32_t r, int32_t g, int32_t b) {
  return static_cast<uint32_t>(a & 0xFF) << 24 | static_cast<uint32_t>(r & 0xFF) << 16 |
         static_cast<uint32_t>(g & 0xFF) << 8 | static_cast<uint32_t>(b & 0xFF);
}

// The plain creating commands share one argument list.
using PlainFactory = CMapObject* (*)(int, int, int, int, int, int, int, int, bool, int, int);
// A pointer to a function returning a derived type does not convert to PlainFactory, so this
// wrapper calls F and converts the returned pointer instead.
template <class T, T* (*F)(int, int, int, int, int, int, int, int, bool, int, int)>
CMapObject* Plain(int n, int x, int y, int z, int d, int s, int w, int i, bool c, int g, int f) {
  return F(n, x, y, z, d, s, w, i, c, g, f);
}

PlainFactory PlainFactoryOf(int opcode) {
  switch (opcode) {
    case kSetObj: return CreateMapObject;
    case kSetHighObj: return Plain<CHighObject, CreateHighObject>;
    case kSetAniObj: return Plain<CAniObject, CreateAniObject>;
    case kSetBigObj: return Plain<CBigObject, CreateBigObject>;
    case kSetHAObj: return Plain<CHighAniObject, CreateHighAniObject>;
    case kSetWoodObj: return Plain<CWoodObject, CreateWoodObject>;
    case kSetBAObj: return Plain<CBigAniObject, CreateBigAniObject>;
    default: return nullptr;
  }
}

// Mode 0 also clears the stopped flag of every object and mode 1 also puts the leader on a whole
// tile; other modes are only stored.
void Stop(int32_t mode) {
  StopMode = mode;
  if (mode == 0) {
    for (CMapObject* o : MapObjectTable)
      if (o) o->stopped = false;
  } else if (mode == 1) {
    if (CMapObject* leader = MapObjectAt(0)) {
      // Adding half a tile or half a level before dividing picks the nearest one: x = 50 gives 66
      // / 32 = tile 2, x = 40 gives 56 / 32 = tile 1.
      leader->SetTilePos(Trunc(leader->x + 16) / 32, Trunc(leader->y + 16) / 32,
                         Trunc(leader->z + 8) / 16);
    }
  }
}

}  // namespace

// Works in three stages: creating commands with the plain argument list, then creating commands
// with lists of their own plus stop and delete, then commands that change an existing object named
// by argument 0.
std::optional<CommandFlow> RunObjectCommand(EventContext&, EventCommand& command) {
  const int op = command.Opcode;
  if (PlainFactory make = PlainFactoryOf(op)) {
    const Args a(command, 11);
    make(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8] != 0, a[9], a[10]);
    return CommandFlow::Next;
  }
  switch (op) {
    case kSetAAObj: {
      const Args a(command, 13);
      CreateAutoAniObject(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10] != 0,
                          a[11], a[12]);
      return CommandFlow::Next;
    }
    case kSetLiftObj: {
      const Args a(command, 9);
      CreateLiftObject(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
      return CommandFlow::Next;
    }
    case kSetNormalTrap: {
      const Args a(command, 10);
      CreateNormalTrapObject(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
      return CommandFlow::Next;
    }
    case kSetPutObj: {
      const Args a(command, 7);
      CreatePutObject(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
      return CommandFlow::Next;
    }
    case kSetBox: {
      const Args a(command, 6);
      CreateBoxObject(a[0], a[1], a[2], a[3], a[4], a[5]);
      return CommandFlow::Next;
    }
    case kSetSavePoint: {
      const Args a(command, 4);
      CreateSavePoint(a[0], a[1], a[2], a[3]);
      return CommandFlow::Next;
    }
    case kStop: Stop(EvalScriptExpression(&command.Args[0])); return CommandFlow::Next;
    case kDelObj: DeleteMapObject(EvalScriptExpression(&command.Args[0])); return CommandFlow::Next;
    default: break;
  }

  // The count includes the object number. An unknown opcode leaves here before anything is
  // evaluated, so another handler gets the command with its expressions untouched.
  int count = 0;
  switch (op) {
    case kSetObjPos: case kSetObjGoal: count = 4; break;
    case kSetObjGoalDir: count = 3; break;
    case kSetObjDir: case kSetObjImg: case kSetObjSpeed: case kSetObjGrav: case kSetObjParam:
    case kSetObjView: case kSetObjZSpd: case kKnockBack: count = 2; break;
    case kSetObjColor: count = 6; break;
    default: return std::nullopt;
  }
  const Args a(command, count);
  // The arguments are already evaluated by now, but without an object nothing else happens: a
  // knock-back on an empty entry plays no sound either.
  CMapObject* o = MapObjectAt(a[0]);
  if (!o) return CommandFlow::Next;  // outside 0-99 or an empty entry
  const bool skipping = EventsBeingSkipped();
  switch (op) {
    case kSetObjPos: o->SetTilePos(a[1], a[2], a[3]); break;
    case kSetObjGoal:
      // A skipped scene puts the object straight on its goal tile instead of letting it walk
      // there.
      if (skipping) {
        o->SetTilePos(a[1], a[2], a[3]);
      } else {
        o->goalX = a[1];
        o->goalY = a[2];
        o->goalZ = a[3];
      }
      break;
    case kSetObjGoalDir:
      if (skipping) {
        int dx, dy;
        DirToDelta(a[1], dx, dy);
        // Goes a[2] tiles along the direction and keeps the level, rounded to the nearest: from
        // tile (10, 5), direction 2 and distance 3 give (13, 5), and z = 24 gives level 2.
        o->SetTilePos(o->GetTileX() + dx * a[2], o->GetTileY() + dy * a[2], Trunc(o->z + 8) / 16);
      } else {
        o->SetGoalByDirection(a[1], a[2]);
      }
      break;
    case kSetObjDir: o->SetDirection(a[1]); break;
    case kSetObjImg: o->LoadImage(a[1]); break;
    case kSetObjColor:
      o->targetColour = Argb(a[1], a[2], a[3], a[4]);
      // Without a positive frame count the colour changes at once and a running fade is cancelled;
      // otherwise the present colour stays and only the target and the count are stored.
      if (a[5] <= 0) {
        o->colour = o->targetColour;
        o->fadeFrames = 0;
      } else {
        o->fadeFrames = a[5];
      }
      break;
    case kSetObjSpeed:
      // Speeds are positive frame counts; a new one below 1 changes nothing.
      if (a[1] > 0) {
        // Rescales the progress so that the same share of the step is done at the new speed: 6 of
        // 16 frames becomes 6 * 8 / 16 = 3 of 8. This needs the old speed, so it comes before the
        // assignment, and the 64-bit product cannot overflow.
        if (o->speed > 0) o->steps = static_cast<int32_t>(static_cast<int64_t>(o->steps) * a[1] / o->speed);
        o->speed = a[1];
      }
      break;
    case kSetObjGrav: o->gravity = a[1]; break;
    // Replaces the whole flag word, so bits missing from the argument are cleared.
    case kSetObjParam: o->flags = a[1]; break;
    case kSetObjView: o->visible = a[1] != 0; break;
    // The script gives tenths: 25 becomes 2.5.
    case kSetObjZSpd: o->vz = a[1] / 10.0; break;
    case kKnockBack:
      if (CPlayerObject* leader = FieldLeader()) leader->KnockBack(o);
      if (a[1] >= 0) PlaySE(a[1]);
      break;
    default: break;
  }
  return CommandFlow::Next;
}

std::optional<CommandFlow> RunMapCommand(EventContext&, EventCommand& command) {
  const bool skipping = EventsBeingSkipped();
  switch (command.Opcode) {
    case kSetCamera: {
      const Args a(command, 3);
      FieldMap.cameraTargetX = a[0];
      FieldMap.cameraTargetY = a[1];
      // The target is set in either case; setting the position too makes the camera arrive at once
      // instead of travelling.
      if (a[2] != 0 || skipping) {
        FieldMap.cameraX = a[0];
        FieldMap.cameraY = a[1];
      }
      return CommandFlow::Next;
    }
    case kSetCameraSpeed:
      FieldMap.cameraSpeed = EvalScriptExpression(&command.Args[0]) / 10.0;
      return CommandFlow::Next;
    case kGetMapChip: {
      int32_t own = 0;
      // A result pointing at own means there is no script variable to write to. The coordinates
      // are still evaluated, and a cell outside the grid leaves the variable as it was.
      int32_t* dest = EvalScriptVariable(&command.Args[0], &own);  // its index first
      const int32_t x = EvalScriptExpression(&command.Args[1]);
      const int32_t y = EvalScriptExpression(&command.Args[2]);
      const int32_t z = EvalScriptExpression(&command.Args[3]);
      if (dest != &own && InMapGrid(x, y, z)) *dest = FieldMap.At(x, y, z);
      return CommandFlow::Next;
    }
    case kSetMapChip: {
      const Args a(command, 4);
      // At does not check its indices, so the grid test has to come first. The chip number itself
      // is stored unchecked.
      if (InMapGrid(a[1], a[2], a[3])) FieldMap.At(a[1], a[2], a[3]) = a[0];
      return CommandFlow::Next;
    }
    case kChangeAllChip: {
      const Args a(command, 2);
      // Covers x and y 0-98 and levels 1-30, so levels 0 and 31 keep their chips. Each cell is
      // visited once, so a replaced chip is not replaced again.
      for (int x = 0; x < kMapTiles - 1; ++x)
        for (int y = 0; y < kMapTiles - 1; ++y)
          for (int z = 1; z < kMapLevels - 1; ++z)
            if (FieldMap.At(x, y, z) == a[0]) FieldMap.At(x, y, z) = a[1];
      return CommandFlow::Next;
    }
    case kMapColor: {
      const Args a(command, 4);
      // DrawField lays the tint over the map only when its alpha byte is not 0, so a first
      // argument of 0 turns it off.
      FieldMap.tint = Argb(a[0], a[1], a[2], a[3]);
      return CommandFlow::Next;
    }
    case kBGColor: {
      const int32_t n = EvalScriptExpression(&command.Args[0]);
      FieldMap.bgColor = n;
      // Numbers 0-7 are gradients and need no texture; every number from 8 up loads the same
      // picture.
      if (n >= 8) LoadTextureAsync(FieldMap.background, "data\\battlefield\\fieldbg", 0);
      return CommandFlow::Next;
    }
    case kPlayWave: {
      const int32_t n = EvalScriptExpression(&command.Args[0]);
      if (!skipping && n >= 0) PlaySE(n);
      return CommandFlow::Next;
    }
    case kPlayBGM: {
      const int32_t n = EvalScriptExpression(&command.Args[0]);
      if (n < 0 || n >= 64) return CommandFlow::Next;  // no such entry
      const int m = EventBGMTable[n];
      if (m < 0) return CommandFlow::Next;
      // Marked before the comparison below, so music that is already current counts as heard too.
      if (m < 32) GlobalSettings.BGMHeard[m] = 1;
      // Keeps the same music from being faded out and restarted, as when argument 11 follows
      // argument 3.
      if (m == GameState.FieldBGM) return CommandFlow::Next;
      GameState.FieldBGM = m;
      if (!skipping) {
        // Nothing is started here: the new number waits in FieldBGM while the fade and the
        // countdown both get 10.
        FadeOutBGM(10);
        BGMRestartCountdown = 10;
      }
      return CommandFlow::Next;
    }
    case kSetFade: {
      const Args a(command, 2);
      // The script's two arguments go to SetBGMVolume in reverse order.
      if (!skipping) SetBGMVolume(a[1], a[0]);
      return CommandFlow::Next;
    }
    case kSetFadeOut: {
      const int32_t frames = EvalScriptExpression(&command.Args[0]);
      // Recorded even when skipping, so a later PlayBGM with the former music counts as a change,
      // while one that maps to 0 does not.
      GameState.FieldBGM = 0;
      if (!skipping) FadeOutBGM(frames);
      return CommandFlow::Next;
    }
    default: return std::nullopt;
  }
}
