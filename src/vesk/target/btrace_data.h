// A branch trace as a target delivers it: blocks of sequentially executed instructions, newest first, and the XML
// document in which a remote stub sends them.
#pragma once

#include "vesk/support/core_addr.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vesk {

/// The first and the last instruction of one run of sequentially executed instructions.
struct btrace_block {
  CORE_ADDR begin = 0, end = 0;
};

/// What to read of a thread's trace.
enum btrace_read_type : int {
  btrace_read_all = 0,
  /// Only what was gathered since the last read.
  btrace_read_new = 1,
};

/// The blocks of a trace document, or nothing after a warning when it does not parse.
std::optional<std::vector<btrace_block>> parse_xml_btrace(std::string_view document);

} // namespace vesk
