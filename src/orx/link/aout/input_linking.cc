/*
 * Turns the records of one a.out input into relocated contents, or into relocations of the output
 * when the link is relocatable. Constructing an input_linker writes the file's symbols and keeps
 * their new indexes. Then, for the text and after it the data, each record goes through check,
 * resolve and either apply or pass_on, and the section is written once at the end. check has to
 * come first, since the later steps use the type and index of a record without testing them.
 */
#include "orx/link/aout/input_linking.h"

#include "libquarn/program.h"
#include "orx/core/error.h"
#include "orx/core/section_contents.h"

namespace {

class input_linker {
public:
  input_linker(aout_final_link_info &link, orx &file, const aout_link_input &input)
      : link_(link), info_(link.info), file_(file), input_(input),
        symbol_map_(link.symbols.aout_link_write_symbols(file, input)) {}

  bool aout_link_input_section(asection &section);

private:
  bool refuse(std::string_view what) const;
  bool check(const reloc_ext_external &record) const;
  const asection *home_of(const aout_link_relocation &relocation) const;
  aout_link_relocation resolve(asection &section, const reloc_ext_external &record) const;
  std::string_view target_name(const aout_link_relocation &relocation) const;
  bool apply(aout_link_relocation relocation, byte_span contents);
  bool pass_on(const aout_link_relocation &relocation);

  aout_final_link_info &link_;
  orx_link_info &info_;
  orx &file_;
  const aout_link_input &input_;
  const aout_symbol_map symbol_map_;
};

link_place place_of(const aout_link_relocation &relocation) {
  return {relocation.section.owner, &relocation.section, relocation.record.r_address};
}

bool input_linker::refuse(std::string_view what) const {
  info_.callbacks->einfo(link_outcome::proceed,
                         format("%s: %B: unexpected relocation %s\n", program_name(), file_, what));
  return orx_fail(orx_error_bad_value);
}

bool input_linker::check(const reloc_ext_external &record) const {
  if (!record.howto()) return refuse("type");
  if (record.names_symbol()) return record.r_index < input_.symbols.size() || refuse("symbol index");
  // A section code may come with N_EXT set: 5 is N_TEXT | N_EXT and is taken as 4, N_TEXT.
  const unsigned code = record.r_index & ~N_EXT;
  return code == N_UNDF || aout_find_section_code(&aout_section_code::plain, code) || refuse("section");
}

/// The input section that the target lies in; null when it is not defined.
const asection *input_linker::home_of(const aout_link_relocation &relocation) const {
  const reloc_ext_external &record = relocation.record;
  if (relocation.entry) return relocation.entry->is_defined() ? relocation.entry->section : nullptr;
  if (!record.names_symbol()) return &aout_data(file_).section_by_code(record.r_index & ~N_EXT);
  const uint8_t code = aout_section_code_of(input_.symbols[record.r_index].type);
  return code == N_UNDF ? nullptr : &aout_data(file_).section_by_code(code);
}

// The value for a global symbol is its output address, for a local one its old value plus the
// distance its section moved, and for a section that distance alone. A pc-relative record against
// a section has the vma of its own section taken off the addend, as pass_on writes it, so that is
// added back: a target moved by 0x100 and a section at 0x2000 give 0x2100.
aout_link_relocation input_linker::resolve(asection &section, const reloc_ext_external &record) const {
  aout_link_relocation relocation{.record = record, .section = section, .entry = input_.global_target(record)};
  const asection *const home = home_of(relocation);
  if (!home)
    relocation.is_undefined = !relocation.entry || relocation.entry->type != orx_link_hash_undefweak;
  else if (relocation.entry)
    relocation.value = aout_output_address(*relocation.entry);
  else if (record.names_symbol())
    relocation.value = aout_section_displacement(*home) + input_.symbols[record.r_index].value;
  else
    relocation.value = aout_section_displacement(*home) + (record.howto()->pc_relative ? section.vma : 0);
  return relocation;
}

std::string_view input_linker::target_name(const aout_link_relocation &relocation) const {
  if (relocation.entry) return relocation.entry->name();
  if (!relocation.record.names_symbol()) return home_of(relocation)->name;
  return input_.symbols.name(input_.symbols[relocation.record.r_index]);
}

bool input_linker::apply(aout_link_relocation relocation, byte_span contents) {
  const reloc_ext_external &record = relocation.record;
  const reloc_howto_type &howto = *record.howto();
  // The accesses below rely on this: a 4-byte field at 0x3fe would end at 0x402 and is refused in
  // a section of 0x400 bytes.
  if (!range_fits(record.r_address, orx_get_reloc_size(howto), contents.size())) return refuse("address");
  if (!link_.dynamic.sunos_check_dynamic_reloc(input_, relocation)) return false;
  if (relocation.is_left_to_loader) return true;
  // The loader can supply a missing symbol when the output is shared, or when a base-relative
  // record names one that a shared library defines. Otherwise it is reported, and the field is
  // filled all the same.
  const bool is_found_by_loader =
      info_.shared || (record.is_base_relative() && relocation.entry && relocation.entry->def_dynamic);
  if (relocation.is_undefined && !is_found_by_loader)
    info_.callbacks->undefined_symbol(target_name(relocation), place_of(relocation), true);

  const orx_vma addend = record.r_addend;
  if (record.r_type == RELOC_SPARC_REV32) {
    // What the field already holds counts as well, in little-endian order: bytes 04 00 00 00 with
    // a value of 0x2000 and an addend of 0 become 04 20 00 00.
    const byte_span field = contents.subspan(record.r_address, orx_get_reloc_size(howto));
    store_unsigned(field, load_unsigned(field) + relocation.value + addend, byte_order::little);
  } else if (orx_final_link_relocate(howto, relocation.section, contents, record.r_address, relocation.value, addend) ==
             orx_reloc_overflow) {
    info_.callbacks->reloc_overflow(relocation.entry, target_name(relocation), howto.name, addend,
                                    place_of(relocation));
  }
  return true;
}

/// Rewrites an entry for relocatable output. One whose target has a known place comes to name that place's section.
bool input_linker::pass_on(const aout_link_relocation &relocation) {
  const asection &section = relocation.section;
  reloc_ext_external record = relocation.record;
  const reloc_howto_type &howto = *record.howto();
  orx_vma addend = record.r_addend;
  if (const asection *home = home_of(relocation); home && !record.is_base_relative()) {
    // The entry now counts from address 0: an addend of 4 and a value of 0x1234 make 0x1238. A
    // base-relative record goes the other way, as it has to keep naming its symbol.
    record.r_extern = false;
    record.r_index = aout_data(*info_.output_orx).code_of(home->output_section);
    addend += relocation.value - (howto.pc_relative ? section.output_section->vma : 0);
  } else {
    std::optional<uint32_t> index = symbol_map_[record.r_index];
    // A stripped global symbol has no index yet and is written after all. A discarded local one is
    // not brought back, so it is reported and gets index 0.
    if (!index && relocation.entry) index = link_.symbols.require(*relocation.entry);
    if (!index) info_.callbacks->unattached_reloc(target_name(relocation), place_of(relocation));
    record.r_index = index.value_or(0);
  }
  // Without pcrel_offset the addend allows for the offset of the place in its section, so it drops
  // as that offset grows: with an output_offset of 0x40, r_address 0x10 becomes 0x50 and the
  // addend falls by 0x40.
  if (howto.pc_relative && !howto.pcrel_offset) addend -= section.output_offset;
  record.r_addend = static_cast<int32_t>(addend);
  record.r_address += section.output_offset;
  return link_.add_relocation(*section.output_section, record);
}

bool input_linker::aout_link_input_section(asection &section) {
  if (!section.linker_mark || section.size == 0) return true;
  auto contents = orx_malloc_and_get_section(section);
  const auto records = aout_read_relocations(file_, section.rel_filepos, section.reloc_count);
  if (!contents || !records) return false;
  for (const reloc_ext_external &record : *records) {
    if (!check(record)) return false;
    const aout_link_relocation relocation = resolve(section, record);
    // For relocatable output the contents stay as they were read; pass_on puts the whole change
    // into the record.
    if (!(info_.relocatable ? pass_on(relocation) : apply(relocation, *contents))) return false;
  }
  return orx_set_section_contents(*section.output_section, *contents, section.output_offset);
}

} // namespace

bool aout_final_link_info::add_relocation(const asection &section, const reloc_ext_external &record) {
  const uint8_t code = aout_data(*info.output_orx).code_of(&section);
  if (code != N_TEXT && code != N_DATA) return orx_fail(orx_error_nonrepresentable_section);
  if (record.r_index > reloc_ext_external::largest_index) return orx_fail(orx_error_file_too_big);
  byte_writer out(code == N_TEXT ? tables.text_relocations : tables.data_relocations);
  record.encode(out);
  return true;
}

bool aout_link_input_orx(aout_final_link_info &link, orx &file, const aout_link_input &input) {
  // None of a shared library's symbols or contents are written here. The test must precede the
  // input_linker, whose constructor already writes symbols.
  if (file.flags.any(DYNAMIC)) return true;
  input_linker linker(link, file, input);
  return linker.aout_link_input_section(*aout_data(file).textsec) &&
         linker.aout_link_input_section(*aout_data(file).datasec);
}
