/*
 * Translates between the debugger's signal numbers, the host's numbers and their texts. Texts come
 * from one table indexed directly by signal number, so a number's range has to be checked before
 * it is used as an index. Conversion to and from host numbers tries a shared list of named pairs
 * first, then arithmetic on the real-time ranges, whose offsets must agree in both directions.
 */
#include "vesk/support/signals.h"

#include "vesk/support/errors.h"

#include <array>
#include <csignal>
#include <optional>

namespace vesk {
namespace {

struct signal_row {
  const char *symbol, *name, *description;
};

// An enumerator's value is its row's index, because the enum expands the same table in the same
// order. The extra one makes room for VESK_SIGNAL_LAST itself: 151 gives 152 rows.
constexpr std::array<signal_row, VESK_SIGNAL_LAST + 1> signal_rows = {{
#define SIGNAL(symbol, name, description) {#symbol, name, description},
#include "vesk/support/signal_table.def"
#undef SIGNAL
}};

bool in_range(vesk_signal sig) { return int(sig) >= VESK_SIGNAL_FIRST && int(sig) <= VESK_SIGNAL_LAST; }

/// The host signals that have a row of the same name, both ways. The host's input/output signal is also its pollable
/// event signal, and takes the input/output row.
struct host_pair {
  int host;
  vesk_signal sig;
};
constexpr host_pair named_host_signals[] = {
    {SIGHUP, VESK_SIGNAL_HUP},       {SIGINT, VESK_SIGNAL_INT},   {SIGQUIT, VESK_SIGNAL_QUIT},
    {SIGILL, VESK_SIGNAL_ILL},       {SIGTRAP, VESK_SIGNAL_TRAP}, {SIGABRT, VESK_SIGNAL_ABRT},
    {SIGFPE, VESK_SIGNAL_FPE},       {SIGKILL, VESK_SIGNAL_KILL}, {SIGBUS, VESK_SIGNAL_BUS},
    {SIGSEGV, VESK_SIGNAL_SEGV},     {SIGSYS, VESK_SIGNAL_SYS},   {SIGPIPE, VESK_SIGNAL_PIPE},
    {SIGALRM, VESK_SIGNAL_ALRM},     {SIGTERM, VESK_SIGNAL_TERM}, {SIGURG, VESK_SIGNAL_URG},
    {SIGSTOP, VESK_SIGNAL_STOP},     {SIGTSTP, VESK_SIGNAL_TSTP}, {SIGCONT, VESK_SIGNAL_CONT},
    {SIGCHLD, VESK_SIGNAL_CHLD},     {SIGTTIN, VESK_SIGNAL_TTIN}, {SIGTTOU, VESK_SIGNAL_TTOU},
    {SIGIO, VESK_SIGNAL_IO},         {SIGXCPU, VESK_SIGNAL_XCPU}, {SIGXFSZ, VESK_SIGNAL_XFSZ},
    {SIGVTALRM, VESK_SIGNAL_VTALRM}, {SIGPROF, VESK_SIGNAL_PROF}, {SIGWINCH, VESK_SIGNAL_WINCH},
    {SIGUSR1, VESK_SIGNAL_USR1},     {SIGUSR2, VESK_SIGNAL_USR2}, {SIGPWR, VESK_SIGNAL_PWR},
};

/// The host's real-time signals, as the C library numbers them for everyone: 32 up to 64.
constexpr int host_realtime_first = 32, host_realtime_last = 64;

std::optional<int> do_vesk_signal_to_host(vesk_signal sig) {
  if (sig == VESK_SIGNAL_0) return 0;
  // POLL has no pair in the list, so it is mapped here, one way only: SIGIO converts back to
  // VESK_SIGNAL_IO.
  if (sig == VESK_SIGNAL_POLL) return SIGIO;
  for (const host_pair &pair : named_host_signals)
    if (pair.sig == sig) return pair.host;
  // The numbering splits the real-time signals into three pieces, with 32 apart at 77, so each
  // piece has its own offset: 46 gives 46 - 45 + 33 = 34.
  std::optional<int> realtime;
  if (sig == VESK_SIGNAL_REALTIME_32)
    realtime = 32;
  else if (sig >= VESK_SIGNAL_REALTIME_33 && sig <= VESK_SIGNAL_REALTIME_63)
    realtime = int(sig) - VESK_SIGNAL_REALTIME_33 + 33;
  else if (sig >= VESK_SIGNAL_REALTIME_64 && sig <= VESK_SIGNAL_REALTIME_127)
    realtime = int(sig) - VESK_SIGNAL_REALTIME_64 + 64;
  // The debugger's numbers run on to real-time 127, the host's stop at 64: 78 gives 64 and passes,
  // 79 gives 65 and yields nothing.
  if (realtime && *realtime >= host_realtime_first && *realtime <= host_realtime_last) return realtime;
  return std::nullopt;
}

} // namespace

std::string_view vesk_signal_to_symbol_string(vesk_signal sig) {
  vesk_assert((int)sig >= VESK_SIGNAL_FIRST && (int)sig <= VESK_SIGNAL_LAST);
  return signal_rows[sig].symbol;
}

std::string_view vesk_signal_to_string(vesk_signal sig) {
  return in_range(sig) ? signal_rows[sig].description : "Unknown signal";
}

std::string_view vesk_signal_to_name(vesk_signal sig) {
  if (!in_range(sig) || signal_rows[sig].name == nullptr) return "?";
  return signal_rows[sig].name;
}

vesk_signal vesk_signal_from_name(std::string_view name) {
  // Rows without a name are skipped before the comparison, which must not be given a null pointer.
  for (int sig = VESK_SIGNAL_HUP; sig < VESK_SIGNAL_LAST; ++sig)
    if (signal_rows[sig].name != nullptr && name == signal_rows[sig].name) return vesk_signal(sig);
  return VESK_SIGNAL_UNKNOWN;
}

vesk_signal vesk_signal_from_host(int hostsig) {
  if (hostsig == 0) return VESK_SIGNAL_0;
  for (const host_pair &pair : named_host_signals)
    if (pair.host == hostsig) return pair.sig;
  if (hostsig == 32) return VESK_SIGNAL_REALTIME_32;
  // Reverses the offset used towards the host: 34 gives 45 + 34 - 33 = 46.
  if (hostsig >= 33 && hostsig <= 63) return vesk_signal(VESK_SIGNAL_REALTIME_33 + hostsig - 33);
  if (hostsig == 64) return VESK_SIGNAL_REALTIME_64;
  return VESK_SIGNAL_UNKNOWN;
}

bool vesk_signal_to_host_p(vesk_signal sig) { return do_vesk_signal_to_host(sig).has_value(); }

// A result of 0 is ambiguous, since VESK_SIGNAL_0 also converts to 0, without the warning;
// vesk_signal_to_host_p tells the two apart.
int vesk_signal_to_host(vesk_signal sig) {
  if (auto host = do_vesk_signal_to_host(sig)) return *host;
  warning("Signal %s does not exist on this system.", vesk_signal_to_name(sig));
  return 0;
}

} // namespace vesk
