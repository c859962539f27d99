/*
 * Prepares everything the game needs before its first frame, in two steps split by the creation of
 * the display device. The first step sets up plain data: window size, settings, tables and a fresh
 * GameState. The second creates what needs the device or the sound library, then enters the title
 * scene. InstallGameShell only hands these steps and the frame functions over as pointers and runs
 * none of them.
 */
#include "game/start_up.h"

#include <cstdio>

#include "database/item_data.h"
#include "game/battle_service.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/scene_service.h"
#include "game/sound_helpers.h"
#include "platform/entry.h"
#include "platform/font.h"
#include "platform/game_hooks.h"
#include "platform/texture_cache.h"
#include "sound/buffer_manager.h"
#include "sound/sound_calls.h"
#include "sound/vesk_sound.h"

namespace {

constexpr uint32_t kColourKey = 0xFF008080;

struct FontRow {
  int height;
  int weight;
  const char* face;
};

constexpr const char* kPGothic = "ＭＳ Ｐゴシック";
constexpr const char* kPMincho = "ＭＳ Ｐ明朝";
constexpr const char* kMincho = "ＭＳ 明朝";

// The position in this table is the font slot that drawing code asks for, so rows must not be
// reordered. The title labels, for example, use slot 4, the 26-high row.
constexpr FontRow kFonts[13] = {
    {15, 1000, kPGothic}, {10, 1000, kPGothic}, {12, 1000, kPGothic}, {15, 0, kPGothic},
    {26, 1000, kPMincho}, {15, 1000, kMincho},  {22, 1000, kPGothic}, {48, 1000, kMincho},
    {14, 1000, kPGothic}, {32, 1000, kPMincho}, {17, 1000, kPGothic}, {256, 1000, kPMincho},
    {56, 1000, kMincho},
};

constexpr int32_t kSoundEffectCount = 64;

}  // namespace

void InitBeforeDevice() {
  BattleRequest.Count = 8;  // until the first encounter sets it
  SetMainWindowTitle("Tavrosil");
  ScreenWidth = 640;
  ScreenHeight = 480;
  ReadGlobalSettings();
  // The item table is built on first use; building it here keeps the work
  // out of the first frames.
  (void)ItemTable[0];
  InstallDatabaseLinks();
  NewGame(GameState);
}

void InitResources() {
  for (int slot = 0; slot < 13; ++slot) {
    CreateFontSlot(slot, kFonts[slot].height, kFonts[slot].weight, false, kFonts[slot].face);
  }

  LoadTextureAsync(SystemSheet, "data\\otherimg\\system", kColourKey);
  // Loads st0 and st1; the item icons below follow the same pattern with icon0 to icon4.
  for (int i = 0; i < 2; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "data\\otherimg\\st%d", i);
    LoadTextureAsync(StatusIconSheets[i], path, kColourKey);
  }
  CreateRenderTargetTexture(SceneSnapshot.Texture);
  for (int i = 0; i < 5; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "data\\itemicon\\icon%d", i);
    LoadTextureAsync(ItemIconSheets[i], path, kColourKey);
  }

  // Must come before the loop, which loads into the library's slots.
  GetVeskSound().Init();  // without an audio device the game runs silent
  for (int32_t n = 0; n < kSoundEffectCount; ++n) {
    char path[32];
    std::snprintf(path, sizeof path, "data\\se\\%02d.wav", n);
    // Effects 0 to 63 land on sound numbers 8 to 71, which leaves number 0 to the music. PlaySE
    // adds the same offset.
    const SoundNumber number = static_cast<SoundNumber>(n + kFirstSoundEffectNumber);
    BufferManager::Load(number, path, false, 0);
    VeskSound_SetVolume(number, kSoundEffectVolume);
  }

  LoadMapChips();
  CreateRenderTargetTexture(BattleScreenCopy);
  // Comes after the effect loop because it already starts the title music.
  InitTitle();  // SceneState is already the title
  FrameIntervalMs = 1000.0 / 60.0;
}

void InstallGameShell() {
  GameHooks hooks;
  hooks.InitBeforeDevice = &InitBeforeDevice;
  hooks.InitResources = &InitResources;
  hooks.UpdateGame = &UpdateGame;
  hooks.DrawGame = &DrawGame;
  hooks.WriteGlobalSettings = &WriteGlobalSettingsAtExit;
  SetGameHooks(hooks);
}
