// Pretty-printers: Python objects, found by lookup functions that scripts register, that turn a value into a string
// and a sequence of named children. Value printing offers every value to them first; variable objects use the same
// lookup and the same `to_string` protocol.

#include "vesk/python/pretty_printers.h"

#include "vesk/python/python_commands.h"
#include "vesk/python/value_objects.h"

#include "vesk/languages/language.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/string_print.h"
#include "vesk/values/value_format.h"
#include "vesk/varobj/varobj_printer.h"

#include <climits>
#include <cstring>
#include <vector>

namespace vesk {

// Prints values through Python objects and serves the same objects to variable objects.
// `apply_val_pretty_printer` wraps a value for Python, has `find_pretty_printer` search the lists
// of the sources registered here and then the module's own list, and writes the printer's
// `to_string` result followed by its children. The varobj classes share the lookup and
// `pretty_print_one_value`, but hand back text, values and iterators, and raise Python errors as
// debugger errors. Helpers mostly signal failure by a null result with a Python error pending,
// which the caller has to print or raise before going on.
std::vector<std::function<std::vector<py_ref>()>> &veskpy_printer_list_sources() {
  static std::vector<std::function<std::vector<py_ref>()>> sources;
  return sources;
}

namespace {

/// A lazy string's length as the string printer takes it: no printer reads more than its element limit anyway.
int printed_length(int64_t length) { return length > INT_MAX ? INT_MAX : int(length); }

/// The first printer of LIST that takes VALUE; None when none does, null with the error of a failing function.
py_ref search_pp_list(PyObject *list, PyObject *value) {
  // The count is taken once. If a lookup function shortens the list meanwhile, `PyList_GetItem`
  // returns null with an IndexError, which ends the search.
  const Py_ssize_t count = PyList_Size(list);
  for (Py_ssize_t i = 0; i < count; ++i) {
    PyObject *function = PyList_GetItem(list, i);
    if (function == nullptr) return py_ref();
    // A function without the attribute counts as enabled; one whose attribute is false is passed
    // over without being called.
    if (PyObject_HasAttr(function, python().veskpy_enabled_cst)) {
      py_ref enabled(PyObject_GetAttr(function, python().veskpy_enabled_cst));
      if (!enabled) return py_ref();
      // -1 means that the truth test itself raised an error.
      const int truth = PyObject_IsTrue(enabled.get());
      if (truth < 0) return py_ref();
      if (!truth) continue;
    }
    py_ref printer(PyObject_CallFunctionObjArgs(function, value, nullptr));
    if (!printer) return py_ref();
    if (printer.get() != Py_None) return printer;
  }
  return py_ref::new_reference(Py_None);
}

} // namespace

// Returns the first printer found, None when there is none, or null with a Python error. Sources
// are asked in the order they were registered, and a failing function ends the whole search, so
// later lists are not tried.
py_ref find_pretty_printer(PyObject *value) {
  for (const auto &source : veskpy_printer_list_sources())
    for (const py_ref &list : source()) {
      // A source may hand over something that is no list; it is skipped and the search goes on.
      if (!list || !PyList_Check(list.get())) continue;
      py_ref printer = search_pp_list(list.get(), value);
      if (!printer || printer.get() != Py_None) return printer;
    }
  PyObject *package = python().vesk_python_module.get();
  // A missing or non-list `pretty_printers` means that there are no printers, not an error.
  if (package == nullptr || !PyObject_HasAttrString(package, "pretty_printers")) return py_ref::new_reference(Py_None);
  py_ref list(PyObject_GetAttrString(package, "pretty_printers"));
  if (!list) return py_ref();
  if (!PyList_Check(list.get())) return py_ref::new_reference(Py_None);
  return search_pp_list(list.get(), value);
}

// No hint is returned when the method is missing, raises or gives something other than a string.
// Errors are printed here, so the caller has none to handle.
std::optional<std::string> veskpy_get_display_hint(PyObject *printer) {
  if (!PyObject_HasAttr(printer, python().veskpy_display_hint_cst)) return std::nullopt;
  py_ref hint(PyObject_CallMethodObjArgs(printer, python().veskpy_display_hint_cst, nullptr));
  if (!hint) {
    veskpy_print_stack();
    return std::nullopt;
  }
  if (!veskpy_is_string(hint.get())) return std::nullopt;
  std::optional<std::string> text = python_string_to_host_string(hint.get());
  if (!text) veskpy_print_stack();
  return text;
}

// Needs a pending Python error. A memory error becomes part of the value's text, as in `<error
// reading variable: Cannot access memory>`, so the output around it goes on; other errors are
// printed as a stack.
void print_stack_unless_memory_error(ui_file &stream) {
  if (!PyErr_ExceptionMatches(python().veskpy_vesk_memory_error)) {
    veskpy_print_stack();
    return;
  }
  // Takes the error out of the interpreter, so that making its message starts with none pending.
  const python_error memory_error = python_error::fetch();
  std::optional<std::string> message = veskpy_exception_to_string(memory_error.type.get(), memory_error.value.get());
  // Making the message can fail in turn; it is then that new error which is printed.
  if (!message) {
    veskpy_print_stack();
    return;
  }
  if (message->empty())
    fputs_filtered("<error reading variable>", stream);
  else
    fprintf_filtered(stream, "<error reading variable: %s>", *message);
}

// Calls `to_string` and sorts what comes back. A string, a lazy string or None is returned as it
// is, and a printer without the method counts as returning None. Anything else is converted to a
// debugger value in REPLACEMENT with a null result. Callers must look at REPLACEMENT first when
// the result is null, for only if that is null too is it an error.
py_ref pretty_print_one_value(PyObject *printer, value_ref_ptr *replacement) {
  py_ref result;
  auto caught = catch_exception(RETURN_MASK_ALL, [&] {
    if (!PyObject_HasAttr(printer, python().veskpy_to_string_cst)) {
      result = py_ref::new_reference(Py_None);
      return;
    }
    result = py_ref(PyObject_CallMethodObjArgs(printer, python().veskpy_to_string_cst, nullptr));
    if (!result) return;
    if (veskpy_is_string(result.get()) || veskpy_is_lazy_string(result.get()) || result.get() == Py_None) return;
    *replacement = convert_value_from_python(result.get());
    result = py_ref();
  });
  // Turns a debugger error into the pending Python error, so that callers have one kind of error
  // to handle.
  if (caught) veskpy_convert_exception(*caught);
  return result;
}

namespace {

// Steers the children: after `string_repr_error` they are not printed, and after
// `string_repr_none` their opening brace comes without " = ".
enum string_repr_result { string_repr_none, string_repr_error, string_repr_ok };

string_repr_result print_string_repr(PyObject *printer, const std::optional<std::string> &hint, ui_file &stream,
                                     int recurse, const value_print_options &options, const language_defn *language,
                                     veskarch *arch) {
  value_ref_ptr replacement;
  py_ref result = pretty_print_one_value(printer, &replacement);
  // Used for replacement values and lazy strings, which are shown without the address they lie at.
  value_print_options plain = options;
  plain.addressprint = false;
  if (!result) {
    if (replacement) {
      common_val_print(replacement.get(), stream, recurse, plain, language);
      return string_repr_ok;
    }
    print_stack_unless_memory_error(stream);
    return string_repr_error;
  }
  if (result.get() == Py_None) return string_repr_none;
  if (veskpy_is_lazy_string(result.get())) {
    lazy_string_fields fields = veskpy_extract_lazy_string(result.get());
    val_print_string(fields.type, fields.encoding, fields.address, printed_length(fields.length), stream, plain);
    return string_repr_ok;
  }
  // The text goes into the target's character set because `printstr` below takes it as target
  // characters.
  std::optional<std::string> text = python_string_to_target_string(result.get());
  if (!text) {
    print_stack_unless_memory_error(stream);
    return string_repr_error;
  }
  // With the hint "string" the language writes the text as a string literal, so in C abc appears
  // in quotes; otherwise the characters are written as they are.
  if (hint && *hint == "string")
    language->printstr(stream, get_builtin_type(arch).builtin_char, reinterpret_cast<const uint8_t *>(text->data()),
                       unsigned(text->size()), "", false, options);
  else
    fputs_filtered(*text, stream);
  return string_repr_ok;
}

/// Whether the child is a 2-tuple of a string and an object; the Python error is set otherwise.
bool check_child(PyObject *item) {
  if (PyTuple_Check(item) && PyTuple_Size(item) == 2 && veskpy_is_string(PyTuple_GetItem(item, 0))) return true;
  PyErr_SetString(PyExc_TypeError, "Result of children iterator not a tuple of two elements.");
  return false;
}

// Lazy strings are read from the target and Python strings written without quotes. Other objects
// are converted and printed one level deeper with the caller's own options, so addresses stay on
// if they were on.
void print_child_value(PyObject *child, ui_file &stream, int recurse, const value_print_options &options,
                       const language_defn *language) {
  value_print_options plain = options;
  plain.addressprint = false;
  if (veskpy_is_lazy_string(child)) {
    lazy_string_fields fields = veskpy_extract_lazy_string(child);
    val_print_string(fields.type, fields.encoding, fields.address, printed_length(fields.length), stream, plain);
    return;
  }
  if (veskpy_is_string(child)) {
    std::optional<std::string> text = python_string_to_host_string(child);
    if (text)
      fputs_filtered(*text, stream);
    else
      veskpy_print_stack();
    return;
  }
  value_ref_ptr v = convert_value_from_python(child);
  if (!v) veskpy_error_executing();
  common_val_print(v.get(), stream, recurse + 1, options, language);
}

// Writes the children in braces. For a map they alternate between key and value, even ones being
// keys: the children 1, 10, 2, 20 after the text "m" give `m = {[1] = 10, [2] = 20}`. Arrays leave
// out the names, and other printers write `name = value`.
void print_children(PyObject *printer, const std::optional<std::string> &hint, ui_file &stream, int recurse,
                    const value_print_options &options, const language_defn *language, bool is_py_none) {
  if (!PyObject_HasAttr(printer, python().veskpy_children_cst)) return;
  const bool is_map = hint && *hint == "map", is_array = hint && *hint == "array";
  py_ref children(PyObject_CallMethodObjArgs(printer, python().veskpy_children_cst, nullptr));
  py_ref iterator(children ? PyObject_GetIter(children.get()) : nullptr);
  if (!iterator) {
    print_stack_unless_memory_error(stream);
    return;
  }
  // The conditional takes in the whole `||`: arrays follow their own option alone, other printers
  // either of the two.
  bool pretty =
      is_array ? options.prettyformat_arrays : options.prettyformat == Val_prettyformat || options.prettyformat_structs;
  // Set only when the iterator is known to have ended; while it is false the output closes with
  // "...".
  bool done_flag = false;
  // A child that is skipped still counts towards the limit, but the braces open with the first one written.
  bool opened = false;
  unsigned i = 0;
  for (; i < options.print_max; ++i) {
    // Null means either the end or an error. After an error `done_flag` stays false, so braces
    // that are already open close with "...".
    py_ref item(PyIter_Next(iterator.get()));
    if (!item) {
      if (PyErr_Occurred())
        print_stack_unless_memory_error(stream);
      else
        done_flag = true;
      break;
    }
    if (!check_child(item.get())) {
      veskpy_print_stack();
      continue;
    }
    // Both references are borrowed from the tuple and hold as long as `item` does.
    PyObject *name = PyTuple_GetItem(item.get(), 0), *child = PyTuple_GetItem(item.get(), 1);
    if (!opened)
      fputs_filtered(is_py_none ? "{" : " = {", stream);
    else if (!is_map || i % 2 == 0)
      fputs_filtered(pretty ? "," : ", ", stream);
    opened = true;
    // A summary shows just `{...}`. `pretty` is cleared so that the dots and the closing brace
    // stay on the same line.
    if (options.summary) {
      ++i;
      pretty = false;
      break;
    }
    // A map's value follows its key on the same line, so only keys start a new one.
    if (!is_map || i % 2 == 0) {
      if (pretty) {
        fputs_filtered("\n", stream);
        // Children stand two spaces further in than the closing brace: at RECURSE 1 they get 4
        // spaces and the brace gets 2.
        print_spaces_filtered(2 + 2 * recurse, stream);
      } else {
        wrap_here(std::string(size_t(2 + 2 * recurse), ' '));
      }
    }
    if (is_map && i % 2 == 0) {
      fputs_filtered("[", stream);
    } else if (is_array) {
      if (options.print_array_indexes) fprintf_filtered(stream, "[%d] = ", int(i));
    } else if (!is_map) {
      std::optional<std::string> label = python_string_to_host_string(name);
      if (!label) {
        veskpy_print_stack();
        continue;
      }
      fputs_filtered(*label, stream);
      fputs_filtered(" = ", stream);
    }
    print_child_value(child, stream, recurse, options, language);
    if (is_map && i % 2 == 0) fputs_filtered("] = ", stream);
  }
  // At the limit, the output is complete when nothing more would come.
  if (i == options.print_max && !done_flag && !options.summary) {
    // Asks for one child beyond the limit to tell a full list from a cut one. With a limit of 2,
    // two children end in "}" and three end in "...}". An error from this extra step is dropped
    // and the dots are printed.
    py_ref more(PyIter_Next(iterator.get()));
    if (!more) {
      if (PyErr_Occurred())
        PyErr_Clear();
      else
        done_flag = true;
    }
  }
  // With a limit of 0, a printer that has children still gets `{...}`, while one without any gets
  // no braces at all.
  if (!opened) {
    // No child was shown; when the limit came before one could be, there are more, which the braces mark.
    if (i < options.print_max || done_flag) return;
    fputs_filtered(is_py_none ? "{" : " = {", stream);
  }
  if (!done_flag) {
    if (pretty) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 + 2 * recurse, stream);
    }
    fputs_filtered("...", stream);
  }
  if (pretty) {
    fputs_filtered("\n", stream);
    print_spaces_filtered(2 * recurse, stream);
  }
  fputs_filtered("}", stream);
}

} // namespace

// True means that the value has been dealt with, even if only an error was printed; false leaves
// it to the ordinary printer. A failure while looking for a printer is reported and still gives
// false, so the value itself is shown.
bool apply_val_pretty_printer(struct type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                              value &v, const value_print_options &options, const language_defn *language) {
  // A value with missing bytes is left to the ordinary printer.
  if (!value_bytes_available(v, embedded_offset, int(check_typedef(t)->length))) return false;
  if (!python().vesk_python_initialized) return false;
  veskarch *arch = get_type_arch(t);
  // Declared before the Python references below, which are destroyed in reverse order and so go
  // while the interpreter is still held.
  python_gate gate(arch, language);
  // A printer may give a value that it prints again; the interpreter's recursion limit ends that.
  if (Py_EnterRecursiveCall(" while pretty-printing a value") != 0) {
    print_stack_unless_memory_error(stream);
    return true;
  }
  // Stands after the check because a refused entry must not be matched by a leave. The destructor
  // covers the returns below and any debugger exception.
  struct leave_recursion {
    ~leave_recursion() { Py_LeaveRecursiveCall(); }
  } leave_recursion;
  // An error left pending here would turn up later in some unrelated Python call.
  auto leave = [&] {
    if (PyErr_Occurred()) print_stack_unless_memory_error(stream);
  };
  // The part's address comes from the whole value, whose contents it lies in: the printers that reach here do not
  // all pass ADDRESS the same way.
  if (v.lval == lval_memory) address = value_address(v) + CORE_ADDR(int64_t(embedded_offset));
  // V is the whole value and the part starts EMBEDDED_OFFSET bytes in: a member at offset 8 of an
  // object at 0x1000 has its bytes at index 8 and its address at 0x1008.
  const uint8_t *contents = v.contents.empty() ? nullptr : value_contents_for_printing(v).data() + embedded_offset;
  value_ref_ptr component = value_from_contents_and_address(t, contents, address);
  set_value_component_location(*component, v);
  // Internal variables and computed values are not located by a memory address, so none is stored
  // for them.
  if (component->lval != lval_internalvar && component->lval != lval_internalvar_component &&
      component->lval != lval_computed)
    set_value_address(*component, address);
  py_ref printer;
  {
    py_ref wrapped(value_to_value_object(component));
    if (!wrapped) {
      leave();
      return false;
    }
    printer = find_pretty_printer(wrapped.get());
  }
  // Null carries an error and None does not; `leave` prints the error if there is one.
  if (!printer || printer.get() == Py_None) {
    leave();
    return false;
  }
  const std::optional<std::string> hint = veskpy_get_display_hint(printer.get());
  // A type without an architecture of its own uses the interpreter's current one, which the
  // character type of a string needs.
  const string_repr_result printed = print_string_repr(printer.get(), hint, stream, recurse, options, language,
                                                       arch ? arch : python().python_veskarch);
  // The last argument chooses the opening: for an array of 1 and 2, the text "vec" gives `vec =
  // {1, 2}`, and None gives `{1, 2}`.
  if (printed != string_repr_error)
    print_children(printer.get(), hint, stream, recurse, options, language, printed == string_repr_none);
  leave();
  return true;
}

// The module function.

namespace {

PyObject *veskpy_default_visualizer(PyObject *, PyObject *args) {
  PyObject *value_object;
  if (!PyArg_ParseTuple(args, "O", &value_object)) return nullptr;
  if (!veskpy_is_value_object(value_object)) {
    PyErr_SetString(PyExc_TypeError, "Argument must be a vesk.Value.");
    return nullptr;
  }
  // Ownership passes to Python. No printer gives None, and null lets the pending error through.
  return find_pretty_printer(value_object).release();
}

// What variable objects see of the printers.

/// The Python error that a printer raised, kept for `print_stack` after the debugger error that carried it out.
python_error &last_error() {
  // Allocated and not destroyed, so no Python reference is released at exit, when the interpreter
  // may be gone.
  static python_error &e = *new python_error;
  return e;
}

/// Takes the pending Python error out and raises it as a debugger error: a memory error as the debugger's own.
[[noreturn]] void raise_printer_error() {
  // Must be called with the interpreter held and an error pending. The error is stored before the
  // throw, since control does not come back and `print_stack` needs it later.
  python_error raised = python_error::fetch_normalized();
  const bool memory = raised && PyErr_GivenExceptionMatches(raised.type.get(), python().veskpy_vesk_memory_error);
  // If no message can be made, an empty one is used, and the error from that attempt is cleared
  // below.
  std::string message = veskpy_exception_to_string(raised.type.get(), raised.value.get()).value_or("");
  PyErr_Clear();
  last_error() = std::move(raised);
  if (memory) throw_error(MEMORY_ERROR, "%s", message);
  error("%s", message);
}

// Hands the children to a variable object one by one. Each call takes the interpreter for itself,
// because the caller is debugger code.
class python_child_iterator final : public varobj_child_iterator {
public:
  explicit python_child_iterator(py_ref iterator) : iterator_(std::move(iterator)) {}
  // The last owner may let go while the interpreter is not held, so the reference is given up
  // through `drop_reference`, not left to the member's own destructor.
  ~python_child_iterator() override { drop_reference(iterator_); }
  std::optional<varobj_child_item> next() override {
    python_gate gate;
    py_ref item(PyIter_Next(iterator_.get()));
    if (!item) {
      if (PyErr_Occurred()) raise_printer_error();
      return std::nullopt;
    }
    // Where printing skips such a child, it is returned here with a mark, so the variable object
    // can decide what to do with it.
    if (!check_child(item.get())) {
      veskpy_print_stack();
      return varobj_child_item{.name = {}, .value = {}, .not_a_pair = true};
    }
    std::optional<std::string> name = python_string_to_host_string(PyTuple_GetItem(item.get(), 0));
    if (!name) raise_printer_error();
    PyObject *child = PyTuple_GetItem(item.get(), 1);
    value_ref_ptr v;
    if (veskpy_is_lazy_string(child)) {
      lazy_string_fields fields = veskpy_extract_lazy_string(child);
      py_ref as_value(PyObject_CallMethod(child, "value", nullptr));
      if (!as_value) raise_printer_error();
      // Copied because `as_value`, the Python object it comes from, is released at the end of this
      // block.
      v = value_copy(*value_object_to_value(as_value.get()));
      (void)fields;
    } else {
      // A child that cannot be converted is kept without a value; the fetch goes on with the next.
      v = convert_value_from_python(child);
      if (!v) veskpy_print_stack();
    }
    return varobj_child_item{.name = *name, .value = v};
  }

private:
  py_ref iterator_;
};

// Owns one Python printer on behalf of a variable object. Its methods take the interpreter
// themselves and let failures out as debugger errors, apart from the hint, whose errors are
// printed.
class python_varobj_printer final : public varobj_printer {
public:
  explicit python_varobj_printer(py_ref printer) : printer_(std::move(printer)) {}
  ~python_varobj_printer() override { drop_reference(printer_); }
  bool has_children_method() const override {
    python_gate gate;
    return PyObject_HasAttr(printer_.get(), python().veskpy_children_cst);
  }
  bool has_to_string_method() const override {
    python_gate gate;
    return PyObject_HasAttr(printer_.get(), python().veskpy_to_string_cst);
  }
  std::optional<std::string> display_hint() const override {
    python_gate gate;
    return veskpy_get_display_hint(printer_.get());
  }
  // Fills in at most one of replacement, lazy string and text. All stay empty when the printer
  // returns None or has no `to_string`.
  to_string_result to_string() override {
    python_gate gate;
    to_string_result got;
    value_ref_ptr replacement;
    py_ref result = pretty_print_one_value(printer_.get(), &replacement);
    if (!result) {
      if (!replacement) raise_printer_error();
      got.replacement = replacement;
    } else if (veskpy_is_lazy_string(result.get())) {
      lazy_string_fields fields = veskpy_extract_lazy_string(result.get());
      // The length is capped on the way: 5000000000 becomes INT_MAX.
      got.lazy = lazy_string{.address = fields.address,
                             .element_type = fields.type,
                             .length = printed_length(fields.length),
                             .encoding = fields.encoding};
    } else if (result.get() != Py_None) {
      got.text = python_string_to_host_string(result.get());
      if (!got.text) raise_printer_error();
    }
    return got;
  }
  std::shared_ptr<varobj_child_iterator> children() override {
    python_gate gate;
    // A failed call leaves `children` null and `iterator` with it, so one check covers both steps.
    // A printer without the method fails here too, which `has_children_method` lets the caller
    // avoid.
    py_ref children(PyObject_CallMethodObjArgs(printer_.get(), python().veskpy_children_cst, nullptr));
    py_ref iterator(children ? PyObject_GetIter(children.get()) : nullptr);
    if (!iterator) raise_printer_error();
    return std::make_shared<python_child_iterator>(std::move(iterator));
  }

private:
  py_ref printer_;
};

/// A visualizer given by a Python expression: a callable that makes a printer for a value.
class python_visualizer final : public varobj_visualizer {
public:
  explicit python_visualizer(py_ref constructor) : constructor_(std::move(constructor)) {}
  ~python_visualizer() override { drop_reference(constructor_); }
  std::shared_ptr<varobj_printer> construct(value &v) override {
    python_gate gate;
    // Python gets a copy, so the object it may keep is separate from the variable object's value.
    py_ref wrapped(value_to_value_object(value_copy(v)));
    if (!wrapped) raise_printer_error();
    py_ref printer(PyObject_CallFunctionObjArgs(constructor_.get(), wrapped.get(), nullptr));
    if (!printer) raise_printer_error();
    // None from the constructor means no printer for this value and is not an error.
    if (printer.get() == Py_None) return nullptr;
    return std::make_shared<python_varobj_printer>(std::move(printer));
  }

private:
  py_ref constructor_;
};

// The way in from variable objects. A null pointer from its methods means that there is nothing to
// use, while a failure is raised as a debugger error.
class python_varobj_scripting final : public varobj_scripting {
public:
  bool initialized() const override { return python().vesk_python_initialized; }
  std::shared_ptr<varobj_printer> default_printer(value &v) override {
    python_gate gate;
    py_ref printer = veskpy_get_varobj_pretty_printer(v);
    if (!printer) raise_printer_error();
    if (printer.get() == Py_None) return nullptr;
    return std::make_shared<python_varobj_printer>(std::move(printer));
  }
  std::shared_ptr<varobj_visualizer> evaluate_visualizer(const std::string &text) override {
    python_gate gate;
    PyObject *globals = main_globals();
    // Evaluated among the globals of the main module, so names that scripts define there can be
    // used. `Py_eval_input` accepts an expression, not statements.
    py_ref constructor(globals ? PyRun_String(text.c_str(), Py_eval_input, globals, globals) : nullptr);
    if (!constructor) raise_printer_error();
    // The expression `None` asks for no visualizer.
    if (constructor.get() == Py_None) return nullptr;
    return std::make_shared<python_visualizer>(std::move(constructor));
  }
  // Prints the error kept by `raise_printer_error`, once the debugger error that carried its
  // message has been caught. Does nothing when none is stored.
  void print_stack() override {
    python_error &e = last_error();
    if (!python().vesk_python_initialized || !e) return;
    python_gate gate;
    e.restore();
    veskpy_print_stack();
  }
};

} // namespace

// Null stands for failure both in wrapping the value and in the lookup, and `default_printer`
// raises it; None means that no printer takes the value. The value is copied before Python sees
// it.
py_ref veskpy_get_varobj_pretty_printer(value &v) {
  py_ref wrapped;
  if (!run_debugger_code([&] { wrapped = py_ref(value_to_value_object(value_copy(v))); }) || !wrapped) return py_ref();
  return find_pretty_printer(wrapped.get());
}

PyMethodDef veskpy_printer_functions[] = {
    {"default_visualizer", python_method(veskpy_default_visualizer), METH_VARARGS,
     "Find the default visualizer for a Value."},
    {nullptr, nullptr, 0, nullptr},
};

void veskpy_initialize_varobj_printers() {
  // Static because variable objects go on using it after this function returns.
  static python_varobj_scripting scripting;
  set_varobj_scripting(scripting);
}

} // namespace vesk
