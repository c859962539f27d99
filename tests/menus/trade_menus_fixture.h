#pragma once
// What the trade menus' tests share: a new game with the menus and keys
// reset and the textures loaded at once, and one frame of the menu chain
// with a logical key pressed.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/game_state.h"
#include "platform/input.h"
#include "platform/texture_cache.h"
#include "support/menu_recorder.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/pointer_cursor.h"

// A new game with `money`, no menu open, no key down.
inline void ResetTradeState(int32_t money) {
  ResetMenusForTest();
  ResetInput();
  GameState = {};
  NewGame(GameState);
  GameState.Money = money;
}

// One frame of the chain with a logical key pressed (-1 none).
inline void Frame(int key = -1) {
  UpdateMenusWithKey(key);
}

// The ItemIds of a list's rows.
inline std::vector<int32_t> RowIds(const CListWindow& list) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < list.Count; ++i) ids.push_back(list.Rows[i]->Value);
  return ids;
}

class TradeMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { SetTextureLoaderMode(TextureLoaderMode::Synchronous); }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    InitPointerCursor();
    GameState = {};
  }
};
