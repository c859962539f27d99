/*
 * Drives three system menus, the difficulty choice, the exit question and the event skip question,
 * through simulated key presses and checks what they leave behind. The behaviour tests feed keys
 * frame by frame, then read global state, the log of opened menus and the sounds played. The
 * drawing tests skip the input and compare one Draw call with an expected list of frames and
 * texts. Menus, settings, scene and fade live in globals, so both fixtures reset them around each
 * test, and looped cases reset the menus again.
 */
#include "menus/system_questions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "database/month_data.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/scene_service.h"
#include "host/key_codes.h"
#include "menus/diary_menus.h"
#include "platform/framework.h"
#include "platform/input.h"
#include "platform/texture_cache.h"
#include "support/menu_recorder.h"
#include "support/scratch_folder.h"
#include "support/shell_log.h"
#include "support/sound_effect_log.h"
#include "ui/golden_draws.h"

namespace {

using Sounds = std::vector<int32_t>;

// Behaviour tests share this fixture. A menu whose State is 0 is open and waiting, and one whose
// State is above 0 has been answered and is closing; the tests rely on that throughout.
class SystemQuestions : public ScratchFolderTest {
 protected:
  // The base fixture goes first and is torn down last, so the scratch folder exists for the whole
  // test. GameState is cleared before NewGame fills it, so no value from an earlier test survives.
  void SetUp() override {
    ScratchFolderTest::SetUp();
    InstallDatabaseLinks();
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    ResetSceneTrace();
    ResetMenusForTest();
    ResetGameFrame();
    ResetInput();
    InitGlobalSettings();
    GameState = {};
    NewGame(GameState);
    EventSkipState = 0;
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    ResetGameFrame();
    // Tests write the Escape counter straight into Framework. It is cleared here too, so that a
    // key left down cannot reach the next test.
    Framework.KeyCounters[host::key::Escape] = 0;
    EventSkipState = 0;
    GameState = {};
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    ScratchFolderTest::TearDown();
  }
  // Without arguments this is a frame in which no key is pressed, which lets windows open or
  // close.
  static void Frame(std::initializer_list<int> keys = {}) { UpdateMenusWithKeys(keys); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
};

// With two rows the cursor wraps at both ends: Down on row 1 lands on row 0, and Up on row 0 lands
// on row 1. Every move plays sound 0, the wrapping ones included.
TEST_F(SystemQuestions, TheDifficultyListsNormalThenHard) {
  auto* menu = dynamic_cast<CSelectDifficult*>(OpenMenu(MenuType::SelectDifficult, MenuRoot, 0));
  ASSERT_NE(menu, nullptr);
  const CListWindow& list = menu->DifficultyList;
  ASSERT_EQ(list.Count, 2);
  EXPECT_STREQ(list.Rows[0]->Name, "Normal");
  EXPECT_STREQ(list.Rows[1]->Name, "Hard");
  EXPECT_EQ(list.RowHeight, 80);
  EXPECT_EQ(list.X, 80);
  EXPECT_EQ(list.Y, 80);
  EXPECT_EQ(list.Width, 480);
  EXPECT_EQ(list.VisibleRows, 2);
  // The list starts at 80 and holds two rows of 80, which reaches 240; a further 32 gives 272.
  // Changing the row height or count moves this window as well.
  EXPECT_EQ(menu->InfoWindow.Y, 272) << "right under the list";
  EXPECT_EQ(list.Cursor, 0);
  struct Step {
    int key;
    int32_t cursor;
  } steps[] = {{KeyDown, 1}, {KeyDown, 0}, {KeyUp, 1}, {KeyUp, 0}};
  for (const Step& step : steps) {
    SoundEffectLog sounds;
    Frame({step.key});
    EXPECT_EQ(list.Cursor, step.cursor);
    EXPECT_EQ(sounds.Take(), Sounds{0});
  }
}

// Decide stores the row and opens the inherit diary over the choice, which
// stays open beneath it; cancel goes back to the title.
TEST_F(SystemQuestions, TheDifficultyIsStoredBeforeTheInheritDiaryOpens) {
  for (int32_t row : {1, 0}) {
    SCOPED_TRACE(row);
    ResetMenusForTest();
    // Starts from the opposite value, for example 0 when row 1 will be chosen, so the check below
    // fails if nothing is stored.
    GameState.Difficulty = 1 - row;
    auto* menu = dynamic_cast<CSelectDifficult*>(OpenMenu(MenuType::SelectDifficult, MenuRoot, 0));
    menu->DifficultyList.SetCursor(row);
    SoundEffectLog sounds;
    Frame({KeyDecide});
    EXPECT_EQ(GameState.Difficulty, row);
    EXPECT_EQ(sounds.Take(), (Sounds{1, 1})) << "the choice, then the diary's opening";
    // The first recorded call is the one made by this test, the second is the diary. The diary is
    // requested with MenuRoot as parent, yet it ends up as the Child of the menu already open
    // there.
    ASSERT_EQ(OpenMenuCalls().size(), 2u);
    EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::SuccessSaveDataMenu);
    EXPECT_EQ(OpenMenuCalls()[1].parent, MenuRoot);
    EXPECT_EQ(menu->State, 0);
    ASSERT_NE(dynamic_cast<CSuccessSaveDataMenu*>(menu->Child), nullptr);
    Frame({KeyDown});
    EXPECT_EQ(menu->DifficultyList.Cursor, row) << "the diary has the keys";
  }

  // Hard, back out of the diary, then Normal.
  ResetMenusForTest();
  auto* menu = dynamic_cast<CSelectDifficult*>(OpenMenu(MenuType::SelectDifficult, MenuRoot, 0));
  Frame({KeyDown});
  Frame({KeyDecide});
  EXPECT_EQ(GameState.Difficulty, 1);
  Frame({KeyCancel});
  // Fourteen idle frames are enough for a closing menu to finish and be detached from its parent.
  Frames(14);
  ASSERT_EQ(MenuRoot->Child, menu);
  EXPECT_EQ(menu->Child, nullptr);
  Frame({KeyUp});
  Frame({KeyDecide});
  EXPECT_EQ(GameState.Difficulty, 0);

  ResetMenusForTest();
  GameState.Difficulty = 0;
  menu = dynamic_cast<CSelectDifficult*>(OpenMenu(MenuType::SelectDifficult, MenuRoot, 0));
  Frame({KeyDown});
  SoundEffectLog sounds;
  // Both keys arrive in the same frame and cancel wins. The cursor is on row 1, but Difficulty
  // stays 0, no diary opens and only the cancel sound plays.
  Frame({KeyCancel, KeyDecide});
  EXPECT_EQ(sounds.Take(), Sounds{2});
  EXPECT_EQ(GameState.Difficulty, 0);
  EXPECT_EQ(OpenMenuCalls().size(), 1u);
  EXPECT_GT(menu->State, 0);
  EXPECT_GT(menu->InfoWindow.OpenState, 12);
  EXPECT_GT(menu->TitleWindow.OpenState, 12);
  Frames(14);
  EXPECT_EQ(MenuRoot->Child, nullptr);
  EXPECT_FALSE(SceneChangeFade.Active) << "the title stays";
}

// The cursor starts on row 1, the no answer, so deciding at once behaves like cancel and plays
// sound 2. Yes needs Up first; that move gives the only sound, as the yes itself is silent.
TEST_F(SystemQuestions, TheExitQuestion) {
  enum Press { kDecideAtOnce, kUpThenDecide, kCancel, kEscapeAgain };
  struct Case {
    Press press;
    bool to_title;
    Sounds sounds;
  } cases[] = {{kDecideAtOnce, false, {2}}, {kUpThenDecide, true, {0}}, {kCancel, false, {2}},
               {kEscapeAgain, true, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    ResetMenusForTest();
    // A yes leaves SceneChangeFade active, so the frame state must be reset too before the next
    // case can expect it inactive.
    ResetGameFrame();
    GameState.CurrentBGM = 6;
    CMenuData* below = OpenMenu(MenuType::StartMenu, MenuRoot, 0);
    auto* question = dynamic_cast<CExitYesNo*>(OpenMenu(MenuType::ExitYesNo, MenuRoot, 0));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->YesNoList.Cursor, 1) << "\"いいえ\" first";
    EXPECT_EQ(question->YesNoList.X, 270);
    EXPECT_EQ(question->YesNoList.Y, 250);
    SoundEffectLog sounds;
    Frames(3);
    EXPECT_EQ(question->State, 0) << "it waits for a key";
    switch (c.press) {
      case kDecideAtOnce: Frame({KeyDecide}); break;
      case kUpThenDecide: Frame({KeyUp}); Frame({KeyDecide}); break;
      case kCancel: Frame({KeyCancel}); break;
      case kEscapeAgain:
        // Escape is read from the framework's key counters and not from the menu key list. A
        // counter of 1 marks the first frame of a press.
        Framework.KeyCounters[host::key::Escape] = 1;
        Frame();
        Framework.KeyCounters[host::key::Escape] = 0;
        break;
    }
    EXPECT_EQ(sounds.Take(), c.sounds);
    EXPECT_EQ(SceneChangeFade.Active, c.to_title);
    EXPECT_EQ(GameState.CurrentBGM, c.to_title ? 0 : 6) << "the music fades out";
    if (c.to_title) {
      EXPECT_EQ(PendingDestination.Map, -2);
      EXPECT_EQ(PendingDestination.X, 0);
    }
    EXPECT_GT(question->State, 0);
    EXPECT_EQ(below->State > 0, c.to_title) << "yes closes every menu, no the question alone";
    Frames(14);
    EXPECT_EQ(FindOpenMenu(MenuType::ExitYesNo), nullptr);
    EXPECT_EQ(MenuRoot->Child == nullptr, c.to_title);
  }
}

// Escape outside the title asks; Escape again while it asks answers yes.
TEST_F(SystemQuestions, EscapeTwiceReturnsToTheTitle) {
  SceneState = kSceneVillage;
  GameState.CurrentBGM = 3;
  // Runs a whole game frame, not just the menus, because the question is opened from there.
  // Counter 1 is a fresh press, 2 a key still held and -1 its release; only the fresh press acts.
  auto escape = [](int counter) {
    Framework.KeyCounters[host::key::Escape] = counter;
    UpdateGame();
  };
  escape(1);
  auto* question = dynamic_cast<CExitYesNo*>(FindOpenMenu(MenuType::ExitYesNo));
  ASSERT_NE(question, nullptr);
  escape(2);
  escape(-1);
  EXPECT_EQ(question->State, 0);
  EXPECT_FALSE(SceneChangeFade.Active);
  escape(1);
  EXPECT_EQ(OpenMenuCalls().size(), 1u) << "not asked twice";
  EXPECT_GT(question->State, 0);
  EXPECT_TRUE(SceneChangeFade.Active);
  EXPECT_EQ(PendingDestination.Map, -2);
  EXPECT_EQ(GameState.CurrentBGM, 0);
}

// Yes skips a cutscene that is still running; otherwise the question only
// closes.
TEST_F(SystemQuestions, TheEventSkipQuestion) {
  // Yes changes the state only from 1 up to below 0x7F000000: 5 becomes 0x80000000, while 0,
  // 0x7F000000 and 0x80000030 stay as they were. Sound 1 plays either way, and no or cancel leaves
  // 5 untouched.
  struct Case {
    uint32_t before;
    bool say_no;
    bool cancel;
    uint32_t after;
    Sounds sounds;
  } cases[] = {
      {1, false, false, 0x80000000u, {1}},
      {5, false, false, 0x80000000u, {1}},
      {0x7EFFFFFF, false, false, 0x80000000u, {1}},
      {0, false, false, 0, {1}},                      // the cutscene has ended
      {0x7F000000, false, false, 0x7F000000, {1}},    // already being skipped
      {0x80000030u, false, false, 0x80000030u, {1}},
      {5, true, false, 5, {0, 2}},
      {5, false, true, 5, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.before << " no " << c.say_no << " cancel " << c.cancel);
    ResetMenusForTest();
    auto* question = dynamic_cast<CEventSkipMenu*>(OpenMenu(MenuType::EventSkipMenu, MenuRoot, 0));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->YesNoList.Cursor, 0) << "\"はい\" first";
    // Set once the menu is open, so the question has to look at the value when it is answered. The
    // idle frames then show that waiting does not change it.
    EventSkipState = c.before;
    SoundEffectLog sounds;
    Frames(3);
    EXPECT_EQ(question->State, 0) << "it waits for a key";
    EXPECT_EQ(EventSkipState, c.before);
    if (c.say_no) Frame({KeyDown});
    Frame({c.cancel ? KeyCancel : KeyDecide});
    EXPECT_EQ(EventSkipState, c.after);
    EXPECT_EQ(sounds.Take(), c.sounds);
    EXPECT_GT(question->State, 0);
    Frames(14);
    EXPECT_EQ(MenuRoot->Child, nullptr);
  }
}

// What the questions draw, once their windows are open and while they open.
class SystemQuestionsDrawing : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ResetMenusForTest();
    GameState = {};
    NewGame(GameState);
  }
  void TearDown() override {
    ResetMenusForTest();
    GameState = {};
    GoldenDrawFixture::TearDown();
  }
};

TEST_F(SystemQuestionsDrawing, TheDifficultyChoiceDescribesTheRowUnderTheCursor) {
  auto* menu = dynamic_cast<CSelectDifficult*>(OpenMenu(MenuType::SelectDifficult, MenuRoot, 0));
  ASSERT_NE(menu, nullptr);
  struct Case {
    int32_t row;
    const char* name;
    uint32_t colour;
    const char* lines[3];
  } cases[] = {
      {0, "Normal", 0xFF008000,
       {"標準的な難易度です。初めての方にオススメです。", "・敵のレベルが控えめです。",
        "・Hardとは一部のシナリオが違います。"}},
      {1, "Hard", 0xFFB00000,
       {"非常に高い難易度です。初プレイでの選択は推奨しません。", "・敵のレベルが高くなります。",
        "・Normalとは一部のシナリオが違います。"}},
  };
  // Finished windows draw their texts in full colour, so the expected colours below need no
  // fading.
  menu->TitleWindow.FinishOpening();
  menu->InfoWindow.FinishOpening();
  menu->DifficultyList.FinishOpening();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    menu->DifficultyList.SetCursor(c.row);
    // Throws away whatever was drawn so far, leaving only the output of the next Draw to compare.
    TakeDraws();
    menu->Draw();
    // Each text box starts further in but keeps the same right and bottom edge. In the lower
    // window 96 + 456, 116 + 436 and 126 + 426 all give 552, and 288 + 136 and 378 + 46 both give
    // 424.
    ExpectDrawn({
        FrameAt(80, 30, 320, 50, 0xFFFFFFFF),
        TextAt(96, 46, 296, 26, 0, "難易度選択", 0),
        FrameAt(80, 272, 480, 160, 0xFFFFFFFF),
        TextAt(96, 288, 456, 136, 6, c.name, c.colour),
        TextAt(116, 318, 436, 106, 0, c.lines[0], 0),
        TextAt(126, 353, 426, 71, 0, c.lines[1], 0),
        TextAt(126, 378, 426, 46, 0, c.lines[2], 0),
        PartBy([menu] { menu->DifficultyList.Draw(0xFFFFFFFF); }),
    });
  }
  // While the windows open, their texts are there but transparent.
  menu->TitleWindow.OpenState = 4;
  menu->InfoWindow.OpenState = 4;
  menu->DifficultyList.SetCursor(0);
  TakeDraws();
  menu->Draw();
  // The half-open windows are expected to look just as their own Draw makes them, so this checks
  // the texts and the drawing order. The top byte of 0x00FFFFFF is the alpha, here zero.
  ExpectDrawn({
      PartBy([menu] { menu->TitleWindow.Draw(0xFFFFFFFF); }),
      TextAt(96, 46, 296, 26, 0, "難易度選択", 0x00FFFFFF),
      PartBy([menu] { menu->InfoWindow.Draw(0xFFFFFFFF); }),
      TextAt(96, 288, 456, 136, 6, "Normal", 0x00FFFFFF),
      TextAt(116, 318, 436, 106, 0, cases[0].lines[0], 0x00FFFFFF),
      TextAt(126, 353, 426, 71, 0, cases[0].lines[1], 0x00FFFFFF),
      TextAt(126, 378, 426, 46, 0, cases[0].lines[2], 0x00FFFFFF),
      PartBy([menu] { menu->DifficultyList.Draw(0xFFFFFFFF); }),
  });
}

TEST_F(SystemQuestionsDrawing, TheQuestionsAreCentredInTheirWindows) {
  struct Case {
    MenuType type;
    int x, y, w, h;
    Expected text;
  } cases[] = {
      {MenuType::ExitYesNo, 200, 170, 240, 80,
       TextAt(216, 196, 216, 46, 0, "終了してタイトルに戻ります。\nよろしいですか？", 0, TextCenter)},
      {MenuType::EventSkipMenu, 220, 180, 200, 70,
       TextAt(228, 196, 184, 46, 0, "イベントスキップします。\nよろしいですか？", 0, TextCenter)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ResetMenusForTest();
    CMenuData* menu = OpenMenu(c.type, MenuRoot, 0);
    CPlaneWindow* window = nullptr;
    CListWindow* list = nullptr;
    // The window and list belong to the concrete menu classes, so the cast selects them. If
    // neither cast matches, the assertion below ends the test before a null pointer is used.
    if (auto* exit = dynamic_cast<CExitYesNo*>(menu)) {
      window = &exit->QuestionWindow;
      list = &exit->YesNoList;
    } else if (auto* skip = dynamic_cast<CEventSkipMenu*>(menu)) {
      window = &skip->QuestionWindow;
      list = &skip->YesNoList;
    }
    ASSERT_NE(window, nullptr);
    // One list position suits both questions. The windows end at 170 + 80 and 180 + 70, both 250,
    // where the list begins, and their middle at x 320 equals 270 + 100 / 2.
    EXPECT_EQ(list->X, 270);
    EXPECT_EQ(list->Y, 250);
    EXPECT_EQ(list->Width, 100);
    window->FinishOpening();
    list->FinishOpening();
    TakeDraws();
    menu->Draw();
    ExpectDrawn({FrameAt(c.x, c.y, c.w, c.h, 0xFFFFFFFF), c.text, PartBy([list] { list->Draw(0xFFFFFFFF); })});
  }
}

}  // namespace
