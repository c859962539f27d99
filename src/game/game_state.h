#pragma once
// GameState: the one record of the running game. Every subsystem reads and
// writes it directly; the save slots store most of it. Nothing in it is
// allocated. ItemId 416 stands for no item throughout.

#include <cstdint>

#include "database/character_data.h"

struct BestiaryRow {
  static constexpr int32_t kFlagCount = 135;
  int32_t DefeatCount = 0;
  uint8_t Flags[kFlagCount] = {};  // one per piece of enemy information revealed
};

struct ItemBagEntry {
  int32_t Item = 416;
  int32_t Count = 0;
};

struct ShortcutRecord {
  int32_t Map = -1;  // -1: none
  int32_t X = 0, Y = 0, Z = 0, Dir = 0;
  int32_t Music = 0;
};

struct GameStateRecord {
  static constexpr int32_t kCharacterCount = 15;
  static constexpr int32_t kPartySlotCount = 19;
  static constexpr int32_t kActiveSlotCount = 4;
  static constexpr int32_t kItemCount = 416;  // ItemIds 0-415
  static constexpr int32_t kBagSize = 10;
  static constexpr int32_t kFleaGoodsCount = 8;
  static constexpr int32_t kCropCount = 32;
  static constexpr int32_t kBestiaryRows = 128;
  static constexpr int32_t kCursorInts = 11;

  // Per character id: the battle menus' remembered cursors (ints 0-8 saved).
  int32_t BattleCursorMemory[kCharacterCount][kCursorInts] = {};
  BestiaryRow BestiaryTable[kBestiaryRows];  // row = enemy id - 100
  uint8_t EnemyInfoRevealed = 0;             // not saved
  uint8_t TitleOptionsSet = 0;               // NewGame keeps the options while set

  // The per-save options.
  uint8_t SoundEffectsOn = 0;
  uint8_t MusicOn = 0;
  int32_t BattleCursorMode = 0;  // 0 nothing, 1 first command menu only, 2 every menu
  uint8_t MapAngleLeft = 0;
  uint8_t RemoveSpentProduce = 0;
  uint8_t ReservedOption = 0;  // saved and loaded, read by nothing
  uint8_t BriskBattle = 0;
  uint8_t DashByDefault = 0;

  int32_t CurrentBGM = 0;  // the music last started or asked for; 0 after FadeOutBGM
  int32_t FieldBGM = 0;
  int32_t PlayTime = 0;  // frames played, one per UpdateGame
  int32_t Difficulty = 0;  // 0 Normal, 1 Hard
  int32_t ProgressFlags = 0;  // bit 0 ending seen on Normal, bit 1 on Hard
  int32_t Month = 0;          // the highest month reached, 1-12
  int32_t CurrentMonth = 0;   // DestinationTable row of the chapter in progress; -1 none
  int32_t PreviousMonth = 0;
  int32_t Flag[128] = {};
  uint8_t Box[512] = {};

  CPlayerData Characters[kCharacterCount];  // index = character id

  uint8_t Joined[kCharacterCount] = {};
  uint8_t EggFriend[kCharacterCount] = {};  // present only from CurrentMonth 17 on
  int32_t PartySlots[kPartySlotCount] = {};  // 0-3 active, 4-18 reserve; -1 empty
  int32_t FormationColumn[kActiveSlotCount] = {};
  int32_t FormationRow[kActiveSlotCount] = {};
  int32_t Money = 0;

  int32_t MarketStock[kItemCount] = {};
  uint8_t MarketNew[kItemCount] = {};
  int32_t FleaMarketGoods[kFleaGoodsCount] = {};
  uint8_t FleaMarketNew[kFleaGoodsCount] = {};
  int32_t ItemStock[kItemCount] = {};  // the storehouse, at most 99 each
  int32_t FarmPlanted[kCropCount] = {};
  int32_t SpentProduce[kCropCount] = {};
  ItemBagEntry ItemBag[kBagSize];
  uint8_t StorehouseReachable = 0;
  ShortcutRecord Shortcut;

  uint8_t ShopNewGoods[5] = {};  // jewel, weapon, armour, general store, flea market
  int32_t ShopOK[6] = {};        // those and the farm: open
};

extern GameStateRecord GameState;

// The battle grid places {column, row} of the four active slots in a new game.
inline constexpr int32_t kNewGameFormationColumn[4] = {1, 1, 2, 2};
inline constexpr int32_t kNewGameFormationRow[4] = {1, 2, 0, 3};

// The game state of a fresh game: every field reset as a new game starts
// (the options only while TitleOptionsSet is 0), the first four characters in
// the active party, 300 money, the first market and storehouse goods, the
// flea market rolled, everyone healed. Leaves the battle cursors, the
// bestiary, TitleOptionsSet, the music numbers, PreviousMonth and the
// shortcut's position and music as they were.
void NewGame(GameStateRecord& state);

// Into the first chapter: the map change to its start, its party in the
// active slots (on Hard characters 0 and 1 trade places), CurrentMonth 0.
void StartAtFirstDestination();

// A remembered battle-menu cursor by its code: bit 31 set, bits 8-15 the
// member number 0-9, bits 0-7 the character id. Members 0-6 are ints 0-6 of
// the record, 7-9 ints 8-10; anything else (bits 16-30 included) is none.
int32_t* GetBattleCursorRef(int32_t (&record)[GameStateRecord::kCursorInts], uint32_t code);
// Stores the value under the code in the record of character code & 0xFF;
// codes without bit 31 do nothing.
void SetBattleCursor(uint32_t code, int32_t (&records)[GameStateRecord::kCharacterCount][GameStateRecord::kCursorInts],
                     int32_t value);
