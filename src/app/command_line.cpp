/*
 * Splits a command line into at most 64 arguments and records where each one ends in the raw text,
 * so rawAfter can return the untouched remainder. Arguments are handed out in order through a read
 * position, which split resets.
 */
#include "app/command_line.h"

namespace wexlar {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

void CommandLine::split(std::string_view text) {
  args_.clear();
  ends_.clear();
  readPos_ = 0;
  raw_.assign(text);

  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;

  std::string current;
  bool quoted = false;
  // Empty text is dropped, so a lone "" yields no argument. The recorded end is i, just past the
  // argument's last character.
  auto finish = [&] {
    if (!current.empty() && args_.size() < kMaxArguments) {
      args_.push_back(std::move(current));
      ends_.push_back(i);
    }
    current.clear();
  };
  while (i < text.size() && args_.size() < kMaxArguments) {
    char c = text[i];
    if (c == '"') {
      // A doubled quote adds one literal quote without toggling quoting, so ""hi"" gives "hi".
      if (i + 1 < text.size() && text[i + 1] == '"') {
        current += '"';
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
    } else if (isBlank(c) && !quoted) {
      finish();
      while (i < text.size() && isBlank(text[i])) ++i;
      continue;
    } else {
      current += c;
      ++i;
    }
    // An over-long argument ends there, and the rest of the line is ignored.
    if (current.size() >= kMaxArgumentLength) {
      finish();
      return;
    }
  }
  finish();
}

std::string_view CommandLine::rawAfter(std::size_t index) const {
  if (index >= ends_.size()) return {};
  std::string_view rest = std::string_view(raw_).substr(ends_[index]);
  while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
  return rest;
}

std::string CommandLine::next() {
  if (readPos_ >= args_.size()) return {};
  return args_[readPos_++];
}

}  // namespace wexlar
