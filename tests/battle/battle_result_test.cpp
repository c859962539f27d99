// The victory result screen: the rewards, bonuses and limits, the frame tape
// of the count with a level gained, the key skip and the end of the battle.

#include "battle/battle_result.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/game_frame.h"
#include "grid_battle_fixture.h"
#include "platform/input.h"
#include "support/sound_effect_log.h"

namespace {

// Opens the result screen on two enemies with known level, Exp and money, then checks it through
// the values it exposes. Opening the screen computes the gains, so levels, abilities and enemies
// have to be set first. Frames are then stepped by hand. The tape test shows 119 frames of
// waiting, a count from frame 120 that pays the gains into the members and the money, and a prompt
// on frame 180. A key press can cut this short. The tests share global state, so the fixture
// resets what they change.
constexpr int32_t kExpPlus50 = 238, kExpPlus100 = 239, kMoneyPlus100 = 237;
constexpr int32_t kSouvenirStories = 314;

class ResultScreen : public GridBattleTest {
 protected:
  void SetUp() override {
    GridBattleTest::SetUp();
    for (int32_t i = 0; i < kPartyCount; ++i) Stand(i, 5 + i, 1);
    Enemy(4, 10, 50.0, 30);
    Enemy(5, 12, 70.0, 40);
    GameState.Money = 100;
    // The fade is global and outlives a test. Left active, it would break the later checks that no
    // battle end has begun.
    BattleOutFade = {};
    ClearKeys();
  }
  void TearDown() override {
    ClearKeys();
    // Some tests finish with the screen still open, so it is deleted here, before the base fixture
    // is torn down.
    BattleScene.BattleMenuRoot.DeleteChain();
    GridBattleTest::TearDown();
  }
  // A counter of 1 is a new press, 2 a key still held and 0 a key that is up. The tests set these
  // by hand between frames.
  static void ClearKeys() {
    for (auto& k : GameSystem.VirtualKeyCounters) k = 0;
  }
  static void Enemy(int32_t i, int32_t level, double exp, int32_t money) {
    // The cast needs an index from 4 up, where the enemies stand. The row follows from it: enemy 4
    // takes row 0, enemy 5 row 1.
    auto* e = static_cast<CEnemyCharacter*>(Stand(i, 2, i - 4));
    e->Enemy.Level = level;
    e->Enemy.Exp = exp;
    e->Enemy.Money = money;
  }
  static CPlayerData* Member(int32_t i) { return BattleScene.PartyPool[i].Member; }
  CResultExp* OpenScreen() {
    return static_cast<CResultExp*>(OpenSubmenu(&BattleScene.BattleMenuRoot, 6, 0));
  }
  static void Frame() { BattleScene.BattleMenuRoot.Update(); }
  // Shown, opening from its first state, standing where it is placed.
  static void ExpectPlaced(const CPlaneWindow& w, int32_t x, int32_t y, int32_t width,
                           int32_t height) {
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(w.X, x);
    EXPECT_EQ(w.Y, y);
    EXPECT_EQ(w.TargetX, x);
    EXPECT_EQ(w.TargetY, y);
    EXPECT_EQ(w.Width, width);
    EXPECT_EQ(w.Height, height);
  }
};

TEST_F(ResultScreen, RewardsBonusesAndLimits) {
  for (int32_t i = 0; i < kPartyCount; ++i) Member(i)->Level = 5 + i;
  Member(3)->Level = 60;
  CResultExp* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  for (int32_t i = 0; i < 3; ++i) {
    const double base = ComputeExpReward(false, 50, 10, 5 + i) + ComputeExpReward(false, 70, 12, 5 + i);
    // The 0.4999 is added after the clamp, so a gain runs from 1.4999 to 9999.4999.
    EXPECT_NEAR(screen->ExpGain[i], std::clamp(base, 1.0, 9999.0) + 0.4999, 1e-9) << i;
  }
  EXPECT_EQ(screen->ExpGain[3], 0.0);  // level 60 gains nothing
  // Each enemy pays (level + 10) * money / 10, here 60 + 88 = 148.
  EXPECT_EQ(screen->MoneyGain, (10 + 10) * 30 / 10 + (12 + 10) * 40 / 10);
  EXPECT_FALSE(screen->PromptWindow.Visible);
  ExpectPlaced(screen->MemberWindow, 20, 20, 300, 420);
  ExpectPlaced(screen->MoneyWindow, 320, 360, 300, 80);

  // The largest member's bonus counts, not the sum over members.
  screen->Close();
  GiveCharacterAbility(0, kExpPlus50);
  GiveCharacterAbility(1, kExpPlus100);
  GiveCharacterAbility(2, kMoneyPlus100);
  screen = OpenScreen();
  const double base0 = ComputeExpReward(false, 50, 10, 5) + ComputeExpReward(false, 70, 12, 5);
  // Member 1's +100 serves member 0 too and beats its own +50: the factor is 2, neither 1.5 nor
  // 2.5. It applies before the clamp.
  EXPECT_NEAR(screen->ExpGain[0], std::clamp(base0 * 2, 1.0, 9999.0) + 0.4999, 1e-9);
  EXPECT_EQ(screen->MoneyGain, 2 * (60 + 88));
}

TEST_F(ResultScreen, GainIsAtLeastOneAndAtMost9999AndMoneySaturates) {
  Member(0)->Level = 59;
  Enemy(4, 0, 0.0, 2000000000);
  Enemy(5, 60, 1e9, 2000000000);
  // With enemy 5 absent only enemy 4 pays: no Exp, which is raised to 1, and 10 * 2000000000 / 10
  // money. That product already exceeds 32 bits before the division.
  At(5)->Present = false;
  CResultExp* screen = OpenScreen();
  EXPECT_NEAR(screen->ExpGain[0], 1.4999, 1e-9);
  EXPECT_EQ(screen->MoneyGain, 2000000000);
  screen->Close();
  At(5)->Present = true;
  screen = OpenScreen();
  EXPECT_NEAR(screen->ExpGain[0], 9999.4999, 1e-9);
  EXPECT_EQ(screen->MoneyGain, CResultExp::kMoneyLimit);  // no 32-bit wrap
  // Only 5 more fit under the limit, so paying the whole gain has to stop there. The key press
  // makes the count pay in a single frame.
  GameState.Money = CResultExp::kMoneyLimit - 5;
  GameSystem.VirtualKeyCounters[KeyDecide] = 1;
  Frame();
  EXPECT_EQ(GameState.Money, CResultExp::kMoneyLimit);
}

TEST_F(ResultScreen, FrameTapeWithALevelUp) {
  Member(0)->Level = 5;
  Member(0)->Exp = 990;
  CResultExp* screen = OpenScreen();
  const double gain = screen->ExpGain[0];
  ASSERT_GT(gain, 60);  // enough to cross 1000 within the count
  const int32_t money = screen->MoneyGain;
  int32_t level_up_frame = -1;
  SoundEffectLog sounds;
  for (int32_t frame = 1; frame <= 180; ++frame) {
    Frame();
    // One level-up sound for each member whose mark starts this frame.
    std::vector<int> level_ups;
    // The timer stands at 60 only on the frame a member gains a level, so each level up is matched
    // with one sound 21.
    for (int32_t t : screen->LevelUpTimer)
      if (t == 60) level_ups.push_back(21);
    EXPECT_EQ(sounds.Take(), level_ups) << frame;
    ASSERT_EQ(screen->FrameCount, frame);
    if (frame < 120) {
      EXPECT_EQ(Member(0)->Level, 5) << frame;
      EXPECT_EQ(GameState.Money, 100) << frame;
    }
    if (level_up_frame < 0 && Member(0)->Level == 6) {
      level_up_frame = frame;
      EXPECT_EQ(screen->LevelUpTimer[0], 60);
    }
    EXPECT_EQ(screen->PromptWindow.Visible, frame >= 180) << frame;
  }
  ExpectPlaced(screen->PromptWindow, 430, 430, 200, 32);
  EXPECT_EQ(level_up_frame, 120);  // 990 + gain / 60 crosses at once
  // Set to 60 on frame 120, the mark has run down exactly by frame 180.
  EXPECT_EQ(screen->LevelUpTimer[0], 0);
  EXPECT_EQ(GameState.Money, 100 + money);
  EXPECT_EQ(screen->MoneyGain, 0);
  // The gain is paid out in fractions, so a tiny floating-point remainder is allowed.
  EXPECT_NEAR(screen->ExpGain[0], 0.0, 1e-6);
  EXPECT_FALSE(BattleOutFade.Active);
  GameSystem.VirtualKeyCounters[KeyCancel] = 1;
  Frame();
  EXPECT_TRUE(BattleOutFade.Active);
  EXPECT_FALSE(BattleOutFade.Escaped);
  EXPECT_EQ(screen->CloseFrames, 1);
  EXPECT_FALSE(screen->MemberWindow.Visible);
  ClearKeys();
  // The screen is deleted during these frames, so its pointer must not be used afterwards.
  for (int32_t i = 0; i < 13; ++i) Frame();
  EXPECT_EQ(BattleScene.BattleMenuRoot.Child, nullptr);  // deleted after sliding out
}

TEST_F(ResultScreen, KeySkipsTheCountThenEnds) {
  CResultExp* screen = OpenScreen();
  const int32_t money = screen->MoneyGain;
  // Level and Exp are joined into one figure because a level gained takes 1000 off Exp, which
  // alone could fall.
  const double exp_before = Member(1)->Exp + Member(1)->Level * 1000.0;
  Frame();
  GameSystem.VirtualKeyCounters[KeyDecide] = 1;
  Frame();
  // The press on frame 2 jumps to the last count frame and pays everything, but does not end the
  // battle. That takes another new press.
  EXPECT_EQ(screen->FrameCount, 179);
  EXPECT_EQ(GameState.Money, 100 + money);
  EXPECT_GT(Member(1)->Exp + Member(1)->Level * 1000.0, exp_before);
  EXPECT_FALSE(BattleOutFade.Active);
  GameSystem.VirtualKeyCounters[KeyDecide] = 2;  // held: not a new press
  Frame();
  EXPECT_TRUE(screen->PromptWindow.Visible);
  EXPECT_FALSE(BattleOutFade.Active);
  GameSystem.VirtualKeyCounters[KeyDecide] = 0;
  Frame();
  GameSystem.VirtualKeyCounters[KeyMenu] = 1;
  Frame();
  EXPECT_TRUE(BattleOutFade.Active);
}

// A press on the count's last frame ends the battle and still counts the rest.
TEST_F(ResultScreen, KeyOnTheLastCountFrameKeepsTheRestOfTheGains) {
  CResultExp* screen = OpenScreen();
  const int32_t money = screen->MoneyGain;
  for (int32_t frame = 1; frame < 179; ++frame) Frame();
  // Something must still be unpaid here, or the checks after the press would prove nothing.
  ASSERT_GT(screen->MoneyGain, 0);
  ASSERT_GT(screen->ExpGain[0], 0.0);
  GameSystem.VirtualKeyCounters[KeyDecide] = 1;
  Frame();
  EXPECT_EQ(screen->FrameCount, 179);
  EXPECT_TRUE(BattleOutFade.Active);
  EXPECT_EQ(screen->CloseFrames, 1);
  EXPECT_EQ(GameState.Money, 100 + money);
  EXPECT_EQ(screen->MoneyGain, 0);
  EXPECT_NEAR(screen->ExpGain[0], 0.0, 1e-6);
}

TEST_F(ResultScreen, ReserveMembersShareWithSouvenirStories) {
  int32_t reserve = -1;
  for (int32_t id = 0; id < GameStateRecord::kCharacterCount; ++id) {
    bool in_party = false;
    for (int32_t s = 0; s < 4; ++s) in_party = in_party || GameState.PartySlots[s] == id;
    // Without a break, the highest id outside the four party slots is kept.
    if (!in_party) reserve = id;
  }
  ASSERT_GE(reserve, 0);
  GameState.PartySlots[4] = reserve;
  CPlayerData& r = GameState.Characters[reserve];
  r.Level = 5;
  r.Exp = 0;
  OpenScreen();
  // No frame has run: the reserve's share is paid on opening, so a fresh screen is needed once the
  // ability is given.
  BattleScene.BattleMenuRoot.DeleteChain();
  EXPECT_EQ(r.Exp, 0.0);
  GiveCharacterAbility(0, kSouvenirStories);
  OpenScreen();
  const double base = 1 + ComputeExpReward(false, 50, 10, 5) + ComputeExpReward(false, 70, 12, 5);
  // The reserve gets two thirds of the clamped sum, with 1 added before the clamp and no 0.4999
  // after it. A sum of 301 would give 200.67.
  EXPECT_NEAR(r.Exp, std::clamp(base, 1.0, 9999.0) * 2 / 3, 1e-9);
}

}  // namespace
