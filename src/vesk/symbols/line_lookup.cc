#include "vesk/symbols/line_lookup.h"

#include "libquarn/file_name.h"
#include "vesk/support/answers_by_address.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/section_map.h"
#include "vesk/symbols/skip.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/symbols/symbol_reader.h"

#include <algorithm>
#include <utility>

namespace vesk {
namespace {

/// Every object file of the current program space, in the order they were added.
template <class Fn> bool for_each_objfile(Fn fn) {
  program_space *pspace = current_program_space();
  if (pspace == nullptr) return false;
  for (const auto &record : pspace->objfiles)
    if (fn(*record)) return true;
  return false;
}

} // namespace

namespace {

const quick_symbol_functions *quick_functions(const objfile &record) {
  return record.sf != nullptr ? record.sf->qf() : nullptr;
}

bool is_data_symbol(const bound_minimal_symbol &msymbol) {
  if (!msymbol) return false;
  switch (msymbol.minsym->type) {
  case mst_data:
  case mst_bss:
  case mst_abs:
  case mst_file_data:
  case mst_file_bss: return true;
  default: return false;
  }
}

/// Whether some symbol of the block lies in the section.
bool block_has_symbol_in_section(const block *b, objfile &record, const obj_section *section) {
  dict_iterator iter;
  for (symbol *sym = dict_iterator_first(*b->dict, iter); sym != nullptr; sym = dict_iterator_next(iter)) {
    fixup_symbol_section(sym, &record);
    const int index = sym->ginfo.section;
    if (index >= 0 && size_t(index) < record.sections.size() &&
        matching_obj_sections(&record.sections[size_t(index)], section))
      return true;
  }
  return false;
}

/// How many object files and symtabs there are: a count that changed means that units were expanded or records
/// added or dropped.
size_t unit_count() {
  size_t count = 0;
  for_each_objfile([&](objfile &record) {
    count += 1 + record.symtabs.size();
    return false;
  });
  return count;
}

/// The units found last, by address, for the section asked about and the program space. A stop asks for the unit of
/// the same few addresses many times over (the pc, the caller's, the function's start), each time walking every unit;
/// what is kept holds until the symbols change (`symbols_generation`) or the count of units does.
struct pc_units {
  answers_by_address<std::pair<const obj_section *, const program_space *>, symtab *, 16> found;
  /// The lines found last, by address, as `line_of_pc` was asked for them: they come from the same units.
  struct line_question {
    const obj_section *section = nullptr;
    const program_space *space = nullptr;
    bool notcurrent = false, statements_only = false;
    bool operator==(const line_question &) const = default;
  };
  answers_by_address<line_question, symtab_and_line, 16> lines;
  size_t units = 0;
  unsigned long generation = 0;
};

pc_units &kept_pc_units() {
  static pc_units kept;
  return kept;
}

/// Forgets what was found when the symbols changed, or units were expanded or records added or dropped since.
void check_unit_count() {
  pc_units &kept = kept_pc_units();
  if (const size_t units = unit_count(); units != kept.units || kept.generation != symbols_generation()) {
    kept = {};
    kept.units = units;
    kept.generation = symbols_generation();
  }
}

/// The unit that covers `pc` most tightly, searched for anew.
symtab *search_pc_sect_symtab(CORE_ADDR pc, const obj_section *section) {
  obj_section *const sect = const_cast<obj_section *>(section);
  // An address of data is in no symtab, even when a unit's range covers it.
  const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc_section(pc, sect);
  if (is_data_symbol(msymbol)) return nullptr;

  symtab *best = nullptr;
  CORE_ADDR best_span = 0;
  symtab *unsorted_answer = nullptr;
  for_each_objfile([&](objfile &record) {
    for (symtab *s : record.symtabs) {
      if (!s->primary || s->blockvector == nullptr) continue;
      const block *global = s->blockvector->blocks[GLOBAL_BLOCK];
      if (global->startaddr > pc || global->endaddr <= pc) continue;
      const CORE_ADDR span = global->endaddr - global->startaddr;
      // The unit that covers pc most tightly: units may nest when code of one lies in the gaps of another.
      if (best != nullptr && span >= best_span) continue;
      // Functions out of address order make ranges overlap: the index knows better.
      if ((record.flags & OBJF_UNSORTED_CODE) != 0 && quick_functions(record) != nullptr) {
        unsorted_answer = quick_functions(record)->find_pc_sect_symtab(record, msymbol.minsym, pc, sect, false);
        if (unsorted_answer != nullptr) return true;
      }
      if (section != nullptr && !block_has_symbol_in_section(global, record, section)) continue;
      best = s;
      best_span = span;
    }
    return false;
  });
  if (unsorted_answer != nullptr) return unsorted_answer;
  if (best != nullptr) return best;

  // No expanded unit covers pc: the first index that does expands its unit.
  symtab *expanded = nullptr;
  for_each_objfile([&](objfile &record) {
    if (const quick_symbol_functions *qf = quick_functions(record))
      expanded = qf->find_pc_sect_symtab(record, msymbol.minsym, pc, sect, true);
    return expanded != nullptr;
  });
  return expanded;
}

} // namespace

symtab *find_pc_sect_symtab(CORE_ADDR pc, const obj_section *section) {
  // Where overlays are debugged, the sections mapped change as the program runs.
  if (overlays().overlay_debugging != ovly_off) return search_pc_sect_symtab(pc, section);
  const program_space *space = current_program_space();
  check_unit_count();
  if (symtab *const *kept = kept_pc_units().found.find(pc, {section, space})) return *kept;
  symtab *const unit = search_pc_sect_symtab(pc, section);
  // The search may have expanded a unit, which changes what the others found.
  check_unit_count();
  kept_pc_units().found.keep(pc, {section, space}, unit);
  return unit;
}

symtab *find_pc_sect_symtab_via_partial(CORE_ADDR pc, const obj_section *section) {
  obj_section *const sect = const_cast<obj_section *>(section);
  const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc_section(pc, sect);
  if (is_data_symbol(msymbol)) return nullptr;
  symtab *found = nullptr;
  for_each_objfile([&](objfile &record) {
    if (const quick_symbol_functions *qf = quick_functions(record))
      found = qf->find_pc_sect_symtab(record, msymbol.minsym, pc, sect, false);
    return found != nullptr;
  });
  return found;
}

symtab *find_pc_symtab(CORE_ADDR pc) { return find_pc_sect_symtab(pc, find_pc_mapped_section(pc)); }

void pc_symtab_finder::index() {
  units_ = unit_count();
  objfiles_.clear();
  any_unsorted_ = false;
  for_each_objfile([&](objfile &record) {
    units &own = objfiles_.emplace_back();
    own.unsorted = (record.flags & OBJF_UNSORTED_CODE) != 0;
    any_unsorted_ |= own.unsorted;
    for (const symtab *s : record.symtabs) {
      if (!s->primary || s->blockvector == nullptr) continue;
      const block *global = s->blockvector->blocks[GLOBAL_BLOCK];
      if (global->startaddr < global->endaddr) own.ranges.push_back({global->startaddr, global->endaddr});
    }
    std::ranges::sort(own.ranges, {}, &range::start);
    CORE_ADDR furthest = 0;
    for (const range &r : own.ranges) own.furthest.push_back(furthest = std::max(furthest, r.end));
    return false;
  });
}

bool pc_symtab_finder::units::cover(CORE_ADDR pc) const {
  const auto after = std::ranges::upper_bound(ranges, pc, {}, &range::start);
  return after != ranges.begin() && furthest[size_t(after - ranges.begin()) - 1] > pc;
}

bool pc_symtab_finder::finds(CORE_ADDR pc) {
  // A section of an overlay may leave out units that cover pc.
  const obj_section *section = find_pc_mapped_section(pc);
  if (section != nullptr) return find_pc_sect_symtab(pc, section) != nullptr;
  if (unit_count() != units_) index();
  // The lookup asks the reader of the first object file with an expanded unit over pc, and of no other while that
  // one answers; one with its functions in order is asked nothing, but a later one may be.
  size_t at = 0;
  enum { unknown, found, ask } answer = unknown;
  for_each_objfile([&](objfile &record) {
    const units &own = objfiles_[at++];
    if (!own.cover(pc)) return false;
    if (own.unsorted) {
      const quick_symbol_functions *qf = quick_functions(record);
      answer = qf != nullptr && qf->expanded_symtab_at(record, pc) != nullptr ? found : ask;
    } else {
      answer = any_unsorted_ ? ask : found;
    }
    return true;
  });
  if (answer == found) return !is_data_symbol(lookup_minimal_symbol_by_pc_section(pc, nullptr));
  // No expanded unit covers pc, or finding it may read one: the lookup itself answers.
  return find_pc_sect_symtab(pc, nullptr) != nullptr;
}

namespace {

/// The entry of `items` at or before `at`, and the one after it (each `end` when none), of the entries that
/// `statements_only` lets count: all, or those that start a statement.
std::pair<linetable_entry *, linetable_entry *> entries_around(std::span<linetable_entry> items, CORE_ADDR at,
                                                               bool statements_only) {
  auto item = std::ranges::upper_bound(items, at, {}, &linetable_entry::pc);
  auto prev = item;
  if (statements_only) {
    while (item != items.end() && !item->is_stmt) ++item;
    // Code of no line ends the statement before it: walking back past it would give that code, and the functions
    // made only of such code, the line of whatever statement came before them. Met on the way back, it leaves pc
    // the row that covers it.
    auto back = prev;
    while (back != items.begin() && !(back - 1)->is_stmt && (back - 1)->line != 0) --back;
    if (back == items.begin() || (back - 1)->is_stmt) prev = back;
  }
  return {prev == items.begin() ? nullptr : &*(prev - 1), item == items.end() ? nullptr : &*item};
}

symtab_and_line search_line_of_pc(CORE_ADDR pc, const obj_section *section, bool notcurrent, bool statements_only) {
  const CORE_ADDR given_pc = pc;
  // A return address: the line of the call is the one before it.
  if (notcurrent) pc -= 1;

  // A stub into a shared library has the line of the function it jumps to.
  const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc(pc);
  if (msymbol && msymbol.minsym->type == mst_solib_trampoline) {
    const minimal_symbol *function = lookup_minimal_symbol_text(msymbol.minsym->linkage_name());
    if (function != nullptr && function->address() != msymbol.address())
      return find_pc_line(function->address(), false);
  }

  symtab_and_line val;
  val.pspace = current_program_space();
  symtab *unit = find_pc_sect_symtab(pc, section);
  if (unit == nullptr) {
    val.pc = given_pc;
    return val;
  }

  const linetable_entry *best = nullptr, *alt = nullptr;
  symtab *best_symtab = nullptr;
  CORE_ADDR best_end = 0;
  newest_first_list<symtab *> alone;
  if (unit->objfile == nullptr) alone.push_front(unit);
  for (symtab *s : unit->objfile != nullptr ? unit->objfile->symtabs : alone) {
    if (s->blockvector != unit->blockvector || s->linetable == nullptr || s->linetable->items.empty()) continue;
    const std::span<linetable_entry> items = s->linetable->items;
    const auto [prev, item] = entries_around(items, pc, statements_only);
    // The nearest code that follows pc in any file of the unit.
    const linetable_entry *first = prev == nullptr ? item : nullptr;
    if (first != nullptr && first->pc > pc && (alt == nullptr || first->pc < alt->pc)) alt = first;

    // An end-of-sequence entry competes too: it is what puts pc in a gap with no line, even when another file of
    // the unit has an earlier line. But where one file's range ends the next file's first line begins at the same
    // address, and that line is the one the code has, whichever file comes first.
    if (prev != nullptr &&
        (best == nullptr || prev->pc > best->pc || (prev->pc == best->pc && best->line == 0 && prev->line != 0))) {
      best = prev;
      best_symtab = s;
      if (best_end <= best->pc) best_end = 0;
    }
    if (best != nullptr && item != nullptr && item->pc > best->pc && (best_end == 0 || best_end > item->pc))
      best_end = item->pc;
  }

  val.section = const_cast<obj_section *>(section);
  if (best_symtab == nullptr || best->line == 0) {
    val.pc = pc;
    return val;
  }
  val.symtab = best_symtab;
  val.line = best->line;
  val.pc = best->pc;
  val.is_stmt = best->is_stmt;
  if (best_end != 0 && (alt == nullptr || best_end < alt->pc))
    val.end = best_end;
  else if (alt != nullptr)
    val.end = alt->pc;
  else
    val.end = unit->blockvector->blocks[GLOBAL_BLOCK]->endaddr;
  return val;
}

/// The line of `pc`: a stop asks for the lines of the same few addresses many times over, and what was found holds
/// as long as the units it came from do.
symtab_and_line line_of_pc(CORE_ADDR pc, const obj_section *section, bool notcurrent, bool statements_only) {
  // Where overlays are debugged, the sections mapped change as the program runs.
  if (overlays().overlay_debugging != ovly_off) return search_line_of_pc(pc, section, notcurrent, statements_only);
  const pc_units::line_question question{section, current_program_space(), notcurrent, statements_only};
  check_unit_count();
  if (const symtab_and_line *kept = kept_pc_units().lines.find(pc, question)) return *kept;
  symtab_and_line found = search_line_of_pc(pc, section, notcurrent, statements_only);
  // The search may have expanded a unit, which changes what the others found.
  check_unit_count();
  kept_pc_units().lines.keep(pc, question, found);
  return found;
}

} // namespace

symtab_and_line find_pc_sect_line(CORE_ADDR pc, const obj_section *section, bool notcurrent) {
  return line_of_pc(pc, section, notcurrent, false);
}

symtab_and_line find_pc_line(CORE_ADDR pc, bool notcurrent) {
  return find_pc_sect_line(pc, find_pc_mapped_section(pc), notcurrent);
}

symtab_and_line find_pc_sect_statement(CORE_ADDR pc, const obj_section *section) {
  return line_of_pc(pc, section, false, true);
}

symtab_and_line find_pc_statement(CORE_ADDR pc) { return find_pc_sect_statement(pc, find_pc_mapped_section(pc)); }

std::optional<CORE_ADDR> find_prologue_end(CORE_ADDR start, CORE_ADDR end) {
  symtab *unit = find_pc_sect_symtab(start, find_pc_mapped_section(start));
  if (unit == nullptr) return std::nullopt;
  std::optional<CORE_ADDR> found;
  newest_first_list<symtab *> alone;
  if (unit->objfile == nullptr) alone.push_front(unit);
  // The mark may be in any file of the unit: a function whose body begins with inlined code has it in that code's.
  for (symtab *s : unit->objfile != nullptr ? unit->objfile->symtabs : alone) {
    if (s->blockvector != unit->blockvector || s->linetable == nullptr) continue;
    const std::span<linetable_entry> items = s->linetable->items;
    for (auto e = std::ranges::lower_bound(items, start, {}, &linetable_entry::pc);
         e != items.end() && e->pc < end && (!found || e->pc < *found); ++e)
      if (e->prologue_end) {
        found = e->pc;
        break;
      }
  }
  return found;
}

std::optional<std::pair<CORE_ADDR, CORE_ADDR>> find_pc_unlined_range(CORE_ADDR pc) {
  symtab *unit = find_pc_sect_symtab(pc, find_pc_mapped_section(pc));
  if (unit == nullptr || unit->objfile == nullptr) return std::nullopt;
  // As for a line: the nearest entry at or before pc in any file of the unit, and the nearest one after it.
  const linetable_entry *best = nullptr;
  CORE_ADDR end = unit->blockvector->blocks[GLOBAL_BLOCK]->endaddr;
  for (symtab *s : unit->objfile->symtabs) {
    if (s->blockvector != unit->blockvector || s->linetable == nullptr || s->linetable->items.empty()) continue;
    const std::span<linetable_entry> items = s->linetable->items;
    const auto item = std::ranges::upper_bound(items, pc, {}, &linetable_entry::pc);
    if (item != items.end()) end = std::min(end, item->pc);
    if (item == items.begin()) continue;
    const linetable_entry *prev = &*(item - 1);
    if (best == nullptr || prev->pc > best->pc || (prev->pc == best->pc && best->line == 0 && prev->line != 0))
      best = prev;
  }
  if (best == nullptr || best->line != 0 || end <= pc) return std::nullopt;
  return std::pair(best->pc, end);
}

bool find_pc_line_pc_range(CORE_ADDR pc, CORE_ADDR *start, CORE_ADDR *end) {
  const symtab_and_line sal = find_pc_line(pc, false);
  *start = sal.pc;
  *end = sal.end;
  return sal.symtab != nullptr;
}

int find_line_common(const linetable *table, int line, bool *exact, int start) {
  *exact = false;
  if (line <= 0 || table == nullptr) return -1;
  int best_index = -1, best = 0;
  const std::span<linetable_entry> items = table->items;
  for (int i = std::max(start, 0); i < int(items.size()); ++i) {
    // A line's addresses are where its statements start.
    if (!items[size_t(i)].is_stmt) continue;
    const int item_line = items[size_t(i)].line;
    if (item_line == line) {
      *exact = true;
      return i;
    }
    if (item_line > line && (best == 0 || item_line < best)) {
      best = item_line;
      best_index = i;
    }
  }
  return best_index;
}

symtab *find_line_symtab(symtab *s, int line, int *index, bool *exact_match) {
  bool exact = false;
  int best_index = find_line_common(s->linetable, line, &exact, 0);
  symtab *best_symtab = s;
  if (best_index < 0 || !exact) {
    // Another symtab of the same file (one for each unit that includes it) may have the line itself.
    int best = best_index >= 0 ? s->linetable->items[size_t(best_index)].line : 0;
    const std::string fullname(symtab_to_fullname(*s));
    for_each_objfile([&](objfile &record) {
      if (const quick_symbol_functions *qf = quick_functions(record))
        qf->expand_symtabs_with_fullname(record, fullname);
      return false;
    });
    for_each_objfile([&](objfile &record) {
      for (symtab *other : record.symtabs) {
        if (filename_cmp(s->filename, other->filename) != 0) continue;
        if (filename_cmp(fullname, symtab_to_fullname(*other)) != 0) continue;
        bool other_exact = false;
        const int ind = find_line_common(other->linetable, line, &other_exact, 0);
        if (ind < 0) continue;
        if (other_exact) {
          best_index = ind;
          best_symtab = other;
          exact = true;
          return true;
        }
        const int other_line = other->linetable->items[size_t(ind)].line;
        if (best == 0 || other_line < best) {
          best = other_line;
          best_index = ind;
          best_symtab = other;
        }
      }
      return false;
    });
  }
  if (best_index < 0) return nullptr;
  if (index != nullptr) *index = best_index;
  if (exact_match != nullptr) *exact_match = exact;
  return best_symtab;
}

bool find_line_pc(symtab *s, int line, CORE_ADDR *pc) {
  *pc = 0;
  if (s == nullptr || line <= 0) return false;
  // The line's address is where its breakpoint first stops: where control enters its code (its rows and the copies
  // it calls), or, for a line without code, the code after it on its own path. A line whose breakpoint has no place
  // (its code is gone, or what follows runs on another path) has no address, whatever rows follow it.
  const symtabs_and_lines code = decode_line_code(*s, line);
  if (code.empty()) return false;
  *pc = code.front().pc;
  return true;
}

bool find_line_pc_range(const symtab_and_line &sal, CORE_ADDR *start, CORE_ADDR *end) {
  CORE_ADDR startaddr = sal.pc;
  if (startaddr == 0 && !find_line_pc(sal.symtab, sal.line, &startaddr)) return false;
  const symtab_and_line found = find_pc_sect_line(startaddr, sal.section, false);
  // Where the line's pass begins at the address outside its code (code of no line that counts as the line's, another
  // line's transfer into the loop that it controls), or inside a row of it that began in other code (another copy's),
  // the line starts there, as a stop there shows. A later turn of the line inside its row is in that row.
  if (sal.pc != 0 && (found.pc != startaddr || found.line != sal.line) && !later_turn_in_row_at(startaddr))
    if (const std::optional<symtab_and_line> begun = line_begun_at(startaddr);
        begun && begun->symtab == sal.symtab && begun->line == sal.line) {
      *start = begun->pc;
      *end = begun->end;
      // From code of no line, the line's code runs on into its own row where one follows.
      if (const symtab_and_line next = find_pc_sect_line(*end, sal.section, false);
          found.symtab == nullptr && next.pc == *end && next.symtab == sal.symtab && next.line == sal.line)
        *end = next.end;
      return true;
    }
  if (found.line == sal.line) {
    *start = found.pc;
    *end = found.end;
    return true;
  }
  // Where the line is entered at a copy that it calls, its code starts there; a line whose first address belongs
  // to another line has no code of its own. Code of no line that it begins with, as an inlined copy's first
  // instruction may be, is its own up to its first row.
  const auto called_on_line = [&](CORE_ADDR pc) {
    for (const block *b = block_for_pc_sect(pc, sal.section); b != nullptr; b = b->superblock)
      if (block_called_on_line(b, sal.symtab, sal.line) && b->startaddr <= pc) return true;
    return false;
  };
  const bool calls = called_on_line(startaddr);
  *start = calls ? startaddr : found.pc;
  *end = calls && found.end > startaddr ? found.end : *start;
  // So is code of no line that leads into the line's row or into a copy that the line calls, as the caller's
  // transfer into a copy that is all loop does where the line's breakpoint is.
  if (!calls && found.symtab == nullptr && sal.pc != 0)
    if (const auto unlined = find_pc_unlined_range(startaddr)) {
      const symtab_and_line next = find_pc_sect_line(unlined->second, sal.section, false);
      const bool own_row = next.symtab == sal.symtab && next.line == sal.line;
      if (next.pc == unlined->second && (own_row || called_on_line(unlined->second))) {
        *start = startaddr;
        *end = next.end;
      }
    }
  return true;
}

std::vector<CORE_ADDR> find_pcs_for_symtab_line(symtab *s, int line, const linetable_entry **best) {
  std::vector<CORE_ADDR> result;
  if (s == nullptr || s->linetable == nullptr) return result;
  const std::span<linetable_entry> items = s->linetable->items;
  for (int start = 0;;) {
    bool exact = false;
    const int index = find_line_common(s->linetable, line, &exact, start);
    if (index < 0) break;
    if (!exact) {
      const linetable_entry *found = &items[size_t(index)];
      if (*best == nullptr || found->line < (*best)->line) *best = found;
      break;
    }
    result.push_back(items[size_t(index)].pc);
    start = index + 1;
  }
  return result;
}

call_site *call_site_table::find(CORE_ADDR pc) const {
  const auto found = std::lower_bound(pcs.begin(), pcs.end(), pc);
  return found != pcs.end() && *found == pc ? sites[size_t(found - pcs.begin())] : nullptr;
}

call_site *find_call_site_for_pc(CORE_ADDR pc) {
  // A tail call's return address may lie just beyond the unit of the call.
  const symtab *s = find_pc_symtab(pc - 1);
  return s != nullptr && s->call_sites != nullptr ? s->call_sites->find(pc) : nullptr;
}

call_site *call_site_for_pc(veskarch *arch, CORE_ADDR pc) {
  if (call_site *found = find_call_site_for_pc(pc)) return found;
  const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc(pc);
  throw_error(NO_ENTRY_VALUE_ERROR, "DW_OP_GNU_entry_value resolving cannot find DW_TAG_GNU_call_site %s in %s",
              paddress(arch, pc), msymbol ? std::string(msymbol.minsym->print_name()) : std::string("???"));
}

bool iterate_over_some_symtabs(std::string_view name, const char *real_path, const symtab_callback &callback,
                               const newest_first_list<symtab *> &symtabs, size_t first, size_t stop) {
  const std::string_view base_name = lbasename(name);
  for (size_t i = first; i < std::min(stop, symtabs.size()); ++i) {
    symtab *s = symtabs[i];
    if (compare_filenames_for_search(s->filename, name)) {
      if (callback(s)) return true;
      continue;
    }
    // Unless base names may differ, one that differs spares working out the full name.
    if (!basenames_may_differ() && filename_cmp(base_name, lbasename(s->filename)) != 0) continue;
    if (compare_fullnames_for_search(symtab_to_fullname(*s), name)) {
      if (callback(s)) return true;
      continue;
    }
    if (real_path != nullptr) {
      vesk_assert(is_absolute_path(real_path));
      vesk_assert(is_absolute_path(name));
      if (filename_cmp(real_path, symtab_to_fullname(*s)) == 0 && callback(s)) return true;
    }
  }
  return false;
}

void iterate_over_symtabs(std::string_view name, const symtab_callback &callback) {
  std::string real_path;
  if (is_absolute_path(name)) {
    real_path = vesk_realpath(std::string(name));
    vesk_assert(is_absolute_path(real_path));
  }
  const char *const real = real_path.empty() ? nullptr : real_path.c_str();
  if (for_each_objfile([&](objfile &record) {
        return iterate_over_some_symtabs(name, real, callback, record.symtabs, 0, record.symtabs.size());
      }))
    return;
  // Then the units not expanded yet.
  for_each_objfile([&](objfile &record) {
    const quick_symbol_functions *qf = quick_functions(record);
    return qf != nullptr && qf->map_symtabs_matching_filename(record, name, real, callback);
  });
}

symtab *lookup_symtab(std::string_view name) {
  symtab *found = nullptr;
  iterate_over_symtabs(name, [&](symtab *s) {
    found = s;
    return true;
  });
  return found;
}

} // namespace vesk
