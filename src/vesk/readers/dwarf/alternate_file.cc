/*
 * Opens the alternate debugging file that a record names, notes where its DWARF sections are, and
 * reads strings from it. The opened file is stored in the per-objfile state, so later calls return
 * it at once, and its string section is mapped only when a string is first asked for. The section
 * records point into the opened file, so the handle kept beside them must live as long as they do.
 */
#include "vesk/readers/dwarf/alternate_file.h"

#include "orx/core/debug_link.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/open.h"
#include "orx/core/section.h"
#include "vesk/readers/separate_debug_files.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_names.h"
#include "vesk/symbols/objfile.h"

#include <cstring>

namespace vesk {

namespace {

void locate_dwz_sections(asection &section, dwz_file &dwz) {
  const dwarf2_debug_sections &names = dwarf2_elf_names;
  const std::string_view name = section.name;
  dwarf2_section_info *info = nullptr;
  if (names.abbrev.matches(name))
    info = &dwz.abbrev;
  else if (names.info.matches(name))
    info = &dwz.info;
  else if (names.str.matches(name))
    info = &dwz.str;
  else if (names.line.matches(name))
    info = &dwz.line;
  else if (names.macro.matches(name))
    info = &dwz.macro;
  else if (names.vesk_index.matches(name))
    info = &dwz.vesk_index;
  if (info == nullptr) return;
  info->the_asection = &section;
  info->size = section.size;
}

} // namespace

dwz_file *dwarf2_get_dwz_file(dwarf2_per_objfile &state) {
  if (state.dwz) return state.dwz.get();
  objfile &record = *state.objfile;
  if (record.oorx == nullptr) return nullptr;
  // Clearing the error first lets the test below tell a record without a link, which gives null,
  // from a section that could not be read.
  orx_set_error(orx_error_no_error);
  const std::optional<orx_alt_debug_link> link = orx_get_alt_debug_link_info(*record.oorx);
  if (!link || link->name.empty()) {
    if (orx_get_error() == orx_error_no_error) return nullptr;
    error("could not read '.gnu_debugaltlink' section: %s", orx_errmsg());
  }
  std::string name(link->name);
  // A relative name is taken from the directory of the record's resolved path: `common.debug`
  // named by `/opt/bin/prog` becomes `/opt/bin/common.debug`.
  if (!name.starts_with('/')) {
    const std::string real = vesk_realpath(std::string(objfile_name(record)));
    const std::optional<std::string> dir = ldirname(real);
    name = (dir ? *dir : std::string(".")) + "/" + name;
  }
  orx_ref handle = vesk_orx_open(name, std::nullopt);
  if (handle && !(orx_check_format(*handle, orx_object) && build_id_verify(*handle, link->build_id)))
    handle = orx_ref();
  // Reached when the named file did not open, is no object file or has another build ID.
  if (!handle) handle = build_id_to_debug_orx(link->build_id);
  if (!handle) error("could not find '.gnu_debugaltlink' file for %s", objfile_name(record));

  auto dwz = std::make_unique<dwz_file>();
  dwz->dwz_orx = handle;
  for (asection &section : handle->sections)
    if (section.flags.any(SEC_HAS_CONTENTS)) locate_dwz_sections(section, *dwz);
  vesk_orx_record_inclusion(record.oorx, handle.get());
  state.dwz = std::move(dwz);
  return state.dwz.get();
}

const char *read_indirect_string_from_dwz(dwz_file *dwz, sect_offset offset) {
  if (dwz == nullptr) error("DW_FORM_GNU_strp_alt used without .debug_str section [in module %s]", "");
  const std::string_view module = dwz->dwz_orx ? std::string_view(dwz->dwz_orx->filename) : std::string_view();
  dwarf2_section_info &str = dwz->str;
  // Set before mapping, so the section is tried once; an absent or empty one leaves the buffer
  // null.
  if (!str.readin) {
    str.readin = true;
    if (str.the_asection && str.size) {
      const byte_view contents = vesk_orx_map_section(*str.the_asection);
      str.buffer = contents.empty() ? nullptr : contents.data();
      str.size = contents.size();
    }
  }
  if (str.buffer == nullptr) error("DW_FORM_GNU_strp_alt used without .debug_str section [in module %s]", module);
  if (offset >= str.size) error("DW_FORM_GNU_strp_alt pointing outside of .debug_str section [in module %s]", module);
  const uint8_t *start = str.buffer + offset;
  // The result is used as a C string, so a terminator has to lie between the offset and the
  // section's end.
  if (std::memchr(start, 0, str.size - offset) == nullptr)
    error("DW_FORM_GNU_strp_alt pointing outside of .debug_str section [in module %s]", module);
  // An empty string comes back as null, which callers must expect.
  return *start == 0 ? nullptr : reinterpret_cast<const char *>(start);
}

} // namespace vesk
