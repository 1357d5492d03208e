// Convenience variables: `$name`, made by using it and set by assignments. A variable holds nothing (void), a value
// of any type, a plain integer or a string.
#pragma once

#include "vesk/values/value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vesk {

class veskarch;
struct agent_expr;
struct axs_value;

/// The types a variable's contents take when they are not a value of their own.
struct internalvar_types {
  struct type *void_type, *int_type, *internal_function_type;
};

/// A function of the debugger itself, called like a function of the program.
struct internal_function {
  using handler_type = std::function<value_ref_ptr(const internalvar_types &, std::span<value *const>)>;
  std::string name, documentation;
  handler_type handler;
};

/// A variable holding a debugger function: the one it was registered as (canonical), or a copy assigned from it.
struct function_content {
  std::shared_ptr<const internal_function> function;
  bool canonical;
};

/// A plain integer, of TYPE when one is recorded, else of the architecture's int.
struct integer_content {
  struct type *type = nullptr;
  int64_t val = 0;
};

/// A variable whose value is made afresh each time it is read, from the architecture of the expression and the
/// types; the value may be computed (reads and writes going elsewhere).
struct lazy_content {
  using handler_type = std::function<value_ref_ptr(veskarch *arch, const internalvar_types &types)>;
  /// Appends agent bytecode that computes the variable on the target, and says what it leaves on the stack.
  using compile_type = std::function<void(agent_expr &ax, axs_value &value)>;
  handler_type make;
  /// Empty for a variable that only the debugger can compute.
  compile_type compile;
};

class internalvar {
public:
  std::string name;
  /// The order of creation: later variables have larger numbers.
  uint64_t created = 0;
  /// Empty when the variable was used but never set. A held value is fetched, modifiable and owned here.
  std::variant<std::monostate, integer_content, std::string, value_ref_ptr, function_content, lazy_content> content;
};

/// The variable NAME (without '$'), created empty when it does not exist yet.
internalvar *lookup_internalvar(std::string_view name);
/// The variable NAME, or null when none exists.
internalvar *lookup_only_internalvar(std::string_view name);
/// Every variable, the newest first.
std::vector<internalvar *> all_internalvars();
/// Forgets every variable created after the one whose `created` is LAST, as though they had never been used; nothing
/// may point at them any more.
void forget_internalvars_after(uint64_t last);
/// The integer the variable holds: a plain integer, or a held value of an integer type.
std::optional<int64_t> get_internalvar_integer(const internalvar *variable);
void set_internalvar_integer(internalvar *variable, int64_t value);
void set_internalvar_string(internalvar *variable, std::string_view value);
/// Holds a copy of V, fetched now: the program may be gone or changed when the variable is next read.
void set_internalvar(internalvar *variable, const value &v);
/// Assigns into part of a held value: a bit-field when BITSIZE is not 0, else the new value's bytes at OFFSET.
void set_internalvar_component(internalvar *variable, int offset, int bitpos, int bitsize, value &new_value);
void clear_internalvar(internalvar *variable);
/// Makes $NAME a variable computed on each read by MAKE; COMPILE, when given, computes it in agent bytecode.
internalvar *create_internalvar_type_lazy(std::string_view name, lazy_content::handler_type make,
                                          lazy_content::compile_type compile = {});
/// Appends the bytecode of a computed variable that has a compiler; false (nothing appended) for any other.
bool compile_internalvar_to_ax(const internalvar *variable, agent_expr &ax, axs_value &value);

/// What the variable holds, as a value whose location is the variable, so that assignments to it and its parts reach
/// it. A string is read as text through `content`.
value_ref_ptr value_of_internalvar(internalvar *variable, const internalvar_types &types);

class command_table;
/// The subcommands of "function": one for each debugger function, for its help.
command_table &function_list();
/// Makes $NAME the debugger function; its help is the subcommand NAME of "help function".
internalvar *add_internal_function(std::string_view name, std::string_view documentation,
                                   internal_function::handler_type handler);
/// The function that a value of a function variable names, called with the arguments.
value_ref_ptr call_internal_function(const internalvar_types &types, const value &function,
                                     std::span<value *const> arguments);
std::string_view value_internal_function_name(const value &function);

} // namespace vesk
