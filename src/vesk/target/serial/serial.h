// Serial connections: one byte stream over a terminal device, a TCP or UDP socket, or a pipe to a command run by the
// shell. The remote protocol reads it a character at a time with a time-out and writes whole packets; in asynchronous
// mode the event loop calls the connection's handler when input arrives. Each kind of connection is a driver, and
// the drivers share a base that buffers input, copies the far side's error output, and runs the asynchronous states.
#pragma once

#include "libquarn/bytes.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vesk {

class ui_file;
class serial;

/// What reading gives besides a byte 0..255; negative, so that no byte is mistaken for one.
enum serial_rc : int { SERIAL_ERROR = -1, SERIAL_TIMEOUT = -2, SERIAL_EOF = -3 };

/// The size of a connection's input buffer, and of each read.
// Room for the longest reply of a board's packets, so that one read takes it whole.
inline constexpr size_t serial_buffer_size = 1 << 16;

/// A saved terminal state; each driver derives its own.
class serial_ttystate {
public:
  virtual ~serial_ttystate() = default;
};

/// What a driver keeps about its connection beyond the descriptor.
class serial_driver_state {
public:
  virtual ~serial_driver_state() = default;
};

/// A kind of connection. The slots have the shared base's behaviour unless a driver replaces them.
class serial_ops {
public:
  virtual ~serial_ops() = default;

  virtual std::string_view name() const = 0;
  /// 0, or -1 with errno set.
  virtual int open(serial &scb, const char *name) = 0;
  virtual void close(serial &scb) = 0;
  /// Whether the driver has its own way of wrapping a descriptor.
  virtual bool has_fdopen() const { return false; }
  virtual void fdopen(serial &scb, int fd);
  /// A byte, or a `serial_rc`; TIMEOUT in seconds, 0 to poll, negative for no limit.
  virtual int readchar(serial &scb, int timeout);
  /// The step of reading that waits for input with an empty buffer and reads a block: a byte or a `serial_rc`.
  virtual int read_step(serial &scb, int timeout);
  /// 0 when every byte was written; otherwise errno says why, EINTR when the user's request ended the wait.
  virtual int write(serial &scb, const void *buffer, size_t count);
  virtual int flush_output(serial &) { return 0; }
  virtual int flush_input(serial &scb);
  virtual int send_break(serial &) { return 0; }
  virtual void go_raw(serial &) {}
  virtual std::unique_ptr<serial_ttystate> get_tty_state(serial &scb);
  virtual std::unique_ptr<serial_ttystate> copy_tty_state(serial &scb, const serial_ttystate &state);
  virtual int set_tty_state(serial &, const serial_ttystate &) { return 0; }
  virtual void print_tty_state(serial &, const serial_ttystate &, ui_file &) {}
  virtual int noflush_set_tty_state(serial &, const serial_ttystate &, const serial_ttystate &) { return 0; }
  virtual int setbaudrate(serial &, int) { return 0; }
  virtual int setstopbits(serial &, int) { return 0; }
  virtual int drain_output(serial &) { return 0; }
  /// Whether the connection can run asynchronously: every driver here can.
  virtual bool has_async() const { return true; }
  virtual void async(serial &scb, bool on);
  /// One raw read into the buffer: the count, 0 at the end of the input, negative on an error.
  virtual ssize_t read_prim(serial &scb, size_t count) = 0;
  /// One raw write: the bytes written, or negative.
  virtual ssize_t write_prim(serial &scb, const void *buffer, size_t count) = 0;
  /// Whether `write_prim` returns at once when the descriptor has no room, whatever the descriptor's own mode: a
  /// socket's sends can say so for themselves, where a descriptor's writes must be made not to wait.
  virtual bool writes_without_waiting() const { return false; }
  /// How many bytes can be read from FD without blocking; -1 when the driver cannot tell.
  virtual int avail(serial &, int) { return -1; }
};

/// Asynchronous scheduling: the descriptor is watched, nothing is, or a one-shot timer of this id is pending.
inline constexpr int FD_SCHEDULED = -1;
inline constexpr int NOTHING_SCHEDULED = -2;

/// Called from the event loop when a connection in asynchronous mode has input (or an end or error) to read.
using serial_event_ftype = std::function<void(serial &)>;

/// One open connection. Its memory lives until the last reference goes, so that a handler that closes its own
/// connection returns safely.
class serial {
public:
  serial(const serial &) = delete;
  serial &operator=(const serial &) = delete;

  int refcnt = 1;
  int fd = -1;
  /// The far side's error output (pipes); -1 when there is none.
  int error_fd = -1;
  /// A wait found the connection readable: the next block read needs no wait of its own.
  bool input_ready = false;
  /// A wait found the error channel readable: what came on it is shown with the next block read.
  bool error_output_ready = false;
  serial_ops *ops = nullptr;
  std::unique_ptr<serial_driver_state> state;
  /// The input buffer, once made.
  std::unique_ptr<unsigned char[]> buf_;
  /// Bytes left in the buffer; negative: a `SERIAL_ERROR` or `SERIAL_EOF` that sticks until the input is flushed.
  int bufcnt = 0;
  /// The next unread byte; null once the connection is closed.
  unsigned char *bufp = nullptr;
  /// The input buffer of `serial_buffer_size` bytes, made at the first read: the standard input's connection is made
  /// at every start, and most starts read nothing from it. Only the `bufcnt` bytes at `bufp` are ever read, so the
  /// buffer is never cleared, which would touch all of its pages.
  unsigned char *buffer() {
    if (!buf_) buf_.reset(new unsigned char[serial_buffer_size]);
    return buf_.get();
  }
  /// Where `bufp` points while nothing has been read: an open connection's is never null.
  static inline unsigned char nothing_read[1] = {};
  /// Terminal devices: the read time-out now programmed into the line, and what is left of the caller's.
  int current_timeout = 0;
  int timeout_remaining = 0;
  /// The name given to `serial_open`; none for a connection made from a descriptor.
  std::optional<std::string> name;
  bool debug_p = false;
  /// How many seconds a write waits for the far side to take a byte before it fails with ETIMEDOUT; negative: no
  /// limit. An interrupt or a termination request ends the wait at once, with EINTR.
  int write_timeout = -1;
  /// When a press of the interrupt key that is still to be acted on first gave up a write, for as long as each write
  /// since found it so: those writes give up at once, and for no longer than `write_timeout` in all.
  std::optional<std::chrono::steady_clock::time_point> given_up_for_press;
  int async_state = NOTHING_SCHEDULED;
  serial_event_ftype async_handler;

private:
  friend serial *make_serial(serial_ops &ops);
  serial() = default;
};

/// Makes an unopened connection record over OPS, with an empty buffer.
serial *make_serial(serial_ops &ops);

// The registry of drivers.
void serial_add_interface(serial_ops &ops);
serial_ops *serial_interface_lookup(std::string_view name);

// Opening and closing.
/// Null, with errno set, when there is no driver for the name or it cannot open it.
serial *serial_open(std::string_view name);
serial *serial_fdopen(int fd);
serial *serial_fdopen_ops(int fd, serial_ops *ops);
void serial_close(serial &scb);
/// Closes the record but leaves the descriptor open.
void serial_un_fdopen(serial &scb);
bool serial_is_open(const serial &scb);
void serial_ref(serial &scb);
void serial_unref(serial &scb);
serial *serial_for_fd(int fd);
/// A connected pair over a socket pair; 0, or -1 with errno set.
int serial_pipe(serial *pair[2]);

/// Drops a reference when it goes.
struct serial_unref_deleter {
  void operator()(serial *scb) const { serial_unref(*scb); }
};

// Reading and writing.
int serial_readchar(serial &scb, int timeout);
/// The bytes already read from the far side and not yet taken, without waiting for more: a caller that scans a long
/// reply takes them in one go rather than a call for each. None while the traffic is logged or traced, which goes
/// byte by byte through `serial_readchar`.
std::string_view serial_buffered(const serial &scb);
/// Takes the first COUNT bytes of those that `serial_buffered` gave.
void serial_consume(serial &scb, size_t count);
int serial_write(serial &scb, const void *buffer, size_t count);
inline int serial_write(serial &scb, std::string_view text) { return serial_write(scb, text.data(), text.size()); }
int serial_send_break(serial &scb);
int serial_drain_output(serial &scb);
int serial_flush_output(serial &scb);
int serial_flush_input(serial &scb);
void serial_raw(serial &scb);
std::unique_ptr<serial_ttystate> serial_get_tty_state(serial &scb);
std::unique_ptr<serial_ttystate> serial_copy_tty_state(serial &scb, const serial_ttystate &state);
int serial_set_tty_state(serial &scb, const serial_ttystate &state);
void serial_print_tty_state(serial &scb, const serial_ttystate &state, ui_file &stream);
int serial_noflush_set_tty_state(serial &scb, const serial_ttystate &new_state, const serial_ttystate &old_state);
int serial_setbaudrate(serial &scb, int rate);
/// 1 one stop bit, 2 one and a half, 3 two.
int serial_setstopbits(serial &scb, int num);
inline constexpr int SERIAL_1_STOPBITS = 1, SERIAL_1_AND_A_HALF_STOPBITS = 2, SERIAL_2_STOPBITS = 3;

// Asynchronous mode and debugging.
bool serial_can_async_p(const serial &scb);
bool serial_is_async_p(const serial &scb);
/// An empty handler makes the connection synchronous again.
void serial_async(serial &scb, serial_event_ftype handler);
void serial_debug(serial &scb, bool flag);
bool serial_debug_p(const serial &scb);
void serial_log_command(std::string_view command);

/// The baud rate that "set serial baud" asks for; -1 leaves the line's speed alone.
int &baud_rate();
/// Whether hardware flow control is asked for.
bool &serial_hwflow();
/// Whether a refused TCP connection is tried again, and for how many seconds (UINT_MAX: without end).
bool &tcp_auto_retry();
unsigned &tcp_connect_timeout();

/// What the base does for the drivers that share it; a driver of another kind may call them too.
namespace serial_base {
int readchar(serial &scb, int timeout);
/// Waits up to TIMEOUT seconds and reads a block: a byte or a `serial_rc`.
int wait_and_read(serial &scb, int timeout);
/// What ends every read: sticky ends, the error output that a wait found, the asynchronous state.
int finish_read(serial &scb, int status);
void copy_error_output(serial &scb, bool close_at_end);
/// Writes every byte, waiting for room as `write_timeout` allows; false, with errno set, when not all were written:
/// ETIMEDOUT when the far side took nothing for that long, EINTR for a termination request or for a press of the
/// interrupt key that came before any byte went out. A press after that lets the rest go out.
[[nodiscard]] bool write_all(serial &scb, byte_view bytes);
/// Shows what a wait found on the error channel, closing it at its end.
void copy_ready_error_output(serial &scb);
void reschedule(serial &scb);
} // namespace serial_base

void _initialize_serial();
void _initialize_ser_hardwire();
void _initialize_ser_pipe();
void _initialize_ser_tcp();

} // namespace vesk
