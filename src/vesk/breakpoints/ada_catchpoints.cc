// Ada exception catchpoints: breakpoints on the Ada run time's hooks for raised exceptions, unhandled exceptions and
// failed assertions. A catchpoint for one named exception carries, at each location, an internal condition that
// compares the raised exception with the named one.

#include "vesk/breakpoints/ada_catchpoints.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/breakpoint_creation.h"
#include "vesk/breakpoints/catchpoints.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/ada/ada_language.h"
#include "vesk/languages/language.h"
#include "vesk/run/inferior.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/stop_reasons.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/value_arithmetic.h"
#include "vesk/values/value_format.h"

#include <cctype>
#include <cstring>

namespace vesk {
namespace {

// Turns `catch exception` and `catch assert` into breakpoints on functions of the Ada run time. A
// command handler parses its arguments and calls `create_ada_exception_catchpoint`, which picks a
// set of hooks for the current inferior, places an `ada_catchpoint` on the hook for its kind,
// installs it, and then builds one internal condition per location. At a hit, `check_status`
// evaluates that condition to decide whether the stop stands, and `print_it` reads the exception's
// name from the program. The chosen hook set is kept in the inferior's Ada data, so later
// catchpoints and stops reuse it. Locations of an Ada catchpoint must be `ada_catchpoint_location`
// records, because the condition code casts to that type unchecked.
CORE_ADDR ada_unhandled_exception_name_addr();
// Declared ahead of its definition because the hook tables below store its address.
CORE_ADDR ada_unhandled_exception_name_addr_from_raise();

// The set that the sniffer tries first. Here the name of an unhandled exception is read straight
// from `e` in the hook.
const exception_support_info default_support = {
    "__ombrin_debug_raise_exception",
    "__ombrin_unhandled_exception",
    "__ombrin_debug_raise_assert_failure",
    ada_unhandled_exception_name_addr,
};

// Tried only when the default raise hook is absent. The raise and assertion hooks have other
// names, and the name of an unhandled exception has to be found by walking out to the raising
// frame.
const exception_support_info fallback_support = {
    "__ombrin_raise_nodefer_with_msg",
    "__ombrin_unhandled_exception",
    "system__assertions__raise_assert_failure",
    ada_unhandled_exception_name_addr_from_raise,
};

/// A location of an Ada catchpoint, with its internal condition.
struct ada_catchpoint_location : bp_location {
  // Null when the catchpoint names no exception, when the location's shared library is disabled,
  // or when the condition could not be parsed. `should_stop_exception` takes null as "stop".
  expression_up excep_cond_expr;
};

// A breakpoint that differs from an ordinary one in its location records, its extra stop test and
// its wording. `kind` selects the hook and the wording; `excep_string` alone decides whether there
// are internal conditions.
struct ada_catchpoint : bkpt_breakpoint {
  explicit ada_catchpoint(ada_exception_catchpoint_kind k) : kind(k) {}
  std::shared_ptr<bp_location> allocate_location() override;
  void re_set() override;
  void check_status(bpstat_entry &entry) override;
  print_stop_action print_it(bpstat_entry &entry) override;
  bool print_one(bp_location **last_location) override;
  void print_mention() override;
  void print_recreate(ui_file &stream) override;

  ada_exception_catchpoint_kind kind;
  /// The exception given to "catch exception"; empty for all.
  std::string excep_string;
};

/// The hook symbol NAME when it can be used: a function with debugging information. Null when the program has no
/// such hook at all.
symbol *usable_hook(const char *name) {
  // The hook names are looked up under C rules, whatever language is current.
  symbol *sym = lookup_symbol_in_language(name, nullptr, VAR_DOMAIN, language_c, nullptr);
  if (sym == nullptr) {
    // Without a full symbol there are two cases. A minimal symbol that is no trampoline means the
    // hook exists but has no debugging information, which is an error; no symbol, or only a
    // trampoline, gives null, so that the caller can try another hook set.
    const bound_minimal_symbol msym = lookup_minimal_symbol(name);
    if (msym && msym.minsym->type != mst_solib_trampoline)
      error("Your Ada runtime appears to be missing some debugging information.\n"
            "Cannot insert Ada exception catchpoint in this configuration.");
    return nullptr;
  }
  // `LOC_BLOCK` marks a function; a variable or type of the same name is refused.
  if (sym->aclass() != LOC_BLOCK) error("Symbol \"%s\" is not a function (class = %d)", name, int(sym->aclass()));
  return sym;
}

/// The hook set of the current inferior, chosen on the first catchpoint.
const exception_support_info &ada_exception_support_info_sniffer() {
  ada_inferior_data &data = get_ada_inferior_data(current_inferior());
  // The choice is made once per inferior and then returned without any symbol lookup.
  if (data.exception_info != nullptr) return *data.exception_info;
  // Only the raise hook of each set is probed. An error from `usable_hook` leaves the loop too, so
  // a default hook that lacks debugging information is reported and the fallback set is not tried.
  for (const exception_support_info *candidate : {&default_support, &fallback_support}) {
    if (usable_hook(candidate->catch_exception_sym) != nullptr) {
      data.exception_info = candidate;
      return *candidate;
    }
  }
  // From here on no set fits, and the tests run from the most specific explanation to the least:
  // no `adainit` suggests a program whose main is not Ada, and pid 0 means that no process exists
  // yet. What remains is a running Ada program without known hooks.
  if (!lookup_minimal_symbol("adainit")) error("Unable to insert catchpoint.  Is this an Ada main program?");
  if (current_inferior()->pid == 0) error("Unable to insert catchpoint. Try to start the program first.");
  error("Cannot insert Ada exception catchpoints in this configuration.");
}

/// The hook of the kind in the chosen set.
const char *hook_name(const exception_support_info &info, ada_exception_catchpoint_kind kind) {
  // There is no default case, so a value outside the three kinds falls through to the internal
  // error.
  switch (kind) {
  case ada_catch_exception: return info.catch_exception_sym;
  case ada_catch_exception_unhandled: return info.catch_exception_unhandled_sym;
  case ada_catch_assert: return info.catch_assert_sym;
  }
  internal_error(__FILE__, __LINE__, "unexpected catchpoint kind (%d)", int(kind));
}

// Evaluated as an expression, so it raises an error where `e` cannot be resolved;
// `ada_exception_name_addr` catches that.
CORE_ADDR ada_unhandled_exception_name_addr() { return parse_and_eval_address("e.full_name"); }

/// The older run times: the name is a parameter of the raising subprogram, a few frames out.
CORE_ADDR ada_unhandled_exception_name_addr_from_raise() {
  const exception_support_info &info = ada_exception_support_info_sniffer();
  frame_info *frame = get_current_frame();
  // Goes three frames out before comparing any names, or fewer if the stack ends first.
  for (int i = 0; i < 3 && frame != nullptr; ++i) frame = get_prev_frame(frame);
  for (; frame != nullptr; frame = get_prev_frame(frame)) {
    enum language language = language_unknown;
    const std::optional<std::string> name = find_frame_funname(frame, language, nullptr);
    // The frame sought is that of the raise hook in the chosen set. A frame without a function
    // name is passed over.
    if (name && *name == info.catch_exception_sym) break;
  }
  // The stack ended without a match; 0 tells the caller that there is no name to show.
  if (frame == nullptr) return 0;
  // `id` belongs to the raising subprogram, so its frame must be selected before the expression is
  // evaluated.
  select_frame(frame);
  return parse_and_eval_address("id.full_name");
}

/// Where the name of the exception of this stop is; 0 when it cannot be told.
CORE_ADDR ada_exception_name_addr_1(ada_exception_catchpoint_kind kind) {
  // For a plain raise, `e` is read the same way with either hook set; only the unhandled case
  // depends on the set. A failed assertion has no name to report.
  switch (kind) {
  case ada_catch_exception: return parse_and_eval_address("e.full_name");
  case ada_catch_exception_unhandled:
    // The inferior forgets its hook set when it exits; a catchpoint that outlives the run chooses it again.
    return ada_exception_support_info_sniffer().unhandled_exception_name_addr();
  case ada_catch_assert: return 0;
  }
  internal_error(__FILE__, __LINE__, "unexpected catchpoint type");
}

// Turns an error during the lookup into a warning and the answer 0, so that failing to find the
// name does not keep the stop from being announced.
CORE_ADDR ada_exception_name_addr(ada_exception_catchpoint_kind kind) {
  CORE_ADDR result = 0;
  if (const auto failure = catch_exception(RETURN_MASK_ERROR, [&] { result = ada_exception_name_addr_1(kind); })) {
    warning("failed to get exception name: %s", failure->message);
    return 0;
  }
  return result;
}

// The comparison is exact, including case.
bool is_standard_exc(const std::string &name) {
  for (const char *standard : standard_exc)
    if (name == standard) return true;
  return false;
}

/// The text of the internal condition for an exception name.
std::string ada_exception_catchpoint_cond_string(const std::string &excep_string) {
  // The condition compares addresses: `e` against the address of the named exception. The
  // `standard.` prefix reaches the predefined exception even where the program declares the same
  // simple name. Any other name is used as typed, so `my_pkg.my_error` gives `long_integer (e) =
  // long_integer (&my_pkg.my_error)`.
  if (is_standard_exc(excep_string)) return format("long_integer (e) = long_integer (&standard.%s)", excep_string);
  return format("long_integer (e) = long_integer (&%s)", excep_string);
}

/// Makes Ada the current language while it lives.
class scoped_ada_language {
public:
  // `set_language` hands back the previous language, which the destructor restores, also when an
  // error unwinds the scope. Copying is deleted so that the restoration happens once.
  scoped_ada_language() : saved_(set_language(language_ada)) {}
  ~scoped_ada_language() { set_language(saved_); }
  scoped_ada_language(const scoped_ada_language &) = delete;
  scoped_ada_language &operator=(const scoped_ada_language &) = delete;

private:
  enum language saved_;
};

// Rebuilds the internal condition of every location. It runs after installation and again after
// each `re_set`, since expressions parsed earlier may refer to symbols that have been replaced.
void create_excep_cond_exprs(ada_catchpoint &c) {
  if (c.excep_string.empty() || c.loc.empty()) return;
  const std::string cond_string = ada_exception_catchpoint_cond_string(c.excep_string);
  // The condition is Ada text, whatever language the user is working in.
  const scoped_ada_language ada;
  for (const auto &location : c.loc) {
    auto &ada_loc = static_cast<ada_catchpoint_location &>(*location);
    expression_up exp;
    if (!location->shlib_disabled) {
      // The parser receives the address of this pointer, so each location starts with a fresh one
      // at the beginning of the text. The text is parsed in the block at the location's own
      // address, where `e` has its meaning.
      const char *text = cond_string.c_str();
      if (const auto failure = catch_exception(RETURN_MASK_ERROR, [&] {
            exp = parse_exp_1(&text, location->address, block_for_pc(location->address), false);
          }))
        warning("failed to reevaluate internal exception condition for catchpoint %d: %s", c.number, failure->message);
    }
    // Assigned even when `exp` is null, so that a disabled location or a failed parse drops the
    // old expression instead of keeping a stale one.
    ada_loc.excep_cond_expr = std::move(exp);
  }
}

std::shared_ptr<bp_location> ada_catchpoint::allocate_location() {
  // The ordinary location's settings, in a record that also holds the internal condition.
  const std::shared_ptr<bp_location> plain = bkpt_breakpoint::allocate_location();
  auto location = std::make_shared<ada_catchpoint_location>();
  // The base class's record is discarded after these fields are copied; any further field that the
  // base `allocate_location` sets must be copied here as well.
  location->owner = plain->owner;
  location->loc_type = plain->loc_type;
  location->condition_changed = plain->condition_changed;
  return location;
}

void ada_catchpoint::re_set() {
  // The base class goes first, because the conditions must be parsed for the locations as it
  // leaves them.
  bkpt_breakpoint::re_set();
  create_excep_cond_exprs(*this);
}

/// Whether the hit at ENTRY's location is for the exception the catchpoint names.
bool should_stop_exception(const ada_catchpoint &c, const bp_location &location) {
  if (c.excep_string.empty()) return true;
  const auto &ada_loc = static_cast<const ada_catchpoint_location &>(location);
  if (ada_loc.excep_cond_expr == nullptr) return true;
  // Starts as true, so an evaluation that fails prints its message and still stops: the user sees
  // a doubtful hit rather than losing it.
  bool stop = true;
  const value_mark mark;
  if (const auto failure = catch_exception(RETURN_MASK_ALL, [&] {
        value_ref_ptr result = evaluate_expression(*ada_loc.excep_cond_expr);
        // A nonzero result means that the raised exception is the named one. If the addresses are
        // equal the comparison yields true, its logical negation is false, and `stop` becomes
        // true.
        stop = !value_logical_not(*result);
      })) {
    fputs_filtered("Error in testing exception condition:\n", *vesk_stderr());
    exception_print(*vesk_stderr(), *failure);
  }
  return stop;
}

void ada_catchpoint::check_status(bpstat_entry &entry) {
  // A hit already ruled out stays ruled out: this method can clear `stop` but never sets it again.
  if (!entry.stop || entry.bp_location_at == nullptr) return;
  entry.stop = should_stop_exception(*this, *entry.bp_location_at);
}

print_stop_action ada_catchpoint::print_it(bpstat_entry &) {
  ui_out &out = *current_uiout();
  annotate_catchpoint(number);
  // The reason and disposition fields go to machine-interface consumers only; the text that
  // follows is written in both cases.
  if (out.is_mi_like_p()) {
    out.field_string("reason", async_reason_lookup(EXEC_ASYNC_BREAKPOINT_HIT));
    out.field_string("disp", bpdisp_text(disposition));
  }
  out.text(disposition == disp_del ? "\nTemporary catchpoint " : "\nCatchpoint ");
  out.field_int("bkptno", number);
  out.text(", ");
  switch (kind) {
  case ada_catch_exception:
  case ada_catch_exception_unhandled: {
    const CORE_ADDR addr = ada_exception_name_addr(kind);
    // Stays as the generic word when no address was found, which reads as "Catchpoint 2, exception
    // at ".
    std::string name = "exception";
    if (addr != 0) {
      uint8_t buffer[256] = {};
      // Read as much of the name as the program has, up to 255 bytes.
      size_t length = 255;
      while (length > 0 && !target_read_memory(addr, buffer, length)) length /= 2;
      buffer[length] = 0;
      // The read usually runs past the end of the name, so the copy ends at the first zero byte.
      name.assign(reinterpret_cast<const char *>(buffer), strnlen(reinterpret_cast<const char *>(buffer), length));
    }
    if (kind == ada_catch_exception_unhandled) out.text("unhandled ");
    out.field_string("exception-name", name);
    break;
  }
  case ada_catch_assert: out.text("failed assertion"); break;
  }
  out.text(" at ");
  ada_find_printable_frame(get_current_frame());
  return PRINT_SRC_AND_LOC;
}

std::string describe(const ada_catchpoint &c) {
  switch (c.kind) {
  case ada_catch_exception:
    return c.excep_string.empty() ? std::string("all Ada exceptions") : format("`%s' Ada exception", c.excep_string);
  case ada_catch_exception_unhandled: return "unhandled Ada exceptions";
  case ada_catch_assert: return "failed Ada assertions";
  }
  internal_error(__FILE__, __LINE__, "unexpected catchpoint type");
}

bool ada_catchpoint::print_one(bp_location **last_location) {
  ui_out &out = *current_uiout();
  // The address column appears only when the user has address printing on; the description always
  // goes into field 5.
  if (user_print_options().addressprint) {
    annotate_field(4);
    out.field_core_addr("addr", loc.front()->arch, loc.front()->address);
  }
  annotate_field(5);
  *last_location = loc.front().get();
  out.field_string("what", describe(*this));
  return true;
}

void ada_catchpoint::print_mention() {
  ui_out &out = *current_uiout();
  out.text(disposition == disp_del ? "Temporary catchpoint " : "Catchpoint ");
  out.field_int("bkptno", number);
  out.text(": ");
  out.text(describe(*this));
}

// Writes the command in the form that the argument parsers below read back, for example `catch
// exception unhandled`.
void ada_catchpoint::print_recreate(ui_file &stream) {
  switch (kind) {
  case ada_catch_exception:
    fprintf_filtered(stream, "catch exception");
    if (!excep_string.empty()) fprintf_filtered(stream, " %s", excep_string);
    break;
  case ada_catch_exception_unhandled: fprintf_filtered(stream, "catch exception unhandled"); break;
  case ada_catch_assert: fprintf_filtered(stream, "catch assert"); break;
  }
  print_recreate_thread(*this, stream);
}

// The word must end after `if`, so an exception called `iffy_error` is still taken as a name. The
// tests short-circuit, so nothing past the terminating zero is read.
bool is_if_keyword(const char *text) {
  return text[0] == 'i' && text[1] == 'f' && (text[2] == '\0' || std::isspace(static_cast<unsigned char>(text[2])));
}

/// Splits the arguments of "catch exception" into the kind, the exception name and the condition.
void catch_ada_exception_command_split(const char *args, ada_exception_catchpoint_kind &kind, std::string &excep,
                                       std::string &cond) {
  // With `my_error if x > 1`, the first word becomes `name`, the rest after `if` becomes `cond`,
  // and the result is `ada_catch_exception` with `excep` set to `my_error`. `excep` and `cond` are
  // written only when given, so the caller passes them in empty.
  if (args == nullptr) args = "";
  args = skip_spaces_const(args);
  std::string name;
  // A leading `if` means that no exception was named, and the condition applies to all exceptions.
  if (!is_if_keyword(args)) {
    const char *end = args;
    while (*end != '\0' && !std::isspace(static_cast<unsigned char>(*end))) ++end;
    name.assign(args, end);
    args = skip_spaces_const(end);
  }
  if (is_if_keyword(args)) {
    args = skip_spaces_const(args + 2);
    if (*args == '\0') error("Condition missing after `if' keyword");
    cond = args;
    // The condition takes everything up to the end, so the junk test below can fail only for a
    // second word that is not `if`, as in `my_error other`.
    args += std::strlen(args);
  }
  if (*skip_spaces_const(args) != '\0') error("Junk at end of expression");
  if (name.empty()) {
    kind = ada_catch_exception;
  } else if (name == "unhandled") {
    // `unhandled` selects a kind rather than an exception, so `excep` stays empty and no internal
    // condition is made.
    kind = ada_catch_exception_unhandled;
  } else {
    kind = ada_catch_exception;
    excep = std::move(name);
  }
}

// `context` is one of the two values given at registration and tells a temporary catchpoint from a
// permanent one.
void catch_ada_exception_command(const char *args, int from_tty, int context) {
  ada_exception_catchpoint_kind kind = ada_catch_exception;
  std::string excep, cond;
  catch_ada_exception_command_split(args, kind, excep, cond);
  create_ada_exception_catchpoint(get_current_arch(), kind, std::move(excep), std::move(cond),
                                  context == CATCH_TEMPORARY, true, from_tty);
}

// Takes nothing but an optional `if` condition, since an assertion catchpoint names no exception.
void catch_assert_command(const char *args, int from_tty, int context) {
  if (args == nullptr) args = "";
  args = skip_spaces_const(args);
  std::string cond;
  if (is_if_keyword(args)) {
    args = skip_spaces_const(args + 2);
    if (*args == '\0') error("condition missing after `if' keyword");
    cond = args;
  } else if (*args != '\0') {
    error("Junk at end of arguments.");
  }
  create_ada_exception_catchpoint(get_current_arch(), ada_catch_assert, {}, std::move(cond), context == CATCH_TEMPORARY,
                                  true, from_tty);
}

} // namespace

const exception_support_info &default_exception_support_info() { return default_support; }
const exception_support_info &exception_support_info_fallback() { return fallback_support; }

void create_ada_exception_catchpoint(veskarch *arch, ada_exception_catchpoint_kind ex_kind, std::string excep_string,
                                     std::string cond_string, bool tempflag, bool enabled, bool from_tty) {
  // Raises an error when no hook set fits, before anything has been created.
  const exception_support_info &info = ada_exception_support_info_sniffer();
  const char *name = hook_name(info, ex_kind);
  symbol *hook = usable_hook(name);
  if (hook == nullptr) internal_error(__FILE__, __LINE__, "%s", "sym != NULL");
  const symtab_and_line sal = find_function_start_sal(hook, true);
  auto c = std::make_unique<ada_catchpoint>(ex_kind);
  init_ada_exception_breakpoint(*c, arch, sal, name, tempflag, enabled, from_tty);
  c->excep_string = std::move(excep_string);
  // The user's own condition is separate from the internal one. It is set while `c` still owns the
  // catchpoint, so an error in its text destroys the catchpoint before it is installed.
  if (!cond_string.empty()) set_breakpoint_condition(*c, cond_string.c_str(), from_tty);
  // The internal conditions are made once the catchpoint has its number, which their warnings name.
  ada_catchpoint &installed = static_cast<ada_catchpoint &>(install_breakpoint(false, std::move(c), true));
  create_excep_cond_exprs(installed);
}

// Each command has one handler for both its permanent and its temporary form; the last two
// arguments are the contexts that the handler tells them apart by.
void _initialize_ada_catchpoints() {
  add_catch_command("exception",
                    "Catch Ada exceptions, when raised.\nWith an argument, catch only exceptions with the given name.",
                    catch_ada_exception_command, nullptr, CATCH_PERMANENT, CATCH_TEMPORARY);
  add_catch_command("assert",
                    "Catch failed Ada assertions, when raised.\nWith an argument, catch only exceptions with the "
                    "given name.",
                    catch_assert_command, nullptr, CATCH_PERMANENT, CATCH_TEMPORARY);
}

} // namespace vesk
