/*
 * Opens CDInfoMenu on a chapter number and checks what it counts, lists, draws and does on a key.
 * The menu reads the global DestinationTable, so the fixture points chapter 2's entry at vectors
 * of its own before a test opens the menu and puts the old pointers back afterwards. Which boxes
 * count as open comes from GameState.Box, which also has to be set before opening. Frames are
 * stepped by hand, and the keys, menu openings and sounds are read back from recorders. The
 * drawing test compares a whole Draw with a list of expected parts in order.
 */
#include "menus/dungeon_info_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_character.h"
#include "database/enemy_type.h"
#include "database/item_data.h"
#include "database/month_data.h"
#include "database/treasure_box.h"
#include "game/database_links.h"
#include "game/game_state.h"
#include "platform/input.h"
#include "support/menu_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/golden_draws.h"

namespace {

// Runs one menu update; the default -1 is used for frames that only let time pass.
void Frame(int key = -1) {
  UpdateMenusWithKey(key);
}

// Boxes of the table with exactly this lock mask, the first `count` of them.
std::vector<int32_t> BoxesLocked(int32_t mask, size_t count) {
  std::vector<int32_t> boxes;
  for (int32_t box = 0; box < kTreasureBoxes && boxes.size() < count; ++box) {
    // Boxes without items are passed over as well. Fewer than `count` boxes may come back, so the
    // caller has to check the size before indexing.
    if (TreasureBoxTable[box].LockMask == mask && TreasureBoxTable[box].ItemCount > 0) boxes.push_back(box);
  }
  return boxes;
}

// Chapter 2 with boxes and enemy types of the test's choosing; the table's
// own lists come back after the test.
class DungeonInfo : public GoldenDrawFixture {
 protected:
  static constexpr int32_t kChapter = 2;

  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ASSERT_TRUE(CreateFontSlot(1, 12, 1000, false, "ＭＳ Ｐゴシック"));
    ASSERT_TRUE(CreateFontSlot(5, 20, 1000, false, "ＭＳ Ｐゴシック"));
    ResetMenusForTest();
    ResetInput();
    GameState = {};
    NewGame(GameState);
    CMonthData& month = DestinationTable[kChapter];
    // The table is global and outlives the test, so its raw pointers and counts are kept here
    // before SetLists overwrites them.
    saved_boxes_ = month.Boxes;
    saved_box_count_ = month.BoxCount;
    saved_types_ = month.EnemyTypes;
    saved_type_count_ = month.EnemyTypeCount;
    // Two open boxes of five: one plain, one with lock 0; left closed one
    // plain, one with lock 0 and one with lock 2.
    const std::vector<int32_t> plain = BoxesLocked(0, 2), lock0 = BoxesLocked(1, 2), lock2 = BoxesLocked(4, 1);
    // Bit n of the mask stands for lock n: 1 is lock 0, 4 is lock 2, and 0 is no lock. The lists
    // are capped at 2, 2 and 1, so a sum of 5 proves that none is short before they are indexed
    // below.
    ASSERT_EQ(plain.size() + lock0.size() + lock2.size(), 5u);
    boxes_ = {plain[0], lock0[0], plain[1], lock0[1], lock2[0]};
    opened_ = {plain[0], lock0[0]};
    SetLists(boxes_, {3, 7});
  }
  void TearDown() override {
    ResetMenusForTest();
    CMonthData& month = DestinationTable[kChapter];
    // The table must let go of box_list_ and type_list_ here, since both vectors die with the
    // fixture.
    month.Boxes = saved_boxes_;
    month.BoxCount = saved_box_count_;
    month.EnemyTypes = saved_types_;
    month.EnemyTypeCount = saved_type_count_;
    // The decide test leaves this pointing at an enemy that the menu owns.
    StatusMenuCharacter = nullptr;
    GameState = {};
    GoldenDrawFixture::TearDown();
  }
  void SetLists(std::vector<int32_t> boxes, std::vector<int32_t> types) {
    // The table gets bare pointers into these members, so the lists have to live in the fixture
    // and not in the parameters. A later call replaces them, and a menu should be opened only
    // after it.
    box_list_ = std::move(boxes);
    type_list_ = std::move(types);
    CMonthData& month = DestinationTable[kChapter];
    month.Boxes = box_list_.data();
    month.BoxCount = static_cast<int32_t>(box_list_.size());
    month.EnemyTypes = type_list_.data();
    month.EnemyTypeCount = static_cast<int32_t>(type_list_.size());
  }
  void OpenBoxes(const std::vector<int32_t>& boxes) {
    for (int32_t box : boxes) GameState.Box[box] = 1;
  }
  static CDInfoMenu* Open(int32_t chapter = kChapter) {
    // The chapter travels as the menu parameter. The cast yields null if another kind of menu was
    // created, which the tests assert against first.
    return dynamic_cast<CDInfoMenu*>(OpenMenu(MenuType::DInfoMenu, MenuRoot, chapter));
  }

  std::vector<int32_t> boxes_, opened_;

 private:
  int32_t* saved_boxes_ = nullptr;
  int32_t saved_box_count_ = 0;
  int32_t* saved_types_ = nullptr;
  int32_t saved_type_count_ = 0;
  std::vector<int32_t> box_list_, type_list_;
};

TEST_F(DungeonInfo, AChapterOutsideTheTableClosesAtOnce) {
  for (int32_t chapter : {-1, 19, 1000}) {
    SCOPED_TRACE(chapter);
    ResetMenusForTest();
    CDInfoMenu* menu = Open(chapter);
    ASSERT_NE(menu, nullptr);
    // State 1 means closing and 0 means running, so the menu is on its way out before its first
    // frame. Draw is still called on it once, and after 15 frames it must be gone from the root.
    EXPECT_EQ(menu->State, 1);
    EXPECT_FALSE(menu->InfoWindow.Visible);
    menu->Draw();
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_EQ(MenuRoot->Child, nullptr);
  }
}

TEST_F(DungeonInfo, CountsTheBoxesFoundAndTheLocksLeft) {
  OpenBoxes(opened_);
  CDInfoMenu* menu = Open();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->BoxesFound, 2);
  // The open boxes are one plain and one with lock 0. Of the closed three, one has lock 0 and one
  // lock 2, giving 1 at indexes 0 and 2; the closed plain box needs no key and is counted nowhere.
  const int32_t left[8] = {1, 0, 1, 0, 0, 0, 0, 0};
  for (int32_t j = 0; j < 8; ++j) EXPECT_EQ(menu->LockedBoxesLeft[j], left[j]) << j;
  EXPECT_EQ(menu->InfoWindow.X, 20);
  EXPECT_EQ(menu->InfoWindow.Y, 20);
  EXPECT_EQ(menu->InfoWindow.Width, 610);
  EXPECT_EQ(menu->InfoWindow.Height, 420);
}

// One row per enemy type at the chapter's level for the difficulty, shown
// with its defeat count; decide opens that enemy's battle status page.
TEST_F(DungeonInfo, ListsTheEnemiesAndDecideShowsOne) {
  InstallDatabaseLinks();  // the difficulty as the game state holds it
  for (int32_t difficulty : {0, 1}) {
    SCOPED_TRACE(difficulty);
    ResetMenusForTest();
    // The difficulty has to be set before opening, because the enemies get their level when the
    // menu builds them.
    GameState.Difficulty = difficulty;
    CDInfoMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    const CMonthData& month = DestinationTable[kChapter];
    const int32_t level = difficulty == 0 ? month.EnemyLevelNormal : month.EnemyLevelHard;
    ASSERT_EQ(menu->Enemies.size(), 2u);
    const int32_t types[2] = {3, 7};
    for (int32_t i = 0; i < 2; ++i) {
      CEnemyCharacter& enemy = *menu->Enemies[static_cast<size_t>(i)];
      EXPECT_STREQ(enemy.GetName(), EnemyTypeTable[types[i]].Name);
      EXPECT_EQ(enemy.Enemy.Level, level);
      EXPECT_EQ(enemy.ImageId, types[i] + 100) << "shown as that enemy, with the bestiary's knowledge";
      EXPECT_EQ(enemy.Value, -1);
      EXPECT_EQ(menu->EnemyList.Rows[static_cast<size_t>(i)], &enemy);
      EXPECT_EQ(menu->EnemyList.RowValues[static_cast<size_t>(i)], 2) << "the defeat count";
    }
    EXPECT_EQ(menu->EnemyList.X, 280);
    EXPECT_EQ(menu->EnemyList.Y, 70);
    EXPECT_EQ(menu->EnemyList.Width, 340);
    EXPECT_EQ(menu->EnemyList.VisibleRows, 14);
    EXPECT_TRUE(menu->EnemyList.Paging);

    Frame();
    // The cursor goes to the second row, so that a menu which took the first enemy regardless
    // would fail below.
    menu->EnemyList.SetCursor(1);
    Frame(KeyDecide);
    // Call 0 is the opening of the information menu itself, call 1 the status page. The second
    // pass expects two again, so the reset at the top of the loop also has to empty this record.
    ASSERT_EQ(OpenMenuCalls().size(), 2u);
    EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::BattleStatusMenu);
    EXPECT_EQ(OpenMenuCalls()[1].parent, MenuRoot);
    EXPECT_EQ(OpenMenuCalls()[1].parameter, 256);
    // The parameter 256 does not say which enemy was chosen; that is handed over through this
    // global, which points at the menu's own object.
    EXPECT_EQ(StatusMenuCharacter, menu->Enemies[1].get());
  }
}

// The enemies stand 320 pixels left of where a plain set-up puts them.
TEST_F(DungeonInfo, TheEnemiesStandLeftOfTheirPlace) {
  CDInfoMenu* menu = Open();
  ASSERT_NE(menu, nullptr);
  CEnemyCharacter plain;
  // The reference enemy has the type of the first row, 3, and the matching image 3 + 100 = 103, so
  // a difference in X can come only from the menu's shift.
  plain.Enemy.InitFromType(3, 1);
  plain.Data = &plain.Enemy;
  static_cast<CBattleCharacter&>(plain).Setup(103, 0, 0, 0);
  EXPECT_EQ(menu->Enemies[0]->X, plain.X - 320);
  EXPECT_EQ(menu->Enemies[0]->Y, plain.Y);
}

TEST_F(DungeonInfo, WithoutEnemiesDecideDoesNothingAndCancelCloses) {
  SetLists(boxes_, {});
  CDInfoMenu* menu = Open();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->Enemies.empty());
  EXPECT_FALSE(menu->EnemyList.Visible) << "no list without enemies";
  Frame();
  SoundEffectLog sounds;
  Frame(KeyDecide);
  Frame(KeyMenu);
  // The one call is the opening of this menu; neither key may add another.
  EXPECT_EQ(OpenMenuCalls().size(), 1u);
  EXPECT_TRUE(sounds.Take().empty());
  EXPECT_EQ(menu->State, 0);
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_EQ(menu->State, 1);
  // A window is fully open at 12, and larger values belong to its closing.
  EXPECT_GT(menu->InfoWindow.OpenState, 12);
}

// The window: month, name, boxes found (black, red once all are), and one
// row per lock kind that still has a closed box: the key, how many are held
// and how many boxes are left.
TEST_F(DungeonInfo, TheWindowShowsTheChapter) {
  for (bool all_open : {false, true}) {
    SCOPED_TRACE(all_open);
    ResetMenusForTest();
    GameState.Box[0] = 0;
    // The first pass leaves two boxes open, so all five are closed again before the pass opens its
    // own choice.
    for (int32_t box : boxes_) GameState.Box[box] = 0;
    OpenBoxes(all_open ? boxes_ : opened_);
    GameState.ItemStock[313] = 3;
    GameState.ItemStock[315] = 0;
    CDInfoMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    menu->InfoWindow.FinishOpening();
    menu->EnemyList.FinishOpening();
    CMonthData& month = DestinationTable[kChapter];
    const std::string month_text = std::to_string(month.Month) + "月";
    std::vector<Expected> golden = {
        FrameAt(20, 20, 610, 420, 0xFFFFFFFF),
        TextAt(36, 36, 586, 396, 0, month_text, 0),
        TextAt(66, 56, 556, 376, 5, month.GetName(), 0),
        TextAt(51, 106, 571, 326, 0, "見つけた宝箱", 0),
        SpriteAt(96, 112, 32, 32, 66, 128, 32, 32, 0xFFFFFFFF),
        TextAt(136, 136, 486, 296, 0, all_open ? "5" : "2", all_open ? 0xFFFF0000 : 0xFF000000),
        TextAt(156, 136, 466, 296, 0, "/", 0),
        TextAt(186, 136, 436, 296, 0, "5", 0),
        TextAt(51, 166, 571, 266, 0, "カギ", 0),
        TextAt(36, 171, 191, 261, 1, "所持", 0, TextRight),
        TextAt(36, 171, 221, 261, 1, "残り", 0, TextRight),
    };
    if (!all_open) {
      // Key items follow the lock number, 313 + 0 and 313 + 2. Lock 1 has no box left and gets no
      // row, and lock 2 moves up into the next place, 30 pixels below the first. A key with none
      // in stock is still listed, as 0/1.
      const struct {
        int32_t key, held, left, y;
      } rows[] = {{313, 3, 1, 153}, {315, 0, 1, 183}};
      for (const auto& r : rows) {
        golden.push_back(PartBy([menu, r] { ItemTable[r.key]->DrawInList(&menu->InfoWindow, 30, r.y - 3, 0, 0xFFFFFFFF); }));
        golden.push_back(TextAt(36, 36 + r.y, 186, 396 - r.y, 0, std::to_string(r.held), 0, TextRight));
        golden.push_back(TextAt(36, 36 + r.y, 196, 396 - r.y, 0, "/", 0, TextRight));
        golden.push_back(TextAt(36, 36 + r.y, 216, 396 - r.y, 0, std::to_string(r.left), 0, TextRight));
      }
    }
    golden.push_back(TextAt(286, 46, 336, 386, 0, "出現する敵", 0));
    golden.push_back(PartBy([menu] { menu->EnemyList.Draw(0xFFFFFFFF); }));
    // Draws recorded so far are thrown away, so that only the menu's own Draw is compared.
    TakeDraws();
    menu->Draw();
    ExpectDrawn(golden);
  }
}

}  // namespace
