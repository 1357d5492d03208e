// Where a function starts and where its prologue ends: the position at which a breakpoint on a function stops, found
// from the line table and the architecture's prologue analysis.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/symbol.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vesk {

struct block;
class code_map;
class veskarch;
struct obj_section;

/// What the architecture knows of prologues; the architecture floor installs it.
class prologue_analyzer {
public:
  virtual ~prologue_analyzer() = default;
  /// The first address after the prologue of the function at `pc`.
  virtual CORE_ADDR skip_prologue(veskarch *arch, CORE_ADDR pc) const = 0;
  /// What is added to a function's address to find its first instruction.
  virtual CORE_ADDR deprecated_function_start_offset(veskarch *) const { return 0; }
  /// Whether main has a prologue of its own beyond the usual one, and where it ends.
  virtual bool skip_main_prologue_p(veskarch *) const { return false; }
  virtual CORE_ADDR skip_main_prologue(veskarch *, CORE_ADDR pc) const { return pc; }
  /// The map of the code of the function that holds `pc`, when the architecture makes one.
  virtual std::shared_ptr<const code_map> function_code_map(veskarch *, CORE_ADDR) const { return nullptr; }
};
/// The installed analyzer; null until an architecture installs one, when prologues are taken to be empty.
const prologue_analyzer *&installed_prologue_analyzer();

/// The function whose body (not an inlined one) holds `pc`, or null.
symbol *find_pc_sect_function(CORE_ADDR pc, const obj_section *section);
symbol *find_pc_function(CORE_ADDR pc);
/// The linkage name and range [start, end) of the function holding `pc`, from its symbol, else from the minimal
/// symbol that covers it; false, with each output cleared, when none does. Each output may be null.
bool find_pc_partial_function(CORE_ADDR pc, std::string_view *name, CORE_ADDR *start, CORE_ADDR *end);
bool find_pc_partial_function_gnu_ifunc(CORE_ADDR pc, std::string_view *name, CORE_ADDR *start, CORE_ADDR *end,
                                        bool *is_gnu_ifunc);
/// Forgets the function asked about last; whenever symbol tables change.
void clear_pc_function_cache();

/// The position of the function's entry; past its prologue with `funfirstline`.
symtab_and_line find_function_start_sal(symbol *function, bool funfirstline);
/// The position past the prologue of a function that is not inlined, found anew each time: the function's entries
/// keep it.
symtab_and_line find_function_body_start(symbol *function);
/// The positions where control enters an inlined copy of a function from outside it, each where a breakpoint stops
/// once for each time the copy is entered there; never empty.
std::vector<symtab_and_line> inlined_copy_entries(symbol *copy);
/// Moves a position at a function's start past the prologue; a position the user gave the address of stays.
void skip_prologue_sal(symtab_and_line &sal);
/// The end of the prologue of the function at `func_addr` from the line table alone, or 0.
CORE_ADDR skip_prologue_using_sal(veskarch *arch, CORE_ADDR func_addr);
/// Whether `pc` lies in the prologue of its function (whose start may be given, else 0).
bool in_prologue(veskarch *arch, CORE_ADDR pc, CORE_ADDR func_start);

} // namespace vesk
