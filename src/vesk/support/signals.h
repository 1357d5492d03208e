// The debugger's own signal numbering, independent of the host and of the target. Stop reasons travel in it between
// the target layer, run control and the user interface, and the remote protocol carries these numbers.
#pragma once

#include <string_view>

namespace vesk {

enum vesk_signal : int {
#define SIGNAL(symbol, name, description) symbol,
#include "vesk/support/signal_table.def"
#undef SIGNAL
};

constexpr vesk_signal VESK_SIGNAL_FIRST = VESK_SIGNAL_0;
static_assert(VESK_SIGNAL_REALTIME_33 == 45 && VESK_SIGNAL_CANCEL == 76 && VESK_SIGNAL_REALTIME_32 == 77 &&
              VESK_SIGNAL_REALTIME_64 == 78 && VESK_SIGNAL_INFO == 142 && VESK_SIGNAL_UNKNOWN == 143 &&
              VESK_SIGNAL_LAST == 151);

/// The enumerator's own name; an internal error for a value outside the numbering.
std::string_view vesk_signal_to_symbol_string(vesk_signal sig);
/// The description, as printed when the program stops; "Unknown signal" outside the numbering.
std::string_view vesk_signal_to_string(vesk_signal sig);
/// The name the user types, such as "SIGINT"; "?" outside the numbering or for a row without a name.
std::string_view vesk_signal_to_name(vesk_signal sig);
/// The signal of that exact name (case matters, "0" is never matched), or `VESK_SIGNAL_UNKNOWN`.
vesk_signal vesk_signal_from_name(std::string_view name);

/// The debugger's number for a host signal; `VESK_SIGNAL_UNKNOWN` for one it has no row for.
vesk_signal vesk_signal_from_host(int hostsig);
bool vesk_signal_to_host_p(vesk_signal sig);
/// The host's number; 0 after the warning "Signal %s does not exist on this system." when it has none.
int vesk_signal_to_host(vesk_signal sig);

} // namespace vesk
