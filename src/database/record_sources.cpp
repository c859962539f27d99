/*
 * Holds the installed sources as a pointer it does not own; the object must stay alive while it is
 * installed.
 */
#include "database/record_sources.h"

#include <cstdio>
#include <cstdlib>

namespace {
RecordSources* installed = nullptr;
}  // namespace

RecordSources& GetRecordSources() {
  if (installed == nullptr) {
    std::fputs("record sources used before any were installed\n", stderr);
    std::abort();
  }
  return *installed;
}

void InstallRecordSources(RecordSources* sources) { installed = sources; }
