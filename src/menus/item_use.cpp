/*
 * Applies one use item outside battle and answers whether the calling menu should close. The item
 * is found and checked first, then its target, then the effect is applied, and the charge is taken
 * last, so an early refusal costs nothing. When a target is still missing, control passes to a new
 * menu, and the work is done on a later call that names the slot.
 */
#include "menus/item_use.h"

#include <algorithm>

#include "database/item_data.h"
#include "game/game_state.h"
#include "game/party_helpers.h"
#include "game/sound_helpers.h"
#include "ui/menu_service.h"

namespace {

// Drops the top four bits of the flags before the switch, so each effect value below has to fit in
// 28 bits.
constexpr uint32_t kEffectWordMask = 0x0FFFFFFF;
constexpr uint32_t kHealLP = 0xF000001;
constexpr uint32_t kRestoreSP = 0xF000002;
constexpr uint32_t kBirthstone = 0x8A00064;
constexpr uint32_t kDiary = 0x9000020;
constexpr uint32_t kStorehouse = 0x9000021;
constexpr int32_t kHealSound = 21;

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < GameStateRecord::kPartySlotCount; }

// Where the item lives: a row of a member's list or an entry of the bag.
ItemEntry* Source(int32_t user_slot, int32_t row) {
  if (user_slot == kFromBag) {
    if (row < 0 || row >= GameStateRecord::kBagSize) return nullptr;
    // The cast relies on both entry types having the same layout; this checks only their size, so
    // their fields must be kept in step by hand.
    static_assert(sizeof(ItemBagEntry) == sizeof(ItemEntry));
    return reinterpret_cast<ItemEntry*>(&GameState.ItemBag[row]);
  }
  if (!ValidSlot(user_slot)) return nullptr;
  const int32_t character = GameState.PartySlots[user_slot];
  if (character < 0 || character >= GameStateRecord::kCharacterCount) return nullptr;
  CPlayerData& member = GameState.Characters[character];
  // A row past the member's own list length is refused even where the array has room for it.
  if (row < 0 || row >= std::min(member.ListSize, CPlayerData::kItemRows)) return nullptr;
  return &member.Items[row];
}

CPlayerData* Target(int32_t target_slot) {
  if (!ValidSlot(target_slot)) return nullptr;
  const int32_t character = GameState.PartySlots[target_slot];
  if (character < 0 || character >= GameStateRecord::kCharacterCount) return nullptr;
  return &GameState.Characters[character];
}

int32_t HealAmount(int32_t value) {
  // Half as much again, with a half rounded up: 5 gives 16 / 2 = 8, and 4 gives 13 / 2 = 6.
  return HasPartyAbility(GameState, kBotanyAbility, false) ? (value * 3 + 1) / 2 : value;
}

}  // namespace

bool UseItem(int32_t user_slot, int32_t target_slot, int32_t row, CMenuData* caller) {
  ItemEntry* entry = Source(user_slot, row);
  const ItemEntry item = entry != nullptr ? *entry : ItemEntry{};
  if (!ItemId::IsUseItem(item.Item)) return false;
  // The table starts at FirstProduce, so the IsUseItem test above must come before this index is
  // formed.
  const CUseItemData& record = UseItemTable[item.Item - ItemId::FirstProduce];
  const bool rechargeable = (record.Flags & ItemFlags::Charges) != 0;
  if (rechargeable && item.Count <= 0) {
    PlaySE(4);
    return false;
  }
  CPlayerData* target = nullptr;
  if ((record.Flags & ItemFlags::NeedsTarget) != 0) {
    if (target_slot == kNoTarget) {
      // Slot and row share one number: slot 2, row 5 gives 517. As kFromBag is -1, the bag follows
      // the same rule, and entry 3 gives -253.
      const int32_t parameter = user_slot == kFromBag ? row - 256 : row + user_slot * 256;
      OpenMenu(MenuType::UIMenuSelectCharacter, caller, parameter);
      return false;
    }
    target = Target(target_slot);
    if (target == nullptr) return false;
  }

  bool opened_menu = false;
  switch (record.Flags & kEffectWordMask) {
    case kHealLP:
      if (target == nullptr) return false;
      // Damage counts upward from zero, so healing subtracts; with 10 damage, healing 15 stops at
      // 0.
      target->Damage = std::max(target->Damage - HealAmount(record.EffectValue), 0);
      PlaySE(kHealSound);
      break;
    case kRestoreSP: {
      const int32_t pool = record.EffectParam;
      // The pool number indexes SPUsed, so it is checked before anything is written or spent.
      if (target == nullptr || pool < 0 || pool >= CCharacterData::kPoolCount) return false;
      target->SPUsed[pool] = std::max(target->SPUsed[pool] - HealAmount(record.EffectValue), 0);
      PlaySE(kHealSound);
      break;
    }
    case kBirthstone:
      OpenMenu(MenuType::BirthStoneMenu, caller, 0);
      opened_menu = true;
      break;
    case kDiary:
      OpenMenu(MenuType::DiaryMenu, caller, 0);
      opened_menu = true;
      break;
    case kStorehouse:
      OpenMenu(MenuType::ClosetMenu, caller, 0);
      opened_menu = true;
      break;
    default:
      // An unknown effect leaves before the charge step, so the item is kept.
      return false;
  }

  bool spent = false;
  if (user_slot == kFromBag) {
    // ConsumeItemCharge answering false is what marks the item as spent; a bag item without
    // charges counts as spent without that call.
    spent = !rechargeable || !ConsumeItemCharge(*entry);
  } else if (rechargeable && ItemId::IsProduce(item.Item)) {
    spent = !ConsumeItemCharge(*entry);
  }
  // Closing the caller under the menu just opened would leave two menus
  // reading the keys (the opened one and the caller's parent); the caller
  // closes when that menu gives the input back.
  return spent && !opened_menu;
}
