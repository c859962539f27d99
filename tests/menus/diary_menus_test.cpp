/*
 * Drives the diary menus that save, load and inherit slots, and the save point menu, with one key
 * press per frame, then checks the outcome in menu fields, slot file bytes, the running game,
 * sound effects and recorded draws. The menus work on shared globals such as GameState,
 * GlobalSettings, PendingDestination and SceneChangeFade, so the fixtures reset many of them
 * around each test and cases in a loop reset the menus again. Most flows take two decides: the
 * first chooses a slot and opens the action list, the second runs the action. Slot files are
 * reached by relative paths under "save", which lets a test spoil a file between those two
 * presses.
 */
#include "menus/diary_menus.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "database/month_data.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/save_slots.h"
#include "game/scene_service.h"
#include "game/village_scene.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/menu_recorder.h"
#include "support/scratch_folder.h"
#include "support/shell_log.h"
#include "support/sound_effect_log.h"
#include "ui/golden_draws.h"
#include "ui/pointer_cursor.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector rather than a failure, so a comparison with
// this result proves something only when the other side is known to hold bytes.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file if it exists. The stream is a temporary, closed at the end of the
// statement, so the bytes are on file before the next line runs. It makes no parent folder and
// reports no error.
void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Overwrites four bytes, lowest first: 200 becomes C8 00 00 00. The value goes through uint32_t so
// that a negative one shifts as plain bits. An offset that leaves fewer than four bytes fails the
// test without touching the vector.
void PutIntAt(Bytes& bytes, size_t at, int32_t value) {
  if (at + 4 > bytes.size()) {
    ADD_FAILURE() << "no int at " << at << " in " << bytes.size() << " bytes";
    return;
  }
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * k));
}

// The number is padded to two digits: slot 7 gives "save/save07", slot 29 "save/save29".
std::string SlotPath(int32_t slot) {
  char path[32];
  std::snprintf(path, sizeof path, "save/save%02d", slot);
  return path;
}

class DiaryMenus : public ScratchFolderTest {
 protected:
  // The base fixture goes first, before anything here can touch a file. GameState is cleared
  // before NewGame so that no field of an earlier test shows through, and the fixed seed makes the
  // random stream repeat from run to run.
  void SetUp() override {
    ScratchFolderTest::SetUp();
    InstallDatabaseLinks();
    ResetSceneTrace();
    ResetMenusForTest();
    ResetGameFrame();
    ResetInput();
    InitGlobalSettings();
    InitPointerCursor();
    SeedRandom(5);
    GameState = {};
    NewGame(GameState);
  }
  // Leaves the shared globals reset for the next test; the base fixture is torn down last,
  // mirroring the set-up.
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    ResetGameFrame();
    InitPointerCursor();
    GameState = {};
    ScratchFolderTest::TearDown();
  }

  // Runs one menu update with these keys pressed; with no keys it just lets time pass for
  // animations.
  static void Frame(std::initializer_list<int> keys = {}) { UpdateMenusWithKeys(keys); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Parameter 0 opens the diary for saving, 1 for loading. The cast gives null if another kind of
  // menu came back, which callers can assert on.
  static CDiaryMenu* OpenDiary(int32_t parameter) {
    return dynamic_cast<CDiaryMenu*>(OpenMenu(MenuType::DiaryMenu, MenuRoot, parameter));
  }

  // A slot written by the game as it would be with these header values; the
  // running game is left as it was.
  static void WriteSlot(int32_t slot, int32_t month, int32_t difficulty, int32_t play_frames,
                        int32_t progress) {
    // WriteSaveSlot takes only a slot number and saves from the global game, so the header values
    // are put there for the call and the whole record is copied back afterwards.
    auto kept = std::make_unique<GameStateRecord>(GameState);
    GameState.Month = month;
    GameState.Difficulty = difficulty;
    GameState.PlayTime = play_frames;
    GameState.ProgressFlags = progress;
    ASSERT_TRUE(WriteSaveSlot(slot));
    GameState = *kept;
  }

  // A game far from a new one in every group of fields the slot keeps.
  static void Play(GameStateRecord& s) {
    // The values are picked to differ from a new game, so a field that a load skips shows up as a
    // difference in the encoded bytes.
    s.Month = 7;
    s.PlayTime = 987654;
    s.Difficulty = 1;
    s.ProgressFlags = 2;
    s.BattleCursorMode = 2;
    s.MapAngleLeft = 1;
    s.BriskBattle = 0;
    s.Money = 54321;
    for (int32_t c = 0; c < 9; ++c) s.Joined[c] = 1;
    s.EggFriend[4] = 1;
    s.PartySlots[4] = 6;
    s.FormationColumn[1] = 1;
    s.FormationRow[2] = 3;
    s.Characters[3].Level = 21;
    s.Characters[3].Damage = 7;
    // Since 37 is one more than a multiple of 9, the counts run 1, 2, 3 and so on for items 0, 37,
    // 74, back to 1 after 9; no item touched here is left at zero.
    for (int32_t item = 0; item < GameStateRecord::kItemCount; item += 37) s.ItemStock[item] = item % 9 + 1;
    s.MarketStock[12] = 3;
    s.FarmPlanted[5] = 4;
    s.Flag[100] = 9;
    s.Box[300] = 1;
    s.CurrentMonth = 3;
    s.BattleCursorMemory[6][4] = 2;
    s.ShopNewGoods[1] = 1;
    s.FieldBGM = 7;
    s.BestiaryTable[40].DefeatCount = 11;
    s.BestiaryTable[40].Flags[20] = 1;
    s.MarketNew[200] = 1;
    s.SpentProduce[2] = 5;
    s.Shortcut = {2, 3, 4, 1, 2, 6};
    s.ShopOK[3] = 1;
  }
};

// The list opens with the last slot used under the cursor and, where the
// list allows, two rows above it and four below in view.
TEST_F(DiaryMenus, TheCursorOpensOnTheLastSlotUsed) {
  // The expected top is the slot minus two, held between 0 and 23, as 30 rows less the 7 in view
  // leave 23. Slot 10 gives 8, slot 2 gives 0, and slot 27 would give 25 but stops at 23.
  struct Case {
    int32_t last;
    int32_t top;
  } cases[] = {{0, 0}, {29, 23}, {10, 8}, {3, 1}, {2, 0}, {27, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    ResetMenusForTest();
    GlobalSettings.LastSlot = c.last;
    // The second diary opens while the first is still open, so the cursor rule has to hold for a
    // diary on top of another menu as well.
    for (int32_t parameter : {0, 1}) {
      CDiaryMenu* diary = OpenDiary(parameter);
      ASSERT_NE(diary, nullptr);
      EXPECT_EQ(diary->SlotList.Cursor, c.last);
      EXPECT_EQ(diary->SlotList.Top, c.top);
    }
  }
  // The inherit diary always starts on its first row, the new game.
  ResetMenusForTest();
  // A last slot other than 0 is needed here: with 0, a diary that followed the setting would pass
  // too.
  GlobalSettings.LastSlot = 12;
  auto* inherit = dynamic_cast<CSuccessSaveDataMenu*>(OpenMenu(MenuType::SuccessSaveDataMenu, MenuRoot, 0));
  ASSERT_NE(inherit, nullptr);
  EXPECT_EQ(inherit->SlotList.Cursor, 0);
  EXPECT_EQ(inherit->SlotList.Top, 0);
}

// The rows: slot k in row k, or in row k + 1 under the new-game row of the
// inherit diary; each row shows what its slot file holds.
TEST_F(DiaryMenus, TheRowsShowTheSlotFiles) {
  // The 59 frames left over after 3725 full seconds must be dropped: rounding would give 3726.
  // Slots 0 and 29 are the two ends of the list, where a row shift by one would show.
  WriteSlot(0, 4, 1, 3725 * 60 + 59, 2);
  WriteSlot(29, 12, 0, 60, 3);
  for (bool inherit : {false, true}) {
    SCOPED_TRACE(inherit);
    ResetMenusForTest();
    CDiaryMenu* diary = inherit ? dynamic_cast<CDiaryMenu*>(OpenMenu(MenuType::SuccessSaveDataMenu, MenuRoot, 0))
                                : OpenDiary(0);
    ASSERT_NE(diary, nullptr);
    // Offset from slot number to row number: the inherit diary has one row more at the top, making
    // 31 in all.
    const int32_t first = inherit ? 1 : 0;
    EXPECT_EQ(diary->SlotList.Count, 30 + first);
    EXPECT_EQ(diary->SlotList.VisibleRows, 7);
    EXPECT_TRUE(diary->SlotList.Paging);
    EXPECT_EQ(diary->InheritMode, inherit);
    EXPECT_EQ(diary->LoadMode, inherit);
    if (inherit) {
      // The new-game row carries -1 as its value and month, which tells it from slot 0 (value 0)
      // and from an empty slot (month 0). It counts as used, so it can be decided on.
      EXPECT_EQ(diary->Rows[0].Value, -1);
      EXPECT_EQ(diary->Rows[0].Month, -1);
      EXPECT_TRUE(diary->SlotUsed[0]);
    }
    const CSaveDataItem& saved = diary->Rows[first];
    EXPECT_EQ(saved.Value, 0);
    EXPECT_EQ(saved.Month, 4);
    EXPECT_EQ(saved.Difficulty, 1);
    EXPECT_EQ(saved.PlaySeconds, 3725) << "whole seconds of the frames";
    EXPECT_EQ(saved.ProgressFlags, 2);
    EXPECT_TRUE(diary->SlotUsed[first]);
    // Slot 1 has no file. Its row still knows its slot number, but month 0 and the unused mark
    // show it is empty, and a missing file is not a damaged one.
    const CSaveDataItem& empty = diary->Rows[first + 1];
    EXPECT_EQ(empty.Value, 1);
    EXPECT_EQ(empty.Month, 0);
    EXPECT_FALSE(empty.Damaged);
    EXPECT_FALSE(diary->SlotUsed[first + 1]);
    EXPECT_EQ(diary->Rows[first + 29].Month, 12);
    EXPECT_EQ(diary->Rows[first + 29].PlaySeconds, 1);
    // The list points at the diary's own row objects instead of holding copies, so a row refreshed
    // after a save is the one the list shows.
    EXPECT_EQ(diary->SlotList.Rows[first + 29], &diary->Rows[first + 29]);
  }
}

// Up and down step with wrap-around, left and right page by the seven rows
// in view; while the action list is open only it moves.
TEST_F(DiaryMenus, TheCursorsMove) {
  // Stepping wraps but paging stops at the ends: 3 minus 7 lands on 0 and 27 plus 7 on 29, while
  // up from 0 goes round to 29. Each move makes sound 0.
  struct Case {
    int32_t from;
    int key;
    int32_t to;
  } cases[] = {{0, KeyDown, 1}, {0, KeyUp, 29}, {29, KeyDown, 0}, {0, KeyRight, 7},
               {10, KeyLeft, 3}, {3, KeyLeft, 0}, {27, KeyRight, 29}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " key " << c.key);
    ResetMenusForTest();
    CDiaryMenu* diary = OpenDiary(0);
    diary->SlotList.SetCursor(c.from);
    SoundEffectLog sounds;
    Frame({c.key});
    EXPECT_EQ(diary->SlotList.Cursor, c.to);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0});
  }

  // Neither slot has a file; the diary is in save mode, where an empty slot can be chosen.
  for (int32_t slot : {0, 4}) {
    SCOPED_TRACE(slot);
    ResetMenusForTest();
    CDiaryMenu* diary = OpenDiary(0);
    diary->SlotList.SetCursor(slot);
    Frame({KeyDecide});
    ASSERT_EQ(diary->ChosenSlot, slot);
    EXPECT_EQ(diary->ActionList.Cursor, 0);
    Frame({KeyDown});
    EXPECT_EQ(diary->SlotList.Cursor, slot) << "the slot list is frozen";
    EXPECT_EQ(diary->ActionList.Cursor, 1);
    Frame({KeyDown});
    EXPECT_EQ(diary->ActionList.Cursor, 0) << "wraps";
  }
}

// Decide on a slot offers the mode's action and "やめる" beside the row; in
// load and inherit mode an empty or damaged slot only buzzes.
TEST_F(DiaryMenus, DecideOnASlotOffersTheModesAction) {
  // Slot 1 gets a proper save, slot 2 ten zero bytes, too few for a header, and slot 0 stays
  // without a file.
  WriteSlot(1, 5, 0, 600, 0);
  WriteFile(SlotPath(2), Bytes(10, 0));
  // The values are slot numbers, used below to place the cursor.
  enum Row { kSaved = 1, kEmpty = 0, kDamaged = 2 };
  struct Case {
    // Here 3 is this table's own mark for the inherit diary, which is another menu type and is
    // itself opened with parameter 0.
    int32_t parameter;
    Row slot;
    bool offered;
    const char* action;
    int32_t x;
  } cases[] = {
      {0, kSaved, true, "記録する", 320},   {0, kEmpty, true, "記録する", 320},
      {0, kDamaged, true, "記録する", 320}, {1, kSaved, true, "読み込む", 320},
      {1, kEmpty, false, "", 0},            {1, kDamaged, false, "", 0},
      {3, kSaved, true, "継承する", 440},   {3, kEmpty, false, "", 0},
      {3, kDamaged, false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "parameter " << c.parameter << " slot " << c.slot);
    ResetMenusForTest();
    CDiaryMenu* diary = c.parameter == 3
                            ? dynamic_cast<CDiaryMenu*>(OpenMenu(MenuType::SuccessSaveDataMenu, MenuRoot, 0))
                            : OpenDiary(c.parameter);
    ASSERT_NE(diary, nullptr);
    const int32_t row = c.slot + (c.parameter == 3 ? 1 : 0);
    diary->SlotList.SetCursor(row);
    Frames(40);  // the list settles
    // The action list is placed from the cursor's height on screen. Row 1 should stand at the
    // list's Y plus 2 * 48 + 2, that is 98 below it; this holds because the rows used here are in
    // view without scrolling.
    int32_t row_y = 0;
    diary->SlotList.GetCursorPos(nullptr, &row_y);
    EXPECT_EQ(row_y, static_cast<int32_t>(diary->SlotList.Y) + (row + 1) * 48 + 2) << "row in view";
    SoundEffectLog sounds;
    Frame({KeyDecide});
    if (!c.offered) {
      // Sound 4 is the buzz of a refusal, against 1 for an accepted choice. The refusal must leave
      // no slot chosen and the action list hidden.
      EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4});
      EXPECT_EQ(diary->ChosenSlot, -1);
      EXPECT_FALSE(diary->ActionList.Visible);
      continue;
    }
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
    // ChosenSlot holds the slot number, not the row: in the inherit diary row 2 gives slot 1.
    EXPECT_EQ(diary->ChosenSlot, c.slot);
    const CListWindow& actions = diary->ActionList;
    EXPECT_TRUE(actions.Visible);
    EXPECT_EQ(actions.OpenState, 0) << "it opens with its own animation";
    EXPECT_EQ(actions.X, c.x);
    EXPECT_EQ(actions.Y, row_y - 20);
    EXPECT_EQ(actions.Width, 160);
    EXPECT_EQ(actions.VisibleRows, 2);
    // Each row takes 22 and the frame 32, so the two actions make 76.
    EXPECT_EQ(actions.Height, 2 * 22 + 32) << "two rows tall";
    ASSERT_EQ(actions.Count, 2);
    EXPECT_STREQ(actions.Rows[0]->Name, c.action);
    EXPECT_STREQ(actions.Rows[1]->Name, "やめる");
    EXPECT_EQ(actions.Rows[1]->Value, CDiaryMenu::kBack);
  }
}

// A row low in the inherit diary (whose list stands at y 110) puts the action
// list no lower than 400.
TEST_F(DiaryMenus, TheActionListStaysOnTheScreen) {
  // Slots 0 to 6 fill rows 1 to 7 of the inherit diary, since an empty slot would be refused and
  // no action list would open.
  for (int32_t slot = 0; slot < 7; ++slot) WriteSlot(slot, 2, 0, 0, 0);
  // The list goes 20 above the cursor: row 5 stands at 110 + 6 * 48 + 2 = 400, giving 380. Row 6
  // stands at 448 and would give 428, so it is held at 400. Row 7 needs the list to scroll and
  // meets the same limit.
  struct Case {
    int32_t row;
    int32_t y;
  } cases[] = {{5, 380}, {6, 400}, {7, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ResetMenusForTest();
    auto* diary = dynamic_cast<CSuccessSaveDataMenu*>(OpenMenu(MenuType::SuccessSaveDataMenu, MenuRoot, 0));
    ASSERT_NE(diary, nullptr);
    EXPECT_EQ(diary->SlotList.X, 160);
    EXPECT_EQ(diary->SlotList.Y, 110);
    diary->SlotList.SetCursor(c.row);
    Frames(40);
    Frame({KeyDecide});
    EXPECT_EQ(diary->ActionList.Y, c.y);
  }
}

// Saving writes at once, also over a used slot, and keeps the diary open in
// the slot choice with the row showing the new save.
TEST_F(DiaryMenus, ASaveWritesTheSlotAndShowsTheNewRow) {
  // Slot 6 is in use and slot 8 is empty; both must take the same two presses, with no extra step
  // for the used one.
  WriteSlot(6, 3, 0, 120, 0);
  GameState.Month = 9;
  GameState.Difficulty = 1;
  GameState.PlayTime = 7384 * 60;
  GameState.ProgressFlags = 1;
  for (int32_t slot : {6, 8}) {
    SCOPED_TRACE(slot);
    ResetMenusForTest();
    // Neither tested slot is 0, so the later check on LastSlot can pass only if the save itself
    // sets it.
    GlobalSettings.LastSlot = 0;
    CDiaryMenu* diary = OpenDiary(0);
    diary->SlotList.SetCursor(slot);
    SoundEffectLog sounds;
    Frame({KeyDecide});
    Frame({KeyDecide});
    EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{1, 3})) << "no question before overwriting";
    // Compares the file byte for byte with a fresh encoding of the running game and its pending
    // destination, so it covers far more than the header fields shown in the row.
    EXPECT_EQ(ReadFile(SlotPath(slot)), EncodeSaveSlot(GameState, PendingDestination));
    EXPECT_EQ(GlobalSettings.LastSlot, slot);
    const CSaveDataItem& row = diary->Rows[slot];
    EXPECT_EQ(row.Month, 9);
    EXPECT_EQ(row.Difficulty, 1);
    EXPECT_EQ(row.PlaySeconds, 7384);
    EXPECT_EQ(row.ProgressFlags, 1);
    EXPECT_TRUE(diary->SlotUsed[slot]);
    EXPECT_EQ(diary->ChosenSlot, -1);
    // OpenState starts at 0 while a list opens; a value above 12 means it is on its way out.
    EXPECT_GT(diary->ActionList.OpenState, 12) << "the action list closes";
    EXPECT_EQ(diary->State, 0) << "the diary stays open";
    Frame({KeyDown});
    EXPECT_EQ(diary->SlotList.Cursor, slot + 1) << "the slot list has the keys again";
  }
}

// A save that cannot be written buzzes, and the slot keeps what it held.
TEST_F(DiaryMenus, AFailedSaveBuzzesAndKeepsTheOldFile) {
  enum Fault { kNoFolder, kFolderIsAFile, kSlotIsAFolder, kDiskFull };
  for (Fault fault : {kNoFolder, kFolderIsAFile, kSlotIsAFolder, kDiskFull}) {
    SCOPED_TRACE(fault);
    ResetMenusForTest();
    // Each round starts from a fresh folder, because the round before may have left a file or a
    // folder where the slot or "save" itself belongs.
    std::filesystem::remove_all("save");
    std::filesystem::create_directories("save");
    WriteSlot(3, 2, 0, 600, 0);
    const Bytes old = ReadFile(SlotPath(3));
    // The running game's month differs from the 2 in the slot, so a row or file that took the
    // failed save would show 11.
    GameState.Month = 11;
    CDiaryMenu* diary = OpenDiary(0);
    ASSERT_EQ(diary->Rows[3].Month, 2);
    diary->SlotList.SetCursor(3);
    Frame({KeyDecide});
    // The damage is done after the slot is chosen and before the action is decided, so the diary
    // meets it in the write itself and not when it first reads the slots.
    switch (fault) {
      case kNoFolder:
        std::filesystem::remove_all("save");
        break;
      case kFolderIsAFile:  // a path that cannot be a folder, whoever runs the test
        std::filesystem::remove_all("save");
        WriteFile("save", Bytes{1, 2, 3});
        break;
      case kSlotIsAFolder:
        // A folder under the slot's own name cannot be replaced by a file, though the "save"
        // folder around it is fine.
        std::filesystem::remove(SlotPath(3));
        std::filesystem::create_directories(SlotPath(3));
        break;
      case kDiskFull:
        break;
    }
    SoundEffectLog sounds;
    if (fault == kDiskFull) {
      // No more than 4 KiB may be written: the disk is full for this save.
      rlimit before{};
      ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
      // Only the soft limit is lowered: an ordinary process may raise that again up to the hard
      // limit, which makes the restore below possible. The case relies on a slot file being longer
      // than 4096 bytes.
      rlimit small = before;
      small.rlim_cur = 4096;
      // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
      // the write return an error that the save code can handle.
      auto* was = signal(SIGXFSZ, SIG_IGN);
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
      Frame({KeyDecide});
      // The limit holds for the whole process, so it is lifted right after the one frame that
      // saves, before the checks below run.
      setrlimit(RLIMIT_FSIZE, &before);
      signal(SIGXFSZ, was);
    } else {
      Frame({KeyDecide});
    }
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4}) << "not the sound of a saved game";
    EXPECT_EQ(diary->ChosenSlot, -1);
    EXPECT_EQ(diary->State, 0);
    switch (fault) {
      case kNoFolder:
        EXPECT_FALSE(std::filesystem::exists("save")) << "the game never makes the save folder";
        EXPECT_EQ(diary->Rows[3].Month, 0) << "the row shows the slot as it is";
        break;
      case kFolderIsAFile:
        EXPECT_EQ(ReadFile("save"), (Bytes{1, 2, 3}));
        break;
      case kSlotIsAFolder:
        EXPECT_TRUE(std::filesystem::is_directory(SlotPath(3)));
        EXPECT_TRUE(diary->Rows[3].Damaged);
        break;
      case kDiskFull:
        EXPECT_EQ(ReadFile(SlotPath(3)), old);
        EXPECT_EQ(diary->Rows[3].Month, 2) << "the old save still shows";
        // Counts the entries in the folder: save03 alone gives 1, and a partly written file left
        // beside it would give 2.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("save"), {}), 1) << "no temporary left";
        break;
    }
  }
}

// A slot file that would not load shows as damaged; it is never loaded or
// inherited, and a save over it mends it.
TEST_F(DiaryMenus, DamagedSlotsAreShownAndRefused) {
  WriteSlot(0, 4, 0, 600, 0);
  const Bytes good = ReadFile(SlotPath(0));
  // Each of these copies is a good file with a single int changed, at offset 4, 12 or 0, so the
  // refusal can come from that field alone.
  Bytes month = good;
  PutIntAt(month, 4, 200);
  Bytes difficulty = good;
  PutIntAt(difficulty, 12, 7);
  Bytes version = good;
  PutIntAt(version, 0, 12);
  // The last case lacks just the final four bytes. Its header is whole and valid, so the diary has
  // to judge the entire file to mark the row as damaged.
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"shorter than a header", Bytes(good.begin(), good.begin() + 10)},
      {"a header and nothing else", Bytes(good.begin(), good.begin() + 20)},
      {"month out of range", month},
      {"difficulty out of range", difficulty},
      {"a later version", version},
      {"cut short", Bytes(good.begin(), good.end() - 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(SlotPath(5), c.file);
    for (int32_t parameter : {1, 3}) {
      ResetMenusForTest();
      CDiaryMenu* diary = parameter == 3
                              ? dynamic_cast<CDiaryMenu*>(OpenMenu(MenuType::SuccessSaveDataMenu, MenuRoot, 0))
                              : OpenDiary(parameter);
      // Slot 5 is row 5 in the load diary and row 6 in the inherit diary. The row above is slot 4
      // in both, which has no file.
      const int32_t row = 5 + (parameter == 3 ? 1 : 0);
      EXPECT_TRUE(diary->Rows[row].Damaged);
      EXPECT_EQ(diary->Rows[row].Month, 0);
      EXPECT_EQ(diary->Rows[row].PlaySeconds, 0);
      EXPECT_FALSE(diary->SlotUsed[row]);
      EXPECT_FALSE(diary->Rows[row - 1].Damaged) << "an empty slot is not damaged";
      diary->SlotList.SetCursor(row);
      // Kept to show that the refused press changed nothing in the running game.
      const int32_t play_time = GameState.PlayTime;
      SoundEffectLog sounds;
      Frame({KeyDecide});
      EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4});
      EXPECT_EQ(diary->ChosenSlot, -1);
      EXPECT_FALSE(SceneChangeFade.Active);
      EXPECT_EQ(GameState.PlayTime, play_time);
    }
  }
  // In save mode it is a slot like an empty one: saved over, it loads again.
  ResetMenusForTest();
  // Slot 5 still holds the cut-short file of the last case, so this save goes over a damaged slot.
  CDiaryMenu* diary = OpenDiary(0);
  diary->SlotList.SetCursor(5);
  Frame({KeyDecide});
  Frame({KeyDecide});
  EXPECT_FALSE(diary->Rows[5].Damaged);
  EXPECT_EQ(diary->Rows[5].Month, GameState.Month);
  EXPECT_TRUE(diary->SlotUsed[5]);
}

// Saved through the diary and loaded back through it: every field the slot
// keeps comes back, and the game resumes where it was saved.
TEST_F(DiaryMenus, ASaveLoadsBackThroughTheDiary) {
  Play(GameState);
  // The destination is stored in the slot with the game; its values are compared again after the
  // load.
  PendingDestination = {3, 6, 7, 3, 2};
  CDiaryMenu* diary = OpenDiary(0);
  // The settings are fresh, so the diary opens on slot 0 and four presses reach slot 4. The two
  // decides then save, and the cancel closes the diary.
  for (int i = 0; i < 4; ++i) Frame({KeyDown});
  Frame({KeyDecide});
  Frame({KeyDecide});
  Frame({KeyCancel});
  // Enough frames for the closing animation to end and the diary to leave the menu tree.
  Frames(14);
  ASSERT_EQ(MenuRoot->Child, nullptr);
  const Bytes saved = EncodeSaveSlot(GameState, PendingDestination);
  ASSERT_EQ(ReadFile(SlotPath(4)), saved);

  // The running game is wiped first; otherwise the comparison after the load would pass even if
  // the load restored nothing.
  GameState = {};
  NewGame(GameState);
  ResetGameFrame();
  // Set away from 0 so that the reset done by the load can be seen.
  VillageCursor = 3;
  diary = OpenDiary(1);
  EXPECT_EQ(diary->SlotList.Cursor, 4) << "the slot last saved";
  SoundEffectLog sounds;
  Frame({KeyDecide});
  EXPECT_STREQ(diary->ActionList.Rows[0]->Name, "読み込む");
  Frame({KeyDecide});
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1}) << "the load itself makes no sound";
  // The loaded place goes to the scene change, so the game is encoded with the fade's destination
  // here; equal bytes mean that it and the kept fields all came back.
  EXPECT_EQ(EncodeSaveSlot(GameState, SceneChangeFade.Destination), saved);
  EXPECT_TRUE(SceneChangeFade.Active);
  EXPECT_EQ(SceneChangeFade.Destination.Map, 3);
  EXPECT_EQ(GlobalSettings.LastSlot, 4);
  EXPECT_EQ(VillageCursor, 0);
  EXPECT_EQ(PointerCursor::TargetX, 640);
  EXPECT_EQ(PointerCursor::TargetY, 480);
  EXPECT_EQ(diary->State, 1) << "the diary closes";
}

// A load that is refused once the diary is open (the file went or changed)
// buzzes and leaves the running game as it was.
TEST_F(DiaryMenus, AFailedLoadLeavesTheGameAsItWas) {
  WriteSlot(2, 6, 1, 5000, 1);
  enum Change { kRemoved, kCut, kNowAFolder, kLaterVersion };
  for (Change change : {kRemoved, kCut, kNowAFolder, kLaterVersion}) {
    SCOPED_TRACE(change);
    ResetMenusForTest();
    ResetGameFrame();
    // The round that leaves a folder at the slot's path would block the next write, so whatever is
    // there is removed first.
    std::filesystem::remove_all(SlotPath(2));
    WriteSlot(2, 6, 1, 5000, 1);
    GameState.Money = 777;
    GameState.PlayTime = 42;
    // Taken before the diary opens, as the full picture of the game that the refused load must
    // leave intact.
    const Bytes before = EncodeSaveSlot(GameState, PendingDestination);
    GlobalSettings.LastSlot = 2;
    CDiaryMenu* diary = OpenDiary(1);
    ASSERT_TRUE(diary->SlotUsed[2]);
    Frame({KeyDecide});
    ASSERT_EQ(diary->ChosenSlot, 2);
    // Read while the file is still good; two of the changes below are made from these bytes. The
    // cut to 100 keeps the whole 20-byte header, so a check of the header alone would let it pass.
    Bytes file = ReadFile(SlotPath(2));
    switch (change) {
      case kRemoved:
        std::filesystem::remove(SlotPath(2));
        break;
      case kCut:
        WriteFile(SlotPath(2), Bytes(file.begin(), file.begin() + 100));
        break;
      case kNowAFolder:
        std::filesystem::remove(SlotPath(2));
        std::filesystem::create_directories(SlotPath(2));
        break;
      case kLaterVersion:
        PutIntAt(file, 0, 12);
        WriteFile(SlotPath(2), file);
        break;
    }
    // Draws the next random number, then puts the stream back. If the refused load used up or
    // reseeded random numbers, the same draw afterwards would come out differently.
    const RandomStreamMark stream;
    const int32_t next_draw = Random(1000000);
    stream.Restore();
    SoundEffectLog sounds;
    Frame({KeyDecide});
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4});
    EXPECT_EQ(EncodeSaveSlot(GameState, PendingDestination), before);
    EXPECT_EQ(Random(1000000), next_draw) << "the random stream too";
    EXPECT_FALSE(SceneChangeFade.Active);
    EXPECT_EQ(diary->State, 0) << "the diary stays open";
    EXPECT_EQ(diary->ChosenSlot, -1) << "in the slot choice";
    EXPECT_GT(diary->ActionList.OpenState, 12);
  }
}

// The inherit diary over the difficulty choice: a slot gives the new game
// its play time, endings and bestiary, and the game starts with every menu
// closed; the first row starts without carrying anything over.
TEST_F(DiaryMenus, InheritingStartsTheNewGame) {
  // WriteSlot sets header values only, so the bestiary count is placed in the running game before
  // the slot is written and then cleared with a new game. After that, 14 can come only from slot
  // 7.
  GameState.BestiaryTable[3].DefeatCount = 14;
  WriteSlot(7, 8, 1, 99 * 60, 3);
  GameState = {};
  NewGame(GameState);
  for (bool from_slot : {true, false}) {
    SCOPED_TRACE(from_slot);
    ResetMenusForTest();
    ResetGameFrame();
    GameState = {};
    NewGame(GameState);
    GameState.Difficulty = 1;
    // Music, last slot and village cursor start at values unlike the expected ones, so each check
    // below sees a real change or a real non-change.
    GameState.CurrentBGM = 4;
    GlobalSettings.LastSlot = 2;
    VillageCursor = 5;
    // Opened first so that it lies beneath the diary; starting the game has to close both.
    CMenuData* difficulty = OpenMenu(MenuType::SelectDifficult, MenuRoot, 0);
    auto* diary = dynamic_cast<CSuccessSaveDataMenu*>(OpenMenu(MenuType::SuccessSaveDataMenu, MenuRoot, 0));
    ASSERT_NE(diary, nullptr);
    SoundEffectLog sounds;
    if (from_slot) {
      // Row 8 is slot 7, because the new-game row takes row 0.
      diary->SlotList.SetCursor(8);
      Frame({KeyDecide});
      EXPECT_EQ(diary->ChosenSlot, 7);
      EXPECT_STREQ(diary->ActionList.Rows[0]->Name, "継承する");
      Frame({KeyDecide});
      EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
      EXPECT_EQ(GameState.PlayTime, 99 * 60);
      EXPECT_EQ(GameState.ProgressFlags, 3);
      EXPECT_EQ(GameState.BestiaryTable[3].DefeatCount, 14);
      // The slot was saved in month 8, so month 1 shows that the rest of the slot was not loaded.
      EXPECT_EQ(GameState.Month, 1) << "nothing else of the old game";
      EXPECT_EQ(VillageCursor, 0);
      EXPECT_EQ(PointerCursor::TargetX, 640);
      EXPECT_EQ(PointerCursor::TargetY, 480);
    } else {
      // The cursor is already on the new-game row, and a single decide starts the game without an
      // action list.
      Frame({KeyDecide});
      EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
      EXPECT_EQ(GameState.PlayTime, 0);
      EXPECT_EQ(GameState.ProgressFlags, 0);
      EXPECT_EQ(GameState.BestiaryTable[3].DefeatCount, 0);
    }
    EXPECT_EQ(GameState.Difficulty, 1) << "as the difficulty choice set it";
    EXPECT_EQ(GameState.CurrentBGM, 0) << "the music fades out";
    // Slot 7 was read, yet the setting stays at 2, so the next diary still opens on the last real
    // save or load.
    EXPECT_EQ(GlobalSettings.LastSlot, 2) << "an inherit is no save or load";
    EXPECT_EQ(GameState.CurrentMonth, 0);
    EXPECT_TRUE(SceneChangeFade.Active);
    EXPECT_EQ(PendingDestination.Map, DestinationTable[0].StartMap);
    EXPECT_GT(difficulty->State, 0) << "the difficulty choice closes too";
    EXPECT_GT(diary->State, 0);
    Frames(14);
    EXPECT_EQ(MenuRoot->Child, nullptr);
  }

  // A slot that goes before it is inherited buzzes and keeps the diary.
  ResetMenusForTest();
  ResetGameFrame();
  auto* diary = dynamic_cast<CSuccessSaveDataMenu*>(OpenMenu(MenuType::SuccessSaveDataMenu, MenuRoot, 0));
  diary->SlotList.SetCursor(8);
  Frame({KeyDecide});
  // Removed once the action list is open, so the slot was fine when chosen and fails only when its
  // data is read for the new game.
  std::filesystem::remove(SlotPath(7));
  SoundEffectLog sounds;
  Frame({KeyDecide});
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4});
  // The last round above started from the new-game row and left the play time at 0; a carried-over
  // slot would show here as 99 * 60.
  EXPECT_EQ(GameState.PlayTime, 0);
  EXPECT_FALSE(SceneChangeFade.Active);
  EXPECT_EQ(diary->State, 0);
  EXPECT_EQ(diary->ChosenSlot, -1);
}

// Cancel backs out one step; pressed together with decide it wins.
TEST_F(DiaryMenus, CancelBacksOutAndWinsOverDecide) {
  WriteSlot(0, 3, 0, 0, 0);
  const Bytes old = ReadFile(SlotPath(0));
  // Differs from the month 3 in the slot, so an unwanted save would change the file's bytes.
  GameState.Month = 10;
  // Without a chosen slot cancel closes the diary; with one it only drops the choice. The cases
  // with both keys press them in the same frame, and the outcome must equal cancel alone.
  struct Case {
    bool choose_first;
    std::initializer_list<int> keys;
    bool closes;
  } cases[] = {
      {false, {KeyCancel}, true},
      {false, {KeyCancel, KeyDecide}, true},
      {true, {KeyCancel}, false},
      {true, {KeyCancel, KeyDecide}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.choose_first << " " << c.keys.size());
    ResetMenusForTest();
    CDiaryMenu* diary = OpenDiary(0);
    if (c.choose_first) Frame({KeyDecide});
    SoundEffectLog sounds;
    Frame(c.keys);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
    EXPECT_EQ(diary->State > 0, c.closes);
    EXPECT_EQ(diary->ChosenSlot, -1);
    EXPECT_EQ(ReadFile(SlotPath(0)), old) << "nothing saved";
  }
  // "やめる" is a cancel too.
  ResetMenusForTest();
  CDiaryMenu* diary = OpenDiary(0);
  Frame({KeyDecide});
  // Moves from the save action to the second row of the action list, so the next decide picks
  // "やめる".
  Frame({KeyDown});
  SoundEffectLog sounds;
  Frame({KeyDecide});
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_EQ(diary->ChosenSlot, -1);
  EXPECT_EQ(diary->State, 0);
  EXPECT_EQ(ReadFile(SlotPath(0)), old);
}

// A load closes the diary alone: a menu that opened it stays open beneath.
TEST_F(DiaryMenus, ALoadClosesOnlyTheDiary) {
  WriteSlot(0, 3, 0, 0, 0);
  // Opened first, this menu lies under the diary; it must still be open, and be the root's child,
  // once the diary is gone.
  CMenuData* below = OpenMenu(MenuType::BypathMenu, MenuRoot, 0);
  CDiaryMenu* diary = OpenDiary(1);
  Frame({KeyDecide});
  Frame({KeyDecide});
  EXPECT_GT(diary->State, 0);
  EXPECT_EQ(below->State, 0);
  Frames(14);
  EXPECT_EQ(MenuRoot->Child, below);
}

// Adds nothing to the fixture; it gives the save point menu's tests a suite name of their own with
// the same set-up.
class BypathMenu : public DiaryMenus {};

// Walks from the save point menu into the diary and back out. The recorded calls include the
// opening of the menu itself, so the diary is the second entry.
TEST_F(BypathMenu, SaveOpensTheDiaryOverIt) {
  auto* menu = dynamic_cast<CBypathMenu*>(OpenMenu(MenuType::BypathMenu, MenuRoot, 0));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->ChoiceList.Count, 2);
  EXPECT_STREQ(menu->ChoiceList.Rows[0]->Name, "セーブ");
  EXPECT_STREQ(menu->ChoiceList.Rows[1]->Name, "抜け道で村に帰る");
  EXPECT_EQ(menu->ChoiceList.X, 30);
  EXPECT_EQ(menu->ChoiceList.Y, 50);
  EXPECT_EQ(menu->ChoiceList.Width, 220);
  EXPECT_EQ(menu->ChoiceList.VisibleRows, 2);
  SoundEffectLog sounds;
  Frame({KeyDecide});
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1}) << "the diary's opening";
  ASSERT_EQ(OpenMenuCalls().size(), 2u);
  EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::DiaryMenu);
  EXPECT_EQ(OpenMenuCalls()[1].parent, MenuRoot);
  EXPECT_EQ(OpenMenuCalls()[1].parameter, 0);
  EXPECT_EQ(menu->State, 0);
  // Back from the diary, the save point's menu has the keys again.
  Frame({KeyCancel});
  Frames(14);
  EXPECT_EQ(MenuRoot->Child, menu);
  Frame({KeyCancel});
  // One cancel for the diary and one for the menu beneath it; the opening sound was already taken
  // out of the log above.
  EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{2, 2}));
  EXPECT_GT(menu->State, 0);
  EXPECT_FALSE(SceneChangeFade.Active);
}

// The shortcut remembers this save point (the place the field stored when
// it was examined, and the field music), heals everyone and goes home.
TEST_F(BypathMenu, TheShortcutRemembersTheSavePointAndHeals) {
  // The members are map, x, y, z and direction, all different here, so two of them swapped in the
  // shortcut would be noticed.
  PendingDestination = {5, 7, 8, 2, 3};
  GameState.FieldBGM = 11;
  for (CPlayerData& member : GameState.Characters) member.Damage = 9;
  auto* menu = dynamic_cast<CBypathMenu*>(OpenMenu(MenuType::BypathMenu, MenuRoot, 0));
  Frame({KeyDown});
  SoundEffectLog sounds;
  Frame({KeyDecide});
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
  const ShortcutRecord& cut = GameState.Shortcut;
  EXPECT_EQ(cut.Map, 5);
  EXPECT_EQ(cut.X, 7);
  EXPECT_EQ(cut.Y, 8);
  EXPECT_EQ(cut.Z, 2);
  EXPECT_EQ(cut.Dir, 3);
  EXPECT_EQ(cut.Music, 11);
  EXPECT_TRUE(SceneChangeFade.Active);
  // The same global that held the save point now holds the way home. The shortcut therefore has to
  // be copied from it before it is overwritten, or it would remember the village instead.
  EXPECT_EQ(PendingDestination.Map, -1) << "the village";
  EXPECT_EQ(PendingDestination.X, 0);
  EXPECT_EQ(PendingDestination.Dir, 0);
  for (const CPlayerData& member : GameState.Characters) EXPECT_EQ(member.Damage, 0);
  EXPECT_EQ(PointerCursor::TargetX, 640);
  EXPECT_EQ(PointerCursor::TargetY, 480);
  EXPECT_GT(menu->State, 0);
  // The one call is the opening of this menu: going home opens no diary.
  EXPECT_EQ(OpenMenuCalls().size(), 1u);
}

// What the diaries draw: the caption of the mode, the slot list, and the
// action list once a slot is chosen; the inherit diary its window of what a
// new game takes over instead of the caption.
class DiaryDrawing : public GoldenDrawFixture {
 protected:
  // The base fixture comes first, then the menus, input, settings and game are reset so that the
  // lists start from the same rows and cursor in each test.
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ResetMenusForTest();
    ResetInput();
    InitGlobalSettings();
    GameState = {};
    NewGame(GameState);
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    GameState = {};
    GoldenDrawFixture::TearDown();
  }
};

// Checks each caption twice, at the start of the opening animation and after it. The windows' own
// Draw calls serve as the expected parts, so this pins order, caption text and colour rather than
// the look of the list.
TEST_F(DiaryDrawing, TheCaptionNamesTheMode) {
  struct Case {
    int32_t parameter;
    const char* caption;
  } cases[] = {{0, "日記を書く　（セーブ）"}, {1, "日記を読む　（ロード）"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    ResetMenusForTest();
    auto* diary = dynamic_cast<CDiaryMenu*>(OpenMenu(MenuType::DiaryMenu, MenuRoot, c.parameter));
    ASSERT_NE(diary, nullptr);
    EXPECT_EQ(diary->SlotList.X, 60);
    EXPECT_EQ(diary->SlotList.Y, 80);
    EXPECT_EQ(diary->SlotList.Width, 400);
    // Opening: the caption is there, transparent.
    TakeDraws();
    diary->Draw();
    ExpectDrawn({
        PartBy([diary] { diary->TitleWindow.Draw(0xFFFFFFFF); }),
        TextAt(56, 52, 176, 20, 0, c.caption, 0x00FFFFFF),
        PartBy([diary] { diary->SlotList.Draw(0xFFFFFFFF); }),
    });
    // Builds the expected draws of a fully open diary. The frame is spelt out by its numbers here:
    // text starts 16 in and 12 down and ends 8 short of the right and bottom edges, so 56 + 176 =
    // 40 + 200 - 8. The action list comes last and so lies over the slot list.
    auto open = [&](bool with_actions) {
      std::vector<Expected> golden = {
          FrameAt(40, 40, 200, 40, 0xFFFFFFFF),
          TextAt(56, 52, 176, 20, 0, c.caption, 0),
          PartBy([diary] { diary->SlotList.Draw(0xFFFFFFFF); }),
      };
      if (with_actions) golden.push_back(PartBy([diary] { diary->ActionList.Draw(0xFFFFFFFF); }));
      return golden;
    };
    // Skips the opening animations, and TakeDraws then drops what was recorded so far, so that the
    // next comparison holds one Draw call only.
    diary->TitleWindow.FinishOpening();
    diary->SlotList.FinishOpening();
    TakeDraws();
    diary->Draw();
    ExpectDrawn(open(false));
    // Only save mode goes on: no slot has been written, and in load mode a decide on an empty slot
    // would open no action list.
    if (c.parameter != 0) continue;
    // A chosen slot: the action list over the slot list.
    UpdateMenusWithKeys({KeyDecide});
    ASSERT_EQ(diary->ChosenSlot, 0);
    diary->ActionList.FinishOpening();
    TakeDraws();
    diary->Draw();
    ExpectDrawn(open(true));
  }
}

// The text areas share one right and bottom edge, 8 inside the frame: 36 + 456, 51 + 441 and 56 +
// 436 all give 492, and 26 + 106 and 106 + 26 both give 132. A line that is moved must have its
// width and height changed to match.
TEST_F(DiaryDrawing, TheInheritDiaryTellsWhatANewGameTakesOver) {
  auto* diary = dynamic_cast<CSuccessSaveDataMenu*>(OpenMenu(MenuType::SuccessSaveDataMenu, MenuRoot, 0));
  ASSERT_NE(diary, nullptr);
  EXPECT_FALSE(diary->TitleWindow.Visible) << "no caption";
  diary->InfoWindow.FinishOpening();
  diary->SlotList.FinishOpening();
  TakeDraws();
  diary->Draw();
  ExpectDrawn({
      FrameAt(20, 10, 480, 130, 0xFFFFFFFF),
      TextAt(36, 26, 456, 106, 0, "★セーブデータの継承", 0),
      TextAt(51, 46, 441, 86, 0, "選択したセーブデータの、次のデータを引き継いでプレイできます。", 0),
      TextAt(56, 76, 436, 56, 0, "・クリアした難易度", 0),
      TextAt(56, 91, 436, 41, 0, "・プレイ時間", 0),
      TextAt(56, 106, 436, 26, 0, "・敵情報", 0),
      PartBy([diary] { diary->SlotList.Draw(0xFFFFFFFF); }),
  });
  // The first row is the new game's, the others the slots.
  EXPECT_EQ(diary->SlotList.Rows[0], &diary->Rows[0]);
  EXPECT_EQ(diary->Rows[0].Month, -1);
}

// With the animations finished, the menu draws its titled frame first and the choices after it.
// The caption area ends 8 short of the frame: 36 + 136 = 172 against 180, and 22 + 20 = 42 against
// 50.
TEST_F(DiaryDrawing, TheSavePointMenu) {
  auto* menu = dynamic_cast<CBypathMenu*>(OpenMenu(MenuType::BypathMenu, MenuRoot, 0));
  ASSERT_NE(menu, nullptr);
  menu->TitleWindow.FinishOpening();
  menu->ChoiceList.FinishOpening();
  TakeDraws();
  menu->Draw();
  ExpectDrawn({
      FrameAt(20, 10, 160, 40, 0xFFFFFFFF),
      TextAt(36, 22, 136, 20, 0, "セーブポイント", 0),
      PartBy([menu] { menu->ChoiceList.Draw(0xFFFFFFFF); }),
  });
}
}  // namespace
