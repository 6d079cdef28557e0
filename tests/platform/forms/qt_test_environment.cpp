// The desktop connection for the Qt-based tests: one forms Application for the whole test
// program, on the offscreen platform unless QT_QPA_PLATFORM names another; and the test
// support over Qt's events.
#include "qt_test_environment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <memory>

#include "platform/forms/application.h"
#include "platform/forms/color.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/forms/native_control.h"

namespace plexidune::forms::for_tests {
namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app_ = std::make_unique<Application>(argc_, argv_);
    app_->SetTitle(u"Plexidune");
    app_->SetVersion("2.00");
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "plexidune-test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<Application> app_;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

MessageBoxLog::MessageBoxLog() {
  SetMessageBoxObserver([this](const std::u16string& prompt, const std::u16string& caption) {
    prompts.push_back(prompt);
    captions.push_back(caption);
  });
}

MessageBoxLog::~MessageBoxLog() { SetMessageBoxObserver(nullptr); }

bool Drop(Control& target, const QMimeData& data) {
  QWidget* widget = WidgetOf(target);
  QPoint at = widget->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &enter);
  if (!widget->acceptDrops() || !enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &drop);
  return drop.isAccepted();
}

std::string NativePath(const std::string& path) { return path; }

bool DropFiles(Control& target, const std::vector<std::string>& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& path : paths)
    urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
  data.setUrls(urls);
  return Drop(target, data);
}

bool DropText(Control& target, const std::string& text) {
  QMimeData data;
  data.setText(QString::fromStdString(text));
  return Drop(target, data);
}

bool DropAddress(Control& target, const std::string& url) {
  QMimeData data;
  data.setUrls({QUrl(QString::fromStdString(url))});
  return Drop(target, data);
}

void PressKey(Form& form, Key key) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus && form.ActiveControl()) focus = WidgetOf(*form.ActiveControl());
  if (!focus) focus = WidgetOf(form);
  switch (key) {
    case Key::Tab:
      QTest::keyClick(focus, Qt::Key_Tab);
      break;
    case Key::ShiftTab:
      QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
      break;
    case Key::Enter:
      QTest::keyClick(focus, Qt::Key_Return);
      break;
    case Key::Space:
      QTest::keyClick(focus, Qt::Key_Space);
      break;
  }
}

void Click(Control& control) { QTest::mouseClick(WidgetOf(control), Qt::LeftButton); }

bool WaitFor(const std::function<bool()>& done, int milliseconds) {
  return QTest::qWaitFor(done, milliseconds);
}

namespace {
Rgb rgbOf(const QColor& color) {
  return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
          static_cast<std::uint8_t>(color.blue())};
}
}  // namespace

std::optional<Rgb> BackColorOf(const Control& control) {
  QWidget* widget = WidgetOf(control);
  if (qobject_cast<QLineEdit*>(widget)) return rgbOf(widget->palette().color(QPalette::Base));
  if (!widget->autoFillBackground()) return std::nullopt;
  return rgbOf(widget->palette().color(QPalette::Window));
}

Rgb DesktopColor(int index) { return rgbOf(ToQColor(Color::System(index))); }

bool HasSingleBorder(const Control& control) {
  auto* frame = qobject_cast<QFrame*>(WidgetOf(control));
  return frame && frame->frameShape() == QFrame::Box && frame->lineWidth() == 1;
}

bool AcceptsDrops(const Control& control) { return WidgetOf(control)->acceptDrops(); }

std::vector<int> WindowIconSizes(const Form& form) {
  std::vector<int> sizes;
  for (QSize size : WidgetOf(form)->windowIcon().availableSizes()) sizes.push_back(size.width());
  return sizes;
}

std::vector<std::pair<int, int>> ProgramIconImages() {
  QFile file(":/plexidune/plexidune.ico");
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray ico = file.readAll();
  auto u16 = [&](int at) {
    return static_cast<unsigned char>(ico[at]) | (static_cast<unsigned char>(ico[at + 1]) << 8);
  };
  if (ico.size() < 6 || u16(2) != 1) return {};
  int count = u16(4);
  if (ico.size() < 6 + 16 * count) return {};
  QImageReader reader(":/plexidune/plexidune.ico");
  std::vector<std::pair<int, int>> images;
  for (int i = 0; i < count; ++i) {
    if (!reader.jumpToImage(i) || reader.read().isNull()) continue;
    int size = static_cast<unsigned char>(ico[6 + 16 * i]);
    images.emplace_back(size == 0 ? 256 : size, u16(6 + 16 * i + 6));
  }
  return images;
}

}  // namespace plexidune::forms::for_tests
