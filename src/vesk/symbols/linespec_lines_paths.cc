// The code a line without code runs on to: only that of its own function and its own path, where a jump, a merged
// tail or a copy's way out sends control elsewhere.
#include "libquarn/file_name.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec_lines_internal.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol_lookup.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace vesk {

namespace {

/// Whether body `b` is, or runs inside, a function defined inside `holder`, such as a lambda: one whose qualified name
/// begins with `holder`'s, entered elsewhere than where `holder` is.
bool defined_inside(const block *b, const symbol &holder) {
  const std::string prefix = std::string(symbol_natural_name(holder)) + "::";
  const auto named_inside = [&](const symbol *f) {
    return f != nullptr && symbol_natural_name(*f).starts_with(prefix);
  };
  for (const block *in : blocks_inside_function(b))
    if (named_inside(in->function)) return true;
  // The body itself, as a lambda's own code is where the compiler kept it out of line.
  return named_inside(block_linkage_function(b));
}

/// Whether body `b` runs inside the code of `holder`: in its own body or in an inlined copy of it (of any instance of
/// the template it is one of), as a function that it calls does.
bool runs_inside(const block *b, const symbol &holder, const symtab &file) {
  if (b == nullptr) return false;
  for (const block *outer : blocks_inside_function(b))
    if (outer->function != nullptr && same_definition(declared_in(outer, file), &holder)) return true;
  return false;
}

/// The lines where the `goto`, `break` or `return` of line `line` of `text`, in the function whose lines run from
/// `first` to `closing`, sends control: the label's line, or the statement after the loop or `switch` it leaves, and
/// the lines from there that run straight on, up to a loop's heading; for a `return`, the closing brace and the other
/// `return`s, whose code the compiler may have given the function's way out. None for another statement, and where
/// the jump goes to the very next statement, where the line goes on as written.
std::optional<std::vector<int>> jump_targets(std::string_view text, int line, int first, int closing) {
  static constexpr std::string_view loops[] = {"for", "while", "do"};
  const std::string_view jump = unconditional_jump_on_line(text, line);
  std::optional<int> to;
  if (jump == "goto") to = goto_target_line(text, line, first, closing);
  if (jump == "break") to = break_target_line(text, line);
  if (jump == "return") to = closing;
  if (!to || *to <= first || *to > closing) return std::nullopt;
  // The statement after the jump, where the way that does not take it goes: a jump to it goes on as written, and
  // another `return` there is none of the jump's.
  int after = line + 1;
  while (after < closing && !statement_on_line(text, after)) ++after;
  if (after == *to && jump != "return") return std::nullopt;
  std::vector<int> lines;
  if (*to == closing) {
    for (int r = first; r < closing; ++r)
      if (r != line && r != after && return_begins_line(text, r)) lines.push_back(r);
    lines.push_back(closing);
    return lines;
  }
  // A loop's heading is no target: its code goes on inside the loop, where the way that does not jump comes back
  // to it (a `for` after a label that a `goto` in its body goes back to).
  const auto heads_loop = [&](int t) {
    return for_loop_heads_line(text, t) || while_loop_heads_line(text, t) || names_between(text, t, t, loops);
  };
  for (int t = *to; t <= closing && (t <= *to + 1 || runs_straight_through(text, *to + 1, t - 1)) && !heads_loop(t);
       ++t)
    lines.push_back(t);
  if (lines.empty()) return std::nullopt;
  return lines;
}

/// Where a `return` of no constant (`return i;`) runs where the compiler shares the function's one way out with its
/// one other `return`, of a constant, and the test before it runs on into that way out on the way that returns the
/// value (the value's load the last of the test's code): each way into the way out on which what the function
/// returns is not that constant (`ways_returning_other`), a branch there, or the last instruction that runs on into
/// it, every way to which brings the value. None for any other shape.
std::vector<code_entry> ways_into_shared_return(const function_entries &code, symtab &file, std::string_view text,
                                                int line, int first, int closing, const block &within) {
  if (unconditional_jump_on_line(text, line) != "return") return {};
  const std::vector<code_range> out = code.line_code(file, closing, within);
  if (out.size() != 1) return {};
  const code_map &map = *code.code();
  const CORE_ADDR pc = out.front().start;
  std::vector<const code_transfer *> into_pc;
  for (const code_transfer &t : map.transfers())
    if (t.target == pc) into_pc.push_back(&t);
  std::vector<code_entry> entries;
  for (const auto &[at, counts_when] : ways_returning_other(map, text, line, first, closing, pc, into_pc)) {
    const code_instruction *x = map.instruction_at(at);
    if (x == nullptr) return {};
    if (x->flow == code_flow::branch)
      entries.push_back({.at = pc, .once = at, .counts_when = counts_when});
    else if (x->flow == code_flow::on && at + map.width() == pc)
      entries.push_back({.at = pc, .once = at});
    else
      return {};
  }
  return entries;
}

/// Where the `return` of a constant on line `line` of `text` lands (`landings`, where the test's ways leave for the
/// function's way out): not where the way goes on to return another constant, the test's other way to a later
/// `return` that the compiler gave the same way out. All stay where none is left.
void keep_landings_of_constant(const code_map &map, std::string_view text, int line,
                               std::vector<code_entry> &landings) {
  if (unconditional_jump_on_line(text, line) != "return") return;
  const std::optional<int64_t> value = constant_returned_on_line(text, line);
  if (!value) return;
  std::vector<code_entry> own = landings;
  std::erase_if(own, [&](const code_entry &e) { return way_returns_another_constant(map, e.at, *value); });
  if (!own.empty()) landings = std::move(own);
}

/// Where a `goto`, `break` or `return` of an `if` on line `line`, whose code the compiler made the test's own branch,
/// runs in the function's own bodies that `moved_on` takes the line's addresses of (the next line's code, on the path
/// that does not take the jump, left out): where control leaves the test for the code the jump goes to, at code that
/// only that way reaches. Whether the line is such a jump, whose places those are, or none where the code it goes to is
/// entered other ways too.
template <class MovedOn, class InCopy>
bool land_jump(symtab &s, std::string_view text, int line, const symbol &holder, int closing,
               std::vector<line_address> &found, std::vector<const block *> &blocks, const MovedOn &moved_on,
               const InCopy &in_copy) {
  const int first = holder.line;
  const std::optional<std::vector<int>> targets = jump_targets(text, line, first, closing);
  const std::optional<int> head = targets ? if_head_line(text, line) : std::nullopt;
  if (!head || *head < first || s.objfile == nullptr) return false;
  std::vector<const block *> bodies;
  for (size_t i = 0; i < found.size(); ++i)
    if (moved_on(found[i]) && !in_copy(blocks[i]))
      if (const block *body = function_block_of(blocks[i]);
          body != nullptr && std::ranges::find(bodies, body) == bodies.end())
        bodies.push_back(body);
  if (bodies.empty()) return false;
  keep_addresses(found, blocks, [&](size_t i) { return !moved_on(found[i]) || in_copy(blocks[i]); });
  program_space *space = s.objfile->pspace;
  for (const block *body : bodies) {
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*s.objfile), body->startaddr);
    if (code == nullptr || code->code() == nullptr) continue;
    std::vector<code_entry> landings = code->jump_landings(s, *head, line - 1, *targets, *body, first, closing);
    if (landings.empty()) landings = ways_into_shared_return(*code, s, text, line, first, closing, *body);
    keep_landings_of_constant(*code->code(), text, line, landings);
    for (const code_entry &e : landings) {
      add_entry_place(found, blocks, space, &s, line, e, body);
      // Where the code it lands at begins a copy of a call, a stop there shows the function about to make the call.
      const block *outermost = nullptr;
      for (const block *b : blocks_inside_function(block_for_pc(e.at)))
        if (block_inlined_p(b) && code->enters_copy_at(*b, e.at)) outermost = b;
      found.back().call = outermost;
    }
  }
  // A `return` in an inlined copy of the function where neither the line nor the line it goes to kept a row runs
  // where the test's branch lands for it alone, at the copy's code that gives what the copy returns.
  if (unconditional_jump_on_line(text, line) != "return" || s.blockvector == nullptr) return true;
  const test_sense sense{if_test_holds_when_unequal(text, *head), if_test_holds_when_greater(text, *head)};
  for (const block *copy : s.blockvector->blocks) {
    if (!block_inlined_p(copy) || !same_definition(declared_in(copy, s), &holder) ||
        std::ranges::any_of(blocks, [&](const block *b) { return b != nullptr && contained_in(b, copy); }))
      continue;
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*s.objfile), copy->startaddr);
    if (code == nullptr || code->code() == nullptr) continue;
    for (const code_entry &e : code->body_at_test_target(s, *head, *copy, sense, true))
      add_entry_place(found, blocks, space, &s, line, e, copy);
  }
  return true;
}

/// Where a plain statement on line `line`, after a line whose statements run on to it, runs in the function's own
/// bodies that `moved_on` takes the line's addresses of: where control leaves the line before's code for code of no
/// line of the function that only that code leads to (past plain statements without code, which run there too).
/// Whether it has such places, which replace the next line's code.
/// Puts the places that `place(code, body)` finds in each of the function's own bodies (no inlined copy's, by
/// `in_copy`) around the addresses that `moved_on` takes in those addresses' stead, all or none: a body where it finds
/// none keeps the rule from holding. Whether it held.
template <class MovedOn, class InCopy, class Place>
bool land_in_own_bodies(symtab &s, int line, std::vector<line_address> &found, std::vector<const block *> &blocks,
                        const MovedOn &moved_on, const InCopy &in_copy, const Place &place) {
  std::vector<std::pair<const block *, std::vector<code_entry>>> landed;
  for (size_t i = 0; i < found.size(); ++i) {
    if (!moved_on(found[i]) || in_copy(blocks[i])) continue;
    const block *body = function_block_of(blocks[i]);
    if (body == nullptr || std::ranges::any_of(landed, [&](const auto &l) { return l.first == body; })) continue;
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*s.objfile), body->startaddr);
    std::optional<std::vector<code_entry>> places =
        code != nullptr ? place(*code, *body) : std::optional<std::vector<code_entry>>{};
    if (!places || places->empty()) return false;
    landed.emplace_back(body, std::move(*places));
  }
  if (landed.empty()) return false;
  keep_addresses(found, blocks, [&](size_t i) { return !moved_on(found[i]) || in_copy(blocks[i]); });
  for (const auto &[body, places] : landed)
    for (const code_entry &e : places) add_entry_place(found, blocks, s.objfile->pspace, &s, line, e, body);
  return true;
}

template <class MovedOn, class InCopy>
bool land_after_line(symtab &s, std::string_view text, int line, int first, int closing,
                     std::vector<line_address> &found, std::vector<const block *> &blocks, const MovedOn &moved_on,
                     const InCopy &in_copy) {
  if (line - 1 <= first || s.objfile == nullptr || !runs_on_to_next_line(text, line) ||
      braceless_body_on_line(text, line) || !runs_straight_through(text, line, line))
    return false;
  return land_in_own_bodies(
      s, line, found, blocks, moved_on, in_copy, [&](const function_entries &code, const block &body) {
        std::optional<std::vector<code_entry>> places;
        // (A loop's or an `if`'s body without braces runs on to the loop or past the `if`, not always to the line.)
        for (int before = line - 1;
             before > first && runs_on_to_next_line(text, before) && !braceless_body_on_line(text, before); --before) {
          places = code.landings_after(s, before, body, first, closing);
          if (!places || !places->empty() || !runs_straight_through(text, before, before)) break;
        }
        return places;
      });
}

/// Where the `else` on line `line`, after the `}` that closes the braced body of an `if` whose last statement, on the
/// line before, runs on to it, runs in the function's own bodies that `moved_on` takes the line's addresses of: the
/// line's code is the jump past the `else` body, which runs once the body has run, where control leaves that
/// statement's code (`landings_after`), not in the `else` body that the next line's code may be. Whether it has such
/// places, which replace the next line's code.
template <class MovedOn, class InCopy>
bool land_past_if_body(symtab &s, std::string_view text, int line, int first, int closing,
                       std::vector<line_address> &found, std::vector<const block *> &blocks, const MovedOn &moved_on,
                       const InCopy &in_copy) {
  const int before = line - 1;
  if (before <= first || s.objfile == nullptr || statement_on_line(text, line) || !runs_on_to_next_line(text, before) ||
      braceless_body_on_line(text, before))
    return false;
  const std::optional<std::pair<int, int>> skipped = else_after_body(text, before);
  if (!skipped || skipped->first != line) return false;
  return land_in_own_bodies(
      s, line, found, blocks, moved_on, in_copy, [&](const function_entries &code, const block &body) {
        std::optional<std::vector<code_entry>> places = code.landings_after(s, before, body, first, closing, true);
        if (!places || code.code() == nullptr) return std::optional<std::vector<code_entry>>{};
        // Not code of no line that runs straight on into that statement's own rows: the rest of a call's work (its
        // result stored after the inlined call returns) is still to run there.
        const code_map &map = *code.code();
        std::erase_if(*places, [&](const code_entry &e) {
          if (e.decided_at != 0) return false;
          code_place at{e.once, false};
          for (int steps = 0; steps < 4; ++steps) {
            const code_instruction *i = map.instruction_at(at.pc);
            const std::vector<code_place> after = map.places_after(at);
            if (i == nullptr || i->flow != code_flow::on || after.size() != 1) return false;
            at = after.front();
            const symtab_and_line row = find_pc_line(at.pc, false);
            if (row.pc == at.pc && row.line != 0)
              return row.line == before && row.symtab != nullptr && filename_cmp(row.symtab->filename, s.filename) == 0;
          }
          return false;
        });
        return places;
      });
}

/// Where the `}` on line `line`, which closes a block whose last statement is an `if` with an `else` (its body without
/// braces on the line before), runs in the function's own bodies that `moved_on` takes the line's addresses of: where
/// control leaves the code of the last statement of either body (`landings_after`, past its last work), not where the
/// next line's code runs, which the block's other ways out (a `switch`'s `break`s) and the loop around it reach too.
/// A body whose statement keeps no code of its own (merged with other paths') has no place. Whether it has such
/// places, which replace the next line's code.
template <class MovedOn, class InCopy>
bool land_after_arms(symtab &s, std::string_view text, int line, int first, int closing,
                     std::vector<line_address> &found, std::vector<const block *> &blocks, const MovedOn &moved_on,
                     const InCopy &in_copy) {
  const int last = line - 1, if_last = line - 3;
  if (if_last <= first || s.objfile == nullptr || statement_on_line(text, line) ||
      !braceless_body_on_line(text, last) || !plain_statement_on_line(text, last) ||
      !runs_on_to_next_line(text, last) || !plain_statement_on_line(text, if_last) ||
      !runs_on_to_next_line(text, if_last) || braceless_body_on_line(text, if_last))
    return false;
  const std::optional<std::pair<int, int>> chain = else_after_body(text, if_last);
  if (!chain || chain->first != line - 2 || chain->second != last) return false;
  return land_in_own_bodies(
      s, line, found, blocks, moved_on, in_copy, [&](const function_entries &code, const block &body) {
        std::optional<std::vector<code_entry>> places;
        for (const int arm : {if_last, last}) {
          std::optional<std::vector<code_entry>> left = code.landings_after(s, arm, body, first, closing, true);
          if (!left) return std::optional<std::vector<code_entry>>{};
          if (!places) places.emplace();
          places->insert(places->end(), left->begin(), left->end());
        }
        return places;
      });
}

/// The bodies of the function `holder` (its own and its inlined copies) that hold the line addresses a rule moves,
/// and the places the rule finds in them in those addresses' stead.
class holder_bodies {
public:
  holder_bodies(symtab &s, const symbol &holder) : s_(s), holder_(holder) {}

  /// The holder's body around the block `b`, or null.
  const block *body_of(const block *b) const {
    for (; b != nullptr; b = b->superblock)
      if (b->function != nullptr && same_definition(declared_in(b, s_), &holder_)) return b;
    return nullptr;
  }

  /// The bodies around the addresses that `moved_on` takes, each once, in their order.
  template <class MovedOn>
  std::vector<const block *> moved_on_bodies(const std::vector<line_address> &found,
                                             const std::vector<const block *> &blocks, const MovedOn &moved_on) const {
    std::vector<const block *> bodies;
    for (size_t i = 0; i < found.size(); ++i)
      if (moved_on(found[i]))
        if (const block *body = body_of(blocks[i]); body != nullptr && std::ranges::find(bodies, body) == bodies.end())
          bodies.push_back(body);
    return bodies;
  }

  /// Puts each body's places of `landed` for `line` in place of the addresses that `moved_on` takes in that body;
  /// whether there were any.
  template <class MovedOn>
  bool land(std::vector<line_address> &found, std::vector<const block *> &blocks, int line, const MovedOn &moved_on,
            const std::vector<std::pair<const block *, std::vector<code_entry>>> &landed) const {
    if (landed.empty()) return false;
    keep_addresses(found, blocks, [&](size_t i) {
      return !moved_on(found[i]) ||
             std::ranges::none_of(landed, [&](const auto &l) { return body_of(blocks[i]) == l.first; });
    });
    for (const auto &[body, places] : landed)
      for (const code_entry &e : places) add_entry_place(found, blocks, s_.objfile->pspace, &s_, line, e, body);
    return true;
  }

  /// The holder's bodies, its own and its inlined copies, that hold none of the addresses found: neither the line
  /// nor the next line with code kept a row there.
  std::vector<const block *> bodies_without(const std::vector<const block *> &blocks) const {
    std::vector<const block *> bodies;
    if (s_.blockvector == nullptr) return bodies;
    for (const block *b : s_.blockvector->blocks)
      if (b->function != nullptr && body_of(b) == b &&
          std::ranges::none_of(blocks, [&](const block *at) { return body_of(at) == b; }))
        bodies.push_back(b);
    return bodies;
  }

  /// Puts the places that `place(code, body)` finds in each body around the addresses that `moved_on` takes in
  /// those addresses' stead, as `land` does, and in the bodies that hold none of the addresses found, where the
  /// same code lies; whether there were any around the addresses.
  template <class MovedOn, class Place>
  bool land_places(std::vector<line_address> &found, std::vector<const block *> &blocks, int line,
                   const MovedOn &moved_on, const Place &place) const {
    std::vector<std::pair<const block *, std::vector<code_entry>>> landed;
    const std::vector<const block *> others = bodies_without(blocks);
    for (const block *body : moved_on_bodies(found, blocks, moved_on)) {
      const std::shared_ptr<const function_entries> code =
          function_entries::at(get_objfile_arch(*s_.objfile), body->startaddr);
      if (code == nullptr || code->code() == nullptr) continue;
      std::vector<code_entry> places = place(*code, *body);
      if (!places.empty()) landed.emplace_back(body, std::move(places));
    }
    if (landed.empty()) return false;
    for (const block *body : others) {
      const std::shared_ptr<const function_entries> code =
          function_entries::at(get_objfile_arch(*s_.objfile), body->startaddr);
      if (code == nullptr || code->code() == nullptr) continue;
      std::vector<code_entry> places = place(*code, *body);
      if (!places.empty()) landed.emplace_back(body, std::move(places));
    }
    return land(found, blocks, line, moved_on, landed);
  }

private:
  symtab &s_;
  const symbol &holder_;
};

} // namespace

/// The name of a copy's function without its scope and template arguments, as a call in the source writes it.
std::string_view called_name(const symbol &function) {
  std::string_view name = symbol_natural_name(function);
  if (const size_t scope = name.rfind("::"); scope != std::string_view::npos) name.remove_prefix(scope + 2);
  return name.substr(0, name.find('<'));
}

namespace {

/// Whether the copy `b` is of a function that a call on the lines from `from` to `to` names.
bool called_between(std::string_view text, const block &b, int from, int to) {
  if (b.function == nullptr) return false;
  const std::string_view name = called_name(*b.function);
  const std::string_view names[] = {name};
  return !name.empty() && names_between(text, from, to, names);
}

/// Where a plain statement without code at the start of an `if` body, or after such statements there, runs in the
/// bodies of the function `holder` (the line's function, whose lines run from `first` to `closing`) that `moved_on`
/// takes the line's addresses of, where the compiler merged the body's code, and that of the calls it makes, with
/// another path's (a state's `motor_on(1); enter(OPENING);` with another state's same calls, an error's count and
/// reset with another error's): where control leaves the test for that code, on the way into the body
/// (`function_entries::merged_body_landings`), or, for a test of a value for equality with a constant, where its branch
/// by that equality goes the equal way (`function_entries::equal_constant_entry`). Whether it has such places, which
/// replace the next line's code.
template <class MovedOn>
bool land_in_merged_body(symtab &s, std::string_view text, int line, const symbol &holder, int closing,
                         std::vector<line_address> &found, std::vector<const block *> &blocks,
                         const MovedOn &moved_on) {
  const int first = holder.line;
  if (s.objfile == nullptr || !plain_statement_on_line(text, line)) return false;
  const std::optional<int> head = if_head_line(text, line);
  if (!head || *head <= first || *head >= line) return false;
  // Where the `if` ends, its `else` chain with it. An `else` whose test has no code of its own may lie in the test's
  // rows, whose ways into either body are then none of the line's alone.
  const std::optional<int> braced = block_opened_on_line(text, *head);
  const std::optional<std::pair<int, int>> orelse = else_after_body(text, line);
  const int past = orelse ? orelse->second : braced ? *braced : *head + 1;
  // The statements of the body from its start to the line's last statement without code after it: the calls they
  // make are the copies that the merged code runs on into.
  int last = line;
  while (last + 1 < closing && plain_statement_on_line(text, last + 1)) ++last;
  for (int r = *head + 1; r <= last; ++r)
    if (statement_on_line(text, r) && !plain_statement_on_line(text, r)) return false;
  const auto calls = [&](const block &b) { return called_between(text, b, *head + 1, last); };
  // The constant that the test compares a value with for equality, a literal or an enumerator.
  const std::optional<std::pair<std::string_view, bool>> equals = if_test_equals(text, *head);
  const auto tested_constant = [&](const block &body) -> std::optional<long long> {
    if (!equals) return std::nullopt;
    if (const std::optional<long long> literal = literal_value(equals->first))
      return equals->second ? -*literal : *literal;
    const symbol *named = lookup_symbol(equals->first, &body, VAR_DOMAIN, nullptr);
    if (named == nullptr || named->aclass() != LOC_CONST) return std::nullopt;
    return named->ginfo.value.ivalue;
  };
  // Where statements of the body before the line keep code, the line's calls only.
  const auto own_calls = [&](const block &b) { return called_between(text, b, line, last); };
  return holder_bodies(s, holder).land_places(
      found, blocks, line, moved_on, [&](const function_entries &code, const block &body) {
        const std::vector<code_entry> none;
        // Only where the body's statements from the line on keep no code there, and the test does; where statements
        // before the line keep code (`faults++;` before the merged calls), the line runs where control leaves their
        // code for the merged code.
        bool codeless = true;
        for (int r = line; r <= last && codeless; ++r) codeless = code.line_code(s, r, body).empty();
        if (!codeless) return none;
        bool before_coded = false;
        for (int r = *head + 1; r < line && !before_coded; ++r) before_coded = !code.line_code(s, r, body).empty();
        if (before_coded)
          return code.merged_body_landings(s, *head + 1, line - 1, line - 1, body, first, closing, own_calls, true);
        // A test of a value for equality with a constant goes into the body where its branch by that equality goes
        // on the equal way, wherever the code it goes to runs on, past the `else` test too.
        if (const std::optional<long long> constant = tested_constant(body))
          if (const std::optional<code_entry> entry = code.equal_constant_entry(s, *head, *constant, body))
            return std::vector<code_entry>{*entry};
        // An `else` test without code of its own lies in the test's rows: the way into its body is known only where a
        // line of that body, or its closing brace, keeps code of its own, which that way comes to.
        if (orelse && code.line_code(s, orelse->first, body).empty()) {
          bool else_coded = false;
          for (int r = orelse->first + 1; r <= orelse->second && !else_coded; ++r)
            else_coded = !code.line_code(s, r, body).empty();
          if (!else_coded) return none;
        }
        return code.merged_body_landings(s, *head, *head, past, body, first, closing, calls);
      });
}

/// Where a statement without code at the start of a `case`, right after its label, runs in the bodies of the function
/// `holder` that `moved_on` takes the line's addresses of, where the compiler merged the case's code with another
/// path's (a lexer's `src++;` for a blank with the `else src++;` of its `default`) and tests the `switch` value against
/// each case's constant in turn: where the test for the label's constant goes into the case
/// (`function_entries::equal_constant_entry`), once each time the case runs. So does a `break;` after such statements.
/// Only a label of an integer or character constant, on a line of its own. Whether it has such places, which replace
/// the next line's code.
template <class MovedOn>
bool land_in_case(symtab &s, std::string_view text, int line, const symbol &holder, std::vector<line_address> &found,
                  std::vector<const block *> &blocks, const MovedOn &moved_on) {
  const int first = holder.line;
  if (s.objfile == nullptr ||
      !(plain_statement_on_line(text, line) || unconditional_jump_on_line(text, line) == "break"))
    return false;
  // The label, with only plain statements between.
  int label = line - 1;
  while (label > first && plain_statement_on_line(text, label)) --label;
  const std::optional<long long> constant = label > first ? case_label_constant(text, label) : std::nullopt;
  if (!constant) return false;
  // The `switch` whose block holds the label.
  static constexpr std::string_view switches[] = {"switch"};
  int head = 0;
  for (int k = label - 1; k > first && head == 0; --k)
    if (const std::optional<int> closes = block_opened_on_line(text, k); closes && *closes >= line)
      head = names_between(text, k, k, switches) ? k : -1;
  if (head <= 0) return false;
  // The cases before that fall into this one, each right after the one before it, up to one whose last statement
  // jumps: each label with the line of its first statement (a label before another label has none).
  std::vector<std::pair<long long, int>> falling;
  for (int at = label;;) {
    int prev = at - 1;
    while (prev > head && !statement_on_line(text, prev) && !case_label_constant(text, prev)) --prev;
    if (prev <= head) break;
    if (const std::optional<long long> c = case_label_constant(text, prev)) {
      falling.emplace_back(*c, at);
      at = prev;
      continue;
    }
    if (!plain_statement_on_line(text, prev) || !unconditional_jump_on_line(text, prev).empty()) break;
    int before = prev;
    while (before > head && plain_statement_on_line(text, before)) --before;
    const std::optional<long long> c = before > head ? case_label_constant(text, before) : std::nullopt;
    if (!c) break;
    falling.emplace_back(*c, before + 1);
    at = before;
  }
  return holder_bodies(s, holder).land_places(
      found, blocks, line, moved_on, [&](const function_entries &code, const block &body) {
        std::vector<code_entry> places;
        // Only where the case's statements up to the line keep no code there.
        bool codeless = true;
        for (int r = label; r <= line && codeless; ++r) codeless = code.line_code(s, r, body).empty();
        if (!codeless) return places;
        const std::optional<code_entry> entry = code.equal_constant_entry(s, head, *constant, body);
        if (!entry) return places;
        places.push_back(*entry);
        // A case that falls in, keeping no code either, runs on into the line: where the test for its constant goes
        // into it, as for its own statements (folded into a register set on that way). The cases before one that
        // keeps code, or whose test is not found, are not told.
        for (const auto &[c, from] : falling) {
          bool coded = false;
          for (int r = from; r < label && !coded; ++r) coded = !code.line_code(s, r, body).empty();
          const std::optional<code_entry> in = coded ? std::nullopt : code.equal_constant_entry(s, head, c, body);
          if (!in) break;
          if (std::ranges::find(places, *in) == places.end()) places.push_back(*in);
        }
        return places;
      });
}

/// Where a plain statement without code in an `if` body without `else`, or a braced body's closing brace, runs in the
/// bodies of the function `holder` that `moved_on` takes the line's addresses of, where none of the body's statements
/// keeps code: where the test's branch, taken where the test holds, lands on code that only it reaches, which the
/// compiler gave the row of the line after the body or none (`neg = 1;` folded into `mov 1, %i3` at the join), not the
/// other way to the join, past the body (`function_entries::body_at_test_target`). The closing brace of a body whose
/// statements keep code runs where that code runs on into the join, not at the join, which the test's way past the
/// body reaches too. A statement right after an `if` whose body, without braces, is a jump inside the function (`if
/// (len > 8) goto resync;` before a `default`'s `break;`) runs where the test fails, as the body of the opposite test
/// would. Whether it has such places, which replace the next line's code.
template <class MovedOn>
bool land_at_test_target(symtab &s, std::string_view text, int line, const symbol &holder, int closing,
                         std::vector<line_address> &found, std::vector<const block *> &blocks,
                         const MovedOn &moved_on) {
  const int first = holder.line;
  if (s.objfile == nullptr) return false;
  const holder_bodies bodies(s, holder);
  // (A `return` there leaves an inlined copy by ways that the compiler may share with the copy's other returns, and the
  // way on past its test need not be the statement's only way in.)
  const auto jumps_within = [](std::string_view jump) {
    return jump == "goto" || jump == "break" || jump == "continue";
  };
  if (line - 2 > first && statement_on_line(text, line) &&
      (plain_statement_on_line(text, line) || !unconditional_jump_on_line(text, line).empty()) &&
      braceless_body_on_line(text, line - 1) && if_head_line(text, line - 1) == line - 2 &&
      jumps_within(unconditional_jump_on_line(text, line - 1)) && !else_after_body(text, line - 1) &&
      !braceless_body_on_line(text, line - 2) && line_in_block_of(text, line - 2, line)) {
    const std::optional<bool> unequal = if_test_holds_when_unequal(text, line - 2),
                              greater = if_test_holds_when_greater(text, line - 2);
    const test_sense opposite{unequal ? std::optional<bool>(!*unequal) : std::nullopt,
                              greater ? std::optional<bool>(!*greater) : std::nullopt};
    return bodies.land_places(found, blocks, line, moved_on, [&](const function_entries &code, const block &body) {
      std::vector<code_entry> places = code.body_at_test_target(s, line - 2, body, opposite);
      if (!places.empty()) return places;
      // A test that the compiler made into something else (a bit of a mask) still parts the jump's way from the way
      // on to where the line moves on to.
      std::vector<CORE_ADDR> joins;
      for (size_t i = 0; i < found.size(); ++i)
        if (moved_on(found[i]) && bodies.body_of(blocks[i]) == &body) joins.push_back(found[i].sal.pc);
      return code.way_on_to(s, line - 2, body, joins);
    });
  }
  if (else_after_body(text, line)) return false;
  std::optional<int> head = if_head_line(text, line), braced;
  if (head) braced = block_opened_on_line(text, *head);
  // Or the body's braces alone on the line after the head's, where the opening one goes on into the body.
  static constexpr std::string_view elses[] = {"else"};
  const auto braces_after_head = [&](int k) -> std::optional<int> {
    const std::optional<int> closes = block_opened_on_line(text, k);
    if (!closes || *closes < line || statement_on_line(text, k) || !if_statement_begins_on_line(text, k - 1) ||
        block_opened_on_line(text, k - 1) || names_between(text, *closes, *closes + 1, elses))
      return std::nullopt;
    return closes;
  };
  if (head && !braced && *head + 1 <= line) {
    braced = braces_after_head(*head + 1);
    if (!braced && !braceless_body_on_line(text, line)) return false;
  }
  for (int k = line; !head && k > first + 1; --k) {
    if (!block_opened_on_line(text, k)) continue;
    if ((braced = braces_after_head(k))) head = k - 1;
    break;
  }
  const bool opening_brace = head && braced && *head + 1 == line;
  if (!head || *head <= first || *head >= line) return false;
  // The body's lines: the braced block the head opens, or the one statement after the head.
  if (braced ? *braced >= closing : !braceless_body_on_line(text, line) || *head != line - 1) return false;
  const int last = braced ? *braced - 1 : line;
  // A statement of the body, or the brace that closes it, alone on its line.
  if (!plain_statement_on_line(text, line) && !opening_brace && (line != braced || statement_on_line(text, line)))
    return false;
  // Nor a body that makes calls: where the compiler merged them with another path's, control comes into the body
  // through that code (`land_in_merged_body`).
  if (call_written_in(text, *head + 1, last)) return false;
  for (int r = *head + 1; r <= last; ++r)
    if (statement_on_line(text, r) && !plain_statement_on_line(text, r)) return false;
  const test_sense sense{if_test_holds_when_unequal(text, *head), if_test_holds_when_greater(text, *head)};
  return bodies.land_places(found, blocks, line, moved_on, [&](const function_entries &code, const block &body) {
    std::vector<code_entry> places;
    bool coded = false;
    for (int r = *head + 1; r <= last && !coded; ++r) coded = !code.line_code(s, r, body).empty();
    if (!coded) return code.body_at_test_target(s, *head, body, sense);
    // The closing brace after the body's code: where that code runs on into each of the next line's places.
    if (line != braced) return places;
    for (size_t i = 0; i < found.size(); ++i)
      if (moved_on(found[i]) && bodies.body_of(blocks[i]) == &body) {
        const std::optional<std::vector<code_entry>> e = code.body_left_for(s, *head, last, body, found[i].sal.pc);
        if (!e) return std::vector<code_entry>{};
        places.insert(places.end(), e->begin(), e->end());
      }
    return places;
  });
}

/// Drops the addresses that `moved_on` takes, in the function's own bodies, of a `break` after a plain statement of its
/// block that calls the function itself, where the compiler made that call a jump back to the function's start
/// (`function_entries::line_runs_on_to`): the `break` runs where the call returns, with every other way out, and has no
/// place there. Whether it dropped any.
template <class MovedOn>
bool drop_after_call_made_jump(symtab &s, std::string_view text, int line, const symbol &holder,
                               std::vector<line_address> &found, std::vector<const block *> &blocks,
                               const MovedOn &moved_on) {
  // The function's name as a call writes it: without its scope, template arguments and parameters.
  std::string_view name = symbol_natural_name(holder);
  name = name.substr(0, name.find('('));
  if (const size_t scope = name.rfind("::"); scope != std::string_view::npos) name.remove_prefix(scope + 2);
  const std::string_view names[] = {name.substr(0, name.find('<'))};
  if (s.objfile == nullptr || unconditional_jump_on_line(text, line) != "break" || line - 1 <= holder.line ||
      !plain_statement_on_line(text, line - 1) || names[0].empty() || !names_between(text, line - 1, line - 1, names) ||
      !line_in_block_of(text, line - 1, line))
    return false;
  bool dropped = false;
  keep_addresses(found, blocks, [&](size_t i) {
    const block *body = moved_on(found[i]) ? function_block_of(blocks[i]) : nullptr;
    if (body == nullptr || block_inlined_p(body)) return true;
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*s.objfile), body->startaddr);
    if (code == nullptr || code->code() == nullptr) return true;
    // The call may keep no code of its own where the compiler laid out the function's work again in its stead: the
    // statement before it, which runs on into it, goes back there.
    int from = line - 1;
    if (code->line_code(s, from, *body).empty() && from - 1 > holder.line && plain_statement_on_line(text, from - 1) &&
        line_in_block_of(text, from - 1, line))
      --from;
    if (code->line_code(s, from, *body).empty() || code->line_runs_on_to(s, from, *body, found[i].sal.pc)) return true;
    dropped = true;
    return false;
  });
  return dropped;
}

/// Where a plain statement without code whose call's inlined copy the compiler merged with another call's (two
/// handlers' `set_int(&sp[-1], ...);` in one copy of no call line) runs in the bodies of the function `holder` (whose
/// lines run from `first` to `closing`) that `moved_on` takes the line's addresses of: where control leaves the code
/// of the statements before it in its block for the merged copy (`function_entries::merged_body_landings`), not at the
/// other call's code that the next line with code may be. Whether it has such places, which replace those addresses.
template <class MovedOn>
bool land_in_merged_call(symtab &s, std::string_view text, int line, const symbol &holder, int closing,
                         std::vector<line_address> &found, std::vector<const block *> &blocks,
                         const MovedOn &moved_on) {
  const int first = holder.line;
  // (An `if` body has its own rule, above.)
  if (s.objfile == nullptr || !plain_statement_on_line(text, line) || if_head_line(text, line)) return false;
  // The block that holds the line, inside the function's own: its statements before the line lead to it.
  int open = 0;
  for (int k = line - 1; k > first && open == 0; --k)
    if (const std::optional<int> closes = block_opened_on_line(text, k); closes && *closes >= line)
      open = *closes < closing ? k : -1;
  if (open <= 0 || open + 1 >= line) return false;
  const auto calls = [&](const block &b) { return block_merged_copy(&b) && called_between(text, b, line, line); };
  return holder_bodies(s, holder).land_places(
      found, blocks, line, moved_on, [&](const function_entries &code, const block &body) {
        if (!code.line_code(s, line, body).empty() || code.line_code(s, line - 1, body).empty())
          return std::vector<code_entry>{};
        return code.merged_body_landings(s, open + 1, line - 1, line - 1, body, first, closing, calls, true);
      });
}

/// Where an `if` test without code after a call line whose code is all an inlined copy of the call runs in the
/// bodies of the function `holder` (whose lines run from `first` to `closing`) that `moved_on` takes the line's
/// addresses of, where the compiler merged the statement's test into the copy's own (`e = find_slot(t, key);`, then
/// `if (!e) return;` and `if (!e->used) {`, decided by the search's own tests): where control leaves the copy for
/// good, on the ways that go on to the line's code or past it, not to where a jump between the two lines goes.
/// Only `if` tests and their jumps may lie between. Whether it has such places, which replace the next line's code.
template <class MovedOn>
bool land_after_copy(symtab &s, std::string_view text, int line, const symbol &holder, int closing,
                     std::vector<line_address> &found, std::vector<const block *> &blocks, const MovedOn &moved_on) {
  const int first = holder.line;
  if (s.objfile == nullptr || !if_statement_begins_on_line(text, line)) return false;
  const holder_bodies holders(s, holder);
  return holders.land_places(found, blocks, line, moved_on, [&](const function_entries &code, const block &body) {
    const std::vector<code_entry> none;
    int call = line - 1;
    while (call > first && code.line_code(s, call, body).empty()) --call;
    if (call <= first || !plain_statement_on_line(text, call)) return none;
    // The lines between, each an `if` test without code or a jump: the jumps' targets are where the line does not go.
    std::vector<int> avoid;
    for (int r = call + 1; r < line; ++r) {
      if (!statement_on_line(text, r)) continue;
      if (!jump_on_line(text, r)) {
        if (!if_statement_begins_on_line(text, r)) return none;
        continue;
      }
      const std::optional<std::vector<int>> targets = jump_targets(text, r, first, closing);
      if (!targets) return none;
      avoid.insert(avoid.end(), targets->begin(), targets->end());
    }
    // The call line's code is all one copy of its call.
    std::vector<const block *> copies;
    for (const block *b : blocks_called_on_line(s, call))
      if (holders.body_of(b->superblock) == &body) copies.push_back(b);
    if (copies.size() != 1) return none;
    const block *copy = copies.front();
    const std::vector<code_range> own = code.copy_code(*copy);
    const std::vector<code_range> all = code.line_code(s, call, body);
    if (std::ranges::any_of(all, [&](const code_range &r) {
          return std::ranges::none_of(own, [&](const code_range &o) { return o.start <= r.start && r.end <= o.end; });
        }))
      return none;
    return code
        .exits_onto_lines(*copy, s, first, closing,
                          [&](int to) { return to >= line && std::ranges::find(avoid, to) == avoid.end(); })
        .value_or(none);
  });
}

/// Where a `break` on `line`, after a call whose inlined copy is all the code of the line before, runs in the bodies of
/// the function `holder` where the compiler merged the `break`s of several such cases into one tail (the code that
/// several cases' calls of the same function share, jumping to the end of the `switch`), whether it gave the tail the
/// line's row or another such `break`'s: where that copy is left on to the tail, on each of its ways out. The tail's
/// code runs on the other cases' paths too, where the line does not run. A way out that cannot be followed there
/// leaves the line no place in that body. Whether it has such places or none, which replace the line's own.
bool land_on_merged_tail(symtab &s, std::string_view text, int line, const symbol &holder, int closing,
                         std::vector<line_address> &found, std::vector<const block *> &blocks) {
  const int call = line - 1;
  if (s.objfile == nullptr || unconditional_jump_on_line(text, line) != "break" || call <= holder.line ||
      !plain_statement_on_line(text, call) || line >= closing)
    return false;
  const holder_bodies holders(s, holder);
  // The copy of each body whose call line's code is all of it.
  std::vector<std::pair<const block *, const block *>> copies;
  for (const block *b : blocks_called_on_line(s, call)) {
    const block *body = holders.body_of(b->superblock);
    if (body == nullptr || block_merged_copy(b)) continue;
    if (const auto in = std::ranges::find_if(copies, [&](const auto &c) { return c.first == body; });
        in != copies.end())
      in->second = nullptr;
    else
      copies.emplace_back(body, b);
  }
  const auto place = [&](const function_entries &code, const block &body,
                         const block &copy) -> std::optional<std::vector<code_entry>> {
    const std::nullopt_t none = std::nullopt;
    const std::vector<code_range> called = code.copy_code(copy);
    // The line's own rows, where it keeps any outside the copy, come before the copy is left: its argument's
    // computation laid out among the copy's code.
    const std::vector<code_range> all = code.line_code(s, call, body);
    const CORE_ADDR copy_end = called.empty() ? 0 : std::ranges::max(called, {}, &code_range::end).end;
    if (std::ranges::any_of(all, [&](const code_range &r) {
          return r.end > copy_end && std::ranges::none_of(called, [&](const code_range &o) {
                   return o.start <= r.start && r.end <= o.end;
                 });
        }))
      return none;
    const code_map &map = *code.code();
    const auto same_function = [&](CORE_ADDR pc) {
      const block *b = function_block_of(block_for_pc(pc));
      return b != nullptr && block_inlined_p(b) && b->function != nullptr &&
             symbol_search_name(*b->function) == symbol_search_name(*copy.function);
    };
    // Where each way out runs straight on to, through code of no line and code that the copies of the same function
    // share (their common exit, laid out in another's range) at most: the first row of another line of the function,
    // and whether every way comes to it.
    const copy_ways_out ways = code.copy_exits(copy);
    std::optional<int> to;
    bool followed = !ways.exits.empty() && ways.unplaced.empty(), merged = false;
    for (const code_entry &e : ways.exits) {
      if (!followed) break;
      // Past a branch that counts on one way only, where that way goes.
      const code_instruction *t = map.instruction_at(e.once);
      code_place at{e.at, t != nullptr && t->delayed && e.at == e.once + map.width()};
      if (e.counts_when != transfer_way::either && t != nullptr && t->conditional && t->target)
        at = {e.counts_when == transfer_way::taken ? *t->target : e.once + (t->delayed ? 2 : 1) * map.width(), false};
      std::optional<int> reached;
      for (int steps = 0; steps < 16 && !reached; ++steps) {
        merged |= !ranges_hold(called, at.pc) && same_function(at.pc);
        if (!at.as_slot && !ranges_hold(called, at.pc) && !same_function(at.pc))
          if (const symtab_and_line row = find_pc_line(at.pc, false); row.line != 0) {
            if (row.symtab != &s || function_block_of(block_for_pc(at.pc)) != &body) break;
            reached = row.line;
            break;
          }
        const std::vector<code_place> after = map.places_after(at);
        if (after.size() != 1) break;
        at = after.front();
      }
      followed = reached && (!to || *to == *reached);
      to = reached;
    }
    // The tail: the line's own code, or another `break` after a call whose code the compiler gave the merged tail,
    // or, where the copies' code itself is merged (the calls' common end laid out once), the code past the `switch`
    // where the `break` goes.
    const int tail_line = to.value_or(line);
    const bool past_switch = merged && tail_line == break_target_line(text, line);
    if (tail_line != line && !past_switch &&
        (unconditional_jump_on_line(text, tail_line) != "break" || !plain_statement_on_line(text, tail_line - 1) ||
         tail_line <= holder.line || tail_line >= closing))
      return none;
    const std::vector<code_range> tail = code.line_code(s, tail_line, body);
    if (tail.empty()) return none;
    // The tail is entered, through code of no line at most, from code that is neither the copy's nor the tail's: from
    // the other statements whose code the compiler merged into it.
    bool shared = false;
    for (const code_entry &e : code.line_entries(s, tail_line, body)) {
      std::vector<code_place> pending = map.places_before({e.at, false});
      std::set<code_place> seen;
      while (!pending.empty() && !shared && seen.size() < 64) {
        const code_place p = pending.back();
        pending.pop_back();
        if (!seen.insert(p).second || ranges_hold(tail, p.pc) || ranges_hold(called, p.pc)) continue;
        const symtab_and_line row = find_pc_line(p.as_slot ? p.pc - map.width() : p.pc, false);
        if (row.line != 0 || !map.contains(p.pc)) {
          shared = true;
          break;
        }
        for (const code_place q : map.places_before(p)) pending.push_back(q);
      }
    }
    if (!shared) return none;
    if (!followed) return std::vector<code_entry>{};
    if (!past_switch) return ways.exits;
    // Past the `switch`, every case comes to that code: the `break` stops there for the passes that entered this
    // case's copy, which its entries mark.
    const std::vector<code_entry> joins = code.line_entries(s, tail_line, body);
    const std::vector<code_entry> entered = code.copy_entries(copy);
    if (joins.size() != 1 || entered.empty() ||
        std::ranges::any_of(entered, [](const code_entry &e) { return e.counts_when != transfer_way::either; }))
      return none;
    code_entry join = joins.front();
    for (const code_entry &e : entered) join.marked_at.push_back(e.once);
    return std::vector{join};
  };
  std::vector<std::pair<const block *, std::vector<code_entry>>> landed;
  for (const auto &[body, copy] : copies) {
    if (copy == nullptr) continue;
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*s.objfile), body->startaddr);
    if (code == nullptr || code->code() == nullptr) continue;
    if (std::optional<std::vector<code_entry>> places = place(*code, *body, *copy))
      landed.emplace_back(body, std::move(*places));
  }
  const auto unplaced = [&](const line_address &at) { return !at.placed && at.sal.symtab == &s; };
  return holders.land(found, blocks, line, unplaced, landed);
}

} // namespace

/// Whether the code at `pc` of the body `within`, the function whose lines run from `first` to `closing`, is the way
/// out of a `return` of the file's text other than the one on `line`: the return's code runs in the transfer's delay
/// slot or runs straight on into it, or the return is an `if`'s, whose test's branch lands there for it.
bool way_out_of_other_return(const function_entries &code, symtab &file, std::string_view text, int line, int first,
                             int closing, const block &within, CORE_ADDR pc) {
  const auto other_return = [&](CORE_ADDR at) {
    const symtab_and_line row = find_pc_line(at, false);
    return row.symtab != nullptr && row.line != line && filename_cmp(row.symtab->filename, file.filename) == 0 &&
           return_begins_line(text, row.line);
  };
  const std::vector<code_place> slots = code.code()->places_after({pc, false});
  if (std::ranges::any_of(slots, [&](code_place q) { return q.as_slot && other_return(q.pc); })) return true;
  const std::vector<code_place> before = code.code()->places_before({pc, false});
  if (std::ranges::any_of(before, [&](code_place q) { return other_return(q.pc); })) return true;
  for (int r = first + 1; r < closing; ++r) {
    if (r == line || !return_begins_line(text, r)) continue;
    const std::optional<std::vector<int>> targets = jump_targets(text, r, first, closing);
    const std::optional<int> head = targets ? if_head_line(text, r) : std::nullopt;
    if (!head || *head < first) continue;
    std::vector<code_entry> landings = code.jump_landings(file, *head, r - 1, *targets, within, first, closing);
    keep_landings_of_constant(*code.code(), text, r, landings);
    for (const code_entry &e : landings)
      if (e.at == pc || e.once == pc) return true;
  }
  return false;
}

/// The copy of the function `holder` whose code, or whose last place on a way out, the place `at` is: the one that is
/// `copy` or holds it, else the one inside the body `copy` (anywhere where that is not known). Null where none is, or
/// several are.
const block *copy_of_place(const line_address &at, const block *copy, const symbol &holder) {
  symtab *s = at.sal.symtab;
  if (s == nullptr || s->objfile == nullptr) return nullptr;
  const std::shared_ptr<const function_entries> code = function_entries::at(get_objfile_arch(*s->objfile), at.sal.pc);
  if (code == nullptr || code->code() == nullptr) return nullptr;
  const auto holds_place = [&](const block &b) {
    if (ranges_hold(code->copy_code(b), at.sal.pc)) return true;
    return std::ranges::any_of(code->copy_exits(b).exits,
                               [&](const code_entry &e) { return e.at == at.sal.pc || e.once == at.sal.pc; });
  };
  for (const block *b = copy; b != nullptr; b = b->superblock)
    if (block_inlined_p(b) && same_definition(declared_in(b, *s), &holder) && holds_place(*b)) return b;
  const block *within = nullptr;
  if (s->blockvector != nullptr)
    for (const block *b : s->blockvector->blocks) {
      if (b == nullptr || !block_inlined_p(b) || !same_definition(declared_in(b, *s), &holder) ||
          (copy != nullptr && !contained_in(b, copy)) || !holds_place(*b))
        continue;
      if (within != nullptr) return nullptr;
      within = b;
    }
  return within;
}

/// Whether a pass through one of the `returns` of the function `holder` (whose lines run from `holder.line` to
/// `closing`), in its copy that holds the place `at` (inside `copy`, where that is known), may come to that place:
/// where the return's code, or where its `if`'s test lands for it, comes to the place within the copy, or is reached
/// from it on the way the place counts. Such a pass never runs a line that goes on to the place from a path of its own.
/// True also where such a return cannot be found in the copy, as nothing then tells its passes apart.
bool returns_pass_place(const line_address &at, const block *copy, const symbol &holder, int closing,
                        std::span<const int> returns) {
  symtab *s = at.sal.symtab;
  if (returns.empty()) return false;
  if (s == nullptr || s->objfile == nullptr) return true;
  const std::optional<std::string> text = source_file_text(*s);
  if (!text) return true;
  const std::shared_ptr<const function_entries> code = function_entries::at(get_objfile_arch(*s->objfile), at.sal.pc);
  if (code == nullptr || code->code() == nullptr) return true;
  const code_map &map = *code->code();
  const block *within = copy_of_place(at, copy, holder);
  if (within == nullptr) return true;
  const std::vector<code_range> ranges = code->copy_code(*within);
  // Whether control goes from one of `from` to one of `to` in the copy's code, or leaves the copy there.
  const auto reaches = [&](std::vector<code_place> pending, const std::set<CORE_ADDR> &to) {
    std::set<code_place> seen;
    while (!pending.empty()) {
      const code_place p = pending.back();
      pending.pop_back();
      if (to.contains(p.pc)) return true;
      if (!seen.insert(p).second || !ranges_hold(ranges, p.pc)) continue;
      // Too long a walk to tell: count it as reached.
      if (seen.size() > 4096) return true;
      for (const code_place q : map.places_after(p)) pending.push_back(q);
    }
    return false;
  };
  // The ways on from the place that a stop there counts: past a conditional branch that counts one way only, that
  // way's code, with the delay slot, which both ways run.
  std::vector<code_place> from_place{{at.sal.pc, false}};
  std::optional<CORE_ADDR> slot;
  if (const code_instruction *x = map.instruction_at(at.sal.pc);
      at.sal.counts_when != transfer_way::either && x != nullptr && x->conditional && x->target) {
    if (x->delayed) slot = at.sal.pc + map.width();
    from_place = {
        {at.sal.counts_when == transfer_way::taken ? *x->target : at.sal.pc + (x->delayed ? 2 : 1) * map.width(),
         false}};
  }
  for (const int r : returns) {
    std::set<CORE_ADDR> starts;
    for (const code_range &row : code->line_code(*s, r, *within)) starts.insert(row.start);
    // A return without code of its own, in an `if`: its pass goes on from where the test lands for it, or at least
    // from the test's code, which the ways both into the return and past it take.
    const std::optional<int> head = starts.empty() ? if_head_line(*text, r) : std::nullopt;
    if (head && *head > holder.line) {
      if (const std::optional<std::vector<int>> targets = jump_targets(*text, r, holder.line, closing)) {
        std::vector<code_entry> landings =
            code->jump_landings(*s, *head, r - 1, *targets, *within, holder.line, closing);
        keep_landings_of_constant(map, *text, r, landings);
        for (const code_entry &e : landings) starts.insert(e.at);
      }
      if (starts.empty())
        for (const code_range &row : code->line_code(*s, *head, *within)) starts.insert(row.start);
    }
    if (starts.empty()) return true;
    std::vector<code_place> from_return;
    for (const CORE_ADDR pc : starts) from_return.push_back({pc, false});
    if (reaches(from_return, {at.sal.pc}) || reaches(from_place, starts) || (slot && starts.contains(*slot)))
      return true;
  }
  return false;
}

/// The lines whose own code is a tail that the compiler merged from several statements (`land_on_merged_tail`).
void land_on_merged_tails(const linespec &ls, int line, std::vector<line_address> &found,
                          std::vector<const block *> &blocks) {
  for (symtab *s : ls.file_symtabs)
    if (const std::optional<line_in_function> in = read_line_in_function(s, line))
      land_on_merged_tail(*s, in->text, line, *in->holder, in->closing, found, blocks);
}

/// A line without code inside a function does not go on to the code of a line past the function's closing brace
/// that runs inside the function's own code, such as a lambda's body inlined into a copy of the function that calls
/// it: that code is another function's, and the line does not run there. The function's opening lines run where it
/// is entered, not in a function defined inside it. A line without code in an inlined copy whose own statement is a
/// `return`, `goto` or `throw` (one that the compiler merged into the code before it) does not go on to the next
/// line's code in that copy: control leaves the line for elsewhere, and that code runs on another path, where a stop
/// would show a line that did not run. The function's last `return`, right before its closing brace, goes on there.
/// In the function's own body, a statement goes on to the next line with code where the text runs on to it from the
/// line; a blank line, a comment or a brace always does, as at every level.
void keep_own_path(const linespec &ls, int line, std::vector<line_address> &found, std::vector<const block *> &blocks) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->blockvector == nullptr) continue;
    const auto moved_on = [&](const line_address &at) {
      return !at.placed && at.sal.line != line && at.sal.symtab == s;
    };
    if (std::ranges::none_of(found, moved_on)) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text) continue;
    set_current_program_space(s->objfile ? s->objfile->pspace : current_program_space());
    const std::optional<std::pair<const symbol *, int>> around = function_around(*s, *text, line);
    if (!around) continue;
    const auto [holder, closing] = *around;
    const bool opening = runs_straight_through(*text, holder->line, line);
    keep_addresses(found, blocks, [&](size_t i) {
      if (!moved_on(found[i])) return true;
      if (found[i].sal.line > closing && runs_inside(blocks[i], *holder, *s)) return false;
      return !opening || !defined_inside(blocks[i], *holder);
    });
    const auto first = std::ranges::find_if(found, moved_on);
    if (first == found.end()) continue;
    const int next = first->sal.line;
    // The function's last `return`, right before its closing brace, goes on there. A brace or a statement after the
    // jump, which does not run, goes on to the next line with code, as at every level.
    const auto returns_to_brace = [&] {
      if (!return_begins_line(*text, line) || next != around->second) return false;
      for (int r = line + 1; r < next; ++r)
        if (statement_on_line(*text, r)) return false;
      return true;
    };
    // In the function's own body, a statement whose code the compiler left out, or merged into code that other
    // lines share, does not go on to the next line with code past a `return` before a line other than the closing
    // brace, nor past a `break` into another case of the `switch`: that code runs on another path, and the line has no
    // place. Other jumps may go to that very line (a `goto` to the label before it, a `continue` to a loop's test),
    // and the line goes on there as written.
    static constexpr std::string_view returns[] = {"return", "throw"}, breaks[] = {"break"},
                                      cases[] = {"case", "default"}, switches[] = {"switch"};
    const bool past_return = names_between(*text, line, next - 1, returns) && next != closing;
    const bool into_case = names_between(*text, line, next - 1, breaks) &&
                           names_between(*text, line + 1, next, cases) &&
                           !names_between(*text, line, next - 1, switches);
    // A statement alone in the body, without braces, of an `if` on the line before, without `else`.
    const auto braceless_if_body = [](std::string_view text, int line) {
      const std::optional<int> head = if_head_line(text, line);
      return head && *head == line - 1 && braceless_body_on_line(text, line) && statement_on_line(text, line) &&
             !jump_on_line(text, line) && !else_after_body(text, line);
    };
    // Nor into the body of the `else` after the `if` body that holds the line, which control from the line goes past.
    // (The code of the `else` line itself may be the jump past that body, where the line's code ends.)
    const std::optional<std::pair<int, int>> skipped_else = else_after_body(*text, line);
    const bool into_else = skipped_else && skipped_else->first < next && next <= skipped_else->second;
    // Nor past the end of the loop whose body holds it: control goes on round the loop. (A jump on the way, such as
    // a `return` after a `default:`, has its own rules, and the `}` that closes a `while` body goes on to the next line
    // with code, as at every level.)
    const std::optional<int> loop_end = loop_body_end(*text, line);
    bool past_loop = loop_end && line < *loop_end && next > *loop_end;
    for (int r = line; past_loop && r < next; ++r) past_loop = !jump_on_line(*text, r);
    // Nor to the end of its `switch`, where its case's `break` goes: every case that leaves by its `break` joins there.
    const bool case_to_join = unconditional_jump_on_line(*text, line) == "break" &&
                              names_between(*text, line, line, cases) && break_target_line(*text, line) == next;
    // So does a `}` that closes a block there, where the statements after it have no code either. A `break` into
    // another case leaves the line for the other case's code in an inlined copy of the function as in its own body; a
    // copy's `return` has its own rule, below.
    const bool closes_block = !statement_on_line(*text, line) && !runs_straight_through(*text, line, line);
    const auto in_copy = [&](const block *at) {
      if (at == nullptr) return false;
      for (const block *b : blocks_inside_function(at))
        if (b->function != nullptr && b->function->is_inlined) return true;
      return false;
    };
    // (Rules that find the line's places in each body where it runs, an inlined copy's as well as the function's.)
    const auto in_no_copy = [](const block *) { return false; };
    // A `goto`, `break` or `return` of an `if` runs where its test's branch lands for it, wherever the next line's
    // code lies: where the code it goes to is entered only that way.
    if (statement_on_line(*text, line) && !returns_to_brace() &&
        land_jump(*s, *text, line, *holder, closing, found, blocks, moved_on, in_copy))
      ;
    // A statement at the start of a `case` whose code the compiler merged with another path's runs where the test for
    // the case's constant goes into that code.
    else if (land_in_case(*s, *text, line, *holder, found, blocks, moved_on))
      ;
    // A statement at the start of an `if` body whose code the compiler merged with another path's runs where the
    // test goes into that code.
    else if (land_in_merged_body(*s, *text, line, *holder, closing, found, blocks, moved_on))
      ;
    // One of a body whose code the compiler folded into the join, on the way only the test's branch takes, runs there.
    else if (land_at_test_target(*s, *text, line, *holder, closing, found, blocks, moved_on))
      ;
    // A `break` after a call of the function itself that the compiler made a jump back to its start runs where that
    // call returns, with every other way out.
    else if (drop_after_call_made_jump(*s, *text, line, *holder, found, blocks, moved_on))
      ;
    // A test after a call whose inlined copy the compiler merged it into runs where the copy is left for it.
    else if (land_after_copy(*s, *text, line, *holder, closing, found, blocks, moved_on))
      ;
    // A call whose copy the compiler merged with another call's runs where the statements before it go into it.
    else if (land_in_merged_call(*s, *text, line, *holder, closing, found, blocks, moved_on))
      ;
    // The body of an `if`, without braces, where the compiler kept no code of the test either (it folded both into
    // code that runs whichever way the test goes): no code runs only where the test holds, and the next line's code
    // runs on both ways, so the line has no place in the function's own bodies.
    else if (braceless_if_body(*text, line) && !line_has_code(*s, line - 1))
      keep_addresses(found, blocks, [&](size_t i) { return !moved_on(found[i]) || in_copy(blocks[i]); });
    // The closing brace of a `for` body goes back round the loop, to its increment: the code past the loop runs on
    // the way out of the loop's test, which does not pass the brace (the brace runs where the body's last statement
    // is left, `place_loop_brace_after_body`). (A `while` body's brace is where its line goes on at every level, as
    // the test's code follows it.)
    else if (closes_loop_body(*text, line) && next > line)
      keep_addresses(found, blocks, [&](size_t i) { return !moved_on(found[i]) || in_copy(blocks[i]); });
    // The `}` after an `if` and its `else` at the end of a block runs where the code of either body is left.
    else if (land_after_arms(*s, *text, line, holder->line, closing, found, blocks, moved_on, in_copy))
      ;
    // A plain statement after one that runs on to it runs where control leaves that one's code, where the compiler
    // put its code in code of no line there (the delay slot of a jump of no line).
    else if (land_after_line(*s, *text, line, holder->line, closing, found, blocks, moved_on, in_copy))
      ;
    // The `} else` after an `if` body runs where control leaves the body's last statement for the jump past the
    // `else`.
    else if (land_past_if_body(*s, *text, line, holder->line, closing, found, blocks, moved_on, in_no_copy))
      ;
    // (A `switch` that the lines hold is left by its own `break`s for the line after it, where all its paths join.)
    else if ((statement_on_line(*text, line) || closes_block) && !returns_to_brace() &&
             (past_return || into_case || ((into_else || past_loop || case_to_join) && statement_on_line(*text, line))))
      keep_addresses(found, blocks, [&](size_t i) {
        return !moved_on(found[i]) || (!into_case && !into_else && !past_loop && !case_to_join && in_copy(blocks[i]));
      });
    // So has one whose test keeps no code but the inlined copies that it calls, where no way of theirs was found to
    // run only into the body: their branches test what the copies compare (`is_vowel(c)`'s letters), and all of them
    // go on to the next line's code, where the compiler folded the body's work into a value that they set.
    else if (braceless_if_body(*text, line) && !line_has_rows(*s, line - 1))
      keep_addresses(found, blocks, [&](size_t i) { return !moved_on(found[i]) || in_copy(blocks[i]); });
    // A statement whose call's inlined copy the compiler merged with another call's into one copy of no call line
    // (`x = sel(a);` and `x = sel(b);` on two paths), and that keeps no code of its own, has its code in that copy,
    // which the other path runs too: the next line's code that the merged copy runs on into, where the paths join, is
    // not where the line is entered, and the line has no place there. So has an `else` or a brace before such a
    // statement, which goes on to it.
    int calling = line;
    while (calling < next && !statement_on_line(*text, calling)) ++calling;
    if (calling < next) {
      std::vector<const block *> merged;
      for (const block *b : s->blockvector->blocks) {
        if (!block_merged_copy(b) || b->function == nullptr) continue;
        std::string_view name = symbol_natural_name(*b->function);
        if (const size_t scope = name.rfind("::"); scope != std::string_view::npos) name.remove_prefix(scope + 2);
        name = name.substr(0, name.find('<'));
        const std::string_view names[] = {name};
        if (!name.empty() && names_between(*text, calling, calling, names)) merged.push_back(b);
      }
      const auto after_merged = [&](const line_address &at) {
        if (s->objfile == nullptr) return false;
        const std::shared_ptr<const function_entries> code =
            function_entries::at(get_objfile_arch(*s->objfile), at.sal.pc);
        if (code == nullptr || code->code() == nullptr) return false;
        const std::vector<code_place> before = code->code()->places_before({at.sal.pc, false});
        return std::ranges::any_of(before, [&](code_place q) {
          const block *from = block_for_pc(q.pc);
          return std::ranges::any_of(merged, [&](const block *b) { return contained_in(from, b); });
        });
      };
      if (!merged.empty())
        keep_addresses(found, blocks, [&](size_t i) { return !moved_on(found[i]) || !after_merged(found[i]); });
    }
    // A `break` or `continue` stays inside the copy, whose next statement's code the compiler may lay on the line's
    // own path: such a line goes on as written.
    const std::string_view jump = unconditional_jump_on_line(*text, line);
    if ((jump != "return" && jump != "goto" && jump != "throw") || returns_to_brace()) continue;
    // Only in an inlined copy, whose paths the compiler laid out, is the next line's code on another path.
    const auto in_copy_of_holder = [&](const block *at) {
      if (at == nullptr) return false;
      for (const block *b : blocks_inside_function(at))
        if (b->function != nullptr && b->function->is_inlined && declared_in(b, *s) == around->first) return true;
      return false;
    };
    keep_addresses(found, blocks, [&](size_t i) { return !moved_on(found[i]) || !in_copy_of_holder(blocks[i]); });
  }
}

} // namespace vesk
