// `vesk.Parameter`: settings written in Python, reached through `set` and `show` like the debugger's own, whose
// value the script reads and writes through the attribute `value`.

#include "vesk/python/python_internal.h"
#include "vesk/python/script_commands.h"

#include "vesk/commands/settings.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

#include <climits>
#include <cstring>
#include <vector>

namespace vesk {

namespace {

// Lets scripts define debugger settings as Python objects. Creating an object runs `parmpy_init`,
// which checks the arguments, fills the `parameter_state` inside the object and registers a `set`
// and a `show` command that point at one variable of that state. The commands and the attribute
// `value` then work on the same storage, so the object has to live as long as its commands. After
// a command, `get_set_value` or `get_show_value` calls back into the object for the text to print.
// `veskpy_initialize_parameters` must have run before a script can create such an object.
PyTypeObject parameter_object_type = {PyVarObject_HEAD_INIT(nullptr, 0)};

// The registered setting holds the address of a member, so the state must stay where it is while
// its commands exist.
struct parameter_state {
  var_types type = var_boolean;
  /// The variable of each kind; the setting points at the one its kind uses.
  bool boolval = false;
  auto_boolean autoboolval = AUTO_BOOLEAN_AUTO;
  unsigned uintval = 0;
  int intval = 0;
  std::string stringval;
  // Not owned: points at a word of `enumeration`, and is null until an enumeration has been read.
  const char *cstringval = nullptr;
  /// The enumeration's words and the list of them, ending in a null, that the setting offers.
  std::vector<std::string> enumeration;
  // Pointers into the strings of `enumeration`, which must therefore not change once this list is
  // built.
  std::vector<const char *> enumeration_words;
};
using parameter_object = python_object<parameter_state>;

parameter_state &state_of(PyObject *self) { return object_of<parameter_object>(self).state; }

// The member chosen here has to suit the type registered with it, because the setting reads and
// writes through this pointer. The string and filename kinds share the default case.
setting_variable variable_of(parameter_state &s) {
  switch (s.type) {
  case var_boolean: return &s.boolval;
  case var_auto_boolean: return &s.autoboolval;
  case var_uinteger:
  case var_zuinteger: return &s.uintval;
  case var_integer:
  case var_zinteger:
  case var_zuinteger_unlimited: return &s.intval;
  case var_enum: return &s.cstringval;
  default: return &s.stringval;
  }
}

// Returns false so that a bool function can raise and leave in one statement; `init_error` does
// the same with the -1 of a failed `tp_init`.
bool set_error(const char *message) {
  PyErr_SetString(PyExc_RuntimeError, message);
  return false;
}

int init_error(const char *message) {
  set_error(message);
  return -1;
}

/// A Python int within [LOW, HIGH]; RuntimeError otherwise.
std::optional<long long> integer_in_range(PyObject *value, long long low, long long high) {
  // Python's bool is a subclass of int, so True passes here and counts as 1.
  if (!PyLong_Check(value)) {
    set_error("The value must be integer.");
    return std::nullopt;
  }
  int overflow = 0;
  // On overflow this returns -1 without raising, and -1 lies within the range of the signed kinds,
  // so the flag must be tested as well as the number.
  const long long number = PyLong_AsLongLongAndOverflow(value, &overflow);
  if (overflow != 0 || number < low || number > high) {
    PyErr_Clear();
    set_error("Range exceeded.");
    return std::nullopt;
  }
  return number;
}

// Stores VALUE in the variable of the setting's kind. False means that a Python error is set and
// the old value is kept, since each case assigns after its last check.
bool set_parameter_value(parameter_state &s, PyObject *value) {
  switch (s.type) {
  case var_string:
  case var_string_noescape:
  case var_optional_filename:
  case var_filename: {
    if (!veskpy_is_string(value) && (s.type == var_filename || value != Py_None))
      return set_error("String required for filename.");
    // None gets this far for the kinds other than `var_filename`, which the test above refused,
    // and is stored as an empty string.
    if (value == Py_None) {
      s.stringval.clear();
      return true;
    }
    std::optional<std::string> text = python_string_to_host_string(value);
    if (!text) return false;
    s.stringval = std::move(*text);
    return true;
  }
  case var_enum: {
    if (!veskpy_is_string(value)) return set_error("ENUM arguments must be a string.");
    std::optional<std::string> text = python_string_to_host_string(value);
    if (!text) return false;
    for (const char *word : s.enumeration_words)
      if (word != nullptr && *text == word) {
        // Keeps the list's own pointer: `text` is gone on return, while the word lives as long as
        // the state.
        s.cstringval = word;
        return true;
      }
    return set_error("The value must be member of an enumeration.");
  }
  case var_boolean:
    if (!PyBool_Check(value)) return set_error("A boolean argument is required.");
    // After the type check the value is one of Python's two bool singletons, so comparing pointers
    // is enough.
    s.boolval = value == Py_True;
    return true;
  case var_auto_boolean:
    if (!PyBool_Check(value) && value != Py_None) return set_error("A boolean or None is required");
    s.autoboolval = value == Py_True ? AUTO_BOOLEAN_TRUE : value == Py_False ? AUTO_BOOLEAN_FALSE : AUTO_BOOLEAN_AUTO;
    return true;
  case var_uinteger: {
    std::optional<long long> number = integer_in_range(value, 0, UINT_MAX);
    if (!number) return false;
    // Zero is stored as UINT_MAX, so a script that writes 0 and one that writes UINT_MAX leave the
    // same value behind.
    s.uintval = *number == 0 ? UINT_MAX : unsigned(*number);
    return true;
  }
  case var_integer:
  case var_zinteger: {
    std::optional<long long> number = integer_in_range(value, INT_MIN, INT_MAX);
    if (!number) return false;
    // Zero depends on the kind: `var_integer` stores INT_MAX for it, `var_zinteger` stores 0.
    // Other numbers, such as -5, are kept by both.
    s.intval = s.type == var_integer && *number == 0 ? INT_MAX : int(*number);
    return true;
  }
  default: return set_error("Unhandled type in parameter value.");
  }
}

// Answers `value` from the live variable before the generic lookup, so a change made by the `set`
// command shows at once and a class attribute of that name is not consulted.
PyObject *parmpy_getattro(PyObject *self, PyObject *name) {
  if (PyUnicode_Check(name) && PyUnicode_CompareWithASCIIString(name, "value") == 0) {
    parameter_state &s = state_of(self);
    return veskpy_setting_value(s.type, variable_of(s));
  }
  return PyObject_GenericGetAttr(self, name);
}

int parmpy_setattro(PyObject *self, PyObject *name, PyObject *value) {
  if (PyUnicode_Check(name) && PyUnicode_CompareWithASCIIString(name, "value") == 0) {
    // Python passes a null value for `del parameter.value`.
    if (value == nullptr) {
      PyErr_SetString(PyExc_RuntimeError, "Cannot delete a parameter's value.");
      return -1;
    }
    return set_parameter_value(state_of(self), value) ? 0 : -1;
  }
  return PyObject_GenericSetAttr(self, name, value);
}

/// The attribute ATTRIBUTE when it is a string, else "This command is not documented."; a text that does not
/// convert is reported and the fallback used.
std::string get_doc_string(PyObject *object, PyObject *attribute) {
  std::optional<std::string> doc = veskpy_doc_string(object, attribute, "This command is not documented.");
  if (doc) return *doc;
  veskpy_print_stack();
  return "This command is not documented.";
}

// The returned temporary lives to the end of the calling expression, so its `.get()` can be passed
// straight to `get_doc_string`.
py_ref interned(const char *name) { return py_ref(PyUnicode_InternFromString(name)); }

/// After `set`: the object's `get_set_string` text, or its set doc, on a line of its own.
void get_set_value(PyObject *self) {
  python_gate gate;
  std::string text;
  // The method takes precedence; `set_doc` is read when the object has no such method.
  if (PyObject_HasAttrString(self, "get_set_string")) {
    py_ref result(PyObject_CallMethod(self, "get_set_string", nullptr));
    if (result && !veskpy_is_string(result.get()))
      PyErr_SetString(PyExc_RuntimeError, "Parameter must return a string value.");
    // The test for a pending error also covers the one just raised: a method returning 5 gives a
    // result, but it is not converted and its error is printed below.
    std::optional<std::string> converted =
        result && !PyErr_Occurred() ? python_string_to_host_string(result.get()) : std::nullopt;
    if (!converted) {
      veskpy_print_stack();
      return;
    }
    text = std::move(*converted);
  } else {
    text = get_doc_string(self, interned("set_doc").get());
  }
  fprintf_filtered(*vesk_stdout(), "%s\n", text);
}

// `get_show_string` receives the value as text, and what it returns is the whole line. Without
// that method the line is the show doc and the value: "Limit is" and "10" print "Limit is 10".
void get_show_value(PyObject *self, ui_file &stream, std::string_view value) {
  python_gate gate;
  if (PyObject_HasAttrString(self, "get_show_string")) {
    py_ref argument = host_string_to_python_string(value);
    // When the value does not convert, the call is skipped and the conversion's error stays
    // pending for the report below.
    py_ref result(argument ? PyObject_CallMethod(self, "get_show_string", "O", argument.get()) : nullptr);
    std::optional<std::string> text =
        result && veskpy_is_string(result.get()) ? python_string_to_host_string(result.get()) : std::nullopt;
    if (!text) {
      // Raised for a result of the wrong type; a failed conversion has already set its own error,
      // which is kept.
      if (result && !PyErr_Occurred()) PyErr_SetString(PyExc_RuntimeError, "Parameter must return a string value.");
      veskpy_print_stack();
      return;
    }
    fprintf_filtered(stream, "%s\n", *text);
    return;
  }
  fprintf_filtered(stream, "%s %s\n", get_doc_string(self, interned("show_doc").get()), value);
}

/// What the setting keeps of its object: one reference, for as long as the debugger runs.
struct parameter_holder {
  // No destructor gives this reference back, so the bare `self` captured by the command functions
  // stays valid.
  explicit parameter_holder(PyObject *object) : object(object) { Py_INCREF(object); }
  PyObject *object;
};

// Appends to both lists, which must be empty on entry; false means a Python error is set.
bool read_enumeration(parameter_state &s, PyObject *sequence) {
  if (!PySequence_Check(sequence)) return set_error("The enumeration is not a sequence.");
  const Py_ssize_t size = PySequence_Size(sequence);
  if (size < 0) return false;
  // `parmpy_init` takes the first word as the initial value, so there must be one.
  if (size == 0) return set_error("The enumeration is empty.");
  for (Py_ssize_t i = 0; i < size; ++i) {
    py_ref item(PySequence_GetItem(sequence, i));
    if (!item) return false;
    if (!veskpy_is_string(item.get())) return set_error("The enumeration item not a string.");
    std::optional<std::string> text = python_string_to_host_string(item.get());
    if (!text) return false;
    s.enumeration.push_back(std::move(*text));
  }
  // Pointers are taken only after the last `push_back`: a growing vector moves its strings, and a
  // short string's characters move with it.
  for (const std::string &word : s.enumeration) s.enumeration_words.push_back(word.c_str());
  s.enumeration_words.push_back(nullptr);
  return true;
}

// Takes a name, a command class, a parameter class and, for PARAM_ENUM, a sequence of words, the
// first of which becomes the value. Registration comes last, so a failure in an earlier step adds
// no command.
int parmpy_init(PyObject *self, PyObject *args, PyObject *) {
  const char *name;
  int command_class, parameter_class;
  PyObject *enumeration = nullptr;
  if (!PyArg_ParseTuple(args, "sii|O", &name, &command_class, &parameter_class, &enumeration)) return -1;
  if (!valid_command_class(command_class, false)) return init_error("Invalid command class argument.");
  // `var_enum` is 11 while the accepted run ends at `var_zinteger`, 8, so kinds 9 and 10 are
  // refused.
  if (!((parameter_class >= var_boolean && parameter_class <= var_zinteger) || parameter_class == var_enum))
    return init_error("Invalid parameter class argument.");
  if (enumeration != nullptr && parameter_class != var_enum)
    return init_error("Only PARAM_ENUM accepts a fourth argument.");
  parameter_state &s = state_of(self);
  s = parameter_state();
  s.type = static_cast<var_types>(parameter_class);
  if (parameter_class == var_enum) {
    if (enumeration == nullptr) return init_error("An enumeration is required for PARAM_ENUM.");
    if (!read_enumeration(s, enumeration)) return -1;
    s.cstringval = s.enumeration_words[0];
  }
  command_table *set_list = nullptr, *show_list = nullptr;
  // The name is parsed once against each list, since any prefix has to exist under both `set` and
  // `show`; the command's own name is taken from the second result.
  if (!veskpy_parse_command_name(name, &set_list, tables().setlist)) return -1;
  std::optional<std::string> command_name = veskpy_parse_command_name(name, &show_list, tables().showlist);
  if (!command_name) return -1;
  const std::string set_doc = get_doc_string(self, interned("set_doc").get());
  const std::string show_doc = get_doc_string(self, interned("show_doc").get());
  const std::string doc = get_doc_string(self, python().veskpy_doc_cst);

  auto holder = std::make_shared<parameter_holder>(self);
  auto set_func = [self](command_args, int, cmd_list_element *) { get_set_value(self); };
  auto show_func = [self](ui_file &stream, int, cmd_list_element *, std::string_view value) {
    get_show_value(self, stream, value);
  };
  // A debugger exception must not unwind through the interpreter's C code that called this
  // function, so it is caught and turned into a Python error.
  auto caught = catch_exception(RETURN_MASK_ALL, [&] {
    set_show_commands made =
        s.type == var_enum
            ? add_setshow_enum_cmd(*command_name, command_class_of(command_class), s.enumeration_words.data(),
                                   &s.cstringval, set_doc, show_doc, doc, set_func, show_func, *set_list, *show_list)
            : add_setshow_kind_cmd(*command_name, command_class_of(command_class), s.type, variable_of(s), set_doc,
                                   show_doc, doc, set_func, show_func, *set_list, *show_list);
    // Both commands share the one holder, and so the one reference to the object.
    made.set->extras_to_change().context = holder;
    made.show->extras_to_change().context = holder;
  });
  if (caught) {
    PyErr_SetString(caught->reason == RETURN_QUIT ? PyExc_KeyboardInterrupt : PyExc_RuntimeError,
                    caught->message.c_str());
    return -1;
  }
  return 0;
}

struct named_constant {
  const char *name;
  int value;
};
constexpr named_constant parameter_constants[] = {
    {"PARAM_BOOLEAN", var_boolean},
    {"PARAM_AUTO_BOOLEAN", var_auto_boolean},
    {"PARAM_UINTEGER", var_uinteger},
    {"PARAM_INTEGER", var_integer},
    {"PARAM_STRING", var_string},
    {"PARAM_STRING_NOESCAPE", var_string_noescape},
    {"PARAM_OPTIONAL_FILENAME", var_optional_filename},
    {"PARAM_FILENAME", var_filename},
    {"PARAM_ZINTEGER", var_zinteger},
    {"PARAM_ENUM", var_enum},
};
// The range test in `parmpy_init` and the numbers scripts see rest on these values, so changing
// either one stops the build.
static_assert(var_zinteger == 8 && var_enum == 11);

} // namespace

bool veskpy_initialize_parameters() {
  for (const named_constant &constant : parameter_constants)
    if (!veskpy_add_constant(constant.name, constant.value)) return false;
  PyTypeObject &t = parameter_object_type;
  t.tp_name = "vesk.Parameter";
  t.tp_basicsize = sizeof(parameter_object);
  t.tp_dealloc = destroy_object<parameter_object>;
  t.tp_getattro = parmpy_getattro;
  t.tp_setattro = parmpy_setattro;
  // Scripts may subclass the type, which is how they supply `set_doc`, `show_doc`,
  // `get_set_string` and `get_show_string`.
  t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  t.tp_doc = "VESK parameter object";
  t.tp_init = parmpy_init;
  t.tp_new = new_object<parameter_object>;
  return veskpy_add_type(t, "Parameter");
}

} // namespace vesk
