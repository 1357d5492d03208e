// The process id that `attach` and the command line name.
#pragma once

namespace vesk {

/// The number in `text`, in any base the C library reads; an error for no text, for text that is not all a number,
/// and for 0 written without digits.
int parse_pid_to_attach(const char *text);

} // namespace vesk
