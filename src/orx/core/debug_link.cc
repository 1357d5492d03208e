/*
 * Finds the separate file that holds a program's debugging information, and writes the section
 * that points to it. Following a link reads the name from its section, tries three places in turn,
 * and takes the first regular file that passes a test supplied by the caller. Writing takes two
 * steps: the section is first created with its final size, then filled once the debug file exists
 * and its CRC can be computed.
 */
#include "orx/core/debug_link.h"

#include <sys/stat.h>
#include <zlib.h>

#include "libquarn/byte_reader.h"
#include "libquarn/byte_writer.h"
#include "libquarn/file_descriptor.h"
#include "libquarn/file_name.h"
#include "libquarn/mapped_file.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/section_contents.h"

namespace {

constexpr std::string_view link_section = ".gnu_debuglink";
constexpr std::string_view alt_link_section = ".gnu_debugaltlink";
constexpr size_t crc_size = 4;

byte_reader section_reader(orx &file, std::string_view name) {
  asection *section = orx_get_section_by_name(file, name);
  const auto contents = section ? orx_get_full_section_contents(*section) : std::nullopt;
  // A missing or unreadable section gives an empty reader, so callers need only check the reader,
  // not the section.
  return byte_reader(contents.value_or(byte_view{}), file.order());
}

std::optional<uint32_t> crc_of_file(std::string_view path) {
  const auto file = mapped_file::open(path);
  if (!file) return std::nullopt;
  return orx_calc_gnu_debuglink_crc32(0, file->bytes());
}

/// The name comes from the input, and a device or a pipe of that name could be read for ever.
bool is_regular_file(const std::string &path) {
  struct stat status = {};
  // stat follows symbolic links, so a link to a regular file is accepted.
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

template <class Accept>
std::optional<std::string> find_separate_file(const orx &file, std::string_view name, std::string_view global_directory,
                                              Accept accept) {
  if (file.filename.empty()) return orx_fail(orx_error_invalid_operation);
  if (name.empty()) return orx_fail(orx_error_no_debug_section);
  const std::string_view directory = directory_prefix(file.filename);
  const std::string real_path = lrealpath(file.filename);
  const bool needs_slash =
      global_directory.size() > 1 && !global_directory.ends_with('/') && !is_absolute_path(real_path);
  // For "/usr/bin/ls", the name "ls.debug" and the global directory "/usr/lib/debug", this tries
  // "/usr/bin/ls.debug", "/usr/bin/.debug/ls.debug" and "/usr/lib/debug/usr/bin/ls.debug". The
  // type is tested before accept, which opens the file.
  for (const std::string &path :
       {format("%s%s", directory, name), format("%s.debug/%s", directory, name),
        format("%s%s%s%s", global_directory, needs_slash ? "/" : "", directory_prefix(real_path), name)})
    if (is_regular_file(path) && accept(path)) return path;
  return std::nullopt;
}

byte_vector link_contents(std::string_view debug_filename, uint32_t crc, byte_order order) {
  byte_vector contents;
  byte_writer out(contents, order);
  out.c_string(lbasename(debug_filename));
  // The CRC must start at a multiple of four, where the reader looks for it. "ls.debug" with its
  // terminator takes 9 bytes, padding brings that to 12, and the CRC makes 16.
  out.align(crc_size);
  out.u32(crc);
  return contents;
}

} // namespace

uint32_t orx_calc_gnu_debuglink_crc32(uint32_t crc, byte_view data) {
  // An empty view may hold a null pointer, for which zlib returns its starting value and would
  // lose the running CRC.
  return data.empty() ? crc : static_cast<uint32_t>(crc32_z(crc, data.data(), data.size()));
}

std::optional<orx_debug_link> orx_get_debug_link_info(orx &file) {
  byte_reader in = section_reader(file, link_section);
  const std::string_view name = in.c_string();
  in.seek(align_up(in.offset(), crc_size));
  const uint32_t crc = in.u32();
  // One check at the end covers the name, the padding and the CRC, since the reader remembers a
  // failure.
  if (!in.ok()) return std::nullopt;
  return orx_debug_link{name, crc};
}

std::optional<orx_alt_debug_link> orx_get_alt_debug_link_info(orx &file) {
  byte_reader in = section_reader(file, alt_link_section);
  const std::string_view name = in.c_string();
  // The build id is whatever follows the name, without padding; a name with nothing after it is
  // refused.
  if (in.at_end()) return std::nullopt;
  return orx_alt_debug_link{name, in.rest()};
}

std::optional<std::string> orx_follow_gnu_debuglink(orx &file, std::string_view global_directory) {
  const auto link = orx_get_debug_link_info(file);
  if (!link) return std::nullopt;
  // A file that cannot be mapped yields no CRC, which compares unequal even to a stored 0.
  return find_separate_file(file, link->name, global_directory,
                            [&](std::string_view path) { return crc_of_file(path) == link->crc; });
}

std::optional<std::string> orx_follow_gnu_debugaltlink(orx &file, std::string_view global_directory) {
  const auto link = orx_get_alt_debug_link_info(file);
  if (!link) return std::nullopt;
  return find_separate_file(file, link->name, global_directory,
                            [](std::string_view path) { return bool(file_descriptor::open_for_reading(path)); });
}

asection *orx_create_gnu_debuglink_section(orx &file, std::string_view debug_filename) {
  if (orx_get_section_by_name(file, link_section)) return orx_fail(orx_error_invalid_operation);
  asection *section = orx_make_section_with_flags(file, link_section, SEC_HAS_CONTENTS | SEC_READONLY | SEC_DEBUGGING);
  // The size depends only on the base name, so 0 stands in for the CRC. The later fill must use
  // the same base name, or its contents may not fit this size.
  if (section) section->size = link_contents(debug_filename, 0, file.order()).size();
  return section;
}

bool orx_fill_in_gnu_debuglink_section(asection &section, std::string_view debug_filename) {
  // The CRC covers the debug file as it is now, so that file must be complete before this call.
  const auto crc = crc_of_file(debug_filename);
  if (!crc) return orx_fail(orx_error_system_call);
  return orx_set_section_contents(section, link_contents(debug_filename, *crc, section.owner->order()));
}
