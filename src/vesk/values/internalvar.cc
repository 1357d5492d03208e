/*
 * Keeps the convenience variables in one map and turns their contents into values and back.
 * Lookups hand out pointers into the map, which stay good until the entry is erased, since a
 * std::map does not move its nodes. A setter replaces the `content` variant; value_of_internalvar
 * picks by the alternative held and marks its result with lval_internalvar and the variable.
 * function_of later follows that mark back from a value to the function behind it. Debugger
 * functions are ordinary entries too, protected by their canonical flag.
 */
#include "vesk/values/internalvar.h"

#include "vesk/commands/command.h"
#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_services.h"

#include <algorithm>
#include <map>

namespace vesk {
namespace {

// Built on first use, so a call made while other statics are being initialised finds it ready. The
// transparent std::less<> lets `find` take a string_view without making a string.
std::map<std::string, internalvar, std::less<>> &variables() {
  static std::map<std::string, internalvar, std::less<>> all;
  return all;
}

} // namespace

internalvar *lookup_internalvar(std::string_view name) {
  auto &all = variables();
  auto it = all.find(name);
  if (it == all.end()) {
    // The counter is not lowered when variables are forgotten, so a creation number is not used
    // twice. The first variable gets 1, so forgetting everything after 0 empties the map.
    static uint64_t made = 0;
    it = all.emplace(std::string(name), internalvar{.name = std::string(name), .created = ++made, .content = {}}).first;
  }
  return &it->second;
}

internalvar *lookup_only_internalvar(std::string_view name) {
  auto &all = variables();
  const auto it = all.find(name);
  return it == all.end() ? nullptr : &it->second;
}

std::vector<internalvar *> all_internalvars() {
  std::vector<internalvar *> list;
  for (auto &[name, variable] : variables()) list.push_back(&variable);
  // The map runs by name. Creation numbers are unique, so the order is total and an unstable sort
  // is enough.
  std::sort(list.begin(), list.end(),
            [](const internalvar *a, const internalvar *b) { return a->created > b->created; });
  return list;
}

void forget_internalvars_after(uint64_t last) {
  std::erase_if(variables(), [&](const auto &entry) { return entry.second.created > last; });
}

std::optional<int64_t> get_internalvar_integer(const internalvar *variable) {
  // A typedef of an integer type counts as one; a held value of another code, a string, a function
  // or a computed variable gives nothing. A computed variable is not evaluated to find out.
  if (const auto *number = std::get_if<integer_content>(&variable->content)) return number->val;
  if (const auto *held = std::get_if<value_ref_ptr>(&variable->content))
    if (check_typedef((*held)->type)->code() == TYPE_CODE_INT) return value_as_long(**held);
  return std::nullopt;
}

void set_internalvar_integer(internalvar *variable, int64_t value) {
  // With no type recorded, value_of_internalvar gives the number the int type passed at the time
  // of reading, so it follows a change of architecture.
  variable->content = integer_content{.type = nullptr, .val = value};
}
void set_internalvar_string(internalvar *variable, std::string_view value) { variable->content = std::string(value); }
void clear_internalvar(internalvar *variable) { variable->content = std::monostate{}; }

internalvar *create_internalvar_type_lazy(std::string_view name, lazy_content::handler_type make,
                                          lazy_content::compile_type compile) {
  internalvar *variable = lookup_internalvar(name);
  variable->content = lazy_content{std::move(make), std::move(compile)};
  return variable;
}

bool compile_internalvar_to_ax(const internalvar *variable, agent_expr &ax, axs_value &value) {
  // A null variable is accepted and answered like one without a compiler.
  const auto *lazy = variable != nullptr ? std::get_if<lazy_content>(&variable->content) : nullptr;
  if (lazy == nullptr || !lazy->compile) return false;
  lazy->compile(ax, value);
  return true;
}

namespace {

const function_content &function_of(const value &function) {
  // A value of a debugger function does not carry the function itself: it is found through `var`,
  // in what that variable holds now. A value that did not come from value_of_internalvar, or whose
  // variable has since been given other contents, ends in the internal error.
  const function_content *content = function.lval == lval_internalvar && function.var
                                        ? std::get_if<function_content>(&function.var->content)
                                        : nullptr;
  if (content == nullptr) internal_error(__FILE__, __LINE__, "the value is not a convenience function");
  return *content;
}

} // namespace

void set_internalvar(internalvar *variable, const value &v) {
  if (const auto *held = std::get_if<function_content>(&variable->content); held && held->canonical)
    error("Cannot overwrite convenience function %s", variable->name);
  // The copy is made and fetched before the old contents go, so that a failure leaves the variable as it was.
  const type_code code = check_typedef(v.type)->code();
  // Assigning void unsets the variable, so there is nothing to copy or fetch.
  if (code == TYPE_CODE_VOID) {
    clear_internalvar(variable);
    return;
  }
  if (code == TYPE_CODE_INTERNAL_FUNCTION) {
    // The copy shares the function object but is not canonical, so it can be overwritten later
    // while the registered name cannot.
    variable->content = function_content{.function = function_of(v).function, .canonical = false};
    return;
  }
  value_ref_ptr copy = value_copy(v);
  copy->modifiable = true;
  if (copy->lazy) value_fetch_lazy(*copy);
  variable->content = std::move(copy);
}

void set_internalvar_component(internalvar *variable, int offset, int bitpos, int bitsize, value &new_value) {
  auto *held = std::get_if<value_ref_ptr>(&variable->content);
  if (held == nullptr) internal_error(__FILE__, __LINE__, "set_internalvar_component of a variable without a value");
  value &whole = **held;
  // The held value is changed in place. OFFSET plus the size of the part written has to fit within
  // its contents.
  uint8_t *bytes = value_contents_writeable(whole).data() + offset;
  if (bitsize != 0) {
    modify_field(whole.type, bytes, value_as_long(new_value), bitpos, bitsize);
  } else {
    const auto source = value_contents(new_value);
    // The bytes go in as they are, with the new value's own length, so it must already have the
    // type of the part it replaces.
    std::copy(source.begin(), source.begin() + check_typedef(new_value.type)->length, bytes);
  }
}

value_ref_ptr value_of_internalvar(internalvar *variable, const internalvar_types &types) {
  // A trace state variable of the same name is what the user means; its value is the target's, never assignable here.
  if (const value_trace_services::state_variable tsv = trace_services().trace_state_variable(variable->name);
      tsv.exists) {
    // A state variable that exists but has no known value reads as void. Both returns here skip
    // the marking at the end, so the result does not lead back to the convenience variable.
    if (!tsv.value) return allocate_value(types.void_type);
    return value_from_longest(get_builtin_type(get_type_arch(types.int_type)).builtin_int64, *tsv.value);
  }
  value_ref_ptr result;
  if (const auto *held = std::get_if<value_ref_ptr>(&variable->content)) {
    // The caller gets a copy, so changes to the result do not reach the held value by themselves.
    result = value_copy(**held);
    if (result->lazy) value_fetch_lazy(*result);
  } else if (const auto *number = std::get_if<integer_content>(&variable->content)) {
    result = value_from_longest(number->type != nullptr ? number->type : types.int_type, number->val);
  } else if (std::holds_alternative<std::monostate>(variable->content)) {
    result = allocate_value(types.void_type);
  } else if (std::holds_alternative<function_content>(variable->content)) {
    result = allocate_value(types.internal_function_type);
  } else if (const auto *lazy = std::get_if<lazy_content>(&variable->content)) {
    result = lazy->make(get_type_arch(types.int_type), types);
  } else if (const auto *text = std::get_if<std::string>(&variable->content)) {
    // A string reads as the array of characters it is, with its terminating null.
    struct type *char_type = get_builtin_type(get_type_arch(types.int_type)).builtin_char;
    // The length counts the null that c_str() guarantees: "abc" becomes an array of 4 characters.
    result = value_cstring(reinterpret_cast<const uint8_t *>(text->c_str()), text->size() + 1, char_type);
  } else {
    error("The string in $%s is not a value of the program's types.", variable->name);
  }
  // A computed value has its own way to read and write, which this mark would replace.
  if (result->lval != lval_computed) {
    result->lval = lval_internalvar;
    result->var = variable;
  }
  return result;
}

command_table &function_list() {
  static command_table table;
  return table;
}

internalvar *add_internal_function(std::string_view name, std::string_view documentation,
                                   internal_function::handler_type handler) {
  // Help on the function is all that its entry does.
  add_cmd(name, no_class, [](command_args, int) {}, documentation, function_list());
  internalvar *variable = lookup_internalvar(name);
  // The contents are set directly because set_internalvar refuses to replace a canonical function;
  // registering a name again thus replaces the earlier one.
  variable->content = function_content{.function = std::make_shared<const internal_function>(internal_function{
                                           std::string(name), std::string(documentation), std::move(handler)}),
                                       .canonical = true};
  return variable;
}

value_ref_ptr call_internal_function(const internalvar_types &types, const value &function,
                                     std::span<value *const> arguments) {
  // The number and types of the arguments are not checked here; that is left to the handler.
  return function_of(function).function->handler(types, arguments);
}

// The view points into the shared function object and is good as long as something still holds
// that object.
std::string_view value_internal_function_name(const value &function) { return function_of(function).function->name; }

} // namespace vesk
