/*
 * Keeps one list of log lines and feeds it from the field and scene traces. Lines that come while
 * nobody listens are dropped, yet the hooks still run.
 */
#include "support/shell_log.h"

#include "field/field_scene.h"
#include "game/scene_service.h"

namespace {

bool listening = false;
SceneTraceHooks hooks;

void TraceFieldScene(const char* call) {
  // Logged first, so lines a hook causes come after the call's own. "UpdateField" must match
  // whole, "LoadMap" only as a prefix.
  LogShellCall(call);
  if (std::string(call) == "UpdateField" && hooks.on_update_field) hooks.on_update_field();
  if (std::string(call).rfind("LoadMap", 0) == 0 && hooks.on_load_map) hooks.on_load_map();
}

}  // namespace

std::vector<std::string>& ShellLog() {
  static std::vector<std::string> log;
  return log;
}

void LogShellCall(std::string line) {
  if (listening) ShellLog().push_back(std::move(line));
}

void ClearShellLog() {
  ShellLog().clear();
  listening = true;
}

void StopShellLog() {
  listening = false;
  ShellLog().clear();
}

bool ShellLogListening() { return listening; }

SceneTraceHooks& SceneTrace() { return hooks; }

void ResetSceneTrace() {
  hooks = {};
  FieldSceneTrace = TraceFieldScene;
  SceneCallObserver = [](const char* call) { LogShellCall(call); };
  EventSkipState = 0;
  TitleListActive = false;
}
