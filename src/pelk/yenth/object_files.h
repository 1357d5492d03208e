// The two files of one compiled object: the compiler's notes, and the counts that the program left behind.
#pragma once

#include "pelk/yenth/sources.h"

#include <memory>

namespace pelk {

/// What has been read of them. Damage is reported, and costs only what comes after it.
struct covered_object {
  std::string bbg_file_name, da_file_name;
  uint32_t bbg_stamp = 0;
  std::vector<std::unique_ptr<function_info>> functions;
  bool no_data_file = false;
  unsigned object_runs = 0, program_count = 0;
};

/// Names the files for a source or object; `object_directory` may be empty, a directory, or the object itself.
covered_object create_file_names(std::string_view argument, std::string_view object_directory);

void read_graph_file(covered_object &object, source_registry &sources);

void read_count_file(covered_object &object);

} // namespace pelk
