/*
 * Checks the rules that turn a party member's board, worn items and abilities into stats, item
 * list and command skills. Most tests take a bare member, put skills on its board or items in its
 * rows, call Recalc, and compare the public fields; others call the SP pool, command and ability
 * methods directly on a base record. Nothing set on a member reaches its stats until Recalc runs
 * again. The skill, equipment and action rows are shared global tables, overridden for one test
 * and put back by the base fixture, so the expected numbers follow from the values written here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "character_fixture.h"
#include "support/fake_links.h"

namespace {

// Skill ids in the range from 440 up that the tests give their own meaning. They must stay
// distinct, because SetUp writes a different row for each and later tests take further ids from
// 460 on.
constexpr int32_t kGrowthLPAttack = 440;  // base LP and attack +10
constexpr int32_t kGrowthSpeed = 441;     // speed +5
constexpr int32_t kGrowthAccessory = 442; // one accessory slot more
constexpr int32_t kSpeedUp = 443;         // speed +50 %
constexpr int32_t kSpeedDown = 444;       // speed -50 %
constexpr int32_t kFreeSpace = 445;       // one free-space slot
constexpr int32_t kLP25 = 446;
constexpr int32_t kLP50 = 447;
constexpr int32_t kMastery = 448;         // weapon mastery: spear
constexpr int32_t kPieces = 450;          // 450-456: the seven pieces, amounts 1-7
constexpr int32_t kAttackDown100 = 449;   // attack -100 %
constexpr int32_t kMagicUp110 = 459;      // magic attack +110 %

constexpr int32_t kSword = 0, kSword2 = 1, kMultiKind = 2, kBow = 54, kStaff = 72;
// With the plain member's 30 and 20 these bonuses make all four values exactly 200, so a
// percentage can be read straight off the result.
constexpr int32_t kStrongStaff = 74;  // attack, defence and both magic values +170 / +180
constexpr int32_t kArmour = 94;

class CharacterRules : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    // A growth value is a set of stat bits combined with one amount, so this single skill raises
    // base LP and attack by the same 10.
    SetSkill(kGrowthLPAttack, SkillType::Growth, GrowthBits::BaseLP | GrowthBits::Attack | 10);
    SetSkill(kGrowthSpeed, SkillType::Growth, GrowthBits::Speed | 5);
    SetSkill(kGrowthAccessory, SkillType::Growth, GrowthBits::AccessorySlots | 1);
    // An ability value holds its kind above bit 16 and a percentage in the low byte, read as
    // signed: 0x32 is +50, while 0xCE is 206 - 256 = -50.
    SetSkill(kSpeedUp, SkillType::Ability, AbilityKind::SpeedPercent << 16 | 0x132);
    SetSkill(kSpeedDown, SkillType::Ability, AbilityKind::SpeedPercent << 16 | 0xCE);
    SetSkill(kFreeSpace, SkillType::Ability, AbilityKind::FreeSpace << 16 | 1);
    SetSkill(kLP25, SkillType::Ability, AbilityKind::LPPercent << 16 | 0x119);
    SetSkill(kLP50, SkillType::Ability, AbilityKind::LPPercent << 16 | 0x132);
    // Ids 457 and 458, the gap between the seven pieces and kMagicUp110. Three separate ids carry
    // the same +50 % because an ability id already in the list keeps its one place, as AddAbility
    // shows.
    SetSkill(kLP50 + 10, SkillType::Ability, AbilityKind::LPPercent << 16 | 0x132);
    SetSkill(kLP50 + 11, SkillType::Ability, AbilityKind::LPPercent << 16 | 0x132);
    SetSkill(kMastery, SkillType::Ability, AbilityKind::WeaponMastery << 16 | 4);
    // The low byte 0x9C is 156 - 256 = -100, and 0x6E in the next row is +110. Both lie near the
    // ends of a signed byte, so a further shift of 30 or 20 wraps.
    SetSkill(kAttackDown100, SkillType::Ability, AbilityKind::AttackPercent << 16 | 0x19C);
    SetSkill(kMagicUp110, SkillType::Ability, AbilityKind::MagicAttackPercent << 16 | 0x16E);
    for (int32_t k = 0; k < 7; ++k) {
      SetSkill(kPieces + k, SkillType::Ability, AbilityKind::Unnamed101 << 16 | (k + 1));
    }
    SetEquipment(kSword, ItemFlags::SwordWord, 10, 7, 0, 0, 0, 0);
    SetEquipment(kSword2, ItemFlags::SwordWord, 0, 5, 0, 0, 0, 0);
    SetEquipment(kMultiKind, ItemFlags::SwordSpearAxeWord, 0, 100, 0, 0, 0, 0);
    SetEquipment(kBow, ItemFlags::BowWord, 0, 0, 0, 0, 0, 0);
    SetEquipment(kStaff, ItemFlags::StaffWord, 0, 0, 0, 0, 0, 0);
    SetEquipment(kStrongStaff, ItemFlags::StaffWord, 0, 170, 170, 180, 180, 0);
    // The speed loss of 17 is no multiple of 8, which lets the heavy armour case tell truncation
    // from rounding down: -17 / 8 gives -2, not -3.
    SetEquipment(kArmour, ItemFlags::ArmourWord, 20, 0, 5, 0, 0, -17);
  }

  // Puts `skill` on the member's board: the n-th granted skill takes cell
  // n % 5 of month row n / 5, unlocked or not.
  void Grant(CPlayerData& member, int32_t skill) {
    // The counter belongs to the fixture and not to the member, so a loop that builds a new member
    // for each case must set it back to 0 or the grants land in later cells.
    const int32_t n = granted_++;
    const int32_t month = n / 5, cell = n % 5;
    // The cell stores a slot number counted from 1, and the board table maps that slot to the
    // skill. Both halves are needed, and setting the cell to 0 later takes the grant away again.
    member.BirthstoneBoard[month][cell] = cell + 1;
    SetBoardSkill(member.Value, month, cell + 1, skill);
  }

  // Equips by row number: rows 0-2 become the main weapon, row 3 the armour. For a higher row only
  // the item is placed, so accessories need their AccessoryRows entry set by the test. Stats
  // change at the next Recalc.
  static void Wear(CPlayerData& member, int32_t row, int32_t item) {
    member.Items[row] = ItemEntry{item, 0};
    if (row < 3) {
      member.MainWeaponRow = row;
    } else if (row == 3) {
      member.ArmourRow = row;
    }
  }

  // Number of skills granted so far, which is also the position of the next grant on the board.
  int32_t granted_ = 0;
};

// Results of one Recalc. A SecondWeaponRow of -1 means no second weapon is in use, and Commands
// lists the action ids in order with the empty places left out.
struct Expected {
  int32_t MaxLP, Attack, Defence, MagicAttack, MagicDefence, Speed;
  int32_t SecondWeaponRow;
  std::vector<int32_t> Commands;
};

TEST_F(CharacterRules, RecalcScenarios) {
  using Setup = std::function<void(CPlayerData&)>;
  struct Case {
    std::string name;
    // Runs on a member that was already recalculated once while bare, so it starts with a valid
    // list size and two accessory slots.
    Setup setup;
    Expected expected;
  };
  const std::vector<Case> cases = {
      {"nothing worn", [](CPlayerData&) {}, {50, 30, 30, 20, 20, 40, -1, {0}}},
      {"board growth counts locked cells and the special",
       [this](CPlayerData& m) {
         Grant(m, kGrowthLPAttack);
         // Grant fills only cells 0-4 of a month row, so cell 5 is written by hand. It holds slot
         // 8, the last one of the month.
         m.BirthstoneBoard[12][5] = 8;
         SetBoardSkill(kPlain, 12, 8, kGrowthSpeed);
       },
       {60, 40, 30, 20, 20, 45, -1, {0}}},
      {"sword and armour",
       [](CPlayerData& m) {
         Wear(m, 0, kSword);
         Wear(m, 3, kArmour);
       },
       {80, 37, 35, 20, 20, 23, -1, {1}}},
      {"heavy armour takes an eighth of the speed loss, truncated",
       [this](CPlayerData& m) {
         Wear(m, 3, kArmour);
         // Skill 369 cuts the armour's speed loss to -17 / 8 = -2, giving 40 - 2 = 38. LP and
         // defence from the armour still count in full.
         Grant(m, 369);
       },
       {70, 30, 35, 20, 20, 38, -1, {0}}},
      {"dual wield takes the first other sword",
       [this](CPlayerData& m) {
         Wear(m, 0, kSword);
         // This sword of several kinds stands first but is passed over as a second weapon. Taking
         // it would give attack 30 + 7 + 100 = 137; the plain sword in row 2 gives 30 + 7 + 5 =
         // 42.
         m.Items[1] = ItemEntry{kMultiKind, 0};
         m.Items[2] = ItemEntry{kSword2, 0};
         Grant(m, 289);
       },
       {60, 42, 30, 20, 20, 40, 2, {1}}},
      {"the second sword may stand before the main one",
       [this](CPlayerData& m) {
         Wear(m, 1, kSword);
         m.Items[0] = ItemEntry{kSword2, 0};
         Grant(m, 289);
       },
       {60, 42, 30, 20, 20, 40, 0, {1}}},
      {"a second sword beyond the list is not looked at",
       [this](CPlayerData& m) {
         Wear(m, 0, kSword);
         // Two accessory slots make a list of eight rows, so row 8 exists in the array but lies
         // outside the list. Attack stays at 30 + 7.
         m.Items[8] = ItemEntry{kSword2, 0};  // the list is rows 0-7
         Grant(m, 289);
       },
       {60, 37, 30, 20, 20, 40, -1, {1}}},
      {"a sword of several kinds starts no dual wield",
       [this](CPlayerData& m) {
         Wear(m, 0, kMultiKind);
         // The plain sword would qualify as a second weapon, so the -1 comes from the main weapon.
         // Its three kinds also bring three basic attacks.
         m.Items[1] = ItemEntry{kSword, 0};
         Grant(m, 289);
       },
       {50, 130, 30, 20, 20, 40, -1, {1, 2, 3}}},
      {"bow", [](CPlayerData& m) { Wear(m, 0, kBow); }, {50, 30, 30, 20, 20, 40, -1, {4}}},
      {"shooting weapon gives 5 and no 0",
       [this](CPlayerData& m) {
         SetEquipment(kStaff + 1, ItemFlags::OpticalWord, 0, 0, 0, 0, 0, 0);
         Wear(m, 0, kStaff + 1);
       },
       {50, 30, 30, 20, 20, 40, -1, {5}}},
      {"staff", [](CPlayerData& m) { Wear(m, 0, kStaff); }, {50, 30, 30, 20, 20, 40, -1, {0}}},
      {"main weapon row holding a use item",
       [](CPlayerData& m) {
         // A use item in the main weapon row must count as no weapon: no bonus is read, and the
         // basic attack is 0 as with empty hands.
         m.Items[0] = ItemEntry{256, 3};
         m.MainWeaponRow = 0;
       },
       {50, 30, 30, 20, 20, 40, -1, {0}}},
      {"equipment LP below zero floors at 1",
       [this](CPlayerData& m) {
         SetEquipment(kArmour + 1, ItemFlags::ArmourWord, -9999, 0, 0, 0, 0, 0);
         Wear(m, 3, kArmour + 1);
       },
       {1, 30, 30, 20, 20, 40, -1, {0}}},
      {"speed +50 %", [this](CPlayerData& m) { Grant(m, kSpeedUp); },
       {50, 30, 30, 20, 20, 60, -1, {0}}},
      {"speed -50 %", [this](CPlayerData& m) { Grant(m, kSpeedDown); },
       {50, 30, 30, 20, 20, 20, -1, {0}}},
      {"speed +50 % and -50 % add up to nothing",
       [this](CPlayerData& m) {
         Grant(m, kSpeedUp);
         Grant(m, kSpeedDown);
       },
       {50, 30, 30, 20, 20, 40, -1, {0}}},
      {"LP +25 % and +50 %",
       [this](CPlayerData& m) {
         Grant(m, kLP25);
         // The percentages are added before they are applied once: 50 * 175 / 100 = 87.5, cut to
         // 87. Applying them one after the other would give 93.
         Grant(m, kLP50);
       },
       {87, 30, 30, 20, 20, 40, -1, {0}}},
      {"three LP +50 % wrap to -106 %, floored at 1",
       [this](CPlayerData& m) {
         // The sum 150 does not fit a signed byte and becomes 150 - 256 = -106. Max LP would then
         // be 50 * -6 / 100 = -3, which the floor lifts to 1.
         for (int32_t skill : {kLP50, kLP50 + 10, kLP50 + 11}) Grant(m, skill);
       },
       {1, 30, 30, 20, 20, 40, -1, {0}}},
      {"abilities 310 and 311 together: -10 %",
       [this](CPlayerData& m) {
         Grant(m, 310);
         // Each of the two raises one pair of values by 20 % and lowers the other by 30 %, so
         // together every one of the four loses 10 %: 30 becomes 27 and 20 becomes 18.
         Grant(m, 311);
       },
       {50, 27, 27, 18, 18, 40, -1, {0}}},
      // The strong staff makes every value 200. 310 alone: attack -100 - 30
      // wraps to +126 % (452), magic attack 110 + 20 to -126 % (floored at 1),
      // defence -30 %, magic defence +20 %.
      {"the lean shifts wrap inside the signed byte",
       [this](CPlayerData& m) {
         Wear(m, 0, kStrongStaff);
         Grant(m, kAttackDown100);
         Grant(m, kMagicUp110);
         Grant(m, 310);
       },
       {50, 452, 140, 1, 240, 40, -1, {0}}},
      {"311 alone: attack and defence +20 %, magic -30 %",
       [this](CPlayerData& m) {
         Wear(m, 0, kStrongStaff);
         Grant(m, 311);
       },
       {50, 240, 240, 140, 140, 40, -1, {0}}},
      {"seven pieces: three times the level LP, growth x 4.5, speed kept",
       [this](CPlayerData& m) {
         for (int32_t k = 0; k < 7; ++k) Grant(m, kPieces + k);
         // The armour shows which parts the seven pieces touch: its 20 LP are dropped (50 * 3 =
         // 150), its 5 defence is added after the factor (30 * 4.5 + 5 = 140), and its speed loss
         // stays whole (40 - 17 = 23).
         Wear(m, 3, kArmour);
       },
       {150, 135, 140, 90, 90, 23, -1, {0}}},
      {"six pieces do nothing",
       [this](CPlayerData& m) {
         for (int32_t k = 0; k < 6; ++k) Grant(m, kPieces + k);
       },
       {50, 30, 30, 20, 20, 40, -1, {0}}},
      {"one free-space slot applies only the first free-space skill",
       [this](CPlayerData& m) {
         Grant(m, kFreeSpace);
         m.FreeSpaceSkills[0] = kGrowthLPAttack;
         // With one slot this second entry must be ignored, so speed stays 40 instead of 45.
         m.FreeSpaceSkills[1] = kGrowthSpeed;
       },
       {60, 40, 30, 20, 20, 40, -1, {0}}},
      {"golden power, then the member cap",
       [this](CPlayerData& m) { Grant(m, 423); }, {9999, 9999, 30, 20, 20, 40, -1, {0}}},
      {"fixed attack is the weapon's attack bonus",
       [this](CPlayerData& m) {
         Wear(m, 0, kSword);
         Grant(m, 303);
       },
       {60, 7, 30, 20, 20, 40, -1, {1}}},
      {"fixed attack without a weapon is 1", [this](CPlayerData& m) { Grant(m, 303); },
       {50, 1, 30, 20, 20, 40, -1, {0}}},
      {"fixed magic attack without a weapon is 1", [this](CPlayerData& m) { Grant(m, 328); },
       {50, 30, 30, 1, 20, 40, -1, {0}}},
      {"all-round takes the larger", [this](CPlayerData& m) { Grant(m, 309); },
       {50, 30, 30, 30, 20, 40, -1, {0}}},
      {"magic sword adds magic attack", [this](CPlayerData& m) { Grant(m, 253); },
       {50, 50, 30, 20, 20, 40, -1, {0}}},
      {"254 adds half the magic defence", [this](CPlayerData& m) { Grant(m, 254); },
       {50, 30, 40, 20, 20, 40, -1, {0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's SetUp runs once for the whole test, so the grant counter and the board rows
    // have to be cleared here, or skills of one case would leak into the next.
    granted_ = 0;
    for (auto& month : board_[kPlain]) {
      for (int32_t& slot : month) slot = -1;
    }
    CPlayerData m = Member();
    c.setup(m);
    // Member() recalculated before the setup ran; this second call is the one under test.
    m.Recalc();
    const Expected& e = c.expected;
    EXPECT_EQ(m.MaxLP, e.MaxLP);
    EXPECT_EQ(m.Attack, e.Attack);
    EXPECT_EQ(m.Defence, e.Defence);
    EXPECT_EQ(m.MagicAttack, e.MagicAttack);
    EXPECT_EQ(m.MagicDefence, e.MagicDefence);
    EXPECT_EQ(m.Speed, e.Speed);
    EXPECT_EQ(m.SecondWeaponRow, e.SecondWeaponRow);
    EXPECT_EQ(Commands(m), e.Commands);
  }
}

// Steps whose order the rules fix, each in a case where the neighbouring
// order gives another value (character 13: attack 30, defence 30, magic 20 /
// 20, speed 40; the sword adds 7 attack). Worked out from the rules:
TEST_F(CharacterRules, StepsTakeEffectInTheirOrder) {
  // Ids above the fixture's own range, so none of the rows written in SetUp is replaced.
  constexpr int32_t kAttack50 = 460, kDefence50 = 461, kAttackGone = 462;
  SetSkill(kAttack50, SkillType::Ability, AbilityKind::AttackPercent << 16 | 0x132);
  SetSkill(kDefence50, SkillType::Ability, AbilityKind::DefencePercent << 16 | 0x132);
  SetSkill(kAttackGone, SkillType::Ability, AbilityKind::AttackPercent << 16 | 0x19C);  // -100 %
  // Two accessories for the heavy armour case: the first grants skill 369, the second only slows
  // by 16, which is a multiple of 8.
  constexpr int32_t kHeavyTalisman = 190, kSlowShield = 122;
  SetEquipment(kHeavyTalisman, ItemFlags::TalismanWord, 0, 0, 0, 0, 0, 0, {369});
  SetEquipment(kSlowShield, ItemFlags::ShieldWord, 0, 0, 0, 0, 0, -16);
  struct Case {
    const char* name;
    std::function<void(CPlayerData&)> setup;
    int32_t attack, defence, magic_attack, speed;
  } cases[] = {
      // Percentages act on growth and equipment together: (30 + 7) * 1.5,
      // not 30 * 1.5 + 7 = 52.
      {"the percentage after the equipment",
       [&](CPlayerData& m) {
         // 37 * 1.5 is 55.5, cut to 55.
         Wear(m, 0, kSword);
         Grant(m, kAttack50);
       },
       55, 30, 20, 40},
      // Percentage first, then magic sword: 30 * 1.5 + 20, not (30 + 20) * 1.5.
      {"magic sword after the percentage",
       [&](CPlayerData& m) {
         Grant(m, kAttack50);
         Grant(m, 253);
       },
       65, 30, 20, 40},
      {"254 after the percentage",
       [&](CPlayerData& m) {
         // The percentage acts first: 30 * 1.5 = 45, then half the magic defence, 10, makes 55.
         // The other order would give (30 + 10) * 1.5 = 60.
         Grant(m, kDefence50);
         Grant(m, 254);
       },
       30, 55, 20, 40},
      // The floor of 1 comes after magic sword: 0 + 20, not 1 + 20.
      {"the floor after magic sword",
       [&](CPlayerData& m) {
         Grant(m, kAttackGone);
         Grant(m, 253);
       },
       20, 30, 20, 40},
      // Fixed attack replaces what the percentages made: the sword's 7, not 7 * 1.5.
      {"fixed attack after the percentages",
       [&](CPlayerData& m) {
         Wear(m, 0, kSword);
         Grant(m, kAttack50);
         Grant(m, 303);
       },
       7, 30, 20, 40},
      // All-round after fixed attack: 7 is below 20, so attack takes 20; the
      // other order would give magic attack 37 and attack 7.
      {"all-round after fixed attack",
       [&](CPlayerData& m) {
         Wear(m, 0, kSword);
         Grant(m, 303);
         Grant(m, 309);
       },
       20, 30, 20, 40},
      // Heavy armour from an accessory: the armour row came before the
      // accessory rows, so its speed loss is whole; a later accessory's is an
      // eighth (-16 / 8 = -2): 40 - 17 - 2.
      {"heavy armour counts from the accessory on",
       [&](CPlayerData& m) {
         Wear(m, 3, kArmour);
         m.Items[4] = ItemEntry{kHeavyTalisman, 0};
         m.Items[5] = ItemEntry{kSlowShield, 0};
         // AccessoryRows holds list rows in slot order, and that order matters here. With the two
         // swapped, the shield would be counted before skill 369 is known and would cost its full
         // 16.
         m.AccessoryRows[0] = 4;
         m.AccessoryRows[1] = 5;
       },
       30, 35, 20, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    granted_ = 0;
    for (auto& month : board_[kPlain]) {
      for (int32_t& slot : month) slot = -1;
    }
    CPlayerData m = Member();
    c.setup(m);
    m.Recalc();
    EXPECT_EQ(m.Attack, c.attack);
    EXPECT_EQ(m.Defence, c.defence);
    EXPECT_EQ(m.MagicAttack, c.magic_attack);
    EXPECT_EQ(m.Speed, c.speed);
  }
}

TEST_F(CharacterRules, LevelLPAndTheSevenPiecesDropEquipmentLP) {
  CPlayerData m = Member(kPlain, 10);
  Wear(m, 3, kArmour);
  m.Recalc();
  // Level LP is (level + 20) * base LP / 20, so level 10 turns 50 into 75. At level 0 it is the
  // base LP itself, which is why the scenarios above start from 50.
  EXPECT_EQ(m.LevelLP, 30 * 50 / 20);
  EXPECT_EQ(m.MaxLP, 75 + 20);
  for (int32_t k = 0; k < 7; ++k) Grant(m, kPieces + k);
  m.Recalc();
  // 225 and not 245: the armour is still worn, but the seven pieces leave its 20 LP out. The SP
  // base is tripled in the same way.
  EXPECT_EQ(m.MaxLP, 3 * 75);
  EXPECT_EQ(m.SPBase, 3 * 8);
}

TEST_F(CharacterRules, ABoardChangeThatRemovesAnAccessorySlotEmptiesIt) {
  SetEquipment(122, ItemFlags::ShieldWord, 0, 100, 0, 0, 0, 0);
  CPlayerData m = Member();
  Grant(m, kGrowthAccessory);
  m.Recalc();
  ASSERT_EQ(m.AccessorySlots, 3);
  // The list has six rows plus one for each accessory slot, so the third slot makes nine.
  ASSERT_EQ(m.ListSize, 9);
  // Row 6 lies inside both the nine-row and the eight-row list. The item therefore has no reason
  // to move when the list shrinks, and only its slot is lost.
  m.Items[6] = ItemEntry{122, 0};
  m.AccessoryRows[2] = 6;
  m.Recalc();
  EXPECT_EQ(m.Attack, 130);

  // The first grant went to month 0, cell 0, so clearing that cell removes the extra accessory
  // slot.
  m.BirthstoneBoard[0][0] = 0;
  m.Recalc();
  EXPECT_EQ(m.AccessorySlots, 2);
  EXPECT_EQ(m.ListSize, 8);
  EXPECT_EQ(m.AccessoryRows[2], -1);
  EXPECT_EQ(m.Attack, 30);
  // The row stays in the list as a use-item row; nothing went to the storehouse.
  EXPECT_EQ(m.Items[6], (ItemEntry{122, 0}));
  EXPECT_TRUE(HandOvers().empty());
}

TEST_F(CharacterRules, RowsBeyondAShrunkListMoveIntoEmptyRowsOrTheStorehouse) {
  CPlayerData m = Member();
  Grant(m, kGrowthAccessory);
  m.Recalc();
  ASSERT_EQ(m.ListSize, 9);
  for (int32_t row = 0; row < 9; ++row) m.Items[row] = ItemEntry{300 + row, 1};
  m.Items[2] = ItemEntry{};  // one free row
  // A row with count 0 still counts as taken, since an empty row is a default ItemEntry. That
  // matters for the second shrink below, where row 7 must not receive the surplus item.
  m.Items[7] = ItemEntry{100 + 0, 0};
  m.BirthstoneBoard[0][0] = 0;
  m.Recalc();
  ASSERT_EQ(m.ListSize, 8);
  // Row 8 takes the free row 2.
  EXPECT_EQ(m.Items[2], (ItemEntry{308, 1}));
  EXPECT_EQ(m.Items[8], ItemEntry{});

  Grant(m, kGrowthAccessory);  // month 0 cell 1 this time
  m.Recalc();
  // Row 2 was filled by the first shrink, so the list has no empty row left and this item can only
  // go to the storehouse.
  m.Items[8] = ItemEntry{309, 2};
  m.BirthstoneBoard[0][1] = 0;
  m.Recalc();
  EXPECT_EQ(m.Items[8], ItemEntry{});
  // One hand-over in total: the first shrink found a free row and sent nothing.
  ASSERT_EQ(HandOvers().size(), 1u);
  EXPECT_EQ(HandOvers()[0].Item, 309);
  EXPECT_EQ(HandOvers()[0].Count, 2);
  EXPECT_FALSE(HandOvers()[0].Returned);
}

TEST_F(CharacterRules, FreeSpaceGrowthOfTheListDoesNotChangeListSize) {
  CPlayerData m = Member();
  Grant(m, kFreeSpace);
  // The same skill on the board would lengthen the list to nine rows. From a free-space slot it
  // adds the accessory slot but no row, so AccessorySlots and ListSize no longer move together.
  m.FreeSpaceSkills[0] = kGrowthAccessory;
  m.Recalc();
  EXPECT_EQ(m.AccessorySlots, 3);
  EXPECT_EQ(m.ListSize, 8);
}

// The pools by the game's softening curve, written as a list of knees.
double Soften(double value, std::initializer_list<std::pair<double, double>> knees) {
  // The knees must be given in rising order, because each works on the value already bent by the
  // one before. At a knee the curve has no jump, and values at or below the first knee pass
  // unchanged.
  for (auto [knee, factor] : knees) {
    if (value > knee) value = (value - knee) * factor + knee;
  }
  return std::min(value, 99.0);
}

TEST_F(CharacterRules, SPPoolsOverARangeOfSPBase) {
  CCharacterData c;
  for (int32_t base = 0; base <= 2000; base += 7) {
    const double a = base;
    // The results are compared for exact equality below, so these expressions have to keep the
    // same order of operations as ComputeSPPools. Rewriting them in an equivalent form may change
    // the last bits.
    const double want[4] = {
        Soften(a - (std::trunc(a / 19) + std::trunc(a * 0.25)),
               {{10, 1.3333}, {25, 0.75}, {40, 0.5}}),
        Soften(a * 0.25 - std::trunc(a / 44), {{3, 0.7}, {5, 0.7}, {10, 0.7}, {15, 0.7}}),
        Soften(a / 19, {{4, 0.8}, {7, 0.8}, {10, 0.5}}),
        Soften(a / 44, {{3, 0.8}, {4, 0.8}, {5, 0.5}}),
    };
    c.SPBase = base;
    c.ComputeSPPools();
    for (int32_t pool = 0; pool < 4; ++pool) {
      EXPECT_EQ(c.SPMax[pool], want[pool]) << "SPBase " << base << " pool " << pool;
    }
  }
  c.SPBase = 0;
  c.ComputeSPPools();
  EXPECT_EQ(c.SPMax[0] + c.SPMax[1] + c.SPMax[2] + c.SPMax[3], 0.0);
  // SPBase 100: p0 = 100 - (5 + 25) = 70 before softening.
  c.SPBase = 100;
  // Pool 0 traced: (70 - 10) * 1.3333 + 10 = 89.998, then (89.998 - 25) * 0.75 + 25 = 73.7485,
  // then (73.7485 - 40) * 0.5 + 40 = 56.87425. Pool 3 is 100 / 44, below its first knee, so it
  // stays as divided.
  c.ComputeSPPools();
  EXPECT_DOUBLE_EQ(c.SPMax[0], 56.87425);
  EXPECT_DOUBLE_EQ(c.SPMax[1], 12.38);
  EXPECT_NEAR(c.SPMax[2], 5.0105263, 1e-6);
  EXPECT_NEAR(c.SPMax[3], 2.2727273, 1e-6);
}

TEST_F(CharacterRules, SPPercentScalesThePoolsAndCapsThem) {
  SetSkill(kFreeSkill + 30, SkillType::Ability, AbilityKind::SPPercent << 16 | 0x132);
  CPlayerData m = Member();
  // A copy taken before the grant, because Recalc overwrites the pools. With an SP base of 8, pool
  // 0 is 8 - (0 + 2) = 6 and becomes 9.
  const CPlayerData plain = m;
  Grant(m, kFreeSkill + 30);
  m.Recalc();
  for (int32_t pool = 0; pool < 4; ++pool) {
    EXPECT_EQ(m.SPMax[pool], std::min(150 * plain.SPMax[pool] / 100, 99.0));
  }
}

TEST_F(CharacterRules, CommandSkillsAreOrderedByTheirKey) {
  // Keys: (flags << 20) + (flags & 0xFF000) + (level << 8) + id, wrapping.
  SetAction(230, ActionFlags::Magic, 2);
  SetAction(231, ActionFlags::Sword, 1);
  SetAction(232, ActionFlags::Sword, 0);
  SetAction(233, ActionFlags::Magic | 0x1000, 2);  // the element bit wraps out of the shift
  SetAction(234, ActionFlags::InvolvesAll | ActionFlags::Special, 0);
  // The shifted flag outweighs level and id, so commands are grouped by kind first, then by level,
  // then by id.
  EXPECT_EQ(CommandSortKey(232), 0x200000u + 232);
  // Shifting 0x1000 by 20 leaves 32 bits, but the mask 0xFF000 brings the bit back in its own
  // place. It thus sorts action 233 behind the plain magic action of the same level.
  EXPECT_EQ(CommandSortKey(233), 0x2000000u + 0x1000 + 0x200 + 233);
  // Only one of the two flags reaches the key; the other is lost in the shift and lies outside the
  // mask.
  EXPECT_EQ(CommandSortKey(234), 0x4000000u + 234);
  EXPECT_EQ(CommandSortKey(5), 5u);
  for (int32_t k = 0; k < 5; ++k) SetSkill(460 + k, SkillType::Command, 230 + k);
  // The armour grants the skills out of order on purpose, as actions 234, 230, 233, 231, 232, so
  // the expected list can only come from sorting.
  SetEquipment(kArmour + 2, ItemFlags::ArmourWord, 0, 0, 0, 0, 0, 0, {464, 460, 463, 461, 462});
  CPlayerData m = Member();
  Wear(m, 0, kBow);
  Wear(m, 3, kArmour + 2);
  m.Recalc();
  EXPECT_EQ(Commands(m), (std::vector<int32_t>{4, 232, 231, 230, 233, 234}));
}

TEST_F(CharacterRules, AbilitiesPassivesFirstThenOthersEachByValueStably) {
  SetSkill(465, SkillType::Ability, 0x70005);
  SetSkill(466, SkillType::Ability, 0x10001);
  SetSkill(467, SkillType::FieldAbility, 5);
  SetSkill(468, SkillType::FieldAbility, 2);
  SetSkill(469, SkillType::Ability, 0x10001);
  CPlayerData m = Member();
  // Skills 469 and 466 have equal values and 469 is granted first, so it must stay in front. The
  // value is compared as a whole, kind included, which puts 0x10001 before 0x70005. The field
  // abilities follow, 2 before 5.
  for (int32_t skill : {467, 465, 469, 468, 466}) Grant(m, skill);
  m.Recalc();
  EXPECT_EQ(Abilities(m), (std::vector<int32_t>{469, 466, 465, 468, 467}));
}

// Uses a bare base record with places filled by hand, because the gaps between them are what is
// tested. A loop that stopped at the first -1 would find one command instead of four.
TEST_F(CharacterRules, CommandSkillListsAreWalkedPastHoles) {
  SetAction(230, ActionFlags::Magic, 2);
  SetAction(231, ActionFlags::Sword, 1);
  SetAction(232, ActionFlags::Sword, 0);
  SetAction(235, ActionFlags::Sword, 5);
  CCharacterData c;
  c.CommandSkills[0] = 230;
  c.CommandSkills[2] = 231;
  c.CommandSkills[40] = 232;
  c.CommandSkills[63] = 235;
  c.SPMax[0] = 3.7;
  c.SPUsed[0] = 3;  // 0 usable SP left
  c.SPMax[1] = 2;
  c.SPUsed[1] = 1;
  // The list has 64 places, so a caller's arrays need room for as many results.
  int32_t ids[64], levels[64];
  bool usable[64];
  // The mask -1 accepts every kind. Level 1 draws on pool 0, where 0.7 SP is left, so action 231
  // is not usable; level 2 draws on pool 1 with 1 SP left, so action 230 is. Level 0 needs no SP.
  ASSERT_EQ(c.CollectCommandSkills(-1, ids, usable, levels), 4);
  EXPECT_EQ(std::vector<int32_t>(ids, ids + 4), (std::vector<int32_t>{230, 231, 232, 235}));
  EXPECT_EQ(std::vector<bool>(usable, usable + 4), (std::vector<bool>{true, false, true, false}));
  // The levels reported for a base record are 0 even though the action rows have skill levels 2,
  // 1, 0 and 5.
  EXPECT_EQ(std::vector<int32_t>(levels, levels + 4), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(c.GetCommandSkills(1, ids, nullptr, nullptr), 3);  // 1 means 31: the weapon arts
  // Each output array may be null; the call then only counts.
  EXPECT_EQ(c.CollectCommandSkills(ActionFlags::Magic, nullptr, nullptr, nullptr), 1);

  // Presence is checked over the whole list; a new entry fills the first hole.
  EXPECT_EQ(c.AddCommandSkill(232), 40);
  EXPECT_EQ(c.AddCommandSkill(7), 1);
  for (int32_t k = 0; k < 64; ++k) c.CommandSkills[k] = 100 + k;
  // With every place taken and the action not present, -1 reports that nothing was added.
  EXPECT_EQ(c.AddCommandSkill(99), -1);
}

TEST_F(CharacterRules, AbilityScansDoNotStopAtAHole) {
  SetSkill(470, SkillType::Ability, 0x1A0000 | 30);
  SetSkill(471, SkillType::Ability, 0x1A0000 | 45);
  CCharacterData c;
  c.Abilities[3] = 470;
  c.Abilities[50] = 471;
  EXPECT_TRUE(c.HasAbility(471));
  // With true the amounts of all abilities of the kind are added, 30 + 45; with false only one of
  // them counts, here 45. A kind that no ability has gives 0.
  EXPECT_EQ(c.GetAbilityBonus(0x1A, true), 75);
  EXPECT_EQ(c.GetAbilityBonus(0x1A, false), 45);
  EXPECT_EQ(c.GetAbilityBonus(0x1B, true), 0);
  int32_t out[64];
  EXPECT_EQ(c.CollectAbilities(out), 2);
  // The results are packed: the ability from place 50 comes second, directly after the one from
  // place 3.
  EXPECT_EQ(out[1], 471);
  EXPECT_EQ(c.AddAbility(471), 50);
}

// The armour gives the member four commands of different kinds, so what GetCommandSkills returns
// for mask 1 depends only on the weapon in hand and the mastery. Recalc must run after each change
// of weapon or board before the mask is asked for.
TEST_F(CharacterRules, MemberCommandMaskFollowsTheMainWeaponAndMastery) {
  SetAction(230, ActionFlags::Sword, 0);
  SetAction(231, ActionFlags::Spear, 0);
  SetAction(232, ActionFlags::Bow, 0);
  SetAction(233, ActionFlags::Magic, 0);
  for (int32_t k = 0; k < 4; ++k) SetSkill(460 + k, SkillType::Command, 230 + k);
  SetEquipment(kArmour + 2, ItemFlags::ArmourWord, 0, 0, 0, 0, 0, 0, {460, 461, 462, 463});
  CPlayerData m = Member();
  Wear(m, 3, kArmour + 2);
  m.Recalc();
  int32_t ids[64];
  // No main weapon: mask 1 stays 1 and only the basic attack counts.
  const int32_t bare = m.GetCommandSkills(1, ids, nullptr, nullptr);
  EXPECT_EQ(std::vector<int32_t>(ids, ids + bare), (std::vector<int32_t>{0}));
  Wear(m, 0, kSword);
  m.Recalc();
  int32_t n = m.GetCommandSkills(1, ids, nullptr, nullptr);
  EXPECT_EQ(std::vector<int32_t>(ids, ids + n), (std::vector<int32_t>{1, 230}));
  // Mastery with value 4 lets a sword user also use the spear action 231, while the basic attack
  // stays that of the sword.
  Grant(m, kMastery);
  m.Recalc();
  n = m.GetCommandSkills(1, ids, nullptr, nullptr);
  EXPECT_EQ(std::vector<int32_t>(ids, ids + n), (std::vector<int32_t>{1, 230, 231}));
  // Mastery only widens sword, spear and axe weapons.
  Wear(m, 0, kBow);
  m.Recalc();
  n = m.GetCommandSkills(1, ids, nullptr, nullptr);
  EXPECT_EQ(std::vector<int32_t>(ids, ids + n), (std::vector<int32_t>{4, 232}));
}

TEST_F(CharacterRules, InitStatsAndClampStats) {
  CCharacterData wall;
  // Added before InitStats so that the reset has an old ability to clear.
  wall.AddAbility(423);
  wall.InitStats(7, "土壁", 0, 300, 0, 0, 0, 0, 0, 0, 1);
  EXPECT_STREQ(wall.Name, "土壁");
  EXPECT_EQ(wall.Value, 7);
  EXPECT_EQ(wall.MaxLP, 300);
  EXPECT_EQ(wall.Abilities[0], -1);  // the reset clears the old abilities
  for (int32_t stat : {wall.Attack, wall.Defence, wall.MagicAttack, wall.MagicDefence, wall.Speed,
                       wall.SPBase}) {
    EXPECT_EQ(stat, 1);
  }
  // An SP base of 0 would give a pool of 0, so this 1.0 shows that the stats are raised to 1
  // before the pools are computed.
  EXPECT_EQ(wall.SPMax[0], 1.0);

  CCharacterData big;
  // Level 100 turns 400000 LP into 120 * 400000 / 20 = 2400000, well above the base record's cap
  // of 999999. Speed has a lower cap than the other stats, 999 instead of 9999.
  big.InitStats(120, "x", 100, 400000, 20000, 10000, 9999, 12000, 5000, 50, 2);
  EXPECT_EQ(big.MaxLP, 999999);
  EXPECT_EQ(big.Attack, 9999);
  EXPECT_EQ(big.Defence, 9999);
  EXPECT_EQ(big.MagicDefence, 9999);
  EXPECT_EQ(big.Speed, 999);
  EXPECT_EQ(big.CellSize, 2);
  for (int32_t lp : {-5, 0}) {
    big.MaxLP = lp;
    // ClampStats is called alone here: it corrects a max LP that was written directly, without a
    // recalculation.
    big.ClampStats();
    EXPECT_EQ(big.MaxLP, 1) << "max LP " << lp << ": the battle divides by it";
  }
}

TEST_F(CharacterRules, BaseTableNamesAndTheChapter17Title) {
  EXPECT_STREQ(CharacterBaseTable[0].Name, "カリス");
  EXPECT_STREQ(CharacterBaseTable[0].GetName(), "カリス");
  EXPECT_EQ(CharacterBaseTable[9].MagicAttack, 200);
  // GetName reads the month at each call, so the same table row answers with another name from
  // here on, while a row without a title keeps its own.
  FakePartyStateLink().Month = 17;
  EXPECT_STREQ(CharacterBaseTable[0].GetName(), "案内人");
  EXPECT_STREQ(CharacterBaseTable[1].GetName(), "レーナ");  // no title
  CPlayerData m;
  m.InitFromBase(4);
  EXPECT_STREQ(m.Name, "壮年");
}

}  // namespace
