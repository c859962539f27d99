/*
 * Moves the field enemies: they watch the leader, chase or patrol, and ask for a battle on
 * contact. The two Create functions put an enemy in an object slot; Update then moves it through
 * CMapObject and runs its search policy, which sets the goal for later updates. Contact, found in
 * Touch or Update, fires the encounter trigger and starts coolDown, which holds the enemy still,
 * makes it blink and keeps it from firing again. StartEncounter copies the enemy's own fields into
 * the shared BattleRequest.
 */
#include "field/enemy_object.h"

#include <cstdlib>

#include "database/enemy_party.h"
#include "database/enemy_type.h"
#include "field/battle_request.h"
#include "field/field_event_service.h"
#include "field/field_trunc.h"
#include "game/game_state.h"
#include "game/party_helpers.h"
#include "platform/random.h"

namespace {

// The remainder of a negative number is negative in C++, hence the second step: -1 gives 3, and 5
// gives 1.
int Wrap(int dir) { return ((dir % 4) + 4) % 4; }
bool PartyHas(int ability) { return HasPartyAbility(GameState, ability, false); }
bool EveryEighthFrame() { return GameState.PlayTime % 8 == 0; }
// The party slips past a searching enemy (one roll of `n`).
bool Hidden(int n) { return PartyHas(kAbilityHidden) && Random(n) != 0; }

// Empties slot n before filling it, so callers check their arguments first. With the ability the
// speed value grows by half, rounded down: 5 becomes 7.
CEnemyObject* MakeEnemy(int n, int x, int y, int z, int dir, int speed, int wander, int image,
                        int gravity) {
  DeleteMapObject(n);
  auto* enemy = new CEnemyObject;
  if (PartyHas(kAbilityEnemySlower)) speed = speed * 3 / 2;
  enemy->Init(n, x, y, z, dir, speed, wander, image, true, gravity, 1);
  enemy->homeX = x;
  enemy->homeY = y;
  MapObjectTable[n] = enemy;
  return enemy;
}

}  // namespace

// Levels are 16 units high and change halfway: z 7 is level 0, z 8 is level 1.
int CEnemyObject::Level() const { return Trunc(z + 8) / 16; }

void CEnemyObject::SetGoal(int gx, int gy, int gz) {
  goalX = gx;
  goalY = gy;
  goalZ = gz;
}

void CEnemyObject::StartEncounter(int32_t levelBonus, int32_t firstStrike) {
  // No party row: the leader, level and count below describe the battle. The request must be
  // complete before BeginBattle, which reads its flags to decide about the music.
  BattleRequest.Party = -1;
  BattleRequest.Leader = leader;
  BattleRequest.Level = level / 4 * 4;  // truncated toward zero: -5 fights at -4
  BattleRequest.Count = count;
  BattleRequest.Field = field;
  BattleRequest.Flags = battleFlags;
  if (GameState.CurrentMonth == 14) BattleRequest.Flags |= kBattleKeepsFieldMusic;
  BattleRequest.LevelBonus = levelBonus;
  BeginBattle(firstStrike);
}

void CEnemyObject::Draw(int scrollX, int scrollY) {
  // Hidden for four of every eight counts: drawn at 12, not drawn at 11.
  if (coolDown > 0 && coolDown % 8 < 4) return;  // blinking
  CMapObject::Draw(scrollX, scrollY);
}

int CEnemyObject::Touch(CMapObject& other, bool moving, int tz) {
  const bool isLeader = other.id == 0;
  // A stepping enemy meets the leader where it stands, not where it heads.
  if (isLeader && steps > 0 && coolDown <= 0) moving = false;
  const int r = CMapObject::Touch(other, moving, tz);
  // Only a leader that has finished its step can set off the battle here; other contacts keep the
  // base result.
  if (r == 0 || !isLeader || other.steps > 0) return r;
  if (coolDown <= 0) {
    FireTrigger(kTriggerEncountType, id, -1);
    coolDown = kEnemyCoolDown;
    return 2;
  }
  const int leaderLevel = Trunc(other.z + 8) / 16;
  // While the enemy cools down, a party with this ability walks through it if their levels differ
  // by at most one.
  if (PartyHas(kAbilityPassEnemies) && std::abs(leaderLevel - Level()) <= 1) return 0;
  return 2;
}

int CEnemyObject::Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) {
  // The goal is cleared before the base update, so that a cooling enemy does not walk on, and
  // again after it.
  if (coolDown > 0) SetGoalByDirection(0, 0);
  const int r = CMapObject::Update(sizeX, sizeY, map, table);
  if (coolDown > 0) {
    // Steps of 4 can carry the count below zero (2 becomes -2), so the tests compare with zero by
    // order, not equality.
    coolDown -= (battleFlags & kBattleFastCoolDown) ? 4 : 1;
    SetGoalByDirection(0, 0);
    return r;
  }
  if (CMapObject* p = table[0]) {
    const int dx = Trunc(p->x) - Trunc(x), dy = Trunc(p->y) - Trunc(y),
              dz = Trunc(p->z) - Trunc(z);
    // A squared distance below 32 counts as contact: 5 units along one axis (25) is enough, 6 (36)
    // is not.
    if (r == 1 || dx * dx + dy * dy + dz * dz < 32) {
      FireTrigger(kTriggerEncountType, id, -1);
      coolDown = kEnemyCoolDown;
    }
  }
  if (carried == 0 && searchPolicy >= 0 && searchPolicy <= 15) RunSearchPolicy(sizeX, sizeY, map, table);
  return r;
}

void CEnemyObject::RunSearchPolicy(int sizeX, int sizeY, const FieldMapRecord& map,
                                   MapObjectList& table) {
  CMapObject* p = table[0];
  if (!p) return;  // every policy watches the leader
  const int ex = GetTileX(), ey = GetTileY(), el = Level();
  const int px = p->GetTileX(), py = p->GetTileY(), pl = Trunc(p->z + 8) / 16;
  const int range = searchRange;
  // The area is a square around home, its border included.
  auto nearHome = [&](int tx, int ty) {
    return std::abs(tx - homeX) <= range && std::abs(ty - homeY) <= range;
  };
  auto stop = [&] {
    SetGoalByDirection(0, 0);
    chasing = 0;
  };

  switch (searchPolicy) {
    case 0:
    case 1:
      if (searchPolicy == 1 && el != pl) break;
      if (EveryEighthFrame()) {
        if (Hidden(8)) {
          // A chasing enemy that loses sight of the party gives up only on a roll of 0, so it may
          // run on for a while.
          if (chasing && Random(4) == 0) stop();
        } else if (nearHome(px, py)) {
          SetGoal(px, py, pl);
          chasing = 1;
        } else if (chasing) {
          stop();
        }
      }
      // Tested on every run, not each eighth, and after the chase, so it replaces a goal toward
      // the leader once the enemy has left its area.
      if (!nearHome(ex, ey)) SetGoalByDirection(direction + 2, 1);  // back toward home
      break;
    case 2:
      // Here the range is measured from the enemy itself, not from its home. It goes one tile
      // along the longer axis; a tie goes to y.
      if (EveryEighthFrame() && !Hidden(8) && std::abs(px - ex) <= range &&
          std::abs(py - ey) <= range) {
        const int dx = px - ex, dy = py - ey;
        int dir;
        if (std::abs(dx) > std::abs(dy)) {
          dir = px > ex ? 0 : 2;
        } else {
          dir = py > ey ? 1 : 3;
        }
        SetGoalByDirection(dir, 1);
      }
      break;
    case 3:
    case 4:
    case 11:
      if (steps <= 0) {
        // Turns one way, the other way or right round, and only when no step is running.
        const int turn = searchPolicy == 3 ? 1 : searchPolicy == 4 ? -1 : 2;
        SetGoalByDirection(direction + turn, 255);
      }
      break;
    case 5:
    case 6:
      // Shadows the leader along one axis: policy 5 copies its x, policy 6 its y.
      if (!Hidden(16)) {
        if (searchPolicy == 5) {
          SetGoal(px, ey, pl);
        } else {
          SetGoal(ex, py, pl);
        }
        direction = Wrap(range);  // the range holds the facing it keeps
      }
      break;
    case 7: {
      if (GameState.PlayTime % 2 != 0) break;
      const int floor = GetGroundHeight(ex, ey, el, map);
      int lower = -1, level_dir = -1;
      for (int i = 0; i < 4; ++i) {
        int dx, dy;
        DirToDelta(direction + i, dx, dy);
        const int nf = GetGroundHeight(ex + dx, ey + dy, el, map);
        // Only a drop of exactly one level counts, and it wins over level ground. The scan starts
        // at the present facing, so straight ahead wins among equals.
        if (lower < 0 && nf == floor - 1) lower = direction + i;
        if (level_dir < 0 && nf == floor) level_dir = direction + i;
      }
      int dx, dy;
      if (lower >= 0) {
        DirToDelta(lower, dx, dy);
        SetGoal(ex + dx, ey + dy, el);
      } else if (level_dir >= 0) {
        // One tile on from where the running step ends (GetTileX counts it).
        DirToDelta(level_dir, dx, dy);
        SetGoal(ex + dx, ey + dy, el);
      }
      break;
    }
    case 8:
    case 9:
    case 10:
      if (std::abs(ex - homeX) < range && std::abs(ey - homeY) < range) {
        if (steps <= 0) SetGoalByDirection(direction, 255);
      } else {
        const int turn = searchPolicy == 8 ? 1 : searchPolicy == 9 ? -1 : 2;
        SetGoalByDirection(direction + turn, 255);
        // The turning point becomes the new home, so the range is the length of each leg. With the
        // old home kept, the enemy would turn again on the next run.
        homeX = ex;
        homeY = ey;
      }
      break;
    case 12:
      Charge(1, sizeX, sizeY, map, table);
      break;
    case 13:
      Charge(3, sizeX, sizeY, map, table);
      break;
    case 14: {
      const int dx = px - ex, dy = py - ey;
      if (steps <= 1 && goalX == ex && goalY == ey && grounded) {
        if (dx * dx <= dy * dy) {
          // Aims as far beyond the leader as the enemy stands before it, so it runs past: from y 2
          // with the leader at 5, the goal is 8.
          SetGoal(ex, 2 * py - ey, el);
        } else {
          SetGoal(2 * px - ex, ey, el);
        }
      } else {
        // Already on its way, the enemy changes course only when it shares a column or row with
        // the leader.
        if (ex == px) SetGoal(ex, 2 * py - ey, el);
        if (ey == py) SetGoal(2 * px - ex, ey, el);
      }
      goalZ = el;
      break;
    }
    case 15:
      // The party's ability 284 does not hide it from these guards: the
      // game's own step for it was always overridden by the range test.
      if (EveryEighthFrame()) {
        if (nearHome(px, py)) {
          SetGoal(px, py, pl);
          chasing = 1;
        } else {
          SetGoal(homeX, homeY, el);
          chasing = 0;
        }
      }
      break;
    default:
      break;
  }
}

// Works in two phases told apart by chasing. On watch it turns by k whenever counter passes
// searchRange and looks along its facing; on seeing the leader it hops, waits eight calls and runs
// straight on.
void CEnemyObject::Charge(int k, int sizeX, int sizeY, const FieldMapRecord& map,
                          MapObjectList& table) {
  ++counter;
  if (chasing) {
    if (counter <= 8) return;  // hops in place before it runs
    // On the ninth call the run has no goal yet and the old one may count as reached, so arrival
    // is tested from the tenth.
    if (counter > 9 && IsAtGoal()) {
      chasing = 0;
      counter = searchRange / 2;
    }
    if (counter > 8) SetGoalByDirection(direction, 255);
    return;
  }
  if (counter > searchRange) {
    direction = Wrap(direction + k);
    counter = 0;
  }
  const int el = Level();
  int dx, dy;
  DirToDelta(direction, dx, dy);
  CMapObject* player = table[0];
  // Follows the line of sight tile by tile until the map's edge, a solid chip one level up or
  // another object blocks it.
  for (int cx = GetTileX() + dx, cy = GetTileY() + dy; cx > 0 && cx < sizeX && cy > 0 && cy < sizeY;
       cx += dx, cy += dy) {
    if (GetChipAttribute(cx, cy, el + 1, map) & ChipSolid) return;
    if (player && player->GetTileX() == cx && player->GetTileY() == cy &&
        std::abs(Trunc(player->z + 8) / 16 - el) <= 2) {
      vz = 4;
      counter = 0;
      chasing = 1;
      return;
    }
    // Starts at 1 because slot 0 is the leader, tested above.
    for (int n = 1; n < kMapObjectCount; ++n) {
      CMapObject* o = table[n];
      if (!o || o == this) continue;
      if (o->GetTileX() == cx && o->GetTileY() == cy && std::abs(Trunc(o->z + 8) / 16 - el) <= 1) {
        return;
      }
    }
  }
}

CEnemyObject* CreateEnemyObject(int n, int x, int y, int z, int dir, int speed, int wander,
                                int policy, int range, int leader, int level, int count,
                                int field, int battleFlags) {
  // Checked before MakeEnemy, which deletes what the slot holds; a refused call leaves that object
  // in place.
  if (n < 0 || n >= kMapObjectCount || leader < 0 || leader >= kEnemyTypes) return nullptr;
  const EnemyTypeData& type = GetEnemyType(leader);
  CEnemyObject* e = MakeEnemy(n, x, y, z, dir, speed, wander, type.FieldImage, type.FieldGravity);
  e->searchPolicy = policy;
  e->searchRange = range;
  e->leader = leader;
  e->level = level;
  e->count = count;
  e->field = field;
  e->battleFlags = battleFlags;
  // Makes the encounter command use StartEncounter, not a party row.
  e->party = -1;
  return e;
}

CEnemyObject* CreateEnemyObjectByParty(int n, int x, int y, int z, int dir, int speed,
                                       int wander, int policy, int range, int party) {
  if (n < 0 || n >= kMapObjectCount) return nullptr;
  const EnemyPartyData* row = GetEnemyParty(party);
  if (!row || row->MemberTypes[0] < 0 || row->MemberTypes[0] >= kEnemyTypes) return nullptr;
  const EnemyTypeData& type = GetEnemyType(row->MemberTypes[0]);
  CEnemyObject* e = MakeEnemy(n, x, y, z, dir, speed, wander, type.FieldImage, type.FieldGravity);
  e->searchPolicy = policy;
  e->searchRange = range;
  e->party = party;
  // The battle reads its flags from the party row; this copy is for Update, which needs the fast
  // cool-down bit. The first member gives the image.
  e->battleFlags = row->Flags;
  return e;
}

// Null too when the slot holds an object that is no enemy.
CEnemyObject* EnemyObjectAt(int n) { return dynamic_cast<CEnemyObject*>(MapObjectAt(n)); }
