#pragma once
// The one compiled form of a script line. The first time a line runs it is
// compiled from its tokens into one of these kinds, with its expressions as
// roots in the line's node pool; from then on the run loop reads no tokens.
//
// The compiler reads the line as the language's statement grammar does, in
// order. Where that reading meets a fault, the line keeps the error and the
// point it is reached at (after which evaluations and effects): the run does
// all that comes before, then reports it, so a faulty line fails as it always
// did, after the same side effects.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/compiled_expression.h"

namespace wexlar {

// An error the grammar finds at a fixed point of a statement.
struct StaticError {
  bool set = false;
  ScriptError error = ScriptError::ErrorInExpression;
  int32_t column = -1;
};

struct CompiledLine {
  enum class Kind : uint8_t {
    Empty,          // nothing to do
    Fail,           // `error` at once
    Evaluate,       // runs `value` (a call statement), then `error` if set
    Assign,         // `$name = value`, the common shape
    AssignElement,  // `$name[..]... = value`, the common shape
    Assignment,     // any other line starting with a variable
    BlockIf,        // `If condition Then` with only Else/EndIf partners
    If,             // any other If
    LineIf,         // `If condition Then statement`
    While,          // `While condition`
    Wend,           // back to the While line
    Do,             // opens a Do block
    Until,          // `Until condition`
    For,            // `For $v = a To b [Step c]`
    Next,           // steps the innermost For loop
    LoopControl,    // ExitLoop / ContinueLoop [level]
    Select,         // Select with its Case lines
    Declare,        // Dim / ReDim / Local / Global
    BranchEnd,      // Else/ElseIf/Case reached: on to the block's closing line
    BlockEnd,       // EndIf/EndSelect
    Jump,           // Func: past the function's EndFunc
    Return,         // `Return value`
    ReturnNothing,  // `Return` and EndFunc
    Exit,           // `Exit [code]`
    Switch,         // `Switch subject` with its Case lines
    ContinueCase,   // into the body of the next Case of the innermost Select/Switch
    ForIn,          // `For $v In array`
    AssignMember,   // `$o.name = value` (`target` the member node, `value` the value)
  };

  Kind kind = Kind::Empty;
  CompiledExpression code;  // the node pool of the line's expressions
  StaticError error;        // Fail, and the point each kind names below
  int32_t value = -1;       // root: the value, condition, returned value, code or level (-1: none)
  int32_t target = -1;      // AssignMember: the Member node assigned

  // Assign*, Assignment, For: the variable and its column.
  int32_t nameId = -1;
  int32_t column = 0;
  // Assign: `$name = $name & ...` whose appended operands (`appended`) are
  // literals or plain variables may append in place.
  std::vector<int32_t> appended;
  bool updateInPlace = false;  // Assign: `$name = $name <op> operand` that runs no code
  // Assignment: a subscript list follows the name (taken when the variable
  // holds an array); `equalsOk`/`equalsColumn` the token after the name or
  // list; `error` a fault after the value.
  bool bracket = false;
  int32_t bracketColumn = 0;
  bool equalsOk = false;
  int32_t equalsColumn = 0;
  int32_t unclosedColumn = -1;  // Assignment, AssignElement: an unclosed last subscript
  std::vector<CompiledSubscript> subscripts;  // Assign*, Assignment
  // Assign, Assignment: `+=` and its kin (the operator), and whether the
  // variable must exist already; Assign is then `$name = $name <op> (value)`.
  uint8_t compoundOp = 0;
  bool compound = false;
  // Assign*, Assignment, For, ForIn: the variable may be a constant (some
  // Const line declares its name), so the run checks before writing.
  bool guardConstant = false;

  // If and While: a condition comparing two numbers or plain variables keeps
  // its operands' nodes here, so testing it reads no tree.
  uint8_t compareOp = 0;
  int32_t compareLeft = -1;
  int32_t compareRight = -1;
  int32_t trueLine = 0;   // BlockIf: where a true condition goes
  int32_t falseLine = 0;  // BlockIf: where a false one goes; While: past the Wend
  int32_t endLine = 0;    // BlockIf/If/Select: the closing line; While: the Wend; Do, For: the Until/Next; Jump: the target
  bool thenOk = true;     // If: Then follows the condition (else `error`)
  std::unique_ptr<CompiledLine> then;  // LineIf: the statement after Then

  // If (block): its partner lines, in order; Select: its Case lines.
  struct Branch {
    enum class Kind : uint8_t { Else, ElseIf, End, Case, CaseElse, Fail } kind = Kind::End;
    int32_t line = 0;
    int32_t condition = -1;
    StaticError error;  // Fail; ElseIf: no Then; Case: text after the condition
    // Switch's Case: its values, each one value (`high` -1) or a range.
    struct Value {
      int32_t low = -1;
      int32_t high = -1;
    };
    std::vector<Value> values;
  };
  std::vector<Branch> branches;
  bool selectFails = false;  // Select, Switch: no Case or no closing line

  // For: the bound and step (-1: Step 1); `error` is reached after stage
  // `errorStage` (1: the variable is found, 2: the start is assigned, 3: the
  // bound and step are worked out).
  int32_t bound = -1;
  int32_t step = -1;
  uint8_t errorStage = 0;
  bool exitLoop = false;  // LoopControl

  // Declare: its items, in order.
  struct DeclareItem {
    enum class Kind : uint8_t { Plain, Sized, Valued, Fail } kind = Kind::Plain;
    int32_t nameId = -1;
    int32_t column = 0;
    struct Size {
      int32_t root = 0;
      int32_t column = 0;
      bool closed = true;   // `]` follows
      bool tooMany = false;  // one past the most dimensions
    };
    std::vector<Size> sizes;
    int32_t value = -1;
    StaticError error;  // Fail: at once; others: after the item (no `,` nor line end)
    // Sized: `= [..]` initial values, each with its subscripts; `[]` as the
    // one size takes the number of values.
    struct Initial {
      std::vector<int32_t> at;
      int32_t root = 0;
    };
    std::vector<Initial> initial;
    bool sizeFromValues = false;
    int32_t valueCount = 0;  // the outermost list's values
  };
  uint8_t declareMode = 0;  // ScopeMode
  bool redim = false;
  bool constant = false;  // Const: each item must have a value and becomes a constant
  std::vector<DeclareItem> items;
};

}  // namespace wexlar
