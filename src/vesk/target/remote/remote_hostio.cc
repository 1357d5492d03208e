#include "vesk/target/remote/remote_hostio.h"

#include "libquarn/response_file.h"
#include "vesk/commands/command.h"
#include "vesk/support/errors.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/file_descriptors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/open_inputs.h"
#include "vesk/support/pager.h"
#include "vesk/target/remote/fileio_errors.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/target.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace vesk {
namespace {

/// The open flags of the remote file protocol for "write only, created and truncated".
constexpr int fileio_write_create_truncate = 0x601;

command_table &remote_cmdlist() {
  static command_table table;
  return table;
}

/// The reply to a file request: the result and the error number, and the attachment when one came.
struct hostio_reply {
  int64_t result = -1;
  std::optional<std::vector<uint8_t>> attachment;
};

/// Sends REQUEST and reads "F" RESULT [, ERRNO] [; ATTACHMENT]; -1 with error 88 (not implemented) or 22 (any
/// other failure) when the exchange does not work.
hostio_reply remote_hostio_send_command(const std::string &request, remote_packet which, int &remote_errno,
                                        bool expect_attachment) {
  hostio_reply reply;
  remote_state &rs = get_remote_state_raw();
  remote_errno = 0;
  if (rs.remote_desc == nullptr || packet_support_of(which) == PACKET_DISABLE) {
    remote_errno = FILEIO_ENOSYS;
    return reply;
  }
  putpkt_binary(request.data(), static_cast<int>(request.size()));
  if (getpkt_sane(rs.buf, false) < 0) {
    remote_errno = FILEIO_EINVAL;
    return reply;
  }
  switch (packet_ok(rs.buf, which)) {
  case PACKET_ERROR: remote_errno = FILEIO_EINVAL; return reply;
  case PACKET_UNKNOWN: remote_errno = FILEIO_ENOSYS; return reply;
  case PACKET_OK: break;
  }

  std::string_view text = rs.buf;
  auto fail = [&] {
    remote_errno = FILEIO_EINVAL;
    return hostio_reply{};
  };
  if (!text.starts_with('F')) return fail();
  text.remove_prefix(1);
  bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  if (text.empty() || !std::isxdigit(static_cast<unsigned char>(text[0]))) return fail();
  auto result = static_cast<int64_t>(unpack_varlen_hex(text));
  if (negative) result = -result;
  int errnum = 0;
  if (text.starts_with(',')) {
    text.remove_prefix(1);
    if (text.empty() || !std::isxdigit(static_cast<unsigned char>(text[0]))) return fail();
    errnum = static_cast<int>(unpack_varlen_hex(text));
  }
  std::optional<std::vector<uint8_t>> attachment;
  if (text.starts_with(';')) {
    text.remove_prefix(1);
    attachment = remote_unescape_input(text, text.size());
    text = {};
  }
  if (!text.empty() || attachment.has_value() != expect_attachment) return fail();
  remote_errno = errnum;
  reply.result = result;
  reply.attachment = std::move(attachment);
  return reply;
}

/// A request within the packet size; those that carry no data leave one byte more.
std::string request(std::string_view command, bool whole_packet, auto &&fill) {
  std::string text;
  remote_buffer out(text, static_cast<size_t>(get_remote_packet_size() - (whole_packet ? 0 : 1)));
  out.add_string(command);
  fill(out);
  return text;
}

void add_name(remote_buffer &out, std::string_view name) {
  out.add_bytes(std::span(reinterpret_cast<const uint8_t *>(name.data()), name.size()));
}

/// Exactly COUNT words, else "Invalid parameters to remote WHAT".
std::vector<std::string> words(const char *args, size_t count, const char *why, const char *what) {
  if (args == nullptr || *args == 0) error_no_arg(why);
  std::vector<std::string> argv = buildargv(args);
  if (argv.size() != count) error("Invalid parameters to remote %s", what);
  return argv;
}

void require_connection() {
  if (get_remote_state_raw().remote_desc == nullptr) error("command can only be used with remote target");
}

/// Closes a remote file when it goes, also when the command fails. Then the close is a courtesy to the stub: the
/// error that the command ends with is what the user is told, and one that the close runs into on the way, such as
/// the termination request that ended the command, or a stub that answers no more, is dropped with it.
class remote_file_closer {
public:
  explicit remote_file_closer(int fd) : fd_(fd) {}
  ~remote_file_closer() {
    if (fd_ < 0) return;
    (void)catch_exception(RETURN_MASK_ALL, [this] {
      int ignored;
      remote_hostio_close(fd_, ignored);
    });
  }
  /// Closes it now, with the error raised.
  void close() {
    int remote_errno;
    int fd = std::exchange(fd_, -1);
    if (remote_hostio_close(fd, remote_errno) == -1) remote_hostio_error(remote_errno);
  }

private:
  int fd_;
};

} // namespace

int remote_hostio_open(std::string_view filename, int flags, int mode, int &remote_errno) {
  std::string text = request("vFile:open:", false, [&](remote_buffer &out) {
    add_name(out, filename);
    out.add_string(",");
    out.add_int(static_cast<ULONGEST>(flags));
    out.add_string(",");
    out.add_int(static_cast<ULONGEST>(mode));
  });
  return static_cast<int>(remote_hostio_send_command(text, PACKET_vFile_open, remote_errno, false).result);
}

int remote_hostio_pwrite(int fd, std::span<const uint8_t> data, uint64_t offset, int &remote_errno) {
  std::string text = request("vFile:pwrite:", true, [&](remote_buffer &out) {
    out.add_int(static_cast<ULONGEST>(fd));
    out.add_string(",");
    out.add_int(offset);
    out.add_string(",");
  });
  size_t room = static_cast<size_t>(std::max<long>(get_remote_packet_size() - long(text.size()), 0));
  size_t consumed;
  text += remote_escape_output(data, room, consumed);
  int64_t written = remote_hostio_send_command(text, PACKET_vFile_pwrite, remote_errno, false).result;
  // The stub cannot have written more than it was sent, nor less than nothing: such a count would move the caller
  // past its data.
  if (written < -1 || written > static_cast<int64_t>(consumed)) {
    remote_errno = FILEIO_EINVAL;
    return -1;
  }
  return static_cast<int>(written);
}

int remote_hostio_pread(int fd, std::span<uint8_t> buffer, uint64_t offset, int &remote_errno) {
  std::string text = request("vFile:pread:", true, [&](remote_buffer &out) {
    out.add_int(static_cast<ULONGEST>(fd));
    out.add_string(",");
    out.add_int(buffer.size());
    out.add_string(",");
    out.add_int(offset);
  });
  hostio_reply reply = remote_hostio_send_command(text, PACKET_vFile_pread, remote_errno, true);
  if (reply.result < 0) return -1;
  // What came must fit the buffer and be what the stub says it sent.
  size_t got = reply.attachment->size();
  if (static_cast<int64_t>(got) != reply.result || got > buffer.size())
    error("Read returned %d, but %d bytes.", static_cast<int>(reply.result), static_cast<int>(got));
  std::copy(reply.attachment->begin(), reply.attachment->end(), buffer.begin());
  return static_cast<int>(reply.result);
}

int remote_hostio_close(int fd, int &remote_errno) {
  std::string text =
      request("vFile:close:", false, [&](remote_buffer &out) { out.add_int(static_cast<ULONGEST>(fd)); });
  return static_cast<int>(remote_hostio_send_command(text, PACKET_vFile_close, remote_errno, false).result);
}

int remote_hostio_unlink(std::string_view filename, int &remote_errno) {
  std::string text = request("vFile:unlink:", false, [&](remote_buffer &out) { add_name(out, filename); });
  return static_cast<int>(remote_hostio_send_command(text, PACKET_vFile_unlink, remote_errno, false).result);
}

std::optional<std::string> remote_hostio_readlink(std::string_view filename, int &remote_errno) {
  std::string text = request("vFile:readlink:", true, [&](remote_buffer &out) { add_name(out, filename); });
  hostio_reply reply = remote_hostio_send_command(text, PACKET_vFile_readlink, remote_errno, true);
  if (reply.result < 0) return std::nullopt;
  if (static_cast<int64_t>(reply.attachment->size()) != reply.result)
    error("Readlink returned %d, but %d bytes.", static_cast<int>(reply.result),
          static_cast<int>(reply.attachment->size()));
  return std::string(reply.attachment->begin(), reply.attachment->end());
}

void remote_hostio_error(int errnum) {
  int host = remote_fileio_errno_to_host(errnum);
  if (host != -1) error("Remote I/O error: %s", safe_strerror(host));
  error("Unknown remote I/O error %d", errnum);
}

bool remote_filename_p(std::string_view filename) { return filename.starts_with("remote:"); }

void remote_file_put(std::string_view local_file, std::string_view remote_file, bool from_tty) {
  unique_file file(std::fopen(std::string(local_file).c_str(), "rb"));
  if (!file) perror_with_name(local_file);
  require_connection();
  int remote_errno;
  int fd = remote_hostio_open(remote_file, fileio_write_create_truncate, 0700, remote_errno);
  if (fd == -1) remote_hostio_error(remote_errno);
  remote_file_closer closer(fd);

  std::vector<uint8_t> buffer(static_cast<size_t>(get_remote_packet_size()));
  size_t held = 0;
  uint64_t offset = 0;
  bool exhausted = false;
  while (!exhausted || held > 0) {
    quit_if_interrupted();
    if (!exhausted) {
      size_t got = std::fread(buffer.data() + held, 1, buffer.size() - held, file.get());
      if (std::ferror(file.get())) error("Error reading %s.", std::string(local_file));
      exhausted = got == 0;
      held += got;
    }
    if (held == 0) break;
    int written = remote_hostio_pwrite(fd, std::span(buffer.data(), held), offset, remote_errno);
    if (written == -1) remote_hostio_error(remote_errno);
    if (written == 0) error("Remote write of %d bytes returned 0!", static_cast<int>(held));
    offset += static_cast<uint64_t>(written);
    held -= static_cast<size_t>(written);
    std::copy(buffer.begin() + written, buffer.begin() + written + long(held), buffer.begin());
  }
  closer.close();
  if (from_tty) printf_filtered("Successfully sent file \"%s\".\n", std::string(local_file));
}

void remote_file_get(std::string_view remote_file, std::string_view local_file, bool from_tty) {
  require_connection();
  int remote_errno;
  int fd = remote_hostio_open(remote_file, 0, 0, remote_errno);
  if (fd == -1) remote_hostio_error(remote_errno);
  remote_file_closer closer(fd);
  refuse_to_overwrite_input(std::string(local_file));
  unique_file file(std::fopen(std::string(local_file).c_str(), "wb"));
  if (!file) perror_with_name(local_file);
  std::vector<uint8_t> buffer(static_cast<size_t>(get_remote_packet_size()));
  uint64_t offset = 0;
  // A stub may say its file goes on for ever: only the user can end that.
  for (;;) {
    quit_if_interrupted();
    int got = remote_hostio_pread(fd, buffer, offset, remote_errno);
    if (got == 0) break;
    if (got == -1) remote_hostio_error(remote_errno);
    offset += static_cast<uint64_t>(got);
    if (std::fwrite(buffer.data(), 1, static_cast<size_t>(got), file.get()) != static_cast<size_t>(got))
      perror_with_name(local_file);
  }
  // The local file is written out and checked before the command says it succeeded.
  if (std::fflush(file.get()) != 0 || std::fclose(file.release()) != 0) perror_with_name(local_file);
  closer.close();
  if (from_tty) printf_filtered("Successfully fetched file \"%s\".\n", std::string(remote_file));
}

void remote_file_delete(std::string_view remote_file, bool from_tty) {
  require_connection();
  int remote_errno;
  if (remote_hostio_unlink(remote_file, remote_errno) == -1) remote_hostio_error(remote_errno);
  if (from_tty) printf_filtered("Successfully deleted file \"%s\".\n", std::string(remote_file));
}

void _initialize_remote_hostio() {
  command_table &remote = remote_cmdlist();
  add_prefix_cmd(
      "remote", class_files,
      [](command_args, int) { help_list(remote_cmdlist(), "remote ", all_commands, *vesk_stdout()); },
      "Manipulate files on the remote system\nTransfer files to and from the remote target system.", remote, "remote ",
      0, tables().cmdlist);
  add_cmd(
      "put", class_files,
      [](command_args args, int from_tty) {
        std::vector<std::string> argv = words(args, 2, "file to put", "put");
        require_connection();
        remote_file_put(argv[0], argv[1], from_tty != 0);
      },
      "Copy a local file to the remote system.", remote);
  add_cmd(
      "get", class_files,
      [](command_args args, int from_tty) {
        std::vector<std::string> argv = words(args, 2, "file to get", "get");
        remote_file_get(argv[0], argv[1], from_tty != 0);
      },
      "Copy a remote file to the local system.", remote);
  add_cmd(
      "delete", class_files,
      [](command_args args, int from_tty) {
        std::vector<std::string> argv = words(args, 1, "file to delete", "delete");
        remote_file_delete(argv[0], from_tty != 0);
      },
      "Delete a remote file.", remote);
}

} // namespace vesk
