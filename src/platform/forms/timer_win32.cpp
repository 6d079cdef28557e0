// A timer over SetTimer on its form's window: WM_TIMER comes through the form's window
// procedure to the timer with that id.
#include <windows.h>

#include <map>

#include "platform/automation/automation_error.h"
#include "platform/forms/event.h"
#include "platform/forms/form.h"
#include "platform/forms/native_control_win32.h"
#include "platform/forms/timer.h"

namespace plexidune::forms {
namespace {

std::map<UINT_PTR, Timer*>& timers() {
  static std::map<UINT_PTR, Timer*> value;
  return value;
}

UINT_PTR nextId() {
  static UINT_PTR last = 0x100;
  return ++last;
}

}  // namespace

struct Timer::Native {
  HWND window = nullptr;
  UINT_PTR id = 0;
  bool running = false;
};

void DispatchTimer(UINT_PTR id) {
  auto it = timers().find(id);
  if (it != timers().end()) it->second->RaiseTimer();
}

Timer::Timer(Form& parent, std::string name)
    : name_(std::move(name)), native_(std::make_unique<Native>()) {
  native_->window = HandleOf(parent);
  native_->id = nextId();
  timers()[native_->id] = this;
}

Timer::~Timer() {
  if (native_->running) KillTimer(native_->window, native_->id);
  timers().erase(native_->id);
}

void Timer::SetInterval(std::int32_t milliseconds) {
  if (milliseconds < 0 || milliseconds > 65535)
    throw automation::AutomationError(380, u"Invalid property value");
  interval_ = milliseconds;
  // A new interval counts from now.
  if (native_->running) KillTimer(native_->window, native_->id);
  native_->running = false;
  Apply();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Apply();
}

void Timer::Apply() {
  if (enabled_ && interval_ > 0) {
    if (!native_->running)
      native_->running =
          SetTimer(native_->window, native_->id, static_cast<UINT>(interval_), nullptr) != 0;
  } else if (native_->running) {
    KillTimer(native_->window, native_->id);
    native_->running = false;
  }
}

void Timer::RaiseTimer() { RaiseEvent(timer_); }

}  // namespace plexidune::forms
