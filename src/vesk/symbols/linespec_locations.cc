// Turning a parsed location into places: an address expression, labels, functions and their minimal symbols (with
// the entries of inlined copies), and the canonical text that sets a breakpoint again.
#include "vesk/support/errors.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec_internal.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/symbol_lookup.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace vesk {

// Returns true only for the first sighting of a program space and address pair in this state.
// Callers add a location only on true, so two symbols at one pc give one location, while the same
// address in two program spaces gives two.
bool maybe_add_address(linespec_state &state, const program_space *space, CORE_ADDR address) {
  return state.addr_set.insert({space, address}).second;
}

// When a canonical result is wanted, one call adds one entry to both sals and canonical_names, so
// the two lists must grow through here to stay in step. With literal set, the name keeps the given
// text and no symtab.
void add_sal_to_sals(linespec_state &state, symtabs_and_lines &sals, const symtab_and_line &sal,
                     std::string_view symname, bool literal) {
  sals.push_back(sal);
  if (state.canonical == nullptr) return;
  canonical_name name;
  if (!literal && sal.symtab != nullptr) {
    symtab_to_fullname(*sal.symtab);
    if (!symname.empty() && sal.line != 0 && state.search.language == language_ada)
      name.suffix = ::format("%s:%d", symname, sal.line);
    else if (!symname.empty())
      name.suffix = std::string(symname);
    else
      name.suffix = std::to_string(sal.line);
    name.symtab = sal.symtab;
  } else {
    name.suffix = symname.empty() ? std::string("<unknown>") : std::string(symname);
  }
  state.canonical_names.push_back(std::move(name));
}

namespace {

// A function gives its start and a label with a nonzero address gives exactly that address. What
// remains has just a declaration line, so with funfirstline set it yields nothing, because there
// is no code to stop at.
std::optional<symtab_and_line> symbol_to_sal(bool funfirstline, symbol *sym) {
  if (sym->aclass() == LOC_BLOCK) return find_function_start_sal(sym, funfirstline);
  if (sym->aclass() == LOC_LABEL && sym->ginfo.value.address != 0) {
    symtab_and_line sal;
    sal.symtab = sym->symtab;
    sal.line = sym->line;
    sal.pc = sym->ginfo.value.address;
    sal.explicit_pc = true;
    sal.pspace = sym->symtab && sym->symtab->objfile ? sym->symtab->objfile->pspace : current_program_space();
    return sal;
  }
  if (funfirstline) return std::nullopt;
  if (sym->line == 0) return std::nullopt;
  symtab_and_line sal;
  sal.symtab = sym->symtab;
  sal.line = sym->line;
  sal.pspace = sym->symtab && sym->symtab->objfile ? sym->symtab->objfile->pspace : current_program_space();
  return sal;
}

program_space *symbol_pspace(const symbol *sym) {
  return sym->symtab && sym->symtab->objfile ? sym->symtab->objfile->pspace : current_program_space();
}

// Runs after the function symbols have been added, so a minimal symbol that ends up at an address
// already taken adds nothing.
void minsym_found(linespec_state &state, const bound_minimal_symbol &m, symtabs_and_lines &sals) {
  set_current_program_space(m.objfile->pspace);
  const CORE_ADDR address = m.address();
  symtab_and_line sal = find_pc_sect_line(address, nullptr, false);
  // An index that is negative or past the section list gives a null section instead of an access
  // out of range.
  sal.section = m.minsym->ginfo.section >= 0 && size_t(m.minsym->ginfo.section) < m.objfile->sections.size()
                    ? &m.objfile->sections[size_t(m.minsym->ginfo.section)]
                    : nullptr;
  // SPARC has no function descriptors: the symbol's address is its code.
  sal.pc = address;
  // The skip changes sal in place. It must follow the assignment of pc and come before the address
  // check, which has to compare final addresses.
  if (state.funfirstline) skip_prologue_sal(sal);
  if (maybe_add_address(state, m.objfile->pspace, sal.pc))
    add_sal_to_sals(state, sals, sal, m.minsym->natural_name(), false);
}

// Builds text that the parser can read back, in the order it expects the parts: file a.c, function
// main, label out and offset 3 give "a.c:main:out:3". An address expression stands alone and is
// used as it is.
void canonicalize_linespec(linespec_state &state, const linespec &ls) {
  if (state.canonical == nullptr) return;
  if (ls.has_expression) {
    state.canonical->addr_string = ls.expression;
    return;
  }
  std::vector<std::string> parts;
  if (ls.has_source_filename) parts.push_back(ls.source_filename);
  if (ls.has_function_name && (!ls.function_symbols.empty() || !ls.minimal_symbols.empty()))
    parts.push_back(ls.function_name);
  if (ls.has_label_name) {
    // A label typed without a function was looked up without one, so the function's name is put in
    // front: "out" becomes "main:out" and no longer depends on the selected frame.
    if (!(ls.has_function_name && (!ls.function_symbols.empty() || !ls.minimal_symbols.empty()))) {
      // One function: the selected frame's. A name that two of its blocks declare has a label in each.
      vesk_assert(!ls.label_functions.empty() &&
                  std::ranges::all_of(ls.label_functions, [&](const symbol *f) { return f == ls.label_functions[0]; }));
      parts.emplace_back(symbol_natural_name(*ls.label_functions.front()));
    }
    parts.push_back(ls.label_name);
    state.canonical->special_display = true;
  }
  // LINE_OFFSET_UNKNOWN means that no offset was given. A plain 3 prints as "3", a relative one as
  // "+3" or "-3".
  if (ls.offset.sign != LINE_OFFSET_UNKNOWN)
    parts.push_back(::format("%s%d",
                             ls.offset.sign == LINE_OFFSET_PLUS    ? "+"
                             : ls.offset.sign == LINE_OFFSET_MINUS ? "-"
                                                                   : "",
                             ls.offset.offset));
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += ':';
    text += parts[i];
  }
  state.canonical->addr_string = std::move(text);
}

} // namespace

// The first form present decides the places: expression, then labels, then functions with minimal
// symbols, then a bare line. A label found inside a function therefore wins over the function
// itself.
symtabs_and_lines convert_linespec_to_sals(linespec_state &state, linespec &ls) {
  symtabs_and_lines sals;
  if (ls.has_expression) {
    symtab_and_line sal = find_pc_line(ls.expr_pc, false);
    // Where a line's pass begins outside its code, in code of no line or at another line's transfer that starts no
    // statement, the address is at that line, as a stop there is.
    // So is the function's body start, inside its opening line's row.
    if (sal.symtab == nullptr || sal.pc != ls.expr_pc || !sal.is_stmt || function_body_starts_at(ls.expr_pc))
      if (const std::optional<symtab_and_line> begun = line_begun_at(ls.expr_pc)) sal = *begun;
    // An address stops whenever its instruction runs.
    sal.counts_when = transfer_way::either;
    // The line lookups can leave another pc, or replace the whole sal, so the exact address and
    // what depends on it are set after them.
    sal.pc = ls.expr_pc;
    sal.section = find_pc_overlay(ls.expr_pc);
    sal.explicit_pc = true;
    add_sal_to_sals(state, sals, sal, ls.expression, true);
  } else if (!ls.label_symbols.empty()) {
    for (symbol *label : ls.label_symbols)
      if (std::optional<symtab_and_line> sal = symbol_to_sal(state.funfirstline, label))
        if (maybe_add_address(state, sal->pspace, sal->pc))
          add_sal_to_sals(state, sals, *sal, symbol_natural_name(*label), false);
    // The compiler may keep a label whose code it removed: such a label names no place to stop at.
    if (sals.empty())
      throw_error(NOT_FOUND_ERROR, "Label \"%s\" in function \"%s\" has no code.", ls.label_name, ls.function_name);
  } else if (!ls.function_symbols.empty() || !ls.minimal_symbols.empty()) {
    // Grouping by program space keeps symbols of one space together in the loop below. std::less
    // gives unrelated pointers a total order, which a plain < does not promise.
    std::ranges::stable_sort(ls.function_symbols, [](const symbol *a, const symbol *b) {
      const program_space *pa = symbol_pspace(a), *pb = symbol_pspace(b);
      return pa != pb ? std::less<>()(pa, pb) : std::less<>()(a, b);
    });
    for (symbol *sym : ls.function_symbols) {
      // The current program space is switched for the lookups that follow; decode holds the guard
      // that puts the caller's space back.
      set_current_program_space(symbol_pspace(sym));
      // An inlined copy has a location wherever control enters it.
      if (sym->aclass() == LOC_BLOCK && block_inlined_p(sym->ginfo.value.block)) {
        // One inlined symbol may give several locations, each checked against the address set by
        // itself. The function is set first because the add copies the sal.
        for (symtab_and_line &sal : inlined_copy_entries(sym)) {
          sal.function = sym;
          if (maybe_add_address(state, sal.pspace, sal.pc))
            add_sal_to_sals(state, sals, sal, symbol_natural_name(*sym), false);
        }
        continue;
      }
      if (std::optional<symtab_and_line> sal = symbol_to_sal(state.funfirstline, sym)) {
        // The program space is half of the key in the address set, so an empty one must be filled
        // in before the check.
        if (sal->pspace == nullptr) sal->pspace = symbol_pspace(sym);
        if (sym->aclass() == LOC_BLOCK) sal->function = sym;
        if (maybe_add_address(state, sal->pspace, sal->pc))
          add_sal_to_sals(state, sals, *sal, symbol_natural_name(*sym), false);
      }
    }
    std::ranges::stable_sort(ls.minimal_symbols, [](const bound_minimal_symbol &a, const bound_minimal_symbol &b) {
      return std::less<>()(a.minsym, b.minsym);
    });
    for (const bound_minimal_symbol &m : ls.minimal_symbols) minsym_found(state, m, sals);
    // Symbols were found but none has code, for example when the name is a variable's. Without
    // funfirstline such a symbol gives its declaration line instead.
    if (sals.empty() && state.funfirstline && !ls.function_symbols.empty())
      throw_error(NOT_FOUND_ERROR, "Function \"%s\" not defined.", symbol_natural_name(*ls.function_symbols.front()));
  } else if (ls.offset.sign != LINE_OFFSET_UNKNOWN) {
    sals = create_sals_line_offset(state, ls);
  }
  canonicalize_linespec(state, ls);
  if (!sals.empty() && state.canonical != nullptr) state.canonical->pre_expanded = true;
  return sals;
}

} // namespace vesk
