// Recalc of a party member and a save block round trip: the menus recalculate
// on every cursor move of the equipment and board screens, the slot writer
// saves fifteen blocks at once.

#include <benchmark/benchmark.h>

#include "database/character_data.h"
#include "database/skill_data.h"
#include "game/database_links.h"
#include "platform/binary_io.h"

namespace {

// A board that grants a spread of real skills, every month row full.
const BoardSkillRows& SpreadBoard() {
  static BoardSkillRows rows;
  int32_t skill = 0;
  for (auto& character : rows) {
    for (auto& month : character) {
      for (int32_t& slot : month) slot = (skill++ * 37) % 433;
    }
  }
  return rows;
}

CPlayerData FullMember() {
  InstallDatabaseLinks();  // the game's own, as the records meet them in play
  InstallBoardSkillTable(&SpreadBoard());
  CPlayerData m;
  m.InitFromBase(9);
  m.Level = 60;
  for (auto& month : m.BirthstoneBoard) {
    for (int32_t cell = 0; cell < 5; ++cell) month[cell] = cell + 1;
    month[5] = 8;
  }
  m.Recalc();
  return m;
}

void BM_Recalc(benchmark::State& state) {
  CPlayerData m = FullMember();
  for (auto _ : state) {
    m.Recalc();
    benchmark::DoNotOptimize(m.MaxLP);
  }
  InstallBoardSkillTable(nullptr);
}
BENCHMARK(BM_Recalc);

void BM_SaveAndLoadBlock(benchmark::State& state) {
  CPlayerData m = FullMember();
  for (auto _ : state) {
    BinaryWriter out;
    m.Save(out);
    BinaryReader in(out.Bytes());
    benchmark::DoNotOptimize(m.LoadV5(in));
  }
  InstallBoardSkillTable(nullptr);
}
BENCHMARK(BM_SaveAndLoadBlock);

}  // namespace
