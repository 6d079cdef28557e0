// The desktop clipboard backend over the Windows clipboard: a table goes there as HTML
// Format (CF_HTML), as Unicode text with tabs and as the private form that gives it back
// exactly; a text as Unicode text and its private twin.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/clipboard/desktop_clipboard.h"
#include "platform/clipboard/table_formats.h"

namespace plexidune::clipboard {
namespace {

UINT registered(const char* name) {
  std::wstring wide(name, name + std::strlen(name));
  return RegisterClipboardFormatW(wide.c_str());
}

UINT htmlFormat() {
  static UINT format = RegisterClipboardFormatW(L"HTML Format");
  return format;
}
UINT tableFormat() {
  static UINT format = registered(kTableMimeType);
  return format;
}
UINT textFormat() {
  static UINT format = registered(kTextMimeType);
  return format;
}

// The clipboard's owner: EmptyClipboard gives the clipboard to the window that opened it,
// and SetClipboardData fails for no window at all.
HWND ownerWindow() {
  static HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
  return window;
}

// Another program may hold the clipboard for a moment.
class OpenClipboardScope {
 public:
  OpenClipboardScope() {
    for (int attempt = 0; attempt < 20 && !open_; ++attempt) {
      open_ = OpenClipboard(ownerWindow()) != FALSE;
      if (!open_) Sleep(10);
    }
  }
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  explicit operator bool() const { return open_; }

 private:
  bool open_ = false;
};

void put(UINT format, const void* bytes, std::size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return;
  if (void* at = GlobalLock(memory)) {
    std::memcpy(at, bytes, size);
    GlobalUnlock(memory);
    if (SetClipboardData(format, memory)) return;  // the clipboard owns it from here
  }
  GlobalFree(memory);
}

void putText(UINT format, const std::u16string& text) {
  std::u16string terminated = text + u'\0';
  put(format, terminated.data(), terminated.size() * sizeof(char16_t));
}

std::optional<std::vector<std::byte>> get(UINT format) {
  if (!IsClipboardFormatAvailable(format)) return std::nullopt;
  HANDLE memory = GetClipboardData(format);
  if (!memory) return std::nullopt;
  const void* at = GlobalLock(memory);
  if (!at) return std::nullopt;
  std::size_t size = GlobalSize(memory);
  std::vector<std::byte> bytes(size);
  std::memcpy(bytes.data(), at, size);
  GlobalUnlock(memory);
  return bytes;
}

// UTF-16 up to its terminating zero, or the end of the memory block if it has none.
std::optional<std::u16string> getText(UINT format) {
  auto bytes = get(format);
  if (!bytes) return std::nullopt;
  std::u16string text(bytes->size() / 2, u'\0');
  std::memcpy(text.data(), bytes->data(), text.size() * 2);
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  return text;
}

// Windows programs end lines with CR LF; the clipboard's texts end paragraphs with CR.
std::u16string desktopText(const std::u16string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      out += u"\r\n";
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::u16string clipboardText(const std::u16string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    out += text[i] == u'\n' ? u'\r' : text[i];
  }
  return out;
}

class WindowsBackend : public Backend {
 public:
  void store(const Content& content) override {
    OpenClipboardScope open;
    if (!open) return;
    EmptyClipboard();
    if (const auto* text = std::get_if<std::u16string>(&content)) {
      putText(CF_UNICODETEXT, desktopText(*text));
      putText(textFormat(), *text);
    } else if (const auto* table = std::get_if<Table>(&content)) {
      // Memory blocks may come back larger than they were asked for, so the private
      // form carries its own length ahead of it.
      std::vector<std::byte> encoded = EncodeTable(*table);
      auto length = static_cast<std::uint32_t>(encoded.size());
      std::vector<std::byte> block(4);
      for (int i = 0; i < 4; ++i) block[i] = static_cast<std::byte>((length >> (8 * i)) & 0xFF);
      block.insert(block.end(), encoded.begin(), encoded.end());
      put(tableFormat(), block.data(), block.size());
      std::string html = HtmlClipboardFormat(TableAsHtml(*table));
      put(htmlFormat(), html.c_str(), html.size() + 1);
      putText(CF_UNICODETEXT, desktopText(TableAsTabSeparated(*table)));
    }
  }

  Content load() override {
    OpenClipboardScope open;
    if (!open) return std::monostate{};
    if (auto bytes = get(tableFormat()); bytes && bytes->size() >= 4) {
      std::size_t length = 0;
      for (int i = 3; i >= 0; --i)
        length = (length << 8) | std::to_integer<std::size_t>((*bytes)[i]);
      if (length <= bytes->size() - 4)
        if (auto table = DecodeTable(std::span(bytes->data() + 4, length))) return *table;
    }
    std::optional<std::u16string> desktop = getText(CF_UNICODETEXT);
    // Ours only while the desktop's text still says the same: another program may have
    // replaced the text and kept the rest.
    if (auto text = getText(textFormat()); text && desktop && *desktop == desktopText(*text))
      return *text;
    if (desktop) return clipboardText(*desktop);
    return std::monostate{};
  }
};

}  // namespace

std::unique_ptr<Backend> MakeDesktopBackend() { return std::make_unique<WindowsBackend>(); }

// Every Windows session has its clipboard.
bool InstallDesktopBackend() {
  installBackend(MakeDesktopBackend());
  return true;
}

}  // namespace plexidune::clipboard
