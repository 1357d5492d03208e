// Which file a name reaches, as the file system knows it: the rule by which a tool refuses to write over its input.
#pragma once

#include <optional>
#include <string>
#include <sys/stat.h>

/// A regular file by its device and inode, whatever the name, link or descriptor through which it was reached.
struct file_identity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const file_identity &) const = default;
  auto operator<=>(const file_identity &) const = default;
};

/// Nothing for what is not a regular file: devices, pipes and terminals may be written while they are read.
std::optional<file_identity> identity_of(const struct stat &status);
std::optional<file_identity> identity_of(const std::string &path);
std::optional<file_identity> identity_of_descriptor(int descriptor);
/// The same for a file of any kind, for a rule that a file is read only once: a pipe or a device read a second time
/// would give nothing of what it gave the first.
file_identity identity_of_any(const struct stat &status);
