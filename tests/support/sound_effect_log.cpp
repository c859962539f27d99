/*
 * Turns the sound library's log lines back into effect numbers: the constructor puts a sink on
 * CVeskSound that parses matching lines into played_, and Take hands the list over and leaves it
 * empty.
 */
#include "support/sound_effect_log.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "game/game_state.h"
#include "game/sound_helpers.h"
#include "sound/sound_calls.h"
#include "sound/vesk_sound.h"

SoundEffectLog::SoundEffectLog() : effects_were_on_(GameState.SoundEffectsOn) {
  ResetSoundLibrary();  // no effect loaded by an earlier test
  GameState.SoundEffectsOn = 1;
  CVeskSound::SetLogSink([this](const char* line) {
    static constexpr char kPlay[] = "VeskSound_Play: Warning! ";
    if (std::strncmp(line, kPlay, sizeof kPlay - 1) != 0) return;
    const char* p = line + sizeof kPlay - 1;
    while (*p != '\0' && std::isdigit(static_cast<unsigned char>(*p)) == 0) ++p;
    if (*p == '\0') return;
    // The warning names the library's buffer number; taking off the first effect's number gives
    // back the game's own.
    played_.push_back(static_cast<int32_t>(std::strtol(p, nullptr, 10)) - kFirstSoundEffectNumber);
  });
}

SoundEffectLog::~SoundEffectLog() {
  // The sink captured this object, so it is removed before played_ goes.
  CVeskSound::SetLogSink(nullptr);
  GameState.SoundEffectsOn = effects_were_on_;
}

std::vector<int32_t> SoundEffectLog::Take() {
  std::vector<int32_t> out;
  out.swap(played_);
  return out;
}
