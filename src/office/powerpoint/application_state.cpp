// Opening, activating and closing presentations and their windows.
#include "office/powerpoint/application_state.h"

#include <algorithm>

namespace plexidune::powerpoint {

std::shared_ptr<WindowState> ApplicationState::activeWindow() const {
  return windows.empty() ? nullptr : windows.back();
}

void ApplicationState::add(const std::shared_ptr<OpenPresentation>& presentation, bool withWindow) {
  presentation->application = weak_from_this();
  presentations.push_back(presentation);
  if (!withWindow) return;
  auto window = std::make_shared<WindowState>();
  window->presentation = presentation;
  windows.push_back(window);
}

void ApplicationState::activate(const std::shared_ptr<WindowState>& window) {
  auto it = std::find(windows.begin(), windows.end(), window);
  if (it == windows.end()) return;
  std::rotate(it, it + 1, windows.end());
}

void ApplicationState::close(const std::shared_ptr<OpenPresentation>& presentation) {
  presentation->open = false;
  std::erase(presentations, presentation);
  std::erase_if(windows, [&](const std::shared_ptr<WindowState>& w) {
    if (w->presentation != presentation) return false;
    w->open = false;
    w->selectNothing();
    return true;
  });
}

void ApplicationState::closeAll() {
  while (!presentations.empty()) close(presentations.back());
}

void ApplicationState::quit() {
  closeAll();
  hasQuit = true;
}

std::shared_ptr<WindowState> ApplicationState::activeWindowShowing(const PageAddress& page) const {
  auto window = activeWindow();
  return window && window->shows(page) ? window : nullptr;
}

}  // namespace plexidune::powerpoint
