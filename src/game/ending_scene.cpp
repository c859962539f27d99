// The ending's stages, each drawn from EndingFrameCounter.

#include "game/ending_scene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "ui/menu_service.h"

// Sections take these four places in turn. The picture column is 256 wide, at x 0 or 384 (384 +
// 256 = 640), and the text goes on the free side. PictureY is the top of a window 320 high.
const StaffRollPlace StaffRollLayout[4] = {
    {0, 0, 260, 240, 360, 320},
    {384, 160, 60, 100, 160, 180},
    {0, 160, 260, 100, 360, 180},
    {384, 0, 60, 240, 160, 320},
};

// The names credit the project's team in every role; no person is named.
const StaffRollCredit StaffRollCredits[kStaffRollSections] = {
    {"企画・プログラム・ \n　イベント・マップデザイン", "Tavrosil 制作チーム"},
    {"マップ・戦闘 \n　キャラクターグラフィック", "Tavrosil 制作チーム"},
    {"ＣＧ・ \n　戦闘キャラクターグラフィック", "Tavrosil 制作チーム"},
    {"物体グラフィック", "Tavrosil 制作チーム"},
    {"背景グラフィック", "Tavrosil 制作チーム"},
    {"ミュージック", "Tavrosil 制作チーム"},
    {"プログラム協力", "Tavrosil 制作チーム"},
    {"効果音提供", "Tavrosil 制作チーム"},
    {"Ｓｐｅｃｉａｌ　Ｔｈａｎｋｓ", "Tavrosil を\n遊んでくださった皆様"},
};

EndingSceneRecord EndingScene;

namespace {

// A mask of the two lowest progress bits; both must be set, so the test compares with the mask
// instead of checking for non-zero.
constexpr int32_t kBothEndings = 3;
constexpr int32_t kTrueEndMap = 648;
constexpr int32_t kRoleFont = 4;
constexpr int32_t kNamesFont = 9;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// The clamp keeps a large alpha from losing its high bits in the shift: 300 becomes 255, not 44.
uint32_t Black(int32_t alpha) { return static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24; }
uint32_t WhiteAlpha(int32_t alpha) { return Black(alpha) | 0xFFFFFFu; }

void Fill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  FillGradientRect(x1, y1, x2, y2, colour, colour, colour, colour);
}

void AskForPicture(const char* name) {
  EndingScene.EndingImageName = name;
  LoadTextureAsync(EndingScene.EndingImage, name, 0);
}

void DrawPictureFullScreen() {
  DrawTextureStretched(0, 0, 0, 640, 480, 0, 0, 640, 480, kWhite, kWhite, kWhite, kWhite, EndingScene.EndingImage);
}

void DrawText(int32_t x, int32_t y, int32_t slot, const char* text, uint32_t colour) {
  SetSpriteBatch(slot);
  DrawFontText(x, y, -1, -1, slot, text, colour, 0);
}

bool BothEndingsSeen() { return (GameState.ProgressFlags & kBothEndings) == kBothEndings; }

}  // namespace

void BeginEnding(int32_t stage) {
  SceneState = kSceneEnding;
  EndingScene.EndingStage = stage;
  // The next update counts this to 0, the frame on which the staff roll and the closing picture
  // ask for their images. A draw before that sees -1 and shows nothing.
  EndingFrameCounter = -1;
}

void LeaveEnding(bool to_title) {
  // The true ending's map is reached only with both endings seen and to_title false; otherwise the
  // title follows, whatever the caller asked.
  if (BothEndingsSeen() && !to_title) {
    EndEventSkip();
    RequestMapChange(SceneChangeFade, kTrueEndMap, 2, 2, 0, 0);
    return;
  }
  RequestMapChange(SceneChangeFade, -2, 0, 0, 0, 0);
  OpenMenu(MenuType::DiaryMenu, MenuRoot, 0);
}

void DrawEnding() {
  NoteSceneCall("DrawEnding");
  EndingSceneRecord& e = EndingScene;
  bool goes_on = true;
  if (e.EndingStage == kEndingTitleStage) {
    goes_on = DrawEndingTitleStage();
  } else if (e.EndingStage == kStaffRollStage) {
    goes_on = DrawStaffRoll();
  } else {
    goes_on = DrawEpilogueImage();
  }
  if (goes_on) return;
  // The next stage starts at -1. If a scene change follows instead, UpdateScene no longer counts,
  // so the stage stays blank behind the fade.
  EndingFrameCounter = -1;
  ++e.EndingStage;
  // With both endings seen, the staff roll's end makes the stage 2 and leads straight to the map;
  // a start at stage 3 ends at 4 and leads to the title. Otherwise stage 2 still plays its
  // picture, and stage 3 leaves for the title.
  if (BothEndingsSeen()) {
    if (e.EndingStage >= 4) {
      LeaveEnding(true);
    } else if (e.EndingStage == 2 || e.EndingStage == 3) {
      LeaveEnding(false);
    }
  } else if (e.EndingStage >= 3) {
    LeaveEnding(true);
  }
}

bool DrawEndingTitleStage() {
  const int32_t c = EndingFrameCounter;
  if (c == 1) AskForPicture("data\\otherimg\\title");
  // White rises from alpha 0 at frame 8 to 239 at 23, then covers the screen fully until 39, so
  // the picture first drawn at 24 is not seen appearing. It clears by 103, and black then rises
  // over the picture until the stage ends at 184.
  if (c >= 8 && c <= 23) {
    Fill(0, 0, 640, 480, WhiteAlpha((c - 8) * 255 / 16));
  } else if (c >= 24) {
    DrawPictureFullScreen();
    if (c <= 39) {
      Fill(0, 0, 640, 480, kWhite);
    } else if (c <= 103) {
      Fill(0, 0, 640, 480, WhiteAlpha((104 - c) * 255 / 64));
    } else if (c <= 167) {
      Fill(0, 0, 640, 480, Black((c - 104) * 255 / 64));
    } else {
      Fill(0, 0, 640, 480, Black(255));
    }
  }
  return c < 184;
}

std::string StaffRollRolePrefix(int32_t section, int32_t characters) {
  if (section < 0 || section >= kStaffRollSections || characters <= 0) return {};
  const std::string role = StaffRollCredits[section].Role;
  // Each character takes two bytes: a count of 3 keeps 6 bytes, and a count past the end gives the
  // whole text.
  return role.substr(0, std::min<size_t>(role.size(), static_cast<size_t>(characters) * 2));
}

bool DrawStaffRoll() {
  const int32_t c = EndingFrameCounter;
  if (c < 0) return true;
  if (c >= kStaffRollSections * kStaffRollSectionFrames) return false;
  // The frame splits into a section and a frame within it: 1000 gives section 2, frame 232, as 2 *
  // 384 = 768.
  const int32_t s = c / kStaffRollSectionFrames;
  const int32_t b = c % kStaffRollSectionFrames;
  const StaffRollPlace& place = StaffRollLayout[s % 4];
  const int32_t h = s % 2;
  if (b == 0) {
    char name[40];
    // Two sections share one image file, s / 2, and show its left or right half through h:
    // sections 2 and 3 both ask for number 1.
    std::snprintf(name, sizeof name, "data\\otherimg\\ed%d%d", GameState.Difficulty != 0 ? 1 : 0, s / 2);
    AskForPicture(name);
  }
  const int32_t x = place.PictureX;
  const int32_t y = place.PictureY;
  // Even sections scroll up and odd ones down, a pixel every two frames. At frame 320 the picture
  // has moved 160 pixels, and the screen is black from then on.
  const int32_t picture_y = h == 0 ? y - b / 2 : y - 160 + b / 2;
  DrawTextureStretched(0, 128 * h, 0, 128, 256, x, picture_y, 256, 512, kWhite, kWhite, kWhite, kWhite,
                       EndingScene.EndingImage);
  // The picture is drawn 512 high, so these bars must follow it to cut it to its window; drawn
  // earlier, they would be covered.
  Fill(x, 0, x + 256, y, Black(255));
  Fill(x, y + 320, x + 256, 480, Black(255));

  const StaffRollCredit& credit = StaffRollCredits[s];
  if (b >= 48 && b < 144) {
    // Each new character shows dark first and brightens over the next frames.
    const int32_t k = b - 48;
    const int32_t n = k / 4;
    // The longest prefix is drawn first and darkest, then shorter, brighter ones over it. At k = 9
    // two characters show: both at grey 21, then the first again at 106. In reverse order the dark
    // pass would cover the bright one.
    for (int32_t j = 0; j < 9 && n - j > 0; ++j) {
      const uint32_t g = static_cast<uint32_t>(std::min(255, ((k % 4) * 255 + 1020 * j) / 12));
      DrawText(place.RoleX, place.RoleY, kRoleFont, StaffRollRolePrefix(s, n - j).c_str(),
               0xFF000000u | g << 16 | g << 8 | g);
    }
  } else if (b >= 144) {
    for (int32_t j = 0; j < 9; ++j) DrawText(place.RoleX, place.RoleY, kRoleFont, credit.Role, kWhite);
    DrawText(place.NamesX, place.NamesY, kNamesFont, credit.Names, WhiteAlpha(std::min(255, (b - 144) * 255 / 32)));
  }

  // Frame 0 is fully black, like the end of the section before, so the change of picture is
  // hidden.
  if (b < 48) {
    Fill(0, 0, 640, 480, Black((48 - b) * 255 / 48));
  } else if (b >= 272 && b < 320) {
    Fill(0, 0, 640, 480, Black((b - 272) * 255 / 48));
  } else if (b >= 320) {
    Fill(0, 0, 640, 480, Black(255));
  }
  return true;
}

bool DrawEpilogueImage() {
  const int32_t c = EndingFrameCounter;
  if (c == 0) {
    char name[40];
    std::snprintf(name, sizeof name, "data\\otherimg\\ed2%d", EndingScene.EndingStage - 2);
    AskForPicture(name);
  }
  // Nothing is drawn for the first eight frames after the image is asked for.
  if (c <= 7) return true;
  DrawPictureFullScreen();
  if (c < 40) {
    Fill(0, 0, 640, 480, Black((40 - c) * 255 / 32));
  } else if (c >= 280) {
    Fill(0, 0, 640, 480, Black(c >= 312 ? 255 : (c - 280) * 255 / 32));
  }
  if (c > 40 && c < 280) {
    // The picture stays until a key is pressed (a held key does not count).
    EndingFrameCounter = 100;
    for (int key : {KeyDecide, KeyMenu, KeyCancel}) {
      if (GameSystem.VirtualKeyCounters[key] == 1) EndingFrameCounter = 280;
    }
  }
  return c < 328;
}
