/*
 * Connects the general library to the COFF code through one constant target object. Most methods
 * forward to the reader, the writer, the relocations or the symbols. The methods that make
 * sections and symbols allocate the larger COFF types, on which the downcasts in the rest of the
 * COFF code depend. The target holds no state of a file; that lives in the `coff_tdata` that
 * `mkobject` attaches.
 */
#include "orx/coff/target.h"

#include "orx/coff/file_data.h"
#include "orx/coff/reader.h"
#include "orx/coff/relocations.h"
#include "orx/coff/section_types.h"
#include "orx/coff/writer.h"
#include "orx/core/howto_table.h"

namespace {

class coff_target final : public orx_target {
public:
  constexpr coff_target()
      : orx_target(
            {.name = "coff-sparc",
             .flavour = orx_target_coff_flavour,
             .byteorder = ORX_ENDIAN_BIG,
             .header_byteorder = ORX_ENDIAN_BIG,
             .object_flags = HAS_RELOC | EXEC_P | HAS_LINENO | HAS_DEBUG | HAS_SYMS | HAS_LOCALS | WP_TEXT | D_PAGED,
             .section_flags = SEC_HAS_CONTENTS | SEC_ALLOC | SEC_LOAD | SEC_RELOC,
             .symbol_leading_char = '_',
             .archives = archive_style::system_v}) {}

  bool object_p(orx &file) const override { return coff_object_p(file); }

  bool mkobject(orx &file) const override {
    file.make_data<coff_tdata>();
    return true;
  }
  bool write_object_contents(orx &file) const override { return coff_write_object_contents(file); }
  bool set_arch_mach(orx &file, orx_architecture arch, unsigned long machine) const override {
    // An unknown architecture is accepted too; `write_headers` then stores 0 as the magic number.
    return orx_default_set_arch_mach(file, arch, machine) && (arch == orx_arch_unknown || arch == orx_arch_sparc);
  }

  // Line numbers, function runs and source files are kept in the COFF part of a section, so even a
  // blank one needs the larger type.
  asection *make_empty_section(orx &file) const override { return file.memory.make<coff_section>(); }
  bool new_section_hook(asection &section) const override {
    // The name has to be set before this hook runs, because it alone decides the alignment.
    section.alignment_power = coff_section_alignment(section.name);
    // Class C_STAT with type 0 makes `is_section` true, so the auxiliary entries of this symbol
    // describe a section. The section's symbol must already exist and come from
    // `make_empty_symbol`.
    static_cast<coff_symbol_type &>(*section.symbol).native = coff_native_symbol{.syment = {.n_sclass = C_STAT}};
    return true;
  }
  bool set_section_contents(asection &section, byte_view data, ufile_ptr offset) const override {
    return coff_set_section_contents(section, data, offset);
  }

  asymbol *make_empty_symbol(orx &file) const override {
    auto *const symbol = file.memory.make<coff_symbol_type>();
    // `coff_symbol_from` recognizes a symbol by its file; without this line it would return null
    // for it.
    symbol->the_orx = &file;
    return symbol;
  }
  std::optional<orx_symbol_table> canonicalize_symtab(orx &file) const override {
    // The first call reads the table and later ones reuse it. A file without symbols gives an
    // empty table, which differs from the empty result of a failure.
    if (!coff_slurp_symbol_table(file)) return std::nullopt;
    return orx_symbol_table(coff_data(file).symbols.begin(), coff_data(file).symbols.end());
  }
  void print_symbol(orx &file, output_stream &out, const asymbol &symbol, orx_print_symbol_type how) const override {
    coff_print_symbol(file, out, symbol, how);
  }
  bool is_local_label_name(std::string_view label) const override { return label.starts_with(".L"); }
  std::span<const alent> get_lineno(orx &, const asymbol &symbol) const override {
    const coff_symbol_type *const own = coff_symbol_from(symbol);
    // A symbol of another format has no lines here, and that is not an error.
    return own ? own->lineno : std::span<const alent>{};
  }

  std::optional<std::span<arelent>> canonicalize_reloc(asection &section,
                                                       std::span<asymbol *const> symbols) const override {
    return coff_canonicalize_reloc(section, symbols);
  }
  const reloc_howto_type *reloc_type_lookup(const orx &, orx_reloc_code_real_type code) const override {
    return coff_sparc_reloc_type_lookup(code);
  }
  const reloc_howto_type *reloc_name_lookup(std::string_view relocation) const override {
    return orx_find_howto(coff_sparc_howto_table(), relocation);
  }
};

// Being a compile-time constant, the object is ready before any dynamic initialization runs.
constexpr coff_target sparc_target;

} // namespace

const orx_target &sparc_coff_vec() { return sparc_target; }
