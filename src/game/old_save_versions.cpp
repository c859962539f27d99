// The readers of save versions 0-8. Each reads on from the version integer
// into a game NewGame has just reset; fields an old version lacks keep their
// new-game values.

#include "database/character_data.h"
#include "game/save_readers.h"

namespace {

constexpr int32_t kCharacters = GameStateRecord::kCharacterCount;

void ReadHeader(SaveReadPass& pass, bool with_progress) {
  GameStateRecord& s = pass.State;
  s.Month = pass.In.ReadInt32();
  s.PlayTime = pass.In.ReadInt32();
  s.Difficulty = pass.In.ReadInt32();
  const int32_t fifth = pass.In.ReadInt32();
  // Version 0-2 files may hold endings here, but the game never took them.
  if (with_progress) s.ProgressFlags = fifth;
}

// Old versions store the cursor memory as a flag and no options past
// RemoveSpentProduce; from version 3 on music off stops the music.
void ReadOldOptions(SaveReadPass& pass) {
  GameStateRecord& s = pass.State;
  int32_t options[8];
  ReadInts(pass.In, options, 8, 8);
  s.SoundEffectsOn = options[0] != 0;
  s.MusicOn = options[1] != 0;
  s.BattleCursorMode = options[2] != 0 ? 1 : 0;
  s.MapAngleLeft = options[3] != 0;
  if (pass.Version >= 3) {
    s.RemoveSpentProduce = options[4] != 0;
    pass.Effects.StopMusic = s.MusicOn == 0;
  }
}

void ReadFormation(SaveReadPass& pass, int64_t count) {
  for (int64_t slot = 0; slot < count; ++slot) {
    const int32_t column = pass.In.ReadInt32();
    const int32_t row = pass.In.ReadInt32();
    if (slot < GameStateRecord::kActiveSlotCount) {
      pass.State.FormationColumn[slot] = column;
      pass.State.FormationRow[slot] = row;
    }
  }
}

// Versions 3-8 end in market news, spent plants, the shortcut without its
// music and the open places.
void ReadOldTail(SaveReadPass& pass, int64_t bestiary_rows, int64_t items, int64_t crops) {
  GameStateRecord& s = pass.State;
  ReadBestiaryRows(pass.In, s, bestiary_rows);
  ReadRawBytes(pass.In, s.MarketNew, GameStateRecord::kItemCount, items);
  ReadRawInts(pass.In, s.SpentProduce, GameStateRecord::kCropCount, crops * 4);
  ReadShortcut(pass.In, s, false);
  ReadInts(pass.In, s.ShopOK, 6, 6);
}

// Versions 6-8: the counts, characters first and bestiary rows last.
struct OldCounts {
  int64_t C, A, I, F, G, X, B;
};

OldCounts ReadOldCounts(BinaryReader& in) {
  OldCounts n;
  for (int64_t* count : {&n.C, &n.A, &n.I, &n.F, &n.G, &n.X, &n.B}) *count = in.ReadInt32();
  return n;
}

bool ReadCountedVersion(SaveReadPass& pass, bool with_egg) {
  GameStateRecord& s = pass.State;
  ReadHeader(pass, true);
  const OldCounts n = ReadOldCounts(pass.In);
  ReadOldOptions(pass);
  s.Money = pass.In.ReadInt32();
  if (!ReadCharacters(pass, n.C, with_egg, CPlayerData::SaveLayoutOfVersion(pass.Version))) return false;
  ReadInts(pass.In, s.PartySlots, GameStateRecord::kPartySlotCount, n.C + n.A);
  ReadFormation(pass, n.A);
  ReadStockPairs(pass.In, s, n.I);
  ReadInts(pass.In, s.FarmPlanted, GameStateRecord::kCropCount, n.F);
  ReadInts(pass.In, s.Flag, 128, n.G);
  ReadFlags(pass.In, s.Box, 512, n.X);
  ReadChapterToMusic(pass, true);
  pass.Effects.MusicStart = SaveLoadEffects::Music::kPlayInField;
  ReadOldTail(pass, n.B, n.I, n.F);
  return true;
}

}  // namespace

bool LoadSaveV0(SaveReadPass& pass) {
  GameStateRecord& s = pass.State;
  ReadHeader(pass, false);
  ReadOldOptions(pass);
  s.Money = pass.In.ReadInt32();
  if (!ReadCharacters(pass, kCharacters, false, CPlayerData::SaveLayoutOfVersion(pass.Version))) return false;
  // Only the active slots were stored; the reserve stays empty.
  for (int32_t slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    s.PartySlots[slot] = pass.In.ReadInt32();
    s.FormationColumn[slot] = pass.In.ReadInt32();
    s.FormationRow[slot] = pass.In.ReadInt32();
  }
  ReadStockPairs(pass.In, s, GameStateRecord::kItemCount);
  ReadInts(pass.In, s.FarmPlanted, GameStateRecord::kCropCount, GameStateRecord::kCropCount);
  ReadInts(pass.In, s.Flag, 128, 128);
  ReadFlags(pass.In, s.Box, 512, 256);
  ReadChapterToMusic(pass, false);
  pass.Effects.MusicStart = SaveLoadEffects::Music::kPlayAtOnce;
  ReadBestiaryRows(pass.In, s, GameStateRecord::kBestiaryRows);
  return true;
}

bool LoadSaveV3(SaveReadPass& pass) {
  GameStateRecord& s = pass.State;
  ReadHeader(pass, true);
  ReadOldOptions(pass);
  s.Money = pass.In.ReadInt32();
  if (!ReadCharacters(pass, kCharacters, false, CPlayerData::SaveLayoutOfVersion(pass.Version))) return false;
  ReadInts(pass.In, s.PartySlots, GameStateRecord::kPartySlotCount, GameStateRecord::kPartySlotCount);
  ReadFormation(pass, GameStateRecord::kActiveSlotCount);
  ReadStockPairs(pass.In, s, GameStateRecord::kItemCount);
  ReadInts(pass.In, s.FarmPlanted, GameStateRecord::kCropCount, GameStateRecord::kCropCount);
  ReadInts(pass.In, s.Flag, 128, 1024);
  ReadFlags(pass.In, s.Box, 512, 256);
  ReadChapterToMusic(pass, true);
  pass.Effects.MusicStart = SaveLoadEffects::Music::kPlayInField;
  ReadOldTail(pass, GameStateRecord::kBestiaryRows, GameStateRecord::kItemCount, GameStateRecord::kCropCount);
  return true;
}

bool LoadSaveV6(SaveReadPass& pass) { return ReadCountedVersion(pass, false); }

bool LoadSaveV7(SaveReadPass& pass) { return ReadCountedVersion(pass, true); }
