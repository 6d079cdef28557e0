// From an OLE drop to the handler's data object, and the drop target that delivers it.
#include "platform/forms/drop_data_win32.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/native_control_win32.h"
#include "platform/forms/text_box.h"
#include "platform/forms/twips.h"

namespace plexidune::forms {
namespace {

bool offers(IDataObject* data, CLIPFORMAT format) {
  FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  return data->QueryGetData(&wanted) == S_OK;
}

std::vector<std::u16string> filesOf(IDataObject* data) {
  std::vector<std::u16string> files;
  FORMATETC wanted{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (data->GetData(&wanted, &medium) != S_OK) return files;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
    auto drop = static_cast<HDROP>(medium.hGlobal);
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      UINT length = DragQueryFileW(drop, i, nullptr, 0);
      if (length == 0) continue;
      std::u16string path(length + 1, u'\0');
      UINT got = DragQueryFileW(drop, i, reinterpret_cast<wchar_t*>(path.data()), length + 1);
      path.resize(got);
      if (!path.empty()) files.push_back(std::move(path));
    }
  }
  ReleaseStgMedium(&medium);
  return files;
}

// The box takes a copy or a link of what is dragged, never a move: a file manager asked
// to move a file onto the box would take it away from its folder.
DWORD effectFor(const TextBox& box, DWORD allowed) {
  if (!IsWindowEnabled(box.Parent().Native().hwnd)) return DROPEFFECT_NONE;  // a box is open
  if (allowed & DROPEFFECT_COPY) return DROPEFFECT_COPY;
  if (allowed & DROPEFFECT_LINK) return DROPEFFECT_LINK;
  return DROPEFFECT_NONE;
}

std::int16_t buttonOf(DWORD keys) {
  return static_cast<std::int16_t>(((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) |
                                   ((keys & MK_MBUTTON) ? 4 : 0));
}

std::int16_t shiftOf(DWORD keys) {
  return static_cast<std::int16_t>(((keys & MK_SHIFT) ? 1 : 0) | ((keys & MK_CONTROL) ? 2 : 0) |
                                   ((keys & MK_ALT) ? 4 : 0));
}

// What every drop target of the window shares: one interface, counted references, and its
// end with the last of them.
class CountedDropTarget : public IDropTarget {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
      *object = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~CountedDropTarget() = default;

 private:
  ULONG references_ = 1;
};

class DropTarget final : public CountedDropTarget {
 public:
  explicit DropTarget(TextBox& box) : box_(box) {}

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD keys, POINTL, DWORD* effect) override {
    keys_ = keys;
    if (effect) *effect = effectFor(box_, *effect);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL, DWORD* effect) override {
    keys_ = keys;
    if (effect) *effect = effectFor(box_, *effect);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }

  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                 DWORD* effect) override {
    DWORD chosen = effect ? effectFor(box_, *effect) : DROPEFFECT_COPY;
    if (effect) *effect = chosen;
    if (!data || chosen == DROPEFFECT_NONE) return S_OK;
    DataObject dropped = DataObjectFrom(data);
    POINT at{point.x, point.y};
    ScreenToClient(HandleOf(box_), &at);
    // The buttons as they were while dragging: at the drop the button is already up.
    DWORD held = keys | (keys_ & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON));
    box_.RaiseOLEDragDrop(dropped, static_cast<std::int32_t>(chosen), buttonOf(held), shiftOf(keys),
                          PixelsToTwips(at.x), PixelsToTwips(at.y));
    return S_OK;
  }

 private:
  TextBox& box_;
  DWORD keys_ = 0;
};

// The window's own drop target hands a drag on to the target of the control under it.
// Windows' OLE finds the control's target by itself; Wine's desktop drops (XDND) look at the
// top-level window alone, so without this they would never reach the path box.
class FormDropTarget final : public CountedDropTarget {
 public:
  explicit FormDropTarget(HWND form) : form_(form) {}

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                      DWORD* effect) override {
    hold(data);
    return over(keys, point, effect);
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override {
    return over(keys, point, effect);
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    moveTo(nullptr, 0, {0, 0}, nullptr);
    hold(nullptr);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                 DWORD* effect) override {
    hold(data);
    IDropTarget* target = targetAt(point);
    if (target != current_) {
      DWORD entering = effect ? *effect : DROPEFFECT_COPY;
      moveTo(target, keys, point, &entering);
    }
    HRESULT result = S_OK;
    if (current_) {
      result = current_->Drop(data, keys, point, effect);
      current_->Release();
      current_ = nullptr;
    } else if (effect) {
      *effect = DROPEFFECT_NONE;
    }
    hold(nullptr);
    return result;
  }

 private:
  ~FormDropTarget() override {
    if (current_) current_->Release();
    hold(nullptr);
  }

  IDropTarget* targetAt(POINTL point) const {
    POINT at{point.x, point.y};
    ScreenToClient(form_, &at);
    HWND child = ChildWindowFromPointEx(form_, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    NativeControl* native = child && child != form_ ? NativeOf(child) : nullptr;
    return native ? native->dropTarget : nullptr;
  }

  // Leaves the control the drag was over and enters the one it is over now.
  void moveTo(IDropTarget* target, DWORD keys, POINTL point, DWORD* effect) {
    if (current_) {
      current_->DragLeave();
      current_->Release();
      current_ = nullptr;
    }
    if (target && data_) {
      current_ = target;
      current_->AddRef();
      current_->DragEnter(data_, keys, point, effect);
    }
  }

  HRESULT over(DWORD keys, POINTL point, DWORD* effect) {
    IDropTarget* target = targetAt(point);
    if (target != current_) {
      moveTo(target, keys, point, effect);
    } else if (current_) {
      current_->DragOver(keys, point, effect);
    }
    if (!current_ && effect) *effect = DROPEFFECT_NONE;
    return S_OK;
  }

  void hold(IDataObject* data) {
    if (data) data->AddRef();
    if (data_) data_->Release();
    data_ = data;
  }

  HWND form_;
  IDataObject* data_ = nullptr;
  IDropTarget* current_ = nullptr;
};

}  // namespace

void RegisterFormDropTarget(NativeControl& form) {
  if (form.dropTarget) return;
  IDropTarget* target = new FormDropTarget(form.hwnd);
  if (SUCCEEDED(RegisterDragDrop(form.hwnd, target)))
    form.dropTarget = target;
  else
    target->Release();
}

DataObject DataObjectFrom(IDataObject* data) {
  std::vector<std::u16string> files;
  if (offers(data, CF_HDROP)) files = filesOf(data);
  bool text = offers(data, CF_UNICODETEXT) || offers(data, CF_TEXT);
  return DataObject(std::move(files), text);
}

IDropTarget* MakeDropTarget(TextBox& box) { return new DropTarget(box); }

}  // namespace plexidune::forms
