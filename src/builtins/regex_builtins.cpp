// StringRegExp and StringRegExpReplace: Perl-style regular expressions over
// the script's bytes (builtins/regex_rules.h has the rules). Neither raises a
// script error:
// - StringRegExp($text, $pattern, $flag = 0, $offset = 1): flag 0 gives 1 or 0;
//   flags 1-3 give an array with the count in element 0, or "" with @error 1
//   when nothing matches. @extended: the position just after the first match
//   (the last for flag 3), 0 without one. An offset below 1 counts as 1; one
//   beyond the length + 1 finds nothing.
// - StringRegExpReplace($text, $pattern, $replace, $count = 0): the new text,
//   @extended the number of replacements.
// A bad pattern: @error 2, @extended its offset in the pattern, and the result
// "" (StringRegExp) or the text unchanged (StringRegExpReplace); a match given
// up as too complex (or an array past the size limit) reads the same with
// @extended -1. A flag outside 0-3: @error 3, result "".
#include <cstdint>
#include <span>

#include "builtins/builtin_families.h"
#include "builtins/regex_rules.h"
#include "core/array_ops.h"
#include "core/variant.h"

namespace wexlar {

namespace {

int stringRegExp(BuiltinCall& call) {
  const std::int32_t flag = call.args.intOr(2, 0);
  const RegexMatchResult found =
      regexMatch(call.args[0].toText(), call.args[1].toText(), flag, call.args.intOr(3, 1));
  call.setExtended(found.extended);
  if (found.error != 0) return call.failText(found.error);
  if (static_cast<RegexMode>(flag) == RegexMode::Test) return call.returnInt(found.matched ? 1 : 0);
  Variant list;
  ArrayValue* array = found.pieces.size() < static_cast<std::size_t>(ArrayValue::kMaxElements)
                          ? makeVector(list, static_cast<std::int32_t>(found.pieces.size() + 1))
                          : nullptr;
  if (!array) {
    call.setExtended(kRegexTooComplex);
    return call.failText(kRegexBadPattern);
  }
  array->at(0).setInt32(static_cast<std::int32_t>(found.pieces.size()));
  for (std::size_t i = 0; i < found.pieces.size(); ++i) array->at(i + 1).setString(found.pieces[i]);
  call.result = std::move(list);
  return 0;
}

int stringRegExpReplace(BuiltinCall& call) {
  const RegexReplaceResult replaced = regexReplace(call.args[0].toText(), call.args[1].toText(),
                                                   call.args[2].toText(), call.args.intOr(3, 0));
  call.setError(replaced.error);
  call.setExtended(replaced.extended);
  call.result.setString(replaced.text);
  return 0;
}

constexpr BuiltinDeclaration kRegexBindings[] = {
    {"STRINGREGEXP", &stringRegExp},
    {"STRINGREGEXPREPLACE", &stringRegExpReplace},
};

}  // namespace

std::span<const BuiltinDeclaration> regexBuiltins() { return kRegexBindings; }

}  // namespace wexlar
