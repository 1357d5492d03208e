// Buffered output whose failures cannot go unnoticed.
#pragma once

#include "libquarn/bytes.h"
#include "libquarn/file_descriptor.h"
#include "libquarn/format.h"

#include <memory>
#include <string>

/// Text or bytes on their way to a descriptor. The first failure is remembered and later output is dropped, so a writer
/// need only look at the result of `close` or `flush`.
class output_stream {
public:
  /// Collects everything in `buffer()`.
  output_stream() = default;
  /// Writes to a descriptor that stays the caller's.
  explicit output_stream(int descriptor) : descriptor_(descriptor) {}
  /// Creates or empties a file; null, with errno set, when it cannot.
  static std::unique_ptr<output_stream> create(const std::string &path);

  output_stream(const output_stream &) = delete;
  output_stream &operator=(const output_stream &) = delete;
  ~output_stream() { (void)close(); }

  template <class... Args> void print(format_string<Args...> format, const Args &...arguments) {
    vformat_to(buffer_, format.text, format_arguments(arguments...));
    appended();
  }
  void write(std::string_view text) {
    buffer_ += text;
    appended();
  }
  void write(byte_view bytes) { write(as_text(bytes)); }
  void put(char c, size_t count = 1) {
    if (count == 1)
      buffer_ += c;
    else
      buffer_.append(count, c);
    appended();
  }

  /// What has not been written yet. A hot loop may append to it directly, and call `appended` after each line.
  std::string &buffer() { return buffer_; }
  void appended() {
    if (buffer_.size() >= flush_size_) flush();
  }

  /// These say whether all the output so far has been written; if not, errno tells why.
  bool flush();
  [[nodiscard]] bool close();
  /// The error number of the first failure, or 0.
  int error() const { return error_; }

private:
  friend output_stream &standard_error();
  friend class captured_output;

  std::string buffer_;
  int descriptor_ = -1;
  /// The file that `create` opened, which the stream closes.
  file_descriptor owned_;
  size_t flush_size_ = size_t{64} * 1024;
  /// Flushed first, so that the two streams stay in order when they reach the same file.
  output_stream *follows_ = nullptr;
  int error_ = 0;
};

/// Flushed, and checked, when the program ends; flush it before waiting for input or starting a child.
output_stream &standard_output();
/// Written at once, after whatever standard output still holds.
output_stream &standard_error();

/// Keeps what a stream is given in memory for a while, so that a program can be run in process.
class captured_output {
public:
  explicit captured_output(output_stream &stream);
  captured_output(const captured_output &) = delete;
  captured_output &operator=(const captured_output &) = delete;
  ~captured_output();

  /// The text written since the last call.
  std::string take();

private:
  output_stream &stream_;
  int descriptor_;
};
