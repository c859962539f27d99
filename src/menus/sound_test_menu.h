#pragma once
// CSoundTestMenu: plays any track the player has heard, in the sound test's
// order (BGMTable's key, smallest first; tracks keyed 65535 never listed).
// Decide plays the row's track; cancel fades a playing track out, and with
// nothing playing brings back the title's music and closes.

#include <cstdint>

#include "database/bgm_data.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

class CSoundTestMenu : public CMenuData {
 public:
  static constexpr int32_t kTitleTrack = 25;

  explicit CSoundTestMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  CPlaneWindow NowPlayingWindow;
  CListWindow TrackList;
  int32_t Tracks[kTrackCount] = {};
  int32_t TrackCount = 0;
};
