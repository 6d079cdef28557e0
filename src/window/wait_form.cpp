// WaitForm: its layout and initial states, start-up, About, the drop of a presentation,
// and Start with the wait that hands over to the conversion run.
#include "window/wait_form.h"

#include "conversion/convert_slides.h"
#include "conversion/launch.h"
#include "platform/automation/create_object.h"
#include "platform/automation/member_path.h"
#include "platform/automation/text.h"
#include "platform/forms/end.h"
#include "platform/forms/message_box.h"
#include "platform/translation/translated.h"
#include "platform/user32/user32.h"

namespace plexidune::window {

// The window's texts are written in Chinese, as the window shows them unless the user's
// language has a catalog of its own (English). About's text and the message boxes' caption,
// the program's name, read the same in every language.
using translation::windowTr;

WaitForm::WaitForm() {
  SetCaption(windowTr(u"幻灯片文字提取程序"));
  SetBorderStyle(forms::BorderStyle::FixedSingle);
  SetMinButton(false);
  SetMaxButton(false);
  SetClientSize(5730, 1125);
  SetIcon(":/plexidune/plexidune.ico");
  SetStartUpPosition(forms::StartUpPosition::CenterScreen);

  Label2.SetCaption(windowTr(u"提示：请将PPT文件拖入下格，按开始，并等待一分钟"));
  Label2.Move(240, 120, 4335, 255);
  Label2.SetTabIndex(3);

  // The progress bar lies over the hint's place and grows from the left.
  Label1.Move(120, 120, 4500, 375);
  Label1.SetBackColor(forms::Color::Rgb(64, 0, 64));
  Label1.SetBorderStyle(true);
  Label1.SetVisible(false);
  Label1.SetTabIndex(1);

  Line1.SetPoints(120, 480, 4560, 480);

  Text1.Move(120, 600, 2535, 270);
  Text1.SetLocked(true);
  Text1.SetBackColor(forms::Color::System(forms::COLOR_BTNFACE));
  Text1.SetTabIndex(2);
  Text1.OnOLEDragDrop([this](forms::DataObject& Data, std::int32_t& Effect, std::int16_t Button,
                             std::int16_t Shift, float X,
                             float Y) { Text1_OLEDragDrop(Data, Effect, Button, Shift, X, Y); });

  Command2.SetCaption(windowTr(u"关于"));
  Command2.Move(2880, 600, 735, 345);
  Command2.SetTabIndex(4);
  Command2.OnClick([this] { Command2_Click(); });

  Command1.SetCaption(windowTr(u"开始"));
  Command1.Move(3840, 600, 735, 345);
  Command1.SetEnabled(false);
  Command1.SetTabIndex(0);
  Command1.OnClick([this] { Command1_Click(); });

  // Taller than the client area: the window's edge cuts the caption's last line off.
  Label3.SetCaption(windowTr(u"转换时加分隔标志"));
  Label3.Move(4800, 600, 735, 855);
  Label3.SetTabIndex(6);

  Check1.Move(4920, 240, 210, 255);
  Check1.SetValue(forms::vbUnchecked);
  Check1.SetTabIndex(5);

  Timer1.SetEnabled(false);
  Timer1.SetInterval(1000);
  Timer1.OnTimer([this] { Timer1_Timer(); });

  OnLoad([this] { Form_Load(); });
}

void WaitForm::Form_Load() {
  // The progress bar starts empty.
  Label1.SetWidth(0);
  // The advice comes before the window is first shown.
  forms::MsgBox(windowTr(u"最好将运行的 WORD 和 POWERPOINT 关闭。"));
  // Topmost, moved to the screen's top-left corner, its size kept.
  SetWindowPos(hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE);
}

void WaitForm::Command2_Click() { forms::MsgBox(u"V1.0 by Orvandelmir"); }

void WaitForm::Text1_OLEDragDrop(forms::DataObject& Data, std::int32_t&, std::int16_t, std::int16_t,
                                 float, float) {
  // Only a drop that carries a list of files can name a presentation; of the list, only
  // the first file counts.
  if (!Data.GetFormat(forms::vbCFFiles)) return;
  std::u16string path = Data.Files(1);
  // A new file-system object for every drop that carries files.
  automation::ObjectRef fso = automation::CreateObject(u"Scripting.FileSystemObject");
  automation::Variant extension =
      automation::call(fso, u"GetExtensionName", {automation::byRef(path)});
  // Only the answer is upper-cased; the path stays as the drop gave it.
  if (automation::upperCase(extension.toString()) != u"PPT") return;
  // Accepted: the path is shown and kept, and Start is made ready, in this order.
  Text1.SetText(path);
  PresentationPath = path;
  Command1.SetEnabled(true);
  Command1.SetFocus();
}

void WaitForm::Command1_Click() {
  // Before the first application is asked for, so Start cannot be pressed twice.
  Command1.SetEnabled(false);
  // Both applications, the blank document and the presentation: each step attempted once,
  // a failing one skipped.
  conversion::LaunchApplications(run);
  // The bar takes the hint's place, and the wait starts afresh.
  Label2.SetVisible(false);
  Label1.SetVisible(true);
  WaitTicks = 0;
  Timer1.SetEnabled(true);
}

void WaitForm::Timer1_Timer() {
  WaitTicks = static_cast<std::int16_t>(WaitTicks + 1);
  if (WaitTicks > 9) {
    // The tenth tick: the wait is over. The run does not come back: it ends the program.
    Timer1.SetEnabled(false);
    conversion::ConvertSlides(run, *this);
  } else {
    // The first nine ticks grow the bar, from its width as the control has it, not from the tick
    // count.
    Label1.SetWidth(Label1.Width() + 450);
  }
}

// Check1 counts as checked when its value is 1.
bool WaitForm::markersWanted() { return Check1.Value() == 1; }
float WaitForm::progressWidth() { return Label1.Width(); }
void WaitForm::setProgressWidth(float twips) { Label1.SetWidth(twips); }
void WaitForm::showMessage(const std::u16string& text) { forms::MsgBox(text); }
void WaitForm::endProgram() { forms::End(); }

}  // namespace plexidune::window
