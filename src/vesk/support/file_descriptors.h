// Descriptor bookkeeping. Every descriptor the debugger opens is close-on-exec, and a child about to run a shell or a
// pipe target closes every descriptor that was not open when the debugger started.
#pragma once

#include <cstdio>
#include <memory>

namespace vesk {

/// Opens on /dev/null each of the standard descriptors 0 to 2 that is closed, so that no descriptor the debugger
/// opens later stands in for one: a pipe of its own taken for its input would have it wait on itself. Called before
/// anything is opened.
void open_standard_descriptors();
/// Records every descriptor open now; start-up calls this first.
void notice_open_fds();
/// Keeps `fd` open in children, or no longer.
void mark_fd_no_cloexec(int fd);
void unmark_fd_no_cloexec(int fd);
/// Closes every descriptor but those recorded. Safe in the child of a `vfork` or `fork`: it allocates nothing, takes
/// no lock and reads no directory.
void close_most_fds();

/// `open`, `fopen`, `socketpair`, `socket` and `pipe` with close-on-exec; -1 or null on failure, with errno set.
int vesk_open_cloexec(const char *name, int flags, unsigned mode);
std::FILE *vesk_fopen_cloexec(const char *name, const char *mode);
int vesk_socketpair_cloexec(int domain, int style, int protocol, int fds[2]);
int vesk_socket_cloexec(int domain, int style, int protocol);
int vesk_pipe_cloexec(int fds[2]);

/// Closes a stream when its owner goes. Where the close of a written stream can fail, the owner releases the stream
/// and closes it itself, checking.
struct file_closer {
  void operator()(std::FILE *file) const { std::fclose(file); }
};
using unique_file = std::unique_ptr<std::FILE, file_closer>;

} // namespace vesk
