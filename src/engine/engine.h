#pragma once
// The Engine: the one interpreter object. It owns the run-time options, the
// wait state, the user-function table, the built-in table, the block stack and
// the variables, and it runs the script: its run loop pumps the thread's
// messages, services hotkeys, Adlib and GUI events, polls whatever the script
// waits for, and otherwise executes the next line. The loop is re-entered for
// every user-function call and every waiting built-in.
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/variable_scope.h"
#include "core/variant.h"
#include "core/variant_list.h"
#include "engine/application_state.h"
#include "engine/builtin_table.h"
#include "engine/options.h"
#include "engine/user_functions.h"
#include "script/error_reporter.h"
#include "script/script_lines.h"
#include "script/token.h"
#include "script/token_cache.h"

namespace wexlar {

class Engine;

// Run states.
enum EngineState : int32_t {
  kStateRunning = 0,
  kStateStopping = 1,
  kStateSleeping = 2,
  kStateWinWait = 3,
  kStateWinWaitClose = 4,
  kStateWinWaitActive = 5,
  kStateWinWaitNotActive = 6,
  kStateRunWait = 7,
  kStateProcessWait = 8,
  kStateProcessWaitClose = 9,
  kStateCount = 10,
};

// Block stack frame kinds.
enum class BlockKind : int32_t { If = 0, While = 1, Do = 2, For = 3, Select = 4, Call = 5 };

struct BlockFrame {
  BlockKind kind = BlockKind::If;
  int32_t startLine = 0;
  int32_t endLine = 0;
  Variant endValue;  // For: the bound after To
  Variant step;      // For: the step (Int32 1 when absent)
};

// A view of a line's tokens, or of a bracketed part of them read as if it
// ended there: tokens at or after `end` read as EndOfLine. Calls evaluate
// their arguments in place through such a view instead of copying them.
struct TokenView {
  const TokenList& list;
  int end = INT32_MAX;
  const Token& operator[](int i) const { return i < end ? list.at(i) : endToken(); }
  static const Token& endToken();
};

// Services the run loop reaches through hooks, installed by the parts that
// own them (window search, processes, hotkeys, Adlib, GUI, the shell). An
// unset hook means the service is absent.
struct EngineHooks {
  // Poll of a wait state (3..9) once per idle turn; the hook itself sleeps,
  // tests its condition, and on completion sets returnValue, state running
  // and returnFlag. Returns nothing: a wait state is always busy.
  using WaitPoller = void (*)(Engine& engine);
  WaitPoller waitPollers[kStateCount] = {};
  // Run-loop services; each returns true when it kept the turn busy.
  bool (*pollHotkeys)(Engine& engine) = nullptr;
  bool (*pollAdlib)(Engine& engine) = nullptr;
  bool (*pollGuiEvents)(Engine& engine) = nullptr;
  // Offers a message to the script's GUI windows; true when one took it.
  bool (*isDialogMessage)(Engine& engine, void* msg) = nullptr;
  // Exit sequence: destroy the script's windows, then the main window (after
  // which the queue is drained until WM_QUIT).
  void (*destroyGuiWindows)(Engine& engine) = nullptr;
  void (*destroyMainWindow)(Engine& engine) = nullptr;
  // Saved and restored around every function body run between the polls of
  // a pending wait (window search arguments, last-found window).
  std::function<std::shared_ptr<void>()> saveSearchState;
  std::function<void(const std::shared_ptr<void>&)> restoreSearchState;
};

class Engine : public ErrorReporter {
 public:
  static constexpr int kMaxDepth = 384;

  Engine(ScriptLines& lines, ApplicationState& app);
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- lifecycle ---
  // The three pre-passes and the script path fields. 1: an error was reported
  // and nothing may run.
  int initialise(std::string_view executablePath);
  // The run loop from `startLine`; re-entrant. 1 only when the recursion limit
  // stopped it.
  int run(int startLine);

  // --- errors ---
  int reportError(int number, int column) override;
  int reportErrorWithText(int number, std::string_view text);
  // The system's message for `code` (-1: the thread's last error).
  static std::string systemErrorText(long code);

  // --- time ---
  static uint32_t tickNow();
  static uint32_t elapsedMs(uint32_t start);
  static void preciseSleep(int32_t ms);

  // --- running script code ---
  // Runs lines from `firstLine` in a nested run loop until the body returns.
  // Saves and restores the current line, block stack height, wait machinery
  // and returnValue (and @error with restoreError); with newScope a local
  // scope is pushed and popped. `result` receives the body's return value,
  // which starts as `initialReturn`. Returns run()'s status.
  int runBody(int firstLine, bool newScope, bool restoreError, Variant* result = nullptr,
              int32_t initialReturn = 0);
  // Runs the user function `name` with no arguments in a fresh scope (start
  // and exit functions, Call). False when no such function exists.
  bool callFunctionByName(std::string_view name, bool restoreError, Variant* result = nullptr,
                          int32_t initialReturn = 0);
  // Enters the wait state `waitState` and pumps until the poll completes it;
  // the result of the wait is returned (returnValue is put back afterwards).
  // `defaultResult` is what the wait yields unless its poller sets another.
  int waitFor(int32_t waitState, Variant& result, int32_t defaultResult = 1);

  // --- evaluation (used by statements, calls and built-ins) ---
  int evaluate(const TokenView& t, int& pos, Variant& out);
  int evaluateCondition(const TokenView& t, int& pos, bool& truth);
  int callBuiltin(const TokenView& t, int& pos, Variant& result);
  int callUserFunction(const TokenView& t, int& pos, Variant& result);
  int readVariable(const TokenView& t, int& pos, Variant& result);
  // Resolves `$a[..][..]` with pos on the first `[`; `target` becomes the element.
  int parseSubscripts(const TokenView& t, int& pos, Variant*& target, int variableColumn);

  // Tokens of line `lineIndex` (kept for the whole run: lines never change),
  // or nullptr after reporting a lexer error.
  const TokenList* lineTokens(int lineIndex);

  // Writes to standard output (ConsoleWrite, the /ErrorStdOut report).
  void writeOutput(std::string_view text);

  // --- state other parts read and write ---
  ScriptLines& lines;
  ApplicationState& app;
  Options options;
  EngineHooks hooks;
  VariableScopes variables;
  UserFunctionTable userFunctions;
  TokenCache tokenCache;

  int32_t state = kStateRunning;
  int32_t depth = 0;
  int32_t currentLine = 0;
  bool returnFlag = false;
  bool quitReceived = false;
  Variant returnValue;
  int32_t errorCode = 0;  // @error
  std::vector<BlockFrame> blocks;

  std::string scriptFullPath, scriptName, scriptDir;

  // Sleep and window waits: time-out (0 none) and start tick.
  uint32_t waitTimeout = 0;
  uint32_t waitStart = 0;

  int32_t hotkeyReadPos = 0;
  bool adlibRunning = false;
  bool guiEventRunning = false;
  bool inetGetActive = false;
  void* mainWindow = nullptr;  // owner of error boxes (HWND), set by the shell

  // Where standard output goes; unset: the process's standard output.
  std::function<void(std::string_view)> outputSink;

  // Lines executed so far (the timing harness reads it).
  uint64_t linesExecuted = 0;

 private:
  // Partner lines of an opening statement, found by one forward scan.
  struct BlockLinks {
    int matchLine = 0;          // EndIf / Wend / Until / Next / EndSelect
    std::vector<int> branches;  // If: Else/ElseIf lines and the EndIf; Select: Case lines
  };
  struct SubscriptList {
    std::array<int32_t, 64> values{};
    int count = 0;
    bool tooMany = false;
  };
  struct RefArgument {
    Variant* variable;
    SubscriptList subscripts;
    int column;
    bool element;
  };

  // Pre-passes.
  int blockCheck();
  int buildFunctionTable();
  int checkFunctionNames();

  // Statements.
  int executeStatement(const TokenView& t, int pos, int& next);
  int keywordStatement(const TokenView& t, int pos, int& next);
  int ifStatement(const TokenView& t, int pos, int& next);
  int whileStatement(const TokenView& t, int pos, int& next);
  int forStatement(const TokenView& t, int pos, int& next);
  int nextStatement(const TokenView& t, int pos, int& next);
  int loopControlStatement(const TokenView& t, int pos, int& next);
  int selectStatement(const TokenView& t, int pos, int& next);
  int assignStatement(const TokenView& t, int pos);
  int declareStatement(const TokenView& t, int pos);
  bool appendInPlace(const TokenView& t, int pos, Variant* target);
  int requireEnd(const TokenView& t, int pos);
  const BlockLinks& blockLinks(int openLine);

  // Expressions and calls.
  int fetchOperand(const TokenView& t, int& pos, Variant& out);
  bool reduceTop(size_t valueBase);
  bool expandVariables(std::string_view text, std::string& out);
  int collectSubscripts(const TokenView& t, int& pos, SubscriptList& subscripts);
  static Variant* elementAt(Variant& variable, const SubscriptList& subscripts);
  static int matchingParen(const TokenView& t, int open);
  static bool callFollows(const TokenView& t, int from);

  // Run loop.
  bool poll();
  void pumpMessages();
  void runExitSequence();
  int reportErrorAt(int number, int column, const std::string* extraText);

  std::vector<std::shared_ptr<const TokenList>> lineTokenStore_;
  std::vector<std::unique_ptr<BlockLinks>> blockLinks_;
  // Evaluation stacks shared by nested evaluations, each above the height it found.
  std::vector<Variant> valueStack_;
  std::vector<uint8_t> operatorStack_;
  std::vector<Variant> argumentStack_;
  std::vector<RefArgument> refArguments_;
  std::vector<std::unique_ptr<VariantList>> argumentLists_;
  int builtinNesting_ = 0;
  uint32_t pumpCountdown_ = 0;
  uint32_t lastPumpTick_ = 0;

 public:
  // Errors reported so far and the last one's number.
  uint32_t errorCount = 0;
  int32_t lastError = 0;
};

}  // namespace wexlar
