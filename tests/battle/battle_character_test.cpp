// The battle character base: effective stats, status slots and buffs, damage
// and LP, motion and jumps, pose choice and mirroring, turn-order keys and
// cell positions.

#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_character.h"
#include "battle_fixture.h"
#include "database/action_data.h"
#include "database/status_data.h"
#include "support/menu_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/menu_service.h"

namespace {

// Checks the character's rules mostly as tables of cases: fields are written directly, one
// function is called and the result compared. A Fighter supplies the stat record the character
// points to, and HP is bounded by the LP left on that record, MaxLP less Damage. Motion and poses
// that take time are stepped with one Update per frame. Random draws are scripted, so the
// turn-order keys can be compared exactly.
constexpr int32_t kNone = -1;

// A combatant on a record of its own, standing at full HP in column 6 row 1.
struct Fighter {
  // Data is set before Setup, which works out HP from the record. The character points into this
  // object, so a Fighter has to outlive the use of its character, and a copy would leave the
  // character on the first record.
  explicit Fighter(CBattleCharacter* c) : character(c) {
    record.MaxLP = 100;
    record.Attack = record.Defence = record.MagicAttack = record.MagicDefence = 100;
    record.Speed = 100;
    record.CellSize = 1;
    character->Data = &record;
    character->Setup(1, 6, 1, 0);
  }
  void Ability(int32_t skill) { record.AddAbility(skill); }
  CCharacterData record;
  CBattleCharacter* character;
};

// The side decides which way an idle character faces and on which side of another's cell it stops.
class EnemySide : public CBattleCharacter {
 public:
  bool IsEnemySide() override { return true; }
};

class BattleCharacter : public BattleTest {
 protected:
  // ActionTable is shared between tests, so the old flags are saved before they are overwritten.
  // Repeated calls for one action each save the value before them, so the first value returns only
  // if the entries are undone newest first.
  void SetActionFlags(int32_t action, uint32_t flags) {
    const uint32_t saved = ActionTable[action].ActionFlags;
    restore_.push_back([action, saved] { ActionTable[action].ActionFlags = saved; });
    ActionTable[action].ActionFlags = flags;
  }
  // Must stay declared before fighter_: members are built in this order, and the Fighter calls
  // Setup on this character at once.
  CBattleCharacter plain_;
  Fighter fighter_{&plain_};
};

TEST_F(BattleCharacter, StartsAtItsCurrentLP) {
  struct Case {
    int32_t max_lp, damage, hp;
  };
  // HP starts at MaxLP less Damage but never below 1: 100 - 30 gives 70, while 100 - 100 and 100 -
  // 250 both give 1.
  const Case cases[] = {{100, 0, 100}, {100, 30, 70}, {100, 99, 1}, {100, 100, 1}, {100, 250, 1}};
  for (const Case& c : cases) {
    fighter_.record.MaxLP = c.max_lp;
    fighter_.record.Damage = c.damage;
    plain_.Setup(1, 6, 1, 0);
    EXPECT_EQ(plain_.HP, c.hp) << "damage " << c.damage;
  }
  // A value of -1 means no character, so the calls below report that nothing was done.
  plain_.Setup(-1, 6, 1, 0);
  EXPECT_FALSE(plain_.Present);
  EXPECT_FALSE(plain_.AddStatus(StatusId::Poison, 3)) << "an absent character takes nothing";
  EXPECT_EQ(plain_.AddHP(5), 0);
}

TEST_F(BattleCharacter, EffectiveStats) {
  // These values index the array of functions further down, so the two must keep the same order.
  enum Stat { AT, DF, MA, MD, SPD };
  struct Case {
    const char* what;
    Stat stat;
    int32_t base, buff, hp;
    std::vector<int32_t> statuses;
    int32_t ability;
    int32_t value;
  };
  // Ability 385 adds half the base times the share of HP missing: 100 at half HP gains 25, and 200
  // at 1 of 100 HP gains 99. Halving comes after the buff and truncates: 100 + 20 becomes 60, and
  // 101 becomes 50. Limits are applied last, so a speed of 900 + 200 ends at 999.
  const Case cases[] = {
      {"attack and buff", AT, 100, 20, 100, {}, kNone, 120},
      {"385 adds as HP runs out", AT, 100, 0, 50, {}, 385, 125},
      {"385 at full HP adds nothing", MA, 100, 0, 100, {}, 385, 100},
      {"385 at 1 HP", MA, 200, 0, 1, {}, 385, 299},
      {"at least 1", AT, 10, -50, 100, {}, kNone, 1},
      {"at most 9999", MA, 9999, 500, 100, {}, kNone, 9999},
      {"ROT halves defence", DF, 101, 0, 100, {StatusId::Rot}, kNone, 50},
      {"SLEEP halves defence", DF, 100, 20, 100, {StatusId::Sleep}, kNone, 60},
      {"ROT and SLEEP halve it once", DF, 100, 0, 100, {StatusId::Rot, StatusId::Sleep}, kNone, 50},
      {"ROT halves magic defence", MD, 100, 0, 100, {StatusId::Rot}, kNone, 50},
      {"POISON leaves defence", DF, 100, 0, 100, {StatusId::Poison}, kNone, 100},
      {"GRAVITY halves speed", SPD, 100, 0, 100, {StatusId::Gravity}, kNone, 50},
      {"speed at most 999", SPD, 900, 200, 100, {}, kNone, 999},
      {"speed at least 1", SPD, 0, 0, 100, {}, kNone, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new character and record for each case, so that no status or ability carries over.
    CBattleCharacter character;
    Fighter f(&character);
    f.record.Attack = f.record.Defence = f.record.MagicAttack = f.record.MagicDefence =
        f.record.Speed = c.base;
    for (int32_t& buff : character.Buff) buff = c.buff;
    character.HP = c.hp;
    for (int32_t status : c.statuses) character.AddStatus(status, 3);
    if (c.ability != kNone) f.Ability(c.ability);
    int32_t (*get[])(CBattleCharacter*) = {GetAT, GetDF, GetMA, GetMD, GetSPD};
    EXPECT_EQ(get[c.stat](&character), c.value);
  }
}

TEST_F(BattleCharacter, StatusSlots) {
  CBattleCharacter& c = plain_;
  // Flattens the slots into pairs of id and turns, with -1, -1 for an empty one. In the first
  // check POISON is id 0 with 5 turns and BOOST id 10 with 2.
  auto slots = [&c] {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < CBattleCharacter::kStatusSlots; ++i)
      out.insert(out.end(), {c.StatusIds[i], c.StatusTurns[i]});
    return out;
  };
  EXPECT_TRUE(c.AddStatus(StatusId::Poison, 3));
  EXPECT_TRUE(c.AddStatus(StatusId::Boost, 2));
  EXPECT_TRUE(c.AddStatus(StatusId::Poison, 5)) << "a status present is overwritten in place";
  EXPECT_EQ(slots(), (std::vector<int32_t>{0, 5, 10, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                           -1, -1}));
  EXPECT_FALSE(c.AddStatus(StatusId::Poison, 0)) << "no turns removes it";
  EXPECT_EQ(c.StatusIds[0], StatusId::Boost) << "the later slots move up";
  EXPECT_EQ(GetStatusTurns(&c, StatusId::Poison), -1);

  // BOOST already holds slot 0, so these seven fill the eight slots, with POISON in slot 1 and
  // RAPID in slot 2.
  for (int32_t id : {StatusId::Poison, StatusId::Rapid, StatusId::Seal, StatusId::Guard,
                     StatusId::Ink, StatusId::Double, StatusId::Reflect})
    EXPECT_TRUE(c.AddStatus(id, 4));
  EXPECT_FALSE(c.AddStatus(StatusId::Stun, 1)) << "a ninth distinct status finds no slot";
  EXPECT_TRUE(c.AddStatus(StatusId::Ink, 9)) << "but one present still takes new turns";

  int32_t ids[8], turns[8];
  // The return value is the count, and either output array may be null when it is not wanted.
  EXPECT_EQ(ListStatuses(&c, ids, nullptr), 8);
  // Three of the eight are negative, which leaves five. Unlike removal through AddStatus with no
  // turns, this leaves the other slots where they are. The second call below returns false because
  // it finds nothing to clear.
  EXPECT_TRUE(ClearNegativeStatuses(&c));
  EXPECT_EQ(ListStatuses(&c, ids, turns), 5);
  EXPECT_EQ(c.StatusIds[1], -1) << "emptied in place: POISON's slot stays a hole";
  EXPECT_EQ(c.StatusIds[2], StatusId::Rapid);
  EXPECT_FALSE(ClearNegativeStatuses(&c));
  EXPECT_TRUE(c.AddStatus(StatusId::Stun, 1)) << "the first hole takes a new status";
  EXPECT_EQ(c.StatusIds[1], StatusId::Stun);
  EXPECT_TRUE(ClearPositiveStatuses(&c));
  EXPECT_EQ(ListStatuses(&c, nullptr, nullptr), 1);

  // CHARM lands in slot 0, which BOOST left empty, and that is why its turns are written there
  // next.
  EXPECT_TRUE(c.AddStatus(StatusId::Charm, 2));
  EXPECT_TRUE(c.Charmed);
  c.StatusTurns[0] = 0;  // a slot counted down to 0 holds its status but it no longer lasts
  // Charmed is a stored flag, so a change made directly to the slots does not show in it until it
  // is refreshed.
  RefreshStatusFlags(&c);
  EXPECT_FALSE(c.Charmed);
}

TEST_F(BattleCharacter, DeathClearsStatusesButPhoenix) {
  plain_.AddStatus(StatusId::Phoenix, 1);
  plain_.AddStatus(StatusId::Poison, 3);
  // The single turn PHOENIX had left is raised to 100 as everything else goes.
  OnKilled(&plain_);
  EXPECT_EQ(plain_.HP, 0);
  EXPECT_EQ(plain_.StatusIds[0], StatusId::Phoenix);
  EXPECT_EQ(plain_.StatusTurns[0], 100);
  EXPECT_EQ(ListStatuses(&plain_, nullptr, nullptr), 1);

  CBattleCharacter undead;
  Fighter f(&undead);
  // With ability 365 death also brings UNDEAD for 100 turns. The DEATH status takes the same path
  // as a kill, so POISON is cleared here too.
  f.Ability(365);
  undead.AddStatus(StatusId::Poison, 3);
  EXPECT_TRUE(undead.AddStatus(StatusId::Death, 1)) << "DEATH kills";
  EXPECT_EQ(undead.HP, 0);
  EXPECT_EQ(GetStatusTurns(&undead, StatusId::Undead), 100);
  EXPECT_EQ(GetStatusTurns(&undead, StatusId::Poison), -1);
  undead.AddHP(30);
  EXPECT_EQ(undead.HP, 30);
  EXPECT_EQ(GetStatusTurns(&undead, StatusId::Undead), -1) << "healing ends UNDEAD...";
}

TEST_F(BattleCharacter, Buffs) {
  struct Case {
    int32_t buff, delta, value;
  };
  // Same signs: the larger, or the smaller plus half the larger when that is
  // more, whichever of the two came first.
  const Case cases[] = {
      {0, 100, 100},      {100, 100, 150},    {100, 40, 100},     {40, 100, 100},
      {100, 50, 100},     {100, 60, 110},     {60, 100, 110},     {101, 52, 102},
      {-100, -60, -110},  {-60, -100, -110},  {-100, -40, -100},  {30, 0, 30},
      {100, -40, 60},     {-100, -100, -150}, {0, -30, -30},      {-30, 0, -30},
      {-100, 40, -60},    {9000, 9000, 9999}, {-9000, -9000, -9999},
  };
  // 100 and 60 give 60 + 50 = 110, but 100 and 40 stay at 100 because 40 + 50 is less. 101 and 52
  // give 52 + 50 = 102, the half being truncated. Opposite signs are simply added.
  for (const Case& c : cases) {
    int32_t buff = c.buff;
    // The return value is the change actually made: 60 and 100 return 50, and 9000 and 9000 return
    // 999 because of the limit.
    EXPECT_EQ(plain_.AddBuff(&buff, c.delta), c.value - c.buff) << c.buff << " + " << c.delta;
    EXPECT_EQ(buff, c.value) << c.buff << " + " << c.delta;
  }
  plain_.Buff[0] = 150;
  plain_.Buff[4] = -150;
  // A buff of either sign keeps 70% each round, truncated: 150 becomes 105, then 73. At 90% the 73
  // becomes 65.
  EXPECT_TRUE(OnRoundEnd(&plain_, &BattleScene));
  EXPECT_EQ(plain_.Buff[0], 105);
  EXPECT_EQ(plain_.Buff[4], -105);
  OnRoundEnd(&plain_, &BattleScene);
  EXPECT_EQ(plain_.Buff[0], 73);
  fighter_.Ability(426);
  OnRoundEnd(&plain_, &BattleScene);
  EXPECT_EQ(plain_.Buff[0], 65) << "ability 426 keeps 90%";
}

TEST_F(BattleCharacter, RoundEndUpkeep) {
  plain_.QueuedAction = 5;
  plain_.ActionsThisRound = 2;
  // True comes back when no status or terrain has an effect to play at the end of the round; the
  // cases below each make it false.
  EXPECT_TRUE(OnRoundEnd(&plain_, &BattleScene));
  EXPECT_EQ(plain_.QueuedAction, -1);
  EXPECT_EQ(plain_.ActionsThisRound, 0);
  for (int32_t status : {StatusId::Poison, StatusId::Rot, StatusId::AutoHeal}) {
    plain_.AddStatus(status, 2);
    EXPECT_FALSE(OnRoundEnd(&plain_, &BattleScene)) << status;
    // Removed before the next status is tried, since one left over would make the next result
    // false by itself.
    RemoveStatus(&plain_, status);
  }
  // The grid is indexed by column * 4 + row, so column 6, row 1 is entry 25. It belongs to the
  // shared scene and is set back to 0 below.
  BattleScene.TerrainGrid[6 * 4 + 1] = 0x10000005;
  EXPECT_FALSE(OnRoundEnd(&plain_, &BattleScene)) << "terrain under it";
  BattleScene.TerrainGrid[6 * 4 + 1] = 0;
}

TEST_F(BattleCharacter, TakeDamage) {
  struct Case {
    const char* what;
    int32_t old_damage, hp, damage, flags;
    int32_t result, hp_after, lp_damage;
  };
  // Shares of LP are rounded up: 51 costs 6 as a tenth and 26 as a half. A killing blow costs 11
  // plus a tenth of the 200 LP, or plus half of it with 0x400. Held at 1 HP, the character pays 3,
  // by the HP it lost and not by the 51. The result is 0 for an ordinary hit, negative for a kill
  // or 0x400, and positive for one already fallen. The last row reports 11 although the damage
  // rises only from 195 to 199.
  const Case cases[] = {
      {"a hit: a tenth of it to LP", 0, 200, 51, 0, 0, 149, 6},
      {"flag 0x400: half of it, reported", 0, 200, 51, 0x400, -26, 149, 26},
      {"a killing blow", 0, 30, 51, 0, -31, 0, 11 + 20},
      {"a killing blow with 0x400", 0, 30, 51, 0x400, -(11 + 100), 0, 111},
      {"flag 0x80 leaves 1 HP", 0, 30, 51, 0x80, 0, 1, 3},
      {"a blow on the fallen: LP only", 0, 0, 51, 0, 11, 0, 11},
      {"flag 0x80 does not raise the fallen", 0, 0, 51, 0x80, 11, 0, 11},
      {"no damage", 0, 200, 0, 0, 0, 200, 0},
      {"LP damage stops short of max LP", 195, 5, 51, 0, -11, 0, 199},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBattleCharacter character;
    Fighter f(&character);
    f.record.MaxLP = 200;
    f.record.Damage = c.old_damage;
    character.HP = c.hp;
    EXPECT_EQ(TakeDamage(&character, true, c.damage, c.flags), c.result);
    EXPECT_EQ(character.HP, c.hp_after);
    EXPECT_EQ(f.record.Damage, c.lp_damage);
  }
}

// Ability 403 takes its HP a quarter at a time: a hit that crosses into a
// lower quarter plays sound 43, drops the current LP to the top of that
// quarter, costs 10 HP more and queues action 204.
TEST_F(BattleCharacter, TheLonelyDreamLosesAQuarterAtATime) {
  struct Case {
    const char* what;
    int32_t damage;
    bool crossed;
    int32_t hp_after, lp_damage;
  };
  // A quarter of 200 is 50, so the top quarter ends at 150. A hit of 60 leaves 140, which caps LP
  // at 150 and takes 10 more, giving 130. A hit of 250 is held at 1 in the lowest quarter, whose
  // top is 50, so the LP damage is 150 before the last 10 HP go.
  const Case cases[] = {
      {"within the top quarter", 10, false, 190, 0},
      {"into the third quarter", 60, true, 130, 50},
      {"a blow to 0 is held at 1, then the 10 more fell it", 250, true, 0, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBattleCharacter character;
    Fighter f(&character);
    f.record.MaxLP = 200;
    f.Ability(403);
    character.HP = 200;
    // A marker that must survive unless the crossing replaces it with 204.
    character.QueuedAction = 3;
    SoundEffectLog sounds;
    EXPECT_EQ(TakeDamage(&character, false, c.damage, 0), 0) << "its LP takes no share";
    EXPECT_EQ(character.HP, c.hp_after);
    EXPECT_EQ(f.record.Damage, c.lp_damage);
    EXPECT_EQ(character.QueuedAction, c.crossed ? 204 : 3);
    EXPECT_EQ(sounds.Take(), c.crossed ? std::vector<int32_t>{43} : std::vector<int32_t>{});
  }
}

TEST_F(BattleCharacter, LPDamageRules) {
  struct Case {
    const char* what;
    int32_t ability, old_damage, n;
    int32_t result, damage;
  };
  // The result is the amount after the abilities but before the limits: 90 + 40 stops at 99 and
  // still returns 40, and -20 is returned although the damage stays at 50.
  const Case cases[] = {
      {"plain", kNone, 10, 40, 40, 50},
      {"never to max LP", kNone, 90, 40, 40, 99},
      {"never lowered", kNone, 50, -20, -20, 50},
      {"267 quarters it", 267, 0, 40, 10, 10},
      {"403 ignores it", 403, 0, 40, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBattleCharacter character;
    Fighter f(&character);
    if (c.ability != kNone) f.Ability(c.ability);
    f.record.Damage = c.old_damage;
    // Set to the full 100 so that the rise in LP damage has to pull it down, for instance to 50 in
    // the first case.
    character.HP = 100;
    EXPECT_EQ(character.AddLPDamage(c.n), c.result);
    EXPECT_EQ(f.record.Damage, c.damage);
    EXPECT_LE(character.HP, CurrentLP(&character)) << "HP follows LP down";
  }
  // Healing 50 from a damage of 30 returns the full 50, and the damage stops at 0.
  fighter_.record.Damage = 30;
  EXPECT_EQ(plain_.AddLP(50), 50);
  EXPECT_EQ(fighter_.record.Damage, 0);
}

// A jump of n frames rises and lands as its move ends, at the destination.
// Where effects and pop-ups are placed: the centre rises with the height,
// the ground point does not.
TEST_F(BattleCharacter, ScreenPoints) {
  struct Case {
    int32_t size;
    double x, y, z;
    int32_t cx, cy, gy;
  };
  // The centre lies 32 + 32 * size pixels from the character's position, so 64 for one cell and 96
  // for two. Fractions are dropped after the height is taken off: 64.5 - 10 gives 54.
  const Case cases[] = {
      {1, 384, 64, 0, 64 + 384, 64 + 64, 64 + 64},
      {1, 384.5, 64.5, 10, 64 + 384, 64 + 54, 64 + 64},
      {2, 128, 0, 20, 96 + 128, 96 - 20, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " " << c.z);
    fighter_.record.CellSize = c.size;
    plain_.X = c.x;
    plain_.Y = c.y;
    plain_.Z = c.z;
    EXPECT_EQ(GetScreenCenterX(&plain_), c.cx);
    EXPECT_EQ(GetScreenCenterY(&plain_), c.cy);
    EXPECT_EQ(GetScreenGroundY(&plain_), c.gy);
  }
}

TEST_F(BattleCharacter, JumpLandsWhenItsMoveEnds) {
  for (int32_t frames : {4, 10, 17, 30}) {
    SCOPED_TRACE(frames);
    CBattleCharacter c;
    Fighter f(&c);
    c.Update();
    c.MoveToPixel(64 * 3, 64 * 2, frames, true, false);
    bool rose = false;
    // This loop makes n - 2 updates and the two after it complete the n frames: for 4, two in the
    // air and two to land. Height must not go below 0 on the way, and the rise is collected
    // separately because it need not show in each frame.
    for (int32_t i = 1; i < frames - 1; ++i) {
      c.Update();
      rose = rose || c.Z > 0;
      EXPECT_GE(c.Z, 0);
      EXPECT_TRUE(c.Jumping) << "frame " << i;
    }
    EXPECT_TRUE(rose);
    c.Update();
    c.Update();
    EXPECT_EQ(c.Z, 0);
    EXPECT_FALSE(c.Jumping);
    EXPECT_EQ(c.MoveFrames, 0);
    EXPECT_EQ(c.X, 64 * 3);
    EXPECT_EQ(c.Y, 64 * 2);
    EXPECT_EQ(c.PoseCode, CBattleCharacter::kPoseWeak) << "the landing crouch";
  }
  // A forced pose that runs out on the landing frame gives way to the crouch;
  // one still running keeps its pose.
  struct Landing {
    int32_t pose_frames;
    bool crouches;
  };
  // At height 0.5 the first Update already lands. One pose frame is used up in that same update,
  // so the crouch takes over for 8 frames; with two, one is left and pose 40 stays.
  for (const Landing l : {Landing{1, true}, Landing{2, false}}) {
    SCOPED_TRACE(l.pose_frames);
    CBattleCharacter c;
    Fighter f(&c);
    c.Z = 0.5;
    c.PoseCode = 40;
    c.PoseFrames = l.pose_frames;
    c.Update();
    EXPECT_EQ(c.Z, 0);
    EXPECT_EQ(c.PoseCode, l.crouches ? CBattleCharacter::kPoseWeak : 40);
    EXPECT_EQ(c.PoseFrames, l.crouches ? 8 : 1);
  }
}

TEST_F(BattleCharacter, WalksAndRefusals) {
  plain_.Update();
  // The cell is given as column 8, row 3. The walk ends at x 512 + 42, on the right of it, because
  // the base character is on the party's side.
  plain_.MoveToCell(8, 3, 4, 1, false, false);
  for (int i = 0; i < 4; ++i) plain_.Update();
  EXPECT_EQ(plain_.X, 64 * 8 + 42) << "a walk to another cell stops in front of it";
  EXPECT_EQ(plain_.Y, 64 * 3);
  plain_.ReturnToCell(4, false, false);
  for (int i = 0; i < 4; ++i) plain_.Update();
  EXPECT_EQ(plain_.X, 64 * 6);
  EXPECT_EQ(plain_.Y, 64 * 1);

  // A one-frame step still faces its way.
  plain_.MoveToPixel(64 * 7, 64, 1, false, false);
  EXPECT_EQ(plain_.VelX, 64);
  int32_t column = 0, row = 0;
  bool mirror = false;
  plain_.GetAnimCell(&column, &row, &mirror);
  EXPECT_TRUE(mirror) << "walking right";
  plain_.Update();
  EXPECT_EQ(plain_.X, 64 * 7);

  // Zero HP alone blocks the move, and the last argument overrides that.
  plain_.HP = 0;
  plain_.MoveToPixel(10, 10, 5, false, false);
  EXPECT_EQ(plain_.MoveFrames, 0) << "the fallen do not move";
  plain_.MoveToPixel(10, 10, 5, false, true);
  EXPECT_EQ(plain_.MoveFrames, 5) << "unless forced";
}

TEST_F(BattleCharacter, CellToPixel) {
  struct Case {
    bool enemy;
    int32_t own_size, column, row, size;
    int32_t x, y;
  };
  // A size-2 body aimed at a one-cell target is first centred on it: 64 * 3 - 32 = 160 across and
  // 64 * 2 - 32 = 96 down. Then it is moved clear by 85 pixels, or 42 for size 1, to the right for
  // the party and to the left for enemies.
  const Case cases[] = {
      {false, 1, 6, 1, 1, 64 * 6, 64},           // its own cell
      {false, 2, 6, 1, 2, 64 * 6, 64},           // a size-2 character's own cell
      {false, 2, 3, 2, 1, 32 * 5 + 85, 32 * 3},  // another cell: in front of it
      {true, 2, 3, 2, 1, 32 * 5 - 85, 32 * 3},
      {true, 1, 7, 0, 1, 64 * 7 - 42, 0},
  };
  for (const Case& c : cases) {
    EnemySide enemy;
    CBattleCharacter party;
    CBattleCharacter* character = c.enemy ? static_cast<CBattleCharacter*>(&enemy) : &party;
    Fighter f(character);
    f.record.CellSize = c.own_size;
    character->Column = 6;
    character->Row = 1;
    // Both are passed in as a cell and come back as pixels.
    int32_t x = c.column, y = c.row;
    CellToPixel(character, &x, &y, c.size);
    EXPECT_EQ(x, c.x) << c.column << "," << c.row;
    EXPECT_EQ(y, c.y) << c.column << "," << c.row;
  }
}

// Each line overrides the ones above it; the mirror faces a walk's
// direction, turns a jump away from it, and enemies face right.
TEST_F(BattleCharacter, PosePrecedenceAndMirroring) {
  struct Case {
    const char* what;
    bool enemy;
    std::vector<int32_t> statuses;
    int32_t hp, queued, target, move_frames;
    double vel_x;
    bool jumping;
    int32_t pose_frames, pose_code;
    bool turn_around;
    int32_t code;
    bool mirror;
  };
  // Pose frames of -1 mean no forced pose, while 0 still counts as its last frame. A ready pose
  // needs a target of 0 or more as well as a queued action. The fallen row keeps the mirror of its
  // walk to the right, so pose and facing are decided separately.
  const Case cases[] = {
      {"idle", false, {}, 100, -1, 0, 0, 0, false, -1, 0, false, 0, false},
      {"idle enemy faces right", true, {}, 100, -1, 0, 0, 0, false, -1, 0, false, 0, true},
      {"turned round", true, {}, 100, -1, 0, 0, 0, false, -1, 0, true, 0, false},
      {"ready", false, {}, 100, 3, 4, 0, 0, false, -1, 0, false, 4, false},
      {"ready against party slot 0", true, {}, 100, 3, 0, 0, 0, false, -1, 0, false, 4, true},
      {"a queued action without a target", false, {}, 100, 3, -1, 0, 0, false, -1, 0, false, 0,
       false},
      {"weak", false, {}, 29, -1, 0, 0, 0, false, -1, 0, false, 24, false},
      {"GUARD! over weak", false, {StatusId::Guard}, 29, -1, 0, 0, 0, false, -1, 0, false, 4,
       false},
      {"SLEEP over GUARD!", false, {StatusId::Guard, StatusId::Sleep}, 100, -1, 0, 0, 0, false,
       -1, 0, false, 24, false},
      {"BERSERK", false, {StatusId::Berserk}, 100, -1, 0, 0, 0, false, -1, 0, false, 4, false},
      {"STUN!", false, {StatusId::Stun}, 100, 3, 4, 0, 0, false, -1, 0, false, 24, false},
      {"walking left", false, {}, 100, -1, 0, 5, -3, false, -1, 0, false, 8, false},
      {"walking right", false, {StatusId::Sleep}, 100, -1, 0, 3, 3, false, -1, 0, false, 12,
       true},
      {"jumping left: a hop back", false, {}, 100, -1, 0, 6, -3, true, -1, 0, false, 20, true},
      {"jumping right", false, {}, 100, -1, 0, 4, 3, true, -1, 0, false, 16, false},
      {"fallen", false, {}, 0, 3, 4, 5, 3, false, -1, 0, false, 28, true},
      {"a forced pose over all", false, {StatusId::Stun}, 0, -1, 0, 0, 0, false, 3, 40, false,
       40, false},
      {"a forced pose keeps a jump's mirror off", false, {}, 100, -1, 0, 4, -3, true, 2, 36,
       false, 36, false},
      {"a forced pose on its last frame", false, {}, 100, -1, 0, 0, 0, false, 0, 40, false, 40,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemySide enemy;
    CBattleCharacter party;
    CBattleCharacter* character = c.enemy ? static_cast<CBattleCharacter*>(&enemy) : &party;
    Fighter f(character);
    for (int32_t status : c.statuses) character->AddStatus(status, 2);
    character->HP = c.hp;
    character->QueuedAction = c.queued;
    character->Target = c.target;
    character->MoveFrames = c.move_frames;
    character->VelX = c.vel_x;
    character->Jumping = c.jumping;
    character->PoseFrames = c.pose_frames;
    character->PoseCode = c.pose_code;
    character->TurnAround = c.turn_around;
    int32_t column = -1, row = -1;
    bool mirror = false;
    character->GetAnimCell(&column, &row, &mirror);
    EXPECT_EQ(character->PoseCode, c.code);
    // A pose code holds the sheet cell: 24 is column (24 / 4) % 4 = 2 in row 24 / 16 = 1.
    EXPECT_EQ(column, (c.code / 4) % 4);
    EXPECT_EQ(row, c.code / 16);
    EXPECT_EQ(mirror, c.mirror);
  }

  // Ability 403 shows a 4-frame idle cycle in the row of the quarter of HP lost.
  fighter_.Ability(403);
  plain_.FrameCounter = 45;
  // 40 of 100 HP are gone, which is past one quarter but not two, so the row is 1. The frame
  // counter of 45 gives column 2, and the code is 24. No pose may be forced, or it would hide the
  // cycle.
  plain_.HP = 60;
  plain_.PoseFrames = -1;
  int32_t column = 0, row = 0;
  bool mirror = false;
  plain_.GetAnimCell(&column, &row, &mirror);
  EXPECT_EQ(plain_.PoseCode, 4 * (2 + 4 * 1));
}

TEST_F(BattleCharacter, HitAndKnockbackPoses) {
  plain_.Update();
  HitReaction(&plain_, true);
  EXPECT_EQ(plain_.PoseCode, 32);
  EXPECT_EQ(plain_.PoseFrames, 16);
  EXPECT_EQ(plain_.FlinchFrames, 16);
  // The hit pose still has frames to run, so an ordinary request is refused and only the one with
  // the last argument set replaces it.
  EXPECT_FALSE(SetForcedPose(&plain_, 5, 44, false)) << "a forced pose runs its course";
  EXPECT_TRUE(SetForcedPose(&plain_, 5, 44, true));
  // Knockback takes over even from a forced pose and ends the flinch, so the shake and the hop do
  // not add up.
  Knockback(&plain_);
  EXPECT_EQ(plain_.PoseCode, 16);
  EXPECT_EQ(plain_.KnockbackFrames, 8);
  EXPECT_EQ(plain_.FlinchFrames, 0);

  CBattleCharacter guarded;
  Fighter f(&guarded);
  guarded.Update();
  // The reaction still flashes a guarded character; it is the pose alone that is left out.
  guarded.AddStatus(StatusId::Guard, 1);
  HitReaction(&guarded, true);
  EXPECT_EQ(guarded.PoseFrames, -1) << "GUARD! takes no hit pose";
  EXPECT_TRUE(guarded.Flash);
}

// The hit shake and the hop push the sprite: enemies and the base away to the
// left, party members to the right. The hop's sine takes 3.141592, so its top
// (k = 4) truncates to 19 and 4, not 20 and 5.
TEST_F(BattleCharacter, ShakeAndHop) {
  struct Case {
    bool member;
    int32_t flinch, knockback;
    int32_t dx, dz;
  };
  // The shake moves the sprite by 4 on odd flinch counts and by nothing on even ones. At k = 2 the
  // hop is 20 * 0.707 = 14 across and 5 * 0.707 = 3 up, both truncated.
  const Case cases[] = {
      {false, 3, 0, -4, 0}, {false, 1, 0, -4, 0}, {false, 2, 0, 0, 0}, {false, 0, 4, -19, 4},
      {false, 0, 2, -14, 3}, {true, 3, 0, 4, 0},  {true, 1, 0, 4, 0},  {true, 0, 4, 19, 4},
      {true, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CBattleCharacter* character =
        c.member ? static_cast<CBattleCharacter*>(&BattleScene.PartyPool[0]) : &plain_;
    // The pool's member has to be set up here, whereas the fixture has already done so for the
    // base character.
    if (c.member) character->Setup(GameState.PartySlots[0], 6, 1, 0);
    character->X = 64 * 6;
    character->Y = 64;
    character->Z = 0;
    int32_t x0 = 0, y0 = 0, z0 = 0;
    // Both counters are cleared before the reference position is read, since the characters are
    // reused from case to case and would still carry the last offsets.
    character->FlinchFrames = character->KnockbackFrames = 0;
    character->GetScreenPos(&x0, &y0, &z0);
    character->FlinchFrames = c.flinch;
    character->KnockbackFrames = c.knockback;
    int32_t x = 0, y = 0, z = 0;
    character->GetScreenPos(&x, &y, &z);
    EXPECT_EQ(x - x0, c.dx) << c.member << " " << c.flinch << " " << c.knockback;
    EXPECT_EQ(z - z0, c.dz);
    // Neither movement touches y, which is the character's 64 plus a fixed 32.
    EXPECT_EQ(y, 64 + 32);
  }
}

TEST_F(BattleCharacter, HelpOpensTheBattleStatusMenu) {
  // Clears the recorded calls first, so that the two counted below are this test's own.
  ResetMenusForTest();
  plain_.Value = 5;
  plain_.ShowHelp(0);
  CBattleCharacter outside;
  // A character with no value of its own cannot be named by number: the menu gets 256 and finds it
  // through StatusMenuCharacter.
  outside.Value = -1;
  outside.ShowHelp(0);
  const auto& calls = OpenMenuCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].type, MenuType::BattleStatusMenu);
  EXPECT_EQ(calls[0].parameter, 5);
  EXPECT_EQ(calls[1].parameter, 256);
  EXPECT_EQ(StatusMenuCharacter, &outside);
  // The global points at a local of this test and must not outlive it.
  StatusMenuCharacter = nullptr;
  ResetMenusForTest();
}

TEST_F(BattleCharacter, TurnOrderKeys) {
  constexpr int32_t kAction = 1;
  struct Case {
    const char* what;
    uint32_t flags;
    int32_t speed, actions_done, ability;
    std::vector<int32_t> statuses;
    uint32_t key;
  };
  // The basic delay for speed 100 is 1342177. A key is four delays plus 2, here 5368710, with the
  // band added in steps of 0x20000000, so a lower band comes first whatever the speeds.
  const uint32_t plain = 0x7FFFFF8 / 100;
  const uint32_t blocked = 4 * 16777215 / 100;
  // Each action already done adds one more delay, five in place of four. With ability 374 a thrown
  // item at speed 50 is timed as if the speed were 250. RAPID! gives key 2 whatever the action's
  // band, and the first-of-all flag beats even that with 1.
  const Case cases[] = {
      {"ordinary actions: band 1", 0x1, 100, 0, kNone, {}, 4 * plain + 2 + 0x20000000},
      {"quick actions: band 0", 0x200000, 100, 0, kNone, {}, 4 * plain + 2},
      {"slow actions: band 2", 0x400000, 100, 0, kNone, {}, 4 * plain + 2 + 0x40000000},
      {"last actions: band 3", 0x4000000, 100, 0, kNone, {}, 4 * plain + 2 + 0x60000000},
      {"268 is always band 0", 0x4000000, 100, 0, 268, {}, 4 * plain + 2},
      {"395 is band 2", 0x1, 100, 0, 395, {}, 4 * plain + 2 + 0x40000000},
      {"a second action waits longer", 0x200000, 100, 1, kNone, {}, 5 * plain + 2},
      {"faster acts sooner", 0x200000, 200, 0, kNone, {}, 4 * (0x7FFFFF8 / 200) + 2},
      {"GRAVITY halves the speed", 0x200000, 200, 0, kNone, {StatusId::Gravity}, 4 * plain + 2},
      {"blockable at distance 0", 0x200000 | 0x100000, 100, 0, kNone, {}, 4 * blocked + 2},
      {"thrown items with 374", 0x200000 | 0x80, 50, 0, 374, {}, 4 * (0x7FFFFF8 / 250) + 2},
      {"the key is held below 0x10000000", 0x1, 1, 0, kNone, {}, 0xFFFFFFF + 0x20000000},
      {"RAPID!", 0x4000000, 100, 0, kNone, {StatusId::Rapid}, 2},
      {"first of all", 0x8000000, 100, 0, kNone, {StatusId::Rapid}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetActionFlags(kAction, c.flags);
    CBattleCharacter actor;
    Fighter f(&actor);
    f.record.Speed = c.speed;
    if (c.ability != kNone) f.Ability(c.ability);
    for (int32_t status : c.statuses) actor.AddStatus(status, 2);
    actor.QueuedAction = kAction;
    actor.ActionsThisRound = c.actions_done;
    // The factor is 0.75 plus a hundredth of the draw, so 25 makes it 1 and leaves the expected
    // keys exact.
    ScriptRandom({Draw(25, 50)});  // a factor of exactly 1
    EXPECT_EQ(GetTurnOrderKey(&actor, &actor), c.key);
  }
  // The random factor runs from 0.75 to 1.24 of the delay.
  SetActionFlags(kAction, 0x1);
  struct Factor {
    int draw;
    uint32_t key;
  };
  // The factor is applied to one delay and truncated before the multiplication by four: 1342177 *
  // 0.75 gives 1006632, and * 1.24 gives 1664299.
  for (const Factor f : {Factor{0, 4 * 1006632 + 2 + 0x20000000},
                         Factor{49, 4 * 1664299 + 2 + 0x20000000}}) {
    SCOPED_TRACE(f.draw);
    plain_.QueuedAction = kAction;
    ScriptRandom({Draw(f.draw, 50)});
    EXPECT_EQ(GetTurnOrderKey(&plain_, &plain_), f.key) << "of " << plain;
  }
  // With nothing queued the key lies above the highest possible one of band 3, 0x6FFFFFFF, so the
  // character sorts after all that act.
  plain_.QueuedAction = -1;
  EXPECT_EQ(GetTurnOrderKey(&plain_, &plain_), 0x7FFFFFFFu);
}

TEST_F(BattleCharacter, ActionsPerTurnAndConditions) {
  // Defining the skill changes nothing by itself; the count goes from 1 to 2 once the character
  // has it.
  SetSkill(kFreeSkill, SkillType::Ability, 0x970002);
  EXPECT_EQ(GetActionsPerTurn(&plain_), 1);
  fighter_.Ability(kFreeSkill);
  EXPECT_EQ(GetActionsPerTurn(&plain_), 2);

  EXPECT_TRUE(CanAct(&plain_));
  plain_.AddStatus(StatusId::Stun, 1);
  EXPECT_FALSE(CanAct(&plain_));
  plain_.QueuedAction = 20;
  // A character that cannot act has no effective action, unless the last argument asks for the
  // queued one as it stands.
  EXPECT_EQ(GetEffectiveAction(&plain_, false), -1);
  EXPECT_EQ(GetEffectiveAction(&plain_, true), 20);
  // STUN! has to go first, since it would make the result -1 before BERSERK could replace the
  // action. BERSERK picks its action by the level of the queued skill, counting from 160.
  RemoveStatus(&plain_, StatusId::Stun);
  plain_.AddStatus(StatusId::Berserk, 2);
  EXPECT_EQ(GetEffectiveAction(&plain_, false), 160 + ActionTable[20].SkillLevel);

  EXPECT_FALSE(IsFloating(&plain_));
  plain_.AddStatus(StatusId::SkyWalk, 3);
  EXPECT_TRUE(IsFloating(&plain_));
  // SKY WALK is still in its slot here, so GRAVITY overrides it rather than removing it from the
  // test's setup.
  plain_.AddStatus(StatusId::Gravity, 3);
  EXPECT_FALSE(IsFloating(&plain_)) << "GRAVITY holds it down";
}

}  // namespace
