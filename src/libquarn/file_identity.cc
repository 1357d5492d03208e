#include "libquarn/file_identity.h"

file_identity identity_of_any(const struct stat &status) { return {status.st_dev, status.st_ino}; }

std::optional<file_identity> identity_of(const struct stat &status) {
  if (!S_ISREG(status.st_mode)) return std::nullopt;
  return identity_of_any(status);
}

std::optional<file_identity> identity_of(const std::string &path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return identity_of(status);
}

std::optional<file_identity> identity_of_descriptor(int descriptor) {
  struct stat status;
  if (::fstat(descriptor, &status) != 0) return std::nullopt;
  return identity_of(status);
}
