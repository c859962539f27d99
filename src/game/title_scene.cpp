// The title scene: black, a white fade-in, the picture under white, then the
// white fades out; the list answers from frame 41.

#include "game/title_scene.h"

#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/save_slots.h"
#include "game/scene_service.h"
#include "game/shell_platform.h"
#include "game/sound_helpers.h"
#include "host/file_system.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "ui/menu_service.h"
#include "ui/pointer_cursor.h"

TitleSceneRecord TitleScene;
// Set again by each UpdateTitle and cleared when a choice is made. The pointer is therefore drawn
// only while the title itself is being updated.
bool TitleListActive = false;

namespace {

constexpr int32_t kTitleMusic = 25;
constexpr int32_t kFirstInputFrame = 41;
constexpr int32_t kLabelFont = 4;

// Alpha must lie within 0 to 255, since it is shifted into the top byte.
uint32_t White(int32_t alpha) { return static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu; }

void FillScreen(uint32_t colour) { FillGradientRect(0, 0, 640, 480, colour, colour, colour, colour); }

// Tests only that a slot's file exists, not that it can be read.
bool AnySaveSlot() {
  for (int32_t slot = 0; slot < kSaveSlotCount; ++slot) {
    if (host::FileExists(SaveSlotName(slot))) return true;
  }
  return false;
}

// There is no bounds check: InitTitle resets ItemCount first and adds at most five entries, which
// is what the array holds.
void Add(TitleChoice choice) { TitleScene.TitleItems[TitleScene.ItemCount++] = choice; }

}  // namespace

const char* TitleChoiceLabel(TitleChoice choice) {
  switch (choice) {
    case TitleChoice::SoundTest: return "Sound Test";
    case TitleChoice::Continue: return "Continue";
    case TitleChoice::NewGame: return "New Game";
    case TitleChoice::Exit: return "Exit";
    case TitleChoice::Option: return "Option";
  }
  return "";
}

// Each entry sits 15 left of and 40 below the one before. With n = 4 the labels run from (479,
// 280) to (434, 400); the term in n keeps the list centred on the same height for every length.
TitlePoint TitleLabelPosition(int32_t i, int32_t n) { return {479 - 15 * i, 360 + 40 * i - 20 * n}; }

// The white rises from 0 in frame 8 to 239 in frame 23, holds 255 from 24 to 40, then falls to 3
// in frame 103 and 0 from 104.
int32_t TitleWhiteAlpha(int32_t f) {
  if (f < 8) return 0;
  if (f <= 23) return (f - 8) * 255 / 16;
  if (f < 40) return 255;
  if (f < 104) return (104 - f) * 255 / 64;
  return 0;
}

void InitTitle() {
  NoteSceneCall("InitTitle");
  LoadTextureAsync(TitleScene.TitleImage, "data\\otherimg\\title", 0);
  TitleScene.TitleFrame = 0;
  TitleScene.TitleCursor = 0;
  TitleScene.ItemCount = 0;
  // The order of the Add calls is the order on screen. Continue comes first when present, so the
  // cursor starts on it.
  if (AnySaveSlot()) Add(TitleChoice::Continue);
  Add(TitleChoice::NewGame);
  Add(TitleChoice::Option);
  if (GlobalSettings.SoundTestUnlocked) Add(TitleChoice::SoundTest);
  Add(TitleChoice::Exit);
  PlayBGM(kTitleMusic, false);
  GameState.TitleOptionsSet = 0;
}

void UpdateTitle() {
  NoteSceneCall("UpdateTitle");
  TitleSceneRecord& t = TitleScene;
  ++t.TitleFrame;
  TitleListActive = true;
  // The check for an empty list also protects the wrapping and the item lookup below.
  if (t.TitleFrame < kFirstInputFrame || t.ItemCount == 0) return;

  if (KeyRepeat(KeyUp) == 1) {
    t.TitleCursor = t.TitleCursor == 0 ? t.ItemCount - 1 : t.TitleCursor - 1;
    PlaySE(0);
  }
  if (KeyRepeat(KeyDown) == 1) {
    t.TitleCursor = t.TitleCursor == t.ItemCount - 1 ? 0 : t.TitleCursor + 1;
    PlaySE(0);
  }
  // The pointer aims 29 left of and 20 below the selected label's position, so both formulas must
  // change together.
  SetPointerCursorTarget(450 - 15 * t.TitleCursor, 380 + 40 * t.TitleCursor - 20 * t.ItemCount);

  if (GameSystem.VirtualKeyCounters[KeyDecide] != 1) return;
  PlaySE(1);
  TitleListActive = false;
  switch (t.TitleItems[t.TitleCursor]) {
    case TitleChoice::SoundTest:
      OpenMenu(MenuType::SoundTestMenu, MenuRoot, 0);
      break;
    case TitleChoice::Continue:
      // Parameter 1 opens the diary for loading, as the village's load entry does.
      OpenMenu(MenuType::DiaryMenu, MenuRoot, 1);
      break;
    case TitleChoice::NewGame:
      // The state is reset before the menu opens, so the difficulty chosen there is written into
      // the new game.
      NewGame(GameState);
      OpenMenu(MenuType::SelectDifficult, MenuRoot, 0);
      GameState.TitleOptionsSet = 0;
      break;
    case TitleChoice::Exit:
      GetShellPlatform().DestroyMainWindow();
      break;
    case TitleChoice::Option:
      GameState.TitleOptionsSet = 1;
      OpenMenu(MenuType::ConfigMenu, MenuRoot, 0);
      break;
  }
}

void DrawTitle() {
  NoteSceneCall("DrawTitle");
  const TitleSceneRecord& t = TitleScene;
  const int32_t f = t.TitleFrame;
  const int32_t c = t.TitleCursor;
  const int32_t n = t.ItemCount;
  if (f < 8) return;
  if (f <= 23) {
    FillScreen(White(TitleWhiteAlpha(f)));
    return;
  }
  // First drawn in frame 24 under full white, so the picture's appearance is not seen as a jump.
  DrawTextureStretched(0, 0, 0, 640, 480, 0, 0, 640, 480, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                       TitleScene.TitleImage);
  constexpr uint32_t kBar = 0x8080FFB0;
  FillGradientRect(480 - 15 * c, 376 + 40 * c - 20 * n, 630 - 15 * c, 386 + 40 * c - 20 * n, kBar, kBar, kBar,
                   kBar);
  SetSpriteBatch(kLabelFont);
  for (int32_t i = 0; i < n; ++i) {
    const TitlePoint at = TitleLabelPosition(i, n);
    const char* label = TitleChoiceLabel(t.TitleItems[i]);
    // The dark copy goes first; the white one, one right and two up from it, covers it and leaves
    // a shadow.
    DrawFontText(at.X + 1, at.Y, -1, -1, kLabelFont, label, 0xFF62301F, 0);
    DrawFontText(at.X + 2, at.Y - 2, -1, -1, kLabelFont, label, 0xFFFFFFFF, 0);
  }
  if (TitleListActive) DrawPointerCursor();
  // Drawn last so that the white also covers the labels and the pointer.
  const int32_t alpha = TitleWhiteAlpha(f);
  if (alpha > 0) FillScreen(White(alpha));
}
