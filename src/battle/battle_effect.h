#pragma once
// Battle effects: objects on one of the battle's two singly linked effect
// lists (drawn over and under the characters), each made by
// CreateBattleEffect from an EffectType and four arguments. The head of a
// list is itself an effect that is never updated or drawn.

#include <cstdint>

class CBattleEffect {
 public:
  CBattleEffect() = default;
  virtual ~CBattleEffect();
  CBattleEffect(const CBattleEffect&) = delete;
  CBattleEffect& operator=(const CBattleEffect&) = delete;

  // False when the effect is to be unlinked and deleted.
  virtual bool Update();
  virtual void Draw();

  CBattleEffect* Next = nullptr;
  int32_t Type = 0;
  int32_t X = 0, Y = 0;
  int32_t Args[4] = {};
};

// STAND-IN for the effect classes and their factory: until they exist the
// factory links a plain effect that keeps its type, place and arguments,
// lives on and draws nothing, so that callers and tests see what was made.
// Links the new effect at the front of the list after `head`; returns it.
CBattleEffect* CreateBattleEffect(CBattleEffect* head, int32_t type, int32_t x, int32_t y,
                                  int32_t a, int32_t b, int32_t c, int32_t d);
// Deletes every effect after the head.
void DeleteEffectList(CBattleEffect* head);
int32_t CountEffects(const CBattleEffect* head);
