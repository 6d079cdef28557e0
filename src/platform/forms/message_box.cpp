// Message boxes over Qt's QMessageBox.
#include "platform/forms/message_box.h"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include "platform/automation/text.h"
#include "platform/forms/end.h"

namespace plexidune::forms {
namespace {

std::u16string& title() {
  static std::u16string value;
  return value;
}

for_tests::MessageBoxObserver& observer() {
  static for_tests::MessageBoxObserver value;
  return value;
}

QString toQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The box belongs to the window the user sees, so that it stays above it even when that
// window is topmost.
QWidget* owner() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && !qobject_cast<QMessageBox*>(window)) return window;
  return nullptr;
}

}  // namespace

void SetAppTitle(std::u16string value) { title() = std::move(value); }
const std::u16string& AppTitle() { return title(); }

void MsgBox(const std::u16string& prompt) {
  if (observer()) {
    observer()(prompt, title());
    return;
  }
  // File names in the prompt may hold bytes that are no text.
  QMessageBox box(QMessageBox::NoIcon, toQString(title()), toQString(automation::readable(prompt)),
                  QMessageBox::Ok, owner());
  box.setWindowModality(Qt::ApplicationModal);
  // No icon anywhere: the desktop's style may give the OK button one of its own.
  box.button(QMessageBox::Ok)->setIcon(QIcon());
  if (box.parentWidget() && (box.parentWidget()->windowFlags() & Qt::WindowStaysOnTopHint))
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // Wide enough for its caption, as the desktop's own message boxes are.
  if (auto* layout = qobject_cast<QGridLayout*>(box.layout())) {
    int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    layout->rowCount(), 0, 1, layout->columnCount());
  }
  box.exec();
}

void for_tests::SetMessageBoxObserver(MessageBoxObserver value) { observer() = std::move(value); }

}  // namespace plexidune::forms
