#include "formats/dwarf/entry_constants.h"
#include "libquarn/byte_reader.h"
#include "orx/core/handle.h"
#include "vesk/readers/dwarf/alternate_file.h"
#include "vesk/readers/dwarf/entry_reading.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/dwarf/split_units.h"
#include "vesk/readers/dwarf/type_units.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"

#include <algorithm>

namespace vesk {

std::string_view objfile_name_of(const dwarf2_cu &cu) { return objfile_name(*cu.objfile); }

namespace {

void read_comp_units_from_section(dwarf2_per_objfile &state, dwarf2_section_info &section, bool is_dwz) {
  objfile &record = *state.objfile;
  if (dwarf2_read_debug())
    fprintf_unfiltered(*vesk_stdlog(), "Reading %s for %s\n", get_section_name(section), objfile_name(record));
  dwarf2_read_section(record, section);
  const byte_view bytes = section.contents();
  dwarf_cursor in(bytes, record.oorx ? record.oorx->order() : byte_order::big);
  while (in.offset() < bytes.size()) {
    const dwarf_extent extent = read_dwarf_extent(in, dwarf_zero_length::is_upper_half);
    if (!in.ok()) break;
    auto *unit = record.objfile_obstack.make<dwarf2_per_cu_data>();
    unit->offset = extent.offset;
    unit->length = extent.end() - extent.offset;
    unit->section = &section;
    unit->objfile = &record;
    unit->per_objfile = &state;
    unit->is_dwz = is_dwz;
    state.all_comp_units.push_back(unit);
    // A length beyond the section ends the table: the unit is refused when it is read.
    if (extent.end() >= bytes.size()) break;
    in.seek(extent.end());
  }
}

} // namespace

void create_all_comp_units(dwarf2_per_objfile &state) {
  state.all_comp_units.clear();
  state.all_comp_units.reserve(10);
  read_comp_units_from_section(state, state.info, false);
  if (dwz_file *dwz = dwarf2_get_dwz_file(state)) read_comp_units_from_section(state, dwz->info, true);
  state.all_comp_units.shrink_to_fit();
}

dwarf2_per_cu_data *dwarf2_find_containing_comp_unit(sect_offset offset, bool offset_in_dwz,
                                                     dwarf2_per_objfile &state) {
  const std::vector<dwarf2_per_cu_data *> &units = state.all_comp_units;
  // The units are sorted by file, then offset: the one sought is the last of its file that starts at or before the
  // offset.
  const auto after = std::upper_bound(units.begin(), units.end(), std::pair(offset_in_dwz, offset),
                                      [](const std::pair<bool, sect_offset> &key, const dwarf2_per_cu_data *unit) {
                                        return key < std::pair(unit->is_dwz, unit->offset);
                                      });
  if (after == units.begin() || (*std::prev(after))->is_dwz != offset_in_dwz)
    error("Dwarf Error: could not find partial DIE containing offset 0x%lx [in module %s]", offset,
          objfile_name(*state.objfile));
  dwarf2_per_cu_data *unit = *std::prev(after);
  if (offset - unit->offset >= unit->length) error("invalid dwarf2 offset %u", offset);
  return unit;
}

die_reader_specs init_cu_die_reader(dwarf2_cu &cu, dwarf2_section_info &section, dwo_file *dwo) {
  if (!section.readin || section.buffer == nullptr)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__,
                   "section->readin && section->buffer != NULL");
  return {.aorx = get_section_orx_owner(section),
          .cu = &cu,
          .dwo = dwo,
          .die_section = &section,
          .buffer = section.buffer,
          .buffer_end = section.buffer + section.size,
          .comp_dir = nullptr};
}

namespace {

[[noreturn]] void assertion_failed(const char *function, const char *text) {
  internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", function, text);
}

/// The unit's header: read and checked unless the state already has one.
void read_unit_header(dwarf2_per_cu_data &this_cu, dwarf2_cu &cu, dwarf2_section_info &section,
                      dwarf2_section_info &abbrev_section) {
  objfile &record = *this_cu.objfile;
  type_unit_fields fields;
  read_and_check_comp_unit_head(record, cu.header, section, abbrev_section, this_cu.offset, this_cu.is_debug_types,
                                &fields);
  if (this_cu.is_debug_types) {
    auto &sig_type = static_cast<signatured_type &>(this_cu);
    if (sig_type.signature != fields.signature) assertion_failed(__func__, "sig_type->signature == signature");
    if (cu.header.offset != this_cu.offset)
      assertion_failed(__func__, "this_cu->offset.sect_off == cu->header.offset.sect_off");
    this_cu.length = cu.header.total_size();
    sig_type.type_offset_in_tu = fields.type_offset_in_tu;
    sig_type.type_offset_in_section = this_cu.offset + fields.type_offset_in_tu;
  } else {
    if (cu.header.offset != this_cu.offset)
      assertion_failed(__func__, "cu->header.offset.sect_off == this_cu->offset.sect_off");
    if (cu.header.total_size() != this_cu.length)
      assertion_failed(__func__, "cu->header.length + cu->header.initial_length_size == this_cu->length");
  }
}

/// A unit has no entry when its first entry lies at its end or is the null entry.
bool unit_has_no_entries(const dwarf2_per_cu_data &this_cu, const dwarf2_cu &cu, const dwarf2_section_info &section) {
  const sect_offset first = this_cu.offset + cu.header.first_die_offset;
  const sect_offset end = std::min<sect_offset>(this_cu.offset + this_cu.length, sect_offset(section.size));
  if (first >= end) return true;
  // The first entry's abbreviation number is read as the entry reader reads it, from the section: a LEB128, which
  // may write 0 in more than one byte, and of whose bits those beyond the 64th are dropped.
  byte_reader number(byte_view(section.buffer + first, size_t(section.size - first)));
  const uint64_t abbrev = number.uleb128();
  return number.ok() && abbrev == 0;
}

} // namespace

bool init_cutu_and_read_dies(dwarf2_per_cu_data &this_cu, const dwarf_abbreviation_table *abbrev_table,
                             bool use_existing_cu, bool keep, const die_reader_func &reader_function) {
  objfile &record = *this_cu.objfile;
  dwarf2_per_objfile &state = *this_cu.per_objfile;
  if (dwarf2_die_debug())
    fprintf_unfiltered(*vesk_stdlog(), "Reading %s unit at offset 0x%x\n", this_cu.is_debug_types ? "type" : "comp",
                       this_cu.offset);
  if (use_existing_cu && !keep) assertion_failed(__func__, "keep");

  if (this_cu.reading_dwo_directly) {
    if (abbrev_table != nullptr) assertion_failed(__func__, "abbrev_table == NULL");
    if (use_existing_cu) assertion_failed(__func__, "!use_existing_cu");
    init_tu_and_read_dwo_dies(this_cu, keep, reader_function);
    return true;
  }

  dwarf2_section_info &section = *this_cu.section;
  dwarf2_read_section(record, section);
  dwarf2_section_info *abbrev_section = &state.abbrev;
  if (this_cu.is_dwz) abbrev_section = &dwarf2_get_dwz_file(state)->abbrev;

  std::unique_ptr<dwarf2_cu> fresh;
  dwarf2_cu *cu = nullptr;
  bool rereading_dwo_cu = false;
  if (use_existing_cu && this_cu.cu != nullptr) {
    cu = this_cu.cu;
    rereading_dwo_cu = cu->dwo_unit != nullptr;
  } else {
    if (this_cu.cu != nullptr) assertion_failed(__func__, "this_cu->cu == NULL");
    fresh = std::make_unique<dwarf2_cu>(this_cu);
    cu = fresh.get();
  }

  if (cu->header.first_die_offset == 0 || rereading_dwo_cu) read_unit_header(this_cu, *cu, section, *abbrev_section);
  if (unit_has_no_entries(this_cu, *cu, section)) return false;

  // The abbreviations: the caller's, the state's own, or the file's shared table, held for this call.
  struct abbrev_release {
    dwarf2_cu *cu;
    bool lent = false;
    std::shared_ptr<const dwarf_abbreviation_table> shared;
    ~abbrev_release() {
      if (lent) cu->abbrev_table = nullptr;
    }
  } release{cu};
  if (abbrev_table != nullptr) {
    if (cu->abbrev_table) assertion_failed(__func__, "cu->abbrev_table == NULL");
    cu->abbrev_table = abbrev_table;
    release.lent = true;
  } else if (cu->abbrev_table == nullptr || rereading_dwo_cu) {
    dwarf2_read_section(record, *abbrev_section);
    release.shared = state.abbreviations.table_at(abbrev_section->contents(), cu->header.abbrev_offset,
                                                  record.oorx ? record.oorx->order() : byte_order::big);
    cu->owned_abbrev_table.reset();
    cu->abbrev_table = release.shared.get();
    release.lent = true;
  }

  die_reader_specs reader = init_cu_die_reader(*cu, section, nullptr);
  dwarf_cursor in = reader_cursor(reader, section.buffer + this_cu.offset + cu->header.first_die_offset);
  bool has_children = false;
  die_info *comp_unit_die = read_full_die(reader, in, has_children);

  if (comp_unit_die != nullptr && comp_unit_die->own_attr(DW_AT_GNU_dwo_name)) {
    std::optional<dwo_read_result> dwo = read_cutu_die_from_dwo(this_cu, *cu, comp_unit_die, has_children);
    if (dwo) {
      // The split unit's abbreviations are read again whenever the unit is.
      struct dwo_abbrev_release {
        dwarf2_cu *cu;
        ~dwo_abbrev_release() {
          cu->abbrev_table = nullptr;
          cu->owned_abbrev_table.reset();
        }
      } dwo_release{cu};
      if (!dwo->has_entries) return false;
      reader_function(dwo->reader, dwo->info_ptr, dwo->comp_unit_die, dwo->has_children);
      if (fresh && keep) {
        fresh.release();
        cu->read_in_chain = state.read_in_chain;
        state.read_in_chain = cu;
      }
      return true;
    }
  }

  reader_function(reader, section.buffer + in.offset(), comp_unit_die, has_children);

  if (fresh && keep) {
    fresh.release();
    cu->read_in_chain = state.read_in_chain;
    state.read_in_chain = cu;
  }
  return true;
}

void init_cutu_and_read_dies_no_follow(dwarf2_per_cu_data &this_cu, dwarf2_section_info &abbrev_section, dwo_file *dwo,
                                       const die_reader_func &reader_function) {
  objfile &record = *this_cu.objfile;
  if (dwarf2_die_debug())
    fprintf_unfiltered(*vesk_stdlog(), "Reading %s unit at offset 0x%x\n", this_cu.is_debug_types ? "type" : "comp",
                       this_cu.offset);
  if (this_cu.cu != nullptr) assertion_failed(__func__, "this_cu->cu == NULL");
  dwarf2_section_info &section = *this_cu.section;
  dwarf2_read_section(record, section);
  dwarf2_cu cu(this_cu);
  struct detach {
    dwarf2_per_cu_data &unit;
    ~detach() { unit.cu = nullptr; }
  } detach_at_end{this_cu};
  read_and_check_comp_unit_head(record, cu.header, section, abbrev_section, this_cu.offset, this_cu.is_debug_types);
  this_cu.length = cu.header.total_size();
  if (unit_has_no_entries(this_cu, cu, section)) return;
  cu.owned_abbrev_table = abbrev_table_read_table(record, abbrev_section, cu.header.abbrev_offset);
  cu.abbrev_table = cu.owned_abbrev_table.get();
  die_reader_specs reader = init_cu_die_reader(cu, section, dwo);
  dwarf_cursor in = reader_cursor(reader, section.buffer + this_cu.offset + cu.header.first_die_offset);
  bool has_children = false;
  die_info *comp_unit_die = read_full_die(reader, in, has_children);
  reader_function(reader, section.buffer + in.offset(), comp_unit_die, has_children);
}

dwarf2_cu *load_cu(dwarf2_per_cu_data &per_cu) {
  const bool read = per_cu.is_debug_types ? load_full_type_unit(per_cu) : load_full_comp_unit(per_cu, language_minimal);
  // A unit without entries leaves nothing to expand.
  if (!read) return nullptr;
  if (per_cu.cu == nullptr) assertion_failed(__func__, "per_cu->cu != NULL");
  dwarf2_find_base_address(per_cu.cu->dies, *per_cu.cu);
  return per_cu.cu;
}

} // namespace vesk
