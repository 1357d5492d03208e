// File input/output for the program under a remote stub: the stub's "F" requests are served with the debugger
// host's files and console, and answered with "F" replies.
#pragma once

#include <string>

namespace vesk {

class command_table;

/// Serves one request: BUF is the whole packet beginning with "F" and may be changed. CTRLC_PENDING_P is true when
/// the user interrupted before the request came and the stub has not answered that yet. Sends exactly one reply.
void remote_fileio_request(std::string &buf, bool ctrlc_pending_p);
/// Closes every host descriptor that the program opened and forgets the table; it is made again on next use.
void remote_fileio_reset();
/// Whether the host's system(3) may run commands for the program; off unless the user allows it.
int &remote_fileio_system_call_allowed();

/// Adds "set/show remote system-call-allowed" to the two lists.
void initialize_remote_fileio(command_table &remote_set_cmdlist, command_table &remote_show_cmdlist);
void _initialize_remote_fileio();

} // namespace vesk
