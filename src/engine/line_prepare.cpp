// The one-time preparation of a scanned line: variable names become ids,
// string literals ready values, and calls learn where their brackets close.
#include "engine/engine.h"

namespace wexlar {

void Engine::prepareLine(TokenList& tokens) {
  const std::span<Token> items = tokens.prepared();
  const TokenView view{tokens};
  for (size_t i = 0; i < items.size(); ++i) {
    Token& token = items[i];
    switch (token.kind) {
      case TokenKind::Variable:
        token.nameId = variables.names().intern(token.text);
        break;
      case TokenKind::StringLiteral:
        token.literal.setString(token.text);
        break;
      case TokenKind::Builtin:
      case TokenKind::FunctionName:
        if (view[static_cast<int>(i) + 1].is(TokenKind::LeftParen))
          token.close = matchingParen(view, static_cast<int>(i) + 1);
        break;
      default:
        break;
    }
  }
}

}  // namespace wexlar
