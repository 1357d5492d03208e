/*
 * Keeps, for each program space, a sorted list of the sections that loaded records occupy, answers
 * address lookups from it, and moves records to new section offsets. Lookups rebuild the list
 * lazily: changes to records only set flags, and the next lookup collects, sorts and thins the
 * sections before searching. Relocation turns new offsets into per-section deltas and applies them
 * to line tables, blocks, symbols, minimal symbols and the entry point, then stores the offsets
 * and marks the list stale. Separate debug files move after the file they serve, because their
 * offsets are computed from its new addresses.
 */
#include "vesk/symbols/section_map.h"

#include "orx/core/handle.h"
#include "vesk/support/address_map.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/dictionary.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/symbols/symbol_reader.h"

#include <algorithm>
#include <tuple>

namespace vesk {
namespace {

/// The section map of one program space.
struct objfile_pspace_info {
  /// The kept sections, sorted by address.
  std::vector<obj_section *> sections;
  // Set when records were added. The old list is then still usable but lacks their sections, so
  // this rebuild can be put off by `inhibit_updates`.
  bool new_objfiles_available = false;
  // Set when records were freed or moved. The list holds plain pointers into the records and is
  // ordered by their addresses, so this flag forces a rebuild even while updates are inhibited.
  bool section_map_dirty = false;
  bool inhibit_updates = false;
};

registry_key<program_space, objfile_pspace_info> pspace_info_key;

objfile_pspace_info &info_of(program_space &space) { return space.registry_data.emplace(pspace_info_key); }

bool insert_section_p(const obj_section &section) {
  // Thread-local sections have no address of their own, and overlays share theirs with others.
  return !section.the_orx_section->flags.any(SEC_THREAD_LOCAL) && !section_is_overlay(&section);
}

/// The position of each record in its program space, to order sections of different records.
std::vector<obj_section *> collect_sections(program_space &space) {
  std::vector<obj_section *> collected;
  for (const auto &record : space.objfiles)
    for (obj_section &section : record->sections)
      if (section.the_orx_section && section.the_orx_section->owner && insert_section_p(section))
        collected.push_back(&section);
  return collected;
}

// Gives a debug file and the file it serves the same sort position, which is what brings their
// sections together.
const objfile *main_file_of(const objfile *record) {
  return record->separate_debug_objfile_backlink ? record->separate_debug_objfile_backlink : record;
}

void sort_sections(program_space &space, std::vector<obj_section *> &sections) {
  std::vector<const objfile *> order;
  for (const auto &record : space.objfiles) order.push_back(record.get());
  auto position = [&](const objfile *record) { return std::ranges::find(order, record) - order.begin(); };
  // At one address a record's sections and its separate debug file's come together, at the record's place in the
  // chain, so that the duplicates meet as neighbours and are dropped afterwards; each section of the one follows the
  // section of the other at the same place in its table. Treating the two as equal instead would break the order's
  // transitivity whenever another record lies between them in the chain.
  auto key = [&](const obj_section *s) {
    // For example, section 3 of a file and section 3 of its debug file, both at 0x1000, get keys
    // that differ only in the last field; false sorts before true, so the file's own section comes
    // first.
    return std::tuple(s->addr(), position(main_file_of(s->owner)), s - s->owner->sections.data(),
                      s->owner->separate_debug_objfile_backlink != nullptr);
  };
  std::ranges::stable_sort(sections, std::less<>{}, key);
}

// Needs the order made by `sort_sections`, since only direct neighbours are compared. Of a pair at
// one address, the section of the file that was served stays and the debug file's goes.
void drop_debug_duplicates(std::vector<obj_section *> &sections) {
  std::vector<obj_section *> kept;
  kept.reserve(sections.size());
  for (size_t i = 0; i < sections.size(); ++i) {
    obj_section *a = sections[i];
    if (i + 1 < sections.size()) {
      obj_section *b = sections[i + 1];
      if (a->addr() == b->addr() && (a->owner->separate_debug_objfile_backlink == b->owner ||
                                     b->owner->separate_debug_objfile_backlink == a->owner)) {
        kept.push_back(a->owner->separate_debug_objfile_backlink == b->owner ? b : a);
        // Steps over the partner as well, so that it is neither kept nor paired again.
        ++i;
        continue;
      }
    }
    kept.push_back(a);
  }
  // Each dropped section has a kept partner, so at least half remain: five sections with two pairs
  // leave three, and 5 / 2 is 2.
  vesk_assert(sections.size() / 2 <= kept.size());
  sections = std::move(kept);
}

// Leaves ranges that do not overlap, which lets a lookup test a single candidate. Each section is
// compared with the last one kept, not the last one seen: after [0x1000, 0x3000), both [0x2000,
// 0x2800) and [0x2900, 0x3500) are dropped. Ends are exclusive, so a section starting at 0x3000
// stays.
void drop_overlaps(std::vector<obj_section *> &sections) {
  if (sections.empty()) return;
  std::vector<obj_section *> kept{sections.front()};
  for (size_t i = 1; i < sections.size(); ++i) {
    obj_section *a = kept.back(), *b = sections[i];
    if (b->addr() < a->endaddr()) {
      complaint(symfile_complaints(),
                "unexpected overlap between:\n (A) section `%s' from `%s' [%s, %s)\n (B) section `%s' from `%s' "
                "[%s, %s).\nWill ignore section B",
                a->the_orx_section->name, objfile_name(*a->owner), paddress(get_objfile_arch(*a->owner), a->addr()),
                paddress(get_objfile_arch(*a->owner), a->endaddr()), b->the_orx_section->name, objfile_name(*b->owner),
                paddress(get_objfile_arch(*a->owner), b->addr()), paddress(get_objfile_arch(*a->owner), b->endaddr()));
      continue;
    }
    kept.push_back(b);
  }
  sections = std::move(kept);
}

void update_section_map(program_space &space, objfile_pspace_info &info) {
  std::vector<obj_section *> sections = collect_sections(space);
  sort_sections(space, sections);
  drop_debug_duplicates(sections);
  drop_overlaps(sections);
  sections.shrink_to_fit();
  info.sections = std::move(sections);
  // One rebuild covers both kinds of change, so a forced rebuild also takes in records whose
  // addition was being held back.
  info.new_objfiles_available = info.section_map_dirty = false;
}

} // namespace

obj_section *find_pc_section(CORE_ADDR pc) {
  program_space &space = *current_program_space();
  objfile_pspace_info &info = info_of(space);
  if (info.section_map_dirty || (info.new_objfiles_available && !info.inhibit_updates)) update_section_map(space, info);
  // Finds the first section that starts above `pc`, so the one before it is the only possible
  // holder. With [0x1000, 0x2000) and [0x3000, 0x4000), 0x3000 gives the second section, while
  // 0x2500 gives the first as candidate and fails the end check.
  auto found = std::ranges::upper_bound(info.sections, pc, {}, [](const obj_section *s) { return s->addr(); });
  if (found == info.sections.begin()) return nullptr;
  obj_section *candidate = *(found - 1);
  return pc < candidate->endaddr() ? candidate : nullptr;
}

bool pc_in_section(CORE_ADDR pc, std::string_view name) {
  const obj_section *section = find_pc_section(pc);
  return section && section->the_orx_section->name == name;
}

// Scans the record itself rather than the map, so it needs no rebuild, works for a record of any
// program space, and also counts the thread-local and overlay sections that the map leaves out.
bool is_addr_in_objfile(CORE_ADDR address, const objfile *record) {
  if (!record) return false;
  for (const obj_section &section : record->sections)
    if (section.the_orx_section && section.the_orx_section->owner && section.addr() <= address &&
        address < section.endaddr())
      return true;
  return false;
}

void new_objfiles_available(program_space &space) {
  info_of(space).new_objfiles_available = true;
  symbols_changed();
}
void objfiles_changed(program_space &space) {
  info_of(space).section_map_dirty = true;
  symbols_changed();
}
void objfiles_changed() { objfiles_changed(*current_program_space()); }
void inhibit_section_map_updates(program_space &space) { info_of(space).inhibit_updates = true; }
void resume_section_map_updates(program_space &space) { info_of(space).inhibit_updates = false; }

// Two null pointers match; one null does not. Two debug files of the same main file do not match
// each other, as neither links back to the other.
bool matching_obj_sections(const obj_section *a, const obj_section *b) {
  if (a == b) return true;
  if (!a || !b || !a->the_orx_section || !b->the_orx_section) return false;
  if (a->owner->separate_debug_objfile_backlink != b->owner && b->owner->separate_debug_objfile_backlink != a->owner)
    return false;
  return a->the_orx_section->name == b->the_orx_section->name && a->addr() == b->addr();
}

void exec_set_section_address(std::string_view filename, int index, CORE_ADDR address) {
  for (target_section &entry : current_program_space()->target_sections.sections) {
    const asection *section = entry.the_orx_section;
    if (!section || !section->owner || section->owner->filename != filename) continue;
    if (vesk_orx_section_index(*section->owner, section) != index) continue;
    // The end must be set first, because the size is taken from the old start: [0x1000, 0x1800)
    // moved to 0x5000 ends at 0x5800.
    entry.endaddr = address + (entry.endaddr - entry.addr);
    entry.addr = address;
  }
}

namespace {

/// A static or label symbol moves with its section, which one the reader left without is given first.
void relocate_symbol(symbol &sym, objfile &record, const std::vector<CORE_ADDR> &delta) {
  fixup_symbol_section(&sym, &record);
  // The plain classes are their own implementation indexes; computed ones find their addresses themselves.
  const int aclass = sym.aclass_index;
  // The section index selects the delta, so a symbol still without a section stays where it is.
  if ((aclass == LOC_STATIC || aclass == LOC_LABEL) && sym.ginfo.section >= 0)
    sym.ginfo.value.address += delta[size_t(sym.ginfo.section)];
}

/// Moves every line-table address, and the blocks of each unit and their symbols once, through its primary symbol
/// table, by the delta of the table's section (each symbol by its own section's).
void relocate_symtabs(objfile &record, const std::vector<CORE_ADDR> &delta) {
  for (symtab *table : record.symtabs) {
    const bool has_lines = table->linetable && !table->linetable->items.empty();
    const bool has_blocks = table->primary && table->blockvector;
    // Tables with nothing to move are skipped before the section index is checked, so an unset
    // index is an error only where a delta is needed.
    if (!has_lines && !has_blocks) continue;
    if (table->block_line_section < 0) internal_error(__FILE__, __LINE__, "Section index is uninitialized");
    const CORE_ADDR moved = delta[size_t(table->block_line_section)];
    if (has_lines)
      for (linetable_entry &item : table->linetable->items) item.pc += moved;
    if (!has_blocks) continue;
    // The address map has to move by the same delta as the blocks, or lookups through it would
    // disagree with their ranges.
    if (table->blockvector->map) table->blockvector->map->relocate(moved);
    for (block *b : table->blockvector->blocks) {
      b->startaddr += moved;
      b->endaddr += moved;
      if (b->dict == nullptr) continue;
      dict_iterator iter;
      for (symbol *sym = dict_iterator_first(*b->dict, iter); sym != nullptr; sym = dict_iterator_next(iter))
        relocate_symbol(*sym, record, delta);
    }
  }
}

/// Moves one record; false when every delta is 0.
bool objfile_relocate1(objfile &record, const std::vector<CORE_ADDR> &new_offsets) {
  vesk_assert(new_offsets.size() == record.section_offsets.size());
  std::vector<CORE_ADDR> delta(new_offsets.size());
  bool changed = false;
  for (size_t i = 0; i < delta.size(); ++i) {
    // Offsets are absolute and deltas relative: going from 0x1000 to 0x5000 adds 0x4000 to
    // addresses that already include the old offset.
    delta[i] = new_offsets[i] - record.section_offsets[i];
    changed |= delta[i] != 0;
  }
  // Returning here leaves the section map valid and avoids announcing a symbol change.
  if (!changed) return false;
  relocate_symtabs(record, delta);
  for (symbol *sym : record.template_symbols) relocate_symbol(*sym, record, delta);
  if (record.sf && record.sf->qf()) {
    if (record.sect_index_text == -1) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
    if (record.psymtabs_addrmap) record.psymtabs_addrmap->relocate(delta[size_t(record.sect_index_text)]);
    record.sf->qf()->relocate(record, new_offsets, delta);
  }
  for (minimal_symbol &symbol : objfile_msymbols(record))
    if (symbol.ginfo.section >= 0) symbol.ginfo.value.address += delta[size_t(symbol.ginfo.section)];
  // Sections can move by different amounts, which may change the order: symbols at 0x100 and 0x200
  // with deltas 0x1000 and 0 end up at 0x1100 and 0x200.
  msymbols_sort(record);
  if (record.ei.entry_point_p) {
    // The entry point is still an old address, so this lookup must come before the new offsets are
    // stored. If no section of this record is found to hold it, the text section's delta is used.
    const obj_section *holder = find_pc_section(record.ei.entry_point);
    const int index = holder && holder->owner == &record ? holder->index() : record.sect_index_text;
    if (index >= 0) record.ei.entry_point += delta[size_t(index)];
  }
  // Stored only after the steps that need the old offsets; the section addresses passed on below
  // already reflect the new ones.
  record.section_offsets = new_offsets;
  objfiles_changed(*record.pspace);
  for (const obj_section &section : record.sections)
    if (section.the_orx_section && section.the_orx_section->owner)
      exec_set_section_address(objfile_name(record), section.index(), section.addr());
  if (record.sf && record.sf->probe_fns()) record.sf->probe_fns()->sym_relocate_probe(record, new_offsets, delta);
  return true;
}

} // namespace

bool objfile_relocate(objfile &record, const std::vector<CORE_ADDR> &new_offsets) {
  // The record goes first, since the loop below reads its sections' new addresses.
  bool changed = objfile_relocate1(record, new_offsets);
  for (objfile *debug = objfile_separate_debug_iterate(&record, &record); debug;
       debug = objfile_separate_debug_iterate(&record, debug)) {
    // A debug file's sections follow those of the same name in the file it serves.
    std::vector<CORE_ADDR> offsets(debug->section_offsets.size());
    for (const obj_section &section : debug->sections) {
      if (!section.the_orx_section || !section.the_orx_section->owner) continue;
      for (const obj_section &main : record.sections)
        if (main.the_orx_section && main.the_orx_section->owner &&
            main.the_orx_section->name == section.the_orx_section->name) {
          // With the main section now at 0x555000 and the debug file's section at 0x1000 in its
          // own file, the offset is 0x554000. The first section of that name wins, and a section
          // without a namesake keeps offset 0.
          offsets[size_t(section.index())] = main.addr() - section.the_orx_section->vma;
          break;
        }
    }
    // The call runs for every debug file, even once `changed` is true.
    changed |= objfile_relocate1(*debug, offsets);
  }
  return changed;
}

// The slide replaces the old offsets and is not added to them, so repeating a call with the same
// value gives the record deltas of 0.
bool objfile_rebase(objfile &record, CORE_ADDR slide) {
  return objfile_relocate(record, std::vector<CORE_ADDR>(record.section_offsets.size(), slide));
}

} // namespace vesk
