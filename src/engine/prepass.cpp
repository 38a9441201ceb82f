// The three passes made over the whole script before it runs: the block
// check, the user-function table, and the check that every called function
// exists. Each tokenizes every line and stops at the first error.
#include <array>
#include <vector>

#include "engine/engine.h"
#include "engine/expression_operators.h"
#include "engine/macros.h"
#include "platform/ascii.h"

namespace wexlar {

namespace {

// kBlockTypes sizes the per-kind arrays, so the order of the enumerators must match the rows of
// kMismatchError.
enum BlockType { kIf, kWhile, kDo, kFor, kSelect, kSwitch, kBlockTypes };

// Errors for a closing keyword that does not close its kind's block.
constexpr ScriptError kMismatchError[kBlockTypes] = {
    ScriptError::EndIfWithoutIf,  ScriptError::WendWithoutWhile,       ScriptError::UntilWithoutDo,
    ScriptError::NextWithoutFor,  ScriptError::EndSelectWithoutSelect, ScriptError::EndSwitchWithoutSwitch};

// After a one-line If's Then, only these keywords may follow; any other keyword there is
// KeywordAfterThen.
bool allowedAfterThen(Keyword word) {
  switch (word) {
    case Keyword::ExitLoop:
    case Keyword::ContinueLoop:
    case Keyword::Dim:
    case Keyword::ReDim:
    case Keyword::Local:
    case Keyword::Global:
    case Keyword::Exit:
    case Keyword::Return:
      return true;
    default:
      return false;
  }
}

// A parameter's default at `pos`: a number (with a leading minus), a string
// or a macro; `pos` ends past it.
bool readDefault(const TokenList& tokens, int& pos, UserParameter& param) {
  // A leading minus consumes two tokens and is allowed only before a number. A macro default is
  // resolved now by upper-cased name, and an unknown macro fails. For `-5`, Int32 5 is stored,
  // negated to -5, and `pos` advances by 2.
  const Token& token = tokens.at(pos);
  const bool negative = token.is(TokenKind::Minus);
  const Token& value = negative ? tokens.at(pos + 1) : token;
  switch (value.kind) {
    case TokenKind::Int32Literal: param.defaultValue.setInt32(value.int32Value()); break;
    case TokenKind::Int64Literal: param.defaultValue.setInt64(value.int64Value()); break;
    case TokenKind::DoubleLiteral: param.defaultValue.setDouble(value.real); break;
    case TokenKind::StringLiteral:
      if (negative) return false;
      param.defaultValue.setString(value.text);
      break;
    case TokenKind::Macro:
      if (negative) return false;
      param.defaultMacro = findMacro(upperCopy(value.text));
      if (!param.defaultMacro) return false;
      break;
    default:
      return false;
  }
  // Only a numeric default gets here with `negative` set, because the string and macro cases
  // return earlier.
  if (negative) expression::negate(param.defaultValue);
  param.hasDefault = true;
  pos += negative ? 2 : 1;
  return true;
}

}  // namespace

// The first pass notes every `Func` name with `words_` before the second pass asks `words_` which
// tokens mean Const. Every variable token on a Const line, or on a Local/Global/Dim line followed
// by Const, has its interned id marked in maybeConstant_. Any variable on such a line is marked,
// so evaluateMember treats the mark as a hint and still asks `variables`.
int Engine::scanAddedWords() {
  words_.clear();
  maybeConstant_.clear();
  const int count = lines.lineCount();
  for (int line = 1; line <= count; ++line) {
    currentLine_ = line;
    const TokenList* tokens = lineTokens(line);
    // The second pass never meets a missing token list, because this pass returns on the first
    // one.
    if (!tokens) return 1;  // the lexer's error, as the block check would report it
    if (tokens->at(0).isKeyword(Keyword::Func) && tokens->at(1).is(TokenKind::FunctionName))
      words_.noteFunction(tokens->at(1).text);
  }
  for (int line = 1; line <= count; ++line) {
    const TokenList* tokens = lineTokens(line);
    if (!tokens) continue;
    const Token& first = tokens->at(0);
    const bool declares =
        first.isKeyword(Keyword::Local) || first.isKeyword(Keyword::Global) || first.isKeyword(Keyword::Dim);
    if (!words_.is(first, AddedWord::Const) && !(declares && words_.is(tokens->at(1), AddedWord::Const)))
      continue;
    for (const Token& token : *tokens) {
      if (!token.is(TokenKind::Variable)) continue;
      const auto id = static_cast<size_t>(variables.names().intern(token.text));
      // The vector grows to hold the new id; ids never seen on a Const line stay false.
      if (id >= maybeConstant_.size()) maybeConstant_.resize(id + 1);
      maybeConstant_[id] = true;
    }
  }
  return 0;
}

// `stacks` records the nesting depth at which each open block began, and `close` requires the
// popped depth to equal the current one. With While, then For, then Wend: While opens at 0 and For
// at 1. At Wend, nesting drops to 1, the popped While depth is 0, and WendWithoutWhile is
// reported.
int Engine::blockCheck() {
  std::array<int, kBlockTypes> counters{};
  std::array<std::vector<int>, kBlockTypes> stacks;
  int funcCounter = 0;
  int nesting = 0;

  auto open = [&](BlockType type) {
    ++counters[type];
    stacks[type].push_back(nesting);
    ++nesting;
  };
  auto close = [&](BlockType type) -> int {
    --counters[type];
    --nesting;
    // A closing word with no open block of its kind is a mismatch.
    if (stacks[type].empty()) return reportError(kMismatchError[type], -1);
    const int popped = stacks[type].back();
    stacks[type].pop_back();
    if (counters[type] < 0 || popped != nesting) return reportError(kMismatchError[type], -1);
    return 0;
  };
  // A block may not span a function boundary nor the end of the script.
  auto openBlockTest = [&]() -> int {
    if (counters[kDo] > 0) return reportError(ScriptError::DoWithoutUntil, -1);
    if (counters[kWhile] > 0) return reportError(ScriptError::WhileWithoutWend, -1);
    if (counters[kFor] > 0) return reportError(ScriptError::ForWithoutNext, -1);
    if (counters[kSelect] > 0) return reportError(ScriptError::SelectWithoutCase, -1);
    if (counters[kSwitch] > 0) return reportError(ScriptError::SwitchWithoutCase, -1);
    if (counters[kIf] > 0) return reportError(ScriptError::IfWithoutEndIf, -1);
    return 0;
  };

  const int count = lines.lineCount();
  for (int line = 1; line <= count; ++line) {
    currentLine_ = line;
    const TokenList* tokens = lineTokens(line);
    if (!tokens) return 1;
    const Token& first = tokens->at(0);
    int status = 0;
    // The added words Switch, EndSwitch and ContinueCase are settled here and skip the keyword
    // switch.
    switch (words_.of(first)) {
      case AddedWord::Switch: open(kSwitch); continue;
      case AddedWord::EndSwitch:
        if (close(kSwitch)) return 1;
        continue;
      case AddedWord::ContinueCase:
        if (counters[kSelect] <= 0 && counters[kSwitch] <= 0)
          return reportError(ScriptError::ContinueCaseOutsideCase, -1);
        continue;
      default:
        break;
    }
    if (!first.is(TokenKind::Keyword)) continue;
    // Each token list ends with EndOfLine, so `last` indexes the final real token. `If $a Then`
    // has 4 tokens, last is 2 and Then sits at 2, so a block opens. `If $a Then Exit` puts Then
    // before `last`, so the If stays on one line.
    const int last = static_cast<int>(tokens->size()) - 2;
    switch (first.keyword()) {
      case Keyword::If: {
        int then = -1;
        for (int i = 1; i <= last; ++i)
          if (tokens->at(i).isKeyword(Keyword::Then)) {
            then = i;
            break;
          }
        if (then < 0) return reportError(ScriptError::IfWithoutThen, -1);
        if (then == last) open(kIf);
        // For a block If, the token after Then is EndOfLine, which is not a keyword, so the line
        // passes.
        const Token& after = tokens->at(then + 1);
        if (after.is(TokenKind::Keyword) && !allowedAfterThen(after.keyword()))
          return reportError(ScriptError::KeywordAfterThen, after.column);
        break;
      }
      // Only requires some If to be open, not that the If is the innermost block.
      case Keyword::Else:
      case Keyword::ElseIf:
        if (counters[kIf] <= 0) return reportError(ScriptError::ElseWithoutIf, -1);
        break;
      case Keyword::EndIf: status = close(kIf); break;
      case Keyword::Wend: status = close(kWhile); break;
      case Keyword::Until: status = close(kDo); break;
      case Keyword::Next: status = close(kFor); break;
      case Keyword::EndSelect: status = close(kSelect); break;
      case Keyword::While: open(kWhile); break;
      case Keyword::Do: open(kDo); break;
      case Keyword::For: open(kFor); break;
      case Keyword::Select: open(kSelect); break;
      case Keyword::ExitLoop:
      case Keyword::ContinueLoop:
        if (counters[kWhile] <= 0 && counters[kDo] <= 0 && counters[kFor] <= 0)
          return reportError(ScriptError::LoopControlOutsideLoop, -1);
        break;
      case Keyword::Case: {
        // A Case belongs to the Select or Switch opened last.
        auto opensHere = [&](BlockType type) { return !stacks[type].empty() && stacks[type].back() == nesting - 1; };
        if (!opensHere(kSelect) && !opensHere(kSwitch)) return reportError(ScriptError::CaseWithoutSelect, -1);
        break;
      }
      case Keyword::Func:
        // A second Func before EndFunc is nesting. The openBlockTest calls at Func and at EndFunc
        // stop a block from crossing a function boundary.
        if (++funcCounter > 1) return reportError(ScriptError::FuncWithoutEndFunc, -1);
        status = openBlockTest();
        break;
      case Keyword::EndFunc:
        if (--funcCounter != 0) return reportError(ScriptError::FuncWithoutEndFunc, -1);
        status = openBlockTest();
        break;
      default:
        break;
    }
    if (status) return 1;
  }
  // At the end of the script, open blocks are reported before an unclosed Func.
  if (openBlockTest()) return 1;
  if (funcCounter != 0) return reportError(ScriptError::FuncWithoutEndFunc, -1);
  return 0;
}

// For each Func line, this checks the name and rejects a duplicate, then reads the parameters and
// any defaults. It then scans forward for EndFunc to set endLine. `currentLine_` is reset to the
// Func line before the function is added.
int Engine::buildFunctionTable() {
  const int count = lines.lineCount();
  for (int line = 1; line <= count; ++line) {
    currentLine_ = line;
    const TokenList* tokens = lineTokens(line);
    if (!tokens) return 1;
    if (!tokens->at(0).isKeyword(Keyword::Func)) continue;

    const Token& name = tokens->at(1);
    if (!name.is(TokenKind::FunctionName)) return reportError(ScriptError::BadFuncStatement, -1);
    if (userFunctions.findUpper(name.text)) return reportError(ScriptError::DuplicateFunction, -1);
    if (!tokens->at(2).is(TokenKind::LeftParen)) return reportError(ScriptError::BadFuncStatement, -1);

    auto parameter = [&](const std::string& text, bool byRef) {
      UserParameter param;
      param.name = text;
      param.byRef = byRef;
      param.nameId = variables.names().intern(text);
      return param;
    };
    UserFunction function;
    function.name = name.text;
    function.funcLine = line;
    int i = 3;
    for (;;) {
      const Token& token = tokens->at(i);
      if (token.is(TokenKind::RightParen)) {
        if (!tokens->at(i + 1).is(TokenKind::EndOfLine)) return reportError(ScriptError::TextAfterStatement, -1);
        break;
      }
      if (token.isKeyword(Keyword::ByRef)) {
        ++i;
        if (!tokens->at(i).is(TokenKind::Variable)) return reportError(ScriptError::BadFuncStatement, -1);
        function.params.push_back(parameter(tokens->at(i).text, true));
        ++i;
      } else if (token.is(TokenKind::Variable)) {
        function.params.push_back(parameter(token.text, false));
        ++i;
      } else if (token.is(TokenKind::Comma)) {
        ++i;
        const Token& following = tokens->at(i);
        if (!following.is(TokenKind::Variable) && !following.isKeyword(Keyword::ByRef))
          return reportError(ScriptError::BadFuncStatement, -1);
        continue;
      } else {
        return reportError(ScriptError::BadFuncStatement, token.column);
      }
      // `= default`; once one parameter has a default, every later one does.
      UserParameter& param = function.params.back();
      if (tokens->at(i).is(TokenKind::Equal)) {
        ++i;
        if (!readDefault(*tokens, i, param)) return reportError(ScriptError::BadFuncStatement, tokens->at(i).column);
      } else if (function.params.size() > 1 && function.params[function.params.size() - 2].hasDefault) {
        return reportError(ScriptError::BadFuncStatement, tokens->at(i - 1).column);
      }
      // requiredCount ends at the count up to the last parameter without a default: `f($a, $b =
      // 1)` has requiredCount 1 and paramCount 2.
      if (!param.hasDefault) function.requiredCount = static_cast<int>(function.params.size());
      // After a parameter: a comma and the next one, or the closing bracket.
      if (tokens->at(i).is(TokenKind::Comma)) {
        ++i;
        continue;
      }
      // Anything other than a comma or `)` after a parameter is a bad statement.
      if (!tokens->at(i).is(TokenKind::RightParen)) return reportError(ScriptError::BadFuncStatement, -1);
    }
    function.paramCount = static_cast<int>(function.params.size());

    for (int scan = line + 1; scan <= count; ++scan) {
      currentLine_ = scan;
      const TokenList* body = lineTokens(scan);
      if (!body) return 1;
      const Token& first = body->at(0);
      if (first.isKeyword(Keyword::EndFunc)) {
        function.endLine = scan;
        break;
      }
      // Reaching another Func before any EndFunc reports the function as unclosed.
      if (first.isKeyword(Keyword::Func)) return reportError(ScriptError::FuncWithoutEndFunc, -1);
    }
    currentLine_ = line;
    userFunctions.addFunction(std::move(function));
  }
  return 0;
}

// Reads both the function table and `words_`, so it must run after buildFunctionTable and
// scanAddedWords. The first FunctionName token on any line that is neither a user function nor an
// added word is reported at its column.
int Engine::checkFunctionNames() {
  const int count = lines.lineCount();
  for (int line = 1; line <= count; ++line) {
    currentLine_ = line;
    const TokenList* tokens = lineTokens(line);
    if (!tokens) return 1;
    for (const Token& token : *tokens) {
      if (token.is(TokenKind::EndOfLine)) break;
      if (token.is(TokenKind::FunctionName) && !userFunctions.findUpper(token.text) &&
          words_.of(token) == AddedWord::None)
        return reportError(ScriptError::UnknownFunction, token.column);
    }
  }
  return 0;
}

}  // namespace wexlar
