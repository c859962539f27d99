#pragma once
// The calls the platform layer makes into the game shell: its two start-up
// steps, the frame's update and draw, and the settings write at shutdown.
// The shell fills these in before the entry runs (main); a hook left null
// is skipped.

struct GameHooks {
  void (*InitBeforeDevice)() = nullptr;  // the first start-up step, before the device
  void (*InitResources)() = nullptr;     // the second, after the device and font slot 0
  void (*UpdateGame)() = nullptr;
  void (*DrawGame)() = nullptr;
  void (*WriteGlobalSettings)() = nullptr;  // at shutdown
};

// The hooks in force; all null until the shell sets them.
GameHooks& CurrentGameHooks();
void SetGameHooks(const GameHooks& hooks);
