// Inside the Win32 forms backend only (and its tests): a drop's data object made from the
// OLE data object the drop delivers, and the drop target the path box registers.
#pragma once

// <windows.h> comes before the headers that build on it.
// clang-format off
#include <windows.h>
#include <ole2.h>
// clang-format on

#include "platform/forms/data_object.h"

namespace plexidune::forms {

class TextBox;

// The file list when the data object carries the desktop's file list (CF_HDROP), in the
// drop's order, as DragQueryFileW gives it; text when it carries text.
DataObject DataObjectFrom(IDataObject* data);

// A new drop target (one reference, the caller's) that hands every drop to the box's
// OLEDragDrop.
IDropTarget* MakeDropTarget(TextBox& box);

struct NativeControl;
// Registers the form's window as a drop target that hands each drag on to the control
// under it; once per form.
void RegisterFormDropTarget(NativeControl& form);

}  // namespace plexidune::forms
