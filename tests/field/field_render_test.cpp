/*
 * Checks what the field draws by reading the recorded draw calls rather than pixels. A test sets
 * cells, objects or timers in the game's globals, calls a drawing function, takes the draws made
 * since the last take and picks out those of one texture or of none. Corner positions, texture
 * coordinates, colours and the order in the list then tell what was drawn, where and over what. At
 * zoom 64 the box of a block at (x, y, z) starts at ((x - y) * 64, (x + y - z) * 32) less the
 * scroll, and the expected positions follow from that.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "database/month_data.h"
#include "datagen/picture_set.h"
#include "field/event_interpreter.h"
#include "field/field_event_service.h"
#include "field/map_message.h"
#include "platform/font.h"
#include "ui/window_sources.h"
#include "render_fixture.h"

namespace {

using FieldRenderTest = FieldRenderFixture;

constexpr int kBlock = 20;      // sheet 1, solid
constexpr int kLetsLight = 19 * 20;

// A line's or shape's draw has no texture.
std::vector<host::RecordingDevice::Call> Untextured(const std::vector<host::RecordingDevice::Call>& d) {
  // Keeps the draw order, which tests rely on when they take the first shape for the background or
  // the last one for the fade.
  std::vector<host::RecordingDevice::Call> out;
  for (const auto& c : d) {
    if (c.state.texture == host::kNoTexture) out.push_back(c);
  }
  return out;
}

TEST_F(FieldRenderTest, LoneBlockGetsNineOutlinesAndNoShade) {
  FieldMap.sizeX = FieldMap.sizeY = 10;
  FieldMap.At(5, 5, 1) = kBlock;
  RenderFieldMap(0, 0);
  const auto draws = TakeDraws();
  const auto chips = OfTexture(draws, Sheet(1));
  ASSERT_EQ(chips.size(), 1u);
  // (x - y) Z = 0, (x + y - z) Z/2 = 288; the stretched box starts half a pixel up-left.
  EXPECT_NEAR(chips[0].v[0].x, -0.5, 1e-4);
  EXPECT_NEAR(chips[0].v[0].y, 287.5, 1e-4);
  const auto shapes = Untextured(draws);
  ASSERT_EQ(shapes.size(), 1u + 9u) << "the background and nine outlines";
  int opaque = 0;
  for (size_t i = 1; i < shapes.size(); ++i) {
    opaque += shapes[i].v[0].color == 0xFF000000;
    if (shapes[i].v[0].color != 0xFF000000) { EXPECT_EQ(shapes[i].v[0].color, 0x80000000u); }
  }
  EXPECT_EQ(opaque, 1) << "only the lower left edge is opaque";
}

TEST_F(FieldRenderTest, TopShadeUnderAnythingThatDoesNotLetLightThrough) {
  struct Case {
    int above;  // chip at z + 2
    bool shade;
  } cases[] = {{kBlock, true}, {kLetsLight, false}};
  for (const Case& c : cases) {
    ClearMapGrid(FieldMap);
    FieldMap.sizeX = FieldMap.sizeY = 10;
    FieldMap.At(5, 5, 1) = kBlock;
    // Level 2 stays empty, so the shade on the block at level 1 comes from a chip with a gap of
    // one level beneath it.
    FieldMap.At(5, 5, 3) = c.above;
    RenderFieldMap(0, 0);
    const auto shapes = Untextured(TakeDraws());
    const bool shaded = std::any_of(shapes.begin(), shapes.end(), [](const auto& s) {
      return s.v[0].color == 0x40000000u;
    });
    EXPECT_EQ(shaded, c.shade) << c.above;
  }
}

TEST_F(FieldRenderTest, CoveredBlockIsNotDrawn) {
  FieldMap.sizeX = FieldMap.sizeY = 10;
  // Picture 3 starts at 3 x 64 = 192 of the sheet's 256 texels, while the three covering blocks
  // use picture 0. That tells a draw of the covered block from theirs.
  FieldMap.At(5, 5, 1) = kBlock + 3;  // its own picture
  // The neighbours at y + 1, x + 1 and z + 1 hide the left, right and top faces; with all three in
  // place nothing of the block is left to see.
  FieldMap.At(5, 6, 1) = kBlock;
  FieldMap.At(6, 5, 1) = kBlock;
  FieldMap.At(5, 5, 2) = kBlock;
  RenderFieldMap(0, 0);
  for (const auto& c : OfTexture(TakeDraws(), Sheet(1))) {
    EXPECT_FALSE(std::fabs(c.v[0].u - 192.0f / 256) < 1e-4 && std::fabs(c.v[0].v) < 1e-4)
        << "picture 3 drawn";
  }
}

// Block (5, 5, z) as picture 3 of sheet 1, with the given chips placed
// around it: which sixths of its box its strips reach (top, middle and
// bottom rows, left and right halves; X drawn, . left out), and whether they
// sample its picture as the whole box would.
TEST_F(FieldRenderTest, PartsThatLaterSolidBlocksPaintOverAreLeftOut) {
  struct Place {
    int x, y, z, chip;
  };
  struct Case {
    const char* what;
    int z, size;
    std::vector<Place> around;
    std::string drawn;         // "top middle bottom", each left and right
    int mode = BlendNormal;    // the blend mode the map is drawn in
  };
  const int kSeeThrough = 10 * 20, kNoPicture = 32 * 20;
  // The rows follow from one rule: a later solid block hides the middle third of its own 96-high
  // box. The tested box starts at y = 288. A block at (6, 6, 2) starts at 320 and hides 352 to
  // 384, the bottom row; (6, 6, 3) starts at 288 and hides the middle row. (5, 6, 2) also starts
  // at 288 but 64 further left, so it takes just the left half. (7, 7, 7) starts at 224, hides 256
  // to 288 and misses the box.
  const std::vector<Case> cases = {
      {"alone", 1, 10, {}, "XX XX XX"},
      {"under a block", 1, 10, {{5, 5, 2, kBlock}}, ".. XX XX"},
      {"behind a block on the left", 1, 10, {{5, 6, 1, kBlock}}, "XX XX .X"},
      {"behind a block on the right", 1, 10, {{6, 5, 1, kBlock}}, "XX XX X."},
      {"behind both", 1, 10, {{5, 6, 1, kBlock}, {6, 5, 1, kBlock}}, "XX XX .."},
      {"under a block, behind one", 1, 10, {{5, 5, 2, kBlock}, {6, 5, 1, kBlock}}, ".. XX X."},
      {"behind a step up in front", 1, 10, {{6, 6, 2, kBlock}}, "XX XX .."},
      {"behind a wall two high in front", 1, 10, {{6, 6, 2, kBlock}, {6, 6, 3, kBlock}},
       "XX .. .."},
      {"behind blocks up on the left", 1, 10, {{5, 6, 2, kBlock}, {5, 6, 3, kBlock}}, ".X .X XX"},
      {"behind a block two steps in front, three up", 1, 10, {{7, 7, 4, kBlock}}, "XX XX .."},
      {"behind a block two steps in front, five up", 1, 10, {{7, 7, 6, kBlock}}, ".. XX XX"},
      {"behind a block two steps in front, six up", 1, 10, {{7, 7, 7, kBlock}}, "XX XX XX"},
      {"under see-through", 1, 10, {{5, 5, 2, kSeeThrough}}, "XX XX XX"},
      {"under a chip with no picture", 1, 10, {{5, 5, 2, kNoPicture}}, "XX XX XX"},
      // Left out by its neighbours' attributes, one of which has no picture:
      // only its neighbours in front count.
      {"under a block left out whole", 1, 10,
       {{5, 5, 2, kBlock}, {5, 5, 3, kNoPicture}, {5, 6, 2, kBlock}, {6, 5, 2, kBlock}},
       "XX .. XX"},
      {"at the top level, under the level never drawn", 30, 10, {{5, 5, 31, kBlock}}, "XX XX XX"},
      {"behind the map's last row", 1, 6, {{5, 6, 1, kBlock}}, "XX XX XX"},
      // Blocks drawn additively do not hide what is under them.
      {"under a block, adding", 1, 10, {{5, 5, 2, kBlock}}, "XX XX XX", BlendAdditive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMapGrid(FieldMap);
    FieldMap.sizeX = FieldMap.sizeY = c.size;
    FieldMap.At(5, 5, c.z) = kBlock + 3;
    for (const Place& p : c.around) FieldMap.At(p.x, p.y, p.z) = p.chip;
    // Every case's box from y = 288.
    SetBlendMode(c.mode);
    // Before scrolling the block is at (10 - z) * 32, so taking this scroll off leaves 288 for
    // level 1 and level 30 alike.
    RenderFieldMap(0, (10 - c.z) * 32 - 288);
    std::vector<Call> strips;
    for (const Call& s : OfTexture(TakeDraws(), Sheet(1))) {
      // The neighbours' solid blocks come from sheet 1 too, but with picture 0. Picture 3 lies
      // right of texel 192 in the top 48 rows; the slack is for rounding.
      if (s.v[0].u >= 192.0f / 256 - 1e-4f && s.v[3].v <= 48.0f / 256 + 1e-4f) strips.push_back(s);
    }
    // The whole box: x from -0.5 to 128, y from sy - 0.5 to sy + 96.
    const double sy = 288;
    auto drawn = [&](double px, double py) {
      return std::any_of(strips.begin(), strips.end(), [&](const Call& s) {
        return px > s.v[0].x && px < s.v[3].x && py > s.v[0].y && py < s.v[3].y;
      });
    };
    std::string got;
    // One probe well inside each sixth: the rows end at 32, 64 and 96, the halves at 64 and 128.
    for (double py : {sy + 10, sy + 48, sy + 85}) {
      if (!got.empty()) got += ' ';
      for (double px : {32.0, 96.0}) got += drawn(px, py) ? 'X' : '.';
    }
    EXPECT_EQ(got, c.drawn);
    for (const Call& s : strips) {
      for (const host::Vertex& v : s.v) {
        // Coordinates must follow the whole box's straight line, from texel 192 at x = -0.5 to 256
        // at x = 128. A strip stretched on its own would shift the picture.
        EXPECT_NEAR(v.u, 192.0 / 256 + (v.x + 0.5) / 128.5 * 64 / 256, 1e-6);
        EXPECT_NEAR(v.v, (v.y - sy + 0.5) / 96.5 * 48 / 256, 1e-6);
      }
    }
  }
}

TEST_F(FieldRenderTest, AnimatedChipsCycleThroughTheirRow) {
  struct Case {
    int sheet, period;
  } cases[] = {{14, 20}, {3, 8}};
  for (const Case& c : cases) {
    ClearMapGrid(FieldMap);
    FieldMap.sizeX = FieldMap.sizeY = 10;
    FieldMap.At(5, 5, 1) = c.sheet * 20 + 4 + 1;  // row 1, column 1
    std::vector<int> columns;
    for (int step = 0; step < 4; ++step) {
      // Jumps to the first frame of each step. From column 1 the chip goes to 2 and 3, then wraps
      // to column 0 of the same row instead of running on into the next.
      FieldFrameCounter = step * c.period;
      RenderFieldMap(0, 0);
      const auto chips = OfTexture(TakeDraws(), Sheet(c.sheet));
      ASSERT_EQ(chips.size(), 1u);
      columns.push_back(static_cast<int>(std::lround(chips[0].v[0].u * 256 / 64 + 0.1)));
      EXPECT_NEAR(chips[0].v[0].v * 256, 48, 1) << "stays in its row";
    }
    EXPECT_EQ(columns, (std::vector<int>{1, 2, 3, 0})) << c.sheet;
    // One frame short of the first change: 19 for sheet 14, 7 for sheet 3.
    FieldFrameCounter = c.period - 1;
    RenderFieldMap(0, 0);
    const auto chips = OfTexture(TakeDraws(), Sheet(c.sheet));
    EXPECT_EQ(std::lround(chips[0].v[0].u * 4 + 0.1), 1) << "not yet changed";
  }
}

TEST_F(FieldRenderTest, ShadowsOnlyAboveTheGroundFloor) {
  FieldMap.sizeX = FieldMap.sizeY = 10;
  // With level 0 filled everywhere, the object at level 1 stands on the ground floor and gets no
  // shadow. The one at level 3 stands on the block at level 2 and gets one.
  for (int x = 1; x < 10; ++x) {
    for (int y = 1; y < 10; ++y) FieldMap.At(x, y, 0) = kBlock;
  }
  FieldMap.At(6, 6, 1) = kBlock;
  FieldMap.At(6, 6, 2) = kBlock;
  CreateMapObject(1, 3, 3, 1, 3, 16, 0, 1, true, 1, 0);  // on the floor
  RenderFieldMap(0, 0);
  EXPECT_TRUE(OfTexture(TakeDraws(), SystemSheet.GetTexture()).empty());
  CreateMapObject(2, 6, 6, 3, 3, 16, 0, 2, true, 1, 0);  // on the block's top
  RenderFieldMap(0, 0);
  const auto draws = TakeDraws();
  const auto shadows = OfTexture(draws, SystemSheet.GetTexture());
  ASSERT_EQ(shadows.size(), 1u);
  // Drawn after the chips of level 2 on its diagonal and before the object.
  auto index_of = [&](host::TextureId t, float y_at_least) {
    // Gives the first matching draw, or -1. A sprite that was not drawn therefore fails the order
    // check below instead of passing it.
    for (size_t i = 0; i < draws.size(); ++i) {
      if (draws[i].state.texture == t && draws[i].v[0].y >= y_at_least) return static_cast<int>(i);
    }
    return -1;
  };
  const int shadow = index_of(SystemSheet.GetTexture(), -1000);
  const int sprite = index_of(MapObjectTable[2]->image.GetTexture(), -1000);
  EXPECT_LT(shadow, sprite);
  // The diamond centre of the block's top face: (6 - 6) Z + Z = 64, (12 - 2) Z/2 + Z/2 = 352.
  const auto& s = shadows[0];
  EXPECT_NEAR((s.v[0].x + s.v[3].x) / 2, 64, 1);
  EXPECT_NEAR((s.v[0].y + s.v[3].y) / 2, 352, 1);
}

TEST_F(FieldRenderTest, DepthOrderOfObjectsAndBlocks) {
  FieldMap.sizeX = FieldMap.sizeY = 10;
  // Pictures 1 and 2 tell the blocks apart, as their left edges are at u = 0.25 and 0.5.
  FieldMap.At(4, 4, 1) = kBlock + 1;  // behind
  FieldMap.At(6, 6, 1) = kBlock + 2;  // in front
  CMapObject* a = CreateMapObject(1, 5, 5, 1, 3, 16, 0, 1, true, 1, 0);
  CMapObject* b = CreateMapObject(2, 5, 5, 1, 3, 16, 0, 2, true, 1, 0);  // same key
  // With equal keys the place in the object table decides, so object 1 must come before object 2.
  ASSERT_EQ(a->GetSortKey(), b->GetSortKey());
  RenderFieldMap(0, 0);
  const auto draws = TakeDraws();
  std::vector<std::string> order;
  for (const auto& c : draws) {
    if (c.state.texture == Sheet(1)) order.push_back(c.v[0].u < 0.1f ? "?" : (c.v[0].u < 0.3f ? "behind" : "front"));
    if (c.state.texture == a->image.GetTexture()) order.push_back("a");
    if (c.state.texture == b->image.GetTexture()) order.push_back("b");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"behind", "a", "b", "front"}));
}

TEST_F(FieldRenderTest, ViewKeepsTheLeaderInTheMiddle) {
  FieldMap.sizeX = FieldMap.sizeY = 20;
  CPlayerObject* leader = CreatePlayerObject(10, 10, 2, 3);
  DrawField();
  const auto sprites = OfTexture(TakeDraws(), leader->image.GetTexture());
  ASSERT_EQ(sprites.size(), 1u);
  // scroll (-256, 336): the sprite box from (256, 208), 128 wide.
  EXPECT_NEAR(sprites[0].v[0].x, 255.5, 1e-4);
  EXPECT_NEAR(sprites[0].v[0].y, 207.5, 1e-4);
  // From 256 to 384 the sprite is centred on 320, the middle of the 640 wide screen.
  EXPECT_NEAR(sprites[0].v[1].x - sprites[0].v[0].x, 128, 0.6);
}

TEST_F(FieldRenderTest, Backgrounds) {
  FieldMap.bgColor = 3;
  RenderFieldMap(0, 0);
  auto draws = TakeDraws();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws[0].v[0].color, 0xFFFFB000u);
  EXPECT_EQ(draws[0].v[3].color, 0xFFFF4000u);

  ASSERT_TRUE(LoadTextureAsync(FieldMap.background, "data\\mapchip\\mapchip02", 0) ||
              FieldMap.background.GetTexture() != host::kNoTexture);
  FieldMap.bgColor = 8;
  // 41 / 4 is 10 in whole numbers, so the left edge starts 10 texels into the picture.
  GameState.PlayTime = 41;
  RenderFieldMap(0, 0);
  draws = TakeDraws();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws[0].state.address, host::AddressMode::Mirror);
  EXPECT_NEAR(draws[0].v[0].u * 256, 10, 1e-3) << "drifts one texel every 4 frames";
  // The mirrored mode has to be put back, or later draws would inherit it.
  EXPECT_EQ(rec->State().address, host::AddressMode::Wrap);
}

TEST_F(FieldRenderTest, ChipsOutsideTheSheetsAndOddBackgroundsDrawSafely) {
  FieldMap.sizeX = FieldMap.sizeY = 10;
  // The chips give sheet 32, sheet 35 and a negative number. All three lie inside the map, so they
  // are skipped for their sheet and not for their place.
  FieldMap.At(5, 5, 1) = 32 * 20;  // sheet 32: no picture
  FieldMap.At(4, 4, 1) = 700;
  FieldMap.At(3, 3, 1) = -45;
  FieldMap.bgColor = -3;
  RenderFieldMap(0, 0);
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 1u) << "only the background";
  EXPECT_EQ(draws[0].v[0].color, 0xFF000000u) << "a negative background reads black";
}

TEST_F(FieldRenderTest, MapTitleBar) {
  // The bar fades in and out with the timer: alpha 16 at 5, 128 at 20, 16 x 6 = 96 at 150, and by
  // 156 nothing is drawn.
  struct Case {
    int timer;
    int bar_alpha;  // -1 nothing
  } cases[] = {{5, 16}, {20, 128}, {150, 16 * (152 - 146)}, {156, -1}};
  MapTitleWidth = 100;
  for (const Case& c : cases) {
    MapTitleTimer = c.timer;
    DrawMapTitle();
    const auto draws = TakeDraws();
    if (c.bar_alpha < 0) {
      EXPECT_TRUE(draws.empty()) << c.timer;
      continue;
    }
    ASSERT_FALSE(draws.empty()) << c.timer;
    EXPECT_EQ(draws[0].v[0].color, (static_cast<uint32_t>(c.bar_alpha) << 24) | 0x00FF80u)
        << c.timer;
    EXPECT_NEAR(draws[0].v[1].x, 140, 0.6) << "40 past the title";
  }
}

TEST_F(FieldRenderTest, MonthBannerAlphas) {
  ResetFontSlots();
  for (int slot : {9, 11, 12}) ASSERT_TRUE(CreateFontSlot(slot, 24, 1000, false, "ＭＳ Ｐゴシック"));
  ASSERT_NE(GetFontSlot(11).Font, nullptr) << "the Japanese fonts are not installed";
  GameState.CurrentMonth = 1;
  const CMonthData* month = GetDestination(GameState.CurrentMonth);
  ASSERT_NE(month, nullptr);
  // Gives the distinct colours in the order first drawn, so the glyphs of one text count once.
  auto alphas = [&](int timer) {
    MonthTitleTimer = timer;
    DrawMonthTitle();
    std::vector<uint32_t> seen;
    for (const auto& c : TakeDraws()) {
      if (std::find(seen.begin(), seen.end(), c.v[0].color) == seen.end()) seen.push_back(c.v[0].color);
    }
    return seen;
  };
  EXPECT_EQ(alphas(1), (std::vector<uint32_t>{0x04FFFFFF})) << "only the number, at half of 8";
  EXPECT_TRUE(alphas(300).empty());
  if (month->Month >= 1 && month->Month <= 12) {
    // The number has half of 8 x 20 = 160, which is 0x50. The other two colours start later and
    // have reached 0x20.
    EXPECT_EQ(alphas(20), (std::vector<uint32_t>{0x50FFFFFF, 0x20404040, 0x20FFFFFF}));
    EXPECT_EQ(alphas(290).front(), 0x28FFFFFFu) << "all fade out together: 8 x 10, halved";
  }
  ResetFontSlots();
}

TEST_F(FieldRenderTest, SkipFadeAndCutsceneBars) {
  FieldMap.sizeX = FieldMap.sizeY = 10;
  CreatePlayerObject(3, 3, 1, 3);
  // The top bit is set and the low bits hold 4, so the fade's alpha is 8 x 4 = 32, or 0x20.
  EventSkipState = 0x80000004u;
  DrawField();
  const auto shapes = Untextured(TakeDraws());
  ASSERT_GE(shapes.size(), 3u);
  EXPECT_EQ(shapes.back().v[0].color, 0x20000000u) << "alpha 8n";
  EXPECT_EQ(shapes[shapes.size() - 2].v[0].color, 0xFF000000u);
  EventSkipState = 0;
}


TEST_F(FieldRenderTest, TheEventPictureIsDoubledOverTheScreenBetweenMessagesAndTint) {
  std::filesystem::create_directories("data/otherimg");
  ASSERT_TRUE(datagen::WriteBmpFile("data\\otherimg\\img01", datagen::EncodeBmp24(datagen::EventPicture(1))));
  LoadTextureAsync(EventImage, "data\\otherimg\\img01", 0);
  ASSERT_NE(EventImage.GetTexture(), host::kNoTexture);
  FieldMap.sizeX = FieldMap.sizeY = 10;
  CreatePlayerObject(3, 3, 1, 3);
  FieldMap.tint = 0x40FF0000;
  SetEventImageShown(true);
  DrawField();
  const auto draws = TakeDraws();
  // Switched off before the checks below, since a failing ASSERT leaves the test at once and the
  // picture would stay shown.
  SetEventImageShown(false);
  int texture_w = 0, texture_h = 0;
  // Multiplying by the texture's size turns coordinates into texels, so the checks hold even if
  // the texture is larger than the picture.
  ASSERT_TRUE(rec->TextureSize(EventImage.GetTexture(), &texture_w, &texture_h));
  // The list's size stands for not found, which also lets the loop notice a second draw.
  size_t picture = draws.size();
  for (size_t i = 0; i < draws.size(); ++i) {
    if (draws[i].state.texture == EventImage.GetTexture()) {
      ASSERT_EQ(picture, draws.size()) << "drawn once";
      picture = i;
    }
  }
  ASSERT_LT(picture, draws.size());
  const auto& p = draws[picture];
  EXPECT_NEAR(p.v[0].x, -0.5, 1e-4);
  EXPECT_NEAR(p.v[0].y, -0.5, 1e-4);
  EXPECT_NEAR(p.v[3].x - p.v[0].x, 640, 0.6);
  EXPECT_NEAR(p.v[3].y - p.v[0].y, 480, 0.6);
  EXPECT_NEAR(p.v[0].u * texture_w, 0, 1e-3);
  EXPECT_NEAR(p.v[3].u * texture_w, 320, 1e-3) << "the 320x240 picture, not a 640x480 cut";
  EXPECT_NEAR(p.v[3].v * texture_h, 240, 1e-3);
  ASSERT_LT(picture + 1, draws.size());
  EXPECT_EQ(draws[picture + 1].v[0].color, 0x40FF0000u) << "the tint comes over the picture";
  EventImage.Release();
}

TEST_F(FieldRenderTest, TheKeyWaitIndicatorShowsNextAndACyclingArrow) {
  ResetFontSlots();
  ASSERT_TRUE(CreateFontSlot(0, 16, 0, false, "ＭＳ Ｐゴシック"));
  ASSERT_NE(GetFontSlot(0).Font, nullptr) << "the Japanese fonts are not installed";
  TextureHandle& windows = GetWindowSources().SystemSheet();
  LoadTextureAsync(windows, "data\\otherimg\\system", datagen::kColourKey);
  const host::TextureId sheet = windows.GetTexture();
  ASSERT_NE(sheet, host::kNoTexture);
  int sheet_w = 0, sheet_h = 0;
  ASSERT_TRUE(rec->TextureSize(sheet, &sheet_w, &sheet_h));
  struct Case {
    int32_t open_state, frame;
    bool shown;      // the word and the arrow can be seen
    int32_t cell;    // the arrow's cell
  };
  // At open state 5 the word is drawn with alpha 0, at 12 and 13 it shows, and at 14 nothing is
  // drawn. The arrow goes through cells 2, 3, 2, 4 in steps of 20 frames: frame 45 is in step 2
  // and back at cell 2, 79 is in step 3 at cell 4, and 80 starts over.
  const Case cases[] = {
      {5, 0, false, 2}, {12, 0, true, 2}, {12, 20, true, 3}, {12, 45, true, 2}, {12, 79, true, 4},
      {12, 80, true, 2}, {13, 0, true, 2}, {14, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "open state " << c.open_state << ", frame " << c.frame);
    NextIndicatorWindow.Open(-50, 440, 120, 32);
    NextIndicatorWindow.OpenState = c.open_state;
    FieldFrameCounter = c.frame;
    DrawNextIndicator();
    const auto draws = TakeDraws();
    std::vector<Call> glyphs, arrows;
    for (const Call& d : draws) {
      // Draws from another texture are glyphs. On the window sheet the arrow is known by its top
      // edge at texel row 32; other pieces of that sheet are left aside.
      if (d.state.texture != sheet) {
        glyphs.push_back(d);
      } else if (std::lround(d.v[0].v * sheet_h) == 32) {
        arrows.push_back(d);
      }
    }
    if (c.open_state > 13) {
      EXPECT_TRUE(glyphs.empty());
      EXPECT_TRUE(arrows.empty());
      continue;
    }
    ASSERT_EQ(glyphs.size(), 4u) << "N, e, x, t";
    for (const Call& g : glyphs) {
      // The box runs from x = 6 to 62: 56 in from the window's left edge at -50, and 120 - 64 = 56
      // wide.
      EXPECT_GE(g.v[0].x, -50 + 56 - 0.5);
      EXPECT_LE(g.v[1].x, -50 + 56 + 56 + 0.5) << "in the box of width - 64";
      EXPECT_GE(g.v[0].y, 440 + 8 - 0.5);
      EXPECT_EQ(g.v[0].color >> 24, c.shown ? DefaultTextColour[0] >> 24 : 0u);
    }
    if (!c.shown) continue;
    ASSERT_EQ(arrows.size(), 1u);
    const Call& a = arrows[0];
    EXPECT_EQ(std::lround(a.v[0].u * sheet_w), c.cell * 32);
    EXPECT_EQ(std::lround((a.v[3].u - a.v[0].u) * sheet_w), 32);
    EXPECT_EQ(std::lround((a.v[3].v - a.v[0].v) * sheet_h), 16);
    // Client coordinates start 16 in from the window's corner, so the arrow is at x = -50 + 16 +
    // 80 = 46 and y = 440 + 16 - 8 = 448, each less half a pixel.
    EXPECT_NEAR(a.v[0].x, -50 + 16 + 80 - 0.5, 1e-4) << "client (80, -8)";
    EXPECT_NEAR(a.v[0].y, 440 + 16 - 8 - 0.5, 1e-4);
    EXPECT_NEAR(a.v[3].x - a.v[0].x, 32, 0.6);
  }
  // The window, its sheet and the font slots outlive the test, so they are put back here.
  NextIndicatorWindow.Visible = false;
  windows.Release();
  ResetFontSlots();
}

}  // namespace
