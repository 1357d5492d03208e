/*
 * Output takes one of two routes, chosen at creation: a replacement object or a descriptor on the
 * name itself, and writing and committing branch on which one is set. Both routes share one
 * remembered error number, where zero means that nothing has failed yet. Callers create, write as
 * often as they need, then commit.
 */
#include "vesk/support/output_file.h"

#include "vesk/support/interrupt.h"
#include "vesk/support/open_inputs.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vesk {
namespace {

/// Whether the user asked for a blocking call to end: it is not started again.
bool wait_ended_by_user() { return quit_flag_pending() || termination_requested(); }

} // namespace

int open_for_writing_interruptibly(const char *name, int flags, unsigned mode) {
  for (;;) {
    // A request that came before the call would otherwise be heard only after the reader comes.
    if (wait_ended_by_user()) {
      errno = EINTR;
      return -1;
    }
    const int fd = ::open(name, flags | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

std::optional<output_file> output_file::create(const std::string &name) {
  // This must come before the open below, whose O_TRUNC would already empty the file.
  refuse_to_overwrite_input(name);
  output_file file;
  if (written_in_place(name)) {
    file.direct_ = file_descriptor(open_for_writing_interruptibly(name.c_str(), O_WRONLY | O_TRUNC, data_file_mode));
    if (!file.direct_) return std::nullopt;
    return file;
  }
  file.replacement_ = replacement_file::update(name);
  if (!file.replacement_) return std::nullopt;
  return file;
}

bool output_file::write(std::string_view bytes) {
  if (first_error_ != 0) {
    errno = first_error_;
    return false;
  }
  bool written = true;
  if (replacement_) {
    written = replacement_->write(bytes);
  } else {
    while (!bytes.empty()) {
      const ssize_t count = ::write(direct_.get(), bytes.data(), bytes.size());
      if (count > 0) {
        // A pipe may take only part: if 4 of 10 bytes go out, the loop offers the remaining 6.
        bytes.remove_prefix(size_t(count));
        continue;
      }
      if (count < 0 && errno == EINTR && !wait_ended_by_user()) continue;
      // A count of zero sets no errno, and a stale zero there would be remembered as success.
      if (count == 0) errno = ENOSPC;
      written = false;
      break;
    }
  }
  if (!written) first_error_ = errno;
  return written;
}

bool output_file::commit() {
  if (replacement_) {
    const bool committed = replacement_->commit() && first_error_ == 0;
    if (!committed && first_error_ != 0) errno = first_error_;
    return committed;
  }
  if (first_error_ != 0) {
    direct_.discard();
    // Set after the discard, so that the caller sees the first failure whatever the discard does
    // to errno.
    errno = first_error_;
    return false;
  }
  return direct_.close();
}

} // namespace vesk
