// File names: taking them apart, comparing them, and the few questions about them that go to the file system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// What follows the last slash: all of `path` when it has none, nothing when it ends in one.
constexpr std::string_view unix_lbasename(std::string_view path) { return path.substr(path.rfind('/') + 1); }
constexpr std::string_view lbasename(std::string_view path) { return unix_lbasename(path); }

/// The last component of a name that may have a drive letter and backslashes.
[[nodiscard]] std::string_view dos_lbasename(std::string_view path);

/// All up to and including the last slash, so that a file name can be appended; empty when there is none.
constexpr std::string_view directory_prefix(std::string_view path) { return path.substr(0, path.rfind('/') + 1); }

constexpr bool is_absolute_path(std::string_view path) { return path.starts_with('/'); }

/// Orders file names as the host does: byte for byte.
constexpr int filename_cmp(std::string_view a, std::string_view b) { return a.compare(b); }
constexpr int filename_ncmp(std::string_view a, std::string_view b, size_t length) {
  return filename_cmp(a.substr(0, length), b.substr(0, length));
}
constexpr bool filename_eq(std::string_view a, std::string_view b) { return a == b; }

/// A hash that ignores letter case and the direction of slashes.
[[nodiscard]] uint32_t filename_hash(std::string_view name);

/// The current directory, as PWD spells it when that is right. Nothing, with the reason in `errno`, on failure.
[[nodiscard]] std::optional<std::string> getpwd();

/// The canonical absolute name of a file, or `name` itself when it cannot be resolved.
[[nodiscard]] std::string lrealpath(std::string_view name);

enum class unlink_result { removed, not_ordinary, failed };

/// Removes a regular file or a symbolic link; leaves devices, directories and missing names alone.
unlink_result unlink_if_ordinary(std::string_view name);
