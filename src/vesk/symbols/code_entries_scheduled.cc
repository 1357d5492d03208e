// The code of one call of an inlined copy that the compiler scheduled among the code of another line or call: a test
// around a later line's store, the result of a call taken after it, a call's code between a later line's, and the
// callee's first instructions laid out before the row that begins the next call.

#include "vesk/symbols/code_entries.h"

#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/line_lookup.h"

#include <array>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace vesk {

/// Whether the copy's code from `pc` on, which the piece `before` runs straight on into, goes by the condition codes
/// that `before` set, before it sets them itself: the compiler scheduled one call's test around the code of its
/// other lines (a count's store between its test and the branch), and the code there is no new call.
bool tests_conditions_set_before(const code_map &code, std::span<const code_range> ranges, code_range before,
                                 CORE_ADDR pc) {
  const unsigned width = code.width();
  bool tests = false;
  for (CORE_ADDR a = pc; ranges_hold(ranges, a) && !tests; a += width) {
    const code_instruction *x = code.instruction_at(a);
    if (x == nullptr || x->sets_conditions) return false;
    tests = x->tests_conditions;
    if (!tests && x->flow != code_flow::on) return false;
  }
  if (!tests) return false;
  for (CORE_ADDR a = before.end; a > before.start; a -= width) {
    const code_instruction *x = code.instruction_at(a - width);
    if (x == nullptr || (x->flow != code_flow::on && !x->sets_conditions)) return false;
    if (x->sets_conditions) return true;
  }
  return false;
}

namespace {

/// Whether the code in [from, to) runs straight on from each instruction to the next, but for the calls of routines
/// without lines (the helper of a multiplication) that a copy inside `copy` makes, which come back past their delay
/// slot.
bool runs_straight_through_helpers(const code_map &code, const block &copy, CORE_ADDR from, CORE_ADDR to) {
  const unsigned width = code.width();
  for (CORE_ADDR a = from; a < to; a += width) {
    const code_instruction *x = code.instruction_at(a);
    const std::vector<code_place> before = code.places_before({a, false});
    if (x == nullptr || before.size() != 1 || before.front().pc != a - width) return false;
    const block *in = function_block_at(a);
    if (x->flow == code_flow::call && x->delayed && x->target && in != &copy && contained_in(in, &copy) &&
        find_pc_line(*x->target, false).line == 0) {
      const code_instruction *slot = code.instruction_at(a + width);
      if (slot == nullptr || slot->flow != code_flow::on) return false;
      a += width;
    } else if (x->flow != code_flow::on) {
      return false;
    }
  }
  return true;
}

} // namespace

/// Whether the code at `pc`, inside the call before (`before`), takes the result of a call that the call before
/// made: control comes to `pc` only straight on from where that call returns, through the copy's own code alone (not
/// the caller's code scheduled after the call), a few instructions at the most, and the instruction at `pc` reads a
/// register that the callee gave its value, which nothing wrote since (`y = f(x)`'s
/// move of the value returned, or the use of a helper's product). That is the same pass of the copy going on after
/// the call, whichever line's row the compiler put there, not a new call of it.
bool takes_result_of_call(const code_map &code, const block &copy, std::span<const code_range> before, CORE_ADDR pc) {
  const unsigned width = code.width();
  register_set written = 0;
  code_place q{pc, false};
  std::optional<register_set> returned;
  for (int steps = 0; steps < 4 && !returned; ++steps) {
    const std::vector<code_place> into = code.places_before(q);
    if (into.size() != 1) return false;
    const code_place b = into.front();
    const code_instruction *call = code.instruction_at(b.pc - width);
    if (b.pc + width == q.pc && call != nullptr && call->flow == code_flow::call && call->delayed &&
        ranges_hold(before, b.pc - width)) {
      const code_instruction *slot = code.instruction_at(b.pc);
      if (slot == nullptr || slot->flow != code_flow::on) return false;
      returned = call->writes & ~written;
      break;
    }
    const code_instruction *x = b.as_slot ? nullptr : code.instruction_at(b.pc);
    const block *in = function_block_at(b.pc);
    if (x == nullptr || x->flow != code_flow::on || !ranges_hold(before, b.pc) || b.pc + width != q.pc ||
        (in != &copy && !contained_in(in, &copy)))
      return false;
    written |= x->writes;
    q = b;
  }
  if (!returned || *returned == 0) return false;
  // The instruction at `pc` itself uses what the callee set.
  const code_instruction *x = code.instruction_at(pc);
  return x != nullptr && !x->window && (x->reads & *returned) != 0;
}

/// Whether the piece `piece`, which begins with a row of the copy's first line `first` inside the range of the call
/// before (`before`), is that call's code that the compiler scheduled between the code of a later line: in one
/// straight run, the piece goes on with a value that its line's code before it set (the load whose sum it takes), and
/// the later line's row right after the piece with one that the same line's row right before it set (the other load
/// of its test). The code of the copies that the two lines call goes with them: the later piece of the first line's
/// call laid out before the piece's row (a multiplication's shift after its helper), and the later line's call laid
/// out after it. A new call gives its first line its own values, which the call before left.
bool interleaved_with_call_before(const code_map &code, const block &copy, code_range before, code_range piece,
                                  int first) {
  const unsigned width = code.width();
  // The piece's row, with the code of the copies that the first line calls next to it.
  CORE_ADDR first_start = piece.start, first_end = piece.start;
  while (first_start - width > before.start && function_block_at(first_start - width) != &copy &&
         line_in_copy(copy, first_start - width) == first)
    first_start -= width;
  while (first_end < piece.end && (function_block_at(first_end) == &copy || line_in_copy(copy, first_end) == first))
    first_end += width;
  const symtab_and_line later = find_pc_line(first_start - width, false);
  if (later.line <= first || later.pc < before.start || function_block_at(later.pc) != &copy ||
      !runs_straight_through_helpers(code, copy, before.start + width, first_end + width))
    return false;
  // The later line's code after the piece's row, as far as it runs straight on: its own row right after the piece,
  // or the copy that it calls, laid out in the piece.
  CORE_ADDR after = first_end, after_end = first_end + width;
  if (first_end == piece.end) {
    // Past the rows of the copy's other later lines that run straight on after the piece (the store of the line
    // between, before the later line's own sum).
    symtab_and_line row = find_pc_line(piece.end, false);
    const auto runs_on_between = [&](const symtab_and_line &r) {
      if (r.pc < piece.end || r.symtab != later.symtab || r.line <= first || r.line == later.line ||
          function_block_at(r.pc) != &copy)
        return false;
      for (CORE_ADDR a = r.pc; a < r.end; a += width)
        if (const code_instruction *x = code.instruction_at(a);
            x == nullptr || x->flow != code_flow::on || !only_run_on_into(code, a + width))
          return false;
      return true;
    };
    while (runs_on_between(row)) row = find_pc_line(row.end, false);
    if (row.pc < piece.end || row.line != later.line || row.symtab != later.symtab ||
        function_block_at(row.pc) != &copy)
      return false;
    after = row.pc;
    after_end = row.pc + width;
    while (after_end < row.end && only_run_on_into(code, after_end)) after_end += width;
  } else {
    if (function_block_at(first_end) == &copy || line_in_copy(copy, first_end) != later.line) return false;
    while (after_end < piece.end && line_in_copy(copy, after_end) == later.line && only_run_on_into(code, after_end))
      after_end += width;
  }
  // The line of the last code to write each register from the range's start on (0 for none), and of the last store
  // to each byte at a register plus a constant while the register keeps its value (a temporary in the frame).
  struct written {
    std::array<int, 64> registers{};
    std::map<std::pair<unsigned, int64_t>, int> bytes;
  } written_by;
  const auto note = [&](const code_instruction &x, int line) {
    if (x.stores) {
      const std::optional<code_instruction::memory_access> &m = x.accesses;
      // A store elsewhere, or through another register, may change any byte kept.
      std::erase_if(written_by.bytes, [&](const auto &kept) { return !m || !m->store || kept.first.first != m->base; });
      if (m && m->store)
        for (unsigned k = 0; k < m->size; ++k) written_by.bytes[{m->base, int64_t(m->offset) + k}] = line;
    }
    for (unsigned r = 0; r < written_by.registers.size(); ++r)
      if ((x.writes >> r) & 1) {
        written_by.registers[r] = line;
        std::erase_if(written_by.bytes, [&](const auto &kept) { return kept.first.first == r; });
      }
  };
  const auto note_writes = [&](CORE_ADDR from, CORE_ADDR to, int line) {
    for (CORE_ADDR a = from; a < to; a += width)
      if (const code_instruction *x = code.instruction_at(a)) note(*x, line);
  };
  // Whether the code in [from, to) uses a value that code of `line` wrote before it: in a register, or in the bytes
  // that a load takes.
  const auto uses_value_of = [&](CORE_ADDR from, CORE_ADDR to, int line) {
    for (CORE_ADDR a = from; a < to; a += width) {
      const code_instruction *x = code.instruction_at(a);
      if (x == nullptr || x->window) return false;
      for (unsigned r = 0; r < written_by.registers.size(); ++r)
        if (((x->reads >> r) & 1) && written_by.registers[r] == line) return true;
      if (const std::optional<code_instruction::memory_access> &m = x->accesses; m && !m->store)
        for (unsigned k = 0; k < m->size; ++k)
          if (const auto kept = written_by.bytes.find({m->base, int64_t(m->offset) + k});
              kept != written_by.bytes.end() && kept->second == line)
            return true;
      note(*x, -1);
    }
    return false;
  };
  // Code of the copy's own lines; that of a copy inside it writes for no line of this one.
  for (CORE_ADDR a = before.start; a < first_start; a += width) {
    const code_instruction *x = code.instruction_at(a);
    if (x == nullptr || x->window) return false;
    note_writes(a, a + width, function_block_at(a) == &copy ? find_pc_line(a, false).line : 0);
  }
  const written at_piece = written_by;
  if (!uses_value_of(first_start, first_end, first)) return false;
  written_by = at_piece;
  note_writes(first_start, after, -1);
  return uses_value_of(after, after_end, later.line);
}

/// Where the code of a copy that the first line of `copy` calls (line `first` of the file of `file`), at the end of
/// the call `before`, begins, where it runs straight on into `start`, the first line's row that begins the next call:
/// the compiler put the callee's first instructions before the caller's row (the load and subtraction of `if (full(r))`
/// before its test), and that call begins there. The callee's own call of a routine goes with its code; so does the
/// first line's row that the callee's code splits, laid out right before it (a load of the line's sum, then the
/// callee's multiplication, then the rest of the line): the call begins where that row begins. None where no such
/// code lies right before `start`, or where it is all of the call before.
std::optional<CORE_ADDR> callee_before_first_line(const code_map &code, const block &copy,
                                                  std::span<const code_range> before, CORE_ADDR start,
                                                  const symtab &file, int first) {
  const unsigned width = code.width();
  if (before.empty() || before.back().end != start) return std::nullopt;
  const code_range &last = before.back();
  // The copy that `copy`'s own code calls, of those around `pc`.
  const auto callee_at = [&](CORE_ADDR pc) -> const block * {
    const block *callee = nullptr;
    for (const block *b = block_for_pc(pc); b != nullptr && b != &copy; b = b->superblock)
      if (block_inlined_p(b)) callee = b;
    return callee;
  };
  // Whether control comes to `from` only as the delay slot of the call at `a`.
  const auto only_slot_of = [&](CORE_ADDR a, CORE_ADDR slot) {
    const std::vector<code_place> to_slot = code.places_before({slot, true});
    return !code.reached({slot, false}) && to_slot.size() == 1 && to_slot.front() == code_place{a, false};
  };
  CORE_ADDR from = start;
  while (from >= last.start + width) {
    const CORE_ADDR a = from - width;
    const block *callee = callee_at(a);
    const code_instruction *x = code.instruction_at(a);
    if (callee == nullptr || !contained_in(callee, &copy) || !block_called_on_line(callee, &file, first) ||
        x == nullptr ||
        !((x->flow == code_flow::on && only_run_on_into(code, from)) ||
          (x->flow == code_flow::call && x->delayed && only_slot_of(a, from))))
      break;
    from = a;
  }
  // Back to the start of the first line's row before the callee's code.
  while (from != start && from >= last.start + width) {
    const CORE_ADDR a = from - width;
    const code_instruction *x = code.instruction_at(a);
    const symtab_and_line row = find_pc_line(a, false);
    if (function_block_at(a) != &copy || row.symtab != &file || row.line != first || x == nullptr ||
        x->flow != code_flow::on || !only_run_on_into(code, from))
      break;
    from = a;
    if (row.pc == a) break;
  }
  if (from == start || (before.size() == 1 && from == last.start)) return std::nullopt;
  return from;
}

} // namespace vesk
