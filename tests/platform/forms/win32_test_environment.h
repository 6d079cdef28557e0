// What the Win32-based tests share beyond the backend-neutral support: OLE data objects
// that offer exactly the formats a test gives them, drops of them onto a control's
// registered drop target, and the program's messages run until the queue is empty.
#pragma once

// <windows.h> comes before the headers that build on it.
// clang-format off
#include <windows.h>
#include <ole2.h>
// clang-format on

#include <cstddef>
#include <string>
#include <vector>

#include "forms_test_support.h"

namespace plexidune::forms {
class Application;
}

namespace plexidune::forms::for_tests {

struct Offered {
  CLIPFORMAT format;
  std::vector<std::byte> bytes;  // handed out in an HGLOBAL
};

// A data object offering these formats (and no others); one reference, the caller's.
IDataObject* MakeDataObject(std::vector<Offered> formats);

// The desktop's file list (a DROPFILES block) with the names in UTF-16, or, as older
// programs give it, in the ANSI code page.
std::vector<std::byte> FileList(const std::vector<std::u16string>& files);
std::vector<std::byte> AnsiFileList(const std::vector<std::string>& files);
std::vector<std::byte> Utf16Text(const std::u16string& text);
CLIPFORMAT Registered(const wchar_t* name);

// Drags the data over the control's drop target and drops it with the effects the source
// allows. Returns whether the target took the drop; `effect` gets the effect it chose.
bool DropData(Control& target, IDataObject* data,
              DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
              DWORD* effect = nullptr);

// The test program's one Application.
Application& TheApplication();

// Dispatches every message waiting for the thread (a stale end of the program included).
void ProcessMessages();

}  // namespace plexidune::forms::for_tests
