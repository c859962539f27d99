// The four kinds of combatant: enemy scaling and the bestiary, pets derived
// from their owner, earth walls, and the party member's battle items.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/battle_scene.h"
#include "battle_fixture.h"
#include "database/item_data.h"
#include "database/pet_data.h"
#include "database/status_data.h"

namespace {

// Shared base of the test groups below. Each test drives the global battle pools directly, and
// expected figures are worked out from the same tables the battle reads. Pets and BattleItems
// extend it, calling its SetUp before their own changes and its TearDown after undoing them.
class CombatantKinds : public BattleTest {
 protected:
  static constexpr int32_t kLevel = 10;
  // Builds the same type at the same level without going through the combatant's Setup, so the
  // scaling test compares ratios and doesn't depend on the table's actual figures.
  static CEnemyData Unscaled(int32_t type) {
    CEnemyData record;
    record.InitFromType(type, kLevel);
    return record;
  }
  // Slot 3 on purpose: whether a combatant counts as enemy 0 comes from the last argument of
  // Setup, not from its place in the pool.
  CEnemyCharacter& enemy_ = BattleScene.EnemyPool[3];
};

TEST_F(CombatantKinds, EnemyScaling) {
  struct Case {
    const char* what;
    int32_t type, flags;
    bool first;
    // Expected factors as whole fractions. The product is taken before the division, so 3/4 of an
    // attack of 10 is 30 / 4 = 7, rounded down.
    int32_t lp_mul, lp_div, at_mul, at_div;
  };
  // Factors combine: 0x10 alone gives 2, with 0x200 the total is 6. The flags 0x10000, 0x80000 and
  // 0x20000 decide who is scaled; each is paired with 0x10 so that doubled or plain LP shows
  // whether scaling took place.
  const Case cases[] = {
      {"0x10 doubles LP", kSmallType, 0x10, false, 2, 1, 1, 1},
      {"0x10 and 0x200 give six times", kSmallType, 0x10 | 0x200, false, 6, 1, 1, 1},
      {"0x400 halves LP", kSmallType, 0x400, false, 1, 2, 1, 1},
      {"0x800 and 0x400000 leave 3/4 attack", kSmallType, 0x800 | 0x400000, true, 1, 1, 3, 4},
      {"0x1000000 quadruples attack", kSmallType, 0x1000000, false, 1, 1, 4, 1},
      {"0x10000 skips all but enemy 0", kSmallType, 0x10000 | 0x10, false, 1, 1, 1, 1},
      {"0x10000 scales enemy 0", kSmallType, 0x10000 | 0x10, true, 2, 1, 1, 1},
      {"0x80000 skips enemy 0", kSmallType, 0x80000 | 0x10, true, 1, 1, 1, 1},
      {"0x80000 scales the others", kSmallType, 0x80000 | 0x10, false, 2, 1, 1, 1},
      {"0x20000 skips a 2 x 2 enemy", kLargeType, 0x20000 | 0x10, false, 1, 1, 1, 1},
      {"0x20000 scales a one-cell enemy", kSmallType, 0x20000 | 0x10, false, 2, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CEnemyData plain = Unscaled(c.type);
    // The same slot is set up again for each case, so Setup has to start from the plain record
    // every time; scaling what the last case left would compound the factors.
    enemy_.Setup(kLevel, c.type, 2, 1, c.flags, c.first);
    ASSERT_TRUE(enemy_.Present);
    EXPECT_EQ(enemy_.Enemy.MaxLP, plain.MaxLP * c.lp_mul / c.lp_div);
    EXPECT_EQ(enemy_.Enemy.Attack, plain.Attack * c.at_mul / c.at_div);
    EXPECT_EQ(enemy_.Enemy.MagicAttack, plain.MagicAttack * c.at_mul / c.at_div);
    EXPECT_EQ(enemy_.HP, enemy_.Enemy.MaxLP);
  }
  // Halving the LP of a 1-LP enemy leaves it 1, not 0: the battle divides by it.
  EnemyTypeTable[kOtherSmallType].BaseLP = 0;
  enemy_.Setup(kLevel, kOtherSmallType, 2, 1, 0x400, false);
  EXPECT_EQ(enemy_.Enemy.MaxLP, 1);
  EXPECT_EQ(enemy_.HP, 1);
}

TEST_F(CombatantKinds, EnemiesEnterFromTheLeft) {
  enemy_.Setup(kLevel, kSmallType, 2, 3, 0, false);
  EXPECT_EQ(enemy_.ImageId, 100 + kSmallType);
  // The enemy starts 320 pixels left of its cell, at 128 - 320 = -192, and has 20 frames to reach
  // 128, an average of 16 pixels a frame.
  EXPECT_EQ(enemy_.X, 64 * 2 - 320);
  EXPECT_EQ(enemy_.DestX, 64 * 2);
  EXPECT_EQ(enemy_.MoveFrames, 20);
  EXPECT_TRUE(enemy_.IsEnemySide());
  // A bad type must clear Present, not merely return early, because the valid Setup above has
  // already filled this slot.
  for (int32_t type : {-1, 128, 1000}) {
    enemy_.Setup(kLevel, type, 2, 3, 0, false);
    EXPECT_FALSE(enemy_.Present) << type;
  }
}

TEST_F(CombatantKinds, Bestiary) {
  BestiaryRow& row = GameState.BestiaryTable[kSmallType];
  enemy_.Setup(kLevel, kSmallType, 2, 1, 0, false);
  EXPECT_FALSE(enemy_.IsInfoRevealed(3));
  enemy_.RevealInfo(3);
  EXPECT_TRUE(enemy_.IsInfoRevealed(3));
  // Indices outside the flags are ignored when revealing, and asking about 135 answers no.
  enemy_.RevealInfo(135);
  enemy_.RevealInfo(-1);
  EXPECT_FALSE(enemy_.IsInfoRevealed(135));
  // The game-wide switch overrides the row: entry 40 was not revealed by this test, yet it now
  // reads as revealed.
  GameState.EnemyInfoRevealed = 1;
  EXPECT_TRUE(enemy_.IsInfoRevealed(40));

  // Command skills start at flag 7, so the skill in slot 2 has flag 9. OnActionChosen gets the
  // skill number 77 and has to find the slot that holds it.
  enemy_.Enemy.CommandSkills[2] = 77;
  enemy_.OnActionChosen(77);
  EXPECT_EQ(row.Flags[2 + 7], 1) << "a chosen skill is revealed";

  // Both sources still say yes here, the row's flag 3 and the game-wide switch, so ability 305 has
  // to take precedence over each of them.
  enemy_.Enemy.Abilities[0] = 305;
  EXPECT_FALSE(enemy_.IsInfoRevealed(3)) << "305 hides everything, even a revealed bestiary";

  const int32_t before = row.DefeatCount;
  // Damage equal to the remaining HP fells the enemy. The count rises on the step from standing to
  // fallen, so the later blow at 0 HP adds nothing.
  TakeDamage(&enemy_, false, enemy_.HP, 0x40);
  EXPECT_EQ(row.DefeatCount, before + 1) << "a fallen enemy counts as defeated";
  EXPECT_EQ(enemy_.GetDefeatCount(), before + 1);
  TakeDamage(&enemy_, false, 10, 0x40);
  EXPECT_EQ(row.DefeatCount, before + 1) << "a blow on the fallen is no second defeat";
}

TEST_F(CombatantKinds, DefeatCountsReveal) {
  struct Case {
    int32_t before;
    std::vector<int32_t> flags;
  };
  // Thresholds 5, 10, 15 and 30 are held against the count before this defeat: with 4 before, the
  // fifth defeat reveals nothing, and the sixth is the first to set flag 0. Flag 6 comes at 15,
  // ahead of flags 2 to 5 at 30. Each case starts from an empty row, so one call must also set the
  // flags of every lower threshold.
  const Case cases[] = {
      {0, {}},
      {4, {}},
      {5, {0}},
      {10, {0, 1}},
      {15, {0, 1, 6}},
      {29, {0, 1, 6}},
      {30, {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    BestiaryRow row;
    row.DefeatCount = c.before;
    RecordBestiaryDefeat(row);
    std::vector<int32_t> set;
    for (int32_t i = 0; i < BestiaryRow::kFlagCount; ++i)
      if (row.Flags[i]) set.push_back(i);
    EXPECT_EQ(set, c.flags) << c.before;
    EXPECT_EQ(row.DefeatCount, c.before + 1);
  }
  BestiaryRow row;
  row.DefeatCount = 100;
  RecordBestiaryDefeat(row);
  // With 100 defeats before, every flag is set, not just the first seven.
  EXPECT_EQ(std::count(std::begin(row.Flags), std::end(row.Flags), 1), BestiaryRow::kFlagCount);
}

// Fixes the pet's percentages and the owner's stats at round numbers so that derived values can be
// checked by hand. PetTable is shared, so the changed fields are saved and put back.
class Pets : public CombatantKinds {
 protected:
  void SetUp() override {
    CombatantKinds::SetUp();
    CPetData& pet = PetTable[kPet];
    // The order of this list is the order TearDown reads it back by index; change both together.
    saved_ = {pet.LPPercent, pet.AttackPercent, pet.SpeedPercent, pet.SkillCount, pet.CellSize};
    pet.LPPercent = 50;
    pet.AttackPercent = 30;
    pet.SpeedPercent = 200;
    pet.SkillCount = 0;
    pet.CellSize = 1;
    owner_.Level = 12;
    owner_.MaxLP = 200;
    owner_.Attack = 100;
    owner_.Speed = 40;
  }
  void TearDown() override {
    CPetData& pet = PetTable[kPet];
    pet.LPPercent = saved_[0];
    pet.AttackPercent = saved_[1];
    pet.SpeedPercent = saved_[2];
    pet.SkillCount = saved_[3];
    pet.CellSize = saved_[4];
    CombatantKinds::TearDown();
  }
  static constexpr int32_t kPet = 0;
  std::vector<int32_t> saved_;
  CCharacterData owner_;
  CPetCharacter& pet_ = BattleScene.PetPool[0];
};

TEST_F(Pets, DerivedFromTheOwner) {
  pet_.Setup(kPet, &owner_, 6, 2, 0);
  ASSERT_TRUE(pet_.Present);
  // Each stat is the owner's times the pet's percentage: 200 at 50% is 100 LP, 100 at 30% is 30
  // attack, 40 at 200% is 80 speed. The level is copied as it is.
  EXPECT_EQ(pet_.Record.MaxLP, 100);
  EXPECT_EQ(pet_.HP, 100);
  EXPECT_EQ(pet_.Record.Attack, 30);
  EXPECT_EQ(pet_.Record.Speed, 80);
  EXPECT_EQ(pet_.Record.Level, 12);
  EXPECT_EQ(pet_.X, 64 * 6 + 320) << "pets enter from the right";

  // Damage of 150 leaves the owner 50 of 200 LP, and half of that is 25.
  owner_.Damage = 150;
  pet_.Setup(kPet, &owner_, 6, 2, 0);
  EXPECT_EQ(pet_.Record.MaxLP, 25) << "the owner's current LP counts";

  // An owner with 1 LP left gives a pet of 0 LP by the percentage: it gets 1.
  owner_.Damage = 200;
  pet_.Setup(kPet, &owner_, 6, 2, 0);
  EXPECT_EQ(pet_.Record.MaxLP, 1);
  EXPECT_EQ(pet_.HP, 1);

  // The comma runs Setup first and then reads Present. The slot was filled by the calls above, so
  // a refused Setup has to empty it.
  EXPECT_FALSE((pet_.Setup(kPets, &owner_, 6, 2, 0), pet_.Present)) << "a pet id past the table";
  EXPECT_FALSE((pet_.Setup(kPet, nullptr, 6, 2, 0), pet_.Present)) << "no owner";
}

TEST_F(Pets, OwnerAbilitiesGivePetAbilities) {
  owner_.AddAbility(405);
  owner_.AddAbility(407);
  pet_.Setup(kPet, &owner_, 6, 2, 0);
  std::vector<int32_t> abilities;
  for (int32_t skill : pet_.Record.Abilities)
    if (skill >= 0) abilities.push_back(skill);
  // Two owner abilities yield three for the pet, and the comparison also fixes their order in the
  // slots.
  EXPECT_EQ(abilities, (std::vector<int32_t>{172, 180, 190}));
}

TEST_F(Pets, Placement) {
  std::fill(std::begin(PetPlacementGrid), std::end(PetPlacementGrid), 0);
  BattleScene.PartyPool[0].Setup(GameState.PartySlots[0], 6, 1, 0);
  EXPECT_EQ(BattleScene.PlacePetOnGrid(3, kPet, 0, 0), 0) << "pet slot 3";
  EXPECT_EQ(BattleScene.PlacePetOnGrid(0, -1, 0, 0), 0) << "no such pet";

  // The column is the pet's own plus 4, kept within 5 to 7: a pet column of 0 gives 5, and one of
  // 5 gives 9, cut to 7. The second scripted draw, 2 out of 4, becomes the row.
  const int32_t column = std::max(PetTable[kPet].Column + 4, 5);
  ScriptRandom({Draw(0, 1), Draw(2, 4)});
  EXPECT_EQ(BattleScene.PlacePetOnGrid(1, kPet, 0, 0), 1);
  CPetCharacter& placed = BattleScene.PetPool[1];
  EXPECT_TRUE(placed.Present);
  EXPECT_EQ(placed.Column, std::min(column, 8 - 1));
  EXPECT_EQ(placed.Row, 2);
  // The grid runs column by column with four rows each, so column 5, row 2 is cell 22. Zero marks
  // a free cell.
  EXPECT_EQ(PetPlacementGrid[placed.Column * 4 + 2], 1);

  // On a full grid the search is bounded: it gives up after 258 draws and returns 0 without
  // touching the pet slot.
  std::fill(std::begin(PetPlacementGrid), std::end(PetPlacementGrid), 1);
  const int64_t before = RandomDraws();
  EXPECT_EQ(BattleScene.PlacePetOnGrid(2, kPet, 0, 0), 0) << "no free cell";
  EXPECT_EQ(RandomDraws() - before, 2 + 256);
  EXPECT_FALSE(BattleScene.PetPool[2].Present);
}

TEST_F(CombatantKinds, EarthWalls) {
  CWallCharacter& wall = BattleScene.WallPool[1];
  // The caller gives the LP and the row; the column is 4 without being passed in.
  wall.Setup(50, 2, 0);
  EXPECT_TRUE(wall.Present);
  EXPECT_EQ(wall.Column, 4);
  EXPECT_EQ(wall.Row, 2);
  EXPECT_EQ(wall.X, 64 * 4) << "walls stand in place at once";
  EXPECT_EQ(wall.Record.MaxLP, 50);
  EXPECT_TRUE(wall.Record.HasAbility(207));
  EXPECT_TRUE(wall.Record.HasAbility(209));
  // A wall refuses everything that would alter it through the usual calls: status, LP changes, SP,
  // buffs and movement. The amounts return 0, meaning nothing was applied.
  EXPECT_FALSE(wall.AddStatus(StatusId::Poison, 3));
  EXPECT_EQ(wall.AddLPDamage(10), 0);
  EXPECT_EQ(wall.AddHP(10), 0);
  EXPECT_EQ(wall.AddLP(10), 0);
  EXPECT_EQ(wall.AddSP(0, 10), 0);
  EXPECT_FALSE(wall.UseSP(0, 1));
  EXPECT_EQ(wall.AddBuff(&wall.Buff[0], 10), 0);
  EXPECT_EQ(wall.Buff[0], 0);
  wall.MoveToCell(5, 0, 10, 1, false, true);
  EXPECT_EQ(wall.MoveFrames, 0);

  struct Case {
    int32_t max_lp, hp, column, row;
  };
  // Damage stages change below 60% and below 30% of the maximum, with a cell of their own at 0 HP.
  // Of 50, 30 is exactly 60% and still whole, while 29 is 58% and cracked. The cases of 1000 show
  // that 59.9% is not rounded up.
  const Case stages[] = {{50, 50, 0, 0},    {50, 30, 0, 0},    {50, 29, 1, 0},   {50, 15, 1, 0},
                         {50, 14, 0, 1},    {50, 1, 0, 1},     {50, 0, 1, 1},    {1000, 600, 0, 0},
                         {1000, 599, 1, 0}, {1000, 300, 1, 0}, {1000, 299, 0, 1}};
  for (const Case& c : stages) {
    wall.Record.MaxLP = c.max_lp;
    wall.HP = c.hp;
    // Starting values that no case expects, so an output GetAnimCell fails to write is noticed.
    int32_t column = -1, row = -1;
    bool mirror = true;
    wall.GetAnimCell(&column, &row, &mirror);
    EXPECT_EQ(column, c.column) << c.hp << " of " << c.max_lp;
    EXPECT_EQ(row, c.row) << c.hp << " of " << c.max_lp;
    EXPECT_FALSE(mirror);
  }
}

class BattleItems : public CombatantKinds {
 protected:
  void SetUp() override {
    CombatantKinds::SetUp();
    const uint32_t battle = ItemFlags::UseItem | ItemFlags::BattleUsable;
    // Takes the first two battle-usable items with charges: the first match fills charged_, the
    // second plain_, which ends the loop. Both bits of the mask must be set, hence the comparison
    // with the whole mask.
    for (int32_t item = ItemId::FirstProduce; item < ItemId::FirstSeed && plain_ < 0; ++item) {
      const uint32_t flags = ItemTable[item]->Flags;
      if ((flags & battle) != battle || !(flags & ItemFlags::Charges)) continue;
      (charged_ < 0 ? charged_ : plain_) = item;
    }
    ASSERT_GE(plain_, 0);
    // The table's battle items all have charges; this one is made without.
    plain_flags_ = ItemTable[plain_]->Flags;
    ItemTable[plain_]->Flags &= ~ItemFlags::Charges;
    member_ = &BattleScene.PartyPool[0];
    member_->Setup(GameState.PartySlots[0], 6, 1, 0);
    data_ = member_->Member;
    charged_row_ = data_->ListSize - 1;
    plain_row_ = data_->ListSize - 2;
    data_->SetItemEntryCount(charged_row_, charged_, 3);
    data_->SetItemEntryCount(plain_row_, plain_, 2);
  }
  void TearDown() override {
    // SetUp may have stopped before finding a second item; plain_ is then still -1 and must not
    // index the table.
    if (plain_ >= 0) ItemTable[plain_]->Flags = plain_flags_;
    CombatantKinds::TearDown();
  }
  int32_t charged_ = -1, plain_ = -1;
  uint32_t plain_flags_ = 0;
  int32_t charged_row_ = 0, plain_row_ = 0;
  CPlayerCharacter* member_ = nullptr;
  CPlayerData* data_ = nullptr;
};

TEST_F(BattleItems, SelectFindAndUse) {
  std::vector<int32_t> found;
  // FindBattleItem takes a running number, not a row, and returns an item; a negative result marks
  // the end.
  for (int32_t n = 0; member_->FindBattleItem(n) >= 0; ++n) found.push_back(member_->FindBattleItem(n));
  EXPECT_NE(std::find(found.begin(), found.end(), charged_), found.end());
  EXPECT_NE(std::find(found.begin(), found.end(), plain_), found.end());

  EXPECT_FALSE(member_->SelectItemForUse(99)) << "a row outside the list";
  EXPECT_FALSE(member_->SelectItemForUse(data_->MainWeaponRow)) << "a weapon";
  ASSERT_TRUE(member_->SelectItemForUse(plain_row_));
  // The queued action is the low byte of the item's flags plus 127, so a low byte of 5 would queue
  // 132.
  EXPECT_EQ(member_->QueuedAction, static_cast<int32_t>(ItemTable[plain_]->Flags & 0xFF) + 127);
  EXPECT_EQ(member_->GetSelectedItem(), plain_);
  EXPECT_TRUE(member_->ConsumeSelectedItem());
  EXPECT_EQ(data_->GetItemEntry(plain_row_).Count, 2) << "an item without charges is never used up";

  ASSERT_TRUE(member_->SelectItemForUse(charged_row_));
  EXPECT_TRUE(member_->ConsumeSelectedItem());
  EXPECT_EQ(data_->GetItemEntry(charged_row_).Item, charged_);
  EXPECT_EQ(data_->GetItemEntry(charged_row_).Count, 2);

  // A row whose count has run out is no battle item.
  auto listed = [this] {
    int32_t k = 0;
    // Counts matches because another row may hold the same item; the check below therefore expects
    // one fewer, not none.
    for (int32_t n = 0; member_->FindBattleItem(n) >= 0; ++n)
      k += member_->FindBattleItem(n) == charged_;
    return k;
  };
  const int32_t rows = listed();
  data_->SetItemEntryCount(charged_row_, charged_, 0);
  EXPECT_FALSE(member_->SelectItemForUse(charged_row_));
  EXPECT_EQ(listed(), rows - 1);
}

TEST_F(BattleItems, BotanyRaisesTheItemsValue) {
  CUseItemData& row = UseItemTable[plain_ - ItemId::FirstProduce];
  const int32_t saved = row.EffectValue;
  row.EffectValue = 7;
  ASSERT_TRUE(member_->SelectItemForUse(plain_row_));
  int32_t a = 0, b = -1;
  member_->GetSelectedItemParams(&a, &b);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, row.EffectParam);
  // The item was selected before the ability was given, yet its value goes from 7 to 11, so the
  // raise is worked out when the parameters are read. The second output may be null.
  data_->Abilities[0] = 271;
  member_->GetSelectedItemParams(&a, nullptr);
  EXPECT_EQ(a, 11);
  row.EffectValue = saved;
}

TEST_F(BattleItems, TheftTakesChargedItemsOnly) {
  member_->StealBattleItems();
  // Theft empties the whole row, all 3 charges at once, not one charge as a use does.
  EXPECT_EQ(data_->GetItemEntry(charged_row_).Item, ItemId::None);
  EXPECT_EQ(data_->GetItemEntry(plain_row_).Item, plain_);
}

}  // namespace
