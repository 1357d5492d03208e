/*
 * Serves a handle's bytes from one of two places: the image in memory, or the stream when the
 * handle is open for writing alone. Positioned calls leave `where` as it is, while sequential ones
 * start at it and advance it only after the transfer succeeded. System failures pass through one
 * helper, which turns them into an error code.
 */
#include "orx/core/file_io.h"

#include <algorithm>

#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/stream.h"

namespace {

/// An output changes under its reader, so it is read through its stream and never in place.
bool reads_in_place(const orx &file) { return file.direction != write_direction; }

bool succeeded(bool system_result) {
  if (!system_result) orx_set_error(orx_error_system_call);
  return system_result;
}

} // namespace

std::optional<byte_view> orx_read_at(orx &file, ufile_ptr position, orx_size_type count) {
  // This check must come first, because `subspan` has undefined behaviour when the range exceeds
  // the image.
  if (!range_fits(position, count, orx_get_size(file))) return orx_fail(orx_error_file_truncated);
  if (reads_in_place(file)) return file.image.subspan(position, count);
  // The copy lives in the handle's arena, so repeated reads of an output add up until the handle
  // dies.
  const byte_span copy = file.memory.make_array<uint8_t>(count);
  if (!succeeded(file.stream->read_at(position, copy))) return std::nullopt;
  return copy;
}

bool orx_write_at(orx &file, ufile_ptr position, byte_view data) {
  if (!file.writable()) return orx_fail(orx_error_invalid_operation);
  return data.empty() || succeeded(file.stream->write_at(position, data));
}

bool orx_seek(orx &file, file_ptr position) {
  if (position < 0) return orx_fail(orx_error_file_truncated);
  file.where = static_cast<ufile_ptr>(position);
  return true;
}

size_t orx_bread(orx &file, byte_span buffer) {
  const orx_size_type size = orx_get_size(file);
  // The inner `min` keeps the subtraction from wrapping when a seek went past the end: with size
  // 100, `where` 120 gives 0 bytes, and `where` 90 with a 16-byte buffer gives 10.
  const size_t count = std::min<uint64_t>(buffer.size(), size - std::min(size, file.where));
  if (count < buffer.size()) orx_set_error(orx_error_file_truncated);
  if (count == 0) return 0;
  if (reads_in_place(file))
    std::ranges::copy(file.image.subspan(file.where, count), buffer.begin());
  else if (!succeeded(file.stream->read_at(file.where, buffer.first(count))))
    return 0;
  file.where += count;
  return count;
}

bool orx_bwrite(orx &file, byte_view data) {
  if (!orx_write_at(file, file.where, data)) return false;
  file.where += data.size();
  return true;
}

bool orx_bwrite(orx &file, std::string_view text) { return orx_bwrite(file, as_byte_view(text)); }

bool orx_flush(orx &file) { return !file.stream || succeeded(file.stream->flush()); }

std::optional<orx_file_status> orx_stat(const orx &file) {
  // Members have no stream of their own, so the walk climbs to the outermost archive.
  const orx *outermost = &file;
  while (outermost->my_archive) outermost = outermost->my_archive;
  if (!outermost->stream) return orx_fail(orx_error_invalid_operation);
  auto status = outermost->stream->status();
  if (!status) orx_set_error(orx_error_system_call);
  return status;
}

int64_t orx_get_mtime(const orx &file) {
  if (file.mtime) return *file.mtime;
  const auto status = orx_stat(file);
  return status ? status->mtime : 0;
}

orx_size_type orx_get_size(const orx &file) { return reads_in_place(file) ? file.image.size() : file.stream->size(); }
