#pragma once
// Script values to VARIANTs and back. Integers go as VT_I4 when they fit,
// else VT_I8; doubles VT_R8; text a BSTR; arrays a SAFEARRAY of VARIANT with
// their dimensions; objects VT_DISPATCH. Coming back: every integer and
// boolean type an integer (VT_BOOL 1 or 0), VT_R4/VT_R8, VT_CY and VT_DECIMAL
// a double, VT_DATE the text yyyymmddhhmmss, VT_EMPTY and VT_NULL "", arrays
// script arrays, VT_DISPATCH and VT_UNKNOWN objects.
#include <windows.h>
#include <oaidl.h>

#include "core/variant.h"

namespace wexlar {

// Fills `out` (empty on entry) with `value`.
void toComVariant(const Variant& value, VARIANT& out);
void fromComVariant(const VARIANT& value, Variant& out);

}  // namespace wexlar
