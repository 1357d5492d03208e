// The source files that the line information mentions.
#pragma once

#include "libquarn/file_name.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace okal {

struct Source_File {
  std::string name; ///< As the line information gives it.
};

class source_files {
public:
  /// The entry for exactly this path, which is made when there is none.
  const Source_File &source_file_lookup_path(std::string_view path) {
    if (const auto known = by_path_.find(path); known != by_path_.end()) return *known->second;
    const Source_File &file = files_.emplace_front(Source_File{std::string(path)});
    by_path_.emplace(file.name, &file);
    return file;
  }

  /// The newest entry with this base name, or null.
  const Source_File *source_file_lookup_name(std::string_view name) const {
    for (const Source_File &file : files_) {
      if (filename_eq(lbasename(file.name), name)) return &file;
    }
    return nullptr;
  }

  /// Newest first.
  auto begin() const { return files_.begin(); }
  auto end() const { return files_.end(); }

private:
  std::deque<Source_File> files_;
  std::unordered_map<std::string_view, const Source_File *> by_path_;
};

} // namespace okal
