/*
 * Holds one borrowed global pointer to the panels' data source; the getter aborts unless a
 * non-null one is installed.
 */
#include "ui/panel_sources.h"

#include <cstdio>
#include <cstdlib>

namespace {
PanelSources* installed = nullptr;
}  // namespace

PanelSources& GetPanelSources() {
  if (installed == nullptr) {
    std::fputs("panel sources used before any were installed\n", stderr);
    std::abort();
  }
  return *installed;
}

void InstallPanelSources(PanelSources* sources) { installed = sources; }
