#include "vesk/target/remote/remote_fileio.h"

#include "vesk/commands/command.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/remote/fileio_errors.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/target.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vesk {
namespace {

// The protocol's error numbers used here.
constexpr int FILEIO_EPERM = 1;
constexpr int FILEIO_EINTR = 4;
constexpr int FILEIO_EIO = 5;
constexpr int FILEIO_EBADF = 9;
constexpr int FILEIO_EACCES = 13;
constexpr int FILEIO_ENODEV = 19;
constexpr int FILEIO_EISDIR = 21;
constexpr int FILEIO_ESPIPE = 29;
constexpr int FILEIO_ENAMETOOLONG = 91;

// The protocol's open flags.
constexpr long FILEIO_O_WRONLY = 0x1, FILEIO_O_RDWR = 0x2, FILEIO_O_APPEND = 0x8, FILEIO_O_CREAT = 0x200,
               FILEIO_O_TRUNC = 0x400, FILEIO_O_EXCL = 0x800;

// What a table entry holds besides a host descriptor.
constexpr int FIO_FD_INVALID = -1, FIO_FD_CONSOLE_IN = -2, FIO_FD_CONSOLE_OUT = -3;

/// The most that one read or write moves, and the longest path or command taken from the program: the stub chooses
/// the sizes, and a shorter transfer is an answer the program must expect anyway.
constexpr int64_t max_transfer = 1 << 20;
constexpr int64_t max_string = 1 << 16;
/// The most read from the console at once.
constexpr size_t console_chunk = 16383;

struct fileio_state {
  /// Empty until first used.
  std::vector<int> fd_map;
  /// Set by the interrupt handler while a request runs.
  volatile std::sig_atomic_t ctrlc = 0;
  /// The host call of the request has begun: an interrupt now only marks the reply.
  volatile std::sig_atomic_t no_longjmp = 0;
  int system_call_allowed = 0;
  struct sigaction saved_action{};
  /// What a console read took beyond what the program asked for.
  std::string console_remainder;
  /// The current request has sent its reply.
  bool replied = false;
};

fileio_state &state() {
  static fileio_state the_state;
  return the_state;
}

void sigint_handler(int);

void set_sigint(void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking wait is to end when the user interrupts.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
}

// Only marks the request: what an interrupt before the host call abandons is decided at `host_call_begins`, since
// no exception may leave a signal handler.
void sigint_handler(int) {
  state().ctrlc = 1;
  set_sigint(sigint_handler);
}

/// The point just before a handler's host operation: an interrupt that came before abandons the request; one that
/// comes after only marks the reply.
void host_call_begins() {
  if (state().ctrlc) quit();
  state().no_longjmp = 1;
}

void init_fd_map() {
  fileio_state &s = state();
  if (!s.fd_map.empty()) return;
  s.fd_map.assign(10, FIO_FD_INVALID);
  s.fd_map[0] = FIO_FD_CONSOLE_IN;
  s.fd_map[1] = s.fd_map[2] = FIO_FD_CONSOLE_OUT;
}

int next_free_fd() {
  init_fd_map();
  std::vector<int> &map = state().fd_map;
  for (size_t i = 0; i < map.size(); ++i)
    if (map[i] == FIO_FD_INVALID) return int(i);
  size_t first = map.size();
  map.resize(first + 10, FIO_FD_INVALID);
  return int(first);
}

int fd_to_targetfd(int fd) {
  int target_fd = next_free_fd();
  state().fd_map[size_t(target_fd)] = fd;
  return target_fd;
}

/// The host descriptor or console mark of a target descriptor; FIO_FD_INVALID when there is none.
int map_fd(int64_t target_fd) {
  init_fd_map();
  const std::vector<int> &map = state().fd_map;
  if (target_fd < 0 || uint64_t(target_fd) >= map.size()) return FIO_FD_INVALID;
  return map[size_t(target_fd)];
}

void close_target_fd(int64_t target_fd) {
  init_fd_map();
  std::vector<int> &map = state().fd_map;
  if (target_fd >= 0 && uint64_t(target_fd) < map.size()) map[size_t(target_fd)] = FIO_FD_INVALID;
}

int oflags_to_host(int64_t flags) {
  int hflags = 0;
  if (flags & FILEIO_O_CREAT) hflags |= O_CREAT;
  if (flags & FILEIO_O_EXCL) hflags |= O_EXCL;
  if (flags & FILEIO_O_TRUNC) hflags |= O_TRUNC;
  if (flags & FILEIO_O_APPEND) hflags |= O_APPEND;
  if (flags & FILEIO_O_RDWR)
    hflags |= O_RDWR;
  else if (flags & FILEIO_O_WRONLY)
    hflags |= O_WRONLY;
  else
    hflags |= O_RDONLY;
  return hflags | O_CLOEXEC;
}

uint32_t mode_to_target(mode_t mode) {
  uint32_t tmode = 0;
  if (S_ISREG(mode))
    tmode |= 0100000;
  else if (S_ISDIR(mode))
    tmode |= 040000;
  else if (S_ISCHR(mode))
    tmode |= 020000;
  return tmode | uint32_t(mode & 0777);
}

// Replies.

void send_reply(int64_t retcode, int error) {
  fileio_state &s = state();
  bool ctrlc = s.ctrlc != 0;
  // Nothing may mark the reply while it is built.
  set_sigint(SIG_IGN);
  std::string buf = "F";
  if (retcode < 0) {
    buf += '-';
    buf += hexnumstr(ULONGEST(-retcode));
  } else {
    buf += hexnumstr(ULONGEST(retcode));
  }
  if (error != 0 || ctrlc) {
    if (error != 0 && ctrlc) error = FILEIO_EINTR;
    buf += ',';
    if (error < 0) {
      buf += '-';
      error = -error;
    }
    buf += hexnumstr(ULONGEST(error));
    if (ctrlc) buf += ",C";
  }
  set_sigint(sigint_handler);
  s.replied = true;
  putpkt(buf);
}

void reply_error(int fileio_errno) { send_reply(-1, fileio_errno); }
void reply_ioerror() { reply_error(FILEIO_EIO); }
void reply_badfd() { reply_error(FILEIO_EBADF); }
/// A host call's result: an error number of the protocol when it failed, read from `errno`.
void reply_errno(int64_t retcode) { send_reply(retcode, retcode < 0 ? host_to_fileio_error(errno) : 0); }
void reply_success(int64_t retcode) { send_reply(retcode, 0); }

// Arguments.

/// The next field of TEXT up to SEPARATOR (or the end), which TEXT is moved past.
std::optional<std::string_view> next_field(std::string_view &text, char separator = ',') {
  if (text.empty()) return std::nullopt;
  size_t end = text.find(separator);
  std::string_view field = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return field;
}

/// A number: signs, each "-" flipping it, then hexadecimal digits.
std::optional<int64_t> parse_number(std::string_view field) {
  if (field.empty()) return std::nullopt;
  bool negative = false;
  size_t i = 0;
  for (; i < field.size() && (field[i] == '+' || field[i] == '-'); ++i)
    if (field[i] == '-') negative = !negative;
  uint64_t value = 0;
  for (; i < field.size(); ++i) {
    char c = field[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * 16 + uint64_t(digit);
  }
  int64_t result = int64_t(value);
  return negative ? -result : result;
}

std::optional<int64_t> extract_long(std::string_view &text) {
  std::optional<std::string_view> field = next_field(text);
  if (!field) return std::nullopt;
  return parse_number(*field);
}

/// The program's descriptor that a request names and the host's behind it; a bad one is answered here.
struct request_fd {
  int64_t target;
  int host;
};
std::optional<request_fd> extract_fd(std::string_view &args) {
  const std::optional<int64_t> target_fd = extract_long(args);
  if (!target_fd) {
    reply_ioerror();
    return std::nullopt;
  }
  const int fd = map_fd(*target_fd);
  if (fd == FIO_FD_INVALID) {
    reply_badfd();
    return std::nullopt;
  }
  return request_fd{*target_fd, fd};
}

struct pointer_and_length {
  CORE_ADDR address = 0;
  int64_t length = 0;
};

std::optional<pointer_and_length> extract_ptr_w_len(std::string_view &text) {
  std::optional<std::string_view> field = next_field(text);
  if (!field) return std::nullopt;
  size_t slash = field->find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::optional<int64_t> address = parse_number(field->substr(0, slash));
  std::optional<int64_t> length = parse_number(field->substr(slash + 1));
  if (!address || !length) return std::nullopt;
  return pointer_and_length{CORE_ADDR(*address), *length};
}

/// A string of the program's memory whose length counts its terminating zero: the text before the first zero byte.
/// Replies and gives nothing when it cannot be read.
std::optional<std::string> read_target_string(const pointer_and_length &where) {
  if (where.length < 0) {
    reply_ioerror();
    return std::nullopt;
  }
  if (where.length > max_string) {
    reply_error(FILEIO_ENAMETOOLONG);
    return std::nullopt;
  }
  std::string text(size_t(where.length), '\0');
  if (!target_read_memory(where.address, reinterpret_cast<uint8_t *>(text.data()), text.size())) {
    reply_ioerror();
    return std::nullopt;
  }
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  return text;
}

/// Whether the host's PATH exists as something other than a regular file or directory.
bool is_special_file(const std::string &path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

void put_be(uint8_t *out, uint64_t value, int size) {
  for (int i = size - 1; i >= 0; --i, value >>= 8) out[i] = uint8_t(value);
}

/// The 64-byte status record of the protocol.
std::array<uint8_t, 64> make_fio_stat(const struct stat &st, uint32_t dev) {
  std::array<uint8_t, 64> rec{};
  put_be(&rec[0], dev, 4);
  put_be(&rec[4], uint64_t(st.st_ino), 4);
  put_be(&rec[8], mode_to_target(st.st_mode), 4);
  put_be(&rec[12], uint64_t(st.st_nlink), 4);
  put_be(&rec[16], uint64_t(st.st_uid), 4);
  put_be(&rec[20], uint64_t(st.st_gid), 4);
  put_be(&rec[24], uint64_t(st.st_rdev), 4);
  put_be(&rec[28], uint64_t(st.st_size), 8);
  put_be(&rec[36], uint64_t(st.st_blksize), 8);
  put_be(&rec[44], uint64_t(st.st_blocks), 8);
  put_be(&rec[52], uint64_t(st.st_atime), 4);
  put_be(&rec[56], uint64_t(st.st_mtime), 4);
  put_be(&rec[60], uint64_t(st.st_ctime), 4);
  return rec;
}

/// Writes a result record to the program; replies with the failure when it cannot.
bool write_record(CORE_ADDR address, std::span<const uint8_t> bytes) {
  if (target_write_memory(address, bytes.data(), bytes.size())) return true;
  reply_ioerror();
  return false;
}

// The calls.

void func_open(std::string_view args) {
  std::optional<pointer_and_length> path_at = extract_ptr_w_len(args);
  if (!path_at) return reply_ioerror();
  std::optional<int64_t> flags = extract_long(args);
  if (!flags) return reply_ioerror();
  std::optional<int64_t> mode = extract_long(args);
  if (!mode) return reply_ioerror();
  std::optional<std::string> path = read_target_string(*path_at);
  if (!path) return;
  struct stat st{};
  if (::stat(path->c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return reply_error(FILEIO_ENODEV);
    if (S_ISDIR(st.st_mode) && (*flags & (FILEIO_O_WRONLY | FILEIO_O_RDWR))) return reply_error(FILEIO_EISDIR);
  }
  host_call_begins();
  int fd = ::open(path->c_str(), oflags_to_host(*flags), mode_t(*mode & 0777));
  if (fd < 0) return reply_errno(-1);
  reply_success(fd_to_targetfd(fd));
}

void func_close(std::string_view args) {
  const std::optional<request_fd> given = extract_fd(args);
  if (!given) return;
  const int fd = given->host;
  host_call_begins();
  int result = 0;
  if (fd != FIO_FD_CONSOLE_IN && fd != FIO_FD_CONSOLE_OUT) result = ::close(fd);
  int saved_errno = errno;
  close_target_fd(given->target);
  errno = saved_errno;
  if (result < 0) return reply_errno(-1);
  reply_success(0);
}

void func_read(std::string_view args) {
  const std::optional<request_fd> given = extract_fd(args);
  if (!given) return;
  const int fd = given->host;
  std::optional<int64_t> address = extract_long(args);
  if (!address) return reply_ioerror();
  std::optional<int64_t> count = extract_long(args);
  if (!count || *count < 0) return reply_ioerror();
  if (fd == FIO_FD_CONSOLE_OUT) return reply_badfd();
  size_t length = size_t(std::min(*count, max_transfer));
  fileio_state &s = state();
  std::string data;
  int64_t result = 0;
  if (fd == FIO_FD_CONSOLE_IN) {
    if (s.console_remainder.empty()) {
      std::string chunk(console_chunk, '\0');
      result = vesk_stdtargin()->read(chunk.data(), chunk.size());
      // What was typed is kept, even when the interrupt abandons this read.
      if (result > 0) s.console_remainder.assign(chunk.data(), size_t(result));
    }
    host_call_begins();
    if (!s.console_remainder.empty()) {
      data = s.console_remainder.substr(0, length);
      s.console_remainder.erase(0, data.size());
      result = int64_t(data.size());
    } else if (result < 0) {
      return reply_errno(-1);
    }
  } else {
    off_t old_offset = ::lseek(fd, 0, SEEK_CUR);
    data.resize(length);
    host_call_begins();
    result = ::read(fd, data.data(), length);
    if (result < 0 && errno == EINTR && old_offset != off_t(-1)) {
      off_t new_offset = ::lseek(fd, 0, SEEK_CUR);
      if (new_offset != off_t(-1) && new_offset != old_offset) result = new_offset - old_offset;
    }
    if (result < 0) return reply_errno(-1);
  }
  if (result > 0 &&
      !write_record(CORE_ADDR(*address), std::span(reinterpret_cast<const uint8_t *>(data.data()), size_t(result))))
    return;
  reply_success(result);
}

void func_write(std::string_view args) {
  const std::optional<request_fd> given = extract_fd(args);
  if (!given) return;
  const int fd = given->host;
  std::optional<int64_t> address = extract_long(args);
  if (!address) return reply_ioerror();
  std::optional<int64_t> count = extract_long(args);
  if (!count || *count < 0) return reply_ioerror();
  std::string data(size_t(std::min(*count, max_transfer)), '\0');
  if (!target_read_memory(CORE_ADDR(*address), reinterpret_cast<uint8_t *>(data.data()), data.size()))
    return reply_ioerror();
  if (fd == FIO_FD_CONSOLE_IN) return reply_badfd();
  host_call_begins();
  if (fd == FIO_FD_CONSOLE_OUT) {
    ui_file &stream = given->target == 1 ? *vesk_stdtarg() : *vesk_stdtargerr();
    stream.write(data);
    stream.flush();
    return reply_success(int64_t(data.size()));
  }
  ssize_t written = ::write(fd, data.data(), data.size());
  if (written < 0 && errno == EACCES) errno = EBADF;
  reply_errno(written);
}

void func_lseek(std::string_view args) {
  const std::optional<request_fd> given = extract_fd(args);
  if (!given) return;
  const int fd = given->host;
  if (fd == FIO_FD_CONSOLE_IN || fd == FIO_FD_CONSOLE_OUT) return reply_error(FILEIO_ESPIPE);
  std::optional<int64_t> offset = extract_long(args);
  if (!offset) return reply_ioerror();
  std::optional<int64_t> whence = extract_long(args);
  if (!whence) return reply_ioerror();
  int host_whence;
  if (*whence == 0)
    host_whence = SEEK_SET;
  else if (*whence == 1)
    host_whence = SEEK_CUR;
  else if (*whence == 2)
    host_whence = SEEK_END;
  else
    return reply_error(FILEIO_EINVAL);
  host_call_begins();
  reply_errno(::lseek(fd, off_t(*offset), host_whence));
}

void func_rename(std::string_view args) {
  std::optional<pointer_and_length> old_at = extract_ptr_w_len(args);
  if (!old_at) return reply_ioerror();
  std::optional<pointer_and_length> new_at = extract_ptr_w_len(args);
  if (!new_at) return reply_ioerror();
  std::optional<std::string> old_path = read_target_string(*old_at);
  if (!old_path) return;
  std::optional<std::string> new_path = read_target_string(*new_at);
  if (!new_path) return;
  if (is_special_file(*old_path) || is_special_file(*new_path)) return reply_error(FILEIO_EACCES);
  host_call_begins();
  int result = ::rename(old_path->c_str(), new_path->c_str());
  if (result < 0 && errno == ENOTEMPTY) errno = EEXIST;
  reply_errno(result);
}

void func_unlink(std::string_view args) {
  std::optional<pointer_and_length> path_at = extract_ptr_w_len(args);
  if (!path_at) return reply_ioerror();
  std::optional<std::string> path = read_target_string(*path_at);
  if (!path) return;
  if (is_special_file(*path)) return reply_error(FILEIO_ENODEV);
  host_call_begins();
  reply_errno(::unlink(path->c_str()));
}

void func_stat(std::string_view args) {
  std::optional<pointer_and_length> path_at = extract_ptr_w_len(args);
  if (!path_at) return reply_ioerror();
  std::optional<int64_t> result_at = extract_long(args);
  if (!result_at) return reply_ioerror();
  std::optional<std::string> path = read_target_string(*path_at);
  if (!path) return;
  host_call_begins();
  struct stat st{};
  if (::stat(path->c_str(), &st) < 0) return reply_errno(-1);
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return reply_error(FILEIO_EACCES);
  if (*result_at != 0 && !write_record(CORE_ADDR(*result_at), make_fio_stat(st, 0))) return;
  reply_success(0);
}

void func_fstat(std::string_view args) {
  const std::optional<request_fd> given = extract_fd(args);
  if (!given) return;
  const int fd = given->host;
  std::optional<int64_t> result_at = extract_long(args);
  if (!result_at) return reply_ioerror();
  host_call_begins();
  struct stat st{};
  uint32_t dev = 0;
  if (fd == FIO_FD_CONSOLE_IN || fd == FIO_FD_CONSOLE_OUT) {
    dev = 1;
    st.st_mode = S_IFCHR | (fd == FIO_FD_CONSOLE_IN ? S_IRUSR : S_IWUSR);
    st.st_nlink = 1;
    st.st_uid = ::getuid();
    st.st_gid = ::getgid();
    st.st_blksize = 512;
    struct timeval now{};
    time_t seconds = ::gettimeofday(&now, nullptr) == 0 ? now.tv_sec : 0;
    st.st_atime = st.st_mtime = st.st_ctime = seconds;
  } else if (::fstat(fd, &st) < 0) {
    return reply_errno(-1);
  }
  if (*result_at != 0 && !write_record(CORE_ADDR(*result_at), make_fio_stat(st, dev))) return;
  reply_success(0);
}

void func_gettimeofday(std::string_view args) {
  std::optional<int64_t> result_at = extract_long(args);
  if (!result_at) return reply_ioerror();
  std::optional<int64_t> timezone_at = extract_long(args);
  if (!timezone_at) return reply_ioerror();
  if (*timezone_at != 0) return reply_error(FILEIO_EINVAL);
  host_call_begins();
  struct timeval now{};
  if (::gettimeofday(&now, nullptr) < 0) return reply_errno(-1);
  if (*result_at != 0) {
    std::array<uint8_t, 12> rec{};
    put_be(&rec[0], uint64_t(now.tv_sec), 4);
    put_be(&rec[4], uint64_t(now.tv_usec), 8);
    if (!write_record(CORE_ADDR(*result_at), rec)) return;
  }
  reply_success(0);
}

void func_isatty(std::string_view args) {
  std::optional<int64_t> target_fd = extract_long(args);
  if (!target_fd) return reply_ioerror();
  host_call_begins();
  int fd = map_fd(*target_fd);
  reply_success(fd == FIO_FD_CONSOLE_IN || fd == FIO_FD_CONSOLE_OUT ? 1 : 0);
}

void func_system(std::string_view args) {
  std::optional<pointer_and_length> command_at = extract_ptr_w_len(args);
  if (!command_at) return reply_ioerror();
  std::string command;
  if (command_at->length != 0) {
    std::optional<std::string> text = read_target_string(*command_at);
    if (!text) return;
    command = std::move(*text);
  }
  if (!state().system_call_allowed) {
    if (command_at->length != 0) return reply_error(FILEIO_EPERM);
    return reply_success(0);
  }
  host_call_begins();
  int result = std::system(command_at->length != 0 ? command.c_str() : nullptr);
  if (command_at->length == 0) return reply_success(result);
  if (result == -1) return reply_errno(-1);
  reply_success(WEXITSTATUS(result));
}

struct fio_func {
  std::string_view name;
  void (*handler)(std::string_view args);
};

constexpr std::array remote_fio_func_map{
    fio_func{"open", func_open},     fio_func{"close", func_close},
    fio_func{"read", func_read},     fio_func{"write", func_write},
    fio_func{"lseek", func_lseek},   fio_func{"rename", func_rename},
    fio_func{"unlink", func_unlink}, fio_func{"stat", func_stat},
    fio_func{"fstat", func_fstat},   fio_func{"gettimeofday", func_gettimeofday},
    fio_func{"isatty", func_isatty}, fio_func{"system", func_system},
};

void do_request(std::string_view text) {
  set_sigint(sigint_handler);
  text.remove_prefix(1);
  size_t comma = text.find(',');
  std::string_view name = text.substr(0, comma);
  std::string_view args = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  for (const fio_func &func : remote_fio_func_map)
    if (func.name == name) return func.handler(args);
  reply_error(FILEIO_ENOSYS);
}

} // namespace

int &remote_fileio_system_call_allowed() { return state().system_call_allowed; }

void remote_fileio_reset() {
  fileio_state &s = state();
  for (int fd : s.fd_map)
    if (fd >= 0) ::close(fd);
  s.fd_map.clear();
}

void remote_fileio_request(std::string &buf, bool ctrlc_pending_p) {
  fileio_state &s = state();
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &s.saved_action);
  s.replied = false;
  struct restore_action {
    ~restore_action() { sigaction(SIGINT, &state().saved_action, nullptr); }
  } restore;
  if (ctrlc_pending_p) {
    s.ctrlc = 1;
    s.no_longjmp = 0;
    reply_error(FILEIO_EINTR);
    return;
  }
  s.ctrlc = 0;
  s.no_longjmp = 0;
  try {
    do_request(buf);
  } catch (const vesk_exception &e) {
    // A reply already sent stands: what failed was sending it, which the wait must hear of.
    if (s.replied) throw;
    reply_error(e.reason == RETURN_QUIT ? FILEIO_EINTR : FILEIO_ENOSYS);
  }
}

void initialize_remote_fileio(command_table &remote_set_cmdlist, command_table &remote_show_cmdlist) {
  add_cmd(
      "system-call-allowed", no_class,
      [](command_args args, int) {
        std::string_view text = args ? args : "";
        char *end = nullptr;
        std::string number(text);
        long value = number.empty() ? 0 : std::strtol(number.c_str(), &end, 10);
        if (number.empty() || *end != '\0') error("Illegal argument for \"set remote system-call-allowed\" command");
        state().system_call_allowed = value != 0;
      },
      "Set if the host system(3) call is allowed for the target.", remote_set_cmdlist);
  add_cmd(
      "system-call-allowed", no_class,
      [](command_args args, int) {
        if (args && *args) error("Garbage after \"show remote system-call-allowed\" command: `%s'", args);
        printf_filtered("Calling host system(3) call from target is %sallowed\n",
                        state().system_call_allowed ? "" : "not ");
      },
      "Show if the host system(3) call is allowed for the target.", remote_show_cmdlist);
}

void _initialize_remote_fileio() { initialize_remote_fileio(remote_set_cmdlist(), remote_show_cmdlist()); }

} // namespace vesk
