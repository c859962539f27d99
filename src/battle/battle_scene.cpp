/*
 * Holds the one battle scene and prepares it for a fight. CharacterTable points into four pools
 * for party, enemies, pets and walls, and the rest of the battle addresses combatants by table
 * index. LoadBattleField restores that table, marks everyone absent and starts the image loads;
 * SetupBattle then reads BattleRequest and GameState, places both sides, numbers the combatants
 * and starts music and opening effects. PlaceEnemyOnGrid and PlacePetOnGrid search for free cells
 * with a random walk over occupancy grids.
 */
#include "battle/battle_scene.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

#include "database/enemy_party.h"
#include "database/enemy_type.h"
#include "database/month_data.h"
#include "database/pet_data.h"
#include "field/map_loading.h"
#include "game/battle_service.h"
#include "game/game_state.h"
#include "game/party_helpers.h"
#include "game/scene_service.h"
#include "game/sound_helpers.h"
#include "platform/random.h"

// Entry 0 has alpha 0 and so tints nothing, which is why SetupBattle starts with it; the others
// share alpha 0x60.
const uint32_t FieldTintTable[7] = {0x00000000, 0x60FF4000, 0x600000FF, 0x6000FF00,
                                    0x60FFFF00, 0x60FF8000, 0x608000FF};

BattleSceneRecord BattleScene;
// Index column * 4 + row, nonzero where a cell is taken. SetupBattle clears it before it draws a
// random group.
int32_t EnemyPlacementGrid[16] = {};
BattleGrid PetPlacementGrid = {};

void ResetBattleSceneCounters() {
  BattleScene.FrameCounter = 0;
  BattleScene.FramesInState = 0;
}

namespace {

constexpr int32_t kHaloAbility = 385;
constexpr int32_t kMaxLevel = 60;

// Also undoes the reordering of the enemy entries that SetupBattle did for the previous battle.
void PointTableAtPools(BattleSceneRecord& scene) {
  for (int32_t i = 0; i < kPartyCount; ++i) scene.CharacterTable[kPartyFirst + i] = &scene.PartyPool[i];
  for (int32_t i = 0; i < kEnemyCount; ++i) scene.CharacterTable[kEnemyFirst + i] = &scene.EnemyPool[i];
  for (int32_t i = 0; i < kPetCount; ++i) scene.CharacterTable[kPetFirst + i] = &scene.PetPool[i];
  for (int32_t i = 0; i < kWallCount; ++i) scene.CharacterTable[kWallFirst + i] = &scene.WallPool[i];
}

// Every cell of the size x size block at (column, row) of a grid `rows`
// cells high is 0.
bool BlockFree(const int32_t* grid, int32_t rows, int32_t column, int32_t row, int32_t size) {
  // There is no bounds test, so callers clamp the block into the grid first. Size 2 at column 1,
  // row 2 of a grid 4 high reads cells 6, 7, 10 and 11.
  for (int32_t c = column; c < column + size; ++c)
    for (int32_t r = row; r < row + size; ++r)
      if (grid[c * rows + r] != 0) return false;
  return true;
}

void TakeBlock(int32_t* grid, int32_t rows, int32_t column, int32_t row, int32_t size) {
  for (int32_t c = column; c < column + size; ++c)
    for (int32_t r = row; r < row + size; ++r) grid[c * rows + r] = 1;
}

// May leave the grid; the placement loops clamp at the start of their next test.
void Step(int32_t& column, int32_t& row) {
  switch (Random(4)) {
    case 0: ++column; break;
    case 1: --column; break;
    case 2: ++row; break;
    default: --row; break;
  }
}

// Levels and bonuses come from event files and saves: a sum past the int
// range is held at its end, where a wrapped one would give level-0 enemies.
int32_t SaturatedSum(int32_t a, int32_t b) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT32_MIN, INT32_MAX));
}

}  // namespace

BattleSceneRecord::BattleSceneRecord() : ScreenCopy(BattleScreenCopy) {
  // All 27 from the start, not only party and enemies: a set-up before the
  // first LoadBattleField would otherwise walk null entries.
  PointTableAtPools(*this);
  PartyStatusWindow.Visible = false;
  BattleMenuRoot.List.Visible = false;
}

BattleSceneRecord::~BattleSceneRecord() {
  DeleteMessageList(&BattleMessageList);
  ClearEffectList(&FrontEffectList);
  ClearEffectList(&BackEffectList);
  for (TextureHandle* image : {&FieldImage, &FieldEffectImage, &FieldBackgroundImage}) {
    // The images load asynchronously, so a load still running has to finish before its handle is
    // released.
    image->WaitUntilLoaded();
    image->Release();
  }
}

// Difficulties 0 and 1 follow the current chapter; any other value gives 60 at once. SetupBattle
// adds the request's level bonus on top.
int32_t BattleBaseLevel() {
  if (GameState.Difficulty != 0 && GameState.Difficulty != 1) return kMaxLevel;
  // CurrentMonth is -1 between the end of a chapter and the next one: there
  // is no chapter level then, and row -1 does not exist.
  const CMonthData* chapter = GetDestination(GameState.CurrentMonth);
  return chapter != nullptr ? chapter->GetEnemyLevel() : 0;
}

void BattleSceneRecord::LoadBattleField() {
  PointTableAtPools(*this);
  for (CBattleCharacter* c : CharacterTable) {
    ResetStatusSlots(c);
    // A pool object keeps its data from battle to battle; clearing Present is what takes it out of
    // the loops that test this flag.
    c->Present = false;
  }
  char path[64];
  std::snprintf(path, sizeof path, "data\\battlefield\\field%02d", BattleRequest.Field);
  LoadTextureAsync(FieldImage, path, 0);
  LoadTextureAsync(FieldEffectImage, "data\\battlefield\\fieldeffect", 0xFF008080);
  for (int32_t slot = 0; slot < kPartyCount; ++slot) {
    const int32_t id = GameState.PartySlots[slot];
    if (id >= 0 && id < GameStateRecord::kCharacterCount) PartyPool[slot].LoadImage(id);
  }
}

// The order matters: enemies are placed and sorted before Value is assigned, and the old effects
// are cleared before the halo and first-strike effects go into the same lists.
void BattleSceneRecord::SetupBattle() {
  ClearUnlearnedFreeSpaceSkills(GameState);
  for (auto& record : GameState.BattleCursorMemory) {
    for (uint32_t member : {8u, 9u}) {
      // Forgets the cursors stored under codes 0x80000800 and 0x80000900; -1 means none is
      // remembered.
      if (int32_t* cursor = GetBattleCursorRef(record, 0x80000000u | (member << 8))) *cursor = -1;
    }
  }

  std::fill(std::begin(MoveReserved), std::end(MoveReserved), false);
  std::fill(std::begin(AreaGrid), std::end(AreaGrid), 0);
  std::fill(std::begin(TerrainGrid), std::end(TerrainGrid), 0);
  Flags = BattleRequest.Flags;
  TintFrames = -1;
  FieldMagic = 0;
  TintColour = FieldTintTable[0];
  ShakeX = ShakeY = 0;
  TargetLineFrom = -1;
  EscapeAttempts = 0;
  Round = 0;
  ActiveActionList.clear();  // the actions themselves are not ours to delete
  ActionNameWindowList.clear();
  NextActorDelay = -1;
  ActorStepPending = 0;
  CaptureScreen = false;

  for (int32_t slot = 0; slot < kPartyCount; ++slot) {
    // Formation cells come from saves: keep them on the party's half.
    const int32_t column = std::clamp(GameState.FormationColumn[slot], 0, 3);
    const int32_t row = std::clamp(GameState.FormationRow[slot], 0, 3);
    // Party columns 0 to 3 become grid columns 5 to 8, while random enemies stand in 0 to 3, which
    // leaves column 4 between them.
    CharacterTable[slot]->Setup(GameState.PartySlots[slot], column + 5, row, Flags);
  }

  const int32_t base = SaturatedSum(BattleBaseLevel(), BattleRequest.LevelBonus);
  if (BattleRequest.Party < 0) {
    std::fill(std::begin(EnemyPlacementGrid), std::end(EnemyPlacementGrid), 0);
    int32_t sort_key[kEnemyCount];
    std::fill(std::begin(sort_key), std::end(sort_key), -1);
    // The count comes from event files: at most the 16 enemy slots.
    const int32_t count = std::clamp(BattleRequest.Count, 1, kEnemyCount);
    const int32_t level = SaturatedSum(BattleRequest.Level, base);
    // The leader goes first, while the grid is still empty, and INT_MAX puts its key above any
    // other.
    PlaceEnemyOnGrid(0, BattleRequest.Leader, level, EnemyPlacementGrid, Flags, 2);
    sort_key[0] = INT_MAX;
    int32_t slot = 1;
    // The limit of count * 2 tries ends the loop when the grid is too full or the map has no
    // enemies, so fewer than count may appear.
    for (int32_t tries = 0; tries < count * 2 && slot < count; ++tries) {
      const int32_t kind = MapEnemyCount > 0 ? MapEnemyList[Random(MapEnemyCount)] : -1;
      int32_t used = 0;
      if (slot < 8) {
        used = PlaceEnemyOnGrid(slot, kind, level, EnemyPlacementGrid, Flags, 2);
      } else {
        used = GetEnemyType(kind).CellSize;
      }
      if (used <= 0) continue;
      // A higher key means a column nearer the party, then a smaller row: column 3, row 0 gives
      // 12, column 3, row 2 gives 10, column 1, row 0 gives 4.
      sort_key[slot] = 4 * EnemyPool[slot].Column - EnemyPool[slot].Row;
      // A large enemy uses up 3 slots: one placed in slot 1 makes 4 the next slot, and 2 and 3
      // keep the key -1.
      slot += used;
    }
    // Exchange sort of CharacterTable 5 .. count + 3 by descending key; the
    // leader keeps index 4.
    int32_t keys[kEnemyCount];
    std::copy(std::begin(sort_key), std::end(sort_key), keys);
    for (bool swapped = true; swapped;) {
      swapped = false;
      for (int32_t i = 1; i + 1 < count; ++i) {
        // Equal keys must not be exchanged, or the outer loop would never end.
        if (keys[i] >= keys[i + 1]) continue;
        std::swap(keys[i], keys[i + 1]);
        // Only the pointers move. From here on an enemy's table index can differ from its slot in
        // EnemyPool.
        std::swap(CharacterTable[kEnemyFirst + i], CharacterTable[kEnemyFirst + i + 1]);
        swapped = true;
      }
    }
  } else if (const EnemyPartyData* party = GetEnemyParty(BattleRequest.Party)) {
    for (int32_t j = 0; j < EnemyPartyData::kMaxMembers && party->MemberTypes[j] >= 0; ++j) {
      EnemyPool[j].Setup(SaturatedSum(party->MemberLevels[j], base), party->MemberTypes[j],
                         party->MemberColumns[j], party->MemberRows[j], Flags, j == 0);
    }
  }

  // Has to follow the sort, since Value is the index in the final table order.
  for (int32_t i = 0; i < kCombatants; ++i) CharacterTable[i]->Value = i;
  ActionSerial = 0;

  DeleteMessageList(&BattleMessageList);
  ClearEffectList(&FrontEffectList);
  ClearEffectList(&BackEffectList);

  // Position, home and target are equal, so the window starts at rest in its place.
  PartyStatusWindow.X = PartyStatusWindow.HomeX = PartyStatusWindow.TargetX = 205;
  PartyStatusWindow.Y = PartyStatusWindow.HomeY = PartyStatusWindow.TargetY = 415;
  PartyStatusWindow.Width = 430;
  PartyStatusWindow.Height = 142;
  PartyStatusWindow.Visible = true;
  PartyStatusWindow.OpenState = CPlaneWindow::kOpenedState;

  SetBattleState(this, 0);

  // The first matching flag wins: with KeepFieldMusic set, the other music flags have no effect.
  if (Flags & BattleFlag::KeepFieldMusic) {
    PlayBGM(GameState.FieldBGM, false);
  } else if (Flags & BattleFlag::Music16) {
    PlayBGM(16, false);
  } else if (Flags & (BattleFlag::Music18 | BattleFlag::ScrollingBackground)) {
    PlayBGM(18, false);
  } else {
    PlayBGM(8, false);
  }

  CheckOpeningPassive(this);

  // Only combatants of this battle: a pool object left over from an earlier
  // battle still holds its old record.
  for (int32_t i = 0; i < kCombatants; ++i) {
    CBattleCharacter* c = CharacterTable[i];
    if (!c->Present || c->Data == nullptr || !HasPassiveSkill(c, kHaloAbility)) continue;
    // The parameter carries the table index in its upper 16 bits: i = 4 gives 262144 + 67 =
    // 262211.
    CreateBattleEffect(&BackEffectList, kEffectHalo, 0, 0, 67 + 65536 * i, 0, 0, 0xFFFFFFFF);
  }

  if (Flags & BattleFlag::FirstStrike) {
    for (int32_t i = kEnemyFirst; i < kEnemyFirst + kEnemyCount; ++i) {
      CBattleCharacter* c = CharacterTable[i];
      if (!c->Present) continue;
      const int32_t s = c->GetCellSize();
      // A cell is 64 pixels wide, so this is the middle of the enemy's block moved 320 right and
      // 288 up: size 1 at column 2, row 1 gives (480, -192).
      CreateBattleEffect(&FrontEffectList, kEffectSmallShot, (s + 2 * c->Column + 10) * 32,
                         (s + 2 * c->Row - 9) * 32, 0x44003C00, 49, 0, 0xFFFFFFFF);
    }
  }

  if (Flags & BattleFlag::ScrollingBackground)
    LoadTextureAsync(FieldBackgroundImage, "data\\battlefield\\fieldbg", 0);
}

// Returns how many slots the enemy uses, 3 from size 2 up and otherwise 1, or 0 when the slot or
// type is invalid or no tested block was free. The grid and the pool change only on success.
int32_t BattleSceneRecord::PlaceEnemyOnGrid(int32_t slot, int32_t type, int32_t level,
                                            int32_t* grid, int32_t flags, int32_t spread) {
  if (slot < 0 || slot >= kEnemyCount || !EnemyTypeTable.Contains(type)) return 0;
  const int32_t size = EnemyTypeTable[type].CellSize;
  int32_t column = EnemyTypeTable[type].Column - Random(spread);
  int32_t row = Random(4);
  level = std::clamp(level, 0, kMaxLevel);
  // Eight blocks are tested; the eighth move is drawn but its block is not.
  for (int32_t test = 0; test < 8; ++test) {
    // Keeps the whole block on the 4 x 4 half: size 2 may start in columns and rows 0 to 2.
    column = std::clamp(column, 0, std::max(4 - size, 0));
    row = std::clamp(row, 0, std::max(4 - size, 0));
    if (size <= 0 || BlockFree(grid, 4, column, row, size)) {
      TakeBlock(grid, 4, column, row, size);
      EnemyPool[slot].Setup(level, type, column, row, flags, slot == 0);
      return size >= 2 ? 3 : 1;
    }
    Step(column, row);
  }
  return 0;
}

// Returns 1 once the pet stands, else 0. The owner must have a record, because the pet's Setup is
// given it. The walk gets 256 tests here against 8 for an enemy.
int32_t BattleSceneRecord::PlacePetOnGrid(int32_t pet_slot, int32_t pet, int32_t owner,
                                          int32_t flags) {
  if (pet_slot < 0 || pet_slot >= kPetCount) return 0;
  const CPetData* row_data = GetPet(pet);
  if (row_data == nullptr || owner < 0 || owner >= kCombatants ||
      CharacterTable[owner]->Data == nullptr)
    return 0;
  const int32_t size = std::max(row_data->CellSize, 1);
  int32_t column = row_data->Column + 4 + Random(1);
  int32_t row = Random(4);
  for (int32_t test = 0; test < 256; ++test) {
    if (column < 5) column = 5;
    // Past the right edge the walk resumes one column short of the last fit: at size 1, column 9
    // becomes 7, not 8.
    if (column > 9 - size) column = 8 - size;
    row = std::clamp(row, 0, std::max(4 - size, 0));
    if (BlockFree(PetPlacementGrid, kGridRows, column, row, size)) {
      TakeBlock(PetPlacementGrid, kGridRows, column, row, size);
      PetPool[pet_slot].Setup(pet, CharacterTable[owner]->Data, column, row, flags);
      return 1;
    }
    Step(column, row);
  }
  return 0;
}

TextureHandle BattleScreenCopy;

// Notes the call before forwarding it, as SetupBattle below does.
void LoadBattleField() {
  NoteSceneCall("LoadBattleField");
  BattleScene.LoadBattleField();
}

void SetupBattle() {
  NoteSceneCall("SetupBattle");
  BattleScene.SetupBattle();
}
