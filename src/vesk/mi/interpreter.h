// The machine interface as an interpreter: "mi1", "mi2", "mi3" and "mi" (version 2) own the standard input and
// output, read one command per line, and put out everything the debugger says unasked: the running and stopped
// records, the download progress, and the notifications that the core's observers produce.
#pragma once

#include "vesk/mi/command_table.h"

#include <chrono>
#include <memory>
#include <string_view>

namespace vesk {

class interp;
class mi_ui_out;

/// Writes `text` as one notification ("=" and the text) on the top-level interpreter's channel; nothing when the
/// top-level interpreter is not the machine interface.
void mi_notify(std::string_view text);

/// -interpreter-exec INTERPRETER COMMAND...: runs each command in that interpreter; the first failure is its error.
void mi_cmd_interpreter_exec(std::string_view command, const mi_arguments &argv);

/// Whether a download's progress is reported again, that long after its last report: every half second.
bool mi_progress_due(std::chrono::microseconds since_last);

/// The protocol version an interpreter of that name speaks: "mi1" 1, "mi" and "mi2" 2, "mi3" 3.
int mi_version_of_name(std::string_view name);

/// The top-level interpreter's output when it is the machine interface's; null otherwise.
mi_ui_out *top_level_mi_out();

/// A new machine-interface interpreter of that name ("mi1", "mi2", "mi3" or "mi").
std::unique_ptr<interp> mi_interpreter_new(std::string_view name);

/// Registers the interpreters and -interpreter-exec.
void _initialize_mi_interp();

} // namespace vesk
