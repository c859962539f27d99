// Runs the game headless (SDL's offscreen video driver, Mesa's software
// renderer, no audio) for a number of frames, feeding keys from a tape, and
// saves chosen frames as BMP files. Frames run back to back, each updated and
// drawn, as the frame loop runs them when none is late.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/frame_driver.h"

namespace {

// The defaults and exit codes given here repeat what main does, so change both together. The raw
// string prints exactly as laid out, line breaks included.
constexpr const char* kHelp = R"(usage: tavrosil-framegrab --frames N [options]

Runs the game headless for N frames and writes chosen frames as BMP files
(640x480, 24-bit) named frame_NNNNN.bmp.

  --frames N      frames to run, 1 or more (required)
  --grab LIST     frames to save: numbers and ranges, comma separated,
                  for example 1,10-12,60 (default: the last frame)
  --tape FILE     key tape: one event per line, "FRAME KEY down|up"; the key
                  changes before that frame reads its input and stays so.
                  KEY is a name (Z, X, C, Escape, Left, Up, Right, Down,
                  Return, Space, A-Z, digits 0-9, F1-F12, ...) or a key
                  code in hex (0x2C). '#' starts a comment.
  --out DIR       folder for the pictures (default: the working folder)
  --workdir DIR   run the game in DIR, where it finds data/ and save/
  --seed S        calendar seconds that seed the random stream (default 1)
  --help          this text

Exit status: 0 done, 1 the game or its device could not start or a picture
could not be written, 2 a bad command line or tape.
)";

// Returns the exit code so that a caller can report and leave in one statement. An unreadable tape
// and a work folder that cannot be entered also end here, with code 2.
int Usage(const std::string& why) {
  std::fprintf(stderr, "tavrosil-framegrab: %s\n(try --help)\n", why.c_str());
  return 2;
}

// Accepts a string only if strtoll consumes all of it: "12x" stops at the x and fails. The empty
// string needs its own test, since it would otherwise pass as 0. Signs and leading spaces are
// accepted and huge values clamp to the long long limits, so callers check the range themselves.
bool ParseNumber(const std::string& s, long long* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  *out = std::strtoll(s.c_str(), &end, 10);
  return *end == '\0';
}

// Turns "1,10-12,60" into 1, 10, 11, 12 and 60; duplicates and overlaps merge in the set. On
// failure the set may already hold the earlier parts.
bool ParseGrabList(const std::string& list, std::set<int>* frames) {
  std::stringstream parts(list);
  std::string part;
  while (std::getline(parts, part, ',')) {
    // The split is at the first dash, so "-5" has an empty start and is refused, as is the open
    // range "5-".
    const auto dash = part.find('-');
    long long first = 0, last = 0;
    if (dash == std::string::npos) {
      if (!ParseNumber(part, &first)) return false;
      last = first;
    } else if (!ParseNumber(part.substr(0, dash), &first) ||
               !ParseNumber(part.substr(dash + 1), &last)) {
      return false;
    }
    // The upper bound keeps the cast to int exact and limits how far one range can grow the set.
    if (first < 1 || last < first || last > 10'000'000) return false;
    for (long long f = first; f <= last; ++f) frames->insert(static_cast<int>(f));
  }
  return !frames->empty();
}

}  // namespace

int main(int argc, char** argv) {
  long long frames = 0, seed = 1;
  std::string grab, tape_path, out_dir = ".", work_dir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Help is tested before the check for a following value because it is the only option that
    // takes none.
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (i + 1 >= argc) return Usage("missing value after " + arg);
    const std::string value = argv[++i];
    if (arg == "--frames") {
      if (!ParseNumber(value, &frames) || frames < 1 || frames > 10'000'000) {
        return Usage("--frames wants a number from 1");
      }
    } else if (arg == "--grab") {
      grab = value;
    } else if (arg == "--tape") {
      tape_path = value;
    } else if (arg == "--out") {
      out_dir = value;
    } else if (arg == "--workdir") {
      work_dir = value;
    } else if (arg == "--seed") {
      if (!ParseNumber(value, &seed)) return Usage("--seed wants a number");
    } else {
      return Usage("unknown option " + arg);
    }
  }
  // Zero can only mean that the option was absent, as the parser above refuses anything below 1.
  if (frames == 0) return Usage("--frames is required");
  std::set<int> wanted;
  if (grab.empty()) {
    wanted.insert(static_cast<int>(frames));
  } else if (!ParseGrabList(grab, &wanted)) {
    return Usage("bad --grab list \"" + grab + "\"");
  }

  // The tape is read before the working folder changes, so a relative path is resolved from where
  // the caller stands.
  std::vector<testing_support::TapeEvent> tape;
  if (!tape_path.empty()) {
    std::ifstream in(tape_path, std::ios::binary);
    if (!in) return Usage("cannot read the tape " + tape_path);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!testing_support::ParseKeyTape(text.str(), &tape, &error)) {
      return Usage(tape_path + ": " + error);
    }
  }
  // Pictures go where the caller meant, even when the game runs elsewhere.
  const std::filesystem::path out = std::filesystem::absolute(out_dir);
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  // The working folder belongs to the whole process and the game looks for data/ and save/ in it,
  // so it is set before the driver is built.
  if (!work_dir.empty()) {
    std::filesystem::current_path(work_dir, ec);
    if (ec) return Usage("cannot enter " + work_dir);
  }

  testing_support::FrameDriver::Options options;
  options.device = testing_support::FrameDriver::Device::SoftwareGL;
  options.seed = seed;
  testing_support::FrameDriver driver(options);
  if (!driver.Ok()) {
    std::fprintf(stderr, "tavrosil-framegrab: the game cannot start: %s\n", driver.Error().c_str());
    return 1;
  }
  // The tape is handed over before the first step so that events for frame 1 can take effect.
  driver.SetTape(tape);
  // Frames count from 1, as in the grab list. Stepping one at a time lets a picture be taken right
  // after its frame; wanted numbers beyond the last frame are never reached.
  for (long long f = 1; f <= frames; ++f) {
    driver.Step(1);
    if (!wanted.count(static_cast<int>(f))) continue;
    char name[32];
    // Frame 12 becomes frame_00012.bmp. Numbers above 99999 simply widen the name, and the largest
    // allowed, 10000000, still fits the buffer.
    std::snprintf(name, sizeof name, "frame_%05lld.bmp", f);
    std::string error;
    if (!driver.SaveFrameBmp((out / name).string(), &error)) {
      std::fprintf(stderr, "tavrosil-framegrab: %s\n", error.c_str());
      return 1;
    }
    // Standard output carries just the paths of saved pictures, one per line, while errors go to
    // stderr, so a script can read the list.
    std::printf("%s\n", (out / name).string().c_str());
  }
  return 0;
}
