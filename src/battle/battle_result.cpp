/*
 * Works out what a won battle pays and counts it into the records while the result screen is
 * shown. Open computes the gains per member and the money, and pays the reserve its share at once.
 * Update then moves the rest over from frame 120 to 179, or in one go after a key press, and a
 * later press ends the battle. Draw reads the same fields that Update changes, so the figures run
 * on screen without a copy.
 */
#include "battle/battle_result.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/battle_character.h"
#include "battle/battle_scene.h"
#include "database/skill_data.h"
#include "game/database_links.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "game/sound_helpers.h"
#include "platform/input.h"

namespace {

constexpr int32_t kSkillSouvenirStories = 314;  // the reserve share
constexpr int32_t kLevelUpSound = 21;
// The bars in Draw divide by a literal 1000, so a change here must reach them too.
constexpr int32_t kExpPerLevel = 1000;

int32_t LevelOf(const CBattleCharacter& c) { return c.Data != nullptr ? c.Data->Level : 0; }

// The lower bound turns a gain of 0 into 1, so whoever must get nothing has to be zeroed after
// this call.
double WithBonus(double exp, int32_t bonus) {
  return std::clamp(exp * (1.0 + bonus / 100.0), 1.0, 9999.0);
}

bool FirstFrame(int32_t key) { return GameSystem.VirtualKeyCounters[key] == 1; }

// The sum is made in 64 bits and then clamped: 2147483000 plus 1000 gives 2147483647 instead of
// wrapping to a negative amount.
int32_t SaturatedAdd(int32_t a, int64_t b) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT32_MIN, CResultExp::kMoneyLimit));
}

}  // namespace

double SumExpReward(int32_t level) {
  double sum = 0;
  for (CEnemyCharacter& e : BattleScene.EnemyPool) {
    if (!e.Present) continue;
    sum += ComputeExpReward(false, std::trunc(e.Enemy.Exp), LevelOf(e), level);
  }
  return sum;
}

// Level 5 with Money 30 gives (5 + 10) * 30 / 10 = 45; a bonus of 20 percent makes it 120 * 45 /
// 100 = 54. Fractions are dropped per enemy and again after the bonus.
int32_t ComputeMoneyReward(int32_t bonus_percent) {
  int64_t money = 0;
  for (CEnemyCharacter& e : BattleScene.EnemyPool) {
    if (!e.Present) continue;
    money += (static_cast<int64_t>(LevelOf(e)) + 10) * e.Enemy.Money / 10;
  }
  money = (static_cast<int64_t>(bonus_percent) + 100) * money / 100;
  return static_cast<int32_t>(std::clamp<int64_t>(money, 0, CResultExp::kMoneyLimit));
}

CResultExp::CResultExp() {
  MemberWindow.Visible = false;
  MoneyWindow.Visible = false;
  PromptWindow.Visible = false;
}

void CResultExp::Open(int32_t) {
  MemberWindow.Open(20, 20, 300, 420);
  MoneyWindow.Open(320, 360, 300, 80);
  FrameCount = 0;
  int32_t exp_bonus = 0, money_bonus = 0;
  bool reserve_share = false;
  for (int32_t i = 0; i < kPartyCount; ++i) {
    CPlayerCharacter& c = BattleScene.PartyPool[i];
    ExpGain[i] = 0;
    if (!c.Present) continue;
    ExpGain[i] = SumExpReward(LevelOf(c));
    if (c.Data == nullptr) continue;
    // The highest bonus in the party counts, not the sum: members with 10 and 30 give 30. It
    // applies to all, so a second loop adds it once everyone has been read.
    exp_bonus = std::max(exp_bonus, c.Data->GetAbilityBonus(AbilityKind::ExpGain, true));
    money_bonus = std::max(money_bonus, c.Data->GetAbilityBonus(AbilityKind::MoneyGain, true));
    if (HasPassiveSkill(&c, kSkillSouvenirStories)) reserve_share = true;
  }
  if (reserve_share) {
    for (int32_t slot = kPartyCount; slot < GameStateRecord::kPartySlotCount; ++slot) {
      const int32_t id = GameState.PartySlots[slot];
      if (id < 0 || id >= GameStateRecord::kCharacterCount) continue;
      CPlayerData& record = GameState.Characters[id];
      const double v = WithBonus(1.0 + SumExpReward(record.Level), exp_bonus);
      double scratch = 0;
      // The reserve gets two thirds, reckoned from its own level: a raw sum of 89 without bonus
      // gives 90 and so 60. scratch fills the place of the ExpGain entry that Update passes.
      record.AddExp(v * 2 / 3, scratch);
    }
  }
  MoneyGain = ComputeMoneyReward(money_bonus);
  for (int32_t i = 0; i < kPartyCount; ++i) {
    // Draw cuts the fraction off, so the added 0.4999 rounds the shown figure: 12.6 appears as 13,
    // 12.3 as 12.
    ExpGain[i] = WithBonus(ExpGain[i], exp_bonus) + 0.4999;
    if (LevelOf(BattleScene.PartyPool[i]) >= CPlayerData::kMaxLevel) ExpGain[i] = 0;
    LevelUpTimer[i] = 0;
  }
}

bool CResultExp::Update() {
  FrameCount += 1;
  const bool focus = CBattleMenu::Update();
  MemberWindow.Update();
  MoneyWindow.Update();
  PromptWindow.Update();
  if (!focus) return false;
  if (FirstFrame(KeyDecide) || FirstFrame(KeyMenu) || FirstFrame(KeyCancel)) {
    // Either way the count below still runs: a press on its last frame
    // must not drop what is left of the gains.
    if (FrameCount >= kCountEnd - 1) {
      EndBattle(false);
      Close();
    } else {
      // A press on frame 130 makes n below 1, which pays all remaining money in this frame; the
      // next press then ends the battle.
      FrameCount = kCountEnd - 1;  // the count below finishes in this frame
    }
  }
  for (int32_t& t : LevelUpTimer)
    if (t > 0) t -= 1;
  if (FrameCount >= kCountStart && FrameCount < kCountEnd) {
    // n runs from 60 down to 1, and dividing what is left by it loses no remainder: 100 money goes
    // over as 20 steps of 1 and 40 of 2.
    const int32_t n = kCountEnd - FrameCount;
    for (int32_t i = 0; i < kPartyCount; ++i) {
      CPlayerCharacter& c = BattleScene.PartyPool[i];
      if (!c.Present || c.Member == nullptr) continue;
      if (c.Member->AddExp(ExpGain[i] / n, ExpGain[i])) {
        LevelUpTimer[i] = kLevelUpFrames;
        PlaySE(kLevelUpSound);
      }
    }
    const int32_t step = MoneyGain / n;
    GameState.Money = SaturatedAdd(GameState.Money, step);
    MoneyGain -= step;
  }
  if (FrameCount == kCountEnd) PromptWindow.Open(430, 430, 200, 32);
  return true;
}

void CResultExp::Draw() {
  char text[32];
  MemberWindow.Draw(BaseColour());
  if (MemberWindow.OpenState == CPlaneWindow::kOpenedState) {
    for (int32_t i = 0; i < kPartyCount; ++i) {
      CPlayerCharacter& c = BattleScene.PartyPool[i];
      if (!c.Present) continue;
      const int32_t b = 25 + 100 * i;
      c.DrawAt(0, b - 15, 0xFFFFFFFF, 1);
      DrawWindowText(&MemberWindow, c.GetName(), 0, 80, b - 25, 0, 0);
      DrawWindowText(&MemberWindow, "Lv.", 0, 50, b - 25, 0, 2);
      std::snprintf(text, sizeof text, "%d", LevelOf(c));
      DrawWindowText(&MemberWindow, text, 0, 10, b - 25, 0, 2);
      const int32_t s = c.Data != nullptr ? static_cast<int32_t>(c.Data->Exp) : 0;
      DrawWindowText(&MemberWindow, "次のレベルまで", 0, 80, b, 0, 0);
      std::snprintf(text, sizeof text, "%d", kExpPerLevel - s);
      DrawWindowText(&MemberWindow, text, 0, 10, b, 0, 2);
      const int32_t gain = static_cast<int32_t>(ExpGain[i]);
      DrawWindowText(&MemberWindow, "獲得経験値", 0, 80, b + 20, 0, 0);
      std::snprintf(text, sizeof text, "%d", gain);
      DrawWindowText(&MemberWindow, text, 0, 10, b + 20, 0, 2);
      FillWindowRect(&MemberWindow, 79, b + 44, 192, 6, 0xFF000000);
      FillWindowRect(&MemberWindow, 80, b + 45, 190, 4, 0xFF606060);
      FillWindowRect(&MemberWindow, 80, b + 45, std::min(gain + s, kExpPerLevel) * 190 / 1000, 4,
                     0xFFFFFF00);
      // Drawn after the yellow bar, which it covers up to the present experience; the yellow still
      // visible is the gain to come. With 400 held and 300 to gain, yellow is 133 wide and green
      // 76.
      FillWindowRect(&MemberWindow, 80, b + 45, s * 190 / 1000, 4, 0xFF00FF80);
      const int32_t t = LevelUpTimer[i];
      if (t > 0) {
        int32_t y = b + 15;
        // A 32-pixel hop during the mark's first 10 frames.
        if (t > 50) y -= static_cast<int32_t>(-32 * std::sin((50 - t) * 0.3141592));
        DrawWindowSpriteClipped(&MemberWindow, SystemSheet, 0, 0, 112, 64, 32, 200, y,
                                0xFFFFFFFF);
      }
    }
  }
  MoneyWindow.Draw(0xFFFFFFFF);
  DrawWindowText(&MoneyWindow, "獲得金額：", 0, 0, 0, 0, 0);
  std::snprintf(text, sizeof text, "%d M", MoneyGain);
  DrawWindowText(&MoneyWindow, text, 0, 10, 0, 0, 2);
  DrawWindowText(&MoneyWindow, "所持金：", 0, 0, 30, 0, 0);
  std::snprintf(text, sizeof text, "%d M", GameState.Money);
  DrawWindowText(&MoneyWindow, text, 0, 10, 30, 0, 2);
  PromptWindow.Draw(0xFFFFFFFF);
  DrawWindowText(&PromptWindow, "ボタンを押してください。", 0, 0, -8, 0, 0);
}

void CResultExp::Close() {
  for (CPlaneWindow* w : {&MemberWindow, &MoneyWindow, &PromptWindow}) {
    w->Visible = false;
    w->OpenState = 0;
  }
  CBattleMenu::Close();
}
