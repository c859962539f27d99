// An hour of play by a seeded random key tape: the real game from the title
// on the generated data set, on the recorder device at headless speed. Every
// logical key goes down and up at random (the arrows held for a while, the
// others tapped), cancel and Escape often enough that menus and the game
// itself are left now and then. The run must never crash, every frame must
// return and the whole run end in time (a watchdog thread aborts with the
// frame and the screen otherwise), no screen may keep the tape for good, and
// the memory in use must stay flat after a warm-up.
//
// Under AddressSanitizer the hour takes some twelve times longer, which the
// time bounds allow for; the heap is read from the sanitizer there, and its
// leak check at exit does the rest.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <typeinfo>

#include "field/field_map.h"
#include "game/game_frame.h"
#include "host/clock.h"
#include "host/key_codes.h"
#include "menus/menu_data.h"
#include "menus/menu_factory.h"
#include "support/data_set_game.h"
#include "support/scratch_folder.h"
#include "ui/menu_service.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAVROSIL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVROSIL_UNDER_ASAN 1
#endif
#endif

#ifdef TAVROSIL_UNDER_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using testing_support::DataSetGame;

constexpr int kFramesPerMinute = 60 * 60;

constexpr int kPlayFrames = 60 * kFramesPerMinute;
constexpr int kWarmUpFrames = 10 * kFramesPerMinute;
// An hour takes some 10 s here and some 2 minutes under the sanitizers, on
// one core; the bounds leave room for a machine busy with the rest of the
// suite.
#ifdef TAVROSIL_UNDER_ASAN
constexpr double kRunSecondsBound = 900;
constexpr double kFrameSecondsBound = 60;
#else
constexpr double kRunSecondsBound = 120;
constexpr double kFrameSecondsBound = 20;
#endif
constexpr int kSampleEvery = kFramesPerMinute;
// What the memory may gain after the warm-up. The texture cache keeps every
// image it has read (the recorder keeps their texels on the heap), so the
// images of a map or a battle first met late add megabytes: the heap is
// weighed without them. The resident size also counts them and the
// allocator's slack. Neither may grow by a few bytes kept every frame.
constexpr int64_t kHeapGrowthBound = 2 << 20;
constexpr int64_t kResidentGrowthBound = 8 << 20;
// The longest the tape may stay on one screen (scene, map, top menu): about
// ten minutes at its rates means a screen that cancel and Escape cannot leave.
constexpr int kScreenFramesBound = 10 * kFramesPerMinute;

// The heap's live bytes.
int64_t HeapInUse() {
#ifdef TAVROSIL_UNDER_ASAN
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

// The resident size; under the sanitizer it counts the quarantine of freed
// blocks, which grows on its own, so it is weighed only without.
int64_t ResidentSize() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == "VmRSS:") {
      int64_t kb = 0;
      status >> kb;
      return kb * 1024;
    }
  }
  return -1;
}

struct MemoryUse {
  int64_t heap = 0;  // without the textures' texels
  int64_t textures = 0;
  int64_t resident = 0;
};

// One logical key of the tape: a press on any idle frame with chance
// 1/press, a release on any held frame with chance 1/release.
struct RandomKey {
  uint8_t code;
  uint32_t press;
  uint32_t release;
};
constexpr RandomKey kKeys[] = {
    {host::key::Left, 40, 20}, {host::key::Up, 40, 20},    {host::key::Right, 40, 20},
    {host::key::Down, 40, 20}, {host::key::C, 20, 4},      // decide
    {host::key::X, 150, 4},    {host::key::Z, 25, 5},      // menu, cancel (and dash)
    {host::key::Escape, 3000, 3},                           // the question that ends the game
};

// Aborts the process when the frame counter stands still too long or the
// run as a whole overruns, saying where the game was.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    done_.store(true);
    thread_.join();
  }
  void FrameDone(int frame, int scene) {
    frame_.store(frame, std::memory_order_relaxed);
    scene_.store(scene, std::memory_order_relaxed);
  }

 private:
  void Watch() {
    host::SystemClock clock;
    const double frequency = static_cast<double>(clock.Frequency());
    const int64_t start = clock.Counter();
    int last = -1;
    int64_t last_change = start;
    while (!done_.load()) {
      clock.Sleep(clock.Frequency() / 10);
      const int64_t now = clock.Counter();
      const int frame = frame_.load(std::memory_order_relaxed);
      if (frame != last) {
        last = frame;
        last_change = now;
      }
      const double still = static_cast<double>(now - last_change) / frequency;
      const double total = static_cast<double>(now - start) / frequency;
      if (still > kFrameSecondsBound || total > kRunSecondsBound) {
        std::fprintf(stderr,
                     "watchdog: frame %d (scene %d) did not return after %.0f s; %.0f s in all\n",
                     frame + 1, scene_.load(), still, total);
        std::fflush(stderr);
        std::abort();
      }
    }
  }

  std::atomic<int> frame_{0};
  std::atomic<int> scene_{0};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// What the screen shows, as far as a stuck tape can tell: the scene, the map
// and the class of the menu taking the keys.
struct Screen {
  int scene = -1;
  int map = -1;
  const std::type_info* menu = nullptr;
  bool operator==(const Screen&) const = default;
};

Screen CurrentScreen() {
  Screen s;
  s.scene = SceneState;
  s.map = SceneState == kSceneField ? FieldMap.number : -1;
  CMenuData* top = LastMenuOf(MenuRoot);
  s.menu = top == MenuRoot ? nullptr : &typeid(*top);
  return s;
}

class RandomTape : public ScratchFolderTest {};

TEST_F(RandomTape, AnHourOfRandomKeysNeitherCrashesNorHangsNorGrows) {
  DataSetGame game;
  ASSERT_TRUE(game.Ok()) << game.Error();
  testing_support::FrameDriver& driver = game.Driver();

  // Counted, not kept: an hour of menus would fill the usual record.
  std::map<MenuType, int> menus_opened;
  SetOpenMenuListener([&](MenuType type, CMenuData*, int32_t) { ++menus_opened[type]; });

  // TAVROSIL_TAPE_SEED plays another tape, to look for faults beyond this one.
  uint32_t seed = 20261219;
  if (const char* given = std::getenv("TAVROSIL_TAPE_SEED")) {
    seed = static_cast<uint32_t>(std::strtoul(given, nullptr, 10));
  }
  std::mt19937 tape(seed);
  bool held[std::size(kKeys)] = {};
  int frames_in_scene[5] = {};
  int battles = 0, title_returns = 0;
  std::map<int, int> maps_seen;

  Screen screen = CurrentScreen();
  int screen_since = 0, longest_screen = 0;
  Screen longest = screen;

  MemoryUse baseline, highest;
  int heap_highest_at = 0, resident_highest_at = 0;

  host::SystemClock clock;
  const int64_t start = clock.Counter();
  {
    Watchdog watchdog;
    int scene = SceneState;
    for (int frame = 1; frame <= kPlayFrames; ++frame) {
      for (size_t k = 0; k < std::size(kKeys); ++k) {
        const uint32_t chance = held[k] ? kKeys[k].release : kKeys[k].press;
        if (tape() % chance == 0) {
          held[k] = !held[k];
          driver.Input().SetKey(kKeys[k].code, held[k]);
        }
      }
      driver.Step(1);
      watchdog.FrameDone(frame, SceneState);

      if (SceneState >= 0 && SceneState < 5) ++frames_in_scene[SceneState];
      if (SceneState != scene) {
        if (SceneState == kSceneBattle) ++battles;
        if (SceneState == kSceneTitle) ++title_returns;
        scene = SceneState;
      }
      if (SceneState == kSceneField) ++maps_seen[FieldMap.number];

      const Screen now = CurrentScreen();
      if (now == screen) {
        if (frame - screen_since > longest_screen) {
          longest_screen = frame - screen_since;
          longest = screen;
        }
      } else {
        screen = now;
        screen_since = frame;
      }
      ASSERT_LE(frame - screen_since, kScreenFramesBound)
          << "the tape has been on one screen since frame " << screen_since << " (scene "
          << screen.scene << ", map " << screen.map << ", menu "
          << (screen.menu ? screen.menu->name() : "none") << ")";

      if (frame % kSampleEvery == 0) {
        const int64_t textures = driver.Recorder()->LiveTextureBytes();
        const MemoryUse used{HeapInUse() - textures, textures, ResidentSize()};
        ASSERT_GT(used.heap, 0) << "no reading of the heap";
        ASSERT_GT(used.resident, 0) << "no reading of the resident size";
        if (frame % (10 * kFramesPerMinute) == 0) {
          std::printf("minute %d: heap %lld, textures %lld, resident %lld\n",
                      frame / kFramesPerMinute, static_cast<long long>(used.heap),
                      static_cast<long long>(used.textures),
                      static_cast<long long>(used.resident));
        }
        if (frame == kWarmUpFrames) baseline = used;
        if (frame > kWarmUpFrames && used.heap > highest.heap) {
          highest.heap = used.heap;
          heap_highest_at = frame;
        }
        if (frame > kWarmUpFrames && used.resident > highest.resident) {
          highest.resident = used.resident;
          resident_highest_at = frame;
        }
      }
    }
  }
  const double seconds =
      static_cast<double>(clock.Counter() - start) / static_cast<double>(clock.Frequency());
  SetOpenMenuListener({});

  std::printf("random tape %u: %d frames in %.1f s (%.0f frames a second)\n", seed, kPlayFrames,
              seconds, kPlayFrames / seconds);
  std::printf("frames per scene: field %d, battle %d, village %d, title %d, ending %d\n",
              frames_in_scene[kSceneField], frames_in_scene[kSceneBattle],
              frames_in_scene[kSceneVillage], frames_in_scene[kSceneTitle],
              frames_in_scene[kSceneEnding]);
  std::printf("battles %d, returns to the title %d\n", battles, title_returns);
  for (const auto& [map, frames] : maps_seen) std::printf("map %d: %d frames\n", map, frames);
  for (const auto& [type, count] : menus_opened) {
    std::printf("menu type %d opened %d times\n", static_cast<int>(type), count);
  }
  std::printf("longest on one screen: %d frames (scene %d, map %d, menu %s)\n", longest_screen,
              longest.scene, longest.map, longest.menu ? longest.menu->name() : "none");
  std::printf("heap without textures %lld after the warm-up, highest %lld at frame %d\n",
              static_cast<long long>(baseline.heap), static_cast<long long>(highest.heap),
              heap_highest_at);
  std::printf("resident %lld after the warm-up, highest %lld at frame %d\n",
              static_cast<long long>(baseline.resident), static_cast<long long>(highest.resident),
              resident_highest_at);

  EXPECT_LT(seconds, kRunSecondsBound);
  ASSERT_GT(baseline.heap, 0);
  EXPECT_LE(highest.heap - baseline.heap, kHeapGrowthBound)
      << "the heap without the textures grew from " << baseline.heap << " to " << highest.heap << " by frame "
      << heap_highest_at;
#ifndef TAVROSIL_UNDER_ASAN
  EXPECT_LE(highest.resident - baseline.resident, kResidentGrowthBound)
      << "the resident size grew from " << baseline.resident << " to " << highest.resident
      << " by frame " << resident_highest_at;
#endif
  // The tape got somewhere: into the field and a battle, not only the title.
  EXPECT_GT(frames_in_scene[kSceneField], 0);
  EXPECT_GT(battles, 0);
}

}  // namespace
