// One deck's run, with the host that stands in for the window: the check box is the
// request's markers, the bar a number, the message box a value kept for the caller, and the
// end of the program the end of this run.
#include "library/deck_run.h"

#include "conversion/convert_slides.h"
#include "conversion/launch.h"
#include "conversion/run_host.h"

namespace plexidune::library {

namespace {

class LibraryHost : public conversion::RunHost {
 public:
  explicit LibraryHost(bool markers) : markers_(markers) {}

  bool markersWanted() override { return markers_; }
  float progressWidth() override { return width_; }
  void setProgressWidth(float twips) override { width_ = twips; }
  void showMessage(const std::u16string& text) override { message_ = text; }
  void endProgram() override {}

  const std::u16string& message() const { return message_; }

 private:
  bool markers_;
  float width_ = 4050;  // where the window's wait leaves the bar
  std::u16string message_;
};

}  // namespace

DeckRunEnd runDeck(const DeckRun& request) {
  conversion::Run run;
  run.presentation = request.presentation;
  run.document = request.document;
  run.allText = request.allText;
  run.format = request.format;
  conversion::LaunchApplications(run);
  LibraryHost host(request.markers);
  DeckRunEnd end;
  end.outcome = conversion::Convert(run, host);
  end.message = host.message();
  return end;
}

}  // namespace plexidune::library
