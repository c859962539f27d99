#pragma once
// The dumps of the playable characters' tables: base values, the level at
// which each board month gains a cell, the new-game boards and the starting
// item lists, in the dump tool's format.

class TableDump;

void DumpCharacterBases(TableDump& dump);
void DumpLevelMonths(TableDump& dump);
void DumpInitialBoards(TableDump& dump);
void DumpStartingEquipment(TableDump& dump);
