// Runs the target's archiver, symbol lister or index builder with the plug-in that reads link-time-optimised objects.
#pragma once

#include "libquarn/program.h"
#include "pelk/wrappers/file_search.h"

namespace pelk {

class archiver_wrapper {
public:
  /// `tool` is "ar", "nm" or "ranlib".
  archiver_wrapper(const target_configuration &configuration, argument_vector arguments, std::string_view tool)
      : triple_(configuration.triple), arguments_(std::move(arguments)), tool_(tool) {}

  int run();

private:
  file_search installed_directories() const;
  std::string find_tool(const file_search &installed) const;
  [[noreturn]] void fail_to_find(std::string_view kind, std::string_view name) const;

  std::string_view triple_;
  argument_vector arguments_;
  std::string_view tool_;
};

} // namespace pelk
