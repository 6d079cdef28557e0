// A command button over QPushButton.
#include "platform/forms/command_button.h"

#include <QKeyEvent>
#include <QPushButton>

#include "platform/forms/event.h"
#include "platform/forms/native_control.h"

namespace plexidune::forms {
namespace {

// Enter presses the button that has the focus, as on Windows, where the focused button is
// the default one; Space keeps Qt's press on release. Outside a dialog Qt's own answer to
// Enter (autoDefault) would not reach the button.
class PushButton : public QPushButton {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (!event->isAutoRepeat()) click();
      event->accept();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

QPushButton* buttonOf(const Control& control) {
  return static_cast<QPushButton*>(WidgetOf(control));
}
}  // namespace

CommandButton::CommandButton(Form& parent, std::string name)
    : Control(parent, std::move(name), std::make_unique<NativeControl>(new PushButton)) {
  QPushButton* button = buttonOf(*this);
  button->setFocusPolicy(Qt::StrongFocus);
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, [this] { RaiseClick(); });
}

std::u16string CommandButton::Caption() const { return buttonOf(*this)->text().toStdU16String(); }

void CommandButton::SetCaption(const std::u16string& caption) {
  buttonOf(*this)->setText(
      QString::fromUtf16(caption.data(), static_cast<qsizetype>(caption.size())));
}

void CommandButton::RaiseClick() { RaiseEvent(click_); }

}  // namespace plexidune::forms
