// The Win32 forms backend as Windows users meet it, under Wine: drops from OLE data
// objects, the frame and the client area, the real message box, the keyboard, the end of
// the message loop and the default handling of a failure inside it, timers and the screen's
// resolution.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/automation/automation_error.h"
#include "platform/forms/application.h"
#include "platform/forms/check_box.h"
#include "platform/forms/command_button.h"
#include "platform/forms/data_object.h"
#include "platform/forms/end.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/message_box.h"
#include "platform/forms/native_control_win32.h"
#include "platform/forms/text_box.h"
#include "platform/forms/timer.h"
#include "platform/forms/twips.h"
#include "win32_test_environment.h"

using namespace plexidune::forms;
using plexidune::automation::AutomationError;

namespace {

class FormsWin32Test : public ::testing::Test {
 protected:
  void SetUp() override { for_tests::ResetEnded(); }
  void TearDown() override {
    for_tests::ResetEnded();
    for_tests::ProcessMessages();
  }
};

struct Dropped {
  bool files = false, text = false;
  std::vector<std::u16string> list;
};

struct DropCase {
  const char* name;
  std::vector<for_tests::Offered> formats;
  Dropped expected;
};

TEST_F(FormsWin32Test, TheDropOffersAFileListExactlyWhenItCarriesTheDesktopsFileList) {
  using for_tests::FileList, for_tests::Utf16Text;
  const CLIPFORMAT address = for_tests::Registered(L"UniformResourceLocatorW");
  const DropCase cases[] = {
      {"files, in the drop's order",
       {{CF_HDROP, FileList({u"C:\\talks\\会议 2024.ppt", u"C:\\talks\\a.doc"})}},
       {true, false, {u"C:\\talks\\会议 2024.ppt", u"C:\\talks\\a.doc"}}},
      {"files named in the ANSI code page",
       {{CF_HDROP, for_tests::AnsiFileList({"C:\\talks\\intro.ppt"})}},
       {true, false, {u"C:\\talks\\intro.ppt"}}},
      {"files and text",
       {{CF_UNICODETEXT, Utf16Text(u"x")}, {CF_HDROP, FileList({u"D:\\a.ppt"})}},
       {true, true, {u"D:\\a.ppt"}}},
      {"text", {{CF_UNICODETEXT, Utf16Text(u"C:\\talks\\intro.ppt")}}, {false, true, {}}},
      {"a browser's link",
       {{address, Utf16Text(u"https://example.com/intro.ppt")},
        {CF_UNICODETEXT, Utf16Text(u"https://example.com/intro.ppt")}},
       {false, true, {}}},
      {"nothing", {}, {false, false, {}}},
      // A file list that names no file is no file list the handler could read.
      {"an empty file list", {{CF_HDROP, FileList({})}}, {false, false, {}}},
  };
  Form form;
  TextBox box(form, "Text1");
  std::vector<Dropped> seen;
  box.OnOLEDragDrop([&](DataObject& data, std::int32_t&, std::int16_t, std::int16_t, float, float) {
    Dropped d{data.GetFormat(vbCFFiles), data.GetFormat(vbCFText), {}};
    for (std::int32_t i = 1; i <= data.FilesCount(); ++i) d.list.push_back(data.Files(i));
    seen.push_back(d);
  });
  for (const DropCase& c : cases) {
    seen.clear();
    IDataObject* data = for_tests::MakeDataObject(c.formats);
    EXPECT_TRUE(for_tests::DropData(box, data)) << c.name;
    data->Release();
    ASSERT_EQ(seen.size(), 1u) << c.name << ": every drop reaches the handler";
    EXPECT_EQ(seen[0].files, c.expected.files) << c.name;
    EXPECT_EQ(seen[0].text, c.expected.text) << c.name;
    EXPECT_EQ(seen[0].list, c.expected.list) << c.name;
  }
  EXPECT_EQ(box.Text(), u"") << "the box inserts nothing itself";
}

TEST_F(FormsWin32Test, TheBoxTakesACopyOrALinkAndNeverAMove) {
  Form form;
  TextBox box(form, "Text1");
  int drops = 0;
  std::int32_t effectSeen = -1;
  std::int16_t buttonSeen = 0;
  box.OnOLEDragDrop(
      [&](DataObject&, std::int32_t& effect, std::int16_t button, std::int16_t, float, float) {
        ++drops;
        effectSeen = effect;
        buttonSeen = button;
      });
  const struct {
    DWORD allowed, chosen;
  } cases[] = {
      {DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_COPY},
      {DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_LINK},
      // A file manager asked to move the presentation would take it from its folder.
      {DROPEFFECT_MOVE, DROPEFFECT_NONE},
  };
  for (auto [allowed, chosen] : cases) {
    drops = 0;
    IDataObject* data =
        for_tests::MakeDataObject({{CF_HDROP, for_tests::FileList({u"C:\\a.ppt"})}});
    DWORD effect = 99;
    EXPECT_EQ(for_tests::DropData(box, data, allowed, &effect), chosen != DROPEFFECT_NONE);
    data->Release();
    EXPECT_EQ(effect, chosen) << "allowed " << allowed;
    EXPECT_EQ(drops, chosen != DROPEFFECT_NONE ? 1 : 0) << "allowed " << allowed;
    if (drops) {
      EXPECT_EQ(effectSeen, static_cast<std::int32_t>(chosen));
      EXPECT_EQ(buttonSeen, 1) << "the left button dragged it";
    }
  }
}

TEST_F(FormsWin32Test, ABoxRegistersForDropsOnlyWithAHandlerAndNotWhileItsWindowIsDisabled) {
  Form form;
  TextBox box(form, "Text1");
  EXPECT_FALSE(for_tests::AcceptsDrops(box));
  EXPECT_EQ(RegisterDragDrop(HandleOf(box), nullptr), E_INVALIDARG);
  int drops = 0;
  box.OnOLEDragDrop(
      [&](DataObject&, std::int32_t&, std::int16_t, std::int16_t, float, float) { ++drops; });
  EXPECT_TRUE(for_tests::AcceptsDrops(box));
  // Registered with OLE itself, where the desktop's drops look for it.
  IDropTarget* other = box.Native().dropTarget;
  EXPECT_EQ(RegisterDragDrop(HandleOf(box), other), DRAGDROP_E_ALREADYREGISTERED);
  // Drops that reach the window itself (Wine's desktop drops do) go on to the control under
  // the pointer; elsewhere on the window they are refused.
  box.Move(120, 600, 2535, 270);
  IDropTarget* window = form.Native().dropTarget;
  ASSERT_NE(window, nullptr);
  RECT r{};
  GetWindowRect(HandleOf(box), &r);
  for (auto [point, taken] :
       {std::pair{POINTL{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, true},
        std::pair{POINTL{r.right + 40, r.bottom + 40}, false}}) {
    IDataObject* data =
        for_tests::MakeDataObject({{CF_HDROP, for_tests::FileList({u"C:\\a.ppt"})}});
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
    window->DragEnter(data, MK_LBUTTON, point, &effect);
    effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
    window->DragOver(MK_LBUTTON, point, &effect);
    EXPECT_EQ(effect, taken ? DWORD{DROPEFFECT_COPY} : DWORD{DROPEFFECT_NONE});
    effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
    window->Drop(data, 0, point, &effect);
    data->Release();
    EXPECT_EQ(effect, taken ? DWORD{DROPEFFECT_COPY} : DWORD{DROPEFFECT_NONE});
  }
  EXPECT_EQ(drops, 1) << "the drop over the box reached it, the one beside it did not";
  drops = 0;
  // A message box of the program disables its window: no drop lands behind it.
  EnableWindow(HandleOf(form), FALSE);
  EXPECT_FALSE(for_tests::DropFiles(box, {"/a.ppt"}));
  EnableWindow(HandleOf(form), TRUE);
  EXPECT_TRUE(for_tests::DropFiles(box, {"/a.ppt"}));
  EXPECT_EQ(drops, 1);
  box.OnOLEDragDrop(nullptr);
  EXPECT_FALSE(for_tests::AcceptsDrops(box));
}

TEST_F(FormsWin32Test, AFixedSingleFrameHasACloseBoxOnlyAndKeepsItsClientArea) {
  Form form;
  form.SetClientSize(5730, 1125);
  form.SetBorderStyle(BorderStyle::FixedSingle);
  form.SetMinButton(false);
  form.SetMaxButton(false);
  HWND hwnd = HandleOf(form);
  LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_CAPTION);
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, TwipsToPixels(5730));
  EXPECT_EQ(client.bottom, TwipsToPixels(1125));
  EXPECT_EQ(Form::FromHandle(form.hWnd()), &form);
  EXPECT_EQ(reinterpret_cast<HWND>(static_cast<std::intptr_t>(form.hWnd())), hwnd)
      << "the program's handle is the window's own";
}

// What a real MessageBoxW showed, read from its dialog while it is up.
struct ShownBox {
  std::wstring caption, text;
  std::vector<std::wstring> buttons;
  bool icon = false;
};
ShownBox* shownBox = nullptr;

BOOL CALLBACK readChild(HWND child, LPARAM) {
  wchar_t cls[32] = {}, text[256] = {};
  GetClassNameW(child, cls, 32);
  GetWindowTextW(child, text, 256);
  if (lstrcmpiW(cls, L"Button") == 0) shownBox->buttons.push_back(text);
  if (lstrcmpiW(cls, L"Static") == 0) {
    if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        SendMessageW(child, STM_GETICON, 0, 0))
      shownBox->icon = true;
    else if (text[0])
      shownBox->text = text;
  }
  return TRUE;
}

BOOL CALLBACK findBox(HWND hwnd, LPARAM found) {
  wchar_t cls[32] = {};
  GetClassNameW(hwnd, cls, 32);
  if (lstrcmpW(cls, L"#32770") == 0 && IsWindowVisible(hwnd)) {
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK answerBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findBox, reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  KillTimer(nullptr, timer);
  wchar_t caption[256] = {};
  GetWindowTextW(box, caption, 256);
  shownBox->caption = caption;
  EnumChildWindows(box, readChild, 0);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(FormsWin32Test, AMessageBoxHasOkOnlyNoIconAndTheApplicationTitle) {
  ShownBox seen;
  shownBox = &seen;
  UINT_PTR timer = SetTimer(nullptr, 0, 50, answerBox);
  MsgBox(u"V1.0 by Orvandelmir");
  KillTimer(nullptr, timer);
  shownBox = nullptr;
  EXPECT_EQ(seen.caption, L"Plexidune");
  EXPECT_EQ(seen.text, L"V1.0 by Orvandelmir");
  ASSERT_EQ(seen.buttons.size(), 1u);
  EXPECT_EQ(seen.buttons[0], L"OK");
  EXPECT_FALSE(seen.icon);
}

TEST_F(FormsWin32Test, TabEnterAndSpaceWorkAsInEveryWindowsDialog) {
  Form form;
  CommandButton start(form, "Command1");
  TextBox box(form, "Text1");
  CommandButton about(form, "Command2");
  CheckBox check(form, "Check1");
  Label label(form, "Label3");
  start.SetTabIndex(0);
  box.SetTabIndex(2);
  about.SetTabIndex(4);
  check.SetTabIndex(5);
  label.SetTabIndex(6);
  for (Control* c : std::vector<Control*>{&start, &box, &about, &check, &label})
    c->Move(120, 120, 735, 345);
  int starts = 0, abouts = 0;
  start.OnClick([&] { ++starts; });
  about.OnClick([&] { ++abouts; });
  form.Show();
  ASSERT_EQ(form.ActiveControl(), &start);

  using for_tests::Key;
  const struct {
    Key key;
    Control* focused;
  } walk[] = {{Key::Tab, &box},   {Key::Tab, &about},      {Key::Tab, &check},
              {Key::Tab, &start}, {Key::ShiftTab, &check}, {Key::ShiftTab, &about}};
  for (auto [key, focused] : walk) {
    for_tests::PressKey(form, key);
    EXPECT_EQ(form.ActiveControl(), focused) << focused->Name();
    // The keyboard's own focus, while the window is the one in front (other test programs
    // may share the screen).
    if (GetForegroundWindow() == HandleOf(form)) {
      EXPECT_EQ(GetFocus(), HandleOf(*focused)) << focused->Name();
    }
  }
  for_tests::PressKey(form, Key::Enter);
  for_tests::PressKey(form, Key::Space);
  EXPECT_EQ(abouts, 2);
  EXPECT_EQ(starts, 0);
  for_tests::PressKey(form, Key::Tab);
  for_tests::PressKey(form, Key::Space);
  EXPECT_EQ(check.Value(), vbChecked);
  for_tests::Click(check);
  EXPECT_EQ(check.Value(), vbUnchecked);
  for_tests::PressKey(form, Key::Enter);
  EXPECT_EQ(check.Value(), vbUnchecked) << "Enter presses buttons, not check boxes";

  // A disabled control hands the focus on, and Tab passes it by.
  start.SetFocus();
  start.SetEnabled(false);
  EXPECT_EQ(form.ActiveControl(), &box);
  for_tests::PressKey(form, Key::ShiftTab);
  EXPECT_EQ(form.ActiveControl(), &check);
  for_tests::Click(about);
  EXPECT_EQ(abouts, 3);
}

TEST_F(FormsWin32Test, EndLeavesTheMessageLoopAndNoEventFollows) {
  Form form;
  CommandButton button(form, "Command1");
  Timer timer(form, "Timer1");
  int clicks = 0, ticks = 0;
  button.OnClick([&] { ++clicks; });
  timer.SetEnabled(false);
  timer.SetInterval(20);
  timer.OnTimer([&] {
    ++ticks;
    // A click already waiting in the queue when the program ends.
    PostMessageW(HandleOf(form), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                 reinterpret_cast<LPARAM>(HandleOf(button)));
    End();
  });
  form.OnLoad([&] { timer.SetEnabled(true); });
  EXPECT_EQ(for_tests::TheApplication().Run(form), 0);
  EXPECT_EQ(ticks, 1);
  for_tests::ProcessMessages();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(IsWindowVisible(HandleOf(form))) << "the windows go";
}

TEST_F(FormsWin32Test, AFailureInsideTheMessageLoopIsReportedThenEndsTheProgram) {
  for_tests::MessageBoxLog boxes;
  Form form;
  CommandButton button(form, "Command1");
  button.Move(0, 0, 735, 345);
  int clicks = 0;
  button.OnClick([&] {
    ++clicks;
    throw AutomationError(plexidune::automation::ErrorNumber::CannotCreateObject);
  });
  form.OnLoad([&] {
    // Two presses wait in the queue; the first fails.
    for (int i = 0; i < 2; ++i)
      PostMessageW(HandleOf(form), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                   reinterpret_cast<LPARAM>(HandleOf(button)));
  });
  EXPECT_EQ(for_tests::TheApplication().Run(form), 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(boxes.prompts, std::vector<std::u16string>{
                               u"Run-time error '429':\n\nActiveX component can't create object"});
  EXPECT_EQ(boxes.captions, std::vector<std::u16string>{u"Plexidune"});
  EXPECT_TRUE(Ended());
}

TEST_F(FormsWin32Test, ClosingTheWindowEndsTheProgram) {
  Form form;
  Timer timer(form, "Timer1");
  int ticks = 0;
  timer.SetInterval(10);
  timer.OnTimer([&] { ++ticks; });
  form.OnLoad([&] { PostMessageW(HandleOf(form), WM_CLOSE, 0, 0); });
  EXPECT_EQ(for_tests::TheApplication().Run(form), 0);
  EXPECT_TRUE(Ended());
  int before = ticks;
  for_tests::WaitFor([] { return false; }, 50);
  EXPECT_EQ(ticks, before) << "no tick after the window was closed";
}

TEST_F(FormsWin32Test, ATimerTicksEveryIntervalFromWhenItWasEnabled) {
  Form form;
  Timer timer(form, "Timer1");
  timer.SetEnabled(false);
  timer.SetInterval(40);
  std::vector<std::chrono::steady_clock::time_point> at;
  timer.OnTimer([&] { at.push_back(std::chrono::steady_clock::now()); });
  auto enabled = std::chrono::steady_clock::now();
  timer.SetEnabled(true);
  ASSERT_TRUE(for_tests::WaitFor([&] { return at.size() >= 3; }, 5000));
  timer.SetEnabled(false);
  // Never early: the desktop's timers may come late, never before their time.
  EXPECT_GE(at[0] - enabled, std::chrono::milliseconds(35));
  EXPECT_GE(at[2] - enabled, std::chrono::milliseconds(3 * 40 - 15));
  std::size_t count = at.size();
  for_tests::WaitFor([] { return false; }, 100);
  EXPECT_EQ(at.size(), count) << "a disabled timer is still";
}

TEST_F(FormsWin32Test, TwipsComeFromTheScreensRealResolution) {
  // The manifest declares the program DPI-aware, so the desktop does not stretch it and
  // tells it the resolution as it is.
  EXPECT_TRUE(IsProcessDPIAware());
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  EXPECT_FLOAT_EQ(TwipsPerPixel(), 1440.0f / static_cast<float>(dpi));
  Form form;
  Label label(form, "Label1");
  label.Move(120, 120, 4500, 375);
  RECT r{};
  GetWindowRect(HandleOf(label), &r);
  EXPECT_EQ(r.right - r.left, TwipsToPixels(4500));
  EXPECT_EQ(r.bottom - r.top, TwipsToPixels(375));
}

}  // namespace
