/*
 * Supplies what a native process target can do without controlling a process: host file access,
 * memory breakpoints, terminal switching, the agent switch and the decoding of wait statuses. The
 * class methods mostly forward to free functions. File requests arrive with the flags of the
 * file-input/output convention, are translated to the host's, run as plain system calls, and hand
 * failures back through the error table in the convention's numbers.
 */
#include "vesk/target/child/child_target.h"

#include "vesk/arch/regcache.h"
#include "vesk/breakpoints/agent_expr.h"
#include "vesk/run/inferior_terminal.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/agent_symbols.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace vesk {
namespace {

/// The file-input/output convention's open flags and the host's.
constexpr std::array<std::pair<int, int>, 6> open_flags{{
    {0x1, O_WRONLY},
    {0x2, O_RDWR},
    {0x8, O_APPEND},
    {0x200, O_CREAT},
    {0x400, O_TRUNC},
    {0x800, O_EXCL},
}};
// Has to name the same bits as the table above. A bit found only in the table would be refused,
// and one found only here would be accepted and then silently dropped.
constexpr int fileio_flags_supported = 0x1 | 0x2 | 0x8 | 0x200 | 0x400 | 0x800;

// The host's number comes first, the convention's second. The two can differ: on Linux
// ENAMETOOLONG is 36 and goes out as 91.
constexpr std::array<std::pair<int, int>, 21> fileio_errors{{
    {EPERM, 1},   {ENOENT, 2},  {EINTR, 4},   {EIO, 5},      {EBADF, 9},   {EACCES, 13}, {EFAULT, 14},
    {EBUSY, 16},  {EEXIST, 17}, {ENODEV, 19}, {ENOTDIR, 20}, {EISDIR, 21}, {EINVAL, 22}, {ENFILE, 23},
    {EMFILE, 24}, {EFBIG, 27},  {ENOSPC, 28}, {ESPIPE, 29},  {EROFS, 30},  {ENOSYS, 88}, {ENAMETOOLONG, 91},
}};
constexpr int fileio_unknown = 9999;

/// The answer of a host call: the error number of the convention when it failed.
template <class Result> Result checked(Result result, int &target_errno) {
  // errno is read before any other call can overwrite it. On success the caller's error number is
  // left untouched.
  if (result == -1) target_errno = inf_child_errno_to_fileio_error(errno);
  return result;
}

} // namespace

int inf_child_errno_to_fileio_error(int host_errno) {
  for (const auto &[host, fileio] : fileio_errors)
    if (host == host_errno) return fileio;
  return fileio_unknown;
}

std::optional<int> inf_child_fileio_open_flags_to_host(int fileio_flags) {
  // One unknown bit refuses the whole request: 0x601 becomes O_WRONLY | O_CREAT | O_TRUNC, while
  // 0x611 gives nothing because 0x10 is outside the mask. Zero stays O_RDONLY.
  if (fileio_flags & ~fileio_flags_supported) return std::nullopt;
  int host = O_RDONLY;
  for (const auto &[fileio, flag] : open_flags)
    if (fileio_flags & fileio) host |= flag;
  return host;
}

int inf_child_fileio_open(const char *filename, int flags, int mode, int &target_errno) {
  const std::optional<int> host = inf_child_fileio_open_flags_to_host(flags);
  if (!host) {
    // No system call has run here, so errno means nothing; 22 is the number the table gives for
    // EINVAL.
    target_errno = 22;
    return -1;
  }
  // O_CLOEXEC keeps the descriptor from leaking into programs that the debugger executes later.
  return checked(::open(filename, *host | O_CLOEXEC, mode_t(mode)), target_errno);
}

int inf_child_fileio_pwrite(int fd, const uint8_t *buffer, int length, ULONGEST offset, int &target_errno) {
  ssize_t result = ::pwrite(fd, buffer, size_t(length), off_t(offset));
  // A descriptor without positioned writes may still take a seek and a plain write.
  if (result == -1) {
    // Unlike pwrite, this moves the descriptor's file position. When the fallback fails too, the
    // error reported is that of the seek or the plain write, not of the first attempt.
    result = ::lseek(fd, off_t(offset), SEEK_SET);
    if (result != -1) result = ::write(fd, buffer, size_t(length));
  }
  return int(checked(result, target_errno));
}

int inf_child_fileio_pread(int fd, uint8_t *buffer, int length, ULONGEST offset, int &target_errno) {
  ssize_t result = ::pread(fd, buffer, size_t(length), off_t(offset));
  // Same fallback as for writing. A short count, or 0 at the end of the file, is a success and is
  // returned as it is.
  if (result == -1) {
    result = ::lseek(fd, off_t(offset), SEEK_SET);
    if (result != -1) result = ::read(fd, buffer, size_t(length));
  }
  return int(checked(result, target_errno));
}

int inf_child_fileio_close(int fd, int &target_errno) { return checked(::close(fd), target_errno); }

int inf_child_fileio_unlink(const char *filename, int &target_errno) {
  return checked(::unlink(filename), target_errno);
}

std::optional<std::string> inf_child_fileio_readlink(const char *filename, int &target_errno) {
  char buffer[4096];
  const ssize_t length = ::readlink(filename, buffer, sizeof buffer);
  if (length < 0) {
    target_errno = inf_child_errno_to_fileio_error(errno);
    return std::nullopt;
  }
  // readlink does not terminate the text, so the length has to come from its result.
  return std::string(buffer, size_t(length));
}

// Tests for an exit first, then takes whatever is not a stop as death by a signal. With Linux
// encodings, 0x0300 is an exit with code 3, 0x0009 a death by signal 9, and 0x057f a stop by
// signal 5.
void store_waitstatus(target_waitstatus &status, int host_status) {
  if (WIFEXITED(host_status)) {
    status.kind = TARGET_WAITKIND_EXITED;
    status.integer = WEXITSTATUS(host_status);
  } else if (!WIFSTOPPED(host_status)) {
    status.kind = TARGET_WAITKIND_SIGNALLED;
    status.sig = vesk_signal_from_host(WTERMSIG(host_status));
  } else {
    status.kind = TARGET_WAITKIND_STOPPED;
    status.sig = vesk_signal_from_host(WSTOPSIG(host_status));
  }
}

void inf_child_target::open(const char *, int) { error("Use the \"run\" command to start a Unix child process."); }

void inf_child_target::fetch_registers(regcache &cache, int regno) {
  // A register number of -1 asks for all raw registers.
  if (regno != -1) {
    regcache_raw_supply(cache, regno, {});
    return;
  }
  for (int r = 0; r < cache.descr.nr_raw_registers; ++r) regcache_raw_supply(cache, r, {});
}

int inf_child_target::insert_breakpoint(veskarch &arch, bp_target_info &info) {
  return target_ctx().memory_insert_breakpoint(arch, info);
}

int inf_child_target::remove_breakpoint(veskarch &arch, bp_target_info &info) {
  return target_ctx().memory_remove_breakpoint(arch, info);
}

void inf_child_target::terminal_init() { terminal_init_inferior(); }
// The qualification matters in this and the following forwards: without it the name would find the
// member itself and recurse without end.
void inf_child_target::terminal_inferior() { vesk::terminal_inferior(); }
void inf_child_target::terminal_ours_for_output() { vesk::terminal_ours_for_output(); }
void inf_child_target::terminal_ours() { vesk::terminal_ours(); }
void inf_child_target::terminal_save_ours() { vesk::terminal_save_ours(); }
void inf_child_target::terminal_info(const char *args, int from_tty) { child_terminal_info(args, from_tty); }

int inf_child_target::fileio_open(const char *filename, int flags, int mode, int &target_errno) {
  return inf_child_fileio_open(filename, flags, mode, target_errno);
}
int inf_child_target::fileio_pwrite(int fd, const uint8_t *buffer, int length, ULONGEST offset, int &target_errno) {
  return inf_child_fileio_pwrite(fd, buffer, length, offset, target_errno);
}
int inf_child_target::fileio_pread(int fd, uint8_t *buffer, int length, ULONGEST offset, int &target_errno) {
  return inf_child_fileio_pread(fd, buffer, length, offset, target_errno);
}
int inf_child_target::fileio_close(int fd, int &target_errno) { return inf_child_fileio_close(fd, target_errno); }
int inf_child_target::fileio_unlink(const char *filename, int &target_errno) {
  return inf_child_fileio_unlink(filename, target_errno);
}
std::optional<std::string> inf_child_target::fileio_readlink(const char *filename, int &target_errno) {
  return inf_child_fileio_readlink(filename, target_errno);
}

// Returns 0 and leaves the setting alone when no agent is loaded; otherwise stores the choice, any
// nonzero value meaning on, and returns 1.
int inf_child_target::use_agent(int use) {
  if (!agent_loaded_p()) return 0;
  vesk::use_agent() = use != 0;
  return 1;
}

int inf_child_target::can_use_agent() { return agent_loaded_p() ? 1 : 0; }

} // namespace vesk
