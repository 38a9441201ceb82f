/*
 * Adding and finding both pass the name through upperName; a later function whose name gives the
 * same result is dropped, so the first definition wins.
 */
#include "engine/user_functions.h"

#include "core/variable_scope.h"

namespace wexlar {

void UserFunctionTable::addFunction(UserFunction entry) {
  entry.name = upperName(entry.name);
  if (index_.contains(entry.name)) return;
  index_.emplace(entry.name, functions_.size());
  functions_.push_back(std::move(entry));
}

const UserFunction* UserFunctionTable::findFunction(std::string_view name) const {
  return findUpper(upperName(name));
}

void UserFunctionTable::clear() {
  functions_.clear();
  index_.clear();
}

}  // namespace wexlar
