#include "ui/panel_sources.h"

namespace {

PanelSources* installed = nullptr;

}  // namespace

PanelSources& GetPanelSources() { return installed != nullptr ? *installed : StandInPanelSources(); }

void InstallPanelSources(PanelSources* sources) { installed = sources; }

const CPlayerData* PanelSourcesStandIn::Member(int32_t character) {
  if (character < 0 || character >= kCharacters) return nullptr;
  return Members[character];
}

PanelSourcesStandIn& StandInPanelSources() {
  static PanelSourcesStandIn stand_in;
  return stand_in;
}
