/*
 * Decides whom an action can hit, working on grid cells and CharacterIndex numbers.
 * ResolveLineOfFire is the core: it walks a shot column by column and returns who really takes it,
 * and both the candidate list and the area builder rest on it. Characters acting on their own go
 * through AutoSelectAction, which draws an action, lists its candidates and stores one as Target.
 * Once a Target is set, BuildAttackArea turns it into a percentage grid and CollectTargetsInArea
 * reads the victims back out.
 */
#include "battle/battle_targeting.h"

#include <cmath>

#include "battle/battle_grid.h"
#include "database/action_data.h"
#include "database/character_data.h"
#include "database/status_data.h"
#include "platform/random.h"

namespace {

constexpr int32_t kSkillSteelWall = 343;
constexpr int32_t kSkillTraitor = 382;
// Hides its owner from aimed candidates, but not from areas, and it does not keep the owner from
// intercepting a shot.
constexpr int32_t kSkillCamouflage = 383;
// More restarts than columns cannot happen: each one aims at a nearer column.
constexpr int32_t kMaxRestarts = kGridColumns + 1;

bool IsEnemyIndex(int32_t index) { return index >= kEnemyFirst && index < kEnemyFirst + kEnemyCount; }

// An unknown action has no flags, hence no Contact, and its shot is treated as one that cannot be
// blocked.
uint32_t FlagsOf(int32_t action) {
  const CComSkillData* row = FindActionRow(action);
  return row != nullptr ? row->ActionFlags : 0;
}

// Distance of the point (column, row) from the line row = m * column + b.
double LineDistance(double column, double row, double m, double b) {
  return std::fabs(row - m * column - b) / std::sqrt(m * m + 1);
}

// The column at which a character is met by a shot: enemies at their
// rightmost column, everyone else at their own.
int32_t MeetingColumn(int32_t index, CBattleCharacter* c) {
  // Column is the leftmost column of a large character, so a size 2 enemy at column 1 is met at
  // column 2, the side facing the party.
  return IsEnemyIndex(index) ? c->Column + c->GetCellSize() - 1 : c->Column;
}

enum class Meeting { None, Reached, TakenAtOnce, Intercepted };

}  // namespace

const CComSkillData* FindActionRow(int32_t action) {
  return action >= 0 && action < ActionId::Count ? &ActionTable[action] : nullptr;
}

bool TargetList::Holds(int32_t index) const {
  for (int32_t entry : *this)
    if (TargetIndex(entry) == index) return true;
  return false;
}

// Each entry pairs index and percentage: character 3 on a 70% cell becomes 3 | 70 << 16. For a
// large character the highest percentage among its cells counts.
TargetList CollectTargetsInArea(int32_t actor, const int32_t* area, int32_t main_target,
                                bool standing_only) {
  TargetList list;
  auto block_value = [area](CBattleCharacter* c) {
    return GridBlockMax(c->Column, c->Row, c->GetCellSize(), area);
  };
  if (CBattleCharacter* main = CombatantAt(main_target)) {
    const int32_t v = block_value(main);
    if (main->Present && v > 0 && !StatusLasts(main, StatusId::Mole))
      list.Add(main_target | v << 16);
  }
  // The actor is held back so that it comes last. An actor that is also the main target was added
  // first and is skipped by the loop.
  int32_t actor_entry = -1;
  for (int32_t i = 0; i < kCombatants; ++i) {
    CBattleCharacter* c = BattleScene.CharacterTable[i];
    if (i == main_target || !c->Present) continue;
    if (standing_only && c->HP <= 0) continue;
    if (StatusLasts(c, StatusId::Mole)) continue;
    const int32_t v = block_value(c);
    if (v <= 0) continue;
    if (i == actor) {
      actor_entry = i | v << 16;
    } else {
      list.Add(i | v << 16);
    }
  }
  if (actor_entry >= 0) list.Add(actor_entry);
  return list;
}

// Draws a straight line to the target and looks for someone in the way. An interceptor becomes the
// new target and the line is drawn again, until a line arrives unblocked.
int32_t ResolveLineOfFire(int32_t action, int32_t actor, int32_t target, TargetList* crossed) {
  TargetList own;
  TargetList& passed = crossed != nullptr ? *crossed : own;
  for (int32_t restart = 0; restart <= kMaxRestarts; ++restart) {
    // Emptied on each restart, so only allies on the final line count as crossed.
    passed = TargetList{};
    passed.Add(actor);
    CBattleCharacter* shooter = CombatantAt(actor);
    CBattleCharacter* aimed = CombatantAt(target);
    if (shooter == nullptr || aimed == nullptr) return target;
    if (!(FlagsOf(action) & ActionFlags::Contact)) return target;
    if (shooter->IsEnemySide() == aimed->IsEnemySide() || IsFloating(shooter)) return target;

    const int32_t dir = shooter->Column > aimed->Column ? -1 : 1;
    // Aimed at the near edge of the target's cell, so a shot along a row has
    // a finite slope even between neighbouring columns.
    const double m =
        (shooter->Row - aimed->Row) / (shooter->Column - aimed->Column + dir / 2.0);
    // From column 6, row 1 to column 3, row 3 the slope is -2 / 2.5 = -0.8 and b is 5.8; the line
    // reaches row 3 at column 3.5, the target's near edge.
    const double b = shooter->Row - m * shooter->Column;
    const bool enemy_actor = IsEnemyIndex(actor);

    int32_t intercepted = -1;
    // Ends before the target's own column, so nobody beside the target can intercept. With both in
    // the same column the loop does not run and the target is returned.
    for (int32_t column = shooter->Column;
         column != aimed->Column && column >= 0 && column < kGridColumns && intercepted < 0;
         column += dir) {
      // The other side in this column, then the walls.
      int32_t order[kCombatants];
      // The order decides ties: in one column the first entry close enough takes the shot, even if
      // a later one is nearer to the line.
      int32_t n = 0;
      if (enemy_actor) {
        for (int32_t i = kPartyFirst; i < kPartyFirst + kPartyCount; ++i) order[n++] = i;
        for (int32_t i = kPetFirst; i < kPetFirst + kPetCount; ++i) order[n++] = i;
      } else {
        for (int32_t i = kEnemyFirst; i < kEnemyFirst + kEnemyCount; ++i) order[n++] = i;
      }
      for (int32_t i = kWallFirst; i < kWallFirst + kWallCount; ++i) order[n++] = i;

      for (int32_t k = 0; k < n; ++k) {
        const int32_t i = order[k];
        CBattleCharacter* c = BattleScene.CharacterTable[i];
        if (MeetingColumn(i, c) != column) continue;
        // A large enemy is met at its right column, before the loop would reach its Column.
        if (i == target) return target;
        if (!CanAct(c)) continue;
        // Tested before the distance, so this ability takes the shot from anywhere in the column,
        // and no new line is drawn.
        if (HasPassiveSkill(c, kSkillSteelWall)) return i;
        const int32_t s = c->GetCellSize();
        const double half = (s - 1) / 2.0;
        // The reach grows with size: 0.5625 cells for size 1 and 0.9375 for size 2, measured from
        // the centre of the character.
        if (LineDistance(c->Column + half, c->Row + half, m, b) <= (s + 0.5) * 0.375) {
          intercepted = i;
          break;
        }
      }
      if (intercepted >= 0) break;

      // The actor's own side in this column.
      auto pass_ally = [&](int32_t i) {
        CBattleCharacter* c = BattleScene.CharacterTable[i];
        if (i == actor || MeetingColumn(i, c) != column || !CanAct(c)) return;
        const int32_t s = c->GetCellSize();
        const double half = (s - 1) / 2.0;
        // Allies are crossed within a narrower band, 0.375 cells for size 1, and do not stop the
        // shot.
        if (LineDistance(c->Column + half, c->Row + half, m, b) <= (s + 1) * 0.1875) passed.Add(i);
      };
      if (enemy_actor) {
        for (int32_t i = kEnemyFirst; i < kEnemyFirst + kEnemyCount; ++i) pass_ally(i);
      } else {
        for (int32_t i = kPartyFirst; i < kPartyFirst + kPartyCount; ++i) pass_ally(i);
        for (int32_t i = kPetFirst; i < kPetFirst + kPetCount; ++i) pass_ally(i);
      }
    }
    if (intercepted < 0) return target;
    target = intercepted;  // and the line is drawn again toward it
  }
  return target;
}

// The area is centred on whoever the shot reaches, which may not be the target asked for.
TargetList BuildAttackArea(int32_t target, int32_t action, int32_t actor, int32_t* area) {
  TargetList crossed;
  const int32_t reached = ResolveLineOfFire(action, actor, target, &crossed);
  // Multiplied step by step from 100: 100 x 0.7 x 0.7 is 49, while 0.7
  // squared first would truncate to 48.
  double percent = 100;
  // Starts at 1 because entry 0 is the actor, who does not weaken its own shot.
  for (int32_t k = 1; k < crossed.Count; ++k) percent *= 0.7;
  const CComSkillData* row = FindActionRow(action);
  CBattleCharacter* t = CombatantAt(reached);
  if (t == nullptr || row == nullptr) {
    FillAreaGrid(actor, 0, 0, 1, AreaType::None, area, 0);
    return crossed;
  }
  FillAreaGrid(actor, t->Column, t->Row, t->GetCellSize(), row->AreaType, area,
               static_cast<int32_t>(percent));
  return crossed;
}

TargetList ListActionTargets(int32_t actor, int32_t action, int32_t* reachable) {
  TargetList list;
  if (reachable != nullptr) *reachable = 0;
  CBattleCharacter* acting = CombatantAt(actor);
  const CComSkillData* row = FindActionRow(action);
  if (acting == nullptr || row == nullptr) return list;

  // Applied in this order: Berserk overrides the action's own side and turns on the opponents,
  // then Charm and the ability each flip the result. A charmed owner of the ability therefore ends
  // up where it began.
  bool enemy_side = acting->IsEnemySide();
  if (row->TargetSide != 0) enemy_side = !enemy_side;
  if (StatusLasts(acting, StatusId::Berserk)) enemy_side = !acting->IsEnemySide();
  if (StatusLasts(acting, StatusId::Charm)) enemy_side = !enemy_side;
  if (HasPassiveSkill(acting, kSkillTraitor)) enemy_side = !enemy_side;

  // Holds either the enemies or the party and pets together, so kPartyCount + kPetCount must not
  // exceed kEnemyCount.
  int32_t candidates[kEnemyCount];
  int32_t n = 0;
  if (enemy_side) {
    for (int32_t i = kEnemyFirst; i < kEnemyFirst + kEnemyCount; ++i) candidates[n++] = i;
  } else {
    for (int32_t i = kPartyFirst; i < kPartyFirst + kPartyCount; ++i) candidates[n++] = i;
    for (int32_t i = kPetFirst; i < kPetFirst + kPetCount; ++i) candidates[n++] = i;
  }
  const bool revival = (row->ActionFlags & ActionFlags::AimsAtFallen) != 0;

  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = candidates[k];
    CBattleCharacter* c = BattleScene.CharacterTable[i];
    if (!c->Present || c->Data == nullptr) continue;
    if (revival ? c->HP > 0 : c->HP <= 0) continue;
    if (HasPassiveSkill(c, kSkillCamouflage)) continue;
    // Someone else would take the shot, so this candidate cannot be reached directly.
    if (ResolveLineOfFire(action, actor, i, nullptr) != i) continue;
    list.Add(i);
  }
  if (reachable == nullptr) return list;
  *reachable = list.Count;
  // Adds those left out above because they were hidden or shielded; for a revival this also lets
  // in the standing ones.
  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = candidates[k];
    CBattleCharacter* c = BattleScene.CharacterTable[i];
    // Present in any case: a pool object left from an earlier battle keeps
    // its record but is no candidate, not even for a revival.
    if (!c->Present || c->Data == nullptr || list.Holds(i)) continue;
    if (revival || c->HP > 0) list.Add(i);
  }
  return list;
}

int32_t ChooseRandomTarget(int32_t action, int32_t actor) {
  int32_t reachable = 0;
  const TargetList candidates = ListActionTargets(actor, action, &reachable);
  if (candidates.Count == 0) return -1;
  // The reachable entries come first, so drawing below this count picks among them; with none, any
  // listed candidate will do.
  const int32_t n = reachable > 0 ? reachable : candidates.Count;
  // The actor exists here, since an invalid one would have given an empty list.
  CombatantAt(actor)->Target = candidates[Random(n)];
  return 0;
}

int32_t AutoSelectAction(int32_t actor) {
  CBattleCharacter* acting = CombatantAt(actor);
  if (acting == nullptr || !acting->Present) return -1;
  int32_t usable[CCharacterData::kListCapacity];
  const int32_t n = ListUsableActions(acting, usable);
  if (n <= 0) return -1;
  const int32_t action = usable[Random(n)];
  acting->QueuedAction = action;
  acting->OnActionChosen(action);
  // The result is not checked: without a candidate the action stays queued and Target keeps its
  // earlier value.
  ChooseRandomTarget(action, actor);
  return action;
}

int32_t PickRandomTargetInArea(int32_t action, int32_t actor) {
  CBattleCharacter* acting = CombatantAt(actor);
  if (acting == nullptr) return -1;
  const int32_t t = acting->Target;
  BattleGrid area;
  BuildAttackArea(t, action, actor, area);
  // Uses the stored Target as the main one, even if an interceptor became the centre of the area.
  const TargetList listed = CollectTargetsInArea(actor, area, t, true);
  int32_t first = 0;
  // Only the main target can be listed while fallen, and it is then entry 0. With three entries
  // and a fallen first one, the draw is between the other two.
  if (listed.Count >= 2 && !IsStanding(CombatantAt(TargetIndex(listed[0])))) first = 1;
  const int32_t n = listed.Count - first;
  if (n <= 0) return t;
  return TargetIndex(listed[first + Random(n)]);
}
