// The whole of an input file, in memory and read-only.
#pragma once

#include "libquarn/bytes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <sys/stat.h>
#include <vector>

/// Large regular files are mapped; small ones, pipes and devices are read. No descriptor stays open, so any number of
/// files can be held at once. The bytes keep their address when the object is moved, and no NUL follows them.
class mapped_file {
public:
  /// An empty file.
  mapped_file() = default;

  /// Nothing, with the reason in `errno`, when the file cannot be opened or read.
  [[nodiscard]] static std::optional<mapped_file> open(std::string_view path);

  /// What is left to read of an open file, such as standard input. The descriptor stays open. Without `may_map` the
  /// file is always read: a mapping's pages vanish when another program cuts the file short, and reading them then
  /// raises a signal, which a program that holds its inputs for long must not risk.
  [[nodiscard]] static std::optional<mapped_file> from_descriptor(int descriptor, bool may_map = true);

  /// Maps regular files from `bytes` up, for the rest of the process. A tool that reads many small inputs once saves
  /// the copy and the fresh heap pages that a read takes. Gives the size that applied before.
  static size_t map_files_from(size_t bytes);

  /// What a tool of that kind gives `map_files_from`.
  static constexpr size_t small_input_size = size_t{16} * 1024;

  [[nodiscard]] byte_view bytes() const {
    if (mapping_) return {mapping_.get(), mapping_.get_deleter().size};
    if (read_) return {read_.get(), read_size_};
    return buffer_;
  }
  [[nodiscard]] std::string_view text() const { return as_text(bytes()); }
  [[nodiscard]] size_t size() const { return bytes().size(); }

  /// The file's kind, owner and times as they were when it was opened.
  [[nodiscard]] const struct stat &status() const { return status_; }

private:
  struct unmapper {
    size_t size;
    void operator()(uint8_t *address) const;
  };

  bool load(int descriptor, bool may_map = true);
  bool map(int descriptor, size_t size);
  bool read_whole(int descriptor, size_t size);

  std::unique_ptr<uint8_t, unmapper> mapping_{nullptr, unmapper{0}};
  /// A regular file read whole into a buffer that nothing cleared first; the rest in `buffer_`.
  std::unique_ptr<uint8_t[]> read_;
  size_t read_size_ = 0;
  byte_vector buffer_;
  struct stat status_ = {};
};
