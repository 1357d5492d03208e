// The archiver's command line.
#pragma once

#include "corvel/ar/settings.h"
#include "corvel/common/utility.h"

namespace corvel {

class archiver : public utility {
public:
  using utility::utility;

private:
  int execute() override;
  std::vector<std::string_view> decode_options();
  void apply_letter(char letter);
  void check_modifiers();
  [[noreturn]] void usage(int status) const;

  archiver_settings settings_;
  bool show_help_ = false;
  bool show_version_ = false;
};

} // namespace corvel
