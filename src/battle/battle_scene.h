#pragma once
// BattleScene: the one static record that holds a whole battle: flags and
// state, the two grids, the tint, the battle images, the fixed pools of all 27
// combatants and CharacterTable over them, the lists of actions, name boards,
// pop-ups and effects, the party status window and the battle menus' root.
//
// CharacterTable 0-3 always point at PartyPool; LoadBattleField points 4-19
// at EnemyPool, 20-22 at PetPool and 23-26 at WallPool, and the set-up may
// reorder 5-19 among themselves. A combatant's CharacterIndex is its place in
// CharacterTable, also kept in its CElement value.
//
// LoadBattleField runs at the start of the battle-in fade, SetupBattle in its
// middle (the shell's battle service calls both).

#include <cstdint>
#include <list>

#include "battle/battle_effect.h"
#include "battle/battle_menus.h"
#include "battle/battle_message.h"
#include "battle/combatant_kinds.h"
#include "field/battle_request.h"
#include "platform/texture_cache.h"
#include "ui/action_name_window.h"
#include "ui/plane_window.h"

class CBattleAction;

inline constexpr int32_t kGridColumns = 9;
inline constexpr int32_t kGridRows = 4;
inline constexpr int32_t kGridCells = kGridColumns * kGridRows;
// Index column * 4 + row; enemies in columns 0-3, the party in 5-8.
using BattleGrid = int32_t[kGridCells];

// CharacterIndex ranges.
inline constexpr int32_t kPartyFirst = 0, kPartyCount = 4;
inline constexpr int32_t kEnemyFirst = 4, kEnemyCount = 16;
inline constexpr int32_t kPetFirst = 20, kPetCount = 3;
inline constexpr int32_t kWallFirst = 23, kWallCount = 4;
inline constexpr int32_t kCombatants = 27;

// BattleFlags bits read by the set-up and the combatants.
namespace BattleFlag {
inline constexpr int32_t FirstStrike = kBattleFirstStrike;
inline constexpr int32_t EscapeSucceeds = 0x4;  // set by the escape item
inline constexpr int32_t EnemyLPx2 = 0x10;
inline constexpr int32_t EnemyLPx3 = 0x200;
inline constexpr int32_t EnemyLPHalf = 0x400;
inline constexpr int32_t EnemyAttackx1_5 = 0x800;
inline constexpr int32_t EnemyAttackx4 = 0x1000000;
inline constexpr int32_t EnemyAttackHalf = 0x400000;
inline constexpr int32_t ScaleSkipsOthers = 0x10000;
inline constexpr int32_t ScaleSkipsLeader = 0x80000;
inline constexpr int32_t ScaleSkipsLarge = 0x20000;
inline constexpr int32_t Music16 = 0x8000;
inline constexpr int32_t Music18 = 0x100000;
inline constexpr int32_t ScrollingBackground = 0x200000;
inline constexpr int32_t KeepFieldMusic = kBattleKeepsFieldMusic;
}  // namespace BattleFlag

// The tint of each FieldMagic value 0-6.
extern const uint32_t FieldTintTable[7];

struct BattleSceneRecord {
  BattleSceneRecord();
  ~BattleSceneRecord();
  BattleSceneRecord(const BattleSceneRecord&) = delete;
  BattleSceneRecord& operator=(const BattleSceneRecord&) = delete;

  int32_t Flags = 0;
  int32_t Round = 0;
  int32_t State = 0;  // written only by SetBattleState
  int32_t FrameCounter = 0;
  int32_t FramesInState = 0;
  int32_t EscapeAttempts = 0;
  int32_t ShakeX = 0, ShakeY = 0;
  BattleGrid AreaGrid = {};
  BattleGrid TerrainGrid = {};
  int32_t TargetLineFrom = -1, TargetLineTo = -1;
  uint32_t TintColour = 0;
  uint32_t TintTarget = 0;
  int32_t TintFrames = -1;
  int32_t FieldMagic = 0;
  TextureHandle FieldImage;
  TextureHandle FieldEffectImage;
  TextureHandle FieldBackgroundImage;
  TextureHandle& ScreenCopy;  // the shell's BattleScreenCopy, made at start-up
  bool CaptureScreen = false;
  CPlayerCharacter PartyPool[kPartyCount];
  CEnemyCharacter EnemyPool[kEnemyCount];
  CPetCharacter PetPool[kPetCount];
  CWallCharacter WallPool[kWallCount];
  CBattleCharacter* CharacterTable[kCombatants] = {};
  std::list<CBattleAction*> ActiveActionList;
  std::list<CBattleActionNameWindow> ActionNameWindowList;
  bool MoveReserved[kPartyCount] = {};
  int32_t ReservedColumn[kPartyCount] = {};
  int32_t ReservedRow[kPartyCount] = {};
  int32_t NextActorDelay = -1;
  int32_t ActorStepPending = 0;
  int32_t ActionSerial = 0;
  CBattleMessage BattleMessageList;
  CBattleEffect FrontEffectList;
  CBattleEffect BackEffectList;
  CPlaneWindow PartyStatusWindow;
  CBattleMenu BattleMenuRoot;

  // Resets the combatants and starts loading the battlefield images and the
  // party's pose sheets.
  void LoadBattleField();
  // Builds the battle from BattleRequest: party, enemies with their levels
  // and cells, empty lists, music, BattleState 0.
  void SetupBattle();
  // Enemy `slot` of `type` on a free block near the type's preferred column;
  // the slots used (1, or 3 for a 2 x 2 enemy), 0 when no block was free
  // within 8 tests or the type is not in the table.
  int32_t PlaceEnemyOnGrid(int32_t slot, int32_t type, int32_t level, int32_t* grid,
                           int32_t flags, int32_t spread);
  // Pet `pet` of the owner on a free block of PetPlacementGrid; 1 placed,
  // 0 not (slot 3 or more, no block in 256 tries, a pet id or owner outside
  // the tables).
  int32_t PlacePetOnGrid(int32_t pet_slot, int32_t pet, int32_t owner, int32_t flags);
};

extern BattleSceneRecord BattleScene;

// Enemy cells taken, 4 columns by 4 rows (column * 4 + row); cleared by the
// set-up and filled by PlaceEnemyOnGrid.
extern int32_t EnemyPlacementGrid[16];
// Filled by the pet-calling action with the taken cells before PlacePetOnGrid.
extern BattleGrid PetPlacementGrid;

// Test seam: the animation counters back to where a new run starts them.
// A battle's set-up leaves them counting on from the battles before, which
// a test that starts the game again in the same process must not see.
void ResetBattleSceneCounters();

// Sets State, zeroes FramesInState and runs the state's entry action.
void SetBattleState(BattleSceneRecord* scene, int32_t state);
// RevealAllEnemyInfo from the party members who can act and have ability 291.
void CheckOpeningPassive(BattleSceneRecord* scene);

// The enemy level of the chapter in progress for the difficulty: the
// chapter's Normal or Hard level on difficulty 0 or 1, 60 on any other.
int32_t BattleBaseLevel();
