#pragma once
// The victory result screen: each party member's experience, the gain counted
// into the records over one second (levels gained on the way are marked),
// the money, and a key to end the battle.

#include <cstdint>

#include "battle/battle_menus.h"
#include "ui/plane_window.h"

class CResultExp : public CBattleMenu {
 public:
  // Frames of showing the totals, the count's last frame, the prompt's.
  static constexpr int32_t kCountStart = 120, kCountEnd = 180;
  static constexpr int32_t kLevelUpFrames = 60;
  static constexpr int32_t kMoneyLimit = 2147483647;

  CResultExp();
  void Open(int32_t param) override;
  bool Update() override;
  void Draw() override;
  void Close() override;

  CPlaneWindow MemberWindow;
  CPlaneWindow MoneyWindow;
  CPlaneWindow PromptWindow;
  int32_t FrameCount = 0;
  double ExpGain[4] = {};
  int32_t MoneyGain = 0;
  int32_t LevelUpTimer[4] = {};
};

// The money the present enemies give, with the party's bonus in percent;
// at most kMoneyLimit.
int32_t ComputeMoneyReward(int32_t bonus_percent);
// Experience the present enemies give a member of `level`, before bonuses.
double SumExpReward(int32_t level);
