// Which object file each function comes from, as the symbol lister prints it with a file name on every line.
#pragma once

#include "libquarn/mapped_file.h"

#include <set>
#include <unordered_map>

namespace okal {

struct function_map {
  std::string_view file_name;
  bool is_first; ///< The function opens its file's list, and so stands for the file.
};

class function_mappings {
public:
  /// Ends the run when the file cannot be read or is in another form.
  void read_function_mappings(std::string_view name);

  /// The first row that names `function`, or null.
  const function_map *find(std::string_view function) const;
  const std::set<std::string_view> &file_names() const { return file_names_; }

private:
  mapped_file text_;
  std::unordered_map<std::string_view, function_map> symbol_map_;
  std::set<std::string_view> file_names_;
};

} // namespace okal
