// Execution recording: what the recording layers of the target stack share. The "record" commands find the active
// recording layer and reach it through the stack's record operations; the layers use the common disconnect, detach,
// mourn and kill operations here, which take the layer off before passing the operation on.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

#include <cstdint>

namespace vesk {

class command_table;
class target_ops;
class veskarch;

/// The modifier flags of "record function-call-history".
enum record_print_flag : int {
  RECORD_PRINT_SRC_LINE = 1,
  RECORD_PRINT_INSN_RANGE = 2,
};

/// The settings of recording.
struct record_settings {
  /// "set debug record": 0 is off, 2 traces each replayed entry.
  unsigned debug = 0;
  /// The history sizes as set (UINT_MAX for "unlimited") and the int copies the commands use (-1 for "unlimited").
  unsigned insn_history_size_setshow = 10, call_history_size_setshow = 10;
  int insn_history_size = 10, call_history_size = 10;
};
record_settings &record_state();

/// The tables of the "record", "set record", "show record" and "info record" prefixes, where the recording layers
/// add their own subcommands.
command_table &record_cmdlist();
command_table &set_record_cmdlist();
command_table &show_record_cmdlist();
command_table &info_record_cmdlist();

/// Writes a line of the recording's debug trace.
template <class... Args> void record_debug_printf(format_string<Args...> format, const Args &...arguments) {
  fprintf_unfiltered(*vesk_stdlog(), format, arguments...);
}

/// The first layer of the record stratum below the top of the stack, or null.
target_ops *find_record_target();
/// The same, or the error that asks for one.
target_ops &require_record_target();

// The operations that every recording layer shares. Each checks that T is of the record stratum.

/// Stops recording, takes the layer off and disconnects (detaches) the layers beneath.
void record_disconnect(target_ops &t, const char *args, int from_tty);
void record_detach(target_ops &t, const char *args, int from_tty);
/// Takes the layer off and mourns (kills) in the layers beneath.
void record_mourn_inferior(target_ops &t);
void record_kill(target_ops &t);
/// Takes the layer off the stack.
void record_unpush(target_ops &t);
/// The layer's own stop-recording operation.
void record_stop(target_ops &t);

/// Reads memory for an architecture's recording hook: 0, or the transfer's error (traced when debugging).
int record_read_memory(veskarch *arch, CORE_ADDR address, uint8_t *buffer, long length);

/// Registers "record", its subcommands and the recording settings.
void _initialize_record();

} // namespace vesk
