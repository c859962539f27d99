#include "battle/battle_effect.h"
#include "battle/battle_menu.h"
#include "battle/battle_message.h"

namespace {
// Deletes every node after the head of a singly linked list.
template <typename Node>
void DeleteAfterHead(Node* head) {
  Node* node = head->Next;
  head->Next = nullptr;
  while (node != nullptr) {
    Node* next = node->Next;
    delete node;
    node = next;
  }
}
}  // namespace

CBattleEffect::~CBattleEffect() = default;
bool CBattleEffect::Update() { return true; }
void CBattleEffect::Draw() {}

CBattleEffect* CreateBattleEffect(CBattleEffect* head, int32_t type, int32_t x, int32_t y,
                                  int32_t a, int32_t b, int32_t c, int32_t d) {
  auto* effect = new CBattleEffect;
  effect->Type = type;
  effect->X = x;
  effect->Y = y;
  effect->Args[0] = a;
  effect->Args[1] = b;
  effect->Args[2] = c;
  effect->Args[3] = d;
  effect->Next = head->Next;
  head->Next = effect;
  return effect;
}

void DeleteEffectList(CBattleEffect* head) { DeleteAfterHead(head); }

int32_t CountEffects(const CBattleEffect* head) {
  int32_t count = 0;
  for (const CBattleEffect* e = head->Next; e != nullptr; e = e->Next) ++count;
  return count;
}

void DeleteMessageList(CBattleMessage* head) { DeleteAfterHead(head); }

CBattleMenu::~CBattleMenu() = default;
void CBattleMenu::Draw() {}
