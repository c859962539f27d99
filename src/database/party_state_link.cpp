#include "database/party_state_link.h"

#include <algorithm>

#include "database/item_data.h"

namespace {
PartyStateLink* g_link = nullptr;
}

PartyStateLink& GetPartyStateLink() {
  return g_link != nullptr ? *g_link : StandInPartyStateLink();
}

void InstallPartyStateLink(PartyStateLink* link) { g_link = link; }

PartyStateLinkStandIn& StandInPartyStateLink() {
  static PartyStateLinkStandIn stand_in;
  return stand_in;
}

void PartyStateLinkStandIn::AddItem(int32_t item, int32_t count) {
  HandOvers.push_back({item, count, false, nullptr});
  // GameState's storehouse rule, without the money bags: produce never
  // enters, stackable items add their count (at least 1), others one unit.
  if (item < 0 || item >= ItemId::None || ItemId::IsProduce(item)) return;
  const CItemData* record = ItemTable[item];
  const bool stackable = !ItemId::IsEquipment(item) && !ItemId::IsSeed(item) &&
                         record != nullptr && (record->Flags & ItemFlags::Stackable) != 0;
  Stock[item] = std::min(Stock[item] + (stackable ? std::max(count, 1) : 1), 99);
}

void PartyStateLinkStandIn::ReturnItemFromCharacter(const CPlayerData& member, int32_t item,
                                                    int32_t count) {
  AddItem(item, count);
  HandOvers.back().Returned = true;
  HandOvers.back().Member = &member;
}

void PartyStateLinkStandIn::Reset() {
  Month = 0;
  std::fill(std::begin(Stock), std::end(Stock), 0);
  HandOvers.clear();
}
