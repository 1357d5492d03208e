/*
 * Turns debugging sections from plain to compressed form and back while a file is being read. The
 * reader's entry point looks at the handle's flags and the stored header, then starts one of two
 * conversions and renames the section to match. Compression happens at once and leaves the new
 * bytes in memory, whereas decompression only swaps the sizes and marks the section for inflation
 * later. Both conversions demand a section that nothing has altered yet.
 */
#include "orx/core/compression.h"

#include <array>
#include <limits>

#define ZLIB_CONST
#include <zlib.h>

#include "libquarn/ascii.h"
#include "libquarn/byte_writer.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/section_contents.h"

namespace {

constexpr std::string_view magic = "ZLIB";
constexpr size_t header_size = 12;
constexpr std::string_view plain_prefix = ".debug_";
constexpr std::string_view compressed_prefix = ".zdebug_";

/// The deflate format cannot expand by more than this, which exposes a made-up size before it is allocated.
constexpr orx_size_type greatest_expansion = 1032;

using header = std::array<uint8_t, header_size>;

/// The first stored bytes, whatever state the section is in.
std::optional<header> read_header(asection &section) {
  // The status is set aside so that the read yields the stored bytes, not inflated ones. It is put
  // back before the result is checked, so a failed read leaves the section as it was.
  const compress_status_type status = std::exchange(section.compress_status, COMPRESS_SECTION_NONE);
  header bytes;
  const bool read = orx_get_section_contents(section, bytes);
  section.compress_status = status;
  if (!read) return std::nullopt;
  return bytes;
}

// Either conversion changes the status, so a section that has been through one fails this test and
// cannot be converted twice.
bool is_untouched(const asection &section) {
  return section.rawsize == 0 && section.contents.empty() && section.compress_status == COMPRESS_SECTION_NONE;
}

void replace_prefix(asection &section, std::string_view from, std::string_view to) {
  if (!section.name.starts_with(from)) return;
  // The formatted name is a temporary, so it is copied into the file's memory, where the section
  // can keep pointing at it.
  orx_rename_section(section, section.owner->memory.copy(format("%s%s", to, section.name.substr(from.size()))));
}

} // namespace

bool orx_is_section_compressed(asection &section) {
  const auto start = read_header(section);
  if (!start || !as_text(*start).starts_with(magic)) return false;
  // A plain string table may begin with the same text, but the top byte of a real size is never printable.
  return section.name != ".debug_str" || !ascii::is_print((*start)[magic.size()]);
}

bool orx_init_section_decompress_status(asection &section) {
  const auto start = is_untouched(section) ? read_header(section) : std::nullopt;
  if (!start) return orx_fail(orx_error_invalid_operation);
  if (!as_text(*start).starts_with(magic)) return orx_fail(orx_error_wrong_format);
  if (!range_fits(section.filepos, section.size, section.owner->image.size()))
    return orx_fail(orx_error_file_truncated);
  const orx_size_type size = load_unsigned(byte_view(*start).subspan(magic.size()));
  // The stored size has just been checked against the file, so it can serve as a measure here.
  // With 100 stored bytes, a claim of 104,231 passes (the quotient is 100) and 104,232 is refused.
  if (size / greatest_expansion > section.size) return orx_fail(orx_error_bad_value);
  // The section changes only from here on, after the last check. The stored size moves to
  // compressed_size, and readers now see the uncompressed one.
  section.compressed_size = std::exchange(section.size, size);
  section.compress_status = DECOMPRESS_SECTION_SIZED;
  return true;
}

bool orx_init_section_compress_status(asection &section) {
  if (section.owner->direction != read_direction || section.size == 0 || !is_untouched(section))
    return orx_fail(orx_error_invalid_operation);
  const auto plain = orx_get_full_section_contents(section);
  return plain && orx_compress_section_contents(section, *plain);
}

bool orx_compress_section_contents(asection &section, byte_view data) {
  const auto compressed = orx_deflate(data);
  if (!compressed) return false;
  section.contents = section.owner->memory.copy_array(byte_view(*compressed));
  // The new size is taken even when it exceeds the plain one, as it can for very short data.
  section.size = compressed->size();
  section.compress_status = COMPRESS_SECTION_DONE;
  return true;
}

bool orx_apply_section_compression(asection &section) {
  const orx &file = *section.owner;
  if (file.flags.none(ORX_COMPRESS | ORX_DECOMPRESS) || section.flags.none(SEC_DEBUGGING)) return true;
  if (!section.name.starts_with(plain_prefix) && !section.name.starts_with(compressed_prefix)) return true;

  if (orx_is_section_compressed(section)) {
    // A section that is already compressed is left alone here, so it is not compressed a second
    // time.
    if (file.flags.none(ORX_DECOMPRESS)) return true;
    if (!orx_init_section_decompress_status(section)) {
      orx_error_handler("%B: unable to initialize decompress status for section %s", file, section.name);
      return false;
    }
    replace_prefix(section, compressed_prefix, plain_prefix);
  } else if (file.flags.any(ORX_COMPRESS) && section.size != 0) {
    if (!orx_init_section_compress_status(section)) {
      orx_error_handler("%B: unable to initialize compress status for section %s", file, section.name);
      return false;
    }
    replace_prefix(section, plain_prefix, compressed_prefix);
  }
  return true;
}

std::optional<byte_vector> orx_deflate(byte_view data) {
  byte_vector result;
  byte_writer out(result);
  out.text(magic);
  out.u64(data.size());
  // The bound reserves room for the worst case. compress() then sets length to what it really
  // used, and the resize below cuts off the rest.
  uLongf length = compressBound(data.size());
  out.zeros(length);
  if (compress(&result[header_size], &length, data.data(), data.size()) != Z_OK) return orx_fail(orx_error_bad_value);
  result.resize(header_size + length);
  return result;
}

bool orx_inflate(byte_view stored, byte_span buffer) {
  if (stored.size() < header_size || std::max(stored.size(), buffer.size()) > std::numeric_limits<uInt>::max())
    return orx_fail(orx_error_bad_value);
  z_stream stream = {.next_in = stored.data() + header_size,
                     .avail_in = static_cast<uInt>(stored.size() - header_size),
                     .next_out = buffer.data(),
                     .avail_out = static_cast<uInt>(buffer.size())};
  if (inflateInit(&stream) != Z_OK) return orx_fail(orx_error_bad_value);
  bool sound = true;
  // With Z_FINISH each stream must end within the input and space that remain, or the loop stops
  // as unsound. inflateReset keeps the positions, so the next stream continues where the last one
  // ended.
  while (sound && stream.avail_in > 0 && stream.avail_out > 0)
    sound = inflate(&stream, Z_FINISH) == Z_STREAM_END && inflateReset(&stream) == Z_OK;
  // inflateEnd comes first in the condition so that zlib's memory is released on the failing paths
  // too.
  if (inflateEnd(&stream) != Z_OK || !sound || stream.avail_out != 0) return orx_fail(orx_error_bad_value);
  return true;
}
