// Runs the commands that the specs produce, or only shows them.
#pragma once

#include "libquarn/file_descriptor.h"
#include "libquarn/program.h"
#include "pelk/diagnostics/diagnostic_context.h"
#include "pelk/options/option_state.h"
#include "pelk/search/search_paths.h"

struct pex_time;

namespace pelk {

/// Commands that run together, each reading what the one before it writes.
using command_pipeline = std::vector<argument_vector>;

class stage_runner {
public:
  stage_runner(const pelk_options &options, const search_paths &paths, diagnostic_context &diagnostics)
      : options_(options), paths_(paths), diagnostics_(diagnostics) {}

  /// Answers whether every stage succeeded.
  bool execute(const command_pipeline &commands);
  /// Sets a variable for the stages.
  void xputenv(const std::string &name, const std::string &value) const;
  /// Appends the times of the stages to a file, if it can be opened.
  void report_times_to_file(const std::string &name);

  /// Show the commands, quoted, and run none.
  bool verbose_only = false;

  /// The number of pipelines run or shown.
  int execution_count() const { return execution_count_; }
  int greatest_status() const { return greatest_status_; }
  /// The number of stages that died of a broken pipe.
  int signal_count() const { return signal_count_; }

private:
  struct stage {
    /// The program as the spec named it.
    std::string prog;
    argument_vector argv;
    /// Whether the first argument is a path from the program directories, and not a name to look for along PATH.
    bool found = false;
  };

  std::vector<stage> locate(const command_pipeline &commands) const;
  void echo(std::span<const stage> stages) const;
  bool run(std::span<const stage> stages);
  bool judge(const stage &stage, int status);
  void report_time(const stage &stage, const pex_time &time);

  const pelk_options &options_;
  const search_paths &paths_;
  diagnostic_context &diagnostics_;
  std::string times_file_name_;
  file_descriptor times_file_;
  int execution_count_ = 0, greatest_status_ = 1, signal_count_ = 0;
};

} // namespace pelk
