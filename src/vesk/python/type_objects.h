// `vesk.Type` and `vesk.Field`: the script-side faces of a debugger type and of one of its fields.
#pragma once

#include "vesk/python/python_internal.h"

namespace vesk {

struct type;

extern PyTypeObject type_object_type, field_object_type;

/// A new `vesk.Type` for T; null with a Python error when it cannot be made.
PyObject *type_to_type_object(struct type *t);
/// The type a `vesk.Type` holds; null for anything else.
struct type *type_object_to_type(PyObject *object);
bool veskpy_is_field(PyObject *object);

} // namespace vesk
