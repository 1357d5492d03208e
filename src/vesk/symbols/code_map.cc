#include "vesk/symbols/code_map.h"

#include "vesk/symbols/function_start.h"

#include <algorithm>
#include <map>
#include <set>

namespace vesk {

code_map::code_map(CORE_ADDR entry, std::vector<code_range> ranges, std::vector<code_instruction> instructions,
                   unsigned width, register_set windowed)
    : entry_(entry), ranges_(std::move(ranges)), instructions_(std::move(instructions)), width_(width),
      windowed_(windowed) {
  size_t first = 0;
  for (const code_range &r : ranges_) {
    first_index_.push_back(first);
    first += size_t((r.end - r.start) / width_);
  }
  instructions_.resize(first);
  make_runs_and_transfers();
}

std::optional<size_t> code_map::index_of(CORE_ADDR address) const {
  const auto after = std::ranges::upper_bound(ranges_, address, {}, &code_range::start);
  if (after == ranges_.begin()) return std::nullopt;
  const size_t k = size_t(after - ranges_.begin()) - 1;
  const code_range &r = ranges_[k];
  if (!r.contains(address) || (address - r.start) % width_ != 0) return std::nullopt;
  return first_index_[k] + size_t((address - r.start) / width_);
}

const code_instruction *code_map::instruction_at(CORE_ADDR address) const {
  const std::optional<size_t> k = index_of(address);
  return k ? &instructions_[*k] : nullptr;
}

const code_run *code_map::run_at(CORE_ADDR address) const {
  const auto after = std::ranges::upper_bound(runs_, address, {}, [](const code_run &r) { return r.range.start; });
  if (after == runs_.begin()) return nullptr;
  const code_run &r = *(after - 1);
  return r.range.contains(address) ? &r : nullptr;
}

/// Splits the code into straight runs where a transfer of control (with its delay slot) ends and where a branch goes.
void code_map::make_runs_and_transfers() {
  const auto transfer_end = [&](CORE_ADDR at, const code_instruction &x) { return at + (x.delayed ? 2 : 1) * width_; };
  std::set<CORE_ADDR> leaders, targets;
  for (size_t k = 0; k < ranges_.size(); ++k) {
    leaders.insert(ranges_[k].start);
    for (CORE_ADDR at = ranges_[k].start; at < ranges_[k].end; at += width_) {
      const code_instruction &x = instructions_[first_index_[k] + (at - ranges_[k].start) / width_];
      if (x.flow == code_flow::on) continue;
      transfers_.push_back({.at = at,
                            .flow = x.flow,
                            .target = x.target,
                            .conditional = x.conditional,
                            .delayed = x.delayed,
                            .annulled = x.annulled});
      leaders.insert(transfer_end(at, x));
      // A call's target is another function, even where it is this one's own code (a call to the next word).
      if ((x.flow == code_flow::branch || x.flow == code_flow::jump) && x.target && contains(*x.target)) {
        targets.insert(*x.target);
        leaders.insert(*x.target);
        if (*x.target <= at) loops_.push_back({.head = *x.target, .back = at});
      }
    }
  }
  targets_.assign(targets.begin(), targets.end());

  for (size_t k = 0; k < ranges_.size(); ++k) {
    std::optional<code_run> run;
    CORE_ADDR ends_after = 0; // the end of the transfer that closes the current run, when one was met
    for (CORE_ADDR at = ranges_[k].start; at < ranges_[k].end; at += width_) {
      if (run && (leaders.contains(at) || (ends_after != 0 && at >= ends_after))) {
        runs_.push_back(*run);
        run.reset();
        ends_after = 0;
      }
      const code_instruction &x = instructions_[first_index_[k] + (at - ranges_[k].start) / width_];
      if (!run) run = code_run{.range = {at, at}};
      run->range.end = at + width_;
      run->writes |= x.writes | (x.window ? windowed_ : 0);
      if (x.flow != code_flow::on && ends_after == 0) ends_after = transfer_end(at, x);
    }
    if (run) runs_.push_back(*run);
  }
}

bool code_map::branches_into(CORE_ADDR after, CORE_ADDR through) const {
  return after < through && first_target_in(after + 1, through).has_value();
}

std::optional<CORE_ADDR> code_map::first_target_in(CORE_ADDR low, CORE_ADDR high) const {
  const auto t = std::ranges::lower_bound(targets_, low);
  if (t == targets_.end() || *t > high) return std::nullopt;
  return *t;
}

bool code_map::in_loop(CORE_ADDR address) const {
  // The back branch's delay slot runs at every pass too.
  return std::ranges::any_of(loops_, [&](const code_loop &l) {
    const code_instruction *back = instruction_at(l.back);
    return l.head <= address && address <= l.back + (back != nullptr && back->delayed ? width_ : 0);
  });
}

std::optional<CORE_ADDR> code_map::earliest_outside_loops(CORE_ADDR from, CORE_ADDR through) const {
  for (CORE_ADDR at = from; at <= through; at += width_)
    if (contains(at) && !in_loop(at)) return at;
  return std::nullopt;
}

bool code_map::straight(CORE_ADDR from, CORE_ADDR to) const {
  for (CORE_ADDR at = from; at < to; at += width_) {
    const code_instruction *x = instruction_at(at);
    if (x == nullptr || x->flow != code_flow::on || x->window) return false;
  }
  return true;
}

const code_transfer *code_map::next_transfer(CORE_ADDR from) const {
  CORE_ADDR at = from;
  for (const code_instruction *x = instruction_at(at); x != nullptr && x->flow == code_flow::on; x = instruction_at(at))
    at += width_;
  const auto t = std::ranges::lower_bound(transfers_, at, {}, &code_transfer::at);
  return t != transfers_.end() && t->at == at ? &*t : nullptr;
}

bool code_map::falls_into(CORE_ADDR address) const {
  const CORE_ADDR before = address - width_;
  if (address < width_ || instruction_at(before) == nullptr) return false;
  // The instruction before may run as the delay slot of the one before it, or on its own where a branch goes to it.
  const code_instruction *transfer = address >= 2 * width_ ? instruction_at(before - width_) : nullptr;
  const bool slot = transfer != nullptr && transfer->delayed;
  std::vector<place> next;
  const auto passes_on = [&](bool as_slot) {
    successors({before, as_slot}, next);
    return std::ranges::any_of(next, [&](const place &p) { return p.pc == address; });
  };
  return passes_on(slot) || (slot && branched_to(before) && passes_on(false));
}

void code_map::successors(place p, std::vector<place> &out) const {
  out.clear();
  const code_instruction *x = instruction_at(p.pc);
  if (x == nullptr) return;
  // Where a transfer at `at` goes once its delay slot, if any, has run.
  const auto go_on = [&](CORE_ADDR at, const code_instruction &t, CORE_ADDR after) {
    switch (t.flow) {
    case code_flow::branch:
      if (t.target) out.push_back({*t.target, false});
      if (t.conditional) out.push_back({after, false});
      break;
    case code_flow::call: out.push_back({after, false}); break;
    case code_flow::on:
    case code_flow::trap: out.push_back({at + width_, false}); break;
    case code_flow::jump:
    case code_flow::ret: break;
    }
  };
  if (p.as_slot) {
    const code_instruction *t = instruction_at(p.pc - width_);
    if (t == nullptr) return;
    // The slot of an annulled branch runs only when the branch is taken.
    if (t->annulled && t->flow == code_flow::branch) {
      if (t->target) out.push_back({*t->target, false});
    } else {
      go_on(p.pc - width_, *t, p.pc + width_);
    }
    return;
  }
  if (x->flow == code_flow::on || x->flow == code_flow::trap) {
    out.push_back({p.pc + width_, false});
  } else if (!x->delayed) {
    go_on(p.pc, *x, p.pc + width_);
  } else if (x->annulled && !x->conditional && x->flow == code_flow::branch) {
    if (x->target) out.push_back({*x->target, false}); // the slot never runs
  } else {
    out.push_back({p.pc + width_, true});
    if (x->annulled && x->conditional) out.push_back({p.pc + 2 * width_, false});
  }
}

std::optional<register_set> code_map::written_between(CORE_ADDR from, CORE_ADDR to) const {
  if (from == to) return register_set(0);
  // The places reached from `from` without passing `to`, and each one's predecessors among them.
  const auto key = [](place p) { return std::pair(p.pc, p.as_slot); };
  std::map<std::pair<CORE_ADDR, bool>, std::vector<place>> before;
  std::vector<place> work{{from, false}}, next;
  std::set<std::pair<CORE_ADDR, bool>> seen{key(work.front())};
  std::vector<place> ends;
  while (!work.empty()) {
    const place p = work.back();
    work.pop_back();
    successors(p, next);
    for (const place n : next) {
      before[key(n)].push_back(p);
      if (n.pc == to) {
        ends.push_back(n);
        continue;
      }
      if (seen.insert(key(n)).second) work.push_back(n);
    }
  }
  if (ends.empty()) return std::nullopt;
  // Back from `to` over the places that lead there.
  register_set written = 0;
  std::set<std::pair<CORE_ADDR, bool>> leading;
  for (const place e : ends)
    for (const place p : before[key(e)])
      if (leading.insert(key(p)).second) work.push_back(p);
  while (!work.empty()) {
    const place p = work.back();
    work.pop_back();
    if (const code_instruction *x = instruction_at(p.pc)) written |= x->writes | (x->window ? windowed_ : 0);
    for (const place q : before[key(p)])
      if (leading.insert(key(q)).second) work.push_back(q);
  }
  return written;
}

stretch code_map::runs_on_into(CORE_ADDR from, std::span<const code_range> into,
                               std::optional<CORE_ADDR> back_to) const {
  const auto inside = [&](CORE_ADDR a) {
    return std::ranges::any_of(into, [&](const code_range &r) { return r.contains(a); });
  };
  std::vector<place> work{{from, false}}, next;
  std::set<std::pair<CORE_ADDR, bool>> seen{{from, false}};
  std::optional<CORE_ADDR> reached;
  // Breadth first, so that what is met first along the code is what is told.
  for (size_t k = 0; k < work.size(); ++k) {
    const place p = work[k];
    if (!p.as_slot && inside(p.pc)) {
      if (!reached) reached = p.pc;
      continue;
    }
    const code_instruction *x = instruction_at(p.pc);
    if (x == nullptr) return {stretch_end::leaves, p.pc};
    if (!p.as_slot) {
      if (x->flow == code_flow::call || x->flow == code_flow::trap) return {stretch_end::calls_out, p.pc};
      if (x->flow == code_flow::ret || x->flow == code_flow::jump) return {stretch_end::returns, p.pc};
      if (x->flow == code_flow::branch && back_to && x->target == back_to) return {stretch_end::loops_back, p.pc};
    }
    successors(p, next);
    for (const place n : next)
      if (seen.insert({n.pc, n.as_slot}).second) work.push_back(n);
  }
  if (!reached) return {stretch_end::loops_back, from};
  return {stretch_end::reaches, *reached};
}

std::shared_ptr<const code_map> function_code_map(veskarch *arch, CORE_ADDR pc) {
  const prologue_analyzer *analyzer = installed_prologue_analyzer();
  return analyzer != nullptr ? analyzer->function_code_map(arch, pc) : nullptr;
}

} // namespace vesk
