#include "game/shell_stand_in_log.h"

std::vector<std::string>& ShellStandInLog() {
  static std::vector<std::string> log;
  return log;
}

void StandInLog(std::string line) { ShellStandInLog().push_back(std::move(line)); }

void ClearShellStandInLog() { ShellStandInLog().clear(); }
