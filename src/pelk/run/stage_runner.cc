/*
 * Turns a pipeline of commands into running processes and sums up how they ended. `execute` looks
 * up the programs and puts the wrapper in front, prints the result if asked to, then starts the
 * stages, waits for them and judges each one. One list of stages serves printing, running and
 * reporting alike. The greatest status and the counts build up over the runner's life and are not
 * reset between pipelines.
 */
#include "pelk/run/stage_runner.h"

#include "libquarn/ascii.h"
#include "libquarn/pipeline.h"
#include "libquarn/resources.h"
#include "libquarn/split_list.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>

namespace pelk {
namespace {

bool is_special_in_quotes(char c) { return c == '"' || c == '\\' || c == '$'; }

std::string double_quoted(std::string_view word) {
  std::string quoted = "\"";
  for (const char c : word) {
    if (is_special_in_quotes(c)) quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

// An empty word passes too, since it has no character to fail the test, so `echo` checks for
// emptiness itself.
bool is_plain_word(std::string_view word) {
  return std::ranges::all_of(word, [](char c) { return ascii::is_idnum(c) || c == '/' || c == '-' || c == '.'; });
}

double seconds(double whole, double microseconds) { return whole + microseconds / microseconds_per_second; }

} // namespace

// Changes the environment of this process, which the stages inherit when they start, so it has to
// be called before `execute`. An existing value is replaced.
void stage_runner::xputenv(const std::string &name, const std::string &value) const {
  if (options_.x_verbose_flag) fnotice(standard_error(), "%s=%s\n", name, value);
  setenv(name.c_str(), value.c_str(), true);
}

void stage_runner::report_times_to_file(const std::string &name) {
  times_file_name_ = name;
  times_file_ = file_descriptor::open(name, O_WRONLY | O_CREAT | O_APPEND);
}

bool stage_runner::execute(const command_pipeline &commands) {
  const std::vector<stage> stages = locate(commands);
  if (options_.x_verbose_flag) echo(stages);
  // A pipeline counts even when `verbose_only` keeps it from running, and it then passes as a
  // success.
  ++execution_count_;
  return verbose_only || run(stages);
}

std::vector<stage_runner::stage> stage_runner::locate(const command_pipeline &commands) const {
  std::vector<stage> stages;
  for (const argument_vector &command : commands) {
    const std::optional<std::string> path = paths_.find_program(command.front());
    stages.push_back({command.front(), command, path.has_value()});
    // A program that is not found keeps its plain name, and `run` has it searched for along PATH.
    if (path) stages.back().argv.front() = *path;
  }

  const std::string wrapper = options_.x_wrapper_string.value_or("");
  // With the wrapper "env,-i" the first stage becomes `env -i PROGRAM ...`; the other stages run
  // unwrapped.
  if (const std::vector<std::string_view> words = split_nonempty(wrapper, ","); !words.empty()) {
    stage &first = stages.front();
    first.argv.insert(first.argv.begin(), words.begin(), words.end());
    first.prog = words.front();
    // The wrapper now stands first and was not looked up in the program directories, so PATH must
    // be searched even if the program behind it was found.
    first.found = false;
  }
  return stages;
}

void stage_runner::echo(std::span<const stage> stages) const {
  std::string text = options_.x_help_flag ? "\n" : "";
  for (const stage &stage : stages) {
    for (const std::string &word : stage.argv)
      format_to(text, " %s", word.empty() || (verbose_only && !is_plain_word(word)) ? double_quoted(word) : word);
    text += &stage == &stages.back() ? "\n" : " |\n";
  }
  standard_error().write(text);
}

bool stage_runner::run(std::span<const stage> stages) {
  const bool timed = options_.x_report_times || times_file_;
  // Text still in the buffer goes out first, or it could appear after what the stages print.
  standard_output().flush();
  pex_obj pipeline(timed ? PEX_USE_PIPES | PEX_RECORD_TIMES : PEX_USE_PIPES, diagnostics_.progname);
  // All stages are started before any is waited for, since one can block until its neighbour reads
  // or writes the pipe.
  for (const stage &stage : stages) {
    pex_run_flags flags;
    flags.set(PEX_LAST, &stage == &stages.back());
    flags.set(PEX_SEARCH, !stage.found);
    if (const std::optional<pex_error> error = pipeline.run(flags, stage.argv.front(), stage.argv)) {
      // Zero means that no system error is behind the failure, so there is no errno text to add.
      if (error->error_number == 0) diagnostics_.fatal_error("%s", error->text);
      errno = error->error_number;
      diagnostics_.pfatal_with_name(error->text);
    }
  }

  const std::optional<std::vector<int>> statuses = pipeline.get_status(stages.size());
  if (!statuses) diagnostics_.fatal_error("failed to get exit status: %m");
  const std::optional<std::vector<pex_time>> times = timed ? pipeline.get_times(stages.size()) : std::nullopt;
  if (timed && !times) diagnostics_.fatal_error("failed to get process times: %m");

  bool succeeded = true;
  for (size_t index = 0; index < stages.size(); ++index) {
    // `&=` does not short-circuit: stages after a failed one are judged too, so their statuses
    // still count.
    succeeded &= judge(stages[index], (*statuses)[index]);
    if (times) report_time(stages[index], (*times)[index]);
  }
  return succeeded;
}

bool stage_runner::judge(const stage &stage, int status) {
  if (!WIFSIGNALED(status)) {
    // The maximum starts at 1, so statuses 0 and 1 leave it alone, while 1, 4 and 2 in turn end at
    // 4.
    greatest_status_ = std::max(greatest_status_, WEXITSTATUS(status));
    return WEXITSTATUS(status) == 0;
  }
  // A broken pipe only means that a later stage gave up, and that one has said why.
  if (WTERMSIG(status) != SIGPIPE)
    diagnostics_.internal_error_elsewhere("%s (program %s)", strsignal(WTERMSIG(status)), stage.prog);
  ++signal_count_;
  return false;
}

void stage_runner::report_time(const stage &stage, const pex_time &time) {
  const double user = seconds(time.user_seconds, time.user_microseconds);
  const double system = seconds(time.system_seconds, time.system_microseconds);
  if (user + system == 0) return;
  if (options_.x_report_times) fnotice(standard_error(), "# %s %.2f %.2f\n", stage.prog, user, system);
  if (!times_file_) return;

  std::string line = format("%g %g", user, system);
  for (const std::string &argument : stage.argv) {
    // The file gets the name from the spec, not the path that was found for it.
    const std::string &word = &argument == &stage.argv.front() ? stage.prog : argument;
    const bool needs_quotes =
        std::ranges::any_of(word, [](char c) { return is_special_in_quotes(c) || ascii::is_space(c); });
    format_to(line, " %s", needs_quotes ? double_quoted(word) : word);
  }
  if (!write_all(times_file_.get(), line + '\n')) diagnostics_.error("%s: %m", times_file_name_);
}

} // namespace pelk
