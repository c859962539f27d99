/*
 * Runs the battle and map commands of an event and tells the event how to go on. Encount starts
 * the fight, and the after-battle step later reads the escape result that EndBattle left in
 * BattleOutFade.
 */
#include "field/battle_commands.h"

#include "field/battle_request.h"
#include "field/enemy_object.h"
#include "field/player_object.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/party_helpers.h"
#include "game/sound_helpers.h"

BattleCommandFlow RunEncountCommand(int32_t object, int32_t first_strike, int32_t& wait) {
  CEnemyObject* enemy = EnemyObjectAt(object);
  if (!enemy) return BattleCommandFlow::End;
  // A negative party marks an enemy that carries its own leader, level and count; otherwise the
  // party row describes the battle.
  if (enemy->party < 0) {
    enemy->StartEncounter(AddEnemyLevel, first_strike);
  } else if (!StartEncounterByParty(enemy->party, AddEnemyLevel, first_strike)) {
    return BattleCommandFlow::End;
  }
  if (first_strike == 1) PlaySE(17);
  wait = 0;
  return BattleCommandFlow::BlockOnNext;
}

BattleCommandFlow RunAfterBattleCommand(int32_t object) {
  CEnemyObject* enemy = EnemyObjectAt(object);
  if (!enemy) return BattleCommandFlow::End;
  // The enemy must still exist on the escape path, since KnockBack takes it as an argument; only a
  // battle without escape deletes it.
  if (!BattleOutFade.Escaped) {
    DeleteMapObject(object);
  } else if (!HasPartyAbility(GameState, kAbilityNoKnockBack, false)) {
    if (CPlayerObject* leader = FieldLeader()) leader->KnockBack(enemy);
  }
  return BattleCommandFlow::End;
}

BattleCommandFlow RunBattleCommand(int32_t party, int32_t& wait) {
  if (!StartEncounterByParty(party, AddEnemyLevel, 0)) return BattleCommandFlow::Next;
  wait = 0;
  return BattleCommandFlow::BlockOnNext;
}

BattleCommandFlow RunChangeMapCommand(int32_t map, int32_t x, int32_t y, int32_t z, int32_t dir) {
  RequestMapChange(SceneChangeFade, map, x, y, z, dir);
  return BattleCommandFlow::End;
}
