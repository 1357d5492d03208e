// What a program asks of a handle, whatever its format. Most of these go straight to the handle's target vector, where
// they are described. On failure the library's error code tells why.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "libquarn/demangle/demangle.h"
#include "orx/core/handle.h"

// ---- The file as a whole.

/// Sets the flags of an output object. Flags that its format cannot hold are stored too, but the answer is false.
bool orx_set_file_flags(orx &file, object_flags flags);

inline bool orx_set_arch_mach(orx &file, orx_architecture arch, unsigned long machine) {
  return file.xvec->set_arch_mach(file, arch, machine);
}
inline bool orx_set_private_flags(orx &file, uint32_t flags) { return file.xvec->set_private_flags(file, flags); }
inline bool orx_record_phdr(orx &file, const orx_phdr_request &request) {
  return file.xvec->record_phdr(file, request);
}
inline bool orx_alt_mach_code(orx &file, int alternative) { return file.xvec->alt_mach_code(file, alternative); }
inline bool orx_print_private_orx_data(orx &file, output_stream &out) {
  return file.xvec->print_private_orx_data(file, out);
}

/// 32 or 64: the width of the file's addresses.
inline unsigned orx_get_arch_size(const orx &file) {
  return file.flavour() == orx_target_elf_flavour || file.bits_per_address() <= 32 ? 32 : 64;
}

/// An address as 8 or 16 hexadecimal digits, by the width of the file's addresses.
std::string orx_sprintf_vma(const orx &file, orx_vma value);
void orx_fprintf_vma(const orx &file, output_stream &out, orx_vma value);

/// False, with a report and `orx_error_wrong_format`, when the two byte orders are known and differ.
bool orx_generic_verify_endian_match(const orx &input, const orx &output);

// ---- Copying.

inline bool orx_copy_private_header_data(orx &input, orx &output) {
  return output.xvec->copy_private_header_data(input, output);
}
inline bool orx_copy_private_orx_data(orx &input, orx &output) {
  return output.xvec->copy_private_orx_data(input, output);
}
inline bool orx_merge_private_orx_data(orx &input, orx &output) {
  return output.xvec->merge_private_orx_data(input, output);
}
inline bool orx_copy_private_section_data(asection &input, asection &output) {
  return output.owner->xvec->copy_private_section_data(input, output);
}
inline bool orx_copy_private_symbol_data(orx &input, asymbol &from, orx &output, asymbol &to) {
  return output.xvec->copy_private_symbol_data(input, from, output, to);
}

// ---- Symbols.

inline asymbol *orx_make_empty_symbol(orx &file) { return file.xvec->make_empty_symbol(file); }
inline std::optional<orx_symbol_table> orx_canonicalize_symtab(orx &file) {
  return file.xvec->canonicalize_symtab(file);
}
inline std::optional<orx_symbol_table> orx_canonicalize_dynamic_symtab(orx &file) {
  return file.xvec->canonicalize_dynamic_symtab(file);
}
inline std::optional<orx_symbol_table> orx_get_synthetic_symtab(orx &file, std::span<asymbol *const> symbols,
                                                                std::span<asymbol *const> dynamic_symbols) {
  return file.xvec->get_synthetic_symtab(file, symbols, dynamic_symbols);
}

/// The ordinary or the dynamic table, for a listing: every failure is `orx_error_no_symbols`.
std::optional<orx_symbol_table> orx_read_minisymbols(orx &file, bool dynamic);

inline symbol_info orx_get_symbol_info(orx &file, const asymbol &symbol) {
  return file.xvec->get_symbol_info(file, symbol);
}
inline void orx_print_symbol(orx &file, output_stream &out, const asymbol &symbol, orx_print_symbol_type how) {
  file.xvec->print_symbol(file, out, symbol, how);
}
inline bool orx_is_local_label_name(const orx &file, std::string_view name) {
  return file.xvec->is_local_label_name(name);
}

/// Demangles a symbol's name. The leading character of the format of `file`, which may be null, is dropped; leading
/// dots and dollars and an "@" suffix are kept. Nothing when the name should be shown as it is.
std::optional<std::string> orx_demangle(const orx *file, std::string_view name, demangle_options options,
                                        demangling_styles style = auto_demangling);

// ---- Relocations.

/// The relocations of a section of an object, resolved against its file's `symbols`.
std::optional<std::span<arelent>> orx_canonicalize_reloc(asection &section, std::span<asymbol *const> symbols);

inline std::optional<std::vector<arelent>> orx_canonicalize_dynamic_reloc(orx &file,
                                                                          std::span<asymbol *const> symbols) {
  return file.xvec->canonicalize_dynamic_reloc(file, symbols);
}
inline const reloc_howto_type *orx_reloc_type_lookup(const orx &file, orx_reloc_code_real_type code) {
  return file.xvec->reloc_type_lookup(file, code);
}
inline const reloc_howto_type *orx_reloc_name_lookup(const orx &file, std::string_view name) {
  return file.xvec->reloc_name_lookup(name);
}

// ---- Core files. These refuse any other handle.

std::optional<std::string_view> orx_core_file_failing_command(orx &core);
int orx_core_file_failing_signal(orx &core);
int orx_core_file_pid(orx &core);
bool core_file_matches_executable_p(orx &core, orx &executable);
