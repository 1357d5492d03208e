#include "vesk/languages/objc/objc_language.h"

#include "vesk/arch/struct_return.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/command.h"
#include "vesk/languages/c/c_language.h"
#include "vesk/languages/c/objc_parse_hooks.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/regex.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/evaluate_internal.h"
#include "vesk/values/expression.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/parse.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_services.h"

#include <algorithm>
#include <cstring>

namespace vesk {

namespace {

/// The selector being gathered and the argument count, with those of the enclosing message expressions.
struct objc_state {
  std::string msglist_sel;
  int msglist_len = 0;
  std::vector<std::pair<std::string, int>> selname_chain;
};

objc_state &state() {
  static objc_state s;
  return s;
}

/// A function of the program called with the arguments.
value_ref_ptr call(value &function, std::span<value *const> arguments) {
  return call_services().call_function_by_hand(function, arguments);
}

/// The code address a function value or a pointer to one calls.
CORE_ADDR function_address(value &function) { return frame_services().find_function_addr(function, nullptr); }

/// The message expression [receiver selector: argument ...]: the run-time is first asked whether the receiver
/// responds to the selector and for the method that implements it, and the method's return type chooses how it
/// is called.
value_ref_ptr evaluate_msgcall(struct type *expect_type, const expression &exp, int *pos, enum noside noside) {
  const int pc = *pos;
  veskarch *arch = exp.veskarch;
  const builtin_type &builtins = get_builtin_type(arch);
  struct type *long_type = builtins.builtin_long;
  struct type *selector_type = builtins.builtin_data_ptr;
  const CORE_ADDR selector = CORE_ADDR(exp.elts[size_t(pc) + 1].longconst);
  const int nargs = int(exp.elts[size_t(pc) + 2].longconst);
  *pos += 4;
  const auto skip_arguments = [&] {
    for (int i = 0; i < nargs; ++i) evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
  };

  // A skipped message is not sent: its receiver would be a placeholder, and asking the run-time about one could
  // only mislead it.
  if (noside == EVAL_SKIP) {
    evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
    skip_arguments();
    return evaluation::skip_result(exp);
  }
  // The receiver is needed even when only the result's type is.
  value_ref_ptr receiver =
      evaluate_subexp(selector_type, exp, pos, noside == EVAL_AVOID_SIDE_EFFECTS ? EVAL_NORMAL : noside);
  if (value_as_long(*receiver) == 0) {
    skip_arguments();
    return value_from_longest(long_type, 0);
  }

  // A run-time that looks the implementation up returns it to be called; one that sends calls it itself.
  const bool lookup_runtime = bool(lookup_minimal_symbol("objc_msg_lookup"));
  value_ref_ptr msg_send, msg_send_stret;
  if (lookup_runtime) {
    value_ref_ptr lookup = find_function_in_inferior("objc_msg_lookup", nullptr);
    struct type *implementation = lookup_pointer_type(lookup_function_type(selector_type));
    msg_send = value_from_pointer(lookup_pointer_type(lookup_function_type(implementation)), function_address(*lookup));
    msg_send_stret = msg_send;
  } else {
    msg_send = find_function_in_inferior("objc_msgSend", nullptr);
    msg_send_stret = find_function_in_inferior("objc_msgSend_stret", nullptr);
  }

  CORE_ADDR responds = lookup_child_selector(arch, "respondsToSelector:");
  if (responds == 0) responds = lookup_child_selector(arch, "respondsTo:");
  if (responds == 0) error("no 'respondsTo:' or 'respondsToSelector:' method");
  CORE_ADDR method_for = lookup_child_selector(arch, "methodForSelector:");
  if (method_for == 0) method_for = lookup_child_selector(arch, "methodFor:");
  if (method_for == 0) error("no 'methodFor:' or 'methodForSelector:' method");

  // Asks the receiver with the question's selector about the message's one.
  const auto ask = [&](CORE_ADDR question) {
    value_ref_ptr asked = value_from_longest(long_type, int64_t(question));
    value_ref_ptr about = value_from_longest(long_type, int64_t(selector));
    value *arguments[] = {receiver.get(), asked.get(), about.get()};
    value_ref_ptr answer = call(*msg_send, arguments);
    if (lookup_runtime) answer = call(*answer, arguments);
    return answer;
  };
  if (value_as_long(*ask(responds)) == 0) error("Target does not respond to this message selector.");
  CORE_ADDR implementation = CORE_ADDR(value_as_long(*ask(method_for)));

  value_ref_ptr method;
  if (implementation != 0) {
    implementation = veskarch_convert_from_func_ptr_addr(arch, implementation, &current_target());
    if (symbol *sym = find_pc_function(implementation)) method = value_of_variable(sym, nullptr);
  }
  bool struct_return = false;
  if (method) {
    struct type *return_type = nullptr;
    frame_services().find_function_addr(*method, &return_type);
    if ((return_type == nullptr || return_type->code() == TYPE_CODE_ERROR) && expect_type != nullptr)
      return_type = expect_type;
    if (return_type != nullptr) struct_return = using_struct_return(arch, method.get(), check_typedef(return_type));
  } else if (expect_type != nullptr) {
    struct_return = using_struct_return(arch, nullptr, check_typedef(expect_type));
  }
  value_ref_ptr dispatcher = struct_return ? msg_send_stret : msg_send;

  value_ref_ptr called = dispatcher;
  if (method) {
    if (check_typedef(method->type)->code() != TYPE_CODE_FUNC)
      error("method address has symbol information with non-function type; skipping");
    called = value_from_pointer(lookup_pointer_type(method->type), function_address(*dispatcher));
  }

  if (noside == EVAL_AVOID_SIDE_EFFECTS) {
    skip_arguments();
    struct type *function_type = check_typedef(called->type);
    if (function_type->code() == TYPE_CODE_PTR) function_type = check_typedef(function_type->target());
    struct type *result = function_type->code() == TYPE_CODE_FUNC ? function_type->target() : nullptr;
    if (result != nullptr && result->code() == TYPE_CODE_ERROR) result = expect_type;
    if (result == nullptr) error("Expression of type other than \"method returning ...\" used as a method");
    return value_zero(result, not_lval);
  }

  std::vector<value_ref_ptr> held;
  held.push_back(receiver);
  held.push_back(value_from_longest(long_type, int64_t(selector)));
  for (int i = 0; i < nargs; ++i) held.push_back(evaluate_subexp_with_coercion(exp, pos, noside));
  std::vector<value *> arguments;
  for (const value_ref_ptr &v : held) arguments.push_back(v.get());
  if (lookup_runtime) {
    // The lookup answers the implementation, which is then called with the same arguments.
    struct type *implementation_type = method ? called->type : dispatcher->type;
    if (method)
      called =
          value_from_pointer(lookup_pointer_type(lookup_function_type(implementation_type)), function_address(*called));
    called = call(*called, arguments);
  }
  return call(*called, arguments);
}

/// The Objective-C record. Its literals are those of C, so it keeps the C evaluator, which reads them as the C
/// parser writes them, and adds the selector and NSString literals.
class objc_exp_descriptor final : public c_exp_descriptor {
public:
  value_ref_ptr evaluate_exp(struct type *expect_type, const expression &exp, int *pos,
                             enum noside noside) const override {
    const int pc = *pos;
    switch (exp.opcode(pc)) {
    case OP_OBJC_SELECTOR: {
      const std::string_view name = expression_text(exp, pc + 1);
      *pos += 2 + text_run_elements(int64_t(name.size()));
      if (noside == EVAL_SKIP) return evaluation::skip_result(exp);
      return value_from_pointer(get_builtin_type(exp.veskarch).builtin_data_ptr,
                                lookup_child_selector(exp.veskarch, name));
    }
    case OP_OBJC_NSSTRING: {
      const std::string_view text = expression_text(exp, pc + 1);
      *pos += 2 + text_run_elements(int64_t(text.size()));
      if (noside == EVAL_SKIP) return value_from_longest(get_builtin_type(exp.veskarch).builtin_int, 1);
      value_ref_ptr made = value_nsstring(exp.veskarch, text.data(), text.size());
      if (!made) error("You can't do that without a process to debug.");
      return made;
    }
    case OP_OBJC_MSGCALL: return evaluate_msgcall(expect_type, exp, pos, noside);
    default: return c_exp_descriptor::evaluate_exp(expect_type, exp, pos, noside);
    }
  }
};

class objc_language_defn final : public c_language_defn {
public:
  objc_language_defn() : c_language_defn("objective-c", "Objective-C", language_objc) {
    la_name_of_this = "self";
    la_op_print_tab = c_op_print_tab_without_unary_plus;
  }
  const exp_descriptor &la_exp_desc() const override {
    static const objc_exp_descriptor descriptor;
    return descriptor;
  }
  CORE_ADDR skip_trampoline(frame_info *frame, CORE_ADDR pc) const override { return objc_skip_trampoline(frame, pc); }
  std::string demangle(std::string_view mangled, int /*options*/) const override { return objc_demangle(mangled); }
  // Strings held in values are not read in this language.
  string_contents get_string(value &v, int length) const override { return language_defn::get_string(v, length); }
};

/// What the C parser asks of the language.
class objc_hooks final : public objc_parse_hooks {
public:
  CORE_ADDR lookup_objc_class(veskarch *arch, std::string_view name) const override {
    return vesk::lookup_objc_class(arch, name);
  }
  struct type *lookup_struct_typedef(std::string_view name, const block *b) const override {
    symbol *sym = vesk::lookup_struct_typedef(name, b, true);
    return sym != nullptr ? sym->type : nullptr;
  }
  void reset_msglist() const override {
    objc_state &s = state();
    s.msglist_sel.clear();
    s.msglist_len = 0;
    s.selname_chain.clear();
  }
  void start_msglist() const override { vesk::start_msglist(); }
  void add_msglist(std::string_view name, bool addcolon) const override { vesk::add_msglist(name, addcolon); }
  int end_msglist(veskarch *arch) const override { return vesk::end_msglist(arch); }
};

/// The first of the run-time functions that the program has.
const char *first_function(std::initializer_list<const char *> names) {
  for (const char *name : names)
    if (lookup_minimal_symbol(name)) return name;
  return nullptr;
}

/// The text as a NUL-terminated character array in the program's memory.
value_ref_ptr string_in_program(veskarch *arch, std::string_view text) {
  std::string bytes(text);
  bytes.push_back('\0');
  value_ref_ptr array =
      value_string(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), get_builtin_type(arch).builtin_char);
  return value_coerce_array(*array);
}

CORE_ADDR ask_runtime(veskarch *arch, std::string_view name, const char *function_name) {
  value_ref_ptr function = find_function_in_inferior(function_name, nullptr);
  value_ref_ptr argument = string_in_program(arch, name);
  value *arguments[] = {argument.get()};
  value_ref_ptr result = call_services().call_function_by_hand(*function, arguments);
  return CORE_ADDR(value_as_long(*result));
}

bool is_method_name(std::string_view name) { return name.starts_with("+[") || name.starts_with("-["); }

/// A pattern of the listings: a final "$" becomes `end`, otherwise `any` is appended; compiled as the BSD interface
/// remembers it.
void compile_listing_pattern(std::string_view regexp, char end, std::string_view any) {
  if (regexp.size() > 2044) error("Regexp is too long: %s", std::string(regexp));
  std::string pattern(regexp);
  if (pattern.ends_with('$'))
    pattern.back() = end;
  else
    pattern += any;
  if (const char *message = bsd_re_comp(pattern.c_str()))
    error("Invalid regexp (%s): %s", message, std::string(regexp));
}

std::string_view shown_name(const minimal_symbol &msymbol) {
  return demangle() ? msymbol.natural_name() : msymbol.linkage_name();
}

/// The text up to a blank, "]" or the end.
std::string_view up_to_end_of_part(std::string_view text) {
  const size_t end = text.find_first_of(" ]");
  return text.substr(0, end == std::string_view::npos ? text.size() : end);
}

/// Every minimal symbol of every object file of the program, in order.
template <class F> void for_each_msymbol(F &&f) {
  for (const std::unique_ptr<objfile> &record : current_program_space()->objfiles)
    for (minimal_symbol &msymbol : objfile_msymbols(*record)) f(msymbol);
}

void info_classes_command(command_args args, int) {
  const bool has_pattern = args != nullptr && *args != '\0';
  if (has_pattern) compile_listing_pattern(args, ' ', ".* ");

  std::vector<std::string_view> names;
  size_t longest = 0;
  for_each_msymbol([&](minimal_symbol &msymbol) {
    quit_if_interrupted();
    const std::string_view name = msymbol.natural_name();
    if (!is_method_name(name)) return;
    if (has_pattern && !bsd_re_exec(std::string(name.substr(2)).c_str())) return;
    const std::string_view shown = shown_name(msymbol);
    names.push_back(shown);
    const size_t blank = name.find(' ');
    longest = std::max(longest, (blank == std::string_view::npos ? name.size() : blank) - 2);
  });
  const std::string shown_pattern = has_pattern ? std::string(args) : "*";
  if (names.empty()) {
    printf_filtered("No classes matching \"%s\"\n", shown_pattern);
    return;
  }
  printf_filtered("Classes matching \"%s\":\n\n", shown_pattern);
  const auto class_part = [](std::string_view name) {
    if (name.size() < 2) error("internal: compare_classes(1)");
    return up_to_end_of_part(name.substr(2));
  };
  std::stable_sort(names.begin(), names.end(),
                   [&](std::string_view a, std::string_view b) { return class_part(a) < class_part(b); });
  std::string_view previous;
  bool first = true;
  for (std::string_view name : names) {
    const std::string_view klass = class_part(name);
    if (!first && klass == previous) continue;
    first = false;
    previous = klass;
    puts_filtered_tabular(klass, int(longest) + 1, false);
  }
  begin_line();
}

void info_selectors_command(command_args args, int) {
  char plusminus = 0;
  std::string_view pattern = args != nullptr ? args : "";
  if (!pattern.empty() && (pattern[0] == '+' || pattern[0] == '-')) {
    plusminus = pattern[0];
    pattern.remove_prefix(1);
    while (!pattern.empty() && (pattern[0] == ' ' || pattern[0] == '\t')) pattern.remove_prefix(1);
  }
  const bool has_pattern = plusminus != 0 || !pattern.empty();
  if (!pattern.empty())
    compile_listing_pattern(pattern, ']', ".*]");
  else if (plusminus != 0)
    compile_listing_pattern(".*]", ']', "");

  std::vector<std::string_view> names;
  size_t longest = 0;
  for_each_msymbol([&](minimal_symbol &msymbol) {
    quit_if_interrupted();
    const std::string_view name = msymbol.natural_name();
    if (!is_method_name(name)) return;
    if (plusminus != 0 && name[0] != plusminus) return;
    const size_t blank = name.find(' ', 2);
    if (blank == std::string_view::npos) {
      complaint(symfile_complaints(), "Bad method name '%s'", std::string(name));
      return;
    }
    const std::string_view selector = name.substr(blank + 1);
    if (has_pattern && !bsd_re_exec(std::string(selector).c_str())) return;
    names.push_back(shown_name(msymbol));
    longest = std::max(longest, up_to_end_of_part(selector).size());
  });
  const std::string shown_pattern = args != nullptr && *args != '\0' ? std::string(args) : "*";
  if (names.empty()) {
    printf_filtered("No selectors matching \"%s\"\n", shown_pattern);
    return;
  }
  printf_filtered("Selectors matching \"%s\":\n\n", shown_pattern);
  const auto selector_part = [](std::string_view name) {
    if (name.empty()) error("internal: compare_selectors(1)");
    const size_t blank = name.find(' ');
    if (blank == std::string_view::npos) error("internal: compare_selectors(2)");
    return up_to_end_of_part(name.substr(blank + 1));
  };
  std::stable_sort(names.begin(), names.end(),
                   [&](std::string_view a, std::string_view b) { return selector_part(a) < selector_part(b); });
  std::string_view previous;
  bool first = true;
  for (std::string_view name : names) {
    const std::string_view selector = selector_part(name);
    if (!first && selector == previous) continue;
    first = false;
    previous = selector;
    puts_filtered_tabular(selector, int(longest) + 1, false);
  }
  begin_line();
}

void print_object_command(command_args args, int) {
  if (args == nullptr || *args == '\0')
    error("The 'print-object' command requires an argument (an Objective-C object)");
  expression_up expr = parse_expression(args);
  veskarch *arch = expr->veskarch;
  int pc = 0;
  value_ref_ptr object = evaluate_subexp(get_builtin_type(arch).builtin_data_ptr, *expr, &pc, EVAL_NORMAL);
  const CORE_ADDR address = value_as_address(*object);
  uint8_t probe = 0;
  read_memory(address, &probe, 1);

  if (!lookup_minimal_symbol("_NSPrintForDebugger") &&
      lookup_symbol("_NSPrintForDebugger", nullptr, VAR_DOMAIN, nullptr) == nullptr)
    error("Unable to locate _NSPrintForDebugger in child process");
  value_ref_ptr function = find_function_in_inferior("_NSPrintForDebugger", nullptr);
  value *arguments[] = {object.get()};
  value_ref_ptr result = call_services().call_function_by_hand(*function, arguments);
  CORE_ADDR text = value_as_address(*result);
  if (text == 0) error("object returns null description");

  uint8_t c = 0;
  read_memory(text, &c, 1);
  if (c == 0) {
    printf_filtered("<object returns empty description>");
  } else {
    while (c != 0) {
      quit_if_interrupted();
      printf_filtered("%c", char(c));
      read_memory(++text, &c, 1);
    }
  }
  printf_filtered("\n");
}

} // namespace

std::string objc_demangle(std::string_view mangled) {
  if (!mangled.starts_with("_i_") && !mangled.starts_with("_c_")) return {};
  std::string result = mangled[1] == 'i' ? "-[" : "+[";
  std::string rest(mangled.substr(3));
  size_t i = 0;
  // The class name, which may begin with underscores.
  while (i < rest.size() && rest[i] == '_') ++i;
  const size_t class_end = rest.find('_', i);
  if (class_end == std::string::npos) return {};
  i = class_end;
  if (i + 1 < rest.size() && rest[i + 1] == '_') {
    rest.replace(i, 2, " ");
    i += 1;
  } else {
    rest[i] = '(';
    const size_t category_end = rest.find('_', i + 1);
    if (category_end == std::string::npos) return {};
    rest[category_end] = ')';
    rest.insert(category_end + 1, " ");
    i = category_end + 2;
  }
  while (i < rest.size() && rest[i] == '_') ++i;
  for (; i < rest.size(); ++i)
    if (rest[i] == '_') rest[i] = ':';
  result += rest;
  result += ']';
  return result;
}

CORE_ADDR lookup_objc_class(veskarch *arch, std::string_view classname) {
  if (!target_has_execution_current()) return 0;
  const char *function = first_function({"objc_lookUpClass", "objc_lookup_class"});
  if (function == nullptr) {
    complaint(symfile_complaints(), "no way to lookup Objective-C classes");
    return 0;
  }
  return ask_runtime(arch, classname, function);
}

CORE_ADDR lookup_child_selector(veskarch *arch, std::string_view selname) {
  if (!target_has_execution_current()) return 0;
  const char *function = first_function({"sel_getUid", "sel_get_any_uid"});
  if (function == nullptr) {
    complaint(symfile_complaints(), "no way to lookup Objective-C selectors");
    return 0;
  }
  return ask_runtime(arch, selname, function);
}

symbol *lookup_struct_typedef(std::string_view name, const block *b, bool noerr) {
  symbol *sym = lookup_symbol(name, b, STRUCT_DOMAIN, nullptr);
  if (sym == nullptr) {
    if (noerr) return nullptr;
    error("No struct type named %s.", std::string(name));
  }
  if (check_typedef(sym->type)->code() != TYPE_CODE_STRUCT) {
    if (noerr) return nullptr;
    error("This context has class, union or enum %s, not a struct.", std::string(name));
  }
  return sym;
}

value_ref_ptr value_nsstring(veskarch *arch, const char *ptr, size_t len) {
  if (!target_has_execution_current()) return {};
  value_ref_ptr string = string_in_program(arch, std::string_view(ptr, len));
  value_ref_ptr result;
  if (const char *creator = first_function({"_NSNewStringFromCString", "istr"})) {
    value_ref_ptr function = find_function_in_inferior(creator, nullptr);
    value *arguments[] = {string.get()};
    result = call_services().call_function_by_hand(*function, arguments);
  } else if (lookup_minimal_symbol("+[NSString stringWithCString:]")) {
    value_ref_ptr function = find_function_in_inferior("+[NSString stringWithCString:]", nullptr);
    struct type *long_type = get_builtin_type(arch).builtin_long;
    value_ref_ptr klass = value_from_longest(long_type, int64_t(lookup_objc_class(arch, "NSString")));
    value_ref_ptr selector = value_from_longest(long_type, int64_t(lookup_child_selector(arch, "stringWithCString:")));
    value *arguments[] = {klass.get(), selector.get(), string.get()};
    result = call_services().call_function_by_hand(*function, arguments);
  } else {
    error("NSString: internal error -- no way to create new NSString");
  }
  struct type *string_type = nullptr;
  if (symbol *sym = lookup_struct_typedef("NSString", nullptr, true))
    string_type = lookup_pointer_type(sym->type);
  else if (symbol *other = lookup_struct_typedef("NXString", nullptr, true))
    string_type = lookup_pointer_type(other->type);
  else
    string_type = get_builtin_type(arch).builtin_data_ptr;
  result->type = string_type;
  return result;
}

void start_msglist() {
  objc_state &s = state();
  s.selname_chain.emplace_back(std::move(s.msglist_sel), s.msglist_len);
  s.msglist_sel.clear();
  s.msglist_len = 0;
}

void add_msglist(std::string_view name, bool addcolon) {
  objc_state &s = state();
  if (name.empty() && !addcolon) {
    s.msglist_len++;
    return;
  }
  s.msglist_sel += name;
  if (addcolon) {
    s.msglist_sel += ':';
    s.msglist_len++;
  }
}

int end_msglist(veskarch *arch) {
  objc_state &s = state();
  const std::string selector = std::move(s.msglist_sel);
  const int count = s.msglist_len;
  if (!s.selname_chain.empty()) {
    s.msglist_sel = std::move(s.selname_chain.back().first);
    s.msglist_len = s.selname_chain.back().second;
    s.selname_chain.pop_back();
  } else {
    s.msglist_sel.clear();
    s.msglist_len = 0;
  }
  const CORE_ADDR selid = lookup_child_selector(arch, selector);
  if (selid == 0) error("Can't find selector \"%s\"", selector);
  write_exp_elt_longcst(int64_t(selid));
  write_exp_elt_longcst(count);
  return count;
}

void _initialize_objc_language() {
  static const objc_language_defn language;
  add_language(language);
  static const objc_hooks hooks;
  install_objc_parse_hooks(hooks);
  set_language_demangler(language_objc, [](std::string_view mangled) { return objc_demangle(mangled); });
  add_info("selectors", info_selectors_command, "All Objective-C selectors, or those matching REGEXP.");
  add_info("classes", info_classes_command, "All Objective-C classes, or those matching REGEXP.");
  add_com("print-object", class_vars, print_object_command, "Ask an Objective-C object to print itself.");
  add_com_alias("po", "print-object", class_vars, 1);
}

} // namespace vesk
