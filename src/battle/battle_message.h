#pragma once
// Battle pop-up messages: a singly linked list whose head is a message that
// is never shown.

#include <cstdint>

class CBattleMessage {
 public:
  CBattleMessage() = default;
  virtual ~CBattleMessage();
  CBattleMessage(const CBattleMessage&) = delete;
  CBattleMessage& operator=(const CBattleMessage&) = delete;

  CBattleMessage* Next = nullptr;
};

// Deletes every message after the head.
void DeleteMessageList(CBattleMessage* head);
