#pragma once
// The Engine: the one interpreter object. It owns the run-time options, the
// wait state, the user-function table, the built-in table, the block stack and
// the variables, and it runs the script: its run loop pumps the thread's
// messages, services hotkeys, Adlib and GUI events, polls whatever the script
// waits for, and otherwise executes the next line. The loop is re-entered for
// every user-function call and every waiting built-in.
#include <array>
#include <span>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/object_value.h"
#include "core/variable_scope.h"
#include "core/variant.h"
#include "core/variant_list.h"
#include "engine/added_words.h"
#include "engine/application_state.h"
#include "engine/async_functions.h"
#include "engine/builtin_table.h"
#include "engine/compiled_expression.h"
#include "engine/compiled_line.h"
#include "engine/engine_host.h"
#include "engine/expression_operators.h"
#include "engine/family_state.h"
#include "engine/object_events.h"
#include "engine/hotkey_bindings.h"
#include "engine/options.h"
#include "engine/token_view.h"
#include "engine/user_functions.h"
#include "engine/wait_condition.h"
#include "engine/window_search_state.h"
#include "script/error_reporter.h"
#include "script/line_tokens.h"
#include "script/script_lines.h"
#include "script/token.h"

namespace wexlar {

class Engine;

// Block stack frame kinds.
enum class BlockKind : int32_t { If = 0, While = 1, Do = 2, For = 3, Select = 4 };

struct BlockFrame {
  BlockKind kind = BlockKind::If;
  int32_t startLine = 0;
  int32_t endLine = 0;
  int32_t nameId = -1;  // For: the counter variable
  Variant endValue;  // For: the bound after To; For...In: the array walked, unless `iteratedId` names it
  Variant step;      // For: the step (Int32 1 when absent)
  int32_t index = -1;       // For...In: the element the variable holds (-1: a counting For)
  int32_t iteratedId = -1;  // For...In over a variable: its name, looked up at each step
};

class Engine : public ErrorReporter {
 public:
  static constexpr int kMaxDepth = 384;

  // `host` (kept, not owned) provides output, the main window and the
  // script windows' services; without one the engine's defaults serve.
  Engine(ScriptLines& lines, ApplicationState& app, EngineHost* host = nullptr);
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- lifecycle ---
  // The three pre-passes and the script path fields, from `scriptPath` (the
  // running executable, or the script file run directly). 1: an error was
  // reported and nothing may run.
  int initialise(std::string_view scriptPath);
  // The run loop from `startLine`; re-entrant. 1 when a script error stopped
  // it (the recursion limit included), 0 otherwise.
  int run(int startLine);

  // --- errors ---
  int reportError(ScriptError number, int column) override;
  int reportErrorWithText(ScriptError number, std::string_view text);
  // The error at `column`, its message followed by `detail` in brackets.
  int reportErrorWithDetail(ScriptError number, int column, std::string_view detail);
  // The system's message for `code` (-1: the thread's last error).
  static std::string systemErrorText(long code);

  // --- time ---
  static uint32_t tickNow();
  static uint32_t elapsedMs(uint32_t start);
  static void preciseSleep(int32_t ms);

  // --- running script code ---
  // Runs lines from `firstLine` in a nested run loop until the body returns.
  // Saves and restores the current line, block stack height, window-search
  // state (when the body touches it) and the return slot (and @error with restoreError);
  // with newScope a local scope is pushed and popped. `result` receives the
  // body's return value, which starts as `initialReturn`. Returns 1 when the
  // body stopped on a script error.
  int runBody(int firstLine, bool newScope, bool restoreError, Variant* result = nullptr,
              int32_t initialReturn = 0);
  // runBody for a user-function call made by a running line: its
  // parameters are bound in the local scope just pushed, which is popped
  // afterwards; @error is kept, the result goes into `result`.
  int runCalledBody(const UserFunction& function, Variant& result, int32_t passed);
  // Runs the user function `name` with no arguments in a fresh scope (start
  // and exit functions, Call). `found` tells whether it exists; returns
  // runBody's status.
  int callFunctionByName(std::string_view name, bool restoreError, bool& found,
                         Variant* result = nullptr, int32_t initialReturn = 0);
  // Pumps and polls until `condition` ends the wait; the wait's result, which
  // starts as Int32 `defaultResult`, goes to `result`. Returns run()'s status.
  int waitFor(const WaitCondition& condition, Variant& result, int32_t defaultResult = 1);

  // Tokens of line `lineIndex` (kept for the whole run: lines never change),
  // or nullptr after reporting a lexer error.
  const TokenList* lineTokens(int lineIndex) { return tokens_.get(lineIndex, *this); }

  // Writes to standard output (ConsoleWrite, the /ErrorStdOut report).
  void writeOutput(std::string_view text) { host_->writeOutput(text); }
  // Writes to standard error (ConsoleWriteError).
  void writeError(std::string_view text) { host_->writeError(text); }
  EngineHost& host() { return *host_; }
  // For a shell built around an existing engine; nullptr goes back to the
  // engine's own defaults.
  void setHost(EngineHost* host) { host_ = host ? host : &defaultHost_; }

  // --- state other parts read and write ---
  ScriptLines& lines;
  ApplicationState& app;
  Options options;
  VariableScopes variables;
  UserFunctionTable userFunctions;
  // Written only through touchSearch(), so that a running function body
  // saves the caller's state before its first change.
  WindowSearchState search;
  WindowSearchState& touchSearch() {
    if (searchDepth_ > 0) {
      SearchSave& save = searchSaves_[searchDepth_ - 1];
      if (!save.saved) {
        save.state = search;
        save.saved = true;
      }
    }
    return search;
  }
  // The script's open files, its download and the like, each kept by its
  // family of built-ins.
  FamilyStates families;

  // Made by the hotkey built-ins at the script's first HotKeySet.
  std::unique_ptr<HotkeyBindings> hotkeys;
  AdlibState adlib;
  // Events of objects, waiting for their functions to run.
  ObjectEventQueue objectEvents;

  // What the interpreter's own state shows to the rest of the program.
  int32_t currentLine() const { return currentLine_; }
  int32_t errorCode() const { return errorCode_; }  // @error
  int32_t extendedCode() const { return extendedCode_; }  // @extended
  const std::string& scriptFullPath() const { return scriptFullPath_; }
  const std::string& scriptName() const { return scriptName_; }
  const std::string& scriptDir() const { return scriptDir_; }
  // Lines executed so far (the timing harness reads it).
  uint64_t linesExecuted() const { return linesExecuted_; }
  // The lines a run may execute: once past them the script stops as by
  // Exit, its exit function too (the fuzzer ends endless loops so). Looked
  // at only when the run loop reads the clock, every few dozen lines.
  uint64_t lineLimit = UINT64_MAX;
  // Errors reported so far and the last one's number.
  uint32_t errorCount() const { return errorCount_; }
  int32_t lastError() const { return lastError_; }
  // The number of arguments the running user function's caller passed.
  int32_t numParams() const { return numParams_; }

 private:
  friend class BuiltinCall;  // waits, @error, @extended and the running line for built-ins
  friend bool pollHotkeys(Engine& engine);
  friend bool pollAdlib(Engine& engine);
  friend struct EngineProbe;  // tests/support/engine_probe.h

  // Runs `name` as a poll's own call (a hotkey's, Adlib's): a fresh scope,
  // @error and the run state put back afterwards; true when the function
  // stopped the script.
  bool runBetweenStatements(const std::string& name);

  // The interpreter's own state: written by the run loop, the statements
  // and calls, and (through BuiltinCall) by built-ins' waits and @error.
  int32_t state_ = kStateRunning;
  int32_t depth_ = 0;
  int32_t currentLine_ = 0;
  bool returnFlag_ = false;
  bool quitReceived_ = false;
  int32_t errorCode_ = 0;  // @error
  int32_t extendedCode_ = 0;  // @extended: what a built-in tells beside its result
  std::vector<BlockFrame> blocks_;
  // True while the running body has a block open (frames below the body's
  // floor belong to its callers).
  bool inBlock() const { return blocks_.size() > blockFloor_; }
  std::string scriptFullPath_, scriptName_, scriptDir_;
  int32_t hotkeyReadPos_ = 0;
  bool adlibRunning_ = false;
  bool guiEventRunning_ = false;
  bool objectEventRunning_ = false;
  uint64_t linesExecuted_ = 0;
  uint32_t errorCount_ = 0;
  int32_t lastError_ = 0;
  int32_t numParams_ = 0;
  // The added statement words, and the names some Const line declares:
  // only lines writing one of those check for a constant.
  AddedWords words_;
  std::vector<bool> maybeConstant_;
  TextLiterals textLiterals_;
  bool maybeConstant(int32_t id) const {
    return static_cast<size_t>(id) < maybeConstant_.size() && maybeConstant_[static_cast<size_t>(id)];
  }
  // Notes the functions named like added words, and the Const names; 1
  // when a line cannot be read (reported).
  int scanAddedWords();


  // Partner lines of an opening statement, found by one forward scan.
  struct BlockLinks {
    int matchLine = 0;          // EndIf / Wend / Until / Next / EndSelect
    std::vector<int> branches;  // If: Else/ElseIf lines and the EndIf; Select: Case lines
  };
  struct SubscriptList {
    // Only the first `count` values are ever read, so they are left
    // unset (even when the list is value-initialised: the constructor is
    // the user's): clearing all 64 on every assignment cost more than the
    // rest of it.
    SubscriptList() {}  // NOLINT: not `= default`, see above
    std::array<int32_t, 64> values;
    int count = 0;
    bool tooMany = false;
  };
  struct ReferenceArgument {
    Variant* variable = nullptr;
    SubscriptList subscripts;
    int column = 0;
    bool element = false;
  };

  // Pre-passes.
  int blockCheck();
  int buildFunctionTable();
  int checkFunctionNames();

  // Compiling lines (engine/line_compile.cpp): each line once, when first
  // reached; nullptr where lineTokens gives nullptr.
  const CompiledLine* compiledLine(int lineIndex) {
    const auto slot = static_cast<size_t>(lineIndex);
    if (lineIndex > 0 && slot < compiledLines_.size() && compiledLines_[slot]) return compiledLines_[slot].get();
    return compileLine(lineIndex);
  }
  const CompiledLine* compileLine(int lineIndex);
  void compileStatement(CompiledLine& line, const TokenView& t, int pos, int lineIndex);
  void compileAssignment(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos);
  // A line starting with a member access (`$o.name = value`, `$o.method(..)`);
  // false, with nothing compiled, for any other line (engine/member_access.cpp).
  bool compileMemberStatement(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos);
  void compileKeyword(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos, int lineIndex);
  void compileIf(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos, int lineIndex);
  void compileFor(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos, int lineIndex);
  void compileSelect(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos, int lineIndex);
  void compileDeclare(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos);
  void compileSwitch(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos, int lineIndex);
  // The Case lines of the Select or Switch `line` (its kind already set).
  void compileCases(CompiledLine& line, ExpressionCompiler& compiler, int lineIndex);
  bool compileInitialValues(CompiledLine::DeclareItem& item, ExpressionCompiler& compiler, const TokenView& t,
                            int& pos, int depth, std::vector<int32_t>& at);
  const BlockLinks& blockLinks(int openLine);

  // Running compiled lines: the common kinds (engine/line_execution.cpp,
  // inlined through line_dispatch.h) and the rest (statements.cpp,
  // variables.cpp).
  int executeLine(const CompiledLine& line, int& next);
  int executeStatement(const CompiledLine& line, int& next);
  int assignLine(const CompiledLine& line);
  int assignElement(const CompiledLine& line);
  int assignment(const CompiledLine& line);
  bool appendInPlace(const CompiledLine& line, Variant* target);
  int declare(const CompiledLine& line);
  // A Dim's `= [..]` values into the array just made.
  int initialValues(const CompiledLine& line, const CompiledLine::DeclareItem& item, Variant& variable);
  int blockCondition(const CompiledLine& line, int& next);
  int lineIf(const CompiledLine& line, int& next);
  int ifStatement(const CompiledLine& line, int& next);
  int forStatement(const CompiledLine& line, int& next);
  // Steps the innermost For loop at its Next line.
  int stepFor(int& next);
  int loopControl(const CompiledLine& line, int& next);
  int selectStatement(const CompiledLine& line, int& next);
  int continueCase(int& next);
  int forInStatement(const CompiledLine& line, int& next);
  // Members of objects (engine/member_access.cpp).
  int evaluateMember(const CompiledExpression& e, const ExpressionNode& n, Variant& out,
                     const Variant* assigned = nullptr);
  int assignMember(const CompiledLine& line);
  // A failed member: a script error naming it, or, while COMErrorsFatal is
  // off, @error and "".
  int memberFailed(const ExpressionNode& n, const MemberFailure& failure, Variant& out);
  // For...In over an object's items: the enumerator is kept by the loop.
  int forInObject(const CompiledLine& line, ObjectValue& object, Variant& variable, int& next);
  int stepEnumerator(BlockFrame& frame, Variant& variable, int& next);
  int stepForIn(BlockFrame& frame, Variant& variable, int& next);
  // The frame of a For...In loop that has a first item.
  BlockFrame& pushForInFrame(const CompiledLine& line);
  // Whether the case's values take `subject`; 1 when one of them failed.
  int caseMatches(const CompiledExpression& e, const CompiledLine::Branch& branch, const Variant& subject,
                  bool& matched);
  int constantError(int32_t column) { return reportError(ScriptError::AssignToConstant, column); }
  int returnWith(const CompiledExpression& e, int32_t root);
  // Reports `error` when it is set; 0 when it is not.
  int reportStatic(const StaticError& error) { return error.set ? reportError(error.error, error.column) : 0; }
  int conditionTruth(const CompiledLine& line, bool& truth);
  // The value of a number, plain variable, or element subscripted by those,
  // where it lies; nullptr for any other node, or one that cannot be found
  // (the general evaluation then reports why).
  const Variant* leafValue(const CompiledExpression& e, int32_t index) {
    const ExpressionNode& n = e.node(index);
    switch (n.kind) {
      case ExpressionNode::Kind::Element: return elementInPlace(e, n);
      default: return nodeValue(n);
    }
  }
  // The value of a number or plain variable node, where it lies; nullptr for
  // any other node or a missing variable.
  const Variant* nodeValue(const ExpressionNode& n) {
    switch (n.kind) {
      case ExpressionNode::Kind::Number: return &n.value;
      case ExpressionNode::Kind::Variable: return variables.lookup(n.nameId, ScopeMode::Nearest);
      default: return nullptr;
    }
  }
  // The value a comparison reads where it lies: a number, a plain variable,
  // or a string literal when the options do not expand literals.
  const Variant* comparedValue(const ExpressionNode& n) {
    if (n.kind != ExpressionNode::Kind::Text) return nodeValue(n);
    return options.expandEnvStrings || options.expandVarStrings ? nullptr : &n.value;
  }
  // An element whose subscripts are numbers or plain variables, as it lies.
  const Variant* elementInPlace(const CompiledExpression& e, const ExpressionNode& n);
  // A comparison's operand where it lies: a leaf, or a string literal the
  // options do not expand; nullptr otherwise.
  const Variant* comparedLeaf(const CompiledExpression& e, int32_t index) {
    const ExpressionNode& n = e.node(index);
    return n.kind == ExpressionNode::Kind::Text ? comparedValue(n) : leafValue(e, index);
  }

  // Expressions (engine/compiled_evaluation.cpp). Works out node `index` of
  // `e` into `out` (inline: every expression starts here, and the common
  // nodes need no call of their own).
  int evaluateNode(const CompiledExpression& e, int32_t index, Variant& out) {
    const ExpressionNode& n = e.node(index);
    switch (n.kind) {
      case ExpressionNode::Kind::Number:
        out.copyFrom(n.value);
        return 0;
      case ExpressionNode::Kind::Variable:
        if (const Variant* variable = variables.lookup(n.nameId, ScopeMode::Nearest)) {
          out.copyFrom(*variable);
          return 0;
        }
        return reportError(ScriptError::UndeclaredVariable, n.column);
      case ExpressionNode::Kind::Text:
        if (options.expandEnvStrings || options.expandVarStrings) return evaluateOther(e, n, out);
        out.copyFrom(n.value);
        return 0;
      case ExpressionNode::Kind::Binary:
        return evaluateBinary(e, n, out);
      case ExpressionNode::Kind::Element:
        return evaluateElement(e, n, out);
      case ExpressionNode::Kind::Builtin:
        return callCompiledBuiltin(e, n, out);
      case ExpressionNode::Kind::UserCall:
        return callCompiledUser(e, n, out);
      default:
        return evaluateOther(e, n, out);
    }
  }
  // The truth of node `index` (what isTrue() of its value gives), worked
  // out without making the value where that can be done: comparisons,
  // AND, OR.
  int truthOf(const CompiledExpression& e, int32_t index, bool& truth) {
    const ExpressionNode& n = e.node(index);
    if (n.kind == ExpressionNode::Kind::Binary && n.op <= expression::kEqual) {
      if (leafComparison(e, n, truth)) return 0;
      return comparisonTruthOf(e, n, truth);
    }
    if (n.kind == ExpressionNode::Kind::And || n.kind == ExpressionNode::Kind::Or) return andOrTruth(e, n, truth);
    return otherTruth(e, index, truth);
  }
  // A comparison of two operands that lie ready, worked out in place; false
  // when either does not (or is missing: the general way reports it).
  bool leafComparison(const CompiledExpression& e, const ExpressionNode& n, bool& truth) {
    const Variant* right = comparedLeaf(e, n.right);
    const Variant* left = right ? comparedLeaf(e, n.left) : nullptr;
    if (!left) return false;
    truth = expression::comparisonTruth(n.op, *left, *right);
    return true;
  }
  int comparisonTruthOf(const CompiledExpression& e, const ExpressionNode& n, bool& truth);
  int otherTruth(const CompiledExpression& e, int32_t index, bool& truth);
  int andOrTruth(const CompiledExpression& e, const ExpressionNode& n, bool& truth);
  int evaluateBinary(const CompiledExpression& e, const ExpressionNode& n, Variant& out);
  int evaluateOther(const CompiledExpression& e, const ExpressionNode& n, Variant& out);
  int evaluateElement(const CompiledExpression& e, const ExpressionNode& n, Variant& out);
  int evaluateFail(const CompiledExpression& e, const ExpressionNode& n);
  // Subscripts run in order, each checked not to be negative.
  int evaluateSubscripts(const CompiledExpression& e, std::span<const CompiledSubscript> list, SubscriptList& out);
  // A ByRef argument: its variable and, for an element, its subscripts.
  int resolveReference(const CompiledExpression& e, const ExpressionNode& n, ReferenceArgument& ref);
  int callCompiledBuiltin(const CompiledExpression& e, const ExpressionNode& n, Variant& out);
  int callShortcut(const CompiledExpression& e, const ExpressionNode& n, Variant& out);
  int callCompiledUser(const CompiledExpression& e, const ExpressionNode& n, Variant& out);
  int callWithReferences(const CompiledExpression& e, const ExpressionNode& n, const UserFunction& function,
                         Variant& out);
  // The argument list of one nesting level of built-in calls (kept and
  // reused): holding it clears it and enters the level, left when the hold
  // goes.
  struct ArgumentListHold {
    explicit ArgumentListHold(Engine& engine);
    ~ArgumentListHold() { --owner.builtinNesting_; }
    ArgumentListHold(const ArgumentListHold&) = delete;
    ArgumentListHold& operator=(const ArgumentListHold&) = delete;
    Engine& owner;
    VariantList& list;
  };
  VariantList& argumentListAt(int level);
  // The handler of `entry` on `args`, with the result preset to 1 and @error to 0.
  int invokeHandler(const BuiltinEntry& entry, VariantList& args, Variant& result);
  static Variant* elementAt(Variant& variable, const SubscriptList& subscripts);
  // String literals expanded by the options (engine/string_expansion.cpp).
  bool expandVariables(std::string_view text, std::string& out);
  void expandLiteral(std::string_view literal, Variant& out);

  // Run loop.
  // A wait in progress: its condition and start tick.
  struct PendingWait {
    const WaitCondition* condition = nullptr;
    uint32_t start = 0;
  };

  // Whether any of poll()'s services has something to look at: the common
  // case, nothing, costs the run loop a few flag tests per line.
  bool pollNeeded() const {
    return app.hotkeyWritePos != hotkeyReadPos_ || app.paused || adlib.enabled ||
           options.guiOnEventMode || state_ != kStateRunning || objectEvents.waiting();
  }
  bool poll();
  int runLines(int startLine);
  int executeLineGuarded(const CompiledLine& line, int& next);
  // What a running body saves of its caller, and puts back when it ends.
  struct BodySave {
    int32_t line = 0;
    size_t blocks = 0;
    size_t blockFloor = 0;
    size_t searchSlot = 0;
    Variant* returnSlot = nullptr;
  };
  // The body's Return writes into `result`, which starts as Int32 `initialReturn`.
  void enterBody(BodySave& save, Variant& result, int32_t initialReturn);
  void leaveBody(const BodySave& save);
  void pollGuiEvents();  // engine/gui_event_poll.cpp
  void pollObjectEvents();  // engine/object_event_poll.cpp
  bool pollWait();
  void pumpMessages();
  void runExitSequence();
  int reportErrorAt(ScriptError number, int column, const std::string* extraText, std::string_view detail = {});

  EngineHost defaultHost_;
  EngineHost* host_;
  LineTokens tokens_;
  PendingWait wait_;
  std::vector<std::unique_ptr<BlockLinks>> blockLinks_;
  std::vector<std::unique_ptr<CompiledLine>> compiledLines_;
  // One per running body (runBody): the caller's window-search state, once
  // the body has touched it.
  struct SearchSave {
    bool saved = false;
    WindowSearchState state;
  };
  std::vector<SearchSave> searchSaves_;
  // Where a Return puts its value: the running body's result, or, outside
  // any body, a value nobody reads.
  Variant outerReturn_;
  Variant* returnSlot_ = &outerReturn_;
  // The height of the block stack when the running body started.
  size_t blockFloor_ = 0;
  size_t searchDepth_ = 0;
  // Arguments of user calls being made, shared by nested calls (each above
  // the height it found).
  std::vector<Variant> argumentStack_;
  std::vector<ReferenceArgument> referenceArguments_;
  std::vector<std::unique_ptr<VariantList>> argumentLists_;
  int builtinNesting_ = 0;
  int32_t builtinColumn_ = -1;  // the running built-in call's name, where its script errors point
  uint32_t pumpCountdown_ = 0;
  uint32_t lastPumpTick_ = 0;

};

}  // namespace wexlar
