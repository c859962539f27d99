/*
 * Installs the shell before GameMain runs, whose result is the exit code.
 */
#include "game/start_up.h"
#include "platform/entry.h"

int main(int argc, char** argv) {
  InstallGameShell();
  return GameMain(argc, argv);
}
