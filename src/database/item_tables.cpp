// The use items, seeds and storehouse categories, and ItemTable over all items.

#include "database/item_data.h"

namespace {

// A plain literal form of one use item, so the list can be constexpr data that UseItemRows later
// turns into CUseItemData records. The rows fill these members by position, so reordering members
// changes what the numbers mean.
struct UseItemRow {
  const char* Name;
  int32_t Id;
  int32_t Price;
  uint32_t Flags;
  int32_t Icon;
  int32_t EffectValue, EffectParam, FullCount;
};

// ItemIds 256-336; the rows for 337-383 are default rows.
// Name, ItemId, price, flags, icon, effect value, effect parameter, full count.
constexpr UseItemRow kUseItemRows[] = {
    {"薬草", 256, 10, 0x2F000001, 256, 30, 0, 3},
    {"癒しの草", 257, 100, 0x2F000001, 256, 300, 0, 1},
    {"命の草", 258, 500, 0x2F000001, 257, 1000, 0, 1},
    {"奇跡の草", 259, 2000, 0x2F000001, 257, 5000, 0, 1},
    {"ヒールタンポポ", 260, 500, 0x27000005, 265, 1000, 0, 1},
    {"リカバリータンポポ", 261, 2000, 0x27000005, 265, 6000, 0, 1},
    {"浄化の草", 262, 50, 0x27000006, 256, 0, 0, 5},
    {"復活の草", 263, 800, 0x27000007, 268, 80, 0, 1},
    {"青のスキル草", 264, 20, 0x2F000002, 258, 10, 0, 3},
    {"緑のスキル草", 265, 120, 0x2F000002, 259, 8, 1, 1},
    {"黄のスキル草", 266, 520, 0x2F000002, 260, 5, 2, 1},
    {"赤のスキル草", 267, 2200, 0x2F000002, 261, 3, 3, 1},
    {"火薬草", 268, 30, 0x27000003, 262, 100, 0, 3},
    {"爆弾草", 269, 150, 0x27000003, 263, 300, 0, 3},
    {"大爆草", 270, 450, 0x27000004, 272, 1000, 0, 2},
    {"特大爆草", 271, 2500, 0x27000004, 273, 5000, 0, 1},
    {"", 272, 10, 0x2F000001, 319, 10, 0, 0},
    {"", 273, 10, 0x2F000001, 319, 10, 0, 0},
    {"", 274, 10, 0x2F000001, 319, 10, 0, 0},
    {"", 275, 10, 0x2F000001, 319, 10, 0, 0},
    {"オオダテハス", 276, 400, 0x27000008, 269, 3, 0, 1},
    {"サボテン", 277, 250, 0x27000009, 270, 20, 0, 3},
    {"分身わかめ", 278, 800, 0x2700000A, 271, 5, 0, 2},
    {"ガラスの花", 279, 1000, 0x2700000B, 274, 5, 0, 1},
    {"", 280, 10, 0x2700000E, 277, 3, 0, 1},
    {"イソギンチャク", 281, 10, 0x2700000D, 276, 5000, 0, 5},
    {"閃光の実", 282, 10, 0x2700000C, 275, 0, 0, 2},
    {"", 283, 10, 0x2F000001, 319, 10, 0, 0},
    {"メモリーフ", 284, 100, 0x29000020, 267, 0, 0, 5},
    {"", 285, 50, 0x29000021, 266, 0, 0, 5},
    {"", 286, 10, 0x2F000001, 319, 10, 0, 0},
    {"", 287, 10, 0x2F000001, 319, 10, 0, 0},
    {"ガーネット", 288, 300, 0x28A00064, 288, 0, 0, 10},
    {"アメジスト", 289, 500, 0x28A00064, 289, 1, 0, 10},
    {"アクアマリン", 290, 800, 0x28A00064, 290, 2, 0, 10},
    {"ダイアモンド", 291, 1000, 0x28A00064, 291, 3, 0, 10},
    {"エメラルド", 292, 1500, 0x28A00064, 292, 4, 0, 10},
    {"パール", 293, 2000, 0x28A00064, 293, 5, 0, 10},
    {"ルビー", 294, 2500, 0x28A00064, 294, 6, 0, 10},
    {"ペリドット", 295, 3000, 0x28A00064, 295, 7, 0, 10},
    {"サファイア", 296, 3500, 0x28A00064, 296, 8, 0, 10},
    {"トルマリン", 297, 4000, 0x28A00064, 297, 9, 0, 10},
    {"トパーズ", 298, 5000, 0x28A00064, 298, 10, 0, 10},
    {"ラピスラズリ", 299, 10000, 0x28A00064, 299, 11, 0, 10},
    {"へんな石ころ", 300, 10, 0x28A00064, 300, 12, 0, 10},
    {"★ガーネット", 301, 2000, 0x28A00064, 288, 0, 1, 10},
    {"★アメジスト", 302, 4000, 0x28A00064, 289, 1, 1, 10},
    {"★アクアマリン", 303, 8000, 0x28A00064, 290, 2, 1, 10},
    {"★ダイアモンド", 304, 12000, 0x28A00064, 291, 3, 1, 10},
    {"★エメラルド", 305, 16000, 0x28A00064, 292, 4, 1, 10},
    {"★パール", 306, 24000, 0x28A00064, 293, 5, 1, 10},
    {"★ルビー", 307, 32000, 0x28A00064, 294, 6, 1, 10},
    {"★ペリドット", 308, 40000, 0x28A00064, 295, 7, 1, 10},
    {"★サファイア", 309, 48000, 0x28A00064, 296, 8, 1, 10},
    {"★トルマリン", 310, 60000, 0x28A00064, 297, 9, 1, 10},
    {"★トパーズ", 311, 72000, 0x28A00064, 298, 10, 1, 10},
    {"★ラピスラズリ", 312, 1000000, 0x28A00064, 299, 11, 1, 10},
    {"紫のカギ", 313, 1000, 0x20800065, 301, 0, 0, 10},
    {"青のカギ", 314, 1000, 0x20800065, 302, 1, 0, 10},
    {"水のカギ", 315, 1000, 0x20800065, 303, 2, 0, 10},
    {"緑のカギ", 316, 1000, 0x20800065, 304, 0, 0, 10},
    {"黄のカギ", 317, 1000, 0x20800065, 305, 0, 0, 10},
    {"橙のカギ", 318, 1000, 0x20800065, 306, 0, 0, 10},
    {"赤のカギ", 319, 1000, 0x20800065, 311, 0, 0, 10},
    {"", 320, 1000, 0x20800065, 312, 0, 0, 10},
    {"500 M", 321, 500, 0x20000200, 307, 0, 0, 0},
    {"3000 M", 322, 3000, 0x20000200, 308, 0, 0, 0},
    {"10000 M", 323, 10000, 0x20000200, 309, 0, 0, 0},
    {"30000 M", 324, 30000, 0x20000200, 310, 0, 0, 0},
    {"りんご", 325, 10, 0x20000100, 277, 10, 0, 1},
    {"みかん", 326, 10, 0x20000100, 278, 10, 0, 1},
    {"かき", 327, 10, 0x20000100, 279, 10, 0, 1},
    {"さくらんぼ", 328, 10, 0x20000100, 280, 10, 0, 1},
    {"ぶどう", 329, 10, 0x20000100, 281, 10, 0, 1},
    {"くり", 330, 10, 0x20000100, 282, 10, 0, 1},
    {"裏庭のカギ", 331, 1000, 0x20400000, 283, 10, 0, 1},
    {"ネズミのレリーフ", 332, 0, 0x20400000, 313, 10, 0, 1},
    {"スズメのレリーフ", 333, 0, 0x20400000, 314, 10, 0, 1},
    {"キンギョのレリーフ", 334, 0, 0x20400000, 315, 10, 0, 1},
    {"カメのレリーフ", 335, 0, 0x20400000, 316, 10, 0, 1},
    {"夢のかけら", 336, 0, 0x20400000, 317, 0, 0, 1},
};

// One category as a half-open range: EndItem is the first id after it. The row 0, 18 holds ids 0
// to 17, and id 18 opens the next category.
struct CategoryRow {
  const char* Name;
  int32_t FirstItem, EndItem;
};

// Row 0 spans everything; the rows after it split the same 0 to 416 without gap or overlap. Moving
// a border therefore means changing EndItem in one row and FirstItem in the next.
constexpr CategoryRow kCategoryRows[] = {
    {"すべて", 0, 416},
    {"武器 - 剣", 0, 18},
    {"武器 - 槍", 18, 36},
    {"武器 - 斧", 36, 54},
    {"武器 - 弓", 54, 72},
    {"武器 - 杖・その他", 72, 94},
    {"防具", 94, 122},
    {"装飾品 - 盾", 122, 138},
    {"装飾品 - 帽子", 138, 154},
    {"装飾品 - 手袋", 154, 170},
    {"装飾品 - 靴", 170, 186},
    {"装飾品 - 護符", 186, 256},
    {"誕生石", 256, 313},
    {"カギ・その他", 313, 416},
};

// UseItemRows places rows by their order, not by Id, so a row left out would shift every later
// item. Ids 256 to 336 make 336 - 256 + 1 = 81 rows. Only the number is checked here, so the rows
// must also stay in ascending id order.
static_assert(sizeof(kUseItemRows) / sizeof(kUseItemRows[0]) == 81);
// ItemCategoryRows reads the array up to ItemCategoryTable.Count; with fewer rows it would read
// past the end.
static_assert(sizeof(kCategoryRows) / sizeof(kCategoryRows[0]) == ItemCategoryTable.Count);

}  // namespace

// The lambda runs once, on the first call, as the initialiser of a function-local static; later
// calls return the same pointer, so row addresses stay valid.
CUseItemData* UseItemRows() {
  static CUseItemData* const rows = [] {
    // Every place is default-constructed first, and those from 81 on keep that state because the
    // loop below fills only 81.
    static CUseItemData table[UseItemTable.Count];
    int32_t place = 0;
    for (const UseItemRow& r : kUseItemRows) {
      // The place works out as id minus 256: id 288 follows 32 other rows and lands in table[32].
      table[place++] = CUseItemData(r.Name, r.Id, r.Price, r.Flags, r.Icon, r.EffectValue,
                                    r.EffectParam, r.FullCount);
    }
    return table;
  }();
  return rows;
}

CSeedData* SeedRows() {
  static CSeedData* const rows = [] {
    static CSeedData table[SeedTable.Count];
    for (int32_t j = 0; j < SeedTable.Count; ++j) {
      // Seeds differ only in their id: j = 5 gives FirstSeed + 5.
      table[j] = CSeedData("植物のタネ", ItemId::FirstSeed + j, 0, ItemFlags::SeedWord, 287);
    }
    return table;
  }();
  return rows;
}

CItemCategoryData* ItemCategoryRows() {
  static CItemCategoryData* const rows = [] {
    static CItemCategoryData table[ItemCategoryTable.Count];
    for (int32_t i = 0; i < ItemCategoryTable.Count; ++i) {
      const CategoryRow& r = kCategoryRows[i];
      // The index i becomes the category's id, so reordering kCategoryRows renumbers the
      // categories.
      table[i] = CItemCategoryData(r.Name, i, r.FirstItem, r.EndItem);
    }
    return table;
  }();
  return rows;
}

CItemData& EmptyItem() {
  // Two blanks, three full-width dots, one blank.
  static CItemData item("  ．．． ", ItemId::None, 2147483647, 0, -1);
  return item;
}

// Joins the three item tables into one array of pointers without copying a record, so a change
// made through a row here is also seen in its own table. The order of the loops sets the
// numbering, and the default use item rows count too: skipping them would move the seeds to lower
// places.
CItemData** ItemRows() {
  static CItemData** const rows = [] {
    // Needs room for all three tables plus one place for the empty item.
    static CItemData* table[ItemId::Count];
    int32_t id = 0;
    // The loop variables must be references; with a copy, &row would point at a loop variable that
    // is soon gone.
    for (CEquipmentData& row : EquipmentTable) table[id++] = &row;
    for (CUseItemData& row : UseItemTable) table[id++] = &row;
    for (CSeedData& row : SeedTable) table[id++] = &row;
    // After the loops id equals the combined size of the tables, so the empty item sits right
    // after the last seed.
    table[id] = &EmptyItem();
    return table;
  }();
  return rows;
}
