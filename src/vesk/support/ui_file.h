// Output streams: everything the debugger writes goes through one of these, so that it can be redirected, teed to a
// log, captured into a string or discarded.
#pragma once

#include "libquarn/output_stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace vesk {

/// One output stream. Every operation has a harmless default, so that a bare `ui_file` is the null stream that
/// discards everything written to it.
class ui_file {
public:
  ui_file() = default;
  ui_file(const ui_file &) = delete;
  ui_file &operator=(const ui_file &) = delete;
  virtual ~ui_file() = default;

  virtual void flush() {}
  virtual void write(std::string_view /*bytes*/) {}
  /// May be called from a signal handler: nothing but write(2) on a saved descriptor.
  virtual void write_async_safe(std::string_view /*bytes*/) {}
  virtual void puts(std::string_view text) { write(text); }
  /// Reads at most `length` bytes; 0 with errno EBADF when the stream cannot be read.
  virtual int64_t read(char *buffer, size_t length);
  virtual bool isatty() { return false; }
  /// Discards what a memory stream holds.
  virtual void rewind() {}
  /// Hands the stream's contents to `put`, in one or more pieces.
  virtual void put(const std::function<void(std::string_view)> & /*put*/) {}
  /// -1 with errno EBADF when the stream cannot seek.
  virtual int seek(int64_t offset, int whence);
  /// The descriptor beneath, or -1.
  virtual int fd() const { return -1; }
};

/// Collects what is written, for a caller that wants it as text.
class string_file : public ui_file {
public:
  void write(std::string_view bytes) override { text_ += bytes; }
  void rewind() override { text_.clear(); }
  void put(const std::function<void(std::string_view)> &put) override {
    if (!text_.empty()) put(text_);
  }

  const std::string &string() const { return text_; }
  std::string release() { return std::exchange(text_, {}); }

private:
  std::string text_;
};

/// Everything that `put` hands out, as one string.
std::string ui_file_as_string(ui_file &stream);

/// A stream over a descriptor: written through a buffered output stream, read straight from the descriptor.
class stdio_file : public ui_file {
public:
  /// Writes to `out` (which stays the caller's) and reads from `descriptor`; either may be missing.
  stdio_file(output_stream *out, int descriptor) : out_(out), fd_(descriptor) {}
  ~stdio_file() override;

  void flush() override;
  void write(std::string_view bytes) override;
  void write_async_safe(std::string_view bytes) override;
  /// Waits until the descriptor is readable, then reads what is there, up to `length` bytes; -1 when the wait fails.
  int64_t read(char *buffer, size_t length) override;
  bool isatty() override;
  int seek(int64_t offset, int whence) override;
  int fd() const override { return fd_; }
  /// The error number of the first write that failed, or 0.
  int write_error() const { return out_ ? out_->error() : 0; }

  /// A stream over a file that it opened, and closes when it is deleted.
  explicit stdio_file(int owned_descriptor);

private:
  output_stream *out_;
  int fd_;
  std::unique_ptr<output_stream> owned_;
  bool closes_ = false;
};

/// Standard output, standard error and standard input as streams; none is closed with its stream.
std::unique_ptr<ui_file> stdout_fileopen();
std::unique_ptr<ui_file> stderr_fileopen();
std::unique_ptr<ui_file> stdin_fileopen();
/// Opens `name` for writing ("w" empties it, "a" appends), close-on-exec; null with errno set when it cannot.
std::unique_ptr<ui_file> vesk_fopen(const std::string &name, std::string_view mode);

/// Writes to two streams; it answers whether it is a terminal as the first does. It owns each stream that it is
/// handed as an owner.
class tee_file : public ui_file {
public:
  tee_file(ui_file &one, ui_file &two) : one_(one), two_(two) {}
  tee_file(std::unique_ptr<ui_file> one, ui_file &two) : one_(*one), two_(two), owned_one_(std::move(one)) {}
  tee_file(ui_file &one, std::unique_ptr<ui_file> two) : one_(one), two_(*two), owned_two_(std::move(two)) {}

  void flush() override {
    one_.flush();
    two_.flush();
  }
  void write(std::string_view bytes) override {
    one_.write(bytes);
    two_.write(bytes);
  }
  void puts(std::string_view text) override {
    one_.puts(text);
    two_.puts(text);
  }
  bool isatty() override { return one_.isatty(); }

private:
  ui_file &one_, &two_;
  std::unique_ptr<ui_file> owned_one_, owned_two_;
};

/// The well-known streams. Start-up points them at standard output and error; logging and the interpreters replace
/// them for a while.
ui_file *&vesk_stdout();
ui_file *&vesk_stderr();
ui_file *&vesk_stdlog();
ui_file *&vesk_stdtarg();
ui_file *&vesk_stdtargerr();
ui_file *&vesk_stdin();
ui_file *&vesk_stdtargin();

/// Points a well-known stream elsewhere for as long as it lives.
class scoped_restore_ui_file {
public:
  scoped_restore_ui_file(ui_file *&variable, ui_file *replacement) : variable_(variable), saved_(variable) {
    variable_ = replacement;
  }
  ~scoped_restore_ui_file() { variable_ = saved_; }
  scoped_restore_ui_file(const scoped_restore_ui_file &) = delete;
  scoped_restore_ui_file &operator=(const scoped_restore_ui_file &) = delete;

private:
  ui_file *&variable_;
  ui_file *saved_;
};

} // namespace vesk
