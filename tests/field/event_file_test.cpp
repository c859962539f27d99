/*
 * Checks the event file reader, the text transform, the command table and the assembler that
 * writes event files from script source. Bytes come from the assembler, or are written by hand
 * where it would refuse the input, and ReadEventFile turns them into an EventFileContents whose
 * triggers point at commands. A file holds a coded title, an enemy list closed by -1, triggers of
 * four integers closed by 0, and commands closed by opcode 0. No section's position is stored, so
 * several checks look at what follows an odd item to see that the reader stayed in step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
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

// AppendEventText also writes the coded end byte, so an empty string gives one byte, which serves
// as an empty title.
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
    // Encoding has to undo decoding for each of the 256 byte values, and 256 distinct results mean
    // that no two bytes decode alike.
    const uint8_t kept = DecodeEventTextByte(static_cast<uint8_t>(b));
    seen.insert(kept);
    EXPECT_EQ(EncodeEventTextByte(kept), b);
    if (kept == b) ++fixed_points;
  }
  EXPECT_EQ(seen.size(), 256u);
  // At least one byte has to change, which rules out a transform that does nothing.
  EXPECT_LT(fixed_points, 256);
  // The end of a text is a coded 0 and so is not a zero byte in the file; the tests that write
  // files by hand must encode it.
  EXPECT_NE(EncodeEventTextByte(0), 0);
}

TEST(EventCommandTable, RowsOpcodesAndCounts) {
  int32_t rows = 0;
  std::set<int32_t> opcodes;
  // A row with opcode 0 closes the table and is not counted.
  for (const EventCommandRow* row = EventCommandTable; row->Opcode; ++row, ++rows) {
    opcodes.insert(row->Opcode);
    EXPECT_GE(row->Opcode, 1);
    EXPECT_LE(row->Opcode, 88);
    EXPECT_LE(row->ArgCount, kEventCommandArgs);
  }
  // Opcodes run from 1 to 88 with 12 left out, hence 87 rows; 87 distinct opcodes mean that no
  // number is given twice.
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
  // A trigger names its start by a label or by a command number counted from 0. In the trigger
  // case the label second is command 1, -4 is taken as 0, and 9 finds nothing among two commands
  // and gives -1. A full list of sixteen enemies is followed directly by the triggers. Opcodes 99
  // and 12 have no row in the table, so the integer right after them is read as the next opcode.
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
      // Id is the command's position in the file, and Next links the commands in that order, with
      // null at the last one.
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
  // The $n stays in the text as written, while the backslash and n of Select2 below become a real
  // line feed.
  EXPECT_EQ(mes.Text, "Hello$nthere");
  EXPECT_EQ(EvalScriptExpression(&mes.Args[0]), 2);
  EXPECT_TRUE(mes.Args[1].IsVariable);
  EXPECT_EQ(EvalScriptExpression(&mes.Args[2]), 12);
  // Negative integers are also used as the codes of variables. -50 is no variable's code and stays
  // a number, unlike -3, which the assembler refuses.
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
  // An integer cut by the end of the file does not count, so title_end + 6 keeps enemy 7 and loses
  // the 8. A trigger or command whose first integer is complete is kept: 33 + 9 holds two integers
  // and one byte of the second trigger, and 53 + 4 + 2 holds Wait's opcode and half of its
  // argument's value. Two bytes of an opcode give no command.
  const Case cases[] = {
      {"inside the title", 2, "Ca", 0, 0, 0},
      {"after the title", title_end, "Cave", 0, 0, 0},
      {"inside the enemy list", title_end + 6, "Cave", 1, 0, 0},
      {"inside a trigger record", first_trigger_end + 9, "Cave", 2, 2, 0},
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
    // A shortened file still reads as a success; the loss shows in the counts alone.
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
  // 42 is the integer right after the 256 title bytes, so a reader that stopped one byte sooner or
  // later would find another enemy number.
  ASSERT_TRUE(ReadEventFile(Concat(title, Ints({42, -1, 0, 0})), c));
  EXPECT_EQ(std::strlen(c.Title), 255u);
  ASSERT_EQ(c.EnemyCount, 1);
  EXPECT_EQ(c.Enemies[0], 42);

  // A ChangeMapTitle text of 1024 bytes without an end keeps 1023; the
  // next command follows.
  std::vector<uint8_t> text;
  for (int i = 0; i < 1024; ++i) text.push_back(EncodeEventTextByte('x'));
  // The empty title, the -1 and the 0 close the sections before the commands, so 83 is the first
  // opcode and the 1 behind the text is the second.
  const auto file = Concat(Concat(Concat(Text(""), Ints({-1, 0, 83})), text), Ints({1, 0}));
  ASSERT_TRUE(ReadEventFile(file, c));
  ASSERT_EQ(c.Commands.size(), 2u);
  EXPECT_EQ(c.Commands[0]->Text, std::string(1023, 'x'));
  EXPECT_EQ(c.Commands[1]->Opcode, 1);
}

TEST(EventFile, ACutTriggerReadsItsMissingIntsAsMinusOne) {
  // Type, paramA and half of paramB; the file ends there.
  auto file = Concat(Text(""), Ints({-1, 2, 7}));
  // Two of ParamB's four bytes are present. They must not be made into a small number such as 3;
  // the value becomes -1 as if nothing were there.
  file.push_back(3);
  file.push_back(0);
  EventFileContents c;
  ASSERT_TRUE(ReadEventFile(file, c));
  ASSERT_EQ(c.Triggers.size(), 1u);
  EXPECT_EQ(c.Triggers[0].Type, 2);
  EXPECT_EQ(c.Triggers[0].ParamA, 7);
  EXPECT_EQ(c.Triggers[0].ParamB, -1);
  EXPECT_EQ(c.Triggers[0].Start, nullptr);
  EXPECT_TRUE(c.Commands.empty());
}

TEST(EventFile, IndexesNestedTooDeepEmptyOnlyTheirArgument) {
  // Wait k[k[...k[1]...]]+5 at a depth, then Store Flag[2] 3 and End (the
  // assembler refuses what is too deep, so the file is written here).
  auto file = [](int32_t depth) {
    BinaryWriter w;
    w.WriteByte(EncodeEventTextByte(0));
    // -1 and 0 close the empty enemy and trigger lists, and 6 is Wait's opcode.
    for (int32_t v : {-1, 0, 6}) w.WriteInt32(v);
    // An array variable is written as its code, then its index expression, then its own operator.
    // The codes therefore come first, then the innermost 1, then the operators from the inside
    // outwards. At a depth of 2 the bytes 0 and 0 end the 1 and the inner variable, and the byte 1
    // after them is the plus between the outer variable and the 5.
    for (int32_t i = 0; i < depth; ++i) w.WriteInt32(-100);
    w.WriteInt32(1);
    for (int32_t i = 0; i < depth; ++i) w.WriteByte(0);
    w.WriteByte(1);
    w.WriteInt32(5);
    w.WriteByte(0);
    for (int32_t v : {16, -101, 2}) w.WriteInt32(v);
    // The first 0 ends the index 2 and the second ends the Flag argument; the 3 is the next
    // argument.
    w.WriteByte(0);
    w.WriteByte(0);
    w.WriteInt32(3);
    w.WriteByte(0);
    for (int32_t v : {1, 0}) w.WriteInt32(v);
    return w.Take();
  };
  for (int32_t depth : {kMaxScriptIndexDepth, kMaxScriptIndexDepth + 1}) {
    SCOPED_TRACE(depth);
    EventFileContents c;
    ASSERT_TRUE(ReadEventFile(file(depth), c));
    ASSERT_EQ(Opcodes(c), (std::vector<int32_t>{6, 16, 1}));
    const ScriptExpression& arg = c.Commands[0]->Args[0];
    if (depth <= kMaxScriptIndexDepth) {
      // The innermost 1 plus the 5.
      EXPECT_EQ(EvalScriptExpression(&c.Commands[0]->Args[0]), 6);
    } else {
      // One level more empties the whole argument, its + 5 included, but the file is still
      // accepted.
      EXPECT_FALSE(arg.IsVariable);
      EXPECT_EQ(arg.Value, 0);
      EXPECT_EQ(arg.Next, nullptr);
    }
    EXPECT_EQ(EvalScriptExpression(&c.Commands[1]->Args[1]), 3) << "the file reads on in step";
  }
}

namespace {

// Event files far larger than any map's, written straight in the file format.
struct LargeFileWriter {
  BinaryWriter w;
  LargeFileWriter() { w.WriteByte(EncodeEventTextByte(0)); w.WriteInt32(-1); }
  void Triggers(int32_t count, int32_t lines) {
    for (int32_t i = 0; i < count; ++i) {
      w.WriteInt32(2);
      w.WriteInt32(i);
      w.WriteInt32(-1);
      w.WriteInt32(i % lines);
    }
    w.WriteInt32(0);
  }
  void Waits(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      w.WriteInt32(6);
      w.WriteInt32(1);
      w.WriteByte(0);
    }
  }
  // One Wait whose argument is 1+1+...+1.
  void Chain(int32_t terms) {
    w.WriteInt32(6);
    for (int32_t i = 0; i < terms; ++i) {
      w.WriteInt32(1);
      w.WriteByte(i + 1 < terms ? 1 : 0);
    }
  }
  // One Wait whose argument is k[k[...k[1]...]].
  void Nest(int32_t depth) {
    w.WriteInt32(6);
    for (int32_t i = 0; i < depth; ++i) w.WriteInt32(-100);
    w.WriteInt32(1);
    for (int32_t i = 0; i <= depth; ++i) w.WriteByte(0);
  }
};

}  // namespace

TEST(EventFile, LargeFilesLoadOrAreRefusedQuickly) {
  // Each file: `triggers` Talk triggers (trigger i at line i % lines), then a
  // first Wait whose argument is a chain of `chain` terms or `nest` nested
  // indexes (or the plain 1), then `waits` more Wait 1 commands.
  struct Case {
    const char* name;
    int32_t triggers, lines;
    int64_t chain;
    int32_t nest, waits;
    bool loads;
    int32_t first_value;
  };
  // The limits count the whole file. The second Wait has a term of its own, so a chain of
  // kMaxEventTerms - 1 just fits and one of kMaxEventTerms is one over. Likewise the first Wait is
  // a command, so kMaxEventCommands - 1 more is the largest number that loads. Nesting beyond the
  // allowed depth does not refuse the file; the argument is emptied and evaluates to 0.
  const Case cases[] = {
      {"a chain of a million terms", 0, 1, 1000000, 0, 1, true, 1000000},
      {"a chain of all the terms a file may hold", 0, 1, kMaxEventTerms - 1, 0, 1, true,
       static_cast<int32_t>(kMaxEventTerms - 1)},
      {"one term too many", 0, 1, kMaxEventTerms, 0, 1, false, 0},
      {"indexes nested a hundred thousand deep", 0, 1, 0, 100000, 1, true, 0},
      {"20000 triggers", 20000, 20000, 0, 0, 19999, true, 1},
      {"100000 triggers", 100000, 100000, 0, 0, 99999, true, 1},
      {"the most triggers and commands", kMaxEventTriggers, 7, 0, 0, kMaxEventCommands - 1, true, 1},
      {"one trigger too many", kMaxEventTriggers + 1, 1, 0, 0, 0, false, 0},
      {"one command too many", 1, 1, 0, 0, kMaxEventCommands, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BinaryWriter w;
    w.WriteByte(EncodeEventTextByte(0));
    w.WriteInt32(-1);
    for (int32_t i = 0; i < c.triggers; ++i) {
      for (int32_t v : {2, i, -1, i % c.lines}) w.WriteInt32(v);
    }
    w.WriteInt32(0);
    w.WriteInt32(6);
    if (c.chain > 0) {
      for (int64_t i = 0; i < c.chain; ++i) {
        w.WriteInt32(1);
        // The operator 1 is a plus and joins the next term; the 0 of the last term ends the
        // argument.
        w.WriteByte(i + 1 < c.chain ? 1 : 0);
      }
    } else {
      for (int32_t i = 0; i < c.nest; ++i) w.WriteInt32(-100);  // k[
      w.WriteInt32(1);
      // One operator ends the innermost 1 and one more is needed for each nested variable, hence
      // nest + 1 bytes. With nest 0 this leaves the plain argument 1.
      for (int32_t i = 0; i <= c.nest; ++i) w.WriteByte(0);
    }
    // No opcode 0 is written after these commands, so here the end of the file ends the list.
    for (int32_t i = 0; i < c.waits; ++i) {
      w.WriteInt32(6);
      w.WriteInt32(1);
      w.WriteByte(0);
    }

    auto contents = std::make_unique<EventFileContents>();
    ASSERT_EQ(ReadEventFile(w.Bytes(), *contents), c.loads);
    if (!c.loads) {
      // A refusal must leave both lists empty, not filled with what was read before the limit was
      // met.
      EXPECT_TRUE(contents->Triggers.empty());
      EXPECT_TRUE(contents->Commands.empty());
      continue;
    }
    ASSERT_EQ(contents->Triggers.size(), static_cast<size_t>(c.triggers));
    ASSERT_EQ(contents->Commands.size(), static_cast<size_t>(c.waits) + 1);
    EXPECT_EQ(EvalScriptExpression(&contents->Commands[0]->Args[0]), c.first_value);
    for (int32_t i = 0; i < c.triggers; ++i) {
      // ASSERT stops at the first mismatch, where EXPECT could report up to 131072 of them.
      ASSERT_NE(contents->Triggers[i].Start, nullptr);
      ASSERT_EQ(contents->Triggers[i].Start->Id, i % c.lines) << "trigger " << i;
    }
    contents.reset();  // freeing a long chain must not recurse per term
  }
}

TEST(EventAssembler, RejectsWhatTheGameWouldReadOtherwise) {
  std::string many_commands, many_triggers;
  // The loops include the limit itself, so they build one command, one trigger and one index level
  // too many; the nesting is 65 deep against a limit of 64.
  for (int32_t i = 0; i <= kMaxEventCommands; ++i) many_commands += "End\n";
  for (int32_t i = 0; i <= kMaxEventTriggers; ++i) many_triggers += "trigger Talk -1 -1 0\n";
  std::string deep = "1";
  for (int32_t i = 0; i <= kMaxScriptIndexDepth; ++i) deep = "k[" + deep + "]";
  struct Case {
    std::string source;
    int line;
    const char* message;  // a part of the error
  };
  const Case cases[] = {
      {"Wait", 1, "takes 1 arguments"},
      {"Wait 1 2", 1, "takes 1 arguments"},
      {"SetMes 0 0 0 0 0 0", 1, "needs a quoted text"},
      {"Wait Flag", 1, "needs an index"},
      {"Wait -3", 1, "a variable's code"},
      {"End\nWait nowhere", 2, "unknown name nowhere"},
      {"Frobnicate 1", 1, "unknown command"},
      {"trigger Talk 1 -1", 1, "trigger takes"},
      {"title \"open", 1, "unclosed text"},
      {"\ntitle \"" + std::string(256, 't') + "\"", 2, "at most 255 bytes"},
      {"End\nEnd\nChangeMapTitle \"" + std::string(1024, 'x') + "\"", 3, "at most 1023 bytes"},
      {"op 6 1", 1, "op takes one opcode"},
      {"op 6", 1, "is Wait"},
      {"op 0", 1, "must be positive"},
      {"Wait 1\nFlag:\nGoto Flag", 2, "script variable's name"},
      {"a:\nEnd\n\na:\nEnd", 4, "defined twice"},
      {"2x:\nEnd", 1, "cannot start with a digit"},
      {"a-b:\nEnd", 1, "bad label name"},
      {"End\nWait " + deep, 2, "nested deeper than 64"},
      {many_commands, kMaxEventCommands + 1, "more than 131072 commands"},
      {many_triggers + "End", kMaxEventTriggers + 1, "more than 131072 triggers"},
  };
  for (const Case& c : cases) {
    // Two of the sources have more than 131072 lines, so the trace is cut to 60 characters.
    SCOPED_TRACE(c.source.substr(0, 60));
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(AssembleEvent(c.source, &out, &error));
    // A search backwards from position 0 can match at the start alone, so the error has to begin
    // with the line number.
    EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// Every command of the table, an unknown opcode and texts at their limits,
// assembled and read back by the game's reader.
TEST(EventAssembler, EveryCommandFormReadsBackAsWritten) {
  const std::string title(255, 'T');
  // The label after is used here but defined at the end of the source, so the assembler has to
  // resolve names that come later.
  std::string source = "title \"" + title + "\"\ntrigger Talk -1 -1 after\n";
  std::vector<const EventCommandRow*> rows;
  for (const EventCommandRow* row = EventCommandTable; row->Opcode; ++row) rows.push_back(row);
  auto text_of = [](const EventCommandRow* row) {
    // ChangeMapTitle gets the longest text it may hold, 1023 bytes; the others get their own name
    // with a line feed in the middle.
    return row->Opcode == kOpChangeMapTitle ? std::string(1023, 'x') : std::string(row->Name) + "\nline";
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    source += "l" + std::to_string(i) + ":\n" + rows[i]->Name;
    if (rows[i]->HasText) {
      std::string quoted;
      // The source is split into lines, so a line feed inside a text has to be written as a
      // backslash and an n.
      for (char ch : text_of(rows[i])) quoted += ch == '\n' ? std::string("\\n") : std::string(1, ch);
      source += " \"" + quoted + "\"";
    }
    // Argument j of command i evaluates to (i + j) * 2 - 1.
    for (int32_t j = 0; j < rows[i]->ArgCount; ++j) {
      // A label stands for the number of its command, so the index adds a number and a label. For
      // command 3 and argument 2 the wanted value is (2 + 3) * 2 - 1, which is 9. Neighbouring
      // arguments differ by 2, so swapped or shifted ones are noticed.
      source += " k[" + std::to_string(j) + "+l" + std::to_string(i) + "]*2-1";
    }
    source += "\n";
  }
  source += "op 99\nop 12\nafter:\nEnd\n";

  EventFileContents c;
  ASSERT_TRUE(ReadEventFile(Assemble(source), c));
  EXPECT_EQ(std::string(c.Title), title);
  // End is the table's first row and so the first command here, yet the commands behind it are
  // read as well: opcode 0 closes the list, not End. The 3 are op 99, op 12 and the last End.
  ASSERT_EQ(c.Commands.size(), rows.size() + 3);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i]->Name);
    const EventCommand& command = *c.Commands[i];
    EXPECT_EQ(command.Opcode, rows[i]->Opcode);
    EXPECT_EQ(command.HasText, rows[i]->HasText != 0);
    if (rows[i]->HasText) { EXPECT_EQ(command.Text, text_of(rows[i])); }
    for (int32_t j = 0; j < rows[i]->ArgCount; ++j) {
      EXPECT_EQ(EvalScriptExpression(&c.Commands[i]->Args[j]), (static_cast<int32_t>(i) + j) * 2 - 1)
          << "argument " << j;
    }
  }
  EXPECT_EQ(c.Commands[rows.size()]->Opcode, 99);
  EXPECT_EQ(c.Commands[rows.size() + 1]->Opcode, 12);
  ASSERT_EQ(c.Triggers.size(), 1u);
  ASSERT_NE(c.Triggers[0].Start, nullptr);
  EXPECT_EQ(c.Triggers[0].Start->Id, static_cast<int32_t>(rows.size()) + 2) << "labels count every command";
  EXPECT_EQ(c.Triggers[0].Start->Opcode, 1);
}

// One file written byte by byte from the format: a title with a line feed,
// the enemy list, three triggers and three commands (an expression with an
// array variable and its index, a text, the end). The assembler must give
// exactly these bytes and the reader must take every value from its place.
TEST(EventFile, EverySectionAgainstAByteImage) {
  testing_support::ByteImage image;
  auto text = [&](const std::string& s) {
    // The line feed is coded like any other character; it becomes a space when the title is read,
    // not in the file.
    for (char c : s) image.Byte(EncodeEventTextByte(static_cast<uint8_t>(c)));
    image.Byte(EncodeEventTextByte(0));
  };
  auto term = [&](int32_t value, uint8_t op) {
    image.Int(value);
    image.Byte(op);
  };
  text("Hi\nX");
  // 0 is an ordinary entry of the enemy list, and -1 closes it.
  for (int32_t enemy : {103, 0, 117, -1}) image.Int(enemy);
  for (int32_t v : {2, 7, -1, 1, 4, -1, 9, 0, 11, 3, 5, 7, 0}) image.Int(v);
  image.Int(kOpWait);  // 5 + Flag[3] * 2
  term(5, 1);
  // The index 3 with its ending 0 comes between the variable's code and the variable's own
  // operator, the byte 3 for the multiplication.
  image.Int(-101);
  term(3, 0);
  image.Byte(3);
  term(2, 0);
  image.Int(kOpSetMes);
  text("Ab");
  for (int32_t arg : {21, 22, 23, 24, 25, -26}) term(arg, 0);
  image.Int(kOpEnd);
  image.Int(0);

  // Whole byte strings are compared, so one extra or missing byte fails the test even where the
  // reader would still get the right values.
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
  // The terms form a flat chain in the order of the source: 5 with plus, Flag with times, then 2
  // with the 0 that ends it.
  EXPECT_EQ(wait.Op, 1);
  ASSERT_TRUE(wait.Next);
  EXPECT_TRUE(wait.Next->IsVariable);
  // In memory, Value is the variable's row in ScriptVariableTable; the -101 of the file is found
  // again through that row.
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
