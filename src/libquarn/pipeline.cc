/*
 * Starts a chain of programs, each one's output becoming the next one's input through a pipe or a
 * file. A run opens input, output and error in that order, starts the child and closes the
 * parent's ends. Between runs, the coming input waits in `next_input_name_` or `next_input_`,
 * which `open_output`, `input_file` and `input_pipe` fill and `open_input` or `read_output`
 * empties. Children are waited for in the order they were started, so `outcomes_` matches the
 * front of `children_`.
 */
#include "libquarn/pipeline.h"

#include <cerrno>
#include <utility>

namespace {

constexpr std::string_view unique_placeholder = "XXXXXX";

// Reads `errno`, so it must be called before anything else can change it.
pex_error system_error(std::string_view what) { return {what, errno}; }

int number_or(const file_descriptor &file, int standard) { return file ? file.get() : standard; }

file_descriptor refused(int reason) {
  errno = reason;
  return {};
}

} // namespace

pex_obj::pex_obj(pex_pipeline_flags flags, std::string_view pname, std::optional<std::string> tempbase,
                 std::unique_ptr<const pex_funcs> funcs)
    : flags_(flags), pname_(pname), tempbase_(std::move(tempbase)), funcs_(std::move(funcs)) {}

pex_obj::~pex_obj() {
  // A child that is writing to one of these would otherwise never end.
  next_input_.discard();
  stderr_pipe_.discard();
  // Termination is requested only if no child has been waited for yet. The members go after this
  // body, so the temporary files outlast the children that use them.
  wait_for_all(outcomes_.empty());
}

std::optional<std::string> pex_obj::intermediate_name(pex_run_flags flags,
                                                      const std::optional<std::string> &name) const {
  // A plain name is used as it stands. With `PEX_SUFFIX`, the base "job" and the name ".s" give
  // "job.s"; without a base, the name goes to `make_temp_file`.
  if (name && flags.none(PEX_SUFFIX)) return name;
  if (!tempbase_) return make_temp_file(name.value_or(""));
  if (name) return *tempbase_ + *name;

  std::string_view base = *tempbase_;
  // The base "jobXXXXXX" is passed on as "job".
  if (base.ends_with(unique_placeholder)) base.remove_suffix(unique_placeholder.size());
  auto created = create_unique_file(base);
  if (!created) return std::nullopt;
  return std::move(created->path);
}

void pex_obj::remove_later(const std::string &name) {
  if (flags_.none(PEX_SAVE_TEMPS)) temporaries_.emplace_back(name);
}

std::optional<pex_error> pex_obj::open_input(streams &child) {
  // The stream may still hold text, so it is closed before the program opens the file. The pointer
  // that `input_file` returned is dead from here on.
  if (const auto file = std::move(input_file_); file && !file->close())
    return system_error("closing pipeline input file");
  if (next_input_name_) {
    // The file is complete only when the program writing it has ended.
    if (auto error = wait_for_all(false)) return error;
    child.input = funcs_->open_read(*next_input_name_);
    if (!child.input) return system_error("open temporary file");
    next_input_name_.reset();
    return std::nullopt;
  }
  if (complete_) return pex_error{"pipeline already complete"};
  // For a first program without prepared input this stays closed, and the child gets our standard
  // input.
  child.input = std::move(next_input_);
  return std::nullopt;
}

std::optional<pex_error> pex_obj::open_output(streams &child, pex_run_flags flags, std::optional<std::string> name) {
  if (flags.any(PEX_LAST)) {
    complete_ = true;
    if (!name) return std::nullopt;
    if (flags.any(PEX_SUFFIX)) name = tempbase_.value_or("") + *name;
  } else if (flags_.any(PEX_USE_PIPES)) {
    auto pipe = funcs_->pipe();
    if (!pipe) return system_error("pipe");
    child.output = std::move(pipe->write_end);
    // The read end waits here for the next run or for `read_output`.
    next_input_ = std::move(pipe->read_end);
    return std::nullopt;
  } else {
    name = intermediate_name(flags, name);
    if (!name) return pex_error{"could not create temporary file"};
    next_input_name_ = name;
    // This covers a name given by the caller too: an intermediate file is removed unless
    // `PEX_SAVE_TEMPS` is set.
    remove_later(*name);
  }
  child.output = funcs_->open_write(*name);
  if (!child.output) return system_error("open temporary output file");
  return std::nullopt;
}

std::optional<pex_error> pex_obj::open_error(streams &child, pex_run_flags flags,
                                             const std::optional<std::string> &name) {
  if (name && flags.any(PEX_STDERR_TO_PIPE)) return pex_error{"both ERRNAME and PEX_STDERR_TO_PIPE specified."};
  if (stderr_pipe_) return pex_error{"PEX_STDERR_TO_PIPE used in the middle of pipeline"};
  if (name) {
    child.error = funcs_->open_write(*name);
    if (!child.error) return system_error("open error file");
  } else if (flags.any(PEX_STDERR_TO_PIPE)) {
    auto pipe = funcs_->pipe();
    if (!pipe) return system_error("pipe");
    child.error = std::move(pipe->write_end);
    stderr_pipe_ = std::move(pipe->read_end);
  }
  return std::nullopt;
}

std::optional<pex_error> pex_obj::run_in_environment(pex_run_flags flags, std::string_view executable,
                                                     std::span<const std::string> arguments,
                                                     std::optional<std::span<const std::string>> environment,
                                                     const pex_outputs &outputs) {
  streams child;
  if (auto error = open_input(child)) return error;
  if (auto error = open_output(child, flags, outputs.output)) return error;
  if (auto error = open_error(child, flags, outputs.error)) return error;

  // Text still in our buffer has to come out ahead of what the child writes.
  standard_output().flush();
  const auto started = funcs_->exec_child({.parent_name = pname_,
                                           .executable = std::string(executable),
                                           .arguments = arguments,
                                           .environment = environment,
                                           .search = flags.any(PEX_SEARCH),
                                           .error_to_output = flags.any(PEX_STDERR_TO_STDOUT),
                                           .input = number_or(child.input, STDIN_FILENO),
                                           .output = number_or(child.output, STDOUT_FILENO),
                                           .error = number_or(child.error, STDERR_FILENO)});
  if (!started) return system_error("vfork");
  // Recorded before the closes, so that the child is waited for even if one of them fails.
  children_.push_back(*started);
  // While the parent held a write end, the reader of that pipe would never see its end.
  if (!child.input.close() || !child.output.close() || !child.error.close()) return system_error("close");
  return std::nullopt;
}

bool pex_obj::accepts_input() const { return children_.empty() && !next_input_ && !next_input_name_ && !complete_; }

output_stream *pex_obj::input_file(pex_run_flags flags, const std::optional<std::string> &name) {
  if (!accepts_input()) {
    errno = EINVAL;
    return nullptr;
  }
  auto path = intermediate_name(flags, name);
  if (!path) return nullptr;
  // A name used unchanged is the caller's file and stays; one made up here, such as "job.c" from
  // ".c", is temporary.
  if (path != name) remove_later(*path);
  input_file_ = output_stream::create(*path);
  // Set only on success, so after a failed creation the pipeline still accepts input.
  if (input_file_) next_input_name_ = std::move(path);
  return input_file_.get();
}

file_descriptor pex_obj::input_pipe() {
  if (flags_.none(PEX_USE_PIPES) || !accepts_input()) return refused(EINVAL);
  auto pipe = funcs_->pipe();
  if (!pipe) return {};
  next_input_ = std::move(pipe->read_end);
  return std::move(pipe->write_end);
}

file_descriptor pex_obj::read_output() {
  if (!next_input_name_ && !next_input_) return refused(EINVAL);
  complete_ = true;
  // A pipe is handed over without waiting: its writer could block on a full pipe until someone
  // reads it.
  if (!next_input_name_) return std::move(next_input_);
  if (const auto error = wait_for_all(false)) return refused(error->error_number);
  const std::string name = std::move(*next_input_name_);
  next_input_name_.reset();
  return funcs_->open_read(name);
}

file_descriptor pex_obj::read_err() { return stderr_pipe_ ? std::move(stderr_pipe_) : refused(EINVAL); }

// Goes on where the last call stopped: with three children and one outcome, it waits for the
// second and third.
std::optional<pex_error> pex_obj::wait_for_all(bool terminate) {
  std::optional<pex_error> error;
  while (outcomes_.size() < children_.size()) {
    const auto outcome = funcs_->wait(children_[outcomes_.size()], terminate);
    if (!outcome) error = system_error("wait");
    status_lost_ |= !outcome;
    // A failed wait still adds an entry, which keeps the indexes aligned and the loop moving;
    // `status_lost_` then makes each later `collect` give nothing.
    outcomes_.push_back(outcome.value_or(child_outcome()));
  }
  return error;
}

template <class Field> std::optional<std::vector<Field>> pex_obj::collect(size_t count, Field child_outcome::*field) {
  if (wait_for_all(false) || status_lost_) return std::nullopt;
  std::vector<Field> values(count);
  // Asking for four after two runs gives two real values and two zeros.
  for (size_t i = 0; i < count && i < outcomes_.size(); ++i) values[i] = outcomes_[i].*field;
  return values;
}

std::optional<std::vector<int>> pex_obj::get_status(size_t count) { return collect(count, &child_outcome::status); }

std::optional<std::vector<pex_time>> pex_obj::get_times(size_t count) {
  // This comes before the flag is checked, so the children are waited for even when no times are
  // given.
  auto times = collect(count, &child_outcome::time);
  if (flags_.none(PEX_RECORD_TIMES)) return std::nullopt;
  return times;
}

pex_result pex_one(pex_run_flags flags, std::string_view executable, std::span<const std::string> arguments,
                   std::string_view pname, const pex_outputs &outputs) {
  pex_obj pipeline({}, pname);
  if (const auto error = pipeline.run(flags, executable, arguments, outputs)) return {error};
  // A count of 1 yields exactly one element, so `front` is valid below.
  const auto statuses = pipeline.get_status(1);
  if (!statuses) return {pex_error{"pex_get_status failed"}};
  return {std::nullopt, statuses->front()};
}
