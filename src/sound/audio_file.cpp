/*
 * Keeps the reader's own heap copy of its file name, replaced on each set and freed on
 * destruction.
 */
#include "sound/audio_file.h"

#include <cstring>

CTIAudioFile::~CTIAudioFile() { FreeFileName(); }

const char* CTIAudioFile::GetFileName() const { return FileName; }

void CTIAudioFile::SetFileName(const char* path) {
  FreeFileName();
  const size_t n = std::strlen(path);
  FileName = new char[n + 1];
  std::memcpy(FileName, path, n + 1);
}

void CTIAudioFile::FreeFileName() {
  delete[] FileName;
  FileName = nullptr;
}
