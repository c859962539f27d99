/*
 * Gives the four kinds of combatant their own setup, drawing and item or bestiary handling on top
 * of CBattleCharacter. Each Setup first settles the character record that Data points to and then
 * calls the base Setup, so the base starts from finished stats. Party members use their record in
 * GameState directly, while enemies, pets and walls own one that is filled for the battle. Party
 * and pets enter from the right and enemies from the left, by shifting X and then moving to their
 * cell; walls appear in place.
 */
#include "battle/combatant_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/battle_scene.h"
#include "database/enemy_type.h"
#include "database/item_data.h"
#include "database/pet_data.h"
#include "database/skill_data.h"
#include "database/status_data.h"
#include "database/weapon_pose.h"
#include "platform/draw.h"

namespace {

// Both bits are required, which is why IsBattleItem compares the masked value with the whole mask.
constexpr uint32_t kBattleItemFlags = ItemFlags::UseItem | ItemFlags::BattleUsable;

// Null for an id outside the table as well as for an empty table entry, so callers need a single
// test.
const CItemData* ItemRecord(int32_t item) {
  return item >= 0 && item < ItemId::Count ? ItemTable[item] : nullptr;
}

bool IsBattleItem(const ItemEntry& entry) {
  const CItemData* record = ItemRecord(entry.Item);
  return entry.Count > 0 && record != nullptr &&
         (record->Flags & kBattleItemFlags) == kBattleItemFlags;
}

// The ability on the record; a hit counts as a use, as for a combatant.
bool RecordHasAbility(CCharacterData* record, int32_t skill) {
  for (int32_t i = 0; i < CCharacterData::kListCapacity; ++i) {
    if (record->Abilities[i] != skill) continue;
    record->OnAbilityApplied(i);
    return true;
  }
  return false;
}

// The weapon sheet of an equipped item: its icon index / 16.
int32_t WeaponIcon(int32_t item) {
  const CItemData* record = ItemRecord(item);
  return record != nullptr ? record->Icon : 0;
}

// The format must take exactly one integer. Loading is asynchronous, so the handle may not be
// ready when this returns.
void LoadSheet(TextureHandle& handle, const char* format, int32_t n) {
  char path[64];
  std::snprintf(path, sizeof path, format, n);
  LoadTextureAsync(handle, path, 0xFF008080);
}

}  // namespace

// Party members

CPlayerCharacter::~CPlayerCharacter() {
  // A load may still be writing to the handle, so each image is waited for before it is released.
  WeaponImage.WaitUntilLoaded();
  WeaponImage.Release();
  SecondWeaponImage.WaitUntilLoaded();
  SecondWeaponImage.Release();
}

// ImageId is also the member's number, and one outside the table gives an empty name.
const char* CPlayerCharacter::GetName() {
  if (!CharacterBaseTable.Contains(ImageId)) return "";
  return CharacterBaseTable[ImageId].GetName();
}

void CPlayerCharacter::Setup(int32_t id, int32_t column, int32_t row, int32_t flags) {
  // A party slot read from a save may hold any number; only 0-14 are members.
  if (!CharacterBaseTable.Contains(id)) {
    Present = false;
    return;
  }
  // Points into GameState instead of copying, so changes made through Data during the battle are
  // changes to the lasting record.
  Member = &GameState.Characters[id];
  Data = Member;
  CBattleCharacter::Setup(id, column, row, flags);
  // Cleared on each setup because LoadWeaponImages can only switch it on.
  SecondWeaponShown = false;
  LoadWeaponImages();
  // Placed 320 pixels to the right, then brought to its cell over 20 frames.
  X += 320;
  MoveToCell(Column, Row, 20, GetCellSize(), false, false);
  WeaponAngle = 0;
}

void CPlayerCharacter::LoadWeaponImages() {
  if (Member == nullptr) return;
  auto load = [&](int32_t row, TextureHandle& handle) {
    if (row < 0) return false;
    const int32_t item = Member->GetItemEntry(row).Item;
    if (item == ItemId::None) return false;
    // Sheets hold 16 icons each: icon 35 lies on sheet 02 as cell 3, the cell that DrawWeaponLayer
    // works out again with % 16.
    LoadSheet(handle, "data\\battlecharacter\\weapon%02d", WeaponIcon(item) / 16);
    return true;
  };
  load(Member->MainWeaponRow, WeaponImage);
  // The second weapon is drawn only if this load found an item; the first needs no such mark,
  // since drawing checks its item again.
  if (load(Member->SecondWeaponRow, SecondWeaponImage)) SecondWeaponShown = true;
}

// Called once with layer 0 before the body and once with 1 after it, so the pose decides whether a
// weapon lies behind or in front.
void CPlayerCharacter::DrawWeaponLayer(int32_t layer, int32_t x, int32_t y, uint32_t colour,
                                       bool mirror) {
  if (Member == nullptr) return;
  auto draw = [&](bool second, int32_t item_row, TextureHandle& image) {
    const WeaponPoseEntry& pose = GetWeaponPose(second, ImageId, PoseCode);
    if (pose.layer != layer) return;
    const int32_t item = item_row >= 0 ? Member->GetItemEntry(item_row).Item : ItemId::None;
    if (pose.visible == 0 || item == ItemId::None) return;
    const int32_t cell = WeaponIcon(item) % 16;
    double angle = WeaponAngle + pose.angle;
    if (mirror) angle = -angle;
    // Pose offsets are in source pixels and doubled, as the 64-pixel body is drawn at 128. With
    // pose.x = 20 the weapon sits at x + 40, or at x + 88 when mirrored.
    const int32_t cx = mirror ? x + 128 - 2 * pose.x : x + 2 * pose.x;
    const int32_t cy = y + 2 * pose.y;
    // Eight cells of 32 x 128 make a row of the sheet, so cell 11 starts at (96, 128).
    DrawTextureRotated(pose.mirror ? 2 : 0, (cell % 8) * 32, (cell / 8) * 128, 32, 128, cx, cy,
                       32, 128, colour, colour, colour, colour, angle, image);
  };
  draw(false, Member->MainWeaponRow, WeaponImage);
  if (SecondWeaponShown) draw(true, Member->SecondWeaponRow, SecondWeaponImage);
}

void CPlayerCharacter::DrawAt(int32_t x, int32_t y, uint32_t colour, int32_t flag) {
  int32_t column = 0, row = 0;
  bool mirror = false;
  GetAnimCell(&column, &row, &mirror);
  if (flag) DrawWeaponLayer(0, x, y, colour, mirror);
  DrawTextureStretched(mirror ? 2 : 0, column * 64, row * 64, 64, 64, x, y, 128, 128, colour,
                       colour, colour, colour, Image);
  if (flag) DrawWeaponLayer(1, x, y, colour, mirror);
}

void CPlayerCharacter::GetScreenPos(int32_t* x, int32_t* y, int32_t* z) {
  *x = static_cast<int32_t>(X);
  *y = static_cast<int32_t>(Y) + 32;
  *z = static_cast<int32_t>(Z);
  // Shifts by 4 pixels on odd frames only, which makes the figure shake while the count runs down.
  if (FlinchFrames > 0 && (FlinchFrames & 1)) *x += 4;
  if (KnockbackFrames > 0) {
    // Half a sine wave over 8 frames: the offset is about 0 at 8, peaks at 4 with 20 pixels across
    // and 5 in height, and returns to 0.
    const double a = std::sin(KnockbackFrames * 3.141592 * 0.125);
    *x += static_cast<int32_t>(20 * a);
    *z += static_cast<int32_t>(5 * a);
  }
}

int32_t CPlayerCharacter::GetSelectedItem() {
  if (Member == nullptr) return ItemId::None;
  return Member->GetItemEntry(SelectedItemRow).Item;
}

// True means the item may take effect. Only items with the Charges flag lose a charge; others can
// be used again.
bool CPlayerCharacter::ConsumeSelectedItem() {
  if (!Present || Member == nullptr) return false;
  const CItemData* record = ItemRecord(GetSelectedItem());
  if (record == nullptr || !(record->Flags & ItemFlags::UseItem)) return false;
  if (record->Flags & ItemFlags::Charges) Member->UseChargeItem(SelectedItemRow);
  return true;
}

void CPlayerCharacter::GetSelectedItemParams(int32_t* a, int32_t* b) {
  int32_t value = 0, param = 0;
  const int32_t item = GetSelectedItem();
  if (ItemId::IsUseItem(item)) {
    // The table starts at FirstProduce, so the id is shifted before indexing; the IsUseItem test
    // above keeps it in range.
    const CUseItemData& row = UseItemTable[item - ItemId::FirstProduce];
    value = row.EffectValue;
    param = row.EffectParam;
    // One and a half times, rounded up: 25 becomes 38 and 20 becomes 30.
    if (HasPassiveSkill(this, 271)) value = (3 * value + 1) / 2;
  }
  if (a != nullptr) *a = value;
  if (b != nullptr) *b = param;
}

// Counts from 0 over battle items alone, since n is lowered only after IsBattleItem holds. Returns
// the item id, 0 for an absent character and -1 when there are too few.
int32_t CPlayerCharacter::FindBattleItem(int32_t n) {
  if (!Present || Member == nullptr) return 0;
  for (int32_t row = 0; row < CPlayerData::kItemRows; ++row) {
    const ItemEntry entry = Member->GetItemEntry(row);
    if (IsBattleItem(entry) && n-- == 0) return entry.Item;
  }
  return -1;
}

// Takes an item row, not the position that FindBattleItem counts. Nothing changes when the row
// holds no battle item.
bool CPlayerCharacter::SelectItemForUse(int32_t row) {
  if (!Present || Member == nullptr) return false;
  const ItemEntry entry = Member->GetItemEntry(row);
  if (!IsBattleItem(entry)) return false;
  SelectedItemRow = row;
  // The low byte of the flags selects the action: 5 gives action 132. The record is known to exist
  // because IsBattleItem has passed.
  QueuedAction = static_cast<int32_t>(ItemTable[entry.Item]->Flags & 0xFF) + 127;
  OnActionChosen(QueuedAction);
  return true;
}

void CPlayerCharacter::StealBattleItems() {
  if (Member == nullptr) return;
  for (int32_t row = 0; row < CPlayerData::kItemRows; ++row) {
    const ItemEntry entry = Member->GetItemEntry(row);
    // Battle items without the Charges flag, which use does not spend, are left in place.
    if (IsBattleItem(entry) && (ItemTable[entry.Item]->Flags & ItemFlags::Charges))
      Member->SetItemEntryCount(row, ItemId::None, 0);
  }
}

// Enemies

CEnemyCharacter::CEnemyCharacter() { Data = &Enemy; }

void CEnemyCharacter::Setup(int32_t level, int32_t type, int32_t column, int32_t row,
                            int32_t flags, bool first) {
  LastAction = -1;
  // Types come from event files and the map's enemy list: one outside the
  // table would index past the bestiary.
  if (!EnemyTypeTable.Contains(type)) {
    Present = false;
    return;
  }
  // Filled afresh from the type on every setup, so the scaling below does not build up from battle
  // to battle.
  Enemy.InitFromType(type, level);
  Data = &Enemy;
  using namespace BattleFlag;
  // An enemy is left unscaled if it is large, the first one or not the first one, depending on
  // which of these flags is set.
  const bool skipped = (Enemy.CellSize == 2 && (flags & ScaleSkipsLarge)) ||
                       (first && (flags & ScaleSkipsLeader)) ||
                       (!first && (flags & ScaleSkipsOthers));
  if (!skipped) {
    // Reads MaxLP at each call, so combined flags multiply: an undamaged 100 LP with x2 and x3
    // becomes 200 and then 600. It gives at least 1.
    auto lp = [this] { return Enemy.Damage >= Enemy.MaxLP ? 1 : Enemy.MaxLP - Enemy.Damage; };
    if (flags & EnemyLPx2) Enemy.MaxLP = lp() * 2;
    if (flags & EnemyLPx3) Enemy.MaxLP = lp() * 3;
    if (flags & EnemyLPHalf) Enemy.MaxLP = lp() / 2;
    auto scale = [this](int32_t mul, int32_t div) {
      // Multiplies before dividing to lose less: an attack of 15 becomes 22 at one and a half
      // times, and 11 if it is also halved.
      Enemy.Attack = Enemy.Attack * mul / div;
      Enemy.MagicAttack = Enemy.MagicAttack * mul / div;
    };
    if (flags & EnemyAttackx1_5) scale(3, 2);
    if (flags & EnemyAttackx4) scale(4, 1);
    if (flags & EnemyAttackHalf) scale(1, 2);
    Enemy.ClampStats();  // also keeps a halved 1 LP at 1
  }
  // Enemy images are numbered from 100; Bestiary subtracts the same 100 to find the row.
  CBattleCharacter::Setup(100 + type, column, row, flags);
  X -= 320;
  MoveToCell(Column, Row, 20, GetCellSize(), false, false);
  DeathFade = 0;
}

// Null when the image number has no bestiary row, so each caller tests the result.
BestiaryRow* CEnemyCharacter::Bestiary() {
  const int32_t row = ImageId - 100;
  if (row < 0 || row >= GameStateRecord::kBestiaryRows) return nullptr;
  return &GameState.BestiaryTable[row];
}

// Ability 305 is tested first and hides the enemy even from the party-wide reveal; only then does
// what the bestiary has recorded count.
bool CEnemyCharacter::IsInfoRevealed(int32_t index) {
  if (HasPassiveSkill(this, 305)) return false;
  if (GameState.EnemyInfoRevealed) return true;
  BestiaryRow* row = Bestiary();
  if (row == nullptr || index < 0 || index >= BestiaryRow::kFlagCount) return false;
  return row->Flags[index] != 0;
}

void CEnemyCharacter::RevealInfo(int32_t index) {
  BestiaryRow* row = Bestiary();
  if (row != nullptr && index >= 0 && index < BestiaryRow::kFlagCount) row->Flags[index] = 1;
}

// Seeing an enemy use a command skill reveals it: slot i has bestiary flag i + 7. The -1 that
// clears an action reveals nothing.
void CEnemyCharacter::OnActionChosen(int32_t action) {
  if (action < 0) return;
  for (int32_t i = 0; i < CCharacterData::kListCapacity; ++i) {
    if (Enemy.CommandSkills[i] != action) continue;
    RevealInfo(i + 7);
    return;
  }
}

int32_t CEnemyCharacter::GetDefeatCount() {
  BestiaryRow* row = Bestiary();
  return row != nullptr ? row->DefeatCount : 0;
}

void CEnemyCharacter::RecordDefeat() {
  if (BestiaryRow* row = Bestiary()) RecordBestiaryDefeat(*row);
}

// Fills both arrays in step, so each must have room for kListCapacity entries. The masks do not
// overlap; Paralyse shuts out the kinds in 31 and Seal the kind in 32, while 64 and 128 are
// collected in either case.
int32_t CEnemyCharacter::ListUsableActions(int32_t* ids, int32_t* words) {
  if (ids == nullptr || words == nullptr) return 0;
  int32_t count = 0;
  auto collect = [&](int32_t mask) {
    int32_t found[CCharacterData::kListCapacity];
    bool usable[CCharacterData::kListCapacity];
    int32_t levels[CCharacterData::kListCapacity];
    const int32_t n = Enemy.GetCommandSkills(mask, found, usable, levels);
    for (int32_t i = 0; i < n && count < CCharacterData::kListCapacity; ++i) {
      if (!usable[i]) continue;
      ids[count] = found[i];
      words[count] = levels[i];
      ++count;
    }
  };
  if (!StatusLasts(this, StatusId::Paralyse)) collect(31);
  if (!StatusLasts(this, StatusId::Seal)) collect(32);
  collect(64);
  collect(128);
  return count;
}

// Tests the count before this defeat is added, so flag 0 is set at the sixth defeat, flag 1 at the
// eleventh, flag 6 at the sixteenth, flags 2 to 5 at the thirty-first and all of them at the
// hundred and first.
void RecordBestiaryDefeat(BestiaryRow& row) {
  const int32_t c = row.DefeatCount;
  if (c > 4) row.Flags[0] = 1;
  if (c > 9) row.Flags[1] = 1;
  if (c > 14) row.Flags[6] = 1;
  if (c >= 30) std::fill(row.Flags + 2, row.Flags + 6, 1);
  if (c >= 100) std::fill(std::begin(row.Flags), std::end(row.Flags), 1);
  row.DefeatCount = c + 1;
}

// Pets

CPetCharacter::CPetCharacter() { Data = &Record; }

// An id without a pet record is used directly as the sheet number.
void CPetCharacter::LoadImage(int32_t id) {
  const CPetData* pet = GetPet(id);
  LoadSheet(Image, "data\\battlecharacter\\battlecharacter%03d", pet != nullptr ? pet->Image : id);
}

void CPetCharacter::Setup(int32_t pet_id, CCharacterData* owner, int32_t column, int32_t row,
                          int32_t flags) {
  const CPetData* pet = GetPet(pet_id);
  if (pet == nullptr || owner == nullptr) {
    Present = false;
    return;
  }
  // The pet's LP follow what the owner has left, not the maximum: 300 LP with 100 damage and 50
  // percent give 100. An owner without LP counts as having 1.
  const int32_t owner_lp = owner->Damage >= owner->MaxLP ? 1 : owner->MaxLP - owner->Damage;
  const int32_t lp = owner_lp * pet->LPPercent / 100;
  Record.InitStats(pet_id, pet->Name, owner->Level, lp, owner->Attack * pet->AttackPercent / 100,
                   owner->Defence * pet->DefencePercent / 100,
                   owner->MagicAttack * pet->MagicAttackPercent / 100,
                   owner->MagicDefence * pet->MagicDefencePercent / 100,
                   owner->Speed * pet->SpeedPercent / 100, owner->SPBase * pet->SPPercent / 100,
                   pet->CellSize);
  // A small owner or percentage gives 0 LP; the battle divides by it.
  Record.MaxLP = std::max(lp, 1);
  // Abilities are stored by skill id, but commands by the skill's Value; unknown skills and other
  // types are passed over.
  for (int32_t i = 0; i < pet->SkillCount; ++i) {
    const int32_t skill = pet->Skills[i];
    if (!SkillTable.Contains(skill)) continue;
    if (SkillTable[skill].Type == SkillType::Ability) Record.AddAbility(skill);
    if (SkillTable[skill].Type == SkillType::Command)
      Record.AddCommandSkill(SkillTable[skill].Value);
  }
  // Abilities 404 to 407 of the owner give the pet further abilities of its own, and each one
  // found counts as a use for the owner.
  if (RecordHasAbility(owner, 404)) Record.AddAbility(168);
  if (RecordHasAbility(owner, 405)) {
    Record.AddAbility(172);
    Record.AddAbility(180);
  }
  if (RecordHasAbility(owner, 406)) {
    Record.AddAbility(176);
    Record.AddAbility(184);
  }
  if (RecordHasAbility(owner, 407)) Record.AddAbility(190);
  // Must follow the last AddAbility, or the bonuses of later abilities would be missed; the clamp
  // then limits the result.
  Record.ApplyAbilityBonuses();
  Record.ClampStats();
  CBattleCharacter::Setup(pet_id, column, row, flags);
  X += 320;
  MoveToCell(Column, Row, 20, GetCellSize(), false, false);
}

// Earth walls

CWallCharacter::CWallCharacter() { Data = &Record; }

// The argument is ignored, because all walls share one image.
void CWallCharacter::LoadImage(int32_t) {
  LoadTextureAsync(Image, "data\\battleeffect\\battleeffect48", 0xFF008080);
}

// A wall has LP but zero in its other stats, and it stands in column 4 from the start, with no
// entry movement.
void CWallCharacter::Setup(int32_t hp, int32_t row, int32_t flags) {
  Record.InitStats(0, "土壁", 0, hp, 0, 0, 0, 0, 0, 0, 1);
  Record.AddAbility(207);
  Record.AddAbility(209);
  CBattleCharacter::Setup(0, 4, row, flags);
}

void CWallCharacter::GetAnimCell(int32_t* column, int32_t* row, bool* mirror) {
  // Widened to 64 bits because HP times 100 could overflow 32. Comparing products also avoids a
  // division: with a MaxLP of 50, an HP of 30 still shows the first picture, 15 the second, 14 the
  // third and 0 the last.
  const int64_t hp100 = static_cast<int64_t>(HP) * 100;
  const int64_t max_lp = Record.MaxLP;
  if (hp100 >= 60 * max_lp) {
    *column = 0, *row = 0;
  } else if (hp100 >= 30 * max_lp) {
    *column = 1, *row = 0;
  } else if (HP > 0) {
    *column = 0, *row = 1;
  } else {
    *column = 1, *row = 1;
  }
  *mirror = false;
}
