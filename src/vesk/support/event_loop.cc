#include "vesk/support/event_loop.h"

#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>

namespace vesk {
namespace {

constexpr int64_t microseconds_per_second = 1000000;

int64_t time_of_day() {
  struct timeval now;
  ::gettimeofday(&now, nullptr);
  return int64_t(now.tv_sec) * microseconds_per_second + now.tv_usec;
}

void flush_standard_streams() {
  if (ui_file *out = vesk_stdout()) out->flush();
  if (ui_file *err = vesk_stderr()) err->flush();
}

} // namespace

event_loop::event_loop(clock now) : now_(now ? std::move(now) : clock(time_of_day)) {
  for (fd_set &set : check_masks_) FD_ZERO(&set);
  for (fd_set &set : ready_masks_) FD_ZERO(&set);
}

event_loop::~event_loop() {
  for (int fd : wake_fds_)
    if (fd >= 0) ::close(fd);
}

event_loop &the_event_loop() {
  static event_loop loop;
  return loop;
}

// Descriptors.

event_loop::file_handler *event_loop::find_file_handler(int fd) {
  auto it =
      std::find_if(file_handlers_.begin(), file_handlers_.end(), [&](const file_handler &h) { return h.fd == fd; });
  return it == file_handlers_.end() ? nullptr : &*it;
}

void event_loop::add_file_handler(int fd, file_handler_func proc) {
  if (use_poll_) {
    struct pollfd probe = {.fd = fd, .events = POLLIN, .revents = 0};
    if (::poll(&probe, 1, 0) == 1 && (probe.revents & POLLNVAL) != 0) switch_to_select();
  }
  create_file_handler(fd, use_poll_ ? POLLIN : VESK_READABLE | VESK_EXCEPTION, std::move(proc));
}

void event_loop::create_file_handler(int fd, int mask, file_handler_func proc) {
  if (file_handler *existing = find_file_handler(fd)) {
    // The conditions watched follow the new mask, so that a second registration is not silently half ignored.
    unwatch(*existing);
    existing->mask = mask;
    existing->proc = std::move(proc);
    watch(*existing);
    return;
  }
  file_handlers_.push_front({.fd = fd, .mask = mask, .ready_mask = 0, .proc = std::move(proc)});
  watch(file_handlers_.front());
}

void event_loop::watch(const file_handler &handler) {
  if (use_poll_) {
    auto entry = std::find_if(poll_fds_.begin(), poll_fds_.end(), [&](const pollfd &p) { return p.fd == handler.fd; });
    if (entry != poll_fds_.end())
      entry->events = short(handler.mask);
    else
      poll_fds_.push_back({.fd = handler.fd, .events = short(handler.mask), .revents = 0});
    num_fds_ = int(poll_fds_.size());
    return;
  }
  const int bits[3] = {VESK_READABLE, VESK_WRITABLE, VESK_EXCEPTION};
  for (int set = 0; set < 3; ++set)
    if ((handler.mask & bits[set]) != 0)
      FD_SET(handler.fd, &check_masks_[set]);
    else
      FD_CLR(handler.fd, &check_masks_[set]);
  num_fds_ = std::max(num_fds_, handler.fd + 1);
}

void event_loop::unwatch(const file_handler &handler) {
  if (use_poll_) {
    std::erase_if(poll_fds_, [&](const pollfd &p) { return p.fd == handler.fd; });
    num_fds_ = int(poll_fds_.size());
    return;
  }
  const int bits[3] = {VESK_READABLE, VESK_WRITABLE, VESK_EXCEPTION};
  for (int set = 0; set < 3; ++set)
    if ((handler.mask & bits[set]) != 0) FD_CLR(handler.fd, &check_masks_[set]);
  if (handler.fd + 1 == num_fds_) {
    num_fds_ = 0;
    for (int fd = handler.fd - 1; fd >= 0 && num_fds_ == 0; --fd)
      for (const fd_set &set : check_masks_)
        if (FD_ISSET(fd, &set)) num_fds_ = fd + 1;
  }
}

void event_loop::switch_to_select() {
  // The handlers registered so far move into the select sets, or their descriptors would no longer be watched.
  use_poll_ = false;
  poll_fds_.clear();
  num_fds_ = 0;
  for (file_handler &handler : file_handlers_) {
    int mask = 0;
    if ((handler.mask & POLLIN) != 0) mask |= VESK_READABLE | VESK_EXCEPTION;
    if ((handler.mask & POLLOUT) != 0) mask |= VESK_WRITABLE;
    if ((handler.mask & POLLPRI) != 0) mask |= VESK_EXCEPTION;
    handler.mask = mask;
    handler.ready_mask = 0;
    watch(handler);
  }
}

void event_loop::delete_file_handler(int fd) {
  auto it =
      std::find_if(file_handlers_.begin(), file_handlers_.end(), [&](const file_handler &h) { return h.fd == fd; });
  if (it == file_handlers_.end()) return;
  unwatch(*it);
  file_handlers_.erase(it);
}

file_handler_func event_loop::take_file_handler(int fd) {
  file_handler *handler = find_file_handler(fd);
  if (handler == nullptr) return {};
  file_handler_func proc = std::move(handler->proc);
  delete_file_handler(fd);
  return proc;
}

void event_loop::handle_file_event(int fd) {
  file_handler *handler = find_file_handler(fd);
  if (handler == nullptr) return;
  int mask, error = 0;
  if (use_poll_) {
    mask = handler->ready_mask & (handler->mask | POLLHUP | POLLERR | POLLNVAL);
    if ((mask & POLLERR) != 0) {
      if (ui_file *out = vesk_stdout()) out->puts(::format("Error detected on fd %d\n", fd));
      error = 1;
    }
    if ((mask & POLLNVAL) != 0) {
      if (ui_file *out = vesk_stdout()) out->puts(::format("Invalid or non-`poll'able fd %d\n", fd));
      error = 1;
    }
  } else {
    if ((handler->ready_mask & VESK_EXCEPTION) != 0) {
      if (ui_file *out = vesk_stdout()) out->puts(::format("Exception condition detected on fd %d\n", fd));
      error = 1;
    }
    mask = handler->ready_mask & handler->mask;
  }
  handler->ready_mask = 0;
  if (mask != 0) {
    // The handler may delete itself while it runs.
    const file_handler_func proc = handler->proc;
    proc(error);
  }
}

// Timers.

int event_loop::create_timer(int milliseconds, std::function<void()> proc) {
  const int64_t when = now_() + int64_t(milliseconds) * 1000;
  auto place = std::find_if(timers_.begin(), timers_.end(), [&](const vesk_timer &t) { return t.when > when; });
  timers_.insert(place, {.when = when, .timer_id = ++num_timers_, .proc = std::move(proc)});
  timeout_valid_ = false;
  return num_timers_;
}

void event_loop::delete_timer(int id) {
  std::erase_if(timers_, [&](const vesk_timer &t) { return t.timer_id == id; });
  timeout_valid_ = false;
}

std::optional<int64_t> event_loop::poll_timers() {
  if (timers_.empty()) {
    timeout_valid_ = false;
    return std::nullopt;
  }
  int64_t delay = timers_.front().when - now_();
  if (delay <= 0) {
    delay = 0;
    queue_.push_back([this] { handle_timer_event(); });
  }
  timeout_ = delay;
  timeout_valid_ = true;
  return delay;
}

int event_loop::poll_timeout_milliseconds() const {
  if (!timeout_valid_) return -1;
  // Rounded up: a wait shorter than the delay would only wake the loop to wait again.
  return int(std::min<int64_t>((timeout_ + 999) / 1000, 0x7fffffff));
}

void event_loop::handle_timer_event() {
  const int64_t now = now_();
  while (!timers_.empty() && timers_.front().when <= now) {
    const std::function<void()> proc = std::move(timers_.front().proc);
    timers_.pop_front();
    proc();
  }
  timeout_valid_ = false;
}

// Asynchronous handlers.

async_signal_handler *event_loop::create_async_signal_handler(std::function<void()> proc) {
  // Both ends never block: a full pipe already wakes the loop, and the loop reads only what is there.
  if (wake_fds_[0] < 0 && ::pipe2(wake_fds_, O_CLOEXEC | O_NONBLOCK) != 0) perror_with_name("pipe");
  signal_handlers_.push_back(std::make_unique<async_signal_handler>(std::move(proc), wake_fds_[1]));
  return signal_handlers_.back().get();
}

void event_loop::mark_async_signal_handler(async_signal_handler *handler) {
  handler->ready_ = 1;
  const int saved_errno = errno;
  const char byte = 0;
  (void)!::write(handler->wake_fd_, &byte, 1);
  errno = saved_errno;
}

void event_loop::drain_wake_pipe() {
  char bytes[64];
  while (::read(wake_fds_[0], bytes, sizeof bytes) > 0) {
  }
}

void event_loop::delete_async_signal_handler(async_signal_handler **handler) {
  auto it = std::find_if(signal_handlers_.begin(), signal_handlers_.end(),
                         [&](const std::unique_ptr<async_signal_handler> &h) { return h.get() == *handler; });
  vesk_assert(it != signal_handlers_.end());
  signal_handlers_.erase(it);
  *handler = nullptr;
}

async_event_handler *event_loop::create_async_event_handler(std::function<void()> proc) {
  event_handlers_.push_back(std::make_unique<async_event_handler>(std::move(proc)));
  return event_handlers_.back().get();
}

void event_loop::delete_async_event_handler(async_event_handler **handler) {
  auto it = std::find_if(event_handlers_.begin(), event_handlers_.end(),
                         [&](const std::unique_ptr<async_event_handler> &h) { return h.get() == *handler; });
  vesk_assert(it != event_handlers_.end());
  event_handlers_.erase(it);
  *handler = nullptr;
}

void event_loop::poll_async_event_handlers() {
  for (const auto &handler : event_handlers_)
    if (handler->ready_) {
      handler->ready_ = false;
      queue_.push_back([proc = handler->proc_] { proc(); });
    }
}

// Serving.

bool event_loop::process_event() {
  bool ran = false;
  for (bool found = true; found;) {
    found = false;
    for (const auto &handler : signal_handlers_)
      if (handler->ready_) {
        handler->ready_ = 0;
        found = ran = true;
        const std::function<void()> proc = handler->proc_;
        proc();
        break;
      }
  }
  if (ran) return true;
  if (queue_.empty()) return false;
  // Taken off the queue before it runs, so that an error it throws leaves no processed event behind.
  const std::function<void()> event = std::move(queue_.front());
  queue_.pop_front();
  event();
  return true;
}

int event_loop::vesk_wait_for_event(bool block) {
  flush_standard_streams();
  if (num_fds_ == 0) return -1;
  // The wake-up pipe is watched beside the handlers' descriptors but is none of theirs: without them the loop ends.
  const int wake = wake_fds_[0];
  int ready;
  if (use_poll_) {
    const int timeout = !block ? 0 : poll_timeout_milliseconds();
    if (wake >= 0) poll_fds_.push_back({.fd = wake, .events = POLLIN, .revents = 0});
    ready = ::poll(poll_fds_.data(), nfds_t(poll_fds_.size()), timeout);
    const int error = errno;
    if (wake >= 0) {
      if (ready > 0 && poll_fds_.back().revents != 0) {
        --ready;
        drain_wake_pipe();
      }
      poll_fds_.pop_back();
    }
    if (ready < 0) {
      if (error == EINTR) return 0;
      errno = error;
      perror_with_name("poll");
    }
    queue_file_events_poll(ready);
  } else {
    for (int set = 0; set < 3; ++set) ready_masks_[set] = check_masks_[set];
    if (wake >= 0) FD_SET(wake, &ready_masks_[0]);
    struct timeval timeout = {0, 0};
    if (block && timeout_valid_)
      timeout = {.tv_sec = time_t(timeout_ / microseconds_per_second),
                 .tv_usec = suseconds_t(timeout_ % microseconds_per_second)};
    ready = ::select(std::max(num_fds_, wake + 1), &ready_masks_[0], &ready_masks_[1], &ready_masks_[2],
                     block && !timeout_valid_ ? nullptr : &timeout);
    if (ready < 0) {
      const int error = errno;
      for (fd_set &set : ready_masks_) FD_ZERO(&set);
      if (error != EINTR) {
        errno = error;
        perror_with_name("select");
      }
      return 0;
    }
    if (wake >= 0 && FD_ISSET(wake, &ready_masks_[0])) {
      FD_CLR(wake, &ready_masks_[0]);
      --ready;
      drain_wake_pipe();
    }
    queue_file_events_select(ready);
  }
  return 0;
}

void event_loop::queue_file_events_poll(int ready) {
  for (pollfd &entry : poll_fds_) {
    if (ready <= 0) break;
    if (entry.revents == 0) continue;
    --ready;
    if (file_handler *handler = find_file_handler(entry.fd)) {
      if (handler->ready_mask == 0) queue_.push_back([this, fd = entry.fd] { handle_file_event(fd); });
      handler->ready_mask = entry.revents;
    }
  }
}

void event_loop::queue_file_events_select(int ready) {
  for (file_handler &handler : file_handlers_) {
    if (ready <= 0) break;
    int mask = 0;
    if (FD_ISSET(handler.fd, &ready_masks_[0])) mask |= VESK_READABLE;
    if (FD_ISSET(handler.fd, &ready_masks_[1])) mask |= VESK_WRITABLE;
    if (FD_ISSET(handler.fd, &ready_masks_[2])) mask |= VESK_EXCEPTION;
    if (mask == 0) continue;
    ready -= __builtin_popcount(unsigned(mask));
    if (handler.ready_mask == 0) queue_.push_back([this, fd = handler.fd] { handle_file_event(fd); });
    handler.ready_mask = mask;
  }
}

int event_loop::vesk_do_one_event() {
  if (process_event()) return 1;
  for (int visited = 0; visited < 3; ++visited) {
    switch (round_robin_) {
    case 0: poll_timers(); break;
    case 1: vesk_wait_for_event(false); break;
    default: poll_async_event_handlers(); break;
    }
    round_robin_ = (round_robin_ + 1) % 3;
  }
  if (process_event()) return 1;
  if (vesk_wait_for_event(true) < 0) return -1;
  process_event();
  return 1;
}

void start_event_loop(const std::function<void(const vesk_exception &)> &after_error) {
  for (int result = 0; result >= 0;) {
    if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { result = vesk_do_one_event(); })) {
      after_error(*caught);
      result = 0;
    }
  }
}

void vesk_call_async_signal_handler(async_signal_handler *handler, bool immediate) {
  if (immediate)
    event_loop::call_async_signal_handler(handler);
  else
    event_loop::mark_async_signal_handler(handler);
}

int vesk_select(int n, fd_set *read, fd_set *write, fd_set *except, struct timeval *timeout) {
  return ::select(n, read, write, except, timeout);
}

int vesk_usleep(int64_t microseconds) {
  struct timeval timeout = {.tv_sec = time_t(microseconds / microseconds_per_second),
                            .tv_usec = suseconds_t(microseconds % microseconds_per_second)};
  return ::select(0, nullptr, nullptr, nullptr, &timeout) < 0 ? -1 : 0;
}

std::string safe_strerror(int errnum) {
  char buffer[256];
  const char *text = ::strerror_r(errnum, buffer, sizeof buffer);
  if (text == nullptr || std::strncmp(text, "Unknown error", 13) == 0)
    return ::format("(undocumented errno %d)", errnum);
  return text;
}

} // namespace vesk
