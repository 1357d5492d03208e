// The inputs of a run, and what has become of each.
#pragma once

#include "libquarn/file_name.h"
#include "pelk/specs/spec_table.h"

namespace pelk {

/// The language of an argument that only the linker understands.
inline constexpr std::string_view linker_language = "*";

struct infile {
  std::string name;
  /// What "-x" said.
  std::optional<std::string> language;
  /// Null for an input that goes to the linker as it is.
  const compiler *incompiler = nullptr;
  bool compiled = false;
  /// What the linker is to be given for it.
  std::optional<std::string> outfile;

  bool is_linker_argument() const { return language && language->starts_with(linker_language); }
  bool has_explicit_language() const { return language && !is_linker_argument(); }
};

/// `path` without the text from the last dot of its last component on.
constexpr std::string_view without_extension(std::string_view path) {
  const size_t dot = lbasename(path).rfind('.');
  return dot == std::string_view::npos ? path : path.substr(0, directory_prefix(path).size() + dot);
}

/// The input that the spec being expanded is about.
struct current_input {
  std::string name;
  /// Nothing while linking.
  std::optional<size_t> number;
  const compiler *incompiler = nullptr;

  std::string_view basename() const { return lbasename(name); }
  /// A leading dot does not start a suffix.
  std::string_view stem() const {
    const std::string_view stem = without_extension(basename());
    return stem.empty() ? basename() : stem;
  }
  std::string_view suffix() const { return basename().substr(std::min(stem().size() + 1, basename().size())); }
};

} // namespace pelk
