/*
 * Carries out Variant's storage changes and conversions. Arrays are owned outright and
 * deep-copied, objects are shared through ObjectValue's reference count, and strings share a
 * SharedText buffer. For numeric types text_ is a lazily filled cache of the formatted number,
 * which makeString turns into the value itself. Setters that take text or a Variant build the new
 * contents before dropping the old, since the source may live inside the array or object being
 * dropped.
 */
#include "core/variant.h"

#include <memory>

#include "core/array_value.h"
#include "core/number_text.h"
#include "core/object_value.h"

namespace wexlar {

Variant::Variant(std::string_view text) : type_(VariantType::String) {
  value_.i64 = 0;
  // An empty text leaves text_ without a buffer; c_str() then still gives "".
  if (!text.empty()) text_ = SharedText::make(text);
}

void Variant::copyArrayFrom(const Variant& other) {
  value_.array = std::make_unique<ArrayValue>(*other.value_.array).release();
}

Variant& Variant::moveOverOwning(Variant&& other) noexcept {
  if (this == &other) return *this;
  // `other` may be an element of our own array (or be kept alive only by our
  // object): take its contents before ours go.
  Variant old;
  // The old contents go to a local Variant whose destructor frees them at return, after other's
  // contents are taken.
  old.value_ = value_;
  old.type_ = type_;
  value_ = other.value_;
  text_ = std::move(other.text_);
  type_ = other.type_;
  // other is left an Int32 zero, so its destructor frees nothing; its text_ was moved out.
  other.type_ = VariantType::Int32;
  other.value_.i64 = 0;
  return *this;
}

void Variant::destroyOwned() noexcept {
  // Anything that is not an Array is treated as an Object here, so this may only run for those two
  // types.
  if (type_ == VariantType::Array) {
    std::unique_ptr<ArrayValue> dropped(value_.array);
  } else if (value_.object->dropReference()) {
    std::unique_ptr<ObjectValue> dropped(value_.object);
  }
  value_.i64 = 0;
}

void Variant::retainObject() noexcept { value_.object->retain(); }

void Variant::setObject(ObjectValue* object) noexcept {
  dropContents();
  value_.object = object;
  type_ = VariantType::Object;
}

void Variant::setString(std::string_view text) {
  // The buffer is reused only when the Variant owns no array or object and text_ is unshared with
  // room, as a number's cached text can be.
  if (!owning(type_) && text_.assignInPlace(text)) {
    value_.i64 = 0;
    type_ = VariantType::String;
    return;
  }
  // Build first: `text` may be this Variant's own text or live inside its array.
  SharedText fresh = text.empty() ? SharedText() : SharedText::make(text);
  dropContents();
  text_ = std::move(fresh);
  value_.i64 = 0;
  type_ = VariantType::String;
}

void Variant::setArray(ArrayValue&& array) {
  // If this allocation throws, the Variant keeps its old value.
  auto owned = std::make_unique<ArrayValue>(std::move(array));
  dropContents();
  value_.array = owned.release();
  type_ = VariantType::Array;
}

ArrayValue& Variant::makeArray() {
  // An existing array is kept as is; any other value is replaced by an empty array.
  if (type_ != VariantType::Array) setArray(ArrayValue());
  return *value_.array;
}

void Variant::copyOwningFrom(const Variant& other) {
  // Copy first: `other` may live inside the array this Variant is about to drop.
  Variant copy(other);
  *this = std::move(copy);
}

void Variant::swap(Variant& other) noexcept {
  std::swap(value_, other.value_);
  std::swap(text_, other.text_);
  std::swap(type_, other.type_);
}

std::string_view Variant::uncachedText() const {
  // Arrays, objects and references have no text form and read as empty; the view lasts until text_
  // next changes.
  if (owning(type_) || type_ == VariantType::Reference) return {"", 0};
  fillTextCache();
  return {text_.c_str(), text_.length()};
}

// Writes the cache from a const method; strings and non-numeric types are left untouched, e.g.
// Int32 42 caches "42".
void Variant::fillTextCache() const {
  char buffer[kNumberTextSize];
  std::size_t length = 0;
  switch (type_) {
    case VariantType::Int32: length = formatInteger(value_.i32, buffer); break;
    case VariantType::Int64: length = formatInteger(value_.i64, buffer); break;
    case VariantType::Double: length = formatDouble(value_.d, buffer); break;
    case VariantType::Handle: length = formatPointer(value_.handle, buffer); break;
    default: return;
  }
  text_ = SharedText::make(std::string_view(buffer, length));
}

double Variant::convertToDouble() const noexcept {
  switch (type_) {
    case VariantType::Int32: return value_.i32;
    case VariantType::Int64: return static_cast<double>(value_.i64);
    case VariantType::Double: return value_.d;
    case VariantType::String: return textToDouble(text_.view());
    default: return 0.0;
  }
}

int32_t Variant::convertToInt32() const noexcept {
  switch (type_) {
    case VariantType::Int32: return value_.i32;
    case VariantType::Int64: return static_cast<int32_t>(value_.i64);
    // Truncates toward zero to 64 bits, then keeps the low 32: 3.9 gives 3, -3.9 gives -3.
    case VariantType::Double: return static_cast<int32_t>(truncateToInt64(value_.d));
    case VariantType::String: return textToInt32(text_.view());
    default: return 0;
  }
}

int64_t Variant::toInt64() const noexcept {
  switch (type_) {
    case VariantType::Int32: return value_.i32;
    case VariantType::Int64: return value_.i64;
    case VariantType::Double: return truncateToInt64(value_.d);
    case VariantType::String: return textToInt64(text_.view());
    default: return 0;
  }
}

bool Variant::isTrue() const noexcept {
  switch (type_) {
    case VariantType::Int32: return value_.i32 != 0;
    case VariantType::Int64: return value_.i64 != 0;
    case VariantType::Double: return value_.d < 0.0 || value_.d > 0.0;  // NaN is false
    // True when non-empty, so "0" is true.
    case VariantType::String: return text_.length() != 0;
    case VariantType::Handle: return value_.handle != nullptr;
    case VariantType::Object: return true;
    default: return false;
  }
}

void Variant::makeDouble() {
  // Already a Double: left as it is, keeping any cached text.
  if (type_ != VariantType::Double) setDouble(toDouble());
}

void Variant::makeInt32() {
  if (type_ != VariantType::Int32) setInt32(toInt32());
}

void Variant::makeString() {
  switch (type_) {
    case VariantType::String:
      return;
    case VariantType::Array:
    case VariantType::Object:
    case VariantType::Reference:
      // Arrays, objects and references become the empty string.
      reset();
      break;
    default:
      // The cached string form becomes the value.
      if (!text_) fillTextCache();
      break;
  }
  // The union is zeroed: text_ alone now holds the value.
  value_.i64 = 0;
  type_ = VariantType::String;
}

}  // namespace wexlar
