// The application over QApplication.
#include "platform/forms/application.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/forms/end.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/translation/translated.h"

namespace plexidune::forms {

namespace {

// What the desktop connection said while it was being made, and who to tell.
std::string programName = "plexidune";
QString displayComplaint;
QtMessageHandler previousHandler = nullptr;

// Without a display Qt explains itself over several lines and then aborts; the program
// instead says so in one line and ends with status 1, as any command-line program would.
void handleStartUpMessage(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
  const QByteArray category = context.category ? QByteArray(context.category) : QByteArray();
  if (category.startsWith("qt.qpa")) {
    if (displayComplaint.isEmpty() && type != QtDebugMsg && type != QtInfoMsg)
      displayComplaint = message.trimmed();
    return;
  }
  if (type != QtFatalMsg) {
    if (previousHandler)
      previousHandler(type, context, message);
    else
      std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
    return;
  }
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string why;
  if ((!display || !*display) && (!wayland || !*wayland) && !std::getenv("QT_QPA_PLATFORM"))
    why = "DISPLAY is not set";
  else
    why = (displayComplaint.isEmpty() ? message.trimmed() : displayComplaint).toStdString();
  std::fprintf(stderr, translation::tr("%s: no display to show the window on (%s)\n"),
               programName.c_str(), why.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

struct Application::Native {
  Native(int& argc, char** argv) : app((Prepare(argc, argv), argc), argv) {
    qInstallMessageHandler(previousHandler);
  }
  static void Prepare(int argc, char** argv) {
    if (argc > 0 && argv[0] && *argv[0]) {
      programName = argv[0];
      if (auto slash = programName.rfind('/'); slash != std::string::npos)
        programName.erase(0, slash + 1);
    }
    previousHandler = qInstallMessageHandler(handleStartUpMessage);
  }
  QApplication app;
};

Application::Application(int& argc, char** argv) : native_(std::make_unique<Native>(argc, argv)) {}

Application::~Application() = default;

void Application::SetTitle(const std::u16string& title) {
  // Only the name: a display name would be added to every window's caption.
  SetAppTitle(title);
  QString name = QString::fromUtf16(title.data(), static_cast<qsizetype>(title.size()));
  QCoreApplication::setApplicationName(name);
}

void Application::SetVersion(const std::string& version) {
  QCoreApplication::setApplicationVersion(QString::fromStdString(version));
}

int Application::Run(Form& startup) {
  startup.RaiseLoad();
  if (Ended()) return 0;
  startup.Show();
  if (Ended()) return 0;
  return QApplication::exec();
}

}  // namespace plexidune::forms
