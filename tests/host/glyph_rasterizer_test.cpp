#include "host/glyph_rasterizer.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp932, CodesBecomeCodePointsIncludingTheExtensions) {
  struct Case {
    host::Cp932Code code;
    uint32_t cp;
  } cases[] = {
      {0x41, 0x41},       {0x5C, 0x5C},       // the byte 0x5C stays a backslash in CP932
      {0x82A0, 0x3042},   // あ
      {0x8755, 0x2161},   // Ⅱ (NEC row 13)
      {0xA5, 0xFF65},     // ･ half-width middle dot
      {0x819A, 0x2605},   // ★
      {0xB1, 0xFF71},     // ｱ
      {0x8000, 0},        // not a character
      {0x81, 0},          // a lead byte alone
  };
  for (const Case& c : cases) EXPECT_EQ(host::Cp932ToCodePoint(c.code), c.cp) << std::hex << c.code;
}

TEST(GlyphFace, FindsTheInstalledFacesAndSizesByCell) {
  for (const char* family : {"IPAPGothic", "IPAGothic", "IPAPMincho", "IPAMincho"}) {
    SCOPED_TRACE(family);
    auto face = host::GlyphFace::Open(family, 15, 0, false);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->Family(), family);
    EXPECT_EQ(face->CellHeight(), 15);
    EXPECT_GT(face->Ascent(), 9);
    EXPECT_LT(face->Ascent(), 15);
    const host::GlyphBitmap g = face->Rasterize(0x82A0);
    EXPECT_GT(g.width, 5);
    EXPECT_GE(g.top, 0);
    EXPECT_LE(g.top + g.height, 15);
  }
  EXPECT_EQ(host::GlyphFace::Open("IPAPGothic", 0, 0, false), nullptr);
}

// Faces on one font file share its mapping: one let go first leaves the
// others drawing what a face of their own would draw.
TEST(GlyphFace, FacesOnOneFileOutliveEachOther) {
  auto first = host::GlyphFace::Open("IPAPGothic", 15, 0, false);
  auto second = host::GlyphFace::Open("IPAPGothic", 22, 1000, false);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const host::GlyphBitmap before = second->Rasterize(0x8A9D);  // 漢
  first.reset();
  const host::GlyphBitmap after = second->Rasterize(0x8A9D);
  EXPECT_GT(after.width, 10);
  EXPECT_EQ(after.coverage, before.coverage);
  auto again = host::GlyphFace::Open("IPAPGothic", 22, 1000, false);
  ASSERT_NE(again, nullptr);
  second.reset();
  EXPECT_EQ(again->Rasterize(0x8A9D).coverage, before.coverage);
}

TEST(GlyphFace, FixedFacesGiveHalfWidthsAndBoldIsSynthesised) {
  auto fixed = host::GlyphFace::Open("IPAGothic", 16, 0, false);
  auto bold = host::GlyphFace::Open("IPAGothic", 16, 1000, false);
  ASSERT_TRUE(fixed && bold);
  const int full = fixed->Rasterize(0x82A0).advance;
  EXPECT_EQ(fixed->Rasterize('i').advance * 2, full);
  EXPECT_EQ(fixed->Rasterize(0xB1).advance * 2, full);  // half-width katakana
  long plain_ink = 0, bold_ink = 0;
  for (uint8_t c : fixed->Rasterize(0x8E9A).coverage) plain_ink += c;  // 字
  for (uint8_t c : bold->Rasterize(0x8E9A).coverage) bold_ink += c;
  EXPECT_GT(bold_ink, plain_ink * 6 / 5);
  EXPECT_GT(bold->Rasterize(0x8E9A).advance, full);
}

}  // namespace
