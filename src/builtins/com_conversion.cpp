/*
 * Converts script Variants to COM VARIANTs and back. safeArrayOf and arrayFromSafeArray handle
 * arrays by mapping each row-major slot of the script array to SAFEARRAY subscripts, then calling
 * the two converters again for each element, so nested arrays and objects convert recursively.
 * Going out, a value the converter cannot express leaves the VARIANT untouched. Coming back, a
 * type without a script form becomes an empty string.
 */
#include "builtins/com_conversion.h"

#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <limits>
#include <vector>

#include "builtins/com_object.h"
#include "core/array_value.h"
#include "platform/com_variant.h"

namespace wexlar {

namespace {

// A script array as a SAFEARRAY of VARIANT with the same dimensions.
SAFEARRAY* safeArrayOf(const ArrayValue& array) {
  // No dimensions gives nullptr, and toComVariant then leaves its VARIANT untouched.
  const int dims = array.dimensionCount();
  if (dims == 0) return nullptr;
  std::vector<SAFEARRAYBOUND> bounds(static_cast<size_t>(dims));
  // Every lower bound is 0, so script subscript i is SAFEARRAY subscript i.
  for (int d = 0; d < dims; ++d) bounds[static_cast<size_t>(d)] = {static_cast<ULONG>(array.dimensionSize(d)), 0};
  SAFEARRAY* safe = SafeArrayCreate(VT_VARIANT, static_cast<UINT>(dims), bounds.data());
  if (!safe) return nullptr;
  std::vector<LONG> indices(static_cast<size_t>(dims), 0);
  for (size_t slot = 0; slot < array.elementCount(); ++slot) {
    // Row-major slot to subscripts: the last one varies fastest.
    size_t rest = slot;
    // Example: dimensions 2 by 3, slot 4. The last dimension takes 4 % 3 = 1, leaving 1. The first
    // takes 1 % 2 = 1. That gives (1, 1), and 1 * 3 + 1 = 4.
    for (int d = dims - 1; d >= 0; --d) {
      const auto size = static_cast<size_t>(array.dimensionSize(d));
      indices[static_cast<size_t>(d)] = static_cast<LONG>(rest % size);
      rest /= size;
    }
    // Each element goes through toComVariant, so a nested array becomes a nested SAFEARRAY.
    // SafeArrayPutElement stores its own copy of the VARIANT.
    ComVariant element;
    toComVariant(array.at(slot), *element.get());
    SafeArrayPutElement(safe, indices.data(), element.get());
  }
  return safe;
}

// One element of a SAFEARRAY of any simple type, as a VARIANT.
void safeArrayElement(SAFEARRAY* safe, VARTYPE type, LONG* indices, ComVariant& out) {
  VARIANT* v = out.receive();
  // Each branch sets vt only after a successful read, so a failed read or a VT_RECORD leaves the
  // VARIANT as receive() handed it over.
  if (type == VT_VARIANT) {
    SafeArrayGetElement(safe, indices, v);
    return;
  }
  // A DECIMAL fills all sixteen bytes of a VARIANT, and its reserved field lies over vt, so vt can
  // only be set after the copy.
  if (type == VT_DECIMAL) {
    if (SUCCEEDED(SafeArrayGetElement(safe, indices, &v->decVal))) v->vt = VT_DECIMAL;
    return;
  }
  if (type == VT_RECORD) return;  // records have no script form
  // Every other element fits the VARIANT's value field.
  if (SUCCEEDED(SafeArrayGetElement(safe, indices, &v->llVal))) v->vt = type;
}

// Builds a script array of the SAFEARRAY's shape. Zero dimensions or an unreadable element type
// give an empty string.
void arrayFromSafeArray(SAFEARRAY* safe, Variant& out) {
  const UINT dims = SafeArrayGetDim(safe);
  VARTYPE type = VT_EMPTY;
  if (dims == 0 || FAILED(SafeArrayGetVartype(safe, &type))) {
    out.setString({});
    return;
  }
  std::vector<int32_t> sizes(dims);
  std::vector<LONG> lower(dims);
  for (UINT d = 0; d < dims; ++d) {
    // The SAFEARRAY calls number dimensions from 1. A failed bound query leaves 0 and -1, which is
    // a size of 0.
    LONG low = 0, high = -1;
    SafeArrayGetLBound(safe, d + 1, &low);
    SafeArrayGetUBound(safe, d + 1, &high);
    // Lower bounds are kept because a SAFEARRAY may start anywhere: with lower bound 1 and size 3,
    // slots 0 to 2 read subscripts 1 to 3.
    lower[d] = low;
    sizes[d] = static_cast<int32_t>(high - low + 1);
  }
  ArrayValue array;
  bool empty = false;
  for (const int32_t size : sizes) empty = empty || size < 1;
  if (empty || !array.allocate(sizes)) {
    // No elements: a one-element array would claim one; give an array without shape.
    out.setArray(ArrayValue());
    return;
  }
  std::vector<LONG> indices(dims);
  for (size_t slot = 0; slot < array.elementCount(); ++slot) {
    size_t rest = slot;
    // This is the same row-major split as safeArrayOf, with each subscript shifted by its
    // dimension's lower bound.
    for (UINT d = dims; d-- > 0;) {
      const auto size = static_cast<size_t>(sizes[d]);
      indices[d] = lower[d] + static_cast<LONG>(rest % size);
      rest /= size;
    }
    ComVariant element;
    safeArrayElement(safe, type, indices.data(), element);
    fromComVariant(*element.get(), array.at(slot));
  }
  out.setArray(std::move(array));
}

// Writes fourteen digits, year to second, and drops milliseconds. A date the system cannot convert
// gives an empty string.
void dateText(DATE date, Variant& out) {
  SYSTEMTIME time{};
  if (!VariantTimeToSystemTime(date, &time)) {
    out.setString({});
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04u%02u%02u%02u%02u%02u", time.wYear, time.wMonth, time.wDay, time.wHour,
                time.wMinute, time.wSecond);
  out.setString(text);
}

}  // namespace

void toComVariant(const Variant& value, VARIANT& out) {
  switch (value.type()) {
    case VariantType::Int32:
      out.vt = VT_I4;
      out.lVal = value.int32Value();
      return;
    case VariantType::Int64: {
      const int64_t v = value.int64Value();
      // Only values beyond the int32 range go as VT_I8: 5 stays VT_I4, while 3000000000 becomes
      // VT_I8.
      if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        out.vt = VT_I4;
        out.lVal = static_cast<LONG>(v);
      } else {
        out.vt = VT_I8;
        out.llVal = v;
      }
      return;
    }
    case VariantType::Double:
      out.vt = VT_R8;
      out.dblVal = value.doubleValue();
      return;
    case VariantType::Array:
      if (SAFEARRAY* safe = safeArrayOf(*value.asArray())) {
        out.vt = VT_ARRAY | VT_VARIANT;
        out.parray = safe;
      }
      return;
    case VariantType::Object:
      // The VARIANT takes its own reference, so clearing it does not release the ComObject's
      // reference.
      if (const ComObject* object = comObjectOf(value); object && object->dispatch()) {
        out.vt = VT_DISPATCH;
        out.pdispVal = object->dispatch();
        out.pdispVal->AddRef();
      }
      return;
    case VariantType::Handle:
      out.vt = VT_I8;
      // The handle's pointer bits travel as a 64-bit integer.
      out.llVal = static_cast<LONGLONG>(reinterpret_cast<intptr_t>(value.asHandle()));
      return;
    // Strings and every other script type go as a BSTR of the value's text.
    default:
      out.vt = VT_BSTR;
      out.bstrVal = makeBstr(value.toText()).release();
      return;
  }
}

void fromComVariant(const VARIANT& value, Variant& out) {
  // A by-reference VARIANT is copied to a plain one and converted from that copy. A failed copy
  // gives an empty string.
  if (value.vt & VT_BYREF) {
    ComVariant plain;
    if (FAILED(VariantCopyInd(plain.get(), const_cast<VARIANT*>(&value)))) {
      out.setString({});
      return;
    }
    fromComVariant(*plain.get(), out);
    return;
  }
  // This is checked before the switch because VT_ARRAY is combined with the element type in vt.
  if (value.vt & VT_ARRAY) {
    if (value.parray) arrayFromSafeArray(value.parray, out);
    else out.setString({});
    return;
  }
  switch (value.vt) {
    case VT_I1: out.setInt32(value.cVal); return;
    case VT_I2: out.setInt32(value.iVal); return;
    case VT_I4: out.setInt32(value.lVal); return;
    case VT_INT: out.setInt32(value.intVal); return;
    case VT_UI1: out.setInt32(value.bVal); return;
    case VT_UI2: out.setInt32(value.uiVal); return;
    case VT_UI4:
    case VT_UINT:
      // Unsigned values above the int32 range become Int64, for example 3000000000.
      if (value.ulVal > static_cast<ULONG>(std::numeric_limits<int32_t>::max()))
        out.setInt64(value.ulVal);
      else
        out.setInt32(static_cast<int32_t>(value.ulVal));
      return;
    case VT_I8: out.setInt64(value.llVal); return;
    case VT_UI8: out.setInt64(static_cast<int64_t>(value.ullVal)); return;
    case VT_R4: out.setDouble(value.fltVal); return;
    case VT_R8: out.setDouble(value.dblVal); return;
    case VT_CY: {
      double d = 0;
      VarR8FromCy(value.cyVal, &d);
      out.setDouble(d);
      return;
    }
    case VT_DECIMAL: {
      double d = 0;
      VarR8FromDec(const_cast<DECIMAL*>(&value.decVal), &d);
      out.setDouble(d);
      return;
    }
    // VARIANT_TRUE is -1, so any value other than VARIANT_FALSE becomes 1.
    case VT_BOOL: out.setInt32(value.boolVal != VARIANT_FALSE ? 1 : 0); return;
    case VT_ERROR: out.setInt32(value.scode); return;
    case VT_DATE: dateText(value.date, out); return;
    case VT_BSTR: {
      // Some servers count the terminating NUL into the length.
      std::wstring_view text(value.bstrVal ? value.bstrVal : L"", value.bstrVal ? SysStringLen(value.bstrVal) : 0);
      while (!text.empty() && text.back() == L'\0') text.remove_suffix(1);
      out.setString(narrowText(text));
      return;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN:
      // setComObject takes over one reference while the VARIANT keeps its own, hence the AddRef. A
      // null pointer becomes Int32 0.
      if (value.punkVal) value.punkVal->AddRef();
      setComObject(out, value.punkVal);
      return;
    default:
      out.setString({});
      return;
  }
}

}  // namespace wexlar
