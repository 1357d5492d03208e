// The lookup of pretty-printers and the pieces of their protocol that value printing and variable objects share.
#pragma once

#include "vesk/python/python_internal.h"
#include "vesk/values/value.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

class ui_file;

/// Where printer lists are kept beside the package's own, searched first and in order: the object files of the
/// current program space, then the program space. Each source gives its lists when asked.
std::vector<std::function<std::vector<py_ref>()>> &veskpy_printer_list_sources();

/// The printer for a `vesk.Value`: None when no lookup function takes it, null with the Python error of one that
/// failed.
py_ref find_pretty_printer(PyObject *value);
/// The printer's display hint; nothing when it has none or it fails (the error is printed).
std::optional<std::string> veskpy_get_display_hint(PyObject *printer);
/// A memory error written into the value's output as "<error reading variable: ...>"; any other error reported.
void print_stack_unless_memory_error(ui_file &stream);
/// `to_string`'s result when it is a string, a lazy string or None; otherwise null, with REPLACEMENT set to the
/// value made of it (null too when that fails, with the Python error pending).
py_ref pretty_print_one_value(PyObject *printer, value_ref_ptr *replacement);
/// The printer that the lookup gives a copy of V.
py_ref veskpy_get_varobj_pretty_printer(value &v);
/// Lets variable objects use the printers.
void veskpy_initialize_varobj_printers();

} // namespace vesk
