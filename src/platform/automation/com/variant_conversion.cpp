// The conversions both ways.
#include "platform/automation/com/variant_conversion.h"

#include <ole2.h>

#include "platform/automation/automation_error.h"
#include "platform/automation/com/com_runtime.h"
#include "platform/automation/com/dispatch_object.h"
#include "platform/automation/com/object_dispatch.h"
#include "platform/automation/enumerator.h"

namespace plexidune::automation::com {

namespace {

// An integer of another width: a 32-bit integer when it fits, else its decimal text,
// which is what a Basic client would print.
Variant fromOtherKind(const VARIANT& v) {
  ScopedVariant converted;
  const VARTYPE kind = V_VT(&v) & VT_TYPEMASK;
  const bool integral = kind == VT_I1 || kind == VT_UI1 || kind == VT_UI2 || kind == VT_UI4 ||
                        kind == VT_I8 || kind == VT_UI8 || kind == VT_INT || kind == VT_UINT;
  if (integral && SUCCEEDED(VariantChangeType(&converted.v, const_cast<VARIANT*>(&v), 0, VT_I4)))
    return Variant(static_cast<std::int32_t>(V_I4(&converted.v)));
  if (SUCCEEDED(VariantChangeType(&converted.v, const_cast<VARIANT*>(&v), 0, VT_BSTR)))
    return Variant(fromBstr(V_BSTR(&converted.v)));
  throw AutomationError(ErrorNumber::TypeMismatch);
}

Variant fromUnknown(IUnknown* unknown) {
  if (!unknown) return Variant(ObjectRef());
  auto holder = ComPtr<IUnknown>::share(unknown);
  if (auto dispatch = holder.query<IDispatch>(IID_IDispatch)) return wrapDispatch(dispatch.get());
  if (auto items = holder.query<IEnumVARIANT>(IID_IEnumVARIANT))
    return ObjectRef(wrapEnumerator(items.get()));
  throw AutomationError(ErrorNumber::TypeMismatch);
}

}  // namespace

Variant fromVariant(const VARIANT& v) {
  if (V_VT(&v) == (VT_BYREF | VT_VARIANT)) {
    if (!V_VARIANTREF(&v)) return {};
    return fromVariant(*V_VARIANTREF(&v));
  }
  if (V_VT(&v) & VT_ARRAY) throw AutomationError(ErrorNumber::TypeMismatch);
  if (V_VT(&v) & VT_BYREF) {
    ScopedVariant copy;
    if (FAILED(VariantCopyInd(&copy.v, const_cast<VARIANT*>(&v))))
      throw AutomationError(ErrorNumber::TypeMismatch);
    return fromVariant(copy.v);
  }
  switch (V_VT(&v)) {
    case VT_EMPTY:
      return {};
    case VT_NULL:
      return Variant::null();
    case VT_BOOL:
      return Variant::boolean(V_BOOL(&v) != VARIANT_FALSE);
    case VT_I2:
      return Variant(static_cast<std::int16_t>(V_I2(&v)));
    case VT_I4:
      return Variant(static_cast<std::int32_t>(V_I4(&v)));
    case VT_BSTR:
      return Variant(fromBstr(V_BSTR(&v)));
    case VT_DISPATCH:
      return V_DISPATCH(&v) ? wrapDispatch(V_DISPATCH(&v)) : Variant(ObjectRef());
    case VT_UNKNOWN:
      return fromUnknown(V_UNKNOWN(&v));
    case VT_ERROR:
      // An optional argument left out arrives as this error; it reads as Empty.
      if (V_ERROR(&v) == DISP_E_PARAMNOTFOUND) return {};
      return Variant(static_cast<std::int32_t>(V_ERROR(&v)));
    default:
      return fromOtherKind(v);
  }
}

void toVariant(const Variant& value, VARIANT& out) {
  VariantInit(&out);
  switch (value.type()) {
    case Variant::Type::Empty:
      return;
    case Variant::Type::Null:
      V_VT(&out) = VT_NULL;
      return;
    case Variant::Type::Boolean:
      V_VT(&out) = VT_BOOL;
      V_BOOL(&out) = value.toBoolean() ? VARIANT_TRUE : VARIANT_FALSE;
      return;
    case Variant::Type::Int16:
      V_VT(&out) = VT_I2;
      V_I2(&out) = value.toInt16();
      return;
    case Variant::Type::Int32:
      V_VT(&out) = VT_I4;
      V_I4(&out) = value.toInt32();
      return;
    case Variant::Type::String:
      V_VT(&out) = VT_BSTR;
      V_BSTR(&out) = toBstr(value.toString());
      return;
    case Variant::Type::Object: {
      ObjectRef object = value.toObject();
      if (auto items = std::dynamic_pointer_cast<Enumerator>(object)) {
        V_VT(&out) = VT_UNKNOWN;
        V_UNKNOWN(&out) = enumeratorInterface(items).detach();
        return;
      }
      V_VT(&out) = VT_DISPATCH;
      V_DISPATCH(&out) = object ? dispatchInterface(object).detach() : nullptr;
      return;
    }
  }
}

}  // namespace plexidune::automation::com
