// A directory for a test's files, removed with all its contents afterwards.
#pragma once

#include "libquarn/file_descriptor.h"
#include "libquarn/mapped_file.h"
#include "libquarn/temporary_file.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

// Owns the directory on disk, so it cannot be copied: the first copy destroyed would delete the
// files of the other. Paths it hands out are good only during its lifetime.
class scratch_directory {
public:
  scratch_directory() : path_(choose_tmpdir() + "testXXXXXX") {
    // mkdtemp writes the final name over the X's in place.
    if (!::mkdtemp(path_.data())) throw std::runtime_error("cannot make a scratch directory");
    // Resolves symbolic links, which needs the directory to exist already.
    path_ = std::filesystem::canonical(path_);
  }
  scratch_directory(const scratch_directory &) = delete;
  scratch_directory &operator=(const scratch_directory &) = delete;
  ~scratch_directory() { std::filesystem::remove_all(path_); }

  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  /// Gives the file's path.
  std::string write(std::string_view name, std::string_view text, mode_t mode = data_file_mode) const {
    const std::string path = *this / name;
    // Lets a name such as "a/b.c" be written without making "a" first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!write_all(file_descriptor::open_for_writing(path, mode).get(), text))
      throw std::runtime_error("cannot write " + path);
    return path;
  }
  // The text is copied because the mapping ends with this expression.
  std::string read(std::string_view name) const { return std::string(mapped_file::open(*this / name).value().text()); }

  // Lists the top level only, so "a/b.c" appears as "a".
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator(path_)) found.insert(entry.path().filename());
    return found;
  }

private:
  std::string path_;
};
