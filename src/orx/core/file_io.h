// Reading and writing the file of a handle. Positions count from the start of the handle's own bytes, so an archive
// member reads like a file. Writes are buffered: one that the system refuses may only show in a later call, and always
// shows in `orx_close`.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "orx/core/types.h"

/// `count` bytes at `position`, valid as long as the handle; nothing, with `orx_error_file_truncated`, when the file
/// does not hold them all. An input is read in place.
[[nodiscard]] std::optional<byte_view> orx_read_at(orx &file, ufile_ptr position, orx_size_type count);

/// Writes `data` at `position`. What is never written reads as zeros.
[[nodiscard]] bool orx_write_at(orx &file, ufile_ptr position, byte_view data);

/// Sets the position of the next three; a negative one is refused with `orx_error_file_truncated`.
[[nodiscard]] bool orx_seek(orx &file, file_ptr position);

/// Reads up to the size of `buffer` and returns the count; a short one also sets the error code.
size_t orx_bread(orx &file, byte_span buffer);
[[nodiscard]] bool orx_bwrite(orx &file, byte_view data);
[[nodiscard]] bool orx_bwrite(orx &file, std::string_view text);

/// Hands all buffered writes to the system.
[[nodiscard]] bool orx_flush(orx &file);

/// The status of a file or of an archive member.
struct orx_file_status {
  int64_t mtime = 0;
  int64_t mtime_nanoseconds = 0; ///< What the file system keeps of the time below the second.
  uint32_t uid = 0;
  uint32_t gid = 0;
  uint32_t mode = 0;
  orx_size_type size = 0;
  uint64_t device = 0; ///< With `inode`, which file it is; both 0 for one in memory.
  uint64_t inode = 0;
};

/// The status of the handle's file; for a member, that of the file it lies in.
std::optional<orx_file_status> orx_stat(const orx &file);

/// The modification time, or 0 when it cannot be had.
int64_t orx_get_mtime(const orx &file);

/// The size of the handle's own bytes.
orx_size_type orx_get_size(const orx &file);
