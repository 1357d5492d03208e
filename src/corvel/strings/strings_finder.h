// The strings finder: its command line, and the choice of what to scan in each file.
#pragma once

#include "corvel/common/utility.h"
#include "corvel/strings/string_scanner.h"

namespace corvel {

class strings_finder : public utility {
public:
  using utility::utility;

private:
  int execute() override;
  std::vector<std::string_view> decode_options();
  char one_letter_of(std::string_view letters, std::string_view argument) const;

  bool scan_file(std::string_view name);
  bool scan_data_sections(std::string_view name);
  bool scan_stream(std::string_view name, int descriptor) const;

  string_settings settings_;
  bool datasection_only_ = false;
  orx_target_name target_;
};

} // namespace corvel
