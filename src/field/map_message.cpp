/*
 * Turns event text into windows hung at map points, runs the choice list and ages the rising
 * pop-up texts. SetText expands the codes into Text and opens the window; Update counts the
 * revealed characters, and each draw evaluates the anchors again before it paints the frame, tail
 * and text. The choice window builds on the same balloon but cuts its text into lines, each paired
 * with a script target. UpdateMapSelectChoice turns a key press into a jump of SelectContext, so
 * that pointer must stay valid until the choice ends or HideMapWindows clears it.
 */
#include "field/map_message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "field/event_interpreter.h"
#include "field/field_event_service.h"
#include "field/field_map.h"
#include "field/script_expression.h"
#include "game/game_state.h"
#include "game/sound_helpers.h"
#include "game/scene_service.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "ui/element.h"
#include "ui/window_sources.h"

CMapMessage MapMessages[8];
CMapSelectWindow MapSelectWindow;
EventContext* SelectContext = nullptr;
int32_t SelectCancelChoice = 0;
std::list<MapPopup> MapPopupList;
TextureHandle EventImage;

namespace {

// Script coordinates can place a balloon or pop-up billions of pixels away,
// past what an int holds; such a place is kept far off screen instead of
// being converted out of range.
constexpr double kFarOffScreen = 1e9;
double OnPixelScale(double v) { return std::clamp(v, -kFarOffScreen, kFarOffScreen); }
bool event_image_shown = false;
}

void SetEventImageShown(bool shown) { event_image_shown = shown; }
bool EventImageShown() { return event_image_shown; }

namespace {

constexpr int32_t kTextLimit = kMapMessageTextSize - 1;  // the last byte stays the terminator

// Drops whatever goes past kTextLimit and writes no terminator, so the buffer must be zeroed
// first, as SetText does.
struct TextWriter {
  char* out;
  int32_t length = 0;
  void Put(char c) {
    if (length < kTextLimit) out[length++] = c;
  }
  void Put(const char* s) {
    for (; s && *s; ++s) Put(*s);
  }
};

// The digits directly after a code (at most 31; none gives 0).
int32_t ReadDigits(const char*& p) {
  int32_t n = 0;
  for (int32_t count = 0; count < 31 && *p >= '0' && *p <= '9'; ++count, ++p) {
    // Unsigned arithmetic lets a long number wrap without signed overflow. The result can come out
    // negative (4294967295 gives -1), which both users of the number reject by their range checks.
    n = static_cast<int32_t>(static_cast<uint32_t>(n) * 10u + static_cast<uint32_t>(*p - '0'));
  }
  return n;
}

// Flag numbers beyond the 128 script flags insert nothing.
bool ReadFlag(int32_t n, int32_t* value) {
  if (n < 0 || n >= 128) return false;
  *value = GameState.Flag[n];
  return true;
}

// Numbers outside 1 to 14, or a character without a record, add nothing to the text.
void PutCharacterName(TextWriter& w, int32_t character) {
  if (character < 1 || character > 14) return;
  CElement* record = GetWindowSources().CharacterBase(character);
  if (record) w.Put(record->GetName());
}


}  // namespace

void CMapMessage::SetText(const char* text, ScriptExpression* anchor_x, ScriptExpression* anchor_y,
                          ScriptExpression* anchor_z, int32_t reference_point, int32_t parameters) {
  std::memset(Text, 0, sizeof Text);
  TextWriter w{Text};
  for (const char* p = text ? text : ""; *p && w.length < kTextLimit;) {
    if (*p != '$') {
      w.Put(*p++);
      continue;
    }
    ++p;
    if (*p == 'f') {
      ++p;
      int32_t value = 0;
      if (ReadFlag(ReadDigits(p), &value)) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", value);
        w.Put(digits);
      }
    } else if (*p == 'm' && p[1] == 'f') {
      // Tested before plain $m, which would read no digits and leave the f as text. With flag 3
      // holding 5, "$mf3" inserts the name of character 5.
      p += 2;
      int32_t value = 0;
      if (ReadFlag(ReadDigits(p), &value)) PutCharacterName(w, value);
    } else if (*p == 'm') {
      ++p;
      PutCharacterName(w, ReadDigits(p));
    } else if (*p == 'n') {
      ++p;
      w.Put('\n');
    } else if (*p == 's') {
      ++p;
      w.Put(' ');
    } else if (*p) {
      // This is how "$$" gives one dollar sign; a lone $ at the end of the text vanishes.
      w.Put(*p++);
    }
  }
  ReferencePoint = reference_point;
  AnchorX = anchor_x;
  AnchorY = anchor_y;
  AnchorZ = anchor_z;
  Parameters = parameters;
  Revealed = 0;
  int32_t width = 0, height = 0;
  MeasureMultilineText(Text, &width, &height);
  // The position given here is temporary: PlaceAtAnchor overwrites it on each draw. The size
  // leaves 38 pixels around the measured text.
  Open(0, -240, width + 38, height + 38);
}

void CMapMessage::Update() {
  if (Visible) CPlaneWindow::Update();
  if (OpenState == kOpenedState) Revealed += 1;
}

// DrawText returns early while invisible, so the null anchors are not evaluated.
void CMapMessage::Hide() {
  Visible = false;
  OpenState = 0;
  AnchorX = AnchorY = AnchorZ = nullptr;
}

// Projects the anchor from map units (32 to a tile) to the screen, then offsets the balloon. With
// zoom 32, anchor (64, 32, 0) gives sx 64 and sy 64; a 100 by 50 balloon with bits 0x11 then lands
// at x -12, y -10, before the scroll is taken off.
void CMapMessage::PlaceAtAnchor(int32_t width, int32_t height, int32_t scroll_x, int32_t scroll_y) {
  const double zoom = FieldZoom;
  const int32_t ax = EvalScriptExpression(AnchorX);
  const int32_t ay = EvalScriptExpression(AnchorY);
  const int32_t az = EvalScriptExpression(AnchorZ);
  const double sx = (static_cast<double>(ax) - ay + 32) * zoom / 32;
  const double sy = (static_cast<double>((ax + ay) / 2) - az + 16) * zoom / 32;
  double x, y;
  if (ReferencePoint == kBalloonCentred) {
    x = sx - width / 2;
    y = sy - height / 2;
  } else {
    y = (ReferencePoint & 0x1) ? sy - (zoom * 3 / 4 + height) : sy + zoom / 4;
    x = (ReferencePoint & 0x10) ? sx - width + 24 : sx - 24;
  }
  x -= scroll_x;
  y -= scroll_y;
  X = OnPixelScale(x);
  Y = OnPixelScale(y);
  MoveTo(static_cast<int32_t>(X), static_cast<int32_t>(Y));
}

void CMapMessage::DrawBalloon(int32_t scroll_x, int32_t scroll_y) {
  int32_t w = 0, h = 0;
  GetAnimatedWindowSize(this, &w, &h);
  // Must run before X and Y are read. It uses the animated size, so the balloon stays attached to
  // its anchor while that size changes.
  PlaceAtAnchor(w, h, scroll_x, scroll_y);
  const int32_t x = static_cast<int32_t>(X), y = static_cast<int32_t>(Y);
  DrawWindowFrame(x, y, w, h, 0xFFFFFFFF);
  if (ReferencePoint == kBalloonCentred) return;
  const bool above = ReferencePoint & 0x1;
  // The tail is 32 high and overlaps the frame by 16. Its middle falls exactly on the anchor's
  // screen x on either side: x is sx - 24 and the tail starts at x + 16, or x is sx - w + 24 and
  // it starts at x + w - 32.
  const int32_t tail_y = above ? y + h - 16 : y - 16;
  const int32_t tail_x = (ReferencePoint & 0x10) ? x + w - 32 : x + 16;
  DrawTextureStretched(above ? 0 : 1, 0, 32, 16, 32, tail_x, tail_y, 16, 32, 0xFFFFFFFF,
                       0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, GetWindowSources().SystemSheet());
}

void CMapMessage::DrawText(int32_t scroll_x, int32_t scroll_y) {
  if (!Visible) return;
  DrawBalloon(scroll_x, scroll_y);
  char shown[kMapMessageTextSize] = {};
  int32_t at = 0;
  for (int32_t chars = 0; chars < Revealed + 1 && at < kTextLimit && Text[at]; ++chars) {
    // A byte with the high bit set takes the next byte with it and counts as one character, so a
    // two-byte character is never shown half.
    const bool lead = static_cast<uint8_t>(Text[at]) & 0x80;
    shown[at] = Text[at];
    ++at;
    if (lead && Text[at] && at < kTextLimit) {
      shown[at] = Text[at];
      ++at;
    }
  }
  DrawWindowTextLines(this, shown, 3, 3);
}

// Reads targets[0] even when count is 0, because count is held to 1 to 4.
void CMapSelectWindow::Setup(const int32_t* targets, int32_t count, const char* text,
                             ScriptExpression* anchor_x, ScriptExpression* anchor_y,
                             ScriptExpression* anchor_z, int32_t reference_point) {
  // Comes first: it fills the Text that is cut below and sets the Width that is widened.
  SetText(text, anchor_x, anchor_y, anchor_z, reference_point, 0);
  if (count > 4) count = 4;
  if (count < 1) count = 1;
  Count = count;
  for (int32_t i = 0; i < 4; ++i) {
    Targets[i] = i < count ? targets[i] : -1;
    LineOffsets[i] = -1;
  }
  // Missing lines show empty: they point at the terminator.
  LineOffsets[0] = 0;
  int32_t found = 1;
  for (int32_t i = 0; i < kTextLimit && Text[i] && found < count; ++i) {
    if (Text[i] == '\n') {
      // Each line becomes its own string. "Yes\nNo" with count 2 gives offsets 0 and 4; line feeds
      // beyond the last counted line stay in that line.
      Text[i] = 0;
      LineOffsets[found++] = i + 1;
    }
  }
  const int32_t end = static_cast<int32_t>(std::strlen(Text + LineOffsets[found - 1])) + LineOffsets[found - 1];
  for (int32_t i = found; i < count; ++i) LineOffsets[i] = end;
  Width += 20;
  Height = 22 * count + 32;
  Cursor = 0;
}

void CMapSelectWindow::Update() {
  CMapMessage::Update();
  // A window past its opened state takes no more cursor keys.
  if (!Visible || OpenState > kOpenedState) return;
  if (KeyRepeat(KeyUp) == 1) {
    PlaySE(0);
    Cursor = Cursor == 0 ? Count - 1 : Cursor - 1;
  }
  if (KeyRepeat(KeyDown) == 1) {
    PlaySE(0);
    Cursor = Cursor >= Count - 1 ? 0 : Cursor + 1;
  }
  SetPointerCursorTarget(static_cast<int32_t>(X - 8), static_cast<int32_t>(Y + 32 + 22 * Cursor));
}

void CMapSelectWindow::DrawText(int32_t scroll_x, int32_t scroll_y) {
  if (!Visible) return;
  DrawBalloon(scroll_x, scroll_y);
  for (int32_t i = 0; i < Count; ++i) {
    if (i == Cursor) FillWindowRect(this, 0, 12 + 22 * i, Width - 32, 8, 0x8080FFB0);
    if (LineOffsets[i] >= 0) DrawWindowText(this, Text + LineOffsets[i], 0, 10, 4 + 22 * i, 0, 0);
  }
}

namespace {
// Without a context the window still closes and the waits are still released. The choice must be
// below Count, since the targets after it are -1.
void Choose(int32_t choice, int32_t sound) {
  if (SelectContext) EventGoto(*SelectContext, MapSelectWindow.Targets[choice]);
  MapSelectWindow.Close();
  ReleaseAllEventWaits();
  PlaySE(sound);
}
}  // namespace

void UpdateMapSelectChoice() {
  if (!MapSelectWindow.Visible || MapSelectWindow.OpenState > CPlaneWindow::kOpenedState) return;
  // Cancel is tested after decide on the same frame, and its line is then
  // the one taken.
  if (GameSystem.VirtualKeyCounters[KeyDecide] == 1) Choose(MapSelectWindow.Cursor, 1);
  // A cancel choice outside the lines would read past the targets; the
  // cancel key then does nothing.
  if (GameSystem.VirtualKeyCounters[KeyCancel] == 1 && SelectCancelChoice >= 0 &&
      SelectCancelChoice < MapSelectWindow.Count) {
    Choose(SelectCancelChoice, 2);
  }
}

void HideMapWindows() {
  for (CMapMessage& m : MapMessages) m.Hide();
  MapSelectWindow.Hide();
  SelectContext = nullptr;
  MapPopupList.clear();
}

void AddMapPopup(const std::string& text, int x, int y, int z, uint32_t colour) {
  MapPopup popup;
  popup.Text = text;
  popup.X = x;
  popup.Y = y;
  popup.Height = z;
  popup.Colour = colour;
  popup.Length = static_cast<int32_t>(popup.Text.size());
  MapPopupList.push_back(std::move(popup));
}

void UpdateMapPopups() {
  for (auto it = MapPopupList.begin(); it != MapPopupList.end();) {
    // A pop-up lives for 64 updates and climbs about 19 map units in that time.
    if (it->Age >= 64) {
      it = MapPopupList.erase(it);
      continue;
    }
    it->Height += 0.3;
    it->Age += 1;
    ++it;
  }
}

void DrawMapPopups(int scroll_x, int scroll_y) {
  const double zoom = FieldZoom;
  TextureHandle& sheet = GetWindowSources().SystemSheet();
  for (const MapPopup& p : MapPopupList) {
    if (p.Text.empty()) continue;
    const int32_t sx = static_cast<int32_t>(OnPixelScale((p.X - p.Y + 32) * zoom / 32));
    const int32_t sy =
        static_cast<int32_t>(OnPixelScale(((p.X + p.Y) / 2 - static_cast<int32_t>(p.Height)) * zoom / 32));
    uint32_t colour = p.Colour;
    if (p.Age > 48) {
      // Fades over the last frames and replaces the colour's own alpha: age 56 gives 8 * 255 / 16
      // = 127.
      const uint32_t alpha = static_cast<uint32_t>((64 - p.Age) * 255 / 16) & 0xFF;
      colour = (colour & 0x00FFFFFF) | (alpha << 24);
    }
    const int32_t n = static_cast<int32_t>(p.Text.size());
    for (int32_t i = n - 1; i >= 0; --i) {
      const uint8_t c = static_cast<uint8_t>(p.Text[i]);
      // Runs from the last character leftwards, 7 pixels apart, so "123" starts at sx - 7, sx and
      // sx + 7 before scrolling. Character 65 is taken from sheet position 8, 76.
      const int32_t dx = sx - scroll_x + 7 - 7 * (n - 1 - i);
      DrawTextureStretched(0, (c % 32) * 8, (c / 32) * 12 + 52, 8, 12, dx, sy - scroll_y, 8, 12,
                           colour, colour, colour, colour, sheet);
    }
  }
}
