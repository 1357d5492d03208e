/*
 * Reads and sets what the linker knows about the shared libraries of a link, and decodes the
 * strings of a file's dynamic section. The accessors look at the kind of file or hash table before
 * they touch ELF data, so other formats get an empty or default answer and setting does nothing.
 * The two readers tell failure, an empty optional, from a file with nothing to list, an empty
 * vector.
 */
#include "orx/link/elf/needed.h"

#include <algorithm>

#include "orx/core/error.h"
#include "orx/core/section_contents.h"
#include "orx/elf/read/tables.h"

namespace {

bool is_elf_object(const orx &file) { return orx_is_elf(file) && file.format == orx_object; }

bool names_library_or_path(uint32_t tag) {
  return tag == DT_NEEDED || tag == DT_SONAME || tag == DT_RPATH || tag == DT_RUNPATH || tag == DT_AUDIT;
}

} // namespace

void orx_elf_set_dt_needed_name(orx &file, std::string_view name) {
  if (is_elf_object(file)) elf_input(file).dt_name = name;
}

std::string_view orx_elf_get_dt_soname(orx &file) {
  return is_elf_object(file) ? elf_input(file).dt_name : std::string_view();
}

std::string_view orx_elf_get_dt_audit(orx &file) {
  return is_elf_object(file) ? elf_input(file).dt_audit : std::string_view();
}

dynamic_lib_link_class orx_elf_get_dyn_lib_class(orx &file) {
  return is_elf_object(file) ? elf_input(file).dyn_lib_class : DYN_NORMAL;
}

void orx_elf_set_dyn_lib_class(orx &file, dynamic_lib_link_class lib_class) {
  if (is_elf_object(file)) elf_input(file).dyn_lib_class = lib_class;
}

std::span<const orx_link_needed_list> orx_elf_get_needed_list(const orx_link_info &info) {
  if (!is_elf_hash_table(info)) return {};
  return elf_hash_table(info).needed;
}

std::span<const orx_link_needed_list> orx_elf_get_runpath_list(const orx_link_info &info) {
  if (!is_elf_hash_table(info)) return {};
  return elf_hash_table(info).runpath;
}

std::optional<std::vector<orx_link_needed_list>> orx_elf_get_orx_needed_list(orx &file) {
  std::vector<orx_link_needed_list> needed;
  if (!is_elf_object(file)) return needed;
  const auto strings = orx_elf_read_dynamic_strings(file);
  if (!strings) return std::nullopt;
  for (const auto &[tag, text] : *strings)
    if (tag == DT_NEEDED) needed.push_back({&file, text});
  // Names gathered in section order as a, b, c leave as c, b, a.
  std::ranges::reverse(needed);
  return needed;
}

std::optional<std::vector<elf_dynamic_string>> orx_elf_read_dynamic_strings(orx &file) {
  std::vector<elf_dynamic_string> strings;
  asection *const section = orx_get_section_by_name(file, ".dynamic");
  // Without a dynamic section, or with one that has no bytes or was made by the linker itself, the
  // answer is an empty list and no failure.
  if (!section || (section->flags & (SEC_HAS_CONTENTS | SEC_LINKER_CREATED)) != SEC_HAS_CONTENTS) return strings;
  const auto contents = orx_get_full_section_contents(*section);
  if (!contents) return std::nullopt;

  // A section that lacks its DT_NULL, or ends in part of an entry, is read up to its last whole
  // entry.
  for (byte_reader in(*contents, file.order()); in.remaining() >= elf_internal_dyn::file_size;) {
    const auto entry = elf_internal_dyn::decode(in);
    if (entry.d_tag == DT_NULL) break;
    if (!names_library_or_path(entry.d_tag)) continue;
    // For the tags let through above, d_un is an offset into the string table that sh_link names;
    // for others it may be a number or an address.
    const auto text = orx_elf_string_from_elf_section(file, elf_section_data(*section).this_hdr.sh_link, entry.d_un);
    if (!text) return orx_fail(orx_error_bad_value);
    strings.push_back({entry.d_tag, *text});
  }
  return strings;
}
