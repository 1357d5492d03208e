#include "orx/link/aout/dynamic_output.h"

#include <algorithm>

#include "orx/core/error.h"
#include "orx/core/section_contents.h"
#include "orx/link/aout/dynamic_tables.h"
#include "orx/link/aout/output_symbols.h"

namespace {

constexpr uint32_t word_size = 4;

// The instructions of the PLT.
constexpr uint32_t sethi_g1 = 0x03000000, jmp_g1 = 0x81c06000, nop = 0x01000000, save = 0x9de3bfa0, call = 0x40000000;
constexpr unsigned low_bits = 10;

void store_words(asection &section, uint32_t offset, std::initializer_list<uint32_t> words) {
  for (const uint32_t word : words)
    store_unsigned(section.contents.subspan(std::exchange(offset, offset + word_size), word_size), word);
}

void store_jump(asection &plt, uint32_t offset, uint32_t address) {
  store_words(plt, offset, {sethi_g1 | address >> low_bits, jmp_g1 | address % (1U << low_bits), nop});
}

uint32_t address_of(const asection &section) { return section.output_section ? section.output_address() : 0; }

uint32_t position_of(const asection &section) {
  return section.output_section ? section.output_section->filepos + section.output_offset : 0;
}

uint32_t position_if_filled(const asection *section) {
  return section && section->size != 0 ? position_of(*section) : 0;
}

} // namespace

bool sunos_dynamic_output::refuse(const orx &file) const {
  orx_error_handler("%B: this linker has not laid out the sections for SunOS dynamic linking", file);
  return orx_fail(orx_error_invalid_operation);
}

bool sunos_dynamic_output::begin() {
  if (!table_.is_sized) return !table_.dynamic_sections_needed || refuse(*info_.output_orx);
  for (const asection &section : table_.dynobj->sections)
    if (!section.contents.empty() && (!section.output_section || section.output_section->owner != info_.output_orx))
      return refuse(*info_.output_orx);
  filled_slots_.resize(sections_.got->size / sunos_got_entry_size);
  return true;
}

void sunos_dynamic_output::add_relocation(const reloc_ext_external &record) {
  byte_writer out(relocations_);
  record.encode(out);
}

bool sunos_dynamic_output::use_got_slot(const aout_link_input &input, aout_link_relocation &relocation) {
  const sunos_link_hash_entry *const entry = relocation.entry;
  const auto &locals = input.local_got_offsets;
  const uint32_t offset = entry ? entry->got_offset : locals.empty() ? 0 : locals[relocation.record.r_index];
  if (offset == 0) return refuse(*relocation.section.owner);

  asection &got = *sections_.got;
  if (!filled_slots_[offset / sunos_got_entry_size]) {
    filled_slots_[offset / sunos_got_entry_size] = true;
    const bool is_bound_late = sunos_is_bound_late(info_, entry);
    store_words(got, offset, {static_cast<uint32_t>(entry && is_bound_late ? 0 : relocation.value)});
    if (is_bound_late)
      add_relocation({.r_address = address_of(got) + offset,
                      .r_index = entry ? entry->dynindx.value_or(0) : 0,
                      .r_extern = entry != nullptr,
                      .r_type = entry ? RELOC_GLOB_DAT : RELOC_32});
  }
  relocation.value = got.vma + offset - table_.got_base;
  return true;
}

bool sunos_dynamic_output::is_for_loader(const aout_link_relocation &relocation) const {
  if (!table_.dynamic_sections_needed) return false;
  const sunos_link_hash_entry *const entry = relocation.entry;
  if (!entry) return info_.shared;
  if (!entry->dynindx) return false;
  if (info_.shared) return relocation.record.r_type != RELOC_JMP_TBL && entry->name() != sunos_got_symbol;
  return entry->type == orx_link_hash_undefined && entry->is_only_dynamic() && entry->aorx &&
         entry->aorx->flags.any(DYNAMIC);
}

bool sunos_dynamic_output::sunos_check_dynamic_reloc(const aout_link_input &input, aout_link_relocation &relocation) {
  const sunos_link_hash_entry *const entry = relocation.entry;
  if (entry && sunos_has_lazy_plt_entry(info_, *entry))
    relocation.value = address_of(*sections_.plt) + entry->plt_offset;
  if (relocation.record.is_base_relative()) return use_got_slot(input, relocation);
  if (!is_for_loader(relocation)) return true;

  // An entry against a section is applied too, so that the loader has only the library's base to add.
  const asection &section = relocation.section;
  reloc_ext_external copy = relocation.record;
  copy.r_address += section.output_address();
  copy.r_extern = entry != nullptr;
  copy.r_index = entry ? *entry->dynindx : 0;
  if (entry && copy.r_type >= RELOC_DISP8 && copy.r_type <= RELOC_WDISP22)
    copy.r_addend = static_cast<int32_t>(copy.r_addend - (section.output_address() - section.vma));
  add_relocation(copy);
  relocation.is_left_to_loader = entry != nullptr;
  return true;
}

void sunos_dynamic_output::write_plt_entry(const sunos_link_hash_entry &entry) {
  asection &plt = *sections_.plt;
  const uint32_t offset = entry.plt_offset;
  if (!sunos_has_lazy_plt_entry(info_, entry))
    return store_jump(plt, offset, entry.is_defined() ? aout_output_address(entry) : 0);
  // It calls the first entry, with the number of its relocation in the delay slot.
  const uint32_t number = relocations_.size() / reloc_ext_external::file_size;
  store_words(plt, offset, {save, call | -(offset + word_size) >> 2, nop + number});
  add_relocation({.r_address = address_of(plt) + offset,
                  .r_index = entry.dynindx.value_or(0),
                  .r_extern = true,
                  .r_type = RELOC_JMP_SLOT});
}

void sunos_dynamic_output::sunos_write_dynamic_symbol(sunos_link_hash_entry &entry) {
  if (entry.plt_offset != 0) write_plt_entry(entry);
  auto record = entry.dynindx ? aout_global_entry(*info_.output_orx, entry) : std::nullopt;
  if (!record) return;
  if (entry.plt_offset != 0 && !entry.def_regular) record = {.type = N_UNDF | N_EXT};
  record->strx = entry.dynstr_index;
  record->encode(sections_.dynsym->contents.subspan(*entry.dynindx * stab_record::file_size), byte_order::big);
}

/// The linker has counted the positions in the list from the start of its section.
void sunos_dynamic_output::place_needed_list() const {
  if (!sections_.need) return;
  const uint32_t base = position_of(*sections_.need);
  byte_vector placed;
  byte_writer out(placed);
  for (byte_reader in(sections_.need->contents); in.remaining() >= sunos_needed_library::file_size;) {
    auto library = sunos_needed_library::decode(in);
    library.name += base;
    if (library.next != 0) library.next += base;
    library.encode(out);
    if (library.next == 0) break;
  }
  std::ranges::copy(placed, sections_.need->contents.begin());
}

void sunos_dynamic_output::write_dynamic_records() const {
  const uint32_t address = address_of(*sections_.dynamic);
  byte_vector bytes;
  byte_writer out(bytes);
  external_sun4_dynamic{.ldd = address + external_sun4_dynamic::file_size, .ld = address + sunos_link_record_offset}
      .encode(out);
  out.zeros(external_sun4_dynamic::debugger_area_size);
  internal_sun4_dynamic_link{
      .ld_need = position_if_filled(sections_.need),
      .ld_rules = position_if_filled(sections_.rules),
      .ld_got = address_of(*sections_.got),
      .ld_plt = address_of(*sections_.plt),
      .ld_rel = position_of(sections_.dynrel->size != 0 ? *sections_.dynrel : *sections_.hash),
      .ld_hash = position_of(*sections_.hash),
      .ld_stab = position_of(*sections_.dynsym),
      .ld_buckets = table_.bucketcount,
      .ld_symbols = position_of(*sections_.dynstr),
      .ld_symb_size = static_cast<uint32_t>(sections_.dynstr->size),
      .ld_text = static_cast<uint32_t>(align_up(aout_data(*info_.output_orx).textsec->size, aout_page_size)),
      .ld_plt_sz = static_cast<uint32_t>(sections_.plt->size)}
      .encode(out);
  std::ranges::copy(bytes, sections_.dynamic->contents.begin());
}

bool sunos_dynamic_output::sunos_finish_dynamic_link() {
  if (!table_.is_sized) return true;
  const byte_span room = sections_.dynrel->contents;
  orx_assert(relocations_.size() == room.size());
  if (relocations_.size() > room.size()) return orx_fail(orx_error_bad_value);
  std::ranges::copy(relocations_, room.begin());

  place_needed_list();
  if (sections_.plt->size != 0) store_jump(*sections_.plt, 0, 0);
  if (table_.dynamic_sections_needed) {
    if (!info_.shared) store_words(*sections_.got, 0, {address_of(*sections_.dynamic)});
    write_dynamic_records();
    info_.output_orx->flags |= DYNAMIC;
  }
  for (asection &section : table_.dynobj->sections)
    if (section.flags.all(SEC_HAS_CONTENTS | SEC_IN_MEMORY) && !section.contents.empty())
      if (!orx_set_section_contents(*section.output_section, section.contents, section.output_offset)) return false;
  return true;
}
