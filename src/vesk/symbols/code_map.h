// One reading of a function's code, made once from its instruction words: its straight runs, where each branch,
// call, jump and return goes, its loops, and the registers that each run writes. Where a breakpoint on a function
// goes, which of its arguments a stop before the mark still shows, which code belongs to a line or an inlined block
// and where a step out of a block ends all ask the same questions of the same map. The architecture reads the words
// (it knows their encoding); the map itself knows only addresses and registers.
#pragma once

#include "vesk/support/core_addr.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace vesk {

class veskarch;

/// A stretch of code, [start, end).
struct code_range {
  CORE_ADDR start = 0, end = 0;
  bool contains(CORE_ADDR address) const { return address >= start && address < end; }
  bool operator==(const code_range &) const = default;
};

/// How an instruction passes control on.
enum class code_flow : uint8_t {
  on,     // to the next instruction
  branch, // to its target, or on when it is conditional
  call,   // to a function, which comes back after the instruction (and its delay slot)
  jump,   // to an address computed from registers: a table's entry, or a call's tail
  ret,    // back to the caller
  trap,   // to a handler, which comes back to the next instruction
};

/// Registers as a set: bit r for the architecture's register r, for the first 64 (on SPARC the integer registers,
/// then the single floating-point ones).
using register_set = uint64_t;

/// What the map knows of one instruction.
struct code_instruction {
  code_flow flow = code_flow::on;
  /// A branch that may also go on to the next instruction.
  bool conditional = false;
  /// The instruction after it runs before control goes where it says (its delay slot).
  bool delayed = false;
  /// The delay slot is skipped when the branch goes on (or always, for an unconditional branch).
  bool annulled = false;
  /// It moves to another register window, where the same names are other registers (save, restore).
  bool window = false;
  /// Where a branch, a call or a jump goes, when its word says.
  std::optional<CORE_ADDR> target;
  /// The registers it writes; a call, also those that the function it calls may change.
  register_set writes = 0;
  /// The integer registers whose values it uses (a store, also the register it stores); none where it moves to
  /// another window, whose names are other registers.
  register_set reads = 0;
  /// It sets the integer condition codes; and, for a conditional branch, the branch goes by them.
  bool sets_conditions = false;
  bool tests_conditions = false;
  /// For a branch on the integer condition codes that goes by equality alone: whether it is taken where they say
  /// equal (true) or not equal (false).
  std::optional<bool> taken_when_equal;
  /// For a branch on the integer condition codes that goes by the order of the two values compared, signed or not:
  /// whether it is taken where the first is the greater (true) or the lesser (false), with equal ones either way.
  std::optional<bool> taken_when_greater;
  /// Where it only copies one integer register into the one register it writes, unchanged (a move): the register
  /// copied.
  std::optional<unsigned> copies;
  /// Where it only loads one word from memory at a register plus a constant into the one register it writes: that
  /// register and the constant.
  std::optional<std::pair<unsigned, int32_t>> loads_word;
  /// Where it moves bytes between a register and memory at a register plus a constant (a load or a store of the
  /// ordinary address space): that register, the constant, the count of bytes and whether it stores.
  struct memory_access {
    unsigned base = 0;
    int32_t offset = 0;
    unsigned size = 0;
    bool store = false;
  };
  std::optional<memory_access> accesses;
  /// It writes memory, where `accesses` may not tell where (an atomic swap, a store to another address space).
  bool stores = false;
  /// Where it only compares one integer register with a constant, setting the integer condition codes from their
  /// difference and keeping nothing else: that register and the constant.
  std::optional<std::pair<unsigned, int32_t>> compares_constant;
  /// Where it only sets the one register it writes to a constant (a `mov` of a number, a `clr`): the constant.
  std::optional<int32_t> sets_constant;
  /// The word itself, for the architecture's own finer readings.
  uint32_t word = 0;
  /// The word without the registers whose values it reads: the same operation on other values has the same one.
  uint32_t operation = 0;
  /// The kind of operation alone, without its registers and constants: a load of another word into another register,
  /// or an add of another constant, is the same kind.
  uint32_t kind = 0;
};

/// A straight run: instructions that run one after the other, entered only at its start. A run ends after a
/// transfer of control (and its delay slot), or where another run starts because a branch goes there.
struct code_run {
  code_range range;
  register_set writes = 0;
};

/// A transfer of control of the function: a branch, call, jump, return or trap.
struct code_transfer {
  CORE_ADDR at = 0;
  code_flow flow = code_flow::branch;
  std::optional<CORE_ADDR> target;
  bool conditional = false, delayed = false, annulled = false;
};

/// A loop: the instruction at `back` passes control to `head` (branching there or running on into it, itself or as
/// its transfer's delay slot), and every path from the function's entry to `back` passes `head` (a back edge); the
/// loop's code is what runs on the way from the head to `back`.
struct code_loop {
  CORE_ADDR head = 0, back = 0;
  /// The addresses of the loop's code, sorted, not overlapping.
  std::vector<code_range> body;
  bool operator==(const code_loop &) const = default;
};

/// An instruction as control reaches it: in order, or as the delay slot of the transfer before it.
struct code_place {
  CORE_ADDR pc = 0;
  bool as_slot = false;
  /// By address, an instruction before the same one as a delay slot, so that sets and maps hold places.
  auto operator<=>(const code_place &) const = default;
};

/// Whether one of `ranges` holds `address`.
bool ranges_hold(std::span<const code_range> ranges, CORE_ADDR address);
/// Whether `ranges` are in address order and apart, as a line's or a copy's code is, so that `ordered_ranges_hold`
/// may search them by halves: a damaged line table may give a line thousands of rows.
bool ranges_in_order(std::span<const code_range> ranges);
/// Whether one of `ranges`, in order and apart, holds `address`.
bool ordered_ranges_hold(std::span<const code_range> ranges, CORE_ADDR address);
/// The places of the code in `ranges`, one instruction each `width` bytes, in address order: each instruction as
/// control reaches it in order, then as a delay slot.
std::vector<code_place> places_of(std::span<const code_range> ranges, unsigned width);

/// A walk over places that meets each place once: from where it starts, on to the places given to `add`. The place
/// found last is taken first, or, walking `nearest_first`, the places are taken in the order found, so that what lies
/// nearest along the code is met first.
class place_walk {
public:
  enum class order : uint8_t { last_found_first, nearest_first };
  explicit place_walk(std::span<const code_place> from, order taken = order::last_found_first) : order_(taken) {
    for (const code_place p : from) add(p);
  }
  explicit place_walk(code_place from, order taken = order::last_found_first)
      : place_walk(std::span(&from, 1), taken) {}

  /// Goes on to `p` later, unless the walk has met it already.
  void add(code_place p) {
    if (seen_.insert(p).second) work_.push_back(p);
  }
  /// The next place to take, or none when the walk has no more.
  std::optional<code_place> next() {
    if (order_ == order::nearest_first) return taken_ < work_.size() ? std::optional(work_[taken_++]) : std::nullopt;
    if (work_.empty()) return std::nullopt;
    const code_place p = work_.back();
    work_.pop_back();
    return p;
  }
  /// Every place met so far.
  const std::set<code_place> &seen() const { return seen_; }

private:
  order order_;
  std::vector<code_place> work_;
  size_t taken_ = 0;
  std::set<code_place> seen_;
};

/// A way control passes from one place to the next. `from` is empty where the function is entered from its caller.
struct code_edge {
  std::optional<code_place> from;
  code_place to;
  bool operator==(const code_edge &) const = default;
};

/// How a stretch of code from an address ends, asked with `code_map::runs_on_into`.
enum class stretch_end : uint8_t {
  reaches,    // every path from there reaches the ranges asked for first
  calls_out,  // a path calls a function first
  returns,    // a path returns (or jumps to where the map cannot follow) first
  loops_back, // a path branches to the address asked for first
  leaves,     // a path runs out of the function's code first
};
struct stretch {
  stretch_end how = stretch_end::reaches;
  /// The instruction where a path ended otherwise, or the first address reached in the ranges.
  CORE_ADDR at = 0;
};

/// Code that runs on from the pc to `stop_at` with no stop of a step in between deciding anything but to go on,
/// asked with `code_map::straight_run_in`: a step through it takes one resume.
struct straight_run {
  CORE_ADDR from = 0;
  /// Where a breakpoint stops the run: the first place at which a step has more to decide than to go on.
  CORE_ADDR stop_at = 0;
  /// The instruction that runs just before `stop_at`, which a single step to it would have run last.
  CORE_ADDR last = 0;
  /// Where the code of the run ends: [from, through] holds every instruction that runs before `stop_at`.
  CORE_ADDR through = 0;
  /// The size of an instruction.
  unsigned width = 4;
  /// Where the run's call goes: the first instruction of the function it enters, where the run stops unless it
  /// goes on through the function's first instructions to `stop_at`.
  std::optional<CORE_ADDR> called;

  /// The instruction that a single step would have run last when the program stopped at `pc`: at a breakpoint
  /// (`trapped`) the one before it, and at a fault the one that faulted; none when `pc` lies outside the run.
  std::optional<CORE_ADDR> ran_last(CORE_ADDR pc, bool trapped) const;
};

class code_map {
public:
  /// The map of the code in `ranges` (sorted, not overlapping), whose instructions `instructions` are, one per
  /// `width` bytes, in address order across the ranges. `entry` is where the function is called; `windowed` are the
  /// registers that a change of register window gives other values.
  code_map(CORE_ADDR entry, std::vector<code_range> ranges, std::vector<code_instruction> instructions, unsigned width,
           register_set windowed);

  /// Whether the map answers for the function: not where its loops hold more code than any program's function has
  /// (damaged code, whose loops the map has not all found), which the architecture reads as a function it has no map
  /// of.
  bool readable() const { return readable_; }
  CORE_ADDR entry() const { return entry_; }
  std::span<const code_range> ranges() const { return ranges_; }
  bool contains(CORE_ADDR address) const { return index_of(address).has_value(); }
  /// The instruction at `address`, or null when the function has none there.
  const code_instruction *instruction_at(CORE_ADDR address) const;

  std::span<const code_run> runs() const { return runs_; }
  /// The straight run that holds `address`, or null.
  const code_run *run_at(CORE_ADDR address) const;
  std::span<const code_transfer> transfers() const { return transfers_; }
  /// The loops, by head and then by the instruction that goes back.
  std::span<const code_loop> loops() const { return loops_; }
  /// The loops whose head is at `head`, and those that go back from the instruction at `back`, in the order of
  /// `loops()`.
  std::span<const code_loop> loops_headed_at(CORE_ADDR head) const;
  std::vector<const code_loop *> loops_back_from(CORE_ADDR back) const;

  /// Whether some branch or jump of the function goes to `address`.
  bool branched_to(CORE_ADDR address) const { return first_target_in(address, address).has_value(); }
  /// The lowest address in [low, high] that a branch or jump of the function goes to.
  std::optional<CORE_ADDR> first_target_in(CORE_ADDR low, CORE_ADDR high) const;
  /// Whether some loop of the function holds `address`.
  bool in_loop(CORE_ADDR address) const;
  /// The loops that hold `address`, outermost first.
  std::vector<const code_loop *> loops_at(CORE_ADDR address) const;

  /// Where control may go after `p`, and where it may come from; a place that no path from the entry reaches
  /// (code reached only through a table of addresses) has no places before it.
  std::vector<code_place> places_after(code_place p) const;
  std::vector<code_place> places_before(code_place p) const;
  /// Whether control can be at `p`: from the entry, or from code that nothing the map follows leads to.
  bool reached(code_place p) const;
  /// Whether `p` is in `ranges`: its instruction is, or, as a delay slot, the transfer it belongs to is.
  static bool place_in(code_place p, std::span<const code_range> ranges, unsigned width);
  /// The places of the cycles through `p` that pass only places `through` accepts: those that control comes to from
  /// `p` and that lead back to it, `p` among them; empty where control never comes back to `p` so. None where the
  /// walk gives up, having met more places than a cycle worth telling apart holds: the caller answers as for code it
  /// cannot read.
  std::optional<std::set<code_place>> cycle_places(code_place p, const std::function<bool(code_place)> &through) const;
  /// The edges by which control comes into `into` (sorted, not overlapping) from code outside it, or from the
  /// caller where the function's entry is in it, by the address they reach.
  std::vector<code_edge> edges_into(std::span<const code_range> into) const;
  /// Whether every path from the function's entry to `b` passes `a` (each place dominates itself). Code that no path
  /// from the entry reaches is dominated only by itself and what leads to it there.
  bool dominates(code_place a, code_place b) const;
  unsigned width() const { return width_; }

  /// Whether the code from `from` up to `to` runs straight on: no transfer of control and no change of register
  /// window in [from, to).
  bool straight(CORE_ADDR from, CORE_ADDR to) const;
  /// The first transfer of control at or after `from` along the straight code from there, or null when the code
  /// runs out of the function first.
  const code_transfer *next_transfer(CORE_ADDR from) const;

  /// The instructions that run from `from` until control comes to `to`, where it goes there with no choice on the
  /// way but the one branch into `to`: straight on, then, unless `to` follows, a branch to `to` (taken, where it is
  /// conditional) and the delay slot that runs with it. Nothing where control goes elsewhere first, by a call, a
  /// return, another branch or a change of register window, or leaves the function's code.
  std::optional<std::vector<code_place>> way_to(CORE_ADDR from, CORE_ADDR to) const;

  /// The registers that the code on the paths from `from` to `to` may write before `to` (delay slots, and what the
  /// functions called on the way may change, included); nothing when no path leads there. A path that changes the
  /// register window counts every register of the window as written.
  std::optional<register_set> written_between(CORE_ADDR from, CORE_ADDR to) const;
  /// Whether every way that control comes to `to` (in order or as a delay slot) passes, since it last left `from`,
  /// an instruction at or after `from` that writes one of `registers`: false where some way comes from `from`, from
  /// code before it or from the caller without one, or changes the register window, or where the walk gives up.
  bool written_on_every_way(CORE_ADDR from, CORE_ADDR to, register_set registers) const;

  /// Whether the code from `from` runs on into `into` on every path before it calls a function, returns, branches to
  /// `back_to` or leaves the function's code; else the first of these met.
  stretch runs_on_into(CORE_ADDR from, std::span<const code_range> into, std::optional<CORE_ADDR> back_to) const;

  /// The run of the step range `range` from `pc` (with `npc` the instruction after it, as the processor holds them),
  /// when it passes at least one instruction that a single step would stop after only to go on: each instruction is
  /// in the range, is one that `same_place` accepts (its block and frame are those of `pc`), changes no register
  /// window and writes none of `frame_registers`, and passes control on to the next, but for a call with a plain
  /// delay slot, which ends the run at the function called. Nothing when a step must go one instruction at a time.
  std::optional<straight_run> straight_run_in(code_range range, CORE_ADDR pc, CORE_ADDR npc,
                                              register_set frame_registers,
                                              const std::function<bool(CORE_ADDR)> &same_place) const;
  /// The run `run` of this code, which ends at the function that its call enters, gone on through that function's
  /// first instructions to `to`, where a step into the function waits: each instruction of `callee` from its entry
  /// to `to`, both included, is one that `own_code` accepts (the function's own, outside any inlined one) and lies
  /// outside `range` and the run, and each before `to` passes control on to the next, with one change of register
  /// window at most (the function's own frame, which the step waits in). Neither the call's delay slot nor those
  /// instructions write `return_registers`, which hold where the function returns to: a call whose slot gives the
  /// function another return address is a tail call, and the function entered is no callee of the frame stepped.
  /// Nothing where control might not come to `to` that way, or not as the callee of the run's frame.
  std::optional<straight_run> straight_run_into_call(const straight_run &run, const code_map &callee, code_range range,
                                                     CORE_ADDR to, register_set return_registers,
                                                     const std::function<bool(CORE_ADDR)> &own_code) const;

private:
  using place = code_place;
  std::optional<size_t> index_of(CORE_ADDR address) const;
  /// The number of a place in the graph: two for each instruction, in order, the second as a delay slot.
  std::optional<size_t> node_of(place p) const;
  place place_of(size_t node) const;
  void make_graph_and_loops();
  struct graph_walk;
  graph_walk walk_graph();
  void link_predecessors(const graph_walk &walk);
  std::vector<uint32_t> immediate_dominators(const graph_walk &walk) const;
  void number_dominator_tree(const graph_walk &walk, std::span<const uint32_t> idom);
  bool find_loops();
  void index_loop_pieces();
  std::span<const uint32_t> successors_of(size_t node) const;
  std::span<const uint32_t> predecessors_of(size_t node) const;
  /// Whether node `a` dominates node `b`.
  bool dominates(size_t a, size_t b) const;
  /// Where control goes after the instruction at `p`; an empty list where the map cannot follow it.
  void successors(place p, std::vector<place> &out) const;
  void make_runs_and_transfers();
  /// Finds the conditional branches whose way the code right before them decides: a register set to a constant,
  /// compared with a constant, then the branch on their equality, with no other way into the compare or the branch
  /// (a copy's `return 0;` that runs on into its caller's test of the value). Such a branch goes only that way. Where
  /// other ways come into the compare, only the constant's way on is decided, past a slot that does nothing.
  void decide_constant_tests();
  /// Whether the branch at `at` goes only one way (`decide_constant_tests`): taken (true) or on (false).
  std::optional<bool> decided_way(CORE_ADDR at) const;

  CORE_ADDR entry_;
  std::vector<code_range> ranges_;
  std::vector<size_t> first_index_; // index of each range's first instruction
  std::vector<code_instruction> instructions_;
  unsigned width_;
  std::vector<code_run> runs_;
  std::vector<code_transfer> transfers_;
  std::vector<code_loop> loops_;
  std::vector<uint32_t> loops_by_back_;             // the loops' indexes, by the address they go back from
  std::vector<CORE_ADDR> targets_;                  // every known target inside the function, sorted, once each
  std::vector<std::pair<CORE_ADDR, bool>> decided_; // the branches that go one way, sorted, with that way
  // The constants that decide the test they run into, where other ways come into it too, sorted, with where that
  // test sends them.
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> passed_;
  register_set windowed_;
  // The graph of places: each node's successors (two places each, `none` where it has fewer) and predecessors (of
  // node n those from before_start_[n] on to before_start_[n + 1]), reached from the entry (or from a first place
  // that nothing reaches), and the reached nodes in their order after a walk from the roots. For each reached node,
  // its number in the dominator tree and the size of its subtree there (whose nodes are numbered from it on); none
  // for the others.
  static constexpr uint32_t none = UINT32_MAX;
  std::vector<uint32_t> next_, before_, before_start_;
  std::vector<uint32_t> order_;
  std::vector<std::pair<uint32_t, uint32_t>> dominance_;
  std::vector<bool> reached_;
  bool readable_ = true;
  // The pieces of the loops' code, by their start, and a tree over them of the furthest end: the root is 1, the
  // children of k are 2k and 2k + 1, and the leaves the pieces in order.
  struct loop_piece {
    code_range range;
    uint32_t loop = 0;
  };
  std::vector<loop_piece> loop_pieces_;
  std::vector<CORE_ADDR> piece_ends_;
  std::vector<CORE_ADDR> loop_sizes_; // the bytes of each loop's code
};

/// The map of the code of the function that holds `pc`, from the architecture; null when the architecture makes none
/// or no function holds `pc`. The map is kept with the function until the program's code or symbols change.
std::shared_ptr<const code_map> function_code_map(veskarch *arch, CORE_ADDR pc);

} // namespace vesk
