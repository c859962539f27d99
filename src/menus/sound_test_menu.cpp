/*
 * Plays tracks from a list built once, when the menu opens, out of the heard flags in
 * GlobalSettings. The menu does not record what is playing: Update and Draw both read
 * GameState.CurrentBGM, where cancelling treats 0 as silence.
 */
#include "menus/sound_test_menu.h"

#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/sound_helpers.h"
#include "platform/input.h"

namespace {

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

}  // namespace

CSoundTestMenu::CSoundTestMenu(int32_t /*parameter*/) {
  TrackCount = ListSoundTestTracks(GlobalSettings.BGMHeard, Tracks);
  TrackList.SetupFromArray(120, 70, 300, BGMTable, Tracks, TrackCount, 14, nullptr, true);
  NowPlayingWindow.Open(40, 20, 360, 50);
  FadeOutBGM(20);
}

bool CSoundTestMenu::Update() {
  const bool top = CMenuData::Update();
  TrackList.UpdateCursor(top);
  NowPlayingWindow.Update();
  if (!top) return false;
  if (Pressed(KeyCancel)) {
    // While a track plays, the first cancel only fades it out; a later one, once CurrentBGM reads
    // 0, leaves the menu.
    if (GameState.CurrentBGM != 0) {
      FadeOutBGM(20);
    } else {
      PlayBGM(kTitleTrack, false);
      PlaySE(2);
      Close();
    }
  } else if (Pressed(KeyDecide)) {
    // With nothing heard the list shows its empty row, which is no track.
    if (TrackList.Cursor >= 0 && TrackList.Cursor < TrackCount) {
      PlayBGM(Tracks[TrackList.Cursor], true);
    }
  }
  return true;
}

void CSoundTestMenu::Draw() {
  NowPlayingWindow.Draw(0xFFFFFFFF);
  DrawWindowText(&NowPlayingWindow, "再生中の曲：", 2, 0, 3, 0, 0);
  const int32_t track = GameState.CurrentBGM;
  // The range test comes first because CurrentBGM is used directly as an index into BGMTable.
  if (track >= 0 && track < kTrackCount) {
    DrawWindowText(&NowPlayingWindow, BGMTable[track].GetName(), 0, 80, 0, 0, 0);
  }
  TrackList.Draw(0xFFFFFFFF);
}

void CSoundTestMenu::Close() {
  NowPlayingWindow.Close();
  TrackList.Close();
  CMenuData::Close();
}
