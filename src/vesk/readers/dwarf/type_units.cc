#include "vesk/readers/dwarf/type_units.h"

#include "formats/dwarf/entry_constants.h"
#include "orx/core/handle.h"
#include "vesk/readers/dwarf/entry_reading.h"
#include "vesk/readers/dwarf/expansion.h"
#include "vesk/readers/dwarf/index_reader.h"
#include "vesk/readers/dwarf/package_files.h"
#include "vesk/readers/dwarf/partial_dies.h"
#include "vesk/readers/dwarf/partial_symtabs.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/dwarf/split_units.h"
#include "vesk/readers/dwarf/symbol_services.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"

#include <algorithm>
#include <map>

namespace vesk {

namespace {

[[noreturn]] void assertion_failed(const char *function, const char *text) {
  internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", function, text);
}

/// A unit has entries when a non-null one follows its header.
bool has_first_entry(const dwarf2_section_info &section, const comp_unit_head &header) {
  const sect_offset first = header.offset + header.first_die_offset;
  return first < header.offset + header.total_size() && first < section.size && section.buffer[first] != 0;
}

} // namespace

void read_type_sections(
    objfile &record, std::vector<dwarf2_section_info> &types, dwarf2_section_info &abbrev, bool is_dwo,
    const std::function<void(dwarf2_section_info &, const comp_unit_head &, const type_unit_fields &)> &add) {
  if (types.empty()) return;
  if (dwarf2_read_debug())
    fprintf_unfiltered(*vesk_stdlog(), "Reading .debug_types%s for %s:\n", is_dwo ? ".dwo" : "",
                       get_section_file_name(abbrev));
  for (dwarf2_section_info &section : types) {
    dwarf2_read_section(record, section);
    if (section.buffer == nullptr) continue;
    for (sect_offset offset = 0; offset < section.size;) {
      comp_unit_head header;
      type_unit_fields fields;
      read_and_check_comp_unit_head(record, header, section, abbrev, offset, true, &fields);
      if (has_first_entry(section, header)) {
        add(section, header, fields);
        if (dwarf2_read_debug() > 1)
          fprintf_unfiltered(*vesk_stdlog(), "  offset 0x%x, signature %s\n", offset,
                             format("0x%lx", fields.signature));
      }
      offset += header.total_size();
    }
  }
}

bool create_all_type_units(dwarf2_per_objfile &state) {
  objfile &record = *state.objfile;
  std::map<uint64_t, signatured_type *> table;
  read_type_sections(record, state.types, state.abbrev, false,
                     [&](dwarf2_section_info &section, const comp_unit_head &header, const type_unit_fields &fields) {
                       auto *sig_type = record.objfile_obstack.make<signatured_type>();
                       sig_type->signature = fields.signature;
                       sig_type->type_offset_in_tu = fields.type_offset_in_tu;
                       sig_type->offset = header.offset;
                       sig_type->length = header.total_size();
                       sig_type->section = &section;
                       sig_type->objfile = &record;
                       sig_type->per_objfile = &state;
                       sig_type->is_debug_types = true;
                       auto [slot, inserted] = table.emplace(fields.signature, sig_type);
                       if (!inserted) {
                         complaint(symfile_complaints(),
                                   "debug type entry at offset 0x%x is duplicate to the entry at offset 0x%x, "
                                   "signature %s",
                                   header.offset, slot->second->offset, format("0x%lx", fields.signature));
                         slot->second = sig_type;
                       }
                     });
  if (table.empty()) return false;
  state.signatured_types.clear();
  state.all_type_units.clear();
  for (const auto &[signature, sig_type] : table) {
    state.signatured_types.emplace(signature, sig_type);
    state.all_type_units.push_back(sig_type);
  }
  return true;
}

namespace {

type_unit_group *get_type_unit_group(dwarf2_cu &cu, const attribute *stmt_list) {
  dwarf2_per_objfile &state = *cu.per_cu->per_objfile;
  objfile &record = *cu.objfile;
  sect_offset line_offset = 0;
  if (stmt_list && attr_form_is_section_offset(stmt_list)) {
    line_offset = stmt_list->u.unsnd;
    ++state.tu_stats.nr_symtab_sharers;
  } else {
    line_offset = 0x80000000u | (state.tu_stats.nr_stmt_less_type_units / 10);
    ++state.tu_stats.nr_stmt_less_type_units;
  }
  // Groups of split units are keyed by their file as well.
  const std::pair<const dwo_file *, sect_offset> key(cu.dwo_unit ? cu.dwo_unit->dwo_file : nullptr, line_offset);
  if (auto found = state.type_unit_groups.find(key); found != state.type_unit_groups.end()) return found->second;
  auto *group = record.objfile_obstack.make<type_unit_group>();
  group->per_cu.objfile = &record;
  group->per_cu.per_objfile = &state;
  group->line_offset = line_offset;
  if (state.using_index) {
    group->per_cu.quick = record.objfile_obstack.make<dwarf2_per_cu_quick_data>();
  } else {
    const std::string name = (line_offset & 0x80000000u) != 0
                                 ? format("<type_units_%d>", unsigned(line_offset & ~uint64_t{0x80000000u}))
                                 : format("<type_units_at_0x%x>", line_offset);
    partial_symtab *pst = create_partial_symtab(group->per_cu, name.c_str());
    pst->anonymous = true;
  }
  state.type_unit_groups.emplace(key, group);
  state.all_type_unit_groups.push_back(group);
  ++state.tu_stats.nr_symtabs;
  return group;
}

void build_type_psymtabs_reader(const die_reader_specs &reader, const uint8_t *info_ptr, die_info *type_unit_die,
                                bool has_children) {
  dwarf2_cu &cu = *reader.cu;
  objfile &record = *cu.objfile;
  dwarf2_per_cu_data &per_cu = *cu.per_cu;
  if (!per_cu.is_debug_types) assertion_failed(__func__, "per_cu->is_debug_types");
  if (!has_children) return;
  const attribute *stmt_list = type_unit_die->own_attr(DW_AT_stmt_list);
  type_unit_group *group = get_type_unit_group(cu, stmt_list);
  auto &sig_type = static_cast<signatured_type &>(per_cu);
  group->tus.push_back(&sig_type);
  prepare_one_comp_unit(cu, type_unit_die, language_minimal);
  partial_symtab *pst = create_partial_symtab(per_cu, "");
  pst->anonymous = true;
  CORE_ADDR lowpc = ~CORE_ADDR{0}, highpc = 0;
  partial_die_info *first = load_partial_dies(reader, info_ptr, true);
  scan_type_unit_partial_symbols(first, &lowpc, &highpc, cu);
  pst->n_global_syms = int(record.global_psymbols.size()) - pst->globals_offset;
  pst->n_static_syms = int(record.static_psymbols.size()) - pst->statics_offset;
  sort_pst_symbols(record, *pst);
}

} // namespace

void build_type_psymtabs(dwarf2_per_objfile &state) {
  objfile &record = *state.objfile;
  if (!state.type_unit_groups.empty()) assertion_failed(__func__, "dwarf2_per_objfile->type_unit_groups == NULL");
  if (dwarf2_read_debug()) fprintf_unfiltered(*vesk_stdlog(), "Building type unit groups ...\n");

  // Units that share abbreviations are read one after another, with the table decoded once.
  std::vector<std::pair<sect_offset, signatured_type *>> sorted;
  for (signatured_type *sig_type : state.all_type_units) {
    dwarf2_read_section(record, *sig_type->section);
    sorted.emplace_back(read_comp_unit_head(record, *sig_type->section, sig_type->offset).abbrev_offset, sig_type);
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  std::unique_ptr<dwarf_abbreviation_table> table;
  sect_offset table_offset = ~sect_offset{0};
  for (const auto &[abbrev_offset, sig_type] : sorted) {
    if (!table || abbrev_offset != table_offset) {
      dwarf2_read_section(record, state.abbrev);
      if (abbrev_offset >= state.abbrev.size) {
        // The header check names the fault when the unit is read with its own table.
        init_cutu_and_read_dies(*sig_type, nullptr, false, false, build_type_psymtabs_reader);
        continue;
      }
      table = abbrev_table_read_table(record, state.abbrev, abbrev_offset);
      table_offset = abbrev_offset;
      ++state.tu_stats.nr_uniq_abbrev_tables;
    }
    init_cutu_and_read_dies(*sig_type, table.get(), false, false, build_type_psymtabs_reader);
  }

  if (dwarf2_read_debug()) {
    ui_file &log = *vesk_stdlog();
    fprintf_unfiltered(log, "Done building type unit groups:\n");
    fprintf_unfiltered(log, "  %d TUs\n", state.n_type_units());
    fprintf_unfiltered(log, "  %d uniq abbrev tables\n", state.tu_stats.nr_uniq_abbrev_tables);
    fprintf_unfiltered(log, "  %d symtabs from stmt_list entries\n", state.tu_stats.nr_symtabs);
    fprintf_unfiltered(log, "  %d symtab sharers\n", state.tu_stats.nr_symtab_sharers);
    fprintf_unfiltered(log, "  %d type units without a stmt_list\n", state.tu_stats.nr_stmt_less_type_units);
  }

  for (type_unit_group *group : state.all_type_unit_groups) {
    if (group->tus.empty()) assertion_failed(__func__, "len > 0");
    if (group->per_cu.section != nullptr) assertion_failed(__func__, "IS_TYPE_UNIT_GROUP (per_cu)");
    if (partial_symtab *pst = group->per_cu.psymtab) {
      pst->dependencies.clear();
      for (signatured_type *member : group->tus)
        if (member->psymtab) pst->dependencies.push_back(member->psymtab);
    }
    for (signatured_type *member : group->tus) member->group = group;
    group->tus.clear();
  }
}

signatured_type *lookup_signatured_type(dwarf2_cu &cu, uint64_t sig) {
  dwarf2_per_objfile &state = *cu.per_cu->per_objfile;
  const auto known = [&]() -> signatured_type * {
    const auto found = state.signatured_types.find(sig);
    return found == state.signatured_types.end() ? nullptr : found->second;
  };
  if (cu.dwo_unit == nullptr || !state.using_index) return known();

  // A split unit read through the index: the index lists the signatures, the split file holds the units.
  const auto fill_from = [&](signatured_type &entry, const dwo_unit &unit) {
    if (entry.queued || entry.cu || entry.type_offset_in_section != 0 || entry.group || entry.dwo)
      assertion_failed(__func__, "!sig_entry->per_cu.queued");
    entry.section = unit.section;
    entry.offset = unit.offset;
    entry.length = unit.length;
    entry.type_offset_in_tu = unit.type_offset_in_tu;
    entry.objfile = cu.objfile;
    entry.dwo = const_cast<dwo_unit *>(&unit);
    entry.reading_dwo_directly = true;
  };
  dwp_file *dwp = get_dwp_file(state);
  if (dwp == nullptr) {
    signatured_type *entry = known();
    if (entry == nullptr) return nullptr;
    if (entry->tu_read) return entry;
    dwo_file *file = cu.dwo_unit->dwo_file;
    const auto found = file->tus.find(sig);
    if (found == file->tus.end()) return nullptr;
    fill_from(*entry, *found->second);
    entry->tu_read = true;
    return entry;
  }
  if (signatured_type *entry = known()) return entry;
  if (!dwp->tus) return nullptr;
  dwo_unit *unit = lookup_dwo_unit_in_dwp(state, *dwp, nullptr, sig, true);
  if (unit == nullptr) return nullptr;
  objfile &record = *cu.objfile;
  auto *entry = record.objfile_obstack.make<signatured_type>();
  entry->signature = sig;
  entry->is_debug_types = true;
  entry->per_objfile = &state;
  entry->quick = record.objfile_obstack.make<dwarf2_per_cu_quick_data>();
  fill_from(*entry, *unit);
  state.all_type_units.push_back(entry);
  state.signatured_types.emplace(sig, entry);
  complaint(symfile_complaints(),
            "Bad type signature %s referenced by %s at 0x%x, coping by using copy in DWP [in module %s]",
            format("0x%lx", sig), cu.per_cu->is_debug_types ? "TU" : "CU", cu.per_cu->offset, objfile_name(record));
  return entry;
}

bool read_signatured_type(signatured_type &sig_type) {
  if (!sig_type.is_debug_types) assertion_failed(__func__, "per_cu->is_debug_types");
  if (sig_type.cu != nullptr) assertion_failed(__func__, "per_cu->cu == NULL");
  const bool read = init_cutu_and_read_dies(
      sig_type, nullptr, false, true,
      [](const die_reader_specs &reader, const uint8_t *info_ptr, die_info *comp_unit_die, bool has_children) {
        dwarf2_cu &cu = *reader.cu;
        if (!cu.die_hash.empty()) assertion_failed(__func__, "cu->die_hash == NULL");
        // Room for an entry in every eight bytes: C's entries take ten on average, and a table that must grow
        // copies itself whole.
        cu.die_hash.reserve(size_t(cu.header.length / 8));
        cu.die_hash.try_emplace(comp_unit_die->offset, comp_unit_die);
        if (has_children) {
          dwarf_cursor in = reader_cursor(reader, info_ptr);
          comp_unit_die->child = read_die_and_siblings(reader, in, comp_unit_die);
        }
        cu.dies = comp_unit_die;
        prepare_one_comp_unit(cu, comp_unit_die, language_minimal);
      });
  sig_type.tu_read = true;
  return read;
}

bool load_full_type_unit(dwarf2_per_cu_data &per_cu) {
  if (!per_cu.is_debug_types || per_cu.section == nullptr) assertion_failed(__func__, "! IS_TYPE_UNIT_GROUP (per_cu)");
  if (per_cu.cu != nullptr) return true;
  return read_signatured_type(static_cast<signatured_type &>(per_cu));
}

} // namespace vesk
