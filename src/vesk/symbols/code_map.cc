#include "vesk/symbols/code_map.h"

#include "vesk/symbols/function_start.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <map>
#include <numeric>
#include <set>
#include <tuple>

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
  decide_constant_tests();
  make_graph_and_loops();
}

void code_map::decide_constant_tests() {
  const auto is_target = [&](CORE_ADDR at) { return std::ranges::binary_search(targets_, at); };
  for (const code_transfer &t : transfers_) {
    if (t.flow != code_flow::branch || !t.conditional || !t.delayed || t.at < entry_ + 2 * width_) continue;
    const CORE_ADDR compare_at = t.at - width_, set_at = t.at - 2 * width_;
    const code_instruction *branch = instruction_at(t.at), *compare = instruction_at(compare_at),
                           *set = instruction_at(set_at);
    if (branch == nullptr || compare == nullptr || set == nullptr || !branch->tests_conditions ||
        !branch->taken_when_equal || !compare->compares_constant || !set->sets_constant ||
        compare->flow != code_flow::on || set->flow != code_flow::on)
      continue;
    // The branch comes only straight on from the compare, and the compare straight on from the constant where it is
    // no target (below where it is): neither is the entry, and the constant is set in no delay slot, after which a
    // call would change it or a branch take another way.
    if (is_target(t.at) || t.at == entry_ || compare_at == entry_) continue;
    if (const code_instruction *before = instruction_at(set_at - width_); before != nullptr && before->delayed)
      continue;
    const unsigned compared = compare->compares_constant->first;
    if (compared >= 64 || set->writes != register_set(1) << compared) continue;
    const bool equal = uint32_t(*set->sets_constant) == uint32_t(compare->compares_constant->second);
    const bool taken = equal == *branch->taken_when_equal;
    if (is_target(compare_at)) {
      // Other ways come into the compare with other values: only the way on from the constant is decided. It goes
      // past the compare, the branch and a slot that does nothing, straight to where the branch sends it.
      const code_instruction *slot = instruction_at(t.at + width_);
      const bool slot_runs = !t.annulled || taken;
      if (slot_runs && (slot == nullptr || slot->flow != code_flow::on || slot->writes != 0 || slot->window ||
                        slot->accesses || slot->stores))
        continue;
      if (taken && !(t.target && contains(*t.target))) continue;
      passed_.emplace_back(set_at, taken ? *t.target : t.at + 2 * width_);
      continue;
    }
    // Only where the way not taken still comes there otherwise: code that no way reaches would be taken for another
    // way into the function.
    const CORE_ADDR dropped = taken ? t.at + 2 * width_ : (t.target ? *t.target : 0);
    const bool targeted = std::ranges::any_of(transfers_, [&](const code_transfer &o) {
      return o.at != t.at && o.target == dropped && (o.flow == code_flow::branch || o.flow == code_flow::jump);
    });
    const code_instruction *before = instruction_at(dropped - width_), *transfer = instruction_at(dropped - 2 * width_);
    const bool run_on = before != nullptr && before->flow == code_flow::on &&
                        (transfer == nullptr || !transfer->delayed ||
                         (dropped - 2 * width_ != t.at &&
                          (transfer->flow == code_flow::call ||
                           (transfer->flow == code_flow::branch && transfer->conditional && !transfer->annulled))));
    if (!targeted && !run_on) continue;
    decided_.emplace_back(t.at, taken);
  }
  std::ranges::sort(decided_);
  std::ranges::sort(passed_);
}

std::optional<bool> code_map::decided_way(CORE_ADDR at) const {
  const auto found = std::ranges::lower_bound(decided_, at, {}, &std::pair<CORE_ADDR, bool>::first);
  if (found == decided_.end() || found->first != at) return std::nullopt;
  return found->second;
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
  // Where a run starts, by instruction.
  std::vector<bool> leaders(instructions_.size(), false);
  const auto lead = [&](CORE_ADDR at) {
    if (const std::optional<size_t> k = index_of(at)) leaders[*k] = true;
  };
  for (size_t k = 0; k < ranges_.size(); ++k) {
    lead(ranges_[k].start);
    for (CORE_ADDR at = ranges_[k].start; at < ranges_[k].end; at += width_) {
      const code_instruction &x = instructions_[first_index_[k] + (at - ranges_[k].start) / width_];
      if (x.flow == code_flow::on) continue;
      transfers_.push_back({.at = at,
                            .flow = x.flow,
                            .target = x.target,
                            .conditional = x.conditional,
                            .delayed = x.delayed,
                            .annulled = x.annulled});
      lead(transfer_end(at, x));
      // A call's target is another function, even where it is this one's own code (a call to the next word).
      if ((x.flow == code_flow::branch || x.flow == code_flow::jump) && x.target && contains(*x.target)) {
        targets_.push_back(*x.target);
        lead(*x.target);
      }
    }
  }
  std::ranges::sort(targets_);
  targets_.erase(std::ranges::unique(targets_).begin(), targets_.end());

  for (size_t k = 0; k < ranges_.size(); ++k) {
    std::optional<code_run> run;
    CORE_ADDR ends_after = 0; // the end of the transfer that closes the current run, when one was met
    for (CORE_ADDR at = ranges_[k].start; at < ranges_[k].end; at += width_) {
      const size_t index = first_index_[k] + (at - ranges_[k].start) / width_;
      if (run && (leaders[index] || (ends_after != 0 && at >= ends_after))) {
        runs_.push_back(*run);
        run.reset();
        ends_after = 0;
      }
      const code_instruction &x = instructions_[index];
      if (!run) run = code_run{.range = {at, at}};
      run->range.end = at + width_;
      run->writes |= x.writes | (x.window ? windowed_ : 0);
      if (x.flow != code_flow::on && ends_after == 0) ends_after = transfer_end(at, x);
    }
    if (run) runs_.push_back(*run);
  }
}

std::optional<CORE_ADDR> code_map::first_target_in(CORE_ADDR low, CORE_ADDR high) const {
  const auto t = std::ranges::lower_bound(targets_, low);
  if (t == targets_.end() || *t > high) return std::nullopt;
  return *t;
}

std::optional<size_t> code_map::node_of(place p) const {
  const std::optional<size_t> k = index_of(p.pc);
  return k ? std::optional<size_t>(2 * *k + (p.as_slot ? 1 : 0)) : std::nullopt;
}

code_map::place code_map::place_of(size_t node) const {
  const size_t k = node / 2;
  const size_t r = size_t(std::ranges::upper_bound(first_index_, k) - first_index_.begin()) - 1;
  return {ranges_[r].start + CORE_ADDR(k - first_index_[r]) * width_, node % 2 == 1};
}

namespace {

/// The most places that the loops of a function of `places` places hold, each counted once for each loop that holds
/// it: as many as eight loops of the whole function, and never fewer than a loop of each of a million places. A
/// program's loops nest a few deep, and each has as many back edges as ways to go on with the next turn; loops of
/// more code are damaged code, whose every branch may lead back to the start, and finding them all would take time
/// that grows with the square of the function's size.
size_t loop_places_limit(size_t places) { return std::max(8 * places, size_t(1) << 20); }

} // namespace

std::span<const uint32_t> code_map::successors_of(size_t node) const {
  const std::span<const uint32_t> two = std::span(next_).subspan(2 * node, 2);
  return two.first(two[0] == none ? 0 : two[1] == none ? 1 : 2);
}

std::span<const uint32_t> code_map::predecessors_of(size_t node) const {
  return std::span(before_).subspan(before_start_[node], before_start_[node + 1] - before_start_[node]);
}

/// A depth-first walk of the graph from its roots: the nodes in the order it first meets them, the root first, the
/// node each was met from, the nodes where it started, and the nodes in the order it left them.
struct code_map::graph_walk {
  std::vector<uint32_t> met, parent, starts, post;
};

/// The graph of places, its dominators, and the loops that its back edges close. Each step takes time near linear in
/// the number of places, so that a function as large as the map takes is read as quickly as its size allows: the
/// dominators by the method of semidominators over the order of a depth-first walk, and dominance by the numbers of a
/// walk over the dominator tree, in which the places a place dominates are those numbered from it on up to the size
/// of its subtree.
void code_map::make_graph_and_loops() {
  const graph_walk walk = walk_graph();
  link_predecessors(walk);
  number_dominator_tree(walk, immediate_dominators(walk));
  if (find_loops()) index_loop_pieces();
}

code_map::graph_walk code_map::walk_graph() {
  const size_t nodes = 2 * instructions_.size(), root = nodes;
  next_.assign(2 * nodes, none);
  std::vector<place> next;
  graph_walk walk{.met{uint32_t(root)}, .parent = std::vector<uint32_t>(nodes + 1, uint32_t(root))};
  std::vector<bool> visited(nodes, false);
  const auto visit = [&](uint32_t node) {
    visited[node] = true;
    walk.met.push_back(node);
    successors(place_of(node), next);
    size_t k = 0;
    for (const place n : next)
      if (const std::optional<size_t> m = node_of(n)) next_[2 * node + k++] = uint32_t(*m);
  };
  // Depth first from each root, without recursion: the entry first, then each instruction that nothing reached.
  const auto walk_from = [&](size_t start) {
    std::vector<std::pair<uint32_t, size_t>> stack{{uint32_t(start), 0}};
    visit(uint32_t(start));
    walk.starts.push_back(uint32_t(start));
    while (!stack.empty()) {
      auto &[node, child] = stack.back();
      if (child < successors_of(node).size()) {
        const uint32_t m = successors_of(node)[child++];
        if (!visited[m]) {
          walk.parent[m] = node;
          visit(m);
          stack.emplace_back(m, 0);
        }
      } else {
        walk.post.push_back(node);
        stack.pop_back();
      }
    }
  };
  if (const std::optional<size_t> e = node_of({entry_, false})) walk_from(*e);
  for (size_t k = 0; k < instructions_.size(); ++k)
    if (!visited[2 * k] && !visited[2 * k + 1]) walk_from(2 * k);
  return walk;
}

/// Each node's predecessors in one list: the root where a walk started there, then the reached nodes that lead there
/// in the order the walks left them.
void code_map::link_predecessors(const graph_walk &walk) {
  const size_t nodes = 2 * instructions_.size(), root = nodes;
  reached_.assign(nodes, false);
  before_start_.assign(nodes + 2, 0);
  for (const uint32_t n : walk.starts) ++before_start_[n + 1];
  for (const uint32_t n : walk.post)
    for (const uint32_t m : successors_of(n)) ++before_start_[m + 1];
  for (size_t n = 0; n <= nodes; ++n) before_start_[n + 1] += before_start_[n];
  before_.assign(before_start_.back(), 0);
  std::vector<uint32_t> filled(before_start_.begin(), before_start_.end() - 1);
  for (const uint32_t n : walk.starts) before_[filled[n]++] = uint32_t(root);
  for (const uint32_t n : walk.post) {
    reached_[n] = true;
    for (const uint32_t m : successors_of(n)) before_[filled[m]++] = n;
  }
  order_.assign(walk.post.rbegin(), walk.post.rend());
}

/// The immediate dominator of each node met, worked in the numbers of the walk (the root is 0). A node's
/// semidominator is the lowest numbered node from which a path reaches it through nodes numbered above it; the forest
/// of the nodes done so far is searched with its paths compressed.
std::vector<uint32_t> code_map::immediate_dominators(const graph_walk &walk) const {
  const size_t nodes = 2 * instructions_.size();
  const std::vector<uint32_t> &met = walk.met;
  const size_t count = met.size();
  std::vector<uint32_t> number(nodes + 1, none);
  for (size_t i = 0; i < count; ++i) number[met[i]] = uint32_t(i);
  std::vector<uint32_t> semi(count), label(count), ancestor(count, none), idom(count, 0), up(count, 0);
  std::vector<uint32_t> bucket(count, none), bucket_next(count, none), path;
  for (size_t i = 0; i < count; ++i) {
    semi[i] = label[i] = uint32_t(i);
    if (i > 0) up[i] = number[walk.parent[met[i]]];
  }
  // The node of least semidominator on the path from `v` up to the root of its tree in the forest.
  const auto eval = [&](uint32_t v) {
    if (ancestor[v] == none) return v;
    for (uint32_t x = v; ancestor[ancestor[x]] != none; x = ancestor[x]) path.push_back(x);
    while (!path.empty()) {
      const uint32_t x = path.back(), a = ancestor[x];
      path.pop_back();
      if (semi[label[a]] < semi[label[x]]) label[x] = label[a];
      ancestor[x] = ancestor[a];
    }
    return label[v];
  };
  for (size_t i = count - 1; i > 0; --i) {
    for (const uint32_t p : predecessors_of(met[i])) semi[i] = std::min(semi[i], semi[eval(number[p])]);
    bucket_next[i] = bucket[semi[i]];
    bucket[semi[i]] = uint32_t(i);
    ancestor[i] = up[i];
    for (uint32_t v = bucket[up[i]]; v != none; v = bucket_next[v]) {
      const uint32_t u = eval(v);
      idom[v] = semi[u] < semi[v] ? u : up[i];
    }
    bucket[up[i]] = none;
  }
  for (size_t i = 1; i < count; ++i)
    if (idom[i] != semi[i]) idom[i] = idom[idom[i]];
  return idom;
}

/// The dominator tree numbered so that the nodes of each subtree are consecutive, the subtree's root first. An
/// immediate dominator comes before the node in the walk's order, so the subtrees' sizes add up from the last node and
/// each node hands out the numbers of its children's subtrees from the first.
void code_map::number_dominator_tree(const graph_walk &walk, std::span<const uint32_t> idom) {
  const size_t count = walk.met.size();
  std::vector<uint32_t> size(count, 1), free(count, 0), tree(count, 0);
  for (size_t i = count - 1; i > 0; --i) size[idom[i]] += size[i];
  free[0] = 1;
  for (size_t i = 1; i < count; ++i) {
    tree[i] = free[idom[i]];
    free[idom[i]] += size[i];
    free[i] = tree[i] + 1;
  }
  dominance_.assign(2 * instructions_.size(), {none, 0});
  for (size_t i = 1; i < count; ++i) dominance_[walk.met[i]] = {tree[i], size[i]};
}

/// The loops: a back edge goes to a place that dominates its source; the loop is what leads from the head to the
/// source. False, with no loops and the map unreadable, where they hold more places than any program's function has.
bool code_map::find_loops() {
  const size_t nodes = 2 * instructions_.size(), root = nodes;
  std::vector<uint32_t> in_body(nodes, 0), work, body;
  uint32_t mark = 0;
  size_t places_in_loops = 0;
  for (const uint32_t n : order_)
    for (const uint32_t h : successors_of(n)) {
      if (!dominates(h, n)) continue;
      if (places_in_loops > loop_places_limit(nodes)) {
        loops_.clear();
        readable_ = false;
        return false;
      }
      ++mark;
      body.assign(1, h);
      in_body[h] = mark;
      if (in_body[n] != mark) {
        in_body[n] = mark;
        body.push_back(n);
        work.push_back(n);
      }
      while (!work.empty()) {
        const uint32_t m = work.back();
        work.pop_back();
        for (const uint32_t p : predecessors_of(m))
          if (p != root && in_body[p] != mark) {
            in_body[p] = mark;
            body.push_back(p);
            work.push_back(p);
          }
      }
      places_in_loops += body.size();
      code_loop loop{.head = place_of(h).pc, .back = place_of(n).pc - (place_of(n).as_slot ? width_ : 0)};
      // Both places of an instruction are at its address; the nodes in order are the addresses in order.
      std::ranges::sort(body);
      for (const uint32_t m : body) {
        const CORE_ADDR a = place_of(m).pc;
        if (!loop.body.empty() && loop.body.back().end > a) continue;
        if (!loop.body.empty() && loop.body.back().end == a)
          loop.body.back().end = a + width_;
        else
          loop.body.push_back({a, a + width_});
      }
      loops_.push_back(std::move(loop));
    }
  std::ranges::sort(loops_, {}, [](const code_loop &l) { return std::pair(l.head, l.back); });
  return true;
}

/// The loops by the address they go back from; and the pieces of the loops' code by where they start, over a tree of
/// the furthest end in each half, so that the loops at an address are found without a look at the loops that end
/// before it.
void code_map::index_loop_pieces() {
  loops_by_back_.resize(loops_.size());
  std::iota(loops_by_back_.begin(), loops_by_back_.end(), 0);
  std::ranges::stable_sort(loops_by_back_, {}, [&](uint32_t l) { return loops_[l].back; });
  for (uint32_t l = 0; l < loops_.size(); ++l) {
    loop_sizes_.push_back(0);
    for (const code_range &r : loops_[l].body) {
      loop_pieces_.push_back({r, l});
      loop_sizes_.back() += r.end - r.start;
    }
  }
  std::ranges::sort(loop_pieces_, {}, [](const loop_piece &p) { return p.range.start; });
  piece_ends_.assign(2 * std::bit_ceil(std::max<size_t>(loop_pieces_.size(), 1)), 0);
  const size_t leaves = piece_ends_.size() / 2;
  for (size_t i = 0; i < loop_pieces_.size(); ++i) piece_ends_[leaves + i] = loop_pieces_[i].range.end;
  for (size_t k = leaves - 1; k > 0; --k) piece_ends_[k] = std::max(piece_ends_[2 * k], piece_ends_[2 * k + 1]);
}

bool code_map::dominates(size_t a, size_t b) const {
  const auto [from, size] = dominance_[a];
  const uint32_t at = dominance_[b].first;
  return from != none && at != none && at >= from && at - from < size;
}

bool code_map::dominates(place a, place b) const {
  const std::optional<size_t> na = node_of(a), nb = node_of(b);
  return na && nb && dominates(*na, *nb);
}

bool code_map::in_loop(CORE_ADDR address) const { return !loops_at(address).empty(); }

std::span<const code_loop> code_map::loops_headed_at(CORE_ADDR head) const {
  const auto [from, to] = std::ranges::equal_range(loops_, head, {}, &code_loop::head);
  return {from, to};
}

std::vector<const code_loop *> code_map::loops_back_from(CORE_ADDR back) const {
  const auto [from, to] =
      std::ranges::equal_range(loops_by_back_, back, {}, [&](uint32_t l) { return loops_[l].back; });
  std::vector<const code_loop *> found;
  for (auto l = from; l != to; ++l) found.push_back(&loops_[*l]);
  return found;
}

std::vector<const code_loop *> code_map::loops_at(CORE_ADDR address) const {
  if (loop_pieces_.empty()) return {};
  // The pieces that start at or before the address and end after it; a loop has one piece there at most.
  const size_t before =
      size_t(std::ranges::upper_bound(loop_pieces_, address, {}, [](const loop_piece &p) { return p.range.start; }) -
             loop_pieces_.begin());
  const size_t leaves = piece_ends_.size() / 2;
  std::vector<uint32_t> holding;
  std::vector<std::tuple<size_t, size_t, size_t>> halves{{1, 0, leaves}};
  while (!halves.empty()) {
    const auto [k, low, high] = halves.back();
    halves.pop_back();
    if (low >= before || piece_ends_[k] <= address) continue;
    if (high - low == 1) {
      holding.push_back(loop_pieces_[low].loop);
      continue;
    }
    halves.emplace_back(2 * k + 1, (low + high) / 2, high);
    halves.emplace_back(2 * k, low, (low + high) / 2);
  }
  // An outer loop holds more code than the loops inside it; loops of one size in the order of the loops.
  std::vector<std::pair<CORE_ADDR, uint32_t>> sized;
  for (const uint32_t l : holding) sized.emplace_back(loop_sizes_[l], l);
  std::ranges::sort(
      sized, [](const auto &a, const auto &b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  std::vector<const code_loop *> found;
  for (const auto &[bytes, l] : sized) found.push_back(&loops_[l]);
  return found;
}

std::vector<code_place> code_map::places_after(code_place p) const {
  std::vector<code_place> out;
  if (const std::optional<size_t> n = node_of(p); n && reached_[*n])
    for (const uint32_t m : successors_of(*n)) out.push_back(place_of(m));
  return out;
}

std::vector<code_place> code_map::places_before(code_place p) const {
  std::vector<code_place> out;
  if (const std::optional<size_t> n = node_of(p))
    for (const uint32_t m : predecessors_of(*n))
      if (m != reached_.size()) out.push_back(place_of(m));
  return out;
}

namespace {

/// The most places that a search for the cycles through a place meets: a loop of a whole large function is no cycle
/// that a line's passes are told apart by, and the steps that ask must stay quick.
constexpr size_t cycle_walk_limit = 4096;

} // namespace

std::optional<std::set<code_place>> code_map::cycle_places(code_place p,
                                                           const std::function<bool(code_place)> &through) const {
  const auto reach = [&](bool forward) -> std::optional<std::set<code_place>> {
    place_walk walk(p);
    while (const std::optional<code_place> r = walk.next()) {
      if (walk.seen().size() > cycle_walk_limit) return std::nullopt;
      for (const code_place n : forward ? places_after(*r) : places_before(*r))
        if (through(n)) walk.add(n);
    }
    return walk.seen();
  };
  const std::optional<std::set<code_place>> ahead = reach(true);
  if (!ahead) return std::nullopt;
  // Control comes back to `p` only where a place it reaches leads to it.
  if (std::ranges::none_of(places_before(p), [&](code_place b) { return ahead->contains(b) && reached(b); }))
    return std::set<code_place>{};
  const std::optional<std::set<code_place>> back = reach(false);
  if (!back) return std::nullopt;
  std::set<code_place> round;
  std::ranges::set_intersection(*ahead, *back, std::inserter(round, round.end()));
  return round;
}

bool code_map::reached(code_place p) const {
  const std::optional<size_t> n = node_of(p);
  return n && reached_[*n];
}

bool ranges_hold(std::span<const code_range> ranges, CORE_ADDR address) {
  return std::ranges::any_of(ranges, [&](const code_range &r) { return r.contains(address); });
}

std::vector<code_place> places_of(std::span<const code_range> ranges, unsigned width) {
  std::vector<code_place> places;
  for (const code_range &r : ranges)
    for (CORE_ADDR a = r.start; a < r.end; a += width) {
      places.push_back({a, false});
      places.push_back({a, true});
    }
  return places;
}

bool ranges_in_order(std::span<const code_range> ranges) {
  return std::ranges::adjacent_find(ranges, [](const code_range &a, const code_range &b) {
           return a.end < a.start || b.start < a.end;
         }) == ranges.end();
}

bool ordered_ranges_hold(std::span<const code_range> ranges, CORE_ADDR address) {
  const auto after = std::ranges::upper_bound(ranges, address, {}, &code_range::start);
  return after != ranges.begin() && std::prev(after)->contains(address);
}

bool code_map::place_in(code_place p, std::span<const code_range> ranges, unsigned width) {
  return ranges_hold(ranges, p.pc) || (p.as_slot && p.pc >= width && ranges_hold(ranges, p.pc - width));
}

std::vector<code_edge> code_map::edges_into(std::span<const code_range> into) const {
  std::vector<code_edge> edges;
  const bool ordered = ranges_in_order(into);
  const auto held = [&](CORE_ADDR a) { return ordered ? ordered_ranges_hold(into, a) : ranges_hold(into, a); };
  const auto inside = [&](place p) { return held(p.pc) || (p.as_slot && p.pc >= width_ && held(p.pc - width_)); };
  if (inside({entry_, false}) && contains(entry_)) edges.push_back({std::nullopt, {entry_, false}});
  for (const uint32_t n : order_) {
    const place from = place_of(n);
    if (inside(from)) continue;
    for (const uint32_t m : successors_of(n))
      if (const place to = place_of(m); inside(to)) edges.push_back({from, to});
  }
  std::ranges::sort(edges, {}, [](const code_edge &e) {
    return std::tuple(e.to.pc, e.to.as_slot, e.from.has_value(), e.from ? e.from->pc : 0);
  });
  return edges;
}

bool code_map::straight(CORE_ADDR from, CORE_ADDR to) const {
  for (CORE_ADDR at = from; at < to; at += width_) {
    const code_instruction *x = instruction_at(at);
    if (x == nullptr || x->flow != code_flow::on || x->window) return false;
  }
  return true;
}

std::optional<std::vector<code_place>> code_map::way_to(CORE_ADDR from, CORE_ADDR to) const {
  std::vector<code_place> way;
  for (CORE_ADDR at = from; at != to; at += width_) {
    const code_instruction *x = instruction_at(at);
    if (x == nullptr || x->window) return std::nullopt;
    way.push_back({at, false});
    if (x->flow == code_flow::on) continue;
    if (x->flow != code_flow::branch || x->target != to) return std::nullopt;
    // The slot runs with a branch that is taken, but where an unconditional branch annuls it.
    if (x->delayed && !(x->annulled && !x->conditional)) {
      const code_instruction *slot = instruction_at(at + width_);
      if (slot == nullptr || slot->flow != code_flow::on || slot->window) return std::nullopt;
      way.push_back({at + width_, true});
    }
    break;
  }
  return way;
}

const code_transfer *code_map::next_transfer(CORE_ADDR from) const {
  CORE_ADDR at = from;
  for (const code_instruction *x = instruction_at(at); x != nullptr && x->flow == code_flow::on; x = instruction_at(at))
    at += width_;
  const auto t = std::ranges::lower_bound(transfers_, at, {}, &code_transfer::at);
  return t != transfers_.end() && t->at == at ? &*t : nullptr;
}

void code_map::successors(place p, std::vector<place> &out) const {
  out.clear();
  const code_instruction *x = instruction_at(p.pc);
  if (x == nullptr) return;
  // Where a transfer at `at` goes once its delay slot, if any, has run.
  const auto go_on = [&](CORE_ADDR at, const code_instruction &t, CORE_ADDR after) {
    switch (t.flow) {
    case code_flow::branch: {
      const std::optional<bool> decided = t.conditional ? decided_way(at) : std::nullopt;
      if (t.target && decided != false) out.push_back({*t.target, false});
      if (t.conditional && decided != true) out.push_back({after, false});
      break;
    }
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
      if (t->target && (!t->conditional || decided_way(p.pc - width_) != false)) out.push_back({*t->target, false});
    } else {
      go_on(p.pc - width_, *t, p.pc + width_);
    }
    return;
  }
  if (x->flow == code_flow::on || x->flow == code_flow::trap) {
    const auto passed = std::ranges::lower_bound(passed_, p.pc, {}, &std::pair<CORE_ADDR, CORE_ADDR>::first);
    out.push_back({passed != passed_.end() && passed->first == p.pc ? passed->second : p.pc + width_, false});
  } else if (!x->delayed) {
    go_on(p.pc, *x, p.pc + width_);
  } else if (x->annulled && !x->conditional && x->flow == code_flow::branch) {
    if (x->target) out.push_back({*x->target, false}); // the slot never runs
  } else {
    // An annulled branch that is never taken skips its slot.
    const std::optional<bool> decided = x->conditional ? decided_way(p.pc) : std::nullopt;
    if (!(x->annulled && decided == false)) out.push_back({p.pc + width_, true});
    if (x->annulled && x->conditional && decided != true) out.push_back({p.pc + 2 * width_, false});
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

bool code_map::written_on_every_way(CORE_ADDR from, CORE_ADDR to, register_set registers) const {
  // Back from `to`: a way ends at the first instruction met that writes one of the registers; any other way that
  // comes back to `from`, to code before it or to the entry keeps what the registers held there.
  std::vector<code_place> work;
  for (const code_place p : {code_place{to, false}, code_place{to, true}})
    if (reached(p)) work.push_back(p);
  if (work.empty()) return false;
  std::set<code_place> seen(work.begin(), work.end());
  while (!work.empty()) {
    const code_place p = work.back();
    work.pop_back();
    if (p == code_place{entry_, false}) return false;
    const std::vector<code_place> before = places_before(p);
    if (before.empty()) return false;
    for (const code_place q : before) {
      const code_instruction *x = instruction_at(q.pc);
      if (x == nullptr || x->window) return false;
      if ((x->writes & registers) != 0 && q.pc >= from) continue;
      if (q.pc <= from) return false;
      if (seen.insert(q).second) work.push_back(q);
      if (seen.size() > cycle_walk_limit) return false;
    }
  }
  return true;
}

stretch code_map::runs_on_into(CORE_ADDR from, std::span<const code_range> into,
                               std::optional<CORE_ADDR> back_to) const {
  // Breadth first, so that what is met first along the code is what is told.
  place_walk walk({from, false}, place_walk::order::nearest_first);
  std::vector<place> next;
  std::optional<CORE_ADDR> reached;
  while (const std::optional<place> found = walk.next()) {
    const place p = *found;
    if (!p.as_slot && ranges_hold(into, p.pc)) {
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
    for (const place n : next) walk.add(n);
  }
  if (!reached) return {stretch_end::loops_back, from};
  return {stretch_end::reaches, *reached};
}

std::shared_ptr<const code_map> function_code_map(veskarch *arch, CORE_ADDR pc) {
  const prologue_analyzer *analyzer = installed_prologue_analyzer();
  return analyzer != nullptr ? analyzer->function_code_map(arch, pc) : nullptr;
}

std::optional<CORE_ADDR> straight_run::ran_last(CORE_ADDR pc, bool trapped) const {
  if (pc == stop_at) return last;
  // On the way through the function that the call entered, after the call's delay slot.
  if (called && *called < stop_at && pc >= *called && pc < stop_at) {
    if (!trapped) return pc;
    return pc == *called ? through : pc - width;
  }
  if (trapped) {
    if (pc > from && pc <= through) return pc - width;
  } else if (pc >= from && pc <= through) {
    return pc;
  }
  return std::nullopt;
}

std::optional<straight_run> code_map::straight_run_in(code_range range, CORE_ADDR pc, CORE_ADDR npc,
                                                      register_set frame_registers,
                                                      const std::function<bool(CORE_ADDR)> &same_place) const {
  const unsigned width = width_;
  if (!range.contains(pc) || npc != pc + width) return std::nullopt;
  // An instruction that a single step stops after only to go on, which stays in the step's code and frame; null for
  // any other.
  auto plain = [&](CORE_ADDR at) -> const code_instruction * {
    const code_instruction *i = range.contains(at) && same_place(at) ? instruction_at(at) : nullptr;
    return i != nullptr && !i->window ? i : nullptr;
  };
  CORE_ADDR at = pc;
  for (;;) {
    const code_instruction *i = plain(at);
    if (i == nullptr) break;
    if (i->flow == code_flow::on && (i->writes & frame_registers) == 0) {
      at += width;
      continue;
    }
    // A call whose delay slot is plain runs on into the function it calls, whose first instruction is the first
    // place outside the line; a call back into the run itself would come to the run's own code again.
    const code_instruction *slot =
        i->flow == code_flow::call && i->target && !i->annulled ? plain(at + width) : nullptr;
    if (slot != nullptr && slot->flow == code_flow::on && (slot->writes & frame_registers) == 0 &&
        !(*i->target >= pc && *i->target <= at + width))
      return straight_run{.from = pc,
                          .stop_at = *i->target,
                          .last = at + width,
                          .through = at + width,
                          .width = width,
                          .called = *i->target};
    break;
  }
  if (at == pc) return std::nullopt;
  return straight_run{.from = pc, .stop_at = at, .last = at - width, .through = at - width, .width = width};
}

std::optional<straight_run> code_map::straight_run_into_call(const straight_run &run, const code_map &callee,
                                                             code_range range, CORE_ADDR to,
                                                             register_set return_registers,
                                                             const std::function<bool(CORE_ADDR)> &own_code) const {
  if (!run.called || run.stop_at != *run.called || to <= *run.called || callee.width() != run.width)
    return std::nullopt;
  const code_instruction *slot = instruction_at(run.last);
  if (slot == nullptr || (slot->writes & return_registers) != 0) return std::nullopt;
  int windows = 0;
  for (CORE_ADDR at = *run.called; at <= to; at += run.width) {
    const code_instruction *i = callee.instruction_at(at);
    if (i == nullptr || range.contains(at) || (at >= run.from && at <= run.through) || !own_code(at))
      return std::nullopt;
    if (at == to) break;
    if (i->flow != code_flow::on || (i->writes & return_registers) != 0 || (i->window && ++windows > 1))
      return std::nullopt;
  }
  straight_run on = run;
  on.stop_at = to;
  on.last = to - run.width;
  return on;
}

} // namespace vesk
