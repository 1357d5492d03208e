// Where control leaves an inlined copy for good, and where it enters those calls of a copy that have none of some
// code: the places that a breakpoint on the function's closing brace, or on an opening line that a call keeps no code
// of, stops at, once for each call.
#include "vesk/symbols/code_entries.h"

#include "libquarn/file_name.h"

#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/type.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

namespace {

/// How many places a walk from a way out of a copy meets before it gives up: the way is then taken to come back.
constexpr size_t walk_limit = 4096;

/// The place where code entered at `pc` runs: the delay slot of the caller's transfer, where only that runs it.
code_place entry_place(const code_map &code, CORE_ADDR pc) {
  return {pc, !code.reached({pc, false}) && code.reached({pc, true})};
}

/// Where the calls of a copy begin, as its entries have them.
struct call_starts {
  /// Control that comes back to the copy's code anywhere but here goes on with the call that it left: the compiler
  /// laid the caller's code out among the copy's, or the copy's code out in pieces.
  std::set<CORE_ADDR> at;
  /// Where every arrival begins a call, as the function's breakpoint stops there: the call before has been left.
  std::set<CORE_ADDR> each_arrival;
  /// The places that a call runs first.
  std::vector<code_place> places;
  /// Those of `places` where a call begins whenever control comes, as its entry stops right there.
  std::vector<code_place> direct;
  /// The entries that stop at the caller's transfer that leads into the call, where the call begins: control that
  /// comes to their first place otherwise (from the copy's code laid out elsewhere, through another copy's code) goes
  /// on with a call begun before.
  std::vector<code_entry> transfers;
  /// The next turn's set-up before a loop's back edge, which leaves the copy only to go on at the head, or for a turn
  /// that never comes: no call is left there (`next_turn_head`).
  std::vector<code_range> set_up;
};

call_starts starts_of_calls(const code_map &code, std::span<const code_entry> entries) {
  call_starts starts;
  for (code_entry e : entries) {
    // A call whose stop is another's, at the head where the next turn's call goes on (`next_turn_head`), still
    // begins where its code does.
    if (stops_at_next_turn_head(code, e, entries)) e = {e.at, e.at};
    if (starts.at.insert(e.at).second) starts.places.push_back(entry_place(code, e.at));
    if (e.once == e.at && e.counts_when == transfer_way::either && e.continues_from.empty())
      starts.each_arrival.insert(e.at);
    if (e.once != e.at)
      starts.transfers.push_back(e);
    else if (std::ranges::find(starts.direct, entry_place(code, e.at)) == starts.direct.end())
      starts.direct.push_back(entry_place(code, e.at));
  }
  return starts;
}

/// The copy's code that its calls run, from `starts`. Code that the compiler took out of a loop around the call and
/// laid out before it runs before the call begins, and leaves the copy only to come into it where the call begins; a
/// call entered at the caller's transfer into the copy (one that is all loop) goes on through its delay slot. The
/// copy's code that control comes to only through the caller's code that the call's own leads to, such as the rest of
/// a copy whose test the compiler merged with the caller's test of its value, is the same call's.
std::set<code_place> code_of_calls(const stretch_code &stretch, std::span<const code_range> ranges,
                                   std::span<const code_place> starts) {
  const code_map &code = stretch.code;
  place_walk in_call(starts);
  const auto walk_call = [&] {
    while (const std::optional<code_place> q = in_call.next())
      for (const code_place n : code.places_after(*q))
        if (stretch.member(n) || (n.as_slot && !stretch.member(*q))) in_call.add(n);
  };
  walk_call();
  const auto led_from_call = [&](code_place m) {
    place_walk back(code.places_before(m));
    bool led = false;
    while (const std::optional<code_place> q = back.next()) {
      if (in_call.seen().contains(*q)) {
        led = true;
        continue;
      }
      // The copy's code not yet known to be the call's is passed too: a loop of the copy whose head lies past the
      // caller's code is entered only from there.
      const std::vector<code_place> before = code.places_before(*q);
      if (before.empty() || back.seen().size() > walk_limit) return false;
      for (const code_place b : before) back.add(b);
    }
    return led;
  };
  // Code that runs straight on into where a call begins, such as the next call's set-up that the compiler laid out
  // at the head of the caller's loop around the call, comes before that call, whatever leads to it.
  const auto sets_up_start = [&](code_place m) {
    for (int steps = 0; steps < 16; ++steps) {
      const code_instruction *x = code.instruction_at(m.pc);
      const std::vector<code_place> after = code.places_after(m);
      if (m.as_slot || x == nullptr || x->flow != code_flow::on || after.size() != 1) return false;
      m = after.front();
      if (std::ranges::find(starts, m) != starts.end()) return true;
    }
    return false;
  };
  // The caller's code laid out among the copy's is a candidate too: the copy's code after it is led from the call
  // only through it.
  std::vector<code_place> candidates = places_of(ranges, code.width());
  candidates.insert(candidates.end(), stretch.among.begin(), stretch.among.end());
  for (bool grown = true; grown;) {
    grown = false;
    for (const code_place m : candidates)
      if (!in_call.seen().contains(m) && code.reached(m) && !sets_up_start(m) && led_from_call(m)) {
        in_call.add(m);
        walk_call();
        grown = true;
      }
  }
  return in_call.seen();
}

/// The code that the compiler merged from several copies of the copy's function (a tail that the calls of several
/// copies share, of no call line) that the calls in `in_call` go on into: a call that runs on there is left from
/// that code, where every call that shares it is.
std::set<code_place> merged_code_of_calls(const code_map &code, const block &copy, const stretch_code &stretch,
                                          const std::set<code_place> &in_call) {
  const auto merged_at = [&](code_place q) {
    const block *other = stretch.member(q) ? nullptr : copy_of_same_function_at(q.pc, &copy);
    return other != nullptr && block_merged_copy(other);
  };
  std::set<code_place> merged;
  std::vector<code_place> work;
  for (const code_place p : in_call)
    for (const code_place n : code.places_after(p))
      if (merged_at(n) && merged.insert(n).second) work.push_back(n);
  while (!work.empty() && merged.size() <= walk_limit) {
    const code_place q = work.back();
    work.pop_back();
    // The delay slot of a transfer of that code runs with it, wherever it lies.
    for (const code_place n : code.places_after(q))
      if ((merged_at(n) || (n.as_slot && !stretch.member(n))) && merged.insert(n).second) work.push_back(n);
  }
  return merged;
}

/// What one place of a call's code tells of leaving the copy.
struct way_out {
  enum class kind : uint8_t {
    /// No way from there leaves the call.
    stays,
    /// A way leaves it for good, and `exit` stops once each time control takes it.
    left,
    /// A way leaves it where no place can count once a call.
    unplaced,
  } how = kind::stays;
  code_entry exit = {};
};

/// Where the ways on from a place go: back into the copy's code, where the call goes on, or away from it for good,
/// out of the function or to where a call begins.
struct ways_on {
  bool back = false, away = false;
};

/// The ways on from a place of a call's code, those that leave the call and those that stay in it; and whether a way
/// through the caller's code takes some paths back into the call and others away from it.
struct ways_parted {
  std::vector<code_place> left, stays;
  bool both = false;
};

/// A copy whose calls are being left: its code, where its calls begin and what they run.
struct leaving_copy {
  const stretch_code &stretch;
  const block &copy;
  const unrolled_calls &unrolled;
  const call_starts &calls;
  const std::set<code_place> &in_call;
  /// The copy's code that the compiler sank below the caller's loop around the calls (`sunk_below_calls`), which runs
  /// once after them all: a call that comes there was left before.
  const std::set<code_place> &after_calls;

  /// Whether a call begins at `q`, also where the compiler unrolled a loop around the call into one copy and the next
  /// turn's call begins in it.
  bool begins_call(code_place q) const {
    const bool direct = std::ranges::any_of(calls.direct, [&](code_place d) { return d.pc == q.pc; });
    return (!q.as_slot && (direct || unrolled.begins_call_of(copy, q.pc))) ||
           std::ranges::find(calls.direct, q) != calls.direct.end();
  }
  /// Where control at `q`, the caller's code, begins a call at an entry that stops at the transfer leading into the
  /// call: at that transfer, or past the slot of a branch whose one way only the stop counts, at that way (`n`).
  bool begins_call_at_transfer(code_place q, std::optional<code_place> n = std::nullopt) const {
    const unsigned width = stretch.code.width();
    return std::ranges::any_of(calls.transfers, [&](const code_entry &e) {
      if (e.counts_when == transfer_way::either) return !q.as_slot && q.pc == e.once;
      if (!q.as_slot || q.pc != e.once + width || !n) return false;
      const code_instruction *branch = stretch.code.instruction_at(e.once);
      if (branch == nullptr || !branch->target) return false;
      const bool taken = !n->as_slot && n->pc == *branch->target;
      return taken == (e.counts_when == transfer_way::taken);
    });
  }
  /// Whether `q`, code of the copy that no call runs from where it begins, runs straight on into where a call begins,
  /// through plain instructions only.
  bool sets_up_call(code_place q) const {
    const code_map &code = stretch.code;
    if (q.as_slot || in_call.contains(q) || !code_map::place_in(q, stretch.ranges, code.width())) return false;
    for (int steps = 0; steps < 16; ++steps) {
      const code_instruction *x = code.instruction_at(q.pc);
      const std::vector<code_place> after = code.places_after(q);
      if (x == nullptr || x->flow != code_flow::on || after.size() != 1 || after.front().as_slot) return false;
      q = after.front();
      if (begins_call(q)) return true;
    }
    return false;
  }
  /// Whether `q` is the caller's code between two calls that a loop the compiler unrolled made.
  bool between_calls(code_place q) const {
    return !code_map::place_in(q, stretch.ranges, stretch.code.width()) && ranges_hold(unrolled.between, q.pc);
  }

  /// Whether `q`, the caller's code outside the copy, is a statement of the caller's own on a line after the one that
  /// calls the copy, from which control runs straight on to where a call begins: the body of the caller's `while`
  /// around the call, which the compiler rotated so that the next call's test is its latch. The call was left first.
  bool caller_statement_before_call(code_place q) const {
    const code_map &code = stretch.code;
    if (q.as_slot || code_map::place_in(q, stretch.ranges, code.width()) ||
        function_block_at(q.pc) != function_block_of(copy.superblock))
      return false;
    const symtab_and_line row = find_pc_line(q.pc, false);
    if (row.symtab == nullptr || row.line == 0 || copy.function == nullptr || row.line <= copy.function->line)
      return false;
    const auto end = code.runs_on_into(q.pc, stretch.ranges, std::nullopt);
    return end.how == stretch_end::reaches && calls.each_arrival.contains(end.at);
  }

  /// Where the ways on from `out`, outside the call, go.
  ways_on ways_from(code_place out) const {
    const code_map &code = stretch.code;
    ways_on found;
    place_walk walk(out);
    while (const std::optional<code_place> q = walk.next()) {
      // A call begins anew, maybe in code that only counts as the copy's, such as its set-up of no line; other such
      // code is on the way to where a call begins.
      if (begins_call(*q) || (!code_map::place_in(*q, stretch.ranges, code.width()) && begins_call_at_transfer(*q))) {
        found.away = true;
        continue;
      }
      // The copy's code that no call runs from where it begins, and that runs straight on into where one begins (a
      // load that the compiler took out of the loop around the call, before the loop), is that call's set-up.
      if (sets_up_call(*q) || after_calls.contains(*q)) {
        found.away = true;
        continue;
      }
      // The call goes on, maybe in code that the compiler merged from several copies of the function.
      const block *other = copy_of_same_function_at(q->pc, &copy);
      if (code_map::place_in(*q, stretch.ranges, code.width()) || (other != nullptr && block_merged_copy(other))) {
        found.back = true;
        continue;
      }
      if (walk.seen().size() > walk_limit) {
        found.back = true;
        return found;
      }
      const std::vector<code_place> after = code.places_after(*q);
      if (after.empty()) found.away = true;
      for (const code_place n : after) {
        if (begins_call_at_transfer(*q, n))
          found.away = true;
        else
          walk.add(n);
      }
    }
    return found;
  }

  /// Whether control from `p`, the copy's own code, to `n` begins the next call: the copy's own code that runs on
  /// into the next call, begun where the compiler rotated a loop around the call into the copy, leaves this one; code
  /// laid out among the copy's that runs into a call runs before it. The next call begins with an earlier line than
  /// this one's last: control that runs on within a line, or on to a later one, is the same call. That is so of
  /// their rows, or of the lines of this copy that the two places run: the line that calls a copy inlined in this one
  /// (a `return sat16(y);` whose copy runs on into the next call's first line), or none for code of no line.
  bool next_call(code_place p, code_place n) const {
    if (!code_map::place_in(p, stretch.ranges, stretch.code.width()) || n.as_slot || !calls.each_arrival.contains(n.pc))
      return false;
    const int from = line_in_copy(copy, p.pc), row_from = find_pc_line(p.pc, false).line;
    const CORE_ADDR begins = first_lined(n.pc);
    const int to = line_in_copy(copy, begins), row_to = find_pc_line(begins, false).line;
    return (to > 0 && (from == 0 || to < from)) || (row_to > 0 && row_to < row_from);
  }

  /// Where the code from `pc`, the start of a call, first has a line: a call begun with code of no line (the set-up
  /// of an argument of a loop's turn that the compiler unrolled) runs straight on into the line it begins with. `pc`
  /// itself where it has a line, or where control goes elsewhere first.
  CORE_ADDR first_lined(CORE_ADDR pc) const {
    const code_map &code = stretch.code;
    code_place q{pc, false};
    for (int steps = 0; steps < 8 && find_pc_line(q.pc, false).line == 0; ++steps) {
      const code_instruction *x = code.instruction_at(q.pc);
      const std::vector<code_place> after = code.places_after(q);
      if (x == nullptr || x->flow != code_flow::on || after.size() != 1 || after.front().as_slot ||
          !stretch.member(after.front()))
        return pc;
      q = after.front();
    }
    return find_pc_line(q.pc, false).line != 0 ? q.pc : pc;
  }

  /// Whether `n`, code that counts as the copy's but lies outside its ranges, is code of another inlined copy that
  /// holds none of this one's, nor this one it: a call that the caller makes after this one, which the compiler laid
  /// out where only this copy's way out leads (a `pop` after a failed `push`), and whose way on leads only back into
  /// the copy's next call. Control there has left the call.
  bool in_another_copy(code_place n) const {
    if (code_map::place_in(n, stretch.ranges, stretch.code.width())) return false;
    const block *at = function_block_at(n.pc);
    return at != nullptr && block_inlined_p(at) && !contained_in(at, &copy) && !contained_in(&copy, at);
  }

  /// The ways on from `p`, each of `after`: the caller's code between two calls that a loop the compiler unrolled
  /// made is the caller's next turn.
  ways_parted part(code_place p, std::span<const code_place> after) const {
    ways_parted ways;
    for (const code_place n : after) {
      // The branch that a call's entry stops at, the way it counts, leaves this call for that one.
      if (p.as_slot && code_map::place_in(p, stretch.ranges, stretch.code.width()) && begins_call_at_transfer(p, n)) {
        ways.left.push_back(n);
        continue;
      }
      if (stretch.member(n) && !between_calls(n) && !next_call(p, n) && !caller_statement_before_call(n) &&
          !after_calls.contains(n) && (in_another_copy(p) || !in_another_copy(n))) {
        ways.stays.push_back(n);
        continue;
      }
      const ways_on on = ways_from(n);
      (on.back ? ways.stays : ways.left).push_back(n);
      ways.both = ways.both || (on.back && on.away);
    }
    return ways;
  }

  /// Where the one way on from `p`, out of the copy, runs straight on through code of the caller's or of no line to a
  /// conditional branch whose one way goes back into the call and whose other leaves it (the caller's test of the
  /// copy's value, which the compiler merged with the copy's own test, laid out after the caller's other code): a stop
  /// at that branch counts only on the way out. None where there is no such branch.
  std::optional<code_entry> parting_branch(code_place p, std::span<const code_place> after) const {
    const code_map &code = stretch.code;
    const unsigned width = code.width();
    if (after.size() != 1) return std::nullopt;
    code_place q = after.front();
    for (int step = 0; step < 8; ++step) {
      const code_instruction *x = code.instruction_at(q.pc);
      if (q.as_slot || x == nullptr || code_map::place_in(q, stretch.ranges, width) || begins_call(q))
        return std::nullopt;
      if (x->flow == code_flow::branch && x->conditional && x->delayed && x->target) {
        std::optional<code_place> back, away;
        for (const code_place w : code.places_after({q.pc + width, true})) {
          const ways_on on = ways_from(w);
          if (on.back == on.away) return std::nullopt;
          (on.back ? back : away) = w;
        }
        if (!back || !away || away->as_slot) return std::nullopt;
        // The way back goes on with a later line of the copy than the one left, the rest of the call: a way back to
        // the same test, laid out again, is no sign that the branch decides the copy's value.
        const auto into = code.runs_on_into(back->pc, stretch.ranges, std::nullopt);
        const symtab_and_line left = find_pc_line(p.pc, false), goes_on = find_pc_line(into.at, false);
        if (into.how != stretch_end::reaches || function_block_at(into.at) != &copy ||
            function_block_at(p.pc) != &copy || left.line == 0 || goes_on.line <= left.line)
          return std::nullopt;
        const bool taken = away->pc == *x->target && away->pc != q.pc + 2 * width;
        const bool on = away->pc == q.pc + 2 * width && away->pc != *x->target;
        if (taken == on) return std::nullopt;
        return code_entry{p.pc, q.pc, taken ? transfer_way::taken : transfer_way::not_taken};
      }
      const std::vector<code_place> next = code.places_after(q);
      if (x->flow != code_flow::on || next.size() != 1) return std::nullopt;
      q = next.front();
    }
    return std::nullopt;
  }

  /// Whether control from `other` comes to `back` only, or, where `other` is the slot of a conditional branch, to
  /// `back` on one way of it and on into the call on the other.
  bool joins_only_at(code_place other, code_place back) const {
    const std::vector<code_place> after = stretch.code.places_after(other);
    if (after == std::vector{back}) return true;
    return after.size() == 2 && std::ranges::find(after, back) != after.end() &&
           std::ranges::all_of(after, [&](code_place n) { return n == back || stretch.member(n); });
  }
  /// Whether the stop at `e` counts where control goes on to `back`: at every way, or at the branch's way to it.
  bool counts_way_to(const code_entry &e, code_place back) const {
    if (e.counts_when == transfer_way::either) return true;
    const code_instruction *branch = stretch.code.instruction_at(e.once);
    if (branch == nullptr || !branch->target || back.as_slot) return false;
    const bool taken = back.pc == *branch->target;
    return taken == (e.counts_when == transfer_way::taken) && (taken || back.pc == e.once + 2 * stretch.code.width());
  }

  /// How the call is left at `p`, a place of its code that control reaches.
  way_out at(code_place p) const {
    const code_map &code = stretch.code;
    const unsigned width = code.width();
    const way_out unplaced{way_out::kind::unplaced};
    // The caller's code between two calls that a loop the compiler unrolled made: the call was left before it.
    if (between_calls(p)) return {};
    const code_instruction *x = code.instruction_at(p.pc);
    // The transfer whose delay slot this is.
    const code_instruction *t = p.as_slot ? code.instruction_at(p.pc - width) : nullptr;
    const std::vector<code_place> after = code.places_after(p);
    if (after.empty()) {
      // A return, or a jump that the map cannot follow: the function itself is left.
      const code_instruction *how = t != nullptr ? t : x;
      if (how != nullptr && (how->flow == code_flow::ret || how->flow == code_flow::jump))
        return {way_out::kind::left, {p.pc, stop_for(code, p)}};
      return unplaced;
    }
    // A way through the caller's code that some paths take back into the call and others away from it: the
    // compiler merged the copy's test with the caller's, and no place of the copy's runs only on the way out.
    const ways_parted ways = part(p, after);
    if (ways.both) {
      const std::optional<code_entry> parting = parting_branch(p, after);
      return parting ? way_out{way_out::kind::left, *parting} : unplaced;
    }
    if (ways.left.empty()) return {};
    // Left once the function called has returned: no place of the copy's own runs after that, and the call is left
    // where control comes back to the caller's code, where only that call returns to.
    if (t != nullptr && t->flow == code_flow::call) {
      if (!ways.stays.empty() || ways.left.size() != 1) return unplaced;
      const code_place back = ways.left.front();
      const std::vector<code_place> before = code.places_before(back);
      if (back.as_slot || std::ranges::find(before, p) == before.end()) return unplaced;
      if (before.size() == 1) return {way_out::kind::left, {p.pc, back.pc}};
      // Where the copy's other ways out join the return there (the `return -1;` after a search that found nothing,
      // beside the `return table[i].fn(arg);` of the one that did; a `switch` whose other cases return there too),
      // the stop there counts only the call's return: control that left the copy another way stopped where it did.
      code_entry returned{p.pc, back.pc};
      for (const code_place other : before) {
        if (other == p) continue;
        const code_instruction *other_t = other.as_slot ? code.instruction_at(other.pc - width) : nullptr;
        if (other_t != nullptr && other_t->flow == code_flow::call) return unplaced;
        if (!joins_only_at(other, back)) return unplaced;
        const way_out joined = at(other);
        if (joined.how != way_out::kind::left || joined.exit.once == back.pc || !counts_way_to(joined.exit, back))
          return unplaced;
        returned.continues_from.push_back(joined.exit.once);
      }
      std::ranges::sort(returned.continues_from);
      return {way_out::kind::left, std::move(returned)};
    }
    if (ways.stays.empty()) return {way_out::kind::left, {p.pc, stop_for(code, p)}};
    // One way of a conditional branch leaves, the other stays: a stop at the branch counts only on the way out.
    const code_instruction *branch = t != nullptr ? t : x;
    const CORE_ADDR branch_at = t != nullptr ? p.pc - width : p.pc;
    if (branch == nullptr || branch->flow != code_flow::branch || !branch->conditional || !branch->target ||
        ways.left.size() != 1)
      return unplaced;
    const code_place out = ways.left.front();
    const bool taken = t != nullptr && !out.as_slot && out.pc == *branch->target;
    const bool on = !out.as_slot && out.pc == branch_at + 2 * width;
    if (taken == on) return unplaced;
    return {way_out::kind::left, {p.pc, branch_at, taken ? transfer_way::taken : transfer_way::not_taken}};
  }

  /// Whether the stop at `e` counts when control goes from `p` on to `n`: from the stop itself, or, for a stop before
  /// a branch that counts one way of it only (the copy's test before the caller's merged branch on it), from that
  /// branch's delay slot, where control takes that way.
  bool counts_on(const code_entry &e, code_place p, code_place n) const {
    if (e.counts_when == transfer_way::either) return e.at == p.pc;
    // Only the branch itself, or its delay slot, goes the way it counts: from a stop before a branch further on (the
    // copy's test, the caller's code between), the way on is not yet that branch's.
    if (!(e.at == p.pc && e.once == p.pc && !p.as_slot) && !(p.as_slot && p.pc == e.once + stretch.code.width()))
      return false;
    const code_instruction *branch = stretch.code.instruction_at(e.once);
    if (branch == nullptr || !branch->target) return false;
    const bool taken = !n.as_slot && n.pc == *branch->target;
    return taken == (e.counts_when == transfer_way::taken);
  }

  /// Whether `n`, where a call begins, is reached from `p`, the copy's own code, by a branch forward to an arm of the
  /// copy's test that no code of the copy runs on into: the caller's code that knows how the test goes jumps straight
  /// to that arm, which begins a call only from there. From the test the call goes on.
  bool branched_to_arm(code_place p, code_place n) const {
    const code_map &code = stretch.code;
    const unsigned width = code.width();
    const code_instruction *t = p.as_slot ? code.instruction_at(p.pc - width) : nullptr;
    if (t == nullptr || t->flow != code_flow::branch || !t->target || *t->target != n.pc || n.pc <= p.pc) return false;
    return std::ranges::none_of(code.places_before(n), [&](code_place b) {
      return b.pc == n.pc - width && code_map::place_in(b, stretch.ranges, width);
    });
  }

  /// The places that a call runs until it is left for good, from where it begins, over the ways that stay in it (also
  /// through the caller's code that leads back into it); none where the ways are too many to follow. The caller's code
  /// laid out among the copy's that control comes to only once the call has been left is no part of it: a stop there
  /// would count a way out of the call that control took before.
  std::optional<std::set<code_place>> run_until_left() const {
    const code_map &code = stretch.code;
    place_walk walk(calls.places);
    while (const std::optional<code_place> p = walk.next()) {
      if (walk.seen().size() > walk_limit) return std::nullopt;
      if (between_calls(*p)) continue;
      for (const code_place n : part(*p, code.places_after(*p)).stays) walk.add(n);
    }
    return walk.seen();
  }

  /// The places of a call where `exits` miss a way out or stop before the call goes on, over every way that a call
  /// takes from where it begins until it is left for good, also through the caller's code laid out among the copy's:
  /// code of the call that control comes to only by such ways is the call's as well. A stop there would miss the call
  /// or count it twice; where the ways are too many to follow, the call's first places.
  /// A way out of `into_tails` (from a place to the next), which runs on into a tail shared with another copy, is
  /// counted where the tail is left.
  std::vector<CORE_ADDR> uncounted_ways(std::span<const code_entry> exits,
                                        const std::set<std::pair<code_place, code_place>> &into_tails) const {
    const code_map &code = stretch.code;
    const auto covered = [&](code_place p, code_place n) {
      return std::ranges::any_of(exits, [&](const code_entry &e) { return counts_on(e, p, n); });
    };
    std::vector<CORE_ADDR> missed;
    place_walk walk(calls.places);
    while (const std::optional<code_place> p = walk.next()) {
      if (walk.seen().size() > walk_limit) {
        for (const code_place start : calls.places) missed.push_back(start.pc);
        return missed;
      }
      if (between_calls(*p) || ranges_hold(calls.set_up, p->pc)) continue;
      const std::vector<code_place> after = code.places_after(*p);
      if (after.empty()) {
        if (std::ranges::none_of(exits, [&](const code_entry &e) { return e.at == p->pc; })) missed.push_back(p->pc);
        continue;
      }
      const ways_parted ways = part(*p, after);
      bool miss = std::ranges::any_of(ways.left,
                                      [&](code_place n) { return !covered(*p, n) && !into_tails.contains({*p, n}); });
      for (const code_place n : ways.stays) {
        // Where every arrival from the copy's own code begins a call, the call before has been left. (Through code
        // that only counts as the copy's, control may come round a loop of the copy's to its first instruction.)
        miss = miss || covered(*p, n) ||
               (code_map::place_in(*p, stretch.ranges, code.width()) && !n.as_slot &&
                calls.each_arrival.contains(n.pc) && !branched_to_arm(*p, n));
        walk.add(n);
      }
      if (miss) missed.push_back(p->pc);
    }
    return missed;
  }
};

} // namespace

std::vector<code_range> function_entries::without_other_copies_way_out(const block &copy) const {
  std::vector<code_range> ranges = copy_code(copy);
  if (code_ == nullptr || ranges.empty()) return ranges;
  const unsigned width = code_->width();
  const std::span<const CORE_ADDR> starts = copy_call_starts(copy);
  std::set<CORE_ADDR> shared;
  for (const code_edge &edge : code_->edges_into(ranges))
    if (edge.from && !edge.to.as_slot)
      for (const code_place q : other_copies_way_out(copy, ranges, starts, edge.to.pc)) shared.insert(q.pc);
  for (const CORE_ADDR pc : shared) {
    auto r = std::ranges::find_if(ranges, [&](const code_range &c) { return c.contains(pc); });
    if (r == ranges.end()) continue;
    const code_range before{r->start, pc}, after{pc + width, r->end};
    r = ranges.erase(r);
    if (after.start < after.end) r = ranges.insert(r, after);
    if (before.start < before.end) ranges.insert(r, before);
  }
  return ranges;
}

std::optional<function_entries::tail_exit> function_entries::exit_past_shared_tail(const block &copy, code_place p,
                                                                                   const code_entry &exit) const {
  if (code_ == nullptr || !exit.continues_from.empty() || !exit.marked_at.empty() || exit.decided_at != 0)
    return std::nullopt;
  const code_map &code = *code_;
  const unsigned width = code.width();
  // Where the way out goes from `p`: on, or the one way of the branch that the stop counts.
  std::optional<code_place> into;
  if (exit.counts_when == transfer_way::either) {
    const std::vector<code_place> after = code.places_after(p);
    if (after.size() == 1) into = after.front();
  } else if (const code_instruction *branch = code.instruction_at(exit.once); branch != nullptr && branch->target) {
    into = exit.counts_when == transfer_way::taken ? code_place{*branch->target, false}
                                                   : code_place{exit.once + 2 * width, false};
  }
  if (!into || into->as_slot) return std::nullopt;
  const block *other = copy_of_same_function_at(into->pc, &copy);
  if (other == nullptr || other == &copy || block_merged_copy(other) || contained_in(other, &copy) ||
      contained_in(&copy, other))
    return std::nullopt;
  const std::vector<code_range> own = copy_code(*other);
  if (!continues_other_copy(*other, own, copy_call_starts(*other), into->pc)) return std::nullopt;
  // The other copy's own code comes there too: the tail is both copies' way out, which its stop counts already.
  const std::vector<code_place> before = code.places_before(*into);
  if (std::ranges::none_of(before, [&](code_place b) { return code_map::place_in(b, own, width); }))
    return std::nullopt;
  code_place q = *into;
  for (int step = 0; step <= 4; ++step) {
    const std::vector<code_place> after = code.places_after(q);
    if (after.size() != 1) return std::nullopt;
    if (!code_map::place_in(after.front(), own, width)) return tail_exit{*into, {q.pc, stop_for(code, q)}};
    q = after.front();
  }
  return std::nullopt;
}

copy_ways_out function_entries::copy_exits(const block &copy) const {
  if (const auto kept = exits_.find(&copy); kept != exits_.end()) return kept->second;
  copy_ways_out found;
  if (code_ == nullptr) return found;
  const code_map &code = *code_;
  const std::vector<code_range> ranges = without_other_copies_way_out(copy);
  if (ranges.empty()) return found;
  const stretch_code stretch = make_stretch(code, ranges, unlined(), stretch_kind::copy, nullptr);
  const std::vector<code_entry> entries = copy_entries(copy);
  call_starts calls = starts_of_calls(code, entries);
  for (const code_entry &e : entries)
    if (stops_at_next_turn_head(code, e, entries))
      if (const auto r = std::ranges::find_if(ranges, [&](const code_range &r) { return r.contains(e.at); });
          r != ranges.end())
        calls.set_up.push_back({e.at, r->end});
  const std::set<code_place> in_call = code_of_calls(stretch, ranges, calls.places);
  std::vector<code_place> places = places_of(ranges, code.width());
  // The copy's code that the compiler sank below the caller's loop around the calls (a delay slot runs with its
  // transfer), come to from the caller's code of the loop, from where another call may begin. Code after the loop
  // that a call's own way out leads to (the caller's return after a search that failed) is that call's.
  std::set<code_place> sunk;
  for (const code_place p : places)
    if (p.as_slot ? sunk.contains({p.pc - code.width(), false}) : sunk_below_calls(copy, p.pc, entries)) sunk.insert(p);
  std::set<code_place> after_calls;
  if (!sunk.empty()) {
    place_walk to_calls(calls.places);
    while (const std::optional<code_place> q = to_calls.next())
      for (const code_place b : code.places_before(*q)) to_calls.add(b);
    const auto through_loop = [&](code_place p) {
      place_walk back(code.places_before(p));
      while (const std::optional<code_place> q = back.next()) {
        if (sunk.contains(*q)) continue;
        if (stretch.place_held(*q) || back.seen().size() > walk_limit) return false;
        if (to_calls.seen().contains(*q)) continue;
        for (const code_place b : code.places_before(*q)) back.add(b);
      }
      return true;
    };
    for (const code_place p : sunk)
      if (p.as_slot ? after_calls.contains({p.pc - code.width(), false}) : through_loop(p)) after_calls.insert(p);
  }
  const leaving_copy leaving{stretch, copy, unrolled(), calls, in_call, after_calls};
  places.insert(places.end(), stretch.among.begin(), stretch.among.end());
  const std::set<code_place> merged = merged_code_of_calls(code, copy, stretch, in_call);
  places.insert(places.end(), merged.begin(), merged.end());
  const std::optional<std::set<code_place>> until_left = leaving.run_until_left();
  std::set<std::pair<code_place, code_place>> into_tails;
  for (const code_place p : places) {
    if (!merged.contains(p) && (!stretch.member(p) || !code.reached(p) || !in_call.contains(p))) continue;
    // The caller's code among the copy's ranges that only a way out of the call leads to is no way out of it again.
    if (until_left && !until_left->contains(p) && !code_map::place_in(p, ranges, code.width()) && !merged.contains(p))
      continue;
    if (ranges_hold(calls.set_up, p.pc) || after_calls.contains(p)) continue;
    way_out way = leaving.at(p);
    if (way.how == way_out::kind::left)
      if (const std::optional<tail_exit> past = exit_past_shared_tail(copy, p, way.exit)) {
        into_tails.insert({p, past->into});
        found.through_shared_tails.emplace_back(p, past->exit);
        way.exit = past->exit;
      }
    if (way.how == way_out::kind::unplaced)
      found.unplaced.push_back(p.pc);
    else if (way.how == way_out::kind::left &&
             std::ranges::none_of(found.exits, [&](const code_entry &e) { return e.once == way.exit.once; }))
      found.exits.push_back(way.exit);
  }
  std::ranges::sort(found.exits, {}, &code_entry::once);
  if (found.unplaced.empty()) found.unplaced = leaving.uncounted_ways(found.exits, into_tails);
  exits_.emplace(&copy, found);
  return found;
}

std::optional<std::vector<code_entry>> function_entries::exits_onto_lines(const block &copy, const symtab &file,
                                                                          int own_first, int own_last,
                                                                          const std::function<bool(int)> &goes_to,
                                                                          const block *caller) const {
  if (code_ == nullptr) return std::nullopt;
  const code_map &code = *code_;
  const unsigned width = code.width();
  const copy_ways_out ways = copy_exits(copy);
  if (!ways.unplaced.empty() || ways.exits.empty()) return std::nullopt;
  const std::vector<code_range> ranges = copy_code(copy);
  std::vector<code_entry> found;
  for (const code_entry &e : ways.exits) {
    // Where control goes on from the way out: the branch's way that counts, or on from the last place.
    std::optional<code_place> on;
    const code_instruction *branch = code.instruction_at(e.once);
    if (e.counts_when != transfer_way::either) {
      if (branch == nullptr || !branch->target) return std::nullopt;
      on = code_place{e.counts_when == transfer_way::taken ? *branch->target : e.once + 2 * width, false};
    } else {
      const code_instruction *before = e.at >= width ? code.instruction_at(e.at - width) : nullptr;
      const bool slot = before != nullptr && before->delayed && before->flow != code_flow::on;
      const std::vector<code_place> after = code.places_after({e.at, slot});
      std::vector<code_place> out;
      for (const code_place q : after)
        if (!code_map::place_in(q, ranges, width)) out.push_back(q);
      if (out.size() != 1) return std::nullopt;
      on = out.front();
    }
    std::optional<int> line;
    for (int steps = 0; steps < 16 && !line; ++steps) {
      if (caller != nullptr && !contained_in(block_for_pc(on->pc), caller)) {
        line = 0;
        break;
      }
      if (!on->as_slot && !ranges_hold(unlined(), on->pc)) {
        const symtab_and_line row = find_pc_line(on->pc, false);
        if (row.line != 0 && row.symtab == &file && row.line >= own_first && row.line <= own_last) {
          line = row.line;
          break;
        }
        if (row.line != 0) return std::nullopt;
      }
      const std::vector<code_place> after = code.places_after(*on);
      if (after.size() != 1) return std::nullopt;
      on = after.front();
    }
    if (!line) return std::nullopt;
    if (goes_to(*line)) found.push_back(e);
  }
  return found;
}

std::vector<code_entry> function_entries::entries_of_calls_without(const block &copy,
                                                                   std::span<const CORE_ADDR> pcs) const {
  std::vector<code_entry> entries = copy_entries(copy);
  if (code_ == nullptr || pcs.empty()) return entries;
  const code_map &code = *code_;
  const std::vector<code_range> ranges = copy_code(copy);
  const stretch_code stretch = make_stretch(code, ranges, unlined(), stretch_kind::copy, nullptr);
  std::set<CORE_ADDR> begins;
  for (const code_entry &e : entries) begins.insert(e.at);
  // The code that a call runs from its entry, up to where the next call begins: the compiler may have laid several
  // calls out in one piece of the copy's code, each entered from the caller's code between them.
  const auto holds = [&](const code_entry &e) {
    place_walk walk(entry_place(code, e.at));
    while (const std::optional<code_place> q = walk.next()) {
      if (std::ranges::find(pcs, q->pc) != pcs.end()) return true;
      if (walk.seen().size() > walk_limit) return true;
      for (const code_place n : code.places_after(*q))
        if (stretch.member(n) && (n.as_slot || !begins.contains(n.pc))) walk.add(n);
    }
    return false;
  };
  // Only where the calls are apart, as in a loop around the call that the compiler unrolled: other code of the same
  // call may lie before its entry, taken out of a loop around it.
  // An entry begins a call where the call begins, or where the code before the call's range that counts as the
  // copy's (its set-up, of no line or of a later line's row) runs straight on to it.
  const auto begins_call = [&](CORE_ADDR at) {
    for (int steps = 0; steps < 8; ++steps) {
      if (unrolled().begins_call_of(copy, at)) return true;
      const code_instruction *x = code.instruction_at(at);
      if (ranges_hold(ranges, at) || x == nullptr || x->flow != code_flow::on) return false;
      at += code.width();
      const std::vector<code_place> before = code.places_before({at, false});
      if (!unrolled().begins_call_of(copy, at) &&
          (before.size() != 1 || before.front() != code_place{at - code.width(), false}))
        return false;
    }
    return false;
  };
  std::erase_if(entries, [&](const code_entry &e) { return holds(e) || !begins_call(e.at); });
  return entries;
}

std::optional<std::vector<code_entry>>
function_entries::exits_from(const block &copy, std::span<const code_range> from, std::span<const code_entry> entered,
                             std::span<const std::vector<code_range>> calls) const {
  std::vector<code_entry> exits;
  if (code_ == nullptr || from.empty()) return exits;
  const code_map &code = *code_;
  const unsigned width = code.width();
  const std::vector<code_range> ranges = copy_code(copy);
  const stretch_code stretch = make_stretch(code, ranges, unlined(), stretch_kind::copy, nullptr);
  std::set<CORE_ADDR> calls_begin;
  for (const code_entry &e : copy_entries(copy)) calls_begin.insert(e.at);
  // The code of `from` that its pass runs, in the call where it is entered: code of it that only another call comes
  // to is no part of the pass (a store that the compiler sank below the loop around the calls).
  std::vector<code_place> work;
  {
    std::vector<code_place> starts;
    for (const code_entry &e : entered) starts.push_back(entry_place(code, e.at));
    place_walk in_pass(starts);
    while (const std::optional<code_place> q = in_pass.next()) {
      if (code_map::place_in(*q, from, width)) work.push_back(*q);
      if (in_pass.seen().size() > walk_limit) return std::nullopt;
      for (const code_place n : code.places_after(*q))
        if (stretch.member(n) && (n.as_slot || !(calls_begin.contains(n.pc) || unrolled().begins_call_of(copy, n.pc))))
          in_pass.add(n);
    }
  }
  // The code that control runs from there on, through code of no line that nothing else leads to but the other
  // copies of the function whose calls go on in it, a tail that the compiler gave them and this one.
  const std::span<const CORE_ADDR> starts = copy_call_starts(copy);
  const auto other_copy_goes_on = [&](code_place b, code_place n) {
    const block *other = copy_of_same_function_at(b.pc, &copy);
    return other != nullptr && other != &copy && !block_merged_copy(other) && !n.as_slot &&
           code_map::place_in(n, ranges, width) && continues_other_copy(copy, ranges, starts, n.pc);
  };
  std::set<code_place> after_from(work.begin(), work.end());
  std::set<code_place> waiting;
  while (!work.empty()) {
    const code_place p = work.back();
    work.pop_back();
    for (const code_place n : code.places_after(p)) {
      if (after_from.contains(n) || !ranges_hold(unlined(), n.pc)) continue;
      waiting.insert(n);
    }
    for (auto it = waiting.begin(); it != waiting.end();) {
      const std::vector<code_place> before = code.places_before(*it);
      if (std::ranges::all_of(before,
                              [&](code_place b) { return after_from.contains(b) || other_copy_goes_on(b, *it); })) {
        after_from.insert(*it);
        work.push_back(*it);
        it = waiting.erase(it);
      } else {
        ++it;
      }
    }
    if (after_from.size() > walk_limit) return std::nullopt;
  }
  const auto on_from = [&](CORE_ADDR pc) {
    return after_from.contains({pc, false}) || after_from.contains({pc, true});
  };
  const copy_ways_out ways = copy_exits(copy);
  for (const code_entry &e : ways.exits)
    if (on_from(e.at)) exits.push_back(e);
  // A way on from there into a tail that another copy shares is left where that tail is.
  for (const auto &[p, e] : ways.through_shared_tails)
    if (after_from.contains(p) && std::ranges::find(exits, e) == exits.end()) exits.push_back(e);
  // A way on from there that no place stops on: a breakpoint would miss the line on that path.
  if (std::ranges::any_of(ways.unplaced, on_from)) return std::nullopt;
  // The pass that runs straight on into the next call of one copy made of several leaves its call there, at its last
  // place before that call begins. Where the next call's stop is that place too (the transfer into a call that is
  // all loop), a stop there shows the next call: the place is the one before it, which only runs on into it.
  if (calls.size() > 1) {
    const std::vector<code_entry> calls_entered = copy_entries(copy);
    for (const code_place p : after_from) {
      const std::vector<code_place> next = code.places_after(p);
      if (next.size() != 1 || next.front().as_slot) continue;
      const CORE_ADDR to = next.front().pc;
      const bool begins_other = std::ranges::any_of(calls, [&](const std::vector<code_range> &call) {
        return !call.empty() && call.front().start == to &&
               std::ranges::none_of(entered, [&](const code_entry &e) { return ranges_hold(call, e.at); });
      });
      if (!begins_other || after_from.contains(next.front())) continue;
      code_entry left{.at = p.pc, .once = stop_for(code, p)};
      const bool next_stops_here = std::ranges::any_of(
          calls_entered, [&](const code_entry &e) { return e.at == to && e.once == left.once && e.once != e.at; });
      const std::vector<code_place> before = code.places_before(p);
      if (next_stops_here && !p.as_slot && before.size() == 1 && !before.front().as_slot &&
          after_from.contains(before.front()) && code.places_after(before.front()).size() == 1)
        if (const code_instruction *x = code.instruction_at(before.front().pc);
            x != nullptr && x->flow == code_flow::on)
          left.once = before.front().pc;
      if (std::ranges::find(exits, left) == exits.end()) exits.push_back(left);
    }
  }
  return exits;
}

std::optional<brace_on_way_out> function_entries::brace_on_way_out_at(const block &copy, CORE_ADDR pc) const {
  if (code_ == nullptr || copy.function == nullptr || !block_inlined_p(&copy)) return std::nullopt;
  // The copy's symbol has the line of its call; the function it copies, of its definition.
  const symbol *declared = declared_function(*copy.function);
  if (declared == nullptr || declared->symtab == nullptr) return std::nullopt;
  symtab &file = *declared->symtab;
  const std::optional<std::string> text = source_file_text(file);
  const std::optional<int> brace = text ? closing_brace_line(*text, declared->line) : std::nullopt;
  if (!brace) return std::nullopt;
  // A function's only `return` runs on into its end under its own line, as unoptimised code shows it: the brace
  // runs as a line of its own where other code leads to it, the end of a function without a `return` or the join
  // of several.
  if (lines_naming_return(*text, declared->line, *brace - 1) == 1 || !line_code(file, *brace, copy).empty())
    return std::nullopt;
  const copy_ways_out ways = copy_exits(copy);
  if (!ways.unplaced.empty()) return std::nullopt;
  brace_on_way_out found{&file, *brace, {}};
  for (const code_entry &e : ways.exits)
    if (e.once == pc) found.counts_when.push_back(e.counts_when);
  if (found.counts_when.empty()) return std::nullopt;
  // Where the way out goes on into another copy of the function (an end that the compiler shared between two
  // calls), the function's work goes on there: its brace comes after it. Where a new call of it begins there, this
  // call is done: its brace comes first.
  const auto copy_of_same = [&](CORE_ADDR at) -> const block * {
    const block *b = function_block_of(block_for_pc(at));
    return b != nullptr && b != &copy && b->function != nullptr && block_inlined_p(b) &&
                   declared_function(*b->function) == declared
               ? b
               : nullptr;
  };
  // Code that the compiler gave the other copy's ranges but that control comes to only on this copy's way out (the
  // jump on to the join, laid out after this copy's last work) is this call's end, not a shared one.
  const std::vector<code_range> own = copy_code(copy);
  const auto only_way_out = [&](code_place q) {
    place_walk walk(code_->places_before(q));
    for (int seen = 0; const std::optional<code_place> b = walk.next();) {
      if (code_map::place_in(*b, own, code_->width())) continue;
      if (++seen > 8 || copy_of_same(b->pc) == nullptr) return false;
      const std::vector<code_place> before = code_->places_before(*b);
      if (before.empty()) return false;
      for (const code_place c : before) walk.add(c);
    }
    return true;
  };
  std::vector<code_place> after{{pc, false}};
  for (int steps = 0; steps < 2 && !after.empty(); ++steps) {
    std::vector<code_place> next;
    for (const code_place p : after)
      for (const code_place q : code_->places_after(p)) {
        if (const block *other = copy_of_same(q.pc)) {
          if (enters_copy_at(*other, q.pc)) continue;
          if (!only_way_out(q)) return std::nullopt;
        }
        next.push_back(q);
      }
    after = std::move(next);
  }
  return found;
}

bool function_entries::returns_into_call_line(const block &copy, const symtab_and_line &row) const {
  if (copy.function == nullptr || copy.function->line != row.line || copy.function->symtab != row.symtab) return false;
  const block *caller = function_block_of(block_for_pc(row.pc));
  return caller != nullptr && caller != &copy && contained_in(copy.superblock, caller);
}

bool function_entries::call_line_calls_on_at(const block &copy, const symtab_and_line &row, CORE_ADDR pc) const {
  if (code_ == nullptr || pc < row.pc || !returns_into_call_line(copy, row)) return false;
  const code_map &code = *code_;
  for (CORE_ADDR at = pc; at < row.end; at += code.width()) {
    const code_instruction *i = code.instruction_at(at);
    if (i == nullptr) return false;
    if (i->flow == code_flow::call) return i->target && find_pc_line(*i->target, false).line != 0;
    if (i->flow != code_flow::on || i->window) return false;
  }
  return false;
}

bool function_entries::returns_into_callers_brace(const block &copy, const symtab_and_line &row) const {
  if (!returns_into_call_line(copy, row)) return false;
  const block *caller = function_block_of(block_for_pc(row.pc));
  if (caller->function == nullptr) return false;
  const symbol *declared = block_inlined_p(caller) ? declared_function(*caller->function) : caller->function;
  if (declared == nullptr || declared->symtab != row.symtab) return false;
  const std::optional<std::string> text = source_file_text(*row.symtab);
  const std::optional<int> brace = text ? closing_brace_line(*text, declared->line) : std::nullopt;
  return brace && *brace == row.line;
}

bool function_entries::call_line_goes_on_at(const block &copy, CORE_ADDR pc) const {
  const symbol *function = copy.function;
  if (code_ == nullptr || function == nullptr || function->line == 0 || function->symtab == nullptr) return false;
  // A call of a function that returns nothing is done where it returns: what comes next is the caller's.
  const type *called = function->type != nullptr ? check_typedef(function->type) : nullptr;
  if (called == nullptr || called->code() != TYPE_CODE_FUNC || called->target() == nullptr ||
      check_typedef(called->target())->code() == TYPE_CODE_VOID)
    return false;
  const code_map &code = *code_;
  const std::vector<code_range> own = copy_code(copy);
  if (ranges_hold(own, pc)) return false;
  // What the copy's own code computes, but for what the functions that it calls change.
  register_set computed = 0;
  for (const code_place p : places_of(own, code.width()))
    if (const code_instruction *i = code.instruction_at(p.pc); i != nullptr && !p.as_slot && i->flow != code_flow::call)
      computed |= i->writes;
  computed &= ~register_set(1); // %g0 holds nothing
  const auto call_row_at = [&](CORE_ADDR at) {
    const symtab_and_line row = find_pc_line(at, false);
    return at != pc && row.pc == at && row.symtab == function->symtab && row.line == function->line;
  };
  // A run that holds more than the few instructions before a store is no longer the call's.
  constexpr int most = 16;
  register_set written = 0;
  CORE_ADDR at = pc;
  for (int n = 0; n < most && !ranges_hold(own, at); ++n, at += code.width()) {
    const code_instruction *i = code.instruction_at(at);
    if (i == nullptr) return false;
    if (call_row_at(at)) return true;
    written |= i->writes;
    if (i->flow == code_flow::on && !i->window) continue;
    // The slot of the transfer that ends the run: the call line's row, or a use of what the copy computed, which
    // the line table gives the transfer's line.
    if (!i->delayed || (i->annulled && !i->conditional)) return false;
    const CORE_ADDR slot = at + code.width();
    const code_instruction *in_slot = code.instruction_at(slot);
    return in_slot != nullptr && (call_row_at(slot) || (in_slot->reads & computed & ~written) != 0);
  }
  return false;
}

std::optional<copy_left> copy_left_for_line_at(CORE_ADDR pc, const symtab *file, int line) {
  if (file == nullptr || line <= 0 || line_function_body_at(pc, file, line) != nullptr) return std::nullopt;
  const symtab *unit = find_pc_symtab(pc);
  const block *body = function_block_at(pc);
  while (body != nullptr && block_inlined_p(body)) body = function_block_of(body->superblock);
  if (unit == nullptr || unit->objfile == nullptr || unit->blockvector == nullptr || body == nullptr)
    return std::nullopt;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_objfile_arch(*unit->objfile), pc);
  if (entries == nullptr || entries->code() == nullptr) return std::nullopt;
  std::optional<copy_left> found;
  for (const block *copy : unit->blockvector->blocks) {
    if (copy == nullptr || copy->function == nullptr || !block_inlined_p(copy) || !contained_in(copy, body) ||
        contained_in(block_for_pc(pc), copy) || (found && !contained_in(copy, found->copy)))
      continue;
    const symbol *declared = declared_function(*copy->function);
    if (declared == nullptr || declared->symtab == nullptr || declared->line <= 0 || declared->line > line ||
        (declared->symtab != file && filename_cmp(declared->symtab->filename, file->filename) != 0))
      continue;
    const std::optional<std::string> text = source_file_text(*declared->symtab);
    const std::optional<int> brace = text ? closing_brace_line(*text, declared->line) : std::nullopt;
    if (!brace || line > *brace) continue;
    const copy_ways_out ways = entries->copy_exits(*copy);
    if (std::ranges::none_of(ways.exits, [&](const code_entry &e) { return e.once == pc; })) continue;
    // The copy's own code that control last ran before it came to `pc`: the copy's last instruction before it.
    const unsigned width = entries->code()->width();
    CORE_ADDR from = 0;
    for (const code_range r : block_code(*copy))
      if (r.start < pc) from = std::max(from, std::min(r.end, pc) - width);
    if (from != 0 && contained_in(block_for_pc(from), copy)) found = copy_left{copy, from};
  }
  return found;
}

} // namespace vesk
