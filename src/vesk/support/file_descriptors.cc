#include "vesk/support/file_descriptors.h"

#include "vesk/support/errors.h"
#include "vesk/support/open_inputs.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vesk {
namespace {

struct descriptor_state {
  /// Kept sorted, so that a child can close the gaps between them without sorting or allocating.
  std::vector<int> open_fds;
  /// 0 until the first check, then 1 when the platform honours the close-on-exec open flag, -1 when it does not.
  int trust_o_cloexec = 0;
  /// The C library once rejected fopen's "e" mode letter.
  bool fopen_e_rejected = false;
};

descriptor_state &state() {
  static descriptor_state s;
  return s;
}

void mark_cloexec(int fd) {
  const int old = ::fcntl(fd, F_GETFD, 0);
  if (old < 0) return;
  ::fcntl(fd, F_SETFD, old | FD_CLOEXEC);
  if (state().trust_o_cloexec == 0) state().trust_o_cloexec = (old & FD_CLOEXEC) != 0 ? 1 : -1;
}

void maybe_mark_cloexec(int fd) {
  if (fd >= 0 && state().trust_o_cloexec <= 0) mark_cloexec(fd);
}

/// The number above every descriptor the process may have.
int descriptor_limit() {
  struct rlimit limit;
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= INT_MAX)
    return int(limit.rlim_max);
  const long open_max = ::sysconf(_SC_OPEN_MAX);
  return open_max > 0 && open_max <= INT_MAX ? int(open_max) : 1024;
}

/// Closes [first, last], one by one when the kernel has no call for a range.
void close_range_of(unsigned first, unsigned last, int limit) {
  if (first > last) return;
  if (::close_range(first, last, 0) == 0) return;
  for (long fd = first; fd <= long(last) && fd < limit; ++fd) ::close(int(fd));
}

} // namespace

void open_standard_descriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lower ones are open by now, so this is the descriptor that the open gives.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened < 0 || opened == fd) continue;
    ::dup2(opened, fd);
    ::close(opened);
  }
}

void notice_open_fds() {
  std::vector<int> &fds = state().open_fds;
  if (DIR *directory = ::opendir("/proc/self/fd")) {
    const int own = ::dirfd(directory);
    while (const struct dirent *entry = ::readdir(directory)) {
      char *end = nullptr;
      errno = 0;
      const long fd = std::strtol(entry->d_name, &end, 10);
      if (end == entry->d_name || *end != '\0' || errno != 0 || fd < 0 || fd > INT_MAX || fd == own) continue;
      fds.push_back(int(fd));
    }
    ::closedir(directory);
  } else {
    struct stat status;
    for (int fd = 0, limit = descriptor_limit(); fd < limit; ++fd)
      if (::fstat(fd, &status) == 0) fds.push_back(fd);
  }
  std::sort(fds.begin(), fds.end());
  fds.erase(std::unique(fds.begin(), fds.end()), fds.end());
}

void mark_fd_no_cloexec(int fd) {
  std::vector<int> &fds = state().open_fds;
  fds.insert(std::lower_bound(fds.begin(), fds.end(), fd), fd);
}

void unmark_fd_no_cloexec(int fd) {
  std::vector<int> &fds = state().open_fds;
  auto it = std::lower_bound(fds.begin(), fds.end(), fd);
  if (it == fds.end() || *it != fd)
    internal_error(__FILE__, __LINE__, "%s: %s", "unmark_fd_no_cloexec", "fd not found in open_fds");
  fds.erase(it);
}

void close_most_fds() {
  const std::vector<int> &fds = state().open_fds;
  const int limit = descriptor_limit();
  unsigned next = 0;
  for (const int kept : fds) {
    if (unsigned(kept) > next) close_range_of(next, unsigned(kept) - 1, limit);
    next = unsigned(kept) + 1;
  }
  close_range_of(next, ~0U, limit);
}

int vesk_open_cloexec(const char *name, int flags, unsigned mode) {
  if ((flags & (O_WRONLY | O_RDWR | O_TRUNC | O_APPEND)) != 0) refuse_to_overwrite_input(name);
  const int fd = ::open(name, flags | O_CLOEXEC, mode);
  maybe_mark_cloexec(fd);
  return fd;
}

std::FILE *vesk_fopen_cloexec(const char *name, const char *mode) {
  if (std::string_view(mode).find_first_of("wa+") != std::string_view::npos) refuse_to_overwrite_input(name);
  std::FILE *stream = nullptr;
  if (!state().fopen_e_rejected) {
    stream = std::fopen(name, (std::string(mode) + "e").c_str());
    if (stream == nullptr && errno == EINVAL) state().fopen_e_rejected = true;
  }
  if (state().fopen_e_rejected) stream = std::fopen(name, mode);
  if (stream != nullptr) maybe_mark_cloexec(::fileno(stream));
  return stream;
}

int vesk_socketpair_cloexec(int domain, int style, int protocol, int fds[2]) {
  const int result = ::socketpair(domain, style | SOCK_CLOEXEC, protocol, fds);
  if (result != -1) {
    maybe_mark_cloexec(fds[0]);
    maybe_mark_cloexec(fds[1]);
  }
  return result;
}

int vesk_socket_cloexec(int domain, int style, int protocol) {
  const int fd = ::socket(domain, style | SOCK_CLOEXEC, protocol);
  maybe_mark_cloexec(fd);
  return fd;
}

int vesk_pipe_cloexec(int fds[2]) {
  const int result = ::pipe2(fds, O_CLOEXEC);
  if (result != -1) {
    maybe_mark_cloexec(fds[0]);
    maybe_mark_cloexec(fds[1]);
  }
  return result;
}

} // namespace vesk
