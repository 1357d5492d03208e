// The embedded interpreter: its start-up while the debugger initialises, the module `_vesk` with its constants and
// exception classes, the import of the package `vesk` from the data directory, the entry gate, the reporting of
// Python errors, the queue through which Python threads hand work to the event loop, the shared interrupt flag and
// the replacement of Python's line input.

#include "vesk/python/breakpoint_objects.h"
#include "vesk/python/frame_filters.h"
#include "vesk/python/inferior_objects.h"
#include "vesk/python/pretty_printers.h"
#include "vesk/python/python_commands.h"
#include "vesk/python/python_internal.h"
#include "vesk/python/symbol_objects.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/commands/command.h"
#include "vesk/commands/script.h"
#include "vesk/commands/settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/languages/language.h"
#include "vesk/support/extension.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/sanitizers.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/serial/serial.h"

#include <cstring>
#include <deque>
#include <variant>
#include <vector>

namespace vesk {

const char python_excp_none[] = "none", python_excp_full[] = "full", python_excp_message[] = "message";

namespace {

const char *const python_excp_enums[] = {python_excp_none, python_excp_full, python_excp_message, nullptr};

/// The rest of the teardown of an object of a subtype made in Python, whose own part ran on another thread: the
/// module's deallocator, then the reference to the type that the object held.
class unfinished_teardown {
public:
  unfinished_teardown(PyObject *object, destructor rest) : object_(object), rest_(rest) {}
  unfinished_teardown(unfinished_teardown &&other) noexcept
      : object_(std::exchange(other.object_, nullptr)), rest_(other.rest_) {}
  unfinished_teardown &operator=(unfinished_teardown &&) = delete;
  ~unfinished_teardown() {
    if (object_ == nullptr) return;
    PyTypeObject *type = Py_TYPE(object_);
    rest_(object_);
    Py_DECREF(type);
  }

private:
  PyObject *object_;
  destructor rest_;
};

/// The queue of callables that Python threads posted, and the pipe that wakes the event loop for it. A byte is
/// written when both lists were empty, and the handler returns only once both are empty again, so that nothing
/// waits without a byte to wake the loop for it.
struct event_queue {
  std::deque<py_ref> events;
  /// What other threads let go of, to be destroyed here.
  std::vector<std::variant<py_ref, unfinished_teardown>> orphans;
  serial *fds[2] = {nullptr, nullptr};

  bool empty() const { return events.empty() && orphans.empty(); }
  /// Adds ITEM to LIST, one of the two, and wakes the loop when nothing was waiting: one byte for each change from
  /// empty to waiting, as the handler drains them all. False, with errno set, when the byte could not be written.
  template <class List, class Item> [[nodiscard]] bool push(List &list, Item &&item) {
    const bool was_empty = empty();
    list.emplace_back(std::forward<Item>(item));
    return !was_empty || fds[1] == nullptr || serial_write(*fds[1], "q", 1) == 0;
  }
  /// Destroying an orphan may run Python that enters the gate, and so this, again: the list is taken first.
  void destroy_orphans() {
    while (!orphans.empty()) {
      auto dying = std::move(orphans);
      orphans.clear();
    }
  }
};
// The interpreter's objects outlive it, so the records that hold them are never destroyed.
event_queue &queue() {
  static event_queue &q = *new event_queue;
  return q;
}

struct prefix_tables {
  command_table set_python_list, show_python_list;
};
prefix_tables &prefixes() {
  static prefix_tables t;
  return t;
}

} // namespace

python_state &python() {
  static python_state &state = *new python_state{.veskpy_should_print_stack = python_excp_message};
  return state;
}

void drop_reference(py_ref &reference) {
  if (!python().vesk_python_initialized) {
    (void)reference.release();
    return;
  }
  PyGILState_STATE state = PyGILState_Ensure();
  reference = py_ref();
  PyGILState_Release(state);
}

PyObject *main_globals() {
  PyObject *main_module = PyImport_AddModule("__main__");
  return main_module ? PyModule_GetDict(main_module) : nullptr;
}

// The entry gate.

python_gate::python_gate(veskarch *arch, const language_defn *language) {
  python_state &p = python();
  if (!start_python()) error("Python not initialized");
  state_ = PyGILState_Ensure();
  arch_ = std::exchange(p.python_veskarch, arch);
  language_ = std::exchange(p.python_language, language);
  pending_on_entry_ = python_error::fetch();
  // What other threads let go of is destroyed as soon as the debugger's thread enters the interpreter again.
  queue().destroy_orphans();
}

python_gate::python_gate() : python_gate(get_current_arch(), current_language()) {}

python_gate::~python_gate() {
  python_state &p = python();
  if (PyErr_Occurred()) {
    veskpy_print_stack();
    catch_exception(RETURN_MASK_ALL, [] { warning("internal error: Unhandled Python exception"); });
  }
  pending_on_entry_.restore();
  PyGILState_Release(state_);
  p.python_veskarch = arch_;
  p.python_language = language_;
}

// Reporting Python errors.

void veskpy_print_stack() {
  const char *mode = python().veskpy_should_print_stack;
  if (mode == python_excp_none) {
    PyErr_Clear();
    return;
  }
  if (mode == python_excp_full) {
    PyErr_Print();
    catch_exception(RETURN_MASK_ALL, [] { begin_line(); });
    return;
  }
  const python_error pending = python_error::fetch_normalized();
  std::optional<std::string> message = veskpy_exception_to_string(pending.type.get(), pending.value.get());
  std::optional<std::string> type_text = message ? veskpy_obj_to_string(pending.type.get()) : std::nullopt;
  PyErr_Clear();
  catch_exception(RETURN_MASK_ALL, [&] {
    if (!message || !type_text)
      fprintf_filtered(*vesk_stderr(), "Error occurred computing Python errormessage.\n");
    else
      fprintf_filtered(*vesk_stderr(), "Python Exception %s %s: \n", *type_text, *message);
  });
}

void veskpy_quit_on_system_exit() {
  if (!PyErr_ExceptionMatches(PyExc_SystemExit)) return;
  const python_error system_exit = python_error::fetch_normalized();
  // The status as the interpreter gives it at its own exit: none is 0, a number is itself, and anything else is
  // printed and gives 1.
  int status = 0;
  py_ref code(system_exit.value ? PyObject_GetAttrString(system_exit.value.get(), "code") : nullptr);
  if (!code) PyErr_Clear();
  if (code && code.get() != Py_None) {
    if (PyLong_Check(code.get())) {
      long number;
      if (vesk_py_int_as_long(code.get(), &number)) {
        status = int(number);
      } else {
        PyErr_Clear();
        status = 1;
      }
    } else {
      std::optional<std::string> text = veskpy_obj_to_string(code.get());
      if (!text) PyErr_Clear();
      catch_exception(RETURN_MASK_ALL, [&] { fprintf_filtered(*vesk_stderr(), "%s\n", text.value_or("")); });
      status = 1;
    }
  }
  quit_force_with_status(status, 0);
}

void veskpy_error_executing() {
  veskpy_print_stack();
  error("Error while executing Python code.");
}

PyObject *veskpy_convert_exception(const vesk_exception &exception) {
  PyObject *kind;
  if (exception.reason == RETURN_QUIT)
    kind = PyExc_KeyboardInterrupt;
  else if (exception.error == MEMORY_ERROR)
    kind = python().veskpy_vesk_memory_error;
  else
    kind = python().veskpy_vesk_error;
  PyErr_Format(kind, "%s", exception.message.c_str());
  return nullptr;
}

// The event queue.

namespace {

/// Runs on the main thread when the pipe's read side is ready: every callable queued, in order.
void veskpy_run_events(serial &read_side) {
  python_gate gate;
  while (serial_readchar(read_side, 0) >= 0) {
  }
  event_queue &q = queue();
  // Other threads may add to either list whenever Python lets go of the lock, and write no byte while either holds
  // something.
  while (!q.empty()) {
    q.destroy_orphans();
    if (q.events.empty()) continue;
    py_ref callable = std::move(q.events.front());
    q.events.pop_front();
    py_ref result(PyObject_CallObject(callable.get(), nullptr));
    // A posted callable that fails has no one to report to.
    if (!result) PyErr_Clear();
  }
}

PyObject *veskpy_post_event(PyObject *, PyObject *args) {
  PyObject *callable;
  if (!PyArg_ParseTuple(args, "O", &callable)) return nullptr;
  if (!PyCallable_Check(callable)) {
    PyErr_SetString(PyExc_RuntimeError, "Posted event is not callable");
    return nullptr;
  }
  event_queue &q = queue();
  if (!q.push(q.events, py_ref::new_reference(callable))) {
    PyErr_SetFromErrno(PyExc_IOError);
    return nullptr;
  }
  Py_RETURN_NONE;
}

/// Keeps ORPHAN for the main thread. Without the pipe the orphan is kept all the same: destroying it here could race
/// with the debugger. A thread that lets go of an object has no one to tell of a failed wake.
template <class Orphan> void hand_to_main_thread(Orphan &&orphan) {
  event_queue &q = queue();
  (void)q.push(q.orphans, std::forward<Orphan>(orphan));
}

} // namespace

void veskpy_destroy_on_main_thread(PyObject *object) { hand_to_main_thread(py_ref(object)); }

void veskpy_finish_teardown_on_main_thread(PyObject *object, destructor rest) {
  Py_INCREF(Py_TYPE(object));
  hand_to_main_thread(unfinished_teardown(object, rest));
}

bool veskpy_post_to_main_thread(PyObject *callable) {
  py_ref arguments(PyTuple_Pack(1, callable));
  return arguments && py_ref(veskpy_post_event(nullptr, arguments.get()));
}

namespace {

void make_event_pipe() {
  event_queue &q = queue();
  if (serial_pipe(q.fds) != 0) return;
  serial_async(*q.fds[0], veskpy_run_events);
}

// Python's line input.

/// Python's line reader, called without the interpreter lock: a line read by the debugger's own reader, so that its
/// editing and history apply. Null makes Python raise the interrupt or the error already set.
char *veskpy_readline_wrapper(FILE *, FILE *, const char *prompt) {
  std::optional<std::string> line;
  auto caught = catch_exception(RETURN_MASK_ALL, [&] { line = command_line_input(prompt, false, "python"); });
  if (caught) {
    if (caught->reason == RETURN_QUIT) return nullptr;
    PyGILState_STATE state = PyGILState_Ensure();
    veskpy_convert_exception(*caught);
    PyGILState_Release(state);
    return nullptr;
  }
  const std::string text = line ? *line + "\n" : std::string();
  char *copy = static_cast<char *>(PyMem_RawMalloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

/// Python's readline module would take the terminal from the debugger, so importing it fails.
constexpr const char readline_blocker[] = R"(import sys
class VeskRemoveReadlineFinder:
  def find_spec(self, fullname, path=None, target=None):
    if fullname == 'readline' and path is None:
      import importlib.util
      return importlib.util.spec_from_loader(fullname, self)
    return None
  def create_module(self, spec):
    raise ImportError('readline module disabled under VESK')
  def exec_module(self, module):
    pass
  def find_module(self, fullname, path=None):
    if fullname == 'readline' and path is None:
      return self
    return None
  def load_module(self, fullname):
    raise ImportError('readline module disabled under VESK')
sys.modules.pop('readline', None)
sys.meta_path.insert(0, VeskRemoveReadlineFinder())
)";

void disable_readline() {
  if (PyRun_SimpleString(readline_blocker) != 0) return;
  PyOS_ReadlineFunctionPointer = veskpy_readline_wrapper;
}

// The interrupt flag and the rest of the debugger's view of the extension.

class python_extension final : public extension_language {
public:
  bool initialized() const override { return python().vesk_python_initialized; }
  /// The package `vesk` from the data directory, imported as the interpreter starts.
  void import_package();
  void raise_interrupt() override {
    if (python().vesk_python_initialized) PyErr_SetInterrupt();
  }
  bool take_interrupt() override {
    if (!python().vesk_python_initialized) return false;
    PyGILState_STATE state = PyGILState_Ensure();
    const bool occurred = PyOS_InterruptOccurred() != 0;
    PyGILState_Release(state);
    return occurred;
  }
  bool apply_val_pretty_printer(struct type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                                value &v, const value_print_options &options, const language_defn *language) override {
    return vesk::apply_val_pretty_printer(t, embedded_offset, address, stream, recurse, v, options, language);
  }
  void preserve_values(objfile *owner, copied_types &table) override {
    if (python().vesk_python_initialized) preserve_python_values(owner, table);
  }
  std::unique_ptr<type_printers> start_type_printers() override { return vesk::start_type_printers(); }
  bool breakpoint_has_cond(breakpoint_object *object) override { return veskpy_breakpoint_has_py_cond(object); }
  bool breakpoint_should_stop(breakpoint_object *object) override { return veskpy_should_stop(object); }
  frame_filter_status apply_frame_filter(frame_info *frame, int flags, int args_type, ui_out &out, int frame_low,
                                         int frame_high) override {
    return vesk::apply_frame_filter(frame, flags, py_frame_args(args_type), out, frame_low, frame_high);
  }
};

python_extension &the_extension() {
  static python_extension e;
  return e;
}

// Start-up.

PyMethodDef veskpy_queue_functions[] = {
    {"post_event", python_method(veskpy_post_event), METH_VARARGS, "Post an event into vesk's event loop."},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef vesk_module_definition = {
    PyModuleDef_HEAD_INIT, "_vesk", nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr,
};

void register_python_commands() {
  command_tables &t = tables();
  prefix_tables &p = prefixes();
  add_com("python-interactive", class_obscure, python_interactive_command,
          "Start an interactive Python prompt.\n\nTo return to VESK, type the EOF character (e.g., Ctrl-D on an "
          "empty\nprompt).\n\nAlternatively, a single-line Python command can be given as an\nargument, and if the "
          "command is an expression, the result will be\nprinted.  For example:\n\n    (vesk) python-interactive 2 "
          "+ 3\n    5\n");
  add_com_alias("pi", "python-interactive", class_obscure, true);
  add_com("python", class_obscure, python_command,
          "Evaluate a Python command.\n\nThe command can be given as an argument, for instance:\n\n    python "
          "print(23)\n\nIf no argument is given, the following lines are read and used\nas the Python commands.  "
          "Type a line containing \"end\" to indicate\nthe end of the command.");
  add_com_alias("py", "python", class_obscure, true);
  add_prefix_cmd(
      "python", no_class,
      [](command_args, int) { help_list(prefixes().set_python_list, "set python ", all_commands, *vesk_stdout()); },
      "Prefix command for python preference settings.", p.set_python_list, "set python ", 0, t.setlist);
  add_prefix_cmd(
      "python", no_class, [](command_args, int from_tty) { cmd_show_list(prefixes().show_python_list, from_tty, ""); },
      "Prefix command for python preference settings.", p.show_python_list, "show python ", 0, t.showlist);
  add_setshow_enum_cmd("print-stack", no_class, python_excp_enums, &python().veskpy_should_print_stack,
                       "Set mode for Python stack dump on error.", "Show the mode of Python stack printing on error.",
                       "none  == no stack or message will be printed.\nfull == a message and a stack will be "
                       "printed.\nmessage == an error message without a stack will be printed.",
                       {}, {}, p.set_python_list, p.show_python_list);
  script_extension_hooks &hooks = script_extensions();
  hooks.eval_python_from_control_command = eval_python_from_control_command;
  hooks.source_python_script = source_python_script;
  // Asked only by those that would use the interpreter, which therefore starts.
  hooks.python_initialized = [] { return start_python(); };
}

/// The interpreter's program lies beside its library directory: <parent of the library directory>/bin/python.
bool start_interpreter() {
  // The debugger has set its locale itself, and the environment that programs inherit stays as the user left it.
  PyPreConfig preconfig;
  PyPreConfig_InitPythonConfig(&preconfig);
  preconfig.configure_locale = 0;
  preconfig.coerce_c_locale = 0;
  preconfig.coerce_c_locale_warn = 0;
#if VESK_ADDRESS_SANITIZER
  // The sanitizer follows the interpreter's objects only when they come from the ordinary allocator.
  preconfig.allocator = PYMEM_ALLOCATOR_MALLOC;
#endif
  if (PyStatus_Exception(Py_PreInitialize(&preconfig))) return false;
  PyConfig config;
  PyConfig_InitPythonConfig(&config);
  // The debugger keeps its own signal handlers; the interrupt reaches Python through the shared flag.
  config.install_signal_handlers = 0;
  // The interpreter never ends the process itself for a SystemExit that it prints: the debugger leaves as `quit`
  // does, so that no program is left stopped on its board.
  config.inspect = 1;
  config.parse_argv = 0;
  std::string libdir = extension_facts().python_libdir;
  const size_t slash = libdir.find_last_of('/');
  const std::string program = (slash == std::string::npos ? std::string() : libdir.substr(0, slash)) + "/bin/python";
  PyStatus status = PyConfig_SetBytesString(&config, &config.program_name, program.c_str());
  if (!PyStatus_Exception(status)) status = Py_InitializeFromConfig(&config);
  PyConfig_Clear(&config);
  return !PyStatus_Exception(status);
}

/// Python raises KeyboardInterrupt for a flagged interrupt only when its default handler is the one it knows for
/// the signal; the debugger's own handler stays the one the process runs.
void let_interrupts_raise() {
  PyRun_SimpleString("import signal as _s\n"
                     "try:\n"
                     "  _s.signal(_s.SIGINT, _s.default_int_handler)\n"
                     "except Exception:\n"
                     "  pass\n"
                     "del _s\n");
}

bool add_module_constants(PyObject *module) {
  const extension_installation &facts = extension_facts();
  return PyModule_AddStringConstant(module, "VERSION", facts.version.c_str()) == 0 &&
         PyModule_AddStringConstant(module, "HOST_CONFIG", facts.host_config.c_str()) == 0 &&
         PyModule_AddStringConstant(module, "TARGET_CONFIG", facts.target_config.c_str()) == 0 &&
         PyModule_AddIntConstant(module, "STDOUT", 0) == 0 && PyModule_AddIntConstant(module, "STDERR", 1) == 0 &&
         PyModule_AddIntConstant(module, "STDLOG", 2) == 0;
}

bool add_exception_classes(python_state &p) {
  p.veskpy_vesk_error = PyErr_NewException("vesk.error", PyExc_RuntimeError, nullptr);
  if (p.veskpy_vesk_error == nullptr || !vesk_pymodule_addobject(p.vesk_module, "error", p.veskpy_vesk_error))
    return false;
  p.veskpy_vesk_memory_error = PyErr_NewException("vesk.MemoryError", p.veskpy_vesk_error, nullptr);
  if (p.veskpy_vesk_memory_error == nullptr ||
      !vesk_pymodule_addobject(p.vesk_module, "MemoryError", p.veskpy_vesk_memory_error))
    return false;
  p.veskpy_veskerror_exc = PyErr_NewException("vesk.VeskError", PyExc_Exception, nullptr);
  return p.veskpy_veskerror_exc != nullptr &&
         vesk_pymodule_addobject(p.vesk_module, "VeskError", p.veskpy_veskerror_exc);
}

bool add_module_functions(PyObject *module) {
  for (PyMethodDef *table :
       {veskpy_value_functions, veskpy_type_functions, veskpy_printer_functions, veskpy_command_functions,
        veskpy_module_functions, veskpy_frame_functions, veskpy_symbol_functions, veskpy_inferior_functions,
        veskpy_objfile_functions, veskpy_breakpoint_functions})
    if (!veskpy_guard_functions(table) || PyModule_AddFunctions(module, table) != 0) return false;
  // Posting is what other threads may do, and stays open to them, as does writing, which posts.
  return PyModule_AddFunctions(module, veskpy_stream_functions) == 0 &&
         PyModule_AddFunctions(module, veskpy_queue_functions) == 0;
}

/// The module's parts, in the order their objects depend on one another.
bool initialize_parts() {
  return veskpy_initialize_values() && veskpy_initialize_commands() && veskpy_initialize_functions() &&
         veskpy_initialize_parameters() && veskpy_initialize_types() && veskpy_initialize_lazy_string() &&
         (veskpy_initialize_varobj_printers(), true) && veskpy_initialize_frames() && veskpy_initialize_symbols() &&
         veskpy_initialize_inferiors() && veskpy_initialize_objfiles() && veskpy_initialize_breakpoints() &&
         veskpy_initialize_finish_breakpoints() && veskpy_initialize_events();
}

bool make_attribute_names(python_state &p) {
  p.veskpy_to_string_cst = PyUnicode_InternFromString("to_string");
  p.veskpy_children_cst = PyUnicode_InternFromString("children");
  p.veskpy_display_hint_cst = PyUnicode_InternFromString("display_hint");
  p.veskpy_doc_cst = PyUnicode_InternFromString("__doc__");
  p.veskpy_enabled_cst = PyUnicode_InternFromString("enabled");
  p.veskpy_value_cst = PyUnicode_InternFromString("value");
  return p.veskpy_to_string_cst && p.veskpy_children_cst && p.veskpy_display_hint_cst && p.veskpy_doc_cst &&
         p.veskpy_enabled_cst && p.veskpy_value_cst;
}

/// Steps 3 on of start-up; false with a Python error pending.
bool build_module() {
  python_state &p = python();
  p.vesk_module = PyModule_Create(&vesk_module_definition);
  if (p.vesk_module == nullptr || !add_module_constants(p.vesk_module)) return false;
  PyObject *modules = PyImport_GetModuleDict();
  if (PyDict_SetItemString(modules, "_vesk", p.vesk_module) != 0) return false;
  if (!add_exception_classes(p) || !add_module_functions(p.vesk_module)) return false;
  disable_readline();
  if (!initialize_parts()) return false;
  // Without the pipe, posted callables are never run, as none could run on the debugger's thread.
  make_event_pipe();
  return make_attribute_names(p);
}

/// What other threads wrote and the event loop has not printed yet (a batch run serves no events) is printed at exit,
/// in order; the callables posted among it are not run this late.
void print_other_threads_writes() {
  for (py_ref &event : std::exchange(queue().events, {})) {
    if (!veskpy_is_write_for_other_thread(event.get())) continue;
    py_ref result(PyObject_CallNoArgs(event.get()));
    if (!result) PyErr_Clear();
  }
}

/// At exit the scripts' exit handlers run and the lock stays taken. The interpreter is not torn down: the
/// debugger's records that outlive this point (commands, settings, printers) still hold its objects.
void finalize_python() {
  PyGILState_Ensure();
  python_state &p = python();
  p.python_veskarch = target_veskarch();
  p.python_language = current_language();
  print_other_threads_writes();
  py_ref atexit(PyImport_ImportModule("atexit"));
  py_ref result(atexit ? PyObject_CallMethod(atexit.get(), "_run_exitfuncs", nullptr) : nullptr);
  if (!result) PyErr_Clear();
  // An exit handler may have let a thread run, and write.
  print_other_threads_writes();
  p.vesk_python_initialized = false;
}

} // namespace

void python_extension::import_package() {
  python_state &p = python();
  python_gate gate;
  const std::string directory =
      extension_facts().data_directory ? extension_facts().data_directory() + "/python" : std::string("python");
  auto step = [&]() -> bool {
    PyObject *path = PySys_GetObject("path");
    if (path == nullptr || !PyList_Check(path)) {
      PySys_SetObject("path", py_ref(PyList_New(0)).get());
      path = PySys_GetObject("path");
      if (path == nullptr) return false;
    }
    py_ref entry = host_string_to_python_string(directory);
    if (!entry || PyList_Insert(path, 0, entry.get()) != 0) return false;
    PyObject *globals = main_globals();
    if (globals == nullptr) return false;
    py_ref package(PyImport_ImportModule("vesk"));
    if (!package) {
      veskpy_print_stack();
      // The package belongs to the debugger's start, whenever the interpreter starts, and so does its warning.
      const std::string prefix = warning_pre_print();
      set_warning_pre_print("\nwarning: ");
      warning("\nCould not load the Python vesk module from `%s'.\nLimited Python support is available from the "
              "_vesk module.\nSuggest passing --data-directory=/path/to/vesk/data-directory.\n",
              directory);
      set_warning_pre_print(prefix);
      return true;
    }
    p.vesk_python_module = package;
    return PyDict_SetItemString(globals, "vesk", package.get()) == 0;
  };
  if (!step()) {
    veskpy_print_stack();
    warning("internal error: Unhandled Python exception");
  }
}

namespace {

/// The debugger's side of the interpreter, which does not need it running: the settings of auto-loading, the keys of
/// its data in the debugger's records and the observers, attached in the order that the interpreter's parts have
/// always had.
void attach_to_debugger() {
  veskpy_initialize_auto_load();
  veskpy_register_type_keys();
  veskpy_register_symbol_keys();
  veskpy_attach_inferior_observers();
  veskpy_attach_objfile_observers();
  veskpy_attach_breakpoint_observers();
  veskpy_attach_finish_breakpoint_observers();
  veskpy_attach_event_observers();
  observers().before_prompt.attach([](std::string_view prompt) { before_prompt_hook(prompt); });
}

} // namespace

bool start_python() {
  python_state &p = python();
  if (p.vesk_python_initialized) return true;
  if (p.start_attempted) return false;
  p.start_attempted = true;
  veskpy_note_main_thread();
  if (!start_interpreter()) return false;
  if (!build_module()) {
    veskpy_print_stack();
    PyEval_SaveThread();
    return false;
  }
  let_interrupts_raise();
  PyEval_SaveThread();
  make_final_cleanup(finalize_python);
  p.vesk_python_initialized = true;
  the_extension().import_package();
  // What the debugger made before now is seen by scripts as if they had been there from the start.
  veskpy_adopt_breakpoints();
  veskpy_adopt_threads();
  return true;
}

void _initialize_python() {
  register_python_commands();
  set_extension(the_extension());
  attach_to_debugger();
}

} // namespace vesk
