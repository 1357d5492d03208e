// What the pipe and TCP drivers share, and the terminal driver in part: buffered reading with time-outs, the copy of
// the far side's error output, writing in a loop, and the asynchronous scheduling states.

#include "libquarn/format.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/serial/serial.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/select.h>
#include <unistd.h>
#include <utility>

namespace vesk {
namespace {

/// The base drivers keep no terminal state; a record stands for the state they do not have.
class no_ttystate : public serial_ttystate {};

void fd_event(serial &scb, int error);

void trace_async(const serial &scb, const char *what) {
  if (serial_debug_p(scb)) fprintf_unfiltered(*vesk_stdlog(), "[fd%d->%s]\n", scb.fd, what);
}

/// The handler of a ready descriptor or an expired timer: the record may be closed by it, and stays alive while it
/// runs.
void run_async_handler_and_reschedule(serial &scb) {
  serial_ref(scb);
  serial_event_ftype handler = scb.async_handler;
  if (handler) handler(scb);
  bool still_open = serial_is_open(scb);
  serial_unref(scb);
  if (still_open) serial_base::reschedule(scb);
}

void push_event(serial &scb) {
  // Timers fire once.
  scb.async_state = NOTHING_SCHEDULED;
  run_async_handler_and_reschedule(scb);
}

void fd_event(serial &scb, int error) {
  if (error) {
    scb.bufcnt = SERIAL_ERROR;
  } else if (scb.bufcnt == 0) {
    scb.input_ready = false;
    ssize_t nr = scb.ops->read_prim(scb, serial_buffer_size);
    if (nr == 0)
      scb.bufcnt = SERIAL_EOF;
    else if (nr > 0) {
      scb.bufcnt = static_cast<int>(nr);
      scb.bufp = scb.buffer();
    } else
      scb.bufcnt = SERIAL_ERROR;
  }
  run_async_handler_and_reschedule(scb);
}

void watch_fd(serial &scb) {
  add_file_handler(scb.fd, [&scb](int error) { fd_event(scb, error); });
}

int start_timer(serial &scb) {
  return create_timer(0, [&scb] { push_event(scb); });
}

} // namespace

namespace serial_base {

void copy_error_output(serial &scb, bool close_at_end) {
  while (scb.error_fd >= 0) {
    size_t to_read = 80;
    int available = scb.ops->avail(scb, scb.error_fd);
    if (available != -1) {
      if (available == 0) break;
      to_read = std::min<size_t>(to_read, static_cast<size_t>(available));
    }
    char text[80];
    ssize_t got = ::read(scb.error_fd, text, to_read);
    if (got < 0) break;
    if (got == 0) {
      if (!close_at_end) break;
      ::close(scb.error_fd);
      scb.error_fd = -1;
      break;
    }
    // What the command says comes after what the debugger has said so far, whichever of its streams holds that.
    if (ui_file *out = vesk_stdout()) out->flush();
    std::string_view rest(text, static_cast<size_t>(got));
    for (size_t newline; (newline = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(newline + 1)) {
      fputs_unfiltered(rest.substr(0, newline), *vesk_stderr());
      fputs_unfiltered("\n", *vesk_stderr());
    }
    fputs_unfiltered(rest, *vesk_stderr());
    vesk_stderr()->flush();
  }
}

void copy_ready_error_output(serial &scb) {
  if (std::exchange(scb.error_output_ready, false)) copy_error_output(scb, true);
}

namespace {

/// Waits up to TIMEOUT seconds (for ever when negative) until the connection is readable: 0, or a `serial_rc`. What
/// the error channel says meanwhile is shown as it comes.
int wait_for_input(serial &scb, int timeout) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::seconds(std::max(timeout, 0));
  for (;;) {
    // The error channel is watched with the connection, and read only when it has something to say.
    fd_set readfds, exceptfds;
    FD_ZERO(&readfds);
    FD_ZERO(&exceptfds);
    FD_SET(scb.fd, &readfds);
    FD_SET(scb.fd, &exceptfds);
    const int error_fd = scb.error_fd;
    if (error_fd >= 0) FD_SET(error_fd, &readfds);
    timeval wait{timeout < 0 ? 1 : 0, 0};
    if (timeout > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - clock::now()).count();
      if (left > 0) wait = {static_cast<time_t>(left / 1000000), static_cast<suseconds_t>(left % 1000000)};
    }
    // A termination request, or an interrupt that is to end the wait, ends it whether it came before the wait began
    // or during it.
    if (read_interrupted()) {
      errno = EINTR;
      return SERIAL_ERROR;
    }
    int ready = vesk_select(std::max(scb.fd, error_fd) + 1, &readfds, nullptr, &exceptfds, &wait);
    // A termination request, or such an interrupt, ends the wait as a failure of the line with EINTR, whoever will
    // not send.
    if (ready < 0 && errno == EINTR && !read_interrupted()) continue;
    if (ready < 0) return SERIAL_ERROR;
    if (ready > 0 && error_fd >= 0 && FD_ISSET(error_fd, &readfds)) scb.error_output_ready = true;
    if (FD_ISSET(scb.fd, &readfds) || FD_ISSET(scb.fd, &exceptfds)) return 0;
    copy_ready_error_output(scb);
    if (timeout >= 0 && clock::now() >= deadline) return SERIAL_TIMEOUT;
  }
}

} // namespace

int wait_and_read(serial &scb, int timeout) {
  // A wait that has just found the connection readable leaves nothing to wait for.
  if (!std::exchange(scb.input_ready, false))
    if (const int status = wait_for_input(scb, timeout); status != 0) return status;
  ssize_t nr = scb.ops->read_prim(scb, serial_buffer_size);
  if (nr == 0) return SERIAL_EOF;
  if (nr < 0) return SERIAL_ERROR;
  scb.bufcnt = static_cast<int>(nr) - 1;
  scb.bufp = scb.buffer();
  return *scb.bufp++;
}

int finish_read(serial &scb, int status) {
  if (status == SERIAL_EOF || status == SERIAL_ERROR)
    scb.bufcnt = status;
  else if (status == SERIAL_TIMEOUT)
    scb.bufcnt = 0;
  // At the end of the connection all that the far side said goes out; otherwise what a wait found there.
  if (status == SERIAL_EOF || status == SERIAL_ERROR) {
    // The failure is reported by its errno, which reading the error channel (a pipe that does not block) would set.
    const int failure = errno;
    scb.error_output_ready = false;
    copy_error_output(scb, true);
    errno = failure;
  } else {
    copy_ready_error_output(scb);
  }
  reschedule(scb);
  return status;
}

int readchar(serial &scb, int timeout) {
  if (scb.bufcnt > 0) {
    --scb.bufcnt;
    const int c = *scb.bufp++;
    // The far side's error output is copied whenever the buffer is read again, not once for every byte in it: a
    // reply of a few hundred bytes would otherwise cost as many reads of the error channel.
    reschedule(scb);
    return c;
  }
  // An end of the input or an error sticks until the input is flushed.
  if (scb.bufcnt < 0) return finish_read(scb, scb.bufcnt);
  return finish_read(scb, scb.ops->read_step(scb, timeout));
}

namespace {

/// Makes the descriptor's writes return rather than wait, for as long as the object lives, so that a far side that
/// takes nothing holds the writer only as long as the writer's own wait allows.
class nonblocking_writes {
public:
  explicit nonblocking_writes(int fd) : fd_(fd), flags_(::fcntl(fd, F_GETFL)) {
    if (flags_ >= 0 && (flags_ & O_NONBLOCK) == 0) ::fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK);
  }
  nonblocking_writes(const nonblocking_writes &) = delete;
  nonblocking_writes &operator=(const nonblocking_writes &) = delete;
  ~nonblocking_writes() {
    if (flags_ >= 0 && (flags_ & O_NONBLOCK) == 0) {
      const int saved = errno;
      ::fcntl(fd_, F_SETFL, flags_);
      errno = saved;
    }
  }

private:
  int fd_;
  int flags_;
};

} // namespace

bool write_all(serial &scb, byte_view bytes) {
  using clock = std::chrono::steady_clock;
  const int presses = presses_to_count_from();
  std::optional<nonblocking_writes> nonblocking;
  if (!scb.ops->writes_without_waiting()) nonblocking.emplace(scb.fd);
  // Once part of the bytes is out, the rest must follow: the far side would read what comes next (an interrupt, the
  // next packet) as the rest of a frame cut short. Only a termination request or the time allowed ends such a write
  // then; a press of the interrupt key ends only a write of which nothing went out. Where writes have no time limit,
  // a press gives the far side `seconds_after_a_press` from its last byte to take more.
  constexpr int seconds_after_a_press = 1;
  bool sent_some = false, pressed = false;
  const auto allowed = [&] { return scb.write_timeout >= 0 || !pressed ? scb.write_timeout : seconds_after_a_press; };
  // The time allowed runs from the last byte that the far side took.
  auto last_taken = clock::now();
  // A press that no one has acted on yet ends the writes that follow at once, until the far side is given up.
  if (!interrupted_since(presses)) scb.given_up_for_press.reset();
  while (!bytes.empty()) {
    const ssize_t written = scb.ops->write_prim(scb, bytes.data(), bytes.size());
    if (written > 0) {
      bytes = bytes.subspan(size_t(written));
      sent_some = true;
      last_taken = clock::now();
      scb.given_up_for_press.reset();
      continue;
    }
    // Nothing written of a count that is not nothing is no wait for room but a line that takes nothing any more.
    if (written == 0) errno = EIO;
    if (written == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return false;
    // The far side takes nothing now: wait for room, in steps, so that the user's requests are heard.
    if (termination_requested()) {
      errno = EINTR;
      return false;
    }
    if (!sent_some && interrupted_since(presses)) {
      const auto now = clock::now();
      if (!scb.given_up_for_press) scb.given_up_for_press = now;
      const bool spent =
          scb.write_timeout >= 0 && now - *scb.given_up_for_press >= std::chrono::seconds(scb.write_timeout);
      errno = spent ? ETIMEDOUT : EINTR;
      return false;
    }
    pressed = pressed || interrupted_since(presses);
    int step = 1000;
    if (const int seconds = allowed(); seconds >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            last_taken + std::chrono::seconds(seconds) - clock::now())
                            .count();
      if (left <= 0) {
        errno = ETIMEDOUT;
        return false;
      }
      step = int(std::min<long long>(left, step));
    }
    pollfd room{scb.fd, POLLOUT, 0};
    if (::poll(&room, 1, step) < 0 && errno != EINTR) return false;
  }
  return true;
}

void reschedule(serial &scb) {
  if (!serial_is_async_p(scb)) return;
  int next;
  switch (scb.async_state) {
  case FD_SCHEDULED:
    if (scb.bufcnt == 0) {
      next = FD_SCHEDULED;
    } else {
      delete_file_handler(scb.fd);
      next = start_timer(scb);
    }
    break;
  case NOTHING_SCHEDULED:
    if (scb.bufcnt == 0) {
      watch_fd(scb);
      next = FD_SCHEDULED;
    } else {
      next = start_timer(scb);
    }
    break;
  default:
    if (scb.bufcnt == 0) {
      delete_timer(scb.async_state);
      watch_fd(scb);
      next = FD_SCHEDULED;
    } else {
      next = scb.async_state;
    }
  }
  if (serial_debug_p(scb)) {
    if (next == FD_SCHEDULED && scb.async_state != FD_SCHEDULED) trace_async(scb, "fd-scheduled");
    if (next >= 0 && scb.async_state == FD_SCHEDULED) trace_async(scb, "timer-scheduled");
  }
  scb.async_state = next;
}

} // namespace serial_base

void serial_ops::fdopen(serial &scb, int fd) { scb.fd = fd; }

int serial_ops::readchar(serial &scb, int timeout) { return serial_base::readchar(scb, timeout); }

int serial_ops::read_step(serial &scb, int timeout) { return serial_base::wait_and_read(scb, timeout); }

int serial_ops::write(serial &scb, const void *buffer, size_t count) {
  return serial_base::write_all(scb, byte_view(static_cast<const uint8_t *>(buffer), count)) ? 0 : 1;
}

int serial_ops::flush_input(serial &scb) {
  if (scb.bufcnt < 0) return SERIAL_ERROR;
  scb.bufcnt = 0;
  scb.bufp = serial::nothing_read;
  return 0;
}

std::unique_ptr<serial_ttystate> serial_ops::get_tty_state(serial &) { return std::make_unique<no_ttystate>(); }

std::unique_ptr<serial_ttystate> serial_ops::copy_tty_state(serial &, const serial_ttystate &) {
  return std::make_unique<no_ttystate>();
}

void serial_ops::async(serial &scb, bool on) {
  if (on) {
    scb.async_state = NOTHING_SCHEDULED;
    trace_async(scb, "asynchronous");
    serial_base::reschedule(scb);
    return;
  }
  trace_async(scb, "synchronous");
  if (scb.async_state == FD_SCHEDULED)
    delete_file_handler(scb.fd);
  else if (scb.async_state >= 0)
    delete_timer(scb.async_state);
  scb.async_state = NOTHING_SCHEDULED;
}

} // namespace vesk
