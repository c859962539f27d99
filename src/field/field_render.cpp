#include "field/field_render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "database/month_data.h"
#include "field/field_event_service.h"
#include "field/field_map.h"
#include "field/field_scene.h"
#include "field/field_trunc.h"
#include "field/map_object.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "host/render_device.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/framework.h"
#include "platform/texture_cache.h"

bool FieldLeavesOutCoveredParts = true;

const char* const MonthNameTable[13] = {
    "",     "January", "February", "March",     "April",   "May",      "June",
    "July", "August",  "September", "October", "November", "December",
};

namespace {

constexpr uint32_t kShade = 0x40000000;
constexpr uint32_t kOutline = 0x80000000;
constexpr uint32_t kOutlineLowerLeft = 0xFF000000;
constexpr double kOutlineWidth = 2.4;
constexpr int kDiagonals = 198;

void SetMirrorAddressing(bool mirror) {
  CloseSpriteBatch();
  if (host::RenderDevice* device = Framework.Device()) {
    device->SetAddressMode(mirror ? host::AddressMode::Mirror : host::AddressMode::Wrap);
  }
}

void DrawBackground() {
  const FieldMapRecord& map = FieldMap;
  if (map.bgColor < 8) {
    // A negative number from a script reads the black of entry 7.
    const int n = map.bgColor < 0 ? 7 : map.bgColor;
    FillGradientRect(0, 0, 640, 480, BGColorGradientTable[n][0], BGColorGradientTable[n][0],
                     BGColorGradientTable[n][1], BGColorGradientTable[n][1]);
    return;
  }
  SetMirrorAddressing(true);
  const int t = GameState.PlayTime / 4;
  DrawTextureStretched(0, t, t, 320, 240, 0, 0, 640, 480, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                       0xFFFFFFFF, FieldMap.background);
  SetMirrorAddressing(false);
}

// A block that is not see-through is a solid box: its picture's top face and
// sides fill the hexagon, so a cell whose top and both front neighbours are
// such blocks is painted over whole.
bool WhollyCovered(int x, int y, int z, const FieldMapRecord& map) {
  auto solid = [&](int dx, int dy, int dz) {
    return !(GetChipAttribute(x + dx, y + dy, z + dz, map) & ChipSeeThrough);
  };
  return solid(0, 0, 1) && solid(0, 1, 0) && solid(1, 0, 0);
}

// The rows of a block's picture whose every texel is opaque: the sides just
// under the top face run the picture's full width there.
constexpr int kBandFirstRow = 16, kBandEndRow = 32;

// Whether the cell is a block that RenderFieldMap draws after its back
// neighbours with its opaque band painted: where its own band is left out, a
// still later band paints it. A cell left out whole is not counted on, since
// its cover was judged by attributes alone.
bool PaintsBand(int x, int y, int z, const FieldMapRecord& map) {
  if (x < 1 || x >= map.sizeX || y < 1 || y >= map.sizeY || z < 1 || z > 30) return false;
  if (x + y >= kDiagonals) return false;
  const int chip = map.At(x, y, z);
  if (chip < 20 || chip / 20 > kChipSheetCount) return false;
  if (ChipAttributeTable[chip / 20] & ChipSeeThrough) return false;
  return !WhollyCovered(x, y, z, map);
}

// One axis of a picture drawn stretched: edges e0 (pixel centres from e0 on)
// to e1 (up to, not at e1), texture coordinates c0 to c1 over `texels`.
struct Axis {
  double e0, e1;
  float c0, c1;
  int texels;
  int First() const { return static_cast<int>(std::ceil(e0)); }
  int Count() const { return static_cast<int>(std::ceil(e1)) - First(); }
  double EdgeAfter(int k) const { return e0 + k; }  // keeps e0's phase: k whole pixels in
  float CoordAt(double e) const {
    return static_cast<float>(c0 + (c1 - c0) * ((e - e0) / (e1 - e0)));
  }
  // Texel position (0 .. texels) sampled at pixel centre j.
  double TexelAt(double j) const { return (j - e0) * texels / (e1 - e0); }
  // The pixels [begin, end), counted from First(), whose centres sample
  // texels [t0, t1) of another picture drawn along `other` well inside.
  std::pair<int, int> Under(const Axis& other, int t0, int t1) const {
    constexpr double kMargin = 1e-3;  // texels
    const double per_texel = (other.e1 - other.e0) / other.texels;
    const double b0 = other.e0 + (t0 + kMargin) * per_texel;
    const double b1 = other.e0 + (t1 - kMargin) * per_texel;
    const int lo = std::max(First(), static_cast<int>(std::ceil(b0)));
    const int hi = std::min(First() + Count(), static_cast<int>(std::floor(b1)) + 1);
    return {lo - First(), std::max(lo, hi) - First()};
  }
  // Whether some pixel centre samples close to a texel edge, where a cut
  // quad's own interpolation could round to the neighbouring texel.
  bool NearTexelEdge() const;
};

bool Axis::NearTexelEdge() const {
  // Only the first centre's offset from e0, the length and the texels
  // matter, and a frame meets few of them.
  struct Entry {
    double offset = -1, length = 0;
    int texels = 0;
    bool near = false;
  };
  static std::array<Entry, 8> seen;
  static size_t next = 0;
  const double offset = First() - e0, length = e1 - e0;
  for (const Entry& e : seen) {
    if (e.offset == offset && e.length == length && e.texels == texels) return e.near;
  }
  bool near = false;
  for (int k = 0; k < Count() && !near; ++k) {
    const double t = TexelAt(First() + k);
    near = std::abs(t - std::round(t)) < 1e-3;
  }
  seen[next] = Entry{offset, length, texels, near};
  next = (next + 1) % seen.size();
  return near;
}

// Part [k0, k1) x [m0, m1) of the picture (columns, rows counted from each
// axis's first pixel), sampled as the whole quad samples it.
void DrawChipPart(const Axis& across, const Axis& down, int k0, int k1, int m0, int m1,
                  host::RenderDevice* device) {
  if (k0 >= k1 || m0 >= m1) return;
  auto edge = [](const Axis& a, int k, int count) { return k == count ? a.e1 : a.EdgeAfter(k); };
  const double x0 = across.EdgeAfter(k0), x1 = edge(across, k1, across.Count());
  const double y0 = down.EdgeAfter(m0), y1 = edge(down, m1, down.Count());
  const float u0 = k0 == 0 ? across.c0 : across.CoordAt(x0);
  const float u1 = k1 == across.Count() ? across.c1 : across.CoordAt(x1);
  const float v0 = m0 == 0 ? down.c0 : down.CoordAt(y0);
  const float v1 = m1 == down.Count() ? down.c1 : down.CoordAt(y1);
  auto vertex = [](double x, double y, float u, float v) {
    host::Vertex p;
    p.x = static_cast<float>(x);
    p.y = static_cast<float>(y);
    p.color = 0xFFFFFFFF;
    p.u = u;
    p.v = v;
    return p;
  };
  const host::Vertex quad[4] = {vertex(x0, y0, u0, v0), vertex(x1, y0, u1, v0),
                                vertex(x0, y1, u0, v1), vertex(x1, y1, u1, v1)};
  device->DrawStrip(quad);
}

// Later blocks whose band can lie over part of a chip's box, (dx, dy, dz)
// from its cell: the band lies (dx + dy - dz + 1) half-zooms below the box's
// top and (dx - dy) zooms to the right, so each covers the box's top, middle
// or bottom rows, over its width or one half of it.
constexpr int kCovers[][3] = {
    {0, 0, 1}, {1, 1, 3}, {0, 1, 2}, {1, 0, 2}, {2, 2, 5}, {1, 2, 4}, {2, 1, 4},  // top rows
    {1, 1, 2}, {0, 1, 1}, {1, 0, 1}, {2, 2, 4}, {1, 2, 3}, {2, 1, 3},             // middle rows
    {1, 1, 1}, {0, 1, 0}, {1, 0, 0}, {2, 2, 3}, {1, 2, 2}, {2, 1, 2},             // bottom rows
};
constexpr size_t kCoverCount = std::size(kCovers);

// Pixels of a box, columns [k0, k1) by rows [m0, m1), counted from its first.
struct Part {
  int k0, k1, m0, m1;
};

// The chip's picture, less what later blocks are sure to paint over with
// their bands. What is drawn samples exactly the texels the whole box would.
void DrawChipPicture(int x, int y, int z, double sx, double sy, int src_x, int src_y,
                     TextureHandle& sheet) {
  const FieldMapRecord& map = FieldMap;
  const double Z = FieldZoom;
  const TextureView view = ResolveTexture(sheet);
  host::RenderDevice* device = Framework.Device();
  auto whole = [&] {
    DrawTextureStretched(0, src_x, src_y, 64, 48, sx, sy, 2 * Z, 1.5 * Z, 0xFFFFFFFF, 0xFFFFFFFF,
                         0xFFFFFFFF, 0xFFFFFFFF, view);
  };
  // The blocks over it must replace what they cover: in normal mode they do,
  // and the mode stays normal for the rest of the map once it is.
  if (!FieldLeavesOutCoveredParts || CurrentBlendMode() != BlendNormal || !device ||
      view.texture == host::kNoTexture || view.width <= 0 || view.height <= 0) {
    whole();
    return;
  }
  // The same corners and coordinates as the whole picture's quad.
  const float w = static_cast<float>(view.width), h = static_cast<float>(view.height);
  const Axis across{static_cast<float>(sx - 0.5), static_cast<float>(sx + 2 * Z), src_x / w,
                    (src_x + 64) / w, 64};
  const Axis down{static_cast<float>(sy - 0.5), static_cast<float>(sy + 1.5 * Z), src_y / h,
                  (src_y + 48) / h, 48};
  auto shifted = [](const Axis& a, double by) { return Axis{a.e0 + by, a.e1 + by, 0, 0, a.texels}; };
  const int cols = across.Count(), rows = down.Count();

  std::array<Part, kCoverCount> covered;
  size_t count = 0;
  for (const auto& d : kCovers) {
    if (!PaintsBand(x + d[0], y + d[1], z + d[2], map)) continue;
    const auto [m0, m1] =
        down.Under(shifted(down, (d[0] + d[1] - d[2]) * Z / 2), kBandFirstRow, kBandEndRow);
    const auto [k0, k1] = across.Under(shifted(across, (d[0] - d[1]) * Z), 0, 64);
    if (m0 < m1 && k0 < k1) covered[count++] = Part{k0, k1, m0, m1};
  }
  if (count == 0 || across.NearTexelEdge() || down.NearTexelEdge()) {
    whole();
    return;
  }

  // Slabs of rows between the covered parts' edges; in each, the columns no
  // part covers. Slabs alike in a row make one quad.
  std::array<int, 2 * kCoverCount + 2> edges;
  size_t edge_count = 0;
  edges[edge_count++] = 0;
  edges[edge_count++] = rows;
  for (size_t i = 0; i < count; ++i) {
    edges[edge_count++] = covered[i].m0;
    edges[edge_count++] = covered[i].m1;
  }
  std::sort(edges.begin(), edges.begin() + edge_count);
  edge_count = std::unique(edges.begin(), edges.begin() + edge_count) - edges.begin();

  using Spans = std::array<std::pair<int, int>, 3>;  // column spans, end 0 after the last
  auto open_spans = [&](int m0, int m1) {
    Spans spans{};
    int n = 0;
    spans[n++] = {0, cols};
    for (size_t i = 0; i < count; ++i) {
      const Part& p = covered[i];
      if (p.m0 > m0 || p.m1 < m1) continue;
      Spans kept{};
      int k = 0;
      for (int j = 0; j < n; ++j) {
        const auto [a, b] = spans[j];
        if (a < p.k0 && k < 3) kept[k++] = {a, std::min(b, p.k0)};
        if (b > p.k1 && k < 3) kept[k++] = {std::max(a, p.k1), b};
      }
      spans = kept;
      n = k;
    }
    return spans;
  };
  CloseSpriteBatch();
  device->SetCullMode(host::CullMode::CounterClockwise);
  device->SetTexture(view.texture);
  Spans run{};
  int run_from = 0;
  auto flush = [&](int run_to) {
    for (const auto& [a, b] : run) {
      if (a < b) DrawChipPart(across, down, a, b, run_from, run_to, device);
    }
  };
  for (size_t e = 0; e + 1 < edge_count; ++e) {
    const int m0 = edges[e], m1 = edges[e + 1];
    if (m0 >= rows) break;
    const Spans spans = open_spans(m0, m1);
    if (spans != run) {
      flush(m0);
      run = spans;
      run_from = m0;
    }
  }
  flush(rows);
}

void DrawCell(int x, int y, int z, int scrollX, int scrollY) {
  FieldMapRecord& map = FieldMap;
  const int chip = map.At(x, y, z);
  if (chip < 20) return;
  const int sheet = chip / 20;
  if (sheet > kChipSheetCount) return;  // only sheets 1-31 carry pictures
  int picture = chip % 20;
  const int attr = ChipAttributeTable[sheet];
  int a = 0;
  if (attr & ChipAnimatedFast) {
    a = FieldFrameCounter / 8;
  } else if (attr & ChipAnimated) {
    a = FieldFrameCounter / 20;
  }
  if (attr & (ChipAnimatedFast | ChipAnimated)) picture = (picture + a) % 4 + (picture / 4) * 4;

  const double Z = FieldZoom;
  const double sx = (x - y) * Z - scrollX;
  const double sy = (x + y - z) * Z / 2 - scrollY;
  if (sx < -2 * Z || sx > 640 || sy < -2 * Z || sy > 480) return;

  auto A = [&](int dx, int dy, int dz) { return GetChipAttribute(x + dx, y + dy, z + dz, map); };
  auto open = [&](int dx, int dy, int dz) { return (A(dx, dy, dz) & ChipNoOutline) != 0; };
  const bool top = A(0, 0, 1) & ChipSeeThrough;
  if (WhollyCovered(x, y, z, map)) return;

  DrawChipPicture(x, y, z, sx, sy, (picture % 4) * 64, (picture / 4) * 48, map.chipSheets[sheet - 1]);

  if (top && (!(attr & ChipNoOutline) || (attr & ChipShaded))) {
    for (int k = z + 1; k <= 30; ++k) {
      if (!(GetChipAttribute(x, y, k, map) & ChipLetsLight)) {
        FillQuad(Trunc(sx + Z), Trunc(sy + Z), Trunc(sx), Trunc(sy + Z / 2), Trunc(sx + 2 * Z),
                 Trunc(sy + Z / 2), Trunc(sx + Z), Trunc(sy), kShade, kShade, kShade, kShade);
        break;
      }
    }
  }
  if (attr & ChipNoOutline) return;
  auto line = [&](double x1, double y1, double x2, double y2, uint32_t colour = kOutline) {
    DrawThickLine(x1, y1, x2, y2, kOutlineWidth, colour);
  };
  if (top && open(-1, 0, 0)) line(sx + Z, sy, sx, sy + Z / 2);
  if (top && open(0, -1, 0)) line(sx + Z, sy, sx + 2 * Z, sy + Z / 2);
  if (open(0, 1, 0) && open(0, 0, 1)) line(sx, sy + Z / 2, sx + Z, sy + Z);
  if (open(0, 1, 0) && (!open(-1, 1, 0) || open(-1, 0, 0))) line(sx, sy + Z / 2, sx, sy + Z + 2);
  if (open(0, 1, 0) && open(0, 0, -1)) line(sx, sy + Z, sx + Z, sy + 1.5 * Z, kOutlineLowerLeft);
  if (open(1, 0, 0) && open(0, 0, 1)) line(sx + Z, sy + Z, sx + 2 * Z, sy + Z / 2);
  if (open(1, 0, 0) && (!open(1, -1, 0) || open(0, -1, 0))) {
    line(sx + 2 * Z, sy + Z / 2, sx + 2 * Z, sy + Z);
  }
  if (open(1, 0, 0) && open(0, 0, -1)) line(sx + Z, sy + 1.5 * Z, sx + 2 * Z, sy + Z);
  if (open(0, 1, 0) && open(1, 0, 0)) line(sx + Z, sy + Z, sx + Z, sy + 1.5 * Z);
}

uint32_t WithAlpha(int alpha, uint32_t rgb) {
  return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | (rgb & 0xFFFFFF);
}

// A colour of 0 would mean the slot's own colour; an invisible text is left out.
void DrawTextAlpha(int x, int y, int w, int h, int slot, const char* text, int alpha,
                   uint32_t rgb, int format) {
  if (alpha <= 0) return;
  DrawFontText(x, y, w, h, slot, text, WithAlpha(alpha, rgb), format);
}

// The highest level holding a picture's chip on diagonal d (0 when none):
// the levels above it draw no cell, though objects and shadows on them still
// take their turn. Most maps are a few levels high, and most of a frame's
// cells would otherwise be visited only to be found empty.
int TopLevel(const FieldMapRecord& map, int d, int x_first, int x_last) {
  int top = 0;
  for (int x = x_first; x <= x_last; ++x) {
    const int32_t* column = map.cells.cell[x][d - x];
    for (int z = 30; z > top; --z) {
      if (column[z] >= 20) {
        top = z;
        break;
      }
    }
  }
  return top;
}

}  // namespace

void RenderFieldMap(int scrollX, int scrollY) {
  DrawBackground();

  using Entry = std::pair<uint32_t, CMapObject*>;
  std::array<Entry, kMapObjectCount> objects, shadows;
  int count = 0;
  for (CMapObject* o : MapObjectTable) {
    if (!o) continue;
    objects[count] = {o->GetSortKey(), o};
    shadows[count] = {o->GetShadowSortKey(FieldMap), o};
    ++count;
  }
  auto by_key = [](const Entry& a, const Entry& b) { return a.first < b.first; };
  std::stable_sort(objects.begin(), objects.begin() + count, by_key);
  std::stable_sort(shadows.begin(), shadows.begin() + count, by_key);

  const FieldMapRecord& map = FieldMap;
  int next_object = 0, next_shadow = 0;
  for (int d = 0; d < kDiagonals; ++d) {
    const int x_first = std::max(1, d - (map.sizeY - 1));
    const int x_last = std::min(d - 1, map.sizeX - 1);
    const int top = TopLevel(map, d, x_first, x_last);
    for (int z = 1; z <= 30; ++z) {
      const uint32_t v = static_cast<uint32_t>(d) * 65536u + static_cast<uint32_t>(z) * 256u;
      while (next_shadow < count && shadows[next_shadow].first / 256 <= v) {
        // A shadow on the level-0 floor is taken and not drawn.
        if (z != 1) shadows[next_shadow].second->DrawShadow(scrollX, scrollY, z);
        ++next_shadow;
      }
      while (next_object < count && objects[next_object].first / 256 <= v) {
        objects[next_object].second->Draw(scrollX, scrollY);
        ++next_object;
      }
      if (z > top) continue;
      for (int x = x_first; x <= x_last; ++x) DrawCell(x, d - x, z, scrollX, scrollY);
    }
  }
  SetBlendMode(BlendNormal);
}

void DrawMapTitle() {
  const int t = MapTitleTimer - 4;
  if (t < 1 || t >= 152) return;
  int bar, text;
  if (t <= 8) {
    bar = 16 * t;
    text = 0;
  } else if (t <= 15) {
    bar = 128;
    text = 32 * (t - 8) - 1;
  } else if (t <= 143) {
    bar = 128;
    text = 255;
  } else {
    bar = 16 * (152 - t);
    text = 32 * (152 - t) - 1;
  }
  FillGradientRect(0, 40, MapTitleWidth + 40, 48, WithAlpha(bar, 0x00FF80),
                   WithAlpha(bar, 0x00FF80), WithAlpha(bar, 0x00FF80), WithAlpha(bar, 0x00FF80));
  DrawTextAlpha(1, 21, -1, -1, 4, MapTitle.c_str(), text, 0x000000, 0);
  DrawTextAlpha(0, 20, -1, -1, 4, MapTitle.c_str(), text, 0xFFFFFF, 0);
}

void DrawMonthTitle() {
  const int T = MonthTitleTimer;
  if (T <= 0 || T >= 300) return;
  const CMonthData* month = GetDestination(GameState.CurrentMonth);
  if (!month) return;
  int number = T < 32 ? 8 * T : 255;
  int name = T < 16 ? 0 : (T < 48 ? 8 * (T - 16) : 255);
  int title = T < 96 ? 0 : (T < 128 ? 8 * (T - 96) : 255);
  if (T > 268) number = name = title = 8 * (300 - T);
  char text[16];
  std::snprintf(text, sizeof text, "%d", month->Month);
  DrawTextAlpha(30, 30, -1, -1, 11, text, number / 2, 0xFFFFFF, 0);
  if (month->Month >= 1 && month->Month <= 12) {
    DrawTextAlpha(100, 110, -1, -1, 9, MonthNameTable[month->Month], name, 0x404040, 0);
    DrawTextAlpha(98, 108, -1, -1, 9, MonthNameTable[month->Month], name, 0xFFFFFF, 0);
  }
  const char* card = month->TitleCard ? month->TitleCard : "";
  DrawTextAlpha(3, 120, 600, 320, 12, card, title, 0x404040, 6);
  DrawTextAlpha(0, 117, 600, 320, 12, card, title, 0xFFFFFF, 6);
}

void DrawField() {
  if (FieldSceneTrace) FieldSceneTrace("DrawField");
  CMapObject* leader = MapObjectTable[0];
  if (!leader) return;
  const FieldMapRecord& map = FieldMap;
  const int X = Trunc(leader->x), Y = Trunc(leader->y), Zp = Trunc(leader->z);
  const int scrollX = Trunc(map.cameraX) - Trunc(320 - (X - Y + 32) * FieldZoom / 32);
  const int scrollY = Trunc(map.cameraY) - Trunc(240 - ((X + Y) / 2 - Zp) * FieldZoom / 32);
  RenderFieldMap(scrollX, scrollY);
  DrawMapPopups(scrollX, scrollY);
  auto tint = [&] {
    if (map.tint >> 24) FillGradientRect(0, 0, 640, 480, map.tint, map.tint, map.tint, map.tint);
  };
  if (EventImageShown()) {
    DrawMapMessages();
    DrawEventImage();
    tint();
  } else {
    tint();
    DrawMapMessages();
  }
  if (EventSkipState != 0) {
    FillGradientRect(0, 0, 640, 24, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000);
    FillGradientRect(0, 456, 640, 480, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000);
  }
  DrawNextIndicator();
  if (MapTitleTimer > 4) DrawMapTitle();
  if (MonthTitleTimer > 0) DrawMonthTitle();
  if (EventSkipState >= 0x80000000u) {
    const uint32_t n = EventSkipState & 0xFFFFFF;
    const uint32_t black = n < 32 ? (8 * n) << 24 : 0xFF000000;
    FillGradientRect(0, 0, 640, 480, black, black, black, black);
  }
  DrawMapSelectWindow();
}
