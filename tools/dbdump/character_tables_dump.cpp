/*
 * Prints four built-in tables through a TableDump that the caller supplies. Each function opens a
 * section with its column names, then writes a line per row: Row with the index, the fields,
 * EndRow. Nothing checks the fields against the header, so a new column has to be added to both at
 * the same place.
 */
#include "character_tables_dump.h"

#include <string>

#include "database/character_data.h"
#include "table_dump.h"


void DumpCharacterBases(TableDump& dump) {
  dump.Section("CharacterBaseTable",
               "Name\tId\tSurname\tTitle\tInitialLevel\tLP\tSP\tAttack\tDefence\tMagicAttack\t"
               "MagicDefence\tSpeed");
  for (int32_t id = 0; id < CharacterBaseTable.Count; ++id) {
    const CCharacterBaseData& row = CharacterBaseTable[id];
    dump.Row(id);
    dump.Text(row.Name);
    dump.Int(row.Value);
    dump.Text(row.Surname);
    dump.Text(row.Title);
    for (int32_t v : {row.InitialLevel, row.LP, row.SP, row.Attack, row.Defence, row.MagicAttack,
                      row.MagicDefence, row.Speed}) {
      dump.Int(v);
    }
    dump.EndRow();
  }
}

void DumpLevelMonths(TableDump& dump) {
  dump.Section("LevelMonthTable", "Level\tMonth");
  for (int32_t i = 0; i < CPlayerData::kMaxLevel; ++i) {
    dump.Row(i);
    dump.Int(i + 1);
    // Entry i belongs to level i + 1, so level 1 reads entry 0.
    dump.Int(LevelMonthTable[i]);
    dump.EndRow();
  }
}

void DumpInitialBoards(TableDump& dump) {
  dump.Section("InitialBoardTable", "Character\tMonth\tCells");
  for (int32_t id = 0; id < kCharacterCount; ++id) {
    for (int32_t month = 0; month < CPlayerData::kBoardMonths; ++month) {
      // The row index runs on across characters: character 1 starts at kBoardMonths.
      dump.Row(id * CPlayerData::kBoardMonths + month);
      dump.Int(id);
      dump.Int(month);
      // A character's cells lie in one flat array, month after month; this passes one month's
      // slice.
      dump.IntList(&InitialBoardTable[id][month * CPlayerData::kBoardCells],
           CPlayerData::kBoardCells);
      dump.EndRow();
    }
  }
}

void DumpStartingEquipment(TableDump& dump) {
  dump.Section("StartingEquipmentTable", "Items");
  for (int32_t id = 0; id < kCharacterCount; ++id) {
    // The list ends at the first negative entry or after kItemRows entries, and the bound is
    // tested before the read. A row starting 5, 9, -1 gives n = 2.
    int32_t n = 0;
    while (n < CPlayerData::kItemRows && StartingEquipmentTable[id][n] >= 0) ++n;
    dump.Row(id);
    dump.IntList(StartingEquipmentTable[id], n);
    dump.EndRow();
  }
}
