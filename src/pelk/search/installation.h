// Where the installation was configured to be, and how its directories are redirected while running.
#pragma once

#include "libquarn/concat.h"
#include "libquarn/product.h"

#include <optional>

namespace pelk {

inline std::string configured_bin_directory() { return concat(product::prefix, "/bin/"); }
/// The compiler's own libraries, and its own programs.
inline std::string configured_library_directory() { return concat(product::prefix, "/lib/pelk/"); }
inline std::string configured_program_directory() { return concat(product::prefix, "/libexec/pelk/"); }

/// The version without any remark behind it.
inline constexpr std::string_view compiler_version = product::pelk_version.substr(0, product::pelk_version.find(' '));

/// The processor for which code is made unless "-mcpu=" says otherwise.
inline constexpr std::string_view configured_cpu = "v7";

/// The folder of one target and version inside either of those two.
inline std::string machine_suffix(std::string_view triple) { return concat(triple, "/", compiler_version, "/"); }

/// The directory with the target's own `bin` and `lib`, reached from the compiler's libraries.
inline std::string tool_directory(std::string_view library_directory, std::string_view triple) {
  return concat(library_directory, machine_suffix(triple), "../../../../", triple, "/");
}

/// An element of a list such as PATH, made ready for a file name to be appended.
inline std::string directory_of_element(std::string_view element) {
  return element.empty() ? "./" : concat(element, element.ends_with('/') ? "" : "/");
}

std::optional<std::string> environment_value(const std::string &name);

/// Moves a path under `std_prefix` to where the variable KEY_ROOT says (with an empty key, nowhere), then drops each
/// "folder/../" whose folder is missing.
std::string update_path(std::string_view path, std::string_view key, std::string_view std_prefix);

} // namespace pelk
