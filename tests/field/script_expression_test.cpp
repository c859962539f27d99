/*
 * Takes script expressions from text to value: Parse assembles the text into bytes and reads them
 * back, and Eval computes the result from the game, map and object state that the test has set.
 * Two tests write the bytes by hand to pin down the file form and a cut-off expression. The last
 * two cover a term that freezes its value and which variables give an address to write to.
 */
#include <gtest/gtest.h>

#include <climits>

#include "event_fixture.h"
#include "field/script_expression.h"
#include "game/game_frame.h"
#include "platform/binary_io.h"
#include "platform/random.h"

namespace {

// Every byte must be used up, so an assembler and reader that disagree on the length fail here
// with the text, not later as a wrong value.
ScriptExpression Parse(const std::string& text) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(AssembleScriptExpression(text, &bytes, &error)) << error;
  ScriptExpression e;
  BinaryReader reader(bytes);
  EXPECT_EQ(ReadScriptExpression(e, reader), ScriptExpressionRead::Complete) << text;
  EXPECT_TRUE(reader.AtEnd()) << text;
  return e;
}

// Each call parses afresh, so nothing that one evaluation stores in an expression reaches the
// next.
int32_t Eval(const std::string& text) {
  ScriptExpression e = Parse(text);
  return EvalScriptExpression(&e);
}

}  // namespace

using ScriptExpressions = EventFixture;

TEST_F(ScriptExpressions, EvaluateLeftToRightAndWrap) {
  GameState.Money = 1234;
  GameState.Flag[0] = 11;
  GameState.Flag[3] = 7;
  // The first and last flags hold different values, so a clamped index shows which end it reached.
  GameState.Flag[127] = 99;
  GameState.PartySlots[0] = 5;
  GameState.PartySlots[1] = 2;
  GameState.PartySlots[2] = -1;
  // Read through ShopOK[9]: the index is clamped to 5, just as Box[600] reads box 511 and
  // MFlag[40] reads map flag 31.
  GameState.ShopOK[5] = 1;
  GameState.Box[511] = 1;
  GameState.Difficulty = 1;
  FieldMap.flags[31] = 8;
  FieldMap.sizeX = 40;
  // The fractions show that coordinates are cut, not rounded: x 100.7 reads as 100 and z 33.9 as
  // 33.
  Object(3, 100.7, 40.2, 33.9, 3);
  struct Case {
    const char* text;
    int32_t value;
  };
  // Operators apply in written order, so 0-7/2 is (0-7)/2, which truncates towards zero to -3. A
  // zero divisor gives 0 and the rest still runs: 5/0+4 is 4. Member goes from slot to character
  // and IsMember back again: with character 2 in slot 1, Member[1] is 2 and IsMember[2] is 1.
  const Case cases[] = {
      {"5", 5},
      {"-50", -50},
      {"1+2*3", 9},  // no precedence
      {"2*3+1", 7},
      {"10-2-3", 5},
      {"7/2", 3},
      {"0-7/2", -3},
      {"0-7%2", -1},
      {"5/0", 0},
      {"5%0", 0},
      {"5/0+4", 4},
      {"2147483647+1", INT_MIN},
      {"-2147483648-1", INT_MAX},
      {"65536*65536", 0},
      {"-2147483648/-1", INT_MIN},
      {"-2147483648%-1", 0},
      {"Money", 1234},
      {"Money/2", 617},
      {"pImage", 5},
      {"pNumber", 0},
      {"HardMode", 1},
      {"MapX", 40},
      {"ESkip", 0},
      {"ParamA", -1},  // outside any event
      {"EventID", -1},
      {"Flag[3]", 7},
      {"Flag[1+2]*2", 14},
      {"Flag[200]", 99},  // clamped to the last flag
      {"Flag[-1]", 11},   // and to the first
      {"MFlag[40]", 8},
      {"ShopOK[9]", 1},
      {"Box[600]", 1},
      {"k[-1]", -1},
      {"k[2+3]*2", 10},
      {"k[k[k[3]]]", 3},
      {"Root[17]", 4},
      {"Root[0-4]", 0},
      {"Member[1]", 2},
      {"Member[2]", -1},
      {"IsMember[2]", 1},
      {"IsMember[9]", -1},
      {"ObjX[3]", 100},
      {"ObjY[3]", 40},
      {"ObjZ[3]", 33},
      {"ObjSX[3]", 3},
      {"ObjSY[3]", 1},
      {"ObjSZ[3]", 2},
      {"ObjCamX[3]", 92},
      {"ObjCamY[3]", 37},
      {"ObjDir[3]", 3},
      {"ObjGoal[3]", 1},
      {"ObjX[4]", 0},  // no object 4
      {"ObjX[200]", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.text), c.value) << c.text;
}

TEST_F(ScriptExpressions, FileFormOfConstantsAndVariables) {
  struct Case {
    std::vector<int32_t> ints;
    bool variable;
    int32_t value;
  };
  GameState.Money = 77;
  // A negative number alone does not make a variable: -50 stays a constant, while -3 names Money.
  const Case cases[] = {{{5}, false, 5}, {{-50}, false, -50}, {{-3}, true, 77}};
  for (const Case& c : cases) {
    BinaryWriter w;
    for (int32_t v : c.ints) w.WriteInt32(v);
    // The zero byte ends the expression; a 1 in its place, as in the next test, announces another
    // term.
    w.WriteByte(0);
    ScriptExpression e;
    BinaryReader reader(w.Bytes());
    ASSERT_EQ(ReadScriptExpression(e, reader), ScriptExpressionRead::Complete);
    EXPECT_EQ(e.IsVariable, c.variable);
    EXPECT_EQ(EvalScriptExpression(&e), c.value);
  }
}

TEST_F(ScriptExpressions, TheEndOfTheDataEndsAnExpression) {
  // 1 + (then nothing): the game would read -1 terms without end.
  BinaryWriter w;
  w.WriteInt32(1);
  w.WriteByte(1);
  ScriptExpression e;
  BinaryReader reader(w.Bytes());
  EXPECT_EQ(ReadScriptExpression(e, reader), ScriptExpressionRead::DataEnded);
  // The term read before the data ran out still counts.
  EXPECT_EQ(EvalScriptExpression(&e), 1);
  EXPECT_EQ(EvalScriptExpression(nullptr), 0);
}

TEST_F(ScriptExpressions, FixKeepsItsFirstValue) {
  SeedRandom(12345);
  ScriptExpression e = Parse("fix[Rand%3]");
  const int32_t first = EvalScriptExpression(&e);
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 3);
  // The first evaluation turns the expression into a constant. If the random term were drawn again
  // each time, twenty equal results in a row would be very unlikely.
  EXPECT_FALSE(e.IsVariable);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(EvalScriptExpression(&e), first);
  EXPECT_EQ(Eval("fix[0-4]"), -4);
}

TEST_F(ScriptExpressions, OnlyFiveVariablesAreAssignable) {
  Load("Wait 1");
  EventContext* context = StartEvent(0, 3, 4, nullptr, false);
  // ParamA and ParamB belong to the running event, so one has to be current before they can be
  // assigned.
  CurrentEventContext = context;
  struct Case {
    const char* text;
    bool assignable;
  };
  const Case cases[] = {{"ParamA", true}, {"ParamB", true},  {"Flag[3]", true}, {"MFlag[2]", true},
                        {"ShopOK[1]", true}, {"Money", false}, {"5", false},      {"k[3]", false},
                        {"Member[0]", false}, {"ObjX[0]", false}};
  for (const Case& c : cases) {
    ScriptExpression e = Parse(c.text);
    int32_t own = -99;
    // For something that cannot be assigned the result points at own, so a caller can write
    // through it either way; any other address is the variable itself.
    int32_t* at = EvalScriptVariable(&e, &own);
    EXPECT_EQ(at != &own, c.assignable) << c.text;
  }
  CurrentEventContext = nullptr;
}
