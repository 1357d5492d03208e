// The scripting floor's own interface: the reference-owning wrapper of Python objects, the interpreter's state, the
// entry gate that every path from the debugger into Python passes, the conversions of texts, numbers and errors
// between the two sides, and the way an object type of the module is declared and readied.
#pragma once

// The interpreter's header comes first, as its build asks.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "vesk/support/core_addr.h"
#include "vesk/support/errors.h"

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace vesk {

class language_defn;
class objfile;
struct block;
class veskarch;

/// Owns one reference to a Python object, or none.
class py_ref {
public:
  py_ref() = default;
  /// Takes over the reference the caller owns (a new reference, or null).
  explicit py_ref(PyObject *owned) : object_(owned) {}
  /// A reference of its own to an object borrowed from elsewhere.
  static py_ref new_reference(PyObject *borrowed) {
    Py_XINCREF(borrowed);
    return py_ref(borrowed);
  }
  py_ref(const py_ref &other) : object_(other.object_) { Py_XINCREF(object_); }
  py_ref(py_ref &&other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  py_ref &operator=(py_ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~py_ref() { Py_XDECREF(object_); }

  PyObject *get() const { return object_; }
  /// Hands the reference to the caller.
  PyObject *release() { return std::exchange(object_, nullptr); }
  explicit operator bool() const { return object_ != nullptr; }

private:
  PyObject *object_ = nullptr;
};

/// A Python error taken out of the interpreter with the references it holds: empty when none was pending.
struct python_error {
  py_ref type, value, traceback;

  /// Takes the pending error out as it was set.
  static python_error fetch() {
    PyObject *t, *v, *tb;
    PyErr_Fetch(&t, &v, &tb);
    return {py_ref(t), py_ref(v), py_ref(tb)};
  }
  /// Takes the pending error out normalised: its value an instance of its type.
  static python_error fetch_normalized() {
    PyObject *t, *v, *tb;
    PyErr_Fetch(&t, &v, &tb);
    PyErr_NormalizeException(&t, &v, &tb);
    return {py_ref(t), py_ref(v), py_ref(tb)};
  }
  /// Makes the error pending again; this is left empty.
  void restore() { PyErr_Restore(type.release(), value.release(), traceback.release()); }
  explicit operator bool() const { return bool(type); }
};

/// The interpreter's state, one record for the whole debugger.
struct python_state {
  /// Set as the very last step of a successful start-up; every entry checks it.
  bool vesk_python_initialized = false;
  /// Whether the interpreter was started, or tried to start: it starts when something first needs it.
  bool start_attempted = false;
  /// `_vesk`, kept for the whole run.
  PyObject *vesk_module = nullptr;
  /// The package `vesk` once it was imported.
  py_ref vesk_python_module;
  /// What scripts see as the current architecture and language; set on every entry.
  veskarch *python_veskarch = nullptr;
  const language_defn *python_language = nullptr;
  /// The object file whose auto-loaded script is running.
  objfile *veskpy_current_objfile = nullptr;
  /// The "print-stack" setting: one of `python_excp_enums`.
  const char *veskpy_should_print_stack = nullptr;
  PyObject *veskpy_vesk_error = nullptr, *veskpy_vesk_memory_error = nullptr, *veskpy_veskerror_exc = nullptr;
  PyObject *veskpy_to_string_cst = nullptr, *veskpy_children_cst = nullptr, *veskpy_display_hint_cst = nullptr,
           *veskpy_doc_cst = nullptr, *veskpy_enabled_cst = nullptr, *veskpy_value_cst = nullptr;
  /// The block a `vesk.Block` stands for, once that type exists; null for anything else.
  const block *(*block_object_to_block)(PyObject *object) = nullptr;
};
python_state &python();

/// Starts the interpreter, unless it runs already, and imports the package `vesk`: what a Python command, a script or
/// an auto-loaded file needs first. Whether the interpreter runs; one that failed to start is not tried again.
bool start_python();

/// Drops REFERENCE from code that may run without the interpreter's lock; after the interpreter ended, the object
/// is left as it is.
void drop_reference(py_ref &reference);

/// The namespace of `__main__`, where the user's Python code runs: a borrowed reference, or null with a Python error
/// set.
PyObject *main_globals();

/// The words of the "print-stack" setting.
extern const char python_excp_none[], python_excp_full[], python_excp_message[];

/// The entry gate: takes the interpreter lock and sets the architecture and language scripts see; "Python not
/// initialized" when the interpreter did not start. Leaving it prints a Python error left pending, with the
/// warning "internal error: Unhandled Python exception", and puts back the error that was pending on entry.
class python_gate {
public:
  python_gate(veskarch *arch, const language_defn *language);
  /// The current architecture and language, as commands and hooks use.
  python_gate();
  python_gate(const python_gate &) = delete;
  python_gate &operator=(const python_gate &) = delete;
  ~python_gate();

private:
  PyGILState_STATE state_;
  veskarch *arch_;
  const language_defn *language_;
  python_error pending_on_entry_;
};

// Threads. Scripts' threads reach the debugger only through `post_event`, and through `write` and `flush`, which hand
// their text to the main thread the same way; every other entry point of the module refuses them with RuntimeError.

/// Remembers the calling thread as the debugger's own; the interpreter starts on it.
void veskpy_note_main_thread();
bool veskpy_on_main_thread();
/// Guards every entry point of TYPE (slots, methods, attributes) against other threads; readying a type does it
/// before Python sees the type. False with a Python error set.
bool veskpy_guard_type(PyTypeObject &type);
/// The same for a table of module functions.
bool veskpy_guard_functions(PyMethodDef *table);
/// Takes over the one reference to OBJECT, which another thread was dropping, and drops it on the main thread.
void veskpy_destroy_on_main_thread(PyObject *object);
/// Keeps OBJECT, of a subtype made in Python whose own teardown ran on another thread, for the main thread to end:
/// REST, the module's deallocator, runs there, and then the object's reference to its type is dropped.
void veskpy_finish_teardown_on_main_thread(PyObject *object, destructor rest);
/// Queues CALLABLE as `post_event` does, for the main thread to call. False with a Python error set.
bool veskpy_post_to_main_thread(PyObject *callable);
/// Whether EVENT, a queued callable, is the write or flush of another thread's text.
bool veskpy_is_write_for_other_thread(PyObject *event);

/// When the pending Python error is SystemExit (a script's `sys.exit`), ends the debugger as `quit` does, with the
/// exit's status: the programs are detached or killed first. Returns otherwise, the error still pending.
void veskpy_quit_on_system_exit();

/// Reports the pending Python error as "print-stack" says, and clears it.
void veskpy_print_stack();
/// The pending error printed, then the debugger error "Error while executing Python code.".
[[noreturn]] void veskpy_error_executing();

/// Sets the Python error for a debugger exception: KeyboardInterrupt for a quit, `vesk.MemoryError` for a memory
/// error, `vesk.error` for the rest. Returns null, for the caller's return.
PyObject *veskpy_convert_exception(const vesk_exception &exception);

/// Runs BODY, a piece of a module function that may throw the debugger's errors; an error becomes the Python error
/// (`veskpy_convert_exception`) and the result is false. No debugger error crosses into Python frames.
template <class Body> bool run_debugger_code(Body &&body) {
  auto caught = catch_exception(RETURN_MASK_ALL, std::forward<Body>(body));
  if (!caught) return true;
  veskpy_convert_exception(*caught);
  return false;
}

/// The same, for functions that return an object: BODY's result, or null with the Python error set.
template <class Body> PyObject *python_result(Body &&body) {
  PyObject *result = nullptr;
  if (!run_debugger_code([&] { result = std::forward<Body>(body)(); })) {
    Py_XDECREF(result);
    return nullptr;
  }
  return result;
}

/// The text of an exception: `str` of the value when there is one and it is not None, else `str` of the type.
std::optional<std::string> veskpy_exception_to_string(PyObject *type, PyObject *value);
/// `str(object)` in the host character set; nothing, with a Python error set, when that fails.
std::optional<std::string> veskpy_obj_to_string(PyObject *object);

// Texts.

/// A str as it is; bytes decoded with the host character set; TypeError "Expected a string or unicode object."
/// for anything else.
py_ref python_string_to_unicode(PyObject *object);
std::optional<std::string> unicode_to_target_string(PyObject *unicode);
std::optional<std::string> python_string_to_target_string(PyObject *object);
py_ref python_string_to_target_python_string(PyObject *object);
std::optional<std::string> python_string_to_host_string(PyObject *object);
/// A str of host-character-set bytes; null with a Python error when they do not decode.
py_ref host_string_to_python_string(std::string_view text);
bool veskpy_is_string(PyObject *object);

// Numbers and addresses.

/// A `vesk.Value` through the debugger's value-to-address rule, anything else as an unsigned 64-bit number.
bool get_addr_from_python(PyObject *object, CORE_ADDR *address);
PyObject *vesk_py_object_from_longest(int64_t number);
PyObject *vesk_py_object_from_ulongest(uint64_t number);
bool vesk_py_int_as_long(PyObject *object, long *result);
/// The instance dictionary of an object whose type keeps one at its dictionary offset; the closure is the type.
PyObject *vesk_py_generic_dict(PyObject *self, void *closure);
/// Adds OBJECT to MODULE under NAME, stealing no reference of the caller's; false with a Python error set.
bool vesk_pymodule_addobject(PyObject *module, const char *name, PyObject *object);

// Object types of the module.

/// An object whose C++ state follows Python's header. `allocate_object` constructs the state and `destroy_object`,
/// the deallocator of such a type, destroys it.
template <class State> struct python_object : PyObject {
  State state;
};
template <class Object> Object *allocate_object(PyTypeObject *type) {
  PyObject *raw = type->tp_alloc(type, 0);
  if (raw == nullptr) return nullptr;
  auto *object = static_cast<Object *>(raw);
  ::new (&object->state) decltype(object->state)();
  return object;
}
template <class Object> void destroy_object(PyObject *self) {
  auto *object = static_cast<Object *>(self);
  using state_type = decltype(object->state);
  object->state.~state_type();
  Py_TYPE(self)->tp_free(self);
}
/// `tp_new` of a type whose objects are made from Python: the state constructed, nothing else.
template <class Object> PyObject *new_object(PyTypeObject *type, PyObject * /*args*/, PyObject * /*kwargs*/) {
  return allocate_object<Object>(type);
}
template <class Object> Object &object_of(PyObject *self) { return *static_cast<Object *>(self); }

/// A C function of any of Python's calling forms as the method tables keep it.
template <class Function> PyCFunction python_method(Function *function) {
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

/// Readies TYPE; false with a Python error set.
bool veskpy_ready_type(PyTypeObject &type);
/// Readies TYPE and adds it to `_vesk` as NAME.
bool veskpy_add_type(PyTypeObject &type, const char *name);
/// Adds an integer constant to `_vesk`.
bool veskpy_add_constant(const char *name, long value);

// The module's parts, each readied from its own initialiser in the order of start-up.

bool veskpy_initialize_auto_load();
bool veskpy_initialize_values();
bool veskpy_initialize_commands();
bool veskpy_initialize_functions();
bool veskpy_initialize_parameters();
bool veskpy_initialize_types();
bool veskpy_initialize_lazy_string();
bool veskpy_initialize_events();
void veskpy_attach_event_observers();
/// Makes the keys under which object files keep the interpreter's data, which must exist before any object file.
void veskpy_register_type_keys();

/// The module functions of each part, gathered into `_vesk`'s table.
extern PyMethodDef veskpy_value_functions[], veskpy_type_functions[], veskpy_printer_functions[],
    veskpy_command_functions[], veskpy_module_functions[];
/// `write` and `flush`, which other threads may call too.
extern PyMethodDef veskpy_stream_functions[];

} // namespace vesk
