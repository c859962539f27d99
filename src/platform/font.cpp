#include "platform/font.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/glyph_rasterizer.h"
#include "host/render_device.h"
#include "platform/draw.h"
#include "platform/framework.h"

uint32_t DefaultTextColour[kFontSlotCount] = {
    0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
    0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
    0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
};

void (*DrawnTextObserver)(const DrawnText& text) = nullptr;

namespace {

// A glyph as laid out, and where it lives on the device once drawn.
struct Glyph {
  int advance = 0;
  int left = 0, top = 0, width = 0, height = 0;
  int page = -1;  // index into the slot's pages; -1 until placed
  int atlas_x = 0, atlas_y = 0;
  std::vector<uint8_t> coverage;  // kept until placed
};

// One texture of glyphs, filled shelf by shelf.
struct GlyphPage {
  host::TextureId texture = host::kNoTexture;
  int side = 0;
  int shelf_y = 0, shelf_height = 0, cursor_x = 0;
};

struct SlotGlyphs {
  std::unique_ptr<host::GlyphFace> face;
  std::unordered_map<host::Cp932Code, Glyph> glyphs;
  std::vector<GlyphPage> pages;
};

struct FontState {
  FontSlot slots[kFontSlotCount];
  SlotGlyphs glyphs[kFontSlotCount];
  host::RenderDevice* device = nullptr;  // the device the pages were made on
  bool release_hook_added = false;
};

FontState& State() {
  static FontState* state = new FontState;  // outlives every static user
  return *state;
}

// The game's face names (CP932) and the installed faces that stand for them.
const char* InstalledFamily(const char* face) {
  static const struct {
    const char* game;
    const char* family;
  } kFaces[] = {
      {"ＭＳ Ｐゴシック", "IPAPGothic"},
      {"ＭＳ ゴシック", "IPAGothic"},
      {"ＭＳ Ｐ明朝", "IPAPMincho"},
      {"ＭＳ 明朝", "IPAMincho"},
  };
  if (!face) return "IPAPGothic";  // the system's default face
  for (const auto& f : kFaces) {
    if (std::strcmp(face, f.game) == 0) return f.family;
  }
  for (const char* p = face; *p; ++p) {
    if (static_cast<unsigned char>(*p) >= 0x80) return "IPAPGothic";
  }
  return face;  // plain ASCII names go to fontconfig as they are
}

void DestroyPages(FontState& s, SlotGlyphs& g) {
  if (s.device && s.device == Framework.Device()) {
    for (GlyphPage& p : g.pages) {
      if (p.texture != host::kNoTexture) s.device->DestroyTexture(p.texture);
    }
  }
  g.pages.clear();
  g.glyphs.clear();
}

void EnsureReleaseHook(FontState& s) {
  if (s.release_hook_added) return;
  s.release_hook_added = true;
  // Glyph pages live on the device: let them go with it.
  Framework.AddReleaseHook([] {
    FontState& st = State();
    for (SlotGlyphs& g : st.glyphs) DestroyPages(st, g);
    st.device = nullptr;
  });
}

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Splits CP932 text into lines of character codes. "\r\n", "\n" and "\r"
// each end a line; a lead byte at the very end stands alone.
struct Layout {
  std::vector<host::Cp932Code> codes;
  std::vector<size_t> line_ends;  // one past each line's last code
};

void Split(const char* text, Layout& out) {
  out.codes.clear();
  out.line_ends.clear();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    if (*p == '\r' || *p == '\n') {
      out.line_ends.push_back(out.codes.size());
      p += (p[0] == '\r' && p[1] == '\n') ? 2 : 1;
      continue;
    }
    if (IsLeadByte(*p) && p[1] != 0) {
      out.codes.push_back(static_cast<host::Cp932Code>(p[0] << 8 | p[1]));
      p += 2;
    } else {
      out.codes.push_back(*p);
      p += 1;
    }
  }
  out.line_ends.push_back(out.codes.size());
}

Glyph& GetGlyph(SlotGlyphs& g, host::Cp932Code code) {
  auto it = g.glyphs.find(code);
  if (it != g.glyphs.end()) return it->second;
  host::GlyphBitmap bitmap = g.face->Rasterize(code);
  Glyph glyph;
  glyph.advance = bitmap.advance;
  glyph.left = bitmap.left;
  glyph.top = bitmap.top;
  glyph.width = bitmap.width;
  glyph.height = bitmap.height;
  glyph.coverage = std::move(bitmap.coverage);
  return g.glyphs.emplace(code, std::move(glyph)).first->second;
}

int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

// Finds room for the glyph on the slot's pages and uploads it. False when the
// device could not hold it (the glyph is then not drawn).
bool PlaceGlyph(host::RenderDevice& device, SlotGlyphs& g, int cell_height, Glyph& glyph) {
  constexpr int kGap = 1;
  const int w = glyph.width + kGap, h = glyph.height + kGap;
  GlyphPage* page = g.pages.empty() ? nullptr : &g.pages.back();
  if (page && page->cursor_x + w > page->side) {
    page->shelf_y += page->shelf_height;
    page->shelf_height = 0;
    page->cursor_x = 0;
  }
  if (!page || page->shelf_y + h > page->side || w > page->side) {
    // Room for four rows of four cells: a slot of large glyphs (a banner's
    // few characters) gets no more than it needs, small text a page of 256
    // pixels that holds a screenful of different characters.
    GlyphPage fresh;
    fresh.side = std::max({NextPowerOfTwo(cell_height * 4), 256, NextPowerOfTwo(std::max(w, h))});
    fresh.side = std::min(fresh.side, device.MaxTextureSize());
    if (w > fresh.side || h > fresh.side) return false;
    fresh.texture = device.CreateTexture(fresh.side, fresh.side, false);
    if (fresh.texture == host::kNoTexture) return false;
    device.FillTexture(fresh.texture, 0x00FFFFFFu);
    g.pages.push_back(fresh);
    page = &g.pages.back();
  }
  glyph.page = static_cast<int>(g.pages.size()) - 1;
  glyph.atlas_x = page->cursor_x;
  glyph.atlas_y = page->shelf_y;
  page->cursor_x += w;
  page->shelf_height = std::max(page->shelf_height, h);
  // White texels carrying the coverage as alpha: the vertex colour tints them.
  std::vector<uint32_t> texels(glyph.coverage.size());
  for (size_t i = 0; i < texels.size(); ++i) {
    texels[i] = uint32_t{glyph.coverage[i]} << 24 | 0x00FFFFFFu;
  }
  device.UploadTexture(page->texture, glyph.atlas_x, glyph.atlas_y, glyph.width, glyph.height,
                       texels.data(), glyph.width);
  glyph.coverage = {};
  return true;
}

SlotGlyphs* UsableSlot(int slot) {
  if (slot < 0 || slot >= kFontSlotCount) return nullptr;
  SlotGlyphs& g = State().glyphs[slot];
  return g.face ? &g : nullptr;
}

// Widths of each line, and the block's width and height.
void MeasureLines(SlotGlyphs& g, const Layout& layout, std::vector<int>& widths, int& block_w,
                  int& block_h) {
  widths.clear();
  block_w = 0;
  size_t start = 0;
  for (size_t end : layout.line_ends) {
    int w = 0;
    for (size_t i = start; i < end; ++i) w += GetGlyph(g, layout.codes[i]).advance;
    widths.push_back(w);
    block_w = std::max(block_w, w);
    start = end;
  }
  block_h = static_cast<int>(layout.line_ends.size()) * g.face->CellHeight();
}

Layout& ScratchLayout() {
  static Layout* layout = new Layout;
  return *layout;
}
std::vector<int>& ScratchWidths() {
  static std::vector<int>* widths = new std::vector<int>;
  return *widths;
}

}  // namespace

bool CreateFontSlot(int slot, int height, int weight, bool italic, const char* face) {
  if (slot < 0 || slot >= kFontSlotCount) return false;
  FontState& s = State();
  DestroyPages(s, s.glyphs[slot]);
  s.glyphs[slot].face = host::GlyphFace::Open(InstalledFamily(face), height, weight, italic);
  FontSlot& f = s.slots[slot];
  f.Created = true;
  f.Font = s.glyphs[slot].face.get();
  f.Height = height;
  f.Weight = weight;
  f.Italic = italic;
  f.FaceName = face;
  return true;
}

bool MeasureFontText(int slot, int* width, int* height, const char* text) {
  SlotGlyphs* g = UsableSlot(slot);
  if (!g) return false;
  if (!text) text = "";
  int w = 0, h = 0;
  if (*text) {
    Layout& layout = ScratchLayout();
    Split(text, layout);
    MeasureLines(*g, layout, ScratchWidths(), w, h);
  }
  if (width) *width = w;
  if (height) *height = h;
  return true;
}

bool DrawFontText(int x, int y, int width, int height, int slot, const char* text,
                  uint32_t color, int format) {
  SlotGlyphs* g = UsableSlot(slot);
  if (!g) return false;
  if (color == 0) color = DefaultTextColour[slot];
  host::RenderDevice* device = Framework.Device();
  if (!device) return false;
  if (!text || !*text) return true;
  if (DrawnTextObserver != nullptr) DrawnTextObserver({x, y, slot, color, text});
  FontState& s = State();
  if (s.device != device) {
    // Pages of another device are gone with it; glyphs are made again.
    for (SlotGlyphs& other : s.glyphs) {
      other.pages.clear();
      other.glyphs.clear();
    }
    s.device = device;
  }
  EnsureReleaseHook(s);

  const int left = x;
  const int top = y;
  const int right = width < 0 ? RenderWidth() : x + width;
  const int bottom = height < 0 ? RenderHeight() : y + height;

  Layout& layout = ScratchLayout();
  std::vector<int>& widths = ScratchWidths();
  Split(text, layout);
  int block_w = 0, block_h = 0;
  MeasureLines(*g, layout, widths, block_w, block_h);

  int line_top = top;
  if (format & TextBottom) {
    line_top = bottom - block_h;
  } else if (format & TextVCenter) {
    line_top = top + (bottom - top - block_h) / 2;
  }
  const int cell = g->face->CellHeight();
  size_t start = 0;
  // Text draws with normal alpha blending in every mode (black text would
  // vanish in the additive ones); the current mode comes back afterwards.
  const int mode = CurrentBlendMode();
  if (mode != BlendNormal) ApplyBlendState(BlendNormal);
  for (size_t line = 0; line < layout.line_ends.size(); ++line) {
    const size_t end = layout.line_ends[line];
    int pen = left;
    if (format & TextRight) {
      pen = right - widths[line];
    } else if (format & TextCenter) {
      pen = left + (right - left - widths[line]) / 2;
    }
    for (size_t i = start; i < end; ++i) {
      Glyph& glyph = GetGlyph(*g, layout.codes[i]);
      const int gx = pen + glyph.left;
      const int gy = line_top + glyph.top;
      pen += glyph.advance;
      if (glyph.width == 0 || glyph.height == 0) continue;
      // Pixel-exact clip to the rectangle.
      const int x0 = std::max(gx, left), x1 = std::min(gx + glyph.width, right);
      const int y0 = std::max(gy, top), y1 = std::min(gy + glyph.height, bottom);
      if (x0 >= x1 || y0 >= y1) continue;
      if (glyph.page < 0 && !PlaceGlyph(*device, *g, cell, glyph)) continue;
      const GlyphPage& page = g->pages[glyph.page];
      const float inv = 1.0f / static_cast<float>(page.side);
      const float u0 = (glyph.atlas_x + (x0 - gx)) * inv, u1 = (glyph.atlas_x + (x1 - gx)) * inv;
      const float v0 = (glyph.atlas_y + (y0 - gy)) * inv, v1 = (glyph.atlas_y + (y1 - gy)) * inv;
      // Edges half a pixel up and left: texel centres land on pixel centres.
      const float fx0 = x0 - 0.5f, fx1 = x1 - 0.5f, fy0 = y0 - 0.5f, fy1 = y1 - 0.5f;
      const host::Vertex v[4] = {
          {fx0, fy0, 0.5f, 1.0f, color, u0, v0},
          {fx1, fy0, 0.5f, 1.0f, color, u1, v0},
          {fx0, fy1, 0.5f, 1.0f, color, u0, v1},
          {fx1, fy1, 0.5f, 1.0f, color, u1, v1},
      };
      device->SetTexture(page.texture);
      device->DrawStrip(v);
    }
    line_top += cell;
    start = end;
  }
  if (mode != BlendNormal) ApplyBlendState(mode);
  return true;
}

const FontSlot& GetFontSlot(int slot) {
  return State().slots[std::clamp(slot, 0, kFontSlotCount - 1)];
}

void ReleaseFontSlots() {
  FontState& s = State();
  for (int i = 0; i < kFontSlotCount; ++i) {
    DestroyPages(s, s.glyphs[i]);
    s.glyphs[i].face.reset();
    s.slots[i].Font = nullptr;
  }
}

void RecreateFontSlots() {
  FontState& s = State();
  for (int i = 0; i < kFontSlotCount; ++i) {
    const FontSlot f = s.slots[i];
    if (f.Created) CreateFontSlot(i, f.Height, f.Weight, f.Italic, f.FaceName);
  }
}

void ResetFontSlots() {
  ReleaseFontSlots();
  FontState& s = State();
  for (int i = 0; i < kFontSlotCount; ++i) {
    s.slots[i] = FontSlot{};
    DefaultTextColour[i] = 0xFF000000;
  }
}
