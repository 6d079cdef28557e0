// The class factory and the per-user registration of a local server.
#include "platform/automation/com/class_factory.h"

#include <atomic>

#include "platform/automation/automation_error.h"
#include "platform/automation/com/com_runtime.h"
#include "platform/automation/com/object_dispatch.h"

namespace plexidune::automation::com {

namespace {

class ClassFactory final : public IClassFactory {
 public:
  explicit ClassFactory(ObjectFactory factory) : factory_(std::move(factory)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    ObjectRef object;
    try {
      object = factory_();
    } catch (const AutomationError&) {
      return CO_E_SERVER_EXEC_FAILURE;
    }
    if (!object) return CO_E_SERVER_EXEC_FAILURE;
    ComPtr<IDispatch> dispatch = dispatchInterface(object);
    return dispatch->QueryInterface(iid, out);
  }
  // The objects hold the server's lock themselves; a client's lock is one more of the same.
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock)
      CoAddRefServerProcess();
    else if (CoReleaseServerProcess() == 0)
      PostQuitMessage(0);
    return S_OK;
  }

 private:
  ObjectFactory factory_;
  std::atomic<ULONG> count_{1};
};

std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

std::wstring guidText(const CLSID& clsid) {
  wchar_t text[64] = {};
  StringFromGUID2(clsid, text, 64);
  return text;
}

HKEY rootOf(Scope scope) {
  return scope == Scope::AllUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

std::u16string rootName(Scope scope) {
  return scope == Scope::AllUsers ? u"HKEY_LOCAL_MACHINE" : u"HKEY_CURRENT_USER";
}

// Writes the default value of <root>\Software\Classes\<key>, making the key.
LSTATUS setDefault(Scope scope, const std::wstring& key, const std::wstring& value) {
  HKEY handle = nullptr;
  const std::wstring path = L"Software\\Classes\\" + key;
  LSTATUS status = RegCreateKeyExW(rootOf(scope), path.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                   nullptr, &handle, nullptr);
  if (status != ERROR_SUCCESS) return status;
  status = RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
  return status;
}

bool removeTree(Scope scope, const std::wstring& key) {
  const std::wstring path = L"Software\\Classes\\" + key;
  LSTATUS status = RegDeleteTreeW(rootOf(scope), path.c_str());
  if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) {
    RegDeleteKeyW(rootOf(scope), path.c_str());
    return true;
  }
  return false;
}

}  // namespace

ComPtr<IClassFactory> classFactory(ObjectFactory factory) {
  return ComPtr<IClassFactory>::adopt(new ClassFactory(std::move(factory)));
}

bool registerServer(const ServerClass& entry, const std::u16string& server, Scope scope,
                    std::u16string& error) {
  const std::wstring clsid = guidText(entry.clsid);
  const std::wstring progId = wide(entry.progId);
  const std::wstring command = L"\"" + wide(server) + L"\" /Automation";
  const struct {
    std::wstring key, value;
  } values[] = {
      {progId, wide(entry.description)},
      {progId + L"\\CLSID", clsid},
      {L"CLSID\\" + clsid, wide(entry.description)},
      {L"CLSID\\" + clsid + L"\\LocalServer32", command},
      {L"CLSID\\" + clsid + L"\\ProgID", progId},
  };
  for (const auto& v : values) {
    LSTATUS status = setDefault(scope, v.key, v.value);
    if (status != ERROR_SUCCESS) {
      error = rootName(scope) + u"\\Software\\Classes\\" +
              std::u16string(v.key.begin(), v.key.end()) + u": " +
              systemMessage(HRESULT_FROM_WIN32(status));
      return false;
    }
  }
  return true;
}

bool unregisterServer(const ServerClass& entry, Scope scope) {
  const bool progId = removeTree(scope, wide(entry.progId));
  const bool clsid = removeTree(scope, L"CLSID\\" + guidText(entry.clsid));
  return progId && clsid;
}

}  // namespace plexidune::automation::com
