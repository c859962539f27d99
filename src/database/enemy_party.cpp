/*
 * Builds the table of fixed parties once, on the first call of EnemyPartyRows, and looks rows up
 * by number. The local Row hands a flat member list to Define, which splits it into parallel
 * arrays.
 */
#include "database/enemy_party.h"

void EnemyPartyData::Define(int32_t field, int32_t flags, std::initializer_list<int32_t> members) {
  Field = field;
  Flags = flags;
  int32_t n = 0;
  const int32_t* p = members.begin();
  // A quadruple cut short by the end of the list counts as ended.
  while (n < kMaxMembers && members.end() - p >= 4 && p[0] >= 0) {
    MemberTypes[n] = p[0];
    MemberLevels[n] = p[1];
    MemberColumns[n] = p[2];
    MemberRows[n] = p[3];
    ++n;
    p += 4;
  }
  // A party of 16 has no room for the -1, so a reader must stop at kMaxMembers too, as
  // CountMembers does.
  if (n < kMaxMembers) MemberTypes[n] = -1;
}

int32_t EnemyPartyData::CountMembers() const {
  int32_t n = 0;
  while (n < kMaxMembers && MemberTypes[n] >= 0) ++n;
  return n;
}

EnemyPartyData* EnemyPartyRows() {
  static EnemyPartyData* const rows = [] {
    static EnemyPartyData table[kEnemyParties];
    auto Row = [](int32_t row, int32_t field, int32_t flags,
                  std::initializer_list<int32_t> members) {
      table[row].Define(field, flags, members);
    };
#include "database/data/enemy_parties.inc"
    return table;
  }();
  return rows;
}

const EnemyPartyData* GetEnemyParty(int32_t row) {
  if (!EnemyPartyTable.Contains(row)) return nullptr;
  return &EnemyPartyTable[row];
}
