// Settings of the console that floors below it read: verbose informational messages, and the remote protocol's
// debugging level.
#pragma once

namespace vesk {

struct common_settings {
  /// The "verbose" setting.
  bool info_verbose = false;
  /// The "debug remote" setting.
  int remote_debug = 0;
};
common_settings &common();

} // namespace vesk
