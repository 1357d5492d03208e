// `vesk.Command`: commands, and prefix commands with sub-commands of their own, written in Python. Typing the
// command runs the object's `invoke`; completing its arguments asks its `complete` or a built-in completer.

#include "vesk/python/python_internal.h"
#include "vesk/python/script_commands.h"

#include "libquarn/response_file.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/script.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/values/expression_completion.h"

#include <cctype>

namespace vesk {

namespace {

PyTypeObject command_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

struct command_state {
  cmd_list_element *command = nullptr;
  /// The sub-commands, when it is a prefix command.
  command_table sub_list;
};
using command_object = python_object<command_state>;

using builtin_completer = std::vector<std::string> (*)(cmd_list_element *, const char *, const char *);
constexpr builtin_completer completers[] = {noop_completer,    filename_completer, location_completer,
                                            command_completer, symbol_completer,   expression_completer};

/// The commands and functions of scripts that run now, one inside another (a command that runs itself through
/// `vesk.execute`), and the failure of an inner one on its way out through the outer ones.
struct script_nesting {
  /// The commands and functions, whose failures name it.
  int depth = 0;
  /// Those and the Python code that commands run (`python`, a sourced script), through which failures go out too.
  int levels = 0;
  /// The message of an inner failure, reported where it happened: each level out raises it again as it came,
  /// rather than reporting it once more within its own message.
  std::optional<std::string> passing;
};

script_nesting &nesting() {
  static script_nesting nesting;
  return nesting;
}

/// Room above the interpreter's recursion limit while an error is reported: an error raised at the limit, by a
/// script that calls itself, could not even be turned into its message there.
class recursion_headroom {
public:
  recursion_headroom() : saved_(Py_GetRecursionLimit()) { Py_SetRecursionLimit(saved_ + 50); }
  ~recursion_headroom() { Py_SetRecursionLimit(saved_); }
  recursion_headroom(const recursion_headroom &) = delete;
  recursion_headroom &operator=(const recursion_headroom &) = delete;

private:
  int saved_;
};

/// Raises the failure MESSAGE of the script at the current depth: within others, it names the depth, and the
/// levels out pass it on.
[[noreturn]] void fail_at_depth(const char *what, const std::string &message) {
  script_nesting &n = nesting();
  std::string text;
  if (n.depth <= 1)
    text = message.empty() ? ::format("Error occurred in Python %s.", what)
                           : ::format("Error occurred in Python %s: %s", what, message);
  else
    text = message.empty() ? ::format("Error occurred in Python %s at depth %d.", what, n.depth)
                           : ::format("Error occurred in Python %s at depth %d: %s", what, n.depth, message);
  if (n.levels > 1) n.passing = text;
  error("%s", text);
}

/// Whether RAISED is the failure of an inner level on its way out, as `vesk.execute` gave it back.
bool is_passing(const python_error &raised, const std::optional<std::string> &message) {
  const script_nesting &n = nesting();
  return n.passing && message && PyErr_GivenExceptionMatches(raised.type.get(), python().veskpy_vesk_error) &&
         *message == *n.passing;
}

/// The message of the pending Python error of a command or function, raised as a debugger error: a `vesk.VeskError`
/// with a message as just that message, anything else printed as "print-stack" says and then KIND's message.
[[noreturn]] void raise_script_error(const char *what) {
  script_nesting &n = nesting();
  std::optional<std::string> message;
  {
    const recursion_headroom headroom;
    python_error raised = python_error::fetch_normalized();
    message = veskpy_exception_to_string(raised.type.get(), raised.value.get());
    if (!message) {
      fprintf_filtered(*vesk_stderr(),
                       "An error occurred in a Python %s\nand then another occurred computing the error message.\n",
                       what);
      veskpy_print_stack();
      raised.restore();
      veskpy_print_stack();
      message = "";
    } else if (is_passing(raised, message)) {
      // The failure of an inner level, reported there.
      error("%s", *message);
    } else if (PyErr_GivenExceptionMatches(raised.type.get(), python().veskpy_veskerror_exc) && !message->empty()) {
      if (n.levels > 1) n.passing = *message;
      error("%s", *message);
    } else {
      raised.restore();
      veskpy_print_stack();
    }
  }
  fail_at_depth(what, *message);
}

void cmdpy_function(PyObject *self, command_args args, int from_tty) {
  // A command that runs itself through `vesk.execute` nests as deeply as one of `define` may.
  const user_call_level level;
  script_call_level nested;
  python_gate gate;
  if (!PyObject_HasAttrString(self, "invoke")) {
    if (object_of<command_object>(self).state.command->prefixlist != nullptr) return;
    error("Python command object missing 'invoke' method.");
  }
  py_ref argument = host_string_to_python_string(args ? args : "");
  if (!argument) {
    veskpy_print_stack();
    error("Could not convert arguments to Python string.");
  }
  py_ref result(PyObject_CallMethod(self, "invoke", "OO", argument.get(), from_tty ? Py_True : Py_False));
  if (!result) raise_script_error("command");
  nested.succeeded();
}

std::vector<std::string> cmdpy_completer(PyObject *self, cmd_list_element *command, const char *text,
                                         const char *word) {
  python_gate gate;
  std::vector<std::string> found;
  if (!PyObject_HasAttrString(self, "complete")) return found;
  py_ref text_object = host_string_to_python_string(text);
  py_ref word_object = text_object ? host_string_to_python_string(word) : py_ref();
  if (!word_object) error("Could not convert argument to Python string.");
  py_ref result(PyObject_CallMethod(self, "complete", "OO", text_object.get(), word_object.get()));
  if (!result) {
    PyErr_Clear();
    return found;
  }
  if (PyLong_Check(result.get())) {
    const long kind = PyLong_AsLong(result.get());
    if (kind >= 0 && kind < long(std::size(completers))) return completers[kind](command, text, word);
    PyErr_Clear();
    return found;
  }
  py_ref iterator(PyObject_GetIter(result.get()));
  // A result that is not iterable is left to the gate, which reports it.
  if (!iterator) return found;
  while (py_ref item = py_ref(PyIter_Next(iterator.get()))) {
    if (!veskpy_is_string(item.get())) continue;
    std::optional<std::string> candidate = python_string_to_host_string(item.get());
    if (!candidate) {
      PyErr_Clear();
      continue;
    }
    found.push_back(std::move(*candidate));
  }
  PyErr_Clear();
  return found;
}

/// What the command keeps of its object: one reference, dropped under the interpreter's lock.
struct command_holder {
  explicit command_holder(PyObject *object) : object(py_ref::new_reference(object)) {}
  ~command_holder() { drop_reference(object); }
  command_holder(const command_holder &) = delete;
  command_holder &operator=(const command_holder &) = delete;
  py_ref object;
};

int cmdpy_init(PyObject *self, PyObject *args, PyObject *kwargs) {
  static const char *keywords[] = {"name", "command_class", "completer_class", "prefix", nullptr};
  const char *name;
  int command_class, completer_class = -1;
  PyObject *prefix = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "si|iO", const_cast<char **>(keywords), &name, &command_class,
                                   &completer_class, &prefix))
    return -1;
  command_state &s = object_of<command_object>(self).state;
  if (s.command != nullptr) {
    PyErr_SetString(PyExc_RuntimeError, "Command object already initialized.");
    return -1;
  }
  if (!valid_command_class(command_class, true)) {
    PyErr_SetString(PyExc_RuntimeError, "Invalid command class argument.");
    return -1;
  }
  if (completer_class < -1 || completer_class >= int(std::size(completers))) {
    PyErr_SetString(PyExc_RuntimeError, "Invalid completion type argument.");
    return -1;
  }
  command_table *base = nullptr;
  std::optional<std::string> command_name = veskpy_parse_command_name(name, &base, tables().cmdlist);
  if (!command_name) return -1;
  std::string prefix_name;
  if (prefix != nullptr) {
    const int truth = PyObject_IsTrue(prefix);
    if (truth < 0) return -1;
    if (truth) {
      for (const std::string &word : buildargv(name)) prefix_name += word + " ";
    }
  }
  std::optional<std::string> doc = veskpy_doc_string(self, python().veskpy_doc_cst, "This command is not documented.");
  if (!doc) return -1;

  auto holder = std::make_shared<command_holder>(self);
  auto caught = catch_exception(RETURN_MASK_ALL, [&] {
    cmd_list_element *made;
    auto run = [self](command_args arguments, int from_tty) { cmdpy_function(self, arguments, from_tty); };
    if (!prefix_name.empty())
      made = add_prefix_cmd(*command_name, command_class_of(command_class), run, *doc, s.sub_list, prefix_name,
                            PyObject_HasAttrString(self, "invoke") ? 1 : 0, *base);
    else
      made = add_cmd(*command_name, command_class_of(command_class), run, *doc, *base);
    made->extras_to_change().context = holder;
    if (completer_class == -1)
      set_cmd_completer(made, [self](cmd_list_element *command, const char *text, const char *word) {
        return cmdpy_completer(self, command, text, word);
      });
    else
      set_cmd_completer(made, completers[completer_class]);
    s.command = made;
  });
  if (caught) {
    PyErr_SetString(caught->reason == RETURN_QUIT ? PyExc_KeyboardInterrupt : PyExc_RuntimeError,
                    caught->message.c_str());
    return -1;
  }
  return 0;
}

PyObject *cmdpy_dont_repeat(PyObject *, PyObject *) {
  dont_repeat();
  Py_RETURN_NONE;
}

PyObject *veskpy_string_to_argv(PyObject *, PyObject *args) {
  const char *text;
  if (!PyArg_ParseTuple(args, "s", &text)) return nullptr;
  py_ref list(PyList_New(0));
  if (!list) return nullptr;
  if (*text == '\0') return list.release();
  for (const std::string &word : buildargv(text)) {
    py_ref item = host_string_to_python_string(word);
    if (!item || PyList_Append(list.get(), item.get()) != 0) return nullptr;
  }
  return list.release();
}

PyMethodDef command_methods[] = {
    {"dont_repeat", python_method(cmdpy_dont_repeat), METH_NOARGS,
     "Prevent command repetition when user enters empty line."},
    {nullptr, nullptr, 0, nullptr},
};

struct named_constant {
  const char *name;
  int value;
};
constexpr named_constant command_constants[] = {
    {"COMMAND_NONE", no_class},
    {"COMMAND_RUNNING", class_run},
    {"COMMAND_DATA", class_vars},
    {"COMMAND_STACK", class_stack},
    {"COMMAND_FILES", class_files},
    {"COMMAND_SUPPORT", class_support},
    {"COMMAND_STATUS", class_info},
    {"COMMAND_BREAKPOINTS", class_breakpoint},
    {"COMMAND_TRACEPOINTS", class_trace},
    {"COMMAND_OBSCURE", class_obscure},
    {"COMMAND_MAINTENANCE", class_maintenance},
    {"COMMAND_USER", class_user},
    {"COMPLETE_NONE", 0},
    {"COMPLETE_FILENAME", 1},
    {"COMPLETE_LOCATION", 2},
    {"COMPLETE_COMMAND", 3},
    {"COMPLETE_SYMBOL", 4},
    {"COMPLETE_EXPRESSION", 5},
};
static_assert(class_obscure == 10 && class_maintenance == 11 && class_user == 14);

} // namespace

// Shared with parameters.

bool valid_command_class(int command_class, bool user_allowed) {
  return (command_class >= no_class && command_class <= class_trace) || command_class == class_obscure ||
         command_class == class_maintenance || (user_allowed && command_class == class_user);
}

command_class command_class_of(int number) { return static_cast<command_class>(number); }

std::optional<std::string> veskpy_parse_command_name(std::string_view name, command_table **base_list,
                                                     command_table &start_list) {
  auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  auto is_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; };
  size_t end = name.size();
  while (end > 0 && is_blank(name[end - 1])) --end;
  if (end == 0) {
    PyErr_SetString(PyExc_RuntimeError, "No command name found.");
    return std::nullopt;
  }
  size_t start = end;
  while (start > 0 && is_word(name[start - 1])) --start;
  std::string result(name.substr(start, end - start));
  size_t prefix_end = start;
  while (prefix_end > 0 && is_blank(name[prefix_end - 1])) --prefix_end;
  if (prefix_end == 0) {
    *base_list = &start_list;
    return result;
  }
  const std::string prefix(name.substr(0, prefix_end));
  const char *text = prefix.c_str();
  command_lookup found;
  if (!run_debugger_code([&] { found = lookup_cmd_1(text, start_list, nullptr, nullptr, true); })) return std::nullopt;
  if (found.kind != command_lookup::found || *text != '\0') {
    PyErr_Format(PyExc_RuntimeError, "Could not find command prefix %s.", prefix.c_str());
    return std::nullopt;
  }
  if (found.command->prefixlist == nullptr) {
    PyErr_Format(PyExc_RuntimeError, "'%s' is not a prefix command.", prefix.c_str());
    return std::nullopt;
  }
  *base_list = found.command->prefixlist;
  return result;
}

std::optional<std::string> veskpy_doc_string(PyObject *object, PyObject *attribute, const char *fallback) {
  if (PyObject_HasAttr(object, attribute)) {
    py_ref doc(PyObject_GetAttr(object, attribute));
    if (doc && veskpy_is_string(doc.get())) {
      std::optional<std::string> text = python_string_to_host_string(doc.get());
      if (!text) return std::nullopt;
      return text;
    }
    PyErr_Clear();
  }
  return std::string(fallback);
}

[[noreturn]] void veskpy_raise_script_error(const char *what) { raise_script_error(what); }

[[noreturn]] void veskpy_raise_code_error() {
  constexpr const char *failed = "Error while executing Python code.";
  script_nesting &n = nesting();
  {
    const recursion_headroom headroom;
    python_error raised = python_error::fetch_normalized();
    const std::optional<std::string> message = veskpy_exception_to_string(raised.type.get(), raised.value.get());
    if (!message) PyErr_Clear();
    if (is_passing(raised, message)) error("%s", *message);
    raised.restore();
    PyErr_Print();
  }
  if (n.levels > 1) n.passing = failed;
  error("%s", failed);
}

script_call_level::script_call_level(script_level kind) : named_(kind == script_level::named) {
  if (named_) ++nesting().depth;
  ++nesting().levels;
}

script_call_level::~script_call_level() {
  if (named_) --nesting().depth;
  if (--nesting().levels == 0) nesting().passing.reset();
}

// An inner failure that this level caught is no longer on its way out.
void script_call_level::succeeded() { nesting().passing.reset(); }

PyMethodDef veskpy_command_functions[] = {
    {"string_to_argv", python_method(veskpy_string_to_argv), METH_VARARGS,
     "string_to_argv (String) -> Array.\nParse String and return an argv-like array.\nArguments are separate by "
     "spaces and may be quoted."},
    {nullptr, nullptr, 0, nullptr},
};

bool veskpy_initialize_commands() {
  for (const named_constant &constant : command_constants)
    if (!veskpy_add_constant(constant.name, constant.value)) return false;
  PyTypeObject &t = command_object_type;
  t.tp_name = "vesk.Command";
  t.tp_basicsize = sizeof(command_object);
  t.tp_dealloc = destroy_object<command_object>;
  t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  t.tp_doc = "VESK command object";
  t.tp_methods = command_methods;
  t.tp_init = cmdpy_init;
  t.tp_new = new_object<command_object>;
  return veskpy_add_type(t, "Command");
}

} // namespace vesk
