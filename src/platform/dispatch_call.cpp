#include "platform/dispatch_call.h"

#include <windows.h>
#include <oleauto.h>

#include "platform/com_variant.h"
#include "platform/scope_exit.h"

namespace wexlar {

namespace {

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  return text;
}

// The commonest codes of calls through IDispatch, for systems whose message
// table lacks them.
constexpr struct {
  HRESULT code;
  const char* text;
} kKnownCodes[] = {
    {DISP_E_UNKNOWNNAME, "Unknown name"},
    {DISP_E_MEMBERNOTFOUND, "Member not found"},
    {DISP_E_TYPEMISMATCH, "Type mismatch"},
    {DISP_E_BADPARAMCOUNT, "Invalid number of parameters"},
    {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional"},
    {DISP_E_PARAMNOTFOUND, "Parameter not found"},
    {DISP_E_OVERFLOW, "Out of present range"},
    {DISP_E_EXCEPTION, "Exception occurred"},
    {DISP_E_BADINDEX, "Invalid index"},
    {E_NOINTERFACE, "No such interface supported"},
    {E_INVALIDARG, "The parameter is incorrect"},
    {E_NOTIMPL, "Not implemented"},
    {CO_E_CLASSSTRING, "Invalid class string"},
    {REGDB_E_CLASSNOTREG, "Class not registered"},
    {MK_E_UNAVAILABLE, "Operation unavailable"},
    {MK_E_SYNTAX, "Invalid syntax"},
    {RPC_E_DISCONNECTED, "The object invoked has disconnected from its clients"},
};

}  // namespace

std::string hresultText(HRESULT code) {
  char buffer[1024] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(code),
                 MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, sizeof buffer - 1, nullptr);
  std::string text = trimmed(buffer);
  if (!text.empty()) return text;
  for (const auto& known : kKnownCodes)
    if (known.code == code) return known.text;
  return text;
}

DispatchOutcome memberId(IDispatch* object, std::string_view name, DISPID& id) {
  if (name.empty()) {
    id = DISPID_VALUE;
    return {};
  }
  std::wstring wide = wideText(name);
  LPOLESTR names[] = {wide.data()};
  DispatchOutcome outcome;
  outcome.code = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (!outcome.ok()) outcome.text = hresultText(outcome.code);
  return outcome;
}

DispatchOutcome invokeMember(IDispatch* object, DISPID id, WORD flags, VARIANT* arguments, UINT count,
                             VARIANT* result) {
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{arguments, nullptr, count, 0};
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
  }
  EXCEPINFO exception{};
  const ScopeExit freeException([&] {
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
  });
  UINT badArgument = 0;
  DispatchOutcome outcome;
  outcome.code = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &exception, &badArgument);
  if (outcome.ok()) return outcome;
  if (outcome.code == DISP_E_EXCEPTION) {
    if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
    if (exception.scode != 0) outcome.code = exception.scode;
    else if (exception.wCode != 0) outcome.code = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_DISPATCH, exception.wCode);
    if (exception.bstrDescription)
      outcome.text = trimmed(narrowText(std::wstring_view(exception.bstrDescription,
                                                          SysStringLen(exception.bstrDescription))));
  }
  if (outcome.text.empty()) outcome.text = hresultText(outcome.code);
  return outcome;
}

}  // namespace wexlar
