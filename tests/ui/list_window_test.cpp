/*
 * Drives CListWindow and CItemListWindow: which rows a list holds, how held keys move cursor and
 * view, where the pointer goes and what is drawn. The key tests fake input by writing a key's held
 * frames into GameSystem.VirtualKeyCounters, where 1 is the frame of the press, and call
 * UpdateCursor once per frame. A Setup call leaves the list at the start of its opening animation,
 * so tests that need it fully open call FinishOpening afterwards. The drawing tests compare
 * recorded strips with golden lists.
 */
#include "ui/list_window.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cursor_sound.h"
#include "database/character_data.h"
#include "database/item_data.h"
#include "golden_draws.h"
#include "platform/input.h"
#include "ui/list_rows.h"
#include "ui/pointer_cursor.h"

namespace {

// A row that remembers the help asked of it.
class HelpRow : public CItem {
 public:
  // Keeps the row value it was called with, so a test sees both that help was asked for and which
  // value came along.
  void ShowHelp(int32_t row_value) override { helps.push_back(row_value); }
  std::vector<int32_t> helps;
};

class ListWindowKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    // The key counters are global, so they are cleared on both sides of a test.
    ResetInput();
    InitPointerCursor();
    for (int i = 0; i < 30; ++i) {
      names[i] = "row " + std::to_string(i);
      // names holds the text for the whole test, so this pointer stays good whether or not the row
      // copies it.
      rows[i].Name = names[i].c_str();
      rows[i].Value = i;
    }
  }
  void TearDown() override { ResetInput(); }

  // A fully open list of the first `count` rows.
  void Open(int32_t count, int32_t visible, bool paging) {
    // The table passed is all 30 rows whatever count is; with no index list the first count of
    // them are used, and count 0 gives the placeholder row.
    list.SetupFromArray(100, 50, 200, ElementArray(rows, 30), nullptr, count, visible, nullptr,
                        paging);
    list.FinishOpening();
  }

  // Holds a key for `frames` updates from its press, then lets it go; the
  // frames on which UpdateCursor returned a row, with that row.
  std::vector<std::pair<int, int32_t>> Hold(int key, int frames) {
    std::vector<std::pair<int, int32_t>> moves;
    for (int f = 1; f <= frames; ++f) {
      GameSystem.VirtualKeyCounters[key] = f;
      const int32_t moved = list.UpdateCursor(true);
      if (moved != -1) moves.emplace_back(f, moved);
    }
    // 0 means released; without it the next case would start with this key still held.
    GameSystem.VirtualKeyCounters[key] = 0;
    return moves;
  }

  HelpRow rows[30];
  std::string names[30];
  CListWindow list;
  CursorSoundCounter sound;
};

using Moves = std::vector<std::pair<int, int32_t>>;

// A held Up or Down moves on frame 1, again on frame 21 and then every third frame (24, 27, 30).
// Single steps wrap at both ends, while paging stops there: Right from row 25 of 30 aims for 33
// and ends on 29, with Top at 30 - 8 = 22.
TEST_F(ListWindowKeys, HeldKeysRepeatWrapAndPage) {
  struct Case {
    const char* what;
    int32_t count, visible;
    bool paging;
    int32_t start;
    int key, frames;
    Moves moves;
    int sounds;
    int32_t top;
  } cases[] = {
      {"up wraps from the first row", 5, 5, false, 0, KeyUp, 30,
       {{1, 4}, {21, 3}, {24, 2}, {27, 1}, {30, 0}}, 5, 0},
      {"down wraps from the last row", 5, 5, false, 3, KeyDown, 24, {{1, 4}, {21, 0}, {24, 1}}, 3, 0},
      {"down scrolls the view", 30, 8, false, 7, KeyDown, 1, {{1, 8}}, 1, 1},
      {"right pages and stops on the last row", 30, 8, true, 25, KeyRight, 1, {{1, 29}}, 1, 22},
      {"left pages and stops on the first row", 30, 8, true, 5, KeyLeft, 1, {{1, 0}}, 1, 0},
      {"left pages a full page", 30, 8, true, 20, KeyLeft, 1, {{1, 12}}, 1, 5},
      {"paging needs more rows than fit", 5, 8, true, 2, KeyRight, 30, {}, 0, 0},
      {"paging off ignores left and right", 30, 8, false, 3, KeyRight, 30, {}, 0, 0},
      {"an empty list wraps onto its one row", 0, 4, true, 0, KeyUp, 1, {}, 1, 0},
  };
  // A full page to the left carries the view along. SetCursor(20) puts Top at 13, so the page ends
  // with cursor 12 and Top 5, not with the Top of 12 that merely bringing the row into view would
  // give.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.count, c.visible, c.paging);
    list.SetCursor(c.start);
    // Drops the sounds made so far, so the count below belongs to the held key alone.
    sound.Take();
    // In the one-row list the step goes from row 0 to row 0: it sounds, but Hold records nothing,
    // since UpdateCursor returns -1 when the cursor ends where it began.
    EXPECT_EQ(Hold(c.key, c.frames), c.moves);
    EXPECT_EQ(sound.Take(), c.sounds);
    EXPECT_EQ(list.Top, c.top);
  }
}

TEST_F(ListWindowKeys, UpAndDownInOneFrameBothMoveAndSound) {
  Open(5, 5, false);
  list.SetCursor(2);
  sound.Take();
  GameSystem.VirtualKeyCounters[KeyUp] = 1;
  GameSystem.VirtualKeyCounters[KeyDown] = 1;
  // The two steps cancel out, so the result reports no move although both sounds played.
  EXPECT_EQ(list.UpdateCursor(true), -1);
  EXPECT_EQ(list.Cursor, 2);
  EXPECT_EQ(sound.Take(), 2);
}

TEST_F(ListWindowKeys, SetupStartsAtTheTopWithTheFirstRecordsHeight) {
  CSaveDataItem diary[3];
  // The window height follows from the visible rows, not from the count: 2 * 48 + 32 = 128 for
  // three diary rows. Scroll rests at Top * RowHeight - 10, which is -10 at the top.
  list.SetupFromArray(10, 20, 300, ElementArray(diary, 3), nullptr, 3, 2, nullptr, false);
  EXPECT_TRUE(list.Visible);
  EXPECT_EQ(list.OpenState, 0);
  EXPECT_EQ(list.RowHeight, 48);
  EXPECT_EQ(list.Height, 2 * 48 + 32);
  EXPECT_EQ(list.Width, 300);
  EXPECT_EQ(list.Count, 3);
  EXPECT_EQ(list.Cursor, 0);
  EXPECT_EQ(list.Top, 0);
  EXPECT_DOUBLE_EQ(list.Scroll, -10.0);

  // Indices pick the rows; the row height is still the table's record 0's.
  CElement* pointers[] = {&rows[0], &rows[1], &diary[0]};
  const int32_t picks[] = {2, 0};
  const int32_t values[] = {7, 9};
  // The first row shown is diary[0], 48 high, but pointers[0] is a HelpRow, so the list takes 22.
  // Row values go by position in picks, not by table index: 7 belongs to diary[0].
  list.SetupFromPointers(0, 0, 100, pointers, picks, 2, 4, values, true);
  EXPECT_EQ(list.RowHeight, 22);
  EXPECT_EQ(list.Rows, (std::vector<CElement*>{&diary[0], &rows[0]}));
  EXPECT_EQ(list.RowValues, (std::vector<int32_t>{7, 9}));
  EXPECT_TRUE(list.Paging);
}

TEST_F(ListWindowKeys, YesNoPair) {
  list.SetupYesNo(200, 100, 120);
  // Fatal, since Rows[0] and Rows[1] are read below.
  ASSERT_EQ(list.Count, 2);
  EXPECT_EQ(list.VisibleRows, 2);
  EXPECT_TRUE(list.Paging);
  EXPECT_STREQ(list.Rows[0]->GetName(), "はい");
  EXPECT_EQ(list.Rows[0]->Value, 0);
  EXPECT_STREQ(list.Rows[1]->GetName(), "いいえ");
  EXPECT_EQ(list.Rows[1]->Value, 1);
}

TEST_F(ListWindowKeys, EmptyListShowsItsOneRow) {
  Open(0, 4, false);
  // Count becomes 1 rather than 0, so the cursor and GetSelected still have a row to work on. The
  // placeholder is one shared object, which is why its address can be compared.
  EXPECT_EQ(list.Count, 1);
  ASSERT_EQ(list.GetSelected(), &CListWindow::EmptyListRow());
  EXPECT_STREQ(list.GetSelected()->GetName(), "項目がありません。");
  EXPECT_EQ(list.RowValues, std::vector<int32_t>{0});

  // No pointer table at all, and no first pointer is read for the height.
  list.SetupFromPointers(0, 0, 100, nullptr, nullptr, 0, 3, nullptr, false);
  EXPECT_EQ(list.GetSelected(), &CListWindow::EmptyListRow());
  EXPECT_EQ(list.RowHeight, 22);
}

// Owners write Cursor and Count directly; nothing outside the rows is read.
TEST_F(ListWindowKeys, RowsOutsideTheListReadNothing) {
  Open(3, 3, false);
  // Row 7 exists in the table but not in the list, so the loop below looks for stray help calls
  // across all 30 rows.
  list.Cursor = 7;
  EXPECT_EQ(list.GetSelected(), nullptr);
  GameSystem.VirtualKeyCounters[KeyMenu] = 1;
  list.UpdateCursor(true);
  for (const HelpRow& row : rows) EXPECT_TRUE(row.helps.empty());

  // Count now claims more rows than the list holds and cursor 9 lies inside it, so the limit has
  // to come from Rows itself.
  list.Count = 10;
  list.Cursor = 9;
  EXPECT_EQ(list.GetSelected(), nullptr);
  list.UpdateCursor(true);
  list.Draw(0xFFFFFFFF);  // no device: only the row reads count, under the sanitizers

  // A table index outside the table gives no row rather than a stray record.
  const int32_t picks[] = {1, 40, -2};
  // A bad index leaves a null entry instead of being dropped, so the rows after it keep their
  // positions. The cursor may stand on such an entry.
  list.SetupFromArray(0, 0, 100, ElementArray(rows, 30), picks, 3, 3, nullptr, false);
  EXPECT_EQ(list.Rows, (std::vector<CElement*>{&rows[1], nullptr, nullptr}));
  list.SetCursor(1);
  EXPECT_EQ(list.GetSelected(), nullptr);

  // A built-in table knows its size.
  const int32_t equipment[] = {8, 256};
  list.SetupFromArray(0, 0, 100, ElementArray(EquipmentTable), equipment, 2, 2, nullptr, false);
  EXPECT_EQ(list.Rows, (std::vector<CElement*>{&EquipmentTable[8], nullptr}));
  EXPECT_EQ(list.RowHeight, 26);
}

TEST_F(ListWindowKeys, ReplacingRowsKeepsTheCursorOnARow) {
  Open(5, 5, false);
  list.SetCursor(4);
  list.UpdateCursor(false);
  const int32_t state = list.OpenState;
  CElement* fewer[] = {&rows[10], &rows[11]};
  // Unlike a Setup call, swapping the rows keeps position and animation state. The cursor is
  // pulled back to the last row: 4 becomes 1 with two rows left, and 0 once the list is empty.
  list.SetElementsFromPointers(fewer, nullptr, 2, nullptr);
  EXPECT_EQ(list.Count, 2);
  EXPECT_EQ(list.Cursor, 1);
  EXPECT_EQ(list.OpenState, state);
  EXPECT_EQ(list.X, 100);
  list.SetElementsFromArray(ElementArray(rows, 30), nullptr, 0, nullptr);
  EXPECT_EQ(list.Cursor, 0);
  EXPECT_EQ(list.GetSelected(), &CListWindow::EmptyListRow());
}

TEST_F(ListWindowKeys, SetCursorClampsAndBringsTheRowIntoView) {
  Open(30, 8, false);
  struct Case {
    int32_t index, cursor, top;
  } cases[] = {{20, 20, 13}, {-3, 0, 0}, {99, 29, 22}, {3, 3, 3}};
  // The cases share one list, so a Top depends on the one before it. Row 20 needs Top 20 - 8 + 1 =
  // 13; row 3 lies above a view starting at 22 and becomes the top row itself.
  for (const Case& c : cases) {
    list.SetCursor(c.index);
    EXPECT_EQ(list.Cursor, c.cursor) << c.index;
    EXPECT_EQ(list.Top, c.top) << c.index;
  }
}

TEST_F(ListWindowKeys, WithoutInputTheWindowStillAnimatesAndScrolls) {
  // FinishOpening is left out so that the first update can be seen taking OpenState from 0 to 1.
  list.SetupFromArray(100, 50, 200, ElementArray(rows, 30), nullptr, 30, 8, nullptr, false);
  list.SetCursor(20);  // Top 13: the scroll eases toward 13 * 22 - 10
  list.MoveTo(180, 50);
  GameSystem.VirtualKeyCounters[KeyDown] = 1;
  EXPECT_EQ(list.UpdateCursor(false), -1);
  EXPECT_EQ(list.Cursor, 20);
  EXPECT_EQ(list.OpenState, 1);
  // One update takes the window an eighth of the way, 100 + 80 / 8 = 110, and the scroll a
  // quarter, -10 + 286 / 4 = 61.5.
  EXPECT_DOUBLE_EQ(list.X, 110.0);
  EXPECT_DOUBLE_EQ(list.Scroll, 61.5);
  for (int i = 0; i < 60; ++i) list.UpdateCursor(false);
  // After 61 updates 286 * 0.75^61 pixels remain, less than 0.00001.
  EXPECT_NEAR(list.Scroll, 276.0, 1e-4);
}

TEST_F(ListWindowKeys, HiddenListDoesNothing) {
  Open(5, 5, false);
  list.Visible = false;
  // The key is freshly pressed and the list fully open, so Visible alone stops the move.
  GameSystem.VirtualKeyCounters[KeyDown] = 1;
  EXPECT_EQ(list.UpdateCursor(true), -1);
  EXPECT_EQ(list.Cursor, 0);
  EXPECT_DOUBLE_EQ(list.Scroll, -10.0);
}

TEST_F(ListWindowKeys, OpenListLeadsThePointerAndAsksForHelp) {
  const int32_t values[] = {7, 8, 9};
  list.SetupFromArray(100, 50, 200, ElementArray(rows, 30), nullptr, 3, 3, values, false);
  list.FinishOpening();
  list.SetCursor(1);
  PointerCursor::Counter = 50;
  GameSystem.VirtualKeyCounters[KeyMenu] = 1;
  GameSystem.VirtualKeyCounters[KeyDecide] = 1;
  list.UpdateCursor(true);
  // Scroll -10 stays there: row 1's pointer is trunc(2 * 22 + 10 - 8) below the top.
  EXPECT_EQ(PointerCursor::TargetX, 100);
  EXPECT_EQ(PointerCursor::TargetY, 50 + 46);
  EXPECT_EQ(PointerCursor::Counter, 0);
  // Help receives the row value from values, 8, not the row's index or its Value, which are both
  // 1.
  EXPECT_EQ(rows[1].helps, std::vector<int32_t>{8});

  // Held keys act on their press only.
  GameSystem.VirtualKeyCounters[KeyMenu] = 2;
  GameSystem.VirtualKeyCounters[KeyDecide] = 2;
  PointerCursor::Counter = 50;
  list.UpdateCursor(true);
  EXPECT_EQ(PointerCursor::Counter, 50);
  EXPECT_EQ(rows[1].helps.size(), 1u);
}

TEST_F(ListWindowKeys, ClosingListMovesButLeavesPointerAndHelpAlone) {
  Open(5, 5, false);
  list.Close();
  // A list at (100, 50) would not produce these targets, so a write to the pointer shows.
  PointerCursor::TargetX = 1;
  PointerCursor::TargetY = 2;
  GameSystem.VirtualKeyCounters[KeyDown] = 1;
  GameSystem.VirtualKeyCounters[KeyMenu] = 1;
  // A closing list still takes the key and reports row 1; what it gives up is the pointer and the
  // help.
  EXPECT_EQ(list.UpdateCursor(true), 1);
  EXPECT_EQ(PointerCursor::TargetX, 1);
  EXPECT_EQ(PointerCursor::TargetY, 2);
  for (const HelpRow& row : rows) EXPECT_TRUE(row.helps.empty());
}

TEST_F(ListWindowKeys, PointerPositionIsClampedToTheWindow) {
  Open(30, 8, false);
  struct Case {
    double scroll;
    int32_t cursor, y;
  } cases[] = {{-10.0, 0, 50 + 24}, {400.0, 0, 50}, {-10.0, 29, 50 + 8 * 22 + 32}, {100.5, 5, 50 + 23}};
  // The offset is trunc((cursor + 1) * 22 - scroll - 8), held between 0 and the window height 8 *
  // 22 + 32 = 208. Scroll 400 puts row 0 above the window and gives 0, row 29 would be at 662 and
  // gives 208, and scroll 100.5 gives 23.5, cut to 23.
  for (const Case& c : cases) {
    list.Scroll = c.scroll;
    list.Cursor = c.cursor;
    int32_t x = 0, y = 0;
    list.GetCursorPos(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, c.y) << c.scroll << " " << c.cursor;
  }
  list.GetCursorPos(nullptr, nullptr);
}

class ListWindowDrawing : public GoldenDrawFixture {};

// A list at (100, 50), 200 wide, 4 rows of which 3 show: client origin
// (116, 66), client area to x 276 and y 122.
TEST_F(ListWindowDrawing, RowsHighlightAndScrollBar) {
  CItem rows[4];
  const char* names[] = {"はい", "いいえ", "たぶん", "あとで"};
  for (int i = 0; i < 4; ++i) rows[i].Name = names[i];
  const int32_t values[] = {0, static_cast<int32_t>(0xFFB0B0B0), 0, 0};
  CListWindow list;
  list.SetupFromArray(100, 50, 200, ElementArray(rows, 4), nullptr, 4, 3, values, false);
  list.FinishOpening();
  TakeDraws();
  list.Draw(0xFFFFFFFF);
  // Text starts i * 22 - scroll - 8 below the client origin: 2, 24, 46 and 68 at scroll -10. Row 3
  // is drawn although three rows count as visible, because 6 pixels of the 74-pixel client height
  // remain below its start. The highlight comes just before the text of the cursor's row, so the
  // text lies on top.
  ExpectDrawn({FrameAt(100, 50, 200, 98, 0xFFFFFFFF),
               FillAt(116, 76, 168, 8, CListWindow::kHighlightColour),
               TextAt(136, 68, 156, 72, 0, "はい", 0),
               TextAt(136, 90, 156, 50, 0, "いいえ", 0xFFB0B0B0),
               TextAt(136, 112, 156, 28, 0, "たぶん", 0),
               TextAt(136, 134, 156, 6, 0, "あとで", 0),
               FillAt(286, 66, 2, 66, 0xFF808040),
               SpriteAt(16, 32, 13, 16, 279, 58, 13, 16, 0xFFFFFFFF)});

  // Scrolled to the end: the knob at the track's foot, row 0 keeps the part
  // of it still in the client area, the bar under row 3.
  list.SetCursor(3);
  // SetCursor moves Top, but Scroll eases toward it in UpdateCursor, so it is put at its resting
  // place by hand.
  list.Scroll = 12.0;  // Top 1: 22 - 10
  TakeDraws();
  list.Draw(0xFFFFFFFF);
  // Row 0's line is 15 high, from -20 to -5; cut at -8 it keeps 3 pixels and is aligned to their
  // foot. The 16-pixel knob is centred on the track's ends, so its top runs from 66 - 8 = 58 to 66
  // + 66 - 8 = 124.
  ExpectDrawn({FrameAt(100, 50, 200, 98, 0xFFFFFFFF),
               TextAt(136, 58, 156, 15 - 20 + 8, 0, "はい", 0, TextBottom),
               TextAt(136, 68, 156, 72, 0, "いいえ", 0xFFB0B0B0),
               TextAt(136, 90, 156, 50, 0, "たぶん", 0),
               FillAt(116, 120, 168, 8, CListWindow::kHighlightColour),
               TextAt(136, 112, 156, 28, 0, "あとで", 0),
               FillAt(286, 66, 2, 66, 0xFF808040),
               SpriteAt(16, 32, 13, 16, 279, 124, 13, 16, 0xFFFFFFFF)});
}

}  // namespace

namespace {

class ItemListWindow : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    const char* names[] = {"剣", "槍", "斧", "鎧", "盾", "薬草"};
    for (int i = 0; i < 6; ++i) rows[i].Name = names[i];
  }
  CItem rows[6];
};

// Groups start at rows 0, 3, 4 and 4 + AccessorySlots, here 7. The first header lowers the pointer
// by 6 and each later one by 12: row 4 gets 6 + 12 + 12 = 30 and row 7 gets 42. Without a member
// the last group is not counted, so row 7 stays at 30.
TEST_F(ItemListWindow, PointerStepsDownPastEachHeader) {
  CPlayerData member;
  member.AccessorySlots = 3;
  CItemListWindow list;
  list.SetupFromArray(100, 50, 240, ElementArray(rows, 6), nullptr, 6, 6, nullptr, false);
  EXPECT_EQ(list.Height, 6 * 22 + 32 + 38);
  struct Case {
    int32_t cursor;
    bool with_member;
    int32_t offset;
  } cases[] = {{0, true, 6}, {2, true, 6}, {3, true, 18}, {4, true, 30}, {6, true, 30},
               {7, true, 42}, {7, false, 30}};
  for (const Case& c : cases) {
    list.Member = c.with_member ? &member : nullptr;
    list.Cursor = c.cursor;
    int32_t plain = 0, x = 0, y = 0;
    // The qualified call skips the override and gives the plain list's position for the same
    // cursor.
    list.CListWindow::GetCursorPos(nullptr, &plain);
    list.GetCursorPos(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y - plain, c.offset) << c.cursor << " " << c.with_member;
  }
}

// A list at (100, 50), 240 wide, six rows all in view, client area to x 216
// and y 178; a member without accessory slots, so "Use Item" follows
// "Accessory" before row 4.
TEST_F(ItemListWindow, GroupHeadersBetweenTheRows) {
  CPlayerData member;
  // With zero slots two groups start at row 4, so its text at 132 is 42 lower than the plain
  // list's 90, and their headers stack at 116 and 128.
  member.AccessorySlots = 0;
  CItemListWindow list;
  list.Member = &member;
  list.SetupFromArray(100, 50, 240, ElementArray(rows, 6), nullptr, 6, 6, nullptr, false);
  list.FinishOpening();
  // Takes client positions; the box reaches to the right and lower edges of the client area.
  const auto text = [](int x, int y, const char* t, uint32_t colour, int slot) {
    return TextAt(116 + x, 66 + y, 216 - x, 178 - y, slot, t, colour);
  };
  const auto header = [&](int top, const char* t, uint32_t colour) {
    return std::vector<Expected>{FillAt(116, 66 + top + 2, 80, 2, 0xFF808040),
                                 text(-8, top - 9, t, colour, 2)};
  };
  std::vector<Expected> golden = {FrameAt(100, 50, 240, 202, 0xFFFFFFFF)};
  const auto add = [&](std::vector<Expected> part) { golden.insert(golden.end(), part.begin(), part.end()); };
  add(header(4, "Weapon", 0xFFD00000));
  // The golden order is the drawing order: the group's header, the highlight, then the row's text.
  // All six rows fit, so no scroll bar follows.
  golden.push_back(FillAt(116, 66 + 16, 208, 8, CListWindow::kHighlightColour));
  golden.push_back(text(20, 8, "剣", 0, 0));
  golden.push_back(text(20, 30, "槍", 0, 0));
  golden.push_back(text(20, 52, "斧", 0, 0));
  add(header(82, "Armor", 0xFF0000D0));
  golden.push_back(text(20, 86, "鎧", 0, 0));
  add(header(116, "Accessory", 0xFF00B000));
  add(header(128, "Use Item", 0xFF0080D0));
  golden.push_back(text(20, 132, "盾", 0, 0));
  golden.push_back(text(20, 154, "薬草", 0, 0));
  TakeDraws();
  list.Draw(0xFFFFFFFF);
  ExpectDrawn(golden);
}

}  // namespace
