/*
 * Opens the profiled program, finds its code section, gathers its symbols and maps addresses to
 * source lines.
 */
#include "okal/symbols/executable.h"

#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"
#include "orx/lines/line_lookup.h"

namespace okal {

executable::executable(orx_library &library, const settings &options)
    : trace_(options.trace), core_orx_(orx_openr(library, options.a_out_name)) {
  const std::string_view name = options.a_out_name;
  if (!core_orx_) fatal_in_file(name, orx_errmsg());
  core_orx_->flags.set(ORX_DECOMPRESS);
  if (!orx_check_format(file(), orx_object)) fatal("%s: not in executable format", name);

  core_text_sect_ = orx_get_section_by_name(file(), ".text");
  if (!core_text_sect_) core_text_sect_ = orx_get_section_by_name(file(), "$CODE$");
  if (!core_text_sect_) fatal("can't find .text section in %s", name);

  auto symbols = orx_canonicalize_symtab(file());
  if (!symbols) fatal("%s: %s", name, orx_errmsg());
  core_syms_ = std::move(*symbols);

  // Dynamic symbols are optional: when they cannot be read, an empty table takes their place,
  // whereas an unreadable main table ends the run above.
  const orx_symbol_table dynamic_symbols = orx_canonicalize_dynamic_symtab(file()).value_or(orx_symbol_table());
  if (const auto synthetic = orx_get_synthetic_symtab(file(), core_syms_, dynamic_symbols))
    core_syms_.insert(core_syms_.end(), synthetic->begin(), synthetic->end());
}

uint64_t executable::code_end() const {
  const asection &code = text();
  if (code.flags.none(SEC_HAS_CONTENTS)) return text_end();
  const auto start = static_cast<uint64_t>(std::max<file_ptr>(code.filepos, 0));
  const uint64_t file_size = orx_get_size(file());
  // With 0x500 bytes claimed at offset 0x1000 of a 0x1200-byte file, the code ends 0x200 after its
  // start. A section that starts past the end of the file yields an empty range. Offset and size
  // are not added, as the sum could overflow.
  return code.vma + (start < file_size ? std::min<uint64_t>(code.size, file_size - start) : 0);
}

std::optional<source_place> executable::get_src_info(uint64_t address) const {
  // The lookup takes an offset into the section, not an address. A failed one becomes an empty
  // result and so takes the same path as one with a part missing.
  const auto found = orx_find_nearest_line(text(), core_syms_, address - text().vma).value_or(orx_source_line());
  if (!found.filename || !found.function || found.line == 0) {
    trace_(trace_symbols, "[get_src_info] no info for 0x%lx (%s:%d,%s)\n", address,
           found.filename.value_or("<unknown>"), found.line, found.function.value_or("<unknown>"));
    return std::nullopt;
  }
  trace_(trace_symbols, "[get_src_info] 0x%lx -> %s:%d (%s)\n", address, *found.filename, found.line, *found.function);
  return source_place{*found.filename, *found.function, found.line};
}

} // namespace okal
