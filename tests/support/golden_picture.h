#pragma once
// Golden pictures: a frame (or a part of one) compared pixel for pixel with a
// BMP kept under tests/golden/, on the software renderer only. The colour
// channels must match exactly; alpha is not kept in the files.
//
// `make golden` (TAVROSIL_UPDATE_GOLDEN=1 in the environment of the tests
// whose names hold "Golden") writes the files anew instead of comparing; look
// at every picture it changed before committing it.

#include <gtest/gtest.h>

#include <string>

#include "datagen/bmp_writer.h"

namespace testing_support {

// The w x h pixels of `picture` from (x, y).
datagen::Picture Crop(const datagen::Picture& picture, int x, int y, int w, int h);

// Compares `shot` with tests/golden/`name`.bmp. On a difference the shot is
// written as `name`.actual.bmp into the working folder and the message names
// the first differing pixel and how many differ.
::testing::AssertionResult MatchesGolden(const std::string& name, const datagen::Picture& shot);

}  // namespace testing_support
