// What the process's single PowerPoint holds: its open presentations, its windows in the
// order they were last activated, and whether it is visible.
#pragma once

#include <memory>
#include <vector>

#include "office/powerpoint/open_presentation.h"
#include "office/powerpoint/passwords.h"
#include "office/powerpoint/window_state.h"

namespace plexidune::powerpoint {

struct ApplicationState : std::enable_shared_from_this<ApplicationState> {
  bool visible = false;                  // an application started by automation starts hidden
  bool hasQuit = false;                  // its objects answer that it has disconnected
  std::shared_ptr<Passwords> passwords;  // from the host; never null
  std::vector<std::shared_ptr<OpenPresentation>> presentations;  // in the order opened
  std::vector<std::shared_ptr<WindowState>> windows;             // the active window last

  // The active window; null when no window is open.
  std::shared_ptr<WindowState> activeWindow() const;
  // Adds the presentation, and a window for it showing slide 1 that becomes the active one.
  void add(const std::shared_ptr<OpenPresentation>& presentation, bool withWindow);
  void activate(const std::shared_ptr<WindowState>& window);
  // Closes the presentation and its windows; the window activated before becomes active.
  void close(const std::shared_ptr<OpenPresentation>& presentation);
  void closeAll();
  // Closes everything and ends the application: Quit, or the end of the program that started it.
  void quit();
  // The active window when it shows `page`, else null: what is selected must be shown.
  std::shared_ptr<WindowState> activeWindowShowing(const PageAddress& page) const;
};

}  // namespace plexidune::powerpoint
