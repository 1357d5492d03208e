/*
 * Serves the bytes of a section from one of three sources: the copy held in `contents`, the
 * backend reached through `xvec`, or zeros for a section without contents. The full reads take
 * their length from `orx_get_section_limit` and pick the source by `compress_status` and the
 * flags. Caching, or inflating without a caller's buffer, moves a section from
 * `DECOMPRESS_SECTION_SIZED` to `COMPRESS_SECTION_DONE`, and from then on full reads come from
 * `contents`. Writes go to the backend and also update a held copy that covers their range.
 */
#include "orx/core/section_contents.h"

#include <algorithm>
#include <cstring>

#include "orx/core/compression.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/handle.h"

namespace {

/// No file vouches for the size of a section without contents, so only this many zeros are ever made for one.
constexpr orx_size_type largest_blank_section = orx_size_type{256} << 20;

// `SEC_CONSTRUCTOR` wins: such a section reads as zeros even with `SEC_HAS_CONTENTS` set.
bool reads_as_zeros(const asection &section) {
  return section.flags.any(SEC_CONSTRUCTOR) || section.flags.none(SEC_HAS_CONTENTS);
}

/// `from` may overlap `to`.
void move_bytes(byte_view from, byte_span to) {
  // An empty view may have a null pointer, which `memmove` must not be given even for zero bytes.
  if (!from.empty() && from.data() != to.data()) std::memmove(to.data(), from.data(), from.size());
}

std::optional<byte_view> held_bytes(const asection &section, ufile_ptr offset, orx_size_type count) {
  if (const auto bytes = slice(section.contents, offset, count)) return bytes;
  return orx_fail(orx_error_invalid_operation);
}

std::optional<byte_view> stored_bytes(asection &section, ufile_ptr offset, orx_size_type count) {
  if (section.flags.none(SEC_IN_MEMORY)) return section.owner->xvec->get_section_contents(section, offset, count);
  // With nothing held, the flag is dropped but this call still looks in `contents`; the next one
  // asks the backend.
  if (section.contents.empty()) section.flags.clear(SEC_IN_MEMORY);
  return held_bytes(section, offset, count);
}

// Leaves the section's status and `contents` alone, so the caller decides whether the result is
// kept.
bool inflate_section(asection &section, byte_span buffer) {
  const auto stored = orx_read_at(*section.owner, section.filepos, section.compressed_size);
  return stored && orx_inflate(*stored, buffer);
}

} // namespace

orx_size_type orx_get_section_limit(const asection &section) {
  const bool is_output = section.owner && section.owner->direction == write_direction;
  // An input with `rawsize` 0x120 and `size` 0x100 gives 0x120, but 0x100 when its handle is open
  // for writing. A `rawsize` of 0 means that there is no earlier size, and a section without an
  // owner counts as an input.
  return !is_output && section.rawsize != 0 ? section.rawsize : section.size;
}

std::optional<orx_size_type> orx_get_section_buffer_size(asection &section) {
  const orx_size_type size = orx_get_section_limit(section);
  // The size of a compressed section was checked against what its bytes can inflate to.
  if (section.compress_status != COMPRESS_SECTION_NONE || size == 0) return size;
  if (reads_as_zeros(section)) {
    if (size > largest_blank_section) return orx_fail(orx_error_no_memory);
    return size;
  }
  // Only bytes that the file holds vouch for the size of a section: a damaged header would have a buffer sized by it.
  if (!stored_bytes(section, 0, size)) return std::nullopt;
  return size;
}

std::optional<byte_view> orx_get_full_section_contents(asection &section) {
  const orx_size_type size = orx_get_section_limit(section);
  if (size == 0) return byte_view{};
  if (section.compress_status == DECOMPRESS_SECTION_SIZED) {
    const byte_span inflated = section.owner->memory.make_array<uint8_t>(size);
    if (!inflate_section(section, inflated)) return std::nullopt;
    section.contents = inflated;
    // Set only once inflating has succeeded, so that a failure does not leave the section marked
    // as done with no bytes held.
    section.compress_status = COMPRESS_SECTION_DONE;
  }
  if (section.compress_status == COMPRESS_SECTION_DONE) return held_bytes(section, 0, size);
  if (!reads_as_zeros(section)) return stored_bytes(section, 0, size);
  if (size > largest_blank_section) return orx_fail(orx_error_no_memory);
  return section.owner->memory.make_array<uint8_t>(size);
}

bool orx_get_full_section_contents(asection &section, byte_span buffer) {
  const orx_size_type size = orx_get_section_limit(section);
  if (buffer.size() < size) return orx_fail(orx_error_bad_value);
  if (size == 0) return true;
  // `orx_get_section_contents` refuses a buffer longer than the limit, so a 64-byte buffer for a
  // 40-byte section has to be cut to 40 first.
  buffer = buffer.first(size);
  if (section.compress_status == COMPRESS_SECTION_NONE) return orx_get_section_contents(section, buffer);
  // Inflates straight into the caller's memory and records nothing, so another call inflates
  // again.
  if (section.compress_status == DECOMPRESS_SECTION_SIZED) return inflate_section(section, buffer);
  const auto bytes = held_bytes(section, 0, size);
  if (bytes) move_bytes(*bytes, buffer);
  return bytes.has_value();
}

std::optional<byte_vector> orx_malloc_and_get_section(asection &section) {
  const auto bytes = orx_get_full_section_contents(section);
  if (!bytes) return std::nullopt;
  return byte_vector(bytes->begin(), bytes->end());
}

bool orx_get_section_contents(asection &section, byte_span buffer, ufile_ptr offset) {
  // With a limit of 16 and an offset of 12, a buffer of 4 bytes fits and one of 5 fails.
  // Constructor sections skip the check because they only give zeros.
  if (section.flags.none(SEC_CONSTRUCTOR) && !range_fits(offset, buffer.size(), orx_get_section_limit(section)))
    return orx_fail(orx_error_bad_value);
  if (buffer.empty() || reads_as_zeros(section)) {
    std::ranges::fill(buffer, 0);
    return true;
  }
  const auto bytes = stored_bytes(section, offset, buffer.size());
  if (bytes) move_bytes(*bytes, buffer);
  return bytes.has_value();
}

bool orx_set_section_contents(asection &section, byte_view data, ufile_ptr offset) {
  if (section.flags.none(SEC_HAS_CONTENTS)) return orx_fail(orx_error_no_contents);
  // Writes are bounded by `size` itself, never by `rawsize`.
  if (!range_fits(offset, data.size(), section.size)) return orx_fail(orx_error_bad_value);
  orx &file = *section.owner;
  if (!file.writable()) return orx_fail(orx_error_invalid_operation);
  // A held copy too short for the range, or none at all, is left as it is. `data` may itself lie
  // in that copy, which `move_bytes` allows.
  if (range_fits(offset, data.size(), section.contents.size())) move_bytes(data, section.contents.subspan(offset));
  if (!file.xvec->set_section_contents(section, data, offset)) return false;
  file.output_has_begun = true;
  return true;
}

void orx_cache_section_contents(asection &section, byte_span contents) {
  // Without this step a later full read would inflate the file's bytes and pass over the ones
  // given here.
  if (section.compress_status == DECOMPRESS_SECTION_SIZED) section.compress_status = COMPRESS_SECTION_DONE;
  section.contents = contents;
  section.flags |= SEC_IN_MEMORY;
}
