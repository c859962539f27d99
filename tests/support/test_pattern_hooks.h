#pragma once
// Game hooks for the platform's own tests, which run the frame loop without
// the game: they set the caption, update nothing but the keys (Escape ends
// the run), and draw a test pattern (colour bars, a grey ramp, a turning
// square, a frame marker and a box per held key). Every test starts with
// them in force (support/test_main.cpp).

#include "platform/game_hooks.h"

GameHooks TestPatternHooks();
