#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "event_fixture.h"
#include "field/event_command_table.h"
#include "platform/binary_io.h"
#include "support/byte_image.h"

namespace {

std::vector<uint8_t> Ints(std::initializer_list<int32_t> values) {
  BinaryWriter w;
  for (int32_t v : values) w.WriteInt32(v);
  return w.Take();
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<uint8_t> Text(const std::string& s) {
  std::vector<uint8_t> out;
  AppendEventText(s, &out);
  return out;
}

// The line of each trigger's start, -1 for none.
std::vector<int32_t> StartLines(const EventFileContents& c) {
  std::vector<int32_t> lines;
  for (const EventTrigger& t : c.Triggers) lines.push_back(t.Start ? t.Start->Id : -1);
  return lines;
}

std::vector<int32_t> Opcodes(const EventFileContents& c) {
  std::vector<int32_t> ops;
  for (const auto& command : c.Commands) ops.push_back(command->Opcode);
  return ops;
}

}  // namespace

TEST(EventText, TheTransformIsABijectionWithAnEndAndALineFeed) {
  std::set<uint8_t> seen;
  int32_t fixed_points = 0;
  for (int b = 0; b < 256; ++b) {
    const uint8_t kept = DecodeEventTextByte(static_cast<uint8_t>(b));
    seen.insert(kept);
    EXPECT_EQ(EncodeEventTextByte(kept), b);
    if (kept == b) ++fixed_points;
  }
  EXPECT_EQ(seen.size(), 256u);
  EXPECT_LT(fixed_points, 256);
  EXPECT_NE(EncodeEventTextByte(0), 0);
}

TEST(EventCommandTable, RowsOpcodesAndCounts) {
  int32_t rows = 0;
  std::set<int32_t> opcodes;
  for (const EventCommandRow* row = EventCommandTable; row->Opcode; ++row, ++rows) {
    opcodes.insert(row->Opcode);
    EXPECT_GE(row->Opcode, 1);
    EXPECT_LE(row->Opcode, 88);
    EXPECT_LE(row->ArgCount, kEventCommandArgs);
  }
  EXPECT_EQ(rows, 87);
  EXPECT_EQ(opcodes.size(), 87u);
  EXPECT_EQ(opcodes.count(12), 0u);
  EXPECT_EQ(FindEventCommand(12), nullptr);
  EXPECT_STREQ(EventCommandTable[0].Name, "End");
  EXPECT_STREQ(EventCommandTable[86].Name, "Encount");
  const EventCommandRow* select4 = FindEventCommandByName("Select4");
  ASSERT_NE(select4, nullptr);
  EXPECT_EQ(select4->Opcode, 52);
  EXPECT_EQ(select4->HasText, 1);
  EXPECT_EQ(select4->ArgCount, 9);
  EXPECT_EQ(FindEventCommandByName("SetAAObj")->ArgCount, 13);
  EXPECT_EQ(FindEventCommandByName("ChangeMapTitle")->HasText, 1);
}

TEST(EventFile, AssembledFilesReadBack) {
  struct Case {
    const char* name;
    std::string source;
    std::string title;
    std::vector<int32_t> enemies;
    std::vector<int32_t> trigger_types;
    std::vector<int32_t> start_lines;
    std::vector<int32_t> opcodes;
  };
  const std::vector<Case> cases = {
      {"empty", "", "", {}, {}, {}, {}},
      {"title and enemies", "title \"Forest road\"\nenemies 101 0 125", "Forest road", {101, 0, 125}, {}, {}, {}},
      {"line feed in the title becomes a space", "title \"A\\nB\"", "A B", {}, {}, {}, {}},
      {"sixteen enemies need no terminator",
       "enemies 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\ntrigger Talk 1 -1 0\nEnd",
       "",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
       {2},
       {0},
       {1}},
      {"trigger lines: label, 0, negative, beyond the end",
       "trigger LoadMap 0 0 second\ntrigger Hit 1 2 0\ntrigger OpenBox -1 -1 -4\ntrigger 11 3 -1 9\n"
       "Wait 1\nsecond:\nEnd",
       "",
       {},
       {4, 1, 5, 11},
       {1, 0, 0, -1},
       {6, 1}},
      {"unknown opcodes take no text and no arguments",
       "op 99\nop 12\nMapTitle\nEnd",
       "",
       {},
       {},
       {},
       {99, 12, 26, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventFileContents contents;
    ASSERT_TRUE(ReadEventFile(Assemble(c.source), contents));
    EXPECT_STREQ(contents.Title, c.title.c_str());
    EXPECT_EQ(std::vector<int32_t>(contents.Enemies, contents.Enemies + contents.EnemyCount), c.enemies);
    std::vector<int32_t> types;
    for (const EventTrigger& t : contents.Triggers) types.push_back(t.Type);
    EXPECT_EQ(types, c.trigger_types);
    EXPECT_EQ(StartLines(contents), c.start_lines);
    EXPECT_EQ(Opcodes(contents), c.opcodes);
    for (size_t i = 0; i < contents.Commands.size(); ++i) {
      EXPECT_EQ(contents.Commands[i]->Id, static_cast<int32_t>(i));
      EXPECT_EQ(contents.Commands[i]->Next,
                i + 1 < contents.Commands.size() ? contents.Commands[i + 1].get() : nullptr);
    }
  }
}

TEST(EventFile, CommandTextsAndArgumentsAreRead) {
  EventFileContents c;
  ASSERT_TRUE(ReadEventFile(
      Assemble("SetMes \"Hello$nthere\" 2 ObjX[1] 3*4 -50 17 16\nSelect2 \"Yes\\nNo\" 1 0 0 0 1 0 1\nEnd"),
      c));
  ASSERT_EQ(c.Commands.size(), 3u);
  EventCommand& mes = *c.Commands[0];
  EXPECT_TRUE(mes.HasText);
  EXPECT_EQ(mes.Text, "Hello$nthere");
  EXPECT_EQ(EvalScriptExpression(&mes.Args[0]), 2);
  EXPECT_TRUE(mes.Args[1].IsVariable);
  EXPECT_EQ(EvalScriptExpression(&mes.Args[2]), 12);
  EXPECT_EQ(EvalScriptExpression(&mes.Args[3]), -50);
  EXPECT_EQ(EvalScriptExpression(&mes.Args[5]), 16);
  EXPECT_FALSE(mes.Args[6].IsVariable);
  EXPECT_EQ(mes.Args[6].Value, 0);  // unused slots stay empty
  EXPECT_EQ(c.Commands[1]->Text, "Yes\nNo");
  EXPECT_FALSE(c.Commands[2]->HasText);
}

// The end of the file in each section keeps what came before it and ends the
// file there.
TEST(EventFile, EndOfFileInEverySection) {
  const std::vector<uint8_t> full =
      Assemble("title \"Cave\"\nenemies 7 8\ntrigger Talk 1 -1 1\ntrigger Hit 2 3 0\n"
               "Wait 5\nStore Flag[3] 1+2\nEnd");
  // Title 5 bytes, enemies 12 (with the -1), triggers 32 and the 0, commands
  // from byte 53: Wait 9 bytes, then Store.
  const size_t title_end = 5, first_trigger_end = 33, commands = 53;
  struct Case {
    const char* name;
    size_t length;
    const char* title;
    int32_t enemies, triggers, commands;
  };
  const Case cases[] = {
      {"inside the title", 2, "Ca", 0, 0, 0},
      {"after the title", title_end, "Cave", 0, 0, 0},
      {"inside the enemy list", title_end + 6, "Cave", 1, 0, 0},
      {"inside a trigger record", first_trigger_end + 9, "Cave", 2, 1, 0},
      {"before the commands", commands, "Cave", 2, 2, 0},
      {"inside an opcode", commands + 2, "Cave", 2, 2, 0},
      {"inside an argument", commands + 4 + 2, "Cave", 2, 2, 1},
      {"inside the second command's index", commands + 9 + 4 + 4 + 2, "Cave", 2, 2, 2},
      {"before the terminator", full.size() - 4, "Cave", 2, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.length, full.size());
    EventFileContents contents;
    ASSERT_TRUE(ReadEventFile(std::span(full.data(), c.length), contents));
    EXPECT_STREQ(contents.Title, c.title);
    EXPECT_EQ(contents.EnemyCount, c.enemies);
    EXPECT_EQ(static_cast<int32_t>(contents.Triggers.size()), c.triggers);
    EXPECT_EQ(static_cast<int32_t>(contents.Commands.size()), c.commands);
  }
}

TEST(EventFile, TextsWithoutTheirEndAreCutAtTheLimit) {
  // A title of 300 bytes without an end byte takes 256 bytes and keeps 255;
  // the enemy list starts right after the 256th.
  std::vector<uint8_t> title;
  for (int i = 0; i < 256; ++i) title.push_back(EncodeEventTextByte('t'));
  EventFileContents c;
  ASSERT_TRUE(ReadEventFile(Concat(title, Ints({42, -1, 0, 0})), c));
  EXPECT_EQ(std::strlen(c.Title), 255u);
  ASSERT_EQ(c.EnemyCount, 1);
  EXPECT_EQ(c.Enemies[0], 42);

  // A ChangeMapTitle text of 1024 bytes without an end keeps 1023; the
  // next command follows.
  std::vector<uint8_t> text;
  for (int i = 0; i < 1024; ++i) text.push_back(EncodeEventTextByte('x'));
  const auto file = Concat(Concat(Concat(Text(""), Ints({-1, 0, 83})), text), Ints({1, 0}));
  ASSERT_TRUE(ReadEventFile(file, c));
  ASSERT_EQ(c.Commands.size(), 2u);
  EXPECT_EQ(c.Commands[0]->Text, std::string(1023, 'x'));
  EXPECT_EQ(c.Commands[1]->Opcode, 1);
}

TEST(EventFile, IndexesNestedTooDeepMakeABadFile) {
  std::string nested = "1";
  for (int i = 0; i < kMaxScriptIndexDepth; ++i) nested = "k[" + nested + "]";
  EventFileContents c;
  ASSERT_TRUE(ReadEventFile(Assemble("Wait " + nested + "\nEnd"), c));
  EXPECT_EQ(EvalScriptExpression(&c.Commands[0]->Args[0]), 1);
  ASSERT_FALSE(ReadEventFile(Assemble("Wait k[" + nested + "]\nEnd"), c));
  EXPECT_TRUE(c.Commands.empty());
}

TEST(EventAssembler, RejectsWhatTheFileCannotHold) {
  const char* bad[] = {
      "Wait",                  // too few arguments
      "Wait 1 2",              // too many
      "SetMes 0 0 0 0 0 0",    // missing text
      "Wait Flag",             // an array without its index
      "Wait -3",               // the code of Money, not a constant
      "Wait nowhere",          // unknown label
      "Frobnicate 1",          // unknown command
      "trigger Talk 1 -1",     // a trigger without its line
      "title \"open",          // unclosed text
  };
  for (const char* source : bad) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(AssembleEvent(source, &out, &error)) << source;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
}

// One file written byte by byte from the format: a title with a line feed,
// the enemy list, three triggers and three commands (an expression with an
// array variable and its index, a text, the end). The assembler must give
// exactly these bytes and the reader must take every value from its place.
TEST(EventFile, EverySectionAgainstAByteImage) {
  testing_support::ByteImage image;
  auto text = [&](const std::string& s) {
    for (char c : s) image.Byte(EncodeEventTextByte(static_cast<uint8_t>(c)));
    image.Byte(EncodeEventTextByte(0));
  };
  auto term = [&](int32_t value, uint8_t op) {
    image.Int(value);
    image.Byte(op);
  };
  text("Hi\nX");
  for (int32_t enemy : {103, 0, 117, -1}) image.Int(enemy);
  for (int32_t v : {2, 7, -1, 1, 4, -1, 9, 0, 11, 3, 5, 7, 0}) image.Int(v);
  image.Int(kOpWait);  // 5 + Flag[3] * 2
  term(5, 1);
  image.Int(-101);
  term(3, 0);
  image.Byte(3);
  term(2, 0);
  image.Int(kOpSetMes);
  text("Ab");
  for (int32_t arg : {21, 22, 23, 24, 25, -26}) term(arg, 0);
  image.Int(kOpEnd);
  image.Int(0);

  EXPECT_EQ(Assemble("title \"Hi\\nX\"\nenemies 103 0 117\n"
                     "trigger Talk 7 -1 1\ntrigger LoadMap -1 9 0\ntrigger 11 3 5 7\n"
                     "Wait 5+Flag[3]*2\nSetMes \"Ab\" 21 22 23 24 25 -26\nEnd"),
            image.Bytes());

  EventFileContents c;
  ASSERT_TRUE(ReadEventFile(image.Bytes(), c));
  EXPECT_STREQ(c.Title, "Hi X");
  EXPECT_EQ(std::vector<int32_t>(c.Enemies, c.Enemies + c.EnemyCount), (std::vector<int32_t>{103, 0, 117}));
  ASSERT_EQ(c.Triggers.size(), 3u);
  const int32_t triggers[3][3] = {{2, 7, -1}, {4, -1, 9}, {11, 3, 5}};
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(c.Triggers[t].Type, triggers[t][0]) << t;
    EXPECT_EQ(c.Triggers[t].ParamA, triggers[t][1]) << t;
    EXPECT_EQ(c.Triggers[t].ParamB, triggers[t][2]) << t;
  }
  EXPECT_EQ(StartLines(c), (std::vector<int32_t>{1, 0, -1}));
  EXPECT_EQ(Opcodes(c), (std::vector<int32_t>{kOpWait, kOpSetMes, kOpEnd}));
  const ScriptExpression& wait = c.Commands[0]->Args[0];
  EXPECT_FALSE(wait.IsVariable);
  EXPECT_EQ(wait.Value, 5);
  EXPECT_EQ(wait.Op, 1);
  ASSERT_TRUE(wait.Next);
  EXPECT_TRUE(wait.Next->IsVariable);
  EXPECT_EQ(ScriptVariableTable[wait.Next->Value].Code, -101);
  ASSERT_TRUE(wait.Next->Index);
  EXPECT_EQ(wait.Next->Index->Value, 3);
  EXPECT_EQ(wait.Next->Op, 3);
  ASSERT_TRUE(wait.Next->Next);
  EXPECT_EQ(wait.Next->Next->Value, 2);
  EXPECT_EQ(wait.Next->Next->Op, 0);
  EXPECT_FALSE(c.Commands[0]->HasText);
  const EventCommand& mes = *c.Commands[1];
  EXPECT_EQ(mes.Text, "Ab");
  const int32_t args[6] = {21, 22, 23, 24, 25, -26};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(mes.Args[k].Value, args[k]) << k;
}
