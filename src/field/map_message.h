#pragma once
// The field's message windows: eight speech balloons (MapMessages) that hang
// at a point of the map given by three script expressions and follow it
// every frame, the choice window with two to four lines, and the small
// rising pop-up texts. Texts reveal one character per frame once open.

#include <cstdint>
#include <list>
#include <string>

#include "platform/texture_cache.h"
#include "ui/plane_window.h"

struct ScriptExpression;
struct EventContext;

inline constexpr int32_t kMapMessageTextSize = 256;
// Reference point bits: 0x1 the balloon above its anchor, 0x10 to its left;
// 256 centred on it without a tail.
inline constexpr int32_t kBalloonCentred = 256;

class CMapMessage : public CPlaneWindow {
 public:
  // Expands the text codes ($f n flag value, $m n and $mf n character names,
  // $n line feed, $s space, $c any other character c), measures the text and
  // opens the balloon anew. The anchors are the command's expressions; they
  // must outlive the shown window (a map load hides every window).
  void SetText(const char* text, ScriptExpression* anchor_x, ScriptExpression* anchor_y,
               ScriptExpression* anchor_z, int32_t reference_point, int32_t parameters);
  void Update() override;
  virtual void DrawText(int32_t scroll_x, int32_t scroll_y);
  void DrawBalloon(int32_t scroll_x, int32_t scroll_y);
  void PlaceAtAnchor(int32_t width, int32_t height, int32_t scroll_x, int32_t scroll_y);
  // Invisible at once, state 0, anchors dropped.
  void Hide();

  char Text[kMapMessageTextSize] = {};
  int32_t ReferencePoint = 0;
  ScriptExpression* AnchorX = nullptr;
  ScriptExpression* AnchorY = nullptr;
  ScriptExpression* AnchorZ = nullptr;
  int32_t Revealed = 0;  // frames fully open; revealed + 1 characters show
  int32_t Parameters = 0;
};

class CMapSelectWindow : public CMapMessage {
 public:
  void Setup(const int32_t* targets, int32_t count, const char* text, ScriptExpression* anchor_x,
             ScriptExpression* anchor_y, ScriptExpression* anchor_z, int32_t reference_point);
  void Update() override;
  void DrawText(int32_t scroll_x, int32_t scroll_y) override;

  int32_t Targets[4] = {};
  int32_t LineOffsets[4] = {};
  int32_t Count = 0;
  int32_t Cursor = 0;
};

extern CMapMessage MapMessages[8];
extern CMapSelectWindow MapSelectWindow;
extern EventContext* SelectContext;
extern int32_t SelectCancelChoice;

// The choice's completion, run by the field update while the choice window
// is open: decide jumps to the cursor's line, cancel to the cancel choice's
// (a cancel choice outside the lines is ignored); either closes the window
// and releases every waiting context.
void UpdateMapSelectChoice();

// Every message window and the choice window hidden, no choice pending, no
// pop-ups (a map load).
void HideMapWindows();

struct MapPopup {
  std::string Text;
  int32_t X = 0, Y = 0;
  double Height = 0.0;
  uint32_t Colour = 0xFFFFFFFF;
  int32_t Length = 0;
  int32_t Age = 0;
};
extern std::list<MapPopup> MapPopupList;
// AddMapPopup and DrawMapPopups are declared in field/field_event_service.h.
void UpdateMapPopups();

// The full-screen event picture (EventImageShown() in the field service).
extern TextureHandle EventImage;
void SetEventImageShown(bool shown);
