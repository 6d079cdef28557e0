// Automation values into VARIANTs and back, for every kind a late-bound client passes:
// Empty, Null, Boolean (true is -1), 16- and 32-bit integers, strings as BSTR and object
// references; the other kinds a server may answer with pass through VariantChangeType.
#pragma once

#include <oaidl.h>

#include "platform/automation/variant.h"

namespace plexidune::automation::com {

// The value a VARIANT holds, read through a reference. An object reference comes from
// VT_DISPATCH, or from VT_UNKNOWN through QueryInterface; the value holds its own COM
// reference. A kind with no automation value here (an array, a record) throws 13.
Variant fromVariant(const VARIANT& v);

// Fills `out` (empty on entry) with `value`; the caller clears it with VariantClear. One of
// the program's own objects is handed over through a dispatch interface of its own.
void toVariant(const Variant& value, VARIANT& out);

// A VARIANT cleared when it goes.
struct ScopedVariant {
  VARIANT v;
  ScopedVariant() { VariantInit(&v); }
  ~ScopedVariant() { VariantClear(&v); }
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
};

}  // namespace plexidune::automation::com
