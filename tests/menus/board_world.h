#pragma once
// A small game state for the birthstone menus: characters 0-3 in the active
// slots and 4 in the first reserve slot, every board empty, no gem anywhere,
// and one board for everybody whose month rows all offer the same eight
// skills:
//   slot 0 攻撃力アップ Lv. 1 (13)   slot 4 アクセサリー + 1 (45)
//   slot 1 防御力アップ Lv. 1 (20)   slot 5 アイテム + 2 (46)
//   slot 2 a command skill (48)      slot 6 すばやさ + 10 (41)
//   slot 3 the placeholder (262)     slot 7 (★) 攻撃力アップ Lv. 2 (14)

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/character_data.h"
#include "database/record_sources.h"
#include "datagen/system_sheet.h"
#include "game/game_state.h"
#include "platform/input.h"
#include "platform/texture_cache.h"
#include "support/fake_links.h"
#include "support/menu_recorder.h"
#include "ui/chara_data_windows.h"
#include "ui/menu_service.h"
#include "ui/pointer_cursor.h"

namespace board_world {

inline constexpr int32_t kMonthSkills[8] = {13, 20, 48, 262, 45, 46, 41, 14};
inline constexpr int32_t kReserveSlot = 4;

inline int32_t Gem(int32_t month) { return 288 + month; }
inline int32_t StarGem(int32_t month) { return 301 + month; }

inline BoardSkillRows& Board() {
  static BoardSkillRows rows;
  return rows;
}

inline CPlayerData& InSlot(int32_t slot) { return GameState.Characters[GameState.PartySlots[slot]]; }

// Level and board of the member in a slot; the board rows given cells 0-5.
inline void SetMember(int32_t slot, int32_t level) {
  CPlayerData& member = InSlot(slot);
  member.Level = level;
  std::memset(member.BirthstoneBoard, 0, sizeof member.BirthstoneBoard);
  member.Recalc();
}

inline void SetUpWorld() {
  ResetMenusForTest();
  ResetInput();
  SetTextureLoaderMode(TextureLoaderMode::Synchronous);
  GameState = {};
  NewGame(GameState);
  for (int32_t c = 0; c < kCharacterCount; ++c) {
    for (int32_t m = 0; m < 12; ++m) {
      for (int32_t s = 0; s < 8; ++s) Board()[c][m][s] = kMonthSkills[s];
    }
    for (int32_t s = 0; s < 8; ++s) Board()[c][12][s] = 0;
  }
  InstallBoardSkillTable(&Board());
  for (int32_t slot = 0; slot < GameStateRecord::kPartySlotCount; ++slot) {
    GameState.PartySlots[slot] = slot <= kReserveSlot ? slot : -1;
  }
  for (int32_t c = 0; c <= kReserveSlot; ++c) {
    GameState.Characters[c].InitFromBase(c);
    GameState.Joined[c] = 1;
  }
  for (int32_t slot = 0; slot <= kReserveSlot; ++slot) SetMember(slot, 10);
  for (ItemBagEntry& entry : GameState.ItemBag) entry = ItemBagEntry{};
  std::fill(std::begin(GameState.ItemStock), std::end(GameState.ItemStock), 0);
}

inline void TearDownWorld() {
  ResetMenusForTest();
  ResetInput();
  ForgetMemberPanels();
  InstallBoardSkillTable(nullptr);
  SetTextureLoaderMode(TextureLoaderMode::Threads);
  InitPointerCursor();
  GameState = {};
}

// One frame of the chain with a logical key pressed (-1 none).
inline void Frame(int key = -1) {
  UpdateMenusWithKey(key);
}
inline void Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

// Puts one gem into the first free row of a member's item list.
inline void GiveMemberGem(int32_t slot, int32_t item) {
  CPlayerData& member = InSlot(slot);
  for (int32_t row = 0; row < member.ListSize; ++row) {
    if (member.Items[row].Item == ItemId::None) {
      member.Items[row] = ItemEntry{item, 0};
      return;
    }
  }
  ADD_FAILURE() << "no free row";
}
inline void GiveBagGem(int32_t item) {
  for (ItemBagEntry& entry : GameState.ItemBag) {
    if (entry.Item == ItemId::None) {
      entry.Item = item;
      entry.Count = 0;
      return;
    }
  }
}
inline int32_t MemberGems(int32_t slot, int32_t item) {
  int32_t n = 0;
  const CPlayerData& member = InSlot(slot);
  for (int32_t row = 0; row < member.ListSize; ++row) n += member.Items[row].Item == item;
  return n;
}
inline int32_t BagGems(int32_t item) {
  int32_t n = 0;
  for (const ItemBagEntry& entry : GameState.ItemBag) n += entry.Item == item;
  return n;
}

// The five item-icon sheets of the fake sources, all one placeholder
// picture written at `path` (a drawing test's own name).
inline void LoadIconSheets(const std::string& path) {
  FakeRecordSources().Reset();
  ASSERT_TRUE(datagen::WriteBmpFile(
      path, datagen::EncodeBmp24(datagen::PlaceholderPicture(256, 256, 0xFF204060, 0xFFFFFFFF))));
  for (int32_t i = 0; i < 5; ++i) {
    LoadTextureAsync(FakeRecordSources().ItemIconSheet(i), path.c_str(), datagen::kColourKey);
  }
}
inline void ReleaseIconSheets() {
  for (int32_t i = 0; i < 5; ++i) FakeRecordSources().ItemIconSheet(i).Release();
  FakeRecordSources().Reset();
}

}  // namespace board_world
