/*
 * Each dump function walks one table in index order and writes it through the TableDump it is
 * given. Section comes first, with the column names that follow "index"; then each record gets a
 * Row call with its number, one call per column from left to right, and EndRow. Only this order
 * ties a value to its column name, so a field added, dropped or moved has to change in both the
 * name string and the calls below it. The functions share no state but the TableDump, and the line
 * breaks they escape would otherwise split a row.
 */
#include "world_tables_dump.h"

#include <cstdio>
#include <string>

#include "database/character_data.h"
#include "database/enemy_party.h"
#include "database/enemy_type.h"
#include "database/month_data.h"
#include "database/pet_data.h"
#include "database/treasure_box.h"
#include "database/weapon_pose.h"
#include "table_dump.h"

namespace {


// Writes a floating-point field through Text, since TableDump has no call for one. Digits, sign,
// point and exponent are plain ASCII, which CP932 and UTF-8 encode alike. Fifteen significant
// digits print 0.1 as "0.1", where seventeen would give 0.10000000000000001; values that differ
// only beyond the fifteenth digit print the same. The longest finite result, such as
// -1.23456789012345e-308, has 22 characters and fits the buffer.
void Double(TableDump& dump, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  dump.Text(text);
}

// Shared body of the two weapon pose dumps; second is handed to GetWeaponPose to pick the table,
// and name only labels the section.
void Poses(TableDump& dump, const char* name, bool second) {
  dump.Section(name, "Character\tFrame\tX\tY\tAngle\tLayer\tVisible\tMirror");
  for (int32_t c = 0; c < kWeaponPoseCharacters; ++c) {
    for (int32_t f = 0; f < kWeaponPoseFrames; ++f) {
      const WeaponPoseEntry& e = GetWeaponPose(second, c, f);
      // The two-dimensional table is numbered as one run, all frames of a character together. If
      // there were 10 frames, character 2, frame 3 would be row 23.
      dump.Row(c * kWeaponPoseFrames + f);
      dump.Int(c);
      dump.Int(f);
      dump.Int(e.x);
      dump.Int(e.y);
      Double(dump, e.angle);
      dump.Int(e.layer);
      dump.Int(e.visible);
      dump.Int(e.mirror);
      dump.EndRow();
    }
  }
}

}  // namespace

void DumpEnemyTypes(TableDump& dump) {
  dump.Section("EnemyTypeTable",
               "Name\tExp\tMoney\tFieldGravity\tFieldImage\tCellSize\tEnemyAIFlags\tAIThreshold\t"
               "Column\tBaseLP\tBaseAttack\tBaseDefence\tBaseMagicAttack\tBaseMagicDefence\t"
               "BaseSpeed\tBaseSP\tRateLP\tRateAttack\tRateDefence\tRateMagicAttack\t"
               "RateMagicDefence\tRateSpeed\tRateSP\tSkillCount\tSkillIds\tSkillMinLevels\t"
               "SkillLevels");
  for (int32_t t = 0; t < EnemyTypeTable.Count; ++t) {
    const EnemyTypeData& row = EnemyTypeTable[t];
    dump.Row(t);
    dump.Text(row.Name);
    // A braced list in a range-for needs elements of one type, so the fields are grouped by type
    // as well as by column order. The flags, written in hex, split the integers into two loops,
    // and the rates get a loop of doubles.
    for (int32_t v : {row.Exp, row.Money, row.FieldGravity, row.FieldImage, row.CellSize}) {
      dump.Int(v);
    }
    dump.Hex(static_cast<uint32_t>(row.EnemyAIFlags));
    for (int32_t v : {row.AIThreshold, row.Column, row.BaseLP, row.BaseAttack, row.BaseDefence,
                      row.BaseMagicAttack, row.BaseMagicDefence, row.BaseSpeed, row.BaseSP}) {
      dump.Int(v);
    }
    for (double r : {row.RateLP, row.RateAttack, row.RateDefence, row.RateMagicAttack,
                     row.RateMagicDefence, row.RateSpeed, row.RateSP}) {
      Double(dump, r);
    }
    // The count goes out before the lists it sizes. All three lists stop at SkillCount, so entry k
    // of each lines up with entry k of the others, and array slots past the count are not written.
    dump.Int(row.SkillCount);
    dump.IntList(row.SkillIds, row.SkillCount);
    dump.IntList(row.SkillMinLevels, row.SkillCount);
    dump.IntList(row.SkillLevels, row.SkillCount);
    dump.EndRow();
  }
}

void DumpEnemyParties(TableDump& dump) {
  dump.Section("EnemyPartyTable",
               "Field\tFlags\tMemberTypes\tMemberLevels\tMemberColumns\tMemberRows");
  for (int32_t p = 0; p < EnemyPartyTable.Count; ++p) {
    const EnemyPartyData& row = EnemyPartyTable[p];
    // One count cuts all four member lists to the same length. It has no column of its own; a
    // reader gets it from the number of entries in a list.
    const int32_t n = row.CountMembers();
    dump.Row(p);
    dump.Int(row.Field);
    dump.Hex(static_cast<uint32_t>(row.Flags));
    dump.IntList(row.MemberTypes, n);
    dump.IntList(row.MemberLevels, n);
    dump.IntList(row.MemberColumns, n);
    dump.IntList(row.MemberRows, n);
    dump.EndRow();
  }
}

void DumpPets(TableDump& dump) {
  dump.Section("PetTable",
               "Name\tId\tImage\tCellSize\tColumn\tLPPercent\tSPPercent\tAttackPercent\t"
               "DefencePercent\tMagicAttackPercent\tMagicDefencePercent\tSpeedPercent\t"
               "SkillCount\tSkills");
  for (int32_t i = 0; i < PetTable.Count; ++i) {
    const CPetData& row = PetTable[i];
    dump.Row(i);
    dump.Text(row.Name);
    // Value fills the Id column. SkillCount comes last because its column stands just before the
    // Skills list that it sizes.
    for (int32_t v : {row.Value, row.Image, row.CellSize, row.Column, row.LPPercent, row.SPPercent,
                      row.AttackPercent, row.DefencePercent, row.MagicAttackPercent,
                      row.MagicDefencePercent, row.SpeedPercent, row.SkillCount}) {
      dump.Int(v);
    }
    dump.IntList(row.Skills, row.SkillCount);
    dump.EndRow();
  }
}

void DumpDestinations(TableDump& dump) {
  dump.Section("DestinationTable",
               "Name\tId\tTitleCard\tMonth\tEnemyLevelNormal\tEnemyLevelHard\tStartMap\tStartX\t"
               "StartY\tStartZ\tChapterParty\tBarred\tBoxCount\tBoxes\tEnemyTypeCount\tEnemyTypes");
  for (int32_t i = 0; i < DestinationTable.Count; ++i) {
    const CMonthData& row = DestinationTable[i];
    dump.Row(i);
    dump.Text(row.Name);
    dump.Int(row.Value);
    std::string card = row.TitleCard;
    for (size_t at = card.find('\n'); at != std::string::npos; at = card.find('\n', at)) {
      card.replace(at, 1, "\\n");
    }
    dump.Text(card.c_str());
    for (int32_t v : {row.Month, row.EnemyLevelNormal, row.EnemyLevelHard, row.StartMap, row.StartX,
                      row.StartY, row.StartZ}) {
      dump.Int(v);
    }
    // These two arrays are written whole, four entries each, with no count column; the box and
    // enemy type lists below follow their own counts.
    dump.IntList(row.ChapterParty, 4);
    dump.IntList(row.Barred, 4);
    dump.Int(row.BoxCount);
    dump.IntList(row.Boxes, row.BoxCount);
    dump.Int(row.EnemyTypeCount);
    dump.IntList(row.EnemyTypes, row.EnemyTypeCount);
    dump.EndRow();
  }
}

void DumpTreasureBoxes(TableDump& dump) {
  dump.Section("TreasureBoxTable",
               "ItemCount\tLockMask\tTrapKind\tTrapDifficulty\tBoxLevel\tItems");
  for (int32_t b = 0; b < TreasureBoxTable.Count; ++b) {
    const TreasureBoxData& row = TreasureBoxTable[b];
    dump.Row(b);
    for (int32_t v :
         {row.ItemCount, row.LockMask, row.TrapKind, row.TrapDifficulty, row.BoxLevel}) {
      dump.Int(v);
    }
    dump.IntList(row.Items, row.ItemCount);
    dump.EndRow();
  }
}

void DumpTrapKinds(TableDump& dump) {
  dump.Section("TrapKindTable", "Name\tDescription\tTestedStat\tKeepsBag");
  for (int32_t k = 0; k < kTrapKinds; ++k) {
    const TrapKindData& row = TrapKindTable[k];
    dump.Row(k);
    dump.Text(row.Name);
    // A std::string must not be built from a null pointer, so an empty one stands in while line
    // breaks are escaped.
    std::string text = row.Description != nullptr ? row.Description : "";
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
      text.replace(at, 1, "\\n");
    }
    // Null is passed on as null so that it prints as "(null)" and stays distinct from an empty
    // description.
    dump.Text(row.Description != nullptr ? text.c_str() : nullptr);
    dump.Int(row.TestedStat);
    dump.Int(row.KeepsBag);
    dump.EndRow();
  }
}

void DumpWeaponPoses(TableDump& dump) { Poses(dump, "WeaponPoseTable", false); }

void DumpSecondWeaponPoses(TableDump& dump) { Poses(dump, "SecondWeaponPoseTable", true); }

void DumpBoardSkills(TableDump& dump) {
  dump.Section("BoardSkillTable", "Character\tMonth\tSlots");
  for (int32_t id = 0; id < kCharacterCount; ++id) {
    for (int32_t month = 0; month < CPlayerData::kBoardMonths; ++month) {
      // Rows are numbered character by character, with the months of one character in a run. Both
      // parts also get columns, so a reader need not divide the index.
      dump.Row(id * CPlayerData::kBoardMonths + month);
      dump.Int(id);
      dump.Int(month);
      // All eight slots are written as stored, whatever they hold.
      dump.IntList(BoardSkillTable[id][month], 8);
      dump.EndRow();
    }
  }
}
