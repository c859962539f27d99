/*
 * Maps extensions to prototype readers and makes each new reader by asking the matching prototype
 * for a fresh instance, so the prototypes serve only as templates.
 */
#include "sound/audio_file_factory.h"

#include <cstring>

#include "sound/ogg_file.h"
#include "sound/wave_file.h"

CAudioFileFactory::CAudioFileFactory() {
  Register("wav", new CTWaveFile);
  Register("ogg", new CTOggFile);
}

CAudioFileFactory::~CAudioFileFactory() = default;

void CAudioFileFactory::Register(const std::string& extension, CTIAudioFile* prototype) {
  // Registering an extension again deletes its earlier prototype.
  Prototypes[extension].reset(prototype);
}

CTIAudioFile* CAudioFileFactory::CreateByExtension(const std::string& extension) const {
  const auto it = Prototypes.find(extension);
  // The factory keeps no pointer to the new reader, so the caller must delete it.
  return it == Prototypes.end() ? nullptr : it->second->CreateInstance();
}

CAudioFileFactory& GetAudioFileFactory() {
  static CAudioFileFactory factory;
  return factory;
}

std::string GetFileExtension(const char* path) {
  if (!path) return {};
  const char* dot = std::strrchr(path, '.');
  if (!dot) return {};
  // "a.b.ogg" gives "ogg"; a trailing dot gives an empty string.
  std::string ext(dot + 1);
  if (ext.size() > 15) return {};
  return ext;
}
