// The event loop. One loop serves every source of work: readable descriptors (the terminal, a remote connection,
// pipes), one-shot timers, asynchronous signal handlers that real signal handlers mark ready, and asynchronous event
// sources that other modules mark ready. Work goes through one first-in first-out queue, so that every handler runs
// from the loop, never from a signal handler, and an error that a handler throws unwinds only to the loop.
#pragma once

#include "vesk/support/errors.h"

#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <sys/select.h>
#include <vector>

struct pollfd;

namespace vesk {

/// Called with `error` set when the descriptor reported an error condition.
using file_handler_func = std::function<void(int error)>;

/// A source that a real signal handler marks ready; the loop then runs its procedure. Marking stores an integer and
/// writes a byte to the loop's wake-up pipe, so that a signal that comes just before the loop blocks still ends the
/// wait.
class async_signal_handler {
public:
  async_signal_handler(std::function<void()> proc, int wake_fd) : proc_(std::move(proc)), wake_fd_(wake_fd) {}

private:
  friend class event_loop;
  volatile std::sig_atomic_t ready_ = 0;
  std::function<void()> proc_;
  int wake_fd_;
};

/// The same for asynchronous event sources of the debugger's own modules.
class async_event_handler {
public:
  explicit async_event_handler(std::function<void()> proc) : proc_(std::move(proc)) {}

private:
  friend class event_loop;
  bool ready_ = false;
  std::function<void()> proc_;
};

/// The mask bits of a descriptor watched with `select`.
enum select_mask : int { VESK_READABLE = 2, VESK_WRITABLE = 4, VESK_EXCEPTION = 8 };

class event_loop {
public:
  /// Microseconds since the epoch; a test gives a clock of its own.
  using clock = std::function<int64_t()>;
  explicit event_loop(clock now = {});
  event_loop(const event_loop &) = delete;
  event_loop &operator=(const event_loop &) = delete;
  ~event_loop();

  /// Watches `fd` for input. A descriptor that `poll` cannot watch switches the loop to `select` for good.
  void add_file_handler(int fd, file_handler_func proc);
  void delete_file_handler(int fd);
  /// Stops watching `fd` and hands back its procedure, to be registered again later; empty when none was registered.
  file_handler_func take_file_handler(int fd);

  /// A one-shot timer; returns its id (the first is 1, ids are never reused).
  int create_timer(int milliseconds, std::function<void()> proc);
  /// Unknown ids are ignored.
  void delete_timer(int id);

  async_signal_handler *create_async_signal_handler(std::function<void()> proc);
  /// Safe in a signal handler.
  static void mark_async_signal_handler(async_signal_handler *handler);
  static void call_async_signal_handler(async_signal_handler *handler) { handler->proc_(); }
  /// Nulls the caller's pointer.
  void delete_async_signal_handler(async_signal_handler **handler);

  async_event_handler *create_async_event_handler(std::function<void()> proc);
  static void mark_async_event_handler(async_event_handler *handler) { handler->ready_ = true; }
  void delete_async_event_handler(async_event_handler **handler);

  /// Serves at most one batch of work: -1 when there is no source left to wait on, 1 otherwise.
  int vesk_do_one_event();

  /// Looks at the first timer: queues its event when it is due, and gives the wait until it (none without timers).
  std::optional<int64_t> poll_timers();
  /// The blocking wait that `poll` would be given now, in milliseconds; -1 for no limit.
  int poll_timeout_milliseconds() const;
  bool use_poll() const { return use_poll_; }
  size_t queued_events() const { return queue_.size(); }

private:
  struct file_handler {
    int fd;
    /// `poll` event bits, or the `select` bits above.
    int mask;
    int ready_mask = 0;
    file_handler_func proc;
  };
  struct vesk_timer {
    int64_t when;
    int timer_id;
    std::function<void()> proc;
  };

  file_handler *find_file_handler(int fd);
  void create_file_handler(int fd, int mask, file_handler_func proc);
  void watch(const file_handler &handler);
  void unwatch(const file_handler &handler);
  void switch_to_select();
  bool process_event();
  void poll_async_event_handlers();
  int vesk_wait_for_event(bool block);
  void queue_file_events_poll(int ready);
  void queue_file_events_select(int ready);
  void handle_file_event(int fd);
  void handle_timer_event();
  void drain_wake_pipe();

  clock now_;
  /// Read and write ends of the wake-up pipe, made with the first asynchronous signal handler; -1 before.
  int wake_fds_[2] = {-1, -1};
  bool use_poll_ = true;
  std::list<file_handler> file_handlers_;
  std::vector<struct pollfd> poll_fds_;
  fd_set check_masks_[3];
  fd_set ready_masks_[3];
  int num_fds_ = 0;
  std::list<vesk_timer> timers_;
  int num_timers_ = 0;
  /// The delay until the first timer, in microseconds, when `timeout_valid_`.
  int64_t timeout_ = 0;
  bool timeout_valid_ = false;
  std::list<std::unique_ptr<async_signal_handler>> signal_handlers_;
  std::list<std::unique_ptr<async_event_handler>> event_handlers_;
  std::deque<std::function<void()>> queue_;
  /// Which source the next pass looks at first: 0 timers, 1 descriptors, 2 asynchronous event handlers.
  int round_robin_ = 0;
};

/// The debugger's one loop.
event_loop &the_event_loop();

// The loop's operations under the names the rest of the debugger uses.
inline void add_file_handler(int fd, file_handler_func proc) { the_event_loop().add_file_handler(fd, std::move(proc)); }
inline void delete_file_handler(int fd) { the_event_loop().delete_file_handler(fd); }
inline file_handler_func take_file_handler(int fd) { return the_event_loop().take_file_handler(fd); }
inline int create_timer(int milliseconds, std::function<void()> proc) {
  return the_event_loop().create_timer(milliseconds, std::move(proc));
}
inline void delete_timer(int id) { the_event_loop().delete_timer(id); }
inline async_signal_handler *create_async_signal_handler(std::function<void()> proc) {
  return the_event_loop().create_async_signal_handler(std::move(proc));
}
inline void mark_async_signal_handler(async_signal_handler *handler) { event_loop::mark_async_signal_handler(handler); }
inline async_event_handler *create_async_event_handler(std::function<void()> proc) {
  return the_event_loop().create_async_event_handler(std::move(proc));
}
inline void mark_async_event_handler(async_event_handler *handler) { event_loop::mark_async_event_handler(handler); }
inline int vesk_do_one_event() { return the_event_loop().vesk_do_one_event(); }

/// Runs the loop until no descriptor is watched. An error that a handler throws goes to `after_error` (the console
/// prints it, enables input again and shows the prompt), and the loop goes on.
void start_event_loop(const std::function<void(const vesk_exception &)> &after_error);

/// Runs the handler at once with `immediate`, else only marks it.
void vesk_call_async_signal_handler(async_signal_handler *handler, bool immediate);
int vesk_select(int n, fd_set *read, fd_set *write, fd_set *except, struct timeval *timeout);
/// Waits that long; -1 when `select` failed.
int vesk_usleep(int64_t microseconds);
/// The C library's text for `errnum`, or "(undocumented errno %d)".
std::string safe_strerror(int errnum);

} // namespace vesk
