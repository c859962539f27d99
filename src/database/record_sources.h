#pragma once
// What the database records read from the running game when they draw or
// spend a charge: the item and status icon sheets loaded at start-up, the
// party's money, the storehouse and farm counts and the spent-produce option.
// The system sheet and the play time come from the window framework's sources
// (ui/window_sources.h), which the rows read like every other list row.
// It is one narrow interface so that the database depends on neither the
// shell nor the game state; the shell installs its own with
// InstallRecordSources at start-up.

#include <cstdint>

class TextureHandle;

class RecordSources {
 public:
  virtual ~RecordSources() = default;

  // The five item-icon sheets (0-4) and the two status-icon sheets (0-1)
  // loaded at start-up.
  virtual TextureHandle& ItemIconSheet(int32_t sheet) = 0;
  virtual TextureHandle& StatusIconSheet(int32_t sheet) = 0;
  // GameState::Money.
  virtual int32_t Money() = 0;
  // GameState::ItemStock of an ItemId 0-415; 0 outside.
  virtual int32_t StorehouseCount(int32_t item) = 0;
  // GetCropCount of crop 0-31 (the farm's planted count, raised by ability
  // 320); 0 outside.
  virtual int32_t CropCount(int32_t crop) = 0;
  // GameState::RemoveSpentProduce.
  virtual bool RemoveSpentProduce() = 0;
  // GameState::SpentProduce[crop] += 1 for crop 0-31; nothing outside.
  virtual void CountSpentProduce(int32_t crop) = 0;
};

// The sources in use; using them before any are installed stops the program
// with a message.
RecordSources& GetRecordSources();
// Null takes them away again.
void InstallRecordSources(RecordSources* sources);
