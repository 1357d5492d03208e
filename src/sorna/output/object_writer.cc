/*
 * Runs the closing stages of assembly in a fixed order: layout, symbol values, fix-ups, choice of
 * symbols, and then the output itself. The stages up to the section groups run even after errors,
 * so that they can report more of them. Whatever changes the object's symbol table, relocations or
 * contents comes after the check that follows.
 */
#include "sorna/output/object_writer.h"

#include "orx/elf/file_data.h"
#include "sorna/assembly.h"
#include "sorna/expr/resolution.h"
#include "sorna/output/contents.h"
#include "sorna/output/layout.h"
#include "sorna/output/output_symbols.h"
#include "sorna/output/relocations.h"
#include "sorna/output/section_groups.h"
#include "sorna/output/stab_sections.h"
#include "sorna/sparc/encoder.h"

namespace sorna {
namespace {

// This must come before layout, which is what gives the new section its addresses and size. No
// section is made when there are no attributes to encode.
void add_attributes_section(assembly &as) {
  const orx &file = as.output.stdoutput();
  const byte_vector encoded = elf_tdata(file).attributes.encode(file.order());
  if (encoded.empty()) return;
  segment &section = as.sections.subseg_new(".gnu.attributes");
  elf_section_data(*section.orx_section).this_hdr.sh_type = SHT_GNU_ATTRIBUTES;
  section.set_flags(SEC_READONLY | SEC_DATA);
  as.sections.append(encoded);
}

/// Those outside the chain are resolved when something asks for them.
void resolve_symbols(assembly &as) {
  for (symbol *entry = as.symbols.symbol_rootP(); entry; entry = entry->sy_next) resolve_symbol_value(as, *entry);
}

} // namespace

void write_object_file(assembly &as) {
  add_attributes_section(as);
  lay_out_sections(as);
  resolve_symbols(as);

  relocation_writer relocations(as);
  relocations.resolve_reloc_expr_symbols();
  elf_frob_file_before_adjust(as);
  relocations.settle_fixups();
  // The choice asks whether a relocation uses a symbol, so the fix-ups have to be settled by now.
  select_symbols(as);
  const std::vector<section_group> groups = make_section_groups(as);
  if (as.messages.had_errors()) return;

  set_symtab(as);
  name_section_groups(groups);
  adjust_stab_sections(as);
  as.sparc->sparc_elf_final_processing();
  relocations.write_relocs();
  // Writing the contents takes memory of its own.
  as.sections.release_fixups();
  // The steps since the last check may have reported errors of their own.
  if (!as.messages.had_errors()) write_contents(as);
}

} // namespace sorna
