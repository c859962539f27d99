/*
 * Checks the byte layout BinaryWriter produces and how BinaryReader takes it back, including at
 * the end of the data. Within a test the reads go through one reader in order, so each expectation
 * depends on the position and overrun flag left by the calls before it.
 */
#include "platform/binary_io.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(BinaryIo, RoundTripIsLittleEndian) {
  BinaryWriter w;
  w.WriteInt32(-2);
  w.WriteInt32(0x12345678);
  w.WriteInt16(-300);
  w.WriteBytes("abc", 3);
  const std::vector<uint8_t> expect = {0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34,
                                       0x12, 0xD4, 0xFE, 'a',  'b',  'c'};
  ASSERT_EQ(w.Bytes(), expect);

  BinaryReader r(w.Bytes());
  EXPECT_EQ(r.ReadInt32(), -2);
  EXPECT_EQ(r.ReadInt32(), 0x12345678);
  EXPECT_EQ(r.ReadInt16(), -300);
  char s[3];
  EXPECT_TRUE(r.ReadBytes(s, 3));
  EXPECT_EQ(std::string(s, 3), "abc");
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(r.Overrun());
}

TEST(BinaryIo, ReadsPastTheEndGiveTheGamesValuesAndAreDetectable) {
  const std::vector<uint8_t> data = {1, 0, 0, 0, 9, 9};
  BinaryReader r(data);
  EXPECT_EQ(r.ReadInt32(), 1);
  EXPECT_FALSE(r.Overrun());
  // The failed read uses up the two leftover bytes, so the 16-bit read below gets -1 and not
  // 0x0909.
  EXPECT_EQ(r.ReadInt32(), -1);  // only 2 bytes left
  EXPECT_TRUE(r.Overrun());
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.ReadInt16(), -1);

  std::array<uint8_t, 4> block = {7, 7, 7, 7};
  EXPECT_FALSE(r.ReadBytes(block.data(), block.size()));
  EXPECT_EQ(block, (std::array<uint8_t, 4>{7, 7, 7, 7}));  // keeps what it held
}

TEST(BinaryIo, CheckedReadsAndSeeks) {
  const std::vector<uint8_t> data = {0x34, 0x12, 0xFF};
  BinaryReader r(data);
  int16_t v = 0;
  EXPECT_TRUE(r.TryReadInt16(v));
  EXPECT_EQ(v, 0x1234);
  int32_t w = 5;
  EXPECT_FALSE(r.TryReadInt32(w));
  EXPECT_EQ(w, 5);
  EXPECT_TRUE(r.Overrun());
  // A seek back inside the data makes the last byte readable again after the overrun.
  EXPECT_TRUE(r.Seek(2));
  EXPECT_EQ(r.ReadByte(), 0xFF);
  EXPECT_FALSE(r.Seek(4));
  EXPECT_EQ(r.Position(), 3u);
}

}  // namespace
