// `vesk.Value`, the script-side face of a debugger value, and `vesk.LazyString`, a string in the program's memory
// not yet read: how the rest of the module makes them and turns Python objects into values.
#pragma once

#include "vesk/python/python_internal.h"
#include "vesk/values/value.h"

namespace vesk {

struct type;

extern PyTypeObject value_object_type, lazy_string_object_type;

/// A new `vesk.Value` holding V; null with a Python error when it cannot be made.
PyObject *value_to_value_object(const value_ref_ptr &v);
/// The value a `vesk.Value` (or subtype) holds; null for anything else.
value *value_object_to_value(PyObject *object);
bool veskpy_is_value_object(PyObject *object);
/// A new value from a Python object; null with a Python error set when it does not convert.
value_ref_ptr convert_value_from_python(PyObject *object);

PyObject *veskpy_create_lazy_string_object(CORE_ADDR address, int64_t length, const char *encoding, struct type *t);
bool veskpy_is_lazy_string(PyObject *object);
struct lazy_string_fields {
  CORE_ADDR address = 0;
  struct type *type = nullptr;
  int64_t length = -1;
  std::string encoding;
};
lazy_string_fields veskpy_extract_lazy_string(PyObject *object);

} // namespace vesk
