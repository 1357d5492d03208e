// Which state of a file on disk the debugger read. A program rebuilt while it is loaded must read as changed, even
// when the rebuild falls within the same second as the build before it: the debugger would otherwise go on showing,
// and writing to the board, what the file held before.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace vesk {

/// A file's modification time to the nanosecond, with its size and its device and inode. A file written again within
/// one tick of the file system's clock keeps its time, but a rebuild of another length differs in its size, and one
/// that writes a new file in place of the old differs in its inode.
struct file_stamp {
  int64_t seconds = 0;
  int64_t nanoseconds = 0;
  uint64_t size = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  /// Whether the time is to the nanosecond: a time given in seconds alone says nothing of where in its second it falls.
  bool to_the_nanosecond = false;

  auto operator<=>(const file_stamp &) const = default;
  /// Whether there is a time: the stamp of a file that could not be asked has none.
  bool known() const { return seconds != 0 || nanoseconds != 0; }
  /// Whether this file was modified before the file of `other` was; to the second unless both times are finer.
  bool modified_before(const file_stamp &other) const {
    if (!to_the_nanosecond || !other.to_the_nanosecond) return seconds < other.seconds;
    return std::pair(seconds, nanoseconds) < std::pair(other.seconds, other.nanoseconds);
  }
};

file_stamp file_stamp_of(const struct stat &status);
/// The stamp of the file `name` reaches, or nothing when it cannot be asked.
std::optional<file_stamp> file_stamp_of(const std::string &name);

} // namespace vesk
