// The module functions through which scripts drive the debugger: running commands, reading settings, writing to
// the debugger's streams, evaluating expressions, and the names of libraries and character sets.

#include "vesk/python/python_internal.h"
#include "vesk/python/script_commands.h"
#include "vesk/python/symbol_objects.h"
#include "vesk/python/value_objects.h"

#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/support/charset.h"
#include "vesk/support/pager.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/values/evaluate.h"

#include <climits>

namespace vesk {

// Parses Python arguments, runs the debugger's part inside `run_debugger_code` or `python_result`,
// and turns the outcome into Python objects. When `run_debugger_code` returns false, the function
// returns null at once. `veskpy_setting_value` converts a setting's storage by its kind, and
// `veskpy_parameter` uses it once it has found the setting's command. Writing and flushing have a
// second path: off the main thread they pack their arguments into a callable and post it, and that
// callable later runs the same stream helpers. They therefore sit in a function table of their
// own.
PyObject *veskpy_setting_value(var_types kind, const setting_variable &variable) {
  switch (kind) {
  case var_boolean: return PyBool_FromLong(*std::get<bool *>(variable));
  case var_auto_boolean: {
    const auto_boolean value = *std::get<auto_boolean *>(variable);
    // The three states map to None, True and False, so a script must test for None before it
    // treats the result as a truth value.
    if (value == AUTO_BOOLEAN_AUTO) Py_RETURN_NONE;
    return PyBool_FromLong(value == AUTO_BOOLEAN_TRUE);
  }
  case var_uinteger: {
    const unsigned value = *std::get<unsigned *>(variable);
    // The largest value stands for None here: 200 is returned as 200, but UINT_MAX as None.
    if (value == UINT_MAX) Py_RETURN_NONE;
    return PyLong_FromUnsignedLong(value);
  }
  case var_integer: {
    const int value = *std::get<int *>(variable);
    if (value == INT_MAX) Py_RETURN_NONE;
    return PyLong_FromLong(value);
  }
  // This kind has no value that means None: INT_MAX comes back as a number, unlike for
  // `var_integer` above.
  case var_zinteger: return PyLong_FromLong(*std::get<int *>(variable));
  case var_string:
  case var_string_noescape:
  case var_optional_filename:
  case var_filename: return host_string_to_python_string(*std::get<std::string *>(variable)).release();
  case var_enum: {
    const char *word = *std::get<const char **>(variable);
    // An enum setting may have no word yet; a script then sees an empty string and not None.
    return host_string_to_python_string(word ? word : "").release();
  }
  // A kind without a case above ends here, so a new kind that scripts should read needs its own
  // case.
  default: PyErr_SetString(PyExc_RuntimeError, "Programmer error: unhandled type."); return nullptr;
  }
}

namespace {

// Runs in two guarded steps, first the command and then the breakpoint actions; a failure in
// either one gives null.
PyObject *execute_vesk_command(PyObject *, PyObject *args, PyObject *kwargs) {
  static const char *keywords[] = {"command", "from_tty", "to_string", nullptr};
  const char *command;
  PyObject *from_tty_object = nullptr, *to_string_object = nullptr;
  // `O!` with `PyBool_Type` accepts only True and False for the two flags; passing 1 raises
  // TypeError.
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s|O!O!", const_cast<char **>(keywords), &command, &PyBool_Type,
                                   &from_tty_object, &PyBool_Type, &to_string_object))
    return nullptr;
  const bool from_tty = from_tty_object != nullptr && PyObject_IsTrue(from_tty_object);
  const bool to_string = to_string_object != nullptr && PyObject_IsTrue(to_string_object);
  std::string output;
  if (!run_debugger_code([&] {
        // The old value comes back when the lambda is left, also when the command throws.
        scoped_restore async(top_level().interpreter_async, false);
        prevent_dont_repeat no_repeat_marking;
        const std::string copy = command;
        if (to_string)
          output = execute_command_to_string(copy.c_str(), from_tty);
        else
          execute_command(copy.c_str(), from_tty);
      }))
    return nullptr;
  // The command lists of breakpoints the command stopped at run now, as after a command at the prompt.
  if (!run_debugger_code([] { bpstat_do_actions(); })) return nullptr;
  // The text was captured before the breakpoint actions ran, so what they print is not in it. If
  // those actions fail, the captured text is lost too.
  if (to_string) return host_string_to_python_string(output).release();
  Py_RETURN_NONE;
}

// Looks the name up as the command `show NAME`. There are three ways to fail: the name is a
// command but no setting, nothing matches, or the command found has no variable behind it. The
// first and third share one message.
PyObject *veskpy_parameter(PyObject *, PyObject *args) {
  const char *name;
  if (!PyArg_ParseTuple(args, "s", &name)) return nullptr;
  const std::string text = std::string("show ") + name;
  std::optional<command_composition> found;
  bool names_command = false;
  if (!run_debugger_code([&] {
        found = lookup_cmd_composition(text.c_str());
        if (found) return;
        // The composition lookup finds nothing for a bare prefix such as "print": it names a command all the same,
        // one that is no parameter.
        const char *rest = text.c_str();
        // The lookup moves `rest` past the words it recognised. If only blanks follow, the whole
        // name was used up; anything else left over means that the name did not match in full.
        const command_lookup looked = lookup_cmd_1(rest, tables().cmdlist, nullptr, nullptr, true);
        while (*rest == ' ' || *rest == '\t') ++rest;
        names_command = looked.kind == command_lookup::found && *rest == '\0';
      }))
    return nullptr;
  // This test must come before the one for `found`: the flag is set only when the composition
  // lookup found nothing, so in the other order an existing command such as "print" would be
  // reported as missing.
  if (names_command) {
    PyErr_Format(PyExc_RuntimeError, "`%s' is not a parameter.", name);
    return nullptr;
  }
  if (!found || found->command == nullptr) {
    PyErr_Format(PyExc_RuntimeError, "Could not find parameter `%s'.", name);
    return nullptr;
  }
  // A command without a variable holds monostate, and `veskpy_setting_value` would have nothing to
  // read from it.
  if (std::holds_alternative<std::monostate>(found->command->var)) {
    PyErr_Format(PyExc_RuntimeError, "`%s' is not a parameter.", name);
    return nullptr;
  }
  return veskpy_setting_value(found->command->var_type, found->command->var);
}

// Numbers other than 1 and 2 all mean standard output, so 0, 7 and -1 behave alike and no error is
// raised.
ui_file &stream_of(int stream) {
  switch (stream) {
  case 1: return *vesk_stderr();
  case 2: return *vesk_stdlog();
  default: return *vesk_stdout();
  }
}

PyObject *write_to_stream(int stream, const char *text) {
  // The text is passed as an argument to "%s" and not as the format, so percent signs in a
  // script's output are printed as they are.
  if (!run_debugger_code([&] { fprintf_filtered(stream_of(stream), "%s", text); })) return nullptr;
  Py_RETURN_NONE;
}

PyObject *flush_stream(int stream) {
  if (!run_debugger_code([&] { vesk_flush(stream_of(stream)); })) return nullptr;
  Py_RETURN_NONE;
}

/// A write or a flush that another thread asked for, done on the main thread. RECORD holds the stream and the
/// text's bytes, or None for a flush.
PyObject *write_for_other_thread(PyObject *record, PyObject *) {
  // The record is the `self` that `PyCFunction_New` bound to the callable. Its shape is not
  // checked, because `hand_write_to_main_thread` is what builds it.
  const int stream = int(PyLong_AsLong(PyTuple_GET_ITEM(record, 0)));
  PyObject *text = PyTuple_GET_ITEM(record, 1);
  return text == Py_None ? flush_stream(stream) : write_to_stream(stream, PyBytes_AS_STRING(text));
}

// Python function objects keep a pointer to their definition and do not copy it, so this has to
// outlive every callable made from it.
PyMethodDef write_for_other_thread_definition = {"write", write_for_other_thread, METH_NOARGS, nullptr};

/// What a thread other than the debugger's writes or flushes (print() and tracebacks reach here through sys.stdout
/// and sys.stderr) goes through the queue of posted callables: the debugger's streams are touched only on its own
/// thread, and the text keeps its place among what that thread wrote and posted before.
PyObject *hand_write_to_main_thread(int stream, const char *text) {
  // The text is copied into a bytes object because the callable runs after this function has
  // returned, when the caller's buffer may be gone. Each step is skipped if the one before it
  // failed, so the single test of `callable` covers all three and the first error stays set.
  py_ref bytes = text != nullptr ? py_ref(PyBytes_FromString(text)) : py_ref::new_reference(Py_None);
  py_ref record(bytes ? Py_BuildValue("(iO)", stream, bytes.get()) : nullptr);
  py_ref callable(record ? PyCFunction_New(&write_for_other_thread_definition, record.get()) : nullptr);
  if (!callable || !veskpy_post_to_main_thread(callable.get())) return nullptr;
  Py_RETURN_NONE;
}

PyObject *veskpy_write(PyObject *, PyObject *args, PyObject *kwargs) {
  static const char *keywords[] = {"text", "stream", nullptr};
  const char *text;
  int stream = 0;
  // The "s" format refuses text with an embedded null character, so the C string that travels on
  // holds the whole text.
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s|i", const_cast<char **>(keywords), &text, &stream)) return nullptr;
  // Both paths return None. On another thread that means only that the text was queued, not that
  // it has been written.
  return veskpy_on_main_thread() ? write_to_stream(stream, text) : hand_write_to_main_thread(stream, text);
}

PyObject *veskpy_flush(PyObject *, PyObject *args, PyObject *kwargs) {
  static const char *keywords[] = {"stream", nullptr};
  int stream = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|i", const_cast<char **>(keywords), &stream)) return nullptr;
  // A null text is what marks a flush; an empty string would be queued as a write.
  return veskpy_on_main_thread() ? flush_stream(stream) : hand_write_to_main_thread(stream, nullptr);
}

PyObject *veskpy_parse_and_eval(PyObject *, PyObject *args) {
  const char *expression;
  if (!PyArg_ParseTuple(args, "s", &expression)) return nullptr;
  return python_result([&] { return value_to_value_object(parse_and_eval(expression)); });
}

PyObject *veskpy_solib_name(PyObject *, PyObject *args) {
  long long address;
  if (!PyArg_ParseTuple(args, "L", &address)) return nullptr;
  const char *name = nullptr;
  if (!run_debugger_code([&] { name = solib_name_from_address(current_program_space(), CORE_ADDR(address)); }))
    return nullptr;
  // Null here means that no library was found for the address; a failed lookup has already
  // returned above.
  if (name == nullptr) Py_RETURN_NONE;
  return host_string_to_python_string(name).release();
}

PyObject *veskpy_find_pc_line(PyObject *, PyObject *args) {
  unsigned long long pc;
  // "K" takes the full unsigned 64-bit range, so addresses in the upper half can be passed.
  if (!PyArg_ParseTuple(args, "K", &pc)) return nullptr;
  return python_result([&] { return symtab_and_line_to_sal_object(find_pc_line(CORE_ADDR(pc), false)); });
}

/// The locations that TEXT names, as `break` reads it, with what is left of TEXT; without TEXT, the current source
/// position.
PyObject *veskpy_decode_line(PyObject *, PyObject *args) {
  const char *text = nullptr;
  if (!PyArg_ParseTuple(args, "|s", &text)) return nullptr;
  symtabs_and_lines sals;
  std::string rest;
  if (!run_debugger_code([&] {
        if (text != nullptr) {
          const std::string copy = text;
          const char *at = copy.c_str();
          sals = decode_line_1(at, 0, nullptr, 0);
          // `at` points into `copy`, which dies with this block, so the remainder is saved as a
          // string of its own now.
          rest = at;
        } else {
          // Must run before the next line, so that there is a position to read even if none has
          // been chosen yet.
          set_default_source_symtab_and_line();
          sals = {get_current_source_symtab_and_line()};
        }
      }))
    return nullptr;
  // A fully parsed text and a call without text both give None as the first element.
  py_ref unparsed = rest.empty() ? py_ref::new_reference(Py_None) : host_string_to_python_string(rest);
  if (!unparsed) return nullptr;
  py_ref locations;
  if (sals.empty()) {
    locations = py_ref::new_reference(Py_None);
  } else {
    locations = py_ref(PyTuple_New(Py_ssize_t(sals.size())));
    if (!locations) return nullptr;
    for (size_t i = 0; i < sals.size(); ++i) {
      PyObject *sal = symtab_and_line_to_sal_object(sals[i]);
      // Returning early is fine with a half-filled tuple: slots not yet set are null, which the
      // tuple's destruction allows.
      if (sal == nullptr) return nullptr;
      // This takes over the reference to `sal`, so it is not released here.
      PyTuple_SET_ITEM(locations.get(), Py_ssize_t(i), sal);
    }
  }
  // `PyTuple_Pack` takes references of its own, so the two local ones are still dropped on return.
  return PyTuple_Pack(2, unparsed.get(), locations.get());
}

// With no architecture set, the answer is big-endian. Both charset functions pass it on, so they
// name the charset for the same byte order.
bool python_target_is_big_endian() {
  veskarch *arch = python().python_veskarch;
  return arch == nullptr || veskarch_byte_order(arch) == ORX_ENDIAN_BIG;
}

PyObject *veskpy_target_charset(PyObject *, PyObject *) {
  std::string name;
  if (!run_debugger_code([&] { name = target_charset(python_target_is_big_endian()); })) return nullptr;
  return host_string_to_python_string(name).release();
}

PyObject *veskpy_target_wide_charset(PyObject *, PyObject *) {
  std::string name;
  if (!run_debugger_code([&] { name = target_wide_charset(python_target_is_big_endian()); })) return nullptr;
  return host_string_to_python_string(name).release();
}

} // namespace

// The row of nulls ends the table: Python, and the loop in `guard_methods`, stop at a null name.
PyMethodDef veskpy_module_functions[] = {
    {"execute", python_method(execute_vesk_command), METH_VARARGS | METH_KEYWORDS,
     "execute (command [, from_tty] [, to_string]) -> [String]\nEvaluate command, a string, as a vesk CLI command.  "
     "Optionally returns\na Python String containing the output of the command if to_string is\nset to True."},
    {"parameter", python_method(veskpy_parameter), METH_VARARGS, "Return a vesk parameter's value"},
    {"parse_and_eval", python_method(veskpy_parse_and_eval), METH_VARARGS,
     "parse_and_eval (String) -> Value.\nParse String as an expression, evaluate it, and return the result as a "
     "Value."},
    {"solib_name", python_method(veskpy_solib_name), METH_VARARGS,
     "solib_name (Long) -> String.\nReturn the name of the shared library holding a given address, or None."},
    {"decode_line", python_method(veskpy_decode_line), METH_VARARGS,
     "decode_line (String) -> Tuple.  Decode a string argument the way\nthat 'break' or 'edit' does.  Return a tuple "
     "containing two elements.\nThe first element contains any unparsed portion of the String parameter\n(or None "
     "if the string was fully parsed).  The second element contains\na tuple that contains all the locations that "
     "match, represented as\nvesk.Symtab_and_line objects (or None)."},
    {"find_pc_line", python_method(veskpy_find_pc_line), METH_VARARGS,
     "find_pc_line (pc) -> Symtab_and_line.\nReturn the vesk.Symtab_and_line object corresponding to the pc value."},
    {"target_charset", python_method(veskpy_target_charset), METH_NOARGS,
     "target_charset () -> string.\nReturn the name of the current target charset."},
    {"target_wide_charset", python_method(veskpy_target_wide_charset), METH_NOARGS,
     "target_wide_charset () -> string.\nReturn the name of the current target wide charset."},
    {nullptr, nullptr, 0, nullptr},
};

// Compares the C function itself, so `write_for_other_thread_definition` must keep pointing at it;
// with a guard's trampoline put in its place, these callables would no longer be recognised.
bool veskpy_is_write_for_other_thread(PyObject *event) {
  return PyCFunction_Check(event) && PyCFunction_GET_FUNCTION(event) == write_for_other_thread;
}

// Open to every thread: another thread's text is handed to the main thread.
PyMethodDef veskpy_stream_functions[] = {
    {"write", python_method(veskpy_write), METH_VARARGS | METH_KEYWORDS,
     "Write a string using vesk's filtered stream."},
    {"flush", python_method(veskpy_flush), METH_VARARGS | METH_KEYWORDS, "Flush vesk's filtered stdout stream."},
    {nullptr, nullptr, 0, nullptr},
};

} // namespace vesk
