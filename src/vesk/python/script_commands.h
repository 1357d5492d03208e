// What commands, parameters and convenience functions written in Python share: their names, classes and
// documentation, and how an error of theirs reaches the user.
#pragma once

#include "vesk/python/python_internal.h"

#include "vesk/commands/command.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

/// -1 to 7, 10 and 11, and with USER_ALLOWED also 14.
bool valid_command_class(int command_class, bool user_allowed);
command_class command_class_of(int number);
/// The last word of NAME, with BASE_LIST set to the table of the prefix before it (START_LIST without one); nothing,
/// with RuntimeError set, when the prefix names no prefix command.
std::optional<std::string> veskpy_parse_command_name(std::string_view name, command_table **base_list,
                                                     command_table &start_list);
/// The object's ATTRIBUTE when it is a string, else FALLBACK; nothing when the string does not convert.
std::optional<std::string> veskpy_doc_string(PyObject *object, PyObject *attribute, const char *fallback);
/// A setting's value as Python sees it: booleans, None for "auto" and for an unlimited number, ints, strings.
PyObject *veskpy_setting_value(var_types kind, const setting_variable &variable);
/// The pending Python error of a script's command or function (WHAT names which) as a debugger error. One that
/// runs within another (through `vesk.execute`, or an expression) names its depth; the failure of an inner one
/// is reported where it happened, and goes out through the outer ones as it came.
[[noreturn]] void veskpy_raise_script_error(const char *what);

/// The pending Python error of code that a command ran (`python`, a sourced script), whose failure that makes: printed
/// with its traceback, and "Error while executing Python code." raised; the failure of an inner level on its way out
/// is raised again as it came.
[[noreturn]] void veskpy_raise_code_error();

/// A script's command or function, named by the depth in its failures, or Python code that a command runs.
enum class script_level { named, code };

/// One more level of a script running, for as long as it lives.
class script_call_level {
public:
  explicit script_call_level(script_level kind = script_level::named);
  ~script_call_level();
  /// The level's script returned: a failure of an inner one that it caught goes no further.
  void succeeded();
  script_call_level(const script_call_level &) = delete;
  script_call_level &operator=(const script_call_level &) = delete;

private:
  bool named_;
};

} // namespace vesk
