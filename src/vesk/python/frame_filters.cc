// Frame filters: a backtrace, or a stack listing of the machine interface, is first offered to the frame filters
// that scripts registered. The package's `execute_frame_filters` gives an iterable of frame decorators, and each is
// printed here through the structured output, so that one code path makes the console's lines and the machine
// interface's records.

#include "vesk/python/frame_filters.h"
#include "vesk/python/symbol_objects.h"
#include "vesk/python/value_objects.h"

#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/annotations.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/value_format.h"

#include <unordered_set>

namespace vesk {

namespace {

/// A Python failure met while printing one decorator; the error is pending in Python.
struct python_failure {};

// Bridges the C API's status results to C++ unwinding. The failing call must already have left an
// error pending in Python, because apply_frame_filter reports that error when it catches the
// exception.
void check(bool ok) {
  if (!ok) throw python_failure{};
}
// Takes over the reference it is given, so pass it new references such as call results. A borrowed
// pointer goes through py_ref::new_reference instead.
py_ref checked(PyObject *object) {
  check(object != nullptr);
  return py_ref(object);
}
// Being noreturn lets function_name end in a call to it without returning a value.
[[noreturn]] void fail(PyObject *kind, const char *message) {
  PyErr_SetString(kind, message);
  throw python_failure{};
}

/// The result of METHOD of OBJECT called with no arguments; None when the object has no such method.
py_ref call_if_present(PyObject *object, const char *method) {
  // Testing for the attribute first makes an absent method an ordinary None. An exception raised
  // inside a method that does exist still becomes a failure.
  if (!PyObject_HasAttrString(object, method)) return py_ref::new_reference(Py_None);
  return checked(PyObject_CallMethod(object, method, nullptr));
}

/// Runs debugger code; its error becomes the pending Python error.
template <class Body> void debugger(Body &&body) { check(run_debugger_code(std::forward<Body>(body))); }

// Passed by const reference down the whole recursion. The set is held by reference, so nested
// frames add to the one that apply_frame_filter owns, even through a const object.
struct printing {
  int flags;
  py_frame_args args_type;
  ui_out &out;
  std::unordered_set<frame_info *> &levels_printed;
  bool mi() const { return out.is_mi_like_p(); }
};

/// The symbol of an argument or local item, its print name and its language.
struct item_symbol {
  // Stays null when the item named itself with a plain string. Such an item has to bring its own
  // value, since there is nothing to read from the frame.
  symbol *sym = nullptr;
  std::string name;
  const language_defn *language = nullptr;
};

// The item must have a `symbol` method, unlike `value`, which may be missing. The method may
// return a string, taken as the name itself, or a symbol object.
item_symbol extract_sym(PyObject *item) {
  py_ref result = checked(PyObject_CallMethod(item, "symbol", nullptr));
  item_symbol s;
  if (veskpy_is_string(result.get())) {
    std::optional<std::string> name = python_string_to_host_string(result.get());
    check(name.has_value());
    s.name = *name;
    s.language = python().python_language;
    return s;
  }
  s.sym = symbol_object_to_symbol(result.get());
  if (s.sym == nullptr) fail(PyExc_RuntimeError, "Unexpected value.  Expecting a vesk.Symbol or a Python string.");
  s.name = std::string(symbol_print_name(*s.sym));
  // A language the user set by hand wins. Otherwise the symbol's own language is used, so frames
  // of a mixed-language program each format their values their own way.
  s.language = language_mode() == language_mode_manual ? current_language() : language_def(s.sym->ginfo.language);
  return s;
}

// An empty result means the item has no `value` method or it returned None, and the callers then
// read the symbol from the frame. A value that can't be converted is a failure, not an empty
// result.
value_ref_ptr extract_value(PyObject *item) {
  py_ref result = call_if_present(item, "value");
  if (result.get() == Py_None) return {};
  value_ref_ptr v = convert_value_from_python(result.get());
  check(bool(v));
  return v;
}

// Sorts symbols between the two machine interface lists: a LOC_REGISTER symbol with is_argument
// set passes for arguments and is dropped from locals. Symbols of the classes not named here
// appear in neither list.
bool mi_should_print(const symbol &sym, bool arguments) {
  switch (sym.aclass()) {
  case LOC_ARG:
  case LOC_REF_ARG:
  case LOC_REGPARM_ADDR:
  case LOC_LOCAL:
  case LOC_STATIC:
  case LOC_REGISTER:
  case LOC_COMPUTED: return sym.is_argument == arguments;
  default: return false;
  }
}

void py_print_type(ui_out &out, value &v) {
  string_file stream;
  // Formatting into a string first means that an error while printing throws before the field is
  // emitted, so no half-written type reaches the output.
  debugger([&] { type_print(check_typedef(v.type), "", stream, -1); });
  out.field_stream("type", stream);
}

void py_print_value(ui_out &out, value &v, const value_print_options &options, int indent, py_frame_args args_type,
                    const language_defn *language) {
  bool should_print = false;
  switch (args_type) {
  case MI_PRINT_ALL_VALUES:
  case CLI_SCALAR_VALUES:
  case CLI_ALL_VALUES: should_print = true; break;
  // The typedef is resolved before the test, so a typedef of a struct is left out just like the
  // struct itself, while an int or a pointer is printed.
  case MI_PRINT_SIMPLE_VALUES: {
    const type_code code = check_typedef(v.type)->code();
    should_print = code != TYPE_CODE_ARRAY && code != TYPE_CODE_STRUCT && code != TYPE_CODE_UNION;
    break;
  }
  case NO_VALUES: break;
  }
  if (!should_print) return;
  string_file stream;
  debugger([&] { common_val_print(&v, stream, indent, options, language); });
  out.field_stream("value", stream);
}

/// One argument: with FRAME_ARG, a symbol's value read from the frame; otherwise NAME and VALUE.
void py_print_single_arg(const printing &p, const std::string &name, const frame_arg *fa, value *v,
                         const value_print_options &options, bool print_args_field, const language_defn *language) {
  // Callers with a frame_arg pass a null value and a null language, and both are filled in here.
  // The value can still be null afterwards, which is why each later use tests it.
  if (fa != nullptr) {
    language = language_def(fa->sym->ginfo.language);
    v = fa->val.get();
  }
  // The tuple is needed when an item has more than a name; with NO_VALUES and no `arg` field the
  // name stands bare in the list. Holding it in an optional closes it on the early returns and on
  // a throw too.
  std::optional<ui_out_emit_tuple> tuple;
  if (p.mi() && (print_args_field || p.args_type != NO_VALUES)) tuple.emplace(p.out, std::string_view());
  annotate_arg_begin();
  if (fa != nullptr) {
    std::string shown(symbol_print_name(*fa->sym));
    // For a symbol x, the compact kind gives "x", then "x=x", then "x=x@entry" from the next test.
    // The entry-only kind gives "x@entry".
    if (fa->entry_kind == print_entry_values_compact) shown += "=" + std::string(symbol_print_name(*fa->sym));
    if (fa->entry_kind == print_entry_values_only || fa->entry_kind == print_entry_values_compact) shown += "@entry";
    p.out.field_string("name", shown);
  } else {
    p.out.field_string("name", name);
  }
  annotate_arg_name_end();
  if (!p.mi()) p.out.text("=");
  if (print_args_field) p.out.field_int("arg", 1);
  // The message takes the place of the value, and the return skips the type and value steps below.
  if (fa != nullptr && fa->error) {
    p.out.field_string("value", "<error reading variable: " + *fa->error + ">");
    return;
  }
  if (p.args_type == MI_PRINT_SIMPLE_VALUES && v != nullptr) py_print_type(p.out, *v);
  if (v != nullptr) annotate_arg_value(can_dereference(v->type));
  if (p.args_type == NO_VALUES) {
    if (!p.mi()) p.out.field_string("value", "...");
    return;
  }
  if (v != nullptr) py_print_value(p.out, *v, options, 0, p.args_type, language);
}

// Works one item ahead: the next item is fetched before the current one is printed, because a
// comma is written only when another follows. The iterator must not be null or None; callers check
// that first.
void enumerate_args(const printing &p, PyObject *iterator, bool print_args_field, frame_info *frame) {
  value_print_options options = get_user_print_options();
  if (p.args_type == CLI_SCALAR_VALUES) options.summary = true;
  options.deref_ref = true;
  annotate_frame_args();
  py_ref item = py_ref(PyIter_Next(iterator));
  // PyIter_Next returns null both at the end and on an exception, so the pending error is what
  // tells them apart.
  check(item || !PyErr_Occurred());
  while (item) {
    item_symbol s = extract_sym(item.get());
    value_ref_ptr v = extract_value(item.get());
    py_ref next = py_ref(PyIter_Next(iterator));
    check(next || !PyErr_Occurred());
    // The console prints whatever the decorator supplies; this filter is for the machine
    // interface. Items named by a string have no symbol class to test and pass through.
    if (p.mi() && s.sym != nullptr && !mi_should_print(*s.sym, true)) {
      item = next;
      continue;
    }
    if (v) {
      py_print_single_arg(p, s.name, nullptr, v.get(), options, print_args_field, s.language);
    } else {
      if (s.sym == nullptr) fail(PyExc_RuntimeError, "No symbol or value provided.");
      // One symbol can yield two entries, its present value and its value at function entry. If
      // arg is an ordinary one and entry_arg is of the entry-only kind, x prints as "x=5,
      // x@entry=7"; if arg itself is entry-only, just the second part appears.
      frame_arg arg, entry_arg;
      debugger([&] { read_frame_arg(s.sym, frame, arg, entry_arg); });
      if (arg.entry_kind != print_entry_values_only)
        py_print_single_arg(p, s.name, &arg, nullptr, options, print_args_field, nullptr);
      if (entry_arg.entry_kind != print_entry_values_no) {
        if (arg.entry_kind != print_entry_values_only) {
          p.out.text(", ");
          p.out.wrap_hint("    ");
        }
        py_print_single_arg(p, s.name, &entry_arg, nullptr, options, print_args_field, nullptr);
      }
    }
    if (next) p.out.text(", ");
    annotate_arg_end();
    item = next;
  }
}

// Each local ends its own line, so this loop needs no look-ahead, unlike enumerate_args.
void enumerate_locals(const printing &p, PyObject *iterator, int indent, bool print_args_field, frame_info *frame) {
  value_print_options options = get_user_print_options();
  options.deref_ref = true;
  for (;;) {
    py_ref item(PyIter_Next(iterator));
    if (!item) {
      check(!PyErr_Occurred());
      return;
    }
    item_symbol s = extract_sym(item.get());
    value_ref_ptr v = extract_value(item.get());
    if (p.mi() && s.sym != nullptr && !mi_should_print(*s.sym, false)) continue;
    if (!v) {
      if (s.sym == nullptr) fail(PyExc_RuntimeError, "No symbol or value provided.");
      // The lambda assigns to the outer v, so from here on a value read from the frame and one
      // supplied by the item are treated alike.
      debugger([&] { v = current_language()->read_var_value(s.sym, frame); });
    }
    std::optional<ui_out_emit_tuple> tuple;
    if (p.mi() && (print_args_field || p.args_type != NO_VALUES)) tuple.emplace(p.out, std::string_view());
    // Indent 0 puts the name at column 8 and indent 1 at column 16, deeper than the frame line it
    // belongs to. The value printer is given 4 and 8 for the same two cases.
    if (!p.mi()) p.out.spaces(8 + 8 * indent);
    p.out.field_string("name", s.name);
    if (!p.mi()) p.out.text(" = ");
    if (p.args_type == MI_PRINT_SIMPLE_VALUES) py_print_type(p.out, *v);
    if (p.mi()) {
      if (p.args_type != NO_VALUES) py_print_value(p.out, *v, options, 0, p.args_type, s.language);
    } else {
      py_print_value(p.out, *v, options, 4 * (indent + 1), p.args_type, s.language);
    }
    p.out.text("\n");
  }
}

// None is handed back as it is, so callers must compare with Py_None before iterating.
py_ref iterator_of(PyObject *decorator, const char *method) {
  py_ref result = call_if_present(decorator, method);
  if (result.get() == Py_None) return result;
  return checked(PyObject_GetIter(result.get()));
}

void print_args(const printing &p, PyObject *decorator, frame_info *frame) {
  // The iterator is fetched before the list is opened, so a failing `frame_args` leaves no empty
  // list behind. Without arguments the list is still opened, and the console shows " ()".
  py_ref iterator = iterator_of(decorator, "frame_args");
  ui_out_emit_list list(p.out, "args");
  annotate_frame_args();
  if (!p.mi()) p.out.text(" (");
  if (iterator.get() != Py_None) enumerate_args(p, iterator.get(), false, frame);
  if (!p.mi()) p.out.text(")");
}

void print_locals(const printing &p, PyObject *decorator, int indent, frame_info *frame) {
  py_ref iterator = iterator_of(decorator, "frame_locals");
  ui_out_emit_list list(p.out, "locals");
  if (iterator.get() != Py_None) enumerate_locals(p, iterator.get(), indent, false, frame);
}

// Merges arguments and locals into one list. Passing true makes each argument carry an `arg` field
// of 1, which is how a reader of the list tells them from locals.
void print_variables(const printing &p, PyObject *decorator, frame_info *frame) {
  py_ref arguments = iterator_of(decorator, "frame_args"), locals = iterator_of(decorator, "frame_locals");
  ui_out_emit_list list(p.out, "variables");
  if (arguments.get() != Py_None) enumerate_args(p, arguments.get(), true, frame);
  if (locals.get() != Py_None) enumerate_locals(p, locals.get(), 1, true, frame);
}

std::optional<std::string> function_name(PyObject *decorator) {
  py_ref result = call_if_present(decorator, "function");
  if (result.get() == Py_None) return std::nullopt;
  if (veskpy_is_string(result.get())) {
    std::optional<std::string> name = python_string_to_host_string(result.get());
    check(name.has_value());
    return name;
  }
  if (PyLong_Check(result.get())) {
    // The mask conversion wraps instead of raising on overflow, so -1 becomes the highest address.
    // The check below catches the conversion's other errors.
    const CORE_ADDR address = PyLong_AsUnsignedLongLongMask(result.get());
    check(!PyErr_Occurred());
    std::optional<std::string> name;
    debugger([&] {
      // An address with no symbol leaves the name empty, and the caller then skips the field
      // exactly as it does for None.
      const bound_minimal_symbol found = lookup_minimal_symbol_by_pc(address);
      if (found) name = std::string(symbol_print_name(found.minsym->ginfo));
    });
    return name;
  }
  fail(PyExc_RuntimeError, "FrameDecorator.function: expecting a String, integer or None.");
}

// Prints one decorator and then, recursively, the frames it elides. The order of the steps is the
// order of the console line: level, address, function, arguments, source position, then locals
// below it.
void py_print_frame(const printing &p, PyObject *decorator, int indent) {
  py_ref frame_object = checked(PyObject_CallMethod(decorator, "inferior_frame", nullptr));
  frame_info *frame = frame_object_to_frame_info(frame_object.get());
  if (frame == nullptr) fail(PyExc_RuntimeError, "Frame is invalid.");
  veskarch *arch = nullptr;
  debugger([&] { arch = get_frame_arch(frame); });
  const value_print_options options = get_user_print_options();
  const int flags = p.flags;

  // This combination asks for variables alone, so it returns before any frame tuple is opened and
  // elided frames are not visited.
  if ((flags & PRINT_ARGS) && (flags & PRINT_LOCALS) && !(flags & PRINT_FRAME_INFO)) {
    print_variables(p, decorator, frame);
    return;
  }
  // Stays open until the function returns, so the `children` list below nests inside its frame. A
  // request for locals alone opens no tuple.
  std::optional<ui_out_emit_tuple> tuple;
  if ((flags & PRINT_FRAME_INFO) || ((flags & PRINT_ARGS) && !(flags & PRINT_LOCALS))) tuple.emplace(p.out, "frame");

  std::optional<CORE_ADDR> address;
  if (flags & PRINT_FRAME_INFO) {
    if (indent > 0) p.out.spaces(indent * 4);
    py_ref result = call_if_present(decorator, "address");
    if (result.get() != Py_None) {
      address = CORE_ADDR(PyLong_AsLongLong(result.get()));
      check(!PyErr_Occurred());
    }
  }
  if ((flags & PRINT_LEVEL) && (flags & (PRINT_FRAME_INFO | PRINT_ARGS))) {
    // A synthetic frame that reuses its eliding frame prints no second level.
    if (p.levels_printed.insert(frame).second) {
      int level = 0;
      debugger([&] { level = frame_relative_level(frame); });
      annotate_frame_begin(level, arch, address.value_or(0));
      p.out.text("#");
      // Left-aligned in two columns, so "#3 " and "#12" take the same width and the text after
      // them lines up.
      p.out.field_fmt_int(2, ui_left, "level", level);
    }
  }
  if (flags & PRINT_FRAME_INFO) {
    if (options.addressprint && address) {
      annotate_frame_address();
      p.out.field_core_addr("addr", arch, *address);
      annotate_frame_address_end();
      p.out.text(" in ");
    }
    std::optional<std::string> name = function_name(decorator);
    annotate_frame_function_name();
    if (name)
      p.out.field_string("func", *name);
    else
      p.out.field_skip("func");
  }
  if (flags & PRINT_ARGS) print_args(p, decorator, frame);
  if (flags & PRINT_FRAME_INFO) {
    annotate_frame_source_begin();
    py_ref file = call_if_present(decorator, "filename");
    // Anything but a string, None included, just leaves the file out, whereas function_name fails
    // on an unexpected type.
    if (veskpy_is_string(file.get())) {
      std::optional<std::string> name = python_string_to_host_string(file.get());
      check(name.has_value());
      p.out.wrap_hint("   ");
      p.out.text(" at ");
      annotate_frame_source_file();
      p.out.field_string("file", *name);
      annotate_frame_source_file_end();
    }
    py_ref line = call_if_present(decorator, "line");
    if (line.get() != Py_None) {
      const long number = PyLong_AsLong(line.get());
      check(!PyErr_Occurred());
      p.out.text(":");
      annotate_frame_source_line();
      p.out.field_int("line", int(number));
    }
    // The line break has to come before the locals, which print as lines of their own.
    if (!p.mi()) {
      annotate_frame_end();
      p.out.text("\n");
    }
  }
  if (flags & PRINT_LOCALS) print_locals(p, decorator, indent, frame);

  py_ref elided = call_if_present(decorator, "elided");
  if (elided.get() != Py_None) {
    py_ref iterator = checked(PyObject_GetIter(elided.get()));
    ui_out_emit_list children(p.out, "children");
    // Depth shows as indentation on the console, where children of a top-level frame start four
    // spaces in. The machine interface shows it by nesting, so its indent doesn't change.
    const int inner = p.mi() ? indent : indent + 1;
    for (;;) {
      py_ref item(PyIter_Next(iterator.get()));
      if (!item) {
        check(!PyErr_Occurred());
        break;
      }
      // A failure in a child isn't caught here: it unwinds through the parent, dropping the
      // remaining siblings, up to the loop in apply_frame_filter.
      py_print_frame(p, item.get(), inner);
    }
  }
}

} // namespace

// PY_BT_NO_FILTERS is returned only before anything has been written to `out`, so a caller can
// still print the backtrace another way. Once printing starts, the result is completed or error.
py_bt_status apply_frame_filter(frame_info *frame, int flags, py_frame_args args_type, ui_out &out, int frame_low,
                                int frame_high) {
  if (!python().vesk_python_initialized) return PY_BT_NO_FILTERS;
  veskarch *arch = nullptr;
  if (catch_exception(RETURN_MASK_ALL, [&] { arch = get_frame_arch(frame); })) return PY_BT_NO_FILTERS;
  // Must come before the first Python call. The references below are declared after it and so are
  // released before it is.
  python_gate gate(arch, current_language());

  // Each step passes null along when the one before failed, so the single test of `iterable`
  // covers the whole chain and the error printed is that of the first failure.
  py_ref frame_object(frame_info_to_frame_object(frame));
  py_ref module(frame_object ? PyImport_ImportModule("vesk.frames") : nullptr);
  py_ref function(module ? PyObject_GetAttrString(module.get(), "execute_frame_filters") : nullptr);
  py_ref iterable(function ? PyObject_CallFunction(function.get(), "Oii", frame_object.get(), frame_low, frame_high)
                           : nullptr);
  if (!iterable) {
    veskpy_print_stack();
    return PY_BT_NO_FILTERS;
  }
  // None is the package's normal answer for no filters, so no error is printed.
  if (iterable.get() == Py_None) return PY_BT_NO_FILTERS;
  py_ref iterator(PyObject_GetIter(iterable.get()));
  if (!iterator) {
    veskpy_print_stack();
    return PY_BT_NO_FILTERS;
  }

  std::unordered_set<frame_info *> levels_printed;
  levels_printed.reserve(20);
  const printing p{flags, args_type, out, levels_printed};
  // Remains an error if the iterator yields nothing. Otherwise the last decorator decides: if the
  // second of three fails and the third prints, the result is PY_BT_COMPLETED.
  py_bt_status status = PY_BT_ERROR;
  for (;;) {
    py_ref decorator(PyIter_Next(iterator.get()));
    if (!decorator) {
      if (PyErr_Occurred()) {
        veskpy_print_stack();
        // A broken iterator ends the backtrace, while a decorator that fails to print costs its
        // own frame and the loop goes on.
        return PY_BT_ERROR;
      }
      break;
    }
    try {
      py_print_frame(p, decorator.get(), 0);
      status = PY_BT_COMPLETED;
    } catch (const python_failure &) {
      veskpy_print_stack();
      status = PY_BT_ERROR;
    }
  }
  return status;
}

} // namespace vesk
