/*
 * Wraps COM objects as script objects that call members through IDispatch. ComObject::invoke finds
 * the DISPID by name and orders the arguments last first. It passes assignable arguments by
 * reference where the type description shows an output pointer, and after the call writes those
 * values back into the script's arguments. enumerate fetches the object's _NewEnum and hands its
 * IEnumVARIANT to a ComEnumerator, which yields one item per next. Both classes are ComLinks whose
 * detach drops their interfaces, after which calls fail.
 */
#include "builtins/com_object.h"

#include <windows.h>
#include <oleauto.h>

#include <memory>
#include <vector>

#include "builtins/com_conversion.h"
#include "platform/com_variant.h"
#include "platform/dispatch_call.h"

namespace wexlar {

namespace {

// Returns false so callers can fail with a single return.
bool failWith(MemberFailure& failure, const DispatchOutcome& outcome) {
  failure.code = static_cast<int32_t>(outcome.code);
  failure.text = outcome.text;
  return false;
}

bool failWith(MemberFailure& failure, HRESULT code) { return failWith(failure, DispatchOutcome{code, hresultText(code)}); }

// The pointer types of member `id`'s parameters that take a value back
// ([out] or without a direction), by position; VT_EMPTY for the others.
std::vector<VARTYPE> writtenParameters(IDispatch* object, DISPID id, size_t count) {
  // Every position defaults to VT_EMPTY, so without type information all arguments go by value.
  std::vector<VARTYPE> types(count, VT_EMPTY);
  ComPtr<ITypeInfo> info;
  if (FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.receive())) || !info) return types;
  TYPEATTR* attributes = nullptr;
  if (FAILED(info->GetTypeAttr(&attributes))) return types;
  const WORD functions = attributes->cFuncs;
  info->ReleaseTypeAttr(attributes);
  for (UINT f = 0; f < functions; ++f) {
    FUNCDESC* function = nullptr;
    if (FAILED(info->GetFuncDesc(f, &function))) continue;
    // Only a method with this DISPID counts; property accessors are skipped.
    if (function->memid == id && function->invkind == INVOKE_FUNC) {
      for (size_t p = 0; p < count && p < static_cast<size_t>(function->cParams); ++p) {
        const ELEMDESC& param = function->lprgelemdescParam[p];
        const USHORT flags = param.paramdesc.wParamFlags;
        // A parameter with neither direction flag counts as written. Example: [in, out] long*
        // records VT_I4, while [in] long* records nothing.
        const bool written = (flags & PARAMFLAG_FOUT) || !(flags & PARAMFLAG_FIN);
        if (param.tdesc.vt == VT_PTR && written && param.tdesc.lptdesc) types[p] = param.tdesc.lptdesc->vt;
      }
    }
    info->ReleaseFuncDesc(function);
  }
  return types;
}

// An argument handed by reference: `cell` holds the value as the parameter's
// type, `out` points at it.
void referTo(VARTYPE type, ComVariant& cell, VARIANT& out) {
  // A VARIANT parameter points at the whole cell, so any type may come back.
  if (type == VT_VARIANT) {
    out.vt = VT_BYREF | VT_VARIANT;
    out.pvarVal = cell.get();
    return;
  }
  // If the value cannot be changed to the parameter's type, out stays VT_EMPTY and invoke passes
  // the value instead.
  if (FAILED(VariantChangeType(cell.get(), cell.get(), 0, type))) return;
  out.vt = static_cast<VARTYPE>(VT_BYREF | type);
  // A DECIMAL covers the whole VARIANT; every other simple value starts where llVal does.
  out.byref = type == VT_DECIMAL ? static_cast<void*>(&cell.get()->decVal) : static_cast<void*>(&cell.get()->llVal);
}

class ComEnumerator final : public ObjectValue, public ComLink {
 public:
  explicit ComEnumerator(IEnumVARIANT* items) noexcept : items_(items) {}
  bool invoke(const MemberRequest&, Variant&, MemberFailure& failure) override {
    return failWith(failure, E_NOTIMPL);
  }
  bool enumerate(Variant&, MemberFailure& failure) override { return failWith(failure, E_NOTIMPL); }
  bool next(Variant& item) override {
    if (!items_) return false;
    ComVariant value;
    ULONG fetched = 0;
    // Next answers S_FALSE once the items run out, which ends the walk.
    if (items_->Next(1, value.get(), &fetched) != S_OK || fetched != 1) return false;
    fromComVariant(*value.get(), item);
    return true;
  }
  const void* identity() const noexcept override { return this; }
  void detach() noexcept override { items_.reset(); }

 private:
  ComPtr<IEnumVARIANT> items_;
};

}  // namespace

ComObject::ComObject(IUnknown* object) noexcept : unknown_(object) {
  IUnknown* identity = nullptr;
  // COM gives one IUnknown pointer per object, whichever interface is asked, so two wrappers of
  // one object share identity_. The extra reference is released at once because unknown_ keeps the
  // object alive.
  if (SUCCEEDED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) {
    identity_ = identity;
    identity->Release();
  } else {
    identity_ = object;
  }
  // An object without IDispatch is still kept, and its calls then fail with E_NOINTERFACE.
  if (FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch_.receive())))) dispatch_.reset();
}

void ComObject::detach() noexcept {
  dispatch_.reset();
  unknown_.reset();
}

bool ComObject::invoke(const MemberRequest& request, Variant& result, MemberFailure& failure) {
  if (!dispatch_) return failWith(failure, unknown_ ? E_NOINTERFACE : RPC_E_DISCONNECTED);
  DISPID id = DISPID_UNKNOWN;
  if (const DispatchOutcome found = memberId(dispatch_.get(), request.name, id); !found.ok())
    return failWith(failure, found);

  const size_t count = request.arguments.size();
  bool anyAssignable = false;
  for (const uint8_t flags : request.argumentFlags) anyAssignable = anyAssignable || (flags & member_argument::kAssignable);
  // Type information is read only for a call that has some assignable argument.
  const std::vector<VARTYPE> written =
      anyAssignable && request.action == MemberAction::Call ? writtenParameters(dispatch_.get(), id, count)
                                                            : std::vector<VARTYPE>(count, VT_EMPTY);

  // IDispatch takes the arguments last first, a put's value before them.
  const size_t extra = request.action == MemberAction::Put ? 1 : 0;
  // Example, a put with three arguments: slot 0 takes the value, slot 1 argument 2, and slot 3
  // argument 0.
  std::vector<ComVariant> arguments(count + extra);
  // cells is sized once and never grows, so the pointers referTo stores in the slots stay valid
  // through the call.
  std::vector<ComVariant> cells(count);
  for (size_t i = 0; i < count; ++i) {
    VARIANT& slot = *arguments[count - 1 - i + extra].get();
    if (request.argumentFlags[i] & member_argument::kMissing) {
      // DISP_E_PARAMNOTFOUND in a VT_ERROR is how IDispatch marks an omitted optional argument.
      slot.vt = VT_ERROR;
      slot.scode = DISP_E_PARAMNOTFOUND;
    } else if (written[i] != VT_EMPTY && (request.argumentFlags[i] & member_argument::kAssignable)) {
      toComVariant(request.arguments[i], *cells[i].get());
      referTo(written[i], cells[i], slot);
      // If referTo could not change the type, the slot is still empty, and the value goes by value
      // instead.
      if (slot.vt == VT_EMPTY) toComVariant(request.arguments[i], slot);
    } else {
      toComVariant(request.arguments[i], slot);
    }
  }
  std::vector<VARIANT> raw(arguments.size());
  // raw holds plain copies of the VARIANT structs, while the arguments vector keeps their
  // contents.
  for (size_t i = 0; i < arguments.size(); ++i) raw[i] = *arguments[i].get();

  ComVariant value;
  DispatchOutcome outcome;
  if (request.action == MemberAction::Put) {
    toComVariant(*request.assigned, *arguments[0].get());
    // The put value is converted only now, so raw[0] must be copied again.
    raw[0] = *arguments[0].get();
    // An object is put by reference where the member takes that.
    if (raw[0].vt == VT_DISPATCH)
      outcome = invokeMember(dispatch_.get(), id, DISPATCH_PROPERTYPUTREF, raw.data(), static_cast<UINT>(raw.size()),
                             nullptr);
    // If PUTREF is refused, the object is put by value instead.
    if (raw[0].vt != VT_DISPATCH || !outcome.ok())
      outcome = invokeMember(dispatch_.get(), id, DISPATCH_PROPERTYPUT, raw.data(), static_cast<UINT>(raw.size()),
                             nullptr);
  } else {
    // Asking for a method or a property get lets one name either call a method or read a property.
    outcome = invokeMember(dispatch_.get(), id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, raw.data(),
                           static_cast<UINT>(raw.size()), value.get());
  }
  if (!outcome.ok()) return failWith(failure, outcome);
  for (size_t i = 0; i < count; ++i) {
    // The callee wrote through the pointer into cells, so each by-reference slot is read back into
    // the script's argument and flagged as written.
    if (raw[count - 1 - i + extra].vt & VT_BYREF) {
      fromComVariant(raw[count - 1 - i + extra], request.arguments[i]);
      request.argumentFlags[i] |= member_argument::kWritten;
    }
  }
  fromComVariant(*value.get(), result);
  return true;
}

bool ComObject::enumerate(Variant& enumerator, MemberFailure& failure) {
  if (!dispatch_) return failWith(failure, unknown_ ? E_NOINTERFACE : RPC_E_DISCONNECTED);
  ComVariant items;
  const DispatchOutcome outcome =
      invokeMember(dispatch_.get(), DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, nullptr, 0, items.get());
  if (!outcome.ok()) return failWith(failure, outcome);
  const VARIANT& v = *items.get();
  // _NewEnum must return a non-null interface pointer.
  if ((v.vt != VT_UNKNOWN && v.vt != VT_DISPATCH) || !v.punkVal) return failWith(failure, DISP_E_TYPEMISMATCH);
  ComPtr<IEnumVARIANT> walker;
  if (const HRESULT hr = v.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(walker.receive()));
      FAILED(hr))
    return failWith(failure, hr);
  // The IEnumVARIANT's reference moves into the enumerator.
  enumerator.setObject(std::make_unique<ComEnumerator>(walker.release()).release());
  return true;
}

void setComObject(Variant& out, IUnknown* object) {
  if (!object) {
    out.setInt32(0);
    return;
  }
  out.setObject(std::make_unique<ComObject>(object).release());
}

ComObject* comObjectOf(const Variant& value) noexcept { return dynamic_cast<ComObject*>(value.asObject()); }

}  // namespace wexlar
