// Text and cached images on the OpenGL device (Mesa's software renderer under
// SDL's offscreen driver). Skips when no offscreen OpenGL context can be made.
// Writes text_slots.bmp and text_slots.png into the test folder: the thirteen
// start-up slots with Japanese sample text, to be looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datagen/bmp_writer.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/framework.h"
#include "platform/texture_cache.h"
#include "support/gl_test_device.h"

namespace {

// A PNG of stored (uncompressed) deflate blocks: enough to look at a test
// picture without another library.
std::vector<uint8_t> EncodePng(const datagen::Picture& p) {
  // The CRC-32 that PNG uses, one bit at a time with the reversed polynomial. It returns the
  // running value without the final inversion, which the chunk writer applies.
  auto crc = [](const uint8_t* d, size_t n, uint32_t c = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) {
      c ^= d[i];
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c;
  };
  std::vector<uint8_t> raw;
  for (int y = 0; y < p.height; ++y) {
    // Each PNG row starts with its filter type; 0 means the bytes follow unchanged.
    raw.push_back(0);
    for (int x = 0; x < p.width; ++x) {
      const uint32_t c = p.At(x, y);
      // Alpha is dropped, to match the RGB colour type in the header: 0xFF204060 becomes 20 40 60.
      raw.insert(raw.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }
  }
  // The zlib header: deflate with a 32K window. Read as one number, 0x7801 is 30721 = 31 * 991,
  // and readers check that it divides by 31.
  std::vector<uint8_t> z = {0x78, 0x01};
  uint32_t a = 1, b = 0;
  // Adler-32 over the uncompressed bytes. The second sum has to use the first one already updated,
  // so the order within the statement counts.
  for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  // A stored block holds at most 65535 bytes because its length field has 16 bits. A 640x480
  // picture gives 480 * 1921 = 922080 bytes, hence 15 blocks, the last with 4590. The test for 0
  // lets an empty picture still write one final block.
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    // The lowest bit marks the last block and the next two, both 0, mean stored. The rest of the
    // byte is padding, as a stored block's length begins on a byte boundary.
    z.push_back(at + n >= raw.size() ? 1 : 0);
    // The length and its complement go low byte first, unlike the checksum and the chunk fields,
    // which go high byte first.
    z.insert(z.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
    if (n == 0) break;
  }
  const uint32_t adler = b << 16 | a;
  z.insert(z.end(), {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)});
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Writes length, type, data and CRC. The length counts the data alone, but the CRC covers the
  // type as well, so the two are joined in one buffer first.
  auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
    const uint32_t n = static_cast<uint32_t>(data.size());
    out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    const uint32_t c = ~crc(body.data(), body.size());
    out.insert(out.end(), {uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  };
  const uint32_t w = p.width, h = p.height;
  // After the size come 8 bits a channel, colour type 2 for RGB, and 0 for compression, filter
  // method and interlacing.
  chunk("IHDR", {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w), uint8_t(h >> 24),
                 uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h), 8, 2, 0, 0, 0});
  chunk("IDAT", z);
  chunk("IEND", {});
  return out;
}

class TextPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFontSlots();
    gl = std::make_unique<testing_support::GLTestDevice>();
    // A skip here keeps the test body from running, but TearDown still runs, so it must cope with
    // a device that was never made ready.
    if (!gl->Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << gl->Error();
    dev = gl->Device();
  }
  void TearDown() override {
    // The loader threads end before the device goes, so that none outlives it.
    Framework.JoinLoaderThreads();
    gl.reset();
    ResetFontSlots();
  }
  datagen::Picture Screen() {
    datagen::Picture p(640, 480);
    EXPECT_TRUE(dev->ReadPixels(host::kNoTexture, 0, 0, 640, 480, p.argb.data()));
    return p;
  }
  std::unique_ptr<testing_support::GLTestDevice> gl;
  host::RenderDevice* dev = nullptr;
};

TEST_F(TextPictureTest, StartUpSlotsWithJapaneseText) {
  struct Slot {
    int height, weight;
    const char* face;
    const char* sample;
  } slots[] = {
      {15, 1000, "ＭＳ Ｐゴシック", "0: 冒険の書ⅡをひらくⅡ･★ ABC 123"},
      {10, 1000, "ＭＳ Ｐゴシック", "1: 小さな文字 ステータス ｽﾃｰﾀｽ･★"},
      {12, 1000, "ＭＳ Ｐゴシック", "2: MainWeapon 攻撃力＋１２ Ⅱ"},
      {15, 0, "ＭＳ Ｐゴシック", "3: 普通の太さ（太字なし） Ⅱ･★"},
      {26, 1000, "ＭＳ Ｐ明朝", "4: 新しい月の始まり Ⅱ★"},
      {15, 1000, "ＭＳ 明朝", "5: 固定幅の明朝 ABCabc ｱｲｳ･★"},
      {22, 1000, "ＭＳ Ｐゴシック", "6: 宝箱を開けた！ Ⅱ･★"},
      {48, 1000, "ＭＳ 明朝", "7: 第Ⅱ章★"},
      {14, 1000, "ＭＳ Ｐゴシック", "8: 戦闘 Lv.12 ＨＰ 345/999 ･★"},
      {32, 1000, "ＭＳ Ｐ明朝", "9: 鍛冶屋の工房Ⅱ"},
      {17, 1000, "ＭＳ Ｐゴシック", "10: ショートソード+3 Ⅱ･★"},
      {256, 1000, "ＭＳ Ｐ明朝", "龍"},
      {56, 1000, "ＭＳ 明朝", "12:終幕"},
  };
  for (int i = 0; i < 13; ++i) {
    ASSERT_TRUE(CreateFontSlot(i, slots[i].height, slots[i].weight, false, slots[i].face));
    ASSERT_NE(GetFontSlot(i).Font, nullptr) << i;
  }
  SetBlendMode(BlendNormal);
  FillGradientRect(0, 0, 640, 480, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF0F0FF, 0xFFF0F0FF);
  struct Band {
    int x, y, w, h;
  };
  std::vector<Band> bands;
  int y = 4;
  for (int i = 0; i < 13; ++i) {
    // At 256 pixels high this slot would not fit in the column of lines, so it gets its own box
    // further down.
    if (i == 11) continue;
    int w = 0, h = 0;
    ASSERT_TRUE(MeasureFontText(i, &w, &h, slots[i].sample));
    SetSpriteBatch(i);
    // Colour 0 has no alpha, yet the text must still come out dark, since the ink count below
    // relies on it.
    EXPECT_TRUE(DrawFontText(6, y, -1, -1, i, slots[i].sample, i == 6 ? 0xFFB00000 : 0, TextLeft));
    bands.push_back({6, y, w, h});
    y += h + 4;
  }
  // Slot 11 on the right, boxed, centred in its box.
  FillGradientRect(376, 200, 636, 476, 0xFFFFE0C0, 0xFFFFE0C0, 0xFFFFE0C0, 0xFFFFE0C0);
  SetSpriteBatch(11);
  EXPECT_TRUE(DrawFontText(376, 200, 260, 276, 11, slots[11].sample, 0xFF203080,
                           TextCenter | TextVCenter));
  SetSpriteBatch(-1);

  const datagen::Picture shot = Screen();
  ASSERT_TRUE(datagen::WriteBmpFile("text_slots.bmp", datagen::EncodeBmp24(shot)));
  const std::vector<uint8_t> png = EncodePng(shot);
  ASSERT_TRUE(datagen::WriteBmpFile("text_slots.png", png));  // plain bytes, any format
  std::printf("picture: %s\n", std::filesystem::absolute("text_slots.png").c_str());

  // Every line has ink, and no ink falls outside the lines' boxes.
  auto dark = [](uint32_t c) { return ((c >> 16) & 0xFF) < 0x90 || ((c >> 8) & 0xFF) < 0x90; };
  // Ink is a pixel with red or green below 0x90. The dark red line, 0xB00000, counts through its
  // green, while the background, never darker than 0xF0F0FF, does not.
  for (size_t k = 0; k < bands.size(); ++k) {
    int ink = 0;
    for (int yy = bands[k].y; yy < bands[k].y + bands[k].h; ++yy)
      for (int xx = bands[k].x; xx < bands[k].x + bands[k].w; ++xx) ink += dark(shot.At(xx, yy));
    EXPECT_GT(ink, bands[k].w / 2) << "line " << k;
  }
  int stray = 0;
  // Columns stop at 370, short of the big glyph's box at 376. Each line gets one pixel of slack
  // left and right but none above or below.
  for (int yy = 0; yy < 480; ++yy)
    for (int xx = 0; xx < 370; ++xx) {
      bool inside = false;
      for (const Band& b : bands)
        inside |= xx >= b.x - 1 && xx < b.x + b.w + 1 && yy >= b.y && yy < b.y + b.h;
      stray += !inside && dark(shot.At(xx, yy));
    }
  EXPECT_EQ(stray, 0);
  // The big glyph stays inside its box.
  int big = 0;
  for (int yy = 200; yy < 476; ++yy)
    for (int xx = 376; xx < 636; ++xx) big += dark(shot.At(xx, yy));
  // The box has 260 * 276 = 71760 pixels, so this asks for about a seventh of it, far more than a
  // glyph of a small fallback size could fill.
  EXPECT_GT(big, 10000);
}

TEST_F(TextPictureTest, TextClipsOnTheDevice) {
  ASSERT_TRUE(CreateFontSlot(0, 15, 1000, false, "ＭＳ Ｐゴシック"));
  FillGradientRect(0, 0, 640, 480, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
  // Two rows of solid squares, 15 high, in a box of 23 by 9: the text runs over the right and
  // bottom edges, so missing clipping would leave pixels outside.
  EXPECT_TRUE(DrawFontText(100, 100, 23, 9, 0, "■■■■■\n■■■■■", 0xFF000000, TextLeft));
  const datagen::Picture shot = Screen();
  int inside = 0, outside = 0;
  for (int yy = 0; yy < 480; ++yy)
    for (int xx = 0; xx < 640; ++xx) {
      const bool in = xx >= 100 && xx < 123 && yy >= 100 && yy < 109;
      (in ? inside : outside) += shot.At(xx, yy) != 0xFFFFFFFFu;
    }
  EXPECT_EQ(outside, 0);
  // At least 4 of the 9 rows' worth of pixels, so that clipping everything away does not pass.
  EXPECT_GT(inside, 23 * 4);
}

TEST_F(TextPictureTest, CachedSpriteIsDrawnWithItsColourKey) {
  std::filesystem::create_directories("data/GLSprite");
  datagen::Picture p(40, 30, 0xFF0000FFu);
  for (int x = 0; x < 40; ++x) p.At(x, 10) = datagen::kColourKey;  // a keyed row
  ASSERT_TRUE(datagen::WriteBmpFile("data\\GLSprite\\sheet", datagen::EncodeBmp24(p)));
  TextureHandle sheet;
  LoadTextureAsync(sheet, "data\\GLSprite\\sheet", datagen::kColourKey);
  FillGradientRect(0, 0, 640, 480, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
  SetBlendMode(BlendNormal);
  // No wait is needed after the load, as drawing waits for the image. The sprite covers 200 to 239
  // across and 100 to 129 down, so screen pixel (220, 110) is sheet pixel (20, 10), on the keyed
  // row.
  ASSERT_TRUE(DrawSpriteRect(sheet, 0, 0, 0, 40, 30, 200, 100));
  const datagen::Picture shot = Screen();
  EXPECT_EQ(shot.At(200, 100), 0xFF0000FFu);
  EXPECT_EQ(shot.At(239, 129), 0xFF0000FFu);
  EXPECT_EQ(shot.At(220, 110), 0xFFFFFFFFu) << "the keyed row is transparent";
  EXPECT_EQ(shot.At(240, 100), 0xFFFFFFFFu) << "the padding is not drawn";
  sheet.Release();
}

}  // namespace
