#include "sorna/debug/source_files.h"

#include <utility>

namespace sorna {

uint32_t source_files::get_filenum(std::string_view path) {
  if (const auto known = file_numbers_.find(path); known != file_numbers_.end()) return known->second;
  const uint32_t number = files_.empty() ? 1 : files_.rbegin()->first + 1;
  assign(number, path);
  return number;
}

void source_files::assign(uint32_t number, std::string_view path) {
  file_numbers_.emplace(path, number);
  file_entry &file = files_[number];
  const size_t slash = path.rfind('/');
  if (slash == path.npos || slash == 0) {
    file.name = path;
    return;
  }
  const auto [directory, is_new] = directory_numbers_.emplace(path.substr(0, slash), directories_.size() + 1);
  if (is_new) directories_.emplace_back(directory->first);
  file = {std::string(path.substr(slash + 1)), directory->second};
}

const source_files::file_entry *source_files::find(int64_t number) const {
  if (!std::in_range<uint32_t>(number)) return nullptr;
  const auto found = files_.find(static_cast<uint32_t>(number));
  return found == files_.end() ? nullptr : &found->second;
}

std::string source_files::path_of(const file_entry &file) const {
  return file.dir == 0 ? file.name : std::string(directory_of(file)) + '/' + file.name;
}

} // namespace sorna
