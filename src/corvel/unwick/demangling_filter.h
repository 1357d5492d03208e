// unwick: demangles the names on its command line, or every word of standard input that is one.
#pragma once

#include "corvel/common/utility.h"
#include "libquarn/demangle/demangle.h"

namespace corvel {

class demangling_filter final : public utility {
public:
  using utility::utility;

private:
  int execute() override;
  /// Gives the names.
  std::vector<std::string_view> decode_options();
  void filter_line(std::string_view line) const;
  void demangle_it(std::string_view name) const;

  demangle_options flags_ = DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI | DEMANGLE_OPT_VERBOSE;
  demangling_styles style_ = auto_demangling;
  bool strip_underscore_ = false;
};

} // namespace corvel
