#pragma once
// ObjectValue: what an Object Variant refers to, an object of another
// program or library reached through its named members. Every copy of the
// Variant shares it (counted on the script's one thread); the last one to let
// go destroys it, which gives the object back. The engine knows objects only
// through this interface; the system side lives with the object built-ins.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace wexlar {

class Variant;

enum class MemberAction : uint8_t {
  Get,   // `$o.Name`, `$o.Name(args)` read as a property
  Put,   // `$o.Name = value`
  Call,  // `$o.Name(args)`: a method, or else a property read with arguments
};

// What one argument of a member call is.
namespace member_argument {
inline constexpr uint8_t kMissing = 1;     // `Default`: the object's own default
inline constexpr uint8_t kAssignable = 2;  // a variable: may take a value back
inline constexpr uint8_t kWritten = 4;     // set by the object: the argument took a value back
}  // namespace member_argument

struct MemberRequest {
  MemberAction action = MemberAction::Get;
  std::string_view name;       // empty: the default member
  std::span<Variant> arguments;
  std::span<uint8_t> argumentFlags;  // one per argument, see member_argument
  const Variant* assigned = nullptr;  // Put: the value
};

// Why a member operation failed: the system's code and its text.
struct MemberFailure {
  int32_t code = 0;
  std::string text;
};

class ObjectValue {
 public:
  ObjectValue() = default;
  ObjectValue(const ObjectValue&) = delete;
  ObjectValue& operator=(const ObjectValue&) = delete;
  virtual ~ObjectValue() = default;

  void retain() noexcept { ++references_; }
  // True when that was the last reference: the caller then destroys it.
  bool dropReference() noexcept { return --references_ == 0; }

  // Runs the request; the member's value (for Get and Call) goes to
  // `result`. False with `failure` filled when the object refused.
  virtual bool invoke(const MemberRequest& request, Variant& result, MemberFailure& failure) = 0;
  // An enumerator over the object's items (For...In) into `enumerator`.
  virtual bool enumerate(Variant& enumerator, MemberFailure& failure) = 0;
  // An enumerator's next item; false at the end (or for an object that is
  // no enumerator).
  virtual bool next(Variant& item) = 0;
  // The same object gives the same identity, whichever reference reached it.
  virtual const void* identity() const noexcept = 0;

 private:
  uint32_t references_ = 1;
};

}  // namespace wexlar
