// How symbols are shown, as -C and --demangle=STYLE choose.
#pragma once

#include "libquarn/demangle/demangle.h"
#include "orx/core/types.h"

#include <optional>
#include <string>

namespace corvel {

class symbol_names {
public:
  void enable_demangling(std::optional<std::string_view> style);
  void disable_demangling() { demangle_ = false; }
  demangling_styles style() const { return style_; }

  /// The name to show; valid until the next call. `file` may be null.
  std::string_view shown(const orx *file, std::string_view name);

private:
  bool demangle_ = false;
  demangling_styles style_ = auto_demangling;
  std::string demangled_;
};

} // namespace corvel
