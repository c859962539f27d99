#pragma once
// The sixteen font slots and the game's text calls. Every text call names a
// slot (0-15; start-up makes 0-12). Text is CP932 bytes; "\n", "\r" and
// "\r\n" each end a line. A slot's font is sized by its cell height in pixels:
// each line is that many pixels high and glyphs advance by whole pixels.
//
// What callers may rely on:
// - MeasureFontText gives exactly the box DrawFontText lays the text out in:
//   the width of the widest line and the height of all lines (a text ending
//   in a line break has an empty last line).
// - Drawing clips to the rectangle at pixel level and goes through the open
//   sprite batch, so it keeps its place among the drawing calls.
// - Glyphs are rasterised once per slot and character and kept on the device.

#include <cstdint>

inline constexpr int kFontSlotCount = 16;

// Format flags of DrawFontText (the values the game passes). Left and top are
// 0; centre and right, vertical centre and bottom place the block of lines in
// the rectangle.
enum TextFormat : int {
  TextLeft = 0x0,
  TextCenter = 0x1,
  TextRight = 0x2,
  TextVCenter = 0x4,
  TextBottom = 0x8,
};

namespace host {
class GlyphFace;
}

struct FontSlot {
  bool Created = false;            // made once; ReleaseFontSlots keeps the mark
  host::GlyphFace* Font = nullptr; // none when the font could not be made
  int Height = 0;
  int Weight = 0;                  // 0 the face's default, 1000 the heaviest
  bool Italic = false;
  const char* FaceName = nullptr;  // kept as a pointer: face names are constants
};

// Per slot; all 0xFF000000 at start. A text colour of 0 means this colour.
extern uint32_t DefaultTextColour[kFontSlotCount];

// Makes the slot's font. False for a slot above 15; otherwise true, also when
// the font could not be made (the slot is then created but draws nothing).
// Face names are the game's (CP932): "ＭＳ Ｐゴシック", "ＭＳ ゴシック",
// "ＭＳ Ｐ明朝", "ＭＳ 明朝"; null is the system's default face.
bool CreateFontSlot(int slot, int height, int weight, bool italic, const char* face);

// Draws the text in the rectangle (x, y)-(x + width, y + height); a negative
// width or height reaches to the render target's right or bottom edge.
// False, nothing drawn, for a slot of 16 or more or without a font, and
// when there is no device.
bool DrawFontText(int x, int y, int width, int height, int slot, const char* text,
                  uint32_t color, int format);

// The width and height of the laid-out text, each stored where a place is
// given. False for a slot of 16 or more or without a font.
bool MeasureFontText(int slot, int* width, int* height, const char* text);

const FontSlot& GetFontSlot(int slot);  // slot 0-15

// Lets go of every font and of the glyphs on the device; slots keep their
// settings and their created mark.
void ReleaseFontSlots();
// Makes again the font of every created slot from its settings.
void RecreateFontSlots();
// Tests: every slot empty, default colours back to black, glyphs dropped.
void ResetFontSlots();

// A text about to be drawn: the rectangle's corner, the slot, the colour in
// force (a colour of 0 already replaced) and the CP932 bytes.
struct DrawnText {
  int X = 0;
  int Y = 0;
  int Slot = 0;
  uint32_t Colour = 0;
  const char* Text = nullptr;
};
// Test seam: when set, hears every non-empty text DrawFontText lays out, in
// drawing order, so that a test can read what a frame wrote without reading
// glyphs back. The game never sets it.
extern void (*DrawnTextObserver)(const DrawnText& text);
