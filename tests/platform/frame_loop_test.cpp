#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <memory>
#include <vector>

#include "host/clock.h"
#include "host/input_device.h"
#include "host/render_device.h"
#include "platform/entry.h"
#include "platform/framework.h"
#include "platform/game_hooks.h"
#include "support/test_pattern_hooks.h"

namespace {

constexpr int64_t kInterval = 16667;  // ticks of the manual clock (microseconds), rounded up

// Records what the loop did, update by update.
struct LoopRecord {
  struct Update {
    int64_t time;
    bool drawn = false;
  };
  std::vector<Update> updates;
  int draws = 0;
  std::function<void(int update)> on_update;  // update numbers from 1
};
LoopRecord* g_run = nullptr;

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Framework.Release(true);
    ASSERT_TRUE(Framework.InitWithDevice(std::make_unique<host::RecordingDevice>(),
                                         std::make_unique<host::ScriptedInput>()));
    Framework.WindowActive = true;
    clock.SetYieldStep(100);
    host::SetClock(&clock);
    g_run = &run;
    GameHooks hooks;
    hooks.UpdateGame = [] {
      g_run->updates.push_back({host::GetClock().Counter()});
      if (g_run->on_update) g_run->on_update(static_cast<int>(g_run->updates.size()));
    };
    hooks.DrawGame = [] {
      ++g_run->draws;
      if (!g_run->updates.empty()) g_run->updates.back().drawn = true;
    };
    SetGameHooks(hooks);
    FrameIntervalMs = 1000.0 / 60.0;
    FixedStepFlag = false;
  }
  void TearDown() override {
    SetGameHooks(TestPatternHooks());
    host::SetClock(nullptr);
    g_run = nullptr;
    FixedStepFlag = false;
    Framework.Release(true);
  }

  // Runs the loop until the update numbered `last` has run.
  int RunUntil(int last, const MessageSource& source = nullptr) {
    auto inner = run.on_update;
    run.on_update = [inner, last](int n) {
      if (inner) inner(n);
      if (n == last) PostQuitMessage(7);
    };
    return RunMessageLoop(source);
  }
  std::vector<int> Undrawn() const {
    std::vector<int> out;
    for (size_t i = 0; i < run.updates.size(); ++i) {
      if (!run.updates[i].drawn) out.push_back(static_cast<int>(i + 1));
    }
    return out;
  }

  host::ManualClock clock;
  LoopRecord run;
};

TEST_F(FrameLoopTest, FixedStepCatchesUpAStallWithoutDrawing) {
  run.on_update = [this](int n) {
    FixedStepFlag = true;
    if (n == 5) clock.AdvanceMilliseconds(100);  // six intervals lost
  };
  FixedStepFlag = true;
  EXPECT_EQ(RunUntil(20), 7);
  EXPECT_EQ(Undrawn(), (std::vector<int>{6, 7, 8, 9, 10}));
  // The missed updates run back to back, then the pace is one per interval again.
  EXPECT_EQ(run.updates[9].time, run.updates[5].time);
  EXPECT_NEAR(run.updates[11].time - run.updates[10].time, kInterval, 100);
  // 60 updates a second of real time: update 20 starts 19 intervals after update 1.
  EXPECT_NEAR(run.updates[19].time - run.updates[0].time, 19 * kInterval, 100);
}

TEST_F(FrameLoopTest, FreeStepLosesTheStallAndCatchesNothingUp) {
  run.on_update = [this](int n) {
    if (n == 5) clock.AdvanceMilliseconds(100);
  };
  EXPECT_EQ(RunUntil(20), 7);
  EXPECT_TRUE(Undrawn().empty());
  EXPECT_EQ(run.draws, 20);
  // The next frame was due one interval after update 5 began: it starts at once.
  EXPECT_EQ(run.updates[5].time, run.updates[4].time + 100'000);
  EXPECT_NEAR(run.updates[6].time - run.updates[5].time, kInterval, 100);
  EXPECT_GT(run.updates[19].time - run.updates[0].time, 19 * kInterval + 80'000);
}

TEST_F(FrameLoopTest, ModeFollowsTheFlagThePreviousUpdateLeft) {
  // Only update 5 asks for the fixed step; it is update 6 that is paced by
  // it, and being late, goes undrawn.
  run.on_update = [this](int n) {
    FixedStepFlag = n == 5;
    if (n == 5) clock.AdvanceMilliseconds(100);
  };
  RunUntil(10);
  EXPECT_EQ(Undrawn(), (std::vector<int>{6}));
}

TEST_F(FrameLoopTest, AStreamOfMessagesDelaysFrames) {
  struct Case {
    bool fixed;
    std::vector<int> undrawn;
  } cases[] = {{true, {4, 5}}, {false, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixed);
    run = LoopRecord{};
    run.on_update = [&](int) { FixedStepFlag = c.fixed; };
    FixedStepFlag = c.fixed;
    // After update 3, a message every 5 ms for 50 ms (mouse movement, say).
    int messages = 0, handled_since_update = 0;
    size_t updates_at_last_message = 0;
    MessageSource source = [&](host::WindowEvent* m) {
      if (run.updates.size() != 3 || messages == 10) return false;
      ++messages;
      ++handled_since_update;
      updates_at_last_message = run.updates.size();
      clock.AdvanceMilliseconds(5);
      m->type = host::WindowEventType::Other;
      return true;
    };
    RunUntil(8, source);
    EXPECT_EQ(messages, 10);
    EXPECT_EQ(updates_at_last_message, 3u);  // no frame ran between the messages
    EXPECT_EQ(Undrawn(), c.undrawn);
    EXPECT_GE(run.updates[3].time - run.updates[2].time, 50'000);
  }
}

// The wait sleeps through most of the interval and spins only for its last
// millisecond, yet each frame still starts on its time.
TEST_F(FrameLoopTest, WaitingSleepsAndThenYieldsUntilTheFrameIsDue) {
  RunUntil(11);
  EXPECT_EQ(clock.SleepCount(), 11);  // one sleep per wait, the first frame's too
  // About 1 ms of yields of 0.1 ms each wait, not the 166 a spin would take.
  EXPECT_LE(clock.YieldCount(), 11 * 11);
  for (int n = 1; n < 11; ++n) {
    EXPECT_NEAR(run.updates[n].time - run.updates[n - 1].time, kInterval, 100) << n;
  }
}

TEST_F(FrameLoopTest, NothingIsUpdatedOrDrawnWhileNotReady) {
  Framework.Ready = false;
  int passes = 0;
  MessageSource source = [&](host::WindowEvent* m) {
    if (clock.Counter() < 200'000) return false;
    ++passes;
    m->type = host::WindowEventType::Quit;
    m->quit_code = 3;
    return true;
  };
  EXPECT_EQ(RunMessageLoop(source), 3);
  EXPECT_EQ(passes, 1);
  EXPECT_TRUE(run.updates.empty());
  EXPECT_EQ(run.draws, 0);
  Framework.Ready = true;
}

TEST_F(FrameLoopTest, ClosingTheWindowEndsTheLoopAfterThatPass) {
  // A close request is handled like any message, and its quit is taken on
  // the next pass that finds no other message.
  host::Window* fake = reinterpret_cast<host::Window*>(&run);  // only compared, never used
  MainWindowHandle = fake;
  bool sent = false;
  MessageSource source = [&](host::WindowEvent* m) {
    if (sent || run.updates.size() < 2) return false;
    sent = true;
    m->type = host::WindowEventType::CloseRequested;
    return true;
  };
  EXPECT_EQ(RunMessageLoop(source), 0);
  EXPECT_EQ(MainWindowHandle, nullptr);
  EXPECT_EQ(run.updates.size(), 2u);
}

TEST_F(FrameLoopTest, WindowProcedureRefusesTheScreenSaverAndTracksFocus) {
  host::WindowEvent m;
  m.type = host::WindowEventType::ScreenSaverRequest;
  EXPECT_EQ(MainWndProc(m), 1);
  m.type = host::WindowEventType::Deactivated;
  MainWndProc(m);
  EXPECT_FALSE(Framework.WindowActive);
  m.type = host::WindowEventType::Activated;
  MainWndProc(m);
  EXPECT_TRUE(Framework.WindowActive);
}

TEST_F(FrameLoopTest, RegainedFocusBringsFullScreenBackWindowed) {
  auto* rec = static_cast<host::RecordingDevice*>(Framework.Device());
  const host::TextureId kept = rec->CreateTexture(64, 64, true);
  Framework.Fullscreen = true;
  host::WindowEvent m;
  m.type = host::WindowEventType::Activated;  // a first activation changes nothing
  MainWndProc(m);
  EXPECT_TRUE(Framework.Fullscreen);
  m.type = host::WindowEventType::Deactivated;
  MainWndProc(m);
  const int presents = rec->PresentCount();
  m.type = host::WindowEventType::Activated;
  MainWndProc(m);
  EXPECT_FALSE(Framework.Fullscreen);
  EXPECT_TRUE(Framework.Ready);
  EXPECT_EQ(rec->PresentCount(), presents + 1);  // one empty frame
  int w = 0, h = 0;
  EXPECT_TRUE(rec->TextureSize(kept, &w, &h));  // textures live through the switch
}

TEST_F(FrameLoopTest, FinishedLoaderThreadsAreClosedWhileWaiting) {
  auto finished = std::make_shared<std::atomic<bool>>(false);
  ASSERT_TRUE(Framework.StartLoaderThread([finished] { finished->store(true); }));
  while (!finished->load()) std::this_thread::yield();
  // The loop closes it while it waits for a frame; nobody else joins it.
  run.on_update = [](int n) {
    if (Framework.LoaderThreadCount() == 0 || n == 1'000'000) PostQuitMessage(0);
    std::this_thread::yield();
  };
  RunMessageLoop(nullptr);
  EXPECT_EQ(Framework.LoaderThreadCount(), 0);
  EXPECT_LT(run.updates.size(), 1'000'000u);
}

}  // namespace
