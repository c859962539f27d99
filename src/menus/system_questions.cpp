/*
 * Runs three question menus on one pattern: the constructor sets up a list and its windows, Update
 * moves the cursor and answers the keys, Draw paints from the current cursor, and Close closes the
 * menu's own parts before the base menu. Update calls CMenuData::Update first, since its result
 * tells the list whether its cursor may move and decides whether keys are read. Answers leave
 * through shared state: GameState.Difficulty, a map change request or EventSkipState.
 */
#include "menus/system_questions.h"

#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "game/sound_helpers.h"
#include "host/key_codes.h"
#include "platform/font.h"
#include "platform/framework.h"
#include "platform/input.h"

namespace {

constexpr uint32_t kWindowColour = 0xFFFFFFFF;
constexpr int32_t kTitleMap = -2;
constexpr int32_t kYes = 0;
constexpr int32_t kNo = 1;
// EventSkipState while a cutscene runs, and the value that skips it.
constexpr uint32_t kCutsceneFirst = 1;
constexpr uint32_t kCutsceneLast = 0x7EFFFFFF;
// Lies outside the cutscene range above, so a state already set to skip is not taken for a running
// cutscene.
constexpr uint32_t kSkipEvents = 0x80000000u;

// Tests for exactly 1, not for nonzero, so a counter that has gone on to 2 no longer counts as a
// press.
bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

struct DifficultyText {
  const char* name;
  uint32_t name_colour;
  const char* lines[3];
};
// Indexed by the list cursor, the same number that is stored as the difficulty, so the order must
// match DifficultyRows: 0 Normal, 1 Hard.
constexpr DifficultyText kDifficultyTexts[2] = {
    {"Normal", 0xFF008000,
     {"標準的な難易度です。初めての方にオススメです。", "・敵のレベルが控えめです。",
      "・Hardとは一部のシナリオが違います。"}},
    {"Hard", 0xFFB00000,
     {"非常に高い難易度です。初プレイでの選択は推奨しません。", "・敵のレベルが高くなります。",
      "・Normalとは一部のシナリオが違います。"}},
};
constexpr int32_t kLinePlaces[3][2] = {{20, 30}, {30, 65}, {30, 90}};

}  // namespace

CSelectDifficult::CSelectDifficult(int32_t /*parameter*/) {
  // Has to come before InfoWindow.Open, which reads the list's height: a height of 120 would put
  // that window at y 200.
  DifficultyList.SetupFromArray(80, 80, 480, ElementArray(DifficultyRows), nullptr, 2, 2, nullptr,
                                true);
  TitleWindow.Open(80, 30, 320, 50);
  // Right under the list, whatever height its rows give it.
  InfoWindow.Open(80, DifficultyList.Height + 80, 480, 160);
}

bool CSelectDifficult::Update() {
  const bool top = CMenuData::Update();
  DifficultyList.UpdateCursor(top);
  TitleWindow.Update();
  InfoWindow.Update();
  // The list and windows are updated even when this menu is not on top, but the keys are left to
  // the menu above; otherwise one press could be answered twice.
  if (!top) return false;
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
  } else if (Pressed(KeyDecide)) {
    // Stored before the next menu opens, so the choice is already in place there. This menu stays
    // open beneath it.
    GameState.Difficulty = DifficultyList.Cursor;
    PlaySE(1);
    OpenMenu(MenuType::SuccessSaveDataMenu, MenuRoot, 0);
  }
  return true;
}

void CSelectDifficult::Draw() {
  TitleWindow.Draw(kWindowColour);
  DrawWindowText(&TitleWindow, "難易度選択", 0, 0, 0, 0, 0);
  InfoWindow.Draw(kWindowColour);
  const int32_t row = DifficultyList.Cursor;
  // Guards the table lookup: with a cursor outside 0 and 1 the window is drawn without a
  // description.
  if (row >= 0 && row < 2) {
    const DifficultyText& text = kDifficultyTexts[row];
    DrawWindowText(&InfoWindow, text.name, 6, 0, 0, text.name_colour, 0);
    for (int32_t k = 0; k < 3; ++k) {
      DrawWindowText(&InfoWindow, text.lines[k], 0, kLinePlaces[k][0], kLinePlaces[k][1], 0, 0);
    }
  }
  DifficultyList.Draw(kWindowColour);
}

void CSelectDifficult::Close() {
  DifficultyList.Close();
  InfoWindow.Close();
  TitleWindow.Close();
  CMenuData::Close();
}

CExitYesNo::CExitYesNo(int32_t /*parameter*/) {
  YesNoList.SetupYesNo(270, 250, 100);
  YesNoList.SetCursor(kNo);  // a hasty decide keeps the game running
  QuestionWindow.Open(200, 170, 240, 80);
}

bool CExitYesNo::Update() {
  const bool top = CMenuData::Update();
  YesNoList.UpdateCursor(top);
  QuestionWindow.Update();
  if (!top) return false;
  const bool decide = Pressed(KeyDecide);
  if (Pressed(KeyCancel) || (decide && YesNoList.Cursor == kNo)) {
    PlaySE(2);
    Close();
  } else if ((decide && YesNoList.Cursor == kYes) || Framework.KeyCounters[host::key::Escape] == 1) {
    // Escape leads here whichever row the cursor is on, while cancel in the same frame wins
    // because it is tested first.
    FadeOutBGM(20);
    RequestMapChange(SceneChangeFade, kTitleMap, 0, 0, 0, 0);
    Close();
    // Closing this question alone would not cover the other menus opened under MenuRoot.
    CMenuData::CloseChildren(MenuRoot);
  }
  return true;
}

void CExitYesNo::Draw() {
  QuestionWindow.Draw(kWindowColour);
  DrawWindowText(&QuestionWindow, "終了してタイトルに戻ります。\nよろしいですか？", 0, 0, 10, 0,
                 TextCenter);
  YesNoList.Draw(kWindowColour);
}

void CExitYesNo::Close() {
  YesNoList.Close();
  QuestionWindow.Close();
  CMenuData::Close();
}

CEventSkipMenu::CEventSkipMenu(int32_t /*parameter*/) {
  YesNoList.SetupYesNo(270, 250, 100);
  YesNoList.SetCursor(kYes);
  QuestionWindow.Open(220, 180, 200, 70);
}

bool CEventSkipMenu::Update() {
  const bool top = CMenuData::Update();
  YesNoList.UpdateCursor(top);
  QuestionWindow.Update();
  if (!top) return false;
  const bool decide = Pressed(KeyDecide);
  if (Pressed(KeyCancel) || (decide && YesNoList.Cursor == kNo)) {
    PlaySE(2);
    Close();
  } else if (decide && YesNoList.Cursor == kYes) {
    // A cutscene that ended while the question was open is left alone.
    if (EventSkipState >= kCutsceneFirst && EventSkipState <= kCutsceneLast) EventSkipState = kSkipEvents;
    // Runs whether or not the state was changed, so a yes that comes too late still sounds and
    // closes the question.
    PlaySE(1);
    Close();
  }
  return true;
}

void CEventSkipMenu::Draw() {
  QuestionWindow.Draw(kWindowColour);
  DrawWindowText(&QuestionWindow, "イベントスキップします。\nよろしいですか？", 0, -8, 0, 0,
                 TextCenter);
  YesNoList.Draw(kWindowColour);
}

void CEventSkipMenu::Close() {
  YesNoList.Close();
  QuestionWindow.Close();
  CMenuData::Close();
}
