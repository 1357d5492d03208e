// The files that must not outlive the run, and those that must not outlive a failed compilation.
#pragma once

#include "pelk/diagnostics/diagnostic_context.h"
#include "pelk/options/option_state.h"

#include <set>

namespace pelk {

/// Only regular files are ever deleted.
class temporary_files {
public:
  temporary_files(const pelk_options &options, diagnostic_context &diagnostics)
      : options_(options), diagnostics_(diagnostics) {}
  temporary_files(const temporary_files &) = delete;
  temporary_files &operator=(const temporary_files &) = delete;
  ~temporary_files();

  /// Has both queues deleted when the run ends early, by `xexit` or by a signal that is not being ignored.
  void delete_at_exit();

  /// Makes an empty file that is deleted at the end of the run.
  std::string create(std::string_view suffix);
  /// Writes a response file, and gives the argument that stands for it.
  std::string create_at_file(std::span<const std::string> arguments, bool keep);

  void delete_always(const std::string &name);
  void delete_on_failure(const std::string &name);

  void delete_temp_files();
  void delete_failure_queue();
  /// Lets the outputs of a compilation stay.
  void clear_failure_queue();

private:
  using queue = std::set<std::string>;

  static void fatal_signal(int signal);
  void delete_all(queue &names);

  const pelk_options &options_;
  diagnostic_context &diagnostics_;
  queue always_delete_queue_, failure_delete_queue_;
};

} // namespace pelk
