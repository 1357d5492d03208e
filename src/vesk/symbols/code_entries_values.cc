// Whether an inlined copy's parameters, and the variables of the code around it, are given their values anew: a new
// call of the copy where the compiler unrolled a loop around it, or the same call going on where a place only keeps
// the value it had.

#include "vesk/symbols/code_entries.h"

#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace vesk {

namespace {

bool value_kept_at(const code_map *code, const symbol &sym, const symbol_computed_ops &ops,
                   std::span<const std::pair<CORE_ADDR, CORE_ADDR>> places, CORE_ADDR pc);
bool part_kept_at(const code_map *code, const symbol &sym, const symbol_computed_ops &ops,
                  std::span<const std::pair<CORE_ADDR, CORE_ADDR>> places, CORE_ADDR pc);

} // namespace

/// Whether the copy's parameters are given their values anew in [from, to], between the call of the copy before
/// (whose code is `before`) and its range that starts at `to`: one that had a place in the call before gets a new one
/// there, as each turn of a loop that the compiler unrolled passes the call its arguments; a new place that keeps the
/// value, or a part of it, gives none (with the map `code`).
bool arguments_given_anew(const code_map *code, const block &copy, std::span<const code_range> before, CORE_ADDR from,
                          CORE_ADDR to) {
  block_iterator iterator;
  for (const symbol *sym = block_iterator_first(&copy, iterator); sym != nullptr; sym = block_iterator_next(iterator)) {
    const symbol_computed_ops *ops = sym->is_argument ? symbol_impl_of(sym->aclass_index).ops_computed : nullptr;
    if (ops == nullptr) continue;
    const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> places = ops->location_ranges(sym);
    const bool placed_before = std::ranges::any_of(places, [&](const auto &p) {
      return std::ranges::any_of(before, [&](const code_range &r) { return p.first < r.end && r.start < p.second; });
    });
    // A place that keeps the value, or a part of it, is no new value.
    const auto anew = [&](const auto &p) {
      return p.first >= from && p.first <= to &&
             !(code != nullptr &&
               (value_kept_at(code, *sym, *ops, places, p.first) || part_kept_at(code, *sym, *ops, places, p.first)));
    };
    if (placed_before && std::ranges::any_of(places, anew)) return true;
  }
  return false;
}

namespace {

/// Whether the variable, whose place begins again at `pc`, keeps there the value that it had in each of its places
/// that control comes from to `pc`, with no code on those ways writing the register it is now in: it is in the one
/// register alone that it was in at the end of each of them (the compiler left a gap in its list, over code of the
/// caller's between, the calls that compute another argument), or the last instruction of such a place copies the
/// register it was in there into the one it is in now (the value moved to another register). It is not given anew.
bool value_kept_at(const code_map *code, const symbol &sym, const symbol_computed_ops &ops,
                   std::span<const std::pair<CORE_ADDR, CORE_ADDR>> places, CORE_ADDR pc) {
  const std::optional<int> now = ops.dwarf_register_at(&sym, pc);
  const std::optional<int> regnum = ops.register_at(&sym, pc);
  if (code == nullptr || !now || !regnum || *regnum < 0 || *regnum >= 64) return false;
  const register_set held = register_set(1) << *regnum;
  const auto placed = [&](CORE_ADDR a) {
    return std::ranges::any_of(places, [&](const auto &p) { return p.first <= a && a < p.second; });
  };
  // Whether the instruction `x`, in a place of the variable at `at`, copies the register it is in there into the
  // one it is in at `pc`.
  const auto moves_it = [&](const code_instruction &x, CORE_ADDR at) {
    const std::optional<int> was = ops.register_at(&sym, at);
    return x.copies && was && int(*x.copies) == *was && x.writes == held;
  };
  // Whether `x` loads the word of the frame that holds the variable at `at` into the register it is in at `pc`: the
  // compiler kept the value there over calls and takes it back.
  const auto loads_it = [&](const code_instruction &x, CORE_ADDR at) {
    const std::optional<std::pair<int, int64_t>> word = x.loads_word ? ops.memory_at(&sym, at) : std::nullopt;
    return word && x.writes == held && word->first == int(x.loads_word->first) && word->second == x.loads_word->second;
  };
  // Back from `pc` through the gap to the places before it.
  std::vector<code_place> todo = code->places_before({pc, false});
  std::set<code_place> seen;
  bool from_place = false;
  while (!todo.empty()) {
    const code_place q = todo.back();
    todo.pop_back();
    if (!seen.insert(q).second) continue;
    if (seen.size() > 256) return false;
    const code_instruction *x = code->instruction_at(q.pc);
    if (x == nullptr) return false;
    if (placed(q.pc)) {
      if (ops.dwarf_register_at(&sym, q.pc) != now && !moves_it(*x, q.pc) && !loads_it(*x, q.pc)) return false;
      from_place = true;
      continue;
    }
    if ((x->writes & held) != 0) {
      // A load in the gap, of the word that held the variable on every way into it.
      const std::vector<code_place> into = code->places_before(q);
      if (into.empty() || std::ranges::any_of(into, [&](code_place b) { return !placed(b.pc) || !loads_it(*x, b.pc); }))
        return false;
      from_place = true;
      continue;
    }
    // A way that comes from another register window, or from where the function is entered, brings no value of the
    // variable's.
    if (x->window) continue;
    for (const code_place b : code->places_before(q)) todo.push_back(b);
  }
  return from_place;
}

/// Whether the variable, whose place begins again at `pc`, keeps there some of the pieces it had in each of its
/// places that control comes from to `pc`, in the same registers, which the instructions on the way to `pc` do not
/// write, and only loses others (empty now) or finds again ones that were empty (a register that the compiler moves
/// the word into there, or one that held it all along): the compiler gave up or took back a part of the value (a
/// `long long`'s word whose register it reuses), and gave it no new one. The way may pass a gap in the variable's
/// list, over instructions that write none of the registers it is in at `pc`; a list that leaves its trailing pieces
/// out leaves them empty. Over such a gap, a piece found again in a register that nothing on the way wrote keeps its
/// value even where no piece stays where it was (a structure's one member found in the register it was loaded into,
/// its other member's register given to the result). A piece that is the same constant in both places (a member whose
/// value the compiler knows) neither keeps nor changes anything.
bool part_kept_at(const code_map *code, const symbol &sym, const symbol_computed_ops &ops,
                  std::span<const std::pair<CORE_ADDR, CORE_ADDR>> places, CORE_ADDR pc) {
  using piece = symbol_computed_ops::register_piece;
  const std::optional<std::vector<piece>> now = ops.register_pieces_at(&sym, pc);
  if (code == nullptr || !now) return false;
  register_set held = 0;
  for (const piece &b : *now) {
    if (!b.regnum) continue;
    if (*b.regnum < 0 || *b.regnum >= 64) return false;
    held |= register_set(1) << *b.regnum;
  }
  const auto placed = [&](CORE_ADDR a) {
    return std::ranges::any_of(places, [&](const auto &p) { return p.first <= a && a < p.second; });
  };
  // The pieces at `a`, the missing tail of a shorter list made empty pieces of the sizes of the other's.
  const auto padded = [](std::vector<piece> v, const std::vector<piece> &other) {
    uint64_t bytes = 0, whole = 0;
    for (const piece &x : v) bytes += x.bytes;
    for (size_t i = 0; i < other.size(); ++i) {
      whole += other[i].bytes;
      if (i >= v.size() && whole > bytes) v.push_back({std::nullopt, whole - bytes}), bytes = whole;
    }
    return v;
  };
  // Back from `pc`, each way with the registers that its instructions write before `pc` and whether it crossed a gap.
  struct way {
    code_place at;
    register_set written = 0;
    bool gap = false;
  };
  std::vector<way> todo;
  for (const code_place q : code->places_before({pc, false})) todo.push_back({q});
  if (todo.empty()) return false;
  std::set<code_place> seen;
  bool reached = false;
  while (!todo.empty()) {
    const way w = todo.back();
    todo.pop_back();
    if (!seen.insert(w.at).second) continue;
    const code_instruction *x = code->instruction_at(w.at.pc);
    if (x == nullptr || seen.size() > 64) return false;
    const register_set written = w.written | x->writes;
    if (!placed(w.at.pc)) {
      // A way from another register window, or from where the function is entered, brings no value of it; nor does
      // one whose code gives a register the variable is in a value.
      if (x->window || (x->writes & held) != 0) return false;
      const std::vector<code_place> before = code->places_before(w.at);
      if (before.empty()) return false;
      for (const code_place b : before) todo.push_back({b, written, true});
      continue;
    }
    const std::optional<std::vector<piece>> was = ops.register_pieces_at(&sym, w.at.pc);
    if (!was) return false;
    const std::vector<piece> then = padded(*was, *now), here = padded(*now, *was);
    if (then.size() != here.size()) return false;
    bool kept = false, changed = false, found_written = false;
    for (size_t i = 0; i < here.size(); ++i) {
      const piece &a = then[i], &b = here[i];
      if (a.bytes != b.bytes || (a.regnum && b.regnum && a.regnum != b.regnum)) return false;
      // A member whose value the compiler knows keeps it where it says the same constant; another is a new value.
      if (a.constant || b.constant) {
        if (a.constant != b.constant) return false;
        continue;
      }
      const bool unwritten = b.regnum && (written & (register_set(1) << *b.regnum)) == 0;
      if (a.regnum && b.regnum) {
        if (!unwritten) return false;
        kept = true;
      } else if (b.regnum) {
        found_written = found_written || !unwritten;
        changed = true;
      } else if (a.regnum) {
        changed = true;
      }
    }
    if (!changed || !(kept || (w.gap && !found_written))) return false;
    reached = true;
  }
  return reached;
}

} // namespace

/// Whether `sym`, which had a place before `pc`, gets a new one that begins right at `pc`, and a value with it.
bool symbol_placed_anew_at(const code_map *code, const symbol &sym, const symbol_computed_ops &ops, CORE_ADDR pc) {
  const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> places = ops.location_ranges(&sym);
  return std::ranges::any_of(places, [&](const auto &p) { return p.first == pc; }) &&
         std::ranges::any_of(places, [&](const auto &p) { return p.first < pc; }) &&
         !value_kept_at(code, sym, ops, places, pc) && !part_kept_at(code, sym, ops, places, pc);
}

/// Whether a variable of `b` (its parameters only, where `arguments` is set) that had a place before `pc` gets a new
/// one that begins right at `pc`, and a value with it.
bool placed_anew_at(const code_map *code, const block &b, CORE_ADDR pc, bool arguments) {
  if (b.dict == nullptr) return false;
  block_iterator iterator;
  for (const symbol *sym = block_iterator_first(&b, iterator); sym != nullptr; sym = block_iterator_next(iterator)) {
    const symbol_computed_ops *ops =
        !arguments || sym->is_argument ? symbol_impl_of(sym->aclass_index).ops_computed : nullptr;
    if (ops != nullptr && symbol_placed_anew_at(code, *sym, *ops, pc)) return true;
  }
  return false;
}

/// Whether every parameter of the copy that has places gets a new one right at `pc`, having had one before; or, with
/// `from`, somewhere from `from` to `pc`: the caller's code right before the copy's range at `pc` (its use of the call
/// before's value), where the compiler began the call's places, such as its constants.
bool arguments_placed_anew_at(const block &copy, CORE_ADDR pc, std::optional<CORE_ADDR> from) {
  const CORE_ADDR first = from.value_or(pc);
  if (copy.dict == nullptr) return false;
  bool placed = false;
  block_iterator iterator;
  for (const symbol *sym = block_iterator_first(&copy, iterator); sym != nullptr; sym = block_iterator_next(iterator)) {
    const symbol_computed_ops *ops = sym->is_argument ? symbol_impl_of(sym->aclass_index).ops_computed : nullptr;
    if (ops == nullptr) continue;
    const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> places = ops->location_ranges(sym);
    if (places.empty()) continue;
    if (std::ranges::none_of(places, [&](const auto &p) { return p.first >= first && p.first <= pc; }) ||
        std::ranges::none_of(places, [&](const auto &p) { return p.first < first; }))
      return false;
    placed = true;
  }
  return placed;
}

/// Whether a turn of a loop that the compiler unrolled around the copy begins its call right at `pc`: a parameter of
/// the copy gets its value anew there, and so does a variable of the code around the copy up to its function's body
/// (the turn's element or count), where the one call before was given its own.
bool turn_placed_at(const code_map *code, const block &copy, CORE_ADDR pc) {
  if (!placed_anew_at(code, copy, pc, true)) return false;
  // Up to the function's body, short of the unit's static and global blocks.
  for (const block *b = copy.superblock;
       b != nullptr && b->superblock != nullptr && b->superblock->superblock != nullptr; b = b->superblock) {
    if (placed_anew_at(code, *b, pc, false)) return true;
    if (b->function != nullptr && !block_inlined_p(b)) break;
  }
  return false;
}

} // namespace vesk
