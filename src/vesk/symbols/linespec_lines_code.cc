// A line's code: its rows and the inlined copies it calls in each file, or those of the later line with code that a
// line without code runs on to, kept to the paths and functions the line runs in.
#include "libquarn/file_name.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/linespec_lines_internal.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <utility>

namespace vesk {

namespace {

/// The inlined copies called from `line` of the file of `s`: where each begins.
void add_inlined_calls(symtab *s, int line, program_space *space, std::vector<line_address> &found) {
  for (const block *b : blocks_called_on_line(*s, line)) {
    // The unit's other symtabs of the same file share its blocks, and a row of the line where the copy begins is
    // its call already. A row there of the line's code in another body is not, such as a lambda's inlined into the
    // copy.
    const block *body = line_body(b->superblock, s, line);
    const bool seen = std::ranges::any_of(found, [&](const line_address &other) {
      return other.sal.pspace == space &&
             (other.call == b || (other.call == nullptr && other.sal.pc == b->startaddr &&
                                  line_body(block_for_pc_sect(other.sal.pc, other.sal.section), s, line) == body));
    });
    if (seen) continue;
    line_address at;
    at.sal.pspace = space;
    at.sal.symtab = s;
    at.sal.line = line;
    at.sal.pc = b->startaddr;
    at.call = b;
    found.push_back(at);
  }
}

/// The addresses of the line in each file: its own rows, and the starts of the inlined copies that it calls, where
/// the caller is shown about to enter them; the copies are the line's code wherever its own rows lie. Else, when no
/// file has code there, the addresses of the nearest later line that has.
std::vector<line_address> find_line_addresses(const linespec &ls, int line) {
  std::vector<line_address> found;
  const linetable_entry *best = nullptr;
  const auto decode = [&](int wanted) {
    for (symtab *s : ls.file_symtabs) {
      if (s == nullptr) continue;
      program_space *space = s->objfile ? s->objfile->pspace : current_program_space();
      set_current_program_space(space);
      for (CORE_ADDR pc : find_pcs_for_symtab_line(s, wanted, &best)) {
        line_address at;
        at.sal.pspace = space;
        at.sal.symtab = s;
        at.sal.line = wanted;
        at.sal.pc = pc;
        found.push_back(at);
      }
    }
  };
  const auto add_calls = [&](int wanted) {
    for (symtab *s : ls.file_symtabs)
      if (s != nullptr) add_inlined_calls(s, wanted, s->objfile ? s->objfile->pspace : current_program_space(), found);
  };
  decode(line);
  add_calls(line);
  if (!found.empty()) return found;
  // The nearest later line with code: its rows, and the copies it calls, which may be all its code.
  int next = best != nullptr ? best->line : 0;
  for (symtab *s : ls.file_symtabs)
    if (s != nullptr)
      if (const int calling = next_line_calling(*s, line, next != 0 ? next + 1 : 0);
          calling != 0 && (next == 0 || calling < next))
        next = calling;
  if (next != 0) {
    decode(next);
    add_calls(next);
  }
  return found;
}

/// The function body in which the line's code at `at` runs: a copy that the line calls runs in the body making the
/// call, and a block nested in a body is the body's, as one line's code in a macro's braces and around them is.
const block *block_of_line_address(const line_address &at) {
  set_current_program_space(at.sal.pspace);
  const block *b = at.call != nullptr ? at.call->superblock : block_for_pc_sect(at.sal.pc, at.sal.section);
  return line_body(b, at.sal.symtab, at.sal.line);
}

/// The two variables of line `line` of `text` where it holds only the assignment of one to the other, `m = c;`: the
/// one assigned and the one read.
std::optional<std::pair<std::string_view, std::string_view>> variable_assigned_variable(std::string_view text,
                                                                                        int line) {
  size_t start = 0;
  for (int l = 1; l < line; ++l) {
    start = text.find('\n', start);
    if (start == std::string_view::npos) return std::nullopt;
    ++start;
  }
  std::string_view rest = text.substr(start, text.find('\n', start) - start);
  const auto skip_blanks = [&] {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  };
  const auto name = [&]() -> std::string_view {
    skip_blanks();
    size_t n = 0;
    while (n < rest.size() && (std::isalnum((unsigned char)rest[n]) || rest[n] == '_')) ++n;
    if (n == 0 || std::isdigit((unsigned char)rest[0])) return {};
    const std::string_view word = rest.substr(0, n);
    rest.remove_prefix(n);
    return word;
  };
  const auto take = [&](char c) {
    skip_blanks();
    if (rest.empty() || rest.front() != c) return false;
    rest.remove_prefix(1);
    return true;
  };
  const std::string_view target = name();
  if (target.empty() || !take('=') || (!rest.empty() && rest.front() == '=')) return std::nullopt;
  const std::string_view value = name();
  if (value.empty() || !take(';')) return std::nullopt;
  skip_blanks();
  if (!rest.empty()) return std::nullopt;
  return std::pair{target, value};
}

/// The functions' bodies in which `line` has places already, its own rows or where it runs in a copy without code:
/// they keep them. None when one of those places lies in no function.
std::optional<std::set<const block *>> bodies_placed_already(int line, const std::vector<line_address> &found,
                                                             const std::vector<const block *> &blocks) {
  std::set<const block *> placed;
  for (size_t i = 0; i < found.size(); ++i)
    if (found[i].placed || found[i].sal.line == line) placed.insert(function_block_of(blocks[i]));
  if (placed.contains(nullptr)) return std::nullopt;
  return placed;
}

/// A statement of the braced body of an `if` without `else` whose head, with the `{`, is all of its line: the head's
/// line, the first line with a statement past the body's `}`, and whether the body's last statement always jumps
/// away (`goto out;`). Only for the body's first statement, or its last where that is the jump. None for any other
/// line.
struct braced_if_body {
  int head = 0, after = 0;
  bool ends_in_jump = false;
  /// `line` is that jump, not the first statement.
  bool jump = false;
};
std::optional<braced_if_body> statement_of_braced_if_body(std::string_view text, int line) {
  const std::optional<int> head = if_head_line(text, line);
  if (!head || braceless_body_on_line(text, line) || !if_statement_begins_on_line(text, *head) ||
      else_after_body(text, line))
    return std::nullopt;
  const std::optional<int> closing = block_opened_on_line(text, *head);
  if (!closing || *closing <= line || (line > *head + 1 && !line_in_block_of(text, *head + 1, line)))
    return std::nullopt;
  braced_if_body body{.head = *head};
  int first = 0, last = 0;
  for (int l = *head + 1; l < *closing; ++l)
    if (statement_on_line(text, l)) {
      if (first == 0) first = l;
      last = l;
    }
  body.ends_in_jump = last != 0 && !unconditional_jump_on_line(text, last).empty();
  body.jump = line != first && line == last && body.ends_in_jump;
  if (first != *head + 1 || (line != first && !body.jump)) return std::nullopt;
  const int lines = int(std::ranges::count(text, '\n')) + 1;
  for (int l = *closing + 1; l <= lines && body.after == 0; ++l)
    if (statement_on_line(text, l)) body.after = l;
  if (body.after == 0) return std::nullopt;
  return body;
}

/// A loop's body without braces that keeps no row of its own, whose code the compiler put in the delay slot of the
/// loop's branch back, or between the loop's test and that branch, under the heading line's row (`s1++;` of
/// `while (*s1)`): it runs each time that branch goes round (`function_entries::body_in_branch_slot`), not where the
/// next line's code runs, in each body where it does. So does an `if`'s body whose code is of no line, right where
/// the test goes on into it (`function_entries::body_past_test`).
void place_body_in_branch_slot(const linespec &ls, int line, std::vector<line_address> &found,
                               std::vector<const block *> &blocks) {
  if (line < 2) return;
  const std::optional<std::set<const block *>> placed = bodies_placed_already(line, found, blocks);
  if (!placed) return;
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->objfile == nullptr || s->linetable == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text || !statement_on_line(*text, line)) continue;
    const std::optional<braced_if_body> braced = statement_of_braced_if_body(*text, line);
    if (!braced && !braceless_body_on_line(*text, line)) continue;
    // A loop's body runs each time its branch back goes round; an `if`'s where its test goes on into it.
    const bool loop_body = !braced && runs_straight_through(*text, line, line) &&
                           (while_loop_heads_line(*text, line - 1) || for_loop_heads_line(*text, line - 1));
    const std::optional<bool> holds_when_unequal =
        loop_body || braced ? std::nullopt : if_test_holds_when_unequal(*text, line - 1);
    const bool if_body = holds_when_unequal.has_value();
    // A variable given another's value under an `if` runs where the compiler's move of the one register into the
    // other does, whatever the test.
    const std::optional<std::pair<std::string_view, std::string_view>> assigned =
        braced || loop_body || if_body || !if_statement_begins_on_line(*text, line - 1)
            ? std::nullopt
            : variable_assigned_variable(*text, line);
    if (!braced && !loop_body && !if_body && !assigned) continue;
    // A `continue;` or `break;` alone runs where the test sends control on its way, on the way where the test holds.
    const std::string_view jump =
        if_body && does_no_work_on_line(*text, line) ? unconditional_jump_on_line(*text, line) : std::string_view{};
    const bool loop_jump = jump == "continue" || jump == "break";
    // Other lines are placed so only where they have the next line's places, which a jump has not.
    if (found.empty() && !loop_jump && !assigned && !(braced && braced->jump)) continue;
    program_space *space = s->objfile->pspace;
    set_current_program_space(space);
    std::set<const block *> bodies;
    for (const linetable_entry &row : s->linetable->items)
      if (row.line == (braced ? braced->head : line - 1))
        if (const block *body = function_block_of(block_for_pc(row.pc)); body != nullptr) bodies.insert(body);
    for (const block *body : bodies) {
      if (placed->contains(body)) continue;
      const std::shared_ptr<const function_entries> code =
          function_entries::at(get_objfile_arch(*s->objfile), body->startaddr);
      const std::optional<code_entry> entry =
          code == nullptr ? std::nullopt
          : braced
              ? code->braced_body_past_test(*s, braced->head, braced->after, *body, braced->ends_in_jump, braced->jump)
          : assigned  ? code->move_past_test(*s, line - 1, *body, assigned->first, assigned->second)
          : loop_body ? code->body_in_branch_slot(*s, line - 1, *body)
          : loop_jump ? code->jump_at_test(*s, line - 1, *body, *holds_when_unequal, jump == "break")
                      : code->body_past_test(*s, line - 1, *body, *holds_when_unequal);
      if (!entry) continue;
      keep_addresses(found, blocks,
                     [&](size_t i) { return found[i].sal.pspace != space || function_block_of(blocks[i]) != body; });
      add_entry_place(found, blocks, space, s, line, *entry, body);
    }
  }
}

/// Whether `function`, an inlined copy whose declaration names no line, is the constructor of the class whose body
/// opens at line `head` of `text`: its name is the class's twice (`Meter::Meter()`), and the head names the class
/// after its key.
bool made_constructor_of_class_at(const symbol &function, std::string_view text, int head) {
  const std::string_view name = symbol_natural_name(function);
  const std::string_view qualified = name.substr(0, name.find('('));
  const size_t scope = qualified.rfind("::");
  if (scope == std::string_view::npos) return false;
  const std::string_view member = qualified.substr(scope + 2);
  // The class's own name, past its scopes and without a template's arguments.
  std::string_view owner = qualified.substr(0, scope);
  owner = owner.substr(0, owner.find('<'));
  if (const size_t outer = owner.rfind("::"); outer != std::string_view::npos) owner.remove_prefix(outer + 2);
  if (member.empty() || owner != member) return false;
  size_t start = 0;
  for (int l = 1; l < head && start != std::string_view::npos; ++l) {
    start = text.find('\n', start);
    if (start != std::string_view::npos) ++start;
  }
  if (start == std::string_view::npos) return false;
  const std::string_view heading = text.substr(start, text.find('\n', start) - start);
  for (const std::string_view key : {"class ", "struct "}) {
    const size_t at = heading.find(key);
    if (at == std::string_view::npos) continue;
    const size_t word = heading.find_first_not_of(' ', at + key.size());
    if (word != std::string_view::npos && heading.substr(word).starts_with(member)) {
      const size_t past = word + member.size();
      if (past == heading.size() || !(std::isalnum((unsigned char)heading[past]) || heading[past] == '_')) return true;
    }
  }
  return false;
}

/// A line before every function, or between two, whose code moved on past the head of a class, goes on to the
/// members that the compiler made for that class, declared where its body opens (a constructor that gives the members
/// their values as their declarations write them), where the debug information keeps them: each is entered where a
/// breakpoint on it stops, in its own body or in each inlined copy. Their code has the rows of the members'
/// declarations, later in the class, where the line moved on past them. None where no such member comes first.
std::optional<line_code> made_members_code(const linespec &ls, int line, const std::vector<line_address> &found) {
  if (found.empty() || std::ranges::any_of(found, [&](const line_address &at) { return at.sal.line == line; }) ||
      line_inside_function(ls.file_symtabs, line))
    return std::nullopt;
  const int next = std::ranges::min(found, {}, [](const line_address &at) { return at.sal.line; }).sal.line;
  line_code code;
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->objfile == nullptr || s->blockvector == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text) continue;
    std::optional<int> head;
    for (int l = line; l < next && !head; ++l) {
      if (const std::optional<std::pair<int, int>> definition = function_definition_lines(*text, l);
          definition && definition->first > line)
        break;
      // The head is the line of the class key; a blank line or comment before it begins no declaration.
      if (statement_on_line(*text, l) && class_body_opens_at(*text, l)) head = l;
    }
    if (!head) continue;
    program_space *space = s->objfile->pspace;
    set_current_program_space(space);
    for (const block *b : s->blockvector->blocks) {
      const symbol *declared = declared_in(b, *s);
      if (b->function == nullptr ||
          (declared != nullptr ? declared->line != *head : !made_constructor_of_class_at(*b->function, *text, *head)))
        continue;
      std::vector<symtab_and_line> entries;
      if (block_inlined_p(b))
        entries = inlined_copy_entries(b->function);
      else
        entries.push_back(find_function_start_sal(b->function, true));
      for (const symtab_and_line &entry : entries) {
        line_address at;
        at.sal = entry;
        at.sal.pspace = space;
        at.sal.symtab = s;
        at.sal.line = line;
        at.sal.function = nullptr;
        at.placed = true;
        code.addresses.push_back(at);
        code.blocks.push_back(function_block_of(b));
      }
    }
  }
  if (code.addresses.empty()) return std::nullopt;
  return code;
}

/// The last line of the loop headed on line `head` of `text`: the `}` of its braced body (or of a `do`'s), else the
/// body without braces on the next line, itself a loop's perhaps. None where `head` heads no loop.
std::optional<int> loop_end_line(std::string_view text, int head) {
  if (!for_loop_heads_line(text, head) && !while_loop_heads_line(text, head) && !line_opens_do_loop(text, head))
    return std::nullopt;
  if (const std::optional<int> closing = block_opened_on_line(text, head)) return closing;
  if (!statement_on_line(text, head + 1))
    if (const std::optional<int> closing = block_opened_on_line(text, head + 1)) return closing;
  if (const std::optional<int> inner = loop_end_line(text, head + 1)) return inner;
  // A `do`'s body without braces runs on to its closing test.
  if (!for_loop_heads_line(text, head) && !while_loop_heads_line(text, head))
    for (int test = head + 1; test < head + 4; ++test)
      if (do_loop_test_on_line(text, test)) return test;
  return head + 1;
}

} // namespace

/// The heading line and the last line of the innermost loop of the source that holds line `line`.
std::optional<std::pair<int, int>> innermost_loop_lines(std::string_view text, int line) {
  const std::optional<std::pair<int, int>> function = function_definition_lines(text, line);
  if (!function) return std::nullopt;
  for (int head = line - 1; head > function->first; --head)
    if (const std::optional<int> last = loop_end_line(text, head); last && *last >= line) return std::pair{head, *last};
  return std::nullopt;
}

std::optional<int> innermost_loop_end(std::string_view text, int line) {
  if (const std::optional<std::pair<int, int>> loop = innermost_loop_lines(text, line)) return loop->second;
  return std::nullopt;
}

namespace {

/// The last statement of a `for` or `while` loop's braced body that keeps no row of its own, right before the `}`,
/// after a statement that has rows: a store that the compiler put in the delay slot of the loop's branch back runs it
/// once each turn (`function_entries::store_in_branch_slot`), in each body that has the heading's rows.
void place_last_statement_in_branch_slot(const linespec &ls, int line, std::vector<line_address> &found,
                                         std::vector<const block *> &blocks) {
  if (line < 3) return;
  const std::optional<std::set<const block *>> placed = bodies_placed_already(line, found, blocks);
  if (!placed) return;
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->objfile == nullptr || s->linetable == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text || !plain_statement_on_line(*text, line) || !runs_on_to_next_line(*text, line)) continue;
    const std::optional<std::pair<int, int>> loop = innermost_loop_lines(*text, line);
    if (!loop || loop->second != line + 1 || statement_on_line(*text, loop->second) ||
        !(for_loop_heads_line(*text, loop->first) || while_loop_heads_line(*text, loop->first)) ||
        line - 1 <= loop->first || !statement_on_line(*text, line - 1))
      continue;
    const int heading = loop->first;
    program_space *space = s->objfile->pspace;
    set_current_program_space(space);
    std::set<const block *> bodies, before;
    for (const linetable_entry &row : s->linetable->items) {
      const block *body =
          row.line == heading || row.line == line - 1 ? function_block_of(block_for_pc(row.pc)) : nullptr;
      if (body == nullptr) continue;
      (row.line == heading ? bodies : before).insert(body);
    }
    for (const block *body : bodies) {
      if (placed->contains(body) || !before.contains(body)) continue;
      const std::shared_ptr<const function_entries> code =
          function_entries::at(get_objfile_arch(*s->objfile), body->startaddr);
      const std::optional<code_entry> entry =
          code == nullptr ? std::nullopt : code->store_in_branch_slot(*s, heading, *body);
      if (!entry) continue;
      keep_addresses(found, blocks,
                     [&](size_t i) { return found[i].sal.pspace != space || function_block_of(blocks[i]) != body; });
      add_entry_place(found, blocks, space, s, line, *entry, body);
    }
  }
}

/// The `}` that closes the braced body of a `for` loop, after a plain statement that is not the body of an `if`
/// without braces (which is not the only way there): where control leaves that statement's code, on its way round
/// to the increment, past its last work (`function_entries::landings_after`), in each body that has the statement's
/// rows, an inlined copy's as well as the function's own; where the statement keeps no code of its own and its store
/// is the delay slot of the loop's branch back, past that slot, either way the branch goes
/// (`function_entries::past_branch_slot`): one place in each body, inside a loop of its code. All or none: a body
/// where no such place is found, or where the statement keeps no code elsewhere, leaves the line as it was, without a
/// place there.
void place_loop_brace_after_body(const linespec &ls, int line, std::vector<line_address> &found,
                                 std::vector<const block *> &blocks) {
  const int before = line - 1;
  if (before < 2) return;
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->objfile == nullptr || s->linetable == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text || !closes_loop_body(*text, line) || !plain_statement_on_line(*text, before) ||
        !runs_on_to_next_line(*text, before) || braceless_body_on_line(*text, before))
      continue;
    const std::optional<std::pair<int, int>> function = function_definition_lines(*text, line);
    // (A brace with rows of its own, or places that a rule gave it, keeps them.)
    if (!function || std::ranges::any_of(found, [&](const line_address &at) {
          return at.sal.symtab == s && (at.placed || at.sal.line == line);
        }))
      continue;
    program_space *space = s->objfile->pspace;
    set_current_program_space(space);
    std::set<const block *> bodies;
    for (const linetable_entry &row : s->linetable->items)
      if (row.line == before)
        if (const block *body = function_block_of(block_for_pc(row.pc)); body != nullptr) bodies.insert(body);
    // A statement without a row anywhere may be the store in the slot of the loop's branch back: in the bodies that
    // have the rows of the loop's heading and of the statement before it, as where that statement is placed.
    const std::optional<std::pair<int, int>> loop = innermost_loop_lines(*text, before);
    if (bodies.empty() && loop && before - 1 > loop->first) {
      std::set<const block *> heading, earlier;
      for (const linetable_entry &row : s->linetable->items)
        if (row.line == loop->first || row.line == before - 1)
          if (const block *body = function_block_of(block_for_pc(row.pc)); body != nullptr)
            (row.line == loop->first ? heading : earlier).insert(body);
      std::ranges::set_intersection(heading, earlier, std::inserter(bodies, bodies.end()));
    }
    std::vector<std::pair<const block *, std::vector<code_entry>>> landed;
    for (const block *body : bodies) {
      const std::shared_ptr<const function_entries> code =
          function_entries::at(get_objfile_arch(*s->objfile), body->startaddr);
      std::optional<std::vector<code_entry>> places =
          code == nullptr ? std::nullopt
                          : code->landings_after(*s, before, *body, function->first, function->second, true);
      // A statement that keeps no code of its own where the compiler put its store in the delay slot of the loop's
      // branch back: the brace runs once the slot has, on the way to the next turn or out of the loop.
      if (places && places->empty() && loop)
        if (const std::optional<code_entry> slot = code->store_in_branch_slot(*s, loop->first, *body))
          if (const std::optional<code_entry> past = code->past_branch_slot(slot->once)) places = {{*past}};
      // One, in a loop of the code: where the compiler unrolled the loop, one way out of the statement's code may
      // close several turns, and where it scheduled the statement in parts among the others', each part's way out
      // is one in each turn.
      const auto in_loop = [&](const code_entry &e) {
        return std::ranges::any_of(code->code()->loops(),
                                   [&](const code_loop &loop) { return ranges_hold(loop.body, e.once); });
      };
      if (!places || places->size() != 1 || code->code() == nullptr || !in_loop(places->front())) {
        landed.clear();
        break;
      }
      landed.emplace_back(body, std::move(*places));
    }
    if (landed.empty()) continue;
    keep_addresses(found, blocks, [&](size_t i) { return found[i].sal.pspace != space || found[i].sal.symtab != s; });
    for (const auto &[body, places] : landed)
      for (const code_entry &e : places) add_entry_place(found, blocks, space, s, line, e, body);
  }
}

/// Where `called`, the code of a call of the function that holds it, is all a jump into the function's own code that
/// the compiler made of the call (with its delay slot): that jump, whose target is the only way out of the code.
std::optional<CORE_ADDR> jump_made_of_call(const function_entries &code, std::span<const code_range> called) {
  const code_map *map = code.code();
  if (map == nullptr) return std::nullopt;
  const unsigned width = map->width();
  std::optional<CORE_ADDR> jump;
  for (const code_place p : places_of(called, width)) {
    const code_instruction *x = map->instruction_at(p.pc);
    if (x == nullptr) return std::nullopt;
    if (p.as_slot || x->flow == code_flow::on) continue;
    if (x->flow != code_flow::branch || x->conditional || !x->target || jump || !x->delayed ||
        ranges_hold(called, *x->target) || !map->contains(*x->target))
      return std::nullopt;
    jump = p.pc;
  }
  if (!jump) return std::nullopt;
  const CORE_ADDR target = *map->instruction_at(*jump)->target;
  for (const code_place p : places_of(called, width))
    for (const code_place q : map->places_after(p))
      if (!code_map::place_in(q, called, width) && q != code_place{target, false}) return std::nullopt;
  return jump;
}

/// A call of the function that holds it, on a line of its own that keeps no code (`byte(b);` in `byte`), which the
/// compiler made a jump into the function's own code: in the function's own body, where the line before's code (its
/// rows, or the copies it calls) runs straight on, past its last
/// work, into that code, which other ways reach too (`function_entries::landings_after`). The `break;` right after
/// such a call runs once that code has done the call's work: its stop waits at the same place and is decided at the
/// return that control then comes to, on whichever way (`function_entries::ways_to_returns`). Where the call kept the
/// jump as its code (to the function's start, a loop), the `break;` stops at each return that control may then come
/// to, for the passes that the jump marks.
void place_after_call_made_jump(const linespec &ls, int line, std::vector<line_address> &found,
                                std::vector<const block *> &blocks) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->linetable == nullptr || std::ranges::any_of(found, [&](const line_address &at) {
          return at.sal.symtab == s && (at.placed || at.sal.line == line);
        }))
      continue;
    const std::optional<line_in_function> in = read_line_in_function(s, line);
    if (!in) continue;
    const auto &[text, space, holder, closing] = *in;
    // The name as the call writes it, without the parameters of a C++ function's full name.
    const std::string_view full = called_name(*holder);
    const std::string_view name = full.substr(0, full.find('('));
    // The call, and the line whose code comes before it.
    const bool after_call = does_no_work_on_line(text, line) && unconditional_jump_on_line(text, line) == "break" &&
                            line - 1 > holder->line && line_only_calls(text, line - 1, name);
    const int call = after_call ? line - 1 : line;
    const int before = call - 1;
    if (before <= holder->line || !line_only_calls(text, call, name) || !statement_on_line(text, before) ||
        !runs_straight_through(text, before, before) || !line_in_block_of(text, before, call))
      continue;
    // The function's own body, where the line before keeps code (its rows, or the copies it calls) and the call none.
    const block *body = holder->ginfo.value.block;
    if (body == nullptr || block_inlined_p(body)) continue;
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*s->objfile), body->startaddr);
    if (code == nullptr) continue;
    if (const std::vector<code_range> called = code->line_code(*s, call, *body); !called.empty()) {
      // The call kept its jump, with the call's row, back to the function's work (to its start, a loop): the `break;`
      // runs where the function then returns, however often the work turns, but only for the passes that jumped.
      const std::optional<CORE_ADDR> jump = after_call ? jump_made_of_call(*code, called) : std::nullopt;
      const code_instruction *x = jump ? code->code()->instruction_at(*jump) : nullptr;
      const std::optional<run_to_returns> run =
          x != nullptr ? code->ways_to_returns(*x->target, *body, true) : std::nullopt;
      if (!run) continue;
      keep_addresses(found, blocks, [&](size_t i) { return found[i].sal.pspace != space || found[i].sal.symtab != s; });
      for (const CORE_ADDR end : run->ends)
        add_entry_place(found, blocks, space, s, line, code_entry{.at = end, .once = end, .marked_at = {*jump}}, body);
      continue;
    }
    const std::optional<std::vector<code_entry>> places =
        code->landings_after(*s, before, *body, holder->line, closing, true);
    if (!places || places->size() != 1 || places->front().decided_at == 0) continue;
    code_entry e = places->front();
    if (after_call) {
      const std::optional<run_to_returns> run = code->ways_to_returns(e.once, *body);
      if (!run) continue;
      e.decided_at = run->ends.front();
      e.also_decided_at.assign(run->ends.begin() + 1, run->ends.end());
    }
    keep_addresses(found, blocks, [&](size_t i) { return found[i].sal.pspace != space || found[i].sal.symtab != s; });
    add_entry_place(found, blocks, space, s, line, e, body);
  }
}

/// Where `line` of `file` is a `return` without code of its own after a plain statement that runs straight on into
/// it in `body`'s own code (`state_ = Idle; return sum_;`, the value set in the return's delay slot): where control
/// goes on from that statement's code, one place, which is where the `return` runs.
std::optional<CORE_ADDR> return_landing(const function_entries &code, const symtab &file, std::string_view text,
                                        int line, const block &body, std::pair<int, int> function) {
  const int before = line - 1;
  if (unconditional_jump_on_line(text, line) != "return" || before <= function.first ||
      !plain_statement_on_line(text, before) || !runs_straight_through(text, before, before) ||
      !line_in_block_of(text, before, line))
    return std::nullopt;
  const std::optional<std::vector<code_entry>> places =
      code.landings_after(file, before, body, function.first, function.second, true);
  // The place where control goes on from the statement's code, where the `return` runs (the stop there is decided
  // once the statement's last instruction has run).
  if (!places || places->size() != 1 || !places->front().marked_at.empty() ||
      !places->front().also_decided_at.empty() ||
      (places->front().decided_at != 0 && places->front().decided_at != places->front().at))
    return std::nullopt;
  return places->front().at;
}

/// A line without code inside a loop of the source does not run where a line past that loop does: the places of the
/// next line with code that lie past the innermost loop holding the line are dropped, and the line is refused where
/// no other place is found for it.
void keep_within_loop(const linespec &ls, int line, std::vector<line_address> &found,
                      std::vector<const block *> &blocks) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text) continue;
    // Only a lone `continue;` or `break;`: a statement whose work the compiler folded into code after a loop that it
    // unrolled or removed runs there, and a brace or an `else` goes on to code that may lie past the loop.
    if (!does_no_work_on_line(*text, line) || !jump_on_line(*text, line)) continue;
    const std::optional<int> end = innermost_loop_end(*text, line);
    if (!end) continue;
    keep_addresses(found, blocks, [&](size_t i) {
      const line_address &at = found[i];
      return at.sal.symtab != s || at.placed || at.sal.line == line || at.sal.line <= *end;
    });
  }
}

} // namespace

/// A line without code that moves on to the next line's places at the function's returns, in its own code: where the
/// line is a `return` after a statement that runs into it, it runs at the return that statement lands at
/// (`return_landing`) and at none of the others; a later line without code (the `}` of a `switch` whose case that
/// was, the `return` after it) runs at the others, not where that `return` has left the function.
void place_returns_without_code(const linespec &ls, int line, std::vector<line_address> &found,
                                std::vector<const block *> &blocks) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->linetable == nullptr) continue;
    // Only a line placed at a later line's places, none of them placed by a rule of its own.
    if (std::ranges::any_of(found, [&](const line_address &at) {
          return at.sal.symtab == s && (at.placed || at.sal.line == line || at.call != nullptr);
        }))
      continue;
    const std::optional<line_in_function> in = read_line_in_function(s, line);
    if (!in) continue;
    const auto &[text, space, holder, closing] = *in;
    const block *body = holder->ginfo.value.block;
    if (body == nullptr || block_inlined_p(body)) continue;
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*s->objfile), body->startaddr);
    if (code == nullptr || code->code() == nullptr) continue;
    const auto in_body = [&](size_t i) {
      return found[i].sal.pspace == space && found[i].sal.symtab == s && blocks[i] != nullptr &&
             function_block_of(blocks[i]) == body;
    };
    const auto at_return = [&](size_t i) {
      const code_instruction *x = code->code()->instruction_at(found[i].sal.pc);
      return x != nullptr && x->flow == code_flow::ret;
    };
    size_t returns = 0;
    bool all_returns = true;
    for (size_t i = 0; i < found.size(); ++i)
      if (in_body(i)) {
        ++returns;
        all_returns &= at_return(i);
      }
    if (returns < 2 || !all_returns) continue;
    const std::pair function{holder->line, closing};
    if (const std::optional<CORE_ADDR> own = return_landing(*code, *s, text, line, *body, function)) {
      const auto here = [&](size_t i) { return !in_body(i) || found[i].sal.pc == *own; };
      bool kept = false;
      for (size_t i = 0; i < found.size(); ++i) kept |= in_body(i) && here(i);
      if (!kept) continue;
      keep_addresses(found, blocks, here);
      continue;
    }
    // The returns that an earlier `return` without code of the function leaves by: where its statement landed, or
    // the return that its place runs straight on to, reached no other way.
    std::set<CORE_ADDR> left;
    const code_map &map = *code->code();
    const auto return_reached = [&](CORE_ADDR pc) -> std::optional<CORE_ADDR> {
      code_place at{pc, false};
      for (int steps = 0; steps < 8; ++steps) {
        const code_instruction *x = map.instruction_at(at.pc);
        if (x == nullptr) return std::nullopt;
        if (x->flow == code_flow::ret) return at.pc;
        const std::vector<code_place> after = map.places_after(at);
        if (x->flow != code_flow::on || after.size() != 1 || map.places_before(after.front()) != std::vector{at})
          return std::nullopt;
        at = after.front();
      }
      return std::nullopt;
    };
    for (int earlier = line - 1; earlier > holder->line; --earlier) {
      if (const std::optional<CORE_ADDR> at = return_landing(*code, *s, text, earlier, *body, function)) {
        left.insert(*at);
        continue;
      }
      if (unconditional_jump_on_line(text, earlier) != "return" ||
          std::ranges::any_of(s->linetable->items, [&](const linetable_entry &row) { return row.line == earlier; }))
        continue;
      for (const symtab_and_line &sal : decode_line_places(*s, earlier))
        if (sal.line == earlier && function_block_of(block_for_pc(sal.pc)) == body)
          if (const std::optional<CORE_ADDR> ret = return_reached(sal.pc)) left.insert(*ret);
    }
    const auto stays = [&](size_t i) { return !in_body(i) || !left.contains(found[i].sal.pc); };
    size_t staying = 0;
    for (size_t i = 0; i < found.size(); ++i) staying += in_body(i) && stays(i) ? 1 : 0;
    if (left.empty() || staying == 0) continue;
    keep_addresses(found, blocks, stays);
  }
}

std::optional<call_made_jump> call_made_jump_on_line(symtab &file, int line, CORE_ADDR jump) {
  if (file.objfile == nullptr || file.linetable == nullptr || file.blockvector == nullptr) return std::nullopt;
  const std::optional<std::string> text = source_file_text(file);
  if (!text) return std::nullopt;
  const std::optional<std::pair<const symbol *, int>> around = function_around(file, *text, line);
  if (!around || around->first == nullptr || line <= around->first->line) return std::nullopt;
  // The name as the call writes it, without the parameters of a C++ function's full name.
  const std::string_view full = called_name(*around->first);
  if (!line_only_calls(*text, line, full.substr(0, full.find('(')))) return std::nullopt;
  const block *body = around->first->ginfo.value.block;
  if (body == nullptr || block_inlined_p(body)) return std::nullopt;
  const std::shared_ptr<const function_entries> code =
      function_entries::at(get_objfile_arch(*file.objfile), body->startaddr);
  if (code == nullptr || code->code() == nullptr) return std::nullopt;
  const std::vector<code_range> called = code->line_code(file, line, *body);
  if (called.empty() || jump_made_of_call(*code, called) != jump) return std::nullopt;
  const CORE_ADDR target = *code->code()->instruction_at(jump)->target;
  const std::optional<run_to_returns> run = code->ways_to_returns(target, *body, true);
  if (!run) return std::nullopt;
  return call_made_jump{target, run->ends};
}

line_code find_line_code(const linespec &ls, int line) {
  line_code code{find_line_addresses(ls, line), {}};
  if (std::optional<line_code> made = made_members_code(ls, line, code.addresses)) return std::move(*made);
  keep_own_function(code.addresses, ls.file_symtabs, line);
  for (const line_address &at : code.addresses) code.blocks.push_back(block_of_line_address(at));
  // A body whose rows of the line start no statement of their own, but go on with one in another body, runs the
  // line too: a second inlined copy of a one-line function laid out among the first's code. So it does for the
  // nearest later line with code, where the line has none.
  const int found = code.addresses.empty() ? 0 : code.addresses.front().sal.line;
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || found == 0) continue;
    program_space *space = s->objfile ? s->objfile->pspace : current_program_space();
    set_current_program_space(space);
    for (const auto &[body, pc] : line_row_bodies(*s, found)) {
      if (std::ranges::find(code.blocks, body) != code.blocks.end()) continue;
      line_address at;
      at.sal.pspace = space;
      at.sal.symtab = s;
      at.sal.line = found;
      at.sal.pc = pc;
      code.addresses.push_back(at);
      code.blocks.push_back(body);
    }
  }
  drop_rows_inside_later_copies(code.addresses, code.blocks, ls.file_symtabs, line);
  keep_own_path(ls, line, code.addresses, code.blocks);
  land_on_merged_tails(ls, line, code.addresses, code.blocks);
  add_copy_places(ls, line, code.addresses, code.blocks);
  add_returns_by_callers_test(ls, line, code.addresses, code.blocks);
  add_next_line_places(ls, line, code.addresses, code.blocks);
  place_body_in_branch_slot(ls, line, code.addresses, code.blocks);
  place_last_statement_in_branch_slot(ls, line, code.addresses, code.blocks);
  place_loop_brace_after_body(ls, line, code.addresses, code.blocks);
  place_after_call_made_jump(ls, line, code.addresses, code.blocks);
  keep_within_loop(ls, line, code.addresses, code.blocks);
  add_opening_line_in_instances(ls, line, code.addresses, code.blocks);
  // A line before every function, or between two, that moves on to one of the next function's opening lines runs
  // where that line does: also in the inlined copies that keep none of its code, and in the instances of a template
  // that have no row of it.
  if (found != 0 && found != line && !line_inside_function(ls.file_symtabs, line)) {
    add_copy_places(ls, found, code.addresses, code.blocks, true);
    add_opening_line_in_instances(ls, found, code.addresses, code.blocks);
  }
  return code;
}

} // namespace vesk
