#include "database/record_sources.h"

#include "platform/texture_cache.h"

struct RecordSourcesStandIn::Sheets {
  TextureHandle ItemIcons[5];
  TextureHandle StatusIcons[2];
};

RecordSourcesStandIn::RecordSourcesStandIn() : sheets_(std::make_unique<Sheets>()) {}
RecordSourcesStandIn::~RecordSourcesStandIn() = default;

// Out-of-range sheets fall back to the first one; callers only ask for 0-4 and 0-1.
TextureHandle& RecordSourcesStandIn::ItemIconSheet(int32_t sheet) {
  return sheets_->ItemIcons[sheet >= 0 && sheet < 5 ? sheet : 0];
}

TextureHandle& RecordSourcesStandIn::StatusIconSheet(int32_t sheet) {
  return sheets_->StatusIcons[sheet >= 0 && sheet < 2 ? sheet : 0];
}

int32_t RecordSourcesStandIn::StorehouseCount(int32_t item) {
  return item >= 0 && item < 416 ? ItemStock[item] : 0;
}

int32_t RecordSourcesStandIn::CropCount(int32_t crop) {
  return crop >= 0 && crop < 32 ? Crops[crop] : 0;
}

void RecordSourcesStandIn::CountSpentProduce(int32_t crop) {
  if (crop >= 0 && crop < 32) ++SpentProduce[crop];
}

void RecordSourcesStandIn::Reset() {
  Gold = 0;
  for (int32_t& n : ItemStock) n = 0;
  for (int32_t& n : Crops) n = 0;
  RemoveSpent = false;
  for (int32_t& n : SpentProduce) n = 0;
}

namespace {
RecordSources* installed = nullptr;
}  // namespace

RecordSourcesStandIn& StandInRecordSources() {
  static RecordSourcesStandIn stand_in;
  return stand_in;
}

RecordSources& GetRecordSources() {
  return installed != nullptr ? *installed : StandInRecordSources();
}

void InstallRecordSources(RecordSources* sources) { installed = sources; }
