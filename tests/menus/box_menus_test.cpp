/*
 * Exercises the treasure-box menus from the first question, through the choice of an opener, to
 * the opening scene and its result. A test defines one box row, prepares members, keys or scripted
 * random numbers, opens a menu and advances it frame by frame, then compares menu fields, game
 * state, sounds, texts or draws with expected values. The three fixtures build on one another: the
 * base makes a fresh party and records texts, the next scripts the rolls and resets the scene's
 * globals, the last supplies pictures for draw comparisons. Game state, member panels, box rows
 * and the trap table are global, so preparation comes before opening a menu, and table loops reset
 * the menus and restore the state between rows.
 */
#include "menus/box_menus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "database/item_data.h"
#include "database/treasure_box.h"
#include "datagen/bmp_writer.h"
#include "field/player_object.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/inventory.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/menu_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/chara_data_windows.h"
#include "ui/golden_draws.h"
#include "ui/pointer_cursor.h"

namespace {

// The menus take the box number in the low 16 bits of their parameter, with the sensed-trap flag
// or the opener's slot above it, so this number must stay below 65536.
constexpr int32_t kBox = 500;  // a row the game leaves undefined
// Ability ids with opposite effects on a trap test: kDisarm doubles the member's power, while
// kClumsy forces it to 1 and wins when both are present. kSense makes the trap visible in the
// first question.
constexpr int32_t kSense = 282, kDisarm = 283, kClumsy = 360;
// One ability covers neighbouring locks: kPurpleBlue picks bits 0 and 1 but not 2, 3 or 4, and
// kWaterGreenYellow picks bit 4 but not 6. Lock 7 is picked by none of the three and costs a key.
constexpr int32_t kPurpleBlue = 278, kWaterGreenYellow = 279, kOrangeRed = 280;

// A copy of one observed text draw that owns its string, so a test can search the results after
// Draw has returned.
struct Text {
  int x, y;
  uint32_t colour;
  std::string text;
  int slot = 0;
};
// The store shared by the observer, which captures nothing and so needs a reachable place to
// write, by DrawnTexts, which clears and copies it, and by TearDown.
std::vector<Text>& Texts() {
  static std::vector<Text> texts;
  return texts;
}

// Base fixture: characters 0 to 3 stand in slots 0 to 3, so Member(n) is character n until a test
// changes the slots.
class BoxMenus : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ResetMenusForTest();
    ResetInput();
    InitPointerCursor();
    GameState = {};
    NewGame(GameState);
    // The slots are emptied first so that the reserve holds nobody; a test that needs a reserve
    // member fills slot 4 itself.
    for (int32_t slot = 0; slot < GameStateRecord::kPartySlotCount; ++slot) GameState.PartySlots[slot] = -1;
    for (int32_t slot = 0; slot < 4; ++slot) GameState.PartySlots[slot] = slot;
    // No member starts with a lock, trap or clumsiness ability.
    for (CPlayerData& member : GameState.Characters) member.Abilities[0] = -1;
    // The snapshot is taken after the first abilities are cleared. Taken earlier, Restore would
    // bring back abilities that could pick a lock or change a trap roll.
    Saved = GameState;
    // Records texts from whatever is drawn, not just the menu under test, so the tests select by
    // content or position afterwards.
    DrawnTextObserver = [](const DrawnText& t) {
      Texts().push_back({t.X, t.Y, t.Colour, t.Text, t.Slot});
    };
  }
  void TearDown() override {
    DrawnTextObserver = nullptr;
    Texts().clear();
    // Box rows live outside GameState, so resetting the state would leave this row's last
    // definition for the next test.
    DefineBox(0, 0, 0, 0, {});
    ResetMenusForTest();
    ResetInput();
    ForgetMemberPanels();
    InitPointerCursor();
    GameState = {};
    GoldenDrawFixture::TearDown();
  }

  // The state as SetUp left it, for the table cases to start again from.
  static void Restore() { GameState = Saved; }
  // The choice over the first question, as the game opens it.
  static CBoxSelectMenu* OpenChoice(int32_t parameter) {
    // The first question takes the bare box number, so the sensed-trap flag is masked off: 500 +
    // 0x10000 becomes 500 again. The choice below still gets the full parameter.
    CMenuData* first = OpenMenu(MenuType::BoxStartMenu, MenuRoot, parameter & 0xFFFF);
    return Open<CBoxSelectMenu>(MenuType::BoxSelectMenu, parameter, first);
  }
  // Static so that the static Restore can reach it; SetUp writes it afresh for each test.
  static inline GameStateRecord Saved;

  // Locks is a bit mask with bit n for lock n, so 0b1001 means locks 0 and 3. Trap is a row of
  // TrapKindTable, or -1 for none. The row is global and stays defined until the next call.
  static void DefineBox(int32_t locks, int32_t trap, int32_t difficulty, int32_t level,
                        std::initializer_list<int32_t> items) {
    TreasureBoxRows()[kBox].Define(locks, trap, difficulty, level, items);
  }
  // The slot must be occupied: an empty one holds -1, which would index in front of the
  // characters.
  static CPlayerData& Member(int32_t slot) { return GameState.Characters[GameState.PartySlots[slot]]; }
  static void Frame(int key = -1) {
    UpdateMenusWithKey(key);
  }
  // Opens a menu and checks its concrete type. EXPECT is used because the ASSERT macros need a
  // function returning void; on a wrong type the failure is recorded and null is returned.
  template <class Menu>
  static Menu* Open(MenuType type, int32_t parameter, CMenuData* parent = MenuRoot) {
    auto* menu = dynamic_cast<Menu*>(OpenMenu(type, parent, parameter));
    EXPECT_NE(menu, nullptr);
    return menu;
  }
  // Key items have consecutive ids, one per lock. This sets the storehouse count rather than
  // adding to it, and leaves the bag and the members' own items alone.
  static void GiveKeys(int32_t lock, int32_t count) { GameState.ItemStock[kFirstKeyItem + lock] = count; }
  // The texts one Draw writes, with the window fully open.
  static std::vector<Text> DrawnTexts(CMenuData& menu) {
    // Cleared first so that texts from earlier draws do not mix in. The result is a copy, so
    // pointers found in one result stay valid after a second call.
    Texts().clear();
    menu.Draw();
    return Texts();
  }
  // Returns the first match in drawing order, or null. The pointer leads into the given vector,
  // which must therefore outlive it; texts that occur several times, such as the stars, need a
  // loop instead.
  static const Text* Find(const std::vector<Text>& texts, const std::string& text) {
    for (const Text& t : texts) {
      if (t.text == text) return &t;
    }
    return nullptr;
  }
};

// ---------------------------------------------------------------------------
// The first question

TEST_F(BoxMenus, TheInfoWindowGrowsWithLocksAndTheShownTrap) {
  // No lock and one lock both need a single line, hence height 80 for either, and the second lock
  // adds 20. Sensing adds 40 when there is no trap, and 210 for a described trap beside one lock
  // (80 to 290), which also widens the window to 480.
  struct Case {
    const char* name;
    int32_t locks, trap;
    bool sense;
    int32_t width, height;
  } cases[] = {
      {"plain", 0, -1, false, 320, 80},
      {"two locks", 0b101, -1, false, 320, 100},
      {"a trap nobody senses", 0b1, 3, false, 320, 80},
      {"sensed, no trap", 0, -1, true, 320, 120},
      {"sensed trap and a lock", 0b10000000, 3, true, 480, 290},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefineBox(c.locks, c.trap, 10, 1, {});
    // The third member senses the trap, which shows that the ability need not belong to the first
    // member.
    if (c.sense) Member(2).AddAbility(kSense);
    auto* menu = Open<CBoxStartMenu>(MenuType::BoxStartMenu, kBox);
    EXPECT_EQ(menu->TrapShown, c.sense);
    EXPECT_EQ(menu->InfoWindow.Width, c.width);
    EXPECT_EQ(menu->InfoWindow.Height, c.height);
    // The window is centred on (320, 180) and the commands start at its lower edge: 480 x 290
    // gives X 80 and Y 35, and the list stands at 145 + 180 = 325 = 35 + 290.
    EXPECT_EQ(menu->InfoWindow.X, 320 - c.width / 2);
    EXPECT_EQ(menu->InfoWindow.Y, 180 - c.height / 2);
    EXPECT_EQ(menu->CommandList.X, 220);
    EXPECT_EQ(menu->CommandList.Y, c.height / 2 + 180);
    EXPECT_EQ(menu->CommandList.Count, 3);
    // The menu goes before the state is put back. Without Restore the added ability would carry
    // over and later rows would show a trap that should stay hidden.
    ResetMenusForTest();
    Restore();
  }
}

TEST_F(BoxMenus, TheCommandsOpenTheChoiceShowTheItemsOrLeave) {
  SoundEffectLog sounds;
  DefineBox(0b1, 0, 10, 1, {});
  Member(1).AddAbility(kSense);
  auto* menu = Open<CBoxStartMenu>(MenuType::BoxStartMenu, kBox);
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.FinishOpening();
  EXPECT_EQ(MemberPanels[0].X, -320);
  EXPECT_EQ(MemberPanels[3].Y, 480) << "the party waits off the screen's corners";
  // Take hands over the effects heard so far and empties the log, so a bare call drops the
  // opening's sounds before the next comparison.
  sounds.Take();

  Frame(KeyDecide);  // 開ける
  // The log also holds the menu the test opened itself, so the choice is the second call and the
  // item menu further down the third.
  ASSERT_EQ(OpenMenuCalls().size(), 2u);
  EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::BoxSelectMenu);
  EXPECT_EQ(OpenMenuCalls()[1].parent, menu);
  EXPECT_EQ(OpenMenuCalls()[1].parameter, kBox + 0x10000) << "the sensed trap travels along";
  // The targets are compared rather than the positions because the windows slide over the
  // following frames.
  EXPECT_EQ(menu->CommandList.TargetX, 0);
  EXPECT_EQ(menu->InfoWindow.TargetX, 0);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});

  // Back from the choice the windows slide home.
  Frame();
  // Close only starts the closing; the 30 frames give the child time to leave the chain, after
  // which the menu's windows head back to their places.
  menu->Child->Close();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(menu->Child, nullptr);
  EXPECT_EQ(menu->CommandList.TargetX, 220);
  EXPECT_EQ(menu->InfoWindow.TargetX, menu->InfoX);

  menu->CommandList.SetCursor(1);  // アイテムの確認: the first member's items
  Frame(KeyDecide);
  ASSERT_EQ(OpenMenuCalls().size(), 3u);
  EXPECT_EQ(OpenMenuCalls()[2].type, MenuType::ItemMenu);
  EXPECT_EQ(OpenMenuCalls()[2].parameter, 0);
  Frame();
  menu->Child->Close();
  for (int i = 0; i < 30; ++i) Frame();
  sounds.Take();

  menu->CommandList.SetCursor(2);  // 立ち去る
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_GT(menu->State, 0) << "closing";
}

TEST_F(BoxMenus, CancelLeavesTheBox) {
  SoundEffectLog sounds;
  DefineBox(0, -1, 0, 1, {});
  auto* menu = Open<CBoxStartMenu>(MenuType::BoxStartMenu, kBox);
  sounds.Take();
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_GT(menu->State, 0);
  // An OpenState beyond kOpenedState means that the panel has passed the open stage and is
  // closing.
  EXPECT_GT(MemberPanels[0].OpenState, CPlaneWindow::kOpenedState) << "the panels close with it";
}

TEST_F(BoxMenus, TheInfoNamesEachLockInItsColour) {
  // Bits 0, 6 and 7: two locks whose keys have coloured names, and lock 7, whose line appears
  // without one.
  DefineBox(0b11000001, -1, 0, 1, {});
  auto* menu = Open<CBoxStartMenu>(MenuType::BoxStartMenu, kBox);
  menu->InfoWindow.FinishOpening();
  // Text positions are relative to the client area, which begins 16 pixels inside the window's
  // frame: a window at X 160 has its text origin at 176.
  const int wx = static_cast<int>(menu->InfoWindow.X) + 16, wy = static_cast<int>(menu->InfoWindow.Y) + 16;
  const auto texts = DrawnTexts(*menu);
  struct Row {
    const char* text;
    int x, y;
    uint32_t colour;
  } rows[] = {
      {"宝箱を見つけました。", 0, 0, 0},
      {"紫のカギ", 20, 30, 0xFF8000FF},
      {"赤のカギ", 20, 50, 0xFFFF0000},
      {"が掛かっています。", 100, 30, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    const Text* t = Find(texts, r.text);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, wx + r.x);
    EXPECT_EQ(t->y, wy + r.y);
    // Colour 0 in the table marks a row whose colour is not compared.
    if (r.colour != 0) {
      EXPECT_EQ(t->colour, r.colour);
    }
  }
  // A line per lock, lock 7's key without a name; a bullet per lock (the
  // closing one falls below the client area when no trap lines follow).
  std::vector<int> lines;
  for (const Text& t : texts) {
    if (t.text == "が掛かっています。") lines.push_back(t.y - wy);
  }
  EXPECT_EQ(lines, (std::vector<int>{30, 50, 70}));
  int bullets = 0;
  for (const Text& t : texts) bullets += t.text == "・" ? 1 : 0;
  EXPECT_EQ(bullets, 3);
  EXPECT_EQ(Find(texts, "罠は仕掛けられていません。"), nullptr) << "nobody senses traps";
}

// Every line of a sensed trap's description, in the window's own font; a
// trap no stat disarms shows dashes for its difficulty.
TEST_F(BoxMenus, ASensedTrapsLinesStandInPlace) {
  // Given once for both passes, since the loop resets the menus but does not restore the game
  // state.
  Member(0).AddAbility(kSense);
  struct Line {
    const char* text;
    int x, y;  // in the window's client, the trap's name at y 60
  };
  const Line lines[] = {{"鈍足ガス", 20, 60},         {"の罠が仕掛けられています。", 70, 80},
                        {"・効果", 30, 110},          {"・解除に必要なパラメーター", 30, 170},
                        {"最大SP", 50, 190},          {"・解除難度", 30, 215}};
  for (bool undisarmable : {false, true}) {
    SCOPED_TRACE(undisarmable);
    // The trap table is shared by the whole program, so the original stat is kept. Stat 7 stands
    // for one that no member can bring against the trap.
    const int32_t stat = TrapKindTable[6].TestedStat;
    if (undisarmable) TrapKindTable[6].TestedStat = 7;
    DefineBox(0, 6, 12, 1, {});
    auto* menu = Open<CBoxStartMenu>(MenuType::BoxStartMenu, kBox);
    menu->InfoWindow.FinishOpening();
    const int wx = static_cast<int>(menu->InfoWindow.X) + 16, wy = static_cast<int>(menu->InfoWindow.Y) + 16;
    const auto texts = DrawnTexts(*menu);
    // Put back right after the draw that reads it and before the ASSERTs, which leave the test on
    // failure and would otherwise leave the changed table to later tests.
    TrapKindTable[6].TestedStat = stat;
    for (const Line& line : lines) {
      // With the stat replaced, the trap no longer tests the SP maximum, so its name is not
      // expected.
      if (undisarmable && std::string(line.text) == "最大SP") continue;
      const Text* t = Find(texts, line.text);
      ASSERT_NE(t, nullptr) << line.text;
      EXPECT_EQ(t->x, wx + line.x) << line.text;
      EXPECT_EQ(t->y, wy + line.y) << line.text;
      EXPECT_EQ(t->slot, 0) << line.text;
    }
    const Text* dashes = Find(texts, "---");
    // Stars and dashes exclude each other: a trap that can be disarmed shows stars, the other one
    // dashes in the same place.
    EXPECT_EQ(Find(texts, "★") == nullptr, undisarmable);
    ASSERT_EQ(dashes != nullptr, undisarmable);
    if (undisarmable) {
      EXPECT_EQ(dashes->x, wx + 50);
      EXPECT_EQ(dashes->y, wy + 235);
    }
    ResetMenusForTest();
  }
}

TEST_F(BoxMenus, WithoutLocksTheInfoSaysSoAndTheSensedTrapIsDescribed) {
  // 鈍足ガス tests the SP base; difficulty 12 is grade 4.
  DefineBox(0, 6, 12, 1, {});
  Member(0).AddAbility(kSense);
  auto* menu = Open<CBoxStartMenu>(MenuType::BoxStartMenu, kBox);
  menu->InfoWindow.FinishOpening();
  const int wx = static_cast<int>(menu->InfoWindow.X) + 16, wy = static_cast<int>(menu->InfoWindow.Y) + 16;
  const auto texts = DrawnTexts(*menu);
  ASSERT_NE(Find(texts, "カギは掛かっていません。"), nullptr);
  EXPECT_EQ(Find(texts, "カギは掛かっていません。")->x, wx + 20);
  const Text* name = Find(texts, "鈍足ガス");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->colour, 0xFFFF0000u);
  EXPECT_EQ(name->y, wy + 60);
  EXPECT_EQ(Find(texts, "の罠が仕掛けられています。")->y, wy + 80);
  EXPECT_EQ(Find(texts, "最大SP")->y, wy + 190);
  std::vector<uint32_t> stars;
  for (const Text& t : texts) {
    if (t.text == "★") {
      // The number of stars collected so far is this star's index, so the four stand at 50, 65, 80
      // and 95. Difficulty 12 reaches the SP thresholds 3, 6 and 12, which makes grade 1 + 3 = 4.
      EXPECT_EQ(t.x, wx + 50 + 15 * static_cast<int>(stars.size()));
      EXPECT_EQ(t.y, wy + 235);
      stars.push_back(t.colour);
    }
  }
  // Red rises by 0x10 per star from 0x40, and the grade's number continues the series: 0x40 + 4 x
  // 0x10 = 0x80.
  EXPECT_EQ(stars, (std::vector<uint32_t>{0xFF400000, 0xFF500000, 0xFF600000, 0xFF700000}));
  const Text* grade = Find(texts, "4");
  ASSERT_NE(grade, nullptr);
  EXPECT_EQ(grade->x, wx + 15 * 4 + 55);
  EXPECT_EQ(grade->colour, 0xFF800000u);
}

TEST_F(BoxMenus, ASensedBoxWithoutTrapSaysSo) {
  DefineBox(0, -1, 0, 1, {});
  Member(3).AddAbility(kSense);
  auto* menu = Open<CBoxStartMenu>(MenuType::BoxStartMenu, kBox);
  menu->InfoWindow.FinishOpening();
  const auto texts = DrawnTexts(*menu);
  ASSERT_NE(Find(texts, "罠は仕掛けられていません。"), nullptr);
  EXPECT_EQ(Find(texts, "罠は仕掛けられていません。")->y, static_cast<int>(menu->InfoWindow.Y) + 16 + 60);
}

// ---------------------------------------------------------------------------
// Who opens it

TEST_F(BoxMenus, EachMembersLockStateFollowsAbilitiesAndKeys) {
  // The worst lock decides the state: one lock that can be neither picked nor paid for makes it
  // kKeyMissing, else one needed key makes it kSpendsKeys, else it is kPicksLocks. Three keys for
  // lock 0 therefore do not help with 0b11 when lock 1 has none.
  struct Case {
    const char* name;
    int32_t locks;
    std::vector<int32_t> abilities;  // the first member's
    std::vector<std::pair<int32_t, int32_t>> keys;  // lock, storehouse count
    int32_t state;                  // the first member's
  } cases[] = {
      {"no lock", 0, {}, {}, CBoxSelectMenu::kPicksLocks},
      {"purple picked", 0b1, {kPurpleBlue}, {}, CBoxSelectMenu::kPicksLocks},
      {"blue picked by the same ability", 0b10, {kPurpleBlue}, {}, CBoxSelectMenu::kPicksLocks},
      {"water needs the next ability", 0b100, {kPurpleBlue}, {{2, 1}}, CBoxSelectMenu::kSpendsKeys},
      {"red without its ability or key", 0b1000000, {kWaterGreenYellow}, {}, CBoxSelectMenu::kKeyMissing},
      {"lock 7 always takes a key", 0b10000000, {kPurpleBlue, kWaterGreenYellow, kOrangeRed}, {{7, 1}},
       CBoxSelectMenu::kSpendsKeys},
      {"lock 7 without a key", 0b10000000, {kPurpleBlue, kWaterGreenYellow, kOrangeRed}, {},
       CBoxSelectMenu::kKeyMissing},
      {"one key held, one missing", 0b11, {}, {{0, 3}}, CBoxSelectMenu::kKeyMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t a : c.abilities) Member(0).AddAbility(a);
    for (auto [lock, n] : c.keys) GiveKeys(lock, n);
    DefineBox(c.locks, -1, 0, 1, {});
    auto* menu = Open<CBoxSelectMenu>(MenuType::BoxSelectMenu, kBox);
    EXPECT_EQ(menu->LockState[0], c.state);
    // Abilities and key counts pile up in GameState, so the next row has to start from the
    // snapshot to mean what its name says.
    ResetMenusForTest();
    Restore();
  }
}

TEST_F(BoxMenus, AKeyOnlyAReserveMemberHoldsCannotBeSpent) {
  GameState.PartySlots[4] = 4;
  GameState.Characters[4].AddItem(kFirstKeyItem + 1, 1);
  // Proves first that the key exists and a wider count finds it. Otherwise the zero below could
  // simply come from a key that was not added.
  ASSERT_GT(CountItem(GameState, kFirstKeyItem + 1, false, 2), 0) << "the reserve holds the key";
  DefineBox(0b10, -1, 0, 1, {});
  auto* menu = Open<CBoxSelectMenu>(MenuType::BoxSelectMenu, kBox);
  EXPECT_EQ(menu->KeyCount[1], 0);
  EXPECT_EQ(menu->LockState[0], CBoxSelectMenu::kKeyMissing);
}

TEST_F(BoxMenus, ChoosingAKeyUserSpendsOneKeyPerLockItCannotPick) {
  SoundEffectLog sounds;
  Member(1).AddAbility(kPurpleBlue);
  GiveKeys(0, 2);
  GiveKeys(3, 2);
  // A bag row stands for one key although its Count is 0: one in the bag and two in the storehouse
  // give the 3 expected below.
  GameState.ItemBag[0] = {kFirstKeyItem + 3, 0};
  DefineBox(0b1001, -1, 0, 1, {});
  auto* menu = Open<CBoxSelectMenu>(MenuType::BoxSelectMenu, kBox);
  EXPECT_EQ(menu->KeyCount[3], 3) << "the bag and the storehouse";
  Frame(KeyDown);
  ASSERT_EQ(menu->Cursor, 1);
  sounds.Take();
  Frame(KeyDecide);
  // Only the lock the member cannot pick costs anything. Lock 0 is covered by the ability, so its
  // two keys remain, and lock 3 takes the single bag key before touching the storehouse.
  EXPECT_EQ(GameState.ItemStock[kFirstKeyItem], 2) << "the member picks the purple lock";
  EXPECT_EQ(GameState.ItemBag[0].Item, ItemId::None) << "the green key comes from the bag first";
  EXPECT_EQ(GameState.ItemStock[kFirstKeyItem + 3], 2);
  ASSERT_EQ(OpenMenuCalls().back().type, MenuType::BoxOpenMenu);
  // The opener's slot travels above the box number: 500 + 1 x 65536 = 66036.
  EXPECT_EQ(OpenMenuCalls().back().parameter, kBox + 1 * 65536);
  EXPECT_EQ(OpenMenuCalls().back().parent, menu);
}

TEST_F(BoxMenus, AMemberWithoutTheKeysIsRefused) {
  SoundEffectLog sounds;
  GiveKeys(0, 1);
  DefineBox(0b11, -1, 0, 1, {});
  auto* menu = Open<CBoxSelectMenu>(MenuType::BoxSelectMenu, kBox);
  ASSERT_EQ(menu->LockState[0], CBoxSelectMenu::kKeyMissing);
  sounds.Take();
  // The number of calls is noted beforehand so that the check afterwards shows the refusal opened
  // no menu, whatever was opened earlier.
  const size_t calls = OpenMenuCalls().size();
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4});
  EXPECT_EQ(OpenMenuCalls().size(), calls);
  EXPECT_EQ(GameState.ItemStock[kFirstKeyItem], 1) << "nothing spent";
}

TEST_F(BoxMenus, TheCursorSkipsEmptySlotsAndTheMenuKeyShowsTheStatus) {
  SoundEffectLog sounds;
  GameState.PartySlots[1] = -1;
  GameState.PartySlots[2] = -1;
  DefineBox(0, -1, 0, 1, {});
  auto* menu = OpenChoice(kBox);
  sounds.Take();
  // Slots 1 and 2 are empty, so down goes from 0 straight to 3, and the next press wraps round to
  // 0; up takes the same two stops in reverse.
  struct Step {
    int key;
    int32_t cursor;
  } steps[] = {{KeyDown, 3}, {KeyDown, 0}, {KeyUp, 3}, {KeyUp, 0}};
  for (const Step& s : steps) {
    Frame(s.key);
    EXPECT_EQ(menu->Cursor, s.cursor);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0});
  }
  Frame(KeyDown);
  Frame(KeyMenu);
  EXPECT_EQ(OpenMenuCalls().back().type, MenuType::StatusMenu);
  // The status menu gets the slot under the cursor, which is 3 after the single step down from 0.
  EXPECT_EQ(OpenMenuCalls().back().parameter, 3);
  menu->Child->Close();
  for (int i = 0; i < 30; ++i) Frame();
  Frame(KeyCancel);
  EXPECT_GT(menu->State, 0);
  EXPECT_EQ(MemberPanels[0].TargetX, MemberPanels[0].HomeX) << "the panels go home";
}

TEST_F(BoxMenus, ThePanelsLineUpAndTheLockWindowFitsTheLocks) {
  // The window is hidden when there is neither a lock nor a sensed trap. A trap alone takes 80 and
  // two locks alone 90; with both, the two lock rows of 30 are added to the trap's 80, giving 140.
  struct Case {
    int32_t locks, trap;
    bool sense;
    int32_t height;  // 0: hidden
  } cases[] = {{0, -1, false, 0}, {0, 2, false, 0}, {0, 2, true, 80}, {0b110, -1, false, 90},
               {0b110, 2, true, 140}};
  for (const Case& c : cases) {
    DefineBox(c.locks, c.trap, 5, 1, {});
    // The choice learns of the sensed trap from its parameter alone; no member has the sensing
    // ability in this test.
    auto* menu = Open<CBoxSelectMenu>(MenuType::BoxSelectMenu, kBox + (c.sense ? 0x10000 : 0));
    EXPECT_EQ(menu->LockWindow.Visible, c.height > 0);
    if (c.height > 0) {
      EXPECT_EQ(menu->LockWindow.Height, c.height);
      EXPECT_EQ(menu->LockWindow.Width, 280);
      // The lower edge stays at 420 whatever the height, so a window of 140 starts at 280.
      EXPECT_EQ(menu->LockWindow.Y, 420 - c.height);
      EXPECT_EQ(menu->LockWindow.X, 20);
    }
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(MemberPanels[i].TargetX, 300);
      EXPECT_EQ(MemberPanels[i].TargetY, 50 + 100 * i);
    }
    ResetMenusForTest();
  }
}

TEST_F(BoxMenus, TheChoiceShowsEachMembersStateAndTheCursorMembersLocks) {
  Member(0).AddAbility(kPurpleBlue);
  GiveKeys(4, 2);
  DefineBox(0b10001, -1, 0, 1, {});  // purple and yellow
  Member(3).AddAbility(kWaterGreenYellow);
  GameState.PartySlots[2] = -1;
  auto* menu = OpenChoice(kBox);
  for (int32_t i = 0; i < 4; ++i) {
    // Places the panels where they would slide to, so the texts can be expected at fixed positions
    // without running frames.
    MemberPanels[i].SetPosition(300, 50 + 100 * i);
    MemberPanels[i].FinishOpening();
  }
  menu->LockWindow.FinishOpening();
  const auto texts = DrawnTexts(*menu);
  // Member 0 picks purple and spends a yellow key; member 1 lacks purple;
  // member 3 picks yellow but lacks purple; nothing for the empty slot.
  struct State {
    int y;
    std::string text;
    uint32_t colour;
    // Lets the two vectors of states be compared as a whole, which also catches a missing or an
    // extra entry.
    bool operator==(const State&) const = default;
  };
  std::vector<State> states;
  for (const Text& t : texts) {
    // The state texts are picked out by their column alone, 216 to the right of the panels' X of
    // 300. Their rows are 16 below each panel's top: 50 + 16 = 66, then 166 and 366, with nothing
    // at 266 for the empty slot.
    if (t.x == 300 + 216) states.push_back({t.y, t.text, t.colour});
  }
  const std::vector<State> expected = {
      {66, "カギを消費", 0xFFFF8000}, {166, "カギ開け不可", 0xFFFF0000}, {366, "カギ開け不可", 0xFFFF0000}};
  EXPECT_EQ(states, expected);
  // The lock rows for member 0: purple picked, yellow spent.
  const int wx = 20 + 16, wy = static_cast<int>(menu->LockWindow.Y) + 16;
  const Text* picked = nullptr;
  for (const Text& t : texts) {
    if (t.text == "カギ開け可" && t.x == wx + 120) picked = &t;
  }
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->y, wy + 5);
  EXPECT_EQ(picked->colour, 0xFF0000FFu);
  const Text* spent = Find(texts, "消費");
  ASSERT_NE(spent, nullptr);
  EXPECT_EQ(spent->x, wx + 120);
  EXPECT_EQ(spent->y, wy + 35);
  EXPECT_EQ(spent->colour, 0xFFFF8000u);
  EXPECT_NE(Find(texts, "2"), nullptr) << "the yellow keys held";

  // Setting the cursor directly needs no key or frame, because the window draws its rows for the
  // member the cursor is on at that moment.
  menu->Cursor = 1;
  const auto missing = DrawnTexts(*menu);
  ASSERT_NE(Find(missing, "不足！"), nullptr);
  EXPECT_EQ(Find(missing, "不足！")->colour, 0xFFFF0000u);
  EXPECT_EQ(Find(missing, "不足！")->y, wy + 5);
}

// The lock window whole: a row per lock with its bar, state, key and count,
// the line under them and the trap's stat with the opener's power.
TEST_F(BoxMenus, TheLockWindowDrawsARowPerLockAndThePower) {
  Member(0).AddAbility(kPurpleBlue);
  Member(0).Speed = 42;
  GiveKeys(4, 3);
  DefineBox(0b10001, 0, 10, 1, {});  // purple and yellow; 弓矢 tests speed
  auto* menu = OpenChoice(kBox + 0x10000);
  // Hidden so that the list below needs to hold nothing but the lock window.
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.Visible = false;
  CPlaneWindow* w = &menu->LockWindow;
  w->FinishOpening();
  ASSERT_EQ(w->Height, 140);
  // Discards draws made so far; the comparison must see one Draw of the menu and nothing else.
  TakeDraws();
  menu->Draw();
  // Row positions follow the order of the set locks, not their bit numbers: locks 0 and 4 take the
  // first two rows, 30 apart, with texts at 5 and 35. Their keys are items 313 and 317, again 4
  // apart. The stat follows below the dividing line at 80.
  ExpectDrawn({
      FrameAt(20, 280, 280, 140, 0xFFFFFFFF),
      PartBy([w] { FillWindowRect(w, 10, 16, 1000, 8, 0x4000B0FF); }),
      PartBy([w] { DrawWindowText(w, "カギ開け可", 0, 120, 5, 0xFF0000FF, 0); }),
      PartBy([w] { ItemTable[313]->DrawInList(w, 0, 0, 0, 0xFFFFFFFF); }),
      PartBy([w] { DrawWindowText(w, "×", 0, 40, 5, 0, TextRight); }),
      PartBy([w] { DrawWindowText(w, "0", 0, 10, 5, 0, TextRight); }),
      PartBy([w] { FillWindowRect(w, 10, 46, 1000, 8, 0x4040FF00); }),
      PartBy([w] { DrawWindowText(w, "消費", 0, 120, 35, 0xFFFF8000, 0); }),
      PartBy([w] { ItemTable[317]->DrawInList(w, 0, 30, 0, 0xFFFFFFFF); }),
      PartBy([w] { DrawWindowText(w, "×", 0, 40, 35, 0, TextRight); }),
      PartBy([w] { DrawWindowText(w, "3", 0, 10, 35, 0, TextRight); }),
      PartBy([w] { FillWindowRect(w, 10, 68, 1000, 2, 0xFF808040); }),
      PartBy([w] { DrawWindowText(w, "すばやさ", 0, 20, 80, 0, 0); }),
      PartBy([w] { DrawWindowText(w, "42", 0, 10, 80, 0xFF000000, TextRight); }),
  });
}

TEST_F(BoxMenus, TheDisarmPowerShowsDoubledRedOrClumsyOne) {
  struct Case {
    const char* name;
    std::vector<int32_t> abilities;
    std::string shown;
    uint32_t colour;
  } cases[] = {
      {"plain", {}, "37", 0xFF000000},
      {"disarming doubles", {kDisarm}, "74", 0xFFFF0000},
      {"clumsy", {kClumsy}, "1", 0xFF9000FF},
      {"clumsy wins", {kDisarm, kClumsy}, "1", 0xFF9000FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Member(0).Speed = 37;
    for (int32_t a : c.abilities) Member(0).AddAbility(a);
    DefineBox(0, 0, 20, 1, {});  // 弓矢 tests speed
    auto* menu = Open<CBoxSelectMenu>(MenuType::BoxSelectMenu, kBox + 0x10000);
    menu->LockWindow.FinishOpening();
    const auto texts = DrawnTexts(*menu);
    ASSERT_NE(Find(texts, "すばやさ"), nullptr);
    // Without lock rows the stat stands at 20; the two-lock window has it at 80, lower by two rows
    // of 30.
    EXPECT_EQ(Find(texts, "すばやさ")->y, static_cast<int>(menu->LockWindow.Y) + 16 + 20);
    const Text* power = Find(texts, c.shown);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->colour, c.colour);
    // The window and the function behind the trap roll must agree on the power: speed 37 gives 37,
    // doubled 74, and 1 for a clumsy member.
    EXPECT_EQ(TrapDisarmPower(Member(0), 5), std::stoi(c.shown));
    ResetMenusForTest();
    Restore();
  }
}

// ---------------------------------------------------------------------------
// The opening

// Random(n) gives r from the number 1 + (r + 0.5) / n.
double Draw(int32_t r, int32_t n) { return 1.0 + (r + 0.5) / n; }

// Adds the opening scene. The three globals reset here are set by sprung traps and are not part of
// GameState, so Restore does not undo them and the loops that spring traps reset them by hand.
class BoxOpening : public BoxMenus {
 protected:
  void SetUp() override {
    BoxMenus::SetUp();
    MoveLockCountdown = 0;
    ReverseControls = false;
    SceneChangeFade = {};
  }
  void TearDown() override {
    MoveLockCountdown = 0;
    ReverseControls = false;
    SceneChangeFade = {};
    BoxMenus::TearDown();
  }
  // Opened by the member of a slot; the trap roll scripted.
  static CBoxOpenMenu* OpenBy(int32_t slot, std::vector<double> draws = {}) {
    // The numbers must be in place before the menu opens, because the trap is rolled while
    // opening: the tests read TrapTriggered without running a frame.
    ScriptRandom(std::move(draws));
    return Open<CBoxOpenMenu>(MenuType::BoxOpenMenu, kBox + slot * 65536);
  }
  static void RunUntilDone(CBoxOpenMenu& menu) {
    // The limit keeps a scene that never finishes from hanging the test. Reaching it is not
    // reported here, so callers that depend on the end check Done or values that go with it.
    for (int i = 0; i < 250 && !menu.Done; ++i) Frame();
  }
};

TEST_F(BoxOpening, TheGradeCountsTheThresholdsOfTheTestedStat) {
  // The grade is 1 plus the number of thresholds reached, up to 10. For the two defences the
  // difficulty counts double: 5 becomes 10 and reaches the first threshold (grade 2), 4 becomes 8
  // and does not, and 100 becomes 200, which reaches seven (grade 8).
  struct Case {
    int32_t kind, difficulty, grade;
  } cases[] = {
      {10, 49, 1},  {10, 50, 2},   {10, 6400, 10}, {10, 99999, 10},  // max LP
      {0, 19, 1},   {0, 20, 2},    {0, 200, 10},                     // speed
      {2, 2, 1},    {2, 3, 2},     {2, 130, 10},                     // max SP
      {9, 9, 1},    {9, 10, 2},    {9, 500, 10},                     // attack
      {4, 40, 4},                                                    // magic attack
      {8, 4, 1},    {8, 5, 2},     {8, 100, 8},                      // defence, doubled
      {5, 20, 4},   {5, 250, 10},                                    // magic defence, doubled
  };
  for (const Case& c : cases) {
    DefineBox(0, c.kind, c.difficulty, 1, {});
    EXPECT_EQ(GetTrapDisarmGrade(GetTreasureBox(kBox)), c.grade) << c.kind << " " << c.difficulty;
  }
  // Every threshold: reached at its value, not one below.
  struct List {
    int32_t kind, factor;
    std::vector<int32_t> thresholds;
  } lists[] = {
      {10, 1, {50, 100, 200, 400, 800, 1600, 3200, 4800, 6400}},
      {0, 1, {20, 30, 40, 60, 80, 100, 120, 150, 200}},
      {6, 1, {3, 6, 12, 20, 30, 50, 80, 100, 130}},
      {9, 1, {10, 20, 40, 60, 100, 150, 200, 300, 500}},
      {4, 1, {10, 20, 40, 60, 100, 150, 200, 300, 500}},
      {8, 2, {10, 20, 40, 60, 100, 150, 200, 300, 500}},
  };
  for (const List& l : lists) {
    for (int32_t i = 0; i < 9; ++i) {
      // Turns the threshold back into a difficulty. The doubled list holds even numbers only, so
      // the division is exact: 150 / 2 = 75 reaches 150, while 74 gives 148 and stays a grade
      // lower.
      const int32_t a = l.thresholds[i] / l.factor;
      DefineBox(0, l.kind, a, 1, {});
      EXPECT_EQ(GetTrapDisarmGrade(GetTreasureBox(kBox)), i + 2) << l.kind << " at " << a;
      DefineBox(0, l.kind, a - 1, 1, {});
      EXPECT_EQ(GetTrapDisarmGrade(GetTreasureBox(kBox)), i + 1) << l.kind << " below " << a;
    }
  }
  // Borrows a row of the shared trap table. Difficulty 1 would be grade 1 for an ordinary stat, so
  // the 10 below comes from the stat alone; EXPECT does not leave the test, so the row is put back
  // even after a failure.
  const TrapKindData saved = TrapKindTable[12];
  TrapKindTable[12] = {"封印", "", 7, 1};
  DefineBox(0, 12, 1, 1, {});
  EXPECT_EQ(GetTrapDisarmGrade(GetTreasureBox(kBox)), 10) << "nobody can disarm it";
  TrapKindTable[12] = saved;
}

TEST_F(BoxOpening, TheRollAgainstTheOpenersPower) {
  // 弓矢 tests speed; difficulty 50.
  struct Case {
    const char* name;
    int32_t speed;
    std::vector<int32_t> abilities;
    int32_t roll;
    bool triggered;
  } cases[] = {
      {"twice the difficulty always disarms", 100, {}, 49, false},
      {"the difficulty itself never does", 50, {}, 0, true},
      {"just above", 51, {}, 0, false},
      {"just above, a high roll", 51, {}, 1, true},
      {"disarming doubles", 50, {kDisarm}, 49, false},
      {"clumsy has power 1", 999, {kClumsy}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefineBox(0, 0, 50, 1, {});
    Member(1).Speed = c.speed;
    for (int32_t a : c.abilities) Member(1).AddAbility(a);
    // The roll is out of the difficulty. Roll 1 of 50 is scripted as 1.03, the middle of its
    // interval, so rounding cannot push it to a neighbouring result.
    auto* menu = OpenBy(1, {Draw(c.roll, 50)});
    EXPECT_EQ(menu->TrapTriggered, c.triggered);
    ResetMenusForTest();
    Restore();
  }
}

TEST_F(BoxOpening, TheBoxIsOpenedAndEmptiedAtOnce) {
  DefineBox(0, -1, 0, 1, {257, 3, 300});
  // An occupied row in the middle shows that the three found items go into the free rows 0, 2 and
  // 3 in their order in the box. No frame has run yet when this is checked.
  GameState.ItemBag[1] = {5, 0};
  auto* menu = OpenBy(0);
  EXPECT_EQ(GameState.Box[kBox], 1);
  EXPECT_EQ(GameState.ItemBag[0].Item, 257);
  EXPECT_EQ(GameState.ItemBag[1].Item, 5) << "kept";
  EXPECT_EQ(GameState.ItemBag[2].Item, 3);
  EXPECT_EQ(GameState.ItemBag[3].Item, 300);
  EXPECT_FALSE(menu->TrapTriggered);
  EXPECT_EQ(menu->Window.Width, 400);
  EXPECT_EQ(menu->Window.X, 120);
  EXPECT_EQ(menu->Window.Y, 160);
}

TEST_F(BoxOpening, EachSprungTrapStrikes) {
  // The preparation sets Damage to MaxLP minus the wanted LP, so the numbers hold whatever the
  // member's maximum is. Losses are cut to whole numbers: half of 10 takes 5, half of 1 takes 0,
  // and 7 M become 3.
  struct Case {
    const char* name;
    int32_t kind;
    std::function<void()> before;
    std::function<void(CBoxOpenMenu&)> check;  // once the scene is over
  } cases[] = {
      {"strong arrow on 10 LP left takes 5", 1,
       [] { Member(0).Damage = Member(0).MaxLP - 10; },
       [](CBoxOpenMenu&) { EXPECT_EQ(Member(0).CurrentLP(), 5); }},
      {"strong arrow on 1 LP left takes nothing", 1,
       [] { Member(0).Damage = Member(0).MaxLP - 1; },
       [](CBoxOpenMenu&) { EXPECT_EQ(Member(0).CurrentLP(), 1); }},
      {"the arrow, foreseen, takes half of 10%", 0,
       [] {
         // With 100 LP left, 10% would be 10; the ability halves that to 5, leaving 95.
         Member(0).Damage = Member(0).MaxLP - 100;
         Member(0).AddAbility(286);
       },
       [](CBoxOpenMenu&) { EXPECT_EQ(Member(0).CurrentLP(), 95); }},
      {"the strong bomb takes 30% from every active member", 3,
       [] {
         // Brings a fifth member into the reserve with the same 100 LP, so that being spared shows
         // up as a difference from the others.
         GameState.PartySlots[4] = 4;
         for (int32_t slot = 0; slot < 5; ++slot) Member(slot).Damage = Member(slot).MaxLP - 100;
       },
       [](CBoxOpenMenu&) {
         for (int32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(Member(slot).CurrentLP(), 70) << slot;
         EXPECT_EQ(Member(4).CurrentLP(), 100) << "the reserve stays home";
       }},
      {"the money beetle halves 7 M to 3 M", 9, [] { GameState.Money = 7; },
       [](CBoxOpenMenu&) { EXPECT_EQ(GameState.Money, 3); }},
      {"the shock drains a quarter of each pool", 10,
       [] {
         // The shock takes a quarter of what is left in a pool, not of its maximum. With 40, 30,
         // 20 and 10 left it takes 10, 7, 5 and 2, so the used points go from 0, 10, 20 and 30 to
         // 10, 17, 25 and 32.
         for (int32_t k = 0; k < 4; ++k) {
           Member(0).SPMax[k] = 40;
           Member(0).SPUsed[k] = k * 10;
         }
       },
       [](CBoxOpenMenu&) {
         EXPECT_EQ(Member(0).SPUsed[0], 10);
         EXPECT_EQ(Member(0).SPUsed[1], 17);
         EXPECT_EQ(Member(0).SPUsed[2], 25);
         EXPECT_EQ(Member(0).SPUsed[3], 32);
       }},
      {"high voltage drains half", 11,
       [] {
         Member(0).SPMax[0] = 40;
         Member(0).SPUsed[0] = 0;
       },
       [](CBoxOpenMenu&) { EXPECT_EQ(Member(0).SPUsed[0], 20); }},
      {"the jaws hold the party for 6 seconds", 8, [] {},
       [](CBoxOpenMenu&) { EXPECT_EQ(MoveLockCountdown, 360); }},
      {"the confusion gas reverses the keys", 7, [] {},
       [](CBoxOpenMenu&) { EXPECT_TRUE(ReverseControls); }},
      {"the person teleporter sends the party home", 5, [] {},
       [](CBoxOpenMenu&) {
         EXPECT_TRUE(SceneChangeFade.Active);
         EXPECT_EQ(SceneChangeFade.Destination.Map, -1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefineBox(0, c.kind, 100, 1, {});
    Member(0).AddAbility(kClumsy);  // power 1: every trap springs
    c.before();
    auto* menu = OpenBy(0, {Draw(0, 100)});
    ASSERT_TRUE(menu->TrapTriggered);
    RunUntilDone(*menu);
    ASSERT_TRUE(menu->Done);
    c.check(*menu);
    EXPECT_EQ(menu->Exp, 0) << "no experience from a sprung trap";
    ResetMenusForTest();
    Restore();
    // A trap from one row must not pass the check of a later one: these effects would otherwise
    // still be set when the next scene starts.
    MoveLockCountdown = 0;
    ReverseControls = false;
    SceneChangeFade = {};
  }
}

TEST_F(BoxOpening, TheBoxTeleporterCarriesTheWholeBagToTheMarket) {
  DefineBox(0, 4, 100, 1, {10, 11});
  GameState.ItemBag[5] = {12, 0};
  AppendTraceMenu("beneath");  // what decide must close as well
  Member(0).AddAbility(kClumsy);
  auto* menu = OpenBy(0, {Draw(0, 100)});
  // Checked before a frame runs: the found items 10 and 11 and the earlier item 12 have already
  // left the bag for the market when the menu has opened.
  for (const ItemBagEntry& entry : GameState.ItemBag) EXPECT_EQ(entry.Item, ItemId::None);
  EXPECT_EQ(GameState.MarketStock[10], 1);
  EXPECT_EQ(GameState.MarketStock[11], 1);
  EXPECT_EQ(GameState.MarketStock[12], 1);
  RunUntilDone(*menu);
  Frame(KeyDecide);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(MenuRoot->Child, nullptr) << "every menu closed";
  // There is nothing left to hand over, so decide closes the whole chain and the found-items menu
  // must not appear in the log.
  for (const OpenMenuCall& call : OpenMenuCalls()) EXPECT_NE(call.type, MenuType::OverItemMenu);
}

TEST_F(BoxOpening, TheSceneSoundsInItsFrames) {
  struct Case {
    const char* name;
    int32_t kind;
    bool sprung;
    std::vector<std::pair<int32_t, int32_t>> sounds;  // frame, effect
  } cases[] = {
      {"no trap", -1, false, {{90, 9}, {111, 6}}},
      {"disarmed", 0, false, {{90, 9}, {111, 6}}},
      {"arrows", 0, true, {{90, 9}, {120, 16}, {141, 10}}},
      {"bomb", 2, true, {{90, 9}, {120, 36}, {141, 10}}},
      {"teleporter", 4, true, {{90, 9}, {120, 23}, {141, 10}}},
      {"gas", 6, true, {{90, 9}, {120, 26}, {171, 10}}},
      {"jaws", 8, true, {{90, 9}, {110, 16}, {131, 10}}},
      {"beetle", 9, true, {{90, 9}, {106, 15}, {141, 10}}},
      {"shock", 10, true,
       {{90, 9}, {122, 30}, {124, 30}, {126, 30}, {128, 30}, {130, 30}, {132, 30}, {134, 30},
        {136, 30}, {138, 30}, {140, 30}, {141, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefineBox(0, c.kind, 10, 1, {});
    // Speed 999 against difficulty 10 disarms for certain, and clumsiness overrides it with power
    // 1. The sprung flag alone therefore decides how a row ends.
    Member(0).Speed = 999;
    if (c.sprung) Member(0).AddAbility(kClumsy);
    SoundEffectLog sounds;
    // The first number is the trap roll out of 10, the second the experience roll out of 200. A
    // box without a trap makes no trap roll, so there the first number goes to the experience.
    auto* menu = OpenBy(0, {Draw(0, 10), Draw(0, 200)});
    sounds.Take();
    std::vector<std::pair<int32_t, int32_t>> heard;
    // Runs a fixed 200 frames instead of stopping at Done, so that a stray sound after the scene's
    // end would be noticed too.
    for (int i = 0; i < 200; ++i) {
      Frame();
      // The menu's frame is read after the update, so an effect is noted under the frame that
      // played it.
      for (int32_t se : sounds.Take()) heard.push_back({menu->Frame, se});
    }
    EXPECT_EQ(heard, c.sounds);
    ResetMenusForTest();
    Restore();
    SceneChangeFade = {};
    MoveLockCountdown = 0;
    ReverseControls = false;
  }
}

TEST_F(BoxOpening, TheOpenerWalksToTheBoxAndOpensIt) {
  DefineBox(0, -1, 0, 1, {});
  auto* menu = OpenBy(0);
  struct Step {
    // After frame 30 the opener moves 10 pixels a frame: (34 - 30) x 10 = 40 and (49 - 30) x 10 =
    // 190, where the walk ends. The rows must stay in rising frame order because the loop only
    // runs forward.
    int32_t frame, actor_x, pose;
  } steps[] = {{30, 0, 0}, {31, 10, 3}, {32, 20, 2}, {34, 40, 3}, {49, 190, 2}, {50, 190, 2},
               {51, 190, 6}, {89, 190, 6}, {90, 190, 6}};
  for (const Step& s : steps) {
    while (menu->Frame < s.frame) Frame();
    EXPECT_EQ(menu->ActorX, s.actor_x) << s.frame;
    EXPECT_EQ(menu->ActorPose, s.pose) << s.frame;
  }
}

// Where the trap's scene leaves the sprites once it has struck.
TEST_F(BoxOpening, EachTrapsSceneMovesItsSprites) {
  struct Case {
    const char* name;
    int32_t kind;
    // The position of the second trap coordinate is compared for the beetle alone; the 0 in the
    // other rows is just a filler. The beetle's steps grow by one over 34 frames, (1 + 34) x 34 /
    // 2 = 595, so it ends at 260 - 50 - 595 = -385.
    int32_t actor_x, actor_y, box_y, trap_a, trap_b;
  } cases[] = {
      // 20 shakes from 121 to 140 (odd +4, even -4) leave the opener at 190.
      {"arrows fly 20 x 64 from 260", 0, 190, 90, 80, 260 - 20 * 64, 0},
      {"the box flies off 20 x 30", 4, 190, 90, 80 - 20 * 30, 0, 0},
      {"the opener flies off", 5, 190, 90 - 20 * 30, 80, 0, 0},
      // Jaws: shakes 111-130, the jaws close in 3 x 16 until frame 114.
      {"the jaws", 8, 190, 90, 80, 260 - 3 * 16, 0},
      // The beetle falls to 160 and walks left 1 + (F - 106) a frame after 106.
      {"the beetle", 9, 190, 90, 80, 260 - 50 - (1 + 34) * 34 / 2, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefineBox(0, c.kind, 10, 1, {});
    Member(0).AddAbility(kClumsy);
    auto* menu = OpenBy(0, {Draw(0, 10)});
    RunUntilDone(*menu);
    EXPECT_EQ(menu->ActorX, c.actor_x);
    EXPECT_EQ(menu->ActorY, c.actor_y);
    EXPECT_EQ(menu->BoxY, c.box_y);
    EXPECT_EQ(menu->TrapA, c.trap_a);
    if (c.kind == 9) {
      EXPECT_EQ(menu->TrapB, c.trap_b);
    }
    ResetMenusForTest();
    Restore();
    SceneChangeFade = {};
    MoveLockCountdown = 0;
  }
}

TEST_F(BoxOpening, TheExperienceIsTheFlatRewardPlusAHundred) {
  // The box level equals the opener's: the flat reward is the base itself.
  DefineBox(0, -1, 0, Member(0).Level, {});
  // The member may already hold experience, so the gain is measured as a difference, with a small
  // tolerance for the rounding of the addition.
  const double before = Member(0).Exp;
  auto* menu = OpenBy(0, {Draw(100, 200)});  // base (100 + 900) * 150 / 1000 = 150
  RunUntilDone(*menu);
  EXPECT_EQ(menu->Frame, 111);
  // The base of 150 plus the flat 100 gives 250, with a tiny fraction on top that is compared here
  // but cut off when the number is shown.
  EXPECT_DOUBLE_EQ(menu->Exp, 250.00001);
  EXPECT_NEAR(Member(0).Exp - before, 250.00001, 1e-9);
  EXPECT_EQ(menu->LevelUpTimer, 0);

  // Decide hands the items over to the found-items menu.
  Frame(KeyDecide);
  EXPECT_EQ(OpenMenuCalls().back().type, MenuType::OverItemMenu);
  EXPECT_EQ(OpenMenuCalls().back().parent, menu);
}

TEST_F(BoxOpening, ALevelUpShowsItsMark) {
  SoundEffectLog sounds;
  // A box 30 levels above the opener, on top of the 999 experience set next, yields enough for a
  // level-up even with the lowest roll.
  DefineBox(0, -1, 0, Member(0).Level + 30, {});
  Member(0).Exp = 999;
  auto* menu = OpenBy(0, {Draw(0, 200)});
  RunUntilDone(*menu);
  EXPECT_EQ(sounds.Take().back(), 21);
  EXPECT_EQ(menu->LevelUpTimer, 1);
  Frame();
  Frame();
  EXPECT_EQ(menu->LevelUpTimer, 3) << "counts while shown";
}

TEST_F(BoxOpening, TheResultSaysWhatHappened) {
  struct Case {
    const char* name;
    int32_t kind;
    bool sprung;
    std::vector<std::pair<std::string, uint32_t>> lines;  // in drawing order
    // The experience label moves down as lines are added above it: 50 under a single line, 70 once
    // the trap's name follows, 100 when the loss of the items is reported as well.
    int32_t exp_line;
  } cases[] = {
      {"no trap", -1, false, {{"宝箱を開けました！", 0xFF0000FF}}, 50},
      {"disarmed", 0, false, {{"トラップ解除に成功しました！", 0xFF0000FF}}, 50},
      {"sprung", 0, true, {{"トラップ発動！", 0xFFFF0000}, {"弓矢", 0}}, 70},
      {"sprung, items lost", 4, true,
       {{"トラップ発動！", 0xFFFF0000},
        {"テレポーター（宝）", 0},
        {"アイテムを手に入れることは出来ませんでした。", 0xFFFF0000}},
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefineBox(0, c.kind, 10, 1, {});
    Member(0).Speed = 999;
    if (c.sprung) Member(0).AddAbility(kClumsy);
    auto* menu = OpenBy(0, {Draw(0, 10), Draw(0, 200)});
    RunUntilDone(*menu);
    menu->Window.FinishOpening();
    const auto texts = DrawnTexts(*menu);
    const int wx = 120 + 16, wy = 160 + 16;
    for (const auto& [text, colour] : c.lines) {
      const Text* t = Find(texts, text);
      ASSERT_NE(t, nullptr) << text;
      if (colour != 0) {
        EXPECT_EQ(t->colour, colour) << text;
      }
    }
    const Text* label = Find(texts, "獲得経験値");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x, wx + 40);
    EXPECT_EQ(label->y, wy + c.exp_line);
    EXPECT_EQ(label->colour, 0xFF008000u);
    // The expected text comes from the menu's own value, cut to a whole number, so the table needs
    // no rewards. The disarmed and trapless rows use different scripted numbers for theirs.
    const std::string exp = std::to_string(static_cast<int32_t>(menu->Exp));
    const Text* value = Find(texts, exp);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->x, wx + 120);
    EXPECT_EQ(value->y, wy + c.exp_line + 16);
    EXPECT_EQ(value->colour, 0xFF000000u);
    if (c.sprung) {
      EXPECT_EQ(exp, "0");
    }
    ResetMenusForTest();
    Restore();
  }
}

// The scene's sprites, each from its own picture, at chosen frames.
class BoxOpeningDrawing : public BoxOpening {
 protected:
  void SetUp() override {
    BoxOpening::SetUp();
    std::filesystem::create_directories("data/mapobject");
    std::filesystem::create_directories("data/battlecharacter");
    for (const char* name : {"data\\mapobject\\mapobject100", "data\\battlecharacter\\battlecharacter000",
                             "data\\mapobject\\trap00", "data\\mapobject\\trap01",
                             "data\\mapobject\\trap02", "data\\mapobject\\trap03", "data\\mapobject\\trap06"}) {
      ASSERT_TRUE(datagen::WriteBmpFile(
          name, datagen::EncodeBmp24(datagen::PlaceholderPicture(128, 192, 0xFFE0C0A0, 0xFFA08060))));
    }
    // Power 1 against the difficulty of 10 used by PlayTo springs whichever trap kind a test asks
    // for.
    Member(0).AddAbility(kClumsy);
  }
  // Plays the scene up to a frame and completes the window's opening, so the frame is drawn at
  // full size. The box and opener pictures are checked because a draw comparison means little
  // without them; the trap's is left out since kind -1 has none.
  CBoxOpenMenu* PlayTo(int32_t kind, int32_t frame) {
    DefineBox(0, kind, 10, 1, {});
    CBoxOpenMenu* menu = OpenBy(0, {Draw(0, 10)});
    while (menu->Frame < frame) Frame();
    menu->Window.FinishOpening();
    EXPECT_NE(menu->BoxTexture.GetTexture(), host::kNoTexture);
    EXPECT_NE(menu->ActorTexture.GetTexture(), host::kNoTexture);
    return menu;
  }
  // Client (x, y) of the scene's window on the screen.
  static int X(int x) { return 120 + 16 + x; }
  static int Y(int y) { return 160 + 16 + y; }
};

TEST_F(BoxOpeningDrawing, TheArrowFliesFromTheDrawnBow) {
  CBoxOpenMenu* m = PlayTo(0, 125);
  // Frame 125: the arrow has flown 5 x 64 from 260; the opener, hit, shook
  // +4 -4 +4 -4 +4 from 190.
  TakeDraws();
  m->Draw();
  // The launcher stays at 260 while the arrow is at 260 - 5 x 64 = -60, to the left of the
  // window's client area. The opener stands at 190 + 4 = 194 after an odd number of shakes.
  ExpectDrawn({FrameAt(120, 160, 400, 220, 0xFFFFFFFF),
               SpriteAt(0, 64, 64, 64, X(240), Y(80), 128, 128, 0xFFFFFFFF, 0, &m->BoxTexture),
               SpriteAt(0, 128, 64, 64, X(194), Y(90), 128, 128, 0xFFFFFFFF, 2, &m->ActorTexture),
               SpriteAt(32, 0, 32, 16, X(260), Y(140), 64, 32, 0xFFFFFFFF, 0, &m->TrapTexture),
               SpriteAt(0, 16, 32, 16, X(-60), Y(140), 64, 32, 0xFFFFFFFF, 0, &m->TrapTexture)});
}

TEST_F(BoxOpeningDrawing, TheStrongArrowIsTheSecondArrow) {
  // Frame 119 is just before the trap strikes: arrow and launcher still share the position 260 and
  // the opener has not begun to shake, so only the choice of picture cells differs from the plain
  // arrow.
  CBoxOpenMenu* m = PlayTo(1, 119);
  TakeDraws();
  m->Draw();
  ExpectDrawn({FrameAt(120, 160, 400, 220, 0xFFFFFFFF),
               SpriteAt(0, 64, 64, 64, X(240), Y(80), 128, 128, 0xFFFFFFFF, 0, &m->BoxTexture),
               SpriteAt(128, 64, 64, 64, X(190), Y(90), 128, 128, 0xFFFFFFFF, 2, &m->ActorTexture),
               SpriteAt(0, 0, 32, 16, X(260), Y(140), 64, 32, 0xFFFFFFFF, 0, &m->TrapTexture),
               SpriteAt(32, 16, 32, 16, X(260), Y(140), 64, 32, 0xFFFFFFFF, 0, &m->TrapTexture)});
}

TEST_F(BoxOpeningDrawing, TheJawsSnapShutAfterFrame110) {
  // Two of the three closing steps are done at this frame: 260 - 2 x 16 = 228, where the finished
  // jaws would stand at 212.
  CBoxOpenMenu* m = PlayTo(8, 112);
  // Closed in twice 16 from 260; the opener shook +4 -4 from 190.
  TakeDraws();
  m->Draw();
  ExpectDrawn({FrameAt(120, 160, 400, 220, 0xFFFFFFFF),
               SpriteAt(0, 64, 64, 64, X(240), Y(80), 128, 128, 0xFFFFFFFF, 0, &m->BoxTexture),
               SpriteAt(0, 128, 64, 64, X(190), Y(90), 128, 128, 0xFFFFFFFF, 2, &m->ActorTexture),
               SpriteAt(32, 0, 32, 32, X(228), Y(110), 64, 64, 0xFFFFFFFF, 0, &m->TrapTexture)});
}

TEST_F(BoxOpeningDrawing, TheBeetleGrowsAPartnerAfterFrame106) {
  CBoxOpenMenu* m = PlayTo(9, 107);
  // Read from the menu because the path is tested elsewhere; what counts here is that the partner
  // uses the next picture cell and stands 8 pixels further left at the same height.
  const int x = m->TrapA, y = m->TrapB;
  TakeDraws();
  m->Draw();
  ExpectDrawn({FrameAt(120, 160, 400, 220, 0xFFFFFFFF),
               SpriteAt(0, 64, 64, 64, X(240), Y(80), 128, 128, 0xFFFFFFFF, 0, &m->BoxTexture),
               SpriteAt(128, 64, 64, 64, X(190), Y(90), 128, 128, 0xFFFFFFFF, 2, &m->ActorTexture),
               SpriteAt(0, 0, 16, 16, X(x), Y(y), 32, 32, 0xFFFFFFFF, 0, &m->TrapTexture),
               SpriteAt(16, 0, 16, 16, X(x - 8), Y(y), 32, 32, 0xFFFFFFFF, 0, &m->TrapTexture)});
}

TEST_F(BoxOpeningDrawing, TheShockFlashesTheOpenerWhiteEveryThirdFrame) {
  CBoxOpenMenu* m = PlayTo(10, 126);
  TextureHandle* actor = &m->ActorTexture;
  // The opener shakes during the shock, so its position is read from the menu for both frames. The
  // flash must cover the opener exactly: same place, size and picture cell, in flat white.
  const int ax = X(m->ActorX);
  TakeDraws();
  m->Draw();
  ExpectDrawn({FrameAt(120, 160, 400, 220, 0xFFFFFFFF),
               SpriteAt(0, 64, 64, 64, X(240), Y(80), 128, 128, 0xFFFFFFFF, 0, &m->BoxTexture),
               SpriteAt(0, 128, 64, 64, ax, Y(90), 128, 128, 0xFFFFFFFF, 2, actor),
               PartBy([actor, ax] {
                 SetBlendMode(BlendFlat);
                 DrawTextureStretched(2, 0, 128, 64, 64, ax, Y(90), 128, 128, 0xFFFFFFFF, 0xFFFFFFFF,
                                      0xFFFFFFFF, 0xFFFFFFFF, *actor);
                 SetBlendMode(BlendNormal);
               })});
  // 126 is a multiple of 3 and 127 is not, so one more frame must drop the overlay and leave the
  // plain opener.
  Frame();  // 127: no flash
  const int bx = X(m->ActorX);
  TakeDraws();
  m->Draw();
  ExpectDrawn({FrameAt(120, 160, 400, 220, 0xFFFFFFFF),
               SpriteAt(0, 64, 64, 64, X(240), Y(80), 128, 128, 0xFFFFFFFF, 0, &m->BoxTexture),
               SpriteAt(0, 128, 64, 64, bx, Y(90), 128, 128, 0xFFFFFFFF, 2, actor)});
}

TEST_F(BoxOpeningDrawing, ALevelUpMarkBouncesOverTheWindow) {
  // The mark comes from the system sheet, which the fixture does not load. The handle is global,
  // so the test releases it at the end.
  ASSERT_TRUE(datagen::WriteBmpFile("data\\mapobject\\sheet",
                                    datagen::EncodeBmp24(datagen::PlaceholderPicture(128, 192, 0xFF102030, 0xFF405060))));
  LoadTextureAsync(SystemSheet, "data\\mapobject\\sheet", 0xFF008080);
  ASSERT_NE(SystemSheet.GetTexture(), host::kNoTexture);
  DefineBox(0, -1, 0, Member(0).Level + 30, {});
  Member(0).Exp = 999;
  CBoxOpenMenu* m = OpenBy(0, {Draw(0, 200)});
  RunUntilDone(*m);
  ASSERT_EQ(m->LevelUpTimer, 1);
  Frame();
  Frame();
  // Done by hand because this test reaches its frame without PlayTo, which otherwise completes the
  // opening.
  m->Window.FinishOpening();
  // Timer 3: 150 - trunc(sin(0.94...) x 32) = 125.
  TakeDraws();
  m->Draw();
  const auto drawn = TakeDraws();
  ASSERT_FALSE(drawn.empty());
  const auto expected = Replay({SpriteAt(0, 112, 64, 32, X(180), Y(125), 64, 32, 0xFFFFFFFF, 0, &SystemSheet)});
  ASSERT_EQ(expected.size(), 1u);
  // Only the last draw is compared, by its state and the exact bytes of its vertices; this fixes
  // both the mark's place and that nothing is drawn over it.
  EXPECT_EQ(drawn.back().state, expected[0].state);
  EXPECT_EQ(std::memcmp(drawn.back().v, expected[0].v, sizeof expected[0].v), 0) << "the mark, drawn last";
  SystemSheet.Release();
}

TEST_F(BoxOpeningDrawing, TheBoxStaysClosedUntilFrame90) {
  // The last frame with the closed picture, the cell at the top of the sheet; one frame later the
  // box uses the cell 64 below it.
  CBoxOpenMenu* m = PlayTo(-1, 89);
  TakeDraws();
  m->Draw();
  ExpectDrawn({FrameAt(120, 160, 400, 220, 0xFFFFFFFF),
               SpriteAt(0, 0, 64, 64, X(240), Y(80), 128, 128, 0xFFFFFFFF, 0, &m->BoxTexture),
               SpriteAt(128, 64, 64, 64, X(190), Y(90), 128, 128, 0xFFFFFFFF, 2, &m->ActorTexture)});
}

TEST_F(BoxOpeningDrawing, TheBoxShowsItsOpenPictureFromFrame90) {
  CBoxOpenMenu* m = PlayTo(-1, 90);
  TakeDraws();
  m->Draw();
  const auto drawn = TakeDraws();
  ASSERT_GE(drawn.size(), 2u);
  const auto expected = Replay({SpriteAt(0, 64, 64, 64, X(240), Y(80), 128, 128, 0xFFFFFFFF, 0, &m->BoxTexture)});
  ASSERT_EQ(expected.size(), 1u);
  // Counted from the end because the window may take more than one draw. Without a trap nothing
  // follows the opener, so the box is second to last.
  const auto& box = drawn[drawn.size() - 2];  // the window, the box, then the opener
  EXPECT_EQ(box.state, expected[0].state);
  EXPECT_EQ(std::memcmp(box.v, expected[0].v, sizeof expected[0].v), 0) << "the open box";
}

TEST_F(BoxOpeningDrawing, ASprungTrapShowsFromFrame90) {
  CBoxOpenMenu* m = PlayTo(0, 89);
  ASSERT_TRUE(m->TrapTriggered);
  TakeDraws();
  m->Draw();
  // Taking the draws also empties the record, so the count after frame 90 starts from nothing and
  // differs by just the two trap sprites.
  const size_t before = TakeDraws().size();
  Frame();
  ASSERT_EQ(m->Frame, 90);
  m->Draw();
  EXPECT_EQ(TakeDraws().size(), before + 2) << "the arrow and its launcher";
}

TEST_F(BoxOpeningDrawing, TheStrongBombGrowsAndFades) {
  // Four frames into the blast. The picture is centred on the box: 240 + 64 = 304 and 80 + 64 =
  // 144, less the half-size of 160, give the corner (144, -16), and alpha 191 is 0xBF.
  CBoxOpenMenu* m = PlayTo(3, 124);
  // Half-size 640 x 4 / 16 = 160; alpha 12 x 255 / 16 = 191.
  TakeDraws();
  m->Draw();
  ExpectDrawn({FrameAt(120, 160, 400, 220, 0xFFFFFFFF),
               SpriteAt(0, 64, 64, 64, X(240), Y(80), 128, 128, 0xFFFFFFFF, 0, &m->BoxTexture),
               SpriteAt(0, 128, 64, 64, X(190), Y(90), 128, 128, 0xFFFFFFFF, 2, &m->ActorTexture),
               SpriteAt(0, 0, 128, 128, X(144), Y(-16), 320, 320, 0xBFFFFFFF, 0, &m->TrapTexture)});
}

TEST_F(BoxOpeningDrawing, TheConfusionGasIsAnAdditivePurpleCloud) {
  // The cloud shares the box's centre (304, 144), so a half-size of 100 puts its corner at (204,
  // 44). Alpha 216 is 0xD8, and the blend mode returns to normal after the cloud.
  CBoxOpenMenu* m = PlayTo(7, 130);
  // Half-size 10 x 130 - 1200 = 100; alpha (54 mod 64) x 4 = 216.
  TakeDraws();
  m->Draw();
  TextureHandle* trap = &m->TrapTexture;
  ExpectDrawn({FrameAt(120, 160, 400, 220, 0xFFFFFFFF),
               SpriteAt(0, 64, 64, 64, X(240), Y(80), 128, 128, 0xFFFFFFFF, 0, &m->BoxTexture),
               SpriteAt(128, 64, 64, 64, X(190), Y(90), 128, 128, 0xFFFFFFFF, 2, &m->ActorTexture),
               PartBy([trap] {
                 SetBlendMode(BlendAdditive);
                 DrawTextureStretched(0, 0, 0, 64, 64, X(204), Y(44), 200, 200, 0xD8800080, 0xD8800080,
                                      0xD8800080, 0xD8800080, *trap);
                 SetBlendMode(BlendNormal);
               })});
}

}  // namespace
