// The machine interface's breakpoint commands: breakpoints, dynamic printf points, watchpoints and library
// catchpoints are made by the breakpoint floor; these commands read their options and answer with the description
// of what was made, which reaches the front end in the command's own result rather than as a notification.

#include "vesk/arch/arch_registry.h"
#include "vesk/breakpoints/ada_catchpoints.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/breakpoint_listing.h"
#include "vesk/breakpoints/catchpoints.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/commands/command.h"
#include "vesk/commands/script.h"
#include "vesk/mi/command_groups.h"
#include "vesk/mi/command_table.h"
#include "vesk/mi/parse.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_out.h"

#include "libquarn/ascii.h"

#include <cerrno>
#include <cstdlib>

namespace vesk {
namespace {

/// The command's name as its option errors give it.
std::string dashed(std::string_view command) { return "-" + std::string(command); }

struct breakpoint_reporting {
  /// While set, every breakpoint made is described into the current output.
  bool can_notify = false;
  bool observer_installed = false;
};

breakpoint_reporting &reporting() {
  static breakpoint_reporting state;
  return state;
}

/// Describes the breakpoints that the running command makes in its result, for as long as the guard lives.
class setup_breakpoint_reporting {
public:
  setup_breakpoint_reporting() : restore_(reporting().can_notify, true) {
    breakpoint_reporting &state = reporting();
    if (state.observer_installed) return;
    state.observer_installed = true;
    observers().breakpoint_created.attach([](breakpoint *b) {
      if (!reporting().can_notify || b == nullptr) return;
      vesk_breakpoint_query(*current_uiout(), b->number, nullptr);
    });
  }

private:
  scoped_restore<bool> restore_;
};

/// The format of a dynamic printf written back as a C string literal.
std::string quote_format(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    switch (byte) {
    case 7: quoted += "\\a"; break;
    case 8: quoted += "\\b"; break;
    case 9: quoted += "\\t"; break;
    case 10: quoted += "\\n"; break;
    case 11: quoted += "\\v"; break;
    case 12: quoted += "\\f"; break;
    case 13: quoted += "\\r"; break;
    case '"':
    case '\\':
      quoted += '\\';
      quoted += c;
      break;
    default:
      if (ascii::is_print(byte))
        quoted += c;
      else
        quoted += format("\\%o", unsigned(byte));
      break;
    }
  }
  quoted += '"';
  return quoted;
}

void break_insert_1(bool dprintf, std::string_view command, const mi_arguments &argv) {
  enum {
    HARDWARE_OPT,
    TEMP_OPT,
    CONDITION_OPT,
    IGNORE_COUNT_OPT,
    THREAD_OPT,
    PENDING_OPT,
    DISABLE_OPT,
    TRACEPOINT_OPT
  };
  static constexpr mi_opt opts[] = {
      {"h", HARDWARE_OPT, false}, {"t", TEMP_OPT, false},    {"c", CONDITION_OPT, true}, {"i", IGNORE_COUNT_OPT, true},
      {"p", THREAD_OPT, true},    {"f", PENDING_OPT, false}, {"d", DISABLE_OPT, false},  {"a", TRACEPOINT_OPT, false},
  };
  bool temporary = false, hardware = false, pending = false, enabled = true, tracepoint = false;
  std::optional<std::string> condition;
  int ignore_count = 0, thread = -1;
  int oind = 0;
  const char *oarg = nullptr;
  for (int opt; (opt = mi_getopt(dashed(command), argv, opts, oind, oarg)) >= 0;) {
    switch (opt) {
    case TEMP_OPT: temporary = true; break;
    case HARDWARE_OPT: hardware = true; break;
    case CONDITION_OPT: condition = oarg; break;
    case IGNORE_COUNT_OPT: ignore_count = std::atoi(oarg); break;
    case THREAD_OPT:
      // As the console's "thread" clause does, a breakpoint is bound only to a thread that exists.
      thread = std::atoi(oarg);
      if (!valid_thread_id(thread)) error("Unknown thread %d.", thread);
      break;
    case PENDING_OPT: pending = true; break;
    case DISABLE_OPT: enabled = false; break;
    case TRACEPOINT_OPT: tracepoint = true; break;
    default: break;
    }
  }
  if (oind >= int(argv.size())) error("-%s-insert: Missing <location>", dprintf ? "dprintf" : "break");
  const std::string &location = argv[oind];
  std::string extra;
  bptype type = bp_breakpoint;
  breakpoint_ops kind = bkpt_breakpoint_ops;
  if (dprintf) {
    if (hardware || tracepoint) error("-dprintf-insert: does not support -h or -a");
    if (oind + 1 >= int(argv.size())) error("-dprintf-insert: Missing <format>");
    extra = quote_format(argv[oind + 1]);
    for (int i = oind + 2; i < int(argv.size()); ++i) extra += "," + argv[i];
    type = bp_dprintf;
    kind = dprintf_breakpoint_ops;
  } else {
    if (oind + 1 < int(argv.size())) error("-break-insert: Garbage following <location>");
    if (tracepoint) {
      // A hardware tracepoint is a fast one: the agent jumps to it rather than trapping.
      type = hardware ? bp_fast_tracepoint : bp_tracepoint;
      kind = &make_breakpoint_of_kind<struct tracepoint>;
    } else if (hardware) {
      type = bp_hardware_breakpoint;
    }
  }
  const setup_breakpoint_reporting reports;
  create_breakpoint(get_current_arch(), location.c_str(), condition ? condition->c_str() : nullptr, thread,
                    extra.empty() ? nullptr : extra.c_str(), false, temporary, type, ignore_count,
                    pending ? AUTO_BOOLEAN_TRUE : AUTO_BOOLEAN_FALSE, kind, 0, enabled, false, 0);
}

void mi_cmd_break_insert(std::string_view command, const mi_arguments &argv) { break_insert_1(false, command, argv); }
void mi_cmd_dprintf_insert(std::string_view command, const mi_arguments &argv) { break_insert_1(true, command, argv); }

void mi_cmd_break_watch(std::string_view command, const mi_arguments &argv) {
  enum { READ_OPT, ACCESS_OPT };
  static constexpr mi_opt opts[] = {{"r", READ_OPT, false}, {"a", ACCESS_OPT, false}};
  enum { WRITE, READ, ACCESS } kind = WRITE;
  int oind = 0;
  const char *oarg = nullptr;
  for (int opt; (opt = mi_getopt(dashed(command), argv, opts, oind, oarg)) >= 0;) {
    if (opt == READ_OPT) kind = READ;
    if (opt == ACCESS_OPT) kind = ACCESS;
  }
  if (oind >= int(argv.size())) error("-break-watch: Missing <expression>");
  if (oind + 1 < int(argv.size())) error("-break-watch: Garbage following <expression>");
  // The watchpoint's mention answers for it; it is not described again.
  const char *expression = argv[oind].c_str();
  switch (kind) {
  case WRITE: watch_command_wrapper(expression, 0, 0); break;
  case READ: rwatch_command_wrapper(expression, 0, 0); break;
  case ACCESS: awatch_command_wrapper(expression, 0, 0); break;
  }
}

void mi_cmd_break_commands(std::string_view command, const mi_arguments &argv) {
  if (argv.empty()) error("USAGE: %s <BKPT> [<COMMAND> [<COMMAND>...]]", command);
  const std::string &number_text = argv[0];
  char *end = nullptr;
  errno = 0;
  const long number = std::strtol(number_text.c_str(), &end, 0);
  if (end == number_text.c_str()) error("breakpoint number argument \"%s\" is not a number.", number_text);
  if (*end != '\0') error("junk at the end of breakpoint number argument \"%s\".", number_text);
  breakpoint *b = errno == 0 && number >= INT32_MIN && number <= INT32_MAX ? get_breakpoint(int(number)) : nullptr;
  if (b == nullptr) error("breakpoint %d not found.", int(number));
  size_t next = 1;
  const line_source lines = [&]() -> std::optional<std::string> {
    if (next >= argv.size()) return std::nullopt;
    return argv[next++];
  };
  breakpoint_set_commands(*b, read_command_lines_1(lines, true, nullptr));
}

void mi_cmd_break_passcount(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 2) error("Usage: tracepoint-number passcount");
  const int number = std::atoi(argv[0].c_str());
  const int count = std::atoi(argv[1].c_str());
  tracepoint *t = get_tracepoint(number);
  if (t == nullptr) error("Could not find tracepoint %d", number);
  trace_pass_set_count(*t, count, 0);
}

/// -catch-load and -catch-unload.
void catch_load_or_unload(std::string_view command, const mi_arguments &argv, bool load) {
  enum { OPT_TEMP, OPT_DISABLED };
  static constexpr mi_opt opts[] = {{"t", OPT_TEMP, false}, {"d", OPT_DISABLED, false}};
  bool temporary = false, enabled = true;
  int oind = 0;
  const char *oarg = nullptr;
  for (int opt; (opt = mi_getopt(dashed(command), argv, opts, oind, oarg)) >= 0;) {
    if (opt == OPT_TEMP) temporary = true;
    if (opt == OPT_DISABLED) enabled = false;
  }
  if (oind >= int(argv.size())) error("-catch-load/unload: Missing <library name>");
  if (oind + 1 < int(argv.size())) error("-catch-load/unload: Garbage following the <library name>");
  const setup_breakpoint_reporting reports;
  add_solib_catchpoint(argv[oind].c_str(), load, temporary, enabled);
}

void mi_cmd_catch_load(std::string_view command, const mi_arguments &argv) {
  catch_load_or_unload(command, argv, true);
}
void mi_cmd_catch_unload(std::string_view command, const mi_arguments &argv) {
  catch_load_or_unload(command, argv, false);
}

/// The options that -catch-assert and -catch-exception share, and the catchpoint they make.
struct ada_catch_options {
  std::string condition, exception_name;
  bool temporary = false, enabled = true, unhandled = false;
};

void create_ada_catchpoint_from_options(ada_exception_catchpoint_kind kind, ada_catch_options options) {
  const setup_breakpoint_reporting reports;
  create_ada_exception_catchpoint(get_current_arch(), kind, std::move(options.exception_name),
                                  std::move(options.condition), options.temporary, options.enabled, false);
}

/// -catch-assert [-c CONDITION] [-d] [-t].
void mi_cmd_catch_assert(std::string_view command, const mi_arguments &argv) {
  enum { OPT_CONDITION, OPT_DISABLED, OPT_TEMP };
  static constexpr mi_opt opts[] = {{"c", OPT_CONDITION, true}, {"d", OPT_DISABLED, false}, {"t", OPT_TEMP, false}};
  ada_catch_options options;
  int oind = 0;
  const char *oarg = nullptr;
  for (int opt; (opt = mi_getopt(dashed(command), argv, opts, oind, oarg)) >= 0;) {
    if (opt == OPT_CONDITION) options.condition = oarg;
    if (opt == OPT_DISABLED) options.enabled = false;
    if (opt == OPT_TEMP) options.temporary = true;
  }
  if (oind < int(argv.size())) error("Invalid argument: %s", argv[oind]);
  create_ada_catchpoint_from_options(ada_catch_assert, std::move(options));
}

/// -catch-exception [-c CONDITION] [-d] [-e EXCEPTION-NAME] [-t] [-u].
void mi_cmd_catch_exception(std::string_view command, const mi_arguments &argv) {
  enum { OPT_CONDITION, OPT_DISABLED, OPT_EXCEPTION, OPT_TEMP, OPT_UNHANDLED };
  static constexpr mi_opt opts[] = {{"c", OPT_CONDITION, true},
                                    {"d", OPT_DISABLED, false},
                                    {"e", OPT_EXCEPTION, true},
                                    {"t", OPT_TEMP, false},
                                    {"u", OPT_UNHANDLED, false}};
  ada_catch_options options;
  int oind = 0;
  const char *oarg = nullptr;
  for (int opt; (opt = mi_getopt(dashed(command), argv, opts, oind, oarg)) >= 0;) {
    if (opt == OPT_CONDITION) options.condition = oarg;
    if (opt == OPT_DISABLED) options.enabled = false;
    if (opt == OPT_EXCEPTION) options.exception_name = oarg;
    if (opt == OPT_TEMP) options.temporary = true;
    if (opt == OPT_UNHANDLED) options.unhandled = true;
  }
  if (oind < int(argv.size())) error("Invalid argument: %s", argv[oind]);
  if (!options.exception_name.empty() && options.unhandled) error("\"-e\" and \"-u\" are mutually exclusive");
  create_ada_catchpoint_from_options(options.unhandled ? ada_catch_exception_unhandled : ada_catch_exception,
                                     std::move(options));
}

} // namespace

void _initialize_mi_cmd_break() {
  const auto quiet = &mi_suppress_notification::breakpoint;
  mi_add_command("break-insert", mi_cmd_break_insert, quiet);
  mi_add_command("dprintf-insert", mi_cmd_dprintf_insert, quiet);
  mi_add_command("break-watch", mi_cmd_break_watch, quiet);
  mi_add_command("break-passcount", mi_cmd_break_passcount, quiet);
  mi_add_command("break-commands", mi_cmd_break_commands, quiet);
  mi_add_command("catch-load", mi_cmd_catch_load, quiet);
  mi_add_command("catch-unload", mi_cmd_catch_unload, quiet);
  mi_add_command("catch-assert", mi_cmd_catch_assert, quiet);
  mi_add_command("catch-exception", mi_cmd_catch_exception, quiet);
}

} // namespace vesk
