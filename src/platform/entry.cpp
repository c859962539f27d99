#include "platform/entry.h"

int GameMain(int /*argc*/, char** /*argv*/) { return 0; }
