/*
 * Checks that a character's save block is written and read field by field, in the current layout 5
 * and in the older layouts 0 to 4. A block is a plain run of 32-bit integers holding what cannot
 * be worked out again; derived values such as Attack come back through recalculation. It has no
 * character number, so the tests call InitFromBase before loading, and fields an older layout
 * lacks keep their new-game values. Saved turns a record into bytes, which lets two records be
 * compared over their stored fields. Short blocks and out-of-range values are covered too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "character_fixture.h"
#include "platform/binary_io.h"
#include "support/byte_image.h"

namespace {

using SaveBlock = CharacterTest;

std::vector<uint8_t> Saved(const CPlayerData& m) {
  BinaryWriter out;
  m.Save(out);
  return out.Take();
}

// The index counts integers, not bytes, so the numbers in the tests are positions in the block.
// Copying with memcpy avoids reading through a pointer that may not be aligned.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t index) {
  int32_t value;
  std::memcpy(&value, bytes.data() + index * 4, 4);  // the test host is little-endian
  return value;
}

// A new-game record of character 4 with a lived-in state.
CPlayerData LivedIn() {
  CPlayerData m;
  m.InitFromBase(4);
  // The fraction is there to be lost on saving, and the 2 charges below are fewer than the full 3,
  // so an unwanted refill would show.
  m.Exp = 999.9;
  m.Damage = 37;
  m.SPUsed[0] = 1;
  m.SPUsed[3] = 2;
  m.Items[6] = ItemEntry{256, 2};
  m.Items[7] = ItemEntry{288, 12};
  m.BirthstoneBoard[7][5] = 8;
  m.FreeSpaceSkills[1] = 200;
  m.FreeSpaceSkills[3] = 7;
  // The fields were set directly, so MaxLP, Attack and the like are stale until this call. Without
  // it the comparison with a loaded record, which has been recalculated, could fail.
  m.Recalc();
  return m;
}

TEST_F(SaveBlock, Layout5RoundTripsByteForByte) {
  const CPlayerData m = LivedIn();
  const std::vector<uint8_t> bytes = Saved(m);
  // 131 integers: 7 for level, experience, damage and four SP pools, 16 * 2 for the items, 2 + 8
  // equipment rows, 13 * 6 board cells and 4 free-space skills.
  ASSERT_EQ(bytes.size(), 524u);
  ASSERT_EQ(CPlayerData::SaveBlockSize(5), 524);
  EXPECT_EQ(IntAt(bytes, 0), m.Level);
  EXPECT_EQ(IntAt(bytes, 1), 999);  // Exp truncated
  EXPECT_EQ(IntAt(bytes, 2), 37);
  EXPECT_EQ(IntAt(bytes, 3), 1);
  EXPECT_EQ(IntAt(bytes, 6), 2);
  EXPECT_EQ(IntAt(bytes, 7 + 2 * 6), 256);
  EXPECT_EQ(IntAt(bytes, 7 + 2 * 6 + 1), 2);
  EXPECT_EQ(IntAt(bytes, 39), m.MainWeaponRow);
  EXPECT_EQ(IntAt(bytes, 40), m.ArmourRow);
  EXPECT_EQ(IntAt(bytes, 41), m.AccessoryRows[0]);
  // The board starts at integer 49 with 6 cells to a month, so this is 49 + 42 + 5 = 96.
  EXPECT_EQ(IntAt(bytes, 49 + 7 * 6 + 5), 8);  // month row 7's special
  EXPECT_EQ(IntAt(bytes, 127 + 1), 200);

  CPlayerData loaded;
  loaded.InitFromBase(4);
  BinaryReader in(bytes);
  ASSERT_TRUE(loaded.LoadV5(in));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(in.Overrun());
  // The bytes agree although Exp went from 999.9 to 999: the fraction was already dropped by the
  // first save.
  EXPECT_EQ(Saved(loaded), bytes);
  EXPECT_EQ(loaded.Exp, 999.0);
  EXPECT_EQ(loaded.MaxLP, m.MaxLP);
  EXPECT_EQ(loaded.Attack, m.Attack);
  EXPECT_EQ(loaded.SecondWeaponRow, m.SecondWeaponRow);
  EXPECT_EQ(Commands(loaded), Commands(m));
}

TEST_F(SaveBlock, TheSecondWeaponComesBackThroughRecalc) {
  SetBoardSkill(1, 0, 1, 289);  // character 1 starts with slot 1 of month row 0 placed
  CPlayerData m;
  m.InitFromBase(1);
  m.Items[2] = ItemEntry{1, 0};
  m.Recalc();
  // Makes sure the record really has a second weapon before saving; otherwise the check after
  // loading would prove nothing.
  ASSERT_EQ(m.SecondWeaponRow, 2);
  CPlayerData loaded;
  loaded.InitFromBase(1);
  const std::vector<uint8_t> bytes = Saved(m);
  BinaryReader in(bytes);
  ASSERT_TRUE(loaded.LoadV5(in));
  // The row of the second weapon is not in the block. It is found again from the items and the
  // board, so LoadV5 has to recalculate after reading them.
  EXPECT_EQ(loaded.SecondWeaponRow, 2);
}

// Builds an older block from a record: the fields the layout holds, in order.
std::vector<uint8_t> OldBlock(const CPlayerData& m, int32_t layout) {
  BinaryWriter out;
  out.WriteInt32(m.Level);
  out.WriteInt32(static_cast<int32_t>(m.Exp));
  // Layout 0 goes straight from experience to the items.
  if (layout >= 1) {
    out.WriteInt32(m.Damage);
    for (int32_t used : m.SPUsed) out.WriteInt32(used);
  }
  for (const ItemEntry& entry : m.Items) {
    out.WriteInt32(entry.Item);
    if (layout >= 3) out.WriteInt32(entry.Count);
  }
  out.WriteInt32(m.MainWeaponRow);
  out.WriteInt32(m.ArmourRow);
  // Layouts before 3 have four accessory slots, so the board starts earlier in them; a reader that
  // took eight would swallow board cells.
  for (int32_t slot = 0; slot < (layout >= 3 ? 8 : 4); ++slot) out.WriteInt32(m.AccessoryRows[slot]);
  for (const auto& month : m.BirthstoneBoard) {
    // The sixth cell, the month's special, arrives with layout 4. Layout 3 therefore comes to 7 +
    // 32 + 10 + 13 * 5 + 2 = 116 integers.
    for (int32_t cell = 0; cell < (layout >= 4 ? 6 : 5); ++cell) out.WriteInt32(month[cell]);
  }
  const int32_t free_space = layout == 5 ? 4 : layout >= 2 ? 2 : 0;
  for (int32_t k = 0; k < free_space; ++k) out.WriteInt32(m.FreeSpaceSkills[k]);
  return out.Take();
}

// Each older layout is loaded over a new game of the same character. The flags in a case say which
// groups of fields the block holds; for the others the new-game value is expected.
TEST_F(SaveBlock, OlderLayouts) {
  struct Case {
    int32_t layout;
    int32_t bytes;
    bool counts, special, free_space_2, free_space_4, damage;
  } cases[] = {
      {4, 129 * 4, true, true, true, false, true},  {3, 116 * 4, true, false, true, false, true},
      {2, 96 * 4, false, false, true, false, true}, {1, 94 * 4, false, false, false, false, true},
      {0, 89 * 4, false, false, false, false, false},
  };
  const CPlayerData source = LivedIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const std::vector<uint8_t> bytes = OldBlock(source, c.layout);
    ASSERT_EQ(static_cast<int32_t>(bytes.size()), c.bytes);
    ASSERT_EQ(CPlayerData::SaveBlockSize(c.layout), c.bytes);
    CPlayerData m;
    m.InitFromBase(4);
    m.AccessoryRows[6] = 3;  // unread slots keep what the caller's new game gave
    BinaryReader in(bytes);
    ASSERT_TRUE(m.Load(c.layout, in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(m.Level, source.Level);
    EXPECT_EQ(m.Exp, 999.0);
    EXPECT_EQ(m.Items[6].Item, 256);
    // Item 288 keeps 0 even in layout 0, where the charges are refilled: the refill concerns item
    // 256 in the row before it, which goes back to 3.
    EXPECT_EQ(m.Items[7].Count, c.counts ? 12 : 0);
    EXPECT_EQ(m.AccessoryRows[6], c.counts ? source.AccessoryRows[6] : 3);
    EXPECT_EQ(m.BirthstoneBoard[7][5], c.special ? 8 : 0);
    EXPECT_EQ(m.FreeSpaceSkills[1], c.free_space_2 ? 200 : -1);
    EXPECT_EQ(m.FreeSpaceSkills[3], c.free_space_4 ? 7 : -1);
    if (c.layout == 0) {
      // No damage or SP in the block: whole again, charges refilled.
      EXPECT_EQ(m.Damage, 0);
      EXPECT_EQ(m.SPUsed[0] + m.SPUsed[3], 0);
      EXPECT_EQ(m.Items[6].Count, 3);
    } else {
      EXPECT_EQ(m.Damage, 37);
      EXPECT_EQ(m.SPUsed[3], 2);
    }
  }
  // Several save versions can share a layout, as 8 and 11 do. Versions outside the known range
  // give -1, which Load refuses in turn.
  EXPECT_EQ(CPlayerData::SaveLayoutOfVersion(0), 0);
  EXPECT_EQ(CPlayerData::SaveLayoutOfVersion(3), 2);
  EXPECT_EQ(CPlayerData::SaveLayoutOfVersion(4), 3);
  EXPECT_EQ(CPlayerData::SaveLayoutOfVersion(7), 4);
  EXPECT_EQ(CPlayerData::SaveLayoutOfVersion(8), 5);
  EXPECT_EQ(CPlayerData::SaveLayoutOfVersion(11), 5);
  EXPECT_EQ(CPlayerData::SaveLayoutOfVersion(12), -1);
  EXPECT_EQ(CPlayerData::SaveLayoutOfVersion(-1), -1);
}

TEST_F(SaveBlock, AShortBlockChangesNothing) {
  const CPlayerData source = LivedIn();
  for (int32_t layout = 0; layout < CPlayerData::kSaveLayouts; ++layout) {
    std::vector<uint8_t> bytes = OldBlock(source, layout);
    // The cuts leave nothing, part of the first integer, half the block, and the block less its
    // last byte. The last one shows that a reader may not store fields as it goes: the shortage
    // appears after almost everything has been read.
    for (size_t cut : {size_t{0}, size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
      SCOPED_TRACE(testing::Message() << "layout " << layout << " cut to " << cut);
      CPlayerData m;
      m.InitFromBase(2);
      const std::vector<uint8_t> before = Saved(m);
      BinaryReader in(std::span<const uint8_t>(bytes.data(), cut));
      EXPECT_FALSE(m.Load(layout, in));
      EXPECT_TRUE(in.Overrun());
      EXPECT_EQ(Saved(m), before);
    }
  }
  CPlayerData m;
  BinaryReader in(std::span<const uint8_t>{});
  // 6 and -1 lie on either side of the known layouts, so Load fails whatever the reader holds, and
  // the size is 0.
  EXPECT_FALSE(m.Load(6, in));
  EXPECT_FALSE(m.Load(-1, in));
  EXPECT_EQ(CPlayerData::SaveBlockSize(6), 0);
  EXPECT_EQ(CPlayerData::SaveBlockSize(-1), 0);
}

// Fills a block with values outside their ranges, mixed with a few good ones, and expects the load
// to succeed with the bad ones replaced. Correcting one field must not disturb its neighbours, so
// row 4, special 8 and skill 511 have to survive.
TEST_F(SaveBlock, HostileValuesLoadNormalised) {
  std::vector<int32_t> block(131, 0);
  block[0] = 200;         // level
  block[1] = -50;         // experience
  block[2] = 5;
  // Ids below 0 or above 416, the "no item" id, become "no item" with a count of 0. Negative
  // counts on real items become 0.
  const int32_t items[16][2] = {{9999, 1},  {-5, 3},     {0, -3},  {94, 0},   {122, 100000},
                                {416, 7},   {256, -100}, {288, 99}, {300, 0},  {417, 0},
                                {-1, -1},   {0, 0},      {0, 0},    {0, 0},    {0, 0},
                                {INT32_MIN, INT32_MAX}};
  for (int32_t row = 0; row < 16; ++row) {
    block[7 + 2 * row] = items[row][0];
    block[8 + 2 * row] = items[row][1];
  }
  block[39] = 16;          // main weapon row
  block[40] = -7;          // armour row
  block[41] = 99;
  block[42] = 4;
  block[43] = INT32_MIN;
  // The first month gets 9, 8, 7, 6, 5 and special 3; from the second month on the cells go below
  // 0. Cells outside 0 to 7 become 0, and a special is either 0 or 8, so 3 is dropped.
  for (int32_t k = 0; k < 78; ++k) block[49 + k] = (k % 6 == 5) ? 3 : 9 - k;  // cells and specials
  block[49 + 6 * 2 + 5] = 8;
  block[127] = 600;
  block[128] = -2;
  block[129] = 511;
  block[130] = 3;
  BinaryWriter out;
  for (int32_t v : block) out.WriteInt32(v);
  const std::vector<uint8_t> bytes = out.Take();

  // The 7 that survives in the first month places board slot 7, and this skill gives that slot 10
  // Attack. The total at the end thus shows that the recalculation ran on the corrected board.
  SetSkill(440, SkillType::Growth, GrowthBits::Attack | 10);
  SetBoardSkill(2, 0, 7, 440);
  // With figures of 0 the shield in row 4 adds nothing to the Attack checked below.
  SetEquipment(122, ItemFlags::ShieldWord, 0, 0, 0, 0, 0, 0);
  CPlayerData m;
  m.InitFromBase(2);
  BinaryReader in(bytes);
  ASSERT_TRUE(m.LoadV5(in));
  // Level 200 is brought down to 60, where experience is held at 0.
  EXPECT_EQ(m.Level, 60);
  EXPECT_EQ(m.Exp, 0.0);
  for (const ItemEntry& entry : m.Items) {
    EXPECT_TRUE(entry.Item >= 0 && entry.Item <= ItemId::None) << entry.Item;
    EXPECT_GE(entry.Count, 0);
    if (entry.Item == ItemId::None) {
      EXPECT_EQ(entry.Count, 0);
    }
  }
  // Rows past the character's list are emptied even where the block has an item in them, as in row
  // 15.
  for (int32_t row = m.ListSize; row < 16; ++row) EXPECT_EQ(m.Items[row], ItemEntry{}) << row;
  EXPECT_EQ(m.MainWeaponRow, -1);
  EXPECT_EQ(m.ArmourRow, -1);
  EXPECT_EQ(m.AccessoryRows[0], -1);
  EXPECT_EQ(m.AccessoryRows[1], 4);
  EXPECT_EQ(m.AccessoryRows[2], -1);
  for (const auto& month : m.BirthstoneBoard) {
    for (int32_t cell = 0; cell < 5; ++cell) EXPECT_TRUE(month[cell] >= 0 && month[cell] <= 7);
    EXPECT_TRUE(month[5] == 0 || month[5] == 8);
  }
  EXPECT_EQ(m.BirthstoneBoard[0][0], 0);  // 9
  EXPECT_EQ(m.BirthstoneBoard[0][2], 7);
  EXPECT_EQ(m.BirthstoneBoard[2][5], 8);
  EXPECT_EQ(m.FreeSpaceSkills[0], -1);
  EXPECT_EQ(m.FreeSpaceSkills[1], -1);
  EXPECT_EQ(m.FreeSpaceSkills[2], 511);
  EXPECT_EQ(m.Attack, 10 + 10);  // board slot 7 of month row 0 was applied
  // Saving the normalised record gives a block that loads to the same bytes.
  const std::vector<uint8_t> again = Saved(m);
  CPlayerData reloaded;
  reloaded.InitFromBase(2);
  BinaryReader in2(again);
  ASSERT_TRUE(reloaded.LoadV5(in2));
  EXPECT_EQ(Saved(reloaded), again);
}

// LP damage and spent SP no game writes: below 0 they read as 0 (a damaged
// save must not start a battle above full LP), past what a member's largest
// LP (9999, leaving 1) and the largest pool (99) allow as that. What lies past
// the member's own maximum is kept: a maximum falls when the member takes off
// what raised it.
TEST_F(SaveBlock, DamageAndSpentSPReadWithinTheirRange) {
  const CPlayerData source = LivedIn();
  // Taken from the record itself, so that lp + 10 and sp + 1 lie just past this member's own
  // maximum. The SP maximum can have a fraction, hence the cast.
  const int32_t lp = source.MaxLP;
  const int32_t sp = static_cast<int32_t>(source.SPMax[0]);
  struct Case {
    const char* what;
    int32_t damage, used;
    int32_t damage_after, used_after;
  };
  const Case cases[] = {
      {"in range: as stored", 37, 1, 37, 1},
      {"below 0: 0", -5000, -3, 0, 0},
      {"the lowest int: 0", INT32_MIN, INT32_MIN, 0, 0},
      {"past the member's maximum: kept", lp + 10, sp + 1, lp + 10, sp + 1},
      {"the most there can be: kept", 9998, 99, 9998, 99},
      {"past it: the most there can be", 9999, 100, 9998, 99},
      {"the highest int: the most there can be", INT32_MAX, INT32_MAX, 9998, 99},
  };
  // Layout 1 is the oldest that stores these fields and 5 the newest, so both ends are held to the
  // same limits.
  for (int32_t layout : {1, 5}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "layout " << layout << ": " << c.what);
      CPlayerData damaged = source;
      damaged.Damage = c.damage;
      damaged.SPUsed[0] = c.used;
      const std::vector<uint8_t> bytes = layout == 5 ? Saved(damaged) : OldBlock(damaged, layout);
      CPlayerData m;
      m.InitFromBase(4);
      BinaryReader in(bytes);
      ASSERT_TRUE(m.Load(layout, in));
      EXPECT_EQ(m.Damage, c.damage_after);
      EXPECT_EQ(m.SPUsed[0], c.used_after);
      EXPECT_EQ(m.SPUsed[3], 2) << "the other pools as stored";
      // This is what the lower limit protects: a stored damage of -5000 would otherwise leave the
      // member with more LP than the maximum.
      EXPECT_LE(m.CurrentLP(), m.MaxLP);
    }
  }
}

// Every stored field of character 4 with a value of its own that the reader
// keeps as it is (its list has 8 rows: the rows past them stay empty).
CPlayerData Distinct() {
  CPlayerData m;
  m.InitFromBase(4);
  m.Level = 23;
  m.Exp = 456.75;
  m.Damage = 17;
  for (int k = 0; k < 4; ++k) m.SPUsed[k] = 5 - k;
  for (int row = 0; row < 8; ++row) m.Items[row] = ItemEntry{row * 11 + 3, row + 20};
  m.MainWeaponRow = 1;
  m.ArmourRow = 2;
  // A mix of rows 0 to 7 without a repeat, so two swapped slots cannot go unnoticed; each row is
  // inside the eight-row list.
  const int32_t accessories[8] = {3, 0, 5, 6, 7, 4, 2, 1};
  for (int slot = 0; slot < 8; ++slot) m.AccessoryRows[slot] = accessories[slot];
  for (int month = 0; month < 13; ++month) {
    // Runs through 1 to 7 so that neighbouring cells differ: month 2, cell 3 gives 13 % 7 + 1 = 7.
    // A reader off by one cell then shows up.
    for (int cell = 0; cell < 5; ++cell) m.BirthstoneBoard[month][cell] = (month * 5 + cell) % 7 + 1;
    m.BirthstoneBoard[month][5] = month % 2 == 0 ? 8 : 0;
  }
  const int32_t skills[4] = {200, 7, 31, 150};
  for (int k = 0; k < 4; ++k) m.FreeSpaceSkills[k] = skills[k];
  return m;
}

// Lists the positions where two blocks disagree, such as " [1] 455 want 456", because a failed
// comparison of raw bytes does not tell which field is wrong. It stops at the shorter block; a
// differing length is left to the comparison itself.
std::string IntsThatDiffer(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  std::string out;
  for (size_t i = 0; i * 4 < std::min(got.size(), want.size()); ++i) {
    if (IntAt(got, i) != IntAt(want, i)) {
      out += " [" + std::to_string(i) + "] " + std::to_string(IntAt(got, i)) + " want " +
             std::to_string(IntAt(want, i));
    }
  }
  return out;
}

// The expected bytes come from AppendSaveBlock and not from Save. A field written and read in the
// same wrong place would pass a round trip, but not this.
TEST_F(SaveBlock, EachFieldHasItsPlaceInEveryLayout) {
  const CPlayerData m = Distinct();
  testing_support::ByteImage current;
  testing_support::AppendSaveBlock(current, m, 5);
  EXPECT_EQ(Saved(m), current.Bytes()) << IntsThatDiffer(Saved(m), current.Bytes());

  for (int32_t layout = 0; layout < CPlayerData::kSaveLayouts; ++layout) {
    SCOPED_TRACE(testing::Message() << "layout " << layout);
    testing_support::ByteImage image;
    testing_support::AppendSaveBlock(image, m, layout);
    CPlayerData fresh;
    fresh.InitFromBase(4);
    // The untouched copy in fresh supplies the expected values for what a layout lacks.
    CPlayerData loaded = fresh;
    BinaryReader in(image.Bytes());
    ASSERT_TRUE(loaded.Load(layout, in));
    EXPECT_TRUE(in.AtEnd());

    // What the layout holds comes from the block; the rest stays new-game.
    CPlayerData want = m;
    want.Exp = 456;
    if (layout == 0) {
      want.Damage = 0;  // no damage or SP stored: whole again
      for (int32_t& used : want.SPUsed) used = 0;
    }
    if (layout <= 2) {
      // This holds for layout 0 as well: its refill leaves these items at 0, since their ids run
      // from 3 to 80 and none is produce.
      for (ItemEntry& entry : want.Items) entry.Count = 0;
      for (int slot = 4; slot < 8; ++slot) want.AccessoryRows[slot] = fresh.AccessoryRows[slot];
    }
    if (layout <= 3) {
      for (int month = 0; month < 13; ++month) want.BirthstoneBoard[month][5] = fresh.BirthstoneBoard[month][5];
    }
    const int stored_skills = layout == 5 ? 4 : layout >= 2 ? 2 : 0;
    for (int k = stored_skills; k < 4; ++k) want.FreeSpaceSkills[k] = fresh.FreeSpaceSkills[k];
    // Both records are saved in the current layout, so the comparison spans the stored fields
    // whichever layout was read.
    EXPECT_EQ(Saved(loaded), Saved(want)) << IntsThatDiffer(Saved(loaded), Saved(want));
  }
}

}  // namespace
