#include "vesk/symbols/function_start.h"

#include "vesk/support/names.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_lookup.h"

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

/// The address of the first line of the function's own file that lies in the function, past `pc` when there is none.
CORE_ADDR skip_prologue_using_lineinfo(CORE_ADDR pc, const symtab *s) {
  std::string_view name;
  CORE_ADDR start = 0, end = 0;
  if (s == nullptr || s->linetable == nullptr || !find_pc_partial_function(pc, &name, &start, &end)) return pc;
  for (const linetable_entry &e : s->linetable->items)
    if (e.line > 0 && e.pc >= start && e.pc < end) return e.pc;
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

bool find_pc_partial_function(CORE_ADDR pc, std::string_view *name, CORE_ADDR *start, CORE_ADDR *end) {
  if (const symbol *function = find_pc_function(pc)) {
    const block *body = function->ginfo.value.block;
    if (name) *name = function->ginfo.name;
    if (start) *start = body->startaddr;
    if (end) *end = body->endaddr;
    return true;
  }
  const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc(pc);
  if (!msymbol || !msymbol.minsym->has_size || msymbol.address() + msymbol.minsym->size <= pc) return false;
  if (name) *name = msymbol.minsym->linkage_name();
  if (start) *start = msymbol.address();
  if (end) *end = msymbol.address() + msymbol.minsym->size;
  return true;
}

symtab_and_line find_function_start_sal(symbol *function, bool funfirstline) {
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
  if (funfirstline) skip_prologue_sal(sal);
  return sal;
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

  const prologue_analyzer *analyzer = installed_prologue_analyzer();
  CORE_ADDR pc = entry;
  symtab_and_line start_sal;
  for (int pass = 1;; ++pass) {
    pc = entry + start_offset(arch);
    if (pass == 1) pc = skip_prologue(arch, pc);
    start_sal = find_pc_sect_line(pc, section, false);
    // In the middle of a line: go on to the next one, when it is still in the function.
    if (pass == 1 && start_sal.pc != pc) {
      const bool same_function =
          function != nullptr ? function->ginfo.value.block->startaddr <= start_sal.end &&
                                    start_sal.end < function->ginfo.value.block->endaddr
                              : lookup_minimal_symbol_by_pc_section(start_sal.end, section).minsym == msymbol.minsym;
      if (same_function) {
        pc = start_sal.end;
        start_sal = find_pc_sect_line(pc, section, false);
      }
    }
    if (analyzer != nullptr && analyzer->skip_main_prologue_p(arch) && strcmp_iw(name, "main") == 0) {
      pc = analyzer->skip_main_prologue(arch, pc);
      start_sal = find_pc_sect_line(pc, section, false);
      force = true;
    }
    if (force || pass == 2) break;
  }

  if (!force && function != nullptr && start_sal.symtab == nullptr) {
    pc = skip_prologue_using_lineinfo(pc, function->symtab);
    start_sal = find_pc_sect_line(pc, section, false);
  }

  // Already past the prologue: a breakpoint there stays there.
  if (sal.pc >= pc) return;
  sal.pc = pc;
  sal.section = section;
  if (sal.explicit_line) return;
  sal.symtab = start_sal.symtab;
  sal.line = start_sal.line;
  sal.end = start_sal.end;

  // Stopping just after an inlined call's start shows the call site.
  const block *function_block = nullptr;
  for (const block *b = block_for_pc_sect(sal.pc, sal.section); b != nullptr; b = b->superblock) {
    if (b->function != nullptr && block_inlined_p(b))
      function_block = b;
    else if (b->function != nullptr)
      break;
  }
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
    const std::vector<linetable_entry> &items = prologue.symtab->linetable->items;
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
