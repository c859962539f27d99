/*
 * Checks that the objects installed by InstallDatabaseLinks work directly on the global GameState,
 * and on GlobalSettings for the pad buttons. The tests put known values into those globals, go
 * through the panel, record, game-state, party and window interfaces, and compare both what is
 * read and what is written back. Numbers outside a table must give null, zero or false and leave
 * the state as it was. The links are shared by the whole process, so each test installs them first
 * and puts the fakes back afterwards.
 */
#include "game/database_links.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "database/game_state_link.h"
#include "database/party_state_link.h"
#include "database/record_sources.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "support/fake_links.h"
#include "ui/panel_sources.h"
#include "ui/window_sources.h"

namespace {

class DatabaseLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    // Everything starts at zero, so the counts checked later come from the calls in the test
    // alone.
    GameState = {};
    InitGlobalSettings();
    InstallDatabaseLinks();
  }
  void TearDown() override {
    InstallFakeLinks();
    GameState = {};
  }
};

TEST_F(DatabaseLinks, PanelsReadTheMembersOfTheGameState) {
  PanelSources& p = GetPanelSources();
  // Addresses are compared, not contents: the panels must get the live record, so that later
  // changes to a character show in them.
  EXPECT_EQ(p.Member(0), &GameState.Characters[0]);
  EXPECT_EQ(p.Member(14), &GameState.Characters[14]);
  EXPECT_EQ(p.Member(15), nullptr);
  EXPECT_EQ(p.Member(-1), nullptr);
}

TEST_F(DatabaseLinks, RecordsReadAndWriteTheGameState) {
  GameState.Money = 1234;
  GameState.ItemStock[288] = 7;
  GameState.FarmPlanted[2] = 9;
  GameState.RemoveSpentProduce = 1;
  GameState.Difficulty = 1;
  GameState.Box[511] = 1;
  GameState.PlayTime = 42;
  GlobalSettings.PadButtons[5] = 17;

  RecordSources& r = GetRecordSources();
  EXPECT_EQ(r.Money(), 1234);
  EXPECT_EQ(r.StorehouseCount(288), 7);
  EXPECT_EQ(r.StorehouseCount(416), 0);
  EXPECT_EQ(r.StorehouseCount(-1), 0);
  EXPECT_EQ(r.CropCount(2), 9);
  EXPECT_EQ(r.CropCount(32), 0);
  EXPECT_TRUE(r.RemoveSpentProduce());
  // Crop 31 is the last one. The two calls after it fall just outside the table and must be
  // ignored, not clamped onto it, which would make the count 2.
  r.CountSpentProduce(31);
  r.CountSpentProduce(32);
  r.CountSpentProduce(-1);
  EXPECT_EQ(GameState.SpentProduce[31], 1);
  EXPECT_EQ(&r.ItemIconSheet(4), &ItemIconSheets[4]);
  EXPECT_EQ(&r.StatusIconSheet(1), &StatusIconSheets[1]);

  GameStateLink& g = GetGameStateLink();
  EXPECT_EQ(g.Difficulty(), 1);
  EXPECT_TRUE(g.IsBoxOpened(511));
  EXPECT_FALSE(g.IsBoxOpened(512));
  EXPECT_FALSE(g.IsBoxOpened(-1));
  // Row 127 and flag 134 are the last of each; the next two calls go one past in one direction at
  // a time.
  g.SetBestiaryFlag(127, 134);
  g.SetBestiaryFlag(128, 0);
  g.SetBestiaryFlag(0, 135);
  EXPECT_EQ(GameState.BestiaryTable[127].Flags[134], 1);

  GameState.CurrentMonth = 7;
  PartyStateLink& p = GetPartyStateLink();
  EXPECT_EQ(p.CurrentMonth(), 7);
  // Added to the stock set above: 7 + 3 = 10.
  p.AddItem(288, 3);
  EXPECT_EQ(GameState.ItemStock[288], 10);
  // The returned item goes to the storehouse, whose count for item 5 rises from 0 to 1.
  p.ReturnItemFromCharacter(GameState.Characters[0], 5, 0);
  EXPECT_EQ(GameState.ItemStock[5], 1);

  WindowSources& w = GetWindowSources();
  EXPECT_EQ(&w.SystemSheet(), &SystemSheet);
  EXPECT_EQ(w.PlayTime(), 42);
  // Starts at a value that is no stored button, so the 17 must have been written by the call.
  int32_t button = -1;
  EXPECT_TRUE(w.PadButton(5, &button));
  EXPECT_EQ(button, 17);
  EXPECT_FALSE(w.PadButton(7, &button));
}

// The first entry of each table is reached like the others, and a number
// outside a table (an old save's difficulty, a bad script number) reads
// nothing and writes nothing anywhere in the game state.
TEST_F(DatabaseLinks, TheFirstEntriesCountAndNumbersOutsideTheTablesTouchNothing) {
  GameState.ItemStock[0] = 4;
  GameState.FarmPlanted[0] = 6;
  GameState.Box[0] = 1;
  GameState.Flag[127] = -1;  // the bytes just before the box flags
  GlobalSettings.PadButtons[0] = 12;
  RecordSources& r = GetRecordSources();
  GameStateLink& g = GetGameStateLink();
  WindowSources& w = GetWindowSources();
  EXPECT_EQ(r.StorehouseCount(0), 4);
  EXPECT_EQ(r.CropCount(0), 6);
  EXPECT_TRUE(g.IsBoxOpened(0));
  r.CountSpentProduce(0);
  EXPECT_EQ(GameState.SpentProduce[0], 1);
  g.SetBestiaryFlag(0, 0);
  EXPECT_EQ(GameState.BestiaryTable[0].Flags[0], 1);
  EXPECT_EQ(&r.ItemIconSheet(0), &ItemIconSheets[0]);
  EXPECT_EQ(&r.StatusIconSheet(0), &StatusIconSheets[0]);
  int32_t button = -1;
  EXPECT_TRUE(w.PadButton(0, &button));
  EXPECT_EQ(button, 12);

  // Reads just past a table find neighbours that are set.
  EXPECT_EQ(r.StorehouseCount(416), 0);  // FarmPlanted[0] follows the storehouse
  EXPECT_FALSE(g.IsBoxOpened(-1));
  EXPECT_FALSE(w.PadButton(-1, &button));

  // Difficulties run from 0 to 2 and entries from 0 to 18. A bad difficulty must be refused for
  // every entry, since with a flat index some of those pairs would still land inside the table.
  for (int32_t entry = 0; entry < 19; ++entry) {
    for (int32_t difficulty : {-1, 3}) {
      EXPECT_EQ(w.ChapterRecord(difficulty, entry), nullptr) << difficulty << ", " << entry;
    }
  }
  EXPECT_EQ(w.ChapterRecord(0, -1), nullptr);
  EXPECT_EQ(w.ChapterRecord(2, 19), nullptr);
  for (int32_t character : {-1, 15}) EXPECT_EQ(w.CharacterBase(character), nullptr) << character;

  // Copies the whole record as raw bytes, so a stray write is noticed wherever in the state it
  // lands.
  const auto bytes = [](const GameStateRecord& state) {
    const auto* p = reinterpret_cast<const unsigned char*>(&state);
    return std::vector<unsigned char>(p, p + sizeof state);
  };
  // Taken after the valid writes above, so only the calls that follow can make a difference.
  const std::vector<unsigned char> kept = bytes(GameState);
  // Each pair is row, then flag: each goes wrong alone, below and above its range, and then both
  // together.
  for (const auto& [row, flag] : {std::pair{-1, 0}, {128, 0}, {0, -1}, {0, 135}, {128, 135}}) {
    g.SetBestiaryFlag(row, flag);
  }
  for (int32_t crop : {-1, 32}) r.CountSpentProduce(crop);
  EXPECT_TRUE(bytes(GameState) == kept) << "a write outside its table changed the game state";
}

}  // namespace
