/*
 * Hands out the one installed sources object, aborting when there is none.
 */
#include "ui/window_sources.h"

#include <cstdio>
#include <cstdlib>

namespace {
WindowSources* installed = nullptr;
}  // namespace

WindowSources& GetWindowSources() {
  if (installed == nullptr) {
    std::fputs("window sources used before any were installed\n", stderr);
    std::abort();
  }
  return *installed;
}

// Takes no ownership: the object must outlive its use.
void InstallWindowSources(WindowSources* sources) { installed = sources; }
