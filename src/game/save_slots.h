#pragma once
// The diary's 30 save slots, "save\save00" to "save\save29" in the working
// directory's save folder (never created here: without it a save fails).
// The writer always writes format version 11; the loader reads versions 0-11
// and turns an older file into a version 11 game.
//
// Every reader checks the whole file before it changes anything: a short,
// overlong or damaged file, a count that does not fit the file, or a value
// that would index outside a table and has no repair (month, difficulty,
// chapter, cursor mode, character blocks) is a failed load, and the running
// game stays exactly as it was, the random stream included. Odd values with a
// plain repair load mended (DESIGN.md, Bad input): Month 0 reads as 1, and
// party slots and formation places outside their tables become an empty
// slot and the new game's place.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/game_frame.h"
#include "game/game_state.h"

inline constexpr int32_t kSaveSlotCount = 30;
inline constexpr int32_t kSaveFormatVersion = 11;
inline constexpr int32_t kSaveFileSizeV11 = 33160;
inline constexpr int32_t kBestiaryOffsetV11 = 14776;
// Larger files are refused unread; a file this program writes is 33,160 bytes.
inline constexpr size_t kMaxSaveFileSize = size_t{1} << 20;

// "save\save%02d"; empty outside 0-29.
std::string SaveSlotName(int32_t slot);

// The version 11 file of a game and the destination it resumes at.
std::vector<uint8_t> EncodeSaveSlot(const GameStateRecord& state,
                                    const PendingDestinationRecord& destination);

// Writes the running game into the slot through a temporary file that is
// renamed over the old one. False (and the old slot untouched) when the slot
// is out of range or the file cannot be written, the save folder missing too.
bool WriteSaveSlot(int32_t slot);

// NewGame, then the slot read into GameState; the game resumes at the saved
// place through the usual scene change, with the music faded or started as
// the version asks. False, with GameState as it was before the call, when the
// slot is missing or unreadable.
bool LoadSaveSlot(int32_t slot);

// Takes the slot's play time, endings and (versions 9-11) bestiary into the
// present GameState; nothing else changes. False (nothing changed) as above.
bool InheritSaveSlot(int32_t slot);

// What a diary row shows of a slot.
enum class SaveSlotState {
  kEmpty,     // no file
  kDamaged,   // a file that would not load
  kLoadable,  // LoadSaveSlot would read it
};
// The first five integers every version begins with, for the diary's rows
// (Month as the load reads it).
struct SaveSlotHeader {
  int32_t Version = 0;
  int32_t Month = 0;
  int32_t PlayTime = 0;
  int32_t Difficulty = 0;
  int32_t ProgressFlags = 0;
  SaveSlotState State = SaveSlotState::kEmpty;
};
// True only for a slot that would load; otherwise false with the numbers
// zeroed and State telling an empty slot from a damaged one, so that a slot
// list never offers a row that cannot be loaded.
bool ReadSaveSlotHeader(int32_t slot, SaveSlotHeader& header);

// What a load sets going once the game state is in place.
struct SaveLoadEffects {
  enum class Music {
    kFadeAndRestart,  // versions 9-11: fade over 20 frames, field music after 30
    kPlayAtOnce,      // versions 0-2: the field music at once, wherever
    kPlayInField,     // versions 3-8: the field music at once on a field map
  };
  PendingDestinationRecord Destination{-1, 0, 0, 0, 0};
  bool StopMusic = false;  // music off in the loaded options
  Music MusicStart = Music::kFadeAndRestart;
};

// The file checked and read into `state` (which NewGame has just reset) and
// the effects to apply; false on any fault, `state` then partly written. The
// game's readers, exposed for tests.
bool DecodeSaveSlot(std::span<const uint8_t> bytes, GameStateRecord& state, SaveLoadEffects& effects);
// The size a file of this version with these counts must have (counts in the
// order of the version 11 file: bestiary rows, characters, active slots, item
// ids, crops, flags, boxes; ignored by versions 0-5); -1 when a count is
// negative or the version unknown.
int64_t ExpectedSaveFileSize(int32_t version, const int32_t counts[7]);

// Battle cursor records as every version stores them: ints 0-8.
class BinaryWriter;
class BinaryReader;
void WriteBattleCursorMemory(BinaryWriter& out, const int32_t (&record)[GameStateRecord::kCursorInts]);
void ReadBattleCursorMemory(BinaryReader& in, int32_t (&record)[GameStateRecord::kCursorInts]);
