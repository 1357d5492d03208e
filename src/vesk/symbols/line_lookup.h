// From addresses to source lines and back: the symtab that covers an address, the line of an address with the
// line's address range, the addresses of a line, and the symtabs that a file name names.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/symbol.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace vesk {

template <class T> class newest_first_list;

class veskarch;
struct obj_section;

/// The symtab whose unit covers `pc` most tightly, or null.
symtab *find_pc_sect_symtab(CORE_ADDR pc, const obj_section *section);
symtab *find_pc_symtab(CORE_ADDR pc);
/// Answers, for many addresses in turn, whether `find_pc_symtab` finds a unit, as it would. The ranges of the
/// expanded units are indexed once for each object file, and again after a lookup that the index cannot answer has
/// expanded a unit. Where an object file's functions may be out of address order, its reader says whether the unit at
/// pc is expanded; where that takes reading, the lookup itself answers.
class pc_symtab_finder {
public:
  bool finds(CORE_ADDR pc);

private:
  struct range {
    CORE_ADDR start, end;
  };
  /// The expanded units of one object file.
  struct units {
    bool unsorted = false;           ///< Its functions may be out of address order.
    std::vector<range> ranges;       ///< By start address.
    std::vector<CORE_ADDR> furthest; ///< The furthest end of the ranges up to each.
    bool cover(CORE_ADDR pc) const;
  };
  void index();
  size_t units_ = ~size_t{0};
  bool any_unsorted_ = false;
  std::vector<units> objfiles_; ///< In the order of the program space's object files.
};
/// The symtab that the first index covering `pc` expands; null for an address of data.
symtab *find_pc_sect_symtab_via_partial(CORE_ADDR pc, const obj_section *section);

/// The source line of `pc`, with its range; with `notcurrent`, pc is a return address and the call's line is wanted.
symtab_and_line find_pc_sect_line(CORE_ADDR pc, const obj_section *section, bool notcurrent);
symtab_and_line find_pc_line(CORE_ADDR pc, bool notcurrent);
/// The statement that `pc` is part of, as breakpoints and prologues see the code: its line from the last row at or
/// before pc that starts a statement, up to the next such row. The rows that start no statement belong to the
/// statement before them, but not past code of no line: that code has no line, and the rows after it have their own,
/// while the statement before it runs on over them to the next statement.
symtab_and_line find_pc_sect_statement(CORE_ADDR pc, const obj_section *section);
symtab_and_line find_pc_statement(CORE_ADDR pc);
/// The first address in [start, end) that the line table marks as the end of a prologue, if any.
std::optional<CORE_ADDR> find_prologue_end(CORE_ADDR start, CORE_ADDR end);
/// The range of the line of `pc`; false when no symtab covers pc.
bool find_pc_line_pc_range(CORE_ADDR pc, CORE_ADDR *start, CORE_ADDR *end);
/// The range around `pc` that its unit's line table gives line 0, the compiler's mark for code of no single line (a
/// merged call, a shared tail); none when pc has a line or no table covers it. The range may run past the function.
std::optional<std::pair<CORE_ADDR, CORE_ADDR>> find_pc_unlined_range(CORE_ADDR pc);

/// The index of the entry of `table` from `start` on that has `line` (exactly), or else the smallest later line;
/// -1 when there is none.
int find_line_common(const linetable *table, int line, bool *exact, int start);
/// The symtab and entry of the best line-table entry for `line` among all symtabs of the file of `s`.
symtab *find_line_symtab(symtab *s, int line, int *index, bool *exact);
/// Where a breakpoint on `line` first stops, before a prologue is skipped; false (and pc 0) where it has no place.
bool find_line_pc(symtab *s, int line, CORE_ADDR *pc);
/// The address range of a position's line; false only when it has no pc and its line has no address.
bool find_line_pc_range(const symtab_and_line &sal, CORE_ADDR *start, CORE_ADDR *end);
/// The addresses of every entry of the symtab's own table with exactly `line`; `best`, when a later line is met,
/// becomes the entry of the smallest such line.
std::vector<CORE_ADDR> find_pcs_for_symtab_line(symtab *s, int line, const linetable_entry **best);

/// The call site whose return address is `pc`; the error `NO_ENTRY_VALUE_ERROR` when none is recorded.
call_site *call_site_for_pc(veskarch *arch, CORE_ADDR pc);
/// The same, null when none is recorded.
call_site *find_call_site_for_pc(CORE_ADDR pc);

/// A callback that ends the walk by returning true.
using symtab_callback = std::function<bool(symtab *)>;
/// Calls back for the symtabs of `symtabs[first, stop)` that `name` names; true when the callback ended the walk.
bool iterate_over_some_symtabs(std::string_view name, const char *real_path, const symtab_callback &callback,
                               const newest_first_list<symtab *> &symtabs, size_t first, size_t stop);
/// The same over every object file of the current program space.
void iterate_over_symtabs(std::string_view name, const symtab_callback &callback);
/// The first symtab whose file `name` names, or null.
symtab *lookup_symtab(std::string_view name);

} // namespace vesk
