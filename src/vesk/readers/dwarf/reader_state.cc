/*
 * Keeps one DWARF state for each object file, owned by the file's registry slot, and manages the
 * storage that loaded units borrow from it. The first dwarf2_has_info call creates the state and
 * sorts the file's sections into it; later lookups go through dwarf2_objfile_data, or through
 * dw2_setup, which requires that the state exists. Several entry points also make the state the
 * current one, a global pointer that is cleared when its state goes away. A unit takes the state's
 * spare arena and tables when constructed and hands them back when destroyed.
 */
#include "orx/core/handle.h"
#include "orx/core/section.h"
#include "vesk/readers/dwarf/alternate_file.h"
#include "vesk/readers/dwarf/index_reader.h"
#include "vesk/readers/dwarf/line_header.h"
#include "vesk/readers/dwarf/package_files.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/dwarf/shared_types.h"
#include "vesk/readers/dwarf/units.h"
#include "vesk/support/errors.h"
#include "vesk/support/registry.h"
#include "vesk/support/sanitizers.h"
#include "vesk/symbols/objfile.h"

namespace vesk {

namespace {

using state_pointer = std::unique_ptr<dwarf2_per_objfile>;

// Registered while the program starts, before any record is made, since a record's slots are counted when it is.
const registry_key<objfile, state_pointer> objfile_data_key([](objfile &, state_pointer &state) {
  // Cleared only if it points at this state, so that it cannot dangle afterwards; another file's
  // state stays current.
  if (state && current_dwarf2_per_objfile() == state.get()) current_dwarf2_per_objfile() = nullptr;
});

const registry_key<objfile, state_pointer> &dwarf2_objfile_data_key() { return objfile_data_key; }

// Records where a section is, without reading it. If two sections match the same name the later
// one replaces the earlier, except for type sections, which are collected in a list. A section
// without contents is skipped entirely and does not count for the flag at the end either.
void locate_section(dwarf2_per_objfile &state, asection &section, const dwarf2_debug_sections &names) {
  if (!section.flags.any(SEC_HAS_CONTENTS)) return;
  const std::string_view name = section.name;
  const auto take = [&](dwarf2_section_info &info) {
    info.the_asection = &section;
    info.size = section.size;
  };
  if (names.info.matches(name))
    take(state.info);
  else if (names.abbrev.matches(name))
    take(state.abbrev);
  else if (names.line.matches(name))
    take(state.line);
  else if (names.loc.matches(name))
    take(state.loc);
  else if (names.macinfo.matches(name))
    take(state.macinfo);
  else if (names.macro.matches(name))
    take(state.macro);
  else if (names.str.matches(name))
    take(state.str);
  else if (names.addr.matches(name))
    take(state.addr);
  else if (names.frame.matches(name))
    take(state.frame);
  else if (names.eh_frame.matches(name))
    take(state.eh_frame);
  else if (names.ranges.matches(name))
    take(state.ranges);
  else if (names.types.matches(name))
    take(state.types.emplace_back());
  else if (names.vesk_index.matches(name))
    take(state.vesk_index);
  // Tested for sections of any name, not just DWARF ones: the code section of an unlinked object
  // file, loaded at address 0, sets it.
  if (section.flags.any(SEC_LOAD) && section.vma == 0) state.has_section_at_zero = true;
}

} // namespace

// Whether the unit had types is noted now, because the destructor needs the answer as it was
// before this load. The spares are moved out, so a second unit loaded while this one lives does
// not share its storage.
dwarf2_cu::dwarf2_cu(dwarf2_per_cu_data &unit)
    : objfile(unit.objfile), per_cu(&unit), types_read_before(!unit.die_types.empty()) {
  unit.cu = this;
  if (dwarf2_per_objfile *state = unit.per_objfile) {
    comp_unit_obstack = std::move(state->spare_unit_arena);
    die_hash = std::move(state->spare_die_hash);
    partial_dies = std::move(state->spare_partial_dies);
  }
}

dwarf2_cu::~dwarf2_cu() {
  delete line_header;
  // Another dwarf2_cu may have taken over the unit in the meantime; its link must stay.
  if (per_cu && per_cu->cu == this) per_cu->cu = nullptr;
  // The unit's types are made: from now on its table is only searched. Its entries, in order, give the table's order;
  // those of a unit read for the first time hold its types.
  const auto type_of = [](const die_info *die) { return die->type; };
  if (per_cu == nullptr) return;
  // This needs die_hash still filled and its entries still readable, so it has to come before the
  // recycling below.
  if (types_read_before)
    per_cu->die_types.compact_in_order(die_hash, type_of);
  else
    per_cu->die_types.add_in_order(die_hash, type_of);
#ifndef VESK_ADDRESS_SANITIZER
  // The next unit fills the same room. Under the address sanitizer each unit's room is given back whole, so that an
  // entry used after its unit was let go is caught.
  if (dwarf2_per_objfile *state = per_cu->per_objfile) {
    // Emptied before being handed back, so the next unit starts clean. There is one set of spares:
    // when two units end in turn, the later one's storage replaces the earlier one's.
    comp_unit_obstack.recycle();
    state->spare_unit_arena = std::move(comp_unit_obstack);
    die_hash.clear();
    state->spare_die_hash = std::move(die_hash);
    partial_dies.clear();
    state->spare_partial_dies = std::move(partial_dies);
  }
#endif
}

dwarf2_per_objfile::dwarf2_per_objfile() = default;

// The units are freed in the body, while the members still exist, because a unit's destructor
// writes to the state's spare fields.
dwarf2_per_objfile::~dwarf2_per_objfile() {
  free_cached_comp_units(*this);
  if (current_dwarf2_per_objfile() == this) current_dwarf2_per_objfile() = nullptr;
}

// One numbering covers both lists, compilation units first. With 10 of them, index 9 is the last
// compilation unit and index 12 is all_type_units[2]. The index must lie within the two lists
// together.
dwarf2_per_cu_data *dwarf2_per_objfile::dw2_get_cu(int index) const {
  if (index < n_comp_units()) return all_comp_units[size_t(index)];
  return all_type_units[size_t(index - n_comp_units())];
}

dwarf2_per_objfile *&current_dwarf2_per_objfile() {
  static dwarf2_per_objfile *current = nullptr;
  return current;
}

// Null until dwarf2_has_info has run for the record. Unlike dw2_setup, it leaves the current state
// alone.
dwarf2_per_objfile *dwarf2_objfile_data(objfile &record) {
  state_pointer *state = record.registry_data.get(dwarf2_objfile_data_key());
  return state ? state->get() : nullptr;
}

dwarf2_per_objfile &dw2_setup(objfile &record) {
  dwarf2_per_objfile *state = dwarf2_objfile_data(record);
  if (state == nullptr)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "dwarf2_per_objfile");
  current_dwarf2_per_objfile() = state;
  return *state;
}

// Sections are scanned only when the state is created, so `names` has no effect on later calls;
// null selects the ELF names. The state is kept and made current even when the answer is false, so
// having a state does not mean having DWARF.
bool dwarf2_has_info(objfile &record, const dwarf2_debug_sections *names) {
  dwarf2_per_objfile *state = dwarf2_objfile_data(record);
  if (state == nullptr) {
    auto fresh = std::make_unique<dwarf2_per_objfile>();
    fresh->objfile = &record;
    state = record.registry_data.set(dwarf2_objfile_data_key(), std::move(fresh)).get();
    if (record.oorx)
      for (asection &section : record.oorx->sections)
        locate_section(*state, section, names ? *names : dwarf2_elf_names);
  }
  current_dwarf2_per_objfile() = state;
  // Both sections are required, since the entries in the info section can only be decoded with
  // their abbreviations.
  return state->info.the_asection && !state->info.is_virtual && state->abbrev.the_asection && !state->abbrev.is_virtual;
}

// Only refers to the key, which was already constructed during static initialization.
void dwarf2_register_objfile_key() { (void)dwarf2_objfile_data_key(); }

void dwarf2_free_objfile(objfile &record) {
  dwarf2_per_objfile *state = dwarf2_objfile_data(record);
  if (state == nullptr) return;
  current_dwarf2_per_objfile() = state;
  free_cached_comp_units(*state);
  // The state itself and its section table stay in the registry, so later lookups still find them.
  state->quick_file_names_table.clear();
}

void dwarf2_get_section_info(objfile &record, dwarf2_section_enum which, asection **section, const uint8_t **buffer,
                             uint64_t *size) {
  *section = nullptr;
  *buffer = nullptr;
  *size = 0;
  dwarf2_per_objfile *state = dwarf2_objfile_data(record);
  if (state == nullptr) return;
  dwarf2_section_info *info = nullptr;
  switch (which) {
  case DWARF2_DEBUG_FRAME: info = &state->frame; break;
  case DWARF2_EH_FRAME: info = &state->eh_frame; break;
  default: internal_error(__FILE__, __LINE__, "unexpected section");
  }
  // The contents are read on demand here, so the buffer and size are copied out only after this
  // call.
  dwarf2_read_section(record, *info);
  *section = get_section_orx_section(*info);
  *buffer = info->buffer;
  *size = info->size;
}

} // namespace vesk
