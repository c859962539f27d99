// The status rows 0-26; rows 27-31 stay default rows that nothing uses.

#include "database/status_data.h"

namespace {

// Mirrors the CStatusData constructor's arguments. The rows below are filled by position, so a
// field moved here must move in each row too; Negative and ShowCount share a type, and the
// compiler would not notice a swap.
struct StatusRow {
  const char* Name;
  int32_t Id;
  const char* EnglishName;
  int32_t DefaultTurns;
  uint8_t Negative;
  uint8_t ShowCount;
  uint32_t Colour;
  int32_t Sound;
};

// Name, id, pop-up word, default turns, negative, shows count, colour, sound.
constexpr StatusRow kRows[] = {
    {"毒", 0, "POISON", 255, 1, 0, 0xFF40B040, 25},
    {"眠り", 1, "SLEEP", 4, 1, 0, 0xFFB0B0FF, 25},
    {"魅了", 2, "CHARM", 4, 1, 0, 0xFFFF8080, 25},
    {"麻痺", 3, "PARALYSE", 8, 1, 0, 0xFFFFFF00, 30},
    {"封印", 4, "SEAL", 8, 1, 0, 0xFF4040FF, 31},
    {"暴走", 5, "BERSERK", 8, 1, 0, 0xFFFF0000, 22},
    {"腐敗", 6, "ROT", 255, 1, 0, 0xFFFF00FF, 25},
    {"即死", 7, "DEATH", 255, 1, 0, 0xFF808080, -1},
    {"ためる", 8, "CHARGE!", 2, 0, 0, 0xFFFF8000, 23},
    {"重力", 9, "GRAVITY", 3, 0, 1, 0xFF8080B0, 12},
    {"ブースター", 10, "BOOST!", 1, 0, 0, 0xFFFF8000, 22},
    {"ラピッド", 11, "RAPID!", 1, 0, 0, 0xFF00FF00, 23},
    {"オートヒール", 12, "HEAL!", 5, 0, 1, 0xFF0080FF, 21},
    {"スカイウォーク", 13, "SKYWALK!", 255, 0, 0, 0xFF00FF00, 21},
    {"モール", 14, "DIVE!", 100, 0, 0, 0xFFFF8000, 25},
    {"防御", 15, "GUARD!", 1, 0, 0, 0xFFFF8000, 23},
    {"バリア", 16, "BARRIER!", 1, 0, 1, 0xFF80FF80, 5},
    {"サボテンの針", 17, "NEEDLE!", 255, 0, 1, 0xFFFFB000, 31},
    {"すみ", 18, "INK", 255, 1, 0, 0xFF808080, 25},
    {"分身", 19, "DOUBLE!", 1, 0, 1, 0xFFFFFFFF, 5},
    {"反射", 20, "REFLECT!", 1, 0, 1, 0xFF00FFFF, 5},
    {"挑発", 21, "!!!", 1, 1, 0, 0xFFFF0000, -1},
    {"フェニックス", 22, "PHOENIX!", 1, 0, 0, 0xFFFFFF40, 21},
    {"不死", 23, "UNDEAD...", 1, 0, 0, 0xFF202020, 25},
    {"必殺", 24, "CRITICAL!", 1, 0, 0, 0xFFFFFF00, 23},
    {"", 25, "TARGET!", 2, 0, 0, 0xFFFF0000, -1},
    {"気絶", 26, "STUN!", 1, 1, 0, 0xFFFF8000, 17},
};

// Stops the build when a StatusId is added without a row. It checks the number of rows only, not
// their order.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == StatusId::Count);

}  // namespace

// The table is built on the first call, and later calls return the same rows.
CStatusData* StatusRows() {
  static CStatusData* const rows = [] {
    static CStatusData table[StatusTable.Count];
    // Rows land by their position in kRows, not by Id, so the two must agree: id 26 has to be the
    // 27th row, or a lookup by StatusId would return another status.
    for (int32_t i = 0; i < StatusId::Count; ++i) {
      const StatusRow& r = kRows[i];
      table[i] = CStatusData(r.Name, r.Id, r.EnglishName, r.DefaultTurns, r.Negative,
                             r.ShowCount, r.Colour, r.Sound);
    }
    return table;
  }();
  return rows;
}
