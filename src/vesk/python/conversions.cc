// Conversions that every part of the module uses: texts between Python and the host's and target's character sets,
// the texts of Python errors, integers and addresses, and readying the module's types.

#include "vesk/python/python_internal.h"
#include "vesk/python/value_objects.h"

#include "vesk/arch/veskarch.h"
#include "vesk/support/charset.h"
#include "vesk/values/scalar_conversion.h"

namespace vesk {

namespace {

/// Converts between a character set and UTF-8 through the debugger's converter; nothing, with a Python
/// UnicodeError set, when the text does not convert.
std::optional<std::string> convert(std::string_view from, std::string_view to, std::string_view text) {
  if (from == to) return std::string(text);
  std::string out;
  auto caught = catch_exception(RETURN_MASK_ALL, [&] {
    convert_between_encodings(from, to, byte_view(reinterpret_cast<const uint8_t *>(text.data()), text.size()), 1, out,
                              translit_none);
  });
  if (caught) {
    PyErr_SetString(PyExc_UnicodeError, caught->message.c_str());
    return std::nullopt;
  }
  return out;
}

std::string current_target_charset() {
  veskarch *arch = python().python_veskarch;
  return target_charset(arch == nullptr || veskarch_byte_order(arch) == ORX_ENDIAN_BIG);
}

/// The UTF-8 bytes of a str; nothing with a Python error set.
std::optional<std::string> utf8_of(PyObject *unicode) {
  Py_ssize_t length;
  const char *bytes = PyUnicode_AsUTF8AndSize(unicode, &length);
  if (bytes == nullptr) return std::nullopt;
  return std::string(bytes, size_t(length));
}

} // namespace

py_ref host_string_to_python_string(std::string_view text) {
  std::optional<std::string> utf8 = convert(host_charset(), "UTF-8", text);
  if (!utf8) return py_ref();
  return py_ref(PyUnicode_DecodeUTF8(utf8->data(), Py_ssize_t(utf8->size()), "strict"));
}

py_ref python_string_to_unicode(PyObject *object) {
  if (PyUnicode_Check(object)) return py_ref::new_reference(object);
  if (PyBytes_Check(object)) {
    char *bytes;
    Py_ssize_t length;
    if (PyBytes_AsStringAndSize(object, &bytes, &length) != 0) return py_ref();
    return host_string_to_python_string(std::string_view(bytes, size_t(length)));
  }
  PyErr_SetString(PyExc_TypeError, "Expected a string or unicode object.");
  return py_ref();
}

std::optional<std::string> unicode_to_target_string(PyObject *unicode) {
  std::optional<std::string> utf8 = utf8_of(unicode);
  if (!utf8) return std::nullopt;
  return convert("UTF-8", current_target_charset(), *utf8);
}

std::optional<std::string> python_string_to_target_string(PyObject *object) {
  py_ref unicode = python_string_to_unicode(object);
  if (!unicode) return std::nullopt;
  return unicode_to_target_string(unicode.get());
}

py_ref python_string_to_target_python_string(PyObject *object) {
  std::optional<std::string> text = python_string_to_target_string(object);
  if (!text) return py_ref();
  return py_ref(PyBytes_FromStringAndSize(text->data(), Py_ssize_t(text->size())));
}

std::optional<std::string> python_string_to_host_string(PyObject *object) {
  py_ref unicode = python_string_to_unicode(object);
  if (!unicode) return std::nullopt;
  std::optional<std::string> utf8 = utf8_of(unicode.get());
  if (!utf8) return std::nullopt;
  return convert("UTF-8", host_charset(), *utf8);
}

bool veskpy_is_string(PyObject *object) { return PyUnicode_Check(object) || PyBytes_Check(object); }

std::optional<std::string> veskpy_obj_to_string(PyObject *object) {
  py_ref text(PyObject_Str(object));
  if (!text) return std::nullopt;
  return python_string_to_host_string(text.get());
}

std::optional<std::string> veskpy_exception_to_string(PyObject *type, PyObject *value) {
  if (value != nullptr && value != Py_None) return veskpy_obj_to_string(value);
  return veskpy_obj_to_string(type);
}

// Numbers and addresses.

bool get_addr_from_python(PyObject *object, CORE_ADDR *address) {
  if (value *v = value_object_to_value(object)) return run_debugger_code([&] { *address = value_as_address(*v); });
  py_ref number(PyNumber_Long(object));
  if (!number) return false;
  const unsigned long long result = PyLong_AsUnsignedLongLong(number.get());
  if (result == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return false;
  *address = CORE_ADDR(result);
  return true;
}

PyObject *vesk_py_object_from_longest(int64_t number) { return PyLong_FromLongLong(number); }
PyObject *vesk_py_object_from_ulongest(uint64_t number) { return PyLong_FromUnsignedLongLong(number); }

bool vesk_py_int_as_long(PyObject *object, long *result) {
  *result = PyLong_AsLong(object);
  return !(*result == -1 && PyErr_Occurred());
}

PyObject *vesk_py_generic_dict(PyObject *self, void *closure) {
  auto *type = static_cast<PyTypeObject *>(closure);
  if (type->tp_dictoffset <= 0) {
    PyErr_SetString(PyExc_AttributeError, "__dict__");
    return nullptr;
  }
  PyObject *&dict = *reinterpret_cast<PyObject **>(reinterpret_cast<char *>(self) + type->tp_dictoffset);
  if (dict == nullptr && (dict = PyDict_New()) == nullptr) return nullptr;
  Py_INCREF(dict);
  return dict;
}

bool vesk_pymodule_addobject(PyObject *module, const char *name, PyObject *object) {
  Py_INCREF(object);
  if (PyModule_AddObject(module, name, object) != 0) {
    Py_DECREF(object);
    return false;
  }
  return true;
}

bool veskpy_ready_type(PyTypeObject &type) { return veskpy_guard_type(type) && PyType_Ready(&type) == 0; }

bool veskpy_add_type(PyTypeObject &type, const char *name) {
  return veskpy_ready_type(type) &&
         vesk_pymodule_addobject(python().vesk_module, name, reinterpret_cast<PyObject *>(&type));
}

bool veskpy_add_constant(const char *name, long value) {
  return PyModule_AddIntConstant(python().vesk_module, name, value) == 0;
}

} // namespace vesk
