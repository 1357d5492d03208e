/*
 * Keeps two sets of file names and deletes those files at exit or on a fatal signal. Names enter
 * when a file is created or handed over, and leave when their queue is deleted or, for outputs
 * worth keeping, when the failure queue is cleared. The signal handler walks the same sets, so
 * they are changed only while the fatal signals are blocked.
 */
#include "pelk/run/temporary_files.h"

#include "libquarn/program.h"
#include "libquarn/response_file.h"
#include "libquarn/temporary_file.h"

#include <atomic>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pelk {
namespace {

constexpr int fatal_signals[] = {SIGINT, SIGHUP, SIGTERM, SIGPIPE};

/// The one way in which a signal handler can reach the queues.
std::atomic<const temporary_files *> files_of_process;

sigset_t fatal_signal_set() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : fatal_signals) sigaddset(&signals, signal);
  return signals;
}

/// Keeps the handler away from a queue that is being changed.
class signals_held {
public:
  signals_held() {
    const sigset_t signals = fatal_signal_set();
    sigprocmask(SIG_BLOCK, &signals, &previous_);
  }
  signals_held(const signals_held &) = delete;
  signals_held &operator=(const signals_held &) = delete;
  // Puts back the earlier mask instead of unblocking, so signals that were blocked before stay
  // blocked. One that arrived in between can be delivered from here on.
  ~signals_held() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

private:
  sigset_t previous_{};
};

/// False only when a regular file could not be deleted. Safe in a signal handler.
bool delete_if_ordinary(const std::string &name) {
  struct stat status{};
  return stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || unlink(name.c_str()) == 0;
}

} // namespace

temporary_files::~temporary_files() {
  if (files_of_process == this) files_of_process = nullptr;
}

void temporary_files::delete_at_exit() {
  // The hook holds `this`, so the object must still exist when the exit hooks run.
  xatexit([this] {
    delete_failure_queue();
    delete_temp_files();
  });

  files_of_process = this;
  struct sigaction handling{};
  handling.sa_handler = fatal_signal;
  handling.sa_mask = fatal_signal_set();
  for (const int signal : fatal_signals) {
    struct sigaction previous{};
    // A signal that is already ignored, as SIGHUP is under nohup, stays ignored.
    if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
      sigaction(signal, &handling, nullptr);
  }
}

void temporary_files::fatal_signal(int signal) {
  if (const temporary_files *files = files_of_process)
    for (const queue *names : {&files->failure_delete_queue_, &files->always_delete_queue_})
      for (const std::string &name : *names) delete_if_ordinary(name);
  // Dying of the signal itself tells the parent what happened.
  std::signal(signal, SIG_DFL);
  // The signal is blocked while its handler runs, so this one stays pending and ends the process
  // once the handler returns.
  kill(getpid(), signal);
}

std::string temporary_files::create(std::string_view suffix) {
  // Held before the file is made: a signal between making and queueing it would otherwise leave a
  // file that nobody deletes.
  const signals_held held;
  return *always_delete_queue_.insert(make_temp_file(suffix)).first;
}

std::string temporary_files::create_at_file(std::span<const std::string> arguments, bool keep) {
  // A kept file never enters the queue, so it outlives the run.
  const std::string name = keep ? make_temp_file() : create("");
  const std::unique_ptr<output_stream> file = output_stream::create(name);
  if (!file) diagnostics_.fatal_error("could not open temporary response file %s", name);
  file->write(writeargv(arguments));
  if (!file->flush()) diagnostics_.fatal_error("could not write to temporary response file %s", name);
  if (!file->close()) diagnostics_.fatal_error("could not close temporary response file %s", name);
  return "@" + name;
}

void temporary_files::delete_always(const std::string &name) {
  const signals_held held;
  always_delete_queue_.insert(name);
}

void temporary_files::delete_on_failure(const std::string &name) {
  const signals_held held;
  failure_delete_queue_.insert(name);
}

void temporary_files::delete_all(queue &names) {
  const signals_held held;
  // The queue is emptied before the first deletion, so a second call finds nothing to do. The
  // signals must stay blocked throughout, because the handler could no longer see the names still
  // waiting.
  for (const std::string &name : std::exchange(names, {}))
    if (!delete_if_ordinary(name) && options_.x_verbose_flag) diagnostics_.error("%s: %m", name);
}

void temporary_files::delete_temp_files() { delete_all(always_delete_queue_); }

void temporary_files::delete_failure_queue() { delete_all(failure_delete_queue_); }

void temporary_files::clear_failure_queue() {
  const signals_held held;
  failure_delete_queue_.clear();
}

} // namespace pelk
