/*
 * Records the field's calls to the event script in one shared record and gives preset answers,
 * without running any event. It defines functions and globals that field_event_service.cpp also
 * defines, so a program can link only one of the two.
 */
#include "field/field_event_service.h"

int32_t StopMode = 0;
int32_t MapTitleTimer = 0;
int32_t MonthTitleTimer = 0;
int32_t MapTitleWidth = 0;
std::string MapTitle;

namespace {
FieldEventStandIn stand_in;
}

FieldEventStandIn& FieldEventStandInState() { return stand_in; }
void ResetFieldEventStandIn() {
  // Restores the preset answers along with the logs, so answers must be set after a reset.
  stand_in = {};
  StopMode = 0;
  MapTitleTimer = 0;
  MonthTitleTimer = 0;
  MapTitleWidth = 0;
  MapTitle.clear();
}

int FireTrigger(int type, int a, int b) {
  stand_in.fired.push_back({type, a, b});
  // The answer is the same whatever trigger was raised.
  return stand_in.fire_result;
}
void StartFirstTrigger(int type) { stand_in.started_first.push_back(type); }
bool StartTalkToNobody() {
  ++stand_in.talk_to_nobody;
  return false;
}
bool ReleaseKeyWaits() {
  ++stand_in.release_key_waits;
  return stand_in.key_waits_present;
}
void ClearEventWaits() { ++stand_in.clear_waits; }
void RunEvents() { ++stand_in.run_events; }

bool ChoiceWindowVisible() { return stand_in.choice_visible; }
void UpdateChoiceWindow() {}
// Shares its flag with ChoiceWindowVisible, so a visible but closing window cannot be represented.
bool ChoiceWindowTakesKeys() { return stand_in.choice_visible; }
void UpdateNextIndicator() {}
void CloseNextIndicator() {}
void UpdateMapMessages() {}
void AddMapPopup(const std::string& text, int, int, int, uint32_t) {
  stand_in.popups.push_back(text);
}
void DrawMapPopups(int, int) {}
void DrawMapMessages() {}
bool EventImageShown() { return false; }
void DrawEventImage() {}
void DrawNextIndicator() {}
void DrawMapSelectWindow() {}
