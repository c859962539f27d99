/*
 * Keeps the log in a function-local static, so it is constructed on first use, whichever source
 * file asks for it first.
 */
#include "game/shell_stand_in_log.h"

namespace {
bool listening = false;
}

std::vector<std::string>& ShellStandInLog() {
  static std::vector<std::string> log;
  return log;
}

void StandInLog(std::string line) {
  if (listening) ShellStandInLog().push_back(std::move(line));
}

void ClearShellStandInLog() {
  ShellStandInLog().clear();
  listening = true;
}

void StopShellStandInLog() {
  listening = false;
  ShellStandInLog().clear();
}

bool ShellStandInLogListening() { return listening; }
