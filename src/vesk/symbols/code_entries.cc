#include "vesk/symbols/code_entries.h"

#include "vesk/support/address_map.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace vesk {
namespace {

bool inside(std::span<const code_range> ranges, CORE_ADDR a) {
  return std::ranges::any_of(ranges, [&](const code_range &r) { return r.contains(a); });
}

/// Sorted, merged where they touch or overlap.
std::vector<code_range> normalized(std::vector<code_range> ranges) {
  std::ranges::sort(ranges, {}, &code_range::start);
  std::vector<code_range> out;
  for (const code_range &r : ranges) {
    if (r.end <= r.start) continue;
    if (!out.empty() && r.start <= out.back().end)
      out.back().end = std::max(out.back().end, r.end);
    else
      out.push_back(r);
  }
  return out;
}

/// The body in which the code of `line` of `file` at block `b` runs: out of the copies that the line calls, then up
/// to the nearest block of a function.
const block *running_body(const block *b, const symtab &file, int line) {
  b = block_making_calls(b, &file, line);
  while (b != nullptr && b->function == nullptr && b->superblock != nullptr && b->superblock->superblock != nullptr)
    b = b->superblock;
  return b != nullptr && b->function != nullptr ? b : nullptr;
}

/// The kept answers, by the function's body.
struct kept_entries {
  std::shared_ptr<const code_map> code;
  std::shared_ptr<const function_entries> entries;
};
std::unordered_map<const block *, kept_entries> &kept() {
  static std::unordered_map<const block *, kept_entries> entries;
  return entries;
}

} // namespace

function_entries::function_entries(std::shared_ptr<const code_map> code, const block *body)
    : code_(std::move(code)), body_(body) {}

std::shared_ptr<const function_entries> function_entries::at(veskarch *arch, CORE_ADDR pc) {
  const symbol *function = find_pc_function(pc);
  if (function == nullptr || function->ginfo.value.block == nullptr) return nullptr;
  const block *body = function->ginfo.value.block;
  std::shared_ptr<const code_map> code = function_code_map(arch, pc);
  kept_entries &k = kept()[body];
  if (k.entries == nullptr || k.code != code) k = {code, std::make_shared<const function_entries>(code, body)};
  return k.entries;
}

void forget_function_entries() { kept().clear(); }

namespace {

/// The caller's code that the compiler put among `ranges` and that belongs to their run: places between the first
/// and the last of them, outside them, that only they and such places lead to, and that lead only back into them,
/// with no call, return or jump on the way.
std::set<std::pair<CORE_ADDR, bool>> code_among(const code_map &code, std::span<const code_range> ranges) {
  std::set<std::pair<CORE_ADDR, bool>> among;
  if (ranges.empty()) return among;
  const unsigned width = code.width();
  for (CORE_ADDR a = ranges.front().end; a < ranges.back().start; a += width)
    for (const bool slot : {false, true}) {
      const code_place p{a, slot};
      if (!code.contains(a) || code_map::place_in(p, ranges, width) || a == code.entry()) continue;
      const code_instruction *x = code.instruction_at(a);
      if (!slot && x->flow != code_flow::on && x->flow != code_flow::branch) continue;
      if (code.places_before(p).empty() || code.places_after(p).empty()) continue;
      among.insert({a, slot});
    }
  const auto member = [&](code_place p) {
    return code_map::place_in(p, ranges, width) || among.contains({p.pc, p.as_slot});
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = among.begin(); it != among.end();) {
      const code_place p{it->first, it->second};
      const auto before = code.places_before(p), after = code.places_after(p);
      if (std::ranges::all_of(before, member) && std::ranges::all_of(after, member)) {
        ++it;
      } else {
        it = among.erase(it);
        changed = true;
      }
    }
  }
  return among;
}

/// Whether the loop's code lies all in `ranges` or the code among them.
bool loop_of(const code_loop &loop, std::span<const code_range> ranges,
             const std::set<std::pair<CORE_ADDR, bool>> &among, unsigned width) {
  for (const code_range &r : loop.body)
    for (CORE_ADDR a = r.start; a < r.end; a += width)
      if (!inside(ranges, a) && !among.contains({a, false}) && !among.contains({a, true})) return false;
  return true;
}

} // namespace

std::vector<code_entry> function_entries::entries_into(std::span<const code_range> ranges) const {
  std::vector<code_entry> entries;
  if (ranges.empty()) return entries;
  if (code_ == nullptr) return {{ranges.front().start, ranges.front().start}};
  const code_map &code = *code_;
  const unsigned width = code.width();
  const auto among = code_among(code, ranges);
  std::map<std::pair<CORE_ADDR, bool>, std::vector<std::optional<code_place>>> sources;
  for (const code_edge &e : code.edges_into(ranges))
    if (!e.from || !among.contains({e.from->pc, e.from->as_slot})) sources[{e.to.pc, e.to.as_slot}].push_back(e.from);
  for (const auto &[to, from] : sources) {
    const auto [at, slot] = to;
    CORE_ADDR once = at;
    if (slot) {
      // The delay slot of the transfer that leads in: the transfer runs first, and once, unless only a taken branch
      // runs its slot.
      const code_instruction *t = code.instruction_at(at - width);
      if (t != nullptr && !(t->annulled && t->conditional)) once = at - width;
    } else if (std::ranges::any_of(code.loops_at(at),
                                   [&](const code_loop *l) { return loop_of(*l, ranges, among, width); })) {
      // All loop from here: where the code before comes in, when that runs only to come here.
      if (from.size() == 1 && from.front()) {
        const code_place source = *from.front();
        const CORE_ADDR transfer = source.as_slot ? source.pc - width : source.pc;
        const auto after = code.places_after(source);
        if (after.size() == 1 && !inside(ranges, transfer)) once = transfer;
      }
    }
    if (std::ranges::none_of(entries, [&](const code_entry &e) { return e.at == at; })) entries.push_back({at, once});
  }
  return entries;
}

std::vector<code_range> function_entries::line_code(const symtab &file, int line, const block &within) const {
  std::vector<code_range> ranges;
  if (file.linetable != nullptr) {
    const std::span<const linetable_entry> items = file.linetable->items;
    // The line's stretches of rows; a stretch of rows that start no statement only is code scheduled among other
    // lines' code.
    for (size_t i = 0; i < items.size();) {
      if (items[i].line != line) {
        ++i;
        continue;
      }
      size_t j = i;
      bool statement = false;
      while (j < items.size() && items[j].line == line) statement |= items[j++].is_stmt;
      const CORE_ADDR end = j < items.size() ? items[j].pc : items[j - 1].pc;
      if (statement)
        for (size_t k = i; k < j; ++k) {
          const CORE_ADDR stop = k + 1 < j ? items[k + 1].pc : end;
          if (stop > items[k].pc && running_body(block_for_pc(items[k].pc), file, line) == &within)
            ranges.push_back({items[k].pc, stop});
        }
      i = j;
    }
  }
  for (const block *copy : blocks_called_on_line(file, line))
    if (running_body(copy->superblock, file, line) == &within)
      for (const code_range &r : copy_code(*copy)) ranges.push_back(r);
  return normalized(std::move(ranges));
}

namespace {

/// The entries that begin a pass of their own: an entry that every path to it from the function's entry reaches
/// through another of them is part of that one's pass.
std::vector<code_entry> passes(const code_map *code, std::vector<code_entry> entries) {
  if (code == nullptr || entries.size() < 2) return entries;
  const auto place = [&](const code_entry &e) {
    // An entry by a delay slot is reached as the slot of the transfer before it.
    return code_place{e.at, e.once == e.at - code->width()};
  };
  std::vector<code_entry> kept;
  for (const code_entry &e : entries) {
    const bool joined = std::ranges::any_of(
        entries, [&](const code_entry &other) { return other.at != e.at && code->dominates(place(other), place(e)); });
    if (!joined) kept.push_back(e);
  }
  return kept;
}

} // namespace

std::vector<code_entry> function_entries::line_entries(const symtab &file, int line, const block &within) const {
  return passes(code_.get(), entries_into(line_code(file, line, within)));
}

std::vector<code_range> function_entries::copy_code(const block &copy) const {
  const blockvector *vector = blockvector_for_pc(copy.startaddr, nullptr);
  if (vector == nullptr || vector->map == nullptr) return {{copy.startaddr, copy.endaddr}};
  std::vector<code_range> ranges;
  std::optional<CORE_ADDR> open;
  vector->map->foreach ([&](CORE_ADDR start, const block *at) {
    if (start >= copy.endaddr) return true;
    const bool in = start >= copy.startaddr && at != nullptr && contained_in(at, &copy);
    if (in && !open) {
      open = start;
    } else if (!in && open) {
      ranges.push_back({*open, start});
      open.reset();
    }
    return false;
  });
  if (open) ranges.push_back({*open, copy.endaddr});
  return ranges;
}

std::vector<code_entry> function_entries::copy_entries(const block &copy) const {
  return passes(code_.get(), entries_into(copy_code(copy)));
}

bool function_entries::enters_copy_at(const block &copy, CORE_ADDR pc) const {
  return std::ranges::any_of(entries_into(copy_code(copy)), [&](const code_entry &e) { return e.at == pc; });
}

bool function_entries::enters_copy_anew(const block &copy, CORE_ADDR from, CORE_ADDR to) const {
  const std::vector<code_range> ranges = copy_code(copy);
  if (!inside(ranges, to) || inside(ranges, from)) return false;
  if (code_ == nullptr) return true;
  if (!code_->contains(from)) return true;
  const auto among = code_among(*code_, ranges);
  return !among.contains({from, false}) && !among.contains({from, true});
}

CORE_ADDR function_entries::body_start() const {
  if (!body_start_) {
    symtab_and_line sal = find_function_start_sal(body_->function, true);
    body_start_ = sal.pc;
  }
  return *body_start_;
}

} // namespace vesk
