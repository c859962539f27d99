#pragma once
// Test fakes of the narrow links the running game installs at start-up
// (game/database_links.h): window sources, record sources, panel sources and
// the game and party state links. Each keeps the contract of its interface
// with plain values that tests set, and needs no game state.
//
// Every test starts with the fakes installed and reset (support/test_main.cpp);
// a test that starts the game gets the game's own links from its start-up.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/game_state_link.h"
#include "database/party_state_link.h"
#include "database/record_sources.h"
#include "ui/panel_sources.h"
#include "ui/window_sources.h"

// Its chapter order is the village's (three rows of 19), over 19 chapter
// records that draw their name; its characters apply the chapter-17 title
// rule against CurrentMonth.
class WindowSourcesFake final : public WindowSources {
 public:
  WindowSourcesFake();
  ~WindowSourcesFake() override;

  TextureHandle& SystemSheet() override;
  int32_t PlayTime() override { return Playtime; }
  CElement* ChapterRecord(int32_t difficulty, int32_t entry) override;
  CElement* CharacterBase(int32_t character) override;
  bool PadButton(int32_t key, int32_t* button) override;

  // Sets a character's name and title (empty: none); the table grows as needed.
  void SetCharacter(int32_t character, std::string name, std::string title);
  // Names a chapter record (DestinationTable row 0-18).
  void SetChapterName(int32_t row, std::string name);
  // Back to the values it was made with: no characters, the chapters named
  // "Chapter N", play time and month 0, the default pad buttons. The sheet
  // handle is left to its owner.
  void ResetValues();

  int32_t Playtime = 0;
  int32_t CurrentMonth = 0;
  int32_t PadButtons[7] = {0, 1, 2, 3, 4, 5, 6};

 private:
  struct Record;
  std::unique_ptr<TextureHandle> sheet_;
  std::vector<std::unique_ptr<Record>> chapters_;
  std::vector<std::unique_ptr<Record>> characters_;
};

// Plain fields, and textures that hold no image until a test loads one into them.
class RecordSourcesFake final : public RecordSources {
 public:
  RecordSourcesFake();
  ~RecordSourcesFake() override;

  TextureHandle& ItemIconSheet(int32_t sheet) override;
  TextureHandle& StatusIconSheet(int32_t sheet) override;
  int32_t Money() override { return Gold; }
  int32_t StorehouseCount(int32_t item) override;
  int32_t CropCount(int32_t crop) override;
  bool RemoveSpentProduce() override { return RemoveSpent; }
  void CountSpentProduce(int32_t crop) override;

  // Back to a new game's values: everything 0, the option off.
  void Reset();

  int32_t Gold = 0;
  int32_t ItemStock[416] = {};
  int32_t Crops[32] = {};
  bool RemoveSpent = false;
  int32_t SpentProduce[32] = {};

 private:
  struct Sheets;
  std::unique_ptr<Sheets> sheets_;
};

// Keeps the values itself, with GameState's shapes: 512 box flags, 128
// bestiary rows of 135 flags.
class GameStateLinkFake final : public GameStateLink {
 public:
  static constexpr int32_t kBoxes = 512;
  static constexpr int32_t kBestiaryRows = 128;
  static constexpr int32_t kBestiaryFlags = 135;

  int32_t Difficulty() override { return DifficultyValue; }
  bool IsBoxOpened(int32_t box) override;
  void SetBestiaryFlag(int32_t row, int32_t flag) override;

  // Back to a new game: Normal, no box opened, no flag set.
  void Reset();

  int32_t DifficultyValue = 0;
  uint8_t Box[kBoxes] = {};
  uint8_t Bestiary[kBestiaryRows][kBestiaryFlags] = {};
};

// Keeps a month and a storehouse of its own with GameState's storehouse rule
// (at most 99 of an item) and remembers every hand-over, which tests read.
class PartyStateLinkFake final : public PartyStateLink {
 public:
  struct HandOver {
    int32_t Item;
    int32_t Count;
    bool Returned;  // through ReturnItemFromCharacter
    const CPlayerData* Member;
    bool operator==(const HandOver&) const = default;
  };

  int32_t CurrentMonth() override { return Month; }
  void AddItem(int32_t item, int32_t count) override;
  // Every return is recorded; the fake counts every record as a party one.
  void ReturnItemFromCharacter(const CPlayerData& member, int32_t item, int32_t count) override;

  void Reset();

  int32_t Month = 0;
  int32_t Stock[416] = {};
  std::vector<HandOver> HandOvers;
};

// Answers with the records tests hand it.
class PanelSourcesFake final : public PanelSources {
 public:
  static constexpr int32_t kCharacters = 15;
  const CPlayerData* Member(int32_t character) override;
  // Not owned; tests point them at records of their own.
  const CPlayerData* Members[kCharacters] = {};
};

// The one fake of each link.
WindowSourcesFake& FakeWindowSources();
RecordSourcesFake& FakeRecordSources();
GameStateLinkFake& FakeGameStateLink();
PartyStateLinkFake& FakePartyStateLink();
PanelSourcesFake& FakePanelSources();

// Resets the five fakes and installs them.
void InstallFakeLinks();
// The links in use that are fakes, by name ("window sources", ...); empty
// when the game's own are in place.
std::vector<std::string> FakeLinksInUse();
