#pragma once
// UseItem: a use item applied outside battle. Herbs heal a member's LP or one
// SP pool; a birthstone opens the board, the diary item the diary, the
// storehouse item the storehouse. A rechargeable item spends a charge.
//
// The item is row `row` of the list of the member in party slot `user_slot`,
// or, with user_slot kFromBag, entry `row` of GameState.ItemBag. With no
// target yet (kNoTarget) an item that needs one opens the member choice
// (CUIMenuSelectCharacter) over `caller`, which calls again with the target.
// True when the caller should close: the item is spent. A menu the item
// opened holds the input until it closes, so then the answer is false and the
// caller closes when it gets the input back.

#include <cstdint>

class CMenuData;

inline constexpr int32_t kFromBag = -1;
inline constexpr int32_t kNoTarget = -1;
// The ability that makes herbs heal half as much again.
inline constexpr int32_t kBotanyAbility = 271;

bool UseItem(int32_t user_slot, int32_t target_slot, int32_t row, CMenuData* caller);
