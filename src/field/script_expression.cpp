/*
 * Turns the argument data of event commands into chains of terms and computes their values. The
 * reader stores a table row in place of a variable's code, and evaluation later picks the source
 * by the code in that row. EvalScriptExpression and EvalScriptVariable call each other, once for
 * each index level, which is why the reader limits the nesting. Values come from live game, map
 * and object state, and the event parameters from CurrentEventContext, so the same expression can
 * change between two evaluations.
 */
#include "field/script_expression.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "field/event_interpreter.h"
#include "field/field_map.h"
#include "field/map_object.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/inventory.h"
#include "game/party_helpers.h"
#include "game/scene_service.h"
#include "platform/binary_io.h"
#include "platform/random.h"

int32_t ScriptRet = -1;

// For arrays without storage behind them: the upper clamp leaves every index below this value
// alone.
constexpr int32_t kUnbounded = 2147483647;

// The codes must match the cases in EvalScriptVariable and ObjectValue. Size is the only upper
// bound put on an index before it reaches arrays such as Flag or ShopOK, so it must not exceed
// their length. Code 0 in the last row stops both searches, so no variable may use it.
const ScriptVariableRow ScriptVariableTable[kScriptVariableCount + 1] = {
    {-2, "Rand", false, 0},
    {-3, "Money", false, 0},
    {-4, "pImage", false, 0},
    {-5, "pNumber", false, 0},
    {-6, "Current", false, 0},
    {-7, "Ret", false, 0},
    {-10, "ParamA", false, 0},
    {-11, "ParamB", false, 0},
    {-8, "CurrentMonth", false, 0},
    {-9, "Month", false, 0},
    {-12, "MapX", false, 0},
    {-13, "MapY", false, 0},
    {-64, "Escape", false, 0},
    {-14, "EventID", false, 0},
    {-15, "Business", false, 0},
    {-16, "MapNo", false, 0},
    {-17, "StartX", false, 0},
    {-18, "StartY", false, 0},
    {-19, "StartZ", false, 0},
    {-20, "StartDir", false, 0},
    {-21, "HardMode", false, 0},
    {-22, "ESkip", false, 0},
    {-100, "k", true, kUnbounded},
    {-119, "Root", true, kUnbounded},
    {-110, "fix", true, kUnbounded},
    {-101, "Flag", true, 128},
    {-102, "ObjX", true, 100},
    {-103, "ObjY", true, 100},
    {-104, "ObjZ", true, 100},
    {-107, "ObjSX", true, 100},
    {-108, "ObjSY", true, 100},
    {-109, "ObjSZ", true, 100},
    {-117, "ObjCamX", true, 100},
    {-118, "ObjCamY", true, 100},
    {-105, "ObjDir", true, 100},
    {-113, "ObjGoal", true, 100},
    {-106, "MFlag", true, 32},
    {-111, "ItemNo", true, 416},
    {-112, "Member", true, 4},
    {-114, "ShopOK", true, 6},
    {-115, "Box", true, 512},
    {-116, "IsMember", true, 15},
    {0, nullptr, false, 0},
};

int32_t FindScriptVariableByCode(int32_t code) {
  for (int32_t i = 0; ScriptVariableTable[i].Code != 0; ++i) {
    if (ScriptVariableTable[i].Code == code) return i;
  }
  return -1;
}

// The match is exact, upper and lower case included, and name must not be null.
int32_t FindScriptVariableByName(const char* name) {
  for (int32_t i = 0; ScriptVariableTable[i].Code != 0; ++i) {
    if (std::strcmp(ScriptVariableTable[i].Name, name) == 0) return i;
  }
  return -1;
}

namespace {

// Wrapping arithmetic without undefined behaviour in any build.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// Applies the operator that stood before v. The operands are widened to 64 bits first, so 65536 *
// 65536 is computed in full and then wraps to 0. A code outside 1-5 sets *stop and leaves the
// result as it was.
int32_t Combine(int32_t pending, int32_t result, int32_t v, bool* stop) {
  switch (pending) {
    case 1: return Wrap(int64_t{result} + v);
    case 2: return Wrap(int64_t{result} - v);
    case 3: return Wrap(int64_t{result} * v);
    case 4:
    case 5:
      // A zero divisor would crash the game; the script gets 0 instead.
      if (v == 0) return 0;
      // The smallest int divided by -1 does not fit 32 bits and would be undefined, so the
      // quotient is a 64-bit negation that wraps, and the remainder is 0.
      if (v == -1) return pending == 4 ? Wrap(-int64_t{result}) : 0;
      return pending == 4 ? result / v : result % v;
    default: *stop = true; return result;
  }
}

// A missing object reads as 0 for every variable, which a script cannot tell from a real 0.
int32_t ObjectValue(int32_t code, int32_t n) {
  CMapObject* o = MapObjectAt(n);
  if (!o) return 0;
  const int32_t x = static_cast<int32_t>(o->x), y = static_cast<int32_t>(o->y),
                z = static_cast<int32_t>(o->z);
  switch (code) {
    case -102: return x;
    case -103: return y;
    case -104: return z;
    case -107: return o->GetTileX();
    case -108: return o->GetTileY();
    // The same rounding to 16-unit levels as the box test of IfBox3D, so a level read here can be
    // compared with the ones given there.
    case -109: return (z + 8) / 16;
    // The map position seen in the slanted view: x 320, y 160, z 16 gives ObjCamX 320 - 160 + 32 =
    // 192 and ObjCamY 480 / 2 - 16 = 224.
    case -117: return x - y + 32;
    case -118: return (x + y) / 2 - z;
    case -105: return o->GetDirection();
    case -113: return o->IsAtGoal() ? 1 : 0;
  }
  return 0;
}

}  // namespace

// Index chains are still freed by recursion, but only as deep as the indexes nest.
ScriptExpression::~ScriptExpression() {
  // Each step releases the following term before freeing the current one, so
  // no term frees a chain behind it.
  std::unique_ptr<ScriptExpression> next = std::move(Next);
  while (next) next = std::move(next->Next);
}

// A term is a 32-bit value; a constant or plain variable is followed by its operator byte, an
// array variable by its index expression and then its operator. Flag[3] + 1 reads as -101, 3, 0,
// 1, 1, 0: Flag is pushed, 3 fills its index, 0 closes the index and pops Flag, operator 1 links a
// new term, the value 1 fills it, and the last 0 finds nothing open and completes the read.
ScriptExpressionRead ReadScriptExpression(ScriptExpression& first, BinaryReader& reader,
                                          int64_t* term_budget) {
  // An explicit stack of the array terms whose index is being read, so that
  // no nesting in a file reaches the machine stack. Past the depth limit the
  // terms are read and dropped (null entries), and the expression is emptied
  // at its end.
  std::vector<ScriptExpression*> open;
  ScriptExpression* term = &first;
  bool too_deep = false;
  for (;;) {
    int32_t v = 0;
    if (!reader.TryReadInt32(v)) return ScriptExpressionRead::DataEnded;
    // A budget of 1 admits one term; the second takes it to -1 and is not stored.
    if (term_budget && --*term_budget < 0) return ScriptExpressionRead::TooManyTerms;
    // A negative value that no row has, such as -1, stays a plain constant.
    const int32_t row = v < 0 ? FindScriptVariableByCode(v) : -1;
    if (term) {
      term->Value = v;
      if (row >= 0) {
        term->IsVariable = true;
        term->Value = row;
      }
    }
    if (row >= 0 && ScriptVariableTable[row].IsArray) {
      // Dropped terms are pushed as null, so each closing 0 still pops its own entry and the
      // reader stays in step with the data.
      open.push_back(term);
      // 64 open arrays are allowed; the 65th sets the flag, which stays set until the expression
      // ends.
      if (static_cast<int32_t>(open.size()) > kMaxScriptIndexDepth) too_deep = true;
      if (term && !too_deep) {
        term->Index = std::make_unique<ScriptExpression>();
        term = term->Index.get();
      } else {
        term = nullptr;
      }
      continue;
    }
    // The operator after this term; an operator 0 also ends the index whose
    // chain this was, and the operator after that array term follows.
    for (;;) {
      if (reader.AtEnd()) return ScriptExpressionRead::DataEnded;
      const int32_t op = reader.ReadByte();
      if (term) term->Op = op;
      if (op != 0) {
        if (term) {
          term->Next = std::make_unique<ScriptExpression>();
          term = term->Next.get();
        }
        break;
      }
      if (open.empty()) {
        if (!too_deep) return ScriptExpressionRead::Complete;
        // Frees everything read so far and leaves a constant 0, so evaluating it gives 0.
        first = ScriptExpression{};
        return ScriptExpressionRead::TooDeep;
      }
      // The array term is current again, and the next turn of this inner loop reads its own
      // operator.
      term = open.back();
      open.pop_back();
    }
  }
}

int32_t EvalScriptExpression(ScriptExpression* expression) {
  int32_t result = 0;
  // Starting from 0 with a pending + lets the first term go through Combine like the others: 2 + 3
  // * 4 runs 0 + 2 = 2, 2 + 3 = 5, 5 * 4 = 20.
  int32_t pending = 1;
  for (ScriptExpression* term = expression; term; term = term->Next.get()) {
    int32_t v = term->Value;
    if (term->IsVariable) EvalScriptVariable(term, &v);
    bool stop = false;
    result = Combine(pending, result, v, &stop);
    if (stop) return result;
    // A term's operator joins it to the following one, so it is kept for the next turn.
    pending = term->Op;
  }
  return result;
}

int32_t* EvalScriptVariable(ScriptExpression* term, int32_t* out) {
  if (!term || !term->IsVariable) return out;
  if (term->Value < 0 || term->Value >= kScriptVariableCount) {
    *out = 0;
    return out;
  }
  const ScriptVariableRow& row = ScriptVariableTable[term->Value];
  int32_t n = 0;
  if (row.IsArray) {
    n = EvalScriptExpression(term->Index.get());
    // Clamping keeps each array access in range: Flag[-3] reads Flag[0] and Flag[500] reads
    // Flag[127]. Only k and fix pass negative numbers on.
    const bool keeps_negative = row.Code == -100 || row.Code == -110;
    if (n < 0 && !keeps_negative) n = 0;
    if (n >= row.Size) n = row.Size - 1;
  }
  *out = 0;
  EventContext* context = CurrentEventContext;
  switch (row.Code) {
    case -2: *out = Random(32767); break;
    case -3: *out = GameState.Money; break;
    case -4: *out = GameState.PartySlots[0]; break;
    case -5: *out = 0; break;
    case -6: *out = LastCommandId; break;
    case -7: *out = ScriptRet; break;
    case -10:
      // With no event running there is nothing to assign to: the value is -1 and out is returned,
      // so a Store is dropped.
      if (!context) { *out = -1; return out; }
      *out = context->ParamA;
      return &context->ParamA;
    case -11:
      if (!context) { *out = -1; return out; }
      *out = context->ParamB;
      return &context->ParamB;
    case -8: *out = GameState.CurrentMonth; break;
    case -9: *out = GameState.Month; break;
    case -12: *out = FieldMap.sizeX; break;
    case -13: *out = FieldMap.sizeY; break;
    case -64: *out = BattleOutFade.Escaped ? 1 : 0; break;
    case -14: *out = context ? context->Id : -1; break;
    // A bit mask: ability 317 gives 1, ability 318 gives 2, both give 3.
    case -15:
      *out = (HasPartyAbility(GameState, 317, true) ? 1 : 0) |
             (HasPartyAbility(GameState, 318, true) ? 2 : 0);
      break;
    case -16: *out = PendingDestination.Map; break;
    case -17: *out = PendingDestination.X; break;
    case -18: *out = PendingDestination.Y; break;
    case -19: *out = PendingDestination.Z; break;
    case -20: *out = PendingDestination.Dir; break;
    case -21: *out = GameState.Difficulty; break;
    case -22: *out = EventsBeingSkipped() ? 1 : 0; break;
    case -100: *out = n; break;
    // The root is cut to a whole number: Root[10] is 3.
    case -119: *out = n > 0 ? static_cast<int32_t>(std::sqrt(static_cast<double>(n))) : 0; break;
    case -110:
      *out = n;
      // The term becomes the constant for good: its index runs only once per map.
      term->IsVariable = false;
      // Value held the table row until now; with IsVariable cleared it is read as the number
      // itself. A Rand inside fix is therefore drawn once and then kept.
      term->Value = n;
      term->Index.reset();
      break;
    case -101: *out = GameState.Flag[n]; return &GameState.Flag[n];
    case -106: *out = FieldMap.flags[n]; return &FieldMap.flags[n];
    case -114: *out = GameState.ShopOK[n]; return &GameState.ShopOK[n];
    case -111: *out = CountItem(GameState, n, false, 2); break;
    case -112: *out = GameState.PartySlots[n]; break;
    case -115: *out = GameState.Box[n] ? 1 : 0; break;
    // Gives the active slot 0-3, or -1 when absent. The leader gives 0, so scripts must test
    // against -1, not 0.
    case -116:
      *out = -1;
      for (int32_t slot = 0; slot < 4; ++slot) {
        if (GameState.PartySlots[slot] == n) { *out = slot; break; }
      }
      break;
    default: *out = ObjectValue(row.Code, n); break;
  }
  return out;
}
