#pragma once
// A small model of a single-line edit control for the typing tests: the text,
// the caret and the selection's anchor, changed by the keys the tests send.
// Keys whose effect on a selection differs between edit controls (plain
// arrows, Home, End) are only generated where there is no selection.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace wexlar::testing {

enum class EditKey { Character, Backspace, Delete, Left, Right, Home, End, ShiftLeft, ShiftRight };

struct EditStep {
  EditKey key = EditKey::Character;
  char character = 0;  // for Character
  int count = 1;
  bool countWritten = false;  // "{LEFT 1}" rather than "{LEFT}"
};

class EditModel {
 public:
  const std::string& text() const noexcept { return text_; }
  bool hasSelection() const noexcept { return caret_ != anchor_; }

  void apply(const EditStep& step) {
    for (int n = 0; n < step.count; ++n) applyOnce(step);
  }

 private:
  size_t selectionStart() const { return std::min(caret_, anchor_); }
  size_t selectionEnd() const { return std::max(caret_, anchor_); }
  void collapse(size_t at) { caret_ = anchor_ = at; }
  void deleteSelection() {
    const size_t start = selectionStart();
    text_.erase(start, selectionEnd() - start);
    collapse(start);
  }

  void applyOnce(const EditStep& step) {
    switch (step.key) {
      case EditKey::Character:
        deleteSelection();
        text_.insert(caret_, 1, step.character);
        collapse(caret_ + 1);
        break;
      case EditKey::Backspace:
        if (hasSelection()) deleteSelection();
        else if (caret_ > 0) text_.erase(--caret_, 1), collapse(caret_);
        break;
      case EditKey::Delete:
        if (hasSelection()) deleteSelection();
        else if (caret_ < text_.size()) text_.erase(caret_, 1);
        break;
      case EditKey::Left: collapse(caret_ > 0 ? caret_ - 1 : 0); break;
      case EditKey::Right: collapse(std::min(caret_ + 1, text_.size())); break;
      case EditKey::Home: collapse(0); break;
      case EditKey::End: collapse(text_.size()); break;
      case EditKey::ShiftLeft: if (caret_ > 0) --caret_; break;
      case EditKey::ShiftRight: if (caret_ < text_.size()) ++caret_; break;
    }
  }

  std::string text_;
  size_t caret_ = 0, anchor_ = 0;
};

// The steps in the key syntax: modifier characters and braces written as
// brace groups, so every printable character is typed as itself.
inline std::string keySyntax(const std::vector<EditStep>& steps) {
  std::string out;
  for (const EditStep& step : steps) {
    const char* name = nullptr;
    switch (step.key) {
      case EditKey::Character:
        if (std::string_view("!+^#{}").find(step.character) != std::string_view::npos) {
          out += '{';
          out += step.character;
          out += '}';
        } else {
          out += step.character;
        }
        continue;
      case EditKey::Backspace: name = "BS"; break;
      case EditKey::Delete: name = "DEL"; break;
      case EditKey::Left: name = "LEFT"; break;
      case EditKey::Right: name = "RIGHT"; break;
      case EditKey::Home: name = "HOME"; break;
      case EditKey::End: name = "END"; break;
      case EditKey::ShiftLeft: out += '+'; name = "LEFT"; break;
      case EditKey::ShiftRight: out += '+'; name = "RIGHT"; break;
    }
    out += '{';
    out += name;
    if (step.count != 1 || step.countWritten) out += ' ' + std::to_string(step.count);
    out += '}';
  }
  return out;
}

// Random steps from `random`: mostly printable ASCII characters, with
// editing keys and counts, and Shift+arrow selections.
inline std::vector<EditStep> randomSteps(std::mt19937& random, int maxSteps) {
  std::vector<EditStep> steps;
  EditModel model;
  const int length = std::uniform_int_distribution<int>(1, maxSteps)(random);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  while (static_cast<int>(steps.size()) < length) {
    EditStep step;
    const int roll = pick(0, 99);
    if (roll < 55) {
      step.character = static_cast<char>(pick(32, 126));
    } else {
      static constexpr EditKey kEditing[] = {EditKey::Backspace, EditKey::Delete,    EditKey::Left,
                                             EditKey::Right,     EditKey::Home,      EditKey::End,
                                             EditKey::ShiftLeft, EditKey::ShiftRight};
      step.key = kEditing[pick(0, 7)];
      const bool movesCaret = step.key == EditKey::Left || step.key == EditKey::Right ||
                              step.key == EditKey::Home || step.key == EditKey::End;
      if (movesCaret && model.hasSelection()) continue;
      if (step.key != EditKey::Home && step.key != EditKey::End) {
        step.count = pick(1, 4);
        step.countWritten = step.count == 1 && pick(0, 1) == 1;
      }
    }
    model.apply(step);
    steps.push_back(step);
  }
  return steps;
}

inline std::string modelText(const std::vector<EditStep>& steps) {
  EditModel model;
  for (const EditStep& step : steps) model.apply(step);
  return model.text();
}

}  // namespace wexlar::testing
