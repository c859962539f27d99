#pragma once
// Test seam: an observer that a test installs sees every call of the
// battle's rules with its arguments and every effect made or steered, in
// order, so that a script's trace shows what it asked for. Null in the game,
// where each hook costs one pointer test.

#include <cstdint>
#include <initializer_list>

class CBattleEffect;
struct TargetList;

class BattleObserver {
 public:
  virtual ~BattleObserver() = default;
  // A rule called with its arguments in declaration order; `targets` for
  // the rules that take a target list.
  virtual void RuleCalled(const char* rule, std::initializer_list<int32_t> args,
                          const TargetList* targets) = 0;
  // CreateBattleEffect's arguments, once the effect has run its Init.
  virtual void EffectMade(const CBattleEffect* effect, int32_t type, int32_t x, int32_t y,
                          int32_t c, int32_t d, int32_t blend, uint32_t colour) = 0;
  // A SetParamI ("I") or SetParamF ("F") call on an effect.
  virtual void EffectSteered(const CBattleEffect* effect, char call, double a, double b) = 0;
};

inline BattleObserver* InstalledBattleObserver = nullptr;

inline void NoteRuleCall(const char* rule, std::initializer_list<int32_t> args,
                         const TargetList* targets = nullptr) {
  if (InstalledBattleObserver != nullptr) InstalledBattleObserver->RuleCalled(rule, args, targets);
}
inline void NoteEffectSteered(const CBattleEffect* effect, char call, double a, double b) {
  if (InstalledBattleObserver != nullptr) InstalledBattleObserver->EffectSteered(effect, call, a, b);
}
