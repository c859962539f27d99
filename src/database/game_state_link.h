#pragma once
// What the database records read from and write to the game state: the
// difficulty (chapter enemy levels), the opened flags of the treasure boxes
// (chapter rows) and the bestiary flags (enemy records). One narrow interface,
// so that the database does not depend on the shell; the shell installs its
// own with InstallGameStateLink at start-up.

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

// The link in use; using it before one is installed stops the program with a
// message.
GameStateLink& GetGameStateLink();
// Null takes it away again.
void InstallGameStateLink(GameStateLink* link);
