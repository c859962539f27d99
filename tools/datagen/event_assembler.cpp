/*
 * Turns event script text into the bytes of an event file: title, enemy list, triggers, then
 * commands. AssembleEvent splits the source into lines of tokens, gives the labels their command
 * numbers in a first pass and encodes in a second, so a trigger or an expression may use a label
 * defined further down. ExpressionWriter encodes command arguments straight into the command
 * bytes, while texts go through AppendEventText. Errors travel up as false with a message, to
 * which AssembleEvent adds the line number. WriteEventFile touches the file only once the whole
 * script has been assembled.
 */
#include "datagen/event_assembler.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "field/event_command_table.h"
#include "field/event_file.h"
#include "field/event_interpreter.h"
#include "field/script_expression.h"
#include "host/file_system.h"
#include "platform/binary_io.h"

namespace {

using Labels = std::map<std::string, int32_t, std::less<>>;

// The quotes are dropped from `text`, so `quoted` keeps the difference: a quoted word is never
// taken as a label or an expression, an unquoted one never as a title or a command text.
struct Token {
  std::string text;
  bool quoted = false;
};

bool Tokenize(std::string_view line, std::vector<Token>* tokens, std::string* error) {
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '#') break;
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    Token t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // Backslash n becomes a line break; any other escaped character stands for itself, which
        // is how a quote or a backslash gets into a text.
        if (d == '\\' && i < line.size()) {
          const char e = line[i++];
          d = e == 'n' ? '\n' : e;
        }
        t.text.push_back(d);
      }
      if (!closed) {
        *error = "unclosed text";
        return false;
      }
    } else {
      // A quote inside a bare word does not open a text, but '#' ends the word and starts a
      // comment even without a blank before it.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        t.text.push_back(line[i++]);
      }
    }
    tokens->push_back(std::move(t));
  }
  return true;
}

bool ParseInt(std::string_view s, int32_t* value) {
  if (s.empty()) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    v = v * 10 + (s[i] - '0');
    // Checked after every digit, so v cannot overflow however long the number is. 2147483648
    // passes here because it is valid with a minus sign; without one the check below rejects it.
    if (v > 2147483648LL) return false;
  }
  if (s[0] == '-') v = -v;
  if (v > 2147483647LL) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

// Recursive descent over one expression, writing as it reads. After a failure the output holds a
// partial expression, so callers drop the whole output.
class ExpressionWriter {
 public:
  ExpressionWriter(std::string_view text, const Labels* labels, BinaryWriter* out, std::string* error)
      : text_(text), labels_(labels), out_(out), error_(error) {}

  bool Write() {
    if (!Chain()) return false;
    // Chain stops at the first character that is no operator, so anything left over, such as a
    // stray ']', is an error.
    if (at_ != text_.size()) return Fail("unexpected '" + std::string(text_.substr(at_)) + "'");
    return true;
  }

 private:
  bool Fail(std::string message) {
    *error_ = std::move(message) + " in expression " + std::string(text_);
    return false;
  }

  static int32_t OpCode(char c) {
    switch (c) {
      case '+': return 1;
      case '-': return 2;
      case '*': return 3;
      case '/': return 4;
      case '%': return 5;
    }
    return 0;
  }

  // Each term is followed by an operator byte, and 0 ends the chain: "1+2*3" is written as 1, op
  // 1, 2, op 3, 3, op 0. There is no precedence; read left to right this gives 9.
  bool Chain() {
    for (;;) {
      if (!Term()) return false;
      const int32_t op = at_ < text_.size() ? OpCode(text_[at_]) : 0;
      if (op != 0) ++at_;
      out_->WriteByte(static_cast<uint8_t>(op));
      if (op == 0) return true;
    }
  }

  bool Term() {
    // Chain has already taken the operator, so a '-' here is a sign: "5--3" is 5, op 2, -3. A sign
    // before a name is not accepted: at_ goes back to the '-', no name is found and the term
    // counts as missing.
    size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
      int32_t v = 0;
      if (!ParseInt(text_.substr(start, at_ - start), &v)) return Fail("bad number");
      // Constants and variable codes share the same 32-bit slot, so a negative constant equal to a
      // code would be read as that variable.
      if (v < 0 && FindScriptVariableByCode(v) >= 0) {
        return Fail("the constant " + std::to_string(v) + " is a variable's code");
      }
      out_->WriteInt32(v);
      return true;
    }
    at_ = start;
    while (at_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) {
      ++at_;
    }
    const std::string name(text_.substr(start, at_ - start));
    if (name.empty()) return Fail("missing term");
    const int32_t row = FindScriptVariableByName(name.c_str());
    if (row >= 0) {
      out_->WriteInt32(ScriptVariableTable[row].Code);
      if (!ScriptVariableTable[row].IsArray) return true;
      if (at_ >= text_.size() || text_[at_] != '[') return Fail(name + " needs an index");
      ++at_;
      // Counts the indexes open at the same time, not those in the whole expression: Flag[ObjX[1]]
      // reaches 2, while ObjX[1]+ObjY[1] stays at 1.
      if (++depth_ > kMaxScriptIndexDepth) {
        return Fail("indexes nested deeper than " + std::to_string(kMaxScriptIndexDepth));
      }
      // The index is a complete chain with its own 0 at the end, so "ObjX[3]+1" becomes the code,
      // 3, op 0, op 1, 1, op 0.
      if (!Chain()) return false;
      --depth_;
      if (at_ >= text_.size() || text_[at_] != ']') return Fail("missing ]");
      ++at_;
      return true;
    }
    if (labels_) {
      auto it = labels_->find(name);
      if (it != labels_->end()) {
        out_->WriteInt32(it->second);
        return true;
      }
    }
    return Fail("unknown name " + name);
  }

  std::string_view text_;
  const Labels* labels_;
  BinaryWriter* out_;
  std::string* error_;
  size_t at_ = 0;
  int32_t depth_ = 0;
};

// Names come first, then plain numbers, so that types without a name can be used. Zero and
// negative numbers pass here; the trigger statement refuses them.
std::optional<int32_t> TriggerType(const std::string& name) {
  for (const TriggerTypeRow* row = TriggerTypeTable; row->Name; ++row) {
    if (name == row->Name) return row->Type;
  }
  if (name == "OpenBox") return kTriggerOpenBox;
  int32_t v = 0;
  if (ParseInt(name, &v)) return v;
  return std::nullopt;
}

// A label needs a line to itself. With a command behind it on the same line it is taken for a
// command name and refused as unknown.
bool IsLabel(const std::vector<Token>& t) {
  return t.size() == 1 && !t[0].quoted && t[0].text.size() > 1 && t[0].text.back() == ':';
}

// Why a label's name cannot stand in an expression, or empty when it can. A
// term is read as a number or a variable before it is looked up as a label.
std::string BadLabelName(const std::string& name) {
  if (std::isdigit(static_cast<unsigned char>(name[0]))) return "a label cannot start with a digit";
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return "bad label name " + name;
  }
  if (FindScriptVariableByName(name.c_str()) >= 0) return "the label " + name + " is a script variable's name";
  return {};
}

}  // namespace

void AppendEventText(std::string_view text, std::vector<uint8_t>* out) {
  for (char c : text) out->push_back(EncodeEventTextByte(static_cast<uint8_t>(c)));
  // The end byte goes through the transform like the rest of the text.
  out->push_back(EncodeEventTextByte(0));
}

// Appends to `out`, and only on success, whereas AssembleEvent replaces the contents of its `out`.
bool AssembleScriptExpression(std::string_view text, std::vector<uint8_t>* out, std::string* error) {
  BinaryWriter w;
  if (!ExpressionWriter(text, nullptr, &w, error).Write()) return false;
  out->insert(out->end(), w.Bytes().begin(), w.Bytes().end());
  return true;
}

bool AssembleEvent(std::string_view source, std::vector<uint8_t>* out, std::string* error) {
  std::vector<std::vector<Token>> lines;
  size_t begin = 0;
  while (begin <= source.size()) {
    size_t end = source.find('\n', begin);
    if (end == std::string_view::npos) end = source.size();
    std::vector<Token> tokens;
    std::string message;
    if (!Tokenize(source.substr(begin, end - begin), &tokens, &message)) {
      *error = "line " + std::to_string(lines.size() + 1) + ": " + message;
      return false;
    }
    // Empty lines are kept, so that index + 1 is the line number in error messages.
    lines.push_back(std::move(tokens));
    begin = end + 1;
  }

  // First pass: a label's value is the number of commands before it, counted from 0. A label in
  // front of the first command is 0, one after five commands is 5. Title, enemies, trigger and
  // empty lines do not count, so the list of words tested below must match the statements that
  // write no command in the second pass.
  Labels labels;
  int32_t command_count = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    const auto& t = lines[n];
    if (t.empty()) continue;
    if (IsLabel(t)) {
      const std::string name = t[0].text.substr(0, t[0].text.size() - 1);
      std::string message = BadLabelName(name);
      // emplace does not overwrite, so a second definition shows up as a failed insertion.
      if (message.empty() && !labels.emplace(name, command_count).second) message = "the label " + name + " is defined twice";
      if (!message.empty()) {
        *error = "line " + std::to_string(n + 1) + ": " + message;
        return false;
      }
    } else if (t[0].text != "title" && t[0].text != "enemies" && t[0].text != "trigger" &&
               ++command_count > kMaxEventCommands) {
      *error = "line " + std::to_string(n + 1) + ": more than " + std::to_string(kMaxEventCommands) + " commands";
      return false;
    }
  }
  int32_t trigger_count = 0;

  std::string title;
  std::vector<int32_t> enemies;
  BinaryWriter triggers, commands;
  for (size_t n = 0; n < lines.size(); ++n) {
    const auto& t = lines[n];
    auto fail = [&](const std::string& message) {
      *error = "line " + std::to_string(n + 1) + ": " + message;
      return false;
    };
    auto expression = [&](const Token& token, BinaryWriter& w) {
      std::string message;
      if (token.quoted) return fail("a text where an expression belongs");
      if (!ExpressionWriter(token.text, &labels, &w, &message).Write()) return fail(message);
      return true;
    };
    if (t.empty() || IsLabel(t)) continue;
    const std::string& word = t[0].text;
    if (word == "title") {
      if (t.size() != 2 || !t[1].quoted) return fail("title takes one quoted text");
      // One byte of the size is left for the end byte that AppendEventText adds.
      if (t[1].text.size() >= static_cast<size_t>(kMapTitleSize)) {
        return fail("a title takes at most " + std::to_string(kMapTitleSize - 1) + " bytes");
      }
      title = t[1].text;
    } else if (word == "enemies") {
      for (size_t i = 1; i < t.size(); ++i) {
        int32_t v = 0;
        // Negative types are refused, as -1 marks the end of the list.
        if (!ParseInt(t[i].text, &v) || v < 0) return fail("bad enemy type " + t[i].text);
        enemies.push_back(v);
      }
      // Checked against the total, since several enemies lines add up to one list.
      if (enemies.size() > kMapEnemyListSize) return fail("more than 16 enemies");
    } else if (word == "trigger") {
      if (t.size() != 5) return fail("trigger takes type, paramA, paramB and line");
      const auto type = TriggerType(t[1].text);
      int32_t a = 0, b = 0, line = 0;
      // A type of 0 would end the trigger list early.
      if (!type || *type <= 0) return fail("bad trigger type " + t[1].text);
      if (!ParseInt(t[2].text, &a) || !ParseInt(t[3].text, &b)) return fail("bad trigger parameter");
      // A number is tried first; label names cannot start with a digit, so the two never clash.
      if (!ParseInt(t[4].text, &line)) {
        auto it = labels.find(t[4].text);
        if (it == labels.end()) return fail("unknown label " + t[4].text);
        line = it->second;
      }
      if (++trigger_count > kMaxEventTriggers) {
        return fail("more than " + std::to_string(kMaxEventTriggers) + " triggers");
      }
      triggers.WriteInt32(*type);
      triggers.WriteInt32(a);
      triggers.WriteInt32(b);
      triggers.WriteInt32(line);
    } else if (word == "op") {
      // The game reads an opcode without a row as a bare command: anything
      // after it would be read as further commands.
      int32_t v = 0;
      if (t.size() != 2 || !ParseInt(t[1].text, &v)) return fail("op takes one opcode");
      if (v <= 0) return fail("an opcode must be positive");
      // A command with a row may need a text or arguments behind its opcode, which this statement
      // cannot write.
      if (const EventCommandRow* row = FindEventCommand(v)) {
        return fail("opcode " + std::to_string(v) + " is " + row->Name + "; write it by its name");
      }
      commands.WriteInt32(v);
    } else {
      const EventCommandRow* row = FindEventCommandByName(word.c_str());
      if (!row) return fail("unknown command " + word);
      // Index of the first argument token; it moves to 2 when a text comes before the arguments.
      size_t at = 1;
      commands.WriteInt32(row->Opcode);
      if (row->HasText) {
        if (t.size() < 2 || !t[1].quoted) return fail(word + " needs a quoted text");
        if (t[1].text.size() >= static_cast<size_t>(kEventTextLimit)) {
          return fail("a command text takes at most " + std::to_string(kEventTextLimit - 1) + " bytes");
        }
        std::vector<uint8_t> bytes;
        AppendEventText(t[1].text, &bytes);
        commands.WriteBytes(bytes.data(), bytes.size());
        at = 2;
      }
      // The file holds no argument count, so one too many or too few would shift everything read
      // after it.
      if (t.size() - at != static_cast<size_t>(row->ArgCount)) {
        return fail(word + " takes " + std::to_string(row->ArgCount) + " arguments");
      }
      for (; at < t.size(); ++at) {
        if (!expression(t[at], commands)) return false;
      }
    }
  }

  std::vector<uint8_t> file;
  AppendEventText(title, &file);
  BinaryWriter head;
  for (int32_t e : enemies) head.WriteInt32(e);
  // A full list has no end mark; a shorter one ends with -1.
  if (enemies.size() < kMapEnemyListSize) head.WriteInt32(-1);
  head.WriteBytes(triggers.Bytes().data(), triggers.Size());
  // A 0 in place of a trigger type ends the triggers, and the 0 below ends the commands in place
  // of an opcode.
  head.WriteInt32(0);
  head.WriteBytes(commands.Bytes().data(), commands.Size());
  head.WriteInt32(0);
  file.insert(file.end(), head.Bytes().begin(), head.Bytes().end());
  *out = std::move(file);
  return true;
}

bool WriteEventFile(int32_t number, std::string_view source, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!AssembleEvent(source, &bytes, error)) return false;
  char name[64];
  // The number is padded to four digits: 7 gives event0007.
  std::snprintf(name, sizeof name, "data\\event\\event%04d", number);
  if (!host::WriteWholeFileAtomic(name, bytes.data(), bytes.size())) {
    *error = std::string("cannot write ") + name;
    return false;
  }
  return true;
}
