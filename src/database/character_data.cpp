/*
 * Derives a character's battle values from level, growth, birthstone board and equipment, and
 * manages the item rows, board and experience that feed them. CPlayerData::Recalc is the centre:
 * it clears the skill lists and totals, lets ApplySkill and ApplyEquipmentBonuses refill them,
 * then computes LP, SP and the percentage bonuses. Methods that change what is worn, the board or
 * the level call Recalc, while the plain item setters do not. AddItem and ArrangeItemList keep
 * weapons in rows 0 to 2, armour in row 3, accessories from row 4 and use items behind them.
 */
#include "database/character_data.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "database/action_data.h"
#include "database/party_state_link.h"
#include "database/skill_data.h"

namespace {

// Bare hands count as a staff: WeaponKindWord returns this word without a weapon, and Recalc
// builds its tests for commands 1 to 4 on it.
constexpr uint32_t kNoWeaponWord = ItemFlags::StaffWord;
// The upper half of an item's Flags tells its kind: 0x1100 for main weapons, 0x1200 for armour,
// 0x1400 for accessories.
constexpr uint32_t kKindHalf = 0xFFFF0000;
constexpr int32_t kSkillDoubleBlade = 289;
constexpr int32_t kSkillFixedAttack = 303;
constexpr int32_t kSkillAllRound = 309;
constexpr int32_t kSkillMagicLean = 310;
constexpr int32_t kSkillPowerLean = 311;
constexpr int32_t kSkillFixedMagicAttack = 328;
constexpr int32_t kSkillMagicSword = 253;
constexpr int32_t kSkillGuardByMagic = 254;
constexpr int32_t kSkillHeavyArmour = 369;
constexpr int32_t kSkillNoSPCost = 392;
constexpr int32_t kSkillGoldenPower = 423;
constexpr int32_t kSkillKeptSpecial = 315;

// The ItemFlags of any number a list row may hold; 0 for a number no record has.
uint32_t FlagsOf(int32_t item) {
  if (!ItemTable.Contains(item)) return 0;
  const CItemData* record = ItemTable[item];
  return record != nullptr ? record->Flags : 0;
}

bool IsEmpty(const ItemEntry& entry) { return entry.Item == ItemId::None; }

// A percentage is the sum of the amounts read as a signed byte, so amounts of
// 0x1xx carry their sign in the low byte ("LP +15％" is 0x10F).
int32_t SignedPercent(int32_t amount_sum) { return static_cast<int8_t>(amount_sum & 0xFF); }

int32_t Truncate(double value) { return static_cast<int32_t>(value); }

}  // namespace

// ---------------------------------------------------------------------------
// CCharacterData

CCharacterData::CCharacterData() {
  std::fill(std::begin(CommandSkills), std::end(CommandSkills), -1);
  std::fill(std::begin(Abilities), std::end(Abilities), -1);
}

CCharacterData::~CCharacterData() = default;

int32_t CCharacterData::GetRowHeight() { return 22; }

// Works in integers and overwrites MaxLP: level 10 with BaseLP 100 gives 30 * 100 / 20 = 150. LP
// gathered in MaxLP before the call must be saved first, as Recalc does.
int32_t CCharacterData::ComputeMaxLP() {
  MaxLP = (Level + 20) * BaseLP / 20;
  if (MaxLP <= 0) MaxLP = 1;
  return MaxLP;
}

void CCharacterData::ComputeSPPools() {
  // The game's own softening curve; each step tests what the previous left,
  // and 1.3333 is its constant as written, not 4/3.
  const double a = SPBase;
  // With SPBase 100 the raw shares are 70, 23, 5.26 and 2.27, since pools 0 and 1 give up the
  // whole parts of smaller shares. The curve turns them into about 56.87, 12.38, 5.01 and 2.27.
  double p0 = a - (Truncate(a / 19) + Truncate(a * 0.25));
  double p1 = a * 0.25 - Truncate(a / 44);
  double p2 = a / 19;
  double p3 = a / 44;
  // Pool 0 is stretched above 10, then compressed above 25 and 40; the other pools are only
  // compressed. The thresholds must be tested in rising order.
  if (p0 > 10) p0 = (p0 - 10) * 1.3333 + 10;
  if (p0 > 25) p0 = (p0 - 25) * 0.75 + 25;
  if (p0 > 40) p0 = (p0 - 40) * 0.5 + 40;
  if (p1 > 3) p1 = (p1 - 3) * 0.7 + 3;
  if (p1 > 5) p1 = (p1 - 5) * 0.7 + 5;
  if (p1 > 10) p1 = (p1 - 10) * 0.7 + 10;
  if (p1 > 15) p1 = (p1 - 15) * 0.7 + 15;
  if (p2 > 4) p2 = (p2 - 4) * 0.8 + 4;
  if (p2 > 7) p2 = (p2 - 7) * 0.8 + 7;
  if (p2 > 10) p2 = (p2 - 10) * 0.5 + 10;
  if (p3 > 3) p3 = (p3 - 3) * 0.8 + 3;
  if (p3 > 4) p3 = (p3 - 4) * 0.8 + 4;
  if (p3 > 5) p3 = (p3 - 5) * 0.5 + 5;
  const double pools[kPoolCount] = {p0, p1, p2, p3};
  for (int32_t i = 0; i < kPoolCount; ++i) SPMax[i] = std::min(pools[i], kMaxSP);
}

// Scales the stats, MaxLP and SPMax in place from the Abilities list, so it needs finished totals
// and a filled list. A second run on the same totals would compound.
void CCharacterData::ApplyAbilityBonuses() {
  const bool magic_lean = HasAbility(kSkillMagicLean);
  const bool power_lean = HasAbility(kSkillPowerLean);
  const int32_t physical_shift = (magic_lean ? -30 : 0) + (power_lean ? 20 : 0);
  const int32_t magical_shift = (magic_lean ? 20 : 0) + (power_lean ? -30 : 0);

  // Two bonuses of 0x10F sum to 0x21E, whose low byte 0x1E is 30, so MaxLP 200 becomes 260. The
  // signed byte limits the percentage to -128 to 127.
  MaxLP = (SignedPercent(GetAbilityBonus(AbilityKind::LPPercent, true)) + 100) * MaxLP / 100;
  // The lean shifts are added inside the signed byte, as the game does.
  auto scale = [this](int32_t& stat, int32_t kind, int32_t shift) {
    const int32_t percent = SignedPercent(GetAbilityBonus(kind, true) + shift);
    stat = (percent + 100) * stat / 100;
  };
  scale(Attack, AbilityKind::AttackPercent, physical_shift);
  scale(Defence, AbilityKind::DefencePercent, physical_shift);
  scale(MagicAttack, AbilityKind::MagicAttackPercent, magical_shift);
  scale(MagicDefence, AbilityKind::MagicDefencePercent, magical_shift);
  scale(Speed, AbilityKind::SpeedPercent, 0);

  const double sp_factor = SignedPercent(GetAbilityBonus(AbilityKind::SPPercent, true)) + 100;
  for (double& pool : SPMax) pool = std::min(sp_factor * pool / 100, kMaxSP);

  if (HasAbility(kSkillMagicSword)) Attack += MagicAttack;
  if (HasAbility(kSkillGuardByMagic)) Defence += MagicDefence / 2;
  // Comes after the other skills here so that its fixed values replace their results; Recalc still
  // applies its kMaxLP cap afterwards.
  if (HasAbility(kSkillGoldenPower)) {
    Attack = 9999;
    MaxLP = 999999;
  }
  // Empty totals or large negative percentages can leave 0 or less. MaxLP gets its floor of 1 in
  // ClampStats and in Recalc instead.
  for (int32_t* stat : {&Attack, &Defence, &MagicAttack, &MagicDefence, &Speed, &SPBase}) {
    if (*stat <= 0) *stat = 1;
  }
}

int32_t CCharacterData::GetCommandSkills(int32_t mask, int32_t* ids, bool* usable,
                                         int32_t* levels) {
  // There is no weapon to narrow a request of 1 here, so it widens to the five lowest flag bits.
  if (mask == 1) mask = 31;
  return CollectCommandSkills(mask, ids, usable, levels);
}

int32_t CCharacterData::GetSkillLevel(int32_t) { return 0; }

void CCharacterData::OnAbilityApplied(int32_t) {}

void CCharacterData::InitStats(int32_t id, const char* name, int32_t level, int32_t base_lp,
                               int32_t attack, int32_t defence, int32_t magic_attack,
                               int32_t magic_defence, int32_t speed, int32_t sp_base,
                               int32_t cell_size) {
  Value = id;
  Name = name != nullptr ? name : "";
  Level = level;
  Damage = 0;
  std::fill(std::begin(SPUsed), std::end(SPUsed), 0);
  Exp = 0;
  std::fill(std::begin(Abilities), std::end(Abilities), -1);
  std::fill(std::begin(CommandSkills), std::end(CommandSkills), -1);
  BaseLP = base_lp;
  Attack = attack;
  Defence = defence;
  MagicAttack = magic_attack;
  MagicDefence = magic_defence;
  Speed = speed;
  SPBase = sp_base;
  CellSize = cell_size;
  // Both lists were just emptied, so this only lifts the stats and SPBase to at least 1. The next
  // two calls overwrite MaxLP and SPMax, and the pools need the lifted SPBase.
  ApplyAbilityBonuses();
  ComputeMaxLP();
  ComputeSPPools();
  ClampStats();
}

void CCharacterData::ClampStats() {
  // At least 1, not 0: the battle divides by it.
  if (MaxLP < 1) MaxLP = 1;
  if (MaxLP > 999999) MaxLP = 999999;
  for (int32_t* stat : {&Attack, &Defence, &MagicAttack, &MagicDefence}) {
    if (*stat > 9999) *stat = 9999;
  }
  if (Speed > 999) Speed = 999;
}

namespace {

// A list keeps each id once; a hole left by someone else is filled before the
// end, but presence is checked over the whole list.
int32_t AddToList(int32_t (&list)[CCharacterData::kListCapacity], int32_t id) {
  // With {5, -1, 7}, adding 7 returns 2 and changes nothing, while adding 9 fills place 1. A full
  // list drops a new id and returns -1.
  for (int32_t i = 0; i < CCharacterData::kListCapacity; ++i) {
    if (list[i] == id) return i;
  }
  for (int32_t i = 0; i < CCharacterData::kListCapacity; ++i) {
    if (list[i] == -1) {
      list[i] = id;
      return i;
    }
  }
  return -1;
}

}  // namespace

int32_t CCharacterData::AddCommandSkill(int32_t action_id) {
  return AddToList(CommandSkills, action_id);
}

int32_t CCharacterData::AddAbility(int32_t skill_id) { return AddToList(Abilities, skill_id); }

int32_t CCharacterData::SPLeft(int32_t pool) const {
  // With SPMax 5.7, 5 used points pass this test, and the truncation below then gives 5 - 5 = 0.
  // The negated comparison also answers 0 for a NaN maximum.
  if (pool < 0 || pool >= kPoolCount || !(SPUsed[pool] < SPMax[pool])) return 0;
  return std::max(Truncate(SPMax[pool]) - SPUsed[pool], 0);
}

// Writes the matching entries packed from index 0 and returns their number. Each output may be
// null; one that is given needs room for kListCapacity entries.
int32_t CCharacterData::CollectCommandSkills(int32_t mask, int32_t* ids, bool* usable,
                                             int32_t* levels) {
  int32_t count = 0;
  for (int32_t j = 0; j < kListCapacity; ++j) {
    const int32_t action = CommandSkills[j];
    if (action < 0 || !ActionTable.Contains(action)) continue;
    const CComSkillData& row = ActionTable[action];
    if ((row.ActionFlags & static_cast<uint32_t>(mask)) == 0) continue;
    if (ids != nullptr) ids[count] = action;
    if (levels != nullptr) levels[count] = GetSkillLevel(j);
    if (usable != nullptr) {
      const int32_t level = row.SkillLevel;
      // SkillLevel n draws on pool n - 1. Level 0 or below costs no SP, and a level above the pool
      // count is unusable.
      usable[count] = level <= 0 || (level <= kPoolCount && SPLeft(level - 1) > 0);
    }
    ++count;
  }
  return count;
}

int32_t CCharacterData::CollectAbilities(int32_t* out) {
  int32_t count = 0;
  for (int32_t skill : Abilities) {
    if (skill < 0) continue;
    if (out != nullptr) out[count] = skill;
    ++count;
  }
  return count;
}

bool CCharacterData::HasAbility(int32_t skill_id) {
  if (skill_id < 0) return false;
  for (int32_t i = 0; i < kListCapacity; ++i) {
    if (Abilities[i] == skill_id) {
      OnAbilityApplied(i);
      return true;
    }
  }
  return false;
}

int32_t CCharacterData::GetAbilityBonus(int32_t kind, bool sum) {
  int32_t total = 0;
  int32_t largest = 0;
  for (int32_t i = 0; i < kListCapacity; ++i) {
    const int32_t skill = Abilities[i];
    if (!SkillTable.Contains(skill)) continue;
    const int32_t value = SkillTable[skill].Value;
    if (AbilityKind::Of(value) != kind) continue;
    OnAbilityApplied(i);
    const int32_t amount = AbilityKind::AmountOf(value);
    total += amount;
    largest = std::max(largest, amount);
  }
  return sum ? total : largest;
}

void CCharacterData::AddDamageNonLethal(int32_t amount) {
  const int32_t old = Damage;
  Damage += amount;
  // With MaxLP 100 and Damage 90, 20 more stops at 99. A character already at 100 stays there,
  // because max keeps the old damage instead of reviving it.
  if (Damage >= MaxLP) Damage = std::max(MaxLP - 1, old);
}

bool CCharacterData::UseSP(int32_t pool, int32_t amount) {
  if (HasAbility(kSkillNoSPCost)) return true;
  if (pool < 0 || pool >= kPoolCount) return false;
  const int32_t left = SPLeft(pool);
  if (left >= amount) {
    SPUsed[pool] += amount;
    return true;
  }
  // A shortfall empties the pool as well as failing: with 5 points and 3 used, asking for 3 sets
  // SPUsed to 5 and returns false.
  const int32_t full = Truncate(SPMax[pool]);
  if (SPUsed[pool] < full) SPUsed[pool] = full;
  return false;
}

// ---------------------------------------------------------------------------
// CPlayerData: stats

CPlayerData::CPlayerData() {
  // The game's blank record: every field zero, the item rows and both lists
  // included, until InitFromBase or a save block fills it.
  std::fill(std::begin(Items), std::end(Items), ItemEntry{0, 0});
  // Zero is an id here, not a free place, so AddToList cannot insert a new id until the lists are
  // set to -1, as Recalc does.
  std::fill(std::begin(CommandSkills), std::end(CommandSkills), 0);
  std::fill(std::begin(Abilities), std::end(Abilities), 0);
}

CPlayerData::~CPlayerData() = default;

// Returns the whole flag word, not just the kind half, because Recalc compares it with SwordWord
// and tests its low bits.
uint32_t CPlayerData::WeaponKindWord() const {
  if (MainWeaponRow < 0 || MainWeaponRow >= kItemRows) return kNoWeaponWord;
  const int32_t item = Items[MainWeaponRow].Item;
  if (!ItemId::IsEquipment(item)) return kNoWeaponWord;
  return FlagsOf(item);
}

namespace {

// The attack or magic attack bonus of the main weapon; 1 without equipment.
int32_t MainWeaponBonus(const CPlayerData& member, bool magic) {
  const int32_t row = member.MainWeaponRow;
  if (row < 0 || row >= CPlayerData::kItemRows) return 1;
  const int32_t item = member.Items[row].Item;
  if (!ItemId::IsEquipment(item)) return 1;
  return magic ? EquipmentTable[item].BonusMagicAttack : EquipmentTable[item].BonusAttack;
}

}  // namespace

void CPlayerData::ApplyAbilityBonuses() {
  CCharacterData::ApplyAbilityBonuses();
  if (HasAbility(kSkillFixedAttack)) Attack = MainWeaponBonus(*this, false);
  if (HasAbility(kSkillFixedMagicAttack)) MagicAttack = MainWeaponBonus(*this, true);
  // Raises the lower value to the higher, after the fixed values above are in place: 300 and 450
  // become 450 and 450.
  if (HasAbility(kSkillAllRound)) {
    if (Attack > MagicAttack) {
      MagicAttack = Attack;
    } else {
      Attack = MagicAttack;
    }
  }
}

int32_t CPlayerData::GetCommandSkills(int32_t mask, int32_t* ids, bool* usable,
                                      int32_t* levels) {
  if (mask == 1 && MainWeaponRow >= 0) {
    // Cuts off the kind half so that it cannot match action flags, and keeps bit 0 of the request.
    // Without a main weapon row this block is skipped and the mask stays 1.
    mask = static_cast<int32_t>((WeaponKindWord() & 0xFFFE) | 1);
    if ((mask & (ItemFlags::Sword | ItemFlags::Spear | ItemFlags::Axe)) != 0) {
      mask |= GetAbilityBonus(AbilityKind::WeaponMastery, true);
    }
  }
  return CollectCommandSkills(mask, ids, usable, levels);
}

void CPlayerData::ApplySkill(int32_t skill_id) {
  // Board cells, equipment and save files may name any number; only rows of
  // the table take effect.
  if (!SkillTable.Contains(skill_id)) return;
  const CSkillData& skill = SkillTable[skill_id];
  switch (skill.Type) {
    // One Value carries both parts: the bits under Mask choose the targets and those under
    // AmountMask the amount. A skill with several target bits adds the same amount to each.
    case SkillType::Growth: {
      const int32_t bits = skill.Value & GrowthBits::Mask;
      const int32_t amount = skill.Value & GrowthBits::AmountMask;
      const std::pair<int32_t, int32_t*> targets[] = {
          {GrowthBits::BaseLP, &GrowthLP},
          {GrowthBits::SPBase, &GrowthSP},
          {GrowthBits::Attack, &GrowthAttack},
          {GrowthBits::Defence, &GrowthDefence},
          {GrowthBits::MagicAttack, &GrowthMagicAttack},
          {GrowthBits::MagicDefence, &GrowthMagicDefence},
          {GrowthBits::Speed, &GrowthSpeed},
          {GrowthBits::UseItemRows, &UseItemRows},
          {GrowthBits::AccessorySlots, &AccessorySlots},
      };
      for (const auto& [bit, target] : targets) {
        if ((bits & bit) != 0) *target += amount;
      }
      break;
    }
    case SkillType::Command:
      // The action id in Value is stored, not skill_id: CommandSkills entries index ActionTable,
      // while Abilities entries index SkillTable.
      AddCommandSkill(skill.Value);
      break;
    default:
      AddAbility(skill_id);
      break;
  }
}

// Adds onto the running totals, so Recalc zeroes them first; calling this twice for a row counts
// it twice. A row of -1 is ignored, which lets empty slots be passed in.
void CPlayerData::ApplyEquipmentBonuses(int32_t row) {
  if (row < 0 || row >= kItemRows) return;
  const int32_t item = Items[row].Item;
  if (!ItemId::IsEquipment(item) || (FlagsOf(item) & ItemFlags::Equipment) == 0) return;
  const CEquipmentData& equipment = EquipmentTable[item];
  MaxLP += equipment.BonusLP;
  Attack += equipment.BonusAttack;
  Defence += equipment.BonusDefence;
  MagicAttack += equipment.BonusMagicAttack;
  MagicDefence += equipment.BonusMagicDefence;
  int32_t speed = equipment.BonusSpeed;
  // A penalty of -20 becomes -2. Only abilities already in the list count: an item's own granted
  // skills are added further down, after its speed.
  if (speed < 0 && HasAbility(kSkillHeavyArmour)) speed /= 8;
  Speed += speed;
  const int32_t granted = std::clamp(equipment.GrantedCount, 0, CEquipmentData::kMaxGrantedSkills);
  for (int32_t k = 0; k < granted; ++k) {
    const int32_t skill_id = equipment.GrantedSkills[k];
    if (!SkillTable.Contains(skill_id)) continue;
    const CSkillData& skill = SkillTable[skill_id];
    // Unlike in ApplySkill, other types are ignored here, so a Growth skill on equipment changes
    // nothing.
    if (skill.Type == SkillType::Command) {
      AddCommandSkill(skill.Value);
    } else if (skill.Type == SkillType::Ability || skill.Type == SkillType::FieldAbility) {
      AddAbility(skill_id);
    }
  }
}

// Orders commands by their low twelve flag bits, then flag bits 12 to 19, skill level and id.
// Flags 0x2, level 1 and id 50 give 0x200000 + 0x100 + 0x32 = 0x200132. Ids below 8 are their own
// key and so precede rows with a low flag bit set.
uint32_t CommandSortKey(int32_t action_id) {
  if (!ActionTable.Contains(action_id)) return static_cast<uint32_t>(action_id);
  const CComSkillData& row = ActionTable[action_id];
  const uint32_t id = static_cast<uint32_t>(row.Value);
  if (row.Value < 8) return id;
  const uint32_t flags = row.ActionFlags;
  return (flags << 20) + (flags & 0xFF000) + (static_cast<uint32_t>(row.SkillLevel) << 8) + id;
}

namespace {

// The game's bubble sort: stable, ascending by key.
template <class Key>
void BubbleSort(int32_t* list, int32_t count, Key key) {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int32_t i = 0; i + 1 < count; ++i) {
      if (key(list[i + 1]) < key(list[i])) {
        std::swap(list[i], list[i + 1]);
        swapped = true;
      }
    }
  }
}

}  // namespace

// Totals, growth and both skill lists start over, so nothing accumulates between calls. The order
// of the stages matters, because later ones read abilities that earlier ones added.
void CPlayerData::Recalc() {
  const int32_t old_accessory_slots = AccessorySlots;
  std::fill(std::begin(Abilities), std::end(Abilities), -1);
  std::fill(std::begin(CommandSkills), std::end(CommandSkills), -1);

  const bool known_character = CharacterBaseTable.Contains(Value);
  if (known_character) {
    const CCharacterBaseData& base = CharacterBaseTable[Value];
    GrowthLP = base.LP;
    GrowthAttack = base.Attack;
    GrowthDefence = base.Defence;
    GrowthMagicAttack = base.MagicAttack;
    GrowthMagicDefence = base.MagicDefence;
    GrowthSpeed = base.Speed;
    GrowthSP = base.SP;
  } else {
    GrowthLP = GrowthAttack = GrowthDefence = GrowthMagicAttack = GrowthMagicDefence =
        GrowthSpeed = GrowthSP = 0;
  }
  UseItemRows = 2;
  AccessorySlots = 2;
  MaxLP = Attack = Defence = MagicAttack = MagicDefence = Speed = SPBase = 0;

  // Every placed cell counts, locked ones too: the game applies the board as stored.
  if (known_character) {
    for (int32_t month = 0; month < kBoardMonths; ++month) {
      for (int32_t cell = 0; cell <= kSpecialCell; ++cell) {
        // Cells store the slot number plus one: 0 is empty, and 1 to 8 select the month's skills 0
        // to 7. Other stored numbers are skipped.
        const int32_t slot = BirthstoneBoard[month][cell];
        if (slot > 0 && slot <= 8) ApplySkill(BoardSkillTable[Value][month][slot - 1]);
      }
    }
  }

  UseItemRows = std::min(UseItemRows, 8);
  AccessorySlots = std::min(AccessorySlots, 4);
  // Three weapon rows and one armour row make the 4. The starting counts give 4 + 2 + 2 = 8 rows,
  // both caps 4 + 8 + 4 = 16.
  ListSize = 4 + UseItemRows + AccessorySlots;

  // Main weapon and armour go before the free-space skills because FreeSpace abilities they grant
  // still raise the number read below. Accessories come too late for that.
  ApplyEquipmentBonuses(MainWeaponRow);
  ApplyEquipmentBonuses(ArmourRow);

  // A free-space skill that grows the list sizes does not change ListSize:
  // the game does not redo the caps.
  const int32_t free_space = std::min(GetAbilityBonus(AbilityKind::FreeSpace, true),
                                      kFreeSpaceSlots);
  for (int32_t k = 0; k < free_space; ++k) ApplySkill(FreeSpaceSkills[k]);

  // Only a drop in the number of slots clears the slots past it, so an accessory worn through
  // EquipRow's extra slot stays on while the number holds.
  if (AccessorySlots < old_accessory_slots && AccessorySlots < kAccessorySlotCapacity) {
    for (int32_t slot = std::max(AccessorySlots, 0); slot < kAccessorySlotCapacity; ++slot) {
      AccessoryRows[slot] = -1;
    }
  }
  for (int32_t row : AccessoryRows) ApplyEquipmentBonuses(row);

  const uint32_t weapon = WeaponKindWord();
  SecondWeaponRow = -1;
  if (weapon == ItemFlags::SwordWord && HasAbility(kSkillDoubleBlade)) {
    for (int32_t k = 0; k < std::min(ListSize, kItemRows); ++k) {
      if (k != MainWeaponRow && FlagsOf(Items[k].Item) == ItemFlags::SwordWord) {
        SecondWeaponRow = k;
        ApplyEquipmentBonuses(k);
        break;
      }
    }
  }

  BaseLP = GrowthLP;
  // ComputeMaxLP overwrites MaxLP, so the equipment's share is set aside and added again: LevelLP
  // 150 and equipment 40 give 190.
  const int32_t equipment_lp = MaxLP;
  ComputeMaxLP();
  LevelLP = MaxLP;
  MaxLP = LevelLP + equipment_lp;

  // From a total of 28, MaxLP is three times LevelLP with the equipment's LP left out. The
  // enlarged Growth fields do not compound, because the next Recalc reloads them.
  if (GetAbilityBonus(AbilityKind::Unnamed101, true) >= 28) {
    MaxLP = 3 * LevelLP;
    GrowthAttack = Truncate(GrowthAttack * 4.5);
    GrowthDefence = Truncate(GrowthDefence * 4.5);
    GrowthMagicAttack = Truncate(GrowthMagicAttack * 4.5);
    GrowthMagicDefence = Truncate(GrowthMagicDefence * 4.5);
    GrowthSP = 3 * GrowthSP;
  }

  Attack += GrowthAttack;
  MagicDefence += GrowthMagicDefence;
  Defence += GrowthDefence;
  MagicAttack += GrowthMagicAttack;
  Speed += GrowthSpeed;
  SPBase += GrowthSP;

  bool basic_attack = false;
  for (int32_t kind = 1; kind <= 4; ++kind) {
    // Command k needs the bits of kNoWeaponWord and bit k together. Command 0 is the fallback when
    // neither these tests nor the optical word match.
    const uint32_t word = kNoWeaponWord | (1u << kind);
    if ((weapon & word) == word) {
      AddCommandSkill(kind);
      basic_attack = true;
    }
  }
  if ((weapon & ItemFlags::OpticalWord) == ItemFlags::OpticalWord) {
    AddCommandSkill(5);
  } else if (!basic_attack) {
    AddCommandSkill(0);
  }

  int32_t commands = 0;
  while (commands < kListCapacity && CommandSkills[commands] != -1) ++commands;
  BubbleSort(CommandSkills, commands, CommandSortKey);

  int32_t sorted[kListCapacity];
  int32_t count = 0;
  // Skills of type Ability go first and the remaining types after them, each group sorted by Value
  // on its own.
  for (bool passive : {true, false}) {
    const int32_t group_start = count;
    for (int32_t skill : Abilities) {
      if (!SkillTable.Contains(skill)) continue;
      if ((SkillTable[skill].Type == SkillType::Ability) == passive) sorted[count++] = skill;
    }
    BubbleSort(sorted + group_start, count - group_start,
               [](int32_t skill) { return SkillTable[skill].Value; });
  }
  std::fill(std::begin(Abilities), std::end(Abilities), -1);
  std::copy(sorted, sorted + count, Abilities);

  // The pools must exist before the bonuses scale them, and the stats must be complete, since
  // percentages apply to growth and equipment together.
  ComputeSPPools();
  ApplyAbilityBonuses();

  if (MaxLP > kMaxLP) MaxLP = kMaxLP;
  if (ListSize > kItemRows) ListSize = kItemRows;
  if (MaxLP < 1) MaxLP = 1;  // the battle divides by it
  for (int32_t* stat : {&Attack, &Defence, &MagicAttack, &MagicDefence}) {
    if (*stat > 9999) *stat = 9999;
  }
  if (Speed > 999) Speed = 999;

  for (int32_t j = ListSize; j < kItemRows; ++j) {
    if (IsEmpty(Items[j])) continue;
    int32_t free_row = -1;
    for (int32_t r = 0; r < ListSize; ++r) {
      if (IsEmpty(Items[r])) {
        free_row = r;
        break;
      }
    }
    if (free_row >= 0) {
      Items[free_row] = Items[j];
      Items[j] = ItemEntry{};
    } else {
      GetPartyStateLink().AddItem(Items[j].Item, Items[j].Count);
      // Emptied before UnequipRow, whose nested Recalc would otherwise meet the same entry and
      // hand it to the party a second time.
      Items[j] = ItemEntry{};
      UnequipRow(j);
    }
  }
}

// ---------------------------------------------------------------------------
// CPlayerData: item list

ItemEntry CPlayerData::GetItemEntry(int32_t row) const {
  return InList(row) ? Items[row] : ItemEntry{};
}

void CPlayerData::SetItemEntry(int32_t row, int32_t item) {
  // No Recalc follows, so a change to a worn row reaches the stats only at the next one.
  if (InList(row)) Items[row] = ItemEntry{item, 0};
}

void CPlayerData::SetItemEntryCount(int32_t row, int32_t item, int32_t count) {
  if (InList(row)) Items[row] = ItemEntry{item, count};
}

// Bits 8 to 15 of code pick the group, and the low byte n counts items of that kind from the worn
// one. With weapons in rows 0, 1 and 2 and row 1 worn, n = 0, 1, 2 give rows 1, 2, 0, and n = 3
// gives -1.
int32_t CPlayerData::FindEquipSlot(int32_t code) const {
  const int32_t group = code & 0xFF00;
  int32_t n = code & 0xFF;
  if (group == kAccessoryGroup) {
    return n < AccessorySlots && n < kAccessorySlotCapacity ? AccessoryRows[n] : -1;
  }
  if (group != kMainWeaponGroup && group != kArmourGroup) return -1;
  const uint32_t kind = group == kMainWeaponGroup ? 0x11000000u : 0x12000000u;
  int32_t start = group == kMainWeaponGroup ? MainWeaponRow : ArmourRow;
  if ((code & kFromFirstRow) != 0) {
    start = 0;
  } else if (start == -1) {
    start = 0;
    // With nothing worn, n = 0 finds no item, so the count shifts by one and n = 1 finds the first
    // of its kind.
    n -= 1;
    if (n < 0) return -1;
  }
  const int32_t size = std::min(ListSize, kItemRows);
  if (size <= 0) return -1;
  // A worn row outside the list cannot start the cycle; the search starts at row 0.
  if (start < 0 || start >= size) start = 0;
  int32_t row = start;
  do {
    if ((FlagsOf(Items[row].Item) & kKindHalf) == kind) {
      if (n == 0) return row;
      --n;
    }
    row = row + 1 < size ? row + 1 : 0;
  } while (row != start);
  return -1;
}

bool CPlayerData::EquipRow(int32_t row, bool extra_slot) {
  if (row < 0 || row >= kItemRows) return false;
  const uint32_t flags = FlagsOf(Items[row].Item);
  // A row of another kind than the three below returns false without a change, so InitFromBase can
  // pass its rows unfiltered.
  const uint32_t kind = flags & kKindHalf;
  if (kind == 0x11000000u) {
    MainWeaponRow = row;
  } else if (kind == 0x12000000u) {
    ArmourRow = row;
  } else if (kind == 0x14000000u) {
    const int32_t slots = std::clamp(AccessorySlots + (extra_slot ? 1 : 0), 0,
                                     kAccessorySlotCapacity);
    int32_t chosen = -1;
    for (int32_t slot = 0; slot < slots && chosen < 0; ++slot) {
      const int32_t worn = AccessoryRows[slot];
      // An accessory with the same low flag half is replaced before an empty slot is tried, so a
      // second one of that sort does not take another slot.
      if (InList(worn) && (FlagsOf(Items[worn].Item) & 0xFFFF) == (flags & 0xFFFF)) chosen = slot;
    }
    for (int32_t slot = 0; slot < slots && chosen < 0; ++slot) {
      if (AccessoryRows[slot] == -1) chosen = slot;
    }
    if (chosen < 0) return false;
    AccessoryRows[chosen] = row;
  } else {
    return false;
  }
  Recalc();
  return true;
}

bool CPlayerData::UnequipRow(int32_t row) {
  if (row == kUnequipMainWeapon) {
    MainWeaponRow = -1;
    Recalc();
    return true;
  }
  bool worn = false;
  for (int32_t* slot : {&MainWeaponRow, &SecondWeaponRow, &ArmourRow}) {
    if (*slot == row) {
      *slot = -1;
      worn = true;
    }
  }
  for (int32_t& slot : AccessoryRows) {
    if (slot == row) {
      slot = -1;
      worn = true;
    }
  }
  // Recalc itself calls this for rows it has emptied, so a row that was not worn must not start
  // another Recalc.
  if (worn) Recalc();
  return worn;
}

void CPlayerData::ReturnEntry(const ItemEntry& entry) {
  if (!IsEmpty(entry)) GetPartyStateLink().ReturnItemFromCharacter(*this, entry.Item, entry.Count);
}

int32_t CPlayerData::AddItem(int32_t item, int32_t count) {
  // Only real items have a place; "no item" and numbers outside the table have none.
  if (item < 0 || item >= ItemId::None) return -1;
  const uint32_t flags = FlagsOf(item);
  // Counts below 1 stand for one piece: a stored 0 plus 3 gives 4. The sum stops at 99, and
  // without a matching row the item goes on to look for a free place.
  if (item > ItemId::FirstProduce && (flags & ItemFlags::Stackable) != 0) {
    for (int32_t row = 0; row < std::min(ListSize, kItemRows); ++row) {
      if (Items[row].Item == item) {
        Items[row].Count = std::min(std::max(Items[row].Count, 1) + std::max(count, 1), 99);
        return row;
      }
    }
  }
  if (item < ItemId::FirstArmour) {
    // Rows 0 to 2 work as a queue: the entry in row 2 goes back to the party and the others move
    // along before the new weapon takes row 0.
    ReturnEntry(Items[2]);
    Items[2] = Items[1];
    Items[1] = Items[0];
    Items[0] = ItemEntry{item, count};
    EquipRow(0, false);
    return 0;
  }
  if (item < ItemId::FirstShield) {
    ReturnEntry(Items[3]);
    Items[3] = ItemEntry{item, count};
    EquipRow(3, false);
    return 3;
  }
  if (item < ItemId::EquipmentEnd) {
    const int32_t end = std::min(4 + AccessorySlots, kItemRows);
    int32_t chosen = -1;
    for (int32_t row = 4; row < end && chosen < 0; ++row) {
      // A piece with identical flags is replaced first, then an empty accessory row is used; with
      // neither, -1 is returned and nothing changes.
      if (!IsEmpty(Items[row]) && FlagsOf(Items[row].Item) == flags) chosen = row;
    }
    for (int32_t row = 4; row < end && chosen < 0; ++row) {
      if (IsEmpty(Items[row])) chosen = row;
    }
    if (chosen < 0) return -1;
    ReturnEntry(Items[chosen]);
    Items[chosen] = ItemEntry{item, count};
    EquipRow(chosen, false);
    return chosen;
  }
  for (int32_t row = std::max(4 + AccessorySlots, 0); row < std::min(ListSize, kItemRows); ++row) {
    if (IsEmpty(Items[row])) {
      Items[row] = ItemEntry{item, count};
      return row;
    }
  }
  return -1;
}

bool CPlayerData::UseChargeItem(int32_t row) {
  if (row < 0 || row >= kItemRows) return true;
  const int32_t item = Items[row].Item;
  if (ItemId::IsProduce(item) && (FlagsOf(item) & ItemFlags::Charges) != 0) {
    return ConsumeItemCharge(Items[row]);
  }
  return true;
}

void CPlayerData::MergeItemStack(int32_t row) {
  if (!InList(row)) return;
  const int32_t item = Items[row].Item;
  if (item <= ItemId::FirstProduce || item >= ItemId::None ||
      (FlagsOf(item) & ItemFlags::Stackable) == 0) {
    return;
  }
  // Counts below 1 stand for one piece here too, so stacks of 0, 3 and 2 merge into 1 + 3 + 2 = 6.
  Items[row].Count = std::max(Items[row].Count, 1);
  for (int32_t other = 0; other < std::min(ListSize, kItemRows); ++other) {
    if (other == row || Items[other].Item != item) continue;
    Items[row].Count += std::max(Items[other].Count, 1);
    Items[other] = ItemEntry{};
  }
}

void CPlayerData::ArrangeItemList() {
  const int32_t size = std::min(ListSize, kItemRows);
  for (int32_t row = 0; row < size; ++row) MergeItemStack(row);

  ItemEntry copy[kItemRows];
  std::copy(std::begin(Items), std::end(Items), copy);
  // Emptying the row in the copy means that each entry is placed once, and whatever remains in the
  // copy still needs a place.
  auto take = [&](int32_t row) {
    ItemEntry entry = copy[row];
    copy[row] = ItemEntry{};
    return entry;
  };
  auto holds_weapon = [&](int32_t row) {
    return InList(row) && (FlagsOf(copy[row].Item) & kKindHalf) == 0x11000000u;
  };

  ItemEntry weapons[3];
  int32_t weapon_count = 0;
  // The main weapon is taken first so that it lands in row 0 and stays the main weapon; a row
  // already taken is empty and fails holds_weapon.
  for (int32_t row : {MainWeaponRow, SecondWeaponRow, 0, 1, 2}) {
    if (weapon_count < 3 && holds_weapon(row)) weapons[weapon_count++] = take(row);
  }
  ItemEntry armour;
  if (InList(ArmourRow) && !IsEmpty(copy[ArmourRow])) armour = take(ArmourRow);
  const int32_t slots = std::clamp(AccessorySlots, 0, kAccessorySlotCapacity);
  ItemEntry accessories[kAccessorySlotCapacity];
  for (int32_t slot = 0; slot < slots; ++slot) {
    const int32_t row = AccessoryRows[slot];
    if (InList(row) && !IsEmpty(copy[row])) accessories[slot] = take(row);
  }
  // Equipment still in the copy was neither worn nor among the three weapons; it goes to the
  // party, so only use items remain.
  for (int32_t row = 0; row < size; ++row) {
    if (!IsEmpty(copy[row]) && copy[row].Item < ItemId::EquipmentEnd) {
      const ItemEntry entry = take(row);
      GetPartyStateLink().AddItem(entry.Item, entry.Count);
    }
  }
  int32_t first = size;
  for (int32_t row = 0; row < size; ++row) {
    if (!IsEmpty(copy[row])) {
      first = row;
      break;
    }
  }

  for (int32_t row = 0; row < size; ++row) Items[row] = ItemEntry{};
  std::copy(weapons, weapons + 3, Items);
  // Row 0 may be empty here; WeaponKindWord then answers with kNoWeaponWord. SecondWeaponRow is
  // left for Recalc to find again.
  MainWeaponRow = 0;
  ArmourRow = -1;
  if (!IsEmpty(armour)) {
    Items[3] = armour;
    ArmourRow = 3;
  }
  for (int32_t slot = 0; slot < slots; ++slot) {
    const int32_t row = 4 + slot;
    AccessoryRows[slot] = -1;
    if (row >= kItemRows) continue;
    Items[row] = accessories[slot];
    if (!IsEmpty(accessories[slot])) AccessoryRows[slot] = row;
  }
  const int32_t use_start = 4 + slots;
  for (int32_t k = 0; k < UseItemRows && first + k < size && use_start + k < size; ++k) {
    Items[use_start + k] = take(first + k);
  }
  // The use items the window above leaves behind (one sat in an equipment
  // row) would be lost; they take the first empty rows instead, and past the
  // list the rows that Recalc then moves or stores.
  for (int32_t row = 0; row < size; ++row) {
    if (IsEmpty(copy[row])) continue;
    const ItemEntry entry = take(row);
    int32_t target = -1;
    for (int32_t r = use_start; r < size && target < 0; ++r) {
      if (IsEmpty(Items[r])) target = r;
    }
    for (int32_t r = 0; r < kItemRows && target < 0; ++r) {
      if (IsEmpty(Items[r])) target = r;
    }
    if (target >= 0) {
      Items[target] = entry;
    } else {
      GetPartyStateLink().AddItem(entry.Item, entry.Count);
    }
  }
  Recalc();
}

// ---------------------------------------------------------------------------
// CPlayerData: birthstone board

int32_t CPlayerData::UnlockedCells(int32_t month) const {
  // The clamp bounds the loop over LevelMonthTable, where entry i names the month that gains a
  // cell at level i + 1.
  const int32_t levels = std::clamp(Level, 0, kMaxLevel);
  int32_t cells = 0;
  for (int32_t i = 0; i < levels; ++i) {
    if (LevelMonthTable[i] == month) ++cells;
  }
  return std::min(cells, kSpecialCell);
}

int32_t CPlayerData::CountPlacedCells(int32_t month) const {
  if (month < 0 || month >= kBoardMonths) return 0;
  int32_t count = 0;
  while (count < kSpecialCell && BirthstoneBoard[month][count] > 0) ++count;
  return count;
}

bool CPlayerData::BoardHasSkill(int32_t skill_id) const {
  if (!CharacterBaseTable.Contains(Value)) return false;
  const auto& skills = BoardSkillTable[Value];
  for (int32_t month = 0; month < kBoardMonths; ++month) {
    // Recalc applies the stored board whole, but this looks only at unlocked ordinary cells; the
    // special cell is tested without regard to unlocking.
    const int32_t unlocked = UnlockedCells(month);
    for (int32_t cell = 0; cell < unlocked; ++cell) {
      const int32_t slot = BirthstoneBoard[month][cell];
      if (slot >= 1 && slot <= 8 && skills[month][slot - 1] == skill_id) return true;
    }
    if (BirthstoneBoard[month][kSpecialCell] > 0 && skills[month][7] == skill_id) return true;
  }
  return false;
}

bool CPlayerData::IsBoardSlotPlaced(int32_t slot, int32_t month) const {
  if (month < 0 || month >= kBoardMonths) return false;
  const int32_t unlocked = UnlockedCells(month);
  // Without an unlocked cell, even a filled special cell is reported as not placed.
  if (unlocked == 0) return false;
  const int32_t value = slot + 1;
  for (int32_t cell = 0; cell < unlocked; ++cell) {
    if (BirthstoneBoard[month][cell] == value) return true;
  }
  return BirthstoneBoard[month][kSpecialCell] == value;
}

// Returns the cell used, -1 for a bad argument or no room, or -2 if the skill is found already
// placed. With cells {3, 5, 0} and three unlocked, slot 2 gives -2, and slot 0 is stored as 1 in
// cell 2.
int32_t CPlayerData::PlaceBoardSkill(int32_t month, int32_t slot) {
  if (month < 0 || month >= kBoardMonths || slot < 0 || slot > 7) return -1;
  const int32_t value = slot + 1;
  const int32_t unlocked = UnlockedCells(month);
  if (value == 8) {
    if (unlocked == 0) return -1;
    if (BirthstoneBoard[month][kSpecialCell] == 8) return -2;
    BirthstoneBoard[month][kSpecialCell] = 8;
    Recalc();
    return kSpecialCell;
  }
  for (int32_t cell = 0; cell < unlocked; ++cell) {
    if (BirthstoneBoard[month][cell] == value) return -2;
    if (BirthstoneBoard[month][cell] <= 0) {
      BirthstoneBoard[month][cell] = value;
      Recalc();
      return cell;
    }
  }
  return -1;
}

bool CPlayerData::ClearBoardMonths(int32_t first, int32_t last, bool clear_cells) {
  bool kept = false;
  const bool known = CharacterBaseTable.Contains(Value);
  for (int32_t month = std::max(first, 0); month <= std::min(last, kBoardMonths - 1); ++month) {
    int32_t& special = BirthstoneBoard[month][kSpecialCell];
    // This skill survives the clearing, and the result true tells the caller that at least one
    // month kept it.
    if (special != 0 && known && BoardSkillTable[Value][month][7] == kSkillKeptSpecial) {
      kept = true;
    } else {
      special = 0;
    }
    if (clear_cells) {
      for (int32_t cell = 0; cell < kSpecialCell; ++cell) BirthstoneBoard[month][cell] = 0;
    }
  }
  Recalc();
  return kept;
}

// ---------------------------------------------------------------------------
// CPlayerData: progress

void CPlayerData::InitFromBase(int32_t id) {
  if (!CharacterBaseTable.Contains(id)) return;
  CCharacterBaseData& base = CharacterBaseTable[id];
  Value = id;
  Name = base.GetName();
  Damage = 0;
  CellSize = 1;
  Level = base.InitialLevel;
  Exp = 0;
  for (int32_t month = 0; month < kBoardMonths; ++month) {
    for (int32_t cell = 0; cell < kBoardCells; ++cell) {
      BirthstoneBoard[month][cell] = InitialBoardTable[id][month * kBoardCells + cell];
    }
  }
  std::fill(std::begin(FreeSpaceSkills), std::end(FreeSpaceSkills), -1);
  MainWeaponRow = -1;
  ArmourRow = -1;
  std::fill(std::begin(AccessoryRows), std::end(AccessoryRows), -1);
  bool listed = true;
  for (int32_t row = 0; row < kItemRows; ++row) {
    const int32_t item = StartingEquipmentTable[id][row];
    if (item == -1) listed = false;
    Items[row] = listed ? ItemEntry{item, 0} : ItemEntry{};
  }
  // The list sizes must be the new record's before anything is worn: a blank
  // record has no accessory slot, and its starting accessories would stay off.
  Recalc();
  // Goes from the last row to the first, so that of several weapons or armours the one in the
  // lowest row stays worn.
  for (int32_t row = kItemRows - 1; row >= 0; --row) EquipRow(row, false);
  std::fill(std::begin(SPUsed), std::end(SPUsed), 0);
  Recalc();
}

void CPlayerData::RestoreAll() {
  Damage = 0;
  std::fill(std::begin(SPUsed), std::end(SPUsed), 0);
  for (int32_t row = 0; row < std::min(ListSize, kItemRows); ++row) {
    const int32_t item = Items[row].Item;
    if (ItemId::IsProduce(item)) {
      Items[row].Count = UseItemTable[item - ItemId::FirstProduce].FullCount;
    }
  }
}

bool CPlayerData::AddExp(double exp, double& pool) {
  Exp += exp;
  pool -= exp;
  bool levelled = false;
  // A level takes 1000 points, and the rest and the pool are then divided by 1.25: Exp 900 plus
  // 600 leaves 500 / 1.25 = 400, and a remaining pool of 400 becomes 320.
  while (Exp >= 1000) {
    levelled = true;
    Exp -= 1000;
    Level += 1;
    if (Level > kMaxLevel) break;
    Exp = Exp / 1.25;
    pool = pool / 1.25;
    Recalc();
  }
  if (Level >= kMaxLevel) {
    Level = kMaxLevel;
    Exp = 0;
    pool = 0;
  }
  return levelled;
}

namespace {

struct RewardStep {
  int32_t Levels;
  double Factor;
};
// The first step covers no levels and so catches negative differences: a source 3 levels lower
// gives 1.25^-3 = 0.512.
constexpr RewardStep kRewardSteps[] = {{0, 1.25}, {5, 1.25}, {5, 1.15},
                                       {5, 1.05}, {5, 1.02}, {255, 1.05}};

double Power(double f, int32_t e) { return std::pow(f, static_cast<double>(e)); }

}  // namespace

double ComputeExpReward(bool flat, double exp, int32_t source_level, int32_t member_level) {
  if (member_level >= CPlayerData::kMaxLevel) return 0;
  const int32_t d = source_level - member_level;
  double factor = 1;
  int32_t c = d;
  // A difference of 7 uses five levels at 1.25 and two at 1.15: 3.052 * 1.3225 is about 4.04.
  for (const RewardStep& step : kRewardSteps) {
    if (c < step.Levels) {
      factor = factor * Power(step.Factor, c);
      break;
    }
    factor = factor * Power(step.Factor, step.Levels);
    c -= step.Levels;
  }
  if (flat) return exp * factor;
  // For exp 100 and both levels 10 this is 100 * 60 / 512 + 100 * 0.98^10, about 11.72 + 81.71 =
  // 93.43.
  const double r = exp * (d + 60) / 512 + exp * factor * Power(0.98, member_level);
  // The low-level bonus runs out at level 10: level 1 gets 12 / 3 = 4 times r, level 9 gets 4 / 3.
  return member_level < 10 ? r * (13 - member_level) / 3 : r;
}

// ---------------------------------------------------------------------------
// CCharacterBaseData

const char* CCharacterBaseData::GetName() {
  // Title replaces Name only in month 17 and only where one is set, so InitFromBase takes the name
  // that holds at the time of its call.
  if (Title != nullptr && GetPartyStateLink().CurrentMonth() == 17) return Title;
  return Name;
}
