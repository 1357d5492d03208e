#include "vesk/support/file_stamp.h"

namespace vesk {

file_stamp file_stamp_of(const struct stat &status) {
  return {.seconds = int64_t(status.st_mtim.tv_sec),
          .nanoseconds = int64_t(status.st_mtim.tv_nsec),
          .size = uint64_t(status.st_size),
          .device = uint64_t(status.st_dev),
          .inode = uint64_t(status.st_ino),
          .to_the_nanosecond = true};
}

std::optional<file_stamp> file_stamp_of(const std::string &name) {
  struct stat status{};
  if (::stat(name.c_str(), &status) != 0) return std::nullopt;
  return file_stamp_of(status);
}

} // namespace vesk
