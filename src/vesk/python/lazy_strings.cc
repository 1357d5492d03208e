// `vesk.LazyString`: a string in the program's memory that is read only when it is printed, so that pretty-printers
// can hand long strings to the printer cheaply. Scripts get one from `Value.lazy_string` and cannot make one.

#include "vesk/python/type_objects.h"
#include "vesk/python/value_objects.h"

#include "vesk/values/memory_values.h"

namespace vesk {

// Wraps an address, a length, an encoding and a type in a Python object without touching the
// string's memory. Creation checks the address and the type first, then keeps the type as a Python
// reference. The getters, the `value` method and the extraction function all reach the fields
// through `state_of`, which renews the raw type pointer from that reference each time. The
// initialiser at the end fills in the Python type that creation allocates from.
PyTypeObject lazy_string_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

namespace {

struct lazy_string_state {
  lazy_string_fields fields;
  /// The type as a `vesk.Type`, whose copy outlives the object file that owns the type; `fields.type` is read
  /// from it.
  py_ref type;
  /// Whether an encoding was given: an empty one is none.
  bool has_encoding = false;
};
using lazy_string_object = python_object<lazy_string_state>;

// Reading `fields` without going through here could use the type pointer stored at creation, which
// may no longer be good once the object file that owned it is gone.
lazy_string_state &state_of(PyObject *self) {
  lazy_string_state &s = object_of<lazy_string_object>(self).state;
  s.fields.type = type_object_to_type(s.type.get());
  return s;
}

PyObject *stpy_get_address(PyObject *self, void *) {
  return PyLong_FromUnsignedLongLong(state_of(self).fields.address);
}
PyObject *stpy_get_length(PyObject *self, void *) { return PyLong_FromLongLong(state_of(self).fields.length); }
PyObject *stpy_get_encoding(PyObject *self, void *) {
  const lazy_string_state &s = state_of(self);
  if (!s.has_encoding) Py_RETURN_NONE;
  return PyUnicode_FromString(s.fields.encoding.c_str());
}
PyObject *stpy_get_type(PyObject *self, void *) { return py_ref(state_of(self).type).release(); }

PyObject *stpy_convert_to_value(PyObject *self, PyObject *) {
  const lazy_string_fields &f = state_of(self).fields;
  // Creation lets address 0 through when the length is 0, so such an object can get here; it has
  // attributes to read but no value.
  if (f.address == 0) {
    PyErr_SetString(PyExc_MemoryError, "Cannot create a value from NULL.");
    return nullptr;
  }
  return python_result([&] { return value_to_value_object(value_at_lazy(f.type, f.address)); });
}

PyMethodDef lazy_string_methods[] = {
    {"value", python_method(stpy_convert_to_value), METH_NOARGS,
     "Create a (lazy) value that contains a pointer to the string."},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef lazy_string_getset[] = {
    {"address", stpy_get_address, nullptr, "Address of the string.", nullptr},
    {"encoding", stpy_get_encoding, nullptr, "Encoding of the string.", nullptr},
    {"length", stpy_get_length, nullptr, "Length of the string.", nullptr},
    {"type", stpy_get_type, nullptr, "Type associated with the string.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

} // namespace

PyObject *veskpy_create_lazy_string_object(CORE_ADDR address, int64_t length, const char *encoding, struct type *t) {
  // Address 0 with length 0 is accepted as an empty string; address 0 with length 5, or with -1,
  // is refused.
  if (address == 0 && length != 0) {
    PyErr_SetString(PyExc_MemoryError, "Cannot create a lazy string with address 0x0, and a non-zero length.");
    return nullptr;
  }
  if (t == nullptr) {
    PyErr_SetString(PyExc_RuntimeError, "A lazy string's type cannot be NULL.");
    return nullptr;
  }
  lazy_string_object *object = allocate_object<lazy_string_object>(&lazy_string_object_type);
  if (object == nullptr) return nullptr;
  lazy_string_state &s = object->state;
  s.type = py_ref(type_to_type_object(t));
  if (!s.type) {
    // The object already exists at this point, so it is dropped here instead of leaking.
    Py_DECREF(object);
    return nullptr;
  }
  s.fields = {.address = address, .type = t, .length = length, .encoding = encoding ? encoding : ""};
  // A null encoding and an empty one both leave this false, so `encoding` reads as None for
  // either.
  s.has_encoding = encoding != nullptr && *encoding != '\0';
  return object;
}

bool veskpy_is_lazy_string(PyObject *object) { return PyObject_TypeCheck(object, &lazy_string_object_type); }

// The object must already have passed `veskpy_is_lazy_string`. The result is a copy, but its type
// pointer is raw and does not keep the type alive.
lazy_string_fields veskpy_extract_lazy_string(PyObject *object) {
  vesk_assert(veskpy_is_lazy_string(object));
  return state_of(object).fields;
}

bool veskpy_initialize_lazy_string() {
  PyTypeObject &t = lazy_string_object_type;
  t.tp_name = "vesk.LazyString";
  t.tp_basicsize = sizeof(lazy_string_object);
  t.tp_dealloc = destroy_object<lazy_string_object>;
  t.tp_flags = Py_TPFLAGS_DEFAULT;
  t.tp_doc = "VESK lazy string object";
  t.tp_methods = lazy_string_methods;
  t.tp_getset = lazy_string_getset;
  return veskpy_ready_type(t);
}

} // namespace vesk
