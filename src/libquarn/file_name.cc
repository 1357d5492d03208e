#include "libquarn/file_name.h"

#include "libquarn/ascii.h"
#include "libquarn/hash_functions.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool names_current_directory(const char *path) {
  struct stat named = {};
  struct stat current = {};
  return is_absolute_path(path) && ::stat(path, &named) == 0 && ::stat(".", &current) == 0 &&
         named.st_dev == current.st_dev && named.st_ino == current.st_ino;
}

} // namespace

std::string_view dos_lbasename(std::string_view path) {
  if (path.size() >= 2 && ascii::is_alpha(path[0]) && path[1] == ':') path.remove_prefix(2);
  return path.substr(path.find_last_of("/\\") + 1);
}

uint32_t filename_hash(std::string_view name) {
  hashval_t hash = 0;
  for (const char c : name) hash = string_hash_step(hash, c == '\\' ? '/' : ascii::to_lower(c));
  return hash;
}

std::optional<std::string> getpwd() {
  if (const char *pwd = std::getenv("PWD"); pwd != nullptr && names_current_directory(pwd)) return pwd;
  std::vector<char> buffer(PATH_MAX);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string lrealpath(std::string_view name) {
  std::string path(name);
  std::array<char, PATH_MAX> resolved = {};
  if (::realpath(path.c_str(), resolved.data()) != nullptr) path = resolved.data();
  return path;
}

unlink_result unlink_if_ordinary(std::string_view name) {
  const std::string path(name);
  struct stat status = {};
  if (::lstat(path.c_str(), &status) != 0 || !(S_ISREG(status.st_mode) || S_ISLNK(status.st_mode))) {
    return unlink_result::not_ordinary;
  }
  return ::unlink(path.c_str()) == 0 ? unlink_result::removed : unlink_result::failed;
}
