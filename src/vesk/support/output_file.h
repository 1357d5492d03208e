// A file that a command writes at the user's request (saved breakpoints, trace data). A regular file is written
// beside its old self and put in its place at the end, so that a command that fails leaves the old file whole, or no
// file where there was none; the new version keeps the old one's permissions, its owner where possible, and the
// symbolic and hard links that reach it. A pipe or a device is opened and written as it is. The waits of either, for a
// pipe's reader or for room, last only as long as the user lets them: an interrupt or a termination request ends them
// with EINTR.
#pragma once

#include "libquarn/file_descriptor.h"
#include "libquarn/replacement_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

class output_file {
public:
  /// Raises the error of `refuse_to_overwrite_input` for a file the debugger reads; nothing, with errno set, when
  /// the file cannot be opened.
  [[nodiscard]] static std::optional<output_file> create(const std::string &name);

  /// False, with errno set, at a failure; a failure is remembered and fails the commit too.
  bool write(std::string_view bytes);
  /// Puts the contents in place; false, with errno set, when they are not all there. Without a commit a regular
  /// file is left as it was.
  [[nodiscard]] bool commit();

private:
  output_file() = default;

  std::optional<replacement_file> replacement_;
  /// A pipe or a device, written directly.
  file_descriptor direct_;
  int first_error_ = 0;
};

/// `open` for writing, repeated when a signal cuts it short unless the user asked for the wait to end: -1 with
/// errno EINTR then, as for any other failure.
int open_for_writing_interruptibly(const char *name, int flags, unsigned mode);

} // namespace vesk
