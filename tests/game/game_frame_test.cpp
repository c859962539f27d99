/*
 * Runs UpdateGame and DrawGame as a pair per frame and reads from the shell log which scene, menu
 * and fade steps took place. Tables and loops state what must happen on a given frame, above all
 * for the fades into battle, out of battle and between maps. These fades share a timetable: the
 * old scene is frozen in a snapshot up to frame 19, and the switch comes at frame 20 or 21. Scene,
 * fade, menu and key state are globals, so the fixture resets them before and after a test.
 */
#include "game/game_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "field/event_interpreter.h"
#include "field/field_map.h"
#include "field/field_scene.h"
#include "field/map_object.h"
#include "game/battle_service.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "game/title_scene.h"
#include "host/key_codes.h"
#include "platform/entry.h"
#include "platform/framework.h"
#include "platform/input.h"
#include "support/battle_harness.h"
#include "support/menu_recorder.h"
#include "support/shell_log.h"
#include "support/shell_platform_recorder.h"
#include "ui/menu_service.h"

namespace {

using Log = std::vector<std::string>;

bool Has(const Log& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

int CountPrefix(const Log& log, const std::string& prefix) {
  return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
    return l.rfind(prefix, 0) == 0;
  }));
}

class GameFrame : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  // Static and callable in mid-test: the table tests call it before each row, since one row's
  // scene, menus and counters would carry over into the next.
  static void ResetAll() {
    ResetGameFrame();
    ResetInput();
    FixedStepFlag = false;
    ResetSceneTrace();
    ResetMenusForTest();
    ClearShellLog();
    MenuWipeEnabled = false;
    GameState = {};
    // The field update runs for real here: no map, objects or events left
    // by an earlier test (a box beside the leader would open its menu).
    ResetEventInterpreter();
    DeleteMapObjects(0);
    ClearMapGrid(FieldMap);
    ResetFieldScene();
    // Nor a title that has faded in and reads the decide key.
    TitleScene.TitleImage.Release();
    TitleScene.TitleFrame = 0;
    TitleScene.TitleCursor = 0;
    TitleScene.ItemCount = 0;
    TitleListActive = false;
  }

  // One frame: the update and the draw, with what each of them logged.
  struct FrameLog {
    Log update;
    Log draw;
  };
  // Writes the raw counter that UpdateGame reads: 1 is the frame of the press, higher values a
  // held key, -1 a release.
  void SetEscape(int counter) { Framework.KeyCounters[host::key::Escape] = counter; }

  // The log is cleared before each half so that the two lists stay apart. After the return
  // ShellLog() still holds the lines of the draw, not those of the update.
  FrameLog Frame() {
    FrameLog f;
    ClearShellLog();
    UpdateGame();
    f.update = ShellLog();
    ClearShellLog();
    DrawGame();
    f.draw = ShellLog();
    return f;
  }

  ShellPlatformRecorder platform_;

  static void StartInField() {
    SceneState = kSceneField;
    SceneChangeFade.Counter = 41;  // the last change has ended
  }
};

// What a frame of a fade shows: the scene drawn live or into the snapshot,
// the snapshot drawn, the overlay.
struct Shown {
  bool snapshot_taken;   // the scene was drawn into the snapshot this frame
  bool live;             // the scene was drawn to the screen
  std::string scene;     // which scene was drawn (either way), "" for none
  int alpha;             // the black overlay, 0 for none
};

// Rebuilds the picture from the log. A scene's draw line reads the same for both targets, so a
// frame that logged the snapshot target counts as drawn there and not live. The overlay's alpha is
// the top byte of its colour: F2000000 >> 24 = 242.
Shown Observe(const Log& draw) {
  Shown s{};
  s.snapshot_taken = Has(draw, "target snapshot");
  for (const char* scene : {"DrawField", "DrawBattle", "DrawVillage", "DrawTitle", "DrawEnding"})
    if (Has(draw, scene)) s.scene = scene;
  s.live = !s.scene.empty() && !s.snapshot_taken;
  for (const std::string& l : draw) {
    unsigned colour;
    if (std::sscanf(l.c_str(), "rect 0,0 640x480 colour %X", &colour) == 1) s.alpha = colour >> 24;
  }
  return s;
}

std::string SnapshotLine(const Log& draw) {
  for (const std::string& l : draw)
    if (l.rfind("snapshot src", 0) == 0) return l;
  return "";
}

// The shell log keeps no lines while nobody listens: a battle running for an
// hour must not grow it.
TEST_F(GameFrame, TheShellLogKeepsLinesOnlyWhileATestListens) {
  // SetUp's ClearShellLog has already turned listening on, so it is stopped here by hand. The same
  // call further down turns it on again, and the log then holds just the update after it.
  StopShellLog();
  LoadBattleField();
  SetupBattle();
  for (int frame = 0; frame < 600; ++frame) UpdateBattle();
  OpenMenu(MenuType::ExitYesNo, MenuRoot, 0);
  MenuRoot->Update();
  MenuRoot->Draw();
  EXPECT_FALSE(ShellLogListening());
  EXPECT_TRUE(ShellLog().empty());

  ClearShellLog();
  UpdateBattle();
  EXPECT_EQ(ShellLog(), Log{"UpdateBattle"});
}

// Whole lists are compared, so a missing, extra or misplaced call fails. The ending logs no update
// of its own; its counter is checked after the loop. Scene 7 is a number without a scene, for
// which the pointer still runs.
TEST_F(GameFrame, UpdateAndDrawRunInTheirOrder) {
  struct Case {
    int scene;
    Log update;
    Log draw;
  } cases[] = {
      {kSceneTitle,
       {"UpdateTitle", "UpdatePointerCursor"},
       {"DrawTitle"}},  // the title's list draws its own pointer, from frame 24
      {kSceneField,
       {"TickBGMRestart", "UpdateField", "UpdatePointerCursor"},
       {"DrawField", "DrawPointerCursor"}},
      {kSceneBattle,
       {"UpdateBattle", "UpdatePointerCursor"},
       {"DrawBattle", "DrawPointerCursor"}},
      {kSceneVillage,
       {"UpdateVillage", "UpdatePointerCursor"},
       {"DrawVillage", "DrawPointerCursor"}},
      {kSceneEnding, {"UpdatePointerCursor"},
       {"DrawEnding", "DrawPointerCursor"}},
      {7, {"UpdatePointerCursor"}, {"DrawPointerCursor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    ResetAll();
    SceneState = c.scene;
    // A battle with no enemy at all would end on its first frame.
    BattleScene.EnemyPool[0].Present = c.scene == kSceneBattle;
    const FrameLog f = Frame();
    EXPECT_EQ(f.update, c.update);
    EXPECT_EQ(f.draw, c.draw);
  }
  ResetAll();
  SceneState = kSceneEnding;
  Frame();
  Frame();
  EXPECT_EQ(EndingFrameCounter, 2);
  EXPECT_EQ(GameState.PlayTime, 2);
}

// ResetGameFrame leaves the title as the scene, so the first frame is a title frame with its list
// active. The flag stays set for the second frame: it hides the common pointer at the title, not
// in the village.
TEST_F(GameFrame, TitleListDrawsItsOwnPointer) {
  TitleListActive = true;
  EXPECT_FALSE(Has(Frame().draw, "DrawPointerCursor"));
  SceneState = kSceneVillage;
  EXPECT_TRUE(Has(Frame().draw, "DrawPointerCursor"));
}

// Escape acts at counter 1 when no question is open: it destroys the window at the title and opens
// the yes/no question in the other scenes, and the update stops there. In the remaining rows the
// key is ignored and the update runs through, which the decide key, the pointer and the play time
// show.
TEST_F(GameFrame, EscapeAtTheTitleAndElsewhere) {
  struct Case {
    int scene;
    int escape_counter;
    bool question_open;
    bool ends_program;
    bool opens_question;
    bool rest_runs;
  } cases[] = {
      {kSceneTitle, 1, false, true, false, false},
      {kSceneField, 1, false, false, true, false},
      {kSceneBattle, 1, false, false, true, false},
      {kSceneVillage, 1, false, false, true, false},
      {kSceneEnding, 1, false, false, true, false},
      {kSceneField, 2, false, false, false, true},   // held: only the press counts
      {kSceneField, -1, false, false, false, true},  // released
      {kSceneField, 1, true, false, false, true},    // question open: ignored
      {kSceneTitle, 1, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scene " << c.scene << " counter " << c.escape_counter
                                      << " open " << c.question_open);
    ResetAll();
    SceneState = c.scene;
    if (c.question_open) OpenMenu(MenuType::ExitYesNo, MenuRoot, 0);
    const size_t calls_before = OpenMenuCalls().size();
    FixedStepFlag = true;
    SetEscape(c.escape_counter);
    Framework.KeyCounters[VirtualKeyCode(KeyDecide)] = 1;  // shows whether the keys were read
    const FrameLog f = Frame();
    EXPECT_EQ(platform_.window_destroyed, c.ends_program);
    // ResetAll does not touch the recorder, so its flag is cleared here, or the first title row
    // would make later rows look as if they had ended the program.
    platform_.window_destroyed = false;
    const size_t opened = OpenMenuCalls().size() - calls_before;
    EXPECT_EQ(opened, c.opens_question ? 1u : 0u);
    if (c.opens_question) {
      EXPECT_EQ(OpenMenuCalls().back().type, MenuType::ExitYesNo);
      EXPECT_EQ(OpenMenuCalls().back().parent, MenuRoot);
      EXPECT_EQ(OpenMenuCalls().back().parameter, 0);
    }
    // Nothing else of the update runs on an Escape frame, not even the
    // logical keys or the pointer cursor.
    EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyDecide], c.rest_runs ? 1 : 0);
    EXPECT_EQ(Has(f.update, "UpdatePointerCursor"), c.rest_runs);
    EXPECT_EQ(GameState.PlayTime, c.rest_runs ? 1 : 0);
    if (!c.rest_runs) {
      EXPECT_EQ(f.update.size(), c.ends_program ? 1u : 0u);
      EXPECT_TRUE(FixedStepFlag);  // left as the previous frame set it
    }
  }
}

TEST_F(GameFrame, EscapeQuestionOpensOnceWhileHeld) {
  StartInField();
  for (int counter : {1, 2, 3, 4, -1, 1}) {
    SetEscape(counter);
    Frame();
  }
  EXPECT_EQ(OpenMenuCalls().size(), 1u);
}

// Follows one menu from open to dropped. On its first frame the field is drawn once into the
// snapshot, and later frames draw that copy instead of the field. Play time and pointer go on
// during the freeze; the field update and the battle fade counter do not.
TEST_F(GameFrame, MenuFreezesTheSceneUntilItStartsClosing) {
  StartInField();
  CMenuData* menu = AppendTraceMenu("0");
  const int in_counter = BattleInFade.Counter;

  FrameLog f = Frame();
  EXPECT_FALSE(Has(f.update, "UpdateField"));
  EXPECT_TRUE(Has(f.update, "menu 0 update input"));
  EXPECT_TRUE(Has(f.update, "UpdatePointerCursor"));
  EXPECT_EQ(GameState.PlayTime, 1);
  EXPECT_EQ(BattleInFade.Counter, in_counter);
  Shown s = Observe(f.draw);
  EXPECT_TRUE(s.snapshot_taken);
  EXPECT_EQ(s.scene, "DrawField");
  EXPECT_EQ(SnapshotLine(f.draw), "snapshot src 0,0 640x480 dst 0,0 640x480 colour FFFFFFFF");
  EXPECT_TRUE(Has(f.draw, "menu 0 draw"));

  // Later frozen frames reuse the snapshot.
  f = Frame();
  s = Observe(f.draw);
  EXPECT_EQ(s.scene, "");
  EXPECT_FALSE(SnapshotLine(f.draw).empty());

  // Closing: from the first closing state the scene runs and draws live under
  // the closing menu, which its parent drops after the animation.
  menu->Close();
  f = Frame();
  EXPECT_TRUE(Has(f.update, "UpdateField"));
  s = Observe(f.draw);
  EXPECT_TRUE(s.live);
  EXPECT_EQ(s.scene, "DrawField");
  EXPECT_TRUE(Has(f.draw, "menu 0 draw"));
  int frames = 1;
  while (MenuRoot->Child != nullptr && frames < 30) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(MenuRoot->Child, nullptr);
  EXPECT_EQ(frames, 13);  // states 2-12 closing, 13 finished, dropped on the next update
}

TEST_F(GameFrame, OnlyTheLastMenuReadsInputAndChildrenGoWhenFinished) {
  StartInField();
  CMenuData* first = AppendTraceMenu("0");
  CMenuData* help = AppendTraceMenu("15");
  FrameLog f = Frame();
  // A menu's base update runs the menus above it before the menu goes on.
  EXPECT_EQ(f.update, (Log{"menu 15 update input", "menu 0 update",
                           "UpdatePointerCursor"}));
  EXPECT_EQ(f.draw[f.draw.size() - 3], "menu 0 draw");
  EXPECT_EQ(f.draw[f.draw.size() - 2], "menu 15 draw");

  help->Close();
  // Thirteen frames close and drop the help. On the last of them menu 0 reads input again, yet the
  // field stays still because menu 0 is open.
  for (int i = 0; i < 13; ++i) {
    f = Frame();
    EXPECT_FALSE(Has(f.update, "UpdateField"));  // the first menu still holds the input
  }
  EXPECT_EQ(first->Child, nullptr);
  EXPECT_TRUE(Has(f.update, "menu 0 update input"));
  EXPECT_EQ(MenuRoot->Child, first);
}

// A menu opened over a first menu that is closing holds the input and keeps
// the scene frozen; the scene runs only once that menu closes too.
TEST_F(GameFrame, AnOpenMenuAfterAClosingFirstMenuKeepsTheSceneFrozen) {
  StartInField();
  CMenuData* first = AppendTraceMenu("0");
  Frame();
  first->Close();
  CMenuData* second = AppendTraceMenu("1");
  // Fourteen frames outlast the thirteen a menu needs to close and be dropped, so the first menu
  // disappears within the loop and the second takes its place as MenuRoot's child.
  for (int i = 0; i < 14; ++i) {
    const FrameLog f = Frame();
    EXPECT_FALSE(Has(f.update, "UpdateField")) << i;
    EXPECT_TRUE(Has(f.update, "menu 1 update input")) << i;
    EXPECT_FALSE(Has(f.update, "menu 0 update input")) << i;
    EXPECT_FALSE(Observe(f.draw).live) << i;
  }
  EXPECT_EQ(MenuRoot->Child, second);
  second->Close();
  const FrameLog f = Frame();
  EXPECT_TRUE(Has(f.update, "UpdateField"));
  EXPECT_TRUE(Observe(f.draw).live);
}

TEST_F(GameFrame, FadesStandStillWhileAMenuIsOpen) {
  StartInField();
  RequestMapChange(SceneChangeFade, 4, 0, 0, 0, 0);
  Frame();
  Frame();
  ASSERT_EQ(SceneChangeFade.Counter, 2);
  CMenuData* menu = OpenMenu(MenuType::KeyConfigMenu, MenuRoot, 0);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(SceneChangeFade.Counter, 2);
  // The fade counts again from the first closing frame, 2 to 3, without waiting for the menu to be
  // dropped.
  menu->Close();
  Frame();
  EXPECT_EQ(SceneChangeFade.Counter, 3);
}

// The flag is true before the frame under test, so a row that expects false proves that the update
// turned it off. The skip state separates the two cutscene rows: 0x80000000 alone keeps the fixed
// step, 0x80000020 does not.
TEST_F(GameFrame, FixedStepOnlyWhileTheFieldRunsUndisturbed) {
  struct Case {
    const char* what;
    int scene;
    bool menu;
    bool fade;
    uint32_t skip_state;
    bool request_in_field;
    bool fixed;
  } cases[] = {
      {"field", kSceneField, false, false, 0, false, true},
      {"field, cutscene not skipped", kSceneField, false, false, 0x80000000u, false, true},
      {"field, events skipped", kSceneField, false, false, 0x80000020u, false, false},
      {"field, menu open", kSceneField, true, false, 0, false, false},
      {"field, scene change fade", kSceneField, false, true, 0, false, false},
      {"field requests a map change", kSceneField, false, false, 0, true, false},
      {"battle", kSceneBattle, false, false, 0, false, false},
      {"village", kSceneVillage, false, false, 0, false, false},
      {"title", kSceneTitle, false, false, 0, false, false},
      {"ending", kSceneEnding, false, false, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAll();
    StartInField();
    SceneState = c.scene;
    FixedStepFlag = true;
    EventSkipState = c.skip_state;
    if (c.menu) OpenMenu(MenuType::StartMenu, MenuRoot, 0);
    if (c.fade) {
      RequestMapChange(SceneChangeFade, 1, 0, 0, 0, 0);
      Frame();
      ASSERT_TRUE(SceneChangeFade.Active);
      FixedStepFlag = true;
    }
    // The request comes from inside the field update, so the flag has to be settled after that
    // update to be false on this same frame.
    if (c.request_in_field)
      SceneTrace().on_update_field = [] { RequestMapChange(SceneChangeFade, 2, 0, 0, 0, 0); };
    Frame();
    EXPECT_EQ(FixedStepFlag, c.fixed);
  }
}

TEST_F(GameFrame, FieldFramePointsThePointerAtTheCorner) {
  StartInField();
  Frame();
  EXPECT_EQ(PointerCursor::TargetX, 640);
  EXPECT_EQ(PointerCursor::TargetY, 480);
}

// Frame n counts from the frame that armed the fade (n = 0).
struct FadeRow {
  int n;
  int scene;
  bool snapshot_taken;
  bool live;
  const char* drawn;
  int alpha;
};

void ExpectRow(const FadeRow& row, const Shown& s) {
  SCOPED_TRACE("frame " + std::to_string(row.n));
  EXPECT_EQ(SceneState, row.scene);
  EXPECT_EQ(s.snapshot_taken, row.snapshot_taken);
  EXPECT_EQ(s.live, row.live);
  EXPECT_EQ(s.scene, row.drawn);
  EXPECT_EQ(s.alpha, row.alpha);
}

// Frame 0 arms the fade and takes the snapshot, 1 to 19 zoom into it, 20 is black, and 21 sets up
// the battle and draws it; its updates begin at 22. The overlay then falls as 255 * (40 - n) / 20,
// cut to a whole number: 242 at 21, 229 at 22, 12 at 39.
TEST_F(GameFrame, BattleInFadeFrameByFrame) {
  StartInField();
  SceneTrace().on_update_field = [] {
    SceneTrace().on_update_field = nullptr;
    BeginBattle(0);
  };
  const FadeRow rows[] = {
      {0, kSceneField, true, false, "DrawField", 0},
      {1, kSceneField, false, false, "", 0},
      {19, kSceneField, false, false, "", 0},
      {20, kSceneField, false, false, "", 0},  // the cleared, black frame
      {21, kSceneBattle, false, true, "DrawBattle", 242},
      {22, kSceneBattle, false, true, "DrawBattle", 229},
      {39, kSceneBattle, false, true, "DrawBattle", 12},
      {40, kSceneBattle, false, true, "DrawBattle", 0},
      {45, kSceneBattle, false, true, "DrawBattle", 0},
  };
  // The zoom into the field's centre: source rectangle and colour per frame.
  const std::pair<int, const char*> zoom[] = {
      {0, "snapshot src 0,0 640x480 dst 0,0 640x480 colour FFFFFFFF"},
      {1, "snapshot src 24,18 592x444 dst 0,0 640x480 colour FFFFFFFF"},
      {10, "snapshot src 240,180 160x120 dst 0,0 640x480 colour FFFFFFFF"},
      {11, "snapshot src 264,198 112x84 dst 0,0 640x480 colour FFE5E5E5"},
      {13, "snapshot src 312,234 16x12 dst 0,0 640x480 colour FFB2B2B2"},
      {14, "snapshot src 320,240 0x0 dst 0,0 640x480 colour FF999999"},
      {19, "snapshot src 320,240 0x0 dst 0,0 640x480 colour FF191919"},
      {20, ""},
      {21, ""},
  };
  // The tables list chosen frames. An index moves on when its row's frame comes up, so rows must
  // be in rising order of n; one out of place would block those behind it.
  size_t next_row = 0, next_zoom = 0;
  int setups = 0;
  for (int n = 0; n <= 45; ++n) {
    const FrameLog f = Frame();
    setups += CountPrefix(f.update, "SetupBattle");
    EXPECT_EQ(setups, n >= 21 ? 1 : 0) << n;
    EXPECT_EQ(Has(f.update, "UpdateBattle"), n >= 22) << n;
    if (next_row < std::size(rows) && rows[next_row].n == n) ExpectRow(rows[next_row++], Observe(f.draw));
    // The source loses 24 pixels a frame at the left and right and 18 at the top and bottom: at 10
    // it is 640 - 2 * 240 = 160 wide. At 14 it would pass the centre, 336 against 320, so it stays
    // at 320,240 with no size. From 10 on the grey falls as 255 * (20 - n) / 10, such as 229 (E5)
    // at 11.
    if (next_zoom < std::size(zoom) && zoom[next_zoom].first == n) {
      EXPECT_EQ(SnapshotLine(f.draw), zoom[next_zoom++].second) << n;
    }
  }
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(next_row, std::size(rows));
  EXPECT_EQ(BattleInFade.Counter, 45);  // keeps counting after the battle started
}

// Alpha rises as 255 * n / 20 over the battle's snapshot: 12 at 1, 127 at 10. At 20 the field is
// back and updated once, live under full black; 21 takes a snapshot of it, which is drawn while
// the black clears up to 40. The field moves again at 42, one frame after the fade is over.
TEST_F(GameFrame, BattleOutFadeFrameByFrame) {
  StartInField();
  SceneState = kSceneBattle;
  SetupBattle();
  testing_support::EscapeBattleNow();
  BattleScene.FramesInState = 30;  // the runners are off the field: the next frame ends it
  const FadeRow rows[] = {
      {0, kSceneBattle, true, false, "DrawBattle", 0},
      {1, kSceneBattle, false, false, "", 12},
      {10, kSceneBattle, false, false, "", 127},
      {19, kSceneBattle, false, false, "", 242},
      {20, kSceneField, false, true, "DrawField", 255},
      {21, kSceneField, true, false, "DrawField", 242},
      {22, kSceneField, false, false, "", 229},
      {39, kSceneField, false, false, "", 12},
      {40, kSceneField, false, false, "", 0},
      {41, kSceneField, false, true, "DrawField", 0},
  };
  size_t next_row = 0;
  int field_updates = 0;
  for (int n = 0; n <= 42; ++n) {
    const FrameLog f = Frame();
    if (n == 0) {
      ASSERT_TRUE(BattleOutFade.Active);
    }
    const int updates = CountPrefix(f.update, "UpdateField");
    field_updates += updates;
    EXPECT_EQ(updates, (n == 20 || n == 42) ? 1 : 0) << n;
    EXPECT_EQ(BattleOutFade.Active, n <= 40) << n;
    if (next_row < std::size(rows) && rows[next_row].n == n) ExpectRow(rows[next_row++], Observe(f.draw));
  }
  EXPECT_EQ(next_row, std::size(rows));
  EXPECT_TRUE(BattleOutFade.Escaped);
}

// The same timetable as the way out of battle, with the map loaded at 20 behind full black. The
// request is made inside the field update, which makes that frame 0; tests that call
// RequestMapChange before their first Frame count from 1.
TEST_F(GameFrame, MapChangeFadeFrameByFrame) {
  StartInField();
  SceneTrace().on_update_field = [] {
    SceneTrace().on_update_field = nullptr;
    RequestMapChange(SceneChangeFade, 7, 1, 2, 3, 2);
  };
  const FadeRow rows[] = {
      {0, kSceneField, true, false, "DrawField", 0},
      {1, kSceneField, false, false, "", 12},
      {19, kSceneField, false, false, "", 242},
      {20, kSceneField, false, true, "DrawField", 255},  // the new map, live under black
      {21, kSceneField, true, false, "DrawField", 242},
      {39, kSceneField, false, false, "", 12},
      {40, kSceneField, false, false, "", 0},
      {41, kSceneField, false, true, "DrawField", 0},
  };
  size_t next_row = 0;
  for (int n = 0; n <= 42; ++n) {
    const FrameLog f = Frame();
    EXPECT_EQ(CountPrefix(f.update, "LoadMap"), n == 20 ? 1 : 0) << n;
    if (n == 20) {
      EXPECT_TRUE(Has(f.update, "LoadMap 7 1 2 3 2"));
      EXPECT_TRUE(MenuWipeEnabled);
    }
    // The map load itself runs one field update on frame 20.
    EXPECT_EQ(Has(f.update, "UpdateField"), n == 0 || n == 20 || n == 42) << n;
    EXPECT_EQ(SceneChangeFade.Active, n <= 40) << n;
    EXPECT_FALSE(FixedStepFlag && n <= 41) << n;
    if (next_row < std::size(rows) && rows[next_row].n == n) ExpectRow(rows[next_row++], Observe(f.draw));
  }
  EXPECT_EQ(next_row, std::size(rows));
}

// Map numbers -1 and -2 name the village and the title, not maps. Their fade has no second half:
// frame 20 ends it with counter 255 and no overlay. The new scene is set up and drawn on 20 and
// gets its first update on 21.
TEST_F(GameFrame, VillageAndTitleStartAtFrameTwenty) {
  struct Case {
    int map;
    int scene;
    const char* init;
    const char* update;
    const char* draw;
  } cases[] = {
      {-1, kSceneVillage, "InitVillage", "UpdateVillage", "DrawVillage"},
      {-2, kSceneTitle, "InitTitle", "UpdateTitle", "DrawTitle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    ResetAll();
    StartInField();
    EventSkipState = 0x80000000u;  // a cutscene runs, not being skipped
    RequestMapChange(SceneChangeFade, c.map, 0, 0, 0, 0);
    for (int n = 1; n <= 21; ++n) {
      const FrameLog f = Frame();
      EXPECT_EQ(Has(f.update, c.init), n == 20) << n;
      EXPECT_EQ(EventSkipState == 0u, n >= 20) << n;  // EndEventSkip ran on the switch
      EXPECT_EQ(Has(f.update, c.update), n == 21) << n;
      if (n == 20) {
        const Shown s = Observe(f.draw);
        EXPECT_TRUE(s.live);
        EXPECT_EQ(s.scene, c.draw);
        EXPECT_EQ(s.alpha, 0);  // the new scene fades in by itself
        EXPECT_EQ(SceneState, c.scene);
        EXPECT_FALSE(SceneChangeFade.Active);
        EXPECT_EQ(SceneChangeFade.Counter, 255);
        EXPECT_EQ(EventSkipState, 0u);
      }
    }
    EXPECT_FALSE(Has(ShellLog(), "LoadMap"));
  }
}

// With events being skipped the way out is left out: the first frame puts the counter at 20 and
// loads the map under full black. The way in still takes its full time, so 1 + 21 frames pass
// until counter 41 ends it.
TEST_F(GameFrame, SkippedEventsJumpToTheChangeAndStillFadeIn) {
  StartInField();
  EventSkipState = 0x80000020u;
  RequestMapChange(SceneChangeFade, 3, 0, 0, 0, 1);
  FrameLog f = Frame();
  EXPECT_TRUE(Has(f.update, "LoadMap 3 0 0 0 1"));
  EXPECT_EQ(SceneChangeFade.Counter, 20);
  EXPECT_EQ(Observe(f.draw).alpha, 255);
  int frames = 1;
  while (SceneChangeFade.Active && frames < 60) {
    f = Frame();
    EXPECT_FALSE(Has(f.update, "LoadMap 3 0 0 0 1"));
    ++frames;
  }
  EXPECT_EQ(frames, 22);  // counters 21-41
}

// The second request takes over at counter 10 and moves it to 19, so the next frame is 20 and
// loads map 6; map 5 is not loaded at all. The 30 frames that follow outlast the 21 left of the
// fade and would show a second load.
TEST_F(GameFrame, SecondChangeDuringAFadeHappensOnTheNextFrame) {
  StartInField();
  RequestMapChange(SceneChangeFade, 5, 0, 0, 0, 0);
  for (int n = 1; n <= 10; ++n) Frame();
  RequestMapChange(SceneChangeFade, 6, 1, 1, 1, 1);
  EXPECT_EQ(SceneChangeFade.Counter, 19);
  EXPECT_TRUE(SceneChangeFade.Chained);
  FrameLog f = Frame();
  EXPECT_EQ(CountPrefix(f.update, "LoadMap"), 1);
  EXPECT_TRUE(Has(f.update, "LoadMap 6 1 1 1 1"));
  int loads = 0;
  for (int n = 0; n < 30; ++n) loads += CountPrefix(Frame().update, "LoadMap");
  EXPECT_EQ(loads, 0);
  EXPECT_FALSE(SceneChangeFade.Active);
  EXPECT_EQ(SceneState, kSceneField);
}

// Map 9 is asked for while map 5 is loading. Both loads fall in frame 20, in the order they were
// asked for, and the way in that follows must not load again.
TEST_F(GameFrame, ChangeRequestedByTheNewMapTakesEffectInTheSameFrame) {
  StartInField();
  SceneTrace().on_load_map = [] {
    SceneTrace().on_load_map = nullptr;
    RequestMapChange(SceneChangeFade, 9, 2, 2, 2, 3);
  };
  RequestMapChange(SceneChangeFade, 5, 0, 0, 0, 0);
  for (int n = 1; n < 20; ++n) Frame();
  FrameLog f = Frame();
  const Log loads = [&] {
    Log l;
    for (const auto& line : f.update)
      if (line.rfind("LoadMap", 0) == 0) l.push_back(line);
    return l;
  }();
  EXPECT_EQ(loads, (Log{"LoadMap 5 0 0 0 0", "LoadMap 9 2 2 2 3"}));
  int later_loads = 0, frames = 0;
  while (SceneChangeFade.Active && frames < 60) {
    later_loads += CountPrefix(Frame().update, "LoadMap");
    ++frames;
  }
  EXPECT_EQ(later_loads, 0);
  EXPECT_EQ(SceneState, kSceneField);
  EXPECT_EQ(PendingDestination.Map, 9);
}

// The village takes over a fade that was bound for a map and must be entered a single time. The 45
// frames leave room for another whole fade, in which a repeated entry would show.
TEST_F(GameFrame, VillageRequestedDuringAMapFadeIsEnteredOnce) {
  StartInField();
  RequestMapChange(SceneChangeFade, 5, 0, 0, 0, 0);
  for (int n = 1; n <= 5; ++n) Frame();
  RequestMapChange(SceneChangeFade, -1, 0, 0, 0, 0);
  int inits = 0;
  for (int n = 0; n < 45; ++n) inits += CountPrefix(Frame().update, "InitVillage");
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(CountPrefix(ShellLog(), "LoadMap"), 0);
  EXPECT_EQ(SceneState, kSceneVillage);
}

// A map request that meets a running fade is chained and starts at 19. With the counter at 41, or
// after a reset, it starts at 0 instead, with the full way out ahead.
TEST_F(GameFrame, RequestAfterAFinishedFadeFadesOutInFull) {
  StartInField();
  RequestMapChange(SceneChangeFade, 5, 0, 0, 0, 0);
  EXPECT_EQ(SceneChangeFade.Counter, 0);
  EXPECT_FALSE(SceneChangeFade.Chained);
  ResetGameFrame();  // the first request of a run also fades in full
  RequestMapChange(SceneChangeFade, 5, 0, 0, 0, 0);
  EXPECT_EQ(SceneChangeFade.Counter, 0);
  // Map -3 names no destination and restarts the fade; at 20 it only ends
  // the skip.
  for (int n = 1; n <= 4; ++n) Frame();
  RequestMapChange(SceneChangeFade, -3, 0, 0, 0, 0);
  EXPECT_EQ(SceneChangeFade.Counter, 0);
  // The restarted fade reaches 20 and ends there with 255, as it does for the village and the
  // title. The scene is still the title that ResetGameFrame left.
  for (int n = 1; n <= 20; ++n) Frame();
  EXPECT_FALSE(SceneChangeFade.Active);
  EXPECT_EQ(SceneChangeFade.Counter, 255);
  EXPECT_EQ(SceneState, kSceneTitle);
}

// The counter of the first way in has gone on past 40, where the overlay is gone. BeginBattle must
// put it back to 0, or the second battle would start as if its fade were over.
TEST_F(GameFrame, SecondBattleRestartsTheInCounter) {
  StartInField();
  BeginBattle(0);
  for (int n = 1; n <= 21; ++n) Frame();
  ASSERT_EQ(SceneState, kSceneBattle);
  testing_support::EscapeBattleNow();
  BattleScene.FramesInState = 30;
  for (int n = 0; n <= 41; ++n) Frame();
  ASSERT_EQ(SceneState, kSceneField);
  EXPECT_GT(BattleInFade.Counter, 40);
  BeginBattle(0);
  EXPECT_EQ(BattleInFade.Counter, 0);
  EXPECT_EQ(FadeOverlayAlpha(), 0);
}

// Sixty frames are more than the 40 of a fade, so one left running by the reset state would darken
// some of them.
TEST_F(GameFrame, NoOverlayBeforeTheFirstBattle) {
  for (int n = 0; n < 60; ++n) EXPECT_EQ(Observe(Frame().draw).alpha, 0) << n;
}

}  // namespace
