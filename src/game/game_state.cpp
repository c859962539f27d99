/*
 * Puts the game's record into its starting state and stores battle menu cursors. NewGame clears
 * and refills the whole run; StartAtFirstDestination then places the first chapter's party and
 * requests its map. That order matters, since NewGame resets the party slots, the current month
 * and the difficulty that the second step reads. SetBattleCursor finds its place through
 * GetBattleCursorRef.
 */
#include "game/game_state.h"

#include <algorithm>

#include "database/month_data.h"
#include "game/game_frame.h"
#include "game/party_members.h"
#include "game/scene_service.h"
#include "game/shop_stock.h"

GameStateRecord GameState;

void NewGame(GameStateRecord& s) {
  std::fill(std::begin(s.Flag), std::end(s.Flag), 0);
  std::fill(std::begin(s.Box), std::end(s.Box), 0);
  std::fill(std::begin(s.Joined), std::end(s.Joined), 0);
  std::fill(std::begin(s.EggFriend), std::end(s.EggFriend), 0);
  std::fill(std::begin(s.PartySlots), std::end(s.PartySlots), -1);

  std::fill(std::begin(s.MarketStock), std::end(s.MarketStock), 0);
  std::fill(std::begin(s.ItemStock), std::end(s.ItemStock), 0);
  std::fill(std::begin(s.FarmPlanted), std::end(s.FarmPlanted), 0);
  std::fill(std::begin(s.ShopNewGoods), std::end(s.ShopNewGoods), 0);
  std::fill(std::begin(s.MarketNew), std::end(s.MarketNew), 0);
  std::fill(std::begin(s.ShopOK), std::end(s.ShopOK), 0);

  s.PlayTime = 0;
  s.EnemyInfoRevealed = 0;

  // Options already set on the title survive a new game; the defaults apply only when none were.
  if (s.TitleOptionsSet == 0) {
    s.SoundEffectsOn = 1;
    s.MusicOn = 1;
    s.BattleCursorMode = 1;
    s.MapAngleLeft = 0;
    s.RemoveSpentProduce = 0;
    s.ReservedOption = 1;
    s.BriskBattle = 1;
    s.DashByDefault = 0;
  }

  s.Shortcut.Map = -1;
  s.CurrentMonth = -1;
  s.Month = 1;
  s.Difficulty = 0;
  s.ProgressFlags = 0;
  s.Money = 300;

  for (int32_t c = 0; c < GameStateRecord::kCharacterCount; ++c) InitMemberFromBase(s, c);
  for (ItemBagEntry& e : s.ItemBag) e = ItemBagEntry{};

  // Replaces the -1 fill from above: character 0 goes into slot 0, character 1 into slot 1 and so
  // on, each marked as joined.
  for (int32_t slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    s.PartySlots[slot] = slot;
    s.Joined[slot] = 1;
  }

  // These starting goods must follow the fills above, which would zero them.
  s.MarketStock[288] = 256;
  s.MarketStock[301] = 1;
  s.FarmPlanted[0] = 30;
  s.ItemStock[288] = 2;
  s.ShopOK[1] = 1;
  s.ShopOK[2] = 1;
  s.StorehouseReachable = 0;

  for (int32_t slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    s.FormationColumn[slot] = kNewGameFormationColumn[slot];
    s.FormationRow[slot] = kNewGameFormationRow[slot];
  }

  RollShopStock(s);

  // Runs after every member has been built from the base data, so that it works on the new values.
  for (int32_t c = 0; c < GameStateRecord::kCharacterCount; ++c) RestoreMember(s, c);
  std::fill(std::begin(s.SpentProduce), std::end(s.SpentProduce), 0);
}

void StartAtFirstDestination() {
  const CMonthData& first = DestinationTable[0];
  RequestMapChange(SceneChangeFade, first.StartMap, first.StartX, first.StartY, first.StartZ, 0);
  GameState.StorehouseReachable = 0;
  for (int32_t slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    int32_t member = first.ChapterParty[slot];
    // An odd difficulty swaps characters 0 and 1: a party of 0, 1, 2, 3 becomes 1, 0, 2, 3. The
    // negative slot marks pass through unchanged.
    if (GameState.Difficulty & 1) {
      if (member == 0) {
        member = 1;
      } else if (member == 1) {
        member = 0;
      }
    }
    GameState.PartySlots[slot] = member;
  }
  GameState.CurrentMonth = 0;
  // The first chapter counts as shown, as on the program's first new game
  // (the record starts zeroed): a mended fault, where the chapter an earlier
  // game of the session left behind opened the month start on the first map.
  GameState.PreviousMonth = 0;
  SetPointerCursorTarget(640, 480);
}

int32_t* GetBattleCursorRef(int32_t (&record)[GameStateRecord::kCursorInts], uint32_t code) {
  const uint32_t key = code & ~0xFFu;
  const uint32_t member = (key >> 8) & 0xFF;
  // Accepts only codes with 0x80 in the top byte and zero in the next; the low byte is ignored.
  // 0x80000702 gives member 7 and so int 8, one further on because int 7 is skipped. Members above
  // 9 give null.
  if (key != (0x80000000u | member << 8)) return nullptr;
  if (member <= 6) return &record[member];
  if (member <= 9) return &record[member + 1];  // int 7 is never addressed
  return nullptr;
}

void SetBattleCursor(uint32_t code,
                     int32_t (&records)[GameStateRecord::kCharacterCount][GameStateRecord::kCursorInts],
                     int32_t value) {
  // Codes without the top bit hold no cursor and are ignored. The low byte picks the character's
  // record and the next byte the int in it: 0x80000203 stores into int 2 of character 3.
  if ((code & 0x80000000u) == 0) return;
  const uint32_t character = code & 0xFF;
  // The game indexes the array unchecked; a character id past 14 stores nothing.
  if (character >= static_cast<uint32_t>(GameStateRecord::kCharacterCount)) return;
  int32_t* ref = GetBattleCursorRef(records[character], code);
  if (ref != nullptr) *ref = value;
}
