#pragma once
// An expression turned once into a tree, so that running it again reads no
// tokens: literals are ready values, variables carry their interned ids, and
// every operator knows its operands. The tree is built by the same
// precedence parse the token evaluator runs, so operands are fetched in the
// same order, AND/OR skip the same right operands, and errors come from the
// same places with the same columns. Calls and macros stay token operands:
// the node records where they start and the engine fetches them as before.
//
// An expression the compiler is unsure of (any syntax error, any shape it
// does not know) is not compiled; the token evaluator then runs it and
// reports whatever is wrong exactly as it always has.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/variant.h"
#include "engine/builtin_table.h"
#include "engine/token_view.h"
#include "engine/user_functions.h"

namespace wexlar {

struct ExpressionNode {
  enum class Kind : uint8_t {
    Number,    // `value`
    Text,      // a string literal: `value`, or fetched from the token at `pos` when it is expanded
    Variable,  // the variable `nameId`, not subscripted
    Element,   // `nameId[...]`: subscripts `first`..`first + count - 1` of the expression's list
    Operand,   // a call or macro fetched from the token at `pos`
    Builtin,   // a built-in call: `builtin`, arguments `first`..`first + count - 1` of the list
    UserCall,  // a call of user function row `nameId` whose parameters are all by value; arguments as Builtin
    Binary,    // `left` `op` `right`
    Negate,    // -`left`
    Not,       // NOT `left`
    And,       // `left` AND `right`, the right one only when needed
    Or,        // `left` OR `right`, the right one only when needed
  };

  Kind kind = Kind::Number;
  uint8_t op = 0;
  int32_t pos = 0;
  int32_t column = 0;  // Variable, Element: the name's column; Element: see `bracketColumn`
  int32_t bracketColumn = 0;
  int32_t nameId = -1;
  int32_t left = -1;   // child node, or the first subscript/argument
  int32_t right = -1;  // child node, or the number of subscripts/arguments
  const BuiltinEntry* builtin = nullptr;
  Variant value;
};

// One subscript of an Element: the root of its expression and the column of
// its first token (where a negative subscript is reported).
struct CompiledSubscript {
  int32_t root = 0;
  int32_t column = 0;
};

struct CompiledExpression {
  std::vector<ExpressionNode> nodes;
  std::vector<CompiledSubscript> subscripts;
  std::vector<int32_t> arguments;  // roots of call arguments
  int32_t root = 0;
  int32_t endPos = 0;   // the token that ended the expression
  int32_t viewEnd = 0;  // the view's end it was compiled through
};

// Compiles the expression starting at token `pos` of `t`; nothing when the
// expression is malformed or has a shape the compiler leaves to the tokens.
// Calls of the functions in `functions` whose parameters are all by value
// are compiled with their arguments; other calls stay token operands.
std::optional<CompiledExpression> compileExpression(const TokenView& t, int pos,
                                                    const UserFunctionTable& functions);

}  // namespace wexlar
