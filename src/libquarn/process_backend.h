// What a pipeline asks of the operating system.
#pragma once

#include "libquarn/file_descriptor.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>

struct pex_time {
  unsigned long user_seconds = 0;
  unsigned long user_microseconds = 0;
  unsigned long system_seconds = 0;
  unsigned long system_microseconds = 0;
};

struct pipe_ends {
  file_descriptor read_end;
  file_descriptor write_end;
};

/// All about one child to be started. The descriptors stay the caller's.
struct child_request {
  std::string_view parent_name; ///< For the child's message when it cannot run the executable.
  std::string executable;
  std::span<const std::string> arguments;
  std::optional<std::span<const std::string>> environment; ///< Ours when there is none.
  bool search = false;
  bool error_to_output = false;
  int input = STDIN_FILENO;
  int output = STDOUT_FILENO;
  int error = STDERR_FILENO;
};

struct child_outcome {
  int status = 0; ///< As `waitpid` gives it.
  pex_time time;
};

/// Each operation leaves the reason for a failure in `errno`. Children inherit only their three standard descriptors
/// from among those opened here.
class pex_funcs {
public:
  virtual ~pex_funcs() = default;

  virtual file_descriptor open_read(std::string_view name) const = 0;
  virtual file_descriptor open_write(std::string_view name) const = 0;
  virtual std::optional<pipe_ends> pipe() const = 0;
  /// Fails only when no process can be made. A child that cannot run its executable says so itself and exits with 255.
  virtual std::optional<pid_t> exec_child(const child_request &request) const = 0;
  /// With `terminate`, asks the child to end first.
  virtual std::optional<child_outcome> wait(pid_t child, bool terminate) const = 0;
};

class unix_pex_funcs : public pex_funcs {
public:
  file_descriptor open_read(std::string_view name) const override { return file_descriptor::open_for_reading(name); }
  file_descriptor open_write(std::string_view name) const override { return file_descriptor::open_for_writing(name); }
  std::optional<pipe_ends> pipe() const override;
  std::optional<pid_t> exec_child(const child_request &request) const override;
  std::optional<child_outcome> wait(pid_t child, bool terminate) const override;
};
