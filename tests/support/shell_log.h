#pragma once
// The one log the shell's tests read to check its order of work: the shell
// platform recorder's calls, the trace menus, and the scenes' and the
// battle's entry calls (through the scene call observer and the field's
// trace), one line per call in call order.
//
// Nothing is kept until a test listens: ClearShellLog empties the log and
// listens from then on, StopShellLog stops.

#include <string>
#include <vector>

std::vector<std::string>& ShellLog();
void LogShellCall(std::string line);
void ClearShellLog();
void StopShellLog();
bool ShellLogListening();

// Lets a test run code inside the field's update (for example an event that
// requests a battle or a map change) or a map load.
struct SceneTraceHooks {
  void (*on_update_field)() = nullptr;
  void (*on_load_map)() = nullptr;
};
SceneTraceHooks& SceneTrace();
// Points the scene call observer and the field's trace at the log, clears the
// hooks and returns the field to a quiet state: no event skip, no title list.
void ResetSceneTrace();
