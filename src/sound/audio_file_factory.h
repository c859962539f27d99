#pragma once
// Picks the reader for a file by its extension, matched exactly ("wav" and
// "ogg"; "WAV" is not "wav").

#include <map>
#include <memory>
#include <string>

#include "sound/audio_file.h"

class CAudioFileFactory {
 public:
  CAudioFileFactory();
  virtual ~CAudioFileFactory();

  // The entry for the extension becomes `prototype`, which the factory owns.
  void Register(const std::string& extension, CTIAudioFile* prototype);
  // A new, unopened reader, or null for an extension nobody registered.
  CTIAudioFile* CreateByExtension(const std::string& extension) const;

 private:
  std::map<std::string, std::unique_ptr<CTIAudioFile>> Prototypes;
};

CAudioFileFactory& GetAudioFileFactory();

// The text after the last "." of the path, at most 15 characters; empty when
// there is no "." or the text is longer.
std::string GetFileExtension(const char* path);
