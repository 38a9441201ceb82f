// Objects: ObjCreate and ObjGet make or find a COM object, IsObj tells an
// object from other values, ObjEvent connects an object's events to script
// functions. The script's apartment is entered at the first of them and left
// when the script ends, after every object has let go of its interfaces.
#include <windows.h>
#include <objbase.h>

#include <map>
#include <string>

#include "builtins/builtin_families.h"
#include "builtins/com_event_sink.h"
#include "builtins/com_object.h"
#include "engine/builtin_call.h"
#include "engine/options.h"
#include "engine/script_end_release.h"
#include "platform/com_session.h"
#include "platform/com_variant.h"

namespace wexlar {

namespace {


// A failure to make, find or connect an object: a script error while
// COMErrorsFatal is on, else @error (the code) and 0.
int objectFailed(BuiltinCall& call, std::string_view what, const DispatchOutcome& outcome) {
  if (!call.options().comErrorsFatal) return call.fail(static_cast<int32_t>(outcome.code), 0);
  char code[16];
  wsprintfA(code, "0x%08X", static_cast<unsigned>(outcome.code));
  std::string detail(what);
  detail.append(": ").append(code);
  if (!outcome.text.empty()) detail.append(", ").append(outcome.text);
  return call.scriptErrorWithDetail(ScriptError::ObjectNotMade, detail);
}

HRESULT classOf(std::string_view name, CLSID& id) {
  const std::wstring wide = wideText(name);
  if (!wide.empty() && wide.front() == L'{') return CLSIDFromString(wide.c_str(), &id);
  return CLSIDFromProgID(wide.c_str(), &id);
}

// The class factories of the classes made so far, by name: a loop that
// makes an object per turn asks the registry once, not at every turn.
class FactoryCache {
 public:
  HRESULT make(std::string_view name, ComPtr<IUnknown>& object) {
    auto found = factories_.find(std::string(name));
    if (found == factories_.end()) {
      CLSID id{};
      HRESULT hr = classOf(name, id);
      ComPtr<IClassFactory> factory;
      if (SUCCEEDED(hr))
        hr = CoGetClassObject(id, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                              reinterpret_cast<void**>(factory.receive()));
      if (FAILED(hr)) return hr;
      found = factories_.emplace(std::string(name), std::move(factory)).first;
    }
    return found->second->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(object.receive()));
  }
  void clear() noexcept { factories_.clear(); }

 private:
  std::map<std::string, ComPtr<IClassFactory>, std::less<>> factories_;
};

FactoryCache& factories() {
  static FactoryCache cache;
  return cache;
}

void endObjects() {
  factories().clear();
  leaveComSession();
}

void enterObjects() {
  enterComSession();
  releaseWhenScriptEnds(&endObjects);
}

int objCreate(BuiltinCall& call) {
  enterObjects();
  const std::string_view name = call.args[0].toText();
  ComPtr<IUnknown> object;
  const HRESULT hr = factories().make(name, object);
  if (FAILED(hr)) return objectFailed(call, name, {hr, hresultText(hr)});
  setComObject(call.result, object.release());
  return 0;
}

int objGet(BuiltinCall& call) {
  enterObjects();
  const std::string_view name = call.args[0].toText();
  ComPtr<IUnknown> object;
  HRESULT hr = E_FAIL;
  // A running object by its class, else a moniker or file name.
  if (CLSID id{}; SUCCEEDED(classOf(name, id))) hr = GetActiveObject(id, nullptr, object.receive());
  if (FAILED(hr)) {
    const std::wstring wide = wideText(name);
    hr = CoGetObject(wide.c_str(), nullptr, IID_IUnknown, reinterpret_cast<void**>(object.receive()));
  }
  if (FAILED(hr)) return objectFailed(call, name, {hr, hresultText(hr)});
  setComObject(call.result, object.release());
  return 0;
}

int isObj(BuiltinCall& call) { return call.returnInt(call.args[0].isObject() ? 1 : 0); }

int objEvent(BuiltinCall& call) {
  const ComObject* object = comObjectOf(call.args[0]);
  if (!object || !object->dispatch()) return objectFailed(call, "ObjEvent", {E_INVALIDARG, hresultText(E_INVALIDARG)});
  const DispatchOutcome outcome = connectEvents(object->dispatch(), std::string(call.args[1].toText()),
                                                std::string(call.args.textOr(2, "")), call.objectEvents());
  if (!outcome.ok()) return objectFailed(call, "ObjEvent", outcome);
  return call.returnInt(1);
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"ISOBJ", &isObj, BuiltinFlags::InspectsOnly},
    {"OBJCREATE", &objCreate},
    {"OBJEVENT", &objEvent},
    {"OBJGET", &objGet},
};

}  // namespace

std::span<const BuiltinDeclaration> objectBuiltins() { return kDeclarations; }

}  // namespace wexlar
