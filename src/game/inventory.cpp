/*
 * Moves items between the members' lists, the outing's bag, the storehouse and the market, all of
 * them plain arrays in the GameStateRecord passed in. Counting and removing search by ItemId and
 * go through the helpers of party_members.h for a member's rows, while adding goes straight to
 * ItemStock. An emptied entry is reset to its default and left in place, so lists keep their holes
 * and the bag is filled at its first free entry. AddItem is the common way in: emptying the bag
 * and handing back a member's item both end there, and so share its rules for plants, money bags
 * and the cap.
 */
#include "game/inventory.h"

#include "database/item_data.h"
#include "game/party_helpers.h"
#include "game/party_members.h"

namespace {

constexpr int32_t kNoItem = ItemId::None;

// Guards each index into ItemStock and MarketStock; 416, which marks an empty entry, fails it as
// negative ids do.
bool Storable(int32_t item) { return item >= 0 && item < GameStateRecord::kItemCount; }

// A stackable entry holds its count, and at least one unit.
int32_t Units(int32_t item, int32_t count) {
  if (!IsStackableItem(item)) return 1;
  // A stackable entry with count 0 still stands for one unit, as PutItemInBag stores 0 for
  // anything that is not a plant.
  return count > 0 ? count : 1;
}

// Call after every addition. The surplus is lost: 98 in stock plus 5 gives 103, which becomes 99.
void CapStorehouse(GameStateRecord& state, int32_t item) {
  if (state.ItemStock[item] >= kStorehouseCap + 1) state.ItemStock[item] = kStorehouseCap;
}

}  // namespace

bool IsStackableItem(int32_t item) {
  // The game reads the flag only from the use-item records 257-383.
  if (item < ItemId::FirstProduce + 1 || item >= ItemId::FirstSeed) return false;
  return (ItemTable[item]->Flags & ItemFlags::Stackable) != 0;
}

int32_t CountItem(GameStateRecord& state, int32_t item, bool take, int32_t mode) {
  int32_t count = 0;
  for (int32_t slot = 0; slot < GameStateRecord::kPartySlotCount; ++slot) {
    const int32_t character = state.PartySlots[slot];
    ItemEntry* list = MemberItemList(state, character);
    // An empty party slot has no list to search.
    if (list == nullptr) continue;
    const int32_t rows = MemberItemRowCount(state, character);
    for (int32_t row = 0; row < rows; ++row) {
      if (list[row].Item != item) continue;
      count += Units(item, list[row].Count);
      if (take) {
        list[row] = ItemEntry{};
        UnequipMemberRow(state, character, row);
      }
    }
  }
  for (ItemBagEntry& entry : state.ItemBag) {
    if (entry.Item != item) continue;
    count += Units(item, entry.Count);
    if (take) entry = ItemBagEntry{};
  }
  // Mode 2 counts the storehouse in any case, mode 1 only while it is reachable, mode 0 never.
  // With take the stock is zeroed under the same condition, so what is removed matches what is
  // returned.
  if (Storable(item) && mode + (state.StorehouseReachable ? 1 : 0) >= 2) {
    count += state.ItemStock[item];
    if (take) state.ItemStock[item] = 0;
  }
  return count;
}

void RemoveItem(GameStateRecord& state, int32_t item, bool from_storehouse) {
  for (ItemBagEntry& entry : state.ItemBag) {
    if (entry.Item != item) continue;
    if (entry.Count > 1) {
      --entry.Count;
    } else {
      entry = ItemBagEntry{};
    }
    // One call takes one unit and stops at the first place that has it; nothing tells the caller
    // when no place did.
    return;
  }
  if ((state.StorehouseReachable || from_storehouse) && Storable(item) &&
      state.ItemStock[item] > 0) {
    --state.ItemStock[item];
    return;
  }
  // Only the four active slots are searched, unlike CountItem, which also takes from the reserve.
  for (int32_t slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    const int32_t character = state.PartySlots[slot];
    ItemEntry* list = MemberItemList(state, character);
    if (list == nullptr) continue;
    const int32_t rows = MemberItemRowCount(state, character);
    for (int32_t row = 0; row < rows; ++row) {
      if (list[row].Item != item) continue;
      if (IsStackableItem(item) && list[row].Count > 1) {
        --list[row].Count;
      } else {
        list[row] = ItemEntry{};
      }
      UnequipMemberRow(state, character, row);
      return;
    }
  }
}

int32_t CountRemovableItem(const GameStateRecord& state, int32_t item) {
  if (!Storable(item)) return 0;  // empty rows hold "no item"
  int32_t count = 0;
  for (const ItemBagEntry& entry : state.ItemBag) {
    if (entry.Item == item) count += Units(item, entry.Count);
  }
  // The storehouse counts even while unreachable, because the matching RemoveItem call passes
  // from_storehouse as true. Keep the places here in step with that function, or a price could be
  // accepted that cannot be collected.
  count += state.ItemStock[item];
  for (int32_t slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    const int32_t character = state.PartySlots[slot];
    const ItemEntry* list = MemberItemList(state, character);
    if (list == nullptr) continue;
    const int32_t rows = MemberItemRowCount(state, character);
    for (int32_t row = 0; row < rows; ++row) {
      if (list[row].Item == item) count += Units(item, list[row].Count);
    }
  }
  return count;
}

void ReturnItemFromCharacter(GameStateRecord& state, const CPlayerData& member, int32_t item,
                             int32_t count) {
  for (const CPlayerData& character : state.Characters) {
    // The address is compared, not the contents, so an identical copy of a member does not match.
    if (&character == &member) {
      AddItem(state, item, count);
      return;
    }
  }
}

int32_t PutItemInBag(GameStateRecord& state, int32_t item) {
  for (int32_t i = 0; i < GameStateRecord::kBagSize; ++i) {
    ItemBagEntry& entry = state.ItemBag[i];
    if (entry.Item != kNoItem) continue;
    entry.Item = item;
    entry.Count = 0;
    constexpr uint32_t kPlant = ItemFlags::UseItem | ItemFlags::Charges;
    // Both flags must be set, hence the comparison with the whole mask; an item with only one of
    // them keeps count 0.
    if (ItemId::IsUseItem(item) && (ItemTable[item]->Flags & kPlant) == kPlant) {
      entry.Count = UseItemTable[item - ItemId::FirstProduce].FullCount;
    }
    return i;
  }
  return -1;
}

void EmptyBag(GameStateRecord& state, bool to_storehouse) {
  for (ItemBagEntry& entry : state.ItemBag) {
    if (entry.Item == kNoItem) continue;
    if (to_storehouse) {
      // AddItem decides what becomes of the entry, so a money bag turns into money here; the entry
      // is cleared whatever the outcome.
      AddItem(state, entry.Item, entry.Count);
    } else if (Storable(entry.Item)) {
      // The count is ignored: a stack of 5 goes back to the market as 1.
      state.MarketStock[entry.Item] += 1;
    }
    entry = ItemBagEntry{};
  }
}

void AddItem(GameStateRecord& state, int32_t item, int32_t count) {
  if (!Storable(item) || ItemId::IsProduce(item)) return;  // plants never enter the storehouse
  if (ItemId::IsEquipment(item) || ItemId::IsSeed(item)) {
    state.ItemStock[item] += 1;
  } else if (IsStackableItem(item)) {
    state.ItemStock[item] += count > 0 ? count : 1;
  } else if (ItemTable[item]->Flags & ItemFlags::MoneyBag) {
    // A money bag is cashed at once and never reaches ItemStock; one without a positive price adds
    // nothing.
    if (ItemTable[item]->Price > 0) state.Money += ItemTable[item]->Price;
  } else {
    state.ItemStock[item] += 1;
  }
  CapStorehouse(state, item);
}

// Adds n units whatever the kind of item, so a money bag is stocked here rather than cashed as in
// AddItem.
void AddItemCount(GameStateRecord& state, int32_t item, int32_t n) {
  if (!Storable(item) || ItemId::IsProduce(item)) return;
  state.ItemStock[item] += n;
  CapStorehouse(state, item);
}

int32_t TakeItem(GameStateRecord& state, int32_t item, bool single) {
  // This must come before the stock is read, since 416 and above lie past the end of ItemStock.
  if (item >= kNoItem) return 1;
  if (item < 0 || state.ItemStock[item] <= 0) return 0;
  // With 7 of a stackable item in stock, this returns 7 and leaves 0; with single set it returns 1
  // and leaves 6.
  if (IsStackableItem(item) && !single) {
    const int32_t taken = state.ItemStock[item];
    state.ItemStock[item] = 0;
    return taken;
  }
  --state.ItemStock[item];
  return 1;
}

int32_t GetCropCount(const GameStateRecord& state, int32_t crop) {
  if (crop < 0 || crop >= GameStateRecord::kCropCount) return 0;
  const int32_t planted = state.FarmPlanted[crop];
  // Half as much again, rounded up: 5 planted gives (15 + 1) / 2 = 8, 1 gives 2, and 0 stays 0.
  // The true argument lets any joined character supply the ability, not just the active four.
  if (HasPartyAbility(state, 320, true)) return (3 * planted + 1) / 2;
  return planted;
}
