#pragma once
// Words of statements the language gained after its first keywords: Switch,
// EndSwitch, ContinueCase, Const, Default and In. The lexer gives them as
// names, since a script may have a user function of that name; such a
// script keeps it as a call. Everywhere else the word is the statement's
// (where it was an unknown function before, an error).
#include <cstdint>
#include <string_view>

#include "script/token.h"

namespace wexlar {

enum class AddedWord : uint8_t { None, Switch, EndSwitch, ContinueCase, Const, Default, In };

class AddedWords {
 public:
  // The word a name spells, whether or not a function takes it.
  static AddedWord spelled(std::string_view upper) {
    if (upper == "SWITCH") return AddedWord::Switch;
    if (upper == "ENDSWITCH") return AddedWord::EndSwitch;
    if (upper == "CONTINUECASE") return AddedWord::ContinueCase;
    if (upper == "CONST") return AddedWord::Const;
    if (upper == "DEFAULT") return AddedWord::Default;
    if (upper == "IN") return AddedWord::In;
    return AddedWord::None;
  }
  // A user function has this (upper-case) name: the word stays a call.
  void noteFunction(std::string_view upper) {
    if (const AddedWord word = spelled(upper); word != AddedWord::None) taken_ |= bit(word);
  }
  void clear() { taken_ = 0; }
  // The word `token` is, or None.
  AddedWord of(const Token& token) const {
    if (!token.is(TokenKind::FunctionName)) return AddedWord::None;
    const AddedWord word = spelled(token.text);
    return (taken_ & bit(word)) ? AddedWord::None : word;
  }
  bool is(const Token& token, AddedWord word) const { return of(token) == word; }

 private:
  static uint32_t bit(AddedWord word) { return 1u << static_cast<uint32_t>(word); }
  uint32_t taken_ = 0;
};

}  // namespace wexlar
