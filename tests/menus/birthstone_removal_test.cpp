/*
 * Drives the menus that take birthstones off a character's board and return them to the storehouse
 * as gems, and compares what those menus draw with expected draws. The character list opens one
 * character's screen, whose action list removes everything, removes only the specials, or hands
 * the input to the month list. The tests write board cells and stock straight into the global
 * GameState, send keys frame by frame, and read back the board, the stock, the sounds and the menu
 * fields. Cells written by hand need a Recalc before the member's skills are asked about.
 */
#include "menus/birthstone_removal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "database/character_data.h"
#include "database/item_data.h"
#include "database/skill_data.h"
#include "datagen/bmp_writer.h"
#include "game/game_state.h"
#include "game/inventory.h"
#include "game/party_helpers.h"
#include "platform/input.h"
#include "platform/texture_cache.h"
#include "support/fake_links.h"
#include "support/menu_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/chara_data_windows.h"
#include "ui/golden_draws.h"
#include "ui/pointer_cursor.h"

namespace {

using Sounds = std::vector<int32_t>;
// Months count from 0, so the ordinary gems are items 288 to 299 and the ★ gems 301 to 312;
// December's pair is 299 and 312.
constexpr int32_t kGem = 288;   // + month
constexpr int32_t kStar = 301;  // + month

void Frame(int key = -1) {
  UpdateMenusWithKey(key);
}

// A cell holds the board slot plus one, and 0 means empty. Skills already derived from the board
// are not touched here, so a caller that goes on to ask about them has to call Recalc.
void ClearBoard(CPlayerData& m) {
  for (auto& month : m.BirthstoneBoard)
    for (int32_t& cell : month) cell = 0;
}

class Removal : public ::testing::Test {
 protected:
  // The tests share one global game state, so it is built anew for each. Textures load
  // synchronously here so that no loader thread works alongside a test, and TearDown switches back
  // to threads.
  void SetUp() override {
    ResetMenusForTest();
    ResetInput();
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    GameState = {};
    NewGame(GameState);
    // -1 lies outside the month indices 0 to 11, so it matches no row of the board.
    GameState.CurrentMonth = -1;
    for (CPlayerData& m : GameState.Characters) {
      ClearBoard(m);
      m.Level = 60;  // every month unlocked
      m.Recalc();
    }
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    ForgetMemberPanels();
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    InitPointerCursor();
    GameState = {};
  }
  // The cast is unchecked and holds only because the menu type asked for is the one cast to. The
  // parameter is the character's id, not a party slot.
  static CRemoveBSPersonal* OpenPersonal(int32_t character) {
    return static_cast<CRemoveBSPersonal*>(OpenMenu(MenuType::RemoveBSPersonal, MenuRoot, character));
  }
  // Decide on the action row.
  static void Act(CRemoveBSPersonal* menu, int32_t action) {
    // The action constants double as row indices, so the order of the rows in the action list must
    // match them.
    menu->ActionList.SetCursor(action);
    Frame(KeyDecide);
  }
};

// January holds three ordinary stones (slots 0, 3 and 1) and the special in cell 5, so removing
// everything yields 3 gems and 1 ★ gem. The stock stops at 99: with 97 and 98 in store the sums
// are 100 and 99, and both end at 99.
TEST_F(Removal, EverythingOrOnlyTheSpecialsComeBackAsGems) {
  struct Case {
    const char* what;
    int32_t action;
    int32_t gems_before, stars_before;
    int32_t gems_after, stars_after;
    int32_t cells_left;  // of January
  } cases[] = {
      {"everything", CRemoveBSPersonal::kRemoveAll, 0, 0, 3, 1, 0},
      {"only the specials", CRemoveBSPersonal::kRemoveSpecials, 0, 0, 0, 1, 3},
      {"everything into a full storehouse", CRemoveBSPersonal::kRemoveAll, 99, 99, 99, 99, 0},
      {"almost full", CRemoveBSPersonal::kRemoveAll, 97, 98, 99, 99, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetMenusForTest();
    CPlayerData& m = GameState.Characters[1];
    ClearBoard(m);
    m.BirthstoneBoard[0][0] = 1, m.BirthstoneBoard[0][1] = 4, m.BirthstoneBoard[0][2] = 2;
    m.BirthstoneBoard[0][5] = 8;
    m.Recalc();
    const int32_t special = BoardSkillTable[1][0][7];
    // Without the skill present beforehand, finding it gone afterwards would prove nothing.
    ASSERT_TRUE(m.BoardHasSkill(special));
    GameState.ItemStock[kGem] = c.gems_before;
    GameState.ItemStock[kStar] = c.stars_before;
    CRemoveBSPersonal* menu = OpenPersonal(1);
    SoundEffectLog sounds;
    Act(menu, c.action);
    EXPECT_EQ(sounds.Take(), Sounds{3});
    EXPECT_EQ(GameState.ItemStock[kGem], c.gems_after);
    EXPECT_EQ(GameState.ItemStock[kStar], c.stars_after);
    EXPECT_EQ(m.CountPlacedCells(0), c.cells_left);
    EXPECT_EQ(m.BirthstoneBoard[0][5], 0);
    // The test does not call Recalc after the key, so the menu itself has to bring the member's
    // skills up to date.
    EXPECT_FALSE(m.BoardHasSkill(special)) << "the special's skill is gone at once";
    EXPECT_EQ(menu->ActionList.Cursor, CRemoveBSPersonal::kQuit);
    // A row value packs the unlocked cells in the low three bits, the placed ones times 8, and 128
    // for a special. With three stones left it is 5 + 24 = 29, with no 128 since the special came
    // off.
    EXPECT_EQ(menu->MonthList.RowValues[0], 5 + 8 * c.cells_left) << "the row shows the board";
    EXPECT_EQ(menu->SkillFlags[7], SkillRowFlags::Special);
    EXPECT_EQ(menu->State, 0);
  }
}

// Character 3's December special is "初心戻し": it stays, and no ★ gem of
// December is refunded or taken, however full the storehouse.
TEST_F(Removal, TheBeginnersSpecialStaysAndCostsNoGem) {
  // The rest of the test hangs on this entry of the generated skill table; were it another skill,
  // the special would be refunded like November's.
  ASSERT_EQ(BoardSkillTable[3][11][7], 315);
  for (int32_t action : {CRemoveBSPersonal::kRemoveAll, CRemoveBSPersonal::kRemoveSpecials}) {
    // Stocks at both ends of the range show up a refund that is later taken back. At 99 the refund
    // would be lost to the cap and the gem taken afterwards would leave 98.
    for (int32_t stock : {0, 1, 98, 99}) {
      SCOPED_TRACE(::testing::Message() << "action " << action << " stock " << stock);
      ResetMenusForTest();
      CPlayerData& m = GameState.Characters[3];
      ClearBoard(m);
      m.BirthstoneBoard[11][0] = 2;
      m.BirthstoneBoard[11][5] = 8;
      m.BirthstoneBoard[10][5] = 8;  // November's special comes back as usual
      m.Recalc();
      GameState.ItemStock[kStar + 11] = stock;
      GameState.ItemStock[kStar + 10] = 0;
      GameState.ItemStock[kGem + 11] = 0;
      Act(OpenPersonal(3), action);
      EXPECT_EQ(m.BirthstoneBoard[11][5], 8);
      EXPECT_TRUE(m.BoardHasSkill(315));
      EXPECT_EQ(GameState.ItemStock[kStar + 11], stock);
      EXPECT_EQ(GameState.ItemStock[kStar + 10], 1);
      // The ordinary stone in December's first cell is refunded only when everything is removed;
      // removing the specials leaves it in place.
      EXPECT_EQ(GameState.ItemStock[kGem + 11], action == CRemoveBSPersonal::kRemoveAll ? 1 : 0);
    }
  }
  // Month by month the same.
  ResetMenusForTest();
  // The board still stands as the last pass left it, with the special in December's cell 5. At
  // level 60 all twelve months are listed, so row 11 is December.
  GameState.ItemStock[kStar + 11] = 99;
  CRemoveBSPersonal* menu = OpenPersonal(3);
  Act(menu, CRemoveBSPersonal::kChooseMonth);
  menu->MonthList.SetCursor(11);
  Frame(KeyDecide);
  EXPECT_EQ(GameState.Characters[3].BirthstoneBoard[11][5], 8);
  EXPECT_EQ(GameState.ItemStock[kStar + 11], 99);
}

TEST_F(Removal, MonthByMonthStaysOnTheMonths) {
  CPlayerData& m = GameState.Characters[2];
  m.BirthstoneBoard[0][0] = 3;
  m.BirthstoneBoard[1][0] = 2, m.BirthstoneBoard[1][1] = 6;
  m.BirthstoneBoard[1][5] = 8;
  m.BirthstoneBoard[3][0] = 4;
  m.Recalc();
  for (int32_t item : {kGem, kGem + 1, kStar + 1, kGem + 3}) GameState.ItemStock[item] = 0;
  CRemoveBSPersonal* menu = OpenPersonal(2);
  EXPECT_EQ(menu->MonthList.Count, 12);
  // January has one stone, 5 + 8 = 13; February two and the special, 5 + 16 + 128 = 149; March
  // none, 5; April one, 13.
  const int32_t values[4] = {5 + 8, 5 + 16 + 128, 5, 5 + 8};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(menu->MonthList.RowValues[i], values[i]) << i;
  SoundEffectLog sounds;
  Act(menu, CRemoveBSPersonal::kChooseMonth);
  EXPECT_EQ(menu->Phase, 1);
  // The skill window gets its new target in the frame after the phase changes, hence the extra
  // frame before the check.
  Frame();
  EXPECT_EQ(menu->SkillWindow.TargetX, 30);
  EXPECT_EQ(menu->SkillWindow.TargetY, 130);
  Frame(KeyDown);
  EXPECT_EQ(menu->MonthList.Cursor, 1);
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(menu->SkillIds[i], BoardSkillTable[2][1][i]) << i;
  // Cells 2 and 6 mean slots 1 and 5 are placed. The eighth row adds 1 for placed to the 2 that
  // marks it special, and keeps that 2 after the stone is gone, so the later loop stops at row 6.
  const int32_t flags[8] = {0, 1, 0, 0, 0, 1, 0, 1 + 2};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(menu->SkillFlags[i], flags[i]) << i;
  Frame();
  Frame(KeyDecide);
  EXPECT_EQ(GameState.ItemStock[kGem + 1], 2);
  EXPECT_EQ(GameState.ItemStock[kStar + 1], 1);
  EXPECT_EQ(GameState.ItemStock[kGem], 0) << "January untouched";
  EXPECT_EQ(GameState.ItemStock[kGem + 3], 0) << "April untouched";
  EXPECT_EQ(m.CountPlacedCells(3), 1);
  EXPECT_EQ(m.CountPlacedCells(0), 1);
  EXPECT_EQ(m.CountPlacedCells(1), 0);
  EXPECT_EQ(menu->Phase, 1) << "the month list keeps the input";
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(menu->SkillFlags[i], 0) << i;
  // An empty month: nothing back, the sound all the same.
  Frame(KeyDecide);
  EXPECT_EQ(GameState.ItemStock[kGem + 1], 2);
  // Cancel on the month list only returns to the actions; it takes a second cancel to close the
  // menu.
  Frame(KeyCancel);
  EXPECT_EQ(menu->Phase, 0);
  EXPECT_EQ(menu->State, 0);
  Frame();
  EXPECT_EQ(menu->SkillWindow.TargetX, -310);
  // In order: choosing the action, moving down, removing February, removing it again while empty,
  // and cancelling back to the actions.
  EXPECT_EQ(sounds.Take(), (Sounds{1, 0, 3, 3, 2}));

  Frame(KeyCancel);
  EXPECT_EQ(menu->State, 1);
  EXPECT_EQ(sounds.Take(), Sounds{2});
  ResetMenusForTest();
  menu = OpenPersonal(2);
  Act(menu, CRemoveBSPersonal::kQuit);
  EXPECT_EQ(menu->State, 1);
  // The log was still running while the menu was opened again, so the 1 is the sound of opening
  // and the 2 that of quitting.
  EXPECT_EQ(sounds.Take(), (Sounds{1, 2}));
}

// Twelve months only through an active member's "先見の明"; otherwise 1月
// and the months that follow it with an unlocked cell.
TEST_F(Removal, TheMonthListGrowsWithForesightOnAnActiveMember) {
  GameState.Joined[5] = 1;
  NormalizeParty(GameState);
  // Slot 4 is the first one after the four active members, so character 5 is in the reserve and
  // the ability on him must not lengthen the list.
  ASSERT_EQ(GameState.PartySlots[4], 5);
  struct Case {
    int32_t level;
    int32_t foresight_holder;  // -1 none
    int32_t months;
  } cases[] = {{1, -1, 1}, {3, -1, 2}, {6, -1, 3}, {44, -1, 11}, {45, -1, 12},
               {1, 2, 12}, {1, 5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " holder " << c.foresight_holder);
    ResetMenusForTest();
    // Both possible holders start from their base data in each case. Otherwise the ability given
    // to character 2 would last into the next case, where only the reserve member has it, and
    // twelve months would be listed instead of one.
    for (int32_t id : {2, 5}) {
      GameState.Characters[id].InitFromBase(id);
      ClearBoard(GameState.Characters[id]);
    }
    GameState.Characters[0].Level = c.level;
    GameState.Characters[0].Recalc();
    if (c.foresight_holder >= 0) GameState.Characters[c.foresight_holder].AddAbility(313);
    CRemoveBSPersonal* menu = OpenPersonal(0);
    EXPECT_EQ(menu->MonthList.Count, c.months);
    EXPECT_EQ(menu->MonthList.VisibleRows, c.months);
  }
}

TEST_F(Removal, TheCharacterListOpensOneCharacter) {
  for (int32_t c : {6, 9, 12, 4, 5, 7, 8}) GameState.Joined[c] = 1;
  // Emptying slot 2 moves character 2 behind character 3, so row numbers and character ids differ.
  // Row 2 must then open the screen with parameter 3, which a menu passing the row number would
  // fail.
  GameState.PartySlots[2] = -1;
  NormalizeParty(GameState);
  auto* menu = static_cast<CRemoveBirthStoneMenu*>(OpenMenu(MenuType::RemoveBirthStoneMenu, MenuRoot, 0));
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < menu->CharacterList.Count; ++i) ids.push_back(menu->CharacterList.Rows[i]->Value);
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 12})) << "active, then the reserve";
  // Eleven characters are listed but only eight rows fit; the others are reached by scrolling.
  EXPECT_EQ(menu->CharacterList.VisibleRows, 8);
  EXPECT_EQ(menu->CharacterList.X, 40);
  EXPECT_EQ(menu->CharacterList.Y, 60);
  EXPECT_EQ(menu->CharacterList.Width, 540);
  EXPECT_EQ(menu->CharacterList.RowHeight, 48);

  menu->CharacterList.SetCursor(2);
  SoundEffectLog sounds;
  Frame(KeyDecide);
  ASSERT_EQ(OpenMenuCalls().size(), 2u);
  EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::RemoveBSPersonal);
  EXPECT_EQ(OpenMenuCalls()[1].parameter, 3);
  EXPECT_EQ(OpenMenuCalls()[1].parent, menu);
  menu->Child->Close();
  Frame();
  // Cancel and decide together: the list closes and the character still opens.
  GameSystem.VirtualKeyCounters[KeyDecide] = 1;
  // Frame presses a single key, so decide is set by hand around it. It has to be cleared again, or
  // it would still be down in later frames.
  Frame(KeyCancel);
  GameSystem.VirtualKeyCounters[KeyDecide] = 0;
  EXPECT_EQ(menu->State, 1);
  ASSERT_EQ(OpenMenuCalls().size(), 3u);
  EXPECT_EQ(OpenMenuCalls()[2].parameter, 3);
  // The cancel sound comes before the second opening sound, so cancel is handled first and does
  // not stop decide in the same frame.
  EXPECT_EQ(sounds.Take(), (Sounds{1, 2, 1}));
}

// A gem only a reserve member holds never shows in the month rows as one
// at hand; taken off the board, gems are in the storehouse and the skills gone.
TEST_F(Removal, ARoundTripReturnsGemsAndCountsOnlyWhatCanPay) {
  GameState.Joined[6] = 1;
  NormalizeParty(GameState);
  GameState.Characters[6].Items[5] = {kStar + 2, 0};  // the reserve's ★ gem of March
  CPlayerData& m = GameState.Characters[0];
  // PlaceBoardSkill returns the cell used: slot 7, the special, goes to cell 5, and an ordinary
  // slot to the first free cell, here 0. It charges no gem; paying is a separate RemoveItem call.
  ASSERT_EQ(m.PlaceBoardSkill(2, 7), 5);
  ASSERT_EQ(m.PlaceBoardSkill(2, 0), 0);
  const int32_t skill = BoardSkillTable[0][2][0];
  // The two counts must differ. This one tells what a payment could take and leaves out the
  // reserve member's gem, which the party-wide count includes.
  EXPECT_EQ(CountRemovableItem(GameState, kStar + 2, true), 0);
  EXPECT_EQ(CountItem(GameState, kStar + 2, false, 2), 1) << "the party-wide count sees it";

  CRemoveBSPersonal* menu = OpenPersonal(0);
  Act(menu, CRemoveBSPersonal::kRemoveAll);
  EXPECT_FALSE(m.BoardHasSkill(skill));
  EXPECT_FALSE(m.BoardHasSkill(BoardSkillTable[0][2][7]));
  EXPECT_EQ(GameState.ItemStock[kStar + 2], 1);
  EXPECT_EQ(GameState.ItemStock[kGem + 2], 1);
  EXPECT_EQ(CountRemovableItem(GameState, kStar + 2, true), 1);
  // Placed again and paid for: the storehouse's gem goes, the reserve's stays.
  ASSERT_EQ(m.PlaceBoardSkill(2, 7), 5);
  RemoveItem(GameState, kStar + 2, true);
  EXPECT_EQ(GameState.ItemStock[kStar + 2], 0);
  // The reserve member holds the same item, so a payment that searched the whole party could have
  // taken it from him.
  EXPECT_EQ(GameState.Characters[6].Items[5].Item, kStar + 2);
  EXPECT_EQ(CountRemovableItem(GameState, kStar + 2, true), 0);
}

// ----------------------------------------------------------------- drawing

class RemovalDrawing : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ASSERT_TRUE(CreateFontSlot(1, 12, 1000, false, "ＭＳ Ｐゴシック"));
    ResetMenusForTest();
    ResetInput();
    GameState = {};
    NewGame(GameState);
    GameState.CurrentMonth = -1;
    FakeWindowSources().SetCharacter(4, "ルシア", "");
    std::filesystem::create_directories("data/mapobject");
    // The pictures must be on disk before anything loads them: this one is the map figure that
    // character 4's row loads, the other stands in for the gem icon sheet.
    ASSERT_TRUE(datagen::WriteBmpFile("data\\mapobject\\mapobject004",
                                      datagen::EncodeBmp24(datagen::PlaceholderPicture(256, 256, 0xFF0000FF, 0xFF00FF00))));
    ASSERT_TRUE(datagen::WriteBmpFile("data\\uitest\\icons",
                                      datagen::EncodeBmp24(datagen::PlaceholderPicture(256, 256, 0xFFFF0000, 0xFF00FF00))));
    // A 256 x 256 sheet holds 64 icons of 32 x 32, so the icon number divided by 64 gives the
    // sheet. Icon 288 is on sheet 4.
    LoadTextureAsync(FakeRecordSources().ItemIconSheet(ItemTable[kGem]->Icon / 64), "data\\uitest\\icons", 0xFF008080);
  }
  void TearDown() override {
    ResetMenusForTest();
    ForgetMemberPanels();
    // The sheet's texture is released before the base fixture is torn down.
    FakeRecordSources().ItemIconSheet(ItemTable[kGem]->Icon / 64).Release();
    GameState = {};
    GoldenDrawFixture::TearDown();
  }
};

TEST_F(RemovalDrawing, ACharacterRowShowsFigureLevelGemsAndSpecials) {
  CPlayerData& m = GameState.Characters[4];
  ClearBoard(m);
  m.Level = 60;
  m.Recalc();
  m.BirthstoneBoard[0][0] = 1, m.BirthstoneBoard[0][1] = 2;
  m.BirthstoneBoard[4][0] = 5;
  m.BirthstoneBoard[2][5] = 8;  // March's special
  m.BirthstoneBoard[7][5] = 8;  // August's
  FakeWindowSources().Playtime = 25;  // glow alpha trunc((sin(1.5625) + 1) x 24) = 47
  CRemoveBirthStoneEle row(4);
  row.LoadFigure();
  ASSERT_NE(row.Figure.GetTexture(), host::kNoTexture);
  CPlaneWindow window;
  window.Open(40, 60, 540, 400);
  window.FinishOpening();
  TakeDraws();
  row.DrawInList(&window, 10, 20, 0, 0xFFFFFFFF);
  CPlaneWindow* w = &window;
  CRemoveBirthStoneEle* r = &row;
  // The row is drawn at (10, 20), and its figure sits 32 to the left and 12 up, at (-22, 8).
  std::vector<Expected> golden{
      PartBy([w, r] { DrawWindowSpriteClipped(w, r->Figure, 0, 0, 0, 64, 64, -22, 8, 0xFFFFFFFF); }),
  };
  golden.push_back(PartBy([w] {
    DrawWindowText(w, "ルシア", 0, 26, 36, 0, TextLeft);
    DrawWindowText(w, "Lv.60", 0, 120, 36, 0, TextLeft);
    DrawWindowText(w, "誕生石：", 0, 190, 24, 0, TextLeft);
    // Only the ordinary stones are counted, two in January and one in May. The two specials show
    // as glowing gems further right.
    DrawWindowText(w, "  3個", 0, 230, 44, 0, TextRight);
    DrawWindowText(w, "★:", 0, 290, 24, 0, TextLeft);
  }));
  TextureHandle& icons = FakeRecordSources().ItemIconSheet(ItemTable[kGem]->Icon / 64);
  for (int32_t month = 0; month < 12; ++month) {
    // The specials stand in two lines of six months. August, month 7, is second in the lower line:
    // x = 310 + 24 = 334, y = 16 + 20 = 36.
    const int32_t x = 10 + 300 + 24 * (month % 6), y = 20 - 4 + 20 * (month / 6);
    if (month == 2 || month == 7) {
      const int32_t icon = ItemTable[kGem + month]->Icon;
      const int32_t sx = icon % 8 * 32, sy = icon / 8 % 8 * 32;
      golden.push_back(PartBy([w, &icons, sx, sy, x, y] {
        DrawWindowSpriteClipped(w, icons, 0, sx, sy, 32, 32, x, y, 0xFFFFFFFF);
        SetBlendMode(5);
        // The glow repeats the icon in blend mode 5 with the alpha 47, which is 0x2F, and the mode
        // is set back to 0 for whatever is drawn next.
        DrawWindowSpriteClipped(w, icons, 0, sx, sy, 32, 32, x, y, 0x2FFFFFFF);
        SetBlendMode(0);
      }));
    } else {
      golden.push_back(PartBy([w, x, y] { FillWindowRect(w, x + 15, y + 15, 2, 2, 0xD0000000); }));
    }
  }
  ExpectDrawn(golden);
}

// The title window and its text, and the month rows' gem counts: only what
// a placement could be paid with, grey at 0.
TEST_F(RemovalDrawing, TheTitleAndTheGemCountsOfTheMonths) {
  auto* list = static_cast<CRemoveBirthStoneMenu*>(OpenMenu(MenuType::RemoveBirthStoneMenu, MenuRoot, 0));
  // With the list hidden, the title window is all that this Draw leaves on the recorder.
  list->CharacterList.Visible = false;
  list->TitleWindow.FinishOpening();
  TakeDraws();
  list->Draw();
  ExpectDrawn({FrameAt(20, 20, 320, 40, 0xFFFFFFFF),
               TextAt(36, 32, 296, 20, 0, "初心戻し", 0, TextLeft)});
  ResetMenusForTest();

  GameState.Joined[6] = 1;
  NormalizeParty(GameState);
  GameState.Characters[6].Items[5] = {kGem, 0};  // a reserve member's January gem
  GameState.ItemBag[0] = {kStar, 0};
  GameState.StorehouseReachable = 0;
  // One ★ gem in the bag and two in the storehouse make the 3 expected below, while the reserve
  // member's January gem is left out and the ordinary count stays at a grey 0.
  GameState.ItemStock[kStar] = 2;  // the storehouse pays even when not at hand
  GameState.ItemStock[kGem] = 0;
  auto* menu = static_cast<CRemoveBSPersonal*>(OpenMenu(MenuType::RemoveBSPersonal, MenuRoot, 4));
  menu->MonthList.FinishOpening();
  TakeDraws();
  CElement* january = menu->MonthList.Rows[0];
  CPlaneWindow* w = &menu->MonthList;
  january->DrawInList(w, 16, 0, menu->MonthList.RowValues[0], 0xFFFFFFFF);
  const auto all = TakeDraws();
  TakeDraws();
  DrawWindowText(w, "0", 1, 187, 12, 0xFFB0B0B0, TextRight);
  DrawWindowText(w, "/", 1, 180, 14, 0, TextRight);
  DrawWindowText(w, "3", 1, 172, 16, 0, TextRight);
  const auto counts = TakeDraws();
  ASSERT_EQ(counts.size(), 3u) << "one glyph each";
  ASSERT_GE(all.size(), counts.size());
  // The row draws its counts first, so only its leading strips are compared; the name and the
  // sockets after them are ignored here.
  for (size_t i = 0; i < counts.size(); ++i) {
    EXPECT_EQ(std::memcmp(all[i].v, counts[i].v, sizeof all[i].v), 0) << "strip " << i;
  }
}

TEST_F(RemovalDrawing, AMonthRowShowsItsSocketsAndGlowingGems) {
  CPlayerData& m = GameState.Characters[4];
  ClearBoard(m);
  m.Level = 9;  // January 4 cells, February 3
  m.Recalc();
  m.BirthstoneBoard[0][0] = 1, m.BirthstoneBoard[0][1] = 2;
  m.BirthstoneBoard[0][5] = 8;
  FakeWindowSources().Playtime = 25;  // glow alpha 47
  GameState.ItemStock[kGem] = 0;
  GameState.ItemStock[kStar] = 7;
  auto* menu = static_cast<CRemoveBSPersonal*>(OpenMenu(MenuType::RemoveBSPersonal, MenuRoot, 4));
  // Four cells unlocked, two placed and the special: 4 + 16 + 128 = 148.
  EXPECT_EQ(menu->MonthList.RowValues[0], 4 + 8 * 2 + 128);
  EXPECT_EQ(menu->MonthList.RowHeight, 32);
  CPlaneWindow* w = &menu->MonthList;
  w->FinishOpening();
  TextureHandle& icons = FakeRecordSources().ItemIconSheet(ItemTable[kGem]->Icon / 64);
  TextureHandle& system = FakeWindowSources().SystemSheet();
  const int32_t icon = ItemTable[kGem]->Icon;
  const int32_t sx = icon % 8 * 32, sy = icon / 8 % 8 * 32;
  const int32_t x = 16, y = 40;
  auto glow = [w](TextureHandle& t, int32_t gx, int32_t gy, int32_t px, int32_t py) {
    DrawWindowSprite(w, t, 0, gx, gy, 32, 32, px, py, 32, 32, 0xFFFFFFFF);
    SetBlendMode(5);
    DrawWindowSprite(w, t, 0, gx, gy, 32, 32, px, py, 32, 32, 0x2FFFFFFF);
    SetBlendMode(0);
  };
  TakeDraws();
  menu->MonthList.Rows[0]->DrawInList(w, x, y, menu->MonthList.RowValues[0], 0xFFFFFFFF);
  ExpectDrawn({PartBy([&] {
    DrawWindowText(w, "0", 1, 187, y + 12, 0xFFB0B0B0, TextRight);
    DrawWindowText(w, "/", 1, 180, y + 14, 0, TextRight);
    DrawWindowText(w, "7", 1, 172, y + 16, 0, TextRight);
    DrawWindowText(w, "1月", 0, x - 8, y + 10, 0, TextLeft);
    for (int32_t h = 0; h < 4; ++h) {
      DrawWindowSprite(w, icons, 0, sx, sy, 32, 32, x + 70 + 27 * h, y, 32, 32, 0xD0404040);
    }
    // The fifth cell is locked at this level and shrinks to an 8 x 8 dot. The offset of 12 centres
    // it in the 32 x 32 socket, as 12 + 8 + 12 = 32.
    DrawWindowSprite(w, icons, 0, sx, sy, 32, 32, x + 70 + 108 + 12, y + 12, 8, 8, 0xD0404040);
    DrawWindowSprite(w, system, 0, 160, 112, 32, 32, x + 205, y, 32, 32, 0xD0404040);
    // A placed gem is drawn one pixel right of and above its socket, at 70 + 1 and 70 + 27 + 1,
    // while the ★ keeps its socket's exact position.
    glow(icons, sx, sy, x + 71, y - 1);
    glow(icons, sx, sy, x + 98, y - 1);
    glow(system, 160, 112, x + 205, y);
  })});
}

// The one character's screen: the panel at (30, 30), the actions at (40,
// 130), the months at (340, 30) and the eight skills of the month, placed
// ones banded and the eighth tagged.
TEST_F(RemovalDrawing, TheCharacterScreenAndItsSkillRows) {
  CPlayerData& m = GameState.Characters[4];
  ClearBoard(m);
  m.Level = 60;
  m.Recalc();
  m.BirthstoneBoard[0][0] = 3, m.BirthstoneBoard[0][1] = 1;
  auto* menu = static_cast<CRemoveBSPersonal*>(OpenMenu(MenuType::RemoveBSPersonal, MenuRoot, 4));
  EXPECT_EQ(menu->ActionList.X, 40);
  EXPECT_EQ(menu->ActionList.Y, 130);
  EXPECT_EQ(menu->ActionList.Width, 300);
  EXPECT_EQ(menu->ActionList.Count, 4);
  EXPECT_EQ(menu->ActionList.VisibleRows, 4);
  EXPECT_EQ(menu->MonthList.X, 340);
  EXPECT_EQ(menu->MonthList.Y, 30);
  EXPECT_EQ(menu->MonthList.Width, 280);
  EXPECT_EQ(menu->SkillWindow.X, -310);
  EXPECT_EQ(menu->SkillWindow.Y, 130);
  EXPECT_EQ(menu->SkillWindow.Width, 320);
  EXPECT_EQ(menu->SkillWindow.Height, 240);
  EXPECT_EQ(menu->MemberPanel.X, 30);
  EXPECT_EQ(menu->MemberPanel.Y, 30);
  EXPECT_EQ(menu->MemberPanel.CharacterId, 4);
  EXPECT_FALSE(menu->MemberPanel.Reserve);
  std::vector<std::string> names;
  for (CElement* row : menu->ActionList.Rows) names.push_back(row->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"全て取り外す", "「★」のみ取り外す", "月を選んで取り外す", "終了"}));

  // The window still waits at x = -310 because the month list does not have the input. It is moved
  // by hand to the place it takes during month choice, so that its frame and rows can be checked.
  menu->SkillWindow.SetPosition(30, 130);
  for (CPlaneWindow* window : std::initializer_list<CPlaneWindow*>{
           &menu->ActionList, &menu->MonthList, &menu->SkillWindow, &menu->MemberPanel}) {
    window->FinishOpening();
  }
  TakeDraws();
  menu->Draw();
  std::vector<Expected> golden{
      PartBy([menu] { menu->ActionList.Draw(0xFFFFFFFF); }),
      PartBy([menu] { menu->MonthList.Draw(0xFFFFFFFF); }),
      FrameAt(30, 130, 320, 240, 0xFFFFFFFF),
      PartBy([menu] { menu->MemberPanel.DrawStatus(false); }),
  };
  // January's cells hold 3 and 1, so slots 2 and 0 are banded. The order in which stones were
  // placed does not matter to the rows, which follow the slots.
  const int32_t flags[8] = {1, 0, 1, 0, 0, 0, 0, 2};
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t skill = BoardSkillTable[4][0][i];
    ASSERT_TRUE(SkillTable.Contains(skill));
    // The skill and the row number are copied because they end with the loop pass; the flags can
    // be held by reference since they outlive the comparison.
    golden.push_back(PartBy([menu, skill, i, &flags] {
      SkillTable[skill].DrawInList(&menu->SkillWindow, 20, 26 * i, flags[i], 0xFFFFFFFF);
    }));
  }
  ExpectDrawn(golden);
}

}  // namespace
