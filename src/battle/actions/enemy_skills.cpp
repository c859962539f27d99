/*
 * Plays the enemies' own skills as frame scripts: each Update yields to a non-zero result of the
 * base class, then acts on the current Frame and returns 1 when done. Most of them hit through
 * ApplyAttackToTargets, whose results line up with the target list, and hand both to Drain or
 * AfflictWhereHit for healing or statuses. Two work on the shared BattleScene instead: one
 * rebuilds the enemy group, the other writes burning cells into the terrain grid. Effects that
 * must last between frames are held in EffectSlots.
 */
#include "battle/actions/enemy_skills.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/damage_rules.h"
#include "battle/status_rules.h"
#include "database/character_data.h"
#include "database/status_data.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

constexpr int32_t kGreatDrain = 419;   // the ability that doubles the bite
constexpr int32_t kIllusionist = 25;   // the enemy type the illusion copies
constexpr int32_t kEnemyHalfCells = 16;  // 4 columns by 4 rows

// The actor heals by what the hit dealt; a drain of nothing shows nothing.
void Drain(CBattleAction* action, const TargetList& list, const int32_t* results) {
  // The results run parallel to the list, one number for each entry. Negative ones are raised to 0
  // before adding, so 30, -1 and 12 give 42. Null results leave the sum at 0, which ends the
  // function below.
  int32_t sum = 0;
  for (int32_t i = 0; results != nullptr && i < list.Count; ++i) sum += std::max(results[i], 0);
  if (sum <= 0) return;
  FlashCharacter(action->Actor, BlendFlatAdditive, 0xFF00FF00);
  // The actor is passed both as the one who heals and as the one healed.
  RecoverHP(action->Actor, action->Actor, sum, action->Serial, false);
}

// Each entry the hit reached (a result of 0 or more) gets the statuses in
// order, at the sure chance of 100.
void AfflictWhereHit(CBattleAction* action, const TargetList& list, const int32_t* results,
                     std::initializer_list<int32_t> statuses) {
  for (int32_t i = 0; results != nullptr && i < list.Count; ++i) {
    if (results[i] < 0) continue;
    for (int32_t status : statuses) InflictStatus(100, action->Actor, TargetIndex(list[i]), status, -1, true);
  }
}

// +1 when the action heads for the party's half on the right, else -1.
int32_t Heading(CBattleCharacter* actor, int32_t actor_index) {
  return actor != nullptr && IsOpposingSide(actor->Target, actor_index) ? 1 : -1;
}

// The blood of a bite: the draw of its shade picks one of eight reds, from
// 0x80 to 0xF0, so that every drop shows.
uint32_t BloodColour(int32_t k) { return (0xFF8u + static_cast<uint32_t>(k % 8)) << 20; }

}  // namespace

// The burst comes in stages: hops up to frame 41, a new pose at 42, 15 frames of flames from 49,
// and the single hit at 64, where the action also ends.
int32_t CAct_146::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame <= 41) {
    Pose(actor, 41, 16);
    // Six hops, at frames 6, 12 and so on up to 36. Setting the upward speed again starts each
    // one.
    if (Frame % 6 == 0 && Frame <= 36 && actor != nullptr) actor->VelZ = 2.7;  // a small hop
  }
  if (Frame == 42) Pose(actor, 45, 16);
  if (Frame >= 49 && Frame <= 63) {
    Pose(actor, 37, 16);
    for (int32_t k = 0; k < 8; ++k) {
      const int32_t vx = (Random(1700) - 850) / 100;
      const int32_t vy = (Random(1200) - 800) / 100;
      CreateBattleEffect(FrontEffects(), kEffectFallParticle, CentreX(actor), CentreY(actor),
                         PackEffectVector(vx, vy), PackPair(10, 32), BlendAdditive, 0xFFFFFFFF);
    }
    if (Frame == 50 || Frame == 55 || Frame == 60) PlaySE(22);
  }
  if (Frame == 64) {
    // The attack is applied while the actor is still present; only then is it taken out of the
    // battle.
    ApplyAttackToTargets(GetTargets(), Actor, 500, 0, AttackType::Spell, Element::Fire, 0, 22, this);
    if (actor != nullptr) actor->Present = false;  // it leaves the battle without falling
    return 1;
  }
  return 0;
}

// One bite at frame 30 supplies both the blood and the healing, so the same results array is read
// twice.
int32_t CAct_147::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) Pose(actor, 36, 8);
  if (Frame == 4) Pose(actor, 44, 12);
  if (Frame == 7) Pose(actor, 40, 40);
  if (Frame == 30) {
    const TargetList list = GetTargets();
    // The passive skill doubles the power of the bite, and with it what Drain can give back.
    const int32_t power = HasPassiveSkill(actor, kGreatDrain) ? 200 : 100;
    const int32_t* results =
        ApplyAttackToTargets(list, Actor, power, 0, AttackType::Melee, Element::None, 0, 25, this);
    for (int32_t i = 0; results != nullptr && i < list.Count; ++i) {
      // A negative result is a miss and draws no blood. A hit for 0 still does.
      if (results[i] < 0) continue;
      CBattleCharacter* t = CombatantAt(TargetIndex(list[i]));
      for (int32_t n = 0; n < 8; ++n) {
        // Separate statements fix the order of the random draws, which C++ would leave open among
        // call arguments. The speeds are whole numbers from -3 to 3, as the division drops the
        // fraction.
        const int32_t ox = -16 + Random(33);
        const int32_t oy = -16 + Random(33);
        const int32_t vx = (-350 + Random(700)) / 100;
        const int32_t vy = (-350 + Random(700)) / 100;
        const uint32_t colour = BloodColour(Random(63));
        CreateBattleEffect(FrontEffects(), kEffectParticle, CentreX(t) + ox, CentreY(t) + oy,
                           PackEffectVector(vx, vy), PackPair(21, 24), BlendNormal, colour);
      }
    }
    Drain(this, list, results);
    ReleaseParticipants();
  }
  return Frame == 55 ? 1 : 0;
}

// Three separate drains, at frames 30, 60 and 90, each hit for half the power of a plain bite and
// each healing the actor by its own result.
int32_t CAct_150::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  // A reference to the slot, so that the effect made at frame 1 is found again on later calls and
  // KillSlot can act on the slot itself.
  CBattleEffect*& root = EffectSlots[0];
  if (Frame == 1) {
    Pose(actor, 24, 100);
    CBattleCharacter* chosen = ChosenTarget(actor);
    root = CreateBattleEffect(FrontEffects(), kEffectAnimation, CentreX(chosen),
                              chosen != nullptr ? GetScreenGroundY(chosen) : 0, 33, 0, BlendNormal, 0xFFFFFFFF);
    PlaySE(12);
  }
  // The cells of the named frames come before the periodic ones.
  int32_t cell = -1;
  // The roots change to cell 5 on each of the three drains. The periodic rule below puts them back
  // to cell 4 ten frames later, at 40, 70 and 100, and frames 102 and 106 then step down through
  // cells 1 and 0.
  switch (Frame) {
    case 5: case 102: cell = 1; break;
    case 9: cell = 4; break;
    case 30: case 60: case 90: cell = 5; break;
    case 106: cell = 0; break;
    default: break;
  }
  if (cell >= 0 && root != nullptr) root->SetParamI(cell, 0);
  // One frame after the third drain; what remains is the roots going down.
  if (Frame == 91) ReleaseParticipants();
  if (Frame % 30 == 10 && Frame <= 100 && root != nullptr) root->SetParamI(4, 0);
  if (Frame == 30 || Frame == 60 || Frame == 90) {
    const TargetList list = GetTargets();
    // The attack is an argument of Drain, so it is carried out in full before the healing starts.
    Drain(this, list,
          ApplyAttackToTargets(list, Actor, 50, 0, AttackType::Melee, Element::Earth, AttackFlag::Ground, 25, this));
  }
  if (Frame == 110) {
    KillSlot(root);
    return 1;
  }
  return 0;
}

// All the work happens in the single frame 30: the table is reset, the leader moved, the copies
// placed and the table sorted. The steps build on one another through grid and keys, so their
// order matters.
int32_t CAct_151::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  if (Frame != 30) return 0;
  // Puts the table back in pool order. The sort at the end swaps table entries and keys by the
  // same index, which works only if entry i is enemy i of the pool at the start.
  for (int32_t i = 0; i < kEnemyCount; ++i) BattleScene.CharacterTable[kEnemyFirst + i] = &BattleScene.EnemyPool[i];
  FlashScreen(32);
  PlaySE(46);
  // Occupied cells of the enemy half, indexed by 4 times the column plus the row. The leader is
  // entered first, so that the copies are placed around it.
  int32_t grid[kEnemyHalfCells] = {};
  int32_t keys[kEnemyHalfCells];
  std::fill(std::begin(keys), std::end(keys), -1);

  // The leader's whole block stays on the enemy half and is taken.
  CEnemyCharacter& leader = BattleScene.EnemyPool[0];
  const int32_t row = Random(4);
  const int32_t column = Random(4);
  // The size is held between 1 and 4, so the limit 4 - size used below lies between 0 and 3.
  const int32_t size = std::clamp(leader.GetCellSize(), 1, 4);
  // Pulls the corner back so that the block fits: with size 2, a drawn column of 3 becomes 2 and
  // the leader covers columns 2 and 3.
  leader.SetCell(std::min(column, 4 - size), std::min(row, 4 - size), 1, true);
  leader.WarpToPixel(64 * leader.Column, 64 * leader.Row, 0);
  // One number that orders by column first and then by row. Column 2, row 3 gives 5 and column 1,
  // row 0 gives 4, so even the last row of a higher column comes before the first row of the next
  // lower one.
  keys[0] = 4 * leader.Column - leader.Row;
  for (int32_t c = leader.Column; c < leader.Column + size && c < 4; ++c)
    for (int32_t w = leader.Row; w < leader.Row + size && w < 4; ++w) grid[4 * c + w] = 1;

  CBattleCharacter* actor = ActorCharacter();
  // Copies take the actor's level, or 0 when the actor or its data is missing.
  const int32_t level = actor != nullptr && actor->Data != nullptr ? actor->Data->Level : 0;
  int32_t g = 1;
  // Two limits: the pool places up to 7, and 16 tries in all. A try that places nobody uses up a
  // try but keeps g, so the same place is tried again and the loop still ends on a crowded grid.
  for (int32_t tries = 0; tries < 16 && g < 8; ++tries) {
    CEnemyCharacter& copy = BattleScene.EnemyPool[g];
    copy.Present = false;
    const int32_t h = BattleScene.PlaceEnemyOnGrid(g, kIllusionist, level, grid, 0, 4);
    if (h <= 0) continue;
    copy.WarpToPixel(64 * copy.Column, 64 * copy.Row, 0);
    keys[g] = 4 * copy.Column - copy.Row;
    // The amount grows with the pool index: a copy in place 3 with a speed of 20 is given 60.
    copy.AddBuff(&copy.Buff[CBattleCharacter::kBuffSpeed], g * GetSPD(&copy));
    // The placement says how many pool places it used, and the next copy starts after them.
    g += h;
  }

  // Higher column first, then lower row; equal keys keep their order.
  CBattleCharacter** order = &BattleScene.CharacterTable[kEnemyFirst];
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int32_t i = 0; i < 7; ++i) {
      // Skipping equal keys also lets the sort end: if they were swapped, every pass would set
      // swapped again.
      if (keys[i + 1] <= keys[i]) continue;
      std::swap(order[i], order[i + 1]);
      // The keys move along with the pointers; otherwise the next comparison would use another
      // enemy's position.
      std::swap(keys[i], keys[i + 1]);
      swapped = true;
    }
  }
  return 1;
}

// One sting at frame 4. Both statuses depend on its result, so a target it missed gets neither.
int32_t CAct_152::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) Pose(actor, 38, 16);
  if (Frame == 4) {
    const TargetList list = GetTargets();
    Pose(actor, 49, 16);
    HitEffectOn(ChosenTarget(actor), 2, SideFlip(actor));
    const int32_t* results =
        ApplyAttackToTargets(list, Actor, 100, 0, AttackType::Melee, Element::None, 0, 19, this);
    AfflictWhereHit(this, list, results, {StatusId::Poison, StatusId::Paralyse});
    ReleaseParticipants();
  }
  if (Frame == 7) Pose(actor, 46, 20);
  return Frame == 35 ? 1 : 0;
}

// The ink does no damage; everything turns on whether the Ink status takes hold. The flight time n
// sets both the landing and the end of the action.
int32_t CAct_153::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  int32_t dx = 0, dy = 0;
  // Worked out again each frame: the ink follows a target that moves.
  const int32_t n =
      static_cast<int32_t>(ComputeStepToward(actor != nullptr ? actor->Target : -1, Actor, 20.0, &dx, &dy));
  CBattleEffect*& ink = EffectSlots[0];
  if (Frame == 1) {
    PlaySE(25);
    // The step is handed to the effect here and nowhere else. On later frames only n is used.
    ink = CreateBattleEffect(FrontEffects(), kEffectTailMove, CentreX(actor), CentreY(actor), PackEffectVector(dx, dy),
                             46, BlendNormal, 0xFFFFFFFF);
    Pose(actor, 55, 30);
  }
  // Since n is worked out again each frame, the landing frame can shift under the counter: with n
  // + 1 at 16 on frame 15 and at 15 on frame 16, a plain comparison would never match. The moment
  // is therefore kept by a member that lives as long as the action.
  if (lands_.Due(Frame, n + 1)) {
    for (int32_t entry : GetTargets()) {
      const int32_t index = TargetIndex(entry);
      CBattleCharacter* t = CombatantAt(index);
      // A result of 0 means the status did not take: the target hops back and the shot is left
      // flying. Otherwise the shot ends here and splashes.
      if (InflictStatus(100, Actor, index, StatusId::Ink, -1, true) == 0) {
        if (t != nullptr) Knockback(t);
        PlaySE(18);
        continue;
      }
      KillSlot(ink);
      for (int32_t k = 0; k < 16; ++k) {
        const int32_t vx = (Random(1100) - 550) / 100;
        const int32_t vy = (Random(700) - 350) / 100;
        CreateBattleEffect(FrontEffects(), kEffectFallParticle, CentreX(t), CentreY(t), PackEffectVector(vx, vy),
                           PackPair(21, 16), BlendNormal, 0x80000000);
      }
      if (t != nullptr) HitReaction(t, false);
    }
    ink = nullptr;  // a shot nobody took flies off the screen by itself
    ReleaseParticipants();
  }
  return end_.Due(Frame, n + 30) ? 1 : 0;
}

// Like the burning dash, this leaps to column 4 and then runs along a row, but it strikes a column
// every fourth frame and brings no effects of its own.
int32_t CAct_154::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const int32_t o = Heading(actor, Actor);
  if (Frame == 8 && actor != nullptr) {
    CBattleCharacter* chosen = ChosenTarget(actor);
    // Without a target the actor leaps along its own row.
    actor->MoveToCell(4, chosen != nullptr ? chosen->Row : actor->Row, 16, 1, true, false);
  }
  if (Frame == 24) Pose(actor, 40, 32);
  if (Frame == 32 && actor != nullptr)
    actor->MoveToPixel(o == 1 ? 600 : -40, static_cast<int32_t>(actor->Y), 16, false, false);
  if (Frame >= 32 && Frame <= 64 && Frame % 4 == 0) {
    // At frame 40 this is column 6 going right or column 2 going left. Frame - 32 is a multiple of
    // 4 here, so the division is exact in both directions.
    const int32_t column = 4 + o * (Frame - 32) / 4;  // the column it is passing
    const TargetList list = GetTargets();
    ConsumeCharge(this);
    for (int32_t entry : list) {
      CBattleCharacter* t = CombatantAt(TargetIndex(entry));
      if (t == nullptr || t->Column != column) continue;
      // Attacks one combatant directly, so the share held in the entry has to be passed by hand.
      ApplyAttack(Actor, TargetIndex(entry), 180, 0, AttackType::Melee, Element::None, 0, 17, TargetPercent(entry),
                  this);
    }
  }
  return Frame == 64 ? 1 : 0;
}

// Magma is shown for 59 frames, and frame 60 writes the burning ground into the terrain grid. This
// action applies no attack itself; the damage is stored in the cells.
int32_t CAct_156::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const int32_t target = actor != nullptr ? actor->Target : -1;
  BattleGrid area;
  if (Frame == 1) {
    // The area is a local grid of percentages with 0 outside the attack. It does not survive the
    // call, so frame 60 builds it again.
    BuildAttackArea(target, ActionId, Actor, area);
    int32_t made = 0;
    for (int32_t cell = 0; cell < kGridCells && made < kEffectSlots; ++cell) {
      if (area[cell] == 0) continue;
      // Cells are numbered down each column, so the quotient is the column and the remainder the
      // row: column 2, row 1 lies at x 160, y 128. Cells beyond the number of slots get no image
      // but still burn later.
      EffectSlots[made++] = CreateBattleEffect(BackEffects(), kEffectAnimation, 32 + 64 * (cell / kGridRows),
                                               64 + 64 * (cell % kGridRows), 59, 0, BlendNormal, 0xFFFFFFFF);
    }
    ReleaseParticipants();
  }
  if (Frame == 60) {
    BuildAttackArea(target, ActionId, Actor, area);
    const int32_t m = GetMA(actor);
    for (int32_t cell = 0; cell < kGridCells; ++cell) {
      const int32_t p = area[cell];
      if (p == 0) continue;
      // The low 16 bits hold the damage, a percentage of the caster's MA. The cap stops a large
      // value from spilling into the bits above, which tell the kind of ground. An MA of 80 at 50
      // percent gives 40, stored as 0x110028.
      const uint32_t w = static_cast<uint32_t>(std::min(m * p / 100, 65535)) | 0x110000u;
      // The count goes into the top four bits, which hold 15 at most.
      const int32_t rounds = std::min(4 + Random(3), 15);
      uint32_t v = static_cast<uint32_t>(BattleScene.TerrainGrid[cell]);
      // Compares only bits 16 to 27. If they differ, the cell holds something else, and its whole
      // value is replaced.
      if (((v ^ w) & 0x0FFF0000u) != 0) {
        v = w | static_cast<uint32_t>(rounds) << 28;
      } else {
        // A cell that still burns keeps its damage and the longer count.
        if (static_cast<int32_t>(v) < static_cast<int32_t>(w)) v = w;
        // Clears the top four bits before the new count goes in, leaving damage and kind alone. A
        // count of 2 meeting 5 becomes 5; a count of 6 stays.
        if ((static_cast<int32_t>(v) >> 28) < rounds) v = (v & 0x0FFFFFFFu) | static_cast<uint32_t>(rounds) << 28;
      }
      BattleScene.TerrainGrid[cell] = static_cast<int32_t>(v);
    }
    // The slots were filled from the front, so the first empty one ends the run.
    for (CBattleEffect*& square : EffectSlots) {
      if (square == nullptr) break;
      KillSlot(square);
    }
    return 1;
  }
  if (Frame % 6 == 1) PlaySE(22);
  for (CBattleEffect* square : EffectSlots) {
    if (square == nullptr) break;
    // Two pixels right on odd frames and two left on even ones, so the squares shake without
    // drifting away.
    square->x += 4 * (Frame % 2) - 2;  // it trembles
    if (Frame == 15) square->SetParamI(1, 0);
    if (Frame == 30) square->SetParamI(4, 0);
    if (Frame == 45) square->SetParamI(5, 0);
    // The sideways value a sets both the offset and the drift, so the flames fan outward. The
    // upward value b is -6 to -1, and faster flames also start higher.
    const int32_t a = (Random(3000) - 1500) / 100;
    const int32_t b = (Random(500) - 600) / 100;
    const bool bright = Random(3) == 0;
    const int32_t image = bright ? 10 : 49;
    CreateBattleEffect(FrontEffects(), kEffectFallParticle, static_cast<int32_t>(square->x + 32 + 4 * a),
                       static_cast<int32_t>(square->y + 8 * b), PackEffectVector(a / 6, b), PackPair(image, 32),
                       bright ? BlendAdditive : BlendNormal, 0xFFFFFFFF);
  }
  return 0;
}

// The early bolts are for show; damage and paralysis come together at frame 32.
int32_t CAct_157::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  const int32_t o = Heading(ActorCharacter(), Actor);
  if (Frame == 1) SetFieldTint(8, 0xB0000000u);
  // Four bolts, at frames 1, 5, 9 and 13. Heading right they fall at x -30, 170, 370 and 570;
  // heading left, at 670, 470, 270 and 70.
  if (Frame <= 13 && Frame % 4 == 1) {
    PlaySE(30);
    CreateBattleEffect(FrontEffects(), kEffectThunder, 320 + o * (Frame - 8) * 50, -100, 8, 0, BlendAdditive,
                       0xFFFFFF00);
  }
  if (Frame == 32) {
    // Both bolts share one spot, and their additive blending sums to a brighter strike.
    for (int32_t k = 0; k < 2; ++k)
      CreateBattleEffect(FrontEffects(), kEffectThunder, o == 1 ? 480 : 160, -40, 10, 0, BlendAdditive, 0xFFFFFF00);
    CreateBattleEffect(FrontEffects(), kEffectFlash, 0, 0, 32, 0, BlendNormal, 0xFFFFFF80);
    const TargetList list = GetTargets();
    const int32_t* results = ApplyAttackToTargets(list, Actor, 350, 0, AttackType::Spell,
                                                  Element::Fire | Element::Wind, 0, 36, this);
    AfflictWhereHit(this, list, results, {StatusId::Paralyse});
    ReleaseParticipants();
  }
  return Frame == 70 ? 1 : 0;
}

// Spores appear on each frame before 80, the hit comes at 80, and the 32 frames after it let the
// last ones drift out.
int32_t CAct_158::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  const int32_t o = Heading(ActorCharacter(), Actor);
  if (Frame == 1) SetFieldTint(64, 0x80FF80FFu);
  if (Frame == 80) {
    const TargetList list = GetTargets();
    const int32_t* results = ApplyAttackToTargets(list, Actor, 150, 0, AttackType::Spell,
                                                  Element::Ice | Element::Earth, AttackFlag::HalfToLP, 25, this);
    AfflictWhereHit(this, list, results, {StatusId::Poison, StatusId::Rot});
    ReleaseParticipants();
  }
  if (Frame < 80) {
    if (Random(4) == 0) PlaySE(25);  // drawn whether or not sounds play
    for (int32_t k = 0; k < 6; ++k) {
      const int32_t x = Random(600);
      const int32_t y = Random(500);
      const int32_t s = 10 + Random(80);
      // The speed follows the size, so large spores move faster: 0.2 pixels a frame at size 10,
      // about 1.8 at 89. The sign of o carries them toward the target's side.
      CBattleEffect* spore = CreateBattleEffect(FrontEffects(), kEffectStretchFadeMove, x, y,
                                                PackEffectVector(0.02 * s * o, 0), PackPair(64, 64), BlendNormal,
                                                0x40FF00FF);
      if (spore != nullptr) spore->SetParamI(s, s);
    }
  }
  return Frame == 112 ? 1 : 0;
}
