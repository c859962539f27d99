// The version 11 slot file: writer, the reader of versions 9-11, the checks
// every version passes before anything is changed, loading, inheriting and
// the diary's header rows.

#include "game/save_slots.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "game/inventory.h"
#include "game/save_readers.h"
#include "game/scene_service.h"
#include "game/shop_stock.h"
#include "game/sound_helpers.h"
#include "host/file_system.h"
#include "platform/binary_io.h"
#include "platform/random.h"

namespace {

constexpr int32_t kCharacters = GameStateRecord::kCharacterCount;
constexpr int64_t kCursorRecordBytes = 9 * 4;
constexpr int32_t kMaxMonth = 18;  // the chapter list's last entry
constexpr int32_t kMaxChapterRow = 18;

int32_t Flag(uint8_t value) { return value != 0 ? 1 : 0; }

// Counts in the version 11 order: bestiary rows, characters, active slots,
// item ids, crops, flags, boxes.
enum { kB, kC, kA, kI, kF, kG, kX };

// The counts a file of this version stores (fixed ones for versions 0-5);
// false when the file is too short to hold them.
bool ReadCounts(std::span<const uint8_t> bytes, int32_t version, int32_t counts[7]) {
  if (version <= 5) {
    const int32_t fixed[7] = {128, kCharacters, 4, 416, 32, version <= 2 ? 128 : 1024, 256};
    std::copy(std::begin(fixed), std::end(fixed), counts);
    return true;
  }
  BinaryReader in(bytes);
  if (version >= 9) {
    in.Seek(24);
    for (int32_t k = 0; k < 7; ++k) counts[k] = in.ReadInt32();
  } else {
    in.Seek(20);
    // Versions 6-8 keep the bestiary count last.
    for (int32_t k : {kC, kA, kI, kF, kG, kX, kB}) counts[k] = in.ReadInt32();
  }
  return !in.Overrun() && in.Position() > 20;
}

// Version and whole-file size; the first check of every reader. The size is
// the only check the format has that its counts are right: a count one short
// reads every later field shifted, and the bytes it leaves over look like
// bytes after the end. So a file of any other size is damaged.
bool CheckSaveFile(std::span<const uint8_t> bytes, int32_t& version, int32_t counts[7]) {
  BinaryReader in(bytes);
  if (!in.TryReadInt32(version) || version < 0 || version > kSaveFormatVersion) return false;
  if (!ReadCounts(bytes, version, counts)) return false;
  const int64_t expected = ExpectedSaveFileSize(version, counts);
  return expected >= 0 && static_cast<uint64_t>(expected) == bytes.size();
}

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// Month 0 is no month this game writes (a new game starts in 1); it would
// leave the village without a chapter to choose, so it is read as 1.
int32_t RepairedMonth(int32_t month) { return month == 0 ? 1 : month; }

// Party values a damaged file may hold that have a plain repair: a member
// outside the table, one already placed, or a kept slot (-2) in the reserve
// leaves its slot empty; a formation place outside the 4 x 4 grid takes the
// slot's place in a new game.
void RepairParty(GameStateRecord& s) {
  bool seen[kCharacters] = {};
  for (int32_t slot = 0; slot < GameStateRecord::kPartySlotCount; ++slot) {
    int32_t& member = s.PartySlots[slot];
    if (member == -1 || (member == -2 && slot < GameStateRecord::kActiveSlotCount)) continue;
    if (!InRange(member, 0, kCharacters - 1) || seen[member]) {
      member = -1;
      continue;
    }
    seen[member] = true;
  }
  for (int32_t slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    if (!InRange(s.FormationColumn[slot], 0, 3) || !InRange(s.FormationRow[slot], 0, 3)) {
      s.FormationColumn[slot] = kNewGameFormationColumn[slot];
      s.FormationRow[slot] = kNewGameFormationRow[slot];
    }
  }
}

// The values later code uses as table indices and that have no repair.
bool LoadedValuesFit(const GameStateRecord& s) {
  return InRange(s.Month, 1, kMaxMonth) && InRange(s.Difficulty, 0, 2) &&
         InRange(s.CurrentMonth, -1, kMaxChapterRow) && InRange(s.PreviousMonth, -1, kMaxChapterRow) &&
         InRange(s.BattleCursorMode, 0, 2);
}

// Versions up to 10 kept items in the lists in an older way: every list is
// emptied into the storehouse (plants are dropped) and every row unequipped.
void MoveListsToStorehouse(GameStateRecord& s) {
  for (CPlayerData& member : s.Characters) {
    for (int32_t row = 0; row < CPlayerData::kItemRows; ++row) {
      const ItemEntry entry = member.GetItemEntry(row);
      AddItem(s, entry.Item, entry.Count);
      member.UnequipRow(row);
      member.SetItemEntryCount(row, ItemId::None, 0);
    }
  }
}

void WriteBestiaryRow(BinaryWriter& out, const BestiaryRow& row) {
  out.WriteBytes(row.Flags, sizeof row.Flags);
  out.WriteInt32(row.DefeatCount);
}

bool ReadSlotFile(int32_t slot, std::vector<uint8_t>& bytes) {
  const std::string name = SaveSlotName(slot);
  return !name.empty() && host::ReadWholeFile(name, bytes, kMaxSaveFileSize);
}

void ApplyLoadEffects(const SaveLoadEffects& fx) {
  if (fx.StopMusic) PlayBGM(0, false);
  const PendingDestinationRecord& d = fx.Destination;
  RequestMapChange(SceneChangeFade, d.Map, d.X, d.Y, d.Z, d.Dir);
  switch (fx.MusicStart) {
    case SaveLoadEffects::Music::kFadeAndRestart:
      FadeOutBGM(20);
      if (d.Map >= 0) BGMRestartCountdown = 30;
      break;
    case SaveLoadEffects::Music::kPlayAtOnce:
      PlayBGM(GameState.FieldBGM, false);
      break;
    case SaveLoadEffects::Music::kPlayInField:
      if (d.Map >= 0) PlayBGM(GameState.FieldBGM, false);
      break;
  }
}

}  // namespace

std::string SaveSlotName(int32_t slot) {
  if (slot < 0 || slot >= kSaveSlotCount) return {};
  char name[32];
  std::snprintf(name, sizeof name, "save\\save%02d", slot);
  return name;
}

void WriteBattleCursorMemory(BinaryWriter& out, const int32_t (&record)[GameStateRecord::kCursorInts]) {
  for (int32_t k = 0; k < 9; ++k) out.WriteInt32(record[k]);
}

void ReadBattleCursorMemory(BinaryReader& in, int32_t (&record)[GameStateRecord::kCursorInts]) {
  for (int32_t k = 0; k < 9; ++k) record[k] = in.ReadInt32();
}

std::vector<uint8_t> EncodeSaveSlot(const GameStateRecord& s, const PendingDestinationRecord& destination) {
  BinaryWriter out;
  out.WriteInt32(kSaveFormatVersion);
  out.WriteInt32(s.Month);
  out.WriteInt32(s.PlayTime);
  out.WriteInt32(s.Difficulty);
  out.WriteInt32(s.ProgressFlags);
  const size_t offset_at = out.Size();
  out.WriteInt32(0);
  for (int32_t count : {GameStateRecord::kBestiaryRows, kCharacters, GameStateRecord::kActiveSlotCount,
                        GameStateRecord::kItemCount, GameStateRecord::kCropCount, 128, 512}) {
    out.WriteInt32(count);
  }
  out.WriteInt32(Flag(s.SoundEffectsOn));
  out.WriteInt32(Flag(s.MusicOn));
  out.WriteInt32(s.BattleCursorMode);
  for (uint8_t option : {s.MapAngleLeft, s.RemoveSpentProduce, s.ReservedOption, s.BriskBattle, s.DashByDefault}) {
    out.WriteInt32(Flag(option));
  }
  out.WriteInt32(s.Money);
  for (int32_t c = 0; c < kCharacters; ++c) {
    out.WriteInt32(Flag(s.Joined[c]));
    out.WriteInt32(Flag(s.EggFriend[c]));
    s.Characters[c].Save(out);
  }
  for (int32_t member : s.PartySlots) out.WriteInt32(member);
  for (int32_t slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    out.WriteInt32(s.FormationColumn[slot]);
    out.WriteInt32(s.FormationRow[slot]);
  }
  for (int32_t item = 0; item < GameStateRecord::kItemCount; ++item) {
    out.WriteInt32(s.MarketStock[item]);
    out.WriteInt32(s.ItemStock[item]);
  }
  for (int32_t planted : s.FarmPlanted) out.WriteInt32(planted);
  for (int32_t flag : s.Flag) out.WriteInt32(flag);
  for (uint8_t box : s.Box) out.WriteInt32(Flag(box));
  out.WriteInt32(s.CurrentMonth);
  for (const auto& record : s.BattleCursorMemory) WriteBattleCursorMemory(out, record);
  for (int32_t shop = 0; shop < 4; ++shop) out.WriteInt32(Flag(s.ShopNewGoods[shop]));
  // A change to the title still pending resumes in the village.
  out.WriteInt32(destination.Map <= -2 ? -1 : destination.Map);
  out.WriteInt32(destination.X);
  out.WriteInt32(destination.Y);
  out.WriteInt32(destination.Z);
  out.WriteInt32(destination.Dir);
  out.WriteInt32(s.FieldBGM);
  out.PatchInt32(offset_at, static_cast<int32_t>(out.Size()));
  for (const BestiaryRow& row : s.BestiaryTable) WriteBestiaryRow(out, row);
  out.WriteBytes(s.MarketNew, sizeof s.MarketNew);
  for (int32_t spent : s.SpentProduce) {
    for (int32_t k = 0; k < 4; ++k) out.WriteByte(static_cast<uint8_t>(static_cast<uint32_t>(spent) >> (8 * k)));
  }
  const ShortcutRecord& cut = s.Shortcut;
  for (int32_t value : {cut.Map, cut.X, cut.Y, cut.Z, cut.Dir, cut.Music}) out.WriteInt32(value);
  for (int32_t open : s.ShopOK) out.WriteInt32(open);
  return out.Take();
}

bool WriteSaveSlot(int32_t slot) {
  const std::string name = SaveSlotName(slot);
  if (name.empty()) return false;
  const std::vector<uint8_t> bytes = EncodeSaveSlot(GameState, PendingDestination);
  return host::WriteWholeFileAtomic(name, bytes.data(), bytes.size());
}

int64_t ExpectedSaveFileSize(int32_t version, const int32_t counts[7]) {
  if (version < 0 || version > kSaveFormatVersion) return -1;
  for (int32_t k = 0; k < 7; ++k) {
    if (counts[k] < 0) return -1;
  }
  const bool counted = version >= 6;
  auto n = [&](int32_t k, int64_t fixed) -> int64_t { return counted ? counts[k] : fixed; };
  const int64_t block = CPlayerData::SaveBlockSize(CPlayerData::SaveLayoutOfVersion(version));
  int64_t size = 4 + 16;
  if (version >= 9) size += 4;
  if (counted) size += 28;
  size += 32 + 4;
  size += n(kC, kCharacters) * ((version >= 7 ? 8 : 4) + block);
  if (version <= 2) {
    size += 4 * 12;
  } else {
    size += (n(kC, kCharacters) + n(kA, 4)) * 4 + n(kA, 4) * 8;
  }
  size += n(kI, 416) * 8 + n(kF, 32) * 4;
  size += (version <= 2 ? 128 : n(kG, 1024)) * 4;
  size += n(kX, 256) * 4;
  size += 4 + kCharacters * kCursorRecordBytes + 16 + 20 + 4;
  size += n(kB, 128) * kBestiaryRowBytes;
  if (version >= 3) {
    size += n(kI, 416) + n(kF, 32) * 4;
    size += version >= 10 ? 24 : 20;
    size += 24;
  }
  return size;
}

// ---------------------------------------------------------------------------
// Field groups shared by the readers.

void ReadInts(BinaryReader& in, int32_t* out, int32_t size, int64_t count) {
  for (int64_t k = 0; k < count; ++k) {
    const int32_t value = in.ReadInt32();
    if (k < size) out[k] = value;
  }
}

void ReadFlags(BinaryReader& in, uint8_t* out, int32_t size, int64_t count) {
  for (int64_t k = 0; k < count; ++k) {
    const int32_t value = in.ReadInt32();
    if (k < size) out[k] = value != 0 ? 1 : 0;
  }
}

void ReadRawBytes(BinaryReader& in, uint8_t* out, int32_t size, int64_t count) {
  const int64_t kept = std::min<int64_t>(size, count);
  in.ReadBytes(out, static_cast<size_t>(kept));
  in.Skip(static_cast<size_t>(count - kept));
}

void ReadRawInts(BinaryReader& in, int32_t* out, int32_t size, int64_t count) {
  for (int64_t k = 0; k < count; ++k) {
    const uint8_t byte = in.ReadByte();
    if (k / 4 >= size) continue;
    const int32_t shift = static_cast<int32_t>(k % 4) * 8;
    uint32_t value = static_cast<uint32_t>(out[k / 4]);
    value = (value & ~(0xFFu << shift)) | static_cast<uint32_t>(byte) << shift;
    out[k / 4] = static_cast<int32_t>(value);
  }
}

void ReadStockPairs(BinaryReader& in, GameStateRecord& s, int64_t count) {
  for (int64_t item = 0; item < count; ++item) {
    const int32_t market = in.ReadInt32();
    const int32_t stock = in.ReadInt32();
    if (item < GameStateRecord::kItemCount) {
      s.MarketStock[item] = market;
      s.ItemStock[item] = stock;
    }
  }
}

void ReadBestiaryRows(BinaryReader& in, GameStateRecord& s, int64_t count) {
  for (int64_t row = 0; row < count; ++row) {
    BestiaryRow read;
    in.ReadBytes(read.Flags, sizeof read.Flags);
    read.DefeatCount = in.ReadInt32();
    if (row < GameStateRecord::kBestiaryRows) s.BestiaryTable[row] = read;
  }
}

bool ReadCharacters(SaveReadPass& pass, int64_t count, bool with_egg, int32_t layout) {
  for (int64_t c = 0; c < count; ++c) {
    const int32_t joined = pass.In.ReadInt32();
    const int32_t egg = with_egg ? pass.In.ReadInt32() : 0;
    if (c >= kCharacters) {
      // A character this game does not have: read past its block.
      pass.In.Skip(static_cast<size_t>(CPlayerData::SaveBlockSize(layout)));
      continue;
    }
    pass.State.Joined[c] = joined != 0 ? 1 : 0;
    if (with_egg) pass.State.EggFriend[c] = egg != 0 ? 1 : 0;
    if (!pass.State.Characters[c].Load(layout, pass.In)) return false;
  }
  return true;
}

void ReadChapterToMusic(SaveReadPass& pass, bool previous_follows) {
  BinaryReader& in = pass.In;
  GameStateRecord& s = pass.State;
  s.CurrentMonth = in.ReadInt32();
  if (previous_follows) s.PreviousMonth = s.CurrentMonth;
  for (auto& record : s.BattleCursorMemory) ReadBattleCursorMemory(in, record);
  ReadFlags(in, s.ShopNewGoods, 4, 4);
  PendingDestinationRecord& d = pass.Effects.Destination;
  d.Map = in.ReadInt32();
  d.X = in.ReadInt32();
  d.Y = in.ReadInt32();
  d.Z = in.ReadInt32();
  d.Dir = in.ReadInt32();
  // Only field maps and the village are places to resume at.
  if (d.Map < -1) d.Map = -1;
  s.FieldBGM = in.ReadInt32();
}

void ReadShortcut(BinaryReader& in, GameStateRecord& s, bool with_music) {
  ShortcutRecord& cut = s.Shortcut;
  cut.Map = in.ReadInt32();
  cut.X = in.ReadInt32();
  cut.Y = in.ReadInt32();
  cut.Z = in.ReadInt32();
  cut.Dir = in.ReadInt32();
  if (with_music) cut.Music = in.ReadInt32();
  if (cut.Map < -1) cut.Map = -1;
}

bool LoadSaveV9(SaveReadPass& pass) {
  BinaryReader& in = pass.In;
  GameStateRecord& s = pass.State;
  s.Month = in.ReadInt32();
  s.PlayTime = in.ReadInt32();
  s.Difficulty = in.ReadInt32();
  s.ProgressFlags = in.ReadInt32();
  in.ReadInt32();  // the bestiary offset: this reader goes on in order
  int32_t counts[7];
  for (int32_t& count : counts) count = in.ReadInt32();

  int32_t options[8];
  ReadInts(in, options, 8, 8);
  if (s.TitleOptionsSet == 0) {
    // Options chosen at the title win over the slot's.
    s.SoundEffectsOn = options[0] != 0;
    s.MusicOn = options[1] != 0;
    s.BattleCursorMode = options[2];
    s.MapAngleLeft = options[3] != 0;
    s.RemoveSpentProduce = options[4] != 0;
    s.ReservedOption = options[5] != 0;
    s.BriskBattle = options[6] != 0;
    s.DashByDefault = options[7] != 0;
  }
  s.TitleOptionsSet = 0;
  pass.Effects.StopMusic = s.MusicOn == 0;
  s.Money = in.ReadInt32();
  if (!ReadCharacters(pass, counts[kC], true, CPlayerData::SaveLayoutOfVersion(pass.Version))) return false;
  ReadInts(in, s.PartySlots, GameStateRecord::kPartySlotCount, int64_t{counts[kC]} + counts[kA]);
  for (int64_t slot = 0; slot < counts[kA]; ++slot) {
    const int32_t column = in.ReadInt32();
    const int32_t row = in.ReadInt32();
    if (slot < GameStateRecord::kActiveSlotCount) {
      s.FormationColumn[slot] = column;
      s.FormationRow[slot] = row;
    }
  }
  ReadStockPairs(in, s, counts[kI]);
  ReadInts(in, s.FarmPlanted, GameStateRecord::kCropCount, counts[kF]);
  ReadInts(in, s.Flag, 128, counts[kG]);
  ReadFlags(in, s.Box, 512, counts[kX]);
  ReadChapterToMusic(pass, true);
  pass.Effects.MusicStart = SaveLoadEffects::Music::kFadeAndRestart;
  ReadBestiaryRows(in, s, counts[kB]);
  ReadRawBytes(in, s.MarketNew, GameStateRecord::kItemCount, counts[kI]);
  ReadRawInts(in, s.SpentProduce, GameStateRecord::kCropCount, int64_t{counts[kF]} * 4);
  ReadShortcut(in, s, pass.Version >= 10);
  ReadInts(in, s.ShopOK, 6, 6);
  return true;
}

// ---------------------------------------------------------------------------

bool DecodeSaveSlot(std::span<const uint8_t> bytes, GameStateRecord& state, SaveLoadEffects& effects) {
  int32_t version = 0;
  int32_t counts[7];
  if (!CheckSaveFile(bytes, version, counts)) return false;
  BinaryReader in(bytes);
  in.Skip(4);
  SaveReadPass pass{in, state, effects, version};
  bool read = false;
  if (version <= 2) {
    read = LoadSaveV0(pass);
  } else if (version <= 5) {
    read = LoadSaveV3(pass);
  } else if (version == 6) {
    read = LoadSaveV6(pass);
  } else if (version <= 8) {
    read = LoadSaveV7(pass);
  } else {
    read = LoadSaveV9(pass);
  }
  if (!read || in.Overrun() || !in.AtEnd()) return false;
  state.Month = RepairedMonth(state.Month);
  RepairParty(state);
  if (!LoadedValuesFit(state)) return false;
  if (version <= 10) MoveListsToStorehouse(state);
  return true;
}

bool LoadSaveSlot(int32_t slot) {
  std::vector<uint8_t> bytes;
  if (!ReadSlotFile(slot, bytes)) return false;
  int32_t version = 0;
  int32_t counts[7];
  // Checked before the game is reset, so that a bad file changes nothing.
  if (!CheckSaveFile(bytes, version, counts)) return false;

  // NewGame rolls the flea market from the shared stream; a refused load
  // puts the stream back too, so that a replay does not drift.
  const RandomStreamMark stream;
  auto before = std::make_unique<GameStateRecord>(GameState);
  NewGame(GameState);
  SaveLoadEffects effects;
  if (!DecodeSaveSlot(bytes, GameState, effects)) {
    GameState = *before;
    stream.Restore();
    return false;
  }
  RollShopStock(GameState);
  ApplyLoadEffects(effects);
  return true;
}

bool InheritSaveSlot(int32_t slot) {
  std::vector<uint8_t> bytes;
  if (!ReadSlotFile(slot, bytes)) return false;
  int32_t version = 0;
  int32_t counts[7];
  if (!CheckSaveFile(bytes, version, counts)) return false;
  BinaryReader in(bytes);
  in.Skip(4);
  in.ReadInt32();
  const int32_t play_time = in.ReadInt32();
  in.ReadInt32();
  const int32_t progress = in.ReadInt32();
  if (version >= 9) {
    const int32_t offset = in.ReadInt32();
    const int64_t rows = in.ReadInt32();
    if (offset < 52 || offset + rows * kBestiaryRowBytes > static_cast<int64_t>(bytes.size())) return false;
    in.Seek(static_cast<size_t>(offset));
    auto table = std::make_unique<BestiaryRow[]>(GameStateRecord::kBestiaryRows);
    const int64_t kept = std::min<int64_t>(rows, GameStateRecord::kBestiaryRows);
    for (int64_t row = 0; row < kept; ++row) {
      in.ReadBytes(table[row].Flags, sizeof table[row].Flags);
      table[row].DefeatCount = in.ReadInt32();
    }
    if (in.Overrun()) return false;
    std::copy(table.get(), table.get() + kept, GameState.BestiaryTable);
  }
  GameState.PlayTime = play_time;
  GameState.ProgressFlags = progress;
  return true;
}

bool ReadSaveSlotHeader(int32_t slot, SaveSlotHeader& header) {
  header = {};
  std::vector<uint8_t> bytes;
  if (!ReadSlotFile(slot, bytes)) {
    const std::string name = SaveSlotName(slot);
    // A file there that cannot be read at all (too large, not a file) is a
    // damaged slot too; only a missing one is empty.
    std::error_code ec;
    if (!name.empty() && std::filesystem::exists(host::GamePath(name), ec)) {
      header.State = SaveSlotState::kDamaged;
    }
    return false;
  }
  header.State = SaveSlotState::kDamaged;
  // The row is only offered when the slot would load: the whole file is read
  // into a scratch game (its new-game roll put back on the stream).
  {
    const RandomStreamMark stream;
    auto scratch = std::make_unique<GameStateRecord>(GameState);
    NewGame(*scratch);
    SaveLoadEffects effects;
    const bool loads = DecodeSaveSlot(bytes, *scratch, effects);
    stream.Restore();
    if (!loads) return false;
  }
  BinaryReader in(bytes);
  SaveSlotHeader read;
  read.Version = in.ReadInt32();
  read.Month = RepairedMonth(in.ReadInt32());
  read.PlayTime = in.ReadInt32();
  read.Difficulty = in.ReadInt32();
  read.ProgressFlags = in.ReadInt32();
  read.State = SaveSlotState::kLoadable;
  header = read;
  return true;
}
