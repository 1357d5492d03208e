#include "orx/core/operations.h"

#include "libquarn/output_stream.h"
#include "orx/core/error.h"

namespace {

void append_vma(std::string &out, const orx &file, orx_vma value) {
  const unsigned bits = orx_get_arch_size(file);
  append_hex(out, bits == 32 ? static_cast<uint32_t>(value) : value, static_cast<int>(bits / 4));
}

bool require_core(const orx &file) {
  if (file.format != orx_core) return orx_fail(orx_error_invalid_operation);
  return true;
}

} // namespace

bool orx_set_file_flags(orx &file, object_flags flags) {
  if (file.format != orx_object) return orx_fail(orx_error_wrong_format);
  if (file.readable()) return orx_fail(orx_error_invalid_operation);
  file.flags = flags | (file.flags & ORX_IN_MEMORY);
  if (!file.xvec->object_flags.all(flags)) return orx_fail(orx_error_invalid_operation);
  return true;
}

std::string orx_sprintf_vma(const orx &file, orx_vma value) {
  std::string text;
  append_vma(text, file, value);
  return text;
}

void orx_fprintf_vma(const orx &file, output_stream &out, orx_vma value) {
  append_vma(out.buffer(), file, value);
  out.appended();
}

bool orx_generic_verify_endian_match(const orx &input, const orx &output) {
  if (input.big_endian() && output.little_endian())
    orx_error_handler("%B: compiled for a big endian system and target is little endian", input);
  else if (input.little_endian() && output.big_endian())
    orx_error_handler("%B: compiled for a little endian system and target is big endian", input);
  else
    return true;
  return orx_fail(orx_error_wrong_format);
}

std::optional<orx_symbol_table> orx_read_minisymbols(orx &file, bool dynamic) {
  auto symbols = dynamic ? orx_canonicalize_dynamic_symtab(file) : orx_canonicalize_symtab(file);
  if (!symbols) orx_set_error(orx_error_no_symbols);
  return symbols;
}

std::optional<std::span<arelent>> orx_canonicalize_reloc(asection &section, std::span<asymbol *const> symbols) {
  if (!section.owner || section.owner->format != orx_object) return orx_fail(orx_error_invalid_operation);
  return section.owner->xvec->canonicalize_reloc(section, symbols);
}

std::optional<std::string_view> orx_core_file_failing_command(orx &core) {
  return require_core(core) ? core.xvec->core_file_failing_command(core) : std::nullopt;
}

int orx_core_file_failing_signal(orx &core) {
  return require_core(core) ? core.xvec->core_file_failing_signal(core) : 0;
}

int orx_core_file_pid(orx &core) { return require_core(core) ? core.xvec->core_file_pid(core) : 0; }

bool core_file_matches_executable_p(orx &core, orx &executable) {
  if (core.format != orx_core || executable.format != orx_object) return orx_fail(orx_error_wrong_format);
  return core.xvec->core_file_matches_executable_p(core, executable);
}
