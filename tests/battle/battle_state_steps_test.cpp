// The state machine's steps on a battle whose combatants the test places: the
// member walk through the command menus, the first-strike stun rolls, the
// escape chance, and the round end's status upkeep.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/actions/action_factory.h"
#include "battle/battle_effect.h"
#include "battle/battle_menus.h"
#include "battle/battle_message.h"
#include "battle/battle_state.h"
#include "database/skill_data.h"
#include "game/battle_service.h"
#include "game/game_frame.h"
#include "database/status_data.h"
#include "grid_battle_fixture.h"
#include "platform/random.h"
#include "ui/pointer_cursor.h"
#include "support/sound_effect_log.h"

namespace {

using namespace BattleStateId;

class BattleStateSteps : public GridBattleTest {
 protected:
  void SetUp() override {
    GridBattleTest::SetUp();
    for (int32_t i = 0; i < kPartyCount; ++i) Stand(i, 6, i);
    Stand(4, 2, 1);
  }
  void TearDown() override {
    BattleScene.BattleMenuRoot.DeleteChain();
    GridBattleTest::TearDown();
  }

  static CBattleMenu* LastMenu() {
    CBattleMenu* m = BattleScene.BattleMenuRoot.Child;
    while (m != nullptr && m->Child != nullptr) m = m->Child;
    return m;
  }

  static std::vector<std::pair<int32_t, int32_t>> Statuses(CBattleCharacter* c) {
    int32_t ids[CBattleCharacter::kStatusSlots], turns[CBattleCharacter::kStatusSlots];
    const int32_t n = ListStatuses(c, ids, turns);
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t i = 0; i < n; ++i) out.push_back({ids[i], turns[i]});
    return out;
  }

  static std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (CBattleMessage* m = BattleScene.BattleMessageList.Next; m != nullptr; m = m->Next)
      texts.push_back(m->Text);
    return texts;
  }
};

// The menu a member state opens, by member and kind, and the members it
// passes over (asleep: skipped; charmed: an action of its own and no menu).
TEST_F(BattleStateSteps, TheMemberWalk) {
  enum Menu { None, Personal, Skills, Items, Targets, Move, TurnStartMenu };
  struct Case {
    const char* what;
    int32_t state;
    int32_t asleep, charmed;  // party slots, -1 none
    Menu menu;
    int32_t member;  // of the menu opened
    int32_t state_after;
  };
  const Case cases[] = {
      {"member 0's command menu", 64, -1, -1, Personal, 0, 64},
      {"forward over a sleeper", 72, 1, -1, Personal, 2, 72},
      {"backward over a sleeper", 192 + 16, 1, -1, Personal, 0, 192 + 16},
      {"backward from member 0: the turn start", 192, -1, -1, TurnStartMenu, -1, TurnStart},
      {"a sleeping member 0 backward from 1", 192 + 8, 0, -1, TurnStartMenu, -1, TurnStart},
      {"past the last member: the action phase", 64 + 32, -1, -1, None, -1, ActionPhase},
      {"the last member asleep", 64 + 24, 3, -1, None, -1, ActionPhase},
      {"a charmed member acts on its own", 64 + 8, -1, 1, Personal, 2, 64 + 8},
      {"skills of kind 2", 64 + 8 + 2, -1, -1, Skills, 1, 64 + 8 + 2},
      {"the items", 64 + 16 + 4, -1, -1, Items, 2, 64 + 16 + 4},
      {"kind 5 opens nothing", 64 + 5, -1, -1, None, -1, 64 + 5},
      {"the target choice", 64 + 24 + 6, -1, -1, Targets, 3, 64 + 24 + 6},
      {"the move", 64 + 7, -1, -1, Move, 0, 64 + 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.asleep >= 0) At(c.asleep)->AddStatus(StatusId::Sleep, 3);
    if (c.charmed >= 0) At(c.charmed)->AddStatus(StatusId::Charm, 3);
    SoundEffectLog sounds;
    SetBattleState(&BattleScene, c.state);
    EXPECT_EQ(BattleScene.State, c.state_after);
    // Every menu opens with sound 1, and so does the step past the last member.
    const bool sound = c.menu != None || c.state_after == ActionPhase;
    EXPECT_EQ(sounds.Take(), sound ? std::vector<int32_t>{1} : std::vector<int32_t>{});
    CBattleMenu* m = LastMenu();
    int32_t member = -1;
    Menu menu = None;
    if (auto* p = dynamic_cast<CPersonal*>(m)) menu = Personal, member = p->MemberIndex;
    if (auto* p = dynamic_cast<CSelectSkill*>(m)) menu = Skills, member = p->MemberIndex;
    if (auto* p = dynamic_cast<CUseItem*>(m)) menu = Items, member = p->MemberIndex;
    if (auto* p = dynamic_cast<CSetTarget*>(m)) menu = Targets, member = p->MemberIndex;
    if (auto* p = dynamic_cast<CMoveCharcter*>(m)) menu = Move, member = p->MemberIndex;
    if (dynamic_cast<CTurnStart*>(m) != nullptr) menu = TurnStartMenu;
    EXPECT_EQ(menu, c.menu);
    EXPECT_EQ(member, c.member);
    if (auto* p = dynamic_cast<CSelectSkill*>(m)) {
      EXPECT_EQ(p->CategoryMask, 32) << "kind 2: magic";
    }
    if (c.charmed >= 0) {
      EXPECT_GE(At(c.charmed)->QueuedAction, 0);
    }
    BattleScene.BattleMenuRoot.DeleteChain();
  }
}

// A member's command menu closes what stands after the turn-start menu.
TEST_F(BattleStateSteps, TheCommandMenuClosesAllButTheTurnStart) {
  auto* turn = OpenSubmenu(&BattleScene.BattleMenuRoot, BattleMenuType::TurnStart, 0);
  auto* check = OpenSubmenu(&BattleScene.BattleMenuRoot, BattleMenuType::Check, 0);
  SetBattleState(&BattleScene, 64 + 8);
  EXPECT_EQ(turn->CloseFrames, 0);
  EXPECT_GT(check->CloseFrames, 0);
  auto* personal = dynamic_cast<CPersonal*>(LastMenu());
  ASSERT_NE(personal, nullptr);
  EXPECT_EQ(personal->MemberIndex, 1);
}

// The first strike's rolls on the opening's 21st frame: a stun with its sound,
// or a miss, a guard or a fallen enemy's flinch with sound 18.
TEST_F(BattleStateSteps, FirstStrikeStunRolls) {
  constexpr int32_t kEvasion = kFreeSkill;
  SetSkill(kEvasion, SkillType::Ability, AbilityKind::StatusEvasion << 16 | 50);
  struct Case {
    const char* what;
    int32_t evasion_skill;  // -1 none
    bool fallen;
    std::vector<double> draws;
    const char* text;  // the pop-up, null none
    bool stunned;
    int32_t sound;
  };
  const Case cases[] = {
      {"no resistance: always stunned", -1, false, {Draw(999, 1000)}, "STUN!", true, 17},
      {"half resisted, drawn below 500", kEvasion, false, {Draw(499, 1000)}, "STUN!", true, 17},
      {"half resisted, drawn 500", kEvasion, false, {Draw(500, 1000)}, "MISS!", false, 18},
      {"fallen: no roll", -1, true, {}, nullptr, false, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    BattleScene.Flags = BattleFlag::FirstStrike;
    CBattleCharacter* enemy = At(4);
    if (c.evasion_skill >= 0) GiveCharacterAbility(4, c.evasion_skill);
    if (c.fallen) enemy->HP = 0;
    enemy->QueuedAction = 0;
    SoundEffectLog sounds;
    SetBattleState(&BattleScene, Opening);
    for (int32_t f = 0; f < 20; ++f) UpdateBattle();
    EXPECT_EQ(BattleScene.State, Opening) << "still opening on the 20th frame";
    ClearEffectList(&BattleScene.FrontEffectList);  // the marks' own draws stay out
    ScriptRandom(c.draws);
    const int64_t before = RandomDraws();
    UpdateBattle();
    EXPECT_EQ(RandomDraws() - before, static_cast<int64_t>(c.draws.size()));
    EXPECT_EQ(BattleScene.State, TurnStart);
    EXPECT_EQ(StatusLasts(enemy, StatusId::Stun), c.stunned);
    EXPECT_EQ(Texts(), c.text != nullptr ? std::vector<std::string>{c.text}
                                         : std::vector<std::string>{});
    EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{c.sound, 1})) << "then the turn's menu opens";
    if (c.stunned) {
      EXPECT_EQ(enemy->QueuedAction, -1);
      EXPECT_EQ(enemy->FlinchFrames, 16) << "the hit reaction";
    } else {
      EXPECT_EQ(enemy->KnockbackFrames, 8);
      EXPECT_EQ(enemy->PoseCode, CBattleCharacter::kPoseJump);
    }
    BattleScene.BattleMenuRoot.DeleteChain();
  }
  // Fully resisted: "GUARD" in grey, and no roll.
  SetUp();
  BattleScene.Flags = BattleFlag::FirstStrike;
  SetSkill(kEvasion, SkillType::Ability, AbilityKind::StatusEvasion << 16 | 100);
  GiveCharacterAbility(4, kEvasion);
  SetBattleState(&BattleScene, Opening);
  for (int32_t f = 0; f < 20; ++f) UpdateBattle();
  ClearEffectList(&BattleScene.FrontEffectList);
  const int64_t before = RandomDraws();
  UpdateBattle();
  EXPECT_EQ(RandomDraws(), before);
  ASSERT_EQ(Texts(), std::vector<std::string>{"GUARD"});
  EXPECT_EQ(BattleScene.BattleMessageList.Next->ColourTop, 0xFFB0B0B0u);
  EXPECT_FALSE(StatusLasts(At(4), StatusId::Stun));
}

// F = trunc(30 - 0.4 P (n + 6) + 0.42 E (u + 6)), capped at 100, 20 less per
// earlier try, at least 0; then the hard difficulty, the strong party and
// ability 272.
TEST_F(BattleStateSteps, EscapeChance) {
  struct Enemy {
    int32_t level, size;
    bool fallen;
  };
  struct Case {
    const char* what;
    std::vector<int32_t> party_levels;
    std::vector<Enemy> enemies;
    int32_t attempts, difficulty;
    bool ability_272;
    int32_t chance;
  };
  const Case cases[] = {
      {"even: 30 - 28 + 29.4", {10}, {{10, 1, false}}, 0, 0, false, 31},
      {"after one try", {10}, {{10, 1, false}}, 1, 0, false, 11},
      {"after two tries: not below 0", {10}, {{10, 1, false}}, 2, 0, false, 0},
      {"hard: 100 - 69 / 2", {10}, {{10, 1, false}}, 0, 1, false, 66},
      {"ability 272 halves", {10}, {{10, 1, false}}, 0, 0, true, 15},
      {"a fallen enemy does not count", {10}, {{10, 1, false}, {50, 1, true}}, 0, 0, false, 31},
      {"a 2 x 2 enemy counts four units", {10}, {{10, 2, false}}, 0, 0, false, 44},
      {"unit-weighted levels: E 18 of 5 units", {10}, {{10, 1, false}, {20, 2, false}}, 0, 0,
       false, 85},
      {"two members: P 10 of 2", {5, 15}, {{10, 1, false}}, 0, 0, false, 27},
      {"far above the enemies: 25 less, below 0", {30}, {{10, 1, false}}, 0, 0, false, -25},
      {"exactly 15 above is far enough", {25}, {{10, 1, false}}, 0, 0, false, -25},
      {"capped at 100 before the tries", {1}, {{60, 1, false}}, 1, 0, false, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (int32_t i = 0; i < kPartyCount; ++i) At(i)->Present = false;
    At(4)->Present = false;
    for (size_t i = 0; i < c.party_levels.size(); ++i) {
      Stand(static_cast<int32_t>(i), 6, static_cast<int32_t>(i));
      At(static_cast<int32_t>(i))->Data->Level = c.party_levels[i];
    }
    if (c.ability_272) GiveCharacterAbility(0, 272);
    for (size_t i = 0; i < c.enemies.size(); ++i) {
      CBattleCharacter* e = Stand(4 + static_cast<int32_t>(i), 0, static_cast<int32_t>(i) * 2);
      e->Data->Level = c.enemies[i].level;
      e->Data->CellSize = c.enemies[i].size;
      if (c.enemies[i].fallen) e->HP = 0;
    }
    BattleScene.Flags = 0;
    BattleScene.EscapeAttempts = c.attempts;
    GameState.Difficulty = c.difficulty;
    EXPECT_EQ(RollEscapeChance(&BattleScene), c.chance);
    EXPECT_EQ(BattleScene.EscapeAttempts, c.attempts + 1);
  }
}

// Each combatant's statuses at the round end, with the draws they take.
TEST_F(BattleStateSteps, RoundEndStatusUpkeep) {
  using S = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    const char* what;
    int32_t size;
    S before;
    std::vector<double> draws;
    S after;
    int32_t ability = -1;
  };
  const Case cases[] = {
      {"asleep 3, does not wake", 1, {{StatusId::Sleep, 3}}, {Draw(1, 3)},
       {{StatusId::Sleep, 2}}},
      {"a 2 x 2 counts down twice", 2, {{StatusId::Sleep, 3}}, {Draw(1, 3)},
       {{StatusId::Sleep, 1}}},
      {"wakes on a 0", 1, {{StatusId::Sleep, 3}}, {Draw(0, 3)}, {}},
      {"316 cures on a draw below 50", 1, {{StatusId::Sleep, 3}}, {Draw(49, 100)}, {}, 316},
      {"316 on a 50 does not", 1, {{StatusId::Sleep, 3}}, {Draw(50, 100), Draw(1, 3)},
       {{StatusId::Sleep, 2}}, 316},
      {"1 turn left always ends", 1, {{StatusId::Berserk, 1}}, {Draw(0, 1)}, {}},
      {"charm and paralyse, in that order", 1,
       {{StatusId::Paralyse, 4}, {StatusId::Charm, 2}}, {Draw(0, 2), Draw(3, 4)},
       {{StatusId::Paralyse, 3}}},
      {"the one-round statuses end", 1,
       {{StatusId::Boost, 3}, {StatusId::Rapid, 3}, {StatusId::Guard, 3}, {StatusId::Provoke, 3},
        {StatusId::Critical, 3}, {StatusId::Stun, 3}, {StatusId::Barrier, 3}},
       {}, {{StatusId::Barrier, 3}}},
      {"gravity of 3 counts down without a draw", 1, {{StatusId::Gravity, 3}}, {},
       {{StatusId::Gravity, 2}}},
      {"gravity of 2: a 0 ends it", 1, {{StatusId::Gravity, 2}}, {Draw(0, 2)}, {}},
      {"gravity of 2: a 1 keeps it", 1, {{StatusId::Gravity, 2}}, {Draw(1, 2)},
       {{StatusId::Gravity, 1}}},
      {"charge of 1 ends, of 2 stays", 1, {{StatusId::Charge, 2}}, {}, {{StatusId::Charge, 2}}},
      {"charge of 1 ends", 1, {{StatusId::Charge, 1}}, {}, {}},
      {"double and target count down", 1, {{StatusId::Double, 3}, {StatusId::Target, 1}}, {},
       {{StatusId::Double, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CBattleCharacter* member = At(1);
    member->Data->CellSize = c.size;
    if (c.ability >= 0) GiveCharacterAbility(1, c.ability);
    for (auto [id, turns] : c.before) member->AddStatus(id, turns);
    ScriptRandom(c.draws);
    const int64_t before = RandomDraws();
    EndRound(&BattleScene);
    EXPECT_EQ(RandomDraws() - before, static_cast<int64_t>(c.draws.size()));
    EXPECT_EQ(Statuses(member), c.after);
    member->Data->CellSize = 1;
  }
}

// HEAL! at the round end gives a fifth of the current LP from nobody: no
// member's healing bonus raises it.
TEST_F(BattleStateSteps, RoundEndHealIsAFifthOfTheLP) {
  SetSkill(kFreeSkill, SkillType::Ability, AbilityKind::Prayer << 16 | 50);
  GiveCharacterAbility(0, kFreeSkill);
  CBattleCharacter* member = At(1);
  member->HP = 1;
  member->AddStatus(StatusId::AutoHeal, 3);
  const int32_t lp = CurrentLP(member);
  EndRound(&BattleScene);
  EXPECT_EQ(member->HP, 1 + static_cast<int32_t>(lp * 0.2));
}

// UNDEAD... on a fallen member with all its LP: a 30% chance to get up at
// the round end, 90% with ability 393.
TEST_F(BattleStateSteps, RoundEndUndeadGetsUp) {
  struct Case {
    const char* what;
    bool ability_393;
    int32_t drawn;
    bool up;
  } cases[] = {
      {"29 gets up", false, 29, true},
      {"30 does not", false, 30, false},
      {"393: 89 gets up", true, 89, true},
      {"393: 90 does not", true, 90, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CBattleCharacter* member = At(1);
    member->Data->Damage = 0;
    if (c.ability_393) GiveCharacterAbility(1, 393);
    member->AddStatus(StatusId::Undead, 3);
    member->HP = 0;
    ScriptRandom({Draw(c.drawn, 100)});
    EndRound(&BattleScene);
    EXPECT_EQ(member->HP > 0, c.up);
  }
}

// Ability 291 on a member that can act shows every enemy's information.
TEST_F(BattleStateSteps, RevealingEnemyInformation) {
  struct Case {
    const char* what;
    bool ability, asleep;
    uint8_t revealed;
  } cases[] = {
      {"nobody has it", false, false, 0},
      {"member 2 has it", true, false, 1},
      {"but sleeps", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.ability) GiveCharacterAbility(2, 291);
    if (c.asleep) At(2)->AddStatus(StatusId::Sleep, 3);
    GameState.EnemyInfoRevealed = 1 - c.revealed;
    CheckOpeningPassive(&BattleScene);
    EXPECT_EQ(GameState.EnemyInfoRevealed, c.revealed);
  }
}

TEST_F(BattleStateSteps, RoundEndDiveAndTheNextRound) {
  CBattleCharacter* member = At(1);
  member->AddStatus(StatusId::Mole, 2);
  BattleScene.FieldMagic = 3;
  BattleScene.Round = 0;
  BattleScene.ActionSerial = 7;
  EndRound(&BattleScene);
  EXPECT_FALSE(StatusLasts(member, StatusId::Mole));
  EXPECT_DOUBLE_EQ(member->Z, 7.2) << "it pops up from below";
  EXPECT_EQ(BattleScene.FieldMagic, 0);
  EXPECT_EQ(BattleScene.TintTarget, FieldTintTable[0]);
  EXPECT_EQ(BattleScene.TintFrames, 16);
  EXPECT_EQ(BattleScene.State, TurnStart);
  EXPECT_EQ(BattleScene.Round, 1);
  EXPECT_EQ(BattleScene.ActionSerial, 8);
}

// POISON and the terrain hit one combatant as two hits, POISON first; a
// floating one is spared the terrain; every hazard cell loses a round.
TEST_F(BattleStateSteps, RoundEndPoisonThenTerrain) {
  constexpr int32_t kRoundsShift = 28;
  struct Case {
    const char* what;
    bool floating;
    std::vector<int32_t> colours;  // the pop-up numbers' element colour indexes
    std::vector<int32_t> sounds;
    bool member_0_fallen = false;  // nobody's hits: member 0's state does not matter
  };
  const Case cases[] = {
      {"on the ground", false, {0, 1}, {25, 22}},
      {"floating", true, {0}, {25}},
      {"with member 0 fallen", false, {0, 1}, {25, 22}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CBattleCharacter* member = At(1);
    if (c.member_0_fallen) At(0)->HP = 0;
    member->AddStatus(StatusId::Poison, 3);
    if (c.floating) member->AddStatus(StatusId::SkyWalk, 3);
    const int32_t cell = member->Column * kGridRows + member->Row;
    BattleScene.TerrainGrid[cell] = 1 << kRoundsShift | 0x100000 | 0x10000 | 30;
    BattleScene.TerrainGrid[0] = 3 << kRoundsShift | 0x100000 | 0x10000 | 30;
    SoundEffectLog sounds;
    EndRound(&BattleScene);
    std::vector<int32_t> heard = c.sounds;
    heard.push_back(1);  // the next round's menu
    EXPECT_EQ(sounds.Take(), heard);
    std::vector<int32_t> colours;
    for (CBattleMessage* m = BattleScene.BattleMessageList.Next; m != nullptr; m = m->Next)
      if (auto* n = dynamic_cast<CNumberMessage*>(m); n != nullptr && n->CharacterIndex == 1)
        colours.push_back(n->ColourIndex % 5);
    EXPECT_EQ(colours, c.colours);
    EXPECT_EQ(BattleScene.TerrainGrid[cell], 0) << "its last round is over";
    EXPECT_EQ(BattleScene.TerrainGrid[0], 2 << kRoundsShift | 0x100000 | 0x10000 | 30);
  }
}

}  // namespace

namespace {

using namespace BattleStateId;

class BattleStateEnds : public BattleStateSteps {};

// A failed escape: the runners turn back once past x 576, hopping home with
// sound 17, and the action phase begins 41 frames after the attempt.
TEST_F(BattleStateEnds, TheRunnersOfAFailedEscapeComeBack) {
  for (int32_t i = 0; i < kPartyCount; ++i) At(i)->WarpToCell(6, i, 1);
  BattleScene.Flags = 0x2;
  SoundEffectLog sounds;
  SetBattleState(&BattleScene, Escape);
  ASSERT_EQ(BattleScene.State, EscapeFailed);
  EXPECT_GT(At(0)->DestX, 576) << "off to the right";
  int32_t frames = 0;
  while (BattleScene.State == EscapeFailed && frames < 100) {
    UpdateBattle();
    ++frames;
  }
  EXPECT_EQ(frames, 41);
  EXPECT_EQ(BattleScene.State, ActionPhase);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>(kPartyCount, 17)) << "one hop home each";
  for (int32_t i = 0; i < kPartyCount; ++i) {
    EXPECT_EQ(At(i)->DestX, 64 * 6) << i;
    EXPECT_LE(At(i)->X, 576.0) << i;
  }
}

// The music at the end: a sure escape fades it out, unless the field's music
// is 8 or 16 (whatever the battle plays) or plays on through the battle; the
// result brings the field's music back, or with 0x4000000 fades out and
// forgets it.
TEST_F(BattleStateEnds, TheMusicAtTheEnd) {
  struct Case {
    const char* what;
    int32_t state, flags, field, playing;
    int32_t playing_after, field_after;
  };
  const Case cases[] = {
      {"escape: fades", Escape, 0x4, 5, 18, 0, 5},
      {"escape from the usual battle music 8: fades", Escape, 0x4, 5, 8, 0, 5},
      {"escape from battle music 16: fades", Escape, 0x4, 5, 16, 0, 5},
      {"escape with field music 8: plays on", Escape, 0x4, 8, 8, 8, 8},
      {"escape with field music 16: plays on", Escape, 0x4, 16, 18, 18, 16},
      {"escape with the field's music", Escape, 0x4 | 0x8000000, 5, 5, 5, 5},
      {"result: the field's music", Result, 0, 5, 8, 5, 5},
      {"result with 0x4000000: faded and forgotten", Result, 0x4000000, 5, 8, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    GameState.FieldBGM = c.field;
    GameState.CurrentBGM = c.playing;
    BattleScene.Flags = c.flags;
    SetBattleState(&BattleScene, c.state);
    EXPECT_EQ(GameState.CurrentBGM, c.playing_after);
    EXPECT_EQ(GameState.FieldBGM, c.field_after);
    BattleScene.BattleMenuRoot.DeleteChain();
    BattleOutFade = {};
  }
}

// The party status window heads for (205, 328) in the command phase and for
// (205, 415) from the action phase on; with no battle menu open the pointer
// is parked off the screen.
// The escape roll fails on a draw below the failure chance; a sure escape
// ends the battle on the 31st frame, a defeat under 0x1 on the 40th, and a
// round end with upkeep runs on its 25th.
TEST_F(BattleStateEnds, TheEscapeRollAndTheEndsFrames) {
  BattleScene.Flags = 0;
  const int32_t failure = RollEscapeChance(&BattleScene);
  ASSERT_GT(failure, 0);
  ASSERT_LT(failure, 100);
  for (int32_t drawn : {failure - 1, failure}) {
    SCOPED_TRACE(drawn);
    BattleScene.EscapeAttempts = 0;
    ScriptRandom({Draw(drawn, 100)});
    SetBattleState(&BattleScene, Escape);
    EXPECT_EQ(BattleScene.State, drawn < failure ? EscapeFailed : Escape);
  }

  struct Case {
    const char* what;
    int32_t flags, state;
    bool poisoned;
    bool (*reached)();
    int32_t frames;
  };
  const Case cases[] = {
      {"a sure escape", 0x4, Escape, false, [] { return BattleOutFade.Active; }, 31},
      {"a defeat allowed", 0x1, Defeat, false, [] { return BattleOutFade.Active; }, 40},
      {"a round end with POISON", 0, RoundEnd, true, [] { return BattleScene.State == TurnStart; },
       25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    BattleScene.Flags = c.flags;
    if (c.poisoned) At(1)->AddStatus(StatusId::Poison, 3);
    SetBattleState(&BattleScene, c.state);
    int32_t frames = 0;
    while (!c.reached() && frames < 100) {
      UpdateBattle();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    BattleScene.BattleMenuRoot.DeleteChain();
    BattleOutFade = {};
  }
}

// Victory and defeat hold their count at 1 while an action plays; from the
// frame the last one ends, victory shows 40 frames, a defeat under 0x1 39.
TEST_F(BattleStateEnds, VictoryAndDefeatWaitForTheActions) {
  struct Case {
    const char* what;
    int32_t state, flags;
    bool (*reached)();
    int32_t frames;
  };
  const Case cases[] = {
      {"victory", Victory, 0, [] { return BattleScene.State == VictoryDisplay; }, 40},
      {"a defeat allowed", Defeat, 0x1, [] { return BattleOutFade.Active; }, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    BattleScene.Flags = c.flags;
    At(0)->QueuedAction = 0;
    At(0)->Target = 4;
    CreateBattleAction(0, 0);
    SetBattleState(&BattleScene, c.state);
    int32_t frames = 0, played = 0;
    while (!c.reached() && played < 400) {
      UpdateBattle();
      if (BattleScene.ActiveActionList.empty()) {
        ++frames;
      } else {
        ++played;
        EXPECT_EQ(BattleScene.FramesInState, 1);
      }
    }
    EXPECT_GT(played, 20);
    EXPECT_EQ(frames, c.frames);
    BattleOutFade = {};
  }
}

TEST_F(BattleStateEnds, WhereTheStatusWindowAndThePointerGo) {
  struct Case {
    int32_t state, y;
  } cases[] = {{TurnStart, 328}, {255, 328}, {ActionPhase, 415}, {Victory, 415}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    BattleScene.State = c.state;  // no entry: no menu opens
    BattleScene.FramesInState = 1;
    SetPointerCursorTarget(100, 100);
    UpdateBattle();
    EXPECT_EQ(BattleScene.PartyStatusWindow.TargetX, 205);
    EXPECT_EQ(BattleScene.PartyStatusWindow.TargetY, c.y);
    EXPECT_EQ(PointerCursor::TargetX, 640);
    EXPECT_EQ(PointerCursor::TargetY, 480);
  }
}

TEST_F(BattleStateEnds, TheGameOverSoundsOnItsThirtySecondFrame) {
  SoundEffectLog sounds;
  SetBattleState(&BattleScene, GameOver);
  for (int32_t f = 1; f < 32; ++f) UpdateBattle();
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{});
  UpdateBattle();
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{47});
}

}  // namespace
