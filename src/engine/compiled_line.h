#pragma once
// A script line prepared once for the run loop: the statements that run most
// (assignments, If, While, Next, the block ends, Return) have their shape
// checked when the line first runs and keep what running them needs, so a
// later run reads no tokens. Any other line, or one whose shape is unusual
// or wrong, stays `Tokens` and runs through the statement parser, which
// reports its errors exactly as it always has.
#include <cstdint>
#include <vector>

#include "engine/compiled_expression.h"
#include "script/token.h"

namespace wexlar {

struct CompiledLine {
  enum class Kind : uint8_t {
    Tokens,       // run through the statement parser
    Empty,        // nothing to do
    Assign,       // `$name = expression`
    AssignElement,  // `$name[..]... = expression`
    BlockIf,      // `If condition Then` with only Else/EndIf partners
    LineIf,       // `If condition Then statement`
    While,        // `While condition`
    Wend,         // back to the While line
    Next,         // steps the innermost For loop
    BranchEnd,    // Else/ElseIf/Case reached: on to the block's closing line
    BlockEnd,     // EndIf/EndSelect
    Return,       // `Return expression`
    ReturnNothing,  // `Return` and EndFunc
  };

  Kind kind = Kind::Tokens;
  const TokenList* tokens = nullptr;
  const CompiledExpression* expression = nullptr;  // the value, condition or returned value
  int32_t nameId = -1;        // Assign*: the variable
  int32_t column = 0;         // Assign*: the variable's column
  bool tryAppend = false;     // Assign: `$name = $name & ...` may append in place
  bool updateInPlace = false;  // Assign: `$name = $name <op> operand` that runs no code
  int32_t thenPos = 0;        // LineIf: the statement after Then
  // LineIf: a Return after Then is run here (with `thenValue` when it has
  // one); any other statement goes through the statement parser.
  enum class Then : uint8_t { Statement, Return, ReturnNothing } then = Then::Statement;
  const CompiledExpression* thenValue = nullptr;
  // BlockIf, LineIf, While: a condition comparing two numbers or plain
  // variables keeps its operands' nodes here, so testing it reads no tree.
  uint8_t compareOp = 0;
  const ExpressionNode* compareLeft = nullptr;
  const ExpressionNode* compareRight = nullptr;
  int32_t trueLine = 0;       // BlockIf: where a true condition goes
  int32_t falseLine = 0;      // BlockIf: where a false one goes; While: past the Wend
  int32_t endLine = 0;        // BlockIf: the EndIf line; While: the Wend line
  // AssignElement: each subscript's expression and the column of its first token.
  struct Subscript {
    const CompiledExpression* expression;
    int32_t column;
  };
  std::vector<Subscript> subscripts;
};

}  // namespace wexlar
