/*
 * Composes one battle frame from BattleScene, painting back to front so that later steps cover
 * earlier ones. DrawBattle chooses by State between the live scene and a picture kept in textures,
 * then adds the game-over text and the open menus. The kept pictures, ScreenCopy and
 * SceneSnapshot, persist between calls: a shaking state fills them on its draw at frame 0, and
 * later draws feed on them. Drawing into them goes through RenderTargetScope, whose end brings
 * back the caller's target before anything is painted for the caller.
 */
#include "battle/battle_drawing.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "battle/battle_action.h"
#include "battle/battle_effect.h"
#include "battle/battle_scene.h"
#include "database/status_data.h"
#include "game/battle_service.h"
#include "game/game_frame.h"
#include "game/scene_service.h"
#include "host/render_device.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/framework.h"
#include "platform/random.h"

namespace {

constexpr int32_t kVictoryFirst = 1040, kVictoryLast = 1055, kGameOver = 2049;
constexpr int32_t kGameOverTextFrames = 32;
constexpr char kGameOverText[] = "Game\n  Over...";
constexpr uint32_t kFrozenGrey = 0xFFD0D0D0;

// The frame of the newest running action, false when none runs.
bool NewestActionFrame(const BattleSceneRecord& scene, int32_t* frame) {
  // With no running action *frame is left untouched, so the caller's starting value stands.
  if (scene.ActiveActionList.empty()) return false;
  *frame = scene.ActiveActionList.front()->Frame;
  return true;
}
// Running actions whose actor is `index`: an actor is drawn over those on
// its row.
int32_t RunningActionsOf(const BattleSceneRecord& scene, int32_t index) {
  int32_t n = 0;
  for (const CBattleAction* a : scene.ActiveActionList) n += a->Actor == index ? 1 : 0;
  return n;
}

// Chooses a picture to draw into and, when it goes, the target the caller had.
class RenderTargetScope {
 public:
  // Records the surface, its ownership flag and the size before the first Into, so several Into
  // calls in one scope still lead back to the caller's target.
  RenderTargetScope()
      : target_(Framework.OffscreenTarget),
        owns_(Framework.OwnsOffscreenTarget),
        width_(RenderWidth()),
        height_(RenderHeight()) {}
  ~RenderTargetScope() { Restore(); }
  RenderTargetScope(const RenderTargetScope&) = delete;
  RenderTargetScope& operator=(const RenderTargetScope&) = delete;

  void Into(TextureHandle& picture) { SetRenderTargetTexture(&picture); }
  void Restore() {
    SetRenderTargetSurface(target_, owns_);
    SetRenderSize(width_, height_);
  }

 private:
  host::TextureId target_;
  bool owns_;
  int width_, height_;
};

void DrawPicture(TextureHandle& picture, int32_t x, int32_t y, uint32_t colour) {
  DrawTextureStretched(0, 0, 0, 640, 480, x, y, 640, 480, colour, colour, colour, colour,
                       picture);
}

void SetMirrorAddressing(bool mirror) {
  // The batch is closed before the mode changes, so that sprites already queued are not drawn with
  // the new addressing. Passing false selects Wrap, whatever mode was set before.
  CloseSpriteBatch();
  if (host::RenderDevice* device = Framework.Device())
    device->SetAddressMode(mirror ? host::AddressMode::Mirror : host::AddressMode::Wrap);
}

int32_t CellSize(CBattleCharacter* c) { return c->GetCellSize(); }

void DrawTargetLine(const BattleSceneRecord& scene) {
  if (scene.TargetLineFrom < 0 || scene.TargetLineFrom >= kCombatants ||
      scene.TargetLineTo < 0 || scene.TargetLineTo >= kCombatants)
    return;
  // Works from the cell, not from X and Y, so the line does not follow a sprite that is off its
  // cell. Size 1 at column 2, row 1 gives (192, 192), the middle of that 64-pixel cell; size 2
  // gives (224, 224), the middle of its block.
  auto centre = [](CBattleCharacter* c, double* x, double* y) {
    const int32_t s = CellSize(c);
    *x = (s + 2 * c->Column + 1) * 32;
    *y = (s + 2 * c->Row + 3) * 32;
  };
  double x1, y1, x2, y2;
  centre(scene.CharacterTable[scene.TargetLineFrom], &x1, &y1);
  centre(scene.CharacterTable[scene.TargetLineTo], &x2, &y2);
  DrawThickLine(x1, y1, x2, y2, 2.4, 0xFF8080FF);
}

int32_t LargestAreaValue(const BattleSceneRecord& scene, CBattleCharacter* c) {
  // A character covers s by s cells to the right of and below its own. Cells off the grid are
  // skipped, since their index would fall on another column or outside the array.
  const int32_t s = CellSize(c);
  int32_t largest = 0;
  for (int32_t dc = 0; dc < s; ++dc) {
    for (int32_t dr = 0; dr < s; ++dr) {
      const int32_t column = c->Column + dc, row = c->Row + dr;
      if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows) continue;
      largest = std::max(largest, scene.AreaGrid[column * kGridRows + row]);
    }
  }
  return largest;
}

void DrawPartyStatus(BattleSceneRecord& scene) {
  CPlaneWindow* window = &scene.PartyStatusWindow;
  window->Draw(0xFFFFFFFF);
  DrawWindowText(window, "Name", 0, 0, 0, 0, TextLeft);
  DrawWindowText(window, "HP", 0, 0, 25, 0, TextLeft);
  DrawWindowText(window, "SP", 0, 0, 55, 0, TextLeft);
  char text[16];
  auto number = [&](int32_t value, int32_t right, int32_t y) {
    std::snprintf(text, sizeof text, "%d", value);
    DrawWindowText(window, text, 8, right, y, 0, TextRight);
  };
  for (int32_t i = 0; i < kPartyCount; ++i) {
    CPlayerCharacter& member = scene.PartyPool[i];
    if (!member.Present) continue;
    // Distance of the member's column from the right edge, as the texts are right-aligned: 280 for
    // the first member, 190 for the second, and so on in table order.
    const int32_t w = 280 - 90 * i;
    DrawWindowText(window, member.GetName(), 0, w, 0, 0, TextRight);
    const int32_t lp = CurrentLP(&member);
    // At least 1, because the bars divide by it.
    const int32_t max_lp = member.Data != nullptr ? std::max(member.Data->MaxLP, 1) : 1;
    const int32_t bar_x = window->Width - w - 102;
    FillWindowRect(window, bar_x, 39, 80, 3, 0xFF404040);
    // The LP bar goes down first and the HP bar covers its left part, so the red left visible is
    // LP above HP. With MaxLP 200, LP 150 and HP 100, 60 pixels are red and the first 40 of them
    // turn green.
    FillWindowRect(window, bar_x, 39, lp * 80 / max_lp, 3, 0xFFFF0000);
    FillWindowRect(window, bar_x, 39, std::min(member.HP, lp) * 80 / max_lp, 3, 0xFF00D000);
    number(member.HP, w + 45, 25);
    DrawWindowText(window, "/", 8, w + 35, 25, 0, TextRight);
    number(lp, w, 25);
    auto sp = [&](int32_t pool) { return member.Data != nullptr ? member.Data->SPLeft(pool) : 0; };
    number(sp(3), w + 65, 52);
    DrawWindowText(window, "/", 8, w + 55, 52, 0, TextRight);
    number(sp(2), w + 35, 52);
    DrawWindowText(window, "/", 8, w + 25, 52, 0, TextRight);
    number(sp(1), w + 25, 70);
    DrawWindowText(window, "/", 8, w + 15, 70, 0, TextRight);
    number(sp(0), w - 5, 70);
    const int32_t shown = PickShownStatus(&member);
    if (shown >= 0 && StatusTable.Contains(shown))
      DrawWindowText(window, StatusTable[shown].GetName(), 2, w - 4, 94, 0, TextRight);
  }
}

// The typed game-over text: each letter fades in over 12 frames, 6 frames
// after the one before it; then the screen darkens.
void DrawGameOverText(int32_t frames) {
  const int32_t length = static_cast<int32_t>(std::strlen(kGameOverText));
  char part[sizeof kGameOverText];
  // Draws the first `count` characters from the same origin each time, so the layers line up
  // letter by letter and a shorter, stronger layer covers the start of a longer, fainter one. The
  // clamp keeps the copy and its terminator inside `part`.
  auto layer = [&](int32_t count, uint32_t shadow, uint32_t colour) {
    count = std::min(count, length);
    std::memcpy(part, kGameOverText, count);
    part[count] = '\0';
    DrawFontText(51, 81, -1, -1, 7, part, shadow, TextLeft);
    DrawFontText(50, 80, -1, -1, 7, part, colour, TextLeft);
  };
  const int32_t t = frames - kGameOverTextFrames;
  if (t < 96) {
    // k letters are past their first six frames and s is the step within the current six. At t =
    // 15, k is 2 and s is 3: three letters at alpha 33, two of them again at 160, and the first
    // once more at full strength.
    const int32_t k = t / 6, s = t % 6;
    const uint32_t a = 11u * static_cast<uint32_t>(s);
    // Colour 0 would be the slot's default: the faintest shadow is 0x00010000.
    layer(k + 1, s == 0 ? 0x00010000 : a << 24, a << 24 | 0xFFFFFF);
    layer(k, (127 + a) << 24, (127 + a) << 24 | 0xFFFFFF);
    // For k = 0 the count would be -1, which memcpy would take as a huge size.
    if (k >= 1) layer(k - 1, 0xFF000000, 0xFFFFFFFF);
  } else {
    layer(length, 0xFF000000, 0xFFFFFFFF);
  }
  // Past frame 320 the ramp below would exceed 255 and wrap in the shift, so full black is drawn
  // outright. Within the ramp, frame 288 gives alpha 127.
  if (frames > 320) {
    FillGradientRect(0, 0, 640, 480, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000);
  } else if (frames > 256) {
    const uint32_t black = static_cast<uint32_t>((frames - 256) * 255 / 64) << 24;
    FillGradientRect(0, 0, 640, 480, black, black, black, black);
  }
}

}  // namespace

void DrawGridCellTint(int32_t column, int32_t row, uint32_t colour) {
  const int32_t x = 32 + 64 * column, y = 96 + 64 * row;
  // Black at half the tint's alpha goes down first, so the additive colour still shows on a bright
  // field.
  const uint32_t shade = (colour >> 1) & 0x7F000000;
  FillGradientRect(x, y, x + 64, y + 64, shade, shade, shade, shade);
  SetBlendMode(BlendAdditive);
  FillGradientRect(x, y, x + 64, y + 64, colour, colour, colour, colour);
  SetBlendMode(BlendNormal);
}

void DrawBattleScene() {
  BattleSceneRecord& scene = BattleScene;
  constexpr uint32_t kWhite = 0xFFFFFFFF;
  if (scene.Flags & BattleFlag::ScrollingBackground) {
    // The source offset moves one pixel every four frames and grows past the texture's edge;
    // mirrored addressing makes it continue there without a seam.
    const int32_t f = scene.FrameCounter / 4;
    SetMirrorAddressing(true);
    DrawTextureStretched(0, f, f, 320, 240, 0, 0, 640, 480, kWhite, kWhite, kWhite, kWhite,
                         scene.FieldBackgroundImage);
    SetMirrorAddressing(false);
  }
  DrawTextureStretched(0, 0, 0, 320, 240, 0, 0, 640, 480, kWhite, kWhite, kWhite, kWhite,
                       scene.FieldImage);
  // The shifted field is laid over the unshifted one, which keeps the strip bared by the shift
  // filled.
  if (scene.ShakeX != 0 || scene.ShakeY != 0)
    DrawTextureStretched(0, 0, 0, 320, 240, scene.ShakeX, scene.ShakeY, 640, 480, kWhite, kWhite,
                         kWhite, kWhite, scene.FieldImage);
  // Applied before the grid and the combatants, so it colours the field alone.
  const uint32_t tint = scene.TintColour;
  FillGradientRect(0, 0, 640, 480, tint, tint, tint, tint);

  uint32_t pulse;
  int32_t frame = 0;
  if (NewestActionFrame(scene, &frame)) {
    // The marked area survives while the newest action's frame is negative and is wiped by the
    // first draw at frame 0 or later. This draw therefore changes game state.
    if (frame >= 0) std::memset(scene.AreaGrid, 0, sizeof scene.AreaGrid);
    // Multiplying by 0xF4 in the top byte subtracts 12 from the alpha per frame, modulo 256. Frame
    // -10 gives 120 and frame -1 gives 12, so the marking fades out as frame 0 nears.
    pulse = static_cast<uint32_t>(frame) * 0xF4000000u;
  } else {
    // With no action running the alpha swings between 48 and 144, about once in 100 frames.
    pulse = static_cast<uint32_t>(
                96 - static_cast<int32_t>(std::sin(scene.FrameCounter * 0.0625) * -48.0))
            << 24;
  }

  for (int32_t c = 0; c < kGridColumns; ++c) {
    for (int32_t r = 0; r < kGridRows; ++r) {
      const int32_t cell = c * kGridRows + r;
      // Four 32-pixel pictures side by side, each shown for 16 frames.
      if (scene.TerrainGrid[cell] != 0)
        DrawTextureStretched(0, (scene.FrameCounter / 16) % 4 * 32, 0, 32, 32, 32 + 64 * c,
                             96 + 64 * r, 64, 64, kWhite, kWhite, kWhite, kWhite,
                             scene.FieldEffectImage);
      const int32_t v = scene.AreaGrid[cell];
      if (v != 0) {
        // Green turns to red as the value nears 100: 25 gives red 63, green 191. Above 100 it is
        // blue, and the 0xFF in that constant's top byte lowers the pulse alpha by one when added,
        // 96 to 95.
        const uint32_t k =
            v > 100 ? 0xFF0000FFu
                    : static_cast<uint32_t>(v * 255 / 100) << 16 |
                          static_cast<uint32_t>((100 - v) * 255 / 100) << 8;
        DrawGridCellTint(c, r, pulse + k);
      }
    }
  }
  DrawTargetLine(scene);

  CBattleCharacter* order[kCombatants];
  int32_t key[kCombatants];
  for (int32_t i = 0; i < kCombatants; ++i) {
    CBattleCharacter* c = scene.CharacterTable[i];
    c->DrawShadow();
    order[i] = c;
    // Larger keys are drawn later, hence in front. At equal Y, size 2 gains 64 against 32 for size
    // 1, and each running action adds one more, enough to break a tie.
    key[i] = static_cast<int32_t>(c->Y) + 32 * CellSize(c) + RunningActionsOf(scene, i);
  }
  // Neighbour exchanges, so that equal keys keep the table's order.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int32_t i = 0; i + 1 < kCombatants; ++i) {
      if (key[i] > key[i + 1]) {
        std::swap(key[i], key[i + 1]);
        std::swap(order[i], order[i + 1]);
        swapped = true;
      }
    }
  }

  DrawEffectList(&scene.BackEffectList);
  // Halves the pulse's alpha and fills the colour with white: 0x60000000 becomes 0x30FFFFFF. The
  // result is never 0, which Draw would take as the character's own colour.
  const uint32_t flash = ((pulse & 0xFF000000u) | 0x01FFFFFEu) >> 1;
  for (CBattleCharacter* c : order) {
    c->Draw(0, 1);
    // Drawn with its character, so combatants further on in the order can cover the icon.
    DrawStatusIcon(c);
    if (LargestAreaValue(scene, c) > 0) {
      SetBlendMode(BlendFlatAdditive);
      c->Draw(flash, 0);
      SetBlendMode(BlendNormal);
    }
  }
  DrawEffectList(&scene.FrontEffectList);

  int32_t stack[kStackCells] = {};
  DrawBattleMessages(&scene.BattleMessageList, stack);
  // The list is newest first; the newest board goes on top.
  for (auto it = scene.ActionNameWindowList.rbegin(); it != scene.ActionNameWindowList.rend(); ++it)
    it->DrawActionName();
  DrawPartyStatus(scene);
}

void DrawBattle() {
  NoteSceneCall("DrawBattle");
  BattleSceneRecord& scene = BattleScene;
  const int32_t state = scene.State;
  const int32_t frames = scene.FramesInState;
  TextureHandle& copy = scene.ScreenCopy;
  TextureHandle& snapshot = SceneSnapshot.Texture;
  if ((state >= kVictoryFirst && state <= kVictoryLast) || state == kGameOver) {
    uint32_t colour = kFrozenGrey;
    if (state == kVictoryFirst || state == kGameOver) {
      RenderTargetScope target;
      // Both pictures are filled with the live scene once; later frames of the state no longer
      // draw the combatants.
      if (frames <= 0) {
        target.Into(snapshot);
        ClearScreen();
        DrawBattleScene();
        target.Into(copy);
        ClearScreen();
        DrawBattleScene();
      }
      target.Into(copy);
      // Two faint copies of the snapshot at small random offsets are blended over the copy,
      // leaving most of the earlier picture in place.
      for (int n = 0; n < 2; ++n) {
        const int32_t dx = state == kGameOver ? Random(9) - 4 : Random(5) - 2;
        const int32_t dy = Random(5) - 2;
        DrawPicture(snapshot, dx, dy, 0x40FFFFFF);
      }
      // The target moves away from the copy before the copy is read as a source. The darkened
      // result becomes the next frame's snapshot, so blur and darkening build up.
      target.Into(snapshot);
      DrawPicture(copy, 0, 0, kFrozenGrey);
      // Eases the grey in over 16 frames: 0xF0 per channel at frame 0, 0xE0 at frame 8, then 0xD0,
      // the shade the following victory states show.
      colour = kFrozenGrey + 0x010101u * static_cast<uint32_t>(std::max(0, 2 * (16 - frames)));
    }
    SetBlendMode(BlendOpaque);
    DrawPicture(copy, 0, 0, colour);
    SetBlendMode(BlendNormal);
  } else {
    if (scene.CaptureScreen) {
      {
        // The inner block ends the scope, so the DrawBattleScene after it goes to the caller's
        // target and not into the copy.
        RenderTargetScope target;
        target.Into(copy);
        ClearScreen();
        DrawBattleScene();
      }
      scene.CaptureScreen = false;
    }
    DrawBattleScene();
  }
  if (state == kGameOver && frames >= kGameOverTextFrames) DrawGameOverText(frames);
  // The root itself is not drawn; each child is painted over its parent.
  for (CBattleMenu* menu = scene.BattleMenuRoot.Child; menu != nullptr; menu = menu->Child)
    menu->Draw();
}
