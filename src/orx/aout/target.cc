/*
 * Plugs the a.out functions of this library into the orx_target interface. The target object holds
 * only constant properties; what differs between files lives in their own data, aoutdata for
 * objects and internal_sunos_core for core files. Most methods just forward, and the others settle
 * what happens for files of another format or architecture.
 */
#include "orx/aout/target.h"

#include "orx/aout/core_file.h"
#include "orx/aout/dynamic.h"
#include "orx/aout/file_data.h"
#include "orx/aout/relocations.h"
#include "orx/aout/sections.h"
#include "orx/aout/symbols.h"
#include "orx/aout/writer.h"
#include "orx/core/error.h"
#include "orx/core/howto_table.h"

namespace {

class sunos_target final : public orx_target {
public:
  // The object_flags are the same ones that flags_of can set when a header is read, so the two
  // lists belong together. The leading character means that the C name main appears as _main in
  // the symbol table.
  constexpr sunos_target()
      : orx_target({.name = "a.out-sunos-big",
                    .flavour = orx_target_aout_flavour,
                    .byteorder = ORX_ENDIAN_BIG,
                    .header_byteorder = ORX_ENDIAN_BIG,
                    .object_flags = HAS_RELOC | EXEC_P | HAS_LINENO | HAS_DEBUG | HAS_SYMS | HAS_LOCALS | DYNAMIC |
                                    WP_TEXT | D_PAGED,
                    .section_flags = SEC_ALLOC | SEC_LOAD | SEC_RELOC | SEC_CODE | SEC_DATA | SEC_HAS_CONTENTS,
                    .symbol_leading_char = '_',
                    .archives = archive_style::bsd}) {}

  bool object_p(orx &file) const override { return sparc_aout_sunos_be_object_p(file); }
  bool core_file_p(orx &file) const override { return sunos4_core_file_p(file); }

  // Gives a new output file its aoutdata, which must exist before a section is added, because the
  // section hook looks up its slots there. Files that are read get theirs in object_p.
  bool mkobject(orx &file) const override {
    file.make_data<aoutdata>();
    return true;
  }
  bool write_object_contents(orx &file) const override { return aout_32_sunos4_write_object_contents(file); }
  // Only SPARC succeeds. The default runs first, so another architecture has already been passed
  // to it when this returns false.
  bool set_arch_mach(orx &file, orx_architecture arch, unsigned long machine) const override {
    return orx_default_set_arch_mach(file, arch, machine) && arch == orx_arch_sparc;
  }

  bool new_section_hook(asection &section) const override {
    aout_32_new_section_hook(section);
    return true;
  }
  bool set_section_contents(asection &section, byte_view data, ufile_ptr offset) const override {
    return aout_32_set_section_contents(section, data, offset);
  }

  // Hands on the QMAGIC mark that object_p took from the input's header. It belongs to the file,
  // so repeating this for each section changes nothing.
  bool copy_private_section_data(asection &input, asection &output) const override {
    if (orx_is_aout(*input.owner))
      aout_data(*output.owner).is_q_magic_format = aout_data(*input.owner).is_q_magic_format;
    return true;
  }
  // The machine number of the output only goes up: an input with a higher number raises it, and a
  // later one with a lower number leaves it alone. Inputs of other formats are ignored, and the
  // merge itself never fails.
  bool merge_private_orx_data(orx &input, orx &output) const override {
    if (orx_is_aout(input) && output.arch() == orx_arch_sparc && output.mach() < input.mach())
      set_arch_mach(output, orx_arch_sparc, input.mach());
    return true;
  }

  asymbol *make_empty_symbol(orx &file) const override { return aout_32_make_empty_symbol(file); }
  // A file that is not a.out has an empty table here, which is a success and not an error.
  std::optional<orx_symbol_table> canonicalize_symtab(orx &file) const override {
    return orx_is_aout(file) ? aout_32_canonicalize_symtab(file) : orx_symbol_table{};
  }
  std::optional<orx_symbol_table> canonicalize_dynamic_symtab(orx &file) const override {
    return sunos_canonicalize_dynamic_symtab(file);
  }
  // Fails outright, unlike canonicalize_symtab, so callers can tell an unsupported request from an
  // empty result.
  std::optional<orx_symbol_table> get_synthetic_symtab(orx &, std::span<asymbol *const>,
                                                       std::span<asymbol *const>) const override {
    return orx_fail(orx_error_invalid_operation);
  }
  void print_symbol(orx &file, output_stream &out, const asymbol &symbol, orx_print_symbol_type how) const override {
    aout_32_print_symbol(file, out, symbol, how);
  }
  symbol_info get_symbol_info(orx &, const asymbol &symbol) const override { return aout_32_get_symbol_info(symbol); }

  std::optional<std::span<arelent>> canonicalize_reloc(asection &section,
                                                       std::span<asymbol *const> symbols) const override {
    return aout_32_canonicalize_reloc(section, symbols);
  }
  std::optional<std::vector<arelent>> canonicalize_dynamic_reloc(orx &file,
                                                                 std::span<asymbol *const> symbols) const override {
    return sunos_canonicalize_dynamic_reloc(file, symbols);
  }
  const reloc_howto_type *reloc_type_lookup(const orx &, orx_reloc_code_real_type code) const override {
    return aout_32_reloc_type_lookup(code);
  }
  // Searches by the name of the relocation in the same table that holds the howtos by type.
  const reloc_howto_type *reloc_name_lookup(std::string_view relocation) const override {
    return orx_find_howto(aout_32_ext_howto_table(), relocation);
  }

  // Both this and the signal below read internal_sunos_core, so they may be called only on a file
  // that holds core data, not on one with aoutdata.
  std::optional<std::string_view> core_file_failing_command(orx &core) const override {
    return core.data<internal_sunos_core>().c_cmdname;
  }
  int core_file_failing_signal(orx &core) const override { return core.data<internal_sunos_core>().c_signo; }
  bool core_file_matches_executable_p(orx &core, orx &executable) const override {
    return sunos4_core_file_matches_executable_p(core, executable);
  }
};

// Being constexpr, it is initialised before any code runs, so the reference returned below can be
// used even during the start-up of other static objects.
constexpr sunos_target big_endian_target;

} // namespace

const orx_target &sparc_aout_sunos_be_vec() { return big_endian_target; }
