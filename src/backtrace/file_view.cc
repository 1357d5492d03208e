/*
 * Maps a whole file read-only and takes such mappings down again. A missing file is an outcome of
 * its own, so that the caller can try another name, while other failures are reported here.
 */
#include "backtrace/file_view.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

backtrace_view map_whole(int descriptor, const char *filename, backtrace_error_handler &errors) {
  struct stat facts = {};
  if (fstat(descriptor, &facts) != 0) {
    errors.error(filename, errno);
    return {};
  }
  const auto size = static_cast<size_t>(facts.st_size);
  // `mmap` refuses a length of 0, so an empty file counts as mapped with no bytes, and the release
  // skips it.
  void *start = size == 0 ? nullptr : mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
  if (start == MAP_FAILED) {
    errors.error("mmap", errno);
    return {};
  }
  return {backtrace_view::status::mapped, {static_cast<const uint8_t *>(start), size}};
}

} // namespace

backtrace_view backtrace_get_view(const char *filename, backtrace_error_handler &errors) {
  const int descriptor = open(filename, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    if (errno == ENOENT) return {.outcome = backtrace_view::status::does_not_exist};
    errors.error(filename, errno);
    return {};
  }
  const backtrace_view view = map_whole(descriptor, filename, errors);
  // The mapping outlives the descriptor, so a failed close is reported but the view stays good.
  if (close(descriptor) != 0) errors.error("close", errno);
  return view;
}

void backtrace_release_view(const backtrace_view &view, backtrace_error_handler &errors) {
  if (!view.bytes.empty() && munmap(const_cast<uint8_t *>(view.bytes.data()), view.bytes.size()) != 0)
    errors.error("munmap", errno);
}
