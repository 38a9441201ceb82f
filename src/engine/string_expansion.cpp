// Expansion of string literals at run time, when the options ask for it:
// %NAME% from the environment, and $name$ / @name@ from variables and macros.
#include "engine/engine.h"
#include "engine/macros.h"
#include "platform/environment.h"

namespace wexlar {

namespace {

// Environment expansion: %NAME% and %%.
bool expandEnvironment(std::string_view text, std::string& out) {
  if (text.find('%') == std::string_view::npos) return false;
  out.clear();
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      out += text[i++];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    size_t close = text.find('%', i + 1);
    std::string name(text.substr(i + 1, close == std::string_view::npos ? std::string_view::npos
                                                                        : close - i - 1));
    i = close == std::string_view::npos ? text.size() : close + 1;
    // A value of 4095 bytes or more expands to nothing.
    const std::optional<std::string> value = environmentVariable(name);
    if (value && !value->empty() && value->size() < 4095) out += *value;
  }
  return true;
}

}  // namespace

// Variable and macro expansion: $name$, @name@, $$, @@.
bool Engine::expandVariables(std::string_view text, std::string& out) {
  if (text.find_first_of("$@") == std::string_view::npos) return false;
  out.clear();
  bool changed = false;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c != '$' && c != '@') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == c) {
      out += c;
      i += 2;
      if (c == '$') changed = true;
      continue;
    }
    const size_t close = text.find(c, i + 1);
    if (close == std::string_view::npos) return true;  // cut short: the text so far
    const std::string_view name = text.substr(i + 1, close - i - 1);
    i = close + 1;
    changed = true;
    if (c == '$') {
      if (const Variant* v = variables.lookup(name, ScopeMode::Nearest)) out += v->toText();
    } else {
      Variant value;
      if (lookupMacro(*this, name, value) == 0) out += value.toText();
    }
  }
  return changed;
}

void Engine::expandLiteral(std::string_view literal, Variant& out) {
  std::string text(literal);
  std::string expanded;
  if (options.expandEnvStrings && expandEnvironment(text, expanded)) text.swap(expanded);
  if (options.expandVarStrings && expandVariables(text, expanded)) text.swap(expanded);
  out.setString(text);
}

}  // namespace wexlar
