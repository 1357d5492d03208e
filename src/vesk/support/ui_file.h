// Output streams: everything the debugger writes goes through one of these, so that it can be redirected, teed to a
// log, captured into a string or discarded.
#pragma once

#include <cstdint>
#include <functional>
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

/// The well-known streams. Start-up points them at standard output and error; logging and the interpreters replace
/// them for a while.
ui_file *&vesk_stdout();
ui_file *&vesk_stderr();
ui_file *&vesk_stdlog();
ui_file *&vesk_stdtarg();
ui_file *&vesk_stdtargerr();
ui_file *&vesk_stdin();

} // namespace vesk
