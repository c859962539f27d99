/*
 * Frees the messages linked behind a head node, which itself stays.
 */
#include "battle/battle_message.h"

void DeleteMessageList(CBattleMessage* head) {
  CBattleMessage* node = head->Next;
  head->Next = nullptr;
  while (node != nullptr) {
    CBattleMessage* next = node->Next;
    delete node;
    node = next;
  }
}
