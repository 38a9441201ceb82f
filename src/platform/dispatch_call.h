#pragma once
// Calls through IDispatch by member name, with the failure's code and text:
// the object's own description when it gave one (EXCEPINFO), else the
// system's message for the code.
#include <windows.h>
#include <oaidl.h>

#include <string>
#include <string_view>

namespace wexlar {

struct DispatchOutcome {
  HRESULT code = S_OK;
  std::string text;  // on failure
  bool ok() const noexcept { return SUCCEEDED(code); }
};

// The member `name` (any case) of `object`, or DISPID_VALUE for an empty name.
DispatchOutcome memberId(IDispatch* object, std::string_view name, DISPID& id);
// IDispatch::Invoke of member `id`; `arguments` in the order IDispatch takes
// them (last first). For a property put, the value is the first of them.
DispatchOutcome invokeMember(IDispatch* object, DISPID id, WORD flags, VARIANT* arguments, UINT count,
                             VARIANT* result);
// The system's text for `code`, without its line break ("" when it has none).
std::string hresultText(HRESULT code);

}  // namespace wexlar
