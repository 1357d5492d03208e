// Settings of the console that floors below it read: verbose informational messages, and the remote protocol's
// debugging level and time-out.
#pragma once

namespace vesk {

struct common_settings {
  /// The "verbose" setting.
  bool info_verbose = false;
  /// The "debug remote" setting.
  int remote_debug = 0;
  /// Seconds to wait for a reply of a remote target: "set remotetimeout", or -l on the command line.
  int remote_timeout = 2;
};
common_settings &common();

} // namespace vesk
