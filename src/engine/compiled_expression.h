#pragma once
// The one compiled form of expressions. A line's expressions are turned once
// into trees of nodes, kept in a pool per line: literals are ready values,
// variables carry their interned ids, calls their table rows and argument
// lists, and every operator knows its operands.
//
// The compiler runs the precedence (shift-reduce) parse the language
// defines, so the tree fetches operands in token order and AND/OR skip their
// right operand. A malformed expression still compiles: the compiler puts a
// Fail node where the parse broke, which first runs the operands the parse
// had already fetched and then reports the parse's error at its column. So a
// faulty expression raises its error at the same point, after the same
// calls, as it always did.
#include <cstdint>
#include <span>
#include <vector>

#include "core/name_table.h"
#include "core/variant.h"
#include "engine/added_words.h"
#include "engine/builtin_table.h"
#include "engine/macro_entry.h"
#include "engine/text_literals.h"
#include "engine/token_view.h"
#include "engine/user_functions.h"
#include "res/script_errors.h"

namespace wexlar {

struct ExpressionNode {
  enum class Kind : uint8_t {
    Number,    // `value`
    Text,      // a string literal: `value` (expanded at run time when the options say so)
    Variable,  // the variable `nameId`, not subscripted
    Element,   // `nameId[...]`: subscripts `left`..`left + right - 1` of the pool's subscript list
    Macro,     // `@name`: the row `macro`, or else the variable `nameId` (`@name`)
    Builtin,   // a built-in call: `builtin`, arguments `left`..`left + right - 1` of the argument list
    UserCall,  // a call of user function row `nameId`; arguments as Builtin (RefArgument nodes for ByRef;
             // -1 for a parameter given as Default), fewer than the parameters when defaults fill the rest
    Binary,    // `left` `op` `right`
    Negate,    // -`left`
    Not,       // NOT `left`
    And,       // `left` AND `right`, the right one only when needed
    Or,        // `left` OR `right`, the right one only when needed
    RefArgument,  // a ByRef argument: the variable `nameId`, subscripted as an Element when `[` follows
    Lendable,  // a bare variable handed to a built-in that only inspects it: lent when it holds an array
    Fail,      // runs the arguments `left`..`left + right - 1` (values dropped), then reports `error`
    Member,    // `object.name`: the object is argument `left`, the member's arguments follow it (up to
               // `left + right - 1`; -1 for one given as Default); `value` the name ("" the default member)
  };
  // Flags.
  static constexpr uint8_t kReports = 1;        // Fail: reports `error` (else the last argument did)
  static constexpr uint8_t kWithText = 2;       // Fail: the error names `value`'s text, not a column
  static constexpr uint8_t kAlwaysFails = 4;    // no run of this node completes
  static constexpr uint8_t kDecidedFails = 8;   // And/Or: an early decision reports ErrorInExpression at `column`
  static constexpr uint8_t kBracket = 16;       // Element, RefArgument: a subscript list follows the name
  static constexpr uint8_t kSubscriptError = 32;  // Element, RefArgument: the last subscript is not closed
  static constexpr uint8_t kNextBad = 64;       // RefArgument: neither `,` nor `)` after the plain name
  static constexpr uint8_t kElementNextBad = 128;  // RefArgument: neither `,` nor `)` after the subscripts
  static constexpr uint16_t kMaybeConstant = 256;  // RefArgument: the variable may be a constant
  static constexpr uint16_t kMemberCall = 512;     // Member: an argument list in brackets follows the name
  static constexpr uint8_t kHasRef = kBracket;  // UserCall: some parameter is ByRef
  static constexpr uint8_t kHasLendable = kBracket;  // Builtin: some argument is Lendable
  static constexpr uint8_t kTakesDefaults = kSubscriptError;  // UserCall: some parameter takes its default

  Kind kind = Kind::Number;
  uint8_t op = 0;
  uint16_t flags = 0;
  ScriptError error = ScriptError::ErrorInExpression;
  int32_t column = 0;         // the name's or operand's column; Fail: the error's column
  int32_t bracketColumn = 0;  // Element, RefArgument: the first `[`
  int32_t errorColumn = 0;    // Element, RefArgument: where an unclosed subscript is reported
  int32_t nextColumn = 0;     // RefArgument: the token after the name / after the subscripts
  int32_t elementNextColumn = 0;
  int32_t nameId = -1;
  int32_t left = -1;   // child node, or the first subscript/argument
  int32_t right = -1;  // child node, or the number of subscripts/arguments
  const BuiltinEntry* builtin = nullptr;
  const MacroEntry* macro = nullptr;
  Variant value;

  bool has(uint16_t flag) const { return (flags & flag) != 0; }
};

// One subscript of an Element: the root of its expression and the column of
// its first token (where a negative subscript is reported).
struct CompiledSubscript {
  int32_t root = 0;
  int32_t column = 0;
};

// The node pool of one line: every expression of the line (and, for If and
// Select, of its branch lines) is a root in it.
struct CompiledExpression {
  std::vector<ExpressionNode> nodes;
  std::vector<CompiledSubscript> subscripts;
  std::vector<int32_t> arguments;  // roots of call arguments and of a Fail's operands

  const ExpressionNode& node(int32_t index) const { return nodes[static_cast<size_t>(index)]; }
  bool alwaysFails(int32_t index) const { return node(index).has(ExpressionNode::kAlwaysFails); }
};

// What compiling needs of the engine: the name table variables are interned
// in and the user functions (complete before any line runs).
struct CompileContext {
  NameTable& names;
  const UserFunctionTable& functions;
  const AddedWords& words;
  const std::vector<bool>& maybeConstant;  // by name id: some Const line declares it
  TextLiterals& literals;
};

// Compiles expressions of one line into `out`.
class ExpressionCompiler {
 public:
  ExpressionCompiler(CompiledExpression& out, CompileContext context) : out_(out), context_(context) {}

  // The expression at `pos` of `t`; `pos` ends on the token that ended it.
  int32_t expression(const TokenView& t, int& pos);
  // One operand at `pos` (a call statement's call); `pos` ends past it.
  int32_t operand(const TokenView& t, int& pos);
  // `[..][..]` from `pos` (on the first `[`) as the readers of subscripts
  // take them: each subscript an expression closed by `]`. `unclosedColumn`
  // is set (>= 0) when the last one is not closed; the list stops there, and
  // after one that can only fail.
  void subscripts(const TokenView& t, int& pos, std::vector<CompiledSubscript>& out, int32_t& unclosedColumn);
  // A node that runs `operands` (dropping their values), then reports
  // `error` at `column` (-1: no caret).
  int32_t fail(std::span<const int32_t> operands, ScriptError error, int32_t column);
  // A node that runs `operands` and completes only if they all do: the
  // last of them reports.
  int32_t failThrough(std::span<const int32_t> operands);

  int32_t add(ExpressionNode node);
  bool alwaysFails(int32_t root) const { return out_.alwaysFails(root); }

 private:
  int32_t element(const TokenView& t, int& pos, ExpressionNode n);
  // The operand at `pos` before any member access.
  int32_t plainOperand(const TokenView& t, int& pos);
  // `.name`, `.name(..)` and `(..)` (a default member) after the operand
  // `object`, each on the one before.
  int32_t members(const TokenView& t, int& pos, int32_t object);
  int32_t member(const TokenView& t, int& pos, int32_t object);
  int32_t builtinCall(const TokenView& t, int& pos);
  int32_t userCall(const TokenView& t, int& pos);
  int32_t refArgument(const TokenView& t, int& pos);
  int32_t callNode(ExpressionNode n, std::span<const int32_t> arguments);
  // The `)` closing the call whose name is at `pos`, seen through `t`: -1
  // when the view ends first.
  static int callClose(const TokenView& t, int pos);

  CompiledExpression& out_;
  CompileContext context_;
};

}  // namespace wexlar
