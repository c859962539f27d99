// The playable characters' built-in tables: base values, the level at which
// each board month gains a cell, the new-game boards and starting lists.

#include "database/board_skills.h"
#include "database/character_data.h"

namespace {

struct BaseRow {
  const char* Name;
  const char* Surname;
  const char* Title;  // null: none
  int32_t Level, LP, SP, Attack, Defence, MagicAttack, MagicDefence, Speed;
};

constexpr BaseRow kBaseRows[kCharacterCount] = {
    {"カリス", "・トライアック・ファオーブ", "案内人", 6, 80, 8, 15, 10, 30, 10, 50},
    {"レーナ", "・ミリス・ルミアル", nullptr, 6, 5, 10, 20, 0, 50, 15, 60},
    {"ホリィ", "・ウィル・カーニッシュ", nullptr, 0, 30, 4, 10, 5, 10, 5, 100},
    {"トルガン", "・グライデン・ハーレック", nullptr, 20, 40, 12, 15, 5, 40, 40, 45},
    {"ボルテ", "・トライアック・グライデン", "壮年", 30, 120, 8, 20, 15, 20, 10, 35},
    {"ミゼリア", "・エイリーナ・オーリウェン", "人魚", 18, 30, 12, 5, 0, 25, 5, 55},
    {"ルウェイン", "・ラーリア・ラーリア", nullptr, 32, 30, 5, 5, 0, 5, 0, 35},
    {"ラニー", "・パントン・ステリアス", nullptr, 5, 60, 10, 10, 5, 25, 15, 55},
    {"リティス", " ", "管理者", 7, 30, 40, 0, 0, 20, 50, 70},
    {"ディアノ", "・ズィーレン・クリーザー", "剣士", 40, 200, 30, 15, 15, 200, 15, 70},
    {"クロット", "・アーゲリオ・ヨークル", nullptr, 4, 70, 5, 20, 10, 5, 0, 30},
    {"フィルミナ", "・ラーリア・ラーリア", nullptr, 8, 50, 15, 15, 0, 15, 20, 60},
    {"レーナ", "・ミリス・ルミアル", "村娘", 0, 5, 10, 5, 0, 20, 100, 30},
    {"", " ", " ", 1, 50, 8, 30, 30, 20, 20, 40},
    {"", " ", " ", 1, 50, 8, 30, 30, 20, 20, 40},
};

const BoardSkillRows* g_board_skills = nullptr;

}  // namespace

CCharacterBaseData* CharacterBaseRows() {
  static CCharacterBaseData* rows = [] {
    static CCharacterBaseData built[kCharacterCount];
    for (int32_t id = 0; id < kCharacterCount; ++id) {
      const BaseRow& row = kBaseRows[id];
      CCharacterBaseData& base = built[id];
      base.Name = row.Name;
      base.Value = id;
      base.Surname = row.Surname;
      base.Title = row.Title;
      base.InitialLevel = row.Level;
      base.LP = row.LP;
      base.SP = row.SP;
      base.Attack = row.Attack;
      base.Defence = row.Defence;
      base.MagicAttack = row.MagicAttack;
      base.MagicDefence = row.MagicDefence;
      base.Speed = row.Speed;
    }
    return built;
  }();
  return rows;
}

const int32_t LevelMonthTable[CPlayerData::kMaxLevel] = {
    0, 0, 1,  0, 1,  2,  0, 1,  2,  3,  //  1-10
    1, 2, 3,  4, 0,  2,  3, 4,  5,  1,  // 11-20
    3, 4, 5,  6, 2,  7,  4, 5,  6,  3,  // 21-30
    8, 7, 6,  5, 4,  9,  8, 7,  6,  10, // 31-40
    9, 8, 5,  7, 11, 10, 9, 8,  6,  11, // 41-50
    7, 10, 9, 11, 8, 10, 9, 11, 10, 11, // 51-60
};

const int32_t InitialBoardTable[kCharacterCount][CPlayerData::kBoardMonths *
                                                 CPlayerData::kBoardCells] = {
    // Rows 0-12 of 7 cells each; rows not written are empty.
    {
        // 0
        1, 3, 0, 0, 0, 0, 0,  // month row 0
    },
    {
        // 1
        1, 5, 0, 0, 0, 0, 0,  // month row 0
    },
    {},  // 2
    {
        // 3
        1, 2, 6, 0, 0, 0, 0,  // month row 0
    },
    {
        // 4
        1, 2, 3, 0, 0, 0, 0,  // month row 0
        1, 2, 3, 0, 0, 0, 0,  // month row 1
        1, 3, 5, 0, 0, 0, 0,  // month row 2
        5, 7, 0, 0, 0, 0, 0,  // month row 3
    },
    {
        // 5
        1, 2, 0, 0, 0, 0, 0,  // month row 0
    },
    {
        // 6
        1, 2, 3, 0, 0, 0, 0,  // month row 0
        1, 2, 3, 0, 0, 0, 0,  // month row 1
        5, 6, 7, 0, 0, 0, 0,  // month row 2
        1, 2, 3, 0, 0, 0, 0,  // month row 3
        3, 4, 6, 0, 0, 0, 0,  // month row 4
        3, 5, 7, 0, 0, 0, 0,  // month row 5
        6, 7, 0, 0, 0, 0, 0,  // month row 6
    },
    {
        // 7
        1, 2, 0, 0, 0, 0, 0,  // month row 0
        2, 0, 0, 0, 0, 0, 0,  // month row 1
    },
    {
        // 8
        1, 2, 3, 4, 0, 0, 0,  // month row 0
    },
    {
        // 9
        1, 2, 3, 6, 7, 0, 0,  // month row 0
        1, 2, 4, 6, 7, 0, 0,  // month row 1
        1, 2, 3, 4, 5, 0, 0,  // month row 2
        1, 2, 4, 6, 7, 0, 0,  // month row 3
        1, 2, 3, 4, 5, 0, 0,  // month row 4
        1, 2, 5, 7, 0, 0, 0,  // month row 5
        1, 2, 3, 5, 0, 0, 0,  // month row 6
        1, 2, 4, 0, 0, 0, 0,  // month row 7
        1, 3, 0, 0, 0, 0, 0,  // month row 8
        1, 0, 0, 0, 0, 0, 0,  // month row 9
        2, 0, 0, 0, 0, 0, 0,  // month row 10
    },
    {
        // 10
        1, 2, 3, 0, 0, 0, 0,  // month row 0
    },
    {
        // 11
        1, 2, 4, 0, 0, 0, 0,  // month row 0
        2, 3, 0, 0, 0, 0, 0,  // month row 1
    },
    {},  // 12
    {},  // 13
    {},  // 14
};

const int32_t StartingEquipmentTable[kCharacterCount][CPlayerData::kItemRows] = {
    {18, 36, 416, 94, 122, -1},
    {0, 416, 416, 94, 154, -1},
    {54, 416, 416, 94, 171, 416, 256, -1},
    {72, 416, 416, 96, 170, 416, 256, -1},
    {23, 416, 416, 100, 126, 173, -1},
    {80, 416, 416, 104, 141, 175, -1},
    {9, 416, 416, 111, 144, 193, -1},
    {58, 416, 416, 98, 159, 140, -1},
    {92, 416, 416, 96, -1},
    {17, 416, 416, 102, 166, 179, 263, 257, -1},
    {36, 416, 416, 95, 154, 416, 256, 256, -1},
    {74, 416, 416, 101, 203, 416, 256, 256, -1},
    {75, 416, 416, 104, 194, 416, 257, -1},
    {-1},
    {-1},
};

// The authored boards (board_skills.h).
const BoardSkillRows& BuiltInBoardSkills() { return AuthoredBoardSkills(); }

void InstallBoardSkillTable(const BoardSkillRows* table) { g_board_skills = table; }

const int32_t (&BoardSkillTableAccess::operator[](int32_t id) const)[CPlayerData::kBoardMonths][8] {
  const BoardSkillRows& rows = g_board_skills != nullptr ? *g_board_skills : BuiltInBoardSkills();
  return rows[id];
}
