#pragma once
// What the party member records read from and hand to the game state: the
// chapter in progress (a character's display name) and the storehouse that
// takes the items a member's list pushes out. One narrow interface, so that
// the database does not depend on the shell; the shell installs its own with
// InstallPartyStateLink at start-up.

#include <cstdint>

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

// The link in use; using it before one is installed stops the program with a
// message.
PartyStateLink& GetPartyStateLink();
// Null takes it away again.
void InstallPartyStateLink(PartyStateLink* link);
