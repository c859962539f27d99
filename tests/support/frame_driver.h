#pragma once
// Runs the game's frame (poll input, UpdateGame, DrawGame) frame by frame,
// without pacing, on the recorder or on the OpenGL device of Mesa's software
// renderer, with a scripted key tape and a fixed seed. Used by tests and by
// the frame-grab tool; the hooks in force (CurrentGameHooks) are the game.
//
// Each frame starts with the recorder's calls and the drawn texts emptied, so
// that a long run keeps one frame of them; a test that reads several frames
// together asks to keep them (KeepFrames).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/input_device.h"
#include "host/render_device.h"

namespace testing_support {

// One line of a key tape: before frame `frame` (from 1) is polled, the key
// goes down or up and stays so.
struct TapeEvent {
  int frame = 0;
  uint8_t code = 0;
  bool down = false;
  bool operator==(const TapeEvent&) const = default;
};

// Tape text: one event per line, "FRAME KEY down|up", where KEY is a key name
// of host/key_codes.h ("Z", "Escape", "Left", "1") or a key code in hex ("0x2C").
// '#' starts a comment; blank lines are skipped. False, with the line number
// and the fault in `error`, on the first bad line.
bool ParseKeyTape(std::string_view text, std::vector<TapeEvent>* events, std::string* error);

// Writes w x h ARGB pixels (top row first) as a 24-bit BMP file.
bool WriteFrameBmp(const std::string& path, const std::vector<uint32_t>& argb, int width,
                   int height, std::string* error);

class FrameDriver {
 public:
  enum class Device { Recorder, SoftwareGL };
  struct Options {
    Device device = Device::Recorder;
    int64_t seed = 1;  // calendar seconds the random stream is seeded with
  };

  // Starts the game (its start-up hooks included). Check Ok().
  explicit FrameDriver(Options options);
  FrameDriver() : FrameDriver(Options{}) {}
  ~FrameDriver();  // shuts the game down
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;

  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }

  void SetTape(std::vector<TapeEvent> tape) { tape_ = std::move(tape); }
  // Runs `frames` frames, each drawn.
  void Step(int frames = 1);
  // Called after every frame is drawn (null: nothing), for a trace of them.
  void AfterEachFrame(std::function<void(FrameDriver&)> call) { after_frame_ = std::move(call); }
  int FrameNumber() const { return frame_; }

  // True: the next frames add their recorded calls and drawn texts to those
  // kept so far; false (the start): each frame starts them empty.
  void KeepFrames(bool keep) { keep_frames_ = keep; }
  // The texts drawn since the current frame began (or, with KeepFrames,
  // since frames were first kept), in drawing order.
  struct Text {
    int x = 0;
    int y = 0;
    int slot = 0;
    uint32_t colour = 0;
    std::string text;  // CP932
  };
  const std::vector<Text>& DrawnTexts() const { return texts_; }
  // Whether a text equal to `text` was drawn with a colour that shows
  // (alpha above 0).
  bool DrewText(std::string_view text) const;

  host::ScriptedInput& Input() { return *input_; }
  host::RenderDevice* Device();
  host::RecordingDevice* Recorder();  // null on the OpenGL device

  // The back buffer as the last frame left it (640x480, top row first).
  bool ReadFrame(std::vector<uint32_t>* argb);
  bool SaveFrameBmp(const std::string& path, std::string* error);

 private:
  bool ok_ = false;
  std::string error_;
  std::vector<TapeEvent> tape_;
  int frame_ = 0;
  host::ScriptedInput* input_ = nullptr;
  bool recorder_ = true;
  bool keep_frames_ = false;
  std::vector<Text> texts_;
  std::function<void(FrameDriver&)> after_frame_;
};

}  // namespace testing_support
