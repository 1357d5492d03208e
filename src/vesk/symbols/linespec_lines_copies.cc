// The places of a line in the inlined copies of its function that keep none of its code, where it still runs.
#include "libquarn/file_name.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/linespec_lines_internal.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <utility>

namespace vesk {

/// The places found of a line's code in `copy` (or in the function's own body) and of the rows it calls, in the
/// program space `space`, from which a call of the copy runs on: with `opening`, also where the places of the lines
/// found there are entered.
std::vector<CORE_ADDR> held_in_copy(const std::vector<line_address> &found, const std::vector<const block *> &blocks,
                                    const block &copy, const program_space *space, const function_entries &code,
                                    bool opening) {
  std::vector<CORE_ADDR> held;
  for (size_t i = 0; i < found.size(); ++i) {
    const line_address &at = found[i];
    if (at.sal.pspace != space || (at.call != &copy && !contained_in(block_for_pc(at.sal.pc), &copy))) continue;
    // Another copy of the function placed there, in a tail that the compiler gave both copies, is left there: the
    // place is that copy's, not a line of this one found in its code.
    if (at.placed && blocks[i] != nullptr && blocks[i] != &copy &&
        copy_of_same_function_at(at.sal.pc, blocks[i]) == &copy)
      continue;
    held.push_back(at.sal.pc);
    if (at.call == &copy) held.push_back(copy.startaddr);
    if (opening && !at.placed && at.call == nullptr && blocks[i] != nullptr && at.sal.symtab != nullptr)
      for (const code_entry &e : code.line_entries(*at.sal.symtab, at.sal.line, *blocks[i])) {
        held.push_back(e.at);
        held.push_back(e.once);
      }
  }
  return held;
}

/// Gives `place` each inlined copy of `holder` in the file of `s` that holds none of the places in `found` (a copy
/// merged from several calls is none), with its function's entries, in the order of the file's blocks, and stops at
/// the first that it cannot place: where one cannot be placed, `found` keeps none of what `place` added.
void place_in_copies_without_line(symtab &s, const symbol &holder, std::vector<line_address> &found,
                                  std::vector<const block *> &blocks,
                                  const std::function<bool(const block &, const function_entries &)> &place) {
  program_space *space = s.objfile->pspace;
  const size_t before = found.size();
  for (const block *b : s.blockvector->blocks) {
    if (b->function == nullptr || !b->function->is_inlined || !same_definition(declared_in(b, s), &holder) ||
        block_merged_copy(b))
      continue;
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*s.objfile), b->startaddr);
    if (code == nullptr || code->code() == nullptr || !held_in_copy(found, blocks, *b, space, *code, false).empty())
      continue;
    if (!place(*b, *code)) {
      found.resize(before);
      blocks.resize(before);
      return;
    }
  }
}

namespace {

/// Keeps of `found` (and its `blocks`) the places of `line` itself and those of other program spaces, and of the
/// function `holder` that ends at its closing brace, or whose last code a statement after it runs in: the code of a
/// later line, after it, is not theirs.
void keep_own_function_code(std::vector<line_address> &found, std::vector<const block *> &blocks, int line,
                            const program_space *space, const symbol *holder) {
  keep_addresses(found, blocks, [&](size_t i) {
    return found[i].placed || found[i].sal.line == line || found[i].sal.pspace != space ||
           same_definition(function_holding(found[i]), holder);
  });
}

} // namespace

/// Adds to `found` (and its `blocks`) the place of `line` of the file of `s` where control enters it at `e` in the
/// body `b`: a place the code entries chose, which counts as `e` does.
void add_entry_place(std::vector<line_address> &found, std::vector<const block *> &blocks, program_space *space,
                     symtab *s, int line, const code_entry &e, const block *b) {
  line_address at;
  at.sal.pspace = space;
  at.sal.symtab = s;
  at.sal.line = line;
  place_at_entry(at.sal, e);
  at.placed = true;
  found.push_back(at);
  blocks.push_back(b);
}

/// The places of a line of a function in the inlined copies of it that have none of the line's code, nor of a later
/// line that the line runs on to, where the line still runs on every call (`function_entries::line_places_in_copy`):
/// its opening lines, its closing brace, and a statement after a copy's last code. The function may also have a body
/// of its own, which has the lines' rows; where that body has no row of its closing brace, the brace is where it
/// returns. Where some copy has a way out that no place stops on, the line keeps none of these places in its file, in
/// any unit that includes it.
/// With `opening_only`, only an opening line gets them.
void add_copy_places(const linespec &ls, int line, std::vector<line_address> &found, std::vector<const block *> &blocks,
                     bool opening_only) {
  using copy_line = function_entries::copy_line;
  // The file's copies in every unit that includes it: a way out missed in one unit's copies leaves the line none of
  // these places in the others either.
  std::vector<std::pair<CORE_ADDR, const block *>> added;
  bool missed_in_file = false;
  for (symtab *s : ls.file_symtabs) {
    const std::optional<line_in_function> in = read_line_in_function(s, line);
    if (!in) continue;
    const auto &[text, space, holder, closing] = *in;
    // Not the end of a class whose members the compiler made, declared where the class is; but the head of a lambda
    // opened on a line of the function that holds it, which ends before that function does, is the lambda's too.
    if (function_definition_end(text, line) != closing) {
      const std::optional<std::pair<int, int>> outer = function_definition_lines(text, line);
      if (line != holder->line || !outer || holder->line <= outer->first || closing >= outer->second) continue;
    }
    // The function's first test, right after the lines that run straight through from its name, runs on every call
    // as they do: in a call where the compiler decided it and kept none of its code, where the call is entered.
    const bool opening = runs_straight_through(text, holder->line, line) ||
                         (line > holder->line && runs_straight_through(text, holder->line, line - 1) &&
                          if_statement_begins_on_line(text, line));
    copy_line kind = line == closing ? copy_line::closing_brace : opening ? copy_line::opening : copy_line::after_code;
    // A line before the function runs where the function's name line does, also where the next line with code
    // after it is no opening line (its first statements have none in a copy where a later one's runs first).
    int placed_line = line;
    if (opening_only && kind != copy_line::opening && holder->line > 0 && holder->line < line) {
      placed_line = holder->line;
      kind = copy_line::opening;
    }
    if (opening_only && kind != copy_line::opening) continue;
    const size_t before = found.size();
    bool missed = false;
    std::vector<std::pair<const block *, std::shared_ptr<const function_entries>>> sunk_in;
    for (const block *b : s->blockvector->blocks) {
      // The function's own body, where the compiler gave the brace no row (its return's row holds the return), is
      // left where it returns.
      if (b->function == nullptr || (kind != copy_line::closing_brace && !b->function->is_inlined) ||
          !same_definition(declared_in(b, *s), holder))
        continue;
      // Code that the compiler merged from several calls is looked at only for a statement after code that some of
      // its calls keep: its other calls still run the line, each where it goes on from the line before.
      const bool merged = block_merged_copy(b);
      if (merged && kind == copy_line::closing_brace) continue;
      const std::shared_ptr<const function_entries> code =
          function_entries::at(get_objfile_arch(*s->objfile), b->startaddr);
      if (code == nullptr || code->code() == nullptr) continue;
      // A call with none of the line's code, nor of those before it, runs the line where it is entered.
      std::vector<CORE_ADDR> held = held_in_copy(found, blocks, *b, space, *code, kind == copy_line::opening);
      // An opening line runs before every call's code, not where code of the calls sunk below their loop runs once.
      const bool sunk = kind == copy_line::opening &&
                        std::ranges::any_of(held, [&](CORE_ADDR a) { return code->sunk_below_calls(*b, a); });
      if (sunk) std::erase_if(held, [&](CORE_ADDR a) { return code->sunk_below_calls(*b, a); });
      // A statement after the code of the lines before it runs in each call that keeps none of its code, where the
      // compiler made one copy of several calls and kept the line's code in some of them only.
      const bool in_some_calls = !held.empty();
      if (merged && !in_some_calls) continue;
      if (kind != copy_line::opening && in_some_calls && kind != copy_line::after_code) continue;
      const std::optional<std::vector<code_entry>> places =
          code->line_places_in_copy(*b, *s, text, placed_line, holder->line, kind, std::move(held));
      if (!places) {
        missed = missed || (!merged && (kind == copy_line::opening || !in_some_calls));
        continue;
      }
      if (sunk && !places->empty()) sunk_in.push_back({b, code});
      for (const code_entry &e : *places) {
        add_entry_place(found, blocks, space, s, placed_line, e, b);
        added.emplace_back(e.once, b);
      }
    }
    if (missed) {
      missed_in_file = true;
      found.resize(before);
      blocks.resize(before);
    } else {
      // The next line's code that those copies sank below their calls' loop is not the opening line's.
      keep_addresses(found, blocks, [&](size_t i) {
        return found[i].placed || found[i].sal.line == placed_line || found[i].sal.pspace != space ||
               std::ranges::none_of(
                   sunk_in, [&](const auto &in) { return in.second->sunk_below_calls(*in.first, found[i].sal.pc); });
      });
    }
    if (kind != copy_line::opening && found.size() != before)
      keep_own_function_code(found, blocks, line, space, holder);
  }
  if (missed_in_file)
    keep_addresses(found, blocks, [&](size_t i) {
      return !found[i].placed || std::ranges::find(added, std::pair{found[i].sal.pc, blocks[i]}) == added.end();
    });
}

/// An opening line of a function template (from its name on, the lines that run straight through on every call) that
/// has places in some of its instances runs in each other instance, which has no row of it, where that instance is
/// entered: the compiler gave the line's code to the next line's row there (a frameless body that begins with its
/// lambda's copy).
void add_opening_line_in_instances(const linespec &ls, int line, std::vector<line_address> &found,
                                   std::vector<const block *> &blocks) {
  if (found.empty()) return;
  for (symtab *s : ls.file_symtabs) {
    const std::optional<line_in_function> in = read_line_in_function(s, line);
    if (!in || !runs_straight_through(in->text, in->holder->line, line)) continue;
    program_space *space = in->space;
    const symbol *holder = in->holder;
    // Only a template's instances: each is a body of its own of one definition.
    const auto instance = [&](const block *b) {
      const symbol *declared =
          b != nullptr && b->function != nullptr && !b->function->is_inlined ? declared_in(b, *s) : nullptr;
      return declared != nullptr && same_definition(declared, holder) &&
             symbol_natural_name(*declared).find('<') != std::string_view::npos;
    };
    // The instances that hold a place of the line already.
    std::set<const block *> placed;
    for (size_t i = 0; i < found.size(); ++i)
      if (found[i].sal.pspace == space && found[i].sal.symtab == s && instance(function_block_of(blocks[i])))
        placed.insert(function_block_of(blocks[i]));
    if (placed.empty()) continue;
    for (const block *b : s->blockvector->blocks) {
      if (!instance(b) || placed.contains(b)) continue;
      line_address at;
      at.sal.pspace = space;
      at.sal.symtab = s;
      at.sal.line = line;
      at.sal.pc = b->startaddr;
      found.push_back(at);
      blocks.push_back(b);
    }
  }
}

/// A plain statement of an inlined function that runs straight on into the next statement (or the next test), where
/// some copy of the function keeps none of its code but keeps code of that next line, runs there in that copy: the
/// compiler merged its code into the next line's (an add in the delay slot of the next test's branch) or left it
/// without a row (a store of a constant), and the line runs each time the next one is entered from it. Its rows in the
/// other copies stand; a copy that keeps neither line, or where the next line's code is entered from elsewhere in the
/// copy, is left alone.
void add_next_line_places(const linespec &ls, int line, std::vector<line_address> &found,
                          std::vector<const block *> &blocks) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->blockvector == nullptr || s->objfile == nullptr) continue;
    // Only a line that has rows of its own somewhere: one without goes on to the next line's code everywhere.
    if (std::ranges::none_of(found, [&](const line_address &at) {
          return !at.placed && at.sal.symtab == s && at.sal.line == line && at.sal.pspace == s->objfile->pspace;
        }))
      continue;
    const std::optional<line_in_function> in = read_line_in_function(s, line);
    if (!in || !in->holder->is_inlined) continue;
    const auto &[text, space, holder, closing] = *in;
    // The opening lines have their own places in such copies.
    if (runs_straight_through(text, holder->line, line)) continue;
    if (!statement_on_line(text, line) || braceless_body_on_line(text, line) || jump_on_line(text, line)) continue;
    int next = line + 1;
    while (next < closing && !statement_on_line(text, next)) ++next;
    // The next line may be a test (`if (d > s->max)`): control comes to it from the line whatever it decides.
    if (next >= closing || braceless_body_on_line(text, next) ||
        !(runs_straight_through(text, line, next) ||
          (runs_straight_through(text, line, next - 1) && test_begins_line(text, next))))
      continue;
    for (const block *b : s->blockvector->blocks) {
      if (b->function == nullptr || !b->function->is_inlined || !same_definition(declared_in(b, *s), holder) ||
          block_merged_copy(b))
        continue;
      std::vector<CORE_ADDR> held;
      for (const line_address &at : found)
        if (at.sal.pspace == space && (at.call == b || contained_in(block_for_pc(at.sal.pc), b)))
          held.push_back(at.sal.pc);
      const std::shared_ptr<const function_entries> code =
          function_entries::at(get_objfile_arch(*s->objfile), b->startaddr);
      if (code == nullptr || code->code() == nullptr || !code->line_code(*s, line, *b).empty()) continue;
      const code_map &map = *code->code();
      std::vector<code_entry> entries = code->line_entries(*s, next, *b);
      if (held.empty()) {
        // Entered once: the line runs there.
        if (entries.size() != 1) continue;
      } else {
        // A copy of several calls, a loop around the call that the compiler unrolled, where the line has a place in
        // some of them: it runs at the next line's entry in each call that holds none of those places.
        const std::vector<code_entry> calls = code->entries_of_calls_without(*b, {});
        if (calls.size() < 2) continue;
        const auto calls_holding = [&](CORE_ADDR pc) {
          const CORE_ADDR at[] = {pc};
          const std::vector<code_entry> without = code->entries_of_calls_without(*b, at);
          std::set<CORE_ADDR> holding;
          for (const code_entry &c : calls)
            if (std::ranges::none_of(without, [&](const code_entry &w) { return w.at == c.at; })) holding.insert(c.at);
          return holding;
        };
        std::set<CORE_ADDR> taken;
        for (const CORE_ADDR h : held) taken.merge(calls_holding(h));
        if (taken.empty()) continue;
        std::erase_if(entries, [&](const code_entry &e) {
          const std::set<CORE_ADDR> in = calls_holding(e.at);
          return in.size() != 1 || taken.contains(*in.begin());
        });
      }
      for (const code_entry &e : entries) {
        // Entered from the copy's own code before it only: the line before runs there.
        const std::vector<code_place> before = map.places_before({e.at, false});
        if (!contained_in(block_for_pc(e.at), b) || before.empty() || std::ranges::any_of(before, [&](code_place q) {
              return !contained_in(block_for_pc(q.pc), b) || q.pc >= e.at;
            }))
          continue;
        add_entry_place(found, blocks, space, s, line, e, b);
      }
    }
  }
}

/// A `return` of an inlined function whose two returns give a null pointer and something else (`return &e->v;` and
/// `return 0;`), in a copy that keeps none of the line's code, whose caller gives the value a name and tests that
/// name first in the next statement (`Value *v = tab_get(t, key);`, then `if (v && to_int(v, &i))`): the compiler
/// folded the caller's test into the copy's own, and each of the copy's ways out goes on to the rest of the test or
/// the `if`'s body where the value is not null, past the `if` where it is. The return runs where the copy is left
/// for its side. Where a copy that keeps none of the line's code is of another shape, or has a way out that goes
/// anywhere else, no copy gets these places.
void add_returns_by_callers_test(const linespec &ls, int line, std::vector<line_address> &found,
                                 std::vector<const block *> &blocks) {
  for (symtab *s : ls.file_symtabs) {
    const std::optional<line_in_function> in = read_line_in_function(s, line);
    if (!in || !return_begins_line(in->text, line)) continue;
    const auto &[text, space, holder, closing] = *in;
    std::vector<int> returns;
    for (int r = holder->line + 1; r < closing; ++r)
      if (return_begins_line(text, r)) returns.push_back(r);
    if (returns.size() != 2) continue;
    const std::optional<int64_t> value = constant_returned_on_line(text, line);
    const std::optional<int64_t> other = constant_returned_on_line(text, returns[0] == line ? returns[1] : returns[0]);
    if (value.has_value() == other.has_value() || (value ? *value : *other) != 0) continue;
    std::string_view callee = called_name(*holder);
    callee = callee.substr(0, callee.find('('));
    // Every copy that keeps none of the line's code must be of that shape: a copy of that shape whose ways out cannot
    // be told would miss the line in its calls, and the line gets none of these places.
    place_in_copies_without_line(*s, *holder, found, blocks, [&](const block &b, const function_entries &code) {
      const int call = b.function->line;
      const block *caller = function_block_of(b.superblock);
      const symbol *calling = caller != nullptr ? declared_in(caller, *s) : nullptr;
      if (!block_called_on_line(&b, s, call) || calling == nullptr || calling->line <= 0) return false;
      const std::optional<int> caller_end = closing_brace_line(text, calling->line);
      const std::optional<std::string_view> name = name_given_call_value(text, call, callee);
      if (!caller_end || !name) return false;
      // Plain statements may come between, whose code, where they keep any, the ways out go on to (and the copy
      // is left as it is).
      int test = call + 1;
      while (test < *caller_end && (!statement_on_line(text, test) || plain_statement_on_line(text, test))) ++test;
      const std::optional<int> body_end = if_testing_name_first(text, test, *name);
      if (!body_end) return false;
      const auto onto = [&](const std::function<bool(int)> &goes_to) {
        return code.exits_onto_lines(b, *s, calling->line, *caller_end, goes_to,
                                     block_inlined_p(caller) ? caller : nullptr);
      };
      const std::optional<std::vector<code_entry>> set = onto([&](int to) { return to >= test && to <= *body_end; });
      const std::optional<std::vector<code_entry>> unset = onto([&](int to) { return to == 0 || to > *body_end; });
      const std::optional<std::vector<code_entry>> all = onto([](int) { return true; });
      if (!set || !unset || !all || all->empty() || set->size() + unset->size() != all->size()) return false;
      for (const code_entry &e : value ? *unset : *set) add_entry_place(found, blocks, space, s, line, e, &b);
      return true;
    });
  }
}

} // namespace vesk
