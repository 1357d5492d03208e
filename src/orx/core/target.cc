/*
 * Supplies what a format does when it leaves an operation of its target vector alone. Operations
 * without a generic form record an error and give back false, null, zero or an empty optional. The
 * section and symbol defaults do real work, in the arena or the file of the handle they are given.
 */
#include "orx/core/target.h"

#include "libquarn/file_name.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/operations.h"

namespace {

// One failure value serves functions that return a bool, a pointer or an optional, so most
// refusals need no more than this call.
orx_failure refuse() { return orx_fail(orx_error_invalid_operation); }

} // namespace

bool orx_target::mkobject(orx &) const { return refuse(); }
bool orx_target::mkcorefile(orx &) const { return refuse(); }
bool orx_target::write_object_contents(orx &) const { return refuse(); }
bool orx_target::write_corefile_contents(orx &) const { return refuse(); }

bool orx_target::set_arch_mach(orx &file, orx_architecture arch, unsigned long machine) const {
  return orx_default_set_arch_mach(file, arch, machine);
}

asection *orx_target::make_empty_section(orx &file) const { return file.memory.make<asection>(); }

std::optional<byte_view> orx_target::get_section_contents(asection &section, ufile_ptr offset,
                                                          orx_size_type count) const {
  if (section.compress_status != COMPRESS_SECTION_NONE) {
    orx_error_handler("%B: unable to get decompressed section %A", section.owner, section);
    return refuse();
  }
  // A negative position must be caught before the sum below. With `filepos` 0x400 and `offset`
  // 0x10, reading starts at 0x410.
  if (section.filepos < 0) return orx_fail(orx_error_file_truncated);
  return orx_read_at(*section.owner, section.filepos + offset, count);
}

bool orx_target::set_section_contents(asection &section, byte_view data, ufile_ptr offset) const {
  // Tested first, so that an empty write succeeds even for a section with no position in the file.
  if (data.empty()) return true;
  if (section.filepos < 0) return orx_fail(orx_error_file_truncated);
  return orx_write_at(*section.owner, section.filepos + offset, data);
}

asymbol *orx_target::make_empty_symbol(orx &file) const { return file.memory.make<asymbol>(asymbol{.the_orx = &file}); }

std::optional<orx_symbol_table> orx_target::canonicalize_dynamic_symtab(orx &) const { return refuse(); }

bool orx_target::is_local_label_name(std::string_view label) const {
  // With a leading '_', "L12" is local and ".L12" is not; without it, the reverse holds.
  return label.starts_with(symbol_leading_char == '_' ? 'L' : '.');
}

std::optional<std::vector<arelent>> orx_target::canonicalize_dynamic_reloc(orx &, std::span<asymbol *const>) const {
  return refuse();
}

const reloc_howto_type *orx_target::reloc_type_lookup(const orx &, orx_reloc_code_real_type) const { return refuse(); }
const reloc_howto_type *orx_target::reloc_name_lookup(std::string_view) const { return refuse(); }

std::optional<bool> orx_target::sign_extend_vma() const {
  // Spelled out because `refuse()` also converts to bool, and an optional holding false would mean
  // "not sign-extended" rather than "unknown".
  orx_set_error(orx_error_wrong_format);
  return std::nullopt;
}

std::optional<std::string_view> orx_target::core_file_failing_command(orx &) const { return refuse(); }
bool orx_target::core_file_matches_executable_p(orx &, orx &) const { return refuse(); }

int orx_target::core_file_failing_signal(orx &) const {
  // The 0 is no proof of failure by itself; the error code tells why there is no signal.
  orx_set_error(orx_error_invalid_operation);
  return 0;
}

int orx_target::core_file_pid(orx &) const {
  orx_set_error(orx_error_invalid_operation);
  return 0;
}

bool generic_core_file_matches_executable_p(orx &core, orx &executable) {
  const auto command = orx_core_file_failing_command(core);
  // Directories are ignored: a command "/usr/bin/ls" matches the executable "./ls". A missing
  // command or file name counts as a match, since nothing contradicts it.
  return !command || executable.filename.empty() || filename_eq(lbasename(*command), lbasename(executable.filename));
}
