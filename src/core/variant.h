#pragma once
// Variant: the one value type of the script language. It holds an Int32, Int64,
// Double, String, Array, Reference (a non-owning pointer to another Variant, used
// while a ByRef argument travels into a call) or Handle, converts itself on
// demand and implements the operators the expression evaluator applies.
//
// Strings share their buffer between copies (copy-on-write). A number's string
// form is computed once and kept until the value changes. Arrays are owned and
// copied deeply.
//
// Text forms of non-finite doubles: "1.#INF", "-1.#INF", and "-1.#IND" for every
// not-a-number. A Handle shows as 16 upper-case hexadecimal digits.
//
// An Object shares its ObjectValue between copies (counted references); its
// text is "".
#include <cstdint>
#include <string_view>

#include "core/shared_text.h"
#include "platform/ascii.h"

namespace wexlar {

class ArrayValue;
class ObjectValue;

// The codes are visible to scripts (VarType) and must not change.
enum class VariantType : int32_t {
  Int32 = 1,
  Int64 = 2,
  Double = 3,
  String = 4,
  Array = 5,
  Reference = 6,
  Handle = 7,
  Object = 8,
};

class Variant {
 public:
  Variant() noexcept { value_.i64 = 0; }
  // Int32 values are stored as one 8-byte write (the low half holds the
  // value): a later 8-byte copy of the field can then be forwarded from the
  // store instead of stalling on two partial ones.
  explicit Variant(int32_t v) noexcept { value_.i64 = v; }
  explicit Variant(int64_t v) noexcept : type_(VariantType::Int64) { value_.i64 = v; }
  explicit Variant(double v) noexcept : type_(VariantType::Double) { value_.d = v; }
  explicit Variant(std::string_view text);
  explicit Variant(const char* text) : Variant(std::string_view(text ? text : "")) {}
  Variant(const Variant& other) : value_(other.value_), type_(other.type_) {
    // A number's cached text is not carried over; a string shares its buffer.
    if (type_ == VariantType::String) {
      text_ = other.text_;
    } else if (type_ == VariantType::Array) {
      copyArrayFrom(other);
    } else if (type_ == VariantType::Object) {
      retainObject();
    }
  }
  Variant(Variant&& other) noexcept : value_(other.value_), text_(std::move(other.text_)), type_(other.type_) {
    other.type_ = VariantType::Int32;
    other.value_.i64 = 0;
  }
  Variant& operator=(const Variant& other) {
    copyFrom(other);
    return *this;
  }
  Variant& operator=(Variant&& other) noexcept {
    if (owning(type_)) return moveOverOwning(std::move(other));
    if (this != &other) {
      value_ = other.value_;
      text_ = std::move(other.text_);
      type_ = other.type_;
      other.type_ = VariantType::Int32;
      other.value_.i64 = 0;
    }
    return *this;
  }
  ~Variant() {
    if (owning(type_)) destroyOwned();
  }

  VariantType type() const noexcept { return type_; }

  // --- assignment: each frees the previous contents first ---
  void setInt32(int32_t v) noexcept {
    dropContents();
    value_.i64 = v;
    type_ = VariantType::Int32;
  }
  void setInt64(int64_t v) noexcept {
    dropContents();
    value_.i64 = v;
    type_ = VariantType::Int64;
  }
  void setDouble(double v) noexcept {
    dropContents();
    value_.d = v;
    type_ = VariantType::Double;
  }
  void setString(std::string_view text);
  void setHandle(void* handle) noexcept {
    dropContents();
    value_.handle = handle;
    type_ = VariantType::Handle;
  }
  void setReference(Variant* target) noexcept {
    dropContents();
    value_.reference = target;
    type_ = VariantType::Reference;
  }
  // Takes over `array` (moved, not copied).
  void setArray(ArrayValue&& array);
  // Takes over one reference to `object` (not null).
  void setObject(ObjectValue* object) noexcept;
  // Unless already an Array: reset and own a new array object without shape.
  // Returns the (possibly existing) array object.
  ArrayValue& makeArray();
  // Int32 0, no text, no array.
  void reset() noexcept {
    dropContents();
    value_.i64 = 0;
    type_ = VariantType::Int32;
  }
  // Deep copy; copying onto itself does nothing.
  void copyFrom(const Variant& other) {
    if (!owning(type_) && !owning(other.type_)) {
      // No array or object on either side: a String shares its buffer, a number's
      // cached text is not carried over.
      if (other.type_ == VariantType::String)
        text_ = other.text_;
      else
        text_.reset();
      value_ = other.value_;
      type_ = other.type_;
      return;
    }
    if (this != &other) copyOwningFrom(other);
  }
  void swap(Variant& other) noexcept;

  // --- queries ---
  // The string form; for a String its own text. The view stays valid until
  // this Variant changes and always ends in a NUL (see c_str()).
  std::string_view toText() const {
    if (text_ || type_ == VariantType::String) return {text_.c_str(), text_.length()};
    return uncachedText();
  }
  const char* c_str() const { return toText().data(); }
  double toDouble() const noexcept {
    if (type_ == VariantType::Double) return value_.d;
    return type_ == VariantType::Int32 ? value_.i32 : convertToDouble();
  }
  // Inline for an Int32 (subscripts, counts): the rest out of line.
  int32_t toInt32() const noexcept { return type_ == VariantType::Int32 ? value_.i32 : convertToInt32(); }
  int64_t toInt64() const noexcept;
  bool isTrue() const noexcept;

  bool isInt32() const noexcept { return type_ == VariantType::Int32; }
  bool isInt64() const noexcept { return type_ == VariantType::Int64; }
  bool isDouble() const noexcept { return type_ == VariantType::Double; }
  bool isInteger() const noexcept { return type_ == VariantType::Int32 || type_ == VariantType::Int64; }
  bool isNumber() const noexcept {
    return type_ == VariantType::Int32 || type_ == VariantType::Int64 || type_ == VariantType::Double;
  }
  bool isString() const noexcept { return type_ == VariantType::String; }
  bool isArray() const noexcept { return type_ == VariantType::Array; }
  bool isHandle() const noexcept { return type_ == VariantType::Handle; }
  bool isReference() const noexcept { return type_ == VariantType::Reference; }
  bool isObject() const noexcept { return type_ == VariantType::Object; }
  ObjectValue* asObject() const noexcept { return type_ == VariantType::Object ? value_.object : nullptr; }
  void* asHandle() const noexcept { return type_ == VariantType::Handle ? value_.handle : nullptr; }
  Variant* asReference() const noexcept {
    return type_ == VariantType::Reference ? value_.reference : nullptr;
  }
  ArrayValue* asArray() noexcept { return type_ == VariantType::Array ? value_.array : nullptr; }
  const ArrayValue* asArray() const noexcept {
    return type_ == VariantType::Array ? value_.array : nullptr;
  }

  // Raw field access for fast paths; only meaningful when type() matches.
  int32_t int32Value() const noexcept { return value_.i32; }
  int64_t int64Value() const noexcept { return value_.i64; }
  double doubleValue() const noexcept { return value_.d; }

  // --- in-place conversions ---
  void makeDouble();
  void makeInt32();
  void makeString();

  // --- operators: the left operand is this Variant and receives the result ---
  void add(const Variant& right);
  void subtract(const Variant& right);
  void multiply(const Variant& right);
  void divide(const Variant& right);
  void concat(const Variant& right);
  // Like concat with a String operand holding `text`.
  void appendText(std::string_view text);
  void logicalNot();

  bool looseEquals(const Variant& right) const;
  // looseEquals of two Strings. Two copies of one text share a buffer; and
  // since letters fold one byte to one byte, texts of different lengths
  // never match.
  bool stringsEqual(const Variant& right) const {
    return text_.sharesBufferWith(right.text_) || equalsNoCase(text_.view(), right.text_.view());
  }
  bool strictEquals(const Variant& right) const;
  bool greaterThan(const Variant& right) const;
  bool lessThan(const Variant& right) const;
  // lessThan or looseEquals (and greaterThan or looseEquals), with one comparison.
  bool lessOrEqual(const Variant& right) const;
  bool greaterOrEqual(const Variant& right) const;

 private:
  union Value {
    int32_t i32;
    int64_t i64;
    double d;
    void* handle;
    Variant* reference;
    ArrayValue* array;
    ObjectValue* object;
  };

  // The types whose value owns something on the heap: an Array its array,
  // an Object a reference to its object.
  static constexpr bool owning(VariantType type) noexcept {
    return ((1u << static_cast<unsigned>(type)) &
            ((1u << static_cast<unsigned>(VariantType::Array)) | (1u << static_cast<unsigned>(VariantType::Object)))) != 0;
  }

  // Frees the text (value or cache), the array and the object reference,
  // leaving the type field stale.
  void dropContents() noexcept {
    text_.reset();
    if (owning(type_)) destroyOwned();
  }
  void destroyOwned() noexcept;
  void retainObject() noexcept;
  // Move assignment onto a Variant that holds an array or an object.
  Variant& moveOverOwning(Variant&& other) noexcept;
  void copyArrayFrom(const Variant& other);
  void copyOwningFrom(const Variant& other);
  std::string_view uncachedText() const;
  int32_t convertToInt32() const noexcept;
  double convertToDouble() const noexcept;
  void fillTextCache() const;

  Value value_;
  // For a String: the text (null means ""). Otherwise the cached string form.
  mutable SharedText text_;
  VariantType type_ = VariantType::Int32;
};

}  // namespace wexlar
