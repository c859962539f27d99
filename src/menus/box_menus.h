#pragma once
// The treasure box menus: the box's first question (CBoxStartMenu: its locks,
// its trap when a member can sense traps, open / look at the items / leave),
// the choice of who opens it (CBoxSelectMenu: who picks the locks, who spends
// keys, who cannot open it) and the opening itself (CBoxOpenMenu: the walk to
// the box, the trap and the experience).

#include <cstdint>

#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"
#include "platform/texture_cache.h"

class CPlayerData;
class TreasureBoxData;

inline constexpr int32_t kBoxLocks = 8;
inline constexpr int32_t kFirstKeyItem = 313;  // lock j opens with item 313 + j

// Box and member parameters travel in one int: box | slot (or flag) << 16.
inline constexpr int32_t kBoxParameterShift = 16;

// The 1-10 star grade of a box's trap (10 for one nobody can disarm).
int32_t GetTrapDisarmGrade(const TreasureBoxData& box);

// The member's power against a trap tested on stat 0-6 (7: none, power 0):
// doubled by the trap-disarming ability, 1 for a clumsy member whatever else.
int32_t TrapDisarmPower(CPlayerData& member, int32_t tested_stat);

class CBoxStartMenu : public CMenuData {
 public:
  enum Command : int32_t { kOpen = 0, kLookAtItems = 1, kLeave = 2 };

  explicit CBoxStartMenu(int32_t box);

  bool Update() override;
  void Draw() override;
  void OnResume() override;
  void Close() override;

  int32_t Box = 0;
  bool TrapShown = false;
  int32_t InfoX = 0;
  CListWindow CommandList;
  CPlaneWindow InfoWindow;

 private:
  void DrawTrap(int32_t y);
};

class CBoxSelectMenu : public CMenuData {
 public:
  // 0 opens every lock alone, 1 spends keys the party has, 2 lacks a key.
  enum LockStates : int32_t { kPicksLocks = 0, kSpendsKeys = 1, kKeyMissing = 2 };

  // box | 1 << 16 when the trap is shown.
  explicit CBoxSelectMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  int32_t Box = 0;
  bool TrapShown = false;
  int32_t Cursor = 0;
  int32_t KeyCount[kBoxLocks] = {};
  bool NeedsKey[4][kBoxLocks] = {};
  int32_t LockState[4] = {};
  CPlaneWindow LockWindow;
};

class CBoxOpenMenu : public CMenuData {
 public:
  // box | opener slot << 16.
  explicit CBoxOpenMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  int32_t Frame = 0;
  int32_t Box = 0;
  int32_t OpenerSlot = 0;
  bool TrapTriggered = false;
  bool Done = false;
  double Exp = 0;
  int32_t LevelUpTimer = 0;
  int32_t ActorX = 0;
  int32_t ActorY = 90;
  int32_t BoxX = 240;
  int32_t BoxY = 80;
  int32_t ActorPose = 0;
  // Per trap: the arrow's, jaws' or beetle's x, a percent or a divisor (A);
  // the arrow's damage or the beetle's y (B).
  int32_t TrapA = 0;
  int32_t TrapB = 0;
  CPlaneWindow Window;
  TextureHandle BoxTexture;
  TextureHandle ActorTexture;
  TextureHandle TrapTexture;

 private:
  CPlayerData* Opener();
  int32_t TrapKind() const;
  void SetUpTrap(int32_t kind);
  bool StepTrap(int32_t kind);
  void GiveExperience();
  void Shake();
  void DrawTrap(int32_t kind);
  void DrawActor(uint32_t colour);
  void DrawResult();
};
