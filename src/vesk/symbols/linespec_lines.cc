// A line of a location: the line that a number or an offset names, and its places, where control enters the line's
// code once a pass in each function body, or for a listing the line in each file.
#include "libquarn/file_name.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec_lines_internal.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace vesk {

namespace {

/// With no file named, the lines are those of the default source file, made current first; true when so.
bool use_default_file(linespec_state &state, linespec &ls) {
  if (ls.file_symtabs.size() != 1 || ls.file_symtabs.front() != nullptr) return false;
  set_current_program_space(state.search.pspace);
  set_default_source_symtab_and_line();
  if (state.default_symtab == nullptr) {
    const symtab_and_line cursal = get_current_source_symtab_and_line();
    state.default_symtab = cursal.symtab;
    state.default_line = cursal.line;
  }
  ls.file_symtabs = collect_symtabs_from_filename(symtab_to_fullname(*state.default_symtab));
  return true;
}

/// The line that the offset names: "+" and "-" alone are 5 lines on and 15 back, and count from the default line
/// when no file is named.
int line_of_offset(const linespec_state &state, const line_offset &offset, bool use_default) {
  int line = offset.offset;
  switch (offset.sign) {
  case LINE_OFFSET_PLUS:
    if (line == 0) line = 5;
    if (use_default) line = int(std::min<long long>(static_cast<long long>(state.default_line) + line, INT_MAX));
    break;
  case LINE_OFFSET_MINUS:
    if (line == 0) line = 15;
    // The default may itself lie far before the first line, after a listing there.
    line = use_default ? int(std::max<long long>(static_cast<long long>(state.default_line) - line, INT_MIN)) : -line;
    break;
  default: break;
  }
  return line;
}

/// For a listing: the line in each file, whether or not code lies there.
void add_listed_lines(linespec_state &state, const linespec &ls, int line, symtabs_and_lines &values) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr) continue;
    set_current_program_space(s->objfile ? s->objfile->pspace : current_program_space());
    int index = 0;
    bool exact = false;
    symtab *found = find_line_symtab(s, line, &index, &exact);
    symtab_and_line sal;
    sal.pspace = s->objfile ? s->objfile->pspace : current_program_space();
    sal.symtab = found != nullptr ? found : s;
    sal.line = line;
    sal.explicit_line = true;
    add_sal_to_sals(state, values, sal, {}, false);
  }
}

/// The line after the closing brace `line` of a body whose last statement always jumps away (`return -32768;`
/// before its `}`), where the brace has no place of its own: nothing runs on into such a brace, at any level, so it
/// runs where the next statement of its function does, as it does where the code is not optimised. None for any other
/// line.
std::optional<int> statement_after_jump_closing(const linespec &ls, int line) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->blockvector == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text) continue;
    if (!closes_body_after_jump(*text, line)) continue;
    const std::optional<std::pair<const symbol *, int>> around = function_around(*s, *text, line);
    if (!around || around->second <= line) continue;
    int next = line + 1;
    while (next < around->second && !statement_on_line(*text, next)) ++next;
    if (next < around->second) return next;
  }
  return std::nullopt;
}

/// The next line with a statement after `line`, a statement in a function that calls a copy, up to the function's
/// closing brace, where `line` has no row of its own in any of the files. None for any other line.
std::optional<int> statement_after_sunk_call(const linespec &ls, int line) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->blockvector == nullptr) continue;
    if (s->linetable != nullptr &&
        std::ranges::any_of(s->linetable->items, [&](const linetable_entry &row) { return row.line == line; }))
      return std::nullopt;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text) continue;
    const std::optional<std::pair<const symbol *, int>> around = function_around(*s, *text, line);
    if (!around || around->second <= line) continue;
    int next = line + 1;
    while (next < around->second && !statement_on_line(*text, next)) ++next;
    return next;
  }
  return std::nullopt;
}

/// The `return` that line `line` of `text` runs straight on to, before the closing brace on line `closing`, through
/// blank lines, labels of cases and plain statements: the line itself where it is one. None where another statement
/// comes first.
std::optional<int> return_run_on_to(std::string_view text, int line, int closing) {
  static constexpr std::string_view cases[] = {"case", "default"};
  int returned = line;
  while (returned < closing && !return_begins_line(text, returned) &&
         (runs_straight_through(text, returned, returned) || names_between(text, returned, returned, cases)))
    ++returned;
  if (returned >= closing || !return_begins_line(text, returned)) return std::nullopt;
  return returned;
}

/// The function of the files of `ls` whose source holds `line` past its name, with the line of its closing brace,
/// where none of the function's lines from `line` to that brace has a row of its own in any of the files: the
/// function exists only in inlined copies whose last statements the compiler left without rows (a test and returns
/// folded into the copy's code, a count whose adds it merged). The nearest later line with rows is then another
/// function's, which the line never runs on to; its later lines in the function may still have places in the copies
/// (the closing brace, where each copy is left). None for any other line, and for a line that runs on to a
/// `return` of a constant: its places are the ways out that leave that constant, and where no such way can be told,
/// it has none, as a stop on the other ways would be at the other returns' code. With `constant_returns`, such a line
/// too.
std::optional<std::pair<const symbol *, int>> function_without_later_rows(const linespec &ls, int line,
                                                                          bool constant_returns = false) {
  std::optional<std::pair<const symbol *, int>> found;
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->blockvector == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text) continue;
    const std::optional<std::pair<const symbol *, int>> around = function_around(*s, *text, line);
    if (!around || around->first->line >= line || around->second <= line) continue;
    if (const std::optional<int> returned = return_run_on_to(*text, line, around->second);
        !constant_returns && returned && constant_returned_on_line(*text, *returned))
      return std::nullopt;
    if (!found) found = around;
  }
  if (!found) return std::nullopt;
  for (symtab *s : ls.file_symtabs)
    if (s != nullptr && s->linetable != nullptr &&
        std::ranges::any_of(s->linetable->items,
                            [&](const linetable_entry &row) { return row.line >= line && row.line <= found->second; }))
      return std::nullopt;
  return found;
}

/// Whether line `line` of the files of `ls` is a statement, or a blank line, of the own block of the function
/// `holder`: in the block of the function's first statement, and no body without braces of an `if` or a loop.
bool in_function_block(const linespec &ls, int line, const symbol &holder) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text) continue;
    int first = holder.line + 1;
    while (first < line && !statement_on_line(*text, first)) ++first;
    if (!statement_on_line(*text, line) && !runs_straight_through(*text, line, line)) return false;
    return first == line || (line_in_block_of(*text, first, line) && !braceless_body_on_line(*text, line));
  }
  return false;
}

/// Whether the place `at`, in the copy `copy` of `holder` (whose closing brace is on line `closing`), is where the copy
/// is left by a `return` other than the one that `line` runs straight on to (through blank lines, labels of cases and
/// plain statements, none with code): the other return's code is there, or runs in its delay slot or straight on
/// into it, or its `if`'s test lands there for it. Such a way out is another path's, which never runs the line: a
/// switch's other cases, each returning its own value, leave the copy there, where the `default:` does not.
bool way_out_of_return_before(const line_address &at, const block *copy, const symbol &holder, int closing, int line) {
  symtab *s = at.sal.symtab;
  if (s == nullptr || s->objfile == nullptr || copy == nullptr) return false;
  const std::optional<std::string> text = source_file_text(*s);
  if (!text) return false;
  const std::optional<int> run_on = return_run_on_to(*text, line, closing);
  if (!run_on) return false;
  const int returned = *run_on;
  const std::shared_ptr<const function_entries> code = function_entries::at(get_objfile_arch(*s->objfile), at.sal.pc);
  if (code == nullptr || code->code() == nullptr) return false;
  // The code there is another return's, or the code that the test of an `if` whose body (on the next line) is another
  // return branches to, and only so.
  const code_map &map = *code->code();
  const auto other_return = [&](CORE_ADDR pc, bool body_of_test) {
    const symtab_and_line row = find_pc_line(pc, false);
    if (row.symtab == nullptr || row.line <= holder.line || row.line >= closing ||
        filename_cmp(row.symtab->filename, s->filename) != 0)
      return false;
    const int body =
        body_of_test && if_statement_begins_on_line(*text, row.line) && braceless_body_on_line(*text, row.line + 1)
            ? row.line + 1
            : row.line;
    return body != returned && return_begins_line(*text, body);
  };
  if (other_return(at.sal.pc, false)) return true;
  const std::vector<code_place> before = map.places_before({at.sal.pc, false});
  if (!before.empty() && std::ranges::all_of(before, [&](code_place q) {
        const code_instruction *branch = q.as_slot ? map.instruction_at(q.pc - map.width()) : nullptr;
        return branch != nullptr && branch->flow == code_flow::branch && branch->conditional &&
               branch->target == at.sal.pc && other_return(q.pc - map.width(), true);
      }))
    return true;
  return way_out_of_other_return(*code, *s, *text, returned, holder.line, closing, *copy, at.sal.pc);
}

/// The returns of the function `holder` (its lines from `holder.line` to `closing`) whose passes never run line `line`
/// of the files of `ls`, a statement without code that goes on to a later line's places: where the line runs straight
/// on to a `return`, every other `return`, with the function's last statement one, so that no pass runs off its end;
/// else, for a statement of the function's own block, the returns before it. None where that cannot be told: a
/// `goto` or `throw` before the line, a way off the function's end past a `return` of its own, or a line elsewhere.
/// A line without a statement goes by the statement after it.
std::optional<std::vector<int>> returns_past_line(const linespec &ls, int line, const symbol &holder, int closing) {
  static constexpr std::string_view returns[] = {"return"}, jumps[] = {"goto", "throw"}, defaults[] = {"default"};
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text) continue;
    std::vector<int> others;
    // A line without a statement (blank, a comment, a preprocessor line) runs where the statement after it does, and
    // right before the closing brace, on every pass that comes there.
    while (line < closing && !statement_on_line(*text, line)) ++line;
    if (line >= closing) return others;
    if (const std::optional<int> run_on = return_run_on_to(*text, line, closing)) {
      int last = closing - 1;
      while (last > holder.line && !statement_on_line(*text, last)) --last;
      // The last statement returns on every pass that comes to it: one of the function's own block, or of the
      // `default:` of a `switch` that ends it.
      if (!return_begins_line(*text, last) || braceless_body_on_line(*text, last) ||
          (!in_function_block(ls, last, holder) && !names_between(*text, holder.line + 1, last, defaults)))
        return std::nullopt;
      for (int r = holder.line + 1; r < closing; ++r)
        if (r != *run_on && names_between(*text, r, r, returns)) others.push_back(r);
      return others;
    }
    if (!in_function_block(ls, line, holder) || names_between(*text, holder.line + 1, line - 1, jumps))
      return std::nullopt;
    for (int r = holder.line + 1; r < line; ++r)
      if (names_between(*text, r, r, returns)) others.push_back(r);
    return others;
  }
  return std::nullopt;
}

/// Where control enters the code of the line itself in each block, with its block. With `sunk`, whether the line's
/// code that a copy called the line sank below the loop around its calls was passed over.
std::pair<std::vector<line_address>, std::vector<const block *>> line_entries_of_code(const linespec &ls, int line,
                                                                                      bool *sunk = nullptr) {
  line_code code = find_line_code(ls, line);
  add_constant_returns_in_copies(ls, line, code.addresses, code.blocks);
  std::vector<const block *> blocks = code.blocks;
  std::vector<line_address> kept = entries_in_blocks(code.addresses, blocks, sunk);
  drop_merged_continuations(kept, blocks);
  drop_later_turns(kept, blocks, line);
  enter_loops_once(kept, blocks, line);
  drop_other_returns_ways_out(kept, blocks, line);
  place_returns_without_code(ls, line, kept, blocks);
  return {std::move(kept), std::move(blocks)};
}

/// Where control enters the line's code in each block, once a pass, each with its block: the places of the line's
/// breakpoint and of `info line` alike. With `refused`, whether a later line's places were found for the line, a line
/// without code of a function kept only in copies, and none of them kept: every one of them runs on passes that
/// never run the line.
std::pair<std::vector<line_address>, std::vector<const block *>> line_entries(const linespec &ls, int line,
                                                                              bool *refused = nullptr) {
  bool sunk = false;
  auto entries = line_entries_of_code(ls, line, &sunk);
  if (entries.first.empty())
    if (const std::optional<int> next = statement_after_jump_closing(ls, line))
      entries = line_entries_of_code(ls, *next);
  // A line whose only code is a copy that the compiler sank below the loop around its calls (the calls' adds made one
  // after the loop), and that has no row of its own, runs where the code after it is entered, as a line without code
  // does: each call comes there, where the sunk code would count one.
  if (entries.first.empty() && sunk)
    if (const std::optional<int> next = statement_after_sunk_call(ls, line)) entries = line_entries_of_code(ls, *next);
  // A line without code of a function that exists only in copies without rows for its later lines goes on to the
  // next of those lines that has places in the copies, as a line without code goes on to the next line with code:
  // in each copy, never to the code of the function after it or of the callers.
  if (entries.first.empty())
    if (const std::optional<std::pair<const symbol *, int>> around = function_without_later_rows(ls, line))
      for (int next = line + 1; next <= around->second && entries.first.empty(); ++next) {
        entries = line_entries_of_code(ls, next);
        keep_addresses(entries.first, entries.second, [&](size_t i) {
          const line_address &at = entries.first[i];
          return at.placed || same_definition(function_holding(at), around->first);
        });
        if (entries.first.empty()) continue;
        if (refused != nullptr) *refused = true;
        const size_t all = entries.first.size();
        keep_addresses(entries.first, entries.second, [&](size_t i) {
          return !way_out_of_return_before(entries.first[i], entries.second[i], *around->first, around->second, line);
        });
        // Those places run on every pass through the copy that comes to them: the line's too where it is a statement
        // of the function's own block that every call runs, no return or jump before it; a line inside a loop, a
        // `switch` or an `if` body runs only on some of those passes, and has them only where the ways out of the
        // other returns were told apart. A brace that closes a block has none (nothing may run on into it).
        const bool own_block = in_function_block(ls, line, *around->first);
        if (!own_block && (entries.first.empty() || entries.first.size() == all)) {
          entries = {};
          break;
        }
        // Where passes that never run the line come to those places too (the returns before it, or the other returns
        // where it runs on to one of its own), the line keeps only the places that none of them reaches; and none at
        // all where a copy is left without one, whose passes of the line would go uncounted.
        if (const std::optional<std::vector<int>> others =
                returns_past_line(ls, line, *around->first, around->second)) {
          // Each place checked: its copy, where the copy's calls are told, and whether it is kept.
          struct checked {
            const block *copy;
            std::shared_ptr<const function_entries> code;
            bool kept;
          };
          std::vector<checked> places;
          keep_addresses(entries.first, entries.second, [&](size_t i) {
            const line_address &at = entries.first[i];
            const bool shared = returns_pass_place(at, entries.second[i], *around->first, around->second, *others);
            if (!shared && others->empty()) return true;
            places.push_back({copy_of_place(at, entries.second[i], *around->first),
                              at.sal.symtab != nullptr && at.sal.symtab->objfile != nullptr
                                  ? function_entries::at(get_objfile_arch(*at.sal.symtab->objfile), at.sal.pc)
                                  : nullptr,
                              !shared});
            return !shared;
          });
          // A copy that lost a place keeps none where it kept no other, or where it holds several calls (a loop
          // around the call unrolled): the place kept is one call's, and the others' passes would go uncounted.
          const auto lost = [&](const checked &p) {
            if (p.kept) return false;
            if (p.copy == nullptr || p.code == nullptr || p.code->copy_entries(*p.copy).size() != 1) return true;
            return std::ranges::none_of(places, [&](const checked &q) { return q.kept && q.copy == p.copy; });
          };
          if (std::ranges::any_of(places, lost)) entries = {};
        } else {
          entries = {};
        }
        if (entries.first.empty()) break;
        for (line_address &at : entries.first) at.later = true;
      }
  if (refused != nullptr) *refused = *refused && entries.first.empty();
  return entries;
}

/// Whether control comes at `pc` into inlined copies inside the function body that holds `b`, each entered there from
/// outside it: where a stop at `pc` shows that function about to enter them.
bool entered_copies_at(const symtab &file, const block &b, CORE_ADDR pc, const obj_section *section) {
  const block *body = function_block_of(&b);
  const block *at = block_for_pc_sect(pc, section);
  if (body == nullptr || at == nullptr || function_block_of(at) == body || !contained_in(at, body)) return false;
  const std::shared_ptr<const function_entries> code = function_entries::at(get_objfile_arch(*file.objfile), pc);
  if (code == nullptr) return false;
  bool entered = false;
  for (const block *c = at; c != nullptr && c != body; c = c->superblock) {
    if (!block_inlined_p(c)) continue;
    if (!code->enters_copy_at(*c, pc)) return false;
    entered = true;
  }
  return entered;
}

/// A `break;` placed where its own path leaves the code before it, on a way that runs straight on into a tail that
/// other paths come to too, which finishes the statements before it: the stop is decided where that tail has run
/// (`function_entries::run_past_shared_tail`), for this path's passes only.
void decide_past_shared_tail(symtab_and_line &sal, const block *b) {
  if (sal.decided_at != 0 || sal.explicit_pc || b == nullptr || sal.symtab == nullptr || sal.symtab->objfile == nullptr)
    return;
  const std::optional<std::string> text = source_file_text(*sal.symtab);
  if (!text || !does_no_work_on_line(*text, sal.line) || unconditional_jump_on_line(*text, sal.line) != "break") return;
  const std::shared_ptr<const function_entries> code =
      function_entries::at(get_objfile_arch(*sal.symtab->objfile), sal.pc);
  const block *within = function_block_of(b);
  if (code == nullptr || within == nullptr) return;
  if (const std::optional<std::vector<code_place>> run = code->run_past_shared_tail(sal.pc, sal.counts_when, *within))
    sal.decided_at = run->back().pc;
}

/// For a breakpoint: where control enters the line's code, its rows and the copies it calls, in each block, once
/// for each pass (a line compiled into two paths has two), each past its function's prologue when asked. Each stays at
/// the file and line asked for, also where the code after a prologue is another file's.
void add_line_addresses(linespec_state &state, const linespec &ls, int line, symtabs_and_lines &values) {
  auto [kept, blocks] = line_entries(ls, line);
  std::vector<std::pair<symtab_and_line, symbol *>> located;
  for (size_t i = 0; i < kept.size(); ++i) {
    symtab_and_line sal = kept[i].sal;
    set_current_program_space(sal.pspace);
    // The call of an inlined copy is code of the function that makes it.
    symbol *function = blocks[i] ? block_containing_function(blocks[i]) : nullptr;
    // A stop there shows the caller about to make the call, also from an earlier line without code. So does a place
    // where the line runs as control comes into a copy that begins there (a declaration without code before a line
    // of calls): the copy is yet to be entered.
    if (kept[i].call != nullptr || kept[i].before) sal.function = function;
    if (kept[i].placed && function != nullptr && blocks[i] != nullptr && sal.symtab != nullptr &&
        sal.symtab->objfile != nullptr && entered_copies_at(*sal.symtab, *blocks[i], sal.pc, sal.section))
      sal.function = function;
    if (state.funfirstline) {
      skip_prologue_sal(sal);
      if (sal.pc != kept[i].sal.pc) {
        sal.counts_when = transfer_way::either;
        sal.continues_from.clear();
        sal.marked_at.clear();
        sal.decided_at = 0;
        sal.also_decided_at.clear();
      }
      // The function's opening lines stop past its prologue, in the function, also where its body begins with an
      // inlined call.
      if (sal.pc != kept[i].sal.pc) sal.function = function;
    }
    sal.symtab = kept[i].sal.symtab;
    if (kept[i].later && kept[i].placed) sal.shown_line = kept[i].sal.line;
    sal.line = line;
    decide_past_shared_tail(sal, blocks[i]);
    // One place is one location, which a stop counts once: where the line's code in two bodies begins at one
    // address (an inlined copy that begins where the code of the line calling it does), the body that holds the
    // other stands for both, as a stop there shows the caller about to make the call.
    const auto same_place = [&](const std::pair<symtab_and_line, symbol *> &other) {
      return other.first.pspace == sal.pspace && other.first.pc == sal.pc;
    };
    if (const auto earlier = std::ranges::find_if(located, same_place); earlier != located.end()) {
      const block *theirs = earlier->second != nullptr ? earlier->second->ginfo.value.block : nullptr;
      if (function != nullptr && theirs != nullptr && theirs != function->ginfo.value.block &&
          contained_in(theirs, function->ginfo.value.block))
        *earlier = {sal, function};
      continue;
    }
    located.emplace_back(sal, function);
  }
  for (const auto &[sal, function] : located)
    add_sal_to_sals(state, values, sal, function ? symbol_natural_name(*function) : std::string_view(), false);
}

} // namespace

symtabs_and_lines create_sals_line_offset(linespec_state &state, linespec &ls) {
  const bool use_default = use_default_file(state, ls);
  const int line = line_of_offset(state, ls.offset, use_default);
  symtabs_and_lines values;
  if (state.search.list_mode)
    add_listed_lines(state, ls, line, values);
  else if (line > 0)
    // Lines count from 1; rows and calls of line 0 are code that belongs to no line.
    add_line_addresses(state, ls, line, values);
  if (values.empty()) {
    if (ls.has_source_filename) throw_error(NOT_FOUND_ERROR, "No line %d in file \"%s\".", line, ls.source_filename);
    throw_error(NOT_FOUND_ERROR, "No line %d in the current file.", line);
  }
  if (use_default) {
    ls.source_filename = std::string(symtab_to_fullname(*state.default_symtab));
    ls.has_source_filename = true;
  }
  return values;
}

namespace {

/// Where control enters the code of `line`; `named` as the line's breakpoint names the places, else as the code there
/// is (`decode_line_code`).
symtabs_and_lines line_code_places(symtab &file, int line, bool named) {
  scoped_restore_current_program_space restore;
  linespec_state state;
  state.search.language = language_hooks().current_language();
  state.search.pspace = current_program_space();
  linespec ls;
  ls.file_symtabs = collect_symtabs_from_filename(symtab_to_fullname(file));
  // The file's own symtab, also where its program space is none that a search goes through.
  if (std::ranges::find(ls.file_symtabs, &file) == ls.file_symtabs.end())
    ls.file_symtabs.insert(ls.file_symtabs.begin(), &file);
  symtabs_and_lines values;
  if (line <= 0) return values;
  auto [kept, blocks] = line_entries(ls, line);
  // Where the line's code is entered, as its breakpoint has it. Where the line runs in a copy that has none of its
  // code, the code at its place is another line's, or none's.
  for (const line_address &at : kept) {
    values.push_back(at.sal);
    if (at.placed) {
      const int row = find_pc_line(at.sal.pc, false).line;
      values.back().line = named ? (at.later ? at.sal.line : line) : row > 0 ? row : -1;
    }
  }
  return values;
}

/// Whether line `line` of the files of `ls` is a statement without code of a function kept only in copies that has no
/// place there: the later line's places that it would go on to run on passes that never run it, or it runs on to a
/// `return` of a constant that no way out of the copies is told to leave. Its breakpoint says there is no such line.
bool statement_without_place(const linespec &ls, int line) {
  if (std::ranges::none_of(ls.file_symtabs, [&](symtab *s) {
        if (s == nullptr) return false;
        const std::optional<std::string> text = source_file_text(*s);
        return text && statement_on_line(*text, line);
      }))
    return false;
  scoped_restore_current_program_space restore;
  bool refused = false;
  if (!line_entries(ls, line, &refused).first.empty()) return false;
  return refused || (function_without_later_rows(ls, line, true) && !function_without_later_rows(ls, line));
}

} // namespace

symtabs_and_lines decode_line_code(symtab &file, int line) { return line_code_places(file, line, false); }

symtabs_and_lines decode_line_places(symtab &file, int line) { return line_code_places(file, line, true); }

bool line_refused_in_copies(symtab &file, int line) {
  if (line <= 0) return false;
  linespec ls;
  ls.file_symtabs = collect_symtabs_from_filename(symtab_to_fullname(file));
  if (std::ranges::find(ls.file_symtabs, &file) == ls.file_symtabs.end())
    ls.file_symtabs.insert(ls.file_symtabs.begin(), &file);
  return statement_without_place(ls, line);
}

symtabs_and_lines decode_next_line_code(symtab &file, int line) {
  if (line <= 0) return {};
  std::vector<symtab *> files = collect_symtabs_from_filename(symtab_to_fullname(file));
  if (std::ranges::find(files, &file) == files.end()) files.insert(files.begin(), &file);
  const std::optional<int> reach = line_inside_function(files, line);
  if (!reach) return {};
  // A statement that its breakpoint gives no place, as no code of the copies runs only where it does: the code after
  // it runs on other passes too, and `info line` says what the breakpoint says.
  if (line_refused_in_copies(file, line)) return {};
  // A line with rows of its own has code, though no place a breakpoint stops at once a pass.
  int last = line;
  for (const symtab *s : files)
    if (s != nullptr && s->linetable != nullptr)
      for (const linetable_entry &row : s->linetable->items) {
        if (row.line == line) return {};
        last = std::max(last, row.line);
      }
  // The later lines of the function, up to its closing brace (the line after its last row, where the source is not
  // found): the first whose code has a place, as a line without code has the place of the code after it. The code
  // of the next function is none of the line's.
  if (const std::optional<std::string> text = source_file_text(file)) {
    last = std::max(last, int(std::ranges::count(*text, '\n')));
    if (const std::optional<std::pair<const symbol *, int>> around = function_around(file, *text, line))
      last = std::min(last, around->second);
  } else {
    ++last;
  }
  last = std::min(last, *reach);
  for (int next = line + 1; next <= last; ++next)
    if (symtabs_and_lines code = decode_line_code(file, next); !code.empty()) return code;
  return {};
}

} // namespace vesk
