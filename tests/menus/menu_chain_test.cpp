#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/input_device.h"
#include "host/render_device.h"
#include "menus/menu_data.h"
#include "platform/framework.h"
#include "support/menu_recorder.h"
#include "ui/menu_service.h"

namespace {

// A menu that notes the frames it reads input on, its OnResume calls, and
// what the wipe had drawn before the menu drew.
struct Probe : CMenuData {
  explicit Probe(int id) : Id(id) {}
  bool Update() override {
    const bool top = CMenuData::Update();
    if (top) Readers().push_back(Id);
    if (top && CloseWhenTop) Close();
    return top;
  }
  void Draw() override { DrawnAfterWipe.push_back(WipeDrawn()()); }
  void OnResume() override { ++Resumes; }

  static std::vector<int>& Readers() {
    static std::vector<int> readers;
    return readers;
  }
  static std::function<bool()>& WipeDrawn() {
    static std::function<bool()> drawn = [] { return false; };
    return drawn;
  }

  int Id;
  bool CloseWhenTop = false;
  int Resumes = 0;
  std::vector<bool> DrawnAfterWipe;
};

struct DerivedProbe : Probe {
  using Probe::Probe;
};

constexpr int kScene = -1;

class MenuChain : public ::testing::Test {
 protected:
  void SetUp() override { ResetMenusForTest(); }
  void TearDown() override {
    ResetMenusForTest();
    Probe::WipeDrawn() = [] { return false; };
  }

  static Probe* Append(int id) {
    auto* probe = new Probe(id);
    LastMenuOf(MenuRoot)->Child = probe;
    return probe;
  }
  static std::vector<Probe*> Chain(int count) {
    std::vector<Probe*> probes;
    for (int i = 0; i < count; ++i) probes.push_back(Append(i));
    return probes;
  }
  // The ids still in the chain, first to last.
  static std::vector<int> Ids() {
    std::vector<int> ids;
    for (CMenuData* m = MenuRoot->Child; m != nullptr; m = m->Child) {
      ids.push_back(static_cast<Probe*>(m)->Id);
    }
    return ids;
  }
  // One frame: who read input (kScene for the scene).
  static std::vector<int> Frame() {
    Probe::Readers().clear();
    if (MenuRoot->Update()) Probe::Readers().push_back(kScene);
    MenuRoot->Draw();
    return Probe::Readers();
  }
};

// Menus closed (from outside, before the first frame) in a chain: exactly one
// reader every frame, and the closed ones gone after their 13 frames.
TEST_F(MenuChain, ExactlyOneReaderEveryFrameWhileMenusClose) {
  struct Case {
    const char* what;
    int menus;
    std::vector<int> closed;
    int reader;
    std::vector<int> left;
  } cases[] = {
      {"empty chain", 0, {}, kScene, {}},
      {"nested, none closed", 3, {}, 2, {0, 1, 2}},
      {"the top closes", 3, {2}, 1, {0, 1}},
      {"a middle menu closes", 3, {1}, 2, {0, 2}},
      {"the first closes", 3, {0}, 2, {1, 2}},
      {"a closing child with an open grandchild", 4, {1}, 3, {0, 2, 3}},
      {"the first and the top close", 3, {0, 2}, 1, {1}},
      {"two closing around an open one", 4, {0, 2}, 3, {1, 3}},
      {"all close", 3, {0, 1, 2}, kScene, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetMenusForTest();
    std::vector<Probe*> probes = Chain(c.menus);
    for (int i : c.closed) probes[i]->Close();
    for (int frame = 1; frame <= 14; ++frame) {
      EXPECT_EQ(Frame(), std::vector<int>{c.reader}) << "frame " << frame;
      if (frame == 12) {
        EXPECT_EQ(Ids().size(), static_cast<size_t>(c.menus)) << "still closing";
      }
      if (frame == 13) {
        EXPECT_EQ(Ids(), c.left);
      }
    }
  }
}

TEST_F(MenuChain, ClosingAllFromTheRootGivesTheSceneTheNextFrame) {
  Chain(3);
  EXPECT_EQ(Frame(), std::vector<int>{2});
  CMenuData::CloseChildren(MenuRoot);
  for (CMenuData* m = MenuRoot->Child; m != nullptr; m = m->Child) EXPECT_EQ(m->State, 1);
  EXPECT_EQ(Frame(), std::vector<int>{kScene});
  for (int frame = 2; frame < 13; ++frame) Frame();
  EXPECT_EQ(Ids().size(), 3u);
  Frame();
  EXPECT_TRUE(Ids().empty()) << "all three go on the same frame";
}

// The top closes itself on frame F: the parent reads from F+1 with one
// OnResume, and the closed menu is drawn 13 times (states 1-13) and deleted
// at the start of F+13.
TEST_F(MenuChain, AParentGetsTheInputBackTheFrameAfterItsChildCloses) {
  Probe* parent = Append(0);
  Probe* child = Append(1);
  Frame();
  child->CloseWhenTop = true;
  EXPECT_EQ(Frame(), std::vector<int>{1}) << "frame F: the closing child keeps the input";
  EXPECT_EQ(child->State, 1);
  EXPECT_EQ(parent->Resumes, 0);
  const size_t draws_before = child->DrawnAfterWipe.size() - 1;
  EXPECT_EQ(Frame(), std::vector<int>{0});
  EXPECT_EQ(parent->Resumes, 1);
  for (int frame = 2; frame <= 12; ++frame) EXPECT_EQ(Frame(), std::vector<int>{0});
  EXPECT_EQ(parent->Resumes, 1) << "once";
  EXPECT_EQ(child->State, 13);
  EXPECT_EQ(child->DrawnAfterWipe.size() - draws_before, 13u);
  EXPECT_EQ(Frame(), std::vector<int>{0});
  EXPECT_EQ(parent->Child, nullptr);
}

// A menu opened during the chain's update (by the top menu, or by the scene
// afterwards) is top from the next frame on.
TEST_F(MenuChain, AMenuOpenedWhileAnotherClosesIsTopAtOnce) {
  Probe* first = Append(0);
  Frame();
  first->Close();
  Append(1);
  EXPECT_EQ(Frame(), std::vector<int>{1});
  EXPECT_FALSE(MenuRoot->Update()) << "the scene waits while the new menu is open";
  for (int frame = 0; frame < 12; ++frame) Frame();
  EXPECT_EQ(Ids(), std::vector<int>{1});
}

// The wipe lies under the last open menu, covering while any menu is open,
// and uncovers under the first menu once every menu closes.
TEST_F(MenuChain, TheWipeFollowsTheLastOpenMenu) {
  Framework.Release(true);
  auto device = std::make_unique<host::RecordingDevice>();
  host::RecordingDevice* rec = device.get();
  ASSERT_TRUE(Framework.InitWithDevice(std::move(device), std::make_unique<host::ScriptedInput>()));
  Probe::WipeDrawn() = [rec] { return !rec->Draws().empty(); };

  struct Case {
    const char* what;
    std::vector<bool> closing;
    int first_over_wipe;
    int counter_after;
  } cases[] = {
      {"two open", {false, false}, 1, 11},
      {"the top closing", {false, true}, 0, 11},
      {"the first closing, its child open", {true, false}, 1, 11},
      {"open, closing, open", {false, true, false}, 2, 11},
      {"all closing", {true, true}, 0, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetMenusForTest();
    std::vector<Probe*> probes = Chain(static_cast<int>(c.closing.size()));
    for (size_t i = 0; i < c.closing.size(); ++i) {
      if (c.closing[i]) probes[i]->State = 2;
    }
    MenuWipeCounter = 10;
    rec->ClearCalls();
    MenuRoot->Draw();
    EXPECT_EQ(MenuWipeCounter, c.counter_after);
    for (size_t i = 0; i < probes.size(); ++i) {
      ASSERT_EQ(probes[i]->DrawnAfterWipe.size(), 1u);
      EXPECT_EQ(probes[i]->DrawnAfterWipe[0], static_cast<int>(i) >= c.first_over_wipe) << i;
    }
  }
  ResetMenusForTest();
  Framework.Release(true);
}

TEST_F(MenuChain, FindOpenMenuMatchesTheExactClassWhateverItsState) {
  Append(0);
  auto* derived = new DerivedProbe(1);
  LastMenuOf(MenuRoot)->Child = derived;
  derived->State = 5;
  EXPECT_EQ(FindOpenMenu<DerivedProbe>(), derived);
  EXPECT_EQ(FindOpenMenu<Probe>(), MenuRoot->Child) << "the derived menu is not a Probe here";
  MenuRoot->Child->State = 1;
  EXPECT_EQ(FindOpenMenu<Probe>(), MenuRoot->Child);
  EXPECT_EQ(FindOpenMenu(typeid(CMenuData)), MenuRoot) << "the walk starts at the root";
}

// The shell shows its snapshot while any menu of the chain is open, not
// while every menu closes.
TEST_F(MenuChain, AMenuIsOpenUntilEveryMenuCloses) {
  EXPECT_FALSE(AnyMenuOpen()) << "empty chain";
  std::vector<Probe*> probes = Chain(3);
  EXPECT_TRUE(AnyMenuOpen());
  probes[0]->Close();
  probes[2]->Close();
  EXPECT_TRUE(AnyMenuOpen()) << "the middle one is still open";
  probes[1]->Close();
  EXPECT_FALSE(AnyMenuOpen());
}

}  // namespace
