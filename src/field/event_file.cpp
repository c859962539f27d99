#include "field/event_file.h"

#include <array>

#include "field/event_command_table.h"
#include "platform/binary_io.h"

namespace {

// An odd multiplier makes the affine map a bijection of the bytes, so one
// stored byte comes out as 0 and one as the line feed.
constexpr uint8_t Decode(uint8_t b) { return static_cast<uint8_t>(b * 167u + 3u); }

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = Decode(static_cast<uint8_t>(i));
  return t;
}
constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

constexpr std::array<uint8_t, 256> MakeEncodeTable() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[kDecode[i]] = static_cast<uint8_t>(i);
  return t;
}
constexpr std::array<uint8_t, 256> kEncode = MakeEncodeTable();

constexpr bool IsBijection() {
  for (int i = 0; i < 256; ++i) {
    if (kEncode[kDecode[i]] != i) return false;
  }
  return true;
}
static_assert(IsBijection());

// Reads a text of at most `limit` stored bytes. A text whose end byte does
// not come within the limit, or that the file cuts, keeps limit - 1 bytes
// and stays terminated.
std::string ReadText(BinaryReader& reader, int32_t limit, bool* cut) {
  std::string text;
  for (int32_t n = 0; n < limit; ++n) {
    if (reader.AtEnd()) {
      *cut = true;
      break;
    }
    const uint8_t b = kDecode[reader.ReadByte()];
    if (b == 0) return text;
    text.push_back(static_cast<char>(b));
  }
  if (text.size() > static_cast<size_t>(limit - 1)) text.resize(limit - 1);
  return text;
}

}  // namespace

uint8_t DecodeEventTextByte(uint8_t stored) { return kDecode[stored]; }
uint8_t EncodeEventTextByte(uint8_t kept) { return kEncode[kept]; }

bool ReadEventFile(std::span<const uint8_t> data, EventFileContents& out) {
  out = EventFileContents{};
  BinaryReader reader(data);

  bool cut = false;
  std::string title = ReadText(reader, kMapTitleSize, &cut);
  for (char& c : title) {
    if (c == '\n') c = ' ';
  }
  title.copy(out.Title, title.size());

  while (out.EnemyCount < kMapEnemyListSize) {
    int32_t type = -1;
    if (!reader.TryReadInt32(type) || type < 0) break;
    out.Enemies[out.EnemyCount++] = type;
  }

  struct TriggerRecord {
    int32_t type, a, b, line;
  };
  std::vector<TriggerRecord> records;
  for (;;) {
    TriggerRecord r{-1, -1, -1, -1};
    if (!reader.TryReadInt32(r.type) || r.type <= 0) break;
    if (static_cast<int32_t>(records.size()) >= kMaxEventTriggers) {
      out = EventFileContents{};
      return false;
    }
    // The end of the file reads as -1 for what the record lacks.
    if (reader.TryReadInt32(r.a) && reader.TryReadInt32(r.b)) reader.TryReadInt32(r.line);
    records.push_back(r);
  }

  int64_t term_budget = kMaxEventTerms;
  EventCommand* previous = nullptr;
  for (int32_t line = 0;; ++line) {
    int32_t opcode = -1;
    if (!reader.TryReadInt32(opcode) || opcode <= 0) break;
    if (line >= kMaxEventCommands) {
      out = EventFileContents{};
      return false;
    }
    auto command = std::make_unique<EventCommand>();
    command->Id = line;
    command->Opcode = opcode;
    EventCommand* node = command.get();
    if (previous) previous->Next = node;
    previous = node;
    out.Commands.push_back(std::move(command));

    const EventCommandRow* row = FindEventCommand(opcode);
    if (!row) continue;
    bool ended = false;
    if (row->HasText) {
      node->HasText = true;
      node->Text = ReadText(reader, kEventTextLimit, &ended);
    }
    for (int32_t i = 0; i < row->ArgCount && i < kEventCommandArgs && !ended; ++i) {
      switch (ReadScriptExpression(node->Args[i], reader, &term_budget)) {
        case ScriptExpressionRead::Complete:
        case ScriptExpressionRead::TooDeep: break;
        case ScriptExpressionRead::DataEnded: ended = true; break;
        case ScriptExpressionRead::TooManyTerms: out = EventFileContents{}; return false;
      }
    }
    if (ended) break;
  }

  const int32_t count = static_cast<int32_t>(out.Commands.size());
  out.Triggers.reserve(records.size());
  for (const TriggerRecord& r : records) {
    EventTrigger trigger;
    trigger.Type = r.type;
    trigger.ParamA = r.a;
    trigger.ParamB = r.b;
    // A line <= 0 is the first command, one past the last is none.
    if (count > 0 && r.line < count) trigger.Start = out.Commands[r.line <= 0 ? 0 : r.line].get();
    out.Triggers.push_back(trigger);
  }
  return true;
}
