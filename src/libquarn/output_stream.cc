#include "libquarn/output_stream.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

std::unique_ptr<output_stream> output_stream::create(const std::string &path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) return nullptr;
  auto stream = std::make_unique<output_stream>(descriptor);
  stream->owns_descriptor_ = true;
  return stream;
}

bool output_stream::flush() {
  // A message is often printed between a failed call and the look at its error number.
  const int callers_error = errno;
  if (follows_) follows_->flush();
  if (descriptor_ >= 0) {
    for (std::string_view rest = buffer_; !rest.empty() && error_ == 0;) {
      const ssize_t written = ::write(descriptor_, rest.data(), rest.size());
      if (written >= 0)
        rest.remove_prefix(written);
      else if (errno != EINTR)
        error_ = errno;
    }
    buffer_.clear();
  }
  errno = error_ != 0 ? error_ : callers_error;
  return error_ == 0;
}

bool output_stream::close() {
  flush();
  if (std::exchange(owns_descriptor_, false) && ::close(std::exchange(descriptor_, -1)) != 0 && error_ == 0)
    error_ = errno;
  return error_ == 0;
}

output_stream &standard_output() {
  static output_stream stream(STDOUT_FILENO);
  return stream;
}

output_stream &standard_error() {
  // Standard output is made first, so that it is destroyed last.
  output_stream &output = standard_output();
  static output_stream stream(STDERR_FILENO);
  stream.flush_size_ = 0;
  stream.follows_ = &output;
  return stream;
}

captured_output::captured_output(output_stream &stream) : stream_(stream), descriptor_(stream.descriptor_) {
  stream.flush();
  stream.descriptor_ = -1;
}

captured_output::~captured_output() {
  stream_.buffer_.clear();
  stream_.descriptor_ = descriptor_;
}

std::string captured_output::take() { return std::exchange(stream_.buffer_, {}); }
