// What the Qt-based tests share beyond the backend-neutral support: drops of any data, as
// the toolkit delivers them.
#pragma once

#include <QMimeData>

#include "forms_test_support.h"

namespace plexidune::forms::for_tests {

// A drop onto the control's widget, with the drag entering first, as a drag from another
// program arrives. Returns whether the widget accepted the drop.
bool Drop(Control& target, const QMimeData& data);

}  // namespace plexidune::forms::for_tests
