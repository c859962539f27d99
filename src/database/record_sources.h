#pragma once
// What the database records read from the running game when they draw or
// spend a charge: the item and status icon sheets loaded at start-up, the
// party's money, the storehouse and farm counts and the spent-produce option.
// The system sheet and the play time come from the window framework's sources
// (ui/window_sources.h), which the rows read like every other list row.
// It is one narrow interface so that the database depends on neither the
// shell nor the game state; the shell installs its own with
// InstallRecordSources at start-up.
//
// Until the shell and the game state exist, RecordSourcesStandIn (a STAND-IN)
// answers with its own values, which tests set; it keeps each contract below.

#include <cstdint>
#include <memory>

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

// The sources in use: the installed ones, else the stand-in.
RecordSources& GetRecordSources();
// Null puts the stand-in back.
void InstallRecordSources(RecordSources* sources);

// STAND-IN for the shell and the game state: plain fields, and textures that
// hold no image until a test loads one into them.
class RecordSourcesStandIn final : public RecordSources {
 public:
  RecordSourcesStandIn();
  ~RecordSourcesStandIn() override;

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

// The one stand-in GetRecordSources falls back to; tests set its values.
RecordSourcesStandIn& StandInRecordSources();
