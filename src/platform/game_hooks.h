#pragma once
// The calls the platform layer makes into the game shell: its two start-up
// steps, the frame's update and draw, and the settings write at shutdown.
// The shell fills these in; until it does, the stand-in hooks (a test
// pattern, nothing else) keep the loop running.

struct GameHooks {
  void (*InitBeforeDevice)() = nullptr;  // the first start-up step, before the device
  void (*InitResources)() = nullptr;     // the second, after the device and font slot 0
  void (*UpdateGame)() = nullptr;
  void (*DrawGame)() = nullptr;
  void (*WriteGlobalSettings)() = nullptr;  // at shutdown
};

// The hooks in force; starts as StandInGameHooks().
GameHooks& CurrentGameHooks();
void SetGameHooks(const GameHooks& hooks);

// Stand-in for the game shell: sets the caption, updates nothing, and draws
// a test pattern (colour bars, a gradient and a frame counter bar).
GameHooks StandInGameHooks();
