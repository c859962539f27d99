/*
 * Checks the event interpreter by assembling short scripts, starting contexts on them and reading
 * back what they left in the flags. Load installs the script, FireTrigger or StartEvent adds a
 * context, and commands run only when Frame reaches RunEvents, so state may still be set up
 * between starting and the first Frame. The script, contexts, skip state and goto cache are
 * global, which is why loops over cases call ResetEventInterpreter before each new Load. Tests of
 * skipping write EventSkipState themselves, after that reset.
 */
#include <gtest/gtest.h>

#include "event_fixture.h"
#include "field/event_command_table.h"
#include "support/menu_recorder.h"
#include "ui/menu_service.h"

using EventInterpreter = EventFixture;

namespace {
// Finished contexts stay in the list for reuse, so EventContexts.size() would overstate how many
// are running.
int32_t LiveContexts() {
  int32_t n = 0;
  for (const EventContext& c : EventContexts) n += !c.Finished;
  return n;
}
}  // namespace

// A wait of n entered on frame f resumes on frame f + n + 1. Wait 1 begins on frame 0 and gives
// way on frame 2; Wait 3 begins there and gives way on frame 6.
TEST_F(EventInterpreter, WaitResumesOnTheFrameAfterItsCount) {
  Load("trigger 7 -1 -1 0\nStore Flag[0] 1\nWait 1\nStore Flag[0] 2\nWait 3\nStore Flag[0] 3\nEnd");
  ASSERT_GE(FireTrigger(kTriggerTimeFlame, -1, -1), 0);
  const int32_t expected[] = {1, 1, 2, 2, 2, 2, 3, 3};
  for (int32_t frame = 0; frame < 8; ++frame) {
    Frame();
    EXPECT_EQ(Flag(0), expected[frame]) << "frame " << frame;
  }
  EXPECT_EQ(LiveContexts(), 0);
}

// Zero and negative counts both wait for a key. The presses at 10 and 20 come too early and must
// not be remembered, or the flag would change before frame 21.
TEST_F(EventInterpreter, KeyWaitsNeedAPressTwentyOneFramesOn) {
  for (const char* wait : {"Wait 0", "Wait 0-5"}) {
    SCOPED_TRACE(wait);
    ResetEventInterpreter();
    Load(std::string(wait) + "\nStore Flag[0] 1\nEnd");
    Flag(0) = 0;
    ASSERT_NE(StartEvent(kTriggerTalk, 0, -1, nullptr, true), nullptr);
    Frame();  // frame F: the wait begins
    for (int32_t n = 1; n <= 25; ++n) {
      const bool press = n == 10 || n == 20 || n == 21;  // 21 frames after the wait is the first
      Frame(press);
      // Visible alone is not enough: as in Frame's test of the choice window, OpenState must also
      // be at most 12 for the window to count as open.
      const bool indicator = NextIndicatorWindow.Visible && NextIndicatorWindow.OpenState <= 12;
      EXPECT_EQ(indicator, n >= 12 && n < 21) << n;  // the release closes it
      EXPECT_EQ(Flag(0), n >= 21 ? 1 : 0) << n;      // released before the events run
    }
  }
}

// A repeat is refused only for the same trigger with the same parameters on the same frame. Frame
// advances FieldFrameCounter, so the third start succeeds although the first context is still in
// its Wait 10. The return value is the new context's id, or -1 when nothing starts.
TEST_F(EventInterpreter, ATriggerStartsOncePerFrame) {
  Load("trigger Hit -1 -1 0\nWait 10\nEnd");
  const int32_t first = FireTrigger(kTriggerHit, 1, 2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(FireTrigger(kTriggerHit, 1, 2), -1);
  EXPECT_EQ(FireTrigger(kTriggerHit, 3, 4), 1);  // other objects: another context
  EXPECT_EQ(LiveContexts(), 2);
  Frame();
  EXPECT_EQ(FireTrigger(kTriggerHit, 1, 2), 2);
  EXPECT_EQ(LiveContexts(), 3);
  EXPECT_EQ(FireTrigger(kTriggerTalk, 1, -1), -1);  // no such trigger
}

TEST_F(EventInterpreter, TriggerParametersMatchNegativesOnEitherSide) {
  Load("trigger Talk 5 -1 a\ntrigger Talk -1 -1 b\na:\nStore Flag[0] 1\nEnd\nb:\nStore Flag[0] 2\nEnd");
  struct Case {
    int32_t a;
    int32_t flag;
  };
  // The first matching trigger in file order wins. 5 matches the first line, 6 fails it and falls
  // to the -1 of the second, and a fired -1 matches the 5 of the first line, so it never gets to
  // the second.
  for (const Case& c : {Case{5, 1}, Case{6, 2}, Case{-1, 1}}) {
    ResetEventInterpreter();
    Load("trigger Talk 5 -1 a\ntrigger Talk -1 -1 b\na:\nStore Flag[0] 1\nEnd\nb:\nStore Flag[0] 2\nEnd");
    Flag(0) = 0;
    ASSERT_GE(FireTrigger(kTriggerTalk, c.a, -1), 0);
    Frame();
    EXPECT_EQ(Flag(0), c.flag) << c.a;
  }
}

// Ids keep rising while storage does not: five events in turn get ids 0 to 4 from one list entry,
// because each has finished before the next starts. An id therefore is not an index into
// EventContexts.
TEST_F(EventInterpreter, FinishedContextsAreReused) {
  Load("Store Flag[0] Flag[0]+1\nEnd");
  for (int32_t i = 0; i < 5; ++i) {
    EventContext* c = StartEvent(kTriggerTalk, i, -1, nullptr, true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Id, i);
    Frame();
  }
  EXPECT_EQ(Flag(0), 5);
  EXPECT_EQ(EventContexts.size(), 1u);
}

TEST_F(EventInterpreter, ANewLineContextRunsFromTheNextFrame) {
  Load("NewLine 7 8 other\nStore Flag[0] Ret\nWait 5\nEnd\n"
       "other:\nStore Flag[1] ParamA*10+ParamB\nStore ParamA 5\nStore Flag[2] ParamA\nEnd");
  ASSERT_NE(StartEvent(kTriggerTalk, 0, -1, nullptr, true), nullptr);
  Frame();
  EXPECT_EQ(Flag(0), 1);  // the new context's id
  EXPECT_EQ(Flag(1), 0);  // added at the head: not stepped in this pass
  Frame();
  // 7 * 10 + 8, worked out before the script overwrites its own ParamA with 5.
  EXPECT_EQ(Flag(1), 78);
  EXPECT_EQ(Flag(2), 5);
}

TEST_F(EventInterpreter, JumpsAndConditions) {
  // At 32 units a tile and 16 a level, z 24 is one and a half levels and counts as 2; the two
  // IfBox3D rows depend on that rounding.
  Object(2, 3 * 32, 4 * 32, 24);  // tile (3, 4), level 2
  struct Case {
    const char* command;
    bool jumps;
  };
  // The third number of If picks the comparison: 0 jumps on equal, 2 on less. The last number of
  // the box commands is 1 to jump when the object is inside and 0 when it is outside. A missing
  // object does not jump.
  const Case cases[] = {
      {"If 3 3 0 yes", true},
      {"If 3 3 3 yes", false},
      {"If 3 3 7 yes", false},
      {"If 4 3 1 yes", true},
      {"If 0-4 3 2 yes", true},
      {"If 4 3 3 yes", true},
      {"IfBox 2 5 5 2 2 1 yes", true},  // corners in any order
      {"IfBox 2 5 5 2 2 0 yes", false},
      {"IfBox 2 4 5 6 6 0 yes", true},  // outside
      {"IfBox 7 0 0 9 9 1 yes", false},  // no object 7
      {"IfBox3D 2 0 0 2 9 9 2 1 yes", true},
      {"IfBox3D 2 0 0 3 9 9 9 1 yes", false},
  };
  for (const Case& c : cases) {
    ResetEventInterpreter();
    Flag(0) = 0;
    // Falling through stores 1 and jumping stores 2, so a script that never ran, leaving 0, fails
    // either way.
    Load(std::string(c.command) + "\nStore Flag[0] 1\nEnd\nyes:\nStore Flag[0] 2\nEnd");
    StartEvent(kTriggerTalk, 0, -1, nullptr, false);
    Frame();
    EXPECT_EQ(Flag(0), c.jumps ? 2 : 1) << c.command;
  }
}

// A target with no command ends the context instead of running on to the next command, hence the
// flag staying 0.
TEST_F(EventInterpreter, GotoEndsOnNegativeAndMissingLinesAndCachesItsTargets) {
  for (const char* target : {"0-1", "99"}) {
    ResetEventInterpreter();
    Flag(0) = 0;
    Load(std::string("Goto ") + target + "\nStore Flag[0] 1\nEnd");
    StartEvent(kTriggerTalk, 0, -1, nullptr, false);
    Frame();
    EXPECT_EQ(Flag(0), 0) << target;
    EXPECT_EQ(LiveContexts(), 0) << target;
  }

  ResetEventInterpreter();
  Load("top:\nStore Flag[0] Flag[0]+1\nIf Flag[0] 3 0 done\nGoto top\ndone:\nGoto 0-1");
  StartEvent(kTriggerTalk, 0, -1, nullptr, false);
  Flag(0) = 0;
  Frame();
  EXPECT_EQ(Flag(0), 3);
  EXPECT_EQ(EventGotoCache.Line[0], 0);
  EXPECT_EQ(EventGotoCache.Line[1], 3);
  EXPECT_EQ(EventGotoCache.Line[2], -1);  // the second Goto top came from the cache
  EXPECT_EQ(EventGotoCache.Node[0], EventScript.Commands[0].get());
  EXPECT_EQ(EventGotoCache.Node[1], EventScript.Commands[3].get());
  EXPECT_EQ(EventGotoCache.NextSlot, 2);
}

TEST_F(EventInterpreter, AJumpLoopThatNeverYieldsCannotHangTheFrame) {
  Load("loop:\nStore Flag[0] Flag[0]+1\nGoto loop");
  StartEvent(kTriggerTalk, 0, -1, nullptr, false);
  Frame();
  // One round is two commands, Store and Goto, as the label is not a command. The step limit
  // therefore allows half as many rounds, and the context stays alive to carry on next frame.
  EXPECT_EQ(Flag(0), kMaxCommandsPerStep / 2);
  EXPECT_EQ(LiveContexts(), 1);
  Frame();
  EXPECT_EQ(Flag(0), kMaxCommandsPerStep);
}

TEST_F(EventInterpreter, KillStoreAndOutOfRangeNumbers) {
  Load("trigger Walk -1 -1 walker\n"
       "Store Money 100\nStore Flag[3] 7\nStore 5 9\nStore Flag[500] 4\nKill Flag[9]\nStore Flag[4] 1\n"
       "DelMes 12\nDelMesQ 0-1\nSetMes \"x\" 9 0 0 0 0 0\nKill EventID\nStore Flag[4] 2\nEnd\n"
       "walker:\nWait 100\nStore Flag[5] 1\nEnd");
  GameState.Money = 30;
  const int32_t walker = FireTrigger(kTriggerWalk, 1, -1);
  ASSERT_EQ(walker, 0);
  // Hands the walker's id to the script, whose Kill Flag[9] must end that other context and let
  // the script continue.
  Flag(9) = walker;
  StartEvent(kTriggerTalk, 0, -1, nullptr, false);
  Frame();
  // Money can be read by a script but not stored to. The store is ignored, like the one to the
  // constant 5, and the script goes on.
  EXPECT_EQ(GameState.Money, 30);
  EXPECT_EQ(Flag(3), 7);
  EXPECT_EQ(Flag(127), 4);  // the index is clamped, as for reading
  EXPECT_EQ(Flag(4), 1);    // Kill EventID ended the running context
  EXPECT_EQ(LiveContexts(), 0);
  for (const CMapMessage& m : MapMessages) EXPECT_FALSE(m.Visible);
}

TEST_F(EventInterpreter, SkipRunsEventsToTheirEnd) {
  Load("StartEventSkip\nWait 30\nStore Flag[0] 1\nWait 0\nStore Flag[0] 2\nEndEventSkip\nWait 5\nStore Flag[0] 3\nEnd");
  StartEvent(kTriggerTalk, 0, -1, nullptr, false);
  Frame();
  EXPECT_EQ(EventSkipState, 1u);
  // StartEventSkip only leaves the state at 1; this value puts the skip in force, so both Wait 30
  // and the key wait pass within the next frame.
  EventSkipState = 0x80000020u;
  Frame();
  EXPECT_EQ(Flag(0), 2);  // EndEventSkip ended the skip; Wait 5 waits again
  EXPECT_EQ(EventSkipState, 0u);
  // Wait 5 began on the frame that ended the skip, so it needs six more.
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(Flag(0), 3);
}

TEST_F(EventInterpreter, ASkipThatCannotEndLeavesTheFrame) {
  Load("loop:\nStore Flag[0] Flag[0]+1\nWait 10\nGoto loop");
  StartEvent(kTriggerTalk, 0, -1, nullptr, false);
  EventSkipState = 0x80000020u;
  Frame();
  // Each pass runs one round up to its Wait, so the flag counts passes. With no EndEventSkip the
  // skip stays on, and the pass limit is what returns control to the frame.
  EXPECT_EQ(Flag(0), kMaxSkipPasses);
  Frame();
  EXPECT_EQ(Flag(0), 2 * kMaxSkipPasses);
}

TEST_F(EventInterpreter, ASkippingFrameDoesBoundedWork) {
  // Loops that never yield, each counting its rounds in Flag[0]; the most a
  // frame may run follows from its commands' costs.
  struct Case {
    const char* body;
    // Work used by one round: 2 for the Store and the Goto, plus the cost of the added command
    // where there is one.
    int32_t round_cost;
  };
  const Case cases[] = {
      {"Store Flag[0] Flag[0]+1", 2},
      {"Store Flag[0] Flag[0]+1\nSell 0", 2 + EventCommandCost(FindEventCommandByName("Sell")->Opcode)},
      {"Store Flag[0] Flag[0]+1\nChangeAllChip 20 21",
       2 + EventCommandCost(FindEventCommandByName("ChangeAllChip")->Opcode)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ResetEventInterpreter();
    Flag(0) = 0;
    Load(std::string("loop:\n") + c.body + "\nGoto loop");
    StartEvent(kTriggerTalk, 0, -1, nullptr, false);
    EventSkipState = 0x80000020u;
    Frame();
    const int32_t first = Flag(0);
    EXPECT_GT(first, 0);
    // One round of slack, since the budget can run out partway through a round whose Store has
    // already counted.
    EXPECT_LE(first * c.round_cost, kEventWorkPerFrame + c.round_cost);
    EXPECT_LT(first, 10 * kMaxCommandsPerStep) << "far below what an unbounded skip ran";
    Frame();
    EXPECT_GT(Flag(0), first) << "the loop goes on next frame";
    // The second frame may start in the middle of a round and so finish one more Store than the
    // first.
    EXPECT_LE(Flag(0) - first, first + 1);
    ResetMenusForTest();
  }
  EXPECT_GE(EventCommandCost(FindEventCommandByName("Ending")->Opcode), kEventWorkPerFrame)
      << "a command that writes the settings file takes a frame";
}

TEST_F(EventInterpreter, ALongSkippedSceneStillEndsAsItWould) {
  // 400000 commands without a yield: more than one frame's work, and more
  // than one step's.
  Load("StartEventSkip\nWait 0\nloop:\nStore Flag[0] Flag[0]+1\nIf Flag[0] 200000 2 loop\n"
       "Store Flag[1] Flag[0]\nEndEventSkip\nEnd");
  StartEvent(kTriggerTalk, 0, -1, nullptr, false);
  // Runs up to Wait 0 before the skip is set. StartEventSkip puts the state back to 1, so a skip
  // set earlier would be lost.
  Frame();
  EventSkipState = 0x80000020u;
  int32_t frames = 0;
  // The limit of 100 turns a skip that never ends into a failed check instead of a hang.
  while (EventSkipState != 0 && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_GT(frames, 1);
  EXPECT_EQ(Flag(0), 200000);
  EXPECT_EQ(Flag(1), 200000);
  EXPECT_EQ(LiveContexts(), 0);
}

TEST_F(EventInterpreter, SkipStopsAtAChoice) {
  Load("Select2 \"Yes\\nNo\" 1 0 0 0 0 yes no\nyes:\nStore Flag[0] 1\nEnd\nno:\nStore Flag[0] 2\nEnd");
  StartEvent(kTriggerTalk, 0, -1, nullptr, false);
  EventSkipState = 0x80000020u;
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(Flag(0), 0);
  EXPECT_TRUE(MapSelectWindow.Visible);
  // While the choice window is open, Frame does not call ReleaseKeyWaits, so this press goes to
  // the choice. The first answer, Yes, is the one taken.
  Frame(true);
  Frame();
  EXPECT_EQ(Flag(0), 1);
}

TEST_F(EventInterpreter, SkipCommandsAndTheMusicRestart) {
  // The state and countdown before the two calls, then the countdown expected after each. A
  // countdown of -1 becomes 0 at the start; a pending one is kept without a skip and becomes 4
  // when a running skip ends.
  struct Case {
    uint32_t skip;
    int32_t countdown;
    int32_t after_start;
    int32_t after_end;
  };
  const Case cases[] = {
      {0, -1, 0, 0},
      {0, 7, 7, 7},
      {0x80000020u, -1, 0, 0},  // StartEventSkip ends the skip; EndEventSkip then sees none
      {0x80000020u, 7, 4, 4},
  };
  for (const Case& c : cases) {
    EventSkipState = c.skip;
    BGMRestartCountdown = c.countdown;
    StartEventSkip();
    EXPECT_EQ(BGMRestartCountdown, c.after_start);
    EXPECT_EQ(EventSkipState, 1u);
    EndEventSkip();
    EXPECT_EQ(BGMRestartCountdown, c.after_end);
    EXPECT_EQ(EventSkipState, 0u);
  }
  // Ends a running skip directly, which the table cannot do because StartEventSkip has already
  // lowered the state to 1. Here a countdown of 0 also becomes 4.
  EventSkipState = 0x80000030u;
  BGMRestartCountdown = 0;
  EndEventSkip();
  EXPECT_EQ(BGMRestartCountdown, 4);
}

TEST_F(EventInterpreter, BuiltInTriggersFollowTheFileOnes) {
  Load("trigger Encount -1 -1 0\nEnd");
  ASSERT_EQ(EventTriggers.size(), 3u);
  EXPECT_EQ(EventTriggers[1].Start, BuiltinEncountChain());
  EXPECT_EQ(EventTriggers[1].Start->Next->Opcode, 12);
  EXPECT_EQ(EventTriggers[2].Type, kTriggerOpenBox);
  EXPECT_EQ(EventTriggers[2].Start, BuiltinOpenBoxCommand());
  // The file's Encount trigger shadows the built-in one.
  FireTrigger(kTriggerEncount, 4, -1);
  // New contexts go in at the head, so front() is the one just fired.
  EXPECT_EQ(EventContexts.front().Current, EventScript.First());
}

TEST_F(EventInterpreter, ASkipPassWhereOneContextEndsEndsTheFrame) {
  Load("short:\nWait 5\nEnd\nlong:\nWait 5\nWait 5\nWait 5\nStore Flag[0] 1\nEnd");
  EventContext* long_one = StartEvent(kTriggerTalk, 1, -1, nullptr, false);
  EventGoto(*long_one, 2);
  StartEvent(kTriggerTalk, 2, -1, nullptr, false);
  EventSkipState = 0x80000020u;
  Frame();  // the short one ends on the second pass
  // Had the passes gone on after the short context ended, the long one would have got through its
  // three waits and stored 1 in this same frame.
  EXPECT_EQ(Flag(0), 0);
  Frame();
  EXPECT_EQ(Flag(0), 1);
}

// A context added at the head is missed by the pass under way, but a finished one is reused where
// it stands. Here that is behind the starter, so the pass still reaches it.
TEST_F(EventInterpreter, ANewLineReusingALaterContextRunsInTheSamePass) {
  Load("End\nstarter:\nWait 1\nNewLine 0 0 other\nStore Flag[1] 1\nEnd\nother:\nStore Flag[0] 1\nEnd");
  StartEvent(kTriggerTalk, 5, -1, nullptr, false);  // ends on the first frame
  EventContext* starter = StartEvent(kTriggerTalk, 6, -1, nullptr, false);  // at the head
  EventGoto(*starter, 1);
  for (int frame = 0; frame < 5 && Flag(1) == 0; ++frame) {
    Frame();
    EXPECT_EQ(Flag(0), Flag(1)) << "the reused context, later in the list, runs in the same pass";
  }
  EXPECT_EQ(Flag(1), 1);
  EXPECT_EQ(EventContexts.size(), 2u);
}
