/*
 * Shows options as list rows with choice selectors beside them, and assigns pad buttons to keys.
 * The row and choice tables are built once in static storage and reused whenever a menu is created
 * again. In CConfigMenu position ties the parts together: rows, selectors, choice arrays, help
 * texts and the order in ApplyOptions must agree. A selector's Index is a place among its choices
 * while the Value found there is what gets stored, so the constructors turn settings into indices
 * and SelectedValue reads the values back. Both option screens open the key screen over
 * themselves, and a menu that is not on top takes no input.
 */
#include "menus/config_menus.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/sound_helpers.h"
#include "platform/framework.h"
#include "platform/input.h"
#include "sound/sound_calls.h"
#include "ui/list_rows.h"

namespace {

constexpr int32_t kConfigRowCount = 8;
constexpr int32_t kChoiceSlots = 4;
// Counts go by option row. None may exceed 3, the width of the table that ConfigChoices copies
// from.
constexpr int32_t kChoiceCounts[CConfigMenu::kSelectorCount] = {2, 2, 3, 2, 2, 2, 2};
constexpr SoundNumber kMusicNumber = 0;

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

// Fills the caller's static rows on the first call only. N holds the three arrays to one length,
// and each list passes its own built flag, so filling one does not mark another as done.
template <int32_t N>
CLargeItem* LargeRows(CLargeItem (&rows)[N], bool& built, const char* const (&names)[N],
                      const int32_t (&values)[N]) {
  if (!built) {
    for (int32_t i = 0; i < N; ++i) {
      rows[i].Name = names[i];
      rows[i].Value = values[i];
    }
    built = true;
  }
  return rows;
}

CLargeItem* ConfigRows() {
  static CLargeItem rows[kConfigRowCount];
  static bool built = false;
  static const char* const names[kConfigRowCount] = {
      "ＢＧＭの再生",   "効果音の再生",     "カーソルの記憶(戦闘中)", "戦闘スピード",
      "マップ移動の角度", "通常の移動方法", "フルスクリーン",         "ゲームパッドの設定"};
  // CConfigMenu goes by the cursor position and not by these values: the pad row is at position 7
  // while its value is 3.
  static const int32_t values[kConfigRowCount] = {0, 1, 2, 6, 4, 7, 5, 3};
  return LargeRows(rows, built, names, values);
}

// One array of choices per option row, the value shown first listed first.
CElement (&ConfigChoices())[CConfigMenu::kSelectorCount][kChoiceSlots] {
  static CElement choices[CConfigMenu::kSelectorCount][kChoiceSlots];
  static bool built = false;
  if (!built) {
    struct Choice {
      const char* name;
      int32_t value;
    };
    // Index and value run in opposite directions: in the three-way row value 2 stands at index 0
    // and value 0 at index 2. Two-way rows leave their third entry empty, and kChoiceCounts keeps
    // it from being copied.
    static const Choice table[CConfigMenu::kSelectorCount][3] = {
        {{"再生する", 1}, {"再生しない", 0}},
        {{"再生する", 1}, {"再生しない", 0}},
        {{"全て記憶", 2}, {"カテゴリのみ記憶", 1}, {"記憶しない", 0}},
        {{"テキパキ", 1}, {"まったり", 0}},
        {{"左に45°", 1}, {"右に45°", 0}},
        {{"ダッシュ", 1}, {"歩き", 0}},
        {{"フルスクリーン", 1}, {"ウインドウ", 0}},
    };
    for (int32_t k = 0; k < CConfigMenu::kSelectorCount; ++k) {
      for (int32_t i = 0; i < kChoiceCounts[k]; ++i) {
        choices[k][i].Name = table[k][i].name;
        choices[k][i].Value = table[k][i].value;
      }
    }
    built = true;
  }
  return choices;
}

// Indexed by the list cursor, so the texts must keep the order of the names in ConfigRows.
constexpr const char* kConfigHelp[kConfigRowCount] = {
    "ＢＧＭを再生するかどうかを決めます。",
    "効果音を再生するかどうかを決めます。",
    "戦闘中に、以前に選択した項目に\n自動でカーソルを合わせるかどうかを決めます。",
    "戦闘スピードを設定します。\n\n　（注）設定により、戦闘結果に多少影響があります。",
    "マップ画面で矢印キーを押したときに、どの方向に歩くかを決めます。\n　右に～　の場合、上キーを押せば右上に、\n　左に～　の場合、上キーを押せば左上に向かって歩きます。",
    "マップ画面でキャンセルボタンを押さずに移動したときの\n移動方法を決めます。\nキャンセルボタンを押すと、もう片方の移動方法で移動できます。",
    "フルスクリーンで遊ぶか、ウインドウモードで遊ぶかを決めます。\n全セーブデータで共用です。",
    "ゲームパッドの設定を行います。\n全セーブデータで共用です。",
};

// The choice showing a two-way option: the first one ("on") for 1.
int32_t OnOffChoice(int32_t value) { return value == 1 ? 0 : 1; }

// Callers pass the current setting as the fallback, so an option stays on or off as it was when
// its selector has nothing selected.
int32_t SelectedValue(CSelectWindow& selector, int32_t fallback) {
  const CElement* choice = selector.GetSelected();
  return choice != nullptr ? choice->Value : fallback;
}

}  // namespace

void CLargeItem::DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                            uint32_t /*colour*/) {
  DrawWindowText(window, Name, 0, x, y + 11, static_cast<uint32_t>(row_value), 0);
}

// CConfigMenu spaces its selectors by the same 40 pixels, so another height needs another step
// there too.
int32_t CLargeItem::GetRowHeight() { return 40; }

CConfigMenu::CConfigMenu(int32_t /*parameter*/) {
  OptionList.SetupFromArray(40, 20, 520, ElementArray(ConfigRows(), kConfigRowCount), nullptr,
                            kConfigRowCount, kConfigRowCount, nullptr, true);
  // OptionList must be set up first, because its height decides where this window starts.
  HelpWindow.Open(40, OptionList.Height + 20, 520, 90);

  // A value out of its range (a save slot or an event may hold any) still
  // puts its selector on one of the choices: a cursor memory beyond 0-2
  // would make the game's (2 - value) mod 3 point outside the three.
  const int32_t cursor_memory = std::clamp(GameState.BattleCursorMode, 0, 2);
  // Music and effects count any nonzero value as on, but OnOffChoice accepts just 1: a BriskBattle
  // of 2 gives index 1, and the next ApplyOptions stores 0.
  const int32_t initial[kSelectorCount] = {
      GameState.MusicOn != 0 ? 0 : 1,          GameState.SoundEffectsOn != 0 ? 0 : 1,
      2 - cursor_memory,                       OnOffChoice(GameState.BriskBattle),
      OnOffChoice(GameState.MapAngleLeft),     OnOffChoice(GameState.DashByDefault),
      OnOffChoice(GlobalSettings.Fullscreen),
  };
  for (int32_t k = 0; k < kSelectorCount; ++k) {
    // One step of 40 pixels per option row: selector 0 stands at y 40, selector 6 at 40 + 240 =
    // 280.
    Selectors[k].Setup(290, 40 + 40 * k, 220, ElementArray(ConfigChoices()[k], kChoiceSlots),
                       nullptr, kChoiceCounts[k]);
    Selectors[k].Index = std::clamp(initial[k], 0, kChoiceCounts[k] - 1);
  }
}

bool CConfigMenu::Update() {
  const bool top = CMenuData::Update();
  OptionList.UpdateCursor(top);
  HelpWindow.Update();
  for (int32_t k = 0; k < kSelectorCount; ++k) {
    const bool current = k == OptionList.Cursor;
    // Held at 0 away from the cursor's row, so the count starts afresh when the cursor arrives.
    if (!current) Selectors[k].FrameCounter = 0;
    // Each selector is updated, but only the one on the cursor's row gets input. A change is
    // applied and saved at once, so leaving with cancel does not bring the former choice back.
    if (Selectors[k].UpdateSelection(top && current) >= 0) ApplyOptions();
  }
  if (!top) return false;

  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
  } else if (Pressed(KeyDecide) && OptionList.Cursor == kPadRow) {
    // The pad row has no selector, since the selectors end at row 6; decide opens the key screen
    // instead.
    OpenMenu(MenuType::KeyConfigMenu, this, 0);
  }
  return true;
}

// Stores all the options on each call, whichever selector moved. A value out of range on entry is
// thereby replaced by the choice shown: a cursor memory of 5 becomes 2.
void CConfigMenu::ApplyOptions() {
  const uint8_t music = SelectedValue(Selectors[0], GameState.MusicOn) != 0;
  // Without this comparison, changing another option or closing the menu would start the track
  // over.
  if (music != GameState.MusicOn) {
    GameState.MusicOn = music;
    if (music == 0) {
      // CurrentBGM is left alone here, so that switching the music on again knows which track to
      // start.
      VeskSound_Stop(kMusicNumber);
    } else {
      // PlayBGM leaves the current track alone, so forget it to start it anew.
      const int32_t track = GameState.CurrentBGM;
      GameState.CurrentBGM = 0;
      PlayBGM(track, false);
    }
  }
  GameState.SoundEffectsOn = SelectedValue(Selectors[1], GameState.SoundEffectsOn) != 0;
  // Kept as the choice's own value, 0 to 2, where the two-way options are reduced to 0 or 1.
  GameState.BattleCursorMode = SelectedValue(Selectors[2], GameState.BattleCursorMode);
  GameState.BriskBattle = SelectedValue(Selectors[3], GameState.BriskBattle) != 0;
  GameState.MapAngleLeft = SelectedValue(Selectors[4], GameState.MapAngleLeft) != 0;
  GameState.DashByDefault = SelectedValue(Selectors[5], GameState.DashByDefault) != 0;
  GlobalSettings.Fullscreen = SelectedValue(Selectors[6], GlobalSettings.Fullscreen) != 0;
  WriteGlobalSettings(GlobalSettings);
}

void CConfigMenu::Draw() {
  OptionList.Draw(0xFFFFFFFF);
  for (CSelectWindow& selector : Selectors) selector.Draw(0xFFFFFFFF);
  HelpWindow.Draw(0xFFFFFFFF);
  // The cursor indexes kConfigHelp directly, so a position outside the rows draws no text.
  if (OptionList.Cursor >= 0 && OptionList.Cursor < kConfigRowCount) {
    DrawWindowTextLines(&HelpWindow, kConfigHelp[OptionList.Cursor], 0, 0);
  }
}

void CConfigMenu::Close() {
  OptionList.Close();
  HelpWindow.Close();
  for (CSelectWindow& selector : Selectors) selector.Close();
  ApplyOptions();
  CMenuData::Close();
}

namespace {

constexpr int32_t kKeyRowCount = 4;

// Hands out pointers because the rows mix two types, CKeyConfigItem for the keys and a plain
// CElement for the end row.
CElement** KeyConfigRows() {
  static CKeyConfigItem keys[3];
  static CElement end;
  static CElement* rows[kKeyRowCount];
  static bool built = false;
  if (!built) {
    const char* const names[3] = {"決定・調べる", "メニュー・ヘルプ", "キャンセル・ダッシュ"};
    for (int32_t i = 0; i < 3; ++i) {
      keys[i].Name = names[i];
      // Relies on the three key codes following one another from KeyDecide to KeyCancel. Update
      // uses this value as the index into PadButtons.
      keys[i].Value = KeyDecide + i;
      rows[i] = &keys[i];
    }
    end.Name = "終了";
    // Lies outside the range of key codes, which sends this row to the closing branch of Update.
    end.Value = -1;
    rows[3] = &end;
    built = true;
  }
  return rows;
}

}  // namespace

CKeyConfigMenu::CKeyConfigMenu(int32_t /*parameter*/) {
  KeyList.SetupFromPointers(160, 80, 420, KeyConfigRows(), nullptr, kKeyRowCount, kKeyRowCount,
                            nullptr, true);
}

bool CKeyConfigMenu::Update() {
  const bool top = CMenuData::Update();
  // The game moved this cursor even under a menu opened over it; only the
  // top menu may take keys.
  KeyList.UpdateCursor(top);
  if (!top) return false;

  const CElement* row = KeyList.GetSelected();
  if (row == nullptr) return true;
  const int32_t key = row->Value;
  // On a key row a fresh pad press becomes that key's button, so neither decide nor cancel leaves
  // the menu from here; only the end row closes it.
  if (key >= KeyDecide && key <= KeyCancel) {
    for (int32_t input = kFirstAssignable; input <= kLastAssignable; ++input) {
      // The scan goes upward and stops at the first hit: with inputs 5 and 9 both fresh, 5 is
      // taken. Another key that already has the button keeps it too.
      if (Framework.PadCounters[input] != 1) continue;
      GlobalSettings.PadButtons[key] = input;
      WriteGlobalSettings(GlobalSettings);
      PlaySE(1);
      break;
    }
  } else if (GameSystem.VirtualKeyCounters[KeyDecide] != 0) {
    // Held, pressed or released: the game's own test, so a decide held while
    // the cursor comes onto the row closes at once.
    PlaySE(kCloseSoundEffect);
    Close();
  }
  return true;
}

void CKeyConfigMenu::Draw() { KeyList.Draw(0xFFFFFFFF); }

// Writes no settings, because each assignment was saved when it was made.
void CKeyConfigMenu::Close() {
  KeyList.Close();
  CMenuData::Close();
}

namespace {

CLargeItem* GlobalRows() {
  static CLargeItem rows[2];
  static bool built = false;
  static const char* const names[2] = {"フルスクリーン", "ゲームパッドの設定"};
  static const int32_t values[2] = {0, 1};
  return LargeRows(rows, built, names, values);
}

// The value 1 comes first, so that index 0 means on, as OnOffChoice expects.
CElement* ScreenChoices() {
  static CElement choices[2];
  static bool built = false;
  if (!built) {
    choices[0].Name = "する";
    choices[0].Value = 1;
    choices[1].Name = "しない";
    choices[1].Value = 0;
    built = true;
  }
  return choices;
}

}  // namespace

CGlobalConfigMenu::CGlobalConfigMenu(int32_t /*parameter*/) {
  ScreenSelector.Setup(260, 60, 170, ElementArray(ScreenChoices(), 2), nullptr, 2);
  ScreenSelector.Index = OnOffChoice(GlobalSettings.Fullscreen);
  GlobalList.SetupFromArray(40, 40, 420, ElementArray(GlobalRows(), 2), nullptr, 2, 2, nullptr,
                            false);
}

bool CGlobalConfigMenu::Update() {
  const bool top = CMenuData::Update();
  GlobalList.UpdateCursor(top);
  // The result is not used: this screen takes the window mode over only in Close, so a settings
  // write by the key screen in between still holds the earlier mode.
  ScreenSelector.UpdateSelection(top && GlobalList.Cursor == 0);
  if (!top) return false;
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
  } else if (Pressed(KeyDecide) && GlobalList.Cursor == 1) {
    OpenMenu(MenuType::KeyConfigMenu, this, 0);
  }
  return true;
}

void CGlobalConfigMenu::Draw() {
  GlobalList.Draw(0xFFFFFFFF);
  ScreenSelector.Draw(0xFFFFFFFF);
}

void CGlobalConfigMenu::Close() {
  GlobalList.Close();
  // Read before the selector is closed, and written to the settings file even when the choice has
  // not changed.
  GlobalSettings.Fullscreen = SelectedValue(ScreenSelector, GlobalSettings.Fullscreen) != 0;
  WriteGlobalSettings(GlobalSettings);
  ScreenSelector.Close();
  CMenuData::Close();
}
