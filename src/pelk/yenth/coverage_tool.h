// One run of the coverage tool.
#pragma once

#include "libquarn/program.h"
#include "pelk/yenth/object_files.h"
#include "pelk/yenth/settings.h"

namespace pelk {

class coverage_tool {
public:
  coverage_tool(const target_configuration &, argument_vector arguments) : arguments_(std::move(arguments)) {}

  /// Damaged inputs are reported and leave the status at 0; a report that cannot be written makes it 1.
  int run();

private:
  std::vector<std::string_view> decode_options();
  void process_file(std::string_view argument, source_registry &sources);
  void count_lines();
  std::vector<std::string> header_facts() const;
  bool write_report(const source_info &source, const std::string &name, bool has_lines) const;

  argument_vector arguments_;
  coverage_settings settings_;
  /// One for each argument, with only the functions that are reported.
  std::vector<covered_object> objects_;
  unsigned program_count_ = 0;
};

} // namespace pelk
