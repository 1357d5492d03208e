// What the parts of the line resolution share: one address of a line's code, with the block it runs in, and the
// steps that find, keep and place those addresses, which the line decoder runs in order.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/code_map.h"
#include "vesk/symbols/linespec_internal.h"
#include "vesk/symbols/symbol.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk {

/// One address of a line; `call` is the block of the inlined copy whose call the line is, when the address is
/// where that copy begins.
struct line_address {
  symtab_and_line sal;
  const block *call = nullptr;
  /// The place is the transfer of the code before the line into it, where the line's first code runs again and
  /// again: a stop there shows the function about to run the line.
  bool before = false;
  /// The place is where control enters or leaves an inlined copy that has no code of the line, which runs there: one
  /// place for each pass already.
  bool placed = false;
  /// Where control comes into the line's code, where the place is the transfer before it (`before`).
  CORE_ADDR entered = 0;
  /// The place is a later line's, `sal.line`, which the line without code goes on to: a stop there shows that line.
  bool later = false;
};

/// Keeps of `found`, in order, the addresses for whose index `keep` holds, each with its block in `blocks`.
template <class Keep>
void keep_addresses(std::vector<line_address> &found, std::vector<const block *> &blocks, Keep keep) {
  size_t to = 0;
  for (size_t i = 0; i < found.size(); ++i)
    if (keep(i)) {
      found[to] = found[i];
      blocks[to++] = blocks[i];
    }
  found.resize(to);
  blocks.resize(to);
}

/// The addresses of a line's code, with the block in which each runs.
struct line_code {
  std::vector<line_address> addresses;
  std::vector<const block *> blocks;
};

// The function that holds a line (linespec_lines_functions.cc).
const symbol *declared_in(const block *b, const symtab &file);
bool same_definition(const symbol *a, const symbol *b);
/// Drops the places of a later line that `line`, a line without code inside a function, moved on to where they are
/// rows inside an inlined copy of a function declared after `line` (a lambda written on the later line, inlined into
/// a copy that another line calls): that code runs at each of the copy's calls, and the line runs where its own
/// function comes to the later line. Where no other place is left, all stay.
void drop_rows_inside_later_copies(std::vector<line_address> &found, std::vector<const block *> &blocks,
                                   const std::vector<symtab *> &files, int line);
const symbol *function_holding(const line_address &at);
std::optional<int> line_inside_function(const std::vector<symtab *> &files, int line);
void keep_own_function(std::vector<line_address> &found, const std::vector<symtab *> &files, int line);
std::optional<std::pair<const symbol *, int>> function_around(const symtab &file, std::string_view text, int line);
/// What a rule that reads a line's function starts from: the source of the line's file, the file's program space,
/// and the function around the line (`function_around`) with the line of its closing brace.
struct line_in_function {
  std::string text;
  program_space *space = nullptr;
  const symbol *holder = nullptr;
  int closing = 0;
};
/// `line` of `file` in its function, with the file's program space made current; none where the file has no blocks,
/// no object file or no source, or where the line lies in no function of it.
std::optional<line_in_function> read_line_in_function(symtab *file, int line);
/// The last line of the innermost loop of `text`'s source that holds line `line` past its heading, inside the function
/// that holds it: the `}` of a braced body, else the body without braces; none outside every loop.
std::optional<int> innermost_loop_end(std::string_view text, int line);

// A line's code (linespec_lines_code.cc).
line_code find_line_code(const linespec &ls, int line);
void place_returns_without_code(const linespec &ls, int line, std::vector<line_address> &found,
                                std::vector<const block *> &blocks);

// A line's places in the copies without its code (linespec_lines_copies.cc).
std::vector<CORE_ADDR> held_in_copy(const std::vector<line_address> &found, const std::vector<const block *> &blocks,
                                    const block &copy, const program_space *space, const function_entries &code,
                                    bool opening);
void add_entry_place(std::vector<line_address> &found, std::vector<const block *> &blocks, program_space *space,
                     symtab *s, int line, const code_entry &e, const block *b);
void add_copy_places(const linespec &ls, int line, std::vector<line_address> &found, std::vector<const block *> &blocks,
                     bool opening_only = false);
void place_in_copies_without_line(symtab &s, const symbol &holder, std::vector<line_address> &found,
                                  std::vector<const block *> &blocks,
                                  const std::function<bool(const block &, const function_entries &)> &place);
void add_next_line_places(const linespec &ls, int line, std::vector<line_address> &found,
                          std::vector<const block *> &blocks);
void add_opening_line_in_instances(const linespec &ls, int line, std::vector<line_address> &found,
                                   std::vector<const block *> &blocks);
void add_returns_by_callers_test(const linespec &ls, int line, std::vector<line_address> &found,
                                 std::vector<const block *> &blocks);

// The paths a line without code runs on (linespec_lines_paths.cc).
std::string_view called_name(const symbol &function);
bool way_out_of_other_return(const function_entries &code, symtab &file, std::string_view text, int line, int first,
                             int closing, const block &within, CORE_ADDR pc);
const block *copy_of_place(const line_address &at, const block *copy, const symbol &holder);
bool returns_pass_place(const line_address &at, const block *copy, const symbol &holder, int closing,
                        std::span<const int> returns);
void land_on_merged_tails(const linespec &ls, int line, std::vector<line_address> &found,
                          std::vector<const block *> &blocks);
void keep_own_path(const linespec &ls, int line, std::vector<line_address> &found, std::vector<const block *> &blocks);

// The ways out of a copy by what it returns (linespec_lines_returns.cc).
std::vector<std::pair<CORE_ADDR, transfer_way>> ways_returning_other(const code_map &map, std::string_view text,
                                                                     int line, int first, int closing, CORE_ADDR pc,
                                                                     std::span<const code_transfer *const> into_pc);
bool way_returns_another_constant(const code_map &map, CORE_ADDR at, int64_t value);
void add_constant_returns_in_copies(const linespec &ls, int line, std::vector<line_address> &found,
                                    std::vector<const block *> &blocks);
void drop_other_returns_ways_out(std::vector<line_address> &kept, std::vector<const block *> &blocks, int line);

// Where control enters a line's code (linespec_lines_entries.cc).
/// Puts `sal` where entry `e` stops, counting its passes as `e` does.
void place_at_entry(symtab_and_line &sal, const code_entry &e);
/// Where `sunk` is given, it tells whether some body's code of the line was passed over because the compiler sank it
/// below the loop around the calls.
std::vector<line_address> entries_in_blocks(const std::vector<line_address> &found, std::vector<const block *> &blocks,
                                            bool *sunk = nullptr);
void drop_merged_continuations(std::vector<line_address> &kept, std::vector<const block *> &blocks);
void drop_later_turns(std::vector<line_address> &kept, std::vector<const block *> &blocks, int line);
void enter_loops_once(std::vector<line_address> &kept, std::vector<const block *> &blocks, int line);

} // namespace vesk
