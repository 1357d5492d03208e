// The files and directories that line information refers to by number.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sorna {

class source_files {
public:
  struct file_entry {
    std::string name;
    /// Counts from 1; 0 is none.
    uint32_t dir = 0;
  };

  /// The number of the file `path`, which is entered behind the others when it is new.
  uint32_t get_filenum(std::string_view path);
  /// Enters `path` under a number that is still free.
  void assign(uint32_t number, std::string_view path);

  /// Null when the number has not been given to a file.
  const file_entry *find(int64_t number) const;
  std::string_view directory_of(const file_entry &file) const { return directories_[file.dir - 1]; }
  std::string path_of(const file_entry &file) const;

  /// By number; there may be gaps.
  const std::map<uint32_t, file_entry> &files() const { return files_; }
  const std::vector<std::string_view> &directories() const { return directories_; }

private:
  std::map<uint32_t, file_entry> files_;
  std::vector<std::string_view> directories_;
  std::map<std::string, uint32_t, std::less<>> file_numbers_, directory_numbers_;
};

} // namespace sorna
