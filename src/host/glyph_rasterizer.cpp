/*
 * Turns single CP932 character codes into 8-bit coverage bitmaps, using fontconfig to pick a font
 * file and FreeType to scale and draw it. GlyphFace::Open finds the file, maps it, opens a
 * FreeType face on the mapping and works out size, synthetic bold, italic and cell width once.
 * Rasterize then reuses those settings for each character, going from code to code point to glyph
 * index to outline to pixels. The FreeType library object, the map of mapped files and the iconv
 * converter are shared by all faces and used under one lock, which is not recursive.
 */
#include "host/glyph_rasterizer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <fcntl.h>
#include <iconv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace host {

namespace {

std::mutex g_library_lock;  // FreeType's library object and iconv are not shared safely
FT_Library g_library = nullptr;
iconv_t g_to_utf32 = reinterpret_cast<iconv_t>(-1);

// Call with g_library_lock held. A failed initialisation leaves the pointer null, so the next call
// tries again.
FT_Library Library() {
  if (!g_library && FT_Init_FreeType(&g_library) != 0) g_library = nullptr;
  return g_library;
}

// A font file mapped once for every face opened on it: the slots share a
// few files, and each face mapping the file itself would bring the same
// tables into memory once per slot.
class MappedFont {
 public:
  // Takes over a mapping made by mmap with exactly this size; the destructor unmaps it, which is
  // why copying is deleted.
  MappedFont(const void* data, size_t size) : data_(data), size_(size) {}
  ~MappedFont() { munmap(const_cast<void*>(data_), size_); }
  MappedFont(const MappedFont&) = delete;
  MappedFont& operator=(const MappedFont&) = delete;
  const FT_Byte* Data() const { return static_cast<const FT_Byte*>(data_); }
  FT_Long Size() const { return static_cast<FT_Long>(size_); }

 private:
  const void* data_;
  size_t size_;
};

// Null when the file cannot be opened or mapped. The caller holds the library lock.
std::shared_ptr<MappedFont> MapFontFile(const std::string& path) {
  // Weak pointers let a file be unmapped once its last face is gone; the expired entry stays and
  // is replaced on the next open of that path.
  static auto* mapped = new std::map<std::string, std::weak_ptr<MappedFont>>;
  if (auto it = mapped->find(path); it != mapped->end()) {
    if (auto font = it->second.lock()) return font;
  }
  // O_NONBLOCK keeps the open from hanging if the path is a FIFO, which the regular-file check
  // below then rejects.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* data = MAP_FAILED;
  // Empty files are refused here because mmap fails on a zero length. Every failure leaves data at
  // MAP_FAILED, so the descriptor is closed on one path.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    data = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  }
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  if (data == MAP_FAILED) return nullptr;
  auto font = std::make_shared<MappedFont>(data, static_cast<size_t>(st.st_size));
  (*mapped)[path] = font;
  return font;
}

// Fontconfig returns the nearest match, not necessarily the family asked for, so found_family
// reports what was really chosen. The output parameters are written only when the result is true.
bool FindFontFile(const std::string& family, bool bold, std::string& file, int& index,
                  std::string& found_family, bool& face_is_bold, bool& fixed_pitch) {
  // Runs once per process, and a failure is remembered: later calls return false without trying
  // again.
  static const bool initialised = [] {
    if (!FcInit()) return false;
    // Lets fontconfig free its configuration at exit (leak checkers count it).
    std::atexit([] { FcFini(); });
    return true;
  }();
  if (!initialised) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  const std::string name = family.empty() ? "sans-serif" : family;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  // Steers the match towards fonts that cover Japanese, even when the named family is not
  // installed.
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitution steps to have been applied to the pattern first.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* path = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
  if (ok) {
    // The string belongs to the match pattern, so it is copied before the pattern is destroyed
    // below.
    file = reinterpret_cast<const char*>(path);
    int i = 0;
    index = FcPatternGetInteger(match, FC_INDEX, 0, &i) == FcResultMatch ? i : 0;
    FcChar8* fam = nullptr;
    found_family = FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch && fam
                       ? reinterpret_cast<const char*>(fam)
                       : "";
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    // fontconfig marks a regular face matched for bold with "embolden" (and
    // reports the weight asked for): that face still needs synthesis.
    FcBool embolden = FcFalse;
    FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
    face_is_bold = weight >= FC_WEIGHT_DEMIBOLD && !embolden;
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(match, FC_SPACING, 0, &spacing);
    // Dual-width fonts count as fixed pitch too: their wide glyphs take two cells, which the
    // half-cell rounding in Rasterize handles.
    fixed_pitch = spacing == FC_MONO || spacing == FC_DUAL;
  }
  FcPatternDestroy(match);
  return ok;
}

}  // namespace

// Returns 0 when the code has no single code point. Takes g_library_lock itself, so the caller
// must not hold it.
uint32_t Cp932ToCodePoint(Cp932Code code) {
  char in[2];
  size_t in_size = 0;
  // A code above 0xFF is sent as lead byte then trail byte: 0x82A0 becomes 82 A0, converts to the
  // bytes 42 30 00 00 and is returned as 0x3042.
  if (code > 0xFF) in[in_size++] = static_cast<char>(code >> 8);
  in[in_size++] = static_cast<char>(code & 0xFF);
  uint8_t out[8];
  std::lock_guard<std::mutex> lock(g_library_lock);
  if (g_to_utf32 == reinterpret_cast<iconv_t>(-1)) {
    g_to_utf32 = iconv_open("UTF-32LE", "CP932");
    if (g_to_utf32 == reinterpret_cast<iconv_t>(-1)) return 0;
  }
  // Resets the shared converter, so a failed earlier conversion cannot affect this one.
  iconv(g_to_utf32, nullptr, nullptr, nullptr, nullptr);
  char* in_ptr = in;
  char* out_ptr = reinterpret_cast<char*>(out);
  size_t out_left = sizeof out;
  // Demands that all input was consumed and exactly one 4-byte unit came out; a lone lead byte
  // fails here.
  if (iconv(g_to_utf32, &in_ptr, &in_size, &out_ptr, &out_left) == static_cast<size_t>(-1) ||
      in_size != 0 || sizeof out - out_left != 4) {
    return 0;
  }
  return uint32_t{out[0]} | uint32_t{out[1]} << 8 | uint32_t{out[2]} << 16 |
         uint32_t{out[3]} << 24;
}

struct GlyphFace::Impl {
  std::shared_ptr<MappedFont> file;  // outlives the face
  FT_Face face = nullptr;
  FT_Pos bold_x = 0;  // 26.6 pixels added to every glyph's width and advance
  // Extra height in 26.6 pixels; unlike bold_x it does not change the advance.
  FT_Pos bold_y = 0;
  bool italic = false;
  // Fixed-pitch faces: every advance a whole number of half-width cells, so
  // a full-width character is exactly two half-width ones and columns line up.
  int half_cell = 0;
};

// The face is closed in the body, before impl_ and its hold on the mapped file are released, since
// FreeType reads from that memory while the face is open.
GlyphFace::~GlyphFace() {
  if (impl_ && impl_->face) {
    std::lock_guard<std::mutex> lock(g_library_lock);
    FT_Done_Face(impl_->face);
  }
}

// Returns null on any failure. Once the face is open, an early return closes it through
// ~GlyphFace, which takes the library lock, so those returns must stay outside the locked block.
std::unique_ptr<GlyphFace> GlyphFace::Open(const std::string& family, int cell_height, int weight,
                                           bool italic) {
  if (cell_height <= 0 || cell_height > 4096) return nullptr;
  const bool bold = weight >= 600;
  std::string file, found_family;
  int index = 0;
  bool face_is_bold = false, fixed_pitch = false;
  if (!FindFontFile(family, bold, file, index, found_family, face_is_bold, fixed_pitch)) {
    return nullptr;
  }

  std::unique_ptr<GlyphFace> glyphs(new GlyphFace());
  glyphs->impl_ = std::make_unique<Impl>();
  Impl& impl = *glyphs->impl_;
  {
    std::lock_guard<std::mutex> lock(g_library_lock);
    FT_Library library = Library();
    impl.file = library ? MapFontFile(file) : nullptr;
    if (!impl.file ||
        FT_New_Memory_Face(library, impl.file->Data(), impl.file->Size(), index, &impl.face) != 0) {
      // Keeps the destructor from closing a face that was never opened.
      impl.face = nullptr;
      return nullptr;
    }
  }
  FT_Face face = impl.face;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return nullptr;
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);

  // Windows sizes a font by its cell: ascent + descent from the OS/2 table.
  double ascent_units = face->ascender;
  // FreeType gives the descender as a negative number below the baseline, while the OS/2 value is
  // positive.
  double descent_units = -face->descender;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent_units = os2->usWinAscent;
    descent_units = os2->usWinDescent;
  }
  if (ascent_units + descent_units <= 0) return nullptr;
  // With ascent 1800, descent 600 and 2048 units per em, a 24-pixel cell gives scale 0.01, ppem
  // 20.48 and an ascent of 18 pixels. The em is thus smaller than the cell.
  const double scale = cell_height / (ascent_units + descent_units);
  const double ppem = scale * face->units_per_EM;
  FT_Size_RequestRec request{};
  request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
  request.height = static_cast<FT_Long>(std::lround(ppem * 64));
  if (FT_Request_Size(face, &request) != 0) return nullptr;

  if (bold && !face_is_bold) {
    // Synthesised bold: thicker strokes, mostly sideways so the glyph keeps
    // to its cell; at least a whole pixel so small text reads as bold.
    const long px = std::max(1L, std::lround(ppem / 16.0));
    // At ppem 32, px is 2: strokes widen by 128 units (two pixels) and, in cells of 24 pixels or
    // more, grow 64 units (one pixel) taller.
    impl.bold_x = px * 64;
    impl.bold_y = cell_height >= 24 ? px * 32 : 0;
  }
  impl.italic = italic;
  if (fixed_pitch) {
    const FT_UInt space = FT_Get_Char_Index(face, ' ');
    if (space && FT_Load_Glyph(face, space, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) == 0) {
      // Rounds 26.6 to whole pixels: 520 gives 8. If the space glyph is missing or fails to load,
      // half_cell stays 0 and Rasterize uses each glyph's own advance.
      impl.half_cell = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
  }
  glyphs->cell_height_ = cell_height;
  glyphs->ascent_ = static_cast<int>(std::lround(ascent_units * scale));
  glyphs->file_ = file;
  glyphs->family_ = found_family;
  return glyphs;
}

// Draws into the face's single glyph slot, which each call overwrites, so calls on one GlyphFace
// must not overlap. If the glyph fails to load, the result is a default GlyphBitmap.
GlyphBitmap GlyphFace::Rasterize(Cp932Code code) {
  GlyphBitmap out;
  FT_Face face = impl_->face;
  const uint32_t cp = Cp932ToCodePoint(code);
  // Index 0 is the font's missing-glyph shape, so an unconvertible code still draws something.
  const FT_UInt index = cp ? FT_Get_Char_Index(face, cp) : 0;
  // Embedded bitmaps are skipped because emboldening and slanting work on outlines.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return out;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (impl_->bold_x || impl_->bold_y) {
      FT_Outline_EmboldenXY(&slot->outline, impl_->bold_x, impl_->bold_y);
      // Keep the emboldened glyph's baseline where it was.
      FT_Outline_Translate(&slot->outline, 0, -impl_->bold_y / 2);
    }
    if (impl_->italic) {
      // Slants by about 0.21 pixels per pixel of height: a point 20 above the baseline moves about
      // 4.25 right, and the baseline stays put.
      FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
  }
  if (impl_->half_cell > 0) {
    const double linear = slot->linearHoriAdvance / 65536.0;
    // Uses the unhinted advance: 15.7 pixels with a half cell of 8 rounds to 2 cells, or 16
    // pixels. A zero-width glyph still gets one cell.
    const long cells = std::max(1L, std::lround(linear / (impl_->half_cell * 1.0)));
    out.advance = static_cast<int>(cells * impl_->half_cell + (impl_->bold_x >> 6));
  } else {
    out.advance = static_cast<int>((slot->advance.x + impl_->bold_x + 32) >> 6);
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
  const FT_Bitmap& bitmap = slot->bitmap;
  // A blank glyph such as a space returns here with its advance already set and no coverage.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return out;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = slot->bitmap_left;
  // Converts from height above the baseline to rows below the cell top: ascent 18 and bitmap_top
  // 14 give 4.
  out.top = ascent_ - slot->bitmap_top;
  out.coverage.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // A negative pitch means the bottom row comes first in memory, so rows are read from the end.
    // The copy drops row padding, leaving coverage tightly packed with the top row first.
    const unsigned char* row = bitmap.pitch >= 0
                                   ? bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch
                                   : bitmap.buffer + static_cast<ptrdiff_t>(out.height - 1 - y) *
                                                         -bitmap.pitch;
    std::memcpy(out.coverage.data() + static_cast<size_t>(y) * out.width, row, out.width);
  }
  return out;
}

}  // namespace host
