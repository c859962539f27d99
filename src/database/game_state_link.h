#pragma once
// What the database records read from and write to the game state: the
// difficulty (chapter enemy levels), the opened flags of the treasure boxes
// (chapter rows) and the bestiary flags (enemy records). One narrow interface,
// so that the database does not depend on the shell; the shell installs its
// own with InstallGameStateLink once GameState holds these fields.
//
// Until then GameStateLinkStandIn (a STAND-IN) keeps the values itself, with
// GameState's shapes: 512 box flags, 128 bestiary rows of 135 flags.

#include <cstdint>

class GameStateLink {
 public:
  virtual ~GameStateLink() = default;

  // GameState::Difficulty: 0 Normal, 1 Hard; other values occur in old saves.
  virtual int32_t Difficulty() = 0;
  // GameState::Box of a box number; false outside 0-511.
  virtual bool IsBoxOpened(int32_t box) = 0;
  // Sets flag `flag` (0-134) of GameState::BestiaryTable row `row` (0-127);
  // outside the table nothing happens.
  virtual void SetBestiaryFlag(int32_t row, int32_t flag) = 0;
};

// The link in use: the installed one, else the stand-in.
GameStateLink& GetGameStateLink();
// Null puts the stand-in back.
void InstallGameStateLink(GameStateLink* link);

class GameStateLinkStandIn final : public GameStateLink {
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

// The one stand-in GetGameStateLink falls back to; tests set its values.
GameStateLinkStandIn& StandInGameStateLink();
