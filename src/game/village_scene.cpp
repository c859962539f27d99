// The village between chapters: places, shops, the chapter list and the diary.

#include "game/village_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "database/month_data.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/inventory.h"
#include "game/party_helpers.h"
#include "game/scene_service.h"
#include "game/shop_stock.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "ui/menu_service.h"
#include "ui/pointer_cursor.h"

// One row for each difficulty, listing destination numbers in the order they are offered.
// OpenDestinationList skips the first entry of a row and shows as many of the rest as Month says:
// Month 4 on difficulty 0 offers 0, 1, 2 and 4.
const int32_t ChapterOrderTable[3][kChapterOrderEntries] = {
    {0, 0, 1, 2, 4, 5, 7, 8, 10, 11, 12, 14, 16, -1, 0, 0, 0, 0, 0},
    {0, 18, 1, 3, 4, 6, 7, 9, 10, 11, 13, 15, 17, -1, 0, 0, 0, 0, 0},
    {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
};

// Ids are independent of the row position: id 1 stands in row 3. Two positions matter to
// BuildVillageMenu: the last row is left out of its normal pass and inserted only with the reset
// ability, and the diary just before it must stay the last ordinary row.
const VillagePlace VillagePlaceTable[kVillagePlaceCount] = {
    {"冒険に出かける", 0, 48, 973, 485},
    {"準備する", 9, 57, 492, 148},
    {"メンバー変更", 10, 58, 661, 327},
    {"ジュエルショップ・リーリン", 1, 49, 659, 386},
    {"武器屋・ジョーイ工房", 2, 50, 524, 46},
    {"防具屋・アイアンウォール", 3, 51, 49, 158},
    {"雑貨屋・トライアック商店", 4, 52, 727, 188},
    {"掘り出し物屋・東封", 5, 53, 544, 395},
    {"アーゲリオ農場", 6, 54, 215, 40},
    {"日記", 8, 56, 492, 148},
    {"初心戻し", 11, 59, 727, 188},
};

// Must stay defined above village_rows_built: statics of one file are initialised in order of
// definition, and InitVillageGlobals writes into this record.
VillageSceneRecord VillageScene;
// Kept outside the record's lists so that a rebuilt menu can put the cursor back where it was.
int32_t VillageCursor = 0;

namespace {
// The rows are made before the program's entry, as the game's statics are.
const bool village_rows_built = (InitVillageGlobals(), true);
}  // namespace

namespace {

constexpr int32_t kResetAbility = 315;
constexpr int32_t kShortcutAbility = 355;
constexpr int32_t kVillageMusic = 2;
constexpr int32_t kFirstSeed = 384;
constexpr int32_t kFirstPlant = 256;

struct ShopTrip {
  int32_t Id;
  int32_t Map, X, Y, Z, Dir;
};
// Maps do not follow the ids: id 5 leads to map 50 and id 1 to map 51.
constexpr ShopTrip kShopTrips[] = {
    {1, 51, 3, 5, 2, 1}, {2, 52, 5, 3, 2, 0}, {3, 53, 4, 6, 2, 2},
    {4, 54, 6, 4, 2, 0}, {5, 50, 5, 6, 2, 1}, {6, 55, 6, 2, 2, 3},
};

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

void HideList(CListWindow& list) {
  list.Close();
  // Clearing Visible makes VillageListOpen false at once, whatever OpenState Close leaves behind.
  list.Visible = false;
}

bool FarmHasNews() {
  for (int32_t seed = 0; seed < GameStateRecord::kCropCount; ++seed) {
    if (CountItem(GameState, kFirstSeed + seed, false, 2) > 0) return true;
  }
  return false;
}

// Goes from the cursor's row on screen to the table row through PlaceRows, because hidden places
// make the two differ. The clamp keeps the index valid and falls back to row 0 when no rows are
// built.
const VillagePlace& SelectedPlace() {
  VillageSceneRecord& v = VillageScene;
  const int32_t row = std::clamp(v.PlaceList.Cursor, 0, std::max(0, v.PlaceRowCount - 1));
  return VillagePlaceTable[v.PlaceRows[row]];
}

void LeaveToMap(int32_t map, int32_t x, int32_t y, int32_t z, int32_t dir) {
  RequestMapChange(SceneChangeFade, map, x, y, z, dir);
  SetPointerCursorTarget(640, 480);
}

void ChoosePlace() {
  const VillagePlace& place = SelectedPlace();
  switch (place.Id) {
    case kPlaceAdventure:
      OpenDestinationList();
      return;
    case kPlacePrepare:
      OpenMenu(MenuType::StartMenu, MenuRoot, 0);
      return;
    case kPlaceMembers:
      OpenMenu(MenuType::ChangeMemberMenu, MenuRoot, 0);
      return;
    case kPlaceDiary:
      OpenVillageSystemMenu();
      return;
    case kPlaceReset:
      OpenMenu(MenuType::RemoveBirthStoneMenu, MenuRoot, 0);
      return;
    // Any id not handled above is looked up as a trip; one that is not in kShopTrips does nothing.
    default:
      break;
  }
  for (const ShopTrip& trip : kShopTrips) {
    if (trip.Id != place.Id) continue;
    // The four shops in the village forget their news once visited.
    if (trip.Id <= 4) GameState.ShopNewGoods[trip.Id - 1] = 0;
    LeaveToMap(trip.Map, trip.X, trip.Y, trip.Z, trip.Dir);
  }
}

void ChooseStart() {
  FadeOutBGM(10);
  CElement* row = VillageScene.StartList.GetSelected();
  if (row == nullptr) return;
  if (row->Value == kStartShortcut) {
    // The shortcut keeps CurrentMonth and the present party, and tidies the party with
    // NormalizeParty. Starting from the beginning goes through GoToDestination instead, which also
    // heals.
    const ShortcutRecord& cut = GameState.Shortcut;
    RequestMapChange(SceneChangeFade, cut.Map, cut.X, cut.Y, cut.Z, cut.Dir);
    GameState.FieldBGM = cut.Music;
    GameState.StorehouseReachable = 0;
    GameState.PreviousMonth = GameState.CurrentMonth;
    SetPointerCursorTarget(640, 480);
    RollShopStock(GameState);
    NormalizeParty(GameState);
    // The same ten frames as the fade-out at the top.
    BGMRestartCountdown = 10;
  } else {
    GoToDestination(GameState.CurrentMonth);
  }
}

void ChooseSecond() {
  CElement* row = VillageScene.SecondList.GetSelected();
  if (row == nullptr) return;
  const int32_t id = row->Value;
  // SecondList serves both the destinations and the diary, and only the entry's value tells them
  // apart. Destination numbers must therefore stay below kDiarySave.
  if (id < kDiarySave) {
    // The shortcut is offered only for the chapter already under way. GoToDestination sets Map to
    // -1 when the chapter changes, so a shortcut from another chapter cannot be taken.
    if (id == GameState.CurrentMonth && HasPartyAbility(GameState, kShortcutAbility, false) &&
        GameState.Shortcut.Map >= 0) {
      OpenShortcutMenu(static_cast<int32_t>(PointerCursor::Y));
    } else {
      FadeOutBGM(10);
      GoToDestination(id);
    }
  } else if (id == kDiarySave || id == kDiaryLoad) {
    OpenMenu(MenuType::DiaryMenu, MenuRoot, id == kDiaryLoad ? 1 : 0);
  } else if (id == kDiaryTitle) {
    OpenMenu(MenuType::ExitYesNo, MenuRoot, 0);
  }
}

}  // namespace

bool VillageListOpen(const CListWindow& list) {
  // A list that is past kOpenedState no longer counts as open even while still visible, so input
  // passes to the list beneath it without waiting.
  return list.Visible && list.OpenState <= CPlaneWindow::kOpenedState;
}

void InitVillageGlobals() {
  VillageSceneRecord& v = VillageScene;
  for (int32_t i = 0; i < kVillagePlaceCount; ++i) {
    v.Places[i].Name = VillagePlaceTable[i].Name;
    v.Places[i].Value = VillagePlaceTable[i].Id;
    v.Places[i].Icon = VillagePlaceTable[i].Icon;
  }
  const char* diary[3] = {"セーブ", "ロード", "タイトルへ"};
  for (int32_t i = 0; i < 3; ++i) {
    v.DiaryEntries[i].Name = diary[i];
    // Relies on the save, load and title ids being consecutive, in the order of the names above.
    v.DiaryEntries[i].Value = kDiarySave + i;
  }
  v.StartEntries[0].Name = "抜け道をつかう";
  v.StartEntries[0].Value = kStartShortcut;
  v.StartEntries[1].Name = "はじめから";
  v.StartEntries[1].Value = kStartFromBeginning;
  for (CListWindow* list : {&v.PlaceList, &v.SecondList, &v.StartList}) list->Visible = false;
}

void BuildVillageMenu() {
  VillageSceneRecord& v = VillageScene;
  const GameStateRecord& s = GameState;
  int32_t values[kVillagePlaceCount] = {};
  v.PlaceRowCount = 0;
  // Stops before the last table row, the reset entry, which is handled after the loop.
  for (int32_t i = 0; i < kVillagePlaceCount - 1; ++i) {
    const int32_t id = VillagePlaceTable[i].Id;
    int32_t mark = 0;
    if (id == kPlaceMembers) {
      if (!(s.CurrentMonth > 0 && s.Month > 1)) continue;
    } else if (id >= 1 && id <= 6) {
      if (s.ShopOK[id - 1] == 0) continue;
      // Ids 1 to 5 are marked from ShopNewGoods at id - 1; id 6, the farm, is marked while any
      // seed is in stock.
      mark = id <= 5 ? (s.ShopNewGoods[id - 1] != 0 ? 1 : 0) : (FarmHasNews() ? 1 : 0);
    }
    values[v.PlaceRowCount] = mark;
    v.PlaceRows[v.PlaceRowCount++] = i;
  }
  v.ResetRowShown = HasPartyAbility(GameState, kResetAbility, true) ? 1 : 0;
  if (v.ResetRowShown) {
    // Before the last row, so that the list still ends with the diary.
    const int32_t at = v.PlaceRowCount - 1;
    // Moves from the end backwards so that nothing is overwritten. With 10 rows the diary goes
    // from index 9 to 10, and the reset entry takes index 9.
    for (int32_t k = v.PlaceRowCount; k > at; --k) {
      v.PlaceRows[k] = v.PlaceRows[k - 1];
      values[k] = values[k - 1];
    }
    v.PlaceRows[at] = kVillagePlaceCount - 1;
    values[at] = 0;
    ++v.PlaceRowCount;
  }
  v.PlaceList.SetupFromArray(10, 30, 320, ElementArray(v.Places), v.PlaceRows, v.PlaceRowCount, v.PlaceRowCount,
                             values, true);
  // The row count may have shrunk since the cursor was saved. It is never 0, because the
  // adventure, prepare and diary rows are not filtered.
  VillageCursor = std::clamp(VillageCursor, 0, v.PlaceRowCount - 1);
  v.PlaceList.SetCursor(VillageCursor);
  HideList(v.SecondList);
  HideList(v.StartList);
  GameState.FieldBGM = 0;
}

void InitVillage() {
  NoteSceneCall("InitVillage");
  VillageSceneRecord& v = VillageScene;
  LoadTextureAsync(v.Picture, "data\\otherimg\\village", 0);
  const int32_t leader = GameState.PartySlots[0];
  // The leader's number becomes part of a file name, so an empty or invalid slot skips the load.
  if (leader >= 0 && leader < GameStateRecord::kCharacterCount) {
    char sprite[48];
    std::snprintf(sprite, sizeof sprite, "data\\mapobject\\mapobject%03d", leader);
    LoadTextureAsync(v.LeaderSprite, sprite, 0xFF008080);
  }
  v.FrameCounter = 0;
  // Every entry into the village sets the stock of all plants to zero.
  for (int32_t plant = 0; plant < GameStateRecord::kCropCount; ++plant) GameState.ItemStock[kFirstPlant + plant] = 0;
  BuildVillageMenu();
  MapTitle = "フィーレス村";
  GameState.StorehouseReachable = 1;
  // Needs the rows just built by BuildVillageMenu. The camera is placed directly on the selected
  // place here, and glides only in later frames.
  const VillagePlace& place = SelectedPlace();
  v.CameraX = place.X;
  v.CameraY = place.Y;
  PlayBGM(kVillageMusic, false);
}

void UpdateVillage() {
  NoteSceneCall("UpdateVillage");
  VillageSceneRecord& v = VillageScene;
  // Party changes made in a menu can add or remove the reset row. The rebuild also hides the other
  // two lists, so none stays open over changed rows.
  if ((HasPartyAbility(GameState, kResetAbility, true) ? 1 : 0) != v.ResetRowShown) BuildVillageMenu();
  ++v.FrameCounter;
  // Each list takes input only while the one opened from it is not open, so one list at a time
  // follows the keys.
  v.PlaceList.UpdateCursor(!VillageListOpen(v.SecondList));
  v.SecondList.UpdateCursor(!VillageListOpen(v.StartList));
  v.StartList.UpdateCursor(true);
  VillageCursor = v.PlaceList.Cursor;
  const VillagePlace& place = SelectedPlace();
  // Covers an eighth of the remaining distance per frame: a gap of 800 closes by 100 in the first
  // frame and more slowly after that.
  v.CameraX += (place.X - v.CameraX) / 8.0;
  v.CameraY += (place.Y - v.CameraY) / 8.0;

  if (Pressed(KeyDecide)) {
    PlaySE(1);
    // Tested from the topmost list down, so that a decide goes to the list the player is using.
    // Cancel below uses the same order and closes one list at a time.
    if (VillageListOpen(v.StartList)) {
      ChooseStart();
    } else if (VillageListOpen(v.SecondList)) {
      ChooseSecond();
    } else {
      ChoosePlace();
    }
  }
  if (Pressed(KeyMenu) && !VillageListOpen(v.SecondList) && !VillageListOpen(v.StartList)) {
    OpenMenu(MenuType::StartMenu, MenuRoot, 0);
  }
  if (Pressed(KeyCancel)) {
    bool closed = false;
    if (VillageListOpen(v.StartList)) {
      v.StartList.Close();
      closed = true;
    } else if (VillageListOpen(v.SecondList)) {
      v.SecondList.Close();
      closed = true;
    }
    if (closed) PlaySE(2);
  }
}

void OpenDestinationList() {
  VillageSceneRecord& v = VillageScene;
  const GameStateRecord& s = GameState;
  // Month serves as the number of entries, so it is limited to what a table row holds after its
  // skipped first entry.
  const int32_t month = std::clamp(s.Month, 0, kChapterOrderEntries - 1);
  const int32_t visible = std::min(month, 12);
  const int32_t mask = GetAbilityFeatureMask(true);
  const int32_t* order = ChapterOrderTable[std::clamp(s.Difficulty, 0, 2)] + 1;
  int32_t values[kChapterOrderEntries] = {};
  // Every listed destination gets the same mask as its value; a mask other than 0 also widens the
  // window from 320 to 400.
  std::fill(values, values + month, mask);
  v.SecondList.SetupFromArray(180, 40, mask != 0 ? 400 : 320, ElementArray(DestinationTable), order, month,
                              visible, values, true);
  // With no current chapter the cursor goes to the last entry listed.
  if (s.CurrentMonth == -1) {
    v.SecondList.SetCursor(month - 1);
  } else {
    for (int32_t entry = 0; entry < month; ++entry) {
      // Searches by value because position and number differ: on difficulty 0, destination 4 is at
      // entry 3.
      if (order[entry] == s.CurrentMonth) v.SecondList.SetCursor(entry);
    }
  }
}

void OpenVillageSystemMenu() {
  VillageSceneRecord& v = VillageScene;
  // Follows the pointer but stays on screen: a pointer at 200 gives 170, one at 450 gives 370.
  const int32_t y = std::min(static_cast<int32_t>(PointerCursor::Y), 400) - 30;
  v.SecondList.SetupFromArray(220, y, 160, ElementArray(v.DiaryEntries), nullptr, 3, 3, nullptr, true);
}

void OpenShortcutMenu(int32_t y) {
  VillageSceneRecord& v = VillageScene;
  v.StartList.SetupFromArray(420, std::min(y, 400), 200, ElementArray(v.StartEntries), nullptr, 2, 2, nullptr, true);
}

// Starts chapter n from its first map; an n without a chapter changes nothing. Choosing the
// current chapter again keeps the party and the shortcut, while another chapter replaces the party
// and drops the shortcut. Both paths roll new flea market goods and heal.
void GoToDestination(int32_t n) {
  const CMonthData* chapter = GetDestination(n);
  if (chapter == nullptr) return;
  GameStateRecord& s = GameState;
  RequestMapChange(SceneChangeFade, chapter->StartMap, chapter->StartX, chapter->StartY, chapter->StartZ, 0);
  s.StorehouseReachable = 0;
  if (n != s.CurrentMonth) {
    s.Shortcut.Map = -1;
    // All slots are emptied before any is filled, so a member who changes slots is no longer in
    // the old one when the new one is set.
    for (int32_t slot = GameStateRecord::kActiveSlotCount - 1; slot >= 0; --slot) SetPartySlot(slot, -1, s);
    for (int32_t slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
      int32_t member = chapter->ChapterParty[slot];
      // Odd difficulties swap characters 0 and 1: a chapter party of 0, 1, 4 becomes 1, 0, 4.
      if (s.Difficulty & 1) {
        if (member == 0) {
          member = 1;
        } else if (member == 1) {
          member = 0;
        }
      }
      SetPartySlot(slot, member, s);
    }
  }
  // Must come before CurrentMonth is overwritten, as must the comparison with n above.
  s.PreviousMonth = s.CurrentMonth;
  s.CurrentMonth = n;
  SetPointerCursorTarget(640, 480);
  RollShopStock(s);
  HealAll(s);
}

void DrawVillage() {
  NoteSceneCall("DrawVillage");
  VillageSceneRecord& v = VillageScene;
  // Right of the panel 300 of the picture's 1024 columns are visible, leaving 724 to scroll;
  // vertically 512 - 480 leaves 32. At CameraX 1024 the picture's right edge meets the screen's.
  const int32_t sx = static_cast<int32_t>(v.CameraX * 724 / 1024);
  const int32_t sy = static_cast<int32_t>(v.CameraY * 32 / 512);
  DrawTextureStretched(0, 0, 0, 1024, 512, 340 - sx, -sy, 1024, 512, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                       0xFFFFFFFF, v.Picture);
  constexpr uint32_t kPanel = 0xFF004000;
  constexpr uint32_t kPanelEdge = 0x00004000;
  // Drawn over the picture, which can reach left of 340. The next strip fades the panel out over
  // 20 pixels.
  FillGradientRect(0, 0, 340, 480, kPanel, kPanel, kPanel, kPanel);
  FillGradientRect(340, 0, 360, 480, kPanel, kPanelEdge, kPanel, kPanelEdge);
  constexpr int32_t kCells[4] = {1, 2, 3, 2};
  // Plays cells 1, 2, 3, 2 for 16 frames each, a cycle of 64 frames.
  const int32_t cell = kCells[(v.FrameCounter / 16) % 4];
  // The offsets 308 and -32 are the picture's origin less half of the 64-pixel sprite, which
  // centres the leader on the camera's point.
  DrawSpriteRect(v.LeaderSprite, 0, 0, 64 * cell, 64, 64, static_cast<int32_t>(v.CameraX) - sx + 308,
                 static_cast<int32_t>(v.CameraY) - sy - 32);
  v.PlaceList.Draw(0xFFFFFFFF);
  v.SecondList.Draw(0xFFFFFFFF);
  v.StartList.Draw(0xFFFFFFFF);
  if (v.FrameCounter < 16) {
    // Fades in from black, drawn over everything else: alpha is 224 at frame 1 and 0 at frame 15.
    const uint32_t black = static_cast<uint32_t>((15 - v.FrameCounter) * 16) << 24;
    FillGradientRect(0, 0, 640, 480, black, black, black, black);
  }
}
