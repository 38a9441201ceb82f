#pragma once
// Owners of a VARIANT (cleared with VariantClear) and of a BSTR
// (SysFreeString), and the conversions between the script's ANSI text and
// the UTF-16 text COM speaks.
#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

#include "platform/unique_resource.h"

namespace wexlar {

class ComVariant {
 public:
  ComVariant() noexcept { VariantInit(&value_); }
  ~ComVariant() { VariantClear(&value_); }
  ComVariant(ComVariant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }
  ComVariant& operator=(ComVariant&& other) noexcept {
    if (this != &other) {
      VariantClear(&value_);
      value_ = other.value_;
      VariantInit(&other.value_);
    }
    return *this;
  }
  ComVariant(const ComVariant&) = delete;
  ComVariant& operator=(const ComVariant&) = delete;

  VARIANT* get() noexcept { return &value_; }
  const VARIANT* get() const noexcept { return &value_; }
  // Clears and returns the VARIANT for a call to fill.
  VARIANT* receive() noexcept {
    VariantClear(&value_);
    return &value_;
  }

 private:
  VARIANT value_;
};

using UniqueBstr = UniqueResource<NullMeansNone<BSTR, &SysFreeString>>;

std::wstring wideText(std::string_view text);
std::string narrowText(std::wstring_view text);
// A new BSTR holding `text`.
UniqueBstr makeBstr(std::string_view text);

}  // namespace wexlar
