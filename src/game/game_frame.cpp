/*
 * Advances the game by one frame and paints the result. UpdateGame lets the menus go first and
 * then runs just one of the battle-in fade, the battle-out fade, the scene change or the current
 * scene. RequestMapChange only records a destination; SceneChangeStep enters it later through
 * EnterDestination. DrawGame reads the same fade counters to choose between the live scene and the
 * snapshot, and to set the black overlay.
 */
#include "game/game_frame.h"

#include <algorithm>
#include <limits>

#include "game/battle_service.h"
#include "game/game_state.h"
#include "game/shell_platform.h"
#include "game/scene_service.h"
#include "game/sound_helpers.h"
#include "ui/menu_service.h"
#include "host/key_codes.h"
#include "platform/entry.h"
#include "platform/framework.h"
#include "platform/input.h"

int32_t SceneState = kSceneTitle;
BattleInFadeRecord BattleInFade;
BattleOutFadeRecord BattleOutFade;
SceneChangeFadeRecord SceneChangeFade;
// Another name for the fade's own destination, not a copy; resetting the fade by assignment keeps
// it valid.
PendingDestinationRecord& PendingDestination = SceneChangeFade.Destination;
SceneSnapshotRecord SceneSnapshot;
int32_t EndingFrameCounter = 0;

namespace {

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kChangeFrame = 20;
constexpr int32_t kFadeEnd = 40;
constexpr int32_t kSceneEntered = 255;

void EnterDestination(SceneChangeFadeRecord& fade) {
  // Set before the map loads: an event of the new map may request another change, which clears
  // this again, and setting it afterwards would lose that request.
  fade.Applied = true;
  const PendingDestinationRecord& d = fade.Destination;
  if (d.Map >= 0) {
    LoadMap(d.Map, d.X, d.Y, d.Z, d.Dir);
    SceneState = kSceneField;
    MenuWipeEnabled = true;
    return;
  }
  EndEventSkip();
  // The village and the title get no fade-in. At 255 the overlay is clear and the next request
  // counts as a fresh one. A destination of -3 also ends here, with the scene unchanged.
  fade.Active = false;
  fade.Counter = kSceneEntered;
  if (d.Map == -2) {
    SceneState = kSceneTitle;
    InitTitle();
  } else if (d.Map == -1) {
    SceneState = kSceneVillage;
    InitVillage();
  }
}

void SceneChangeStep(SceneChangeFadeRecord& fade) {
  TickBGMRestart();
  ++fade.Counter;
  // While events are skipped the fade-out is cut short: the first step goes straight to frame 20.
  if (EventsBeingSkipped() && fade.Counter < kChangeFrame) fade.Counter = kChangeFrame;
  if (fade.Counter == kChangeFrame) {
    // A chained field map is entered at the end of the step instead; the
    // village and the title are entered here either way, once.
    const bool deferred = fade.Chained && fade.Destination.Map >= 0;
    if (!deferred && !fade.Applied) {
      // Cleared before entering, because entering may raise it again for a new request, which the
      // end of this step then serves.
      fade.Chained = false;
      EnterDestination(fade);
    }
  } else if (fade.Counter > kFadeEnd) {
    fade.Active = false;
  }
  // A change requested from inside the change (an event of the new map) is
  // applied in the same frame.
  if (fade.Chained) {
    fade.Chained = false;
    if (!fade.Applied) EnterDestination(fade);
  }
}

void UpdateScene() {
  switch (SceneState) {
    case kSceneField:
      // Off while events are being skipped.
      FixedStepFlag = !EventsBeingSkipped();
      SetPointerCursorTarget(kScreenWidth, kScreenHeight);
      TickBGMRestart();
      UpdateField();
      break;
    case kSceneBattle:
      UpdateBattle();
      break;
    case kSceneVillage:
      UpdateVillage();
      break;
    case kSceneTitle:
      UpdateTitle();
      break;
    case kSceneEnding:
      ++EndingFrameCounter;
      break;
    default:
      break;
  }
}

void DrawScene() {
  switch (SceneState) {
    case kSceneField:
      DrawField();
      break;
    case kSceneBattle:
      DrawBattle();
      break;
    case kSceneVillage:
      DrawVillage();
      break;
    case kSceneTitle:
      DrawTitle();
      break;
    case kSceneEnding:
      DrawEnding();
      break;
    default:
      break;
  }
}

uint32_t Grey(int32_t g) {
  const uint32_t v = static_cast<uint32_t>(std::clamp(g, 0, 255));
  return 0xFF000000u | v << 16 | v << 8 | v;
}

void DrawSnapshot() {
  ShellPlatform& platform = GetShellPlatform();
  platform.SetBlendMode(1);
  if (BattleInFade.Active) {
    const int32_t d = BattleInFade.Counter;
    if (d < kChangeFrame) {
      // The field zooms into its centre: from d = 14 the source is one point.
      const int32_t e = std::min(6 * d, 80);
      const uint32_t colour = d <= 10 ? 0xFFFFFFFFu : Grey((20 - d) * 255 / 10);
      platform.DrawTextureStretched(SceneSnapshot.Texture, 4 * e, 3 * e, kScreenWidth - 8 * e,
                           kScreenHeight - 6 * e, 0, 0, kScreenWidth, kScreenHeight, colour);
    }
  } else {
    platform.DrawTextureStretched(SceneSnapshot.Texture, 0, 0, kScreenWidth, kScreenHeight, 0, 0,
                         kScreenWidth, kScreenHeight, 0xFFFFFFFFu);
  }
  platform.SetBlendMode(0);
}

}  // namespace

// On frame 20 the scene is drawn live, which also clears SnapshotTaken. The next frozen frame
// therefore takes a new picture, and the fade-in shows the new scene instead of the old one.
bool SceneFrozen() {
  return AnyMenuOpen() || BattleInFade.Active ||
         (BattleOutFade.Active && BattleOutFade.Counter != kChangeFrame) ||
         (SceneChangeFade.Active && SceneChangeFade.Counter != kChangeFrame);
}

int32_t FadeOverlayAlpha() {
  const int32_t b = BattleInFade.Counter;
  // Checked first and without regard to Active, because the battle-in fade is already inactive
  // while its overlay clears. Frame 30 gives 10 * 255 / 20 = 127.
  if (b >= 21 && b <= 39) return (40 - b) * 255 / 20;
  int32_t c;
  if (SceneChangeFade.Active) {
    c = SceneChangeFade.Counter;
  } else if (BattleOutFade.Active) {
    c = BattleOutFade.Counter;
  } else {
    return 0;
  }
  // The game's table gives negative counters a negative strength; none is drawn.
  if (c >= 0 && c <= 20) return c * 255 / 20;
  if (c >= 21 && c <= 39) return (40 - c) * 255 / 20;
  return 0;
}

void UpdateGame() {
  // A count of 1 is the frame of the press, so holding the key does not repeat it. The return
  // skips the whole frame, play time included.
  if (Framework.KeyCounters[host::key::Escape] == 1 && FindOpenMenu(MenuType::ExitYesNo) == nullptr) {
    if (SceneState == kSceneTitle) {
      GetShellPlatform().DestroyMainWindow();
    } else {
      OpenMenu(MenuType::ExitYesNo, MenuRoot, 0);
    }
    return;
  }
  FixedStepFlag = false;
  UpdateSoundBuffers();
  UpdateVirtualKeys();
  ++GameState.PlayTime;

  // A menu that holds the input stops the fades as well as the scene; their counters wait with it.
  if (MenuRoot->Update()) {
    // Counts on after the battle has started; the overlay reads it. Held at
    // the largest value rather than wrapping back into the overlay's frames.
    if (BattleInFade.Counter < std::numeric_limits<int32_t>::max()) ++BattleInFade.Counter;

    if (BattleInFade.Active) {
      // The battle is set up at 21, but UpdateBattle first runs on the next frame, through
      // UpdateScene.
      if (BattleInFade.Counter > kChangeFrame) {
        SetupBattle();
        BattleInFade.Active = false;
        SceneState = kSceneBattle;
      }
    } else if (BattleOutFade.Active) {
      ++BattleOutFade.Counter;
      if (BattleOutFade.Counter == kChangeFrame) {
        SceneState = kSceneField;
        // One field update runs before the live draw of frame 20, so the fade-in starts from a
        // current field.
        UpdateField();
      } else if (BattleOutFade.Counter > kFadeEnd) {
        BattleOutFade.Active = false;
      }
    } else if (SceneChangeFade.Active) {
      SceneChangeStep(SceneChangeFade);
    } else {
      UpdateScene();
    }
  }
  UpdateScenePointer();
}

void DrawGame() {
  ShellPlatform& platform = GetShellPlatform();
  // Read once for the whole draw: DrawEnding can request a scene change inside DrawScene, and
  // asking again afterwards could show a snapshot that was not taken this time.
  const bool frozen = SceneFrozen();
  if (frozen) {
    if (!SceneSnapshot.SnapshotTaken) {
      platform.SetRenderTarget(&SceneSnapshot.Texture);
      platform.ClearScreen();
      DrawScene();
      SceneSnapshot.SnapshotTaken = true;
      platform.SetRenderTarget(nullptr);
    }
  } else {
    SceneSnapshot.SnapshotTaken = false;
    DrawScene();
  }

  const int32_t alpha = FadeOverlayAlpha();
  if (frozen) DrawSnapshot();
  if (alpha > 0) {
    const uint32_t black = static_cast<uint32_t>(alpha) << 24;
    platform.FillRect(0, 0, kScreenWidth, kScreenHeight, black);
  }
  MenuRoot->Draw();
  if (!(SceneState == kSceneTitle && TitleListActive)) DrawScenePointer();
}

void RequestMapChange(SceneChangeFadeRecord& fade, int32_t map, int32_t x, int32_t y, int32_t z,
                      int32_t dir) {
  fade.Active = true;
  // A request at counter 30 sets it to 19, so the next step is frame 20. The old destination is
  // read here, so this must stay above the assignment below. A -3 request starts from 0 even
  // during a fade.
  if (fade.Counter < kFadeEnd && map != -3) {
    // A fade still runs: the new change happens on the next step, without a
    // second fade-out.
    fade.Chained = fade.Destination.Map >= 0;
    fade.Counter = kChangeFrame - 1;
  } else {
    fade.Counter = 0;
    fade.Chained = false;
  }
  fade.Destination = {map, x, y, z, dir};
  fade.Applied = false;
  FixedStepFlag = false;
}

void ResetGameFrame() {
  SceneState = kSceneTitle;
  BattleInFade = {};
  BattleOutFade = {};
  SceneChangeFade = {};
  // Only the mark is cleared; the texture made at start-up must be kept.
  SceneSnapshot.SnapshotTaken = false;
  EndingFrameCounter = 0;
}
