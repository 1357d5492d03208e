#include "vesk/symbols/function_start.h"

#include "vesk/support/names.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/section_map.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/type.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>

namespace vesk {
namespace {

CORE_ADDR skip_prologue(veskarch *arch, CORE_ADDR pc) {
  const prologue_analyzer *analyzer = installed_prologue_analyzer();
  return analyzer != nullptr ? analyzer->skip_prologue(arch, pc) : pc;
}

CORE_ADDR start_offset(veskarch *arch) {
  const prologue_analyzer *analyzer = installed_prologue_analyzer();
  return analyzer != nullptr ? analyzer->deprecated_function_start_offset(arch) : 0;
}

/// The section record of a symbol's section index, or null.
obj_section *section_of(objfile *record, int index) {
  if (record == nullptr || index < 0 || size_t(index) >= record->sections.size()) return nullptr;
  return &record->sections[size_t(index)];
}

/// Switches to another program space for as long as it lives.
class scoped_program_space {
public:
  explicit scoped_program_space(program_space *pspace) : saved_(current_program_space()) {
    if (pspace != nullptr) current_program_space() = pspace;
  }
  ~scoped_program_space() { current_program_space() = saved_; }
  scoped_program_space(const scoped_program_space &) = delete;
  scoped_program_space &operator=(const scoped_program_space &) = delete;

private:
  program_space *saved_;
};

/// The statement that the code of no line at `pc`, in the body of `function`, runs straight on into: a row of the
/// body's own that starts a statement, reached with no transfer of control on the way. A stop at `pc` is about to run
/// that line: the set-up of unoptimised code gives a local's first value no line (`int size = 20;`). None where the
/// code branches or calls first, or goes on into an inlined copy's code or out of the function.
std::optional<symtab_and_line> statement_run_on_into(veskarch *arch, CORE_ADDR pc, const symbol &function,
                                                     obj_section *section) {
  const block *body = function.ginfo.value.block;
  const std::optional<std::pair<CORE_ADDR, CORE_ADDR>> unlined = find_pc_unlined_range(pc);
  if (arch == nullptr || body == nullptr || !unlined || unlined->second >= body->endaddr) return std::nullopt;
  const std::shared_ptr<const function_entries> entries = function_entries::at(arch, pc);
  if (entries == nullptr || entries->code() == nullptr || !entries->code()->straight(pc, unlined->second))
    return std::nullopt;
  const symtab_and_line next = find_pc_sect_statement(unlined->second, section);
  if (next.symtab == nullptr || next.pc != unlined->second ||
      function_block_of(block_for_pc_sect(next.pc, section)) != body)
    return std::nullopt;
  return next;
}

/// The address of the first line of the function's own file that lies in the function, past `pc` when there is none.
CORE_ADDR skip_prologue_using_lineinfo(CORE_ADDR pc, const symtab *s) {
  std::string_view name;
  CORE_ADDR start = 0, end = 0;
  if (s == nullptr || s->linetable == nullptr || !find_pc_partial_function(pc, &name, &start, &end)) return pc;
  for (const linetable_entry &e : s->linetable->items)
    if (e.line > 0 && e.is_stmt && e.pc >= start && e.pc < end) return e.pc;
  return pc;
}

} // namespace

const prologue_analyzer *&installed_prologue_analyzer() {
  static const prologue_analyzer *analyzer = nullptr;
  return analyzer;
}

symbol *find_pc_sect_function(CORE_ADDR pc, const obj_section *section) {
  const block *b = block_for_pc_sect(pc, section);
  return b != nullptr ? block_linkage_function(b) : nullptr;
}

symbol *find_pc_function(CORE_ADDR pc) { return find_pc_sect_function(pc, find_pc_mapped_section(pc)); }

namespace {

/// The bounds of the function asked about last: stepping asks about one function over and over. They hold while
/// the symbols stay as they were (`generation`): moved, the same section holds other bounds, and the name points into
/// the symbols.
struct pc_function_cache {
  CORE_ADDR low = 0, high = 0;
  std::string_view name;
  const obj_section *section = nullptr;
  bool is_gnu_ifunc = false;
  unsigned long generation = 0;
};

pc_function_cache &function_cache() {
  static pc_function_cache cache;
  return cache;
}

/// Where the minimal symbol's function ends: its size when it has one, else the next symbol of its section at
/// another address, else the section's end.
CORE_ADDR minimal_symbol_end(const bound_minimal_symbol &msymbol, const obj_section *section) {
  const minimal_symbol &m = *msymbol.minsym;
  if (m.has_size && m.size != 0) return msymbol.address() + m.size;
  const std::span<minimal_symbol> all = objfile_msymbols(*msymbol.objfile);
  for (const minimal_symbol *next = &m + 1; next < all.data() + all.size(); ++next)
    if (next->ginfo.section == m.ginfo.section && next->address() != m.address() &&
        next->address() < section->endaddr())
      return next->address();
  return section->endaddr();
}

} // namespace

void clear_pc_function_cache() { function_cache() = {}; }

bool find_pc_partial_function_gnu_ifunc(CORE_ADDR pc, std::string_view *name, CORE_ADDR *start, CORE_ADDR *end,
                                        bool *is_gnu_ifunc) {
  pc_function_cache &cache = function_cache();
  obj_section *section = find_pc_overlay(pc);
  if (section == nullptr) section = find_pc_section(pc);
  const CORE_ADDR mapped_pc =
      section != nullptr && pc_in_unmapped_range(pc, section) ? overlay_mapped_address(pc, section) : pc;
  const bool hit = mapped_pc >= cache.low && mapped_pc < cache.high && cache.section == section &&
                   cache.generation == symbols_generation();
  if (!hit) {
    const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc_section(mapped_pc, section);
    symbol *function = find_pc_sect_function(mapped_pc, section);
    if (function != nullptr && (!msymbol || function->ginfo.value.block->startaddr >= msymbol.address())) {
      const block *body = function->ginfo.value.block;
      cache = {.low = body->startaddr,
               .high = body->endaddr,
               .name = function->ginfo.name,
               .section = section,
               .is_gnu_ifunc = function->type != nullptr && function->type->main_type->flag_gnu_ifunc,
               .generation = symbols_generation()};
    } else if (section == nullptr || !msymbol) {
      // The debugging information is stale here, or nothing covers the pc: the cache keeps what it had.
      if (name != nullptr) *name = {};
      if (start != nullptr) *start = 0;
      if (end != nullptr) *end = 0;
      if (is_gnu_ifunc != nullptr) *is_gnu_ifunc = false;
      return false;
    } else {
      cache = {.low = msymbol.address(),
               .high = minimal_symbol_end(msymbol, section),
               .name = msymbol.minsym->linkage_name(),
               .section = section,
               .is_gnu_ifunc = msymbol.minsym->type == mst_text_gnu_ifunc,
               .generation = symbols_generation()};
    }
  }
  const bool unmapped = section != nullptr && pc_in_unmapped_range(pc, section);
  if (name != nullptr) *name = cache.name;
  if (start != nullptr) *start = unmapped ? overlay_unmapped_address(cache.low, section) : cache.low;
  // The end may lie past the overlay; its last byte is translated.
  if (end != nullptr) *end = unmapped ? overlay_unmapped_address(cache.high - 1, section) + 1 : cache.high;
  if (is_gnu_ifunc != nullptr) *is_gnu_ifunc = cache.is_gnu_ifunc;
  return true;
}

bool find_pc_partial_function(CORE_ADDR pc, std::string_view *name, CORE_ADDR *start, CORE_ADDR *end) {
  return find_pc_partial_function_gnu_ifunc(pc, name, start, end, nullptr);
}

namespace {

/// Where control enters an inlined copy of a function, with the line of the code there. The copy has no prologue of
/// its own, and its host's prologue is no concern of it. Its line is the one that a stop at `entry` shows: that of the
/// row that covers it, also where the copy's first row starts no statement and is missing from the table (the same
/// line as the code before it, which may be another copy's or the caller's). Code of no line there has the line of
/// the first row inside the copy after it, or else the line where the function is declared. Where a line of the copy
/// begins its pass at the place where the breakpoint stops (`begun`), the line is that one, as a stop there shows.
symtab_and_line inlined_copy_entry(symbol *copy, obj_section *section, CORE_ADDR entry,
                                   const std::optional<symtab_and_line> &begun = std::nullopt) {
  const block *body = copy->ginfo.value.block;
  symtab_and_line sal = find_pc_sect_line(entry, section, false);
  if (begun) {
    sal.symtab = begun->symtab;
    sal.line = begun->line;
  } else if (sal.symtab == nullptr) {
    sal = {};
    for (CORE_ADDR at = entry; at < body->endaddr;) {
      const symtab_and_line next = find_pc_sect_line(at, section, false);
      if (next.symtab != nullptr && next.pc >= entry) {
        sal = next;
        break;
      }
      CORE_ADDR end = next.end;
      if (next.symtab == nullptr)
        if (const auto unlined = find_pc_unlined_range(at)) end = unlined->second;
      if (end <= at) break;
      at = end;
    }
    const symbol *declared = sal.symtab == nullptr ? declared_function(*copy) : nullptr;
    if (declared != nullptr && declared->symtab != nullptr) {
      sal.symtab = declared->symtab;
      sal.line = declared->line;
    }
  }
  // A copy that is entered where an inlined call of its own begins stops in the copy, at the line of that call, as
  // its frame shows it; not where a line of the copy begins at the stop, before the transfer into that call.
  const block *call = nullptr, *b = block_for_pc_sect(entry, section);
  for (; b != nullptr && b != body; b = b->superblock)
    if (b->function != nullptr && block_inlined_p(b)) call = b;
  if (!begun && b == body && call != nullptr && call->function->line != 0) {
    sal.symtab = call->function->symtab;
    sal.line = call->function->line;
  }
  sal.pspace = current_program_space();
  sal.pc = entry;
  sal.section = section;
  return sal;
}

} // namespace

std::vector<symtab_and_line> inlined_copy_entries(symbol *copy) {
  fixup_symbol_section(copy, nullptr);
  const block *body = copy->ginfo.value.block;
  objfile *record = copy->symtab != nullptr ? copy->symtab->objfile : nullptr;
  obj_section *section = section_of(record, copy->ginfo.section);
  std::vector<symtab_and_line> sals;
  const std::shared_ptr<const function_entries> entries =
      record != nullptr ? function_entries::at(get_objfile_arch(*record), body->startaddr) : nullptr;
  const bool merged = block_merged_copy(body);
  if (entries != nullptr)
    for (const code_entry &e : entries->copy_entries(*body)) {
      // Where the caller's transfer into the copy is its place, the copy's line is where it goes. Where the code it
      // goes to has no line, a stop at the transfer shows the copy's first line begun there (a declaration whose
      // initial value the compiler folded into later code, where unoptimised code stops first), and so does the
      // breakpoint.
      const CORE_ADDR entered = e.once == e.at ? e.at : entries->copy_entered_through(e.once).value_or(e.at);
      std::optional<symtab_and_line> begun = entries->line_begun_at(e.once, *body);
      if (!begun && entered != e.once && find_pc_sect_line(entered, section, false).symtab == nullptr)
        begun = entries->copy_line_entered_through(*body, e.once);
      symtab_and_line sal = inlined_copy_entry(copy, section, entered, begun);
      sal.pc = e.once;
      sal.counts_when = e.counts_when;
      sals.push_back(sal);
    }
  if (sals.empty() && (!merged || entries == nullptr))
    sals.push_back(inlined_copy_entry(copy, section, body->startaddr));
  return sals;
}

namespace {

symtab_and_line function_entry_sal(symbol *function) {
  fixup_symbol_section(function, nullptr);
  const CORE_ADDR entry = function->ginfo.value.block->startaddr;
  obj_section *section =
      section_of(function->symtab != nullptr ? function->symtab->objfile : nullptr, function->ginfo.section);
  symtab_and_line sal = find_pc_sect_line(entry, section, false);
  // The line table has no entry at the function's start: only the address is known.
  if (sal.pc < entry) {
    sal = {};
    sal.pspace = current_program_space();
    sal.pc = entry;
    sal.section = section;
  }
  return sal;
}

} // namespace

symtab_and_line find_function_body_start(symbol *function) {
  symtab_and_line sal = function_entry_sal(function);
  skip_prologue_sal(sal);
  return sal;
}

symtab_and_line find_function_start_sal(symbol *function, bool funfirstline) {
  if (block_inlined_p(function->ginfo.value.block)) {
    // Merged code that no call enters starts where its block does, for what asks where the function is.
    const std::vector<symtab_and_line> sals = inlined_copy_entries(function);
    if (!sals.empty()) return sals.front();
    obj_section *section =
        section_of(function->symtab != nullptr ? function->symtab->objfile : nullptr, function->ginfo.section);
    return inlined_copy_entry(function, section, function->ginfo.value.block->startaddr);
  }
  if (!funfirstline) return function_entry_sal(function);
  objfile *record = function->symtab != nullptr ? function->symtab->objfile : nullptr;
  // One answer for the function, kept with the map of its code.
  if (const auto entries = record != nullptr
                               ? function_entries::at(get_objfile_arch(*record), function->ginfo.value.block->startaddr)
                               : nullptr;
      entries != nullptr && entries->body() == function->ginfo.value.block && entries->code() != nullptr)
    return entries->body_start_line();
  return find_function_body_start(function);
}

void skip_prologue_sal(symtab_and_line &sal) {
  if (sal.explicit_pc) return;
  const scoped_program_space switched(sal.pspace);

  symbol *function = find_pc_sect_function(sal.pc, sal.section);
  bound_minimal_symbol msymbol;
  CORE_ADDR entry = 0;
  obj_section *section = nullptr;
  std::string_view name;
  veskarch *arch = nullptr;
  bool force = true;
  if (function != nullptr) {
    fixup_symbol_section(function, nullptr);
    objfile *record = function->symtab != nullptr ? function->symtab->objfile : nullptr;
    entry = function->ginfo.value.block->startaddr;
    section = section_of(record, function->ginfo.section);
    name = function->ginfo.name;
    arch = record != nullptr ? get_objfile_arch(*record) : nullptr;
    // A producer whose locations hold at every address needs no prologue skipped.
    force = function->symtab == nullptr || !function->symtab->locations_valid;
  } else {
    msymbol = lookup_minimal_symbol_by_pc_section(sal.pc, sal.section);
    if (!msymbol) return;
    entry = msymbol.address();
    section = section_of(msymbol.objfile, msymbol.minsym->ginfo.section);
    name = msymbol.minsym->linkage_name();
    arch = get_objfile_arch(*msymbol.objfile);
  }

  const bool marked = function != nullptr && find_prologue_end(entry, function->ginfo.value.block->endaddr).has_value();
  const prologue_analyzer *analyzer = installed_prologue_analyzer();
  CORE_ADDR pc = entry;
  symtab_and_line start_sal;
  for (int pass = 1;; ++pass) {
    pc = entry + start_offset(arch);
    if (pass == 1) pc = skip_prologue(arch, pc);
    start_sal = find_pc_sect_statement(pc, section);
    // In the middle of a statement: go on to the next one, when it is still in the function. Code of no line or a
    // row that starts no statement is where a breakpoint on the function would show no line or stop mid-way. Where
    // the compiler marks the prologue's end, the architecture has chosen the place from that mark and the code, and
    // the next statement may lie past code of the body.
    if (pass == 1 && start_sal.pc != pc && !marked) {
      const bool same_function =
          function != nullptr ? function->ginfo.value.block->startaddr <= start_sal.end &&
                                    start_sal.end < function->ginfo.value.block->endaddr
                              : lookup_minimal_symbol_by_pc_section(start_sal.end, section).minsym == msymbol.minsym;
      if (same_function) {
        pc = start_sal.end;
        start_sal = find_pc_sect_statement(pc, section);
      }
    }
    if (analyzer != nullptr && analyzer->skip_main_prologue_p(arch) && strcmp_iw(name, "main") == 0) {
      pc = analyzer->skip_main_prologue(arch, pc);
      start_sal = find_pc_sect_statement(pc, section);
      force = true;
    }
    if (force || pass == 2) break;
  }

  if (!force && function != nullptr && start_sal.symtab == nullptr) {
    pc = skip_prologue_using_lineinfo(pc, function->symtab);
    start_sal = find_pc_sect_statement(pc, section);
  }

  // Already past the prologue: a breakpoint there stays there. At its end, as at the entry of a function that has
  // none, it takes the line of the statement there, or of the inlined call that begins there.
  if (sal.pc > pc) return;
  sal.pc = pc;
  sal.section = section;
  if (sal.explicit_line) return;
  sal.symtab = start_sal.symtab;
  sal.line = start_sal.line;
  sal.end = start_sal.end;
  // The body that starts in code of no line starts at the line that code runs on into, as a stop there shows.
  if (start_sal.symtab == nullptr && function != nullptr)
    if (const std::optional<symtab_and_line> next = statement_run_on_into(arch, pc, *function, section)) {
      sal.symtab = next->symtab;
      sal.line = next->line;
      sal.end = next->pc;
    }

  // Stopping just after an inlined call's start shows the call site.
  const block *function_block = outermost_inlined_copy(block_for_pc_sect(sal.pc, sal.section));
  if (function_block != nullptr && function_block->function->line != 0) {
    sal.line = function_block->function->line;
    sal.symtab = function_block->function->symtab;
  }
}

CORE_ADDR skip_prologue_using_sal(veskarch *arch, CORE_ADDR func_addr) {
  std::string_view name;
  CORE_ADDR start = 0, end = 0;
  if (!find_pc_partial_function(func_addr, &name, &start, &end)) return 0;
  start += start_offset(arch);
  symtab_and_line prologue = find_pc_line(start, false);
  if (prologue.line == 0) return prologue.end < end ? prologue.end : prologue.pc;

  if (prologue.symtab->language != language_asm && prologue.symtab->linetable != nullptr) {
    // Two entries at the function's start: the compiler says there is no prologue.
    const std::span<linetable_entry> items = prologue.symtab->linetable->items;
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].pc != prologue.pc || items[i].line == 0) continue;
      if (i + 1 < items.size() && items[i + 1].line != 0 && items[i + 1].pc == start) return start;
      break;
    }
  }
  if (prologue.end >= end) return 0;

  // Instructions of earlier lines scheduled into the prologue extend it.
  while (prologue.end < end) {
    const symtab_and_line next = find_pc_line(prologue.end, false);
    if (next.line == 0 || next.line >= prologue.line || next.symtab != prologue.symtab) break;
    bool inlined = false;
    for (const block *b = block_for_pc(prologue.end); b != nullptr; b = b->superblock) {
      if (block_inlined_p(b)) {
        inlined = true;
        break;
      }
      if (b->function != nullptr) break;
    }
    if (inlined) break;
    prologue = next;
  }
  return prologue.end < end ? prologue.end : prologue.pc;
}

bool in_prologue(veskarch *arch, CORE_ADDR pc, CORE_ADDR func_start) {
  std::string_view name;
  CORE_ADDR func_addr = 0, func_end = 0;
  const auto before_analysed_end = [&] {
    if (func_start == 0) return true;
    return func_start <= pc && pc < skip_prologue(arch, func_start);
  };
  if (!find_pc_partial_function(pc, &name, &func_addr, &func_end)) return before_analysed_end();
  const symtab_and_line sal = find_pc_line(func_addr, false);
  if (sal.line != 0 && func_addr < sal.end && sal.end < func_end) return func_addr <= pc && pc < sal.end;
  return before_analysed_end();
}

} // namespace vesk
