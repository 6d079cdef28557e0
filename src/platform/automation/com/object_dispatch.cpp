// IDispatch and IEnumVARIANT over the program's own objects, and the type information a
// client reads their class names from.
#include "platform/automation/com/object_dispatch.h"

#include <ole2.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/automation/automation_error.h"
#include "platform/automation/com/com_error.h"
#include "platform/automation/com/com_runtime.h"
#include "platform/automation/com/dispatch_object.h"
#include "platform/automation/com/variant_conversion.h"
#include "platform/automation/text.h"

namespace plexidune::automation::com {

namespace {

ServerLock serverLock;
std::atomic<int> live{0};

// Holds the server's lock for as long as an interface lives.
struct Counted {
  Counted() {
    ++live;
    if (serverLock.acquire) serverLock.acquire();
  }
  ~Counted() {
    --live;
    if (serverLock.release) serverLock.release();
  }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
};

// The program's objects resolve names only when called, so every name gets an id: one id
// for each name, the same for every class and without regard to case. A name an object
// does not know fails at the call, as DISP_E_MEMBERNOTFOUND does on a client. The id is
// made from the name, so that a server started afresh gives the ids a client has kept.
class Names {
 public:
  DISPID idOf(std::u16string_view name) {
    if (equalsIgnoringCase(name, u"_NewEnum")) return DISPID_NEWENUM;
    auto key = upperCase(name);
    if (auto it = ids_.find(key); it != ids_.end()) return it->second;
    // FNV-1a of the upper-case name, among the positive ids; a clash, which the two names
    // would have in every server, moves the later name on.
    std::uint32_t hash = 2166136261u;
    for (char16_t c : key) {
      hash = (hash ^ (c & 0xFF)) * 16777619u;
      hash = (hash ^ (c >> 8)) * 16777619u;
    }
    DISPID id = static_cast<DISPID>(hash % 0x3FFFFFFFu) + 1;
    while (names_.count(id)) id = id % 0x3FFFFFFF + 1;
    names_.emplace(id, std::u16string(name));
    ids_.emplace(std::move(key), id);
    return id;
  }
  // The name, as first asked for; false for an id never handed out.
  bool nameOf(DISPID id, std::u16string& name) const {
    if (id == DISPID_VALUE) {
      name.clear();
      return true;
    }
    if (id == DISPID_NEWENUM) {
      name = u"_NewEnum";
      return true;
    }
    auto it = names_.find(id);
    if (it == names_.end()) return false;
    name = it->second;
    return true;
  }

 private:
  std::map<std::u16string, DISPID> ids_;
  std::map<DISPID, std::u16string> names_;
};

Names& names() {
  static Names table;
  return table;
}

// Fills EXCEPINFO with the failure, for the client to read its number and text from.
HRESULT raise(const AutomationError& failure, const std::u16string& source, EXCEPINFO* exception) {
  const HRESULT code = codeForNumber(failure.number());
  if (!exception) return code;
  *exception = EXCEPINFO{};
  exception->scode = code;
  exception->bstrSource = toBstr(source);
  exception->bstrDescription = toBstr(failure.description());
  return DISP_E_EXCEPTION;
}

// A class's type information: only its name and an identity, which is all a late-bound
// client asks of it. The identity is made from the class's name and its C++ type, so two
// classes of the same name (Word's and PowerPoint's Application) stay apart, and from the
// process, since a client keeps the ids it learnt for a class and this process knows the
// ids it gave.
class ClassTypeInfo final : public ITypeInfo {
 public:
  ClassTypeInfo(std::u16string name, const std::string& type) : name_(std::move(name)) {
    // FNV-1a over the two names, spread over the GUID's 128 bits.
    std::uint64_t a = 14695981039346656037ull, b = 1099511628211ull * 31;
    auto mix = [&](unsigned char c) {
      a = (a ^ c) * 1099511628211ull;
      b = (b ^ c) * 1099511628211ull + (a >> 29);
    };
    for (char16_t c : name_)
      mix(static_cast<unsigned char>(c)), mix(static_cast<unsigned char>(c >> 8));
    mix(0);
    for (char c : type) mix(static_cast<unsigned char>(c));
    for (DWORD word : {GetCurrentProcessId(), static_cast<DWORD>(GetTickCount64())})
      for (int shift = 0; shift < 32; shift += 8) mix(static_cast<unsigned char>(word >> shift));
    std::memcpy(&guid_, &a, 8);
    std::memcpy(reinterpret_cast<char*>(&guid_) + 8, &b, 8);
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ITypeInfo)) {
      *out = static_cast<ITypeInfo*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Kept for the program's life, one for each class: the counts have nothing to free.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR** out) override {
    if (!out) return E_INVALIDARG;
    auto* attributes = static_cast<TYPEATTR*>(CoTaskMemAlloc(sizeof(TYPEATTR)));
    if (!attributes) return E_OUTOFMEMORY;
    *attributes = TYPEATTR{};
    attributes->guid = guid_;
    attributes->memidConstructor = MEMBERID_NIL;
    attributes->memidDestructor = MEMBERID_NIL;
    attributes->typekind = TKIND_DISPATCH;
    attributes->cbAlignment = 8;
    attributes->wTypeFlags = TYPEFLAG_FDISPATCHABLE;
    attributes->tdescAlias.vt = VT_EMPTY;
    *out = attributes;
    return S_OK;
  }
  void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR* attributes) override {
    CoTaskMemFree(attributes);
  }
  HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID id, BSTR* name, BSTR* text, DWORD* context,
                                             BSTR* helpFile) override {
    std::u16string found;
    if (id == MEMBERID_NIL)
      found = name_;
    else if (!names().nameOf(id, found))
      return TYPE_E_ELEMENTNOTFOUND;
    if (name) *name = toBstr(found);
    if (text) *text = nullptr;
    if (context) *context = 0;
    if (helpFile) *helpFile = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR* given, UINT count, MEMBERID* ids) override {
    if (!given || !ids) return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i)
      ids[i] = names().idOf(reinterpret_cast<const char16_t*>(given[i]));
    return S_OK;
  }

  // Nothing else is described: the class is reached by name alone.
  HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp** out) override { return none(out); }
  HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT, FUNCDESC** out) override { return none(out); }
  HRESULT STDMETHODCALLTYPE GetVarDesc(UINT, VARDESC** out) override { return none(out); }
  HRESULT STDMETHODCALLTYPE GetNames(MEMBERID, BSTR*, UINT, UINT* count) override {
    if (count) *count = 0;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT, HREFTYPE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT, INT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(PVOID, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE, ITypeInfo** out) override { return none(out); }
  HRESULT STDMETHODCALLTYPE AddressOfMember(MEMBERID, INVOKEKIND, PVOID* out) override {
    return none(out);
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, PVOID* out) override {
    return none(out);
  }
  HRESULT STDMETHODCALLTYPE GetMops(MEMBERID, BSTR* out) override { return none(out); }
  HRESULT STDMETHODCALLTYPE GetContainingTypeLib(ITypeLib** out, UINT*) override {
    return none(out);
  }
  void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC*) override {}
  void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC*) override {}

 private:
  template <typename T>
  static HRESULT none(T** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }

  std::u16string name_;
  GUID guid_{};
};

ClassTypeInfo& typeInfoFor(const Object& object) {
  static std::map<std::string, std::unique_ptr<ClassTypeInfo>> classes;
  const std::u16string name = object.className();
  std::string key = typeid(object).name();
  key += '/';
  key += utf8(name);
  auto& entry = classes[key];
  if (!entry) entry = std::make_unique<ClassTypeInfo>(name, key);
  return *entry;
}

template <typename Interface>
class Unknown : public Interface {
 public:
  virtual ~Unknown() = default;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<ULONG> count_{1};
  Counted counted_;
};

class ObjectDispatch final : public Unknown<IDispatch> {
 public:
  explicit ObjectDispatch(ObjectRef object) : object_(std::move(object)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_INVALIDARG;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    *out = &typeInfoFor(*object_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* given, UINT count, LCID,
                                          DISPID* ids) override {
    if (!given || !ids) return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i)
      ids[i] = names().idOf(reinterpret_cast<const char16_t*>(given[i]));
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception,
                                   UINT* badArgument) override {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    std::u16string member;
    if (!names().nameOf(id, member)) return DISP_E_MEMBERNOTFOUND;
    DISPPARAMS none{};
    if (!params) params = &none;
    if (params->cNamedArgs > params->cArgs) return E_INVALIDARG;

    const bool isPut = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    const CallKind kind = isPut                      ? CallKind::Put
                          : flags == DISPATCH_METHOD ? CallKind::Method
                                                     : CallKind::Get;
    // Arguments by reference get a variable of their own, written back after the call.
    std::deque<Variant> variables;
    std::vector<std::pair<VARIANT*, Variant*>> byRef;
    Arguments args;
    std::optional<Argument> putValue;
    try {
      auto argumentFor = [&](VARIANT& slot) {
        if (!(V_VT(&slot) & VT_BYREF)) return Argument::byValue(fromVariant(slot));
        variables.push_back(fromVariant(slot));
        byRef.emplace_back(&slot, &variables.back());
        return Argument::byRef(variables.back());
      };
      const UINT named = params->cNamedArgs;
      for (UINT i = params->cArgs; i-- > named;) args.push_back(argumentFor(params->rgvarg[i]));
      for (UINT i = 0; i < named; ++i) {
        const DISPID argumentId = params->rgdispidNamedArgs[i];
        if (argumentId == DISPID_PROPERTYPUT) {
          putValue = argumentFor(params->rgvarg[i]);
          continue;
        }
        std::u16string name;
        if (!names().nameOf(argumentId, name) || name.empty()) {
          if (badArgument) *badArgument = i;
          return DISP_E_PARAMNOTFOUND;
        }
        args.push_back(argumentFor(params->rgvarg[i]).named(std::move(name)));
      }
      if (isPut) {
        // A put without the value named as such takes its last positional argument.
        if (putValue) args.push_back(std::move(*putValue));
        if (args.empty()) return DISP_E_PARAMNOTOPTIONAL;
      }

      Variant answer = invokeIndexing(member, kind, args);
      for (auto& [slot, variable] : byRef) writeBack(*slot, *variable);
      if (result) {
        VariantInit(result);
        if (!isPut) toVariant(answer, *result);
      }
      return S_OK;
    } catch (const AutomationError& failure) {
      for (auto& [slot, variable] : byRef) {
        try {
          writeBack(*slot, *variable);
        } catch (const AutomationError&) {
        }
      }
      return raise(failure, object_->className(), exception);
    } catch (const std::exception& failure) {
      return raise(AutomationError(static_cast<std::int32_t>(E_UNEXPECTED), utf16(failure.what())),
                   object_->className(), exception);
    }
  }

  const ObjectRef& object() const { return object_; }

 private:
  // The call; a property that takes no arguments but is given some (pres.Slides(1),
  // doc.Paragraphs(1)) hands them to the default member of what it returns, as a dispatch
  // interface made from type information applies them.
  Variant invokeIndexing(const std::u16string& member, CallKind kind, Arguments& args) {
    try {
      return object_->invoke(member, kind, args);
    } catch (const AutomationError& failure) {
      const bool indexes =
          failure.number() == static_cast<std::int32_t>(ErrorNumber::WrongNumberOfArguments) &&
          !member.empty() && !args.empty() &&
          std::none_of(args.begin(), args.end(), [](const Argument& a) { return a.isNamed(); });
      if (!indexes) throw;
      Arguments none;
      ObjectRef collection;
      try {
        collection = object_->invoke(member, CallKind::Get, none).toObject();
      } catch (const AutomationError&) {
        throw failure;
      }
      if (!collection) throw failure;
      return collection->invoke(u"", kind, args);
    }
  }

  // The callee's value into the caller's variable, in the variable's own type.
  static void writeBack(VARIANT& slot, const Variant& value) {
    switch (V_VT(&slot)) {
      case VT_BYREF | VT_BSTR:
        SysFreeString(*V_BSTRREF(&slot));
        *V_BSTRREF(&slot) = toBstr(value.toString());
        break;
      case VT_BYREF | VT_I4:
        *V_I4REF(&slot) = value.toInt32();
        break;
      case VT_BYREF | VT_I2:
        *V_I2REF(&slot) = value.toInt16();
        break;
      case VT_BYREF | VT_BOOL:
        *V_BOOLREF(&slot) = value.toBoolean() ? VARIANT_TRUE : VARIANT_FALSE;
        break;
      case VT_BYREF | VT_VARIANT:
        if (V_VARIANTREF(&slot)) {
          VariantClear(V_VARIANTREF(&slot));
          toVariant(value, *V_VARIANTREF(&slot));
        }
        break;
      default:
        break;  // a kind this side never writes
    }
  }

  ObjectRef object_;
};

class EnumeratorInterface final : public Unknown<IEnumVARIANT> {
 public:
  explicit EnumeratorInterface(std::shared_ptr<Enumerator> items) : items_(std::move(items)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumVARIANT)) {
      *out = static_cast<IEnumVARIANT*>(this);
      AddRef();
      return S_OK;
    }
    if (IsEqualIID(iid, IID_ISupportErrorInfo)) {
      *out = &errorInfo_;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }

  HRESULT STDMETHODCALLTYPE Next(ULONG wanted, VARIANT* items, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (!items) return E_INVALIDARG;
    if (wanted > 1 && !fetched) return E_INVALIDARG;
    ULONG got = 0;
    try {
      for (; got < wanted; ++got) {
        auto item = items_->next();
        if (!item) break;
        toVariant(*item, items[got]);
      }
    } catch (const AutomationError& failure) {
      for (ULONG i = 0; i < got; ++i) VariantClear(&items[i]);
      // The text travels as the thread's error information, which ISupportErrorInfo vouches for.
      ComPtr<ICreateErrorInfo> create;
      if (SUCCEEDED(CreateErrorInfo(create.put()))) {
        Bstr text(failure.description());
        create->SetDescription(text.get());
        create->SetGUID(IID_IEnumVARIANT);
        if (auto info = create.query<IErrorInfo>(IID_IErrorInfo)) SetErrorInfo(0, info.get());
      }
      return codeForNumber(failure.number());
    }
    if (fetched) *fetched = got;
    return got == wanted ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    try {
      for (ULONG i = 0; i < count; ++i)
        if (!items_->next()) return S_FALSE;
    } catch (const AutomationError& failure) {
      return codeForNumber(failure.number());
    }
    return S_OK;
  }
  // The program's enumerators go one way only.
  HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }

 private:
  struct ErrorInfoSupport final : ISupportErrorInfo {
    EnumeratorInterface* owner;
    explicit ErrorInfoSupport(EnumeratorInterface* o) : owner(o) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
      return owner->QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return owner->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return owner->Release(); }
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
      return IsEqualIID(iid, IID_IEnumVARIANT) ? S_OK : S_FALSE;
    }
  };

  std::shared_ptr<Enumerator> items_;
  ErrorInfoSupport errorInfo_{this};
};

}  // namespace

ComPtr<IDispatch> dispatchInterface(const ObjectRef& object) {
  if (!object) return {};
  if (auto* remote = dynamic_cast<DispatchObject*>(object.get()))
    return ComPtr<IDispatch>::share(remote->dispatch());
  return ComPtr<IDispatch>::adopt(new ObjectDispatch(object));
}

ComPtr<IEnumVARIANT> enumeratorInterface(const std::shared_ptr<Enumerator>& items) {
  if (!items) return {};
  if (auto* remote = dynamic_cast<DispatchEnumerator*>(items.get()))
    return ComPtr<IEnumVARIANT>::share(remote->items());
  return ComPtr<IEnumVARIANT>::adopt(new EnumeratorInterface(items));
}

void setServerLock(ServerLock lock) { serverLock = lock; }

int liveInterfaces() { return live; }

}  // namespace plexidune::automation::com
