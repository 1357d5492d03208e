// Runs programs one after another, each reading what the one before it wrote.
//
//   pex_obj pipeline(PEX_USE_PIPES, "pelk");
//   if (auto error = pipeline.run(PEX_SEARCH, "tevu", compiler_arguments)) ...
//   if (auto error = pipeline.run(PEX_SEARCH | PEX_LAST, "as", assembler_arguments)) ...
//   const auto statuses = pipeline.get_status(2);
#pragma once

#include "libquarn/flag_set.h"
#include "libquarn/output_stream.h"
#include "libquarn/process_backend.h"
#include "libquarn/temporary_file.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using pex_pipeline_flags = flag_set<struct pex_pipeline_flags_tag>;
inline constexpr pex_pipeline_flags PEX_RECORD_TIMES{1};
/// Connect the programs by pipes instead of temporary files.
inline constexpr pex_pipeline_flags PEX_USE_PIPES{2};
/// Keep the temporary files.
inline constexpr pex_pipeline_flags PEX_SAVE_TEMPS{4};

using pex_run_flags = flag_set<struct pex_run_flags_tag>;
/// No program follows: the output goes to the named file or to standard output.
inline constexpr pex_run_flags PEX_LAST{1};
/// Look for the executable along PATH.
inline constexpr pex_run_flags PEX_SEARCH{2};
/// The output name is a suffix for the pipeline's temporary base name.
inline constexpr pex_run_flags PEX_SUFFIX{4};
inline constexpr pex_run_flags PEX_STDERR_TO_STDOUT{8};
/// Send the error stream to the pipe of `read_err`.
inline constexpr pex_run_flags PEX_STDERR_TO_PIPE{64};
/// These make no difference on this host.
inline constexpr pex_run_flags PEX_BINARY_INPUT{16}, PEX_BINARY_OUTPUT{32}, PEX_BINARY_ERROR{128};

/// Why a program was not started.
struct pex_error {
  std::string_view text;
  int error_number = 0; ///< Zero when no system error applies.
};

/// The files that a program writes in place of the defaults.
struct pex_outputs {
  std::optional<std::string> output = {};
  std::optional<std::string> error = {};
};

/// Closes what it opened, reaps its children and removes its temporary files when it is destroyed. If no status was
/// ever collected, children still running are sent SIGTERM.
class pex_obj {
public:
  /// `pname` begins the message of a child that cannot be executed; `tempbase` begins the names of temporary files.
  pex_obj(pex_pipeline_flags flags, std::string_view pname, std::optional<std::string> tempbase = {},
          std::unique_ptr<const pex_funcs> funcs = std::make_unique<unix_pex_funcs>());
  pex_obj(const pex_obj &) = delete;
  pex_obj &operator=(const pex_obj &) = delete;
  ~pex_obj();

  /// Starts the next program; `arguments` begin with its name. Gives nothing on success.
  [[nodiscard]] std::optional<pex_error> run(pex_run_flags flags, std::string_view executable,
                                             std::span<const std::string> arguments, const pex_outputs &outputs = {}) {
    return run_in_environment(flags, executable, arguments, std::nullopt, outputs);
  }
  [[nodiscard]] std::optional<pex_error> run_in_environment(pex_run_flags flags, std::string_view executable,
                                                            std::span<const std::string> arguments,
                                                            std::optional<std::span<const std::string>> environment,
                                                            const pex_outputs &outputs = {});

  // The next four set `errno` when they fail.

  /// A file to fill before the first `run`, which closes the stream and feeds the file to its program.
  [[nodiscard]] output_stream *input_file(pex_run_flags flags = {}, const std::optional<std::string> &name = {});
  /// A pipe to the first program, asked for before it is run and only with `PEX_USE_PIPES`.
  [[nodiscard]] file_descriptor input_pipe();
  /// What the latest program writes; it must have been run without `PEX_LAST`. This completes the pipeline.
  [[nodiscard]] file_descriptor read_output();
  /// The error stream of the program that was run with `PEX_STDERR_TO_PIPE`.
  [[nodiscard]] file_descriptor read_err();

  /// Waits for all programs and gives the first `count` wait statuses, zero beyond those run; nothing if waiting
  /// failed.
  [[nodiscard]] std::optional<std::vector<int>> get_status(size_t count);
  /// The same for processor times, which needs `PEX_RECORD_TIMES`.
  [[nodiscard]] std::optional<std::vector<pex_time>> get_times(size_t count);

private:
  /// A child's standard streams; a closed one stands for our own.
  struct streams {
    file_descriptor input, output, error;
  };

  bool accepts_input() const;
  std::optional<std::string> intermediate_name(pex_run_flags flags, const std::optional<std::string> &name) const;
  void remove_later(const std::string &name);
  std::optional<pex_error> open_input(streams &child);
  std::optional<pex_error> open_output(streams &child, pex_run_flags flags, std::optional<std::string> name);
  std::optional<pex_error> open_error(streams &child, pex_run_flags flags, const std::optional<std::string> &name);
  std::optional<pex_error> wait_for_all(bool terminate);
  template <class Field> std::optional<std::vector<Field>> collect(size_t count, Field child_outcome::*field);

  pex_pipeline_flags flags_;
  std::string pname_;
  std::optional<std::string> tempbase_;
  std::unique_ptr<const pex_funcs> funcs_;
  std::vector<temporary_file> temporaries_;

  // The next program reads the named file, or else the pipe, or else our standard input.
  std::optional<std::string> next_input_name_;
  file_descriptor next_input_;
  bool complete_ = false;

  std::unique_ptr<output_stream> input_file_;
  file_descriptor stderr_pipe_;
  std::vector<pid_t> children_;
  std::vector<child_outcome> outcomes_; ///< Of the children waited for, which are the first ones.
  bool status_lost_ = false;
};

struct pex_result {
  std::optional<pex_error> error;
  int status = 0; ///< The wait status, when there was no error.
};

/// Runs one program to its end. Without `PEX_LAST` its output goes to a temporary file and is lost.
[[nodiscard]] pex_result pex_one(pex_run_flags flags, std::string_view executable,
                                 std::span<const std::string> arguments, std::string_view pname,
                                 const pex_outputs &outputs = {});
