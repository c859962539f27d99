/*
 * Links the field to the event script and to the message, choice and key-wait windows. It starts
 * events from the trigger list, ends the waits of event contexts, and passes the field's update
 * and draw calls on to the windows. Texts tied to the map are drawn with a scroll worked out here
 * exactly as DrawField does it. The script globals that the field reads are also defined here.
 */
#include "field/field_event_service.h"

#include "field/event_interpreter.h"
#include "field/field_map.h"
#include "field/field_trunc.h"
#include "field/map_message.h"
#include "field/map_object.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "ui/window_sources.h"

int32_t StopMode = 0;
// DrawField shows the map title while this is 5 to 155, and the month title while the next timer
// is 1 to 299.
int32_t MapTitleTimer = 0;
int32_t MonthTitleTimer = 0;
int32_t MapTitleWidth = 0;
std::string MapTitle;

namespace {

// List order decides when several triggers match. The pointer leads into EventTriggers, so it must
// not be kept across a change of that list.
const EventTrigger* FirstTrigger(int type, bool talk_to_nobody) {
  for (const EventTrigger& trigger : EventTriggers) {
    if (trigger.Type != type) continue;
    if (talk_to_nobody && trigger.ParamA > 0) continue;
    return &trigger;
  }
  return nullptr;
}

// The scroll DrawField uses: the camera over the party leader.
void FieldScroll(int* scroll_x, int* scroll_y) {
  *scroll_x = 0;
  *scroll_y = 0;
  CMapObject* leader = MapObjectTable[0];
  if (!leader) return;
  // Centres the leader: at (320, 320, 0) with zoom 64 and camera 0 the scroll is (-256, 400),
  // which puts the 128-wide tile (10, 10) at x 256, its middle at 320. A formula differing from
  // DrawField's would make texts drift from the map.
  const int X = Trunc(leader->x), Y = Trunc(leader->y), Z = Trunc(leader->z);
  *scroll_x = Trunc(FieldMap.cameraX) - Trunc(320 - (X - Y + 32) * FieldZoom / 32);
  *scroll_y = Trunc(FieldMap.cameraY) - Trunc(240 - ((X + Y) / 2 - Z) * FieldZoom / 32);
}

}  // namespace

void StartFirstTrigger(int type) {
  if (const EventTrigger* trigger = FirstTrigger(type, false)) {
    StartEvent(type, -1, -1, trigger->Start, true);
  }
}

bool StartTalkToNobody() {
  const EventTrigger* trigger = FirstTrigger(kTriggerTalk, true);
  if (!trigger) return false;
  StartEvent(kTriggerTalk, 0, -1, trigger->Start, true);
  return true;
}

bool ReleaseKeyWaits() {
  bool any = false;
  for (EventContext& c : EventContexts) {
    // All contexts waiting for a key are released together; a wait of -20 or above is left alone.
    if (c.Wait < -20) {
      c.Wait = 0;
      any = true;
    }
  }
  return any;
}

void ClearEventWaits() {
  for (EventContext& c : EventContexts) c.Wait = 0;
}

bool ChoiceWindowVisible() { return MapSelectWindow.Visible; }

void UpdateChoiceWindow() {
  // The window is stepped first, so the choice is handled against this frame's window state.
  MapSelectWindow.Update();
  UpdateMapSelectChoice();
}

bool ChoiceWindowTakesKeys() {
  // States below kOpenedState belong to opening, so the window takes the keys before it is fully
  // open.
  return MapSelectWindow.Visible && MapSelectWindow.OpenState <= CPlaneWindow::kOpenedState;
}

void UpdateNextIndicator() { NextIndicatorWindow.Update(); }
void CloseNextIndicator() { NextIndicatorWindow.Close(); }

void UpdateMapMessages() {
  for (CMapMessage& m : MapMessages) m.Update();
  UpdateMapPopups();
}

void DrawMapMessages() {
  int x = 0, y = 0;
  FieldScroll(&x, &y);
  for (CMapMessage& m : MapMessages) m.DrawText(x, y);
}

void DrawEventImage() {
  // The picture is 320x240, shown doubled over the whole screen.
  if (EventImageShown()) DrawTextureStretched(0, 0, 0, 320, 240, 0, 0, 640, 480, 0xFFFFFFFF,
                                              0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, EventImage);
}

void DrawNextIndicator() {
  CPlaneWindow& w = NextIndicatorWindow;
  if (!w.Visible) return;
  w.Draw(0xFFFFFFFF);
  // Below 64 by 16 the text box, which is smaller than the window by that much, would get a
  // negative size.
  if (w.OpenState > CPlaneWindow::kOpenedState + 1 || w.Width < 64 || w.Height < 16) return;
  // The word is laid out while the window opens, but shows only once it is open.
  const uint32_t colour = w.OpenState < CPlaneWindow::kOpenedState ? 0x00FFFFFFu : 0u;
  DrawFontText(Trunc(w.X) + 56, Trunc(w.Y) + 8, w.Width - 64, w.Height - 16, 0, "Next", colour, 0);
  static constexpr int32_t kArrowCells[4] = {2, 3, 2, 4};
  // Each cell lasts 20 frames. Adding 4 keeps the index in 0-3 for a negative counter too: -30
  // gives -1, then 3.
  const int32_t cell = kArrowCells[((FieldFrameCounter / 20) % 4 + 4) % 4];
  DrawWindowSprite(&w, GetWindowSources().SystemSheet(), 0, cell * 32, 32, 32, 16, 80, -8, 32, 16,
                   0xFFFFFFFF);
}

void DrawMapSelectWindow() {
  int x = 0, y = 0;
  FieldScroll(&x, &y);
  MapSelectWindow.DrawText(x, y);
}
