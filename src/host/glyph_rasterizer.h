#pragma once
// Glyphs for the game's text: a font face found through fontconfig by family
// name, sized by its cell height, and glyph bitmaps rasterised by FreeType for
// characters given as CP932 codes. The only place that turns the game's CP932
// text into Unicode.
//
// Metrics follow the Windows font model the game was laid out with: the cell
// height is the font's ascent plus descent (from its OS/2 Windows metrics);
// a glyph's bitmap is placed relative to the top of its cell.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

// One character of CP932 text: a single byte (0x00-0xFF) or a lead byte and a
// trail byte as (lead << 8) | trail.
using Cp932Code = uint16_t;

// The Unicode code point of one CP932 character, or 0 when it has none.
uint32_t Cp932ToCodePoint(Cp932Code code);

struct GlyphBitmap {
  int width = 0;   // bitmap size in pixels (0 for a blank glyph)
  int height = 0;
  int left = 0;    // from the pen position to the bitmap's left column
  int top = 0;     // from the top of the cell to the bitmap's top row
  int advance = 0; // whole pixels the pen moves
  std::vector<uint8_t> coverage;  // width x height, 0-255, top row first
};

class GlyphFace {
 public:
  ~GlyphFace();
  GlyphFace(const GlyphFace&) = delete;
  GlyphFace& operator=(const GlyphFace&) = delete;

  // `family` is a fontconfig family name ("IPAPGothic"); empty asks for the
  // default Japanese sans-serif face. Weight 0 is the face's own weight; from
  // 600 up the face is drawn bold (synthesised when it has no bold style).
  // Null when no font file can be found or opened, or the height is not
  // positive.
  static std::unique_ptr<GlyphFace> Open(const std::string& family, int cell_height, int weight,
                                         bool italic);

  int CellHeight() const { return cell_height_; }
  int Ascent() const { return ascent_; }
  const std::string& FilePath() const { return file_; }
  const std::string& Family() const { return family_; }

  // The glyph of a CP932 character. Characters the font lacks, or codes that
  // are not CP932, give the font's missing-glyph box with its advance.
  GlyphBitmap Rasterize(Cp932Code code);

 private:
  GlyphFace() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int cell_height_ = 0;
  int ascent_ = 0;
  std::string file_;
  std::string family_;
};

}  // namespace host
