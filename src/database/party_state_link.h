#pragma once
// What the party member records read from and hand to the game state: the
// chapter in progress (a character's display name) and the storehouse that
// takes the items a member's list pushes out. One narrow interface, so that
// the database does not depend on the shell; the shell installs its own with
// InstallPartyStateLink once GameState exists.
//
// Until then PartyStateLinkStandIn (a STAND-IN) keeps a month and a
// storehouse of its own with GameState's storehouse rule (at most 99 of an
// item) and remembers every hand-over, which tests read.

#include <cstdint>
#include <vector>

class CPlayerData;

class PartyStateLink {
 public:
  virtual ~PartyStateLink() = default;

  // GameState::CurrentMonth, the chapter row 0-18.
  virtual int32_t CurrentMonth() = 0;
  // GameState's AddItem: the storehouse takes the item.
  virtual void AddItem(int32_t item, int32_t count) = 0;
  // ReturnItemFromCharacter: an item pushed out of `member`'s list goes to
  // the storehouse only when `member` is one of the fifteen party records.
  virtual void ReturnItemFromCharacter(const CPlayerData& member, int32_t item,
                                       int32_t count) = 0;
};

PartyStateLink& GetPartyStateLink();
// Null puts the stand-in back.
void InstallPartyStateLink(PartyStateLink* link);

class PartyStateLinkStandIn final : public PartyStateLink {
 public:
  struct HandOver {
    int32_t Item;
    int32_t Count;
    bool Returned;  // through ReturnItemFromCharacter
    const CPlayerData* Member;
    bool operator==(const HandOver&) const = default;
  };

  int32_t CurrentMonth() override { return Month; }
  void AddItem(int32_t item, int32_t count) override;
  // Every return is recorded; the stand-in counts every record as a party one.
  void ReturnItemFromCharacter(const CPlayerData& member, int32_t item, int32_t count) override;

  void Reset();

  int32_t Month = 0;
  int32_t Stock[416] = {};
  std::vector<HandOver> HandOvers;
};

PartyStateLinkStandIn& StandInPartyStateLink();
