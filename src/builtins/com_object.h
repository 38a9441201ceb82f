#pragma once
// The objects scripts reach through IDispatch: ObjectValue over a COM
// object, and over an IEnumVARIANT for For...In. Both let their interfaces
// go when the last script reference goes, or earlier when the script's
// apartment ends (the object then fails every call).
#include <oaidl.h>

#include "core/object_value.h"
#include "core/variant.h"
#include "platform/com_ptr.h"
#include "platform/com_session.h"

namespace wexlar {

class ComObject final : public ObjectValue, public ComLink {
 public:
  // Takes over one reference to `object`.
  explicit ComObject(IUnknown* object) noexcept;

  bool invoke(const MemberRequest& request, Variant& result, MemberFailure& failure) override;
  bool enumerate(Variant& enumerator, MemberFailure& failure) override;
  bool next(Variant&) override { return false; }
  const void* identity() const noexcept override { return identity_; }
  void detach() noexcept override;

  // The object's IDispatch (null when it has none, or after detach).
  IDispatch* dispatch() const noexcept { return dispatch_.get(); }

 private:
  ComPtr<IUnknown> unknown_;
  ComPtr<IDispatch> dispatch_;
  const void* identity_ = nullptr;
};

// An Object Variant for `object` (one reference taken over; null gives Int32 0).
void setComObject(Variant& out, IUnknown* object);
// The COM object a Variant holds, or nullptr.
ComObject* comObjectOf(const Variant& value) noexcept;

}  // namespace wexlar
