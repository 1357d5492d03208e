// Signal catchpoints: "catch signal" stops the program when it receives one of the chosen signals. Inserted
// catchpoints are counted per signal, and the signal tables learn from the counts which signals must stop.

#include "vesk/breakpoints/catchpoints.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/completion.h"
#include "vesk/run/infrun.h"
#include "vesk/run/signals.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/target/target.h"
#include "vesk/values/value_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vesk {
namespace {

// Stops the program on chosen signals by keeping one count per signal, shared by all signal
// catchpoints. Inserting a catchpoint raises the counts of its signals and removing it lowers
// them, and each time the whole table is handed to the signal code. A catchpoint has a list of
// signals, or no list and a flag that tells "all" from the standard set, and the counting, hit
// test and printing each branch on these two fields. Insertion and removal must see the same
// fields, or the counts would no longer balance. The table starts at zero and lives as long as the
// program.
std::array<unsigned, VESK_SIGNAL_LAST> &counts() {
  static std::array<unsigned, VESK_SIGNAL_LAST> table{};
  return table;
}

/// The signals the debugger itself uses, which only "catch signal all" catches.
bool internal_signal(int signal) { return signal == VESK_SIGNAL_TRAP || signal == VESK_SIGNAL_INT; }

/// Every signal the catchpoint counts.
std::vector<int> counted_signals(const signal_catchpoint &c) {
  // Insertion and removal both walk this result, which keeps them symmetrical. A signal listed
  // twice appears twice, so it adds two to its count and later takes two away.
  std::vector<int> signals;
  if (c.signals_to_be_caught) {
    for (vesk_signal s : *c.signals_to_be_caught) signals.push_back(s);
  } else {
    // The bound matches the size of the count table, so each value is a valid index.
    for (int s = 0; s < VESK_SIGNAL_LAST; ++s)
      if (c.catch_all || !internal_signal(s)) signals.push_back(s);
  }
  return signals;
}

/// A signal as the user writes it: a number in C notation or a name.
vesk_signal signal_from_word(const std::string &word) {
  // strtol sets errno on overflow but does not clear it on success, so an old value would be taken
  // for a failure.
  errno = 0;
  char *end = nullptr;
  // Base 0 reads the prefix: "0x10" is 16 and "010" is 8.
  const long number = std::strtol(word.c_str(), &end, 0);
  // The whole word must be used up to count as a number; "15x" goes on to the name lookup.
  if (*end == '\0') {
    // A number that does not fit is refused like any other number outside the numeric signals.
    const bool fits = errno == 0 && number >= INT_MIN && number <= INT_MAX;
    // Without the range check, narrowing could turn 4294967297 into 1 and select a signal the user
    // did not ask for.
    return vesk_signal_from_command(fits ? int(number) : 0);
  }
  const vesk_signal signal = vesk_signal_from_name(word);
  if (signal == VESK_SIGNAL_UNKNOWN) error("Unknown signal name '%s'.", word);
  return signal;
}

/// The signals of ARG; none with CATCH_ALL set for "all", which must stand alone.
std::optional<std::vector<vesk_signal>> catch_signal_split_args(const char *arg, bool &catch_all) {
  std::vector<vesk_signal> result;
  bool first = true;
  while (true) {
    arg = skip_spaces_const(arg);
    if (*arg == '\0') break;
    const char *end = arg;
    while (*end != '\0' && !std::isspace(static_cast<unsigned char>(*end))) ++end;
    const std::string word(arg, end);
    arg = end;
    if (word == "all") {
      // Both orders are refused: in "all SIGINT" text follows, and in "SIGINT all" an earlier word
      // has cleared the flag.
      if (*skip_spaces_const(arg) != '\0' || !first) error("'all' cannot be caught with other signals");
      catch_all = true;
      // No list at all, rather than an empty one, since an empty list would match no signal.
      return std::nullopt;
    }
    first = false;
    result.push_back(signal_from_word(word));
  }
  return result;
}

void catch_signal_command(const char *arg, int, int context) {
  bool catch_all = false;
  std::optional<std::vector<vesk_signal>> filter;
  // A missing or blank argument leaves the filter unset and the flag false, which together mean
  // the standard signals.
  if (arg != nullptr && *skip_spaces_const(arg) != '\0') filter = catch_signal_split_args(arg, catch_all);
  auto c = std::make_unique<signal_catchpoint>();
  init_catchpoint(*c, get_current_arch(), context == CATCH_TEMPORARY, nullptr);
  c->signals_to_be_caught = std::move(filter);
  c->catch_all = catch_all;
  // Ownership passes to the breakpoint code here, so the object must be filled in before this
  // call.
  install_breakpoint(false, std::move(c), true);
}

} // namespace

// The signal tables answer "?" for a signal they have no name for; its number is shown instead.
std::string signal_to_name_or_int(vesk_signal signal) {
  const std::string_view name = vesk_signal_to_name(signal);
  return name == "?" ? std::to_string(int(signal)) : std::string(name);
}

// A view of the live table, not a copy, so later insertions and removals show through it.
std::span<const unsigned> signal_catch_counts() { return counts(); }

int signal_catchpoint::insert_location(bp_location &) {
  for (int s : counted_signals(*this)) ++counts()[size_t(s)];
  // Sent once, after the loop, so that the signal code sees the finished counts.
  signal_catch_update(counts());
  return 0;
}

int signal_catchpoint::remove_location(bp_location &) {
  const bool listed = signals_to_be_caught.has_value();
  for (int s : counted_signals(*this)) {
    // Checked before the decrement because the counts are unsigned: taking one from zero would
    // wrap to a huge value and leave the signal looking caught.
    if (counts()[size_t(s)] == 0)
      internal_error(__FILE__, __LINE__, "%s", listed ? "signal_catch_counts[iter] > 0" : "signal_catch_counts[i] > 0");
    --counts()[size_t(s)];
  }
  signal_catch_update(counts());
  return 0;
}

// A listed signal is a hit even if the debugger uses it itself, so naming SIGINT catches it
// without "all". Only a catchpoint without a list leaves out the internal signals.
bool signal_catchpoint::breakpoint_hit(const bp_location &, address_space *, CORE_ADDR, const target_waitstatus &ws) {
  if (ws.kind != TARGET_WAITKIND_STOPPED) return false;
  if (signals_to_be_caught)
    return std::find(signals_to_be_caught->begin(), signals_to_be_caught->end(), ws.sig) != signals_to_be_caught->end();
  return catch_all || !internal_signal(ws.sig);
}

// The signal comes from the last target status, since the catchpoint may cover many and does not
// record which one arrived.
print_stop_action signal_catchpoint::print_it(bpstat_entry &) {
  ptid_t ptid;
  target_waitstatus last;
  get_last_target_status(ptid, last);
  annotate_catchpoint(number);
  printf_filtered("\nCatchpoint %d (signal %s), ", number, signal_to_name_or_int(last.sig));
  return PRINT_SRC_AND_LOC;
}

bool signal_catchpoint::print_one(bp_location **) {
  ui_out &out = *current_uiout();
  if (user_print_options().addressprint) out.field_skip("addr");
  annotate_field(5);
  // The quotes are plain text around the field, so the field's value is the bare list of names.
  out.text(signals_to_be_caught && signals_to_be_caught->size() > 1 ? "signals \"" : "signal \"");
  if (signals_to_be_caught) {
    std::string text;
    for (vesk_signal s : *signals_to_be_caught) {
      // The separator goes before each name but the first, giving "SIGUSR1 SIGUSR2" with no stray
      // blank.
      if (!text.empty()) text += ' ';
      text += signal_to_name_or_int(s);
    }
    out.field_string("what", text);
  } else {
    out.field_string("what", catch_all ? "<any signal>" : "<standard signals>");
  }
  out.text("\" ");
  if (out.is_mi_like_p()) out.field_string("catch-type", "signal");
  return true;
}

void signal_catchpoint::print_mention() {
  if (signals_to_be_caught) {
    printf_filtered("Catchpoint %d (%s", number, signals_to_be_caught->size() > 1 ? "signals" : "signal");
    for (vesk_signal s : *signals_to_be_caught) printf_filtered(" %s", signal_to_name_or_int(s));
    printf_filtered(")");
  } else if (catch_all) {
    printf_filtered("Catchpoint %d (any signal)", number);
  } else {
    printf_filtered("Catchpoint %d (standard signals)", number);
  }
}

// Mirrors the three forms the command accepts: a list of signals, "all", or nothing after "catch
// signal" for the standard set.
void signal_catchpoint::print_recreate(ui_file &stream) {
  fprintf_unfiltered(stream, "catch signal");
  if (signals_to_be_caught) {
    for (vesk_signal s : *signals_to_be_caught) fprintf_unfiltered(stream, " %s", signal_to_name_or_int(s));
  } else if (catch_all) {
    fprintf_unfiltered(stream, " all");
  }
  fprintf_unfiltered(stream, "\n");
}

// One handler serves the permanent and the temporary form; the context value it receives tells
// them apart.
void _initialize_signal_catchpoints() {
  add_catch_command("signal",
                    "Catch signals by their names and/or numbers.\nUsage: catch signal [[NAME|NUMBER] "
                    "[NAME|NUMBER]...|all]\nArguments say which signals to catch.  If no arguments\nare given, every "
                    "\"normal\" signal will be caught.\nThe argument \"all\" means to also catch signals used by "
                    "VESK.\nArguments, if given, should be one or more signal names\n(if your system supports that), "
                    "or signal numbers.",
                    catch_signal_command, signal_completer, CATCH_PERMANENT, CATCH_TEMPORARY);
}

} // namespace vesk
