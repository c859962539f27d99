#include "field/battle_request.h"

#include "database/enemy_party.h"
#include "game/battle_service.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/sound_helpers.h"

BattleRequestRecord BattleRequest;

void BeginBattle(int32_t first_strike) {
  BattleInFade.Active = true;
  BattleInFade.Counter = 0;
  // The town themes (8, 16) and battles that ask for it keep the field music.
  if (GameState.FieldBGM != 8 && GameState.FieldBGM != 16 &&
      !(BattleRequest.Flags & kBattleKeepsFieldMusic)) {
    PlayBGM(0, false);
  }
  PlaySE(23);
  if (first_strike == 1) BattleRequest.Flags |= kBattleFirstStrike;
  LoadBattleField();
}

void EndBattle(bool escaped) {
  BattleOutFade.Active = true;
  BattleOutFade.Counter = 0;
  BattleOutFade.Escaped = escaped;
  PlayBGM(GameState.FieldBGM, false);
  // The battle may have changed what the members hold; row 0 goes back on.
  for (CPlayerData& member : GameState.Characters) member.EquipRow(0, false);
}

bool StartEncounterByParty(int32_t party, int32_t level_bonus, int32_t first_strike) {
  const EnemyPartyData* row = GetEnemyParty(party);
  if (!row) return false;
  BattleRequest.Party = party;
  BattleRequest.Field = row->Field;
  BattleRequest.Flags = row->Flags;
  BattleRequest.LevelBonus = level_bonus;
  BeginBattle(first_strike);
  return true;
}
