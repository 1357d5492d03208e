// A name for each row of the option table, and the flags that class the rows.
#pragma once

#include "libquarn/flag_set.h"

#include <array>
#include <string_view>

namespace pelk {

/// `OPT_` and the option's text, with `_` for anything but a letter or digit.
enum opt_code : uint16_t {
#define OPTION(code, ...) code,
#include "pelk/options/option_table.def"
#undef OPTION
  /// The number of rows; where a row is asked for, none.
  N_OPTS,
  OPT_SPECIAL_unknown,
  OPT_SPECIAL_ignore,
  OPT_SPECIAL_program_name,
  OPT_SPECIAL_input_file
};

using option_flags = flag_set<struct option_flags_tag>;

/// The languages, in the order of their flags.
inline constexpr std::array<std::string_view, 11> lang_names = {"Ada", "AdaSCIL", "AdaWhy", "C",    "C++",   "Fortran",
                                                                "Go",  "Java",    "LTO",    "ObjC", "ObjC++"};
constexpr option_flags language_flag(size_t index) { return option_flags(1U << index); }

inline constexpr option_flags CLF_Ada{0x1}, CLF_AdaSCIL{0x2}, CLF_AdaWhy{0x4}, CLF_C{0x8}, CLF_CXX{0x10},
    CLF_Fortran{0x20}, CLF_Go{0x40}, CLF_Java{0x80}, CLF_LTO{0x100}, CLF_ObjC{0x200}, CLF_ObjCXX{0x400},
    CLF_LANG_ALL{0x7ff};

/// No row has this class: it asks the help listing for the parameters.
inline constexpr option_flags CLF_PARAMS{0x10000};
inline constexpr option_flags CLF_WARNING{0x20000}, CLF_OPTIMIZATION{0x40000};
/// The driver acts on the option itself; also the language with which it decodes.
inline constexpr option_flags CLF_DRIVER{0x80000};
inline constexpr option_flags CLF_TARGET{0x100000}, CLF_COMMON{0x200000};
/// An argument may follow in the same word, or in the next.
inline constexpr option_flags CLF_JOINED{0x400000}, CLF_SEPARATE{0x800000};
inline constexpr option_flags CLF_UNDOCUMENTED{0x1000000}, CLF_NO_RECORD{0x2000000};

} // namespace pelk
