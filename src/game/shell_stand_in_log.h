#pragma once
// The one log every stand-in of the shell's neighbours writes to (platform
// calls, scenes not yet built, the battle), one line per call
// in call order. Tests read it to check the shell's order of work.

#include <string>
#include <vector>

std::vector<std::string>& ShellStandInLog();
void StandInLog(std::string line);
void ClearShellStandInLog();
