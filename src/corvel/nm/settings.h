// What the symbol lister's command line asks for.
#pragma once

#include "corvel/common/symbol_names.h"

namespace corvel {

enum class symbol_order { by_name, by_address, by_size, as_stored };

enum class symbol_layout { bsd, sysv, posix };

struct lister_settings {
  symbol_order order = symbol_order::by_name;
  symbol_layout layout = symbol_layout::bsd;
  /// 'x', 'd' or 'o'.
  char print_radix = 'x';
  symbol_names names;
  /// The plug-in format passes every file that no plug-in claims on to the ordinary ones.
  std::string_view target = "plugin";

  bool external_only = false;
  bool defined_only = false;
  bool undefined_only = false;
  bool dynamic = false;
  bool show_synthetic = false;
  bool print_debug_syms = false;
  bool print_armap = false;
  bool print_size = false;
  bool line_numbers = false;
  bool reverse_sort = false;
  bool filename_per_file = false;
  bool filename_per_symbol = false;
  bool show_stats = false;
};

} // namespace corvel
