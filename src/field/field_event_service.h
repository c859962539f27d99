#pragma once
// What the field map and its objects call of the event script and of the
// field's message and choice windows (field_event_service.cpp, over the
// event interpreter and the map message windows).

#include <cstdint>
#include <string>
#include <vector>

// Trigger types the field raises.
enum FieldTriggerType : int {
  TriggerHit = 1,
  TriggerTalk = 2,
  TriggerWalk = 6,
  TriggerTimeFrame = 7,
  TriggerTimeSec = 8,
  TriggerFall = 9,
  TriggerGoal = 11,
};

// Raises the trigger (type, a, b): starts the first matching event. Returns
// the started event's id, or -1 when nothing started.
int FireTrigger(int type, int a, int b);
// Starts the first trigger of the type with parameters not compared (the
// timed triggers, StartEvent (type, -1, -1, start, unique)).
void StartFirstTrigger(int type);
// Starts the first Talk trigger whose paramA is 0 or below (talking to no
// one); false when there is none.
bool StartTalkToNobody();
// Every event context waiting for a key (wait below -20) goes on; true when
// any did.
bool ReleaseKeyWaits();
// Every event context's wait := 0 (a skipped scene runs to its end).
void ClearEventWaits();
// Steps the event scripts, once per field frame, last.
void RunEvents();

// Script state the field reads. StopMode: 0 release, 1 leader only, 2 leader
// and the object in front, 3 everything, 4 leader and field enemies.
extern int32_t StopMode;
extern int32_t MapTitleTimer;
extern int32_t MonthTitleTimer;
extern int32_t MapTitleWidth;
extern std::string MapTitle;

// The field windows (message windows, choice window, key-wait indicator,
// floating texts, event picture).
bool ChoiceWindowVisible();
// Runs the choice window; decide and cancel complete a shown choice.
void UpdateChoiceWindow();
// True while the choice window is visible and not closing (it owns the keys).
bool ChoiceWindowTakesKeys();
void UpdateNextIndicator();
void CloseNextIndicator();
void UpdateMapMessages();  // the 8 message windows and the floating texts' ageing
void AddMapPopup(const std::string& text, int x, int y, int z, uint32_t colour);
void DrawMapPopups(int scrollX, int scrollY);
void DrawMapMessages();
// The event picture shown by the script, drawn over the whole screen.
bool EventImageShown();
void DrawEventImage();
void DrawNextIndicator();
void DrawMapSelectWindow();
