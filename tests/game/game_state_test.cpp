/*
 * Checks how a game record is started and how the party is kept in order. The NewGame tests dirty
 * the global GameState first, call NewGame, then compare what was reset with what had to survive;
 * StartAtFirstDestination is run after NewGame because it builds on the fresh record. The battle
 * cursor test decodes packed codes into places in an int array. The party tests plant joined
 * flags, slots, abilities or equipment and look at the record after a single helper has run. Some
 * tests also edit shared tables such as DestinationTable, and these have to be put back before the
 * next case.
 */
#include "game/game_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/character_data.h"
#include "database/item_data.h"
#include "database/month_data.h"
#include "game/game_frame.h"
#include "game/party_helpers.h"
#include "game/scene_service.h"
#include "platform/random.h"
#include "support/shell_log.h"

namespace {

// GameState, the frame, the scene trace and the random generator are globals that outlive a test,
// so every test in this fixture starts by resetting them. Loops over cases call SetUp again
// themselves, which stops one row from passing on what the row before it left behind.
class NewGameState : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSceneTrace();
    ResetGameFrame();
    GameState = {};
    // A fixed seed makes whatever NewGame rolls the same on every run.
    SeedRandom(1);
  }
  // Running the same reset afterwards keeps this fixture's changes out of tests that use the
  // globals without it.
  void TearDown() override { SetUp(); }
};

// Copies the whole slot array into a vector, so that one comparison covers the reserve and the
// empty tail as well and a failure prints all the slots.
std::vector<int32_t> Slots(const GameStateRecord& s) {
  return std::vector<int32_t>(std::begin(s.PartySlots), std::end(s.PartySlots));
}

// Pads to the full 19 slots with -1, the mark of an empty slot: SlotsOf({0, 1, 2, 3}) is those
// four followed by fifteen -1. A stray character far back in the reserve therefore fails the
// comparison.
std::vector<int32_t> SlotsOf(std::initializer_list<int32_t> first) {
  std::vector<int32_t> v(first);
  v.resize(19, -1);
  return v;
}

TEST_F(NewGameState, FreshGameDefaults) {
  GameStateRecord& s = GameState;
  // Each value planted here differs from what a zeroed or default record would hold. Without that,
  // a field that NewGame forgot to reset and a field it wrongly cleared could both go unnoticed.
  s.Flag[5] = 9;
  s.Box[100] = 1;
  s.Joined[9] = 1;
  s.ItemStock[7] = 3;
  s.PlayTime = 5000;
  s.Money = 12;
  s.ItemBag[3] = {7, 1};
  s.SpentProduce[2] = 4;
  s.BestiaryTable[3].DefeatCount = 11;
  s.CurrentBGM = 8;
  s.FieldBGM = 2;
  s.PreviousMonth = 6;
  s.Shortcut = {5, 1, 2, 3, 1, 9};
  s.BattleCursorMemory[2][4] = 3;
  s.Characters[3].Damage = 40;
  NewGame(s);

  EXPECT_EQ(s.Flag[5], 0);
  EXPECT_EQ(s.Box[100], 0);
  EXPECT_EQ(Slots(s), SlotsOf({0, 1, 2, 3}));  // no one in the reserve
  // Joined is indexed by character: 0 to 3 begin in the party, and the flag planted for 9 must be
  // gone.
  for (int c = 0; c < 15; ++c) EXPECT_EQ(s.Joined[c], c < 4 ? 1 : 0) << c;
  EXPECT_EQ(s.Money, 300);
  EXPECT_EQ(s.MarketStock[288], 256);
  EXPECT_EQ(s.MarketStock[301], 1);
  EXPECT_EQ(s.ItemStock[288], 2);
  EXPECT_EQ(s.ItemStock[7], 0);
  EXPECT_EQ(s.FarmPlanted[0], 30);
  EXPECT_EQ(s.ShopOK[1], 1);
  EXPECT_EQ(s.ShopOK[2], 1);
  EXPECT_EQ(s.ShopOK[0] + s.ShopOK[3] + s.ShopOK[4] + s.ShopOK[5], 0);
  EXPECT_EQ(s.PlayTime, 0);
  EXPECT_EQ(s.Month, 1);
  EXPECT_EQ(s.CurrentMonth, -1);
  EXPECT_EQ(s.Difficulty, 0);
  // The shortcut is cleared only in part: Map becomes -1, while X and Music are checked further
  // down to still hold the planted 1 and 9.
  EXPECT_EQ(s.Shortcut.Map, -1);
  // 416 is the item number of an empty entry; ReturnReserveEquipment leaves the same number in a
  // slot it has emptied.
  for (const ItemBagEntry& e : s.ItemBag) EXPECT_EQ(e.Item, 416);
  EXPECT_EQ(s.SpentProduce[2], 0);
  // Read the two arrays as pairs: formation place 0 is column 1, row 1, and place 3 is column 2,
  // row 3.
  const int32_t columns[4] = {1, 1, 2, 2}, rows[4] = {1, 2, 0, 3};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.FormationColumn[i], columns[i]);
    EXPECT_EQ(s.FormationRow[i], rows[i]);
  }
  // Options take their defaults.
  EXPECT_EQ(s.SoundEffectsOn, 1);
  EXPECT_EQ(s.MusicOn, 1);
  EXPECT_EQ(s.BattleCursorMode, 1);
  EXPECT_EQ(s.MapAngleLeft, 0);
  EXPECT_EQ(s.RemoveSpentProduce, 0);
  EXPECT_EQ(s.ReservedOption, 1);
  EXPECT_EQ(s.BriskBattle, 1);
  EXPECT_EQ(s.DashByDefault, 0);
  // The flea market was rolled: the market's garnets and ★garnet are no
  // jewel-shop goods in month 1.
  EXPECT_NE(s.FleaMarketGoods[0], 416);
  // Every character made anew and healed.
  for (int c = 0; c < 15; ++c) {
    // Value must equal the character's own index, so a record built from the wrong row shows up
    // here. The 40 damage planted on character 3 shows that old records are replaced.
    EXPECT_EQ(s.Characters[c].Value, c);
    EXPECT_EQ(s.Characters[c].Level, CharacterBaseTable[c].InitialLevel);
    EXPECT_EQ(s.Characters[c].Damage, 0);
  }
  // Kept as they were.
  EXPECT_EQ(s.BestiaryTable[3].DefeatCount, 11);
  EXPECT_EQ(s.CurrentBGM, 8);
  EXPECT_EQ(s.FieldBGM, 2);
  EXPECT_EQ(s.PreviousMonth, 6);
  EXPECT_EQ(s.Shortcut.X, 1);
  EXPECT_EQ(s.Shortcut.Music, 9);
  EXPECT_EQ(s.BattleCursorMemory[2][4], 3);
}

// TitleOptionsSet tells NewGame to leave the options alone. All eight are set to something other
// than the defaults checked in the test above, so a reset of any of them would show. Money still
// goes from 5 to 300, which proves that the flag protects the options and not the whole record.
TEST_F(NewGameState, OptionsSetAtTheTitleAreKept) {
  GameStateRecord& s = GameState;
  s.TitleOptionsSet = 1;
  s.SoundEffectsOn = 0;
  s.MusicOn = 0;
  s.BattleCursorMode = 2;
  s.MapAngleLeft = 1;
  s.RemoveSpentProduce = 1;
  s.ReservedOption = 0;
  s.BriskBattle = 0;
  s.DashByDefault = 1;
  s.Money = 5;
  NewGame(s);
  EXPECT_EQ(s.SoundEffectsOn, 0);
  EXPECT_EQ(s.MusicOn, 0);
  EXPECT_EQ(s.BattleCursorMode, 2);
  EXPECT_EQ(s.MapAngleLeft, 1);
  EXPECT_EQ(s.RemoveSpentProduce, 1);
  EXPECT_EQ(s.ReservedOption, 0);
  EXPECT_EQ(s.BriskBattle, 0);
  EXPECT_EQ(s.DashByDefault, 1);
  EXPECT_EQ(s.TitleOptionsSet, 1);
  EXPECT_EQ(s.Money, 300);
}

// With bit 0 of the difficulty set, characters 0 and 1 trade places wherever they stand in the
// chapter's party. Difficulty 3 turns {1, 4, 0, -2} into {0, 4, 1, -2}; other characters and the
// negative marks stay put. Difficulty 2 has bit 0 clear, so nothing moves.
TEST_F(NewGameState, FirstDestinationByDifficulty) {
  struct Case {
    int32_t difficulty;
    int32_t party[4];
    std::vector<int32_t> slots;
  } cases[] = {
      {0, {0, 1, 2, 3}, {0, 1, 2, 3}},
      {1, {0, 1, 2, 3}, {1, 0, 2, 3}},
      {1, {2, 0, -1, 5}, {2, 1, -1, 5}},
      {3, {1, 4, 0, -2}, {0, 4, 1, -2}},
      {2, {0, 1, 2, 3}, {0, 1, 2, 3}},  // only bit 0 counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    NewGame(GameState);
    // Set after NewGame, which puts Difficulty back to 0. StorehouseReachable is raised as well,
    // so that the 0 expected below has to come from StartAtFirstDestination.
    GameState.Difficulty = c.difficulty;
    GameState.StorehouseReachable = 1;
    // This points into the shared destination table, not at a copy. The row is saved, overwritten
    // for the one call and restored before any check runs, so a failing check cannot leave it
    // changed.
    int32_t* party = DestinationTable[0].ChapterParty;
    const std::vector<int32_t> saved(party, party + 4);
    std::copy(std::begin(c.party), std::end(c.party), party);
    StartAtFirstDestination();
    std::copy(saved.begin(), saved.end(), party);
    EXPECT_EQ(std::vector<int32_t>(GameState.PartySlots, GameState.PartySlots + 4), c.slots);
    EXPECT_EQ(GameState.CurrentMonth, 0);
    EXPECT_EQ(GameState.StorehouseReachable, 0);
    EXPECT_TRUE(SceneChangeFade.Active);
    EXPECT_EQ(SceneChangeFade.Counter, 0);
    EXPECT_EQ(PendingDestination.Map, 2);
    EXPECT_EQ(PendingDestination.X, 4);
    EXPECT_EQ(PendingDestination.Y, 5);
    EXPECT_EQ(PendingDestination.Z, 3);
    EXPECT_EQ(PendingDestination.Dir, 0);
    EXPECT_EQ(PointerCursor::TargetX, 640);
    EXPECT_EQ(PointerCursor::TargetY, 480);
  }
}

// What an earlier game of the session left in PreviousMonth (a chapter, or
// -1 after a chapter closed) must not make the first chapter differ from a
// fresh start's, where the first map opens no month start.
TEST_F(NewGameState, TheFirstChapterCountsAsShownWhateverAnEarlierGameLeft) {
  // NewGame keeps PreviousMonth, as FreshGameDefaults shows, so the old value is still there when
  // StartAtFirstDestination runs. That call has to bring it level with CurrentMonth, which is 0 by
  // then.
  for (int32_t left : {0, -1, 5}) {
    SCOPED_TRACE(left);
    SetUp();
    GameState.PreviousMonth = left;
    NewGame(GameState);
    StartAtFirstDestination();
    EXPECT_EQ(GameState.CurrentMonth, 0);
    EXPECT_EQ(GameState.PreviousMonth, GameState.CurrentMonth);
  }
}

// A code counts only with bit 31 set and bits 16 to 30 clear. Bits 8 to 15 pick the member and the
// low byte picks the character, which GetBattleCursorRef ignores. Members 0 to 6 are their own
// index, but 7, 8 and 9 land on 8, 9 and 10, so no code reaches int 7.
TEST(BattleCursor, CodesAddressTheRememberedInts) {
  struct Case {
    uint32_t code;
    int index;  // -1: none
  } cases[] = {
      {0x80000000u, 0},           {0x80000305u, 3},  {0x80000600u, 6},
      {0x80000700u, 8},           {0x80000800u, 9},  {0x80000903u, 10},
      {0x80000A00u, -1},          {0x80010100u, -1},  // member 10; bits 16-30 set
      {0x00000100u, -1},          {0u, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.code);
    int32_t record[11] = {};
    int32_t* ref = GetBattleCursorRef(record, c.code);
    if (c.index < 0) {
      EXPECT_EQ(ref, nullptr);
    } else {
      EXPECT_EQ(ref, &record[c.index]);
    }
  }
  int32_t records[15][11] = {};
  SetBattleCursor(0, records, 5);
  SetBattleCursor(0x00000703u, records, 5);  // positive: nothing
  SetBattleCursor(0x8000070Fu, records, 5);  // no character 15
  // The three calls above are all refused, so none of the 15 records may have changed.
  for (auto& r : records)
    for (int32_t v : r) EXPECT_EQ(v, 0);
  // Low byte 3 selects record 3, and member 7 goes to int 8. Int 7 is checked too, because a plain
  // index without the skip would have written there.
  SetBattleCursor(0x80000703u, records, 5);
  EXPECT_EQ(records[3][8], 5);
  EXPECT_EQ(records[3][7], 0);
}

// Adds nothing to the fixture but a separate suite name; the resets are inherited.
class PartyHelpers : public NewGameState {};

// Without include_all only the active slots are searched, so 285 on reserve member 6 is missed;
// with it, joined characters count too. Ability 286 stays hidden even in month 17, because
// character 9 is an egg friend who has not joined.
TEST_F(PartyHelpers, HasPartyAbilityLooksAtActiveThenJoined) {
  NewGame(GameState);
  GameState.PartySlots[4] = 6;
  GameState.Joined[6] = 1;
  GameState.Characters[6].AddAbility(285);  // reserve member
  GameState.Characters[9].AddAbility(286);  // egg friend, not joined
  GameState.EggFriend[9] = 1;
  GameState.CurrentMonth = 17;
  GameState.Characters[2].AddAbility(287);
  struct Case {
    int32_t ability;
    bool include_all, found;
  } cases[] = {
      {287, false, true}, {285, false, false}, {285, true, true}, {286, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ability);
    EXPECT_EQ(HasPartyAbility(GameState, c.ability, c.include_all), c.found);
  }
}

// The mask has one bit for each month. Ability 319 alone gives 0x38, bits 3, 4 and 5. With the
// other three season abilities spread over the active party the masks combine to 0x1FFE, bits 1 to
// 12; bit 0 stays clear.
TEST_F(PartyHelpers, SeasonAbilitiesGiveTheirMonths) {
  NewGame(GameState);
  EXPECT_EQ(GetAbilityFeatureMask(false), 0);
  GameState.Characters[0].AddAbility(319);
  EXPECT_EQ(GetAbilityFeatureMask(false), 0x38);
  GameState.Characters[1].AddAbility(338);
  GameState.Characters[2].AddAbility(339);
  GameState.Characters[3].AddAbility(340);
  EXPECT_EQ(GetAbilityFeatureMask(false), 0x1FFE);
}

// Active slots 0 to 3 are left alone even when their character has not joined. From slot 4 on,
// absent characters and second places are dropped, and joined characters without a slot are
// appended in ascending order, which is why joining 7 and 5 gives 5, 7. Egg friends count as
// joined from month 17 only.
TEST_F(PartyHelpers, NormalizePartyRebuildsTheReserve) {
  struct Case {
    const char* what;
    std::vector<int32_t> joined;
    std::vector<int32_t> egg_friends;
    int32_t month;
    std::vector<int32_t> before;
    std::vector<int32_t> after;
  } cases[] = {
      {"appends the newly joined", {0, 1, 2, 3, 7, 5}, {}, 3, {0, 1, 2, 3}, {0, 1, 2, 3, 5, 7}},
      {"active keeps an absent character", {1, 2, 3}, {}, 3, {0, 1, 2, 3}, {0, 1, 2, 3}},
      {"reserve drops the absent", {0, 1, 2, 3, 6}, {}, 3, {0, 1, 2, 3, 5, 6}, {0, 1, 2, 3, 6}},
      {"second place dropped", {0, 1, 2, 3}, {}, 3, {0, 1, 2, 3, 1}, {0, 1, 2, 3}},
      {"egg friends from month 17", {0, 1, 2, 3, 4}, {9}, 17, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 9}},
      {"egg friends dropped before", {0, 1, 2, 3, 4}, {9}, 16, {0, 1, 2, 3, 4, 9}, {0, 1, 2, 3, 4}},
      // Two leaving side by side: one pass leaves one hole inside.
      {"one hole remains", {0, 1, 2, 3, 4, 7}, {}, 3, {0, 1, 2, 3, 5, 6, 4, 7},
       {0, 1, 2, 3, -1, 4, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameStateRecord s{};
    for (int32_t ch : c.joined) s.Joined[ch] = 1;
    for (int32_t ch : c.egg_friends) s.EggFriend[ch] = 1;
    s.CurrentMonth = c.month;
    std::vector<int32_t> before = c.before;
    before.resize(19, -1);
    std::copy(before.begin(), before.end(), s.PartySlots);
    NormalizeParty(s);
    std::vector<int32_t> after = c.after;
    after.resize(19, -1);
    EXPECT_EQ(Slots(s), after);
  }
  // The row with one hole once more, now with two calls: the first leaves -1 in slot 4 and the
  // second closes it. One call therefore does not promise a reserve without gaps.
  GameStateRecord s{};
  for (int32_t ch : {0, 1, 2, 3, 4, 7}) s.Joined[ch] = 1;
  std::vector<int32_t> before = SlotsOf({0, 1, 2, 3, 5, 6, 4, 7});
  std::copy(before.begin(), before.end(), s.PartySlots);
  NormalizeParty(s);
  NormalizeParty(s);
  EXPECT_EQ(Slots(s), SlotsOf({0, 1, 2, 3, 4, 7}));
}

// This is no plain swap. When 5 replaces 1, the displaced 1 goes to slot 4, ahead of 4, and the
// old place of 5 closes up, giving {0, 5, 2, 3, 1, 4}. In the last row nobody is displaced; 1 is
// joined but has no slot, so it is added at the end.
TEST_F(PartyHelpers, SetPartySlotSendsTheDisplacedToTheReserveFront) {
  struct Case {
    const char* what;
    std::vector<int32_t> before;
    int32_t slot, character;
    std::vector<int32_t> after;
  } cases[] = {
      {"exchange with reserve slot 4", {0, 1, 2, 3, 4, 5}, 1, 4, {0, 4, 2, 3, 1, 5}},
      {"exchange with a later reserve slot", {0, 1, 2, 3, 4, 5}, 1, 5, {0, 5, 2, 3, 1, 4}},
      {"into an empty active slot; the joined 1 is appended", {0, -1, 2, 3, 4, 5}, 1, 5, {0, 5, 2, 3, 4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameStateRecord s{};
    for (int32_t ch : {0, 1, 2, 3, 4, 5}) s.Joined[ch] = 1;
    std::vector<int32_t> before = c.before;
    before.resize(19, -1);
    std::copy(before.begin(), before.end(), s.PartySlots);
    SetPartySlot(c.slot, c.character, s);
    std::vector<int32_t> after = c.after;
    after.resize(19, -1);
    EXPECT_EQ(Slots(s), after);
  }
}

TEST_F(PartyHelpers, JoinActivePartyPrefersTheChaptersKeptSlots) {
  NewGame(GameState);
  // Row 13 fixes character 0 and keeps slots 1-3 for members who join.
  GameState.CurrentMonth = 13;
  const int32_t kept[4] = {0, -2, -2, -2};
  // The expectations below hold only for this row, so a changed table stops the test here instead
  // of failing in a confusing way later.
  ASSERT_TRUE(std::equal(kept, kept + 4, DestinationTable[13].ChapterParty));
  const int32_t slots[19] = {0, -1, -1, 3, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::copy(std::begin(slots), std::end(slots), GameState.PartySlots);
  // NewGame joined 1 and 2. Left joined without a slot, they could be added to the reserve and
  // spoil the exact comparisons.
  GameState.Joined[1] = GameState.Joined[2] = 0;
  GameState.Joined[6] = 1;
  // Slots 1 and 2 are both free and kept, and the lower one wins. The repeated call then finds 6
  // already active and must not seat it twice.
  JoinActiveParty(6);
  EXPECT_EQ(Slots(GameState), SlotsOf({0, 6, -1, 3}));  // the old reserve place goes
  JoinActiveParty(6);
  EXPECT_EQ(Slots(GameState), SlotsOf({0, 6, -1, 3}));
  GameState.Joined[7] = 1;
  JoinActiveParty(7);
  EXPECT_EQ(Slots(GameState), SlotsOf({0, 6, 7, 3}));
  // A slot the player fills (-1) is taken only when no kept slot is free.
  int32_t* party = DestinationTable[13].ChapterParty;
  // Slot 1 now belongs to the player while slot 3 is still kept. Both are emptied, so 9 has to
  // pass over the lower slot and take 3.
  party[1] = -1;
  GameState.PartySlots[1] = -1;
  GameState.PartySlots[3] = -1;
  GameState.Joined[9] = 1;
  JoinActiveParty(9);
  // Restores the shared row before the checks. Slot 1 is a kept slot again when 10 joins below.
  party[1] = -2;
  EXPECT_EQ(GameState.PartySlots[3], 9);
  EXPECT_EQ(GameState.PartySlots[1], -1);
  GameState.Joined[10] = 1;
  JoinActiveParty(10);
  EXPECT_EQ(GameState.PartySlots[1], 10);
  GameState.Joined[8] = 1;
  JoinActiveParty(8);  // four active: nothing changes
  EXPECT_EQ(std::vector<int32_t>(GameState.PartySlots, GameState.PartySlots + 4),
            (std::vector<int32_t>{0, 10, 7, 9}));
}

TEST_F(PartyHelpers, BoardMaskAndUnusableFreeSpaceSkills) {
  // A board table where only the month specials of characters 1 (month 0)
  // and 3 (month 2) grant skill 50.
  static BoardSkillRows table;
  for (auto& character : table)
    for (auto& month : character)
      for (int32_t& skill : month) skill = -1;
  table[1][0][7] = 50;
  table[3][2][7] = 50;
  InstallBoardSkillTable(&table);
  NewGame(GameState);
  // Clears the boards NewGame made, so that only the two cells set below can bring in skill 50.
  for (CPlayerData& m : GameState.Characters)
    for (auto& month : m.BirthstoneBoard)
      for (int32_t& cell : month) cell = 0;
  GameState.Characters[1].BirthstoneBoard[0][5] = 8;
  GameState.Characters[3].BirthstoneBoard[2][5] = 8;
  // Bit n stands for character n, so 1 and 3 give 0b1010. Asking for -1 must give 0 although the
  // table is full of -1, since that value means no skill.
  EXPECT_EQ(GetPartyMemberMask(GameState, 50), 0b1010);
  EXPECT_EQ(GetPartyMemberMask(GameState, -1), 0);

  CPlayerData& m = GameState.Characters[0];
  for (int32_t space : {252, 273, 401}) m.AddAbility(space);  // three free-space slots
  // Character 0 has no board that grants 50. The skill is kept because boards of other party
  // members, 1 and 3, carry it.
  m.FreeSpaceSkills[0] = 50;  // carried by a board: kept
  m.FreeSpaceSkills[1] = 51;  // carried by none: dropped
  m.FreeSpaceSkills[3] = 52;  // beyond the usable slots: left alone
  ClearUnlearnedFreeSpaceSkills(GameState);
  InstallBoardSkillTable(nullptr);
  EXPECT_EQ(m.FreeSpaceSkills[0], 50);
  EXPECT_EQ(m.FreeSpaceSkills[1], -1);
  EXPECT_EQ(m.FreeSpaceSkills[3], 52);
}

// A price of -1 marks equipment that a reserve member may not hold on to. Item 156 moves to the
// stock and leaves 416 behind, while item 5 stays with the same character. Character 8 has not
// even joined, so the rule covers everyone outside the active slots.
TEST_F(PartyHelpers, ReserveHandsBackUnpricedEquipment) {
  NewGame(GameState);
  ASSERT_EQ(ItemTable[156]->Price, -1);
  // Empties all equipment first, so that the stock count of 1 at the end can only come from the
  // item given to character 8.
  for (CPlayerData& m : GameState.Characters)
    for (ItemEntry& e : m.Items) e = ItemEntry{};
  GameState.Characters[8].Items[2] = {156, 0};
  GameState.Characters[8].Items[3] = {5, 0};
  GameState.Characters[1].Items[0] = {177, 0};  // active: kept
  ReturnReserveEquipment(GameState);
  EXPECT_EQ(GameState.Characters[8].Items[2].Item, 416);
  EXPECT_EQ(GameState.Characters[8].Items[3].Item, 5);
  EXPECT_EQ(GameState.Characters[1].Items[0].Item, 177);
  EXPECT_EQ(GameState.ItemStock[156], 1);
}

TEST_F(PartyHelpers, HealAllRestoresEveryoneAndForgetsSpentProduce) {
  NewGame(GameState);
  // Character 12 is not in the new party, which shows that healing reaches beyond the party slots.
  GameState.Characters[12].Damage = 30;
  GameState.Characters[12].SPUsed[2] = 4;
  GameState.SpentProduce[4] = 2;
  HealAll(GameState);
  EXPECT_EQ(GameState.Characters[12].Damage, 0);
  EXPECT_EQ(GameState.Characters[12].SPUsed[2], 0);
  EXPECT_EQ(GameState.SpentProduce[4], 0);
}

}  // namespace
