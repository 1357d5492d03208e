// The settings of the frame machinery: how far backtraces go, and its trace, written to the log stream while
// `set debug frame` is non-zero.
#pragma once

#include <climits>
#include <string_view>

namespace vesk {

class ui_file;

/// `set backtrace limit`, `past-main` and `past-entry`; the limit is the largest unsigned value when unlimited.
struct frame_settings {
  unsigned limit = UINT_MAX;
  bool past_main = false;
  bool past_entry = false;
};
frame_settings &frame_policy();

/// The level of `debug frame`.
unsigned &frame_debug();
ui_file &frame_log_file();
void frame_log(std::string_view text);

} // namespace vesk
