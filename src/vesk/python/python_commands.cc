// The commands that run Python code (`python`, `python-interactive`), `python` blocks of command scripts, sourcing
// Python files and the scripts auto-loaded for object files with their settings, the prompt hook and the type
// printers.

#include "vesk/python/python_commands.h"

#include "vesk/python/python_internal.h"
#include "vesk/python/script_commands.h"
#include "vesk/python/type_objects.h"

#include "vesk/commands/command_line.h"
#include "vesk/commands/script.h"
#include "vesk/commands/settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/readers/auto_load.h"
#include "vesk/support/file_descriptors.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"

// The interpreter's parser codes, which its main header leaves out.
#include <errcode.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace vesk {

namespace {

struct auto_load_settings {
  bool auto_load_python_scripts = true;
  script_language language;
};
auto_load_settings &settings() {
  static auto_load_settings s;
  return s;
}

std::string_view skip_blanks(command_args args) {
  std::string_view text = args ? args : "";
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

/// Runs TEXT as a program in `__main__`; a failure's traceback is printed unless an inner level printed it, and
/// `sys.exit` ends the debugger.
void run_simple_string(const std::string &text) {
  script_call_level level(script_level::code);
  PyObject *globals = main_globals();
  py_ref result(globals ? PyRun_String(text.c_str(), Py_file_input, globals, globals) : nullptr);
  if (!result) {
    veskpy_quit_on_system_exit();
    veskpy_raise_code_error();
  }
  level.succeeded();
}

/// Runs the text of a script file in `__main__`, with `__file__` naming it while it runs, as the interpreter runs
/// a file; the result says whether the script ran to its end, the error left pending when it did not.
bool run_file_text(const std::string &text, const std::string &file) {
  PyObject *globals = main_globals();
  if (globals == nullptr) return false;
  const bool had_file = PyDict_GetItemString(globals, "__file__") != nullptr;
  if (!had_file) {
    py_ref name = host_string_to_python_string(file);
    if (!name || PyDict_SetItemString(globals, "__file__", name.get()) != 0) PyErr_Clear();
  }
  py_ref code(Py_CompileString(text.c_str(), file.c_str(), Py_file_input));
  py_ref result(code ? PyEval_EvalCode(code.get(), globals, globals) : nullptr);
  if (!had_file) {
    python_error failure = python_error::fetch();
    if (PyDict_DelItemString(globals, "__file__") != 0) PyErr_Clear();
    failure.restore();
  }
  return bool(result);
}

std::string read_whole_stream(ui_file &stream) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const int64_t got = stream.read(buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, size_t(got));
  }
  return text;
}

} // namespace

void python_command(command_args args, int from_tty) {
  (void)from_tty;
  python_gate gate;
  scoped_restore async(top_level().interpreter_async, false);
  const std::string_view text = skip_blanks(args);
  if (!text.empty()) {
    run_simple_string(std::string(text));
    return;
  }
  std::optional<command_line> block = get_command_line(python_control, "");
  if (block) execute_control_command_untraced(*block);
}

namespace {

/// A SystemExit that the interactive loop printed, kept until the loop ends.
python_error &pending_exit() {
  static python_error &e = *new python_error;
  return e;
}

/// `sys.excepthook` while the interactive loop runs: the loop reports each statement's error through it, and a
/// SystemExit ends the loop instead of being printed.
PyObject *interactive_excepthook(PyObject *, PyObject *args) {
  PyObject *type, *value, *traceback;
  if (!PyArg_ParseTuple(args, "OOO", &type, &value, &traceback)) return nullptr;
  if (PyExceptionClass_Check(type) && PyErr_GivenExceptionMatches(type, PyExc_SystemExit)) {
    pending_exit() =
        python_error{py_ref::new_reference(type), py_ref::new_reference(value), py_ref::new_reference(traceback)};
    Py_RETURN_NONE;
  }
  PyObject *print = PySys_GetObject("__excepthook__");
  if (print == nullptr) Py_RETURN_NONE;
  return PyObject_CallFunctionObjArgs(print, type, value, traceback, nullptr);
}

/// The interpreter's interactive loop, a statement at a time, so that it ends right after a statement that called
/// `sys.exit`, whatever INPUT is: a pipe cannot be skipped to its end. 0 at the end of input.
int read_statements(FILE *input) {
  constexpr std::pair<const char *, const char *> prompts[] = {{"ps1", ">>> "}, {"ps2", "... "}};
  for (auto [name, text] : prompts)
    if (PySys_GetObject(name) == nullptr) {
      py_ref prompt(PyUnicode_FromString(text));
      if (!prompt || PySys_SetObject(name, prompt.get()) != 0) return -1;
    }
  // Shared by the statements, as a future import in one holds for those after it.
  PyCompilerFlags flags = _PyCompilerFlags_INIT;
  while (!pending_exit()) {
    // An error is reported through `sys.excepthook`, and the loop reads on.
    if (PyRun_InteractiveOneFlags(input, "<stdin>", &flags) == E_EOF) return 0;
  }
  return 0;
}

/// Runs the interactive loop on INPUT; `sys.exit` in it ends the debugger once the loop is left.
int run_interactive_loop_on(FILE *input) {
  static PyMethodDef hook_definition = {"excepthook", python_method(interactive_excepthook), METH_VARARGS, nullptr};
  py_ref hook(PyCFunction_New(&hook_definition, nullptr));
  py_ref saved = py_ref::new_reference(PySys_GetObject("excepthook"));
  if (hook)
    PySys_SetObject("excepthook", hook.get());
  else
    PyErr_Clear();
  const int status = read_statements(input);
  PySys_SetObject("excepthook", saved.get());
  if (pending_exit()) {
    pending_exit().restore();
    veskpy_quit_on_system_exit();
  }
  return status;
}

/// Runs the interpreter's interactive loop on the debugger's input stream until its end: the standard input, or
/// the rest of the command file being read.
int run_interactive_loop() {
  top_level_state &t = top_level();
  if (t.instream == nullptr || instream_is_stdin()) return run_interactive_loop_on(stdin);
  std::string rest;
  while (std::optional<std::string> line = t.instream->read_line()) rest += *line + "\n";
  if (rest.empty()) return 0;
  const unique_file input(fmemopen(rest.data(), rest.size(), "r"));
  if (!input) error("Cannot read the rest of the input: %s", std::strerror(errno));
  return run_interactive_loop_on(input.get());
}

} // namespace

void python_interactive_command(command_args args, int from_tty) {
  (void)from_tty;
  scoped_restore async(top_level().interpreter_async, false);
  const std::string_view text = skip_blanks(args);
  python_gate gate;
  bool failed;
  if (!text.empty()) {
    PyObject *globals = main_globals();
    py_ref result(globals ? PyRun_String((std::string(text) + "\n").c_str(), Py_single_input, globals, globals)
                          : nullptr);
    failed = !result;
    if (failed) veskpy_quit_on_system_exit();
  } else {
    dont_repeat();
    failed = run_interactive_loop() != 0;
  }
  if (failed) veskpy_error_executing();
}

void eval_python_from_control_command(const command_line &line) {
  if (line.body_list.size() != 1) error("Invalid \"python\" block structure.");
  python_gate gate;
  std::string program;
  for (const command_line &body_line : line.body_list[0]) program += body_line.line + "\n";
  run_simple_string(program);
}

void source_python_script(ui_file &stream, const std::string &file) {
  const std::string text = read_whole_stream(stream);
  python_gate gate;
  script_call_level level(script_level::code);
  // A script that stops on an error fails the command that sourced it, as a failing command file does.
  if (!run_file_text(text, file)) {
    veskpy_quit_on_system_exit();
    veskpy_raise_code_error();
  }
  level.succeeded();
}

void source_python_script_for_objfile(objfile *record, ui_file &stream, const std::string &file) {
  python_state &p = python();
  if (!start_python()) return;
  const std::string text = read_whole_stream(stream);
  python_gate gate(get_objfile_arch(*record), p.python_language);
  scoped_restore current(p.veskpy_current_objfile, record);
  // The object file loads whatever its script does; the traceback is the report.
  if (!run_file_text(text, file)) {
    veskpy_quit_on_system_exit();
    PyErr_Print();
  }
}

bool auto_load_python_scripts_enabled() { return settings().auto_load_python_scripts; }

// The auto-load settings.

bool veskpy_initialize_auto_load() {
  auto_load_settings &s = settings();
  s.language = {.name = "python",
                .suffix = "-vesk.py",
                .auto_load_enabled = [](objfile *) { return auto_load_python_scripts_enabled(); },
                .source_script_for_objfile = source_python_script_for_objfile};
  auto_load().python_language = &s.language;
  command_tables &t = tables();
  add_setshow_boolean_cmd(
      "python-scripts", class_support, &s.auto_load_python_scripts,
      "Set the debugger's behaviour regarding auto-loaded Python scripts.",
      "Show the debugger's behaviour regarding auto-loaded Python scripts.",
      "If enabled, auto-loaded Python scripts are loaded when the debugger reads\nan executable or shared "
      "library.\nThis options has security implications for untrusted inferiors.",
      {}, show_sentence("Auto-loading of Python scripts is %s.\n"), auto_load_set_cmdlist_get(),
      auto_load_show_cmdlist_get());
  set_show_commands old =
      add_setshow_boolean_cmd("auto-load-scripts", class_support, &s.auto_load_python_scripts,
                              "Set the debugger's behaviour regarding auto-loaded Python scripts, deprecated.",
                              "Show the debugger's behaviour regarding auto-loaded Python scripts, deprecated.", "", {},
                              show_sentence("Auto-loading of Python scripts is %s.\n"), t.setlist, t.showlist);
  deprecate_cmd(old.set, "set auto-load python-scripts");
  deprecate_cmd(old.show, "show auto-load python-scripts");
  auto info = [](command_args pattern, int from_tty) {
    auto_load_info_scripts(pattern, from_tty, settings().language);
  };
  add_cmd("python-scripts", class_info, info,
          "Print the list of automatically loaded Python scripts.\nUsage: info auto-load python-scripts [REGEXP]",
          auto_load_info_cmdlist_get());
  cmd_list_element *old_info =
      add_info("auto-load-scripts", info, "Print the list of automatically loaded Python scripts, deprecated.");
  deprecate_cmd(old_info, "info auto-load python-scripts");
  return true;
}

// The prompt hook.

void before_prompt_hook(std::string_view current_prompt) {
  python_state &p = python();
  if (!p.vesk_python_initialized) return;
  python_gate gate;
  if (!p.vesk_python_module || !PyObject_HasAttrString(p.vesk_python_module.get(), "prompt_hook")) return;
  py_ref hook(PyObject_GetAttrString(p.vesk_python_module.get(), "prompt_hook"));
  if (!hook) {
    veskpy_print_stack();
    return;
  }
  if (!PyCallable_Check(hook.get())) return;
  py_ref argument = host_string_to_python_string(current_prompt);
  py_ref result(argument ? PyObject_CallFunctionObjArgs(hook.get(), argument.get(), nullptr) : nullptr);
  if (!result) {
    veskpy_print_stack();
    return;
  }
  if (result.get() == Py_None) return;
  if (!veskpy_is_string(result.get())) {
    PyErr_SetString(PyExc_RuntimeError, "Return from prompt_hook must be either a Python string, or None");
    veskpy_print_stack();
    return;
  }
  std::optional<std::string> prompt = python_string_to_host_string(result.get());
  if (!prompt) {
    veskpy_print_stack();
    return;
  }
  set_prompt(*prompt);
}

// Type printers.

namespace {

/// The recognizers of `vesk.types` for one type-printing command.
class python_type_printers final : public extension_language::type_printers {
public:
  explicit python_type_printers(py_ref printers) : printers_(std::move(printers)) {}
  ~python_type_printers() override { drop_reference(printers_); }

  std::optional<std::string> apply(struct type *t) override {
    if (!python().vesk_python_initialized) return std::nullopt;
    python_gate gate;
    py_ref type_object(type_to_type_object(t));
    py_ref module(type_object ? PyImport_ImportModule("vesk.types") : nullptr);
    py_ref function(module ? PyObject_GetAttrString(module.get(), "apply_type_recognizers") : nullptr);
    py_ref result(function ? PyObject_CallFunctionObjArgs(function.get(), printers_.get(), type_object.get(), nullptr)
                           : nullptr);
    if (!result) {
      veskpy_print_stack();
      return std::nullopt;
    }
    if (result.get() == Py_None) return std::nullopt;
    std::optional<std::string> name = python_string_to_host_string(result.get());
    if (!name) veskpy_print_stack();
    return name;
  }

private:
  py_ref printers_;
};

} // namespace

std::unique_ptr<extension_language::type_printers> start_type_printers() {
  if (!python().vesk_python_initialized) return nullptr;
  python_gate gate;
  py_ref module(PyImport_ImportModule("vesk.types"));
  py_ref function(module ? PyObject_GetAttrString(module.get(), "get_type_recognizers") : nullptr);
  py_ref printers(function ? PyObject_CallFunctionObjArgs(function.get(), nullptr) : nullptr);
  if (!printers) {
    veskpy_print_stack();
    return nullptr;
  }
  return std::make_unique<python_type_printers>(std::move(printers));
}

} // namespace vesk
