// Uniquely named scratch files, and their removal.
#pragma once

#include "libquarn/file_descriptor.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

/// The directory for temporary files with a slash appended, chosen once for the life of the process.
const std::string &choose_tmpdir();

/// What `choose_tmpdir` would choose now: the first usable of TMPDIR, TMP, TEMP and the customary places.
[[nodiscard]] std::string find_tmpdir();

/// Creates an empty file "ccXXXXXX" plus `suffix` in the temporary directory; the caller removes it. Ends the program
/// when that cannot be done.
[[nodiscard]] std::string make_temp_file(std::string_view suffix = {});

struct unique_file {
  std::string path;
  file_descriptor file; ///< Open for reading and writing.
};

/// Creates a new file named `prefix`, six unpredictable characters and `suffix`, with `mode` less the umask.
/// Nothing, with the reason in `errno`, on failure.
[[nodiscard]] std::optional<unique_file> create_unique_file(std::string_view prefix, std::string_view suffix = {},
                                                            mode_t mode = 0600);

/// The name of a file that is removed when the object goes out of scope.
class temporary_file {
public:
  temporary_file() = default;
  explicit temporary_file(std::string path) : path_(std::move(path)) {}
  temporary_file(temporary_file &&other) noexcept : path_(std::exchange(other.path_, {})) {}
  temporary_file &operator=(temporary_file &&other) noexcept;
  ~temporary_file() { remove(); }

  [[nodiscard]] const std::string &path() const { return path_; }

  /// Removes the file now, keeping `errno`.
  void remove();
  /// Lets the file stay.
  void keep() { path_.clear(); }

private:
  std::string path_;
};
