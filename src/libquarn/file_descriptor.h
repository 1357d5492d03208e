// An open file that closes itself, and reads and writes that carry on after interruptions and short counts.
//
// Every failure leaves its reason in `errno`, and closing by destructor does not disturb it.
#pragma once

#include "libquarn/bytes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

/// Permissions of a new data file and of a new program, before the umask.
inline constexpr mode_t data_file_mode = 0666;
inline constexpr mode_t program_file_mode = 0777;

class file_descriptor {
public:
  file_descriptor() = default;
  /// Takes over `number`; a negative number, as from a failed `open`, gives a closed object.
  explicit file_descriptor(int number) : number_(number) {}
  file_descriptor(file_descriptor &&other) noexcept : number_(other.release()) {}
  file_descriptor &operator=(file_descriptor &&other) noexcept;
  ~file_descriptor() { discard(); }

  /// Opens with the flags of `open`; child processes do not inherit the file. Test the result.
  [[nodiscard]] static file_descriptor open(std::string_view path, int flags, mode_t mode = data_file_mode);
  [[nodiscard]] static file_descriptor open_for_reading(std::string_view path);
  /// Creates or truncates.
  [[nodiscard]] static file_descriptor open_for_writing(std::string_view path, mode_t mode = data_file_mode);

  explicit operator bool() const { return number_ >= 0; }
  [[nodiscard]] int get() const { return number_; }
  /// Hands the duty to close to the caller.
  [[nodiscard]] int release() { return std::exchange(number_, -1); }

  /// Closes now and reports whether that worked, which matters after writing.
  [[nodiscard]] bool close();
  /// Closes now without a check, keeping `errno`.
  void discard();

private:
  int number_ = -1;
};

/// Reads what is at hand, at most `buffer.size()` bytes; zero means the end of the file.
[[nodiscard]] std::optional<size_t> read_some(int descriptor, byte_span buffer);

/// Reads to the end of the file. `expected_size` only saves reallocation.
[[nodiscard]] std::optional<byte_vector> read_all(int descriptor, size_t expected_size = 0);

[[nodiscard]] bool write_all(int descriptor, byte_view bytes);
[[nodiscard]] bool write_all(int descriptor, std::string_view text);
[[nodiscard]] bool write_all_at(int descriptor, uint64_t offset, byte_view bytes);

/// Copies the rest of `source` to `destination`.
[[nodiscard]] bool copy_contents(int source, int destination);
