// Waiting for a child with a time limit, and reading until a count of bytes or the end.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace vesk {

/// Waits for the child `pid` at most `timeout` seconds (only polls with 0), storing its status; the pid when the
/// wait reported that child, -1 on a time-out or an error. The previous handler of SIGALRM is kept.
pid_t wait_to_die_with_timeout(pid_t pid, int *status, int timeout);

/// Reads until `length` bytes have arrived or the end of the file: the count, or a failing read's negative result.
ssize_t myread(int descriptor, char *buffer, size_t length);

} // namespace vesk
