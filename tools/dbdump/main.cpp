// Prints every built-in table of the game as tab-separated text, one section
// per table, one line per row with its index first and then the record's
// fields in order. Usage: tavrosil-dbdump [table name]; without a name every
// table is printed.

#include <cstdio>
#include <cstring>

#include "database/action_data.h"
#include "database/bgm_data.h"
#include "database/equipment_values.h"
#include "database/item_data.h"
#include "database/skill_data.h"
#include "database/status_data.h"
#include "character_tables_dump.h"
#include "table_dump.h"
#include "world_tables_dump.h"

namespace {

// Writes the five fields that item records share, between the caller's Row and EndRow. Callers add
// any further columns after it, so its order has to match the start of their headers.
void ItemFields(TableDump& dump, const CItemData& item) {
  dump.Text(item.Name);
  dump.Int(item.Value);
  dump.Int(item.Price);
  dump.Hex(item.Flags);
  dump.Int(item.Icon);
}

// The header for tables that print nothing beyond ItemFields. The equipment and use-item headers
// spell out the same five names, so a change has to reach all three.
constexpr const char* kItemColumns = "Name\tId\tPrice\tFlags\tIcon";

void DumpEquipment(TableDump& dump) {
  dump.Section("EquipmentTable",
               "Name\tId\tPrice\tFlags\tIcon\tBonusLP\tBonusAttack\tBonusDefence\t"
               "BonusMagicAttack\tBonusMagicDefence\tBonusSpeed\tGrantedSkills\tGrantedCount\t"
               "Authored");
  for (int32_t i = 0; i < EquipmentTable.Count; ++i) {
    const CEquipmentData& row = EquipmentTable[i];
    dump.Row(i);
    ItemFields(dump, row);
    // The bonuses are listed in header order; reordering them would put values under the wrong
    // names.
    for (int32_t bonus : {row.BonusLP, row.BonusAttack, row.BonusDefence, row.BonusMagicAttack,
                          row.BonusMagicDefence, row.BonusSpeed}) {
      dump.Int(bonus);
    }
    // Only the first GrantedCount entries are printed. A count of 0 leaves this column empty but
    // keeps its tab, so the columns after it stay in place.
    dump.IntList(row.GrantedSkills, row.GrantedCount);
    dump.Int(row.GrantedCount);
    // The first test wins: a row that satisfies both prints "given", and "pending" is left for
    // rows that satisfy neither.
    dump.Text(IsEquipmentRowAuthored(i)           ? "given"
              : HasAuthoredEquipmentValues(i) ? "authored"
                                              : "pending");
    dump.EndRow();
  }
}

void DumpUseItems(TableDump& dump) {
  dump.Section("UseItemTable",
               "Name\tId\tPrice\tFlags\tIcon\tEffectValue\tEffectParam\tFullCount");
  for (int32_t i = 0; i < UseItemTable.Count; ++i) {
    const CUseItemData& row = UseItemTable[i];
    dump.Row(i);
    ItemFields(dump, row);
    dump.Int(row.EffectValue);
    dump.Int(row.EffectParam);
    dump.Int(row.FullCount);
    dump.EndRow();
  }
}

void DumpSeeds(TableDump& dump) {
  dump.Section("SeedTable", kItemColumns);
  for (int32_t i = 0; i < SeedTable.Count; ++i) {
    dump.Row(i);
    ItemFields(dump, SeedTable[i]);
    dump.EndRow();
  }
}

void DumpCategories(TableDump& dump) {
  dump.Section("ItemCategoryTable", "Name\tId\tFirstItem\tEndItem");
  for (int32_t i = 0; i < ItemCategoryTable.Count; ++i) {
    const CItemCategoryData& row = ItemCategoryTable[i];
    dump.Row(i);
    dump.Text(row.Name);
    dump.Int(row.Value);
    dump.Int(row.FirstItem);
    dump.Int(row.EndItem);
    dump.EndRow();
  }
}

void DumpItemTable(TableDump& dump) {
  dump.Section("ItemTable", kItemColumns);
  for (int32_t i = 0; i < ItemTable.Count; ++i) {
    dump.Row(i);
    // ItemTable holds pointers, so each entry has to point to a record. Only the shared fields are
    // printed, whatever else that record holds.
    ItemFields(dump, *ItemTable[i]);
    dump.EndRow();
  }
}

// Shared by DumpSkills and DumpEmptySkill, so that both sections keep the same four columns.
void SkillFields(TableDump& dump, const CSkillData& row) {
  dump.Text(row.Name);
  dump.Int(row.Id());
  dump.Int(row.Type);
  // Hex takes an unsigned value; the cast keeps the bits, so -1 would print as 0xFFFFFFFF.
  dump.Hex(static_cast<uint32_t>(row.Value));
}

void DumpSkills(TableDump& dump) {
  dump.Section("SkillTable", "Name\tId\tType\tValue");
  for (int32_t i = 0; i < SkillTable.Count; ++i) {
    dump.Row(i);
    SkillFields(dump, SkillTable[i]);
    dump.EndRow();
  }
}

// EmptySkill() yields a single record rather than a table, so it gets its own section with one row
// under index 0.
void DumpEmptySkill(TableDump& dump) {
  dump.Section("EmptySkill", "Name\tId\tType\tValue");
  dump.Row(0);
  SkillFields(dump, EmptySkill());
  dump.EndRow();
}

void DumpActions(TableDump& dump) {
  dump.Section("ActionTable",
               "Name\tId\tActionFlags\tSkillLevel\tTargetSide\tAreaType\tEffectImages");
  for (int32_t i = 0; i < ActionTable.Count; ++i) {
    const CComSkillData& row = ActionTable[i];
    dump.Row(i);
    dump.Text(row.Name);
    dump.Int(row.Value);
    dump.Hex(row.ActionFlags);
    dump.Int(row.SkillLevel);
    dump.Int(row.TargetSide);
    dump.Int(row.AreaType);
    // The whole array is printed, whatever its entries hold, so every row lists kMaxEffectImages
    // numbers.
    dump.IntList(row.EffectImages, CComSkillData::kMaxEffectImages);
    dump.EndRow();
  }
}

void DumpStatuses(TableDump& dump) {
  dump.Section("StatusTable",
               "Name\tId\tEnglishName\tDefaultTurns\tNegative\tShowCount\tColour\tSound");
  for (int32_t i = 0; i < StatusTable.Count; ++i) {
    const CStatusData& row = StatusTable[i];
    dump.Row(i);
    dump.Text(row.Name);
    dump.Int(row.Value);
    dump.Text(row.EnglishName);
    dump.Int(row.DefaultTurns);
    dump.Int(row.Negative);
    dump.Int(row.ShowCount);
    dump.Hex(row.Colour);
    dump.Int(row.Sound);
    dump.EndRow();
  }
}

void DumpMusic(TableDump& dump) {
  dump.Section("BGMTable", "Name\tId\tLoopStart\tSoundTestKey");
  for (int32_t i = 0; i < BGMTable.Count; ++i) {
    const CBGMData& row = BGMTable[i];
    dump.Row(i);
    dump.Text(row.Name);
    dump.Int(row.Value);
    dump.Int(row.LoopStart);
    dump.Int(row.SoundTestKey);
    dump.EndRow();
  }
}

// Pairs the name accepted on the command line with the function that prints the section. The
// section's title is a separate string inside that function, so the two have to be kept equal by
// hand.
struct Table {
  const char* name;
  void (*dump)(TableDump&);
};

// Later tables join this list.
constexpr Table kTables[] = {
    {"EquipmentTable", DumpEquipment}, {"UseItemTable", DumpUseItems},
    {"SeedTable", DumpSeeds},          {"ItemCategoryTable", DumpCategories},
    {"ItemTable", DumpItemTable},      {"SkillTable", DumpSkills},
    {"EmptySkill", DumpEmptySkill},
    {"ActionTable", DumpActions},      {"StatusTable", DumpStatuses},
    {"BGMTable", DumpMusic},           {"EnemyTypeTable", DumpEnemyTypes},
    {"EnemyPartyTable", DumpEnemyParties}, {"PetTable", DumpPets},
    {"DestinationTable", DumpDestinations}, {"TreasureBoxTable", DumpTreasureBoxes},
    {"TrapKindTable", DumpTrapKinds},  {"WeaponPoseTable", DumpWeaponPoses},
    {"SecondWeaponPoseTable", DumpSecondWeaponPoses}, {"BoardSkillTable", DumpBoardSkills},
    {"CharacterBaseTable", DumpCharacterBases}, {"LevelMonthTable", DumpLevelMonths},
    {"InitialBoardTable", DumpInitialBoards}, {"StartingEquipmentTable", DumpStartingEquipment},
};

}  // namespace

// Runs the chosen dumps in the order of kTables and returns 1 for an unknown name or a failed
// flush. Arguments after the first are ignored.
int main(int argc, char** argv) {
  const char* only = argc > 1 ? argv[1] : nullptr;
  TableDump dump(stdout);
  bool found = false;
  for (const Table& table : kTables) {
    // The match is exact, case included: "itemtable" selects nothing.
    if (only != nullptr && std::strcmp(only, table.name) != 0) continue;
    table.dump(dump);
    found = true;
  }
  // Without a name every entry runs and sets found, so only is not null here. The message goes to
  // stderr to stay apart from the table text.
  if (!found) {
    std::fprintf(stderr, "tavrosil-dbdump: no table named %s\n", only);
    return 1;
  }
  // Output may still sit in the buffer; flushing here lets a late write error, such as a full
  // disk, reach the exit code.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
