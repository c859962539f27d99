// Save slots of every version against byte images built here field by field
// from the slot layouts, with values that differ per field (and flags in three
// bit patterns, so that any two flags differ in one of them): the writer must
// give the version 11 image byte for byte, and each version's reader must read
// each field from its own place and apply its version's rules.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "database/character_data.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "game/save_slots.h"
#include "game/scene_service.h"
#include "platform/random.h"
#include "support/byte_image.h"
#include "support/scratch_folder.h"
#include "support/shell_log.h"

namespace {

using testing_support::ByteImage;

// Counts in the order of the version 11 file.
enum { kB, kC, kA, kI, kF, kG, kX };
constexpr int32_t kStandardCounts[7] = {128, 15, 4, 416, 32, 128, 512};

// A number of its own for element `index` of field `field`.
int32_t Num(int32_t field, int32_t index = 0) { return field * 10007 + index * 31 + 5; }
// A flag of field `field`, element `index`, in bit pattern `pattern` (0-2).
uint8_t Bit(int32_t pattern, int32_t field, int32_t index = 0) {
  return static_cast<uint8_t>(((index + field * 7) >> pattern) & 1);
}

// A game whose every saved field holds a value of its own that the readers
// keep. With `lists` false every member's item list is empty (versions up
// to 10 move the lists into the storehouse).
GameStateRecord DistinctGame(int32_t pattern, bool lists) {
  GameStateRecord s;
  NewGame(s);
  s.Month = 9;
  s.PlayTime = 123457;
  s.Difficulty = 1;
  s.ProgressFlags = 2;
  s.SoundEffectsOn = Bit(pattern, 1);
  s.MusicOn = Bit(pattern, 2);
  s.BattleCursorMode = 2;
  s.MapAngleLeft = Bit(pattern, 3);
  s.RemoveSpentProduce = Bit(pattern, 4);
  s.ReservedOption = Bit(pattern, 5);
  s.BriskBattle = Bit(pattern, 6);
  s.DashByDefault = Bit(pattern, 7);
  s.Money = Num(8);
  for (int32_t c = 0; c < 15; ++c) {
    s.Joined[c] = Bit(pattern, 9, c);
    s.EggFriend[c] = Bit(pattern, 10, c);
    CPlayerData& m = s.Characters[c];
    m.Level = 2 + c * 3;
    m.Exp = 100 + 7 * c;
    m.Damage = 1 + c;
    for (int k = 0; k < 4; ++k) m.SPUsed[k] = (c + k) % 5;
    for (int row = 0; row < 16; ++row) {
      m.Items[row] = lists && row < m.ListSize ? ItemEntry{(row * 11 + c * 3) % 256, row + c + 1}
                                               : ItemEntry{};
    }
    m.MainWeaponRow = lists ? 1 : -1;
    m.ArmourRow = lists ? 0 : -1;
    for (int slot = 0; slot < 8; ++slot) m.AccessoryRows[slot] = lists && slot < 2 ? 2 + slot : -1;
    for (int month = 0; month < 13; ++month) {
      for (int cell = 0; cell < 5; ++cell) m.BirthstoneBoard[month][cell] = (month * 5 + cell + c) % 7 + 1;
      m.BirthstoneBoard[month][5] = (month + c) % 2 == 0 ? 8 : 0;
    }
    for (int k = 0; k < 4; ++k) m.FreeSpaceSkills[k] = 20 + c * 4 + k;
  }
  const int32_t slots[19] = {3, 1, 4, 0, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, -1, -1};
  for (int k = 0; k < 19; ++k) s.PartySlots[k] = slots[k];
  const int32_t columns[4] = {1, 3, 0, 2}, rows[4] = {2, 0, 3, 1};
  for (int k = 0; k < 4; ++k) {
    s.FormationColumn[k] = columns[k];
    s.FormationRow[k] = rows[k];
  }
  for (int i = 0; i < 416; ++i) {
    s.MarketStock[i] = Num(11, i);
    s.ItemStock[i] = Num(12, i);
    s.MarketNew[i] = static_cast<uint8_t>(i * 7 + 3);
  }
  for (int k = 0; k < 32; ++k) {
    s.FarmPlanted[k] = Num(13, k);
    s.SpentProduce[k] = Num(14, k);
  }
  for (int k = 0; k < 128; ++k) s.Flag[k] = Num(15, k);
  for (int k = 0; k < 512; ++k) s.Box[k] = Bit(pattern, 16, k);
  s.CurrentMonth = 13;
  for (int c = 0; c < 15; ++c) {
    for (int k = 0; k < 9; ++k) s.BattleCursorMemory[c][k] = Num(17, c * 9 + k);
  }
  for (int k = 0; k < 4; ++k) s.ShopNewGoods[k] = Bit(pattern, 18, k);
  s.FieldBGM = 19;
  for (int row = 0; row < 128; ++row) {
    s.BestiaryTable[row].DefeatCount = Num(20, row);
    for (int k = 0; k < 135; ++k) s.BestiaryTable[row].Flags[k] = Bit(pattern, 21, row * 135 + k);
  }
  s.Shortcut = {31, 5, 6, 2, 1, 17};
  for (int k = 0; k < 6; ++k) s.ShopOK[k] = Num(22, k);
  return s;
}

constexpr PendingDestinationRecord kDestination{27, 11, 12, 3, 2};

// The file of `version` for the game, from the layout of that version. Counts
// are those of versions 6-11 (in the version 11 order); the elements they add
// beyond the game's arrays get values of their own, to be dropped.
std::vector<uint8_t> SlotImage(int32_t v, const GameStateRecord& s,
                               const int32_t (&counts)[7] = kStandardCounts) {
  const bool counted = v >= 6;
  auto n = [&](int k) { return counted ? counts[k] : kStandardCounts[k]; };
  ByteImage out;
  out.Int(v);
  out.Int(s.Month);
  out.Int(s.PlayTime);
  out.Int(s.Difficulty);
  out.Int(s.ProgressFlags);  // not used by versions 0-2
  size_t offset_at = 0;
  if (v >= 9) {
    offset_at = out.Size();
    out.Int(0);
    for (int k : {kB, kC, kA, kI, kF, kG, kX}) out.Int(counts[k]);
  } else if (v >= 6) {
    for (int k : {kC, kA, kI, kF, kG, kX, kB}) out.Int(counts[k]);  // bestiary rows last
  }
  out.Int(s.SoundEffectsOn);
  out.Int(s.MusicOn);
  out.Int(s.BattleCursorMode);
  out.Int(s.MapAngleLeft);
  out.Int(s.RemoveSpentProduce);  // not used by versions 0-2
  out.Int(s.ReservedOption);      // these three: not used before version 9
  out.Int(s.BriskBattle);
  out.Int(s.DashByDefault);
  out.Int(s.Money);
  const int32_t layout = CPlayerData::SaveLayoutOfVersion(v);
  for (int c = 0; c < n(kC); ++c) {
    const CPlayerData& m = s.Characters[c < 15 ? c : 14];
    out.Int(c < 15 ? s.Joined[c] : 1);
    if (v >= 7) out.Int(c < 15 ? s.EggFriend[c] : 1);
    testing_support::AppendSaveBlock(out, m, layout);
  }
  if (v <= 2) {
    for (int k = 0; k < 4; ++k) {
      out.Int(s.PartySlots[k]);
      out.Int(s.FormationColumn[k]);
      out.Int(s.FormationRow[k]);
    }
  } else {
    const int party = v <= 5 ? 19 : n(kC) + n(kA);
    for (int k = 0; k < party; ++k) out.Int(k < 19 ? s.PartySlots[k] : Num(30, k));
    const int pairs = v <= 5 ? 4 : n(kA);
    for (int k = 0; k < pairs; ++k) {
      out.Int(k < 4 ? s.FormationColumn[k] : 9);
      out.Int(k < 4 ? s.FormationRow[k] : 9);
    }
  }
  for (int i = 0; i < n(kI); ++i) {
    out.Int(i < 416 ? s.MarketStock[i] : Num(31, i));
    out.Int(i < 416 ? s.ItemStock[i] : Num(32, i));
  }
  for (int k = 0; k < n(kF); ++k) out.Int(k < 32 ? s.FarmPlanted[k] : Num(33, k));
  const int flags = v <= 2 ? 128 : v <= 5 ? 1024 : n(kG);
  for (int k = 0; k < flags; ++k) out.Int(k < 128 ? s.Flag[k] : Num(34, k));
  const int boxes = v <= 5 ? 256 : n(kX);
  for (int k = 0; k < boxes; ++k) out.Int(k < 512 ? s.Box[k] : 1);
  out.Int(s.CurrentMonth);
  for (int c = 0; c < 15; ++c) {
    for (int k = 0; k < 9; ++k) out.Int(s.BattleCursorMemory[c][k]);
  }
  for (int k = 0; k < 4; ++k) out.Int(s.ShopNewGoods[k]);
  for (int32_t value : {kDestination.Map, kDestination.X, kDestination.Y, kDestination.Z, kDestination.Dir}) {
    out.Int(value);
  }
  out.Int(s.FieldBGM);
  if (v >= 9) out.PatchInt(offset_at, static_cast<int32_t>(out.Size()));
  for (int row = 0; row < n(kB); ++row) {
    const BestiaryRow& r = s.BestiaryTable[row < 128 ? row : 0];
    for (int k = 0; k < 135; ++k) out.Byte(row < 128 ? r.Flags[k] : 1);
    out.Int(row < 128 ? r.DefeatCount : Num(35, row));
  }
  if (v >= 3) {
    for (int i = 0; i < n(kI); ++i) out.Byte(i < 416 ? s.MarketNew[i] : 0xEE);
    for (int k = 0; k < n(kF); ++k) out.Int(k < 32 ? s.SpentProduce[k] : Num(36, k));
    for (int32_t value : {s.Shortcut.Map, s.Shortcut.X, s.Shortcut.Y, s.Shortcut.Z, s.Shortcut.Dir}) {
      out.Int(value);
    }
    if (v >= 10) out.Int(s.Shortcut.Music);
    for (int k = 0; k < 6; ++k) out.Int(s.ShopOK[k]);
  }
  return out.Bytes();
}

// What a version keeps of the game: fields it does not store keep the values
// of `fresh`, the new game the reader starts from.
GameStateRecord AsVersionStoresIt(int32_t v, const GameStateRecord& game, const GameStateRecord& fresh) {
  GameStateRecord want = game;
  if (v <= 2) {
    want.ProgressFlags = fresh.ProgressFlags;
    want.RemoveSpentProduce = fresh.RemoveSpentProduce;
    for (int k = 4; k < 19; ++k) want.PartySlots[k] = fresh.PartySlots[k];  // no reserve
    for (int i = 0; i < 416; ++i) want.MarketNew[i] = fresh.MarketNew[i];
    for (int k = 0; k < 32; ++k) want.SpentProduce[k] = fresh.SpentProduce[k];
    want.Shortcut = fresh.Shortcut;
    for (int k = 0; k < 6; ++k) want.ShopOK[k] = fresh.ShopOK[k];
  }
  if (v <= 8) {
    want.BattleCursorMode = game.BattleCursorMode != 0 ? 1 : 0;  // stored as a flag
    want.ReservedOption = fresh.ReservedOption;
    want.BriskBattle = fresh.BriskBattle;
    want.DashByDefault = fresh.DashByDefault;
  }
  if (v <= 6) {
    for (int c = 0; c < 15; ++c) want.EggFriend[c] = fresh.EggFriend[c];
  }
  if (v <= 5) {
    for (int k = 256; k < 512; ++k) want.Box[k] = fresh.Box[k];
  }
  if (v <= 9) want.Shortcut.Music = fresh.Shortcut.Music;
  const int32_t layout = CPlayerData::SaveLayoutOfVersion(v);
  for (int c = 0; c < 15; ++c) {
    CPlayerData& m = want.Characters[c];
    const CPlayerData& before = fresh.Characters[c];
    if (layout == 0) {
      m.Damage = 0;
      for (int32_t& used : m.SPUsed) used = 0;
    }
    if (layout <= 2) {
      for (int slot = 4; slot < 8; ++slot) m.AccessoryRows[slot] = before.AccessoryRows[slot];
    }
    if (layout <= 3) {
      for (int month = 0; month < 13; ++month) m.BirthstoneBoard[month][5] = before.BirthstoneBoard[month][5];
    }
    const int stored = layout == 5 ? 4 : layout >= 2 ? 2 : 0;
    for (int k = stored; k < 4; ++k) m.FreeSpaceSkills[k] = before.FreeSpaceSkills[k];
  }
  return want;
}

int32_t IntAt(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// The byte offsets where two version 11 files differ, the first few.
std::string Differences(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  if (got.size() != want.size()) {
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
  }
  std::string out;
  int shown = 0;
  for (size_t at = 0; at + 4 <= got.size() && shown < 8; at += 4) {
    if (IntAt(got, at) != IntAt(want, at)) {
      out += " @" + std::to_string(at) + ": " + std::to_string(IntAt(got, at)) + " want " +
             std::to_string(IntAt(want, at));
      ++shown;
    }
  }
  return out;
}

class SaveSlotImage : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    InstallDatabaseLinks();
    ResetSceneTrace();
    ResetGameFrame();
    SeedRandom(7);
    GameState = {};
    NewGame(GameState);
  }
  void TearDown() override {
    GameState = {};
    ResetGameFrame();
    ScratchFolderTest::TearDown();
  }

  // The image read into a new game; the result again as a version 11 file.
  static std::vector<uint8_t> Read(const std::vector<uint8_t>& image, const GameStateRecord& fresh,
                                   SaveLoadEffects* effects_out = nullptr) {
    GameStateRecord state = fresh;
    SaveLoadEffects effects;
    EXPECT_TRUE(DecodeSaveSlot(image, state, effects));
    if (effects_out) *effects_out = effects;
    EXPECT_EQ(effects.Destination.Map, kDestination.Map);
    EXPECT_EQ(effects.Destination.Dir, kDestination.Dir);
    return EncodeSaveSlot(state, effects.Destination);
  }
};

TEST_F(SaveSlotImage, TheWriterPutsEachFieldInItsPlace) {
  for (int32_t pattern = 0; pattern < 3; ++pattern) {
    SCOPED_TRACE(pattern);
    const GameStateRecord game = DistinctGame(pattern, true);
    const std::vector<uint8_t> written = EncodeSaveSlot(game, kDestination);
    const std::vector<uint8_t> image = SlotImage(11, game);
    ASSERT_EQ(image.size(), 33160u);
    EXPECT_EQ(IntAt(image, 20), 14776);
    EXPECT_TRUE(written == image) << Differences(written, image);
  }
}

TEST_F(SaveSlotImage, EachVersionReadsEachFieldFromItsPlace) {
  GameStateRecord fresh;
  NewGame(fresh);
  for (int32_t v = 0; v <= 11; ++v) {
    for (int32_t pattern = 0; pattern < 3; ++pattern) {
      SCOPED_TRACE(testing::Message() << "version " << v << ", pattern " << pattern);
      const GameStateRecord game = DistinctGame(pattern, v == 11);
      const std::vector<uint8_t> got = Read(SlotImage(v, game), fresh);
      const std::vector<uint8_t> want = EncodeSaveSlot(AsVersionStoresIt(v, game, fresh), kDestination);
      EXPECT_TRUE(got == want) << Differences(got, want);
    }
  }
}

// Counts other than the standard ones move every later field: the readers
// follow the counts, read the surplus and drop it, and inheritance finds the
// bestiary at the offset the file gives.
TEST_F(SaveSlotImage, CountsAndTheBestiaryOffsetAreTakenFromTheFile) {
  const int32_t larger[7] = {130, 16, 5, 417, 33, 131, 513};
  GameStateRecord fresh;
  NewGame(fresh);
  for (int32_t v = 6; v <= 11; ++v) {
    SCOPED_TRACE(v);
    const GameStateRecord game = DistinctGame(1, v == 11);
    const std::vector<uint8_t> got = Read(SlotImage(v, game, larger), fresh);
    const std::vector<uint8_t> want = EncodeSaveSlot(AsVersionStoresIt(v, game, fresh), kDestination);
    EXPECT_TRUE(got == want) << Differences(got, want);
  }

  const GameStateRecord game = DistinctGame(2, true);
  const std::vector<uint8_t> image = SlotImage(11, game, larger);
  ASSERT_NE(IntAt(image, 20), 14776);
  std::ofstream("save/save05", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  ASSERT_TRUE(InheritSaveSlot(5));
  EXPECT_EQ(GameState.PlayTime, game.PlayTime);
  EXPECT_EQ(GameState.ProgressFlags, game.ProgressFlags);
  EXPECT_EQ(GameState.Month, fresh.Month);
  int wrong_rows = 0;
  for (int row = 0; row < 128; ++row) {
    const BestiaryRow& got = GameState.BestiaryTable[row];
    const BestiaryRow& want = game.BestiaryTable[row];
    wrong_rows += got.DefeatCount != want.DefeatCount ||
                  std::memcmp(got.Flags, want.Flags, sizeof got.Flags) != 0;
  }
  EXPECT_EQ(wrong_rows, 0);
}

}  // namespace
