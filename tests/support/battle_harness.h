#pragma once
// A battle without the field: the real game started on the generated data set
// (written into the current folder, which should be the test's own scratch
// folder), the frame driver with its fixed seed on the recorder or the
// software-GL device, and a battle started from a BattleRequestRecord the way
// the field starts one (BeginBattle, then the shell's fade sets it up). Step
// frames, then read the combatants through CharacterTable.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "game/scene_service.h"
#include "support/data_set_game.h"
#include "support/frame_driver.h"

namespace testing_support {

// Ends the running battle the battle's own way, for tests of what comes
// after: every standing enemy loses its HP through its own damage call and
// the end check finds the victory; or an escape that is sure to succeed.
void WinBattleNow();
void EscapeBattleNow();
// While the result screen waits: the counting is skipped and the battle
// ended, as the player's first and second key press do. False when no result
// screen is open.
bool LeaveResultScreenNow();

class BattleHarness {
 public:
  struct Options {
    decltype(FrameDriver::Options::device) device = FrameDriver::Options{}.device;
    int64_t seed = 1;
    bool write_data_set = true;  // false when the folder already holds one
  };

  explicit BattleHarness(Options options);
  BattleHarness() : BattleHarness(Options{}) {}
  ~BattleHarness();
  BattleHarness(const BattleHarness&) = delete;
  BattleHarness& operator=(const BattleHarness&) = delete;

  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }

  // The kinds a random group draws its members from (the map's enemy list).
  void SetMapEnemies(std::initializer_list<int32_t> kinds);
  // Files the request and begins the battle as the field does, then steps
  // until the shell has set it up and switched to the battle scene. False
  // when that never happened.
  bool StartBattle(const BattleRequestRecord& request, int32_t first_strike = 0);
  void Step(int frames = 1) { driver_->Step(frames); }

  CBattleCharacter* Combatant(int32_t index) { return BattleScene.CharacterTable[index]; }
  // CharacterIndex of every present combatant, in table order.
  std::vector<int32_t> PresentCombatants() const;

  // Draws the battlefield picture, the back effects, every present combatant
  // (shadow, body, status icon) and the front effects into the back buffer
  // as a frame of its own, and saves it as a 24-bit BMP. Only on the
  // software-GL device.
  bool SaveBattlePicture(const std::string& path, std::string* error);

  FrameDriver& Driver() { return *driver_; }

 private:
  bool ok_ = false;
  std::string error_;
  std::unique_ptr<DataSetGame> game_;
  FrameDriver* driver_ = nullptr;
};

}  // namespace testing_support
