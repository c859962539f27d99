#pragma once
// The one log every stand-in of the shell's neighbours writes to (platform
// calls; the built scenes and the battle through the scene call observer),
// one line per call in call order. Tests read it to check the shell's order of work.
//
// Nothing is kept until a test listens: ClearShellStandInLog empties the log
// and listens from then on, StopShellStandInLog stops. The game itself never
// listens, so a long run keeps no lines.

#include <string>
#include <vector>

std::vector<std::string>& ShellStandInLog();
void StandInLog(std::string line);
void ClearShellStandInLog();
void StopShellStandInLog();
bool ShellStandInLogListening();
