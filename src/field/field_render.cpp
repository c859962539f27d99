#include "field/field_render.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "database/month_data.h"
#include "field/field_event_service.h"
#include "field/field_map.h"
#include "field/field_scene.h"
#include "field/map_object.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "host/render_device.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/framework.h"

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

int Trunc(double v) { return static_cast<int>(v); }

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
  if (!top && !(A(0, 1, 0) & ChipSeeThrough) && !(A(1, 0, 0) & ChipSeeThrough)) return;

  DrawTextureStretched(0, (picture % 4) * 64, (picture / 4) * 48, 64, 48, sx, sy, 2 * Z, 1.5 * Z,
                       0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, map.chipSheets[sheet - 1]);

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
