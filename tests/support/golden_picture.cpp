/*
 * Compares a picture with a stored BMP, or rewrites that BMP when the environment asks for it. The
 * shot is first copied with full alpha, and the copy is what gets written, compared and, on a
 * mismatch, saved for a look. In a comparison the file must be readable and of the shot's size
 * before pixels are looked at, and each way to fail goes through one lambda that saves the frame
 * and builds the message.
 */
#include "support/golden_picture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "datagen/picture_set.h"
#include "datagen/wav_writer.h"
#include "platform/bmp_reader.h"

namespace testing_support {

namespace {

std::filesystem::path GoldenPath(const std::string& name) {
  return std::filesystem::path(TAVROSIL_SOURCE_DIR) / "tests" / "golden" / (name + ".bmp");
}

// Unset, empty and "0" mean compare; another value, "1" for example, means write.
bool Updating() {
  const char* v = std::getenv("TAVROSIL_UPDATE_GOLDEN");
  return v && *v && std::string(v) != "0";
}

// Little-endian: bytes 80 02 00 00 give 0x280, which is 640. The top byte is made unsigned before
// its shift, which could otherwise reach the sign bit of an int.
int32_t ReadInt32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                              static_cast<uint32_t>(b[at + 3]) << 24);
}

}  // namespace

// The rectangle is not clipped here, so it has to lie inside the picture.
datagen::Picture Crop(const datagen::Picture& picture, int x, int y, int w, int h) {
  datagen::Picture out(w, h);
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) out.At(col, row) = picture.At(x + col, y + row);
  }
  return out;
}

::testing::AssertionResult MatchesGolden(const std::string& name, const datagen::Picture& shot) {
  datagen::Picture opaque = shot;
  for (uint32_t& c : opaque.argb) c |= 0xFF000000u;
  const std::filesystem::path path = GoldenPath(name);
  if (Updating()) {
    // The fewest bytes that keep every colour: 8-bit where 256 colours do.
    if (!datagen::WriteFileBytes(path.string(), datagen::EncodePicture(opaque))) {
      return ::testing::AssertionFailure() << "cannot write " << path;
    }
    std::printf("golden picture written: %s\n", path.c_str());
    return ::testing::AssertionSuccess();
  }
  auto failure = [&](const std::string& why) {
    const std::string actual = name + ".actual.bmp";
    datagen::WriteFileBytes(actual, datagen::EncodeBmp24(opaque));
    return ::testing::AssertionFailure()
           << name << ": " << why << "; the frame is in "
           << std::filesystem::absolute(actual).string()
           << " (`make golden` writes the golden pictures anew)";
  };
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  PaddedBmp padded;
  std::vector<uint32_t> square;
  // A missing file reads as no bytes and fails here. 26 bytes are the least that hold the height,
  // at offsets 22 to 25.
  if (file.size() < 26 || !PadBmpImage(file, padded) || !DecodeBmpImage(padded, 0, square)) {
    return failure("no readable golden picture " + path.string());
  }
  const int w = ReadInt32(file, 18), h = ReadInt32(file, 22);
  if (w != shot.width || h != shot.height) {
    return failure("the golden picture is " + std::to_string(w) + "x" + std::to_string(h) +
                   ", the frame " + std::to_string(shot.width) + "x" + std::to_string(shot.height));
  }
  int differing = 0, first_x = -1, first_y = -1;
  uint32_t first_want = 0, first_got = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Rows of the decoded picture are padded.side pixels apart, not w, and its alpha is forced
      // to full like the shot's.
      const uint32_t want = square[static_cast<size_t>(y) * padded.side + x] | 0xFF000000u;
      const uint32_t got = opaque.At(x, y);
      if (want == got) continue;
      if (differing++ == 0) {
        first_x = x;
        first_y = y;
        first_want = want;
        first_got = got;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  char detail[128];
  std::snprintf(detail, sizeof detail, "%d pixels differ, the first at (%d, %d): %08X, golden %08X",
                differing, first_x, first_y, first_got, first_want);
  return failure(detail);
}

}  // namespace testing_support
