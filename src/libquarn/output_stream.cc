/*
 * Gathers output in memory and passes it on at each flush; after a failure, later text is
 * discarded and the first error number kept. A stream without a descriptor just accumulates, which
 * `captured_output` uses by taking the descriptor away for a while.
 */
#include "libquarn/output_stream.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

std::unique_ptr<output_stream> output_stream::create(const std::string &path) {
  auto file = file_descriptor::open_for_writing(path);
  if (!file) return nullptr;
  auto stream = std::make_unique<output_stream>(file.get());
  stream->owned_ = std::move(file);
  return stream;
}

bool output_stream::flush() {
  // A message is often printed between a failed call and the look at its error number.
  const int callers_error = errno;
  if (follows_) follows_->flush();
  if (descriptor_ >= 0) {
    if (error_ == 0 && !write_all(descriptor_, buffer_)) error_ = errno;
    buffer_.clear();
  }
  errno = error_ != 0 ? error_ : callers_error;
  return error_ == 0;
}

bool output_stream::close() {
  flush();
  if (owned_) {
    // A later flush, such as the destructor's, must not write to a number that may by then belong
    // to another file.
    descriptor_ = -1;
    if (!owned_.close() && error_ == 0) error_ = errno;
  }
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
  // Text from before the capture goes to the descriptor, not into the first `take`.
  stream.flush();
  stream.descriptor_ = -1;
}

captured_output::~captured_output() {
  stream_.buffer_.clear();
  stream_.descriptor_ = descriptor_;
}

std::string captured_output::take() { return std::exchange(stream_.buffer_, {}); }
