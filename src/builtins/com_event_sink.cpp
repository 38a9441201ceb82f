/*
 * Connects a COM object's outgoing events to queued script calls. connectEvents finds the source
 * interface (named by GUID, or the default source of a coclass found through type information) and
 * gets its connection point from the object's container. It then advises a new EventSink there.
 * The sink names each incoming DISPID through the source's type description and pushes a call of
 * prefix plus that name onto the queue. Each advised connection is kept in a function-static list
 * until its detach unadvises it.
 */
#include "builtins/com_event_sink.h"

#include <windows.h>
#include <ocidl.h>
#include <oleauto.h>

#include <memory>
#include <vector>

#include "builtins/com_conversion.h"
#include "platform/com_ptr.h"
#include "platform/com_session.h"
#include "platform/com_variant.h"

namespace wexlar {

namespace {

// The source interface's type description: its GUID and its members' names.
struct SourceInterface {
  // The sink answers QueryInterface for this GUID, and the connection point is looked up by it.
  IID id{};
  // This may stay null when only a GUID is known. The sink then has no names and queues nothing.
  ComPtr<ITypeInfo> info;
};

// The default source interface of coclass `coclass`.
bool defaultSource(ITypeInfo* coclass, SourceInterface& out) {
  TYPEATTR* attributes = nullptr;
  if (FAILED(coclass->GetTypeAttr(&attributes))) return false;
  const bool isClass = attributes->typekind == TKIND_COCLASS;
  const WORD count = attributes->cImplTypes;
  // The attributes are copied out and released before the loop, so no early return leaks them.
  coclass->ReleaseTypeAttr(attributes);
  if (!isClass) return false;
  for (UINT i = 0; i < count; ++i) {
    INT flags = 0;
    HREFTYPE reference = 0;
    if (FAILED(coclass->GetImplTypeFlags(i, &flags))) continue;
    // Only an implemented interface that is both default and source qualifies, and the first one
    // found wins.
    if ((flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) != (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE))
      continue;
    if (FAILED(coclass->GetRefTypeOfImplType(i, &reference))) continue;
    ComPtr<ITypeInfo> source;
    if (FAILED(coclass->GetRefTypeInfo(reference, source.receive()))) continue;
    TYPEATTR* sourceAttributes = nullptr;
    if (FAILED(source->GetTypeAttr(&sourceAttributes))) continue;
    out.id = sourceAttributes->guid;
    source->ReleaseTypeAttr(sourceAttributes);
    out.info = std::move(source);
    return true;
  }
  return false;
}

// The type library holding the object's own type description.
ComPtr<ITypeLib> libraryOf(IDispatch* object) {
  ComPtr<ITypeLib> library;
  ComPtr<ITypeInfo> info;
  UINT index = 0;
  // Any failure gives a null library, which findSource treats as having no library.
  if (FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.receive())) || !info ||
      FAILED(info->GetContainingTypeLib(library.receive(), &index)))
    library.reset();
  return library;
}

// The object's source interface: the one named, else the default source of
// its class (from IProvideClassInfo, or from a class of its type library
// that implements the object's own interface).
bool findSource(IDispatch* object, const std::string& interfaceId, SourceInterface& out) {
  ComPtr<ITypeLib> library = libraryOf(object);
  if (!interfaceId.empty()) {
    if (FAILED(IIDFromString(wideText(interfaceId).c_str(), &out.id))) return false;
    // With an explicit GUID the type description is optional: the connection is still made, but
    // without it no event gets a name.
    if (library) library->GetTypeInfoOfGuid(out.id, out.info.receive());
    return true;
  }
  ComPtr<IProvideClassInfo> provider;
  ComPtr<ITypeInfo> coclass;
  if (SUCCEEDED(object->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(provider.receive()))) &&
      SUCCEEDED(provider->GetClassInfo(coclass.receive())) && defaultSource(coclass.get(), out))
    return true;
  if (!library) return false;
  // As a fallback, the first coclass in the object's library that has a default source is used.
  // Other type descriptions are passed over.
  for (UINT i = 0, n = library->GetTypeInfoCount(); i < n; ++i) {
    ComPtr<ITypeInfo> candidate;
    if (SUCCEEDED(library->GetTypeInfo(i, candidate.receive())) && defaultSource(candidate.get(), out)) return true;
  }
  return false;
}

class EventSink final : public IDispatch {
 public:
  EventSink(const SourceInterface& source, std::string prefix, ObjectEventQueue& queue)
      : source_(source.id), prefix_(std::move(prefix)), queue_(queue) {
    if (source.info) {
      // The type description gets its own AddRef for names_ to hold, so the sink keeps it beyond
      // the SourceInterface it was built from.
      source.info->AddRef();
      names_.reset(source.info.get());
    }
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    // Answering the source IID lets the connection point confirm that the sink implements the
    // source interface.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, source_)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    // The count starts at 1 for the reference connectEvents holds, and the last Release deletes
    // the sink.
    if (left == 0) std::unique_ptr<EventSink> dropped(this);
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    // Queued, never run here: the script is in the middle of a line.
    BSTR name = nullptr;
    UINT found = 0;
    // A DISPID without a name, or a sink without a type description, drops the event but still
    // reports success to the source.
    if (!names_ || FAILED(names_->GetNames(id, &name, 1, &found)) || found == 0) return S_OK;
    const UniqueBstr owned(name);
    ObjectEventCall call;
    // Example: prefix "Doc_" and an event named Closed queue a call of Doc_Closed.
    call.function = prefix_ + narrowText(std::wstring_view(name, SysStringLen(name)));
    if (params) {
      // rgvarg holds the arguments last first, so counting down puts the first argument first in
      // the call.
      for (UINT i = params->cArgs; i-- > 0;) fromComVariant(params->rgvarg[i], call.arguments.emplace_back());
    }
    queue_.push(std::move(call));
    return S_OK;
  }

 private:
  ULONG references_ = 1;
  IID source_;
  ComPtr<ITypeInfo> names_;
  std::string prefix_;
  ObjectEventQueue& queue_;
};

// One advised connection; undone when the apartment ends.
class EventConnection final : public ComLink {
 public:
  EventConnection(ComPtr<IConnectionPoint> point, DWORD cookie) : point_(std::move(point)), cookie_(cookie) {}
  ~EventConnection() override { EventConnection::detach(); }
  void detach() noexcept override {
    // cookie_ is the token Advise returned. Unadvise needs it to end this one connection.
    if (point_) point_->Unadvise(cookie_);
    // Resetting point_ makes a second detach, or the destructor after one, do nothing.
    point_.reset();
  }

 private:
  ComPtr<IConnectionPoint> point_;
  DWORD cookie_;
};

std::vector<std::unique_ptr<EventConnection>>& connections() {
  static std::vector<std::unique_ptr<EventConnection>> all;
  return all;
}

}  // namespace

DispatchOutcome connectEvents(IDispatch* object, const std::string& prefix, const std::string& interfaceId,
                              ObjectEventQueue& queue) {
  ComPtr<IConnectionPointContainer> container;
  if (const HRESULT hr =
          object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.receive()));
      FAILED(hr))
    return {hr, hresultText(hr)};
  SourceInterface source;
  if (!findSource(object, interfaceId, source)) return {E_NOINTERFACE, "no source interface"};
  ComPtr<IConnectionPoint> point;
  if (const HRESULT hr = container->FindConnectionPoint(source.id, point.receive()); FAILED(hr))
    return {hr, hresultText(hr)};
  // The sink's starting reference is held here, and Advise adds the connection point's own. When
  // this pointer goes at return, the sink lives on through the connection alone, or is deleted if
  // Advise failed.
  const ComPtr<IDispatch> sink(std::make_unique<EventSink>(source, prefix, queue).release());
  DWORD cookie = 0;
  if (const HRESULT hr = point->Advise(sink.get(), &cookie); FAILED(hr)) return {hr, hresultText(hr)};
  auto& all = connections();
  // Only the point and cookie are kept; the sink is reached only through the connection point.
  all.push_back(std::make_unique<EventConnection>(std::move(point), cookie));
  return {};
}

}  // namespace wexlar
