// `vesk.Function`: convenience functions written in Python, called as $NAME(...) in expressions.

#include "vesk/python/python_internal.h"
#include "vesk/python/script_commands.h"
#include "vesk/python/value_objects.h"

#include "vesk/values/internalvar.h"

namespace vesk {

namespace {

// Lets a script define a convenience function by deriving from a Python class and giving it an
// invoke method. Creating an instance runs fnpy_init, which registers the name with a callback
// bound to that instance. Each use in an expression then reaches fnpy_call, which wraps the
// arguments, calls invoke and converts the result back to a debugger value.
PyTypeObject function_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

using function_object = python_object<bool>;

value_ref_ptr fnpy_call(PyObject *self, std::span<value *const> arguments) {
  script_call_level nested;
  // Declared before the Python references, so that they are dropped while the gate is still held.
  python_gate gate;
  py_ref tuple(PyTuple_New(Py_ssize_t(arguments.size())));
  if (!tuple) veskpy_raise_script_error("convenience function");
  for (size_t i = 0; i < arguments.size(); ++i) {
    PyObject *argument = value_to_value_object(value_ref_ptr(arguments[i]));
    if (argument == nullptr) veskpy_raise_script_error("convenience function");
    // The tuple takes over the reference, so argument must not be released here.
    PyTuple_SET_ITEM(tuple.get(), Py_ssize_t(i), argument);
  }
  if (!PyObject_HasAttrString(self, "invoke")) error("No method named 'invoke' in object.");
  // Looked up at each call, so a method replaced later takes effect.
  py_ref method(PyObject_GetAttrString(self, "invoke"));
  py_ref result(method ? PyObject_Call(method.get(), tuple.get(), nullptr) : nullptr);
  if (!result) veskpy_raise_script_error("convenience function");
  nested.succeeded();
  value_ref_ptr v = convert_value_from_python(result.get());
  if (!v) veskpy_error_executing();
  return v;
}

int fnpy_init(PyObject *self, PyObject *args, PyObject *) {
  const char *name;
  if (!PyArg_ParseTuple(args, "s", &name)) return -1;
  std::optional<std::string> doc = veskpy_doc_string(self, python().veskpy_doc_cst, "This function is not documented.");
  // The callback holds a bare pointer, so the reference must exist before registration; a failed
  // registration gives it back.
  if (!doc) return -1;
  // The function keeps its object for as long as the debugger runs.
  Py_INCREF(self);
  if (!run_debugger_code([&] {
        add_internal_function(name, *doc, [self](const internalvar_types &, std::span<value *const> arguments) {
          return fnpy_call(self, arguments);
        });
      })) {
    Py_DECREF(self);
    return -1;
  }
  return 0;
}

} // namespace

bool veskpy_initialize_functions() {
  PyTypeObject &t = function_object_type;
  t.tp_name = "vesk.Function";
  t.tp_basicsize = sizeof(function_object);
  t.tp_dealloc = destroy_object<function_object>;
  // Scripts must be able to derive from this type, since it has no invoke of its own.
  t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  t.tp_doc = "VESK function object";
  t.tp_init = fnpy_init;
  t.tp_new = new_object<function_object>;
  return veskpy_add_type(t, "Function");
}

} // namespace vesk
