/*
 * Drives the save slot functions through real files under save/ and checks the running game, the
 * scene change and the music afterwards. Most tests write a good version 11 slot, overwrite
 * integers at fixed byte offsets, cut or lengthen the file, then load, inherit or read its header.
 * Snapshot encodes the running game again, so comparing two snapshots shows whether a refused load
 * touched a saved field. Slots of versions 0 to 10 have no writer to call, so OldFile builds them
 * field by field. The offsets hold for version 11 with the standard counts, so a change of layout
 * means working them out again.
 */
#include "game/save_slots.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "database/character_data.h"
#include "database/item_data.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "game/scene_service.h"
#include "game/sound_helpers.h"
#include "host/file_system.h"
#include "platform/binary_io.h"
#include "platform/random.h"
#include "support/scratch_folder.h"
#include "support/shell_log.h"
#include "support/sound_effect_log.h"

namespace {

// A file that cannot be opened gives an empty vector, not a failure, so callers notice a missing
// slot through the size or content they expect.
std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces any earlier file of that name. The temporary stream closes at the end of the statement,
// so the bytes are in the file before the next call reads it. A failed write goes unreported here.
void WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads a little-endian integer without checking the range, so at + 4 must not pass the end. The
// top byte is shifted as unsigned because it may reach the sign bit.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                              static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Overwrites four bytes in place, low byte first, and leaves the size alone. A wrong offset fails
// the test instead of writing past the vector.
void PutIntAt(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
  if (at + 4 > bytes.size()) {
    ADD_FAILURE() << "no int at " << at << " in " << bytes.size() << " bytes";
    return;
  }
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * k));
}

// The item character 0 starts with in row 0: a real piece of equipment.
int32_t SampleItem() { return StartingEquipmentTable[0][0]; }

// The game, the pending destination, the fade and the music countdown are globals that the slot
// functions read and write, so the fixture puts most of them back around each test.
// PendingDestination is not among them: a test that depends on it sets it itself.
class SaveSlots : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    InstallDatabaseLinks();
    ResetSceneTrace();
    ResetGameFrame();
    // Seeded before NewGame, so that any draws made while setting up a game repeat from run to
    // run.
    SeedRandom(7);
    GameState = {};
    NewGame(GameState);
    BGMRestartCountdown = 0;
  }
  void TearDown() override {
    GameState = {};
    ResetGameFrame();
    ScratchFolderTest::TearDown();
  }

  // A game that differs from a new one almost everywhere.
  static void Play(GameStateRecord& s) {
    // Many of the values sit in the last element of their array, such as Flag[127], Box[511] and
    // Flags[134] of bestiary row 127. A reader or writer that stops one element early, or slips by
    // one, then loses a value that a test can see.
    s.Month = 6;
    s.PlayTime = 123456;
    s.Difficulty = 1;
    s.ProgressFlags = 3;
    s.BattleCursorMode = 2;
    s.MapAngleLeft = 1;
    s.DashByDefault = 1;
    s.Money = 98765;
    for (int32_t c = 0; c < 8; ++c) s.Joined[c] = 1;
    s.EggFriend[3] = 1;
    // Slots 0 to 3 are the battle party and 4 to 18 the reserve. Members 5 and 7 are among the
    // eight joined above.
    s.PartySlots[4] = 5;
    s.PartySlots[5] = 7;
    s.FormationColumn[2] = 0;
    s.FormationRow[3] = 2;
    s.Characters[2].Level = 17;
    s.Characters[2].Damage = 4;
    s.MarketStock[30] = 4;
    s.ItemStock[31] = 9;
    s.FarmPlanted[3] = 2;
    s.Flag[127] = 55;
    s.Box[511] = 1;
    s.CurrentMonth = 5;
    s.BattleCursorMemory[14][8] = 3;
    s.ShopNewGoods[2] = 1;
    s.FieldBGM = 12;
    s.BestiaryTable[127].DefeatCount = 8;
    s.BestiaryTable[127].Flags[134] = 1;
    s.MarketNew[415] = 1;
    s.SpentProduce[31] = 0x01020304;
    s.Shortcut = {40, 1, 2, 3, 1, 9};
    s.ShopOK[5] = 1;
  }

  // Covers just what a slot stores, plus the pending destination. Fields outside the file, such as
  // ItemBag, need checks of their own.
  std::vector<uint8_t> Snapshot() { return EncodeSaveSlot(GameState, PendingDestination); }
};

TEST_F(SaveSlots, SaveLoadSaveGivesTheSameFile) {
  Play(GameState);
  PendingDestination = {33, 4, 5, 1, 2};
  GameState.PartySlots[3] = -2;  // kept by the chapter for a joiner
  ASSERT_TRUE(WriteSaveSlot(3));
  const std::vector<uint8_t> first = ReadFile("save/save03");
  ASSERT_EQ(first.size(), 33160u);
  EXPECT_EQ(IntAt(first, 0), 11);
  EXPECT_EQ(IntAt(first, 20), 14776);

  // The game and the destination are wiped first, so that whatever matches afterwards must have
  // come from the file.
  GameState = {};
  NewGame(GameState);
  PendingDestination = {};
  ASSERT_TRUE(LoadSaveSlot(3));
  EXPECT_EQ(GameState.Month, 6);
  EXPECT_EQ(GameState.Characters[2].Level, 17);
  // PreviousMonth has no place in the file: the load sets it from the saved CurrentMonth, which
  // Play made 5.
  EXPECT_EQ(GameState.PreviousMonth, 5);
  EXPECT_EQ(GameState.Shortcut.Music, 9);
  EXPECT_EQ(SceneChangeFade.Destination.Map, 33);
  EXPECT_EQ(BGMRestartCountdown, 30);  // a field map: its music again after 30 frames
  EXPECT_EQ(GameState.CurrentBGM, 0);   // faded out

  // Saving again without setting PendingDestination also proves that the load restored it, since
  // the destination is part of the bytes compared.
  ASSERT_TRUE(WriteSaveSlot(4));
  EXPECT_EQ(ReadFile("save/save04"), first);
}

TEST_F(SaveSlots, PendingTitleIsSavedAsTheVillage) {
  PendingDestination = {-2, 0, 0, 0, 0};
  ASSERT_TRUE(WriteSaveSlot(0));
  // 14752 is the destination's map: the chapter in progress is at 14192, 135 cursor integers run
  // from 14196 to 14736, and four shop flags take 16 bytes more.
  EXPECT_EQ(IntAt(ReadFile("save/save00"), 14752), -1);
  ASSERT_TRUE(LoadSaveSlot(0));
  EXPECT_EQ(SceneChangeFade.Destination.Map, -1);
  EXPECT_EQ(BGMRestartCountdown, 0);
}

TEST_F(SaveSlots, FailedWritesAreReportedAndKeepTheOldFile) {
  // Slots run from 0 to 29, so these two are the nearest numbers outside.
  EXPECT_FALSE(WriteSaveSlot(-1));
  EXPECT_FALSE(WriteSaveSlot(30));
  ASSERT_TRUE(WriteSaveSlot(1));
  const std::vector<uint8_t> old = ReadFile("save/save01");
  std::filesystem::create_directories("save/save02");  // a folder where the slot would go
  EXPECT_FALSE(WriteSaveSlot(2));
  // Moving the folder away keeps the old slot readable under another name, while the next write
  // finds no save folder.
  std::filesystem::rename("save", "elsewhere");
  EXPECT_FALSE(WriteSaveSlot(1));  // the program never makes the save folder
  EXPECT_FALSE(std::filesystem::exists("save"));
  EXPECT_EQ(ReadFile("elsewhere/save01"), old);
}

TEST_F(SaveSlots, TitleOptionsWinOverTheSlotsAndAreCleared) {
  GameState.MusicOn = 0;
  GameState.BriskBattle = 0;
  ASSERT_TRUE(WriteSaveSlot(5));

  // The running options now disagree with the slot's zeros, so the values after the load tell
  // which side won. TitleOptionsSet makes the running ones win for one load, which clears it.
  GameState.MusicOn = 1;
  GameState.BriskBattle = 1;
  GameState.TitleOptionsSet = 1;
  GameState.CurrentBGM = 25;
  ASSERT_TRUE(LoadSaveSlot(5));
  EXPECT_EQ(GameState.MusicOn, 1);
  EXPECT_EQ(GameState.BriskBattle, 1);
  EXPECT_EQ(GameState.TitleOptionsSet, 0);

  // Set again so that the 0 checked below can only come from this second load, which runs with
  // TitleOptionsSet already cleared.
  GameState.CurrentBGM = 25;
  ASSERT_TRUE(LoadSaveSlot(5));
  EXPECT_EQ(GameState.MusicOn, 0);  // the slot's options now
  EXPECT_EQ(GameState.BriskBattle, 0);
  EXPECT_EQ(GameState.CurrentBGM, 0);  // music off: stopped at once
}

// Slot 9 has no file and slot 31 is out of range; both must fail before anything is applied or a
// scene change is started.
TEST_F(SaveSlots, MissingSlotIsAFailedLoadThatChangesNothing) {
  Play(GameState);
  const std::vector<uint8_t> before = Snapshot();
  EXPECT_FALSE(LoadSaveSlot(9));
  EXPECT_FALSE(LoadSaveSlot(31));
  EXPECT_FALSE(InheritSaveSlot(9));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(SceneChangeFade.Active);
}

// Damaged version 11 files: each is refused and the running game is kept.
TEST_F(SaveSlots, CorruptSlotsAreRefusedAndTheGameKept) {
  ASSERT_TRUE(WriteSaveSlot(0));
  const std::vector<uint8_t> good = ReadFile("save/save00");
  struct Case {
    const char* what;
    size_t offset;
    int32_t value;
  };
  // The header holds the version at 0, month at 4 and difficulty at 12. The seven counts run from
  // 24 to 51 in the order bestiary, characters, battle slots, items, crops, flags, boxes. Options
  // begin at 52, which puts the cursor mode third at 60. With 127 flags the counts call for a file
  // 4 bytes shorter than the real one, so the size gives it away.
  const Case cases[] = {
      {"version too new", 0, 12},
      {"negative version", 0, -1},
      {"month past the chapter list", 4, 19},
      {"negative month", 4, -3},
      {"unknown difficulty", 12, 3},
      {"huge bestiary count", 24, 0x7FFFFFFF},
      {"huge character count", 28, 1000000},
      {"negative item count", 36, -416},
      {"one flag too few", 44, 127},
      {"cursor mode", 60, 3},
      {"chapter past the table", 14192, 19},
      {"chapter below none", 14192, -2},
  };
  // Played only after slot 0 was written, so the running game differs from the file and a load
  // applied halfway would show in the snapshot.
  Play(GameState);
  // Neither the flea market goods nor the item bag is stored in a slot, so Snapshot cannot see
  // them change.
  GameState.FleaMarketGoods[0] = 77;
  GameState.ItemBag[0] = {12, 1};
  const std::vector<uint8_t> before = Snapshot();
  for (const Case& c : cases) {
    // Starts from the good file each time, so a single integer is wrong per case.
    std::vector<uint8_t> bad = good;
    PutIntAt(bad, c.offset, c.value);
    WriteFile("save/save00", bad);
    EXPECT_FALSE(LoadSaveSlot(0)) << c.what;
    // A file whose shape is broken cannot be inherited from either.
    if (c.offset == 0 || (c.offset >= 24 && c.offset < 52)) {
      EXPECT_FALSE(InheritSaveSlot(0)) << c.what;
    }
    EXPECT_EQ(Snapshot(), before) << c.what;
    EXPECT_EQ(GameState.FleaMarketGoods[0], 77) << c.what;
    EXPECT_EQ(GameState.ItemBag[0].Item, 12) << c.what;
    EXPECT_FALSE(SceneChangeFade.Active) << c.what;
  }
  // Bytes after the end cannot be told from a count one short, which the
  // size alone shows ("one flag too few" above): refused too.
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  WriteFile("save/save00", longer);
  EXPECT_FALSE(LoadSaveSlot(0));
  EXPECT_EQ(Snapshot(), before);
}

// Odd slots with a plain repair load, mended: Month 0, party and formation
// values outside their tables; months past the calendar's 12 are the game's.
TEST_F(SaveSlots, OddButHarmlessSlotsLoadMended) {
  Play(GameState);
  ASSERT_TRUE(WriteSaveSlot(0));
  const std::vector<uint8_t> good = ReadFile("save/save00");
  struct Case {
    const char* what;
    size_t offset;
    int32_t value;
    int32_t GameStateRecord::*field;  // a plain field to check, or null
    int32_t expected;
  };
  // Characters start at 88 and take 532 bytes each, so the party begins at 88 + 15 * 532 = 8068.
  // Its 19 integers end at 8144, where the formation follows as pairs of column and row: 8144 + 2
  // * 8 is the column of battle slot 2. The last member of each case counts only where a field is
  // named.
  const Case cases[] = {
      {"month 0", 4, 0, &GameStateRecord::Month, 1},
      {"month 13, after the last chapter", 4, 13, &GameStateRecord::Month, 13},
      {"month 18", 4, 18, &GameStateRecord::Month, 18},
      {"party member past the table", 8068, 15, nullptr, 0},
      {"party member twice", 8068 + 4, 0, nullptr, 0},
      {"kept slot in the reserve", 8068 + 4 * 4, -2, nullptr, 0},
      {"formation column", 8144 + 2 * 8, 4, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> odd = good;
    PutIntAt(odd, c.offset, c.value);
    WriteFile("save/save00", odd);
    SaveSlotHeader header;
    ASSERT_TRUE(ReadSaveSlotHeader(0, header));  // a live row, since it loads
    EXPECT_EQ(header.State, SaveSlotState::kLoadable);
    ASSERT_TRUE(LoadSaveSlot(0));
    if (c.field != nullptr) {
      EXPECT_EQ(GameState.*c.field, c.expected);
      // The header reader must mend the month as the loader does, or the diary row would show
      // another month than the game that loads: a stored 0 reads as 1 in both.
      EXPECT_EQ(header.Month, GameState.Month);
    }
    EXPECT_TRUE(InheritSaveSlot(0));
  }
  // The mended party: the member past the table and the second of a
  // repeated member leave their slots empty, as does the reserve's kept
  // slot; the bad place is the new game's.
  std::vector<uint8_t> odd = good;
  PutIntAt(odd, 8068, 15);
  // Slot 1 gets the member that slot 2 already holds. The first of the two keeps the member and
  // slot 2 is emptied, so order decides.
  PutIntAt(odd, 8068 + 4, IntAt(good, 8068 + 8));
  PutIntAt(odd, 8068 + 4 * 4, -2);
  PutIntAt(odd, 8144 + 2 * 8, 4);
  WriteFile("save/save00", odd);
  ASSERT_TRUE(LoadSaveSlot(0));
  EXPECT_EQ(GameState.PartySlots[0], -1);
  EXPECT_EQ(GameState.PartySlots[1], IntAt(good, 8068 + 8));
  EXPECT_EQ(GameState.PartySlots[2], -1);
  EXPECT_EQ(GameState.PartySlots[4], -1);
  EXPECT_EQ(GameState.PartySlots[5], 7);
  EXPECT_EQ(GameState.FormationColumn[2], kNewGameFormationColumn[2]);
  EXPECT_EQ(GameState.FormationRow[2], kNewGameFormationRow[2]);
}

// A refused load changes nothing, not even the random stream: the draws
// after it are those without it.
TEST_F(SaveSlots, RefusedLoadsLeaveTheRandomStreamWhereItWas) {
  ASSERT_TRUE(WriteSaveSlot(0));
  const std::vector<uint8_t> good = ReadFile("save/save00");
  std::vector<uint8_t> month = good;
  PutIntAt(month, 4, 19);
  std::vector<uint8_t> chapter = good;
  PutIntAt(chapter, 14192, 40);
  // 8000 bytes end inside the character blocks, which reach to 8068, so the header and counts are
  // intact and the body is not.
  const std::vector<uint8_t> short_file(good.begin(), good.begin() + 8000);
  struct Case {
    const char* what;
    int32_t slot;
    const std::vector<uint8_t>* file;  // null: no file
  } cases[] = {
      {"missing", 1, nullptr},
      {"outside the diary", 30, nullptr},
      {"short", 1, &short_file},
      {"month past the chapter list", 1, &month},
      {"chapter past the table", 1, &chapter},
  };
  // Sixteen draws from a range of 2^30 make it very unlikely that a stream moved on by even one
  // draw would give the same list.
  auto draws = [] {
    std::vector<int> d;
    for (int k = 0; k < 16; ++k) d.push_back(Random(1 << 30));
    return d;
  };
  SeedRandom(11);
  const std::vector<int> expected = draws();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the file of the case before, so that the cases without a file really find none.
    std::filesystem::remove("save/save01");
    if (c.file != nullptr) WriteFile("save/save01", *c.file);
    // Seeded after the file work and before the two calls, so the comparison covers the refused
    // load and the refused header read together.
    SeedRandom(11);
    EXPECT_FALSE(LoadSaveSlot(c.slot));
    SaveSlotHeader header;
    EXPECT_FALSE(ReadSaveSlotHeader(c.slot, header));
    EXPECT_EQ(draws(), expected);
  }
}

// Saves killed at any point, again and again, then one normal save: only the
// slot file is left, and it loads.
TEST_F(SaveSlots, KilledSavesLeaveOnlyTheSlotFile) {
  Play(GameState);
  for (int kill = 0; kill < 60; ++kill) {
    // The child inherits the running game and the working folder, and rewrites the same slot
    // without end until it is killed. It must not return from the loop, or it would go on running
    // the tests as a second process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) WriteSaveSlot(3);
    }
    // Spreads the kill over different moments of a save, from 500 to below 4500 microseconds:
    // round 0 waits 500, round 10 waits 4470, and round 11 wraps to 867.
    usleep(static_cast<useconds_t>(500 + (kill * 397) % 4000));
    // SIGKILL cannot be caught, so the child gets no chance to tidy up. The :: is needed because
    // the loop variable hides the function of the same name.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    // Waits until the child is gone, so that two writers are never at work on the slot at once.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
  }
  ASSERT_TRUE(WriteSaveSlot(3));
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("save")) names.push_back(e.path().filename().string());
  // Compares the whole folder listing, so a partial file left under another name by a killed save
  // fails the test.
  EXPECT_EQ(names, std::vector<std::string>{"save03"});
  EXPECT_TRUE(LoadSaveSlot(3));
}

// Each integer of a version 11 file overwritten with extreme values: a
// file that still reads gives only values that fit the game's tables.
TEST_F(SaveSlots, ExtremeValuesAnywhereNeverGiveValuesOutsideTheTables) {
  Play(GameState);
  ASSERT_TRUE(WriteSaveSlot(0));
  const std::vector<uint8_t> good = ReadFile("save/save00");
  // The records are large, so they are kept on the heap and reused through the loop.
  auto fresh = std::make_unique<GameStateRecord>();
  NewGame(*fresh);
  auto scratch = std::make_unique<GameStateRecord>();
  int read = 0;
  for (size_t at = 0; at + 4 <= good.size(); at += 4) {
    // One character block stands for all fifteen; the bestiary holds bytes.
    if ((at >= 88 + 532 && at < 8068) || (at >= 14776 && at < 32568)) continue;
    // -1 is a common empty mark, and the other two are the ends of the 32-bit range, where adding
    // or multiplying without care would overflow.
    for (int32_t value : {-1, 0x7FFFFFFF, static_cast<int32_t>(0x80000000u)}) {
      std::vector<uint8_t> bad = good;
      PutIntAt(bad, at, value);
      *scratch = *fresh;
      SaveLoadEffects effects;
      // Refusing the file is a good answer too. The checks below concern what a successful read
      // hands to the game, where such values would index tables.
      if (!DecodeSaveSlot(bad, *scratch, effects)) continue;
      ++read;
      const GameStateRecord& s = *scratch;
      ASSERT_TRUE(s.Month >= 0 && s.Month <= 18) << at;
      ASSERT_TRUE(s.Difficulty >= 0 && s.Difficulty <= 2) << at;
      ASSERT_TRUE(s.CurrentMonth >= -1 && s.CurrentMonth <= 18) << at;
      ASSERT_GE(effects.Destination.Map, -1) << at;
      ASSERT_GE(s.Shortcut.Map, -1) << at;
      // -2 is allowed here because a battle slot may be kept for a joiner.
      for (int32_t member : s.PartySlots) ASSERT_TRUE(member >= -2 && member <= 14) << at;
      for (const CPlayerData& c : s.Characters) {
        for (const ItemEntry& e : c.Items) ASSERT_TRUE(e.Item >= 0 && e.Item <= ItemId::None) << at;
        ASSERT_TRUE(c.MainWeaponRow >= -1 && c.MainWeaponRow < 16) << at;
      }
    }
  }
  EXPECT_GT(read, 0);  // most plain values (money, stocks, flags) still read
}

TEST_F(SaveSlots, LargerCountsAreReadAndDroppedBeyondTheArrays) {
  GameState.Flag[127] = 6;
  ASSERT_TRUE(WriteSaveSlot(0));
  std::vector<uint8_t> file = ReadFile("save/save00");
  // 1,000 flags instead of 128: 872 more integers after the 128 kept.
  PutIntAt(file, 44, 1000);
  // The surplus is all 0xFF, so each extra flag reads as -1. It goes in at 12144, where the 128
  // flags that start at 11632 end.
  std::vector<uint8_t> extra(872 * 4, 0xFF);
  file.insert(file.begin() + 12144, extra.begin(), extra.end());
  // The bestiary moves with the insertion, from 14776 to 14776 + 3488 = 18264, and the offset
  // stored at 20 must say so.
  PutIntAt(file, 20, IntAt(file, 20) + static_cast<int32_t>(extra.size()));
  WriteFile("save/save00", file);
  // Changed after saving, so the 6 below has to come from the file.
  GameState.Flag[127] = 0;
  ASSERT_TRUE(LoadSaveSlot(0));
  EXPECT_EQ(GameState.Flag[127], 6);
  ASSERT_TRUE(InheritSaveSlot(0));  // the bestiary found through the moved offset
}

TEST_F(SaveSlots, TruncatedSlotsOfEveryLengthFail) {
  ASSERT_TRUE(WriteSaveSlot(0));
  const std::vector<uint8_t> good = ReadFile("save/save00");
  // Tries all 33160 shorter lengths in memory, which spares a file write for each.
  for (size_t length = 0; length < good.size(); ++length) {
    GameStateRecord scratch;
    SaveLoadEffects effects;
    ASSERT_FALSE(DecodeSaveSlot(std::span(good.data(), length), scratch, effects)) << length;
  }
  // Through the file too: the running game stays as it was.
  Play(GameState);
  const std::vector<uint8_t> before = Snapshot();
  // The lengths sit at the edges: an empty file, less than one integer, a header one byte short, a
  // header alone, a cut among the characters, and a file lacking its last byte.
  for (size_t length : {size_t{0}, size_t{3}, size_t{19}, size_t{20}, size_t{8000}, good.size() - 1}) {
    WriteFile("save/save00", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(length)));
    EXPECT_FALSE(LoadSaveSlot(0)) << length;
    EXPECT_FALSE(InheritSaveSlot(0)) << length;
    EXPECT_EQ(Snapshot(), before) << length;
  }
}

TEST_F(SaveSlots, InheritanceTakesPlayTimeEndingsAndBestiary) {
  Play(GameState);
  ASSERT_TRUE(WriteSaveSlot(7));
  GameState = {};
  NewGame(GameState);
  // Differs from both the saved 98765 and the new game, so it shows that inheritance leaves the
  // running game's money alone.
  GameState.Money = 5;
  ASSERT_TRUE(InheritSaveSlot(7));
  EXPECT_EQ(GameState.PlayTime, 123456);
  EXPECT_EQ(GameState.ProgressFlags, 3);
  EXPECT_EQ(GameState.BestiaryTable[127].DefeatCount, 8);
  EXPECT_EQ(GameState.BestiaryTable[127].Flags[134], 1);
  EXPECT_EQ(GameState.Money, 5);
  EXPECT_EQ(GameState.Month, 1);
  EXPECT_EQ(GameState.Difficulty, 0);
  EXPECT_FALSE(SceneChangeFade.Active);
}

TEST_F(SaveSlots, HeaderRowsReadTheFirstFiveIntegers) {
  Play(GameState);
  // 29 is the last slot number, so this also covers the upper end of the range.
  ASSERT_TRUE(WriteSaveSlot(29));
  SaveSlotHeader header;
  ASSERT_TRUE(ReadSaveSlotHeader(29, header));
  EXPECT_EQ(header.Version, 11);
  EXPECT_EQ(header.Month, 6);
  EXPECT_EQ(header.PlayTime, 123456);
  EXPECT_EQ(header.Difficulty, 1);
  EXPECT_EQ(header.ProgressFlags, 3);
  EXPECT_EQ(header.State, SaveSlotState::kLoadable);

  // The header still holds slot 29's values here, so the zero month shows that a failed read
  // clears what was in it. A slot without a file is empty, not damaged.
  EXPECT_FALSE(ReadSaveSlotHeader(28, header));
  EXPECT_EQ(header.Month, 0);
  EXPECT_EQ(header.State, SaveSlotState::kEmpty);
}

// A slot that would not load is never a live row: its numbers are zeroed and
// it shows as damaged, even when its first five integers look right.
TEST_F(SaveSlots, SlotsThatWouldNotLoadAreDamagedRows) {
  Play(GameState);
  ASSERT_TRUE(WriteSaveSlot(0));
  const std::vector<uint8_t> good = ReadFile("save/save00");
  // Exactly the size of a header, so only the version number 40 can make the row damaged before
  // the body is looked for.
  std::vector<uint8_t> odd(20, 0);
  PutIntAt(odd, 0, 40);
  std::vector<uint8_t> chapter = good;
  PutIntAt(chapter, 14192, 19);
  std::vector<uint8_t> month = good;
  PutIntAt(month, 4, 200);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"shorter than a header", {11, 0, 0, 0, 6, 0, 0}},
      {"unknown version", odd},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"truncated body", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"a byte after the end", [&] {
         std::vector<uint8_t> longer = good;
         longer.push_back(0);
         return longer;
       }()},
      {"chapter past the table", chapter},
      {"no chapter row to name", month},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("save/save28", c.file);
    SaveSlotHeader header;
    EXPECT_FALSE(ReadSaveSlotHeader(28, header));
    EXPECT_EQ(header.State, SaveSlotState::kDamaged);
    EXPECT_EQ(header.Month, 0);
    EXPECT_EQ(header.PlayTime, 0);
  }
  std::filesystem::remove("save/save28");
  // Something stands at the slot's path but cannot be read as a slot, so the row is damaged and
  // not empty.
  std::filesystem::create_directories("save/save28");  // not a file at all
  SaveSlotHeader header;
  EXPECT_FALSE(ReadSaveSlotHeader(28, header));
  EXPECT_EQ(header.State, SaveSlotState::kDamaged);
}

// ---------------------------------------------------------------------------
// Older versions, each written field by field as that version stored it.

constexpr int32_t kShortcutMusicBefore = 4;

struct OldFileSpec {
  int32_t version;
  int32_t map;  // the saved destination
};

// Layouts grow the block step by step: 1 adds damage and four SP counts, 2 two free skills, 3 a
// second integer per item row and four more accessory rows, 4 a sixth cell per month, 5 two more
// free skills. That makes 89, 94, 96, 116, 129 and 131 integers for layouts 0 to 5.
void WriteBlock(BinaryWriter& out, int32_t version, int32_t character) {
  const int32_t layout = CPlayerData::SaveLayoutOfVersion(version);
  out.WriteInt32(10 + character);  // level
  out.WriteInt32(50);
  if (layout >= 1) {
    out.WriteInt32(3);
    for (int k = 0; k < 4; ++k) out.WriteInt32(0);
  }
  for (int32_t row = 0; row < 16; ++row) {
    out.WriteInt32(row == 0 && character == 0 ? SampleItem() : ItemId::None);
    if (layout >= 3) out.WriteInt32(0);
  }
  // Points at row 0, where character 0 holds the sample item; the other characters have nothing to
  // wield.
  out.WriteInt32(character == 0 ? 0 : -1);  // main weapon row
  out.WriteInt32(-1);
  for (int k = 0; k < (layout >= 3 ? 8 : 4); ++k) out.WriteInt32(-1);
  for (int m = 0; m < 13; ++m) {
    for (int cell = 0; cell < (layout >= 4 ? 6 : 5); ++cell) out.WriteInt32(0);
  }
  const int free_skills = layout >= 5 ? 4 : layout >= 2 ? 2 : 0;
  for (int k = 0; k < free_skills; ++k) out.WriteInt32(-1);
}

// Fields go out strictly in file order, with version checks where the format changed. Values are
// picked to differ from a new game's where a version ignores the field, so that reading it by
// mistake shows.
std::vector<uint8_t> OldFile(const OldFileSpec& spec) {
  const int32_t v = spec.version;
  BinaryWriter out;
  out.WriteInt32(v);
  for (int32_t value : {3, 7200, 1, 3}) out.WriteInt32(value);
  size_t offset_at = 0;
  if (v >= 9) {
    // The place of the bestiary offset is remembered and filled with 0 for now; the real value is
    // known once everything before the bestiary is written.
    offset_at = out.Size();
    out.WriteInt32(0);
    for (int32_t count : {128, 15, 4, 416, 32, 128, 512}) out.WriteInt32(count);
  } else if (v >= 6) {
    // Versions 6 to 8 have no offset and put the bestiary count last, while version 9 moves it to
    // the front.
    for (int32_t count : {15, 4, 416, 32, 128, 512, 128}) out.WriteInt32(count);
  }
  // The third option is 2 so that versions which treat it as a flag give 1 instead. The last two,
  // 0 and 1, are the opposite of a new game's, which versions before 9 keep.
  for (int32_t option : {1, 1, 2, 1, 1, 0, 0, 1}) out.WriteInt32(option);
  out.WriteInt32(1234);
  for (int32_t c = 0; c < 15; ++c) {
    out.WriteInt32(c < 6 ? 1 : 0);
    if (v >= 7) out.WriteInt32(c == 2 ? 1 : 0);
    WriteBlock(out, v, c);
  }
  const int32_t slots[19] = {2, 0, 1, 3, 4, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // Versions 0 to 2 store member, column and row together for four slots and no reserve. Later
  // ones store all 19 members first and then the four pairs.
  if (v <= 2) {
    for (int32_t slot = 0; slot < 4; ++slot) {
      out.WriteInt32(slots[slot]);
      out.WriteInt32(slot % 3);
      out.WriteInt32(3 - slot);
    }
  } else {
    for (int32_t member : slots) out.WriteInt32(member);
    for (int32_t slot = 0; slot < 4; ++slot) {
      out.WriteInt32(slot % 3);
      out.WriteInt32(3 - slot);
    }
  }
  for (int32_t item = 0; item < 416; ++item) {
    out.WriteInt32(item % 5);
    out.WriteInt32(item == 10 ? 7 : 0);
  }
  for (int32_t crop = 0; crop < 32; ++crop) out.WriteInt32(crop == 0 ? 12 : 0);
  // Versions 3 to 5 store 1024 flags, of which the game keeps 128. The rest are 9999, to stand out
  // if they leaked into a later field.
  const int32_t flags = v >= 3 && v <= 5 ? 1024 : 128;
  for (int32_t k = 0; k < flags; ++k) out.WriteInt32(k < 128 ? k : 9999);
  // The last stored box is the set one: box 255 before version 6 and box 511 from then on.
  const int32_t boxes = v >= 6 ? 512 : 256;
  for (int32_t k = 0; k < boxes; ++k) out.WriteInt32(k == boxes - 1 ? 1 : 0);
  out.WriteInt32(2);  // the chapter in progress
  for (int32_t c = 0; c < 15; ++c) {
    for (int32_t k = 0; k < 9; ++k) out.WriteInt32(k);
  }
  for (int32_t flag : {1, 0, 1, 0}) out.WriteInt32(flag);
  for (int32_t value : {spec.map, 3, 4, 1, 2}) out.WriteInt32(value);
  out.WriteInt32(7);  // FieldBGM
  if (v >= 9) out.PatchInt32(offset_at, static_cast<int32_t>(out.Size()));
  for (int32_t row = 0; row < 128; ++row) {
    for (int32_t k = 0; k < 135; ++k) out.WriteByte(row == 5 && k == 0 ? 1 : 0);
    out.WriteInt32(row == 5 ? 3 : 0);
  }
  if (v >= 3) {
    for (int32_t item = 0; item < 416; ++item) out.WriteByte(item == 1 ? 1 : 0);
    for (int32_t crop = 0; crop < 32; ++crop) out.WriteInt32(crop == 2 ? 5 : 0);
    for (int32_t value : {30, 1, 2, 3, 1}) out.WriteInt32(value);
    if (v >= 10) out.WriteInt32(9);
    for (int32_t k = 0; k < 6; ++k) out.WriteInt32(1);
  }
  return out.Take();
}

// The size each version must have.
constexpr int64_t kOldSizes[12] = {28872, 29172, 29292, 33524, 34724, 35504,
                                   32972, 33032, 33152, 33156, 33160, 33160};

TEST_F(SaveSlots, EveryOlderVersionLoadsAsItStoredTheGame) {
  for (int32_t v = 0; v <= 11; ++v) {
    SCOPED_TRACE(v);
    const std::vector<uint8_t> file = OldFile({v, 20});
    // Checks the builder before the loader is judged by it. The steps follow from the layouts:
    // version 1 adds 15 * 5 * 4 = 300 bytes, and version 6 drops 896 flags (3584 bytes) but adds
    // 256 boxes (1024) and seven counts (28), so 35504 becomes 32972. Versions 10 and 11 have the
    // same size and differ in how the item lists are treated.
    ASSERT_EQ(static_cast<int64_t>(file.size()), kOldSizes[v]);
    WriteFile("save/save10", file);

    GameState = {};
    NewGame(GameState);
    GameState.Shortcut.Music = kShortcutMusicBefore;
    // A month the file does not hold, so it can be seen that versions 0 to 2 leave PreviousMonth
    // alone and later ones set it from the chapter in progress.
    GameState.PreviousMonth = 11;
    GameState.CurrentBGM = 0;
    ResetGameFrame();
    ASSERT_TRUE(LoadSaveSlot(10));
    const GameStateRecord& s = GameState;
    EXPECT_EQ(s.Month, 3);
    EXPECT_EQ(s.PlayTime, 7200);
    EXPECT_EQ(s.Difficulty, 1);
    EXPECT_EQ(s.ProgressFlags, v <= 2 ? 0 : 3);
    EXPECT_EQ(s.Money, 1234);
    EXPECT_EQ(s.BattleCursorMode, v >= 9 ? 2 : 1);
    EXPECT_EQ(s.RemoveSpentProduce, v >= 3 ? 1 : 0);
    EXPECT_EQ(s.DashByDefault, v >= 9 ? 1 : 0);  // older versions keep the new game's
    EXPECT_EQ(s.BriskBattle, v >= 9 ? 0 : 1);
    EXPECT_EQ(s.Characters[4].Level, 14);
    EXPECT_EQ(s.Joined[5], 1);
    EXPECT_EQ(s.Joined[6], 0);
    EXPECT_EQ(s.EggFriend[2], v >= 7 ? 1 : 0);
    EXPECT_EQ(s.PartySlots[0], 2);
    EXPECT_EQ(s.PartySlots[4], v <= 2 ? -1 : 4);  // versions 0-2 kept no reserve
    EXPECT_EQ(s.FormationRow[0], 3);
    EXPECT_EQ(s.MarketStock[9], 4);
    EXPECT_EQ(s.FarmPlanted[0], 12);
    EXPECT_EQ(s.Flag[127], 127);
    EXPECT_EQ(s.Box[255], v >= 6 ? 0 : 1);
    EXPECT_EQ(s.Box[511], v >= 6 ? 1 : 0);
    EXPECT_EQ(s.CurrentMonth, 2);
    EXPECT_EQ(s.PreviousMonth, v <= 2 ? 11 : 2);
    EXPECT_EQ(s.BattleCursorMemory[14][8], 8);
    EXPECT_EQ(s.ShopNewGoods[2], 1);
    EXPECT_EQ(s.FieldBGM, 7);
    EXPECT_EQ(s.BestiaryTable[5].DefeatCount, 3);
    EXPECT_EQ(s.BestiaryTable[5].Flags[0], 1);
    EXPECT_EQ(s.MarketNew[1], v >= 3 ? 1 : 0);
    EXPECT_EQ(s.SpentProduce[2], v >= 3 ? 5 : 0);
    EXPECT_EQ(s.Shortcut.Map, v >= 3 ? 30 : -1);
    EXPECT_EQ(s.Shortcut.Music, v >= 10 ? 9 : kShortcutMusicBefore);
    EXPECT_EQ(s.ShopOK[0], v >= 3 ? 1 : 0);
    EXPECT_EQ(SceneChangeFade.Destination.Map, 20);
    // Versions up to 10 empty every list into the storehouse.
    const ItemEntry row0 = s.Characters[0].GetItemEntry(0);
    EXPECT_EQ(row0.Item, v == 11 ? SampleItem() : ItemId::None);
    EXPECT_EQ(s.Characters[0].MainWeaponRow, v == 11 ? 0 : -1);
    // The file stocks nothing but item 10, so a positive count for the sample item comes from
    // character 0's emptied list.
    EXPECT_EQ(s.ItemStock[SampleItem()] > 0, v <= 10);
    // Field music: versions 9-11 fade and restart it, older ones start it.
    EXPECT_EQ(BGMRestartCountdown, v >= 9 ? 30 : 0);
    EXPECT_EQ(s.CurrentBGM, v >= 9 ? 0 : 7);
    BGMRestartCountdown = 0;
  }
}

TEST_F(SaveSlots, OlderVersionsInTheVillageKeepTheMusic) {
  for (int32_t v : {0, 5, 8}) {
    WriteFile("save/save10", OldFile({v, -1}));
    // Neither 0 nor the file's field music 7, so the number afterwards tells whether the track was
    // kept, stopped or replaced.
    GameState.CurrentBGM = 2;
    ASSERT_TRUE(LoadSaveSlot(10));
    EXPECT_EQ(GameState.CurrentBGM, v <= 2 ? 7 : 2) << v;  // versions 0-2 start it wherever
  }
}

// Music off in an old slot stops the music from version 3 on; versions 0-2
// start the field music wherever the game was saved, later ones only on a
// field map, 0 or more (the village, map -1, keeps what plays). Music off
// never starts a track. The sound log hears each start of the music, which
// no data set is loaded for here, as effect 0 - 8.
TEST_F(SaveSlots, OlderVersionsStartAndStopTheMusicByVersion) {
  constexpr int32_t kMusicStarted = 0 - kFirstSoundEffectNumber;
  struct Case {
    int32_t version;
    int32_t map;
    int32_t music_on;
    int32_t current_after;
    // Needed beside the track number, because with music off CurrentBGM can still become 7
    // although nothing starts, as in version 2 in the village or version 8 on map 20.
    bool started;
  } cases[] = {
      {0, -1, 1, 7, true},  {2, -1, 1, 7, true},  {3, -1, 1, 2, false}, {6, -1, 1, 2, false},
      {8, -1, 1, 2, false}, {2, -1, 0, 7, false}, {3, -1, 0, 0, false}, {5, -1, 0, 0, false},
      {6, -1, 0, 0, false}, {8, -1, 0, 0, false}, {3, 20, 1, 7, true},  {6, 20, 1, 7, true},
      {8, 20, 0, 7, false}, {5, 0, 1, 7, true},   {5, 0, 0, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "version " << c.version << " map " << c.map << " music " << c.music_on);
    std::vector<uint8_t> file = OldFile({c.version, c.map});
    // 28 is the seven counts of versions 6 to 8. From version 9 on the bestiary offset would add 4
    // more, so this sum does not serve for those.
    const size_t options_at = 20 + (c.version >= 6 ? 28 : 0);  // after the header and counts
    ASSERT_EQ(IntAt(file, options_at + 4), 1);
    PutIntAt(file, options_at + 4, c.music_on);
    WriteFile("save/save10", file);
    GameState.CurrentBGM = 2;
    // Made just before the load, so that it hears the sounds of this case alone.
    SoundEffectLog sounds;
    ASSERT_TRUE(LoadSaveSlot(10));
    EXPECT_EQ(GameState.MusicOn, c.music_on);
    EXPECT_EQ(GameState.CurrentBGM, c.current_after);
    EXPECT_EQ(sounds.Take(), c.started ? std::vector<int32_t>{kMusicStarted} : std::vector<int32_t>{});
  }
}

// Old versions keep the cursor memory as a flag: 0 stays 0, anything else is 1.
TEST_F(SaveSlots, OlderVersionsReadTheCursorMemoryAsAFlag) {
  for (int32_t v : {0, 3, 6, 8}) {
    for (int32_t stored : {0, 2}) {
      std::vector<uint8_t> file = OldFile({v, 20});
      const size_t options_at = 20 + (v >= 6 ? 28 : 0);
      // The cursor mode is the third option, 8 bytes in. A stored 2 is used because a plain copy
      // would keep it, while a flag turns it into 1.
      PutIntAt(file, options_at + 8, stored);
      WriteFile("save/save10", file);
      ASSERT_TRUE(LoadSaveSlot(10));
      EXPECT_EQ(GameState.BattleCursorMode, stored == 0 ? 0 : 1) << v << " " << stored;
    }
  }
}

TEST_F(SaveSlots, OlderVersionsTruncatedOrInheritedWithoutBestiary) {
  for (int32_t v = 0; v <= 10; ++v) {
    const std::vector<uint8_t> file = OldFile({v, 20});
    // A step of 7 saves time and still reaches every position within an integer, since 7 and 4
    // share no factor.
    for (size_t length = 0; length < file.size(); length += 7) {
      GameStateRecord scratch;
      SaveLoadEffects effects;
      ASSERT_FALSE(DecodeSaveSlot(std::span(file.data(), length), scratch, effects)) << v << " " << length;
    }
  }
  WriteFile("save/save11", OldFile({8, 20}));
  // The file holds 3 for this row, so the 0 left after inheriting shows that a version 8 slot,
  // which stores no bestiary offset, gives no bestiary.
  GameState.BestiaryTable[5].DefeatCount = 0;
  ASSERT_TRUE(InheritSaveSlot(11));
  EXPECT_EQ(GameState.PlayTime, 7200);
  EXPECT_EQ(GameState.ProgressFlags, 3);
  EXPECT_EQ(GameState.BestiaryTable[5].DefeatCount, 0);
  WriteFile("save/save11", OldFile({0, 20}));
  ASSERT_TRUE(InheritSaveSlot(11));
  EXPECT_EQ(GameState.ProgressFlags, 3);  // version 0's endings count for inheritance
}

TEST(SaveFileSize, CountsGiveTheSizeAndNegativeCountsNone) {
  // In version 11 order for every version, including 6 to 8, which store the bestiary count last.
  // Versions 0 to 5 store no counts, and their sizes come from their own fixed numbers, such as
  // 1024 flags in versions 3 to 5.
  const int32_t standard[7] = {128, 15, 4, 416, 32, 128, 512};
  for (int32_t v = 0; v <= 11; ++v) EXPECT_EQ(ExpectedSaveFileSize(v, standard), kOldSizes[v]) << v;
  const int32_t negative[7] = {128, 15, -4, 416, 32, 128, 512};
  // -1 means that no size fits, for a negative count as for a version above 11.
  EXPECT_EQ(ExpectedSaveFileSize(11, negative), -1);
  EXPECT_EQ(ExpectedSaveFileSize(12, standard), -1);
  const int32_t huge[7] = {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
  // One unit of each count costs 712 bytes in total, so these counts ask for about 712 * 2^31
  // bytes, above 2^40 = 512 * 2^31. Arithmetic in 32 bits would wrap and might match a small file.
  EXPECT_GT(ExpectedSaveFileSize(11, huge), int64_t{1} << 40);  // no wrap to a small size
}

}  // namespace
