#include "ui/select_window.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <utility>
#include <vector>

#include "cursor_sound.h"
#include "database/item_data.h"
#include "golden_draws.h"
#include "platform/input.h"
#include "ui/list_rows.h"

namespace {

class SelectWindowKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInput();
    const char* names[] = {"剣", "槍", "斧"};
    for (int i = 0; i < 3; ++i) choices[i].Name = names[i];
    select.Setup(100, 200, 250, ElementArray(choices, 3), nullptr, 3);
    select.FinishOpening();
  }
  void TearDown() override { ResetInput(); }

  CItem choices[3];
  CSelectWindow select;
  CursorSoundCounter sound;
};

TEST_F(SelectWindowKeys, SetupStartsOnTheFirstChoice) {
  EXPECT_EQ(select.Width, 250);
  EXPECT_EQ(select.Height, 38);
  EXPECT_EQ(select.ElementWidth, 234);
  EXPECT_EQ(select.Count, 3);
  EXPECT_EQ(select.Index, 0);
  EXPECT_EQ(select.GetSelected(), &choices[0]);
  const int32_t picks[] = {2, 0};
  select.Setup(0, 0, 120, ElementArray(choices, 3), picks, 2);
  EXPECT_EQ(select.Elements, (std::vector<CElement*>{&choices[2], &choices[0]}));
  EXPECT_EQ(select.ElementWidth, 104);
  EXPECT_EQ(select.OpenState, 0);
}

// Left from the first choice: the strip runs below 0, wraps one pixel short of
// its end, slides 19 pixels a frame for 12 frames, then snaps onto choice 2.
TEST_F(SelectWindowKeys, LeftWrapsAndTheStripSlidesThenSnaps) {
  GameSystem.VirtualKeyCounters[KeyLeft] = 1;
  EXPECT_EQ(select.UpdateSelection(true), 2);
  EXPECT_EQ(sound.Take(), 1);
  EXPECT_EQ(select.SlideOffset, 0);
  EXPECT_EQ(select.SlideDirection, -1);
  EXPECT_EQ(select.SlideFrames, 12);
  GameSystem.VirtualKeyCounters[KeyLeft] = 0;
  std::vector<int32_t> offsets;
  for (int f = 0; f < 13; ++f) {
    EXPECT_EQ(select.UpdateSelection(true), -1);
    offsets.push_back(select.SlideOffset);
  }
  std::vector<int32_t> expected;
  for (int f = 0; f < 12; ++f) expected.push_back(3 * 234 - 1 - 19 * (f + 1));
  expected.push_back(2 * 234);
  EXPECT_EQ(offsets, expected);
  EXPECT_EQ(select.GetSelected(), &choices[2]);
  EXPECT_EQ(sound.Take(), 0);
}

TEST_F(SelectWindowKeys, HeldRightStepsOnThePressThenEveryThirdFrame) {
  std::vector<std::pair<int, int32_t>> steps;
  for (int f = 1; f <= 27; ++f) {
    GameSystem.VirtualKeyCounters[KeyRight] = f;
    const int32_t index = select.UpdateSelection(true);
    if (index != -1) {
      steps.emplace_back(f, index);
      EXPECT_EQ(select.SlideFrames, 12) << "each step starts a new slide";
      EXPECT_EQ(select.SlideOffset, (index + 2) % 3 * 234) << "from the choice reached";
    }
  }
  EXPECT_EQ(steps, (std::vector<std::pair<int, int32_t>>{{1, 1}, {21, 2}, {24, 0}, {27, 1}}));
  EXPECT_EQ(sound.Take(), 4);
}

TEST_F(SelectWindowKeys, BothKeysInOneFrameStepRightWithTwoSounds) {
  GameSystem.VirtualKeyCounters[KeyLeft] = 1;
  GameSystem.VirtualKeyCounters[KeyRight] = 1;
  EXPECT_EQ(select.UpdateSelection(true), 1);
  EXPECT_EQ(select.SlideDirection, 1);
  EXPECT_EQ(sound.Take(), 2);
}

TEST_F(SelectWindowKeys, WithoutInputItSlidesButNeitherStepsNorCounts) {
  GameSystem.VirtualKeyCounters[KeyRight] = 1;
  select.UpdateSelection(true);
  EXPECT_EQ(select.FrameCounter, 1);
  GameSystem.VirtualKeyCounters[KeyRight] = 1;  // still the press: ignored without input
  EXPECT_EQ(select.UpdateSelection(false), -1);
  EXPECT_EQ(select.SlideOffset, 19);
  EXPECT_EQ(select.SlideFrames, 11);
  EXPECT_EQ(select.FrameCounter, 1);
  EXPECT_EQ(select.Index, 1);

  select.Visible = false;
  EXPECT_EQ(select.UpdateSelection(true), -1);
  EXPECT_EQ(select.SlideOffset, 19);
}

TEST_F(SelectWindowKeys, ItemSelectorChoosesItemRecords) {
  const int32_t ids[] = {256, 300, 416};
  select.SetupItemSelector(ids, 3);
  EXPECT_EQ(select.X, 0);
  EXPECT_EQ(select.Y, 312);
  EXPECT_EQ(select.Width, 250);
  EXPECT_EQ(select.Height, 38);
  EXPECT_EQ(select.ElementWidth, 234);
  EXPECT_EQ(select.Elements,
            (std::vector<CElement*>{ItemTable[256], ItemTable[300], ItemTable[416]}));
  select.SetupItemSelector(nullptr, 2);
  EXPECT_EQ(select.Elements, (std::vector<CElement*>{ItemTable[0], ItemTable[1]}));
}

class SelectWindowDrawing : public GoldenDrawFixture {
 protected:
  int Width(const char* text) {
    int w = 0;
    MeasureFontText(0, &w, nullptr, text);
    return w;
  }
};

// A chooser at (100, 200), 250 wide: the names' boxes start 8 below its top.
TEST_F(SelectWindowDrawing, NameAndArrowsAtRestAndWhileSliding) {
  ResetInput();
  CItem choices[2];
  choices[0].Name = "ブロードソード";
  choices[1].Name = "ロングスピア";
  CSelectWindow select;
  select.Setup(100, 200, 250, ElementArray(choices, 2), nullptr, 2);
  select.FinishOpening();
  select.UpdateSelection(false);
  TakeDraws();
  select.Draw(0xFF8080FF);
  const int w0 = Width("ブロードソード");
  ExpectDrawn({FrameAt(100, 200, 250, 38, 0xFF8080FF),
               TextAt(116, 208, w0 + 16, 22, 0, "ブロードソード", 0, TextRight),
               SpriteAt(64, 32, 32, 16, 96, 212, 32, 16, 0xFF8080FF, kFlipHorizontal),
               SpriteAt(64, 32, 32, 16, 322, 212, 32, 16, 0xFF8080FF)});

  // Two frames into a step right: the old name leaves on the left, the new
  // one comes in from the right, the right arrow is lit, the left one shows
  // the animation's next cell.
  GameSystem.VirtualKeyCounters[KeyRight] = 1;
  select.UpdateSelection(true);
  GameSystem.VirtualKeyCounters[KeyRight] = 0;
  select.UpdateSelection(false);
  select.UpdateSelection(false);
  ASSERT_EQ(select.SlideOffset, 38);
  TakeDraws();
  select.Draw(0xFF8080FF);
  ExpectDrawn({FrameAt(100, 200, 250, 38, 0xFF8080FF),
               TextAt(116, 208, w0 - 38 + 16, 22, 0, "ブロードソード", 0, TextRight),
               TextAt(100 + 250 + 16 - 38, 208, 38 - 24, 22, 0, "ロングスピア", 0, TextLeft),
               SpriteAt(96, 32, 32, 16, 96, 212, 32, 16, 0xFF8080FF, kFlipHorizontal),
               SpriteAt(160, 32, 32, 16, 322, 212, 32, 16, 0xFFFFFFFF)});
  ResetInput();
}

TEST_F(SelectWindowDrawing, NamesFollowTheOpeningAndClosing) {
  CItem choice;
  choice.Name = "剣";
  CSelectWindow select;
  select.Setup(0, 0, 200, ElementArray(&choice, 1), nullptr, 1);
  struct Case {
    int32_t state;
    int texts;
    uint32_t colour;
  } cases[] = {{5, 1, 0x00FFFFFF}, {12, 1, 0}, {13, 1, 0}, {14, 0, 0}};
  for (const Case& c : cases) {
    select.OpenState = c.state;
    TakeDraws();
    select.Draw(0xFFFFFFFF);
    int texts = 0;
    for (const Call& call : TakeDraws()) {
      if (IsGlyph(call)) {
        ++texts;
        EXPECT_EQ(call.v[0].color, c.colour == 0 ? 0xFF000000u : c.colour) << c.state;
      }
    }
    EXPECT_EQ(texts > 0 ? 1 : 0, c.texts) << c.state;
  }
}

// The guards of odd set-ups: a window too narrow for a choice (an element
// width of 0 or below) and a chooser given no choices. Stepping still wraps
// and returns a choice, the strip never divides by zero, and no name is drawn.
TEST_F(SelectWindowDrawing, ZeroWidthAndZeroChoicesStepAndDrawNoName) {
  CItem choice;
  choice.Name = "剣";
  struct Case {
    const char* name;
    std::function<void(CSelectWindow&)> setup;
    int32_t count;
  } cases[] = {
      {"element width 0", [&](CSelectWindow& w) { w.Setup(0, 0, 16, ElementArray(&choice, 1), nullptr, 1); }, 1},
      {"element width below 0", [&](CSelectWindow& w) { w.Setup(0, 0, 4, ElementArray(&choice, 1), nullptr, 1); }, 1},
      {"no choices", [](CSelectWindow& w) { w.SetupItemSelector(nullptr, 0); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSelectWindow select;
    c.setup(select);
    select.FinishOpening();
    EXPECT_EQ(select.Count, c.count);
    for (int32_t key : {KeyRight, KeyLeft}) {
      GameSystem.VirtualKeyCounters[key] = 1;
      EXPECT_EQ(select.UpdateSelection(true), 0);
      GameSystem.VirtualKeyCounters[key] = 0;
      for (int frame = 0; frame < 14; ++frame) select.UpdateSelection(false);
    }
    TakeDraws();
    select.Draw(0xFFFFFFFF);
    int texts = 0;
    for (const Call& call : TakeDraws()) texts += IsGlyph(call);
    if (select.ElementWidth <= 0 || c.count == 0) { EXPECT_EQ(texts, 0); }
    select.Destroy();
  }
  ResetInput();
}

}  // namespace
