#pragma once
// Script expressions: every argument of an event command is a chain of terms
// joined by + - * / %, evaluated strictly left to right (no precedence). A
// term is a constant or a script variable; array variables carry an index
// expression. Arithmetic is 32-bit and wraps (the smallest int divided by -1
// is itself, its remainder 0); division or remainder by zero gives 0.

#include <cstdint>
#include <memory>

class BinaryReader;

struct ScriptExpression {
  ScriptExpression() = default;
  ScriptExpression(ScriptExpression&&) = default;
  ScriptExpression& operator=(ScriptExpression&&) = default;
  // Frees the chain term by term: a chain may be a million terms long.
  ~ScriptExpression();

  bool IsVariable = false;
  int32_t Value = 0;  // the constant, or the variable's row in ScriptVariableTable
  int32_t Op = 0;     // 1 + 2 - 3 * 4 / 5 %; 0 ends the chain
  std::unique_ptr<ScriptExpression> Index;
  std::unique_ptr<ScriptExpression> Next;
};

struct ScriptVariableRow {
  int32_t Code;  // negative: the value that names it in the file
  const char* Name;
  bool IsArray;
  int32_t Size;
};

// 42 rows and an all-zero row, in the game's order.
inline constexpr int32_t kScriptVariableCount = 42;
extern const ScriptVariableRow ScriptVariableTable[kScriptVariableCount + 1];

// The row of a code or of a name; -1 when none has it.
int32_t FindScriptVariableByCode(int32_t code);
int32_t FindScriptVariableByName(const char* name);

// Index expressions nest at most this deep. No script comes near it; it keeps
// the evaluation's recursion (one level per index) small. The reader itself
// does not recurse.
inline constexpr int32_t kMaxScriptIndexDepth = 64;

enum class ScriptExpressionRead {
  Complete,      // read up to its final operator 0
  DataEnded,     // the data ran out inside it; what was read stays
  TooDeep,       // nested deeper than kMaxScriptIndexDepth: read to its end, left empty
  TooManyTerms,  // the term budget ran out; what was read stays
};

// Reads one expression into an empty term. The end of the data ends the
// expression where it stands (the game would read on forever). Every term read
// (indexes included) takes one from *term_budget when it is given; a read
// that would take it below 0 stops with TooManyTerms.
ScriptExpressionRead ReadScriptExpression(ScriptExpression& term, BinaryReader& reader,
                                          int64_t* term_budget = nullptr);

// The value of an expression; null gives 0.
int32_t EvalScriptExpression(ScriptExpression* expression);

// For a variable term writes its value to *out and returns the variable's own
// location when it is assignable (ParamA, ParamB, Flag, MFlag, ShopOK), else
// out. A constant term leaves *out alone and returns out.
int32_t* EvalScriptVariable(ScriptExpression* term, int32_t* out);

// Ret: the one script state of the variables that belongs to the script
// itself (MFlag is FieldMap.flags, cleared by every map load).
extern int32_t ScriptRet;     // Ret: id of the context the last NewLine started
