/*
 * Checks help pop-ups from opening to closing: the text they load, the size and place of their
 * windows, how they answer keys and what they draw. Pop-ups are opened through OpenMenu with
 * MenuRoot as parent, and their fields are then read directly. Help entries and item stock must be
 * in place before the opening, because text, counts and sizes are expected before the first frame.
 * Menus, input, GameState and PointerCursor are shared globals, so the fixture resets them around
 * each test. The drawing tests list the expected draws, empty the draw log, call Draw and compare.
 */
#include "menus/help_popups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/action_data.h"
#include "database/item_data.h"
#include "database/pet_data.h"
#include "database/skill_data.h"
#include "database/status_data.h"
#include "game/game_state.h"
#include "platform/input.h"
#include "support/help_files.h"
#include "support/menu_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/golden_draws.h"
#include "ui/pointer_cursor.h"

namespace {

// The item id whose help entry serves the seeds: in the first test item 400 shows "seed-0", the
// text written for 384.
constexpr int32_t kSeed = 384;

struct Size {
  int32_t w = 0;
  int32_t h = 0;
};
// Expected sizes are built from this measurement rather than from fixed pixel counts, so they
// follow the font in use.
Size Measured(const std::string& text) {
  Size s;
  MeasureMultilineText(text.c_str(), &s.w, &s.h);
  return s;
}

// Equipment whose granted skills are all real skills, with at least or
// without any.
int32_t EquipmentWithSkills(bool with, int32_t at_least = 1) {
  // The choice rests on GrantedCount alone, and the lowest matching id wins. With `with` false the
  // count must be exactly 0 and at_least is ignored. The -1 for no match is not a valid table
  // index, so it has to be caught before EquipmentTable is read with it.
  for (int32_t id = 0; id < 256; ++id) {
    const CEquipmentData& row = EquipmentTable[id];
    if (with ? row.GrantedCount >= at_least : row.GrantedCount == 0) return id;
  }
  return -1;
}

// A pet-call action whose pet has skills, or one without.
int32_t PetCallWithSkills(bool with) {
  // Actions 117 to 126 stand for pets 0 to 9, so action 118 looks at pet 1. An action whose pet is
  // null is passed over whichever kind is asked for.
  for (int32_t action = 117; action < 127; ++action) {
    const CPetData* pet = GetPet(action - 117);
    if (pet != nullptr && (pet->SkillCount > 0) == with) return action;
  }
  return -1;
}

// The window and the text of any of the pop-ups.
CPlaneWindow* WindowOf(CMenuData* menu) {
  // The equipment, command-skill and pet-call pop-ups have no branch of their own, yet the tests
  // need a window for them, so they must match through a base class named here. A null menu fails
  // all the casts and gives nullptr. The returned pointer points into the menu and is good only as
  // long as the menu lives.
  if (auto* m = dynamic_cast<CItemHelp*>(menu)) return &m->Window;
  if (auto* m = dynamic_cast<CSelectHelp*>(menu)) return &m->Window;
  if (auto* m = dynamic_cast<CSkillHelp*>(menu)) return &m->Window;
  if (auto* m = dynamic_cast<CStatusHelp*>(menu)) return &m->Window;
  return nullptr;
}
// The equipment and pet-call pop-ups need their own branches here, although WindowOf manages
// without them. The menu keeps ownership of the text, so a caller has to copy or compare it before
// the menus are reset.
const char* TextOf(CMenuData* menu) {
  if (auto* m = dynamic_cast<CItemHelp*>(menu)) return m->Text.get();
  if (auto* m = dynamic_cast<CEquipmentHelp*>(menu)) return m->Text.get();
  if (auto* m = dynamic_cast<CCallPetHelp*>(menu)) return m->Text.get();
  if (auto* m = dynamic_cast<CSkillHelp*>(menu)) return m->Text.get();
  if (auto* m = dynamic_cast<CStatusHelp*>(menu)) return m->Text.get();
  return nullptr;
}

// Fixture for the behaviour tests, and the base of the drawing fixture further down. Its helpers
// open a typed pop-up, run frames and check a freshly opened window.
class HelpPopups : public GoldenDrawFixture {
 protected:
  // The base fixture goes up first here and comes down last in TearDown, so the resets run within
  // its lifetime. GameState is emptied before NewGame fills it, which keeps stock set by an
  // earlier test out of this one.
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ResetMenusForTest();
    ResetInput();
    GameState = {};
    NewGame(GameState);
    InitPointerCursor();
  }
  // GameState is left empty here, without NewGame; the next SetUp starts the game afresh.
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    InitPointerCursor();
    GameState = {};
    GoldenDrawFixture::TearDown();
  }

  // Uses EXPECT and not ASSERT because gtest's fatal checks need a function returning void. A
  // wrong type therefore comes back as nullptr, and callers must check for it before using the
  // result.
  template <class Menu>
  static Menu* Open(MenuType type, int32_t parameter) {
    CMenuData* menu = OpenMenu(type, MenuRoot, parameter);
    Menu* typed = dynamic_cast<Menu*>(menu);
    EXPECT_NE(typed, nullptr);
    return typed;
  }
  // One frame of the chain with a logical key pressed (-1 none).
  static void Frame(int key = -1) {
    UpdateMenusWithKey(key);
  }
  // The centre is that of a 640 by 480 screen, with halves rounded down: a width of 290 gives X =
  // 320 - 145 = 175. OpenState must still be 0, so this has to run straight after opening, before
  // a frame advances the animation.
  static void ExpectCentred(const CPlaneWindow& window, int32_t w, int32_t h) {
    EXPECT_EQ(window.Width, w);
    EXPECT_EQ(window.Height, h);
    EXPECT_EQ(window.X, 320 - w / 2);
    EXPECT_EQ(window.Y, 240 - h / 2);
    EXPECT_EQ(window.OpenState, 0) << "opens with its animation";
    EXPECT_TRUE(window.Visible);
  }
};

// Each pop-up reads its own file and entry, split on the stars.
TEST_F(HelpPopups, EachReadsItsEntryOfItsFile) {
  // Ids split into files of 32 entries: item 40 is entry 8 of file 1, command skill 100 is entry 4
  // of file 3. Filling the neighbouring entries with numbered texts makes a wrong file or an
  // offset by one show up as a different string.
  for (int32_t n = 0; n < 32; ++n) {
    WriteHelpEntry("item", 32 + n, "item1-" + std::to_string(n));
    WriteHelpEntry("item", 384 + n, "seed-" + std::to_string(n));
    WriteHelpEntry("skill", 32 + n, "skill1-" + std::to_string(n));
    WriteHelpEntry("comskill", 96 + n, "com3-" + std::to_string(n));
    WriteHelpEntry("status", n, "status-" + std::to_string(n));
  }
  WriteHelpEntry("item", 5, "item0-5\n二行目");
  // The pet-call pop-up reads the command-skill files by its action id: 117 = 3 * 32 + 21, hence
  // "com3-21".
  const int32_t pet_call = 117;
  struct Case {
    MenuType type;
    int32_t parameter;
    std::string text;
  } cases[] = {
      {MenuType::ItemHelp, 40, "item1-8"},
      {MenuType::ItemHelp, 5, "item0-5\n二行目"},  // line breaks kept
      {MenuType::ItemHelp, 400, "seed-0"},          // every seed shares the first entry
      {MenuType::EquipmentHelp, 33, "item1-1"},
      {MenuType::SkillHelp, 63, "skill1-31"},
      {MenuType::SkillHelp, 32, "skill1-0"},  // the first entry of file 1
      {MenuType::ComSkillHelp, 100, "com3-4"},
      {MenuType::ComSkillHelp, 96, "com3-0"},
      {MenuType::StatusHelp, 5, "status-5"},
      {MenuType::CallPetHelp, pet_call, "com3-21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " " << c.parameter);
    ResetMenusForTest();
    CMenuData* menu = OpenMenu(c.type, MenuRoot, c.parameter);
    ASSERT_NE(menu, nullptr);
    const char* text = TextOf(menu);
    ASSERT_NE(text, nullptr);
    // Wrapping the text in std::string compares the characters; two plain char pointers would
    // compare addresses.
    EXPECT_EQ(std::string(text), c.text);
  }
}

// Every type opens its own class through the factory.
TEST_F(HelpPopups, TheFactoryOpensEachPopUp) {
  EXPECT_NE(dynamic_cast<CItemHelp*>(OpenMenu(MenuType::ItemHelp, MenuRoot, 300)), nullptr);
  EXPECT_NE(dynamic_cast<CEquipmentHelp*>(OpenMenu(MenuType::EquipmentHelp, MenuRoot, 1)), nullptr);
  // Kept because the last check of this test needs it. No reset may come between these openings,
  // as they build one chain.
  CMenuData* skill = OpenMenu(MenuType::SkillHelp, MenuRoot, 3);
  EXPECT_NE(dynamic_cast<CSkillHelp*>(skill), nullptr);
  // The cast to the command-skill class has to fail, since a plain skill help must not be mistaken
  // for that more special kind.
  EXPECT_EQ(dynamic_cast<CComSkillHelp*>(skill), nullptr);
  EXPECT_NE(dynamic_cast<CComSkillHelp*>(OpenMenu(MenuType::ComSkillHelp, MenuRoot, 8)), nullptr);
  EXPECT_NE(dynamic_cast<CStatusHelp*>(OpenMenu(MenuType::StatusHelp, MenuRoot, 2)), nullptr);
  EXPECT_NE(dynamic_cast<CCallPetHelp*>(OpenMenu(MenuType::CallPetHelp, MenuRoot, 117)), nullptr);
  // Although MenuRoot was passed as the parent for both, the menu opened next hangs below the one
  // opened before it, so the command-skill help is the skill help's child.
  EXPECT_EQ(FindOpenMenu(MenuType::ComSkillHelp), skill->Child);
}

// The window's size follows the text measured in font slot 0; each window
// is centred on the screen.
TEST_F(HelpPopups, WindowsAreSizedToTheirTextAndCentred) {
  const std::string short_text = "短い説明。";
  const std::string long_text = "とても長い一行の説明文で、二百四十ピクセルを超える幅になります。";
  const Size s = Measured(short_text), l = Measured(long_text);
  // These two guards make sure both width rules are really exercised: a text under 240 pixels gets
  // the least width, one of 240 or more sets the width itself.
  ASSERT_LT(s.w, 240);
  ASSERT_GE(l.w, 240);
  WriteHelpEntry("item", 300, short_text);
  WriteHelpEntry("item", 301, long_text);
  WriteHelpEntry("skill", 40, short_text);
  WriteHelpEntry("skill", 41, long_text);
  WriteHelpEntry("comskill", 20, short_text);
  WriteHelpEntry("comskill", 21, long_text);
  WriteHelpEntry("status", 3, short_text);
  WriteHelpEntry("status", 4, long_text);
  // Expected width is 290 for a narrow text, which is 240 + 50, and otherwise the text's width
  // plus 50, so 300 pixels of text give 350. The height added to the text depends on the kind: 110
  // for items, 100 for command skills, 90 for skills and statuses.
  struct Case {
    MenuType type;
    int32_t parameter;
    int32_t w, h;
  } cases[] = {
      {MenuType::ItemHelp, 300, 290, s.h + 110},     {MenuType::ItemHelp, 301, l.w + 50, l.h + 110},
      {MenuType::SkillHelp, 40, 290, s.h + 90},      {MenuType::SkillHelp, 41, l.w + 50, l.h + 90},
      {MenuType::ComSkillHelp, 20, 290, s.h + 100},  {MenuType::ComSkillHelp, 21, l.w + 50, l.h + 100},
      {MenuType::StatusHelp, 3, 290, s.h + 90},      {MenuType::StatusHelp, 4, l.w + 50, l.h + 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " " << c.parameter);
    ResetMenusForTest();
    // Starts the pointer at a place on the screen, so that finding it at 640, 480 proves this
    // opening moved it and not an earlier case.
    PointerCursor::TargetX = PointerCursor::TargetY = 100;
    CMenuData* menu = OpenMenu(c.type, MenuRoot, c.parameter);
    const CPlaneWindow* window = WindowOf(menu);
    ASSERT_NE(window, nullptr);
    ExpectCentred(*window, c.w, c.h);
    EXPECT_EQ(PointerCursor::TargetX, 640) << "the pointer leaves the screen";
    EXPECT_EQ(PointerCursor::TargetY, 480);
  }
}

// A missing help file gives the five-dot notice, and the window fits it.
TEST_F(HelpPopups, AMissingFileShowsTheNoticeSizedToIt) {
  // No help entry is written in this test before the pop-ups open. The leading line break belongs
  // to the notice and takes part in both the comparison and the measuring.
  const std::string notice = "\n準備中です。。。。。";
  const Size n = Measured(notice);
  auto* status = Open<CStatusHelp>(MenuType::StatusHelp, 7);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(std::string(status->Text.get()), notice);
  // The notice's width is not pinned to one side of 240, so the width rule is spelled out here in
  // full.
  ExpectCentred(status->Window, n.w < 240 ? 290 : n.w + 50, n.h + 90);
  // Opened over the status pop-up without a reset; the size and centring must not depend on what
  // lies below.
  auto* item = Open<CItemHelp>(MenuType::ItemHelp, 260);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(std::string(item->Text.get()), notice);
  ExpectCentred(item->Window, n.w < 240 ? 290 : n.w + 50, n.h + 110);
}

// The list pop-ups: the left column is the text's width but at least 240;
// the height steps up to 210 below 170 (equipment) or is held at 210 (pets).
TEST_F(HelpPopups, ListPopUpsAreSizedToTextAndRows) {
  // The first item with one skill or more may be the same as the first with three or more, so the
  // number of rows is read from the table in each case and not assumed.
  const int32_t with_one = EquipmentWithSkills(true, 1);
  const int32_t with_three = EquipmentWithSkills(true, 3);
  const int32_t without = EquipmentWithSkills(false);
  ASSERT_GE(with_one, 0);
  ASSERT_GE(with_three, 0);
  ASSERT_GE(without, 0);
  const std::string one_line = "一行。";
  const std::string many_lines = "一\n二\n三\n四\n五\n六\n七";
  const std::string wide = "とても長い一行の説明文で、二百四十ピクセルを超える幅になります。";
  // The cases cross few and many rows with short, tall and wide texts, to reach the least height,
  // the least column width and the sizes that grow with the content.
  struct Case {
    int32_t item;
    std::string text;
  } cases[] = {{with_one, one_line}, {with_three, one_line}, {without, one_line},
               {without, many_lines}, {with_three, wide}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.item << " " << c.text.size());
    ResetMenusForTest();
    WriteItemHelpEntry(c.item, c.text);
    const Size t = Measured(c.text);
    // The column has no margin added to it, unlike the plain pop-ups' width; the 190 for the
    // right-hand part comes on top in the window check.
    const int32_t column = std::max(t.w, 240);
    const int32_t count = EquipmentTable[c.item].GrantedCount;
    auto* menu = Open<CEquipmentHelp>(MenuType::EquipmentHelp, c.item);
    ASSERT_NE(menu, nullptr);
    // At most eight rows are kept: an item granting ten skills would give RowCount 8, and the
    // height below follows the rows kept, not the skills granted.
    EXPECT_EQ(menu->Rows.RowCount, std::min(count, 8));
    EXPECT_EQ(menu->Rows.RowsY, t.h + 110);
    EXPECT_EQ(menu->Rows.ColumnWidth, column);
    EXPECT_EQ(menu->Rows.RowCursor, 0);
    // With a text 20 high, three rows give 20 + 100 + 78 = 198 and a window of 238, while one row
    // gives 146, which is below 170 and so becomes 210. Without rows the sum is 20 + 120 = 140,
    // again 210. The two rules meet at 170, where 170 + 40 is 210 as well.
    const int32_t raw = count > 0 ? t.h + 100 + menu->Rows.RowCount * 26 : t.h + 120;
    ExpectCentred(menu->Window, column + 190, raw < 170 ? 210 : raw + 40);
    for (int32_t i = 0; i < menu->Rows.RowCount; ++i) {
      // Compares addresses: the rows must point at the entries of SkillTable themselves, in the
      // order in which the item lists them.
      EXPECT_EQ(menu->Rows.Rows[i], &SkillTable[EquipmentTable[c.item].GrantedSkills[i]]);
    }
  }

  const int32_t pet_call = PetCallWithSkills(true);
  ASSERT_GE(pet_call, 0);
  for (const std::string& text : {one_line, many_lines}) {
    SCOPED_TRACE(text);
    ResetMenusForTest();
    WriteHelpEntry("comskill", pet_call, text);
    const Size t = Measured(text);
    auto* menu = Open<CCallPetHelp>(MenuType::CallPetHelp, pet_call);
    ASSERT_NE(menu, nullptr);
    // The action id less 117 is the index into PetTable, the same step PetCallWithSkills takes
    // with GetPet.
    const CPetData& pet = PetTable[pet_call - 117];
    EXPECT_EQ(menu->PetIndex, pet_call - 117);
    EXPECT_EQ(menu->Rows.RowCount, std::min(pet.SkillCount, 8));
    EXPECT_EQ(menu->Rows.Rows[0], &SkillTable[pet.Skills[0]]);
    // Rows start 40 pixels higher than in the equipment pop-up, whose rows begin at the text's
    // height plus 110.
    EXPECT_EQ(menu->Rows.RowsY, t.h + 70);
    // No 40 is added here, unlike for equipment. A text 20 high with two rows gives 20 + 100 + 52
    // = 172, which is raised to 210; with four rows the 224 stands as it is.
    const int32_t raw = t.h + 100 + menu->Rows.RowCount * 26;
    ExpectCentred(menu->Window, std::max(t.w, 240) + 190, std::max(raw, 210));
  }
}

TEST_F(HelpPopups, CancelClosesEachPopUp) {
  const MenuType types[] = {MenuType::ItemHelp,   MenuType::EquipmentHelp, MenuType::SkillHelp,
                            MenuType::ComSkillHelp, MenuType::StatusHelp,  MenuType::CallPetHelp};
  // Matched to `types` by index, so both arrays must keep the same order and length. The list
  // pop-ups take their ids from the tables, since they need an item or a pet that has skills.
  const int32_t parameters[] = {300, EquipmentWithSkills(true), 3, 8, 2, PetCallWithSkills(true)};
  for (int32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(static_cast<int>(types[i]));
    ResetMenusForTest();
    CMenuData* menu = OpenMenu(types[i], MenuRoot, parameters[i]);
    // Created after the opening and anew for each pop-up, so it covers just the frames below.
    SoundEffectLog sounds;
    Frame();
    EXPECT_EQ(menu->State, 0);
    Frame(KeyLeft);
    EXPECT_EQ(menu->State, 0) << "other keys leave it open";
    Frame(KeyCancel);
    // Cancel first only marks the menu; the window starts to close in the frame after. The menu is
    // still read then, so it has to outlive the request.
    EXPECT_EQ(menu->State, CMenuData::kCloseRequested);
    // Nothing is taken from the log before this point, so the one entry also shows that the idle
    // frame and the left key made no sound.
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
    Frame();
    const CPlaneWindow* window = WindowOf(menu);
    ASSERT_NE(window, nullptr);
    EXPECT_GT(window->OpenState, CPlaneWindow::kOpenedState) << "the window closes";
    EXPECT_TRUE(MenuRoot->Update()) << "the scene has the input back";
  }
}

// Up and down wrap over the rows, each step with the cursor sound; the
// pointer stands at the cursor row's foot.
TEST_F(HelpPopups, TheRowCursorWrapsAndThePointerFollows) {
  // Three rows or more keep the last row apart from row 1, so a plain step down cannot be confused
  // with a wrap.
  const int32_t item = EquipmentWithSkills(true, 3);
  ASSERT_GE(item, 0);
  auto* menu = Open<CEquipmentHelp>(MenuType::EquipmentHelp, item);
  ASSERT_NE(menu, nullptr);
  const int32_t last = menu->Rows.RowCount - 1;
  const int32_t x = static_cast<int32_t>(menu->Window.X), y = static_cast<int32_t>(menu->Window.Y);
  SoundEffectLog sounds;
  // From row 0, up wraps to the last row and down wraps back to 0, then one plain step each way.
  // The leading -1 is a frame without a key, which must place the pointer but make no sound.
  struct Step {
    int key;
    int32_t cursor;
  } steps[] = {{-1, 0}, {KeyUp, last}, {KeyDown, 0}, {KeyDown, 1}, {KeyUp, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << s.key << " to " << s.cursor);
    Frame(s.key);
    EXPECT_EQ(menu->Rows.RowCursor, s.cursor);
    EXPECT_EQ(sounds.Take(), s.key < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{0});
    EXPECT_EQ(PointerCursor::TargetX, x);
    // The pointer stands 8 pixels above the row's lower edge: row 0 gives RowsY + 18, row 1 gives
    // RowsY + 44, both counted from the window's top.
    EXPECT_EQ(PointerCursor::TargetY, y + menu->Rows.RowsY + (s.cursor + 1) * 26 - 8);
  }
  // The steps above end on row 0, so `last` presses reach exactly the last row and the next one
  // wraps.
  for (int32_t down = 0; down < last; ++down) Frame(KeyDown);
  EXPECT_EQ(menu->Rows.RowCursor, last);
  Frame(KeyDown);
  EXPECT_EQ(menu->Rows.RowCursor, 0) << "down from the last row";
}

// Without rows nothing moves and the pointer stays off the screen.
TEST_F(HelpPopups, WithoutRowsTheKeysDoNothing) {
  const int32_t item = EquipmentWithSkills(false);
  ASSERT_GE(item, 0);
  PointerCursor::TargetX = PointerCursor::TargetY = 100;
  auto* menu = Open<CEquipmentHelp>(MenuType::EquipmentHelp, item);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(PointerCursor::TargetX, 640);
  EXPECT_EQ(PointerCursor::TargetY, 480);
  SoundEffectLog sounds;
  // Taken after the pop-up has opened, so that its own opening is not counted against the keys
  // that follow.
  const size_t opened = OpenMenuCalls().size();
  for (int key : {KeyUp, KeyDown, KeyDecide, KeyMenu}) Frame(key);
  EXPECT_EQ(menu->Rows.RowCursor, 0);
  EXPECT_TRUE(sounds.Take().empty());
  EXPECT_EQ(OpenMenuCalls().size(), opened);
  EXPECT_EQ(PointerCursor::TargetX, 640);
}

// Decide or the help key opens the cursor row's own help over the pop-up;
// cancel there gives the input back to the pop-up.
TEST_F(HelpPopups, ARowOpensItsSkillsHelpOverThePopUp) {
  for (int key : {KeyDecide, KeyMenu}) {
    SCOPED_TRACE(key);
    ResetMenusForTest();
    // Two skills at least, because the test works on row 1. A row other than the first shows that
    // the help opened belongs to the cursor and not simply to the top of the list.
    const int32_t item = EquipmentWithSkills(true, 2);
    ASSERT_GE(item, 0);
    auto* menu = Open<CEquipmentHelp>(MenuType::EquipmentHelp, item);
    ASSERT_NE(menu, nullptr);
    Frame(KeyDown);
    CSkillData& skill = SkillTable[EquipmentTable[item].GrantedSkills[1]];
    Frame(key);
    // One call for the pop-up and one for the row's help. The check is fatal because index 1 is
    // read next. The second key expects 2 again, so resetting the menus must also empty the
    // recorded calls.
    ASSERT_EQ(OpenMenuCalls().size(), 2u);
    EXPECT_EQ(OpenMenuCalls()[1].parent, MenuRoot);
    // For a command skill the test merely demands something other than the plain skill help; for
    // the other kinds it also checks that the skill's own id is passed on.
    if (skill.Type == SkillType::Command) {
      EXPECT_NE(OpenMenuCalls()[1].type, MenuType::SkillHelp);
    } else {
      EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::SkillHelp);
      EXPECT_EQ(OpenMenuCalls()[1].parameter, skill.Id());
    }
    ASSERT_NE(menu->Child, nullptr);
    CMenuData* child = menu->Child;
    // Row 1 is still under the cursor here, so a key leaking through to the lower pop-up would
    // move it.
    Frame(KeyDown);
    EXPECT_EQ(menu->Rows.RowCursor, 1) << "the pop-up under the skill help reads no keys";
    Frame(KeyCancel);
    EXPECT_EQ(child->State, CMenuData::kCloseRequested);
    EXPECT_EQ(menu->State, 0);
    // Comes directly after the cancel frame: the pop-up must read keys again at once, and the
    // pointer must return to its row.
    Frame(KeyUp);
    EXPECT_EQ(menu->Rows.RowCursor, 0) << "the pop-up reads keys again";
    EXPECT_EQ(PointerCursor::TargetY,
              static_cast<int32_t>(menu->Window.Y) + menu->Rows.RowsY + 26 - 8);
  }
}

TEST_F(HelpPopups, SetHelpRowsWithoutRows) {
  HelpRows rows;
  // A cursor left over from a longer list; SetHelpRows has to bring it back to 0, or it would
  // point past the end of the new one.
  rows.RowCursor = 3;
  PointerCursor::TargetX = PointerCursor::TargetY = 5;
  // The return value is the height taken by all the rows, so it is 0 here. The null list goes with
  // a count of 0 and must not be read.
  EXPECT_EQ(SetHelpRows(40, nullptr, 0, rows, 250), 0);
  EXPECT_EQ(rows.RowCount, 0);
  EXPECT_EQ(rows.RowCursor, 0);
  EXPECT_EQ(rows.RowsY, 40);
  EXPECT_EQ(rows.ColumnWidth, 250);
  EXPECT_EQ(PointerCursor::TargetX, 640);
  EXPECT_EQ(PointerCursor::TargetY, 480);

  // Plain elements are 22 high where the skill rows of the pop-ups are 26, which shows that the
  // row height comes from the elements: 2 * 22 = 44.
  CElement plain[2];
  CElement* list[2] = {&plain[0], &plain[1]};
  PointerCursor::TargetX = PointerCursor::TargetY = 5;
  EXPECT_EQ(SetHelpRows(40, list, 2, rows, 250), 2 * 22) << "two rows of the first row's height";
  EXPECT_EQ(rows.RowHeight, 22);
  EXPECT_EQ(rows.Rows[1], &plain[1]);
  EXPECT_EQ(PointerCursor::TargetX, 5) << "the pointer is left alone with rows";
}

TEST_F(HelpPopups, ActionCategoryAndTarget) {
  // The entries with several flags fix which one names the action: sword beats hit, axe beats
  // spear, magic beats pet call, and special beats both magic and sword. No flags at all counts as
  // item use.
  struct Category {
    uint32_t flags;
    const char* name;
  } categories[] = {
      {0, "アイテム使用"},         {ActionFlags::ItemUse, "アイテム使用"},
      {ActionFlags::Hit, "技"},     {ActionFlags::Sword | ActionFlags::Hit, "剣技"},
      {ActionFlags::Spear, "槍技"}, {ActionFlags::Axe | ActionFlags::Spear, "斧技"},
      {ActionFlags::Bow, "弓技"},   {ActionFlags::Magic | ActionFlags::PetCall, "魔法"},
      {ActionFlags::Special | ActionFlags::Magic | ActionFlags::Sword, "特殊"},
  };
  for (const Category& c : categories) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(std::string(ActionCategoryName(c.flags)), c.name);
  }
  // Area 0x100 alone names both sides whatever `side` is, but gives way once bit 2 is set too.
  // Bits 2 and 4 share one text, and with 2 | 32 the wider area is named. Area 0 leaves the target
  // as dashes.
  struct Target {
    uint8_t side;
    int32_t area;
    const char* text;
  } targets[] = {
      {1, 0x100, "対象 ： 敵味方全体"}, {0, 0x100, "対象 ： 敵味方全体"}, {1, 0, "対象 ： ---"},
      {0, 1, "対象 ： 味方・自分自身"}, {1, 2, "対象 ： 敵・単体"},       {1, 4, "対象 ： 敵・単体"},
      {1, 8, "対象 ： 敵・縦直線"},     {1, 16, "対象 ： 敵・横直線"},     {0, 32, "対象 ： 味方・範囲(小)"},
      {1, 64, "対象 ： 敵・範囲(大)"},  {0, 128, "対象 ： 味方・全体"},    {1, 2 | 32, "対象 ： 敵・範囲(小)"},
      {1, 0x100 | 2, "対象 ： 敵・単体"},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(::testing::Message() << int(t.side) << " " << t.area);
    char text[64];
    FormatActionTarget(t.side, t.area, text, sizeof text);
    EXPECT_EQ(std::string(text), t.text);
  }
}

// The drawing, in client coordinates of each window (position plus 16).
class HelpPopupDrawing : public HelpPopups {
 protected:
  // Returns void so that it can use fatal checks. Such a failure leaves only this helper, and the
  // caller's loop goes on to the next id.
  void DrawPetCallHelp(int32_t id);
};

// The held count shows for every item but the seeds' shared entry.
TEST_F(HelpPopupDrawing, TheItemHelp) {
  // An empty count means that no count line is expected, even though the stock is set to 7 for the
  // seed as well.
  struct Case {
    int32_t item;
    std::string text;
    std::string count;
  } cases[] = {{300, "説明\n二行目", "所持総数： 7 コ"}, {kSeed, "種", ""}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.item);
    ResetMenusForTest();
    WriteItemHelpEntry(k.item, k.text);
    // Both values must be set before the pop-up opens, since TotalCount is already expected right
    // after opening, as the last check of this test shows.
    GameState.StorehouseReachable = 1;
    GameState.ItemStock[k.item] = 7;
    auto* menu = Open<CItemHelp>(MenuType::ItemHelp, k.item);
    ASSERT_NE(menu, nullptr);
    CPlaneWindow* window = &menu->Window;
    const int32_t x = static_cast<int32_t>(window->X), y = static_cast<int32_t>(window->Y);
    const int32_t w = window->Width, h = window->Height;
    const int32_t item = k.item;
    const std::string text = k.text;
    const char* kind = GetItemKindLabel(*ItemTable[item]);
    // Open, and while it opens: the boxed texts are then drawn invisible.
    for (uint32_t colour : {0u, 0x00FFFFFFu}) {
      // The open state is drawn first; the second pass then sets the same window back to 5,
      // partway through its opening.
      if (colour == 0) window->FinishOpening();
      if (colour != 0) window->OpenState = 5;
      std::vector<Expected> golden = {
          PartBy([window] { window->Draw(0xFFFFFFFF); }),
          PartBy([=] { ItemTable[item]->DrawInList(window, 0, 0, 0, 0xFFFFFFFF); }),
          TextAt(x + 16, y + 36, w - 34, h - 36, 0, kind, colour, TextRight)};
      if (!k.count.empty()) golden.push_back(TextAt(x + 16, y + 56, w - 34, h - 56, 0, k.count, colour, TextRight));
      golden.push_back(PartBy([=] { DrawWindowTextLines(window, text.c_str(), 0, 60); }));
      // Empties the log directly before Draw, so that nothing drawn earlier is compared.
      TakeDraws();
      menu->Draw();
      ExpectDrawn(golden);
    }
  }
  // The first closing frame still shows the boxed texts; the next does not.
  {
    auto* menu = OpenMenu(MenuType::ItemHelp, MenuRoot, 300);
    CPlaneWindow* window = WindowOf(menu);
    ASSERT_NE(window, nullptr);
    // Static so that the observer below, a lambda without captures, can reach it. It outlives the
    // loop passes, which is why it is cleared for each state.
    static std::vector<std::string> texts;
    DrawnTextObserver = [](const DrawnText& t) { texts.emplace_back(t.Text); };
    for (int32_t state : {13, 14}) {
      SCOPED_TRACE(state);
      window->OpenState = state;
      texts.clear();
      menu->Draw();
      const bool count_shown = std::find(texts.begin(), texts.end(), "所持総数： 7 コ") != texts.end();
      EXPECT_EQ(count_shown, state == 13);
    }
    // The observer is global and has to be taken off, or later drawing would keep adding to the
    // list. It is installed after the fatal check above, so an early return cannot leave it in
    // place.
    DrawnTextObserver = nullptr;
  }

  // The storehouse counts only while it can be reached.
  ResetMenusForTest();
  // The stock of item 300 is still 7 from the first case, so a total of 0 shows that it was left
  // out of the count.
  GameState.StorehouseReachable = 0;
  auto* menu = Open<CItemHelp>(MenuType::ItemHelp, 300);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->TotalCount, 0);
}

// Client (cx, cy) on the screen.
struct Client {
  int32_t x, y;
  // Window corner plus the 16 pixel border: with the window at x = 175, client 24 lies at 215.
  int32_t X(int32_t cx) const { return x + 16 + cx; }
  int32_t Y(int32_t cy) const { return y + 16 + cy; }
};

TEST_F(HelpPopupDrawing, TheEquipmentHelpWithRows) {
  const int32_t item = EquipmentWithSkills(true, 2);
  ASSERT_GE(item, 0);
  WriteItemHelpEntry(item, "装備の説明");
  GameState.StorehouseReachable = 1;
  GameState.ItemStock[item] = 3;
  auto* menu = Open<CEquipmentHelp>(MenuType::EquipmentHelp, item);
  ASSERT_NE(menu, nullptr);
  menu->Window.FinishOpening();
  // The cursor is set directly instead of by a key, so no frame runs and the window stays fully
  // open. Row 1 makes the bar's position depend on the cursor.
  menu->Rows.RowCursor = 1;
  CPlaneWindow* window = &menu->Window;
  const int32_t x = static_cast<int32_t>(window->X), y = static_cast<int32_t>(window->Y);
  const int32_t w = window->Width, h = window->Height;
  const int32_t cw = menu->Rows.ColumnWidth, ry = menu->Rows.RowsY;
  const CEquipmentData& row = EquipmentTable[item];
  std::vector<Expected> golden = {FrameAt(x, y, w, h, 0xFFFFFFFF)};
  for (int32_t i = 0; i < menu->Rows.RowCount; ++i) {
    // The bar for row 1 starts at ry + 30, while that row's own drawing starts at ry + 18. It is
    // listed before the row, so the skill comes on top of it.
    if (i == 1) golden.push_back(PartBy([=] { FillWindowRect(window, 0, ry + 2 * 26 - 22, cw - 32, 8, 0x8080FFB0); }));
    CSkillData* skill = &SkillTable[row.GrantedSkills[i]];
    golden.push_back(PartBy([=] { skill->DrawInList(window, 20, ry + i * 26 - 8, 0, 0xFFFFFFFF); }));
  }
  const Client c{x, y};
  golden.push_back(PartBy([=] { ItemTable[item]->DrawInList(window, 0, 0, 0, 0xFFFFFFFF); }));
  // The box ends at the left column, cw - 8 wide, and not at the window's edge as in the item
  // pop-up, because the right part holds the ability values.
  golden.push_back(TextAt(x + 16, y + 56, cw - 8, h - 56, 0, "所持総数： 3 コ", 0, TextRight));
  golden.push_back(TextAt(x + 16, y + 36, cw - 8, h - 36, 0, GetItemKindLabel(*ItemTable[item]), 0, TextRight));
  golden.push_back(PartBy([=] { DrawWindowTextLines(window, "装備の説明", 0, 60); }));
  golden.push_back(PartBy([=] { DrawWindowText(window, "-- 特殊効果 --", 0, 0, ry - 30, 0, 0); }));
  golden.push_back(PartBy([=] { FillWindowRect(window, cw, -8, 2, 1000, 0xFF808040); }));
  // The remaining width is the window's less 24, less the start inside the client area; the labels
  // below follow the same sum with 24 in place of 10.
  golden.push_back(TextAt(c.X(cw + 10), c.Y(0), w - 24 - cw - 10, h - 24, 0, "-- 能力値 --", 0));
  const struct {
    const char* label;
    int32_t y, value;
  } lines[] = {{"LP", 30, row.BonusLP},
               {"攻撃力", 60, row.BonusAttack},
               {"防御力", 80, row.BonusDefence},
               {"魔法攻撃", 110, row.BonusMagicAttack},
               {"魔法防御", 130, row.BonusMagicDefence},
               {"すばやさ", 160, row.BonusSpeed}};
  for (const auto& line : lines) {
    golden.push_back(TextAt(c.X(cw + 24), c.Y(line.y), w - 24 - cw - 24, h - 24 - line.y, 0, line.label, 0));
    char text[16];
    // The sign is part of the text even for zero: 5 gives "+5", 0 gives "+0" and -3 gives "-3".
    // The colour next is chosen by the same three cases.
    std::snprintf(text, sizeof text, "%+d", line.value);
    const uint32_t colour = line.value > 0 ? 0xFFFF0000 : line.value < 0 ? 0xFF0000FF : 0xFF80D080;
    // The value's box starts at client 0 and spans nearly the whole window; right alignment is
    // what puts the number beside its label.
    golden.push_back(TextAt(c.X(0), c.Y(line.y), w - 24 - 8, h - 24 - line.y, 0, text, colour, TextRight));
  }
  TakeDraws();
  menu->Draw();
  ExpectDrawn(golden);
}

TEST_F(HelpPopupDrawing, EquipmentWithoutSkillsShowsNone) {
  const int32_t item = EquipmentWithSkills(false);
  ASSERT_GE(item, 0);
  auto* menu = Open<CEquipmentHelp>(MenuType::EquipmentHelp, item);
  ASSERT_NE(menu, nullptr);
  EXPECT_GE(menu->Window.Height, 210);
  menu->Window.FinishOpening();
  CPlaneWindow* window = &menu->Window;
  const Client c{static_cast<int32_t>(window->X), static_cast<int32_t>(window->Y)};
  const int32_t ry = menu->Rows.RowsY;
  TakeDraws();
  menu->Draw();
  const auto drawn = TakeDraws();
  // Just this one text is of interest, so its draw calls are made on their own and then looked for
  // as an unbroken run within everything the pop-up drew.
  const auto none = Replay({TextAt(c.X(16), c.Y(ry - 8), window->Width - 24 - 16,
                                   window->Height - 24 - (ry - 8), 0, "特になし", 0xFFB0B0B0)});
  // An empty run would match at the first position and let the test pass without proving anything.
  ASSERT_FALSE(none.empty());
  bool found = false;
  // Written as a sum because the sizes are unsigned: drawn.size() - none.size() would wrap to a
  // huge number if less was drawn than is looked for.
  for (size_t i = 0; i + none.size() <= drawn.size() && !found; ++i) {
    found = std::equal(none.begin(), none.end(), drawn.begin() + static_cast<long>(i),
                       [](const Call& a, const Call& b) {
                         return a.state == b.state && std::memcmp(a.v, b.v, sizeof a.v) == 0;
                       });
  }
  EXPECT_TRUE(found) << "特になし in grey under the heading";
}

TEST_F(HelpPopupDrawing, TheSkillAndStatusHelps) {
  WriteHelpEntry("skill", 3, "技能");
  WriteHelpEntry("status", 2, "状態");
  struct Case {
    MenuType type;
    int32_t id;
    const char* text;
  } cases[] = {{MenuType::SkillHelp, 3, "技能"}, {MenuType::StatusHelp, 2, "状態"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.type));
    ResetMenusForTest();
    CMenuData* menu = OpenMenu(k.type, MenuRoot, k.id);
    CPlaneWindow* window = nullptr;
    CElement* row = nullptr;
    // The matching cast picks both the window and the table row that heads it, so one set of
    // expected draws serves both kinds. If neither cast fits, window stays null and the check
    // below stops the test.
    if (auto* m = dynamic_cast<CSkillHelp*>(menu)) window = &m->Window, row = &SkillTable[k.id];
    if (auto* m = dynamic_cast<CStatusHelp*>(menu)) window = &m->Window, row = &StatusTable[k.id];
    ASSERT_NE(window, nullptr);
    window->FinishOpening();
    const char* text = k.text;
    TakeDraws();
    menu->Draw();
    ExpectDrawn({
        FrameAt(static_cast<int>(window->X), static_cast<int>(window->Y), window->Width, window->Height, 0xFFFFFFFF),
        PartBy([=] { row->DrawInList(window, 0, 0, 0, 0xFFFFFFFF); }),
        PartBy([=] { DrawWindowTextLines(window, text, 0, 40); }),
    });
  }
}

TEST_F(HelpPopupDrawing, TheActionHelp) {
  const int32_t id = 8;  // a sword skill on one enemy and its neighbours
  // The expected category and target texts rest on this table row, so a change in the data fails
  // here with a clear cause instead of in the drawing. The mask keeps the lowest seven flag bits
  // and ignores the others.
  ASSERT_EQ(ActionTable[id].ActionFlags & 0x7F, ActionFlags::Sword);
  ASSERT_EQ(ActionTable[id].TargetSide, 1);
  ASSERT_EQ(ActionTable[id].AreaType, AreaType::SingleSpread);
  WriteHelpEntry("comskill", id, "剣の技");
  auto* menu = Open<CComSkillHelp>(MenuType::ComSkillHelp, id);
  ASSERT_NE(menu, nullptr);
  menu->Window.FinishOpening();
  CPlaneWindow* window = &menu->Window;
  const int32_t x = static_cast<int32_t>(window->X), y = static_cast<int32_t>(window->Y);
  const int32_t w = window->Width, h = window->Height;
  TakeDraws();
  menu->Draw();
  ExpectDrawn({
      FrameAt(x, y, w, h, 0xFFFFFFFF),
      PartBy([=] { ActionTable[id].DrawInList(window, 0, 0, 0, 0xFFFFFFFF); }),
      TextAt(x + 16, y + 41, w - 34, h - 41, 0, "系統 ： 剣技", 0, TextRight),
      TextAt(x + 16, y + 61, w - 34, h - 61, 0, "対象 ： 敵・単体", 0, TextRight),
      PartBy([=] { DrawWindowTextLines(window, "剣の技", 0, 50); }),
  });
}

TEST_F(HelpPopupDrawing, ThePetCallHelp) {
  // The first id is sure to have skill rows. The second, pet 1, is drawn whatever it holds, since
  // the expected rows follow RowCount.
  for (int32_t id : {PetCallWithSkills(true), 118}) {
    SCOPED_TRACE(id);
    ResetMenusForTest();
    DrawPetCallHelp(id);
  }
}

void HelpPopupDrawing::DrawPetCallHelp(int32_t id) {
  ASSERT_GE(id, 0);
  WriteHelpEntry("comskill", id, "呼ぶ");
  auto* menu = Open<CCallPetHelp>(MenuType::CallPetHelp, id);
  ASSERT_NE(menu, nullptr);
  menu->Window.FinishOpening();
  CPlaneWindow* window = &menu->Window;
  const int32_t x = static_cast<int32_t>(window->X), y = static_cast<int32_t>(window->Y);
  const int32_t w = window->Width, h = window->Height;
  const int32_t cw = menu->Rows.ColumnWidth, ry = menu->Rows.RowsY;
  const Client c{x, y};
  const CPetData& pet = PetTable[id - 117];
  std::vector<Expected> golden = {FrameAt(x, y, w, h, 0xFFFFFFFF)};
  for (int32_t i = 0; i < menu->Rows.RowCount; ++i) {
    // The cursor has not moved since opening, so the bar belongs to row 0 and starts at ry + 4.
    if (i == 0) golden.push_back(PartBy([=] { FillWindowRect(window, 0, ry + 26 - 22, cw - 32, 8, 0x8080FFB0); }));
    CSkillData* skill = &SkillTable[pet.Skills[i]];
    golden.push_back(PartBy([=] { skill->DrawInList(window, 20, ry + i * 26 - 8, 0, 0xFFFFFFFF); }));
  }
  golden.push_back(PartBy([=] { ActionTable[id].DrawInList(window, 0, 0, 8, 0xFFFFFFFF); }));
  char level[24];
  std::snprintf(level, sizeof level, "SLv: %d", ActionTable[id].SkillLevel);
  // Starts 60 pixels before the column's end: x + 16 + (cw - 60) is x + cw - 44, and the width
  // left over is reckoned from the same cw - 60.
  golden.push_back(TextAt(x + cw - 44, y + 16, w - 24 - (cw - 60), h - 24, 0, level, 0));
  golden.push_back(PartBy([=] { DrawWindowTextLines(window, "呼ぶ", 0, 25); }));
  golden.push_back(PartBy([=] { DrawWindowText(window, "-- 所持スキル --", 0, 0, ry - 30, 0, 0); }));
  golden.push_back(PartBy([=] { FillWindowRect(window, cw, -8, 2, 1000, 0xFF808040); }));
  golden.push_back(TextAt(x + cw + 26, y + 16, w - 24 - cw - 10, h - 24, 0, "-- 能力倍率 --", 0));
  const struct {
    const char* label;
    int32_t y, rate;
  } lines[] = {{"LP", 30, pet.LPPercent},          {"SP", 50, pet.SPPercent},
               {"攻撃力", 80, pet.AttackPercent},   {"防御力", 100, pet.DefencePercent},
               {"魔法攻撃", 130, pet.MagicAttackPercent}, {"魔法防御", 150, pet.MagicDefencePercent},
               {"すばやさ", 190, pet.SpeedPercent}};
  for (const auto& line : lines) {
    const int32_t r = line.rate;
    // The bar is half a pixel wide per percent, with its right end fixed 32 from the window's
    // width: 100 gives 50 pixels from w - 82, 150 gives 75 from w - 107. It is listed before the
    // height check, so it is expected even where the line's texts are not.
    golden.push_back(PartBy([=] { FillWindowRect(window, w - r / 2 - 32, line.y + 10, r / 2, 6, 0x80FF8080); }));
    // A line below the client area is not drawn: at the least height the
    // speed line falls outside it.
    if (h - 24 - line.y < 0) continue;
    // At a height of 210 the line at 150 still has 210 - 24 - 150 = 36 pixels, but the one at 190
    // has -4 and was skipped above.
    golden.push_back(TextAt(c.X(cw + 24), c.Y(line.y), w - 24 - cw - 24, h - 24 - line.y, 0, line.label, 0));
    char text[24];
    // The full-width percent sign is an ordinary character to snprintf, so it needs no doubling.
    std::snprintf(text, sizeof text, "%d ％", r);
    golden.push_back(TextAt(c.X(0), c.Y(line.y), w - 24 - 8, h - 24 - line.y, 0, text, 0, TextRight));
  }
  TakeDraws();
  menu->Draw();
  ExpectDrawn(golden);
}

}  // namespace
