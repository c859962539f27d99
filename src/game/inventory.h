#pragma once
// Items in their four places of the game state: the members' item lists, the
// outing's ItemBag, the village storehouse (ItemStock, at most 99 each) and
// the market (MarketStock). A stackable entry (use items 257-383 whose record
// says so) holds many units and counts as at least one; any other entry is
// one unit. ItemIds outside 0-415 are no item and are never stored.

#include <cstdint>

#include "game/game_state.h"

inline constexpr int32_t kStorehouseCap = 99;

// Units of the item held by the characters in party slots and in the bag,
// and in the storehouse when mode + (1 while it is reachable) >= 2. With
// take, every counted unit is removed.
int32_t CountItem(GameStateRecord& state, int32_t item, bool take, int32_t mode);

// Removes one unit from the first place that holds it: the bag, then the
// storehouse (when reachable or asked), then the active members in slot order.
void RemoveItem(GameStateRecord& state, int32_t item, bool from_storehouse);

// Units RemoveItem(state, item, true) can take one by one: the bag, the
// storehouse and the active members. What is offered for payment counts
// this, so that nothing is bought with what a reserve member carries.
int32_t CountRemovableItem(const GameStateRecord& state, int32_t item);

// The way back for an item a member's list pushes out: into the storehouse,
// but only from one of the fifteen members of the state (a preview copy of a
// member hands nothing back).
void ReturnItemFromCharacter(GameStateRecord& state, const CPlayerData& member, int32_t item,
                             int32_t count);

// The first free bag entry gets the item (a plant with its full charges);
// its index, or -1 when the bag is full.
int32_t PutItemInBag(GameStateRecord& state, int32_t item);

// Every bag entry into the storehouse, or each as one unit back to the market.
void EmptyBag(GameStateRecord& state, bool to_storehouse);

// Into the storehouse: equipment and seeds one at a time, stackable use items
// by the count (at least 1), money bags to the money; plants never.
void AddItem(GameStateRecord& state, int32_t item, int32_t count);
void AddItemCount(GameStateRecord& state, int32_t item, int32_t n);

// Out of the storehouse: a stackable item's whole count unless single, else
// one; the units taken. ItemIds 416 and above give 1 and take nothing.
int32_t TakeItem(GameStateRecord& state, int32_t item, bool single);

// The farm's crop count of crop 0-31, raised by half with ability 320.
int32_t GetCropCount(const GameStateRecord& state, int32_t crop);

// Whether an item's entries hold many units.
bool IsStackableItem(int32_t item);
