#pragma once
// Splits the runner's command line into arguments and hands them out in order.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wexlar {

class CommandLine {
 public:
  static constexpr std::size_t kMaxArguments = 64;
  static constexpr std::size_t kMaxArgumentLength = 4096;

  // Splits `text` (what follows the program name): blanks separate arguments,
  // double quotes group them, two double quotes give one literal quote.
  void split(std::string_view text);

  // The next unread argument, or an empty text when none is left.
  std::string next();
  bool hasNext() const { return readPos_ < args_.size(); }
  std::size_t remaining() const { return args_.size() - readPos_; }

  const std::vector<std::string>& arguments() const { return args_; }
  const std::string& raw() const { return raw_; }
  // The raw text after argument `index`, blanks before the next one skipped.
  std::string_view rawAfter(std::size_t index) const;

 private:
  std::vector<std::string> args_;
  std::vector<std::size_t> ends_;  // where each argument ends in the raw text
  std::size_t readPos_ = 0;
  std::string raw_;
};

}  // namespace wexlar
