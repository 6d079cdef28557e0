// WaitForm, the program's one window: the hint, the path box a presentation is dropped
// onto, About, Start, the check box for separator marks, and the progress bar that the
// wait and the conversion run fill.
#pragma once

#include <cstdint>

#include "conversion/run_host.h"
#include "platform/forms/check_box.h"
#include "platform/forms/command_button.h"
#include "platform/forms/data_object.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/line.h"
#include "platform/forms/text_box.h"
#include "platform/forms/timer.h"
#include "shared/module1.h"

namespace plexidune::window {

// The window holds the program's module (Module1), and with it the run.
class WaitForm : public forms::Form, public Module1, public conversion::RunHost {
 public:
  WaitForm();

  // The controls, in the order they lie on the window.
  forms::Label Label2{*this, "Label2"};
  forms::Label Label1{*this, "Label1"};
  forms::Line Line1{*this, "Line1"};
  forms::TextBox Text1{*this, "Text1"};
  forms::CommandButton Command2{*this, "Command2"};
  forms::CommandButton Command1{*this, "Command1"};
  forms::Label Label3{*this, "Label3"};
  forms::CheckBox Check1{*this, "Check1"};
  forms::Timer Timer1{*this, "Timer1"};

  // The handlers, named after control and event.
  void Form_Load();
  void Command2_Click();
  void Text1_OLEDragDrop(forms::DataObject& Data, std::int32_t& Effect, std::int16_t Button,
                         std::int16_t Shift, float X, float Y);
  void Command1_Click();
  void Timer1_Timer();

  // What the conversion run reads and sets on the window: the check box, the bar, the
  // message box, the end of the program.
  bool markersWanted() override;
  float progressWidth() override;
  void setProgressWidth(float twips) override;
  void showMessage(const std::u16string& text) override;
  void endProgram() override;
};

}  // namespace plexidune::window
