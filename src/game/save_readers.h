#pragma once
// Shared pieces of the save slot readers: one reading pass over a checked
// file, the field groups every version stores the same way, and the readers
// of the older versions.

#include <cstdint>

#include "game/game_state.h"
#include "game/save_slots.h"
#include "platform/binary_io.h"

struct SaveReadPass {
  BinaryReader& In;
  GameStateRecord& State;
  SaveLoadEffects& Effects;
  int32_t Version;
};

// `count` integers of which the first `size` go to `out`.
void ReadInts(BinaryReader& in, int32_t* out, int32_t size, int64_t count);
// `count` integer flags (set when not 0) of which the first `size` go to `out`.
void ReadFlags(BinaryReader& in, uint8_t* out, int32_t size, int64_t count);
// `count` raw bytes of which the first `size` go to `out`.
void ReadRawBytes(BinaryReader& in, uint8_t* out, int32_t size, int64_t count);
// `count` little-endian bytes over `size` integers (SpentProduce).
void ReadRawInts(BinaryReader& in, int32_t* out, int32_t size, int64_t count);
void ReadStockPairs(BinaryReader& in, GameStateRecord& s, int64_t count);
void ReadBestiaryRows(BinaryReader& in, GameStateRecord& s, int64_t count);
// `count` characters: Joined, EggFriend when stored, the block of `layout`.
// False when a block does not read.
bool ReadCharacters(SaveReadPass& pass, int64_t count, bool with_egg, int32_t layout);
// CurrentMonth (PreviousMonth the same when asked), 15 battle cursor records,
// four ShopNewGoods flags, the destination and FieldBGM.
void ReadChapterToMusic(SaveReadPass& pass, bool previous_follows);
void ReadShortcut(BinaryReader& in, GameStateRecord& s, bool with_music);

// The readers of versions 0-8, positioned after the version integer.
bool LoadSaveV0(SaveReadPass& pass);  // 0-2
bool LoadSaveV3(SaveReadPass& pass);  // 3-5
bool LoadSaveV6(SaveReadPass& pass);  // 6
bool LoadSaveV7(SaveReadPass& pass);  // 7-8
bool LoadSaveV9(SaveReadPass& pass);  // 9-11

// Bytes in a file of the fixed parts of a bestiary row, a character's
// Joined/EggFriend flags, the battle cursor records.
inline constexpr int64_t kBestiaryRowBytes = BestiaryRow::kFlagCount + 4;
