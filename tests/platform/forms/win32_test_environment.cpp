// The desktop connection for the Win32-based tests, run under Wine: one forms Application
// for the whole test program, and the test support over real window messages and OLE data
// objects.
#include "win32_test_environment.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/automation/text.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/forms/native_control_win32.h"

namespace plexidune::forms::for_tests {
namespace {

class Win32Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    app_ = std::make_unique<Application>(argc_, argv_);
    app_->SetTitle(u"Plexidune");
    app_->SetVersion("2.00");
  }
  void TearDown() override { app_.reset(); }
  Application& app() { return *app_; }

 private:
  int argc_ = 1;
  char name_[16] = "plexidune-test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<Application> app_;
};

auto* const environment =
    static_cast<Win32Environment*>(::testing::AddGlobalTestEnvironment(new Win32Environment));

class TestDataObject final : public IDataObject {
 public:
  explicit TestDataObject(std::vector<Offered> formats) : formats_(std::move(formats)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* wanted, STGMEDIUM* medium) override {
    const Offered* offered = find(wanted);
    if (!offered) return DV_E_FORMATETC;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, offered->bytes.size());
    if (!memory) return E_OUTOFMEMORY;
    std::memcpy(GlobalLock(memory), offered->bytes.data(), offered->bytes.size());
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* wanted) override {
    return find(wanted) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> list;
    for (const Offered& o : formats_)
      list.push_back({o.format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    return SHCreateStdEnumFmtEtc(static_cast<UINT>(list.size()), list.data(), out);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  ~TestDataObject() = default;
  const Offered* find(const FORMATETC* wanted) const {
    if (!wanted || !(wanted->tymed & TYMED_HGLOBAL) || wanted->dwAspect != DVASPECT_CONTENT)
      return nullptr;
    for (const Offered& o : formats_)
      if (o.format == wanted->cfFormat) return &o;
    return nullptr;
  }
  std::vector<Offered> formats_;
  ULONG references_ = 1;
};

template <typename Unit>
std::vector<std::byte> dropFiles(const std::vector<std::basic_string<Unit>>& files, bool wide) {
  DROPFILES header{};
  header.pFiles = sizeof header;
  header.fWide = wide ? TRUE : FALSE;
  std::vector<std::byte> out(sizeof header);
  std::memcpy(out.data(), &header, sizeof header);
  auto append = [&](const Unit* text, std::size_t units) {
    const auto* bytes = reinterpret_cast<const std::byte*>(text);
    out.insert(out.end(), bytes, bytes + units * sizeof(Unit));
  };
  Unit zero{};
  for (const auto& file : files) {
    append(file.data(), file.size());
    append(&zero, 1);
  }
  append(&zero, 1);
  // No name at all is still a list ended by an empty name.
  if (files.empty()) append(&zero, 1);
  return out;
}

HWND focusIn(Form& form) {
  HWND focus = GetFocus();
  if (focus && IsChild(HandleOf(form), focus)) return focus;
  if (Control* active = form.ActiveControl()) return HandleOf(*active);
  return HandleOf(form);
}

LPARAM keyData(UINT key, bool up) {
  UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  LPARAM data = 1 | (static_cast<LPARAM>(scan) << 16);
  if (up) data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  return data;
}

Rgb rgbOf(COLORREF color) { return {GetRValue(color), GetGValue(color), GetBValue(color)}; }

}  // namespace

Application& TheApplication() { return environment->app(); }

MessageBoxLog::MessageBoxLog() {
  SetMessageBoxObserver([this](const std::u16string& prompt, const std::u16string& caption) {
    prompts.push_back(prompt);
    captions.push_back(caption);
  });
}

MessageBoxLog::~MessageBoxLog() { SetMessageBoxObserver(nullptr); }

IDataObject* MakeDataObject(std::vector<Offered> formats) {
  return new TestDataObject(std::move(formats));
}

std::vector<std::byte> FileList(const std::vector<std::u16string>& files) {
  std::vector<std::wstring> wide;
  for (const auto& f : files) wide.emplace_back(f.begin(), f.end());
  return dropFiles(wide, true);
}

std::vector<std::byte> AnsiFileList(const std::vector<std::string>& files) {
  return dropFiles(files, false);
}

std::vector<std::byte> Utf16Text(const std::u16string& text) {
  std::vector<std::byte> out((text.size() + 1) * 2);
  std::memcpy(out.data(), text.c_str(), out.size());
  return out;
}

CLIPFORMAT Registered(const wchar_t* name) {
  return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name));
}

bool DropData(Control& target, IDataObject* data, DWORD allowed, DWORD* effect) {
  IDropTarget* drop = target.Native().dropTarget;
  if (!drop) return false;
  RECT r{};
  GetWindowRect(HandleOf(target), &r);
  POINTL at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  DWORD chosen = allowed;
  drop->DragEnter(data, MK_LBUTTON, at, &chosen);
  if (chosen != DROPEFFECT_NONE) {
    chosen = allowed;
    drop->DragOver(MK_LBUTTON, at, &chosen);
  }
  if (chosen == DROPEFFECT_NONE) {
    drop->DragLeave();
  } else {
    chosen = allowed;
    drop->Drop(data, 0, at, &chosen);
  }
  if (effect) *effect = chosen;
  ProcessMessages();
  return chosen != DROPEFFECT_NONE;
}

void ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::string NativePath(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  std::string out = "C:" + path;
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

bool DropFiles(Control& target, const std::vector<std::string>& paths) {
  std::vector<std::u16string> files;
  for (const std::string& path : paths) files.push_back(automation::utf16(NativePath(path)));
  IDataObject* data = MakeDataObject({{CF_HDROP, FileList(files)}});
  bool taken = DropData(target, data);
  data->Release();
  return taken;
}

bool DropText(Control& target, const std::string& text) {
  IDataObject* data = MakeDataObject({{CF_UNICODETEXT, Utf16Text(automation::utf16(text))}});
  bool taken = DropData(target, data);
  data->Release();
  return taken;
}

bool DropAddress(Control& target, const std::string& url) {
  std::u16string address = automation::utf16(url);
  IDataObject* data = MakeDataObject({{Registered(L"UniformResourceLocatorW"), Utf16Text(address)},
                                      {CF_UNICODETEXT, Utf16Text(address)}});
  bool taken = DropData(target, data);
  data->Release();
  return taken;
}

void PressKey(Form& form, Key key) {
  HWND focus = focusIn(form);
  UINT vk = key == Key::Enter ? VK_RETURN : key == Key::Space ? VK_SPACE : VK_TAB;
  BYTE keys[256];
  GetKeyboardState(keys);
  BYTE shift = keys[VK_SHIFT];
  if (key == Key::ShiftTab) {
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
  }
  PostMessageW(focus, WM_KEYDOWN, vk, keyData(vk, false));
  PostMessageW(focus, WM_KEYUP, vk, keyData(vk, true));
  ProcessMessages();
  if (key == Key::ShiftTab) {
    keys[VK_SHIFT] = shift;
    SetKeyboardState(keys);
  }
}

void Click(Control& control) {
  HWND hwnd = HandleOf(control);
  RECT r{};
  GetClientRect(hwnd, &r);
  LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
  ProcessMessages();
}

bool WaitFor(const std::function<bool()>& done, int milliseconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (true) {
    ProcessMessages();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

std::optional<Rgb> BackColorOf(const Control& control) {
  HWND hwnd = HandleOf(control);
  wchar_t cls[32] = {};
  GetClassNameW(hwnd, cls, 32);
  LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  // The message the control sends its parent before it paints.
  UINT message = WM_CTLCOLORSTATIC;
  if (lstrcmpiW(cls, L"EDIT") == 0 && !(style & ES_READONLY)) message = WM_CTLCOLOREDIT;
  if (lstrcmpiW(cls, L"BUTTON") == 0) message = WM_CTLCOLORBTN;
  HDC dc = CreateCompatibleDC(nullptr);
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
      GetParent(hwnd), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
  DeleteDC(dc);
  LOGBRUSH info{};
  if (!brush || !GetObjectW(brush, sizeof info, &info)) return std::nullopt;
  return rgbOf(info.lbColor);
}

Rgb DesktopColor(int index) { return rgbOf(GetSysColor(index)); }

bool HasSingleBorder(const Control& control) {
  HWND hwnd = HandleOf(control);
  return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_BORDER) &&
         !(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
}

bool AcceptsDrops(const Control& control) { return control.Native().dropTarget != nullptr; }

std::vector<int> WindowIconSizes(const Form& form) {
  std::vector<int> sizes;
  for (WPARAM which : {ICON_SMALL, ICON_BIG}) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(HandleOf(form), WM_GETICON, which, 0));
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) continue;
    BITMAP bitmap{};
    if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap))
      sizes.push_back(bitmap.bmWidth);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
  }
  return sizes;
}

std::vector<std::pair<int, int>> ProgramIconImages() {
  HMODULE program = GetModuleHandleW(nullptr);
  HRSRC group = FindResourceW(program, L"PLEXIDUNE_ICO", reinterpret_cast<LPCWSTR>(RT_GROUP_ICON));
  if (!group) return {};
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(program, group)));
  DWORD size = SizeofResource(program, group);
  auto u16 = [&](DWORD at) { return bytes[at] | (bytes[at + 1] << 8); };
  if (!bytes || size < 6 || u16(2) != 1) return {};
  int count = u16(4);
  if (size < 6 + 14u * count) return {};
  std::vector<std::pair<int, int>> images;
  for (int i = 0; i < count; ++i) {
    DWORD entry = 6 + 14 * i;
    int width = bytes[entry] == 0 ? 256 : bytes[entry];
    int bits = u16(entry + 6);
    WORD id = static_cast<WORD>(u16(entry + 12));
    HRSRC image = FindResourceW(program, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_ICON));
    if (!image) continue;
    auto* data = static_cast<BYTE*>(LockResource(LoadResource(program, image)));
    HICON icon = data ? CreateIconFromResourceEx(data, SizeofResource(program, image), TRUE,
                                                 0x00030000, width, width, LR_DEFAULTCOLOR)
                      : nullptr;
    if (!icon) continue;
    DestroyIcon(icon);
    images.emplace_back(width, bits);
  }
  return images;
}

}  // namespace plexidune::forms::for_tests
