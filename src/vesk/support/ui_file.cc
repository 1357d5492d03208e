#include "vesk/support/ui_file.h"

#include "libquarn/output_stream.h"
#include "vesk/support/open_inputs.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace vesk;

int64_t ui_file::read(char * /*buffer*/, size_t /*length*/) {
  errno = EBADF;
  return 0;
}

int ui_file::seek(int64_t /*offset*/, int /*whence*/) {
  errno = EBADF;
  return -1;
}

std::string vesk::ui_file_as_string(ui_file &stream) {
  std::string text;
  stream.put([&](std::string_view piece) { text += piece; });
  return text;
}

stdio_file::stdio_file(int owned_descriptor)
    : out_(nullptr), fd_(owned_descriptor), owned_(std::make_unique<output_stream>(owned_descriptor)), closes_(true) {
  out_ = owned_.get();
}

stdio_file::~stdio_file() {
  if (!owned_) return;
  (void)owned_->close();
  if (closes_) ::close(fd_);
}

void stdio_file::flush() {
  if (out_) out_->flush();
}

void stdio_file::write(std::string_view bytes) {
  if (out_) out_->write(bytes);
}

void stdio_file::write_async_safe(std::string_view bytes) {
  // Only write(2): this runs in signal handlers. What fails to arrive is lost, as nothing could report it there.
  if (fd_ >= 0) (void)!::write(fd_, bytes.data(), bytes.size());
}

int64_t stdio_file::read(char *buffer, size_t length) {
  if (fd_ < 0) return ui_file::read(buffer, length);
  // Waiting first lets an interrupt end the wait, where a read would be restarted. poll, unlike select, takes
  // descriptors of any number: nested command files can hold a thousand.
  struct pollfd readable{.fd = fd_, .events = POLLIN, .revents = 0};
  if (::poll(&readable, 1, -1) < 0) return -1;
  return ::read(fd_, buffer, length);
}

bool stdio_file::isatty() { return fd_ >= 0 && ::isatty(fd_) != 0; }

int stdio_file::seek(int64_t offset, int whence) {
  if (fd_ < 0) return ui_file::seek(offset, whence);
  flush();
  return ::lseek(fd_, offset, whence) < 0 ? -1 : 0;
}

std::unique_ptr<ui_file> vesk::stdout_fileopen() {
  return std::make_unique<stdio_file>(&standard_output(), STDOUT_FILENO);
}
std::unique_ptr<ui_file> vesk::stderr_fileopen() {
  return std::make_unique<stdio_file>(&standard_error(), STDERR_FILENO);
}
std::unique_ptr<ui_file> vesk::stdin_fileopen() { return std::make_unique<stdio_file>(nullptr, STDIN_FILENO); }

std::unique_ptr<ui_file> vesk::vesk_fopen(const std::string &name, std::string_view mode) {
  refuse_to_overwrite_input(name);
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode.starts_with('a') ? O_APPEND : O_TRUNC);
  const int descriptor = ::open(name.c_str(), flags, 0666);
  if (descriptor < 0) return nullptr;
  return std::make_unique<stdio_file>(descriptor);
}

namespace {
/// The streams as start-up sets them; start-up and logging point the variables elsewhere.
struct standard_streams {
  std::unique_ptr<ui_file> out = stdout_fileopen(), err = stderr_fileopen(), in = stdin_fileopen();
  ui_file *stdout_ = out.get(), *stderr_ = err.get(), *stdlog = err.get(), *stdtarg = err.get(),
          *stdtargerr = err.get(), *stdin_ = in.get(), *stdtargin = in.get();
};
standard_streams &streams() {
  static standard_streams state;
  return state;
}
} // namespace

ui_file *&vesk::vesk_stdout() { return streams().stdout_; }
ui_file *&vesk::vesk_stderr() { return streams().stderr_; }
ui_file *&vesk::vesk_stdlog() { return streams().stdlog; }
ui_file *&vesk::vesk_stdtarg() { return streams().stdtarg; }
ui_file *&vesk::vesk_stdtargerr() { return streams().stdtargerr; }
ui_file *&vesk::vesk_stdin() { return streams().stdin_; }
ui_file *&vesk::vesk_stdtargin() { return streams().stdtargin; }
