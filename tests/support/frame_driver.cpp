/*
 * Runs the game frame by frame for tests, with keys taken from a tape and the drawn texts noted.
 * The constructor clears what was there, seeds the random stream and starts the game on a recorder
 * or a GL device. Each step then sets the keys due, runs one game frame and calls the after-frame
 * function, after which texts, device calls or pixels can be read. The text list is reached
 * through one pointer shared by the whole file, so only one driver may be alive at a time.
 */
#include "support/frame_driver.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "host/gl_render_device.h"
#include "host/key_codes.h"
#include "host/window.h"
#include "platform/entry.h"
#include "platform/font.h"
#include "platform/framework.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/gl_test_device.h"
#include "ui/pointer_cursor.h"

namespace testing_support {

namespace {

bool ParseInt(std::string_view s, int* out, int base = 10) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), *out, base);
  // The whole text has to be a number: an empty one, "12x" or a value too large for int fails.
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "0x2C": a key code; digits alone name the digit keys.
bool ParseCode(std::string_view s, int* out) {
  if (s.size() < 3 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) return false;
  // The prefix is cut off because from_chars does not accept it; "0x2C" gives 44.
  return ParseInt(s.substr(2), out, 16);
}

// The one driver alive hears the texts.
std::vector<FrameDriver::Text>* drawn_texts = nullptr;

// The observer is a plain function with no driver to refer to, so it finds the list through
// drawn_texts.
void NoteDrawnText(const DrawnText& t) {
  if (drawn_texts != nullptr) drawn_texts->push_back({t.X, t.Y, t.Slot, t.Colour, t.Text});
}

}  // namespace

// Reads one event a line, such as "12 0x2C down". It stops at the first bad line, and the events
// read before it stay in the list.
bool ParseKeyTape(std::string_view text, std::vector<TapeEvent>* events, std::string* error) {
  events->clear();
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string frame, key, action, extra;
    // Blank lines and lines with only a comment are skipped but still counted, so error messages
    // give the real line number.
    if (!(words >> frame)) continue;
    auto fail = [&](const std::string& why) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (!(words >> key >> action) || (words >> extra)) {
      return fail("expected \"FRAME KEY down|up\"");
    }
    TapeEvent e;
    if (!ParseInt(frame, &e.frame) || e.frame < 1) return fail("bad frame number \"" + frame + "\"");
    // Names are tried first, with 0 meaning unknown; a hex code must lie in 1 to 255 to fit the
    // event's byte.
    int code = host::key::CodeFromName(key);
    if (code == 0 && (!ParseCode(key, &code) || code < 1 || code > 255)) {
      return fail("unknown key \"" + key + "\"");
    }
    e.code = static_cast<uint8_t>(code);
    if (action == "down") {
      e.down = true;
    } else if (action != "up") {
      return fail("expected down or up, not \"" + action + "\"");
    }
    events->push_back(e);
  }
  return true;
}

bool WriteFrameBmp(const std::string& path, const std::vector<uint32_t>& argb, int width,
                   int height, std::string* error) {
  if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * height) {
    *error = "no picture to write";
    return false;
  }
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
  const uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t data = row * static_cast<uint32_t>(height);
  std::vector<uint8_t> file(54 + data, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  // A 14-byte file header and a 40-byte info header put the pixels at 54. Fields not set here stay
  // 0, which for the compression field means plain pixels.
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  file[26] = 1;
  file[28] = 24;
  put32(34, data);
  for (int y = 0; y < height; ++y) {
    uint8_t* out = &file[54 + static_cast<size_t>(height - 1 - y) * row];  // bottom row first
    for (int x = 0; x < width; ++x) {
      const uint32_t p = argb[static_cast<size_t>(y) * width + x];
      // Stored as blue, green, red; the alpha byte is dropped.
      out[x * 3 + 0] = static_cast<uint8_t>(p);
      out[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
      out[x * 3 + 2] = static_cast<uint8_t>(p >> 16);
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = "cannot write " + path;
    return false;
  }
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // Buffered bytes may only reach the disk on closing, so a failure here counts as a failed write
  // and the partial file is removed.
  const bool closed = std::fclose(f) == 0;
  if (!ok || !closed) {
    *error = "cannot write " + path;
    std::remove(path.c_str());
    return false;
  }
  return true;
}

FrameDriver::FrameDriver(Options options) : recorder_(options.device == Device::Recorder) {
  // Set before the game starts, so texts drawn during the start are heard too.
  drawn_texts = &texts_;
  DrawnTextObserver = NoteDrawnText;
  Framework.Release(true);
  // Seeded before anything draws from the stream, so that equal seeds give equal runs.
  SeedRandom(options.seed);
  ResetInput();
  InitPointerCursor();  // its trail draws from the stream: start it as a new run does
  StartOptions start;
  auto input = std::make_unique<host::ScriptedInput>();
  // The game takes ownership of the input; this plain pointer is kept so that Step can still press
  // keys.
  input_ = input.get();
  start.input = std::move(input);
  if (recorder_) {
    start.device = std::make_unique<host::RecordingDevice>();
  } else {
    UseHeadlessDrivers();
    start.window = host::Window::Create("", false, true, &error_);
    // An early return leaves ok_ false: Step then does nothing, and the destructor releases the
    // framework instead of shutting the game down.
    if (!start.window) return;
    start.device = host::CreateGLRenderDevice(*start.window, &error_, TestDeviceOptions());
    if (!start.device) return;
    ExpectBackBufferAsAsked(*start.device, TestDeviceOptions());
  }
  ok_ = StartGame(std::move(start), &error_);
}

FrameDriver::~FrameDriver() {
  if (ok_) {
    ShutDownGame();
  } else {
    Framework.Release(true);
  }
  DrawnTextObserver = nullptr;
  drawn_texts = nullptr;
}

void FrameDriver::Step(int frames) {
  if (!ok_) return;
  for (int i = 0; i < frames; ++i) {
    // Counted up before the tape is read, so an event for frame N is applied just before frame N
    // runs.
    ++frame_;
    // Unless frames are kept, texts and calls cover the latest frame only.
    if (!keep_frames_) {
      texts_.clear();
      if (host::RecordingDevice* rec = Recorder()) rec->ClearCalls();
    }
    // The whole tape is searched each frame, so it need not be sorted; events of the same frame
    // apply in tape order.
    for (const TapeEvent& e : tape_) {
      if (e.frame == frame_) input_->SetKey(e.code, e.down);
    }
    StepGameFrame(true);
    if (after_frame_) after_frame_(*this);
  }
}

bool FrameDriver::DrewText(std::string_view text) const {
  // The text must match in full, and one drawn with zero alpha does not count.
  return std::any_of(texts_.begin(), texts_.end(),
                     [&](const Text& t) { return t.text == text && (t.colour >> 24) != 0; });
}

host::RenderDevice* FrameDriver::Device() { return Framework.Device(); }

host::RecordingDevice* FrameDriver::Recorder() {
  // The cast holds because recorder_ is true only when the constructor asked for a
  // RecordingDevice.
  return recorder_ ? static_cast<host::RecordingDevice*>(Framework.Device()) : nullptr;
}

bool FrameDriver::ReadFrame(std::vector<uint32_t>* argb) {
  host::RenderDevice* device = Framework.Device();
  if (!device) return false;
  argb->assign(static_cast<size_t>(host::kBackBufferWidth) * host::kBackBufferHeight, 0);
  return device->ReadPixels(host::kNoTexture, 0, 0, host::kBackBufferWidth,
                            host::kBackBufferHeight, argb->data());
}

bool FrameDriver::SaveFrameBmp(const std::string& path, std::string* error) {
  std::vector<uint32_t> pixels;
  if (!ReadFrame(&pixels)) {
    *error = "no device to read the frame from";
    return false;
  }
  return WriteFrameBmp(path, pixels, host::kBackBufferWidth, host::kBackBufferHeight, error);
}

}  // namespace testing_support
