/*
 * Decides what happens when the program gets a signal: whether it stops, whether a message appears
 * and whether the program sees the signal. One static set of flag tables, indexed by signal
 * number, holds the answers; `handle`, the update functions and the catch counts change it, and
 * `info signals` prints it. A derived table, pass, marks signals that need no attention from the
 * debugger and must be recomputed when one of the other tables changes. The target is told
 * separately, by sending it the pass and program tables. `$_siginfo` is served here too, through
 * reads and writes on the target.
 */
#include "vesk/run/signals.h"

#include "libquarn/response_file.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/value.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {
namespace {

using signal_flags = std::array<unsigned char, VESK_SIGNAL_LAST>;

/// The signals whose arrival is of no interest by default: the program neither stops nor says anything.
constexpr vesk_signal quiet_signals[] = {
    VESK_SIGNAL_ALRM,  VESK_SIGNAL_URG,  VESK_SIGNAL_CHLD,    VESK_SIGNAL_IO,  VESK_SIGNAL_VTALRM, VESK_SIGNAL_PROF,
    VESK_SIGNAL_WINCH, VESK_SIGNAL_POLL, VESK_SIGNAL_WAITING, VESK_SIGNAL_LWP, VESK_SIGNAL_PRIO,   VESK_SIGNAL_CANCEL,
};

// The entries are 0 or 1. stop, print and program are the three columns that `info signals` shows,
// catches marks signals with a catch count above zero, and pass is computed from those four and
// should not be set by hand.
struct signal_tables {
  signal_flags stop, print, program, catches, pass;

  signal_tables() {
    stop.fill(1), print.fill(1), program.fill(1), catches.fill(0);
    for (vesk_signal quiet : quiet_signals) stop[quiet] = print[quiet] = 0;
    // The debugger's own breakpoints and interrupts are not the program's business.
    program[VESK_SIGNAL_TRAP] = program[VESK_SIGNAL_INT] = 0;
    // Has to come last, since it reads the four tables filled above.
    update(-1);
  }

  // A signal can go straight to the program only if nobody wants to stop, print or catch it and
  // the program is meant to see it. SIGALRM starts with stop 0, print 0, program 1 and catches 0,
  // so pass is 1; after "handle SIGALRM print" it is 0. SIGINT has program 0, so its entry is 0
  // whatever the rest say.
  void update_one(int signo) {
    pass[size_t(signo)] =
        !(stop[size_t(signo)] || print[size_t(signo)] || !program[size_t(signo)] || catches[size_t(signo)]);
  }
  /// Recomputes the pass entry of SIGNO, or of every signal for -1.
  void update(int signo) {
    if (signo >= 0) return update_one(signo);
    for (int each = 0; each < VESK_SIGNAL_LAST; ++each) update_one(each);
  }
};

signal_tables &dispositions() {
  static signal_tables made;
  return made;
}

bool in_tables(int signo) { return signo >= 0 && signo < VESK_SIGNAL_LAST; }

// A number outside the tables reads as 0 here, while update_flag treats the same number as an
// internal error: asking is harmless, but storing would write outside the array.
int flag_of(const signal_flags &flags, int signo) { return in_tables(signo) ? flags[size_t(signo)] : 0; }

// Returns the old value, so a caller can put it back later. Any non-zero STATE is stored as 1. The
// pass entry is recomputed at once, but nothing is sent to the target.
int update_flag(signal_flags &flags, int signo, int state) {
  if (!in_tables(signo)) internal_error(__FILE__, __LINE__, "signal %d out of range", signo);
  const int old = flags[size_t(signo)];
  flags[size_t(signo)] = state != 0;
  dispositions().update(signo);
  return old;
}

void send_pass_signals() { target_pass_signals(dispositions().pass); }
void send_program_signals() { target_program_signals(dispositions().program); }

void sig_print_header() { printf_filtered("Signal        Stop\tPrint\tPass to program\tDescription\n"); }

// The name is filled up to 13 characters and one more space follows, so the next column starts at
// 14, under "Stop" in the header: SIGSEGV has 7 characters and gets 6 spaces of padding. The
// comparison before the subtraction keeps a longer name from wrapping the unsigned difference
// round to a huge count.
void sig_print_info(vesk_signal sig) {
  const std::string_view name = vesk_signal_to_name(sig);
  const size_t padding = name.size() < 13 ? 13 - name.size() : 0;
  const signal_tables &t = dispositions();
  printf_filtered("%s%s %s\t%s\t%s\t\t%s\n", name, std::string(padding, ' '), t.stop[sig] ? "Yes" : "No",
                  t.print[sig] ? "Yes" : "No", t.program[sig] ? "Yes" : "No", vesk_signal_to_string(sig));
}

/// Whether WORD is a prefix of KEYWORD at least MIN_LENGTH characters long.
bool keyword_p(std::string_view word, std::string_view keyword, size_t min_length) {
  return word.size() >= min_length && keyword.starts_with(word);
}

/// The choices of `handle` that act on the signals named before them.
enum class signal_action { stop, ignore, print, pass, nostop, noprint, nopass };

// min_length is the shortest abbreviation accepted. "s" is enough for stop, whereas "p" could be
// print or pass, so those need two letters, and "nop" could be noprint or nopass, so those need
// four.
struct action_word {
  std::string_view keyword;
  size_t min_length;
  signal_action action;
};
// Tried in this order, so that a word that begins two keywords takes the first.
constexpr action_word action_words[] = {
    {"stop", 1, signal_action::stop},       {"ignore", 1, signal_action::ignore}, {"print", 2, signal_action::print},
    {"pass", 2, signal_action::pass},       {"nostop", 3, signal_action::nostop}, {"noignore", 3, signal_action::pass},
    {"noprint", 4, signal_action::noprint}, {"nopass", 4, signal_action::nopass},
};

// Keeps the rule that stopping implies printing: stop switches print on as well, and noprint
// switches stop off. nostop leaves print alone, so the signal is still announced. SIGNO must be
// within the tables. The pass table is not recomputed here; handle_command does that once for all
// words.
void apply(signal_action action, int signo) {
  signal_tables &t = dispositions();
  switch (action) {
  case signal_action::stop: t.stop[size_t(signo)] = t.print[size_t(signo)] = 1; break;
  case signal_action::ignore:
  case signal_action::nopass: t.program[size_t(signo)] = 0; break;
  case signal_action::print: t.print[size_t(signo)] = 1; break;
  case signal_action::pass: t.program[size_t(signo)] = 1; break;
  case signal_action::nostop: t.stop[size_t(signo)] = 0; break;
  case signal_action::noprint: t.print[size_t(signo)] = t.stop[size_t(signo)] = 0; break;
  }
}

/// The signals that one word of `handle` names, [first, last], or nothing when the word is an action.
struct signal_range {
  int first, last;
  // True for the word `all` alone. It makes select_signals skip the debugger's own signals without
  // a question.
  bool all;
};

/// The number that TEXT begins with, 0 when it begins with none; one too long for an int stays out of range.
int leading_number(std::string_view text) {
  int number = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (failure == std::errc::result_out_of_range) return std::numeric_limits<int>::max();
  return failure == std::errc() ? number : 0;
}

// Turns one word into a range by trying `all`, then numbers, then a name. The caller must have
// tried the action words before, since anything else that is not a signal name ends in an error
// here.
signal_range range_of_word(const std::string &word) {
  if (keyword_p(word, "all", 1)) return {0, VESK_SIGNAL_LAST - 1, true};
  // The count of leading digits, which is also the index where a '-' would follow. For "3-7" it is
  // 1, so the second number starts at index 2 and the result is 3 to 7.
  const size_t digits =
      size_t(std::find_if(word.begin(), word.end(), [](char c) { return !std::isdigit(uint8_t(c)); }) - word.begin());
  if (digits > 0) {
    int first = vesk_signal_from_command(leading_number(word));
    int last = first;
    // A missing second number, as in "3-", is read as 0, which vesk_signal_from_command rejects
    // with an error.
    if (word.size() > digits && word[digits] == '-')
      last = vesk_signal_from_command(leading_number(std::string_view(word).substr(digits + 1)));
    // The loop in select_signals counts upwards, so "7-3" is turned round to mean the same as
    // "3-7".
    if (first > last) std::swap(first, last);
    return {first, last, false};
  }
  const vesk_signal named = vesk_signal_from_name(word);
  if (named == VESK_SIGNAL_UNKNOWN) error("Unrecognized or ambiguous flag word: \"%s\".", word);
  return {named, named, false};
}

// Adds to the selection and removes nothing from it, so signals gather up from word to word. The
// entries that stand for no real signal are skipped, which lets `all` simply begin at 0.
void select_signals(const signal_range &range, std::array<bool, VESK_SIGNAL_LAST> &selected) {
  for (int signo = range.first; signo <= range.last; ++signo) {
    const auto sig = vesk_signal(signo);
    if (sig == VESK_SIGNAL_0 || sig == VESK_SIGNAL_DEFAULT || sig == VESK_SIGNAL_UNKNOWN) continue;
    if (sig == VESK_SIGNAL_TRAP || sig == VESK_SIGNAL_INT) {
      // "all" leaves the debugger's own signals alone; naming one asks first.
      if (range.all || selected[size_t(signo)]) continue;
      // Refusing leaves out this one signal; the rest of the range is still selected.
      if (query("%s is used by the debugger.\nAre you sure you want to change it? ", vesk_signal_to_name(sig))) {
        selected[size_t(signo)] = true;
      } else {
        printf_unfiltered("Not confirmed, unchanged.\n");
        vesk_flush(*vesk_stdout());
      }
      continue;
    }
    selected[size_t(signo)] = true;
  }
}

// Translates the short form into a `handle` line and lets handle_command do the work, including
// the confirmation and the updates to the target. The letters s, i and r toggle, so the current
// state picks the word: while SIGALRM does not stop, "SIGALRM s" becomes "SIGALRM stop", and the
// same command again gives "SIGALRM nostop". Q has no opposite. With fewer than two words nothing
// happens.
void xdb_handle_command(const char *args, int from_tty) {
  if (args == nullptr) error_no_arg("xdb command");
  const std::vector<std::string> words = buildargv(args);
  if (words.size() < 2) return;
  const vesk_signal sig = vesk_signal_from_name(words[0]);
  const std::string &flag = words[1];
  const char *keyword = nullptr;
  if (flag == "Q")
    keyword = "noprint";
  else if (flag == "s")
    keyword = signal_stop_state(sig) ? "nostop" : "stop";
  else if (flag == "i")
    keyword = signal_pass_state(sig) ? "nopass" : "pass";
  else if (flag == "r")
    keyword = signal_print_state(sig) ? "noprint" : "print";
  if (keyword == nullptr) {
    printf_unfiltered("Invalid signal handling flag.\n");
    return;
  }
  const std::string line = words[0] + " " + keyword;
  handle_command(line.c_str(), from_tty);
}

// Offers signal names and the words of `handle` together, since both may stand at each position of
// the line.
std::vector<std::string> handle_completer(cmd_list_element *command, const char *text, const char *word) {
  static const char *const keywords[] = {"all",    "stop",     "ignore",  "print",  "pass",
                                         "nostop", "noignore", "noprint", "nopass", nullptr};
  std::vector<std::string> found = signal_completer(command, text, word);
  std::vector<std::string> more = complete_on_enum(keywords, word, word);
  found.insert(found.end(), more.begin(), more.end());
  return found;
}

/// The computed location of `$_siginfo`: the target's signal information of the current thread.
class siginfo_location final : public lval_funcs {
public:
  // Reads just the part the value covers: a 4-byte field at offset 12 asks the target for 4 bytes
  // from there. Fewer bytes than asked for count as a failure, so a partly filled value is not
  // passed on.
  void read(value &v) const override {
    validate_thread();
    const LONGEST length = LONGEST(check_typedef(v.type)->length);
    const LONGEST got = target_read(current_target(), TARGET_OBJECT_SIGNAL_INFO, nullptr, value_contents_raw(v).data(),
                                    ULONGEST(v.offset), length);
    if (got != length) error("Unable to read siginfo");
  }
  // The place comes from TARGET and the bytes and length from SOURCE. A short write is reported as
  // an error, though some bytes may have reached the target by then.
  void write(value &target, const value &source) const override {
    validate_thread();
    const LONGEST length = LONGEST(check_typedef(source.type)->length);
    const LONGEST put = target_write(current_target(), TARGET_OBJECT_SIGNAL_INFO, nullptr,
                                     value_contents_for_printing_const(source).data(), ULONGEST(target.offset), length);
    if (put != length) error("Unable to write siginfo");
  }

private:
  // Run on each read and write and not when the value is made, because the thread may have been
  // resumed or have exited in between. The null thread is tested first, as the other two questions
  // need a real one.
  static void validate_thread() {
    if (inferior_ptid() == null_ptid) error("No thread selected.");
    if (is_exited(inferior_ptid())) error("The current thread has terminated");
    if (is_running(inferior_ptid())) error("Selected thread is running.");
  }
};

// Gives a void value when there is no stack, no thread or no architecture that knows the signal
// information type, so naming `$_siginfo` then raises no error.
value_ref_ptr siginfo_make_value(veskarch *arch, struct type *void_type) {
  // Static, because the value keeps a pointer to it after this function returns.
  static const siginfo_location location;
  if (current_target().has_stack() && inferior_ptid() != null_ptid && arch != nullptr &&
      veskarch_get_siginfo_type_p(arch))
    return allocate_computed_value(veskarch_get_siginfo_type(arch), &location, nullptr);
  return allocate_value(void_type);
}

} // namespace

int signal_stop_state(int signo) { return flag_of(dispositions().stop, signo); }
int signal_print_state(int signo) { return flag_of(dispositions().print, signo); }
// Despite the name this reads the program table, the "Pass to program" column, and not the derived
// pass table, which signal_pass_table returns. signal_pass_update writes the same program table.
int signal_pass_state(int signo) { return flag_of(dispositions().program, signo); }
int signal_stop_update(int signo, int state) { return update_flag(dispositions().stop, signo, state); }
int signal_print_update(int signo, int state) { return update_flag(dispositions().print, signo, state); }
int signal_pass_update(int signo, int state) { return update_flag(dispositions().program, signo, state); }

// COUNTS holds the number of catches for each signal number. Signals beyond its end count as not
// caught, so an empty span clears them all: {0, 2} marks signal 1 and no other. Catching has no
// effect on the program table, so the pass table alone is sent again.
void signal_catch_update(std::span<const unsigned> counts) {
  signal_tables &t = dispositions();
  for (size_t signo = 0; signo < t.catches.size(); ++signo) t.catches[signo] = signo < counts.size() && counts[signo];
  t.update(-1);
  send_pass_signals();
}

void update_signals_program_target() { send_program_signals(); }

// A view of the live table, not a copy: later changes show through it.
std::span<const unsigned char> signal_pass_table() { return dispositions().pass; }
std::span<const unsigned char> signal_program_table() { return dispositions().program; }

// Numbers 1 to 15 are taken over unchanged as signal values. Everything else is an error,
// including 0, which leading_number gives for missing digits, and the largest int, which it gives
// for a number too long.
vesk_signal vesk_signal_from_command(int num) {
  if (num >= 1 && num <= 15) return vesk_signal(num);
  error("Only signals 1-15 are valid as numeric signals.\nUse \"info signals\" for a list of symbolic signals.");
}

// Works through the words from left to right, and an action applies to the signals named up to
// that point. In "SIGALRM stop SIGURG noprint" the stop reaches SIGALRM alone, then noprint
// reaches both and takes that stop away again. An action before the first signal changes nothing.
// With signals and no action, the table is just printed, provided the command came from the
// terminal.
void handle_command(const char *args, int from_tty) {
  if (args == nullptr) error_no_arg("signal to handle");
  const std::vector<std::string> words = buildargv(args);
  std::array<bool, VESK_SIGNAL_LAST> selected{};
  const auto any_selected = [&] { return std::find(selected.begin(), selected.end(), true) != selected.end(); };
  // Whatever a later word does, the flags that earlier words changed reach the pass table and the target.
  const auto settle = [&] {
    // With nothing selected no action can have changed a flag, so there is nothing to send.
    if (!any_selected()) return;
    dispositions().update(-1);
    send_pass_signals();
    send_program_signals();
  };
  // range_of_word throws on an unknown word after earlier words may have changed flags through
  // apply, which leaves the pass table out of date. Settling before the rethrow keeps tables and
  // target in step: "SIGALRM stop nonsense" reports the error, and the stop for SIGALRM still
  // holds.
  try {
    for (const std::string &word : words) {
      const auto action = std::find_if(std::begin(action_words), std::end(action_words),
                                       [&](const action_word &a) { return keyword_p(word, a.keyword, a.min_length); });
      if (!keyword_p(word, "all", 1) && action != std::end(action_words)) {
        for (int signo = 0; signo < VESK_SIGNAL_LAST; ++signo)
          if (selected[size_t(signo)]) apply(action->action, signo);
        continue;
      }
      select_signals(range_of_word(word), selected);
    }
  } catch (...) {
    settle();
    throw;
  }
  settle();
  if (!any_selected() || !from_tty) return;
  sig_print_header();
  for (int signo = 0; signo < VESK_SIGNAL_LAST; ++signo)
    if (selected[size_t(signo)]) sig_print_info(vesk_signal(signo));
}

void signals_info(const char *args, int /*from_tty*/) {
  sig_print_header();
  if (args != nullptr) {
    // A name, else an expression that must give a numeric signal.
    std::string_view text = args;
    // For text of nothing but blanks both searches find nothing. Here the minimum then limits the
    // cut to the whole length, and in the next line npos + 1 wraps to 0, so the text ends up empty
    // and no cut exceeds its size.
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    text.remove_suffix(text.size() - std::min(text.find_last_not_of(" \t") + 1, text.size()));
    vesk_signal sig = vesk_signal_from_name(text);
    // A word that names no signal is evaluated as an expression, so "7 + 7" shows signal 14. The
    // result has to lie within 1 to 15, or vesk_signal_from_command raises an error.
    if (sig == VESK_SIGNAL_UNKNOWN) sig = vesk_signal_from_command(int(parse_and_eval_long(args)));
    sig_print_info(sig);
    return;
  }
  printf_filtered("\n");
  for (int signo = 1; signo < VESK_SIGNAL_LAST; ++signo) {
    const auto sig = vesk_signal(signo);
    // Gives the user a chance to break off the long listing between two lines.
    quit_if_interrupted();
    if (sig == VESK_SIGNAL_UNKNOWN || sig == VESK_SIGNAL_DEFAULT) continue;
    sig_print_info(sig);
  }
  printf_filtered("\nUse the \"handle\" command to change these tables.\n");
}

void _initialize_signal_handling() {
  // Builds the tables now, at start-up, and not at the first question about a signal.
  dispositions();
  static constexpr std::string_view info_doc =
      "What debugger does when program gets various signals.\nSpecify a signal as argument to print info on that "
      "signal only.";
  add_info("signals", signals_info, info_doc);
  add_info_alias("handle", "signals", false);
  cmd_list_element *handle = add_com(
      "handle", class_run, handle_command,
      "Specify how to handle signals.\nUsage: handle SIGNAL [ACTIONS]\nArgs are signals and actions to apply to those "
      "signals.\nIf no actions are specified, the current settings for the specified signals\nwill be displayed "
      "instead.\n\nSymbolic signals (e.g. SIGSEGV) are recommended but numeric signals\nfrom 1-15 are allowed for "
      "compatibility with old versions of VESK.\nNumeric ranges may be specified with the form LOW-HIGH (e.g. "
      "1-5).\nThe special arg \"all\" is recognized to mean all signals except those\nused by the debugger, "
      "typically SIGTRAP and SIGINT.\n\nRecognized actions include \"stop\", \"nostop\", \"print\", \"noprint\",\n"
      "\"pass\", \"nopass\", \"ignore\", or \"noignore\".\nStop means reenter debugger if this signal happens "
      "(implies print).\nPrint means print a message if this signal happens.\nPass means let program see this "
      "signal; otherwise program doesn't know.\nIgnore is a synonym for nopass and noignore is a synonym for "
      "pass.\nPass and Stop may be combined.\n\nMultiple signals may be specified.  Signal numbers and signal "
      "names\nmay be interspersed with actions, with the actions being performed for\nall signals cumulatively "
      "specified.");
  set_cmd_completer(handle, handle_completer);
  if (compatibility().xdb_commands) {
    add_com("lz", class_info, signals_info, info_doc);
    add_com("z", class_run, xdb_handle_command,
            "Specify how to handle a signal.\nArgs are signals and actions to apply to those signals.\nSymbolic "
            "signals (e.g. SIGSEGV) are recommended but numeric signals\nfrom 1-15 are allowed for compatibility "
            "with old versions of VESK.\nNumeric ranges may be specified with the form LOW-HIGH (e.g. 1-5).\nThe "
            "special arg \"all\" is recognized to mean all signals except those\nused by the debugger, typically "
            "SIGTRAP and SIGINT.\nRecognized actions include \"s\" (toggles between stop and nostop),\n\"r\" "
            "(toggles between print and noprint), \"i\" (toggles between pass and nopass), \"Q\" (noprint)\nStop "
            "means reenter debugger if this signal happens (implies print).\nPrint means print a message if this "
            "signal happens.\nPass means let program see this signal; otherwise program doesn't know.\nIgnore is a "
            "synonym for nopass and noignore is a synonym for pass.\nPass and Stop may be combined.");
  }
  // The function is called when the variable is used, so `$_siginfo` follows the thread that is
  // current at that moment.
  create_internalvar_type_lazy("_siginfo", [](veskarch *arch, const internalvar_types &types) {
    return siginfo_make_value(arch, types.void_type);
  });
}

} // namespace vesk
