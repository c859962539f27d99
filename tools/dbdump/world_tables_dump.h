#pragma once
// The dumps of the tables of enemies, parties, pets, chapters, treasure boxes,
// trap kinds, weapon poses and birthstone boards, in the dump tool's format.

class TableDump;

void DumpEnemyTypes(TableDump& dump);
void DumpEnemyParties(TableDump& dump);
void DumpPets(TableDump& dump);
void DumpDestinations(TableDump& dump);
void DumpTreasureBoxes(TableDump& dump);
void DumpTrapKinds(TableDump& dump);
void DumpWeaponPoses(TableDump& dump);
void DumpSecondWeaponPoses(TableDump& dump);
void DumpBoardSkills(TableDump& dump);
