#pragma once
// A new game's state for the item menus' tests: the first four characters
// in the active party, no reserve, an empty storehouse and bag; frames of
// the menu chain with one logical key pressed.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "database/item_data.h"
#include "game/game_state.h"
#include "platform/input.h"
#include "platform/texture_cache.h"
#include "support/menu_recorder.h"
#include "ui/chara_data_windows.h"
#include "ui/menu_service.h"
#include "ui/pointer_cursor.h"

class ItemMenuState : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMenusForTest();
    ResetInput();
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    GameState = {};
    NewGame(GameState);
    for (int32_t slot = 4; slot < GameStateRecord::kPartySlotCount; ++slot) GameState.PartySlots[slot] = -1;
    std::fill(std::begin(GameState.ItemStock), std::end(GameState.ItemStock), 0);
    for (ItemBagEntry& entry : GameState.ItemBag) entry = ItemBagEntry{};
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    ForgetMemberPanels();
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    InitPointerCursor();
    GameState = {};
  }

  // One frame of the chain with a logical key pressed (-1 none).
  static void Frame(int key = -1) {
    UpdateMenusWithKey(key);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static CPlayerData& InSlot(int32_t slot) { return GameState.Characters[GameState.PartySlots[slot]]; }
  static int32_t FirstUseRow(const CPlayerData& member) { return member.AccessorySlots + 4; }
  // The item ids of the member's rows.
  static std::vector<int32_t> Rows(const CPlayerData& member) {
    std::vector<int32_t> items;
    for (int32_t row = 0; row < member.ListSize; ++row) items.push_back(member.Items[row].Item);
    return items;
  }
  template <class Menu>
  static Menu* Top() {
    CMenuData* menu = MenuRoot;
    while (menu->Child != nullptr) menu = menu->Child;
    return dynamic_cast<Menu*>(menu);
  }
};

// Items the tests use, by their names in the item table.
namespace test_items {
inline constexpr int32_t kHerb = 256;         // 薬草: 30 LP, three charges, needs a target
inline constexpr int32_t kBlueSkillHerb = 264;  // 青のスキル草: 10 SP of pool 0
inline constexpr int32_t kGreenSkillHerb = 265;  // 緑のスキル草: 8 SP of pool 1
inline constexpr int32_t kGunpowderHerb = 268;  // 火薬草: battle only
inline constexpr int32_t kMemoryLeaf = 284;   // メモリーフ: opens the diary, five charges
inline constexpr int32_t kStorehouseItem = 285;
inline constexpr int32_t kGarnet = 288;       // ガーネット: a stackable birthstone
inline constexpr int32_t kAmethyst = 289;
inline constexpr int32_t kFirstKey = 313;
}  // namespace test_items
