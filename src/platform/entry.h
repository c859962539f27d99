#pragma once
// The program's entry: start-up, the frame loop and shutdown. Returns the
// process exit code.
int GameMain(int argc, char** argv);
