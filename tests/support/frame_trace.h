#pragma once
// One hash per frame of what a player sees and hears and of where the game
// stands: the recorder's calls (state, target, vertices, clears), the texts
// drawn, the sounds asked for (effects, tracks, fades) and the scene, map,
// leader, chapter, money and open menus. Two runs of one tape must give the
// same list. Only one trace hears the sounds at a time.

#include <cstdint>
#include <vector>

#include "frame_driver.h"

namespace testing_support {

// The draws and texts of the driver's last frame (recorder only).
uint64_t HashFrameDrawing(FrameDriver& driver);

class FrameTrace {
 public:
  // Records every frame the driver runs from now on, until the trace goes.
  explicit FrameTrace(FrameDriver& driver);
  ~FrameTrace();
  FrameTrace(const FrameTrace&) = delete;
  FrameTrace& operator=(const FrameTrace&) = delete;

  const std::vector<uint64_t>& Frames() const { return frames_; }
  // The same without the drawing: equal on every device.
  const std::vector<uint64_t>& States() const { return states_; }
  const std::vector<int>& Scenes() const { return scenes_; }

 private:
  void Record(FrameDriver& driver);

  FrameDriver& driver_;
  std::vector<uint64_t> frames_;
  std::vector<uint64_t> states_;
  std::vector<int> scenes_;  // SceneState after each frame
};

// The first frame (from 1) where two traces differ, or 0 when they agree.
int FirstDifference(const FrameTrace& a, const FrameTrace& b);

}  // namespace testing_support
