#include "compiler_run.h"

#include "float_branches.h"
#include "tail_call_slots.h"

#include "libquarn/file_descriptor.h"
#include "libquarn/format.h"
#include "libquarn/output_stream.h"
#include "libquarn/pipeline.h"
#include "libquarn/replacement_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace standin {
namespace {

/// What clang says with -v before and while it compiles: its version, the host's other tool chains, and where it looks
/// for headers. Only its command line is wanted.
constexpr std::string_view host_notes[] = {"clang version ",
                                           "Debian clang version ",
                                           "Ubuntu clang version ",
                                           "Target: ",
                                           "Thread model: ",
                                           "InstalledDir: ",
                                           "Build config: ",
                                           "Configuration file: ",
                                           "System configuration file directory: ",
                                           "User configuration file directory: ",
                                           "Found ",
                                           "Selected ",
                                           "Candidate multilib: ",
                                           " (in-process)",
                                           "clang -cc1 version ",
                                           "ignoring nonexistent directory ",
                                           "ignoring duplicate directory "};

constexpr std::string_view search_list_start = " search starts here:", search_list_end = "End of search list.";

/// The `index`th text between single quotes in `line`.
std::string_view quoted(std::string_view line, size_t index) {
  size_t at = 0;
  for (size_t i = 0; i <= index; ++i) {
    const size_t open = line.find('\'', at);
    if (open == std::string_view::npos) return {};
    const size_t close = line.find('\'', open + 1);
    if (close == std::string_view::npos) return {};
    if (i == index) return line.substr(open + 1, close - open - 1);
    at = close + 1;
  }
  return {};
}

/// The error that clang gives about an option of its command line, in this program's words; nothing for any other.
std::optional<std::string> option_error(std::string_view program, std::string_view text) {
  if (text.starts_with("unknown argument"))
    return format("%s: error: %s: this compiler does not know that option", program, quoted(text, 0));
  if (text.starts_with("unsupported option "))
    return format("%s: error: %s: this compiler cannot honour that option for this processor", program,
                  quoted(text, 0));
  if (text.starts_with("unsupported argument "))
    return format("%s: error: %s%s: this compiler does not take that value", program, quoted(text, 1), quoted(text, 0));
  if (text.starts_with("invalid value "))
    return format("%s: error: %s: this compiler does not take that value", program, quoted(text, 1));
  if (text.starts_with("the clang compiler does not support "))
    return format("%s: error: %s: this compiler does not support that option", program, quoted(text, 0));
  return std::nullopt;
}

argument_vector compiler_environment() {
  argument_vector environment;
  for (char **variable = environ; *variable; ++variable) environment.emplace_back(*variable);
  // Else a crash runs a symboliser, which leaves its files in the temporary folder.
  environment.emplace_back("LLVM_DISABLE_SYMBOLIZATION=1");
  return environment;
}

} // namespace

/// Where the compiler's output goes. A file is replaced only when all of it was written.
class compiler_run::output_sink {
public:
  explicit output_sink(const std::optional<std::string> &name) {
    if (!name || *name == "-") return;
    name_ = *name;
    file_ = replacement_file::create(*name);
    if (!file_) error_ = errno;
  }

  void write(std::string_view bytes) {
    if (error_ != 0) return;
    if (!(file_ ? file_->write(bytes) : write_all(STDOUT_FILENO, bytes))) error_ = errno;
  }

  /// Puts a complete output in place; the reason for which it could not be written, if any.
  std::optional<int> finish(bool complete) {
    if (error_ == 0 && complete && file_ && !file_->commit()) error_ = errno;
    file_.reset();
    return error_ == 0 ? std::nullopt : std::optional(error_);
  }

  std::string_view name() const { return name_; }

private:
  std::string name_ = "standard output";
  std::optional<replacement_file> file_;
  int error_ = 0;
};

int compiler_run::run(const argument_vector &command) {
  pex_obj pipeline(PEX_USE_PIPES, program_);
  const argument_vector environment = compiler_environment();
  if (const auto error =
          pipeline.run_in_environment(PEX_SEARCH | PEX_STDERR_TO_PIPE, command.front(), command, environment)) {
    standard_error().print("%s: error: %s: %s\n", program_, command.front(),
                           error->error_number != 0 ? xstrerror(error->error_number) : std::string(error->text));
    return EXIT_FAILURE;
  }
  output_sink sink(output_);
  const file_descriptor output = pipeline.read_output(), errors = pipeline.read_err();
  pump(output.get(), errors.get(), sink);
  const auto statuses = pipeline.get_status(1);
  bool succeeded = statuses && WIFEXITED(statuses->front()) && WEXITSTATUS(statuses->front()) == 0;
  // Only the whole of clang's output can be mended.
  if (succeeded && mends_output()) succeeded = write_mended(sink);

  if (const std::optional<int> error = sink.finish(succeeded)) {
    standard_error().print("%s: error: cannot write %s: %s\n", program_, sink.name(), xstrerror(*error));
    return EXIT_FAILURE;
  }
  if (crashed_) standard_error().print("%s: error: %s stopped on an internal error\n", program_, command.front());
  return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}

/// Moves the output and the messages along as they come, so that neither pipe fills while the other is read.
void compiler_run::pump(int output, int errors, output_sink &sink) {
  std::array<pollfd, 2> streams{
      {{.fd = output, .events = POLLIN, .revents = 0}, {.fd = errors, .events = POLLIN, .revents = 0}}};
  std::array<char, 1 << 16> buffer;
  while (streams[0].fd >= 0 || streams[1].fd >= 0) {
    if (poll(streams.data(), streams.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (pollfd &stream : streams) {
      if (stream.fd < 0 || stream.revents == 0) continue;
      const ssize_t count = read(stream.fd, buffer.data(), buffer.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        stream.fd = -1;
        continue;
      }
      const std::string_view bytes(buffer.data(), static_cast<size_t>(count));
      if (&stream == &streams[0] && mends_output())
        assembly_ += bytes;
      else if (&stream == &streams[0])
        sink.write(bytes);
      else
        take_errors(bytes);
    }
  }
  if (!pending_.empty()) take_errors("\n");
}

/// Writes the output with its tail calls made whole and its floating-point branches kept apart, as asked; nothing,
/// and false, when a tail call cannot be made whole.
bool compiler_run::write_mended(output_sink &sink) {
  if (fills_tail_call_slots_) {
    auto filled = fill_tail_call_slots(assembly_);
    if (auto *const assembly = std::get_if<std::string>(&filled)) {
      assembly_ = std::move(*assembly);
    } else {
      standard_error().print("%s: error: in function '%s': a tail call that cannot be given its delay slot while each "
                             "line keeps its own instructions; compile with -foptimize-sibling-calls\n",
                             program_, std::get<unfillable_tail_call>(filled).function);
      return false;
    }
  }
  sink.write(separates_float_branches_ ? separate_float_branches(assembly_) : assembly_);
  return true;
}

void compiler_run::take_errors(std::string_view bytes) {
  pending_ += bytes;
  size_t start = 0;
  for (size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1)
    if (const auto text = message(std::string_view(pending_).substr(start, end - start)))
      standard_error().print("%s\n", *text);
  pending_.erase(0, start);
}

std::optional<std::string> compiler_run::message(std::string_view line) {
  // After the request for a bug report come only the stack and the command; the run ends with a word of its own.
  if (crashed_ || line.starts_with("PLEASE submit a bug report")) {
    crashed_ = true;
    return std::nullopt;
  }
  if (verbose_ && is_host_note(line)) return std::nullopt;

  for (const std::string_view name : {"clang-19: ", "clang: "}) {
    if (!line.starts_with(name)) continue;
    const std::string_view text = line.substr(name.size());
    if (text.starts_with("error: "))
      if (auto error = option_error(program_, text.substr(7))) return error;
    return format("%s: %s", program_, text);
  }
  return std::string(line);
}

bool compiler_run::is_host_note(std::string_view line) {
  if (in_search_list_ || line.ends_with(search_list_start)) {
    in_search_list_ = line != search_list_end;
    return true;
  }
  return std::ranges::any_of(host_notes, [line](std::string_view note) { return line.starts_with(note); });
}

} // namespace standin
