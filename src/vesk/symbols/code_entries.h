// Where control enters code of one function: a line's code (its rows and the inlined copies that the line calls), an
// inlined copy from outside it, and the function's body past its set-up. Line breakpoints, `info line`, the
// breakpoint on an inlined function, `until` and `advance`, the steps into copies and the frames of copies all ask
// here, so that one program point has one answer. The answers come from the map of the function's code (its edges and
// loops), its blocks and its line table.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/code_map.h"
#include "vesk/symbols/symbol.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

namespace vesk {

struct block;
class veskarch;

/// Where the last condition of an `if` test holds, as the source writes it: on unequal sides or a value not zero
/// (`unequal`, as `if_test_holds_when_unequal` tells), or, ordering a value against a constant, where the value is the
/// greater (`greater`, as `if_test_holds_when_greater` tells).
struct test_sense {
  std::optional<bool> unequal, greater;
};

/// One way into a stretch of code.
struct code_entry {
  /// The first address of the stretch that control reaches this way.
  CORE_ADDR at = 0;
  /// Where a breakpoint stops once each time control comes in this way, before any of the stretch's code has run:
  /// `at`, or, where `at` lies inside a loop of the stretch, the transfer of the code before that leads into it.
  CORE_ADDR once = 0;
  /// Where `once` is a conditional branch that runs on every turn of a loop around it or before it, the way of it
  /// that comes in (taken, or not taken and going on past its delay slot): a stop there counts only on that way.
  transfer_way counts_when = transfer_way::either;
  /// The stops of other entries (before a loop of the stretch, or at a line's own code that runs on to where other
  /// ways join it) whose every pass runs on to this one through the stretch's own code, or of a line's code that the
  /// compiler took out of the caller's loop around this one, whose first turn goes on with that pass, or of the other
  /// ways out of a copy that join this one where a call returns: a stop here counts only where control passed none of
  /// those stops since, as where this entry's other ways in lead here.
  std::vector<CORE_ADDR> continues_from;
  /// Where nonzero, `once` is the last instruction of another line's code, which runs straight on into `at`, a place
  /// that other ways reach too (the head of a loop): a stop at `once` waits for it to run and is decided here, where
  /// the line before has finished and control comes in this way.
  CORE_ADDR decided_at = 0;
  /// Where nonempty, the one way in that a stop at `once` counts, where no instruction of the line's own runs after
  /// the join that its pass comes to with other ways (a copy's statement after a call that returns where its other
  /// ways out join): the places on that way, before the join, which only mark the pass. A stop at `once` counts only
  /// for a pass that went through one of them since, in the same frame.
  std::vector<CORE_ADDR> marked_at;
  /// Where the way on from `once` parts before the line's pass begins (the branch whose delay slot runs the last work
  /// goes back round a loop or out of it), the other places where the stop is decided, as at `decided_at`.
  std::vector<CORE_ADDR> also_decided_at;
  bool operator==(const code_entry &) const = default;
};

/// Where control goes from a place to the function's returns (`function_entries::ways_to_returns`).
struct run_to_returns {
  /// The places passed on the way, in no order.
  std::vector<code_place> way;
  /// The returns, in address order.
  std::vector<CORE_ADDR> ends;
};

/// The closing brace of an inlined copy that control comes to where it leaves the copy
/// (`function_entries::brace_on_way_out`).
struct brace_on_way_out {
  symtab *file = nullptr;
  int line = 0;
  /// The ways of the transfers at the place, each the way on which the place counts as a way out.
  std::vector<transfer_way> counts_when;
};

/// Where control leaves an inlined copy for good (`function_entries::copy_exits`).
struct copy_ways_out {
  /// The places, once for each call.
  std::vector<code_entry> exits;
  /// The last places of the ways out that no place counts once a call.
  std::vector<CORE_ADDR> unplaced;
  /// The places of the copy's own code whose way out runs on into a tail that the compiler gave it and another copy
  /// of the same function, each with the exit where that tail is left (`function_entries::exit_past_shared_tail`).
  std::vector<std::pair<code_place, code_entry>> through_shared_tails;
};

/// Where control comes into an inlined copy.
struct copy_reached {
  const block *copy = nullptr;
  /// The first place of the copy's own code that control reaches.
  CORE_ADDR at = 0;
};

/// The calls of a function's inlined copies that the compiler made one copy of several calls, unrolling the loop
/// around the call: each call's code, and the code between two calls of one copy, the caller's code of the loop's
/// next turn.
struct unrolled_calls {
  std::vector<std::vector<code_range>> calls;
  std::vector<code_range> between;
  /// The ranges of those calls that the compiler sank below the caller's code that follows the call, which go on with
  /// the call before them, though the loop's count there has a value that no call had (`copy_cut::sunk`).
  std::vector<code_range> sunk;
  /// Beside each of `between`, the copy and where its calls before and after begin; no copy for the turns of a loop
  /// of the function's own, unrolled in its code.
  struct turn {
    const block *copy;
    CORE_ADDR before, start;
  };
  std::vector<turn> turns;
  /// The count of a loop of the function's own that the compiler unrolled, where the loop's heading line kept no
  /// code: a variable that the heading statement declares, a constant in each turn. Its places with the value of each,
  /// and the values that control coming into its places from code where it has none gives it (its first).
  struct count {
    const block *scope = nullptr;
    std::vector<std::pair<code_range, LONGEST>> values;
    std::set<LONGEST> firsts;
    /// The count's value while the pc is `pc`, where it is a constant there.
    std::optional<LONGEST> at(CORE_ADDR pc) const;
  };
  std::vector<count> counts;
  /// Whether a call of `copy` begins at `pc`.
  bool begins_call_of(const block &copy, CORE_ADDR pc) const;
};

/// An inlined copy's code cut into its calls, in address order.
struct copy_cut {
  std::vector<std::vector<code_range>> calls;
  /// The ranges that go on with the call before them, which the loop's count alone would have begun a call with: the
  /// call's code that the compiler sank below the caller's code after it (the last turn's stores).
  std::vector<code_range> sunk;
  /// Whether the copy's own lines told a call apart: a call is then entered where a piece of it begins with the
  /// copy's first line.
  bool by_lines = false;
  /// Whether a count around the copy told the calls apart only by the value it takes past each call's code: the
  /// caller's code between two calls goes on with the turn of the call before, and the next turn begins with the next
  /// call.
  bool lagging = false;
};

/// A variable of a block of a function's own (no inlined copy's) that holds a constant in places of two values or
/// more, as its location list tells, read once: the count of a loop that the compiler unrolled is one, a constant in
/// each turn.
struct constant_places {
  const symbol *variable = nullptr;
  const block *scope = nullptr;
  /// Its places that hold a constant, each with the value, in the list's order.
  std::vector<std::pair<code_range, LONGEST>> values;
  /// Whether every place it has holds a constant.
  bool all_constant = true;
};

/// What a stretch of code is: the code of a line, or of an inlined copy.
enum class stretch_kind { line, copy };

/// The entries of one function's code.
class function_entries {
public:
  /// Over the map of the function's code and the block of its body (the outermost block of the function, not an
  /// inlined one). Without a map the answers come from the block bounds alone: a stretch is entered at its start.
  function_entries(std::shared_ptr<const code_map> code, const block *body);
  /// The entries of the function whose code holds `pc`, kept with its map until the program's code or symbols
  /// change; null when no function with a body holds `pc`.
  static std::shared_ptr<const function_entries> at(veskarch *arch, CORE_ADDR pc);
  /// The entries that the block bounds alone tell, for code whose function keeps none: one instance, which goes when
  /// the kept entries do.
  static std::shared_ptr<const function_entries> blocks_only();

  const code_map *code() const { return code_.get(); }
  const block *body() const { return body_; }

  /// Where control enters `ranges` (sorted, not overlapping) from other code of the function or from the function's
  /// entry, one entry for each pass: an entry whose every path in the ranges runs on to another entry is counted at
  /// that one (a row that only one path of a test runs), and an entry that every path from the function's entry
  /// reaches through another one is part of that one's pass (the increment of a loop's test written on one line),
  /// unless control comes back to it at each turn of a loop that the other lies outside of (a loop body's later
  /// turns, where the compiler laid out the first turn before the loop).
  /// An entry that every pass begun at another runs on to through code outside the stretch (another copy's, laid
  /// out between) is no new pass for those: its breakpoint goes where the other ways in part from that path.
  /// The caller's code that the compiler put between the ranges, that only they enter and that runs only back into
  /// them, and code of no line that runs only into them or that only they lead to and that leads back into them
  /// (an inlined loop's exit test and latch laid out apart from its ranges), count as theirs.
  /// Where the stretch is all loop from an entry, the pass is entered where the code before comes in: a copy's pass
  /// is all that its loops turn, and so is a line's where its own code leaves the loop; a line runs anew in each turn
  /// of a loop that its code never leaves, a loop of the lines around it reduced to this line's code (`continue;` in
  /// `for (;;)`).
  std::vector<code_entry> entries_into(std::span<const code_range> ranges,
                                       stretch_kind kind = stretch_kind::copy) const;

  /// The code of `line` of the file of `file` that runs in the function body `within` (the function's own body or
  /// an inlined copy in it): the line's rows there, and the inlined copies of the calls that the line makes.
  std::vector<code_range> line_code(const symtab &file, int line, const block &within) const;
  /// Where control enters that code, one entry for each pass.
  std::vector<code_entry> line_entries(const symtab &file, int line, const block &within) const;
  /// Where a pass over a statement that does nothing but leave (a `break;`), begun at `once` on its way `counts_when`
  /// in `within`, runs straight on into a tail that other ways come to as well, the compiler having given several
  /// paths one tail that finishes the statements before them (the cases of a `switch` that each store what they
  /// read): the places that control passes on that way, in order, up to the first row of a statement of `within`'s
  /// own code past the tail's code of no line, which is the last, where the line's pass begins. A stop at `once`
  /// waits for the thread to run there, so that it counts only the passes that came this way, after the work of the
  /// line before. None where the way parts, calls, returns, changes window or runs past the function's code first,
  /// where it meets no tail with code of its own, or without a map.
  std::optional<std::vector<code_place>> run_past_shared_tail(CORE_ADDR once, transfer_way counts_when,
                                                              const block &within) const;
  /// Where a statement without code that sends control elsewhere (a `goto`, `break` or `return` of an `if`, whose jump
  /// the compiler made the test's own branch) runs in `within`: where control leaves the code of the lines `head_from`
  /// to `head_to` (the test, and the statements before the jump; where the test has no code, with the statements
  /// before it whose code the compiler merged it into) for the code of one of `targets` (where the jump
  /// goes), at code that control comes to from there only, through code of no line of the function (whose lines run
  /// from `own_first` to `own_last`) at most. Code of a target that other ways reach too is no place of the
  /// statement, which then has none.
  std::vector<code_entry> jump_landings(const symtab &file, int head_from, int head_to, std::span<const int> targets,
                                        const block &within, int own_first, int own_last) const;
  /// Where a plain statement without code that the line `before` runs on to runs in `within`: where control leaves
  /// that line's code, at code of no line of the function (whose lines run from `own_first` to `own_last`) that
  /// control comes to from there only, such as the delay slot of a jump of no line that the compiler gave the
  /// statement's code. None where some way out of that code goes elsewhere; no places where the line has no code.
  /// With `past_last_work`, a way out that runs straight on from the line's last instruction (no delay slot) into
  /// code that other ways reach too, or that is another line's, is a place as well: the stop waits there for that
  /// instruction to run and is decided where it goes on (`code_entry::decided_at`), the line's work done.
  /// With `through_calls`, a call that is the line's last work and returns to code that other ways reach too, or that
  /// is another line's, is a place as well: its return, where the stop counts only the passes that made the call
  /// (`code_entry::marked_at`).
  std::optional<std::vector<code_entry>> landings_after(const symtab &file, int before, const block &within,
                                                        int own_first, int own_last, bool past_last_work = false,
                                                        bool through_calls = false) const;
  /// Where the statements without code at the start of an `if` body run in `within`, where the compiler merged their
  /// code with another path's: where control leaves the code of the test, the lines `head_from` to `head_to`, for code
  /// of no line of the function (whose lines run from `own_first` to `own_last`) that runs straight on into an inlined
  /// copy that `calls` takes for a call that the statements make. A stop at a conditional branch there counts only on
  /// the way into the body. The parts of the test's rows that only code of lines after `past` (where the `if` ends)
  /// comes to are another test's. None where every way out of the test goes there (both paths of an `if` and its
  /// `else` run that code), unless `after_statements`: then the lines are the statements before a call whose copy
  /// the compiler merged with another call's, every way out of which may go on to it.
  std::vector<code_entry> merged_body_landings(const symtab &file, int head_from, int head_to, int past,
                                               const block &within, int own_first, int own_last,
                                               const std::function<bool(const block &)> &calls,
                                               bool after_statements = false) const;

  /// Where control goes on from the test on line `test_line` of the file of `file` in `within` on the way where a value
  /// equals the constant `constant`, where the compiler tests the value against constants one at a time (a `switch`
  /// whose value it compares with each case's constant in turn, an `if (e == EV_OBSTACLE)`): the one branch by
  /// equality after the line's one compare of the value with the constant, with only plain instructions between,
  /// which counts only on the way it goes where the two are equal. None where the line's compares with constants are
  /// not all of one register, where none or several of them compare with the constant before such a branch, or
  /// without a map.
  std::optional<code_entry> equal_constant_entry(const symtab &file, int test_line, long long constant,
                                                 const block &within) const;

  /// The code of the inlined copy `copy`: its ranges and those of the blocks in it.
  std::vector<code_range> copy_code(const block &copy) const;
  /// Where control enters the copy from outside it, each call apart where the compiler made one copy of several
  /// calls (a loop around the call that it unrolled). Code that the compiler merged from several copies of a
  /// function is entered only where a call of it begins (`begins_merged_call`).
  std::vector<code_entry> copy_entries(const block &copy) const;
  /// Where control leaves the copy for good, once for each call: the last place of its code on each way out (a stop
  /// at a conditional branch counts only on the way out). A way out that comes back into the copy's code other than
  /// where a call of it begins goes on with the call; so does one that the map cannot follow that far. A call whose
  /// last code is a call of a function leaves only once that function has returned, where no place of the copy's own
  /// runs: its place is where control comes back to the caller's code, where only that call returns; else that way's
  /// last place is among the unplaced, with those of other ways that no place can count once a call, and with the
  /// places of a call from which a way out has no place or a place is passed before the call goes on. The copy's code
  /// that the compiler sank below the caller's loop around the calls (`sunk_below_calls`) runs once after them all:
  /// the calls were left before it. Nothing without a map.
  copy_ways_out copy_exits(const block &copy) const;
  /// The places of `copy_exits` whose way out of `copy` goes on, through code of no line at most, into the code of a
  /// line of the file of `file` that `goes_to` takes (the function's lines run from `own_first` to `own_last`). With
  /// `caller`, the copy of a function inlined in turn that makes the call, a way that leaves the caller's code too
  /// before any line's goes on to line 0: the caller returns there. None where a way out has no place, or where the
  /// line that a way goes on to cannot be told.
  std::optional<std::vector<code_entry>> exits_onto_lines(const block &copy, const symtab &file, int own_first,
                                                          int own_last, const std::function<bool(int)> &goes_to,
                                                          const block *caller = nullptr) const;
  /// The closing brace of the copy, where control at `pc` leaves it for good on a way out (`copy_exits`, every call's
  /// way placed) and the compiler gave the brace no code of its own in it: the brace runs there, as unoptimised code
  /// shows it. None for a function with a single `return`, whose end unoptimised code runs under that line, or where
  /// the way out goes on into another copy of the same function other than where a call of it begins (an end that the
  /// compiler shared between two calls), whose work goes on there.
  std::optional<brace_on_way_out> brace_on_way_out_at(const block &copy, CORE_ADDR pc) const;
  /// Whether `row`, where control has come out of the copy `copy`, is of the line that called it, in the code of the
  /// function that holds the call: the rest of that line.
  bool returns_into_call_line(const block &copy, const symtab_and_line &row) const;
  /// Whether the rest of the call line's `row` (`returns_into_call_line`), from `pc` where control has come out of
  /// the copy, runs straight on inside the row to a call of a function with lines of its own: the line's next call,
  /// made as soon as the copy has returned.
  bool call_line_calls_on_at(const block &copy, const symtab_and_line &row, CORE_ADDR pc) const;
  /// Whether the copy was called at the closing brace of the function whose code `row` is in, and `row` is of that
  /// brace: the call runs as the function ends (a destructor), and its return lands inside the brace's line.
  bool returns_into_callers_brace(const block &copy, const symtab_and_line &row) const;
  /// The places of `copy_exits` that control comes to only from `from` (code of the copy, entered at `entered`): on
  /// from there, through code of no line that nothing else leads to, in the call where `from` is entered. A line
  /// without code that runs after `from`'s line runs there. None where a way on from there has no place, or where the
  /// code is too much to follow: a breakpoint would miss the line on that path.
  /// Where the compiler made one copy of several calls (`calls`, as `copy_calls` cuts them), a call whose `from` runs
  /// straight on into where the next call begins is left there as well: the place is the last of `from`'s pass
  /// before it, or the one before that where the next call's own stop is that last place.
  std::optional<std::vector<code_entry>> exits_from(const block &copy, std::span<const code_range> from,
                                                    std::span<const code_entry> entered,
                                                    std::span<const std::vector<code_range>> calls = {}) const;
  /// Where control enters the calls of the copy whose code, from that entry to where the next call begins, holds
  /// none of `pcs`, as `copy_entries` has them, where the compiler unrolled a loop around the call into one copy and
  /// kept some code in some of the calls only.
  std::vector<code_entry> entries_of_calls_without(const block &copy, std::span<const CORE_ADDR> pcs) const;
  /// Where a line of a function stands that a copy of it keeps none of the code of (`line_places_in_copy`).
  enum class copy_line {
    /// One of the function's opening lines up to the first that may send control elsewhere: its name, the brace and
    /// the first plain statements, as the source reads.
    opening,
    /// The closing brace of its body.
    closing_brace,
    /// A statement after the copy's last code.
    after_code,
  };
  /// The places of `line` of `file`, whose source is `text`, in `copy`, a copy of the function declared on line
  /// `first` (or, for its closing brace, the function's own body) that keeps none of the line's code, nor of a later
  /// line that the line runs on to, where the line still runs on every call. An opening line runs before all of the
  /// copy's rows, where each call that holds none of `held` (the places of the line's code found in the copy, and of
  /// the lines before it) is entered, as the function's breakpoint stops, but for one after an opening line whose code
  /// the copy keeps (a call of another copy), which runs after that code as a statement after the copy's last code
  /// does, in every call that enters that code; the closing brace runs where the copy is
  /// left for good on each way out; a statement after the copy's last code where the line it runs after is left on
  /// to it (`exits_from`), where the source tells which that line is (a `return`, or a statement that holds no jump);
  /// where `held` holds places of its code, only in the calls that hold none of them, of a copy of several calls.
  /// None where a way out of the copy, or on from the line before, has no place, or a place lies in another copy
  /// (the next call, laid out where this one ends, where the stop would show that other function): a breakpoint that
  /// misses the line in those calls is worse than none.
  std::optional<std::vector<code_entry>> line_places_in_copy(const block &copy, const symtab &file,
                                                             std::string_view text, int line, int first, copy_line kind,
                                                             std::vector<CORE_ADDR> held) const;
  /// Whether the caller's code at `pc`, where the copy has returned, still has its call line's work to do before
  /// it goes anywhere else: running straight on from `pc`, through the delay slot of the transfer that ends the run,
  /// it comes to a row of the call line, or that slot uses a value that the copy's code computed and nothing wrote
  /// since (the call's result, which the compiler stored in the slot of another line's branch, under that line). A
  /// finish out of the copy stops there in the middle of the call line, as one out of a called function does while
  /// its value is still to be stored. A use in another line's own row is that line's; a function that returns
  /// nothing has no value to store. False without a map.
  bool call_line_goes_on_at(const block &copy, CORE_ADDR pc) const;
  /// Whether `pc` is one of the places where control enters the copy from outside it, as `copy_entries` has it, and
  /// not only to go on with a call begun before (`call_goes_on_at`). Without a map, control enters at the start of
  /// each of the copy's ranges.
  bool enters_copy_at(const block &copy, CORE_ADDR pc) const;
  /// Whether control that enters the copy at `pc` only goes on there with a call begun at another of its entries
  /// (`copy_entries`), which every pass comes to first: the closing adds of an unrolled sum, laid out after the
  /// caller's later work. No call of the copy begins there, though control comes from outside its code.
  bool goes_on_with_call_begun_before(const block &copy, CORE_ADDR pc) const;
  /// Whether `pc`, code of the copy `copy`, is code of its calls that the compiler sank below the caller's loop around
  /// them (the stores of a history that it kept in registers over the loop): every place where a call of the copy is
  /// entered lies in a loop that `pc` lies outside of and leads to `pc`, which control reaches only through it, so that
  /// it runs once for them all, after the last.
  bool sunk_below_calls(const block &copy, CORE_ADDR pc) const;
  /// Whether `pc` is such code (`sunk_below_calls`) that lies outside every loop around the places where the calls are
  /// entered: it runs once after them all, where the source runs it once a call.
  bool below_every_call(const block &copy, CORE_ADDR pc) const;
  /// Whether control that comes to `pc` in code that the compiler merged from several copies of a function
  /// (`block_merged_copy`) begins a call of the function there: it comes from code that is no copy of the function,
  /// or from the function's caller. From the others it is their continuation; and code hoisted out of the copies of
  /// several calls, before the branch between them, that runs straight on into one of the copies that are not
  /// merged, is entered at that copy, which says which call it is.
  bool begins_merged_call(const block &copy, CORE_ADDR pc) const;
  /// Whether control comes to `from`, on its way into the merged copy `copy` at `to`, only from copies of its
  /// function, on every way back over a few instructions of the caller's code of no line and the jumps that only pass
  /// control on (not those in rows of the function's own lines).
  bool from_copies_through_no_line(const block &copy, code_place from, CORE_ADDR to) const;
  /// The places in the copies of its function from which control comes to `from` on every way back, as
  /// `from_copies_through_no_line` follows them, each with the copy it lies in; none where a way comes from elsewhere.
  std::optional<std::vector<std::pair<const block *, code_place>>>
  copies_through_no_line(const block &copy, code_place from, CORE_ADDR to) const;
  /// The parameter of another copy of the function that tells the value of `param`, a parameter that the merged copy
  /// `copy` (`block_merged_copy`) gives no location, while the pc is `pc` in its code: every way into the merged
  /// code comes from another copy, whose parameter of that name has the same location, over all of that copy's scope
  /// and reading registers alone, which nothing writes on the way from there to `pc`. Null where the ways in do not
  /// tell one value.
  const symbol *merged_parameter_source(const block &copy, const symbol &param, CORE_ADDR pc) const;
  /// Where a breakpoint stops for the call that begins at `entry` of the merged copy `copy` (whose code in that call
  /// is `call`): at the entry, or, where another copy of the function also runs on into it there (a call begun in
  /// that copy), on the other ways in only, before they join it. For `line` of the file of `file`, whose code in the
  /// copy `call` is, a pass goes on only where it comes from the line's own code in the other copy: another copy that
  /// runs on into it from its earlier lines begins its pass of the line on that way.
  std::vector<code_entry> merged_call_stops(const block &copy, std::span<const code_range> call,
                                            const code_entry &entry, const symtab *file = nullptr, int line = 0) const;
  /// The entries of one call of a copy whose own lines tell its calls apart: where a piece of the call begins with
  /// the copy's first line (its turn's test, laid out on each way into the turn); a piece that goes on with a later
  /// line is reached from one of them through the caller's code laid out between, and begins nothing.
  std::vector<code_entry> entries_begun_at_first_line(const block &copy, std::span<const code_range> call) const;
  /// The same for a line: whether the place `pc` of `line` of the file of `file`, in merged code, only continues a
  /// pass over the line begun in another copy: every way into it comes from the line's code there, or it runs
  /// straight on into one of the line's other places `others`, as code hoisted out of the copies does.
  bool continues_merged_line(const symtab &file, int line, CORE_ADDR pc, std::span<const CORE_ADDR> others) const;
  /// Whether the caller's code at `pc`, outside the copy, belongs to the copy's run: the compiler put it among the
  /// copy's code, and it runs straight on into the copy at a place that is no entry into it, with no return on the
  /// way and no call but to a routine without lines that the code runs straight to (the helper of a division for the
  /// next call's arguments, laid out between the copy's ranges). Code that calls out otherwise or returns first is
  /// where the copy has returned; so is code that runs on only into an entry, a new call. Without a map, the copy
  /// has returned. Nor has it where that code runs straight to the copy's test of its value, merged with the
  /// caller's test of it (`parts_at_copy_test`): the call goes on with its later lines one way, or returns the other.
  bool continues_copy_at(const block &copy, CORE_ADDR pc) const;
  /// Where `pc`, code of no line of the function's own, is a copy's test of its value that the compiler merged with
  /// the caller's test of it (`continues_copy_at`), laid out outside the copy: the copy, and its place that control
  /// runs straight on from to `pc`. A stop there is in the copy, at its test. So is code of no line that the copy's
  /// own code alone leads to and that goes straight back into the copy (`returns_into_copy`): the copy, and its place
  /// that control comes from.
  std::optional<copy_reached> copy_test_merged_at(CORE_ADDR pc) const;
  /// Whether the code at `pc`, outside the copy, which a step that ran `ran` last in the copy's code has come to (the
  /// first instruction of another copy, which the compiler scheduled inside this one's call), runs straight on
  /// through plain instructions into the copy's code at a later line of the copy than the one run last: the rest of
  /// the same call.
  bool runs_on_with_rest_of_call(const block &copy, code_range ran, CORE_ADDR pc) const;
  /// Whether the caller's code at `pc`, which goes on with the copy's run (`continues_copy_at`), straight on into the
  /// copy's code, computes a value that the copy's code there uses before it sets it anew: work of the call, such as
  /// its argument, which the compiler computed in the middle of the call under the line of a test before it that
  /// loads the same value. A step over the call goes through it with the call. Code whose values the copy does not
  /// use there, such as a loop's count taken on for the next turn's test, is the caller's own line.
  bool feeds_copy_at(const block &copy, CORE_ADDR pc) const;
  /// Whether `pc` lies in a range of the copy's code where a call of the copy begins inside a loop of its caller's and
  /// the compiler took the call's code there out of that loop: it runs straight on through the caller's code into the
  /// loop and to the call's later code there, which is where the call begins. A step that comes into that range goes
  /// through it as the caller's code.
  bool hoisted_out_of_loop(const block &copy, CORE_ADDR pc) const;
  /// Where the call whose code the compiler took out of its caller's loop at `pc` (`hoisted_out_of_loop`) begins in
  /// that loop: the copy's entry there, to which the code at `pc` runs straight on; none where `pc` is no such code.
  /// A line of the copy whose code that is runs anew at each turn there, its value kept from before the loop.
  std::optional<code_entry> call_begun_in_loop(const block &copy, CORE_ADDR pc) const;
  /// Where control first comes into the copy's own code from its entries (past code of no line before it that
  /// counts as the copy's): the address that tells one call of the copy from others, such as a frame's. The lowest
  /// such address where there are several; the copy's lowest address without a map. Found once for each copy.
  CORE_ADDR copy_start(const block &copy) const;
  /// Where `pc` lies in code of no line through which control comes to the copy's start (set-up that the compiler put
  /// before the copy's first row, running on into the copy): the line of the row that code runs into, at the copy's
  /// start, or at where that call begins in one copy made of several, where a stop shows the copy's first line, as
  /// the breakpoint on its function says. None elsewhere.
  std::optional<symtab_and_line> copy_line_entered_through(const block &copy, CORE_ADDR pc) const;
  /// Whether a call of an inlined copy that `line` of `file` makes in `within` begins at `pc`, where the copy's
  /// breakpoint stops for a call (`copy_entries`): the line's own transfer into it, or the first of its code.
  bool line_call_begins_at(const symtab &file, int line, const block &within, CORE_ADDR pc) const;
  /// Where `pc` is code of no line through which control comes into the copy and where the pass of one of the copy's
  /// own lines begins (the transfer into a loop laid out after it): the first such line in the source, at `pc`. None
  /// elsewhere.
  std::optional<symtab_and_line> copy_line_begun_at(const block &copy, CORE_ADDR pc) const;
  /// Whether control that was at `from` and is now at `to` (one instruction on) entered the copy anew, a new call
  /// of it: `to` is in the copy, and control came there from code of the function that is not the copy's. The code
  /// that counts as the copy's for its entries, but that control reaches from outside it (such as its set-up, of no
  /// line, hoisted before it), is not the copy yet: a step through it enters the copy where it goes on into the
  /// copy's own code. Coming back from a call made in the function, or without a map, the copy is entered only at one
  /// of its entries (`enters_copy_at`), wherever that lies.
  bool enters_copy_anew(const block &copy, CORE_ADDR from, CORE_ADDR to) const;
  /// The same for a step that ran one of the instructions of `from` last, as a target that steps a range reports.
  /// Code that the compiler merged from several copies of a function is entered anew only from code that is no copy
  /// of the function, as `enters_copy_at` tells; from one call of a copy that the compiler made of several calls, the
  /// copy is entered anew only at one of its entries (the way back of a loop around the call, laid out in the copy's
  /// code, goes on with the call that took it).
  bool enters_copy_anew(const block &copy, code_range from, CORE_ADDR to) const;
  /// Whether control that ran `from` last in the copy's own code, in one call of it, has come to `to` where another
  /// call of it begins (`enters_copy_anew`): the compiler made one copy of several calls (a loop around the call that
  /// it unrolled, or whose way back lies in the copy's code), so that the two calls have one block. So has control
  /// that comes from the copy's code to the caller's transfer into it where the copy's breakpoint stops for a call.
  bool begins_next_call(const block &copy, code_range from, CORE_ADDR to) const;
  /// Whether a loop of the function's code through `from` and `to` lies all in the copy's code: a loop of the caller
  /// around the call that the compiler laid out in the copy (its way back the next call's test), so that between two
  /// calls no code of the caller's own runs.
  bool loop_around_call_in_copy(const block &copy, CORE_ADDR from, CORE_ADDR to) const;
  /// Whether a step through the copy `copy` that ran one of the instructions of `from` last and stopped at `to` is
  /// still in that call of it: `to` is in the copy's code, where no other call of it begins (`begins_next_call`), or
  /// in code that the compiler merged from copies of its function, which control came into as their continuation
  /// (from this copy, or that code), not anew.
  bool stays_in_copy(const block &copy, code_range from, CORE_ADDR to) const;

  /// The inlined copy that control at `pc` comes into first along the function's code (the outermost, where copies
  /// nest), and where it comes into the copy's own code: where a step that runs the function's own code from `pc`,
  /// such as a thunk's adjustment of `this` before its copy of the function, enters the copy. None when no path from
  /// `pc` comes into a copy; without a map, the copy that starts first after `pc`, at its start.
  std::optional<copy_reached> copy_reached_from(CORE_ADDR pc) const;

  /// Whether control comes to `pc` in a later turn than to `first` of a loop that the compiler unrolled around a
  /// call of an inlined copy that `within` lies outside of: a whole call of the copy runs between the two, or the
  /// loop's count, a constant in each turn, has its first value at `first` and a later one at `pc`. A line of
  /// `within` without code before the loop runs once, before the first turn, however often the line after it runs.
  bool in_later_turn(CORE_ADDR first, CORE_ADDR pc, const block &within) const;
  /// Whether a turn of a loop that the compiler unrolled (around an inlined call, or a loop of the function's own)
  /// begins at `pc`, where control at `first` was in the turn before it, though the line table may lay both turns
  /// out in one row.
  bool begins_next_turn(CORE_ADDR first, CORE_ADDR pc) const;
  /// Where the body without braces of a loop headed on line `heading` of the file of `file` runs in `within`, where
  /// the body keeps no row of its own (`s1++;` under `while (*s1)`): the loop is all the heading line's code, entered
  /// at its head only by running on and left only where its one branch back does not go round, the body's code that
  /// branch's delay slot or, with nothing in the slot, placed between the loop's test and the branch. The body runs
  /// each time the branch goes round: there, counting that way only where the loop's test reads what the body's code
  /// writes (a step that the compiler began a turn early), and either way where it does not (a turn's sum, left
  /// behind the test of the next turn's value). None for any other shape, or without a map.
  std::optional<code_entry> body_in_branch_slot(const symtab &file, int heading, const block &within) const;
  /// Where the body of an `if` headed on line `heading` of the file of `file` runs in `within`, where the body keeps
  /// no code of its own there, by the conditional branch of the heading line's code there that goes by the test's
  /// sense (`sense`: by equality, or by order after a compare with a constant), into code outside the heading line's
  /// that the compiler gave another line or none: where it goes, taken where the test holds (there where only that
  /// branch reaches it, else at the branch where it is taken), or past its delay slot, where only the branch going on
  /// comes, taken where the test fails. One place for each piece of the heading line's code with one such branch (a
  /// loop around the `if` unrolled, a test a turn); none for any other shape, or without a map. In an inlined copy,
  /// code right past the copy's range that gives what the copy returns may be the body's; with `leaves_copy` (the
  /// body a `return`), so is any code outside the copy. A stop for such a body is at the branch, where it is taken.
  std::vector<code_entry> body_at_test_target(const symtab &file, int heading, const block &within, test_sense sense,
                                              bool leaves_copy = false) const;
  /// Where control goes on from the test on line `heading` of the file of `file` in `within` to `joins`, the places
  /// where the code after the `if` begins, past a body that is a jump out of the way (`if (len > 8) goto resync;`),
  /// whatever the compiler made of the test (a bit of a mask): by the conditional branch of the heading line's code
  /// whose one way comes to a join, straight or by a jump with nothing in its slot, and whose other way does not. Past
  /// its delay slot where only the branch going on comes there, or at the branch, counted on the way it goes on to
  /// the join. One place for each piece of the heading line's code; none where a piece has several such branches, or
  /// without a map.
  std::vector<code_entry> way_on_to(const symtab &file, int heading, const block &within,
                                    std::span<const CORE_ADDR> joins) const;
  /// Where the code of an `if` body headed on line `heading` of the file of `file` in `within`, whose lines end at
  /// `last_line`, goes on to `join`, where other ways come too (the test's way past the body): its last instruction,
  /// of a line of the body and in no transfer's delay slot, that runs straight on into `join`, or the delay slot of
  /// its jump there; a stop there waits for it to run and is decided at `join`, where the body has finished. Empty
  /// where the body's code does not come to `join`; none where it comes in another shape, or without a map.
  std::optional<std::vector<code_entry>> body_left_for(const symtab &file, int heading, int last_line,
                                                       const block &within, CORE_ADDR join) const;
  /// Whether control that leaves the code of `line` of the file of `file` in the function's own body `within` comes
  /// to `pc` without going back first to code that every way into the line passes (the function's start, or the
  /// code right past it). Where the line's code goes on only by a call of the function itself that the compiler made a
  /// jump back there (`byte(b);` before a `break;`), what the source writes after it runs only where that call
  /// returns, with every other way out, at no place of its own.
  bool line_runs_on_to(const symtab &file, int line, const block &within, CORE_ADDR pc) const;
  /// Where the body without braces of an `if` headed on line `heading` of the file of `file` runs in `within`, where
  /// the body keeps no row of its own (`return &e->v;` under `if (e && e->used)`): code of no line of `within` right
  /// past the delay slot of the one conditional branch of the heading line's code there that goes on into such code,
  /// which control reaches only that way and which runs on to where the branch goes, where the branch is taken where
  /// the test fails: it goes by equality, and the test's last condition holds where its sides are unequal
  /// (`holds_when_unequal`) just where the branch is taken on equal ones. None for any other shape, or without a map.
  std::optional<code_entry> body_past_test(const symtab &file, int heading, const block &within,
                                           bool holds_when_unequal) const;
  /// Where the braced body of an `if` headed on line `heading` of the file of `file` runs in `within`, where none of
  /// its lines keeps a row (`{ err = -1; goto out; }`): code of no line right past the delay slot of the one
  /// conditional branch of the heading line's code whose target comes, through code of no line, to the row of line
  /// `after`, the first past the body. Control reaches that code only from the slot, and it runs on into the
  /// branch's target, or, where the body ends in a jump (`ends_in_jump`), into an unconditional branch elsewhere that
  /// may keep the heading's row. The way the branch goes tells where the test holds, not the test's text, which an
  /// inlined call of it may have turned about. With `at_jump`, where the body's last statement, that jump, runs
  /// instead: at its branch, where it goes elsewhere than the join. None for any other shape, or without a map.
  std::optional<code_entry> braced_body_past_test(const symtab &file, int heading, int after, const block &within,
                                                  bool ends_in_jump, bool at_jump = false) const;
  /// Where the body without braces of an `if` headed on line `heading` of the file of `file` runs in `within`, where
  /// the body is the one assignment of a variable to another, `target = value;` (`m = c;` under `if (c > m)`), that
  /// keeps no row of its own: a move of no line right past the delay slot of a conditional branch of the heading
  /// line's code there, which control reaches only that way and which runs on into where the branch goes, and which
  /// copies the register that holds `value` there into the one that holds `target`, as the variables' locations say.
  /// The move is the assignment whichever way the branch goes by. In an inlined copy the move may lie right past the
  /// copy's code, in its caller's: the place is then the branch, on its way on. Where the compiler kept `target` in
  /// the register that holds `value` at the test, and the move past the slot gives it another's, the assignment is
  /// the branch's taken way. None for any other shape, where two such moves are found, or without a map.
  std::optional<code_entry> move_past_test(const symtab &file, int heading, const block &within,
                                           std::string_view target, std::string_view value) const;
  /// Where the body without braces of an `if` headed on line `heading` of the file of `file` runs in `within`, where
  /// the body is only a `continue;` (`leaves_loop` false) or a `break;` (true) that keeps no code of its own: the one
  /// conditional branch of the heading line's code there that is taken where the test holds (as `body_past_test`
  /// reads its sense), on its taken way, where it lies in a loop of the map and goes to code of that loop (a
  /// `continue`) or past it (a `break`). None for any other shape, or without a map.
  /// Where the last statement of a loop's braced body, which keeps no row of its own, runs in `within`: a store that
  /// the compiler put in the delay slot of the loop's branch back, under the row of the loop's heading on line
  /// `heading` of the file of `file` (`sink = total;` at the end of a `for` body). The slot runs once each turn, and
  /// the heading's own test and step write registers, not memory. None for any other shape, or without a map.
  std::optional<code_entry> store_in_branch_slot(const symtab &file, int heading, const block &within) const;
  /// Where a pass begins past the work in the delay slot `slot` of a conditional branch (the last statement of a
  /// loop's body, `store_in_branch_slot`): a stop at the slot waits for it to run and is decided where control then
  /// stands, the branch's target (`decided_at`, the loop's next turn) or past the slot (`also_decided_at`, out of
  /// the loop). None where `slot` is no such slot, where control comes to it otherwise, or without a map.
  std::optional<code_entry> past_branch_slot(CORE_ADDR slot) const;
  /// Where control goes from `from` in `within`'s code (its own and its copies') on every way to the function's return:
  /// the places passed (not `from`) and the returns, where the function's work on each way is done but for the return's
  /// delay slot (a call of the function itself that the compiler made a jump into its own code returns there). None
  /// where a way calls, changes window, turns in a loop, leaves `within`'s code or runs long, or without a map.
  /// With `through_loops`, a way may turn in loops and run longer: for a stop that no step follows, which counts at
  /// the returns only the passes marked at `from` (`code_entry::marked_at`).
  std::optional<run_to_returns> ways_to_returns(CORE_ADDR from, const block &within, bool through_loops = false) const;
  std::optional<code_entry> jump_at_test(const symtab &file, int heading, const block &within, bool holds_when_unequal,
                                         bool leaves_loop) const;
  /// Where a line without code, `line` of the file of `file` in `within`, runs where the next line with code, `next`,
  /// is entered at `pc`, inside a loop that is all of `within`'s code and runs no line of it written up to `line` (or
  /// a cycle through `pc` where the map finds no loop): the line stands before that loop (a `for (;;)`, `while (1)`
  /// or `do` that the compiler gave no row), and runs once each time control comes into the loop, at each way in. A
  /// line inside a block that a line without code before it opens (the body of `for (;;) {`, as the source tells) is
  /// the loop body's, not before the loop. Where control comes into the loop from another such loop (a second layout
  /// of the same loop), there is no way in of its own; nor where the next line's code leads into it (its first turn,
  /// laid out before the loop, where the next line's entry before the loop stands for the line): empty. None where
  /// `pc` lies in no such loop: the line runs where the next one does.
  std::optional<std::vector<code_entry>> entries_before_loop(symtab &file, int line, int next, CORE_ADDR pc,
                                                             const block &within) const;
  /// Where control enters the inlined copy whose breakpoint stops at `pc`, the caller's transfer into a copy that is
  /// all loop from its entry: the copy's first address reached. A stop at `pc` is at the start of that copy's call.
  /// The same where a line of the copy begins its pass at `pc`, in code of no line outside the copy, as a loop's
  /// set-up that the compiler hoisted out of the copy does: the stop is in the copy, at that line.
  std::optional<CORE_ADDR> copy_entered_through(CORE_ADDR pc) const;
  /// Whether a copy's breakpoint stops at `pc` because control runs on from there into the copy, which is all loop
  /// from its entry, through a statement of the caller's own that is no transfer (a store before the loop): the trap
  /// is at that statement in the caller, and the stop once it has run, at the copy's first address, in the copy
  /// (`statement_falls_into`); a stop for the statement's own line is before it has run.
  bool statement_into_copy_at(CORE_ADDR pc) const;
  /// Where that statement at `pc` falls into the copy: the copy's first address reached.
  std::optional<CORE_ADDR> statement_falls_into(CORE_ADDR pc) const;
  /// Where that statement at `pc` is the last of another inlined copy, one called before the copy it falls into (the
  /// earlier call's final store), and not the caller's own: the outermost copy it falls into, and where. A stop there
  /// for that copy, a line of it or its call line is at the call, the copy yet to be entered, and frames there stand
  /// for the copy's first address; one for the statement's own line is at that statement.
  std::optional<copy_reached> copy_entered_past_copy(CORE_ADDR pc) const;
  /// The way of that transfer at `pc` that enters the copy, where it is a conditional branch that enters it only
  /// where it is taken, or only where it is not and goes on past its slot; `either` for any other place.
  transfer_way copy_entered_when(CORE_ADDR pc) const;
  /// The transfer into a copy (as `copy_entered_through` tells) whose delay slot is `pc`, where control comes to `pc`
  /// only as that slot: a stop there is on the way into the copy, as one at the transfer is, where it is taken.
  std::optional<CORE_ADDR> transfer_with_slot_at(CORE_ADDR pc) const;
  /// The delayed transfer whose slot is `pc`, where a step that ran `ran` last has stopped at `pc`: one in `ran`
  /// that runs its slot, so the stop is on the way to where the transfer goes. None where `pc` follows no such
  /// transfer, or one that never runs its slot (an unconditional transfer that annuls it), which control came past.
  std::optional<CORE_ADDR> transfer_run_into_slot(CORE_ADDR pc, code_range ran) const;

  /// The line whose pass begins at `pc` in the body `within`, where `pc` lies outside the line's code: code of no
  /// line that counts as the line's (such as the set-up of a loop written on one line, before the loop's head), or
  /// another line's transfer where the line's breakpoint stops (into the loop that a `for` line controls, whose own
  /// code is only the latch and test). A stop there is at the start of that line, and its position is that line at
  /// `pc`, up to the end of the code of no line, or the transfer alone (`counts_when` taken where `pc` is a conditional
  /// branch that enters the line only where it is taken). Where `pc` begins the passes of several lines, the first
  /// in the source: the line that heads a loop, before the body line whose row the code falls into first. Also the
  /// line of the code at `pc` where its pass begins there inside a row that began in other code (another copy's
  /// laid out before), from `pc` on, and a loop's line whose turn begins in its row there (`turn_of_line_begins_at`).
  /// Nothing where `pc` begins no line's pass, or where a statement of the line of the code at `pc` starts there:
  /// that line is where the stop is.
  std::optional<symtab_and_line> line_begun_at(CORE_ADDR pc, const block &within) const;
  /// Whether the pass of a line that begins at `pc` in `within` is a later turn inside one of the line's rows, which
  /// the row's own code before it runs on into: control comes to `pc` only from there, in the same body (the calls of
  /// a loop that the compiler unrolled, laid out back to back in one row). The line's breakpoint and a step of the
  /// line stop there, at the turn; as an address, `pc` is inside the row, as the line table says.
  bool later_turn_in_row(CORE_ADDR pc, const block &within) const;

  /// Where `pc` lies in code of no line right after a call and its delay slot, where the function called comes back
  /// to: the line of the call, which the caller's frame showed while the call ran. The code there (the branch back to
  /// a loop's head, say) finishes that line's work; none elsewhere.
  std::optional<symtab_and_line> line_returned_to(CORE_ADDR pc) const;

  /// Whether control at `pc`, where a row of `line` of the file of `file` starts in the body `within`, goes on with a
  /// pass over the line begun before in the same turn of every loop around `pc`: the compiler scheduled the line's
  /// code in parts with other lines' code between, and the line's own code ran before in this turn. A step that comes
  /// there has not begun the line anew. A line that control comes back to in a later turn, such as a `for` line's
  /// latch after the body, is begun anew there.
  bool continues_line_at(const symtab &file, int line, CORE_ADDR pc, const block &within) const;
  /// Whether control at `pc`, where a row of `line` of the file of `file` starts in the body `within`, runs part of
  /// the work of a `while` or `for` line that heads the innermost loop around `pc`, which the compiler scheduled ahead
  /// of other lines' statements in the turn: the turn runs on from there through them to the loop's test, in a row of
  /// the line. The turn's pass over the line is shown at its test, as at the other levels, and not here too.
  bool runs_ahead_of_loop_test(const symtab &file, int line, CORE_ADDR pc, const block &within) const;
  /// Whether control at `pc`, where a row of such a line starts, runs on straight to the loop's test, where a turn
  /// that also runs part of the line ahead of the other statements (`runs_ahead_of_loop_test`) shows its pass over
  /// the line: the pass begins here, though that part ran before in the turn.
  bool shows_loop_turn_at_test(const symtab &file, int line, CORE_ADDR pc, const block &within) const;
  /// Whether a pass over `line` of the file of `file` in the body `within` begins at `pc`: `pc` is where control
  /// comes into the line's code, or where its breakpoint stops for such a way in.
  bool begins_line_at(const symtab &file, int line, CORE_ADDR pc, const block &within) const;

  /// Whether a pass over the line of the row that holds `pc` in the body `within` begins at `pc`, the head of a loop:
  /// a line that is all of its loop's code and that the source writes as the loop's body begins anew there at each
  /// turn, wherever in its row the compiler put the head. A step stops there, as the line's breakpoint does, though
  /// it comes there from the line's own code.
  bool pass_begins_at_loop_head(CORE_ADDR pc, const block &within) const;
  /// Whether `pc`, in the body `within`, where a row of a `while` or `for` line that starts no statement begins, or
  /// where such a line's own code that control comes to only from other code begins inside its row (`stray_at`: the
  /// table's rows there started no statement and were dropped), begins a turn's pass over that line: the code ends in
  /// the loop's test, control comes to it from other code than the line's (the body), and the loop holds no
  /// statement of the line, so that each turn runs the line only there (the test, or a `for` line's latch and test,
  /// laid out after the body in code that the compiler did not mark as a statement). A step comes to the line anew
  /// there, though the line's breakpoint stops once a loop, where control comes into it.
  bool turn_of_line_begins_at(CORE_ADDR pc, const block &within) const;
  /// Whether control that ran `from` last and is now at `pc` goes round a loop that is all the code of `line` of the
  /// file of `file` in the body `within` (its rows, the copies it calls, and code of no line) and that the line's code
  /// leaves: the compiler made a loop of the line's own work, such as a recursive call inlined into it, and the pass
  /// over the line is all that the loop turns. A step of the line that comes round to the line's entry in that loop
  /// has not come to the line anew.
  bool turns_within_line(const symtab &file, int line, code_range from, CORE_ADDR pc, const block &within) const;

  /// Where control that was at `from` can have come to `pc` only by going round a loop that holds both: inside that
  /// loop every way on from `from` goes back to the loop's head before it reaches `pc` (or `pc` is `from` itself),
  /// so that `pc` runs before `from` in the loop's turn, as a lower address does where the code is laid out as the
  /// source is. The piece of that loop's code that holds `pc`, which runs before `from` too as far as it goes. None
  /// where `pc` lies ahead of `from` in every loop that holds both, or in none of them, or without a map.
  std::optional<code_range> behind_in_loop(CORE_ADDR from, CORE_ADDR pc) const;
  /// A loop of the source whose heading line keeps no code where each turn begins (`for (;;) {`, or a `for` whose
  /// set-up alone has code): the heading line, and the loop's code.
  struct loop_heading {
    symtab *file = nullptr;
    int line = 0;
    std::vector<code_range> code;
    /// The loop's head, and where the row of the turn's first statement begins: the head, or past code of no line.
    CORE_ADDR head = 0, first = 0;
    /// The line of that statement, and whether the turn begins where an inlined copy that it calls is entered.
    int turn_line = 0;
    bool enters_copy = false;
    /// The loop's last line, where its body's braces close.
    int last_line = 0;
  };
  /// Where `pc`, the start of a statement's row in the function's own body, or where an inlined copy that a statement
  /// of the body calls is entered (or code of no line that runs straight on into either), is the head of a loop of the
  /// map whose source loop (the innermost `for` or `while` whose braced body holds the statement's line, itself no
  /// body without braces) keeps no row of its heading line in its code, and where no
  /// earlier line of that body has a row in it: the compiler laid out the turn to begin with the body, where
  /// unoptimised code comes round through the heading line's jump back. The loop's code is that of every loop of the
  /// map through `pc` that runs only lines of that loop's body (and code of no line, and inlined copies), so that a way
  /// round through a `case` that the compiler sent back to code before the head is in it too. None elsewhere, or
  /// without a map.
  const std::optional<loop_heading> &heading_at_head(CORE_ADDR pc) const;
  /// The same loop (`heading_at_head`) where `pc` is its head or the start of its turn's first row, which the head
  /// runs straight on into through code of no line; null elsewhere.
  const loop_heading *heading_of_turn_at(CORE_ADDR pc) const;
  /// Where `pc`, outside the code of `loop` (`heading_at_head`), is still the work of the loop's body, which the
  /// compiler laid out past the loop's way out (a `case` that returns, after the loop's last jump back): a row of the
  /// function's own body at a line inside the loop's, code of an inlined copy that such a line calls, or code of no
  /// line there. The code from `pc` to the end of that row, copy's row or code of no line; none elsewhere.
  std::optional<code_range> loop_work_at(const loop_heading &loop, CORE_ADDR pc) const;

  /// The part of a row of the function's own code that holds `pc`, where control never comes to it from the row's
  /// start: code of no line, though the line table gives it the line of the code laid out before it (such as an
  /// inlined loop's exit test under the caller's opening line). None elsewhere.
  std::optional<code_range> stray_at(CORE_ADDR pc) const;

  /// Where the function's body starts, past its set-up: where a breakpoint on the function stops, and up to which the
  /// arguments are read where they arrive. Found once and kept.
  CORE_ADDR body_start() const;
  /// The same, with the line that a stop there shows.
  const symtab_and_line &body_start_line() const;

private:
  /// Finds where the body starts, and the line that a stop there shows.
  symtab_and_line find_body_start_line() const;
  /// Names the line that a stop at the body's start `start` shows, in the row `row` there.
  void name_body_start_line(symtab_and_line &start, const symtab_and_line &row) const;
  /// Names the line that a stop at the body's start shows where the body starts at the function's entry, in the row
  /// `row` of its opening line that makes the frame: the first later line placed there.
  void name_line_placed_at_entry(symtab_and_line &start, const symtab_and_line &row) const;
  /// Moves the entries of `line` of `file` in the function's own body to the body's start, where the line is the one
  /// that a stop there shows and control comes to them from there straight through the row of the opening line.
  void enter_body_start_line_at_start(const symtab &file, int line, std::vector<code_entry> &entries) const;
  /// The innermost loop around `pc`, in the body `within`, where the source heads it with `line` (a `while` or `for`
  /// line); null elsewhere.
  const code_loop *loop_of_heading_line(const symtab &file, int line, CORE_ADDR pc, const block &within) const;
  /// What a run of the caller's code from a place comes to where it goes on with a copy's call: the copy's ranges and
  /// the places outside them where its calls are entered (`outside`), and whether the place is code of the line that
  /// makes the call, or of no line.
  struct call_run {
    std::vector<code_range> into;
    std::set<CORE_ADDR> outside;
    bool calls_line = false;
  };
  call_run call_run_from(const block &copy, CORE_ADDR pc) const;
  /// Whether a run that ends as `end` goes on with the copy's call: it reaches the copy's code where no call of it
  /// begins.
  bool goes_on_with_call(const block &copy, const call_run &run, const stretch &end) const;
  /// Where the caller's code at `pc`, outside the copy, which the copy's own code runs straight on into, runs straight
  /// on to a conditional branch (with `branch_only`, is one) that is the copy's test of its value, merged with the
  /// caller's test of it and laid out after the caller's code that the compiler put there: one way goes on with the
  /// call at a later line of the copy than the one it left, and the other does not. The copy's place that the run
  /// left; none where there is no such branch.
  std::optional<CORE_ADDR> parts_at_copy_test(const block &copy, CORE_ADDR pc, const call_run &run,
                                              bool branch_only) const;
  /// The delayed transfer just before `pc` whose slot `pc` is, where that slot runs: null otherwise.
  const code_transfer *transfer_into_slot(CORE_ADDR pc) const;
  /// The function's code of no line, and the parts of rows that control comes to only from other code, which
  /// belong to whatever stretch they run into.
  std::span<const code_range> unlined() const;
  /// The parts of rows that control comes to only from other code (`stray_at`).
  std::span<const code_range> strays() const;
  /// What the source file says of `line` of the file of `file`: whether it writes the line as the body of a loop
  /// headed on a line before it, or as the test that closes a `do` loop (run at each turn as the body is), and whether
  /// as an `if`. Neither where the file cannot be read. Read once for each
  /// line.
  struct line_reading {
    bool loop_body = false, heads_no_loop = false;
  };
  const line_reading &source_reading(const symtab &file, int line) const;
  bool written_as_loop_body(const symtab &file, int line) const { return source_reading(file, line).loop_body; }
  /// The copy's code `ranges` cut into its calls (`calls_of`), with what the source says of its lines; also where
  /// a loop around the copy calls it anew at each turn. A copy inlined into another copy is cut where the calls of
  /// that one are, too.
  copy_cut copy_calls(const block &copy, std::span<const code_range> ranges) const;
  /// The calls of `copy` in which a line of its function is placed, as `copy_calls` cuts them; in code that the
  /// compiler merged from several calls, each part of it that control does not go between within the copy, which
  /// other calls run.
  std::vector<std::vector<code_range>> calls_placing_lines(const block &copy) const;
  /// The lines of `within` whose code the code from `pc` runs into, nearest first: the lines of the rows reached, and
  /// the call lines of the copies that those rows are in. A line of a copy inside `within` is not begun before control
  /// comes into the copy: its call line is.
  std::vector<std::pair<symtab *, int>> lines_run_into(CORE_ADDR pc, const block &within) const;
  /// Adds to the transfers the places outside `copy` where its lines begin a pass.
  void add_line_transfers(const block &copy, std::span<const code_range> ranges) const;

  std::shared_ptr<const code_map> code_;
  const block *body_;
  mutable std::optional<symtab_and_line> body_start_;
  /// Whether `body_start_` is found whole: while its line is named, the lines asked about see no body start yet.
  mutable bool body_start_found_ = false;
  mutable std::optional<std::vector<code_range>> unlined_, strays_;
  /// Whether the count of a loop of the function's own that the compiler unrolled, around `pc` where `within` lies
  /// in no inlined copy, holds its first value at `first` and another at `pc`, a later turn's.
  bool count_in_later_turn(CORE_ADDR first, CORE_ADDR pc, const block &within) const;
  /// The calls of the function's copies that the compiler unrolled, found once.
  const unrolled_calls &unrolled() const;
  mutable std::optional<unrolled_calls> unrolled_;
  /// The copies' calls, cut where the compiler unrolled a loop around them (`calls_of`).
  void add_unrolled_copy_calls(unrolled_calls &found) const;
  /// The calls of one call site in a loop's body that the compiler unrolled and inlined apart in each turn.
  void add_unrolled_call_sites(unrolled_calls &found) const;
  /// The turns of the function's own loops that the compiler unrolled into straight code, told by where their counts
  /// are given their values anew.
  void add_own_unrolled_turns(unrolled_calls &found) const;
  /// Whether an inlined copy's own block may hold the count of a loop of the copy's own that the compiler unrolled.
  bool own_loop_in_copy(const block &copy) const;
  /// The counts of those loops, with the values that each turn holds.
  void add_unrolled_counts(unrolled_calls &found) const;
  /// The variables of the function's own blocks that hold constants (`constant_places`), read once.
  std::span<const constant_places> constants() const;
  mutable std::optional<std::vector<constant_places>> constants_;
  /// The callers' transfers into copies that are all loop, and where each copy is entered.
  struct copy_transfer {
    CORE_ADDR into = 0;
    transfer_way counts_when = transfer_way::either;
  };
  const std::map<CORE_ADDR, copy_transfer> &transfers() const;
  /// The transfer into a copy at `pc`; null where there is none, or no map of the function's code holds `pc`.
  const copy_transfer *transfer_at(CORE_ADDR pc) const;
  mutable std::optional<std::map<CORE_ADDR, copy_transfer>> transfers_;
  /// The statements that fall into copies, each with the first address of the copy it runs on into.
  mutable std::map<CORE_ADDR, CORE_ADDR> statements_into_copies_;
  /// Whether control comes to `pc`, where it enters the copy's code `own`, only as the copy's call goes on: on every
  /// way there from the caller's code, which only the copy's own code leads to, calling at most a routine without
  /// lines, and which is of the call's own line or of no line (an argument that the compiler computes between the
  /// copy's pieces), or runs straight on from the copy's code, parting from no other way (the caller's next loads
  /// scheduled before a multiplication's shift). A way from before the call, or from the caller's other statements
  /// that decide where control goes (a loop's count and test), begins a call there.
  bool call_goes_on_at(const block &copy, std::span<const code_range> own, CORE_ADDR pc) const;
  /// Where control first comes into each call's own code (`copy_start` for the first), where the compiler made
  /// several calls of one copy.
  std::span<const CORE_ADDR> copy_call_starts(const block &copy) const;
  /// Where the copy's code at `pc`, one of its `entries`, only computes in registers what the copy's code at the head
  /// of a loop around `pc` reads, where another of the entries is, and every way on from it runs through the
  /// caller's code to that head or out of the loop: the next turn's load for the copy's test, which the compiler
  /// scheduled before the loop's back edge. That head's entry, whose stop is the next turn's: the code at `pc` begins
  /// that turn's call, but no stop of its own counts it.
  std::optional<code_entry> next_turn_head(const block &copy, CORE_ADDR pc, std::span<const code_entry> entries) const;
  /// `copy_entries` before the entries where another copy's call runs on into this one's tail are taken out.
  std::vector<code_entry> copy_entries_of_calls(const block &copy) const;
  /// Whether control at `pc` in the copy goes on with a call of it entered at one of `earlier`: the source of no
  /// function around the copy, out to this one, writes a loop, so that each pass makes the call once; no loop of the
  /// code runs `pc` again; and every way to `pc` passes one of `earlier` first, none in a loop either. The compiler
  /// laid another call's code, or the caller's next statements, between the pieces of the copy.
  bool goes_on_with_call_entered_at(const block &copy, CORE_ADDR pc, std::span<const CORE_ADDR> earlier) const;
  /// `sunk_below_calls` and `below_every_call` with the copy's entries, as `copy_entries` gives them.
  bool sunk_below_calls(const block &copy, CORE_ADDR pc, std::span<const code_entry> entries) const;
  bool below_every_call(const block &copy, CORE_ADDR pc, std::span<const code_entry> entries) const;
  /// Whether control comes to `pc` in the copy's code `own`, other than where one of its calls begins (`starts`, one
  /// for each call where the compiler made several of one copy), only from that code and from another copy of the
  /// same function, at a line of the function no later than the one here, and runs straight on from there out of the
  /// copy into code of no copy of the function: the compiler gave the two copies one tail, such as the same
  /// `return`, and the other copy's call goes on into it and ends. No call of this copy begins there. Coming from the
  /// other copy's later lines to an earlier one, to where this copy's calls begin (the next turn's call laid out
  /// right after the other copy's, in a loop unrolled around both), or to code that goes on with the copy's work, or
  /// back into the other copy's, is this copy's call.
  bool continues_other_copy(const block &copy, std::span<const code_range> own, std::span<const CORE_ADDR> starts,
                            CORE_ADDR pc) const;
  /// Where control comes to `pc` in the copy's code `own`, other than where one of its calls begins (`starts`), from
  /// that code and from the ways out of other copies of the same function (their code, or a test of the caller's
  /// whose other way goes on into one), and runs straight on out of the copy into code of no copy of the function:
  /// the compiler laid out the copies' common exit among this one's code. The places of that run, on which the copy's
  /// own way out has joined the others; none where `pc` is no such place. No call of this copy begins there. A tail
  /// that another copy's code of the same line, or of an earlier one, runs on into (`continues_other_copy`) is no
  /// such exit but the code of the line that both copies share (a case's `return`, whose value the jump out gives in
  /// its delay slot): it stays the copy's, and the copy is left where that tail ends.
  std::vector<code_place> other_copies_way_out(const block &copy, std::span<const code_range> own,
                                               std::span<const CORE_ADDR> starts, CORE_ADDR pc) const;
  /// Where the way out of `copy` that leaves at `p` for `exit` runs on into the tail that the compiler gave it and
  /// another copy of the same function (`continues_other_copy`), a tail that the other copy's own code comes to as
  /// well: the place where the tail is left, which is the other copy's way out and stops once for each pass of
  /// either, with where the way out comes into the tail. The call is left there, once its work in the tail is done,
  /// and not again at `p`. None elsewhere.
  struct tail_exit {
    code_place into;
    code_entry exit;
  };
  std::optional<tail_exit> exit_past_shared_tail(const block &copy, code_place p, const code_entry &exit) const;
  /// The copy's code without the copies' common exits laid out among it (`other_copies_way_out`): where its calls
  /// leave it, on their own ways, before they join the others'.
  std::vector<code_range> without_other_copies_way_out(const block &copy) const;
  /// The places outside `code` from which control comes into it where another copy's call runs on into the tail
  /// that the compiler gave both copies (`continues_other_copy`): the pass that the other copy's line began goes on.
  std::set<code_place> going_on_from_other_copies(std::span<const code_range> code) const;
  /// Whether control at `to`, in the code of `other`, another copy of the same function as `copy`, come from `from`,
  /// is `copy`'s call going on in a tail that the compiler gave both (`continues_other_copy`), entered from `copy`'s
  /// code of the same line, or on through it.
  bool goes_on_in_shared_tail(const block &copy, const block &other, code_range from, CORE_ADDR to) const;
  /// `line_places_in_copy` by the rule for `kind`; with `after_opening_code`, for an opening line after one that keeps
  /// code in the copy, placed as a statement after the copy's last code: none where a call that enters that code gets
  /// no place, or where none does.
  std::optional<std::vector<code_entry>> places_in_copy_as(const block &copy, const symtab &file, std::string_view text,
                                                           int line, int first, copy_line kind,
                                                           std::vector<CORE_ADDR> held, bool after_opening_code) const;
  /// What the steps ask of a copy at each instruction, found once for each copy.
  struct copy_layout;
  const copy_layout &layout_of(const block &copy) const;
  mutable std::unordered_map<const block *, std::shared_ptr<const copy_layout>> layouts_;
  mutable std::unordered_map<const block *, copy_ways_out> exits_;
  mutable std::map<std::pair<CORE_ADDR, const block *>, std::optional<symtab_and_line>> lines_begun_;
  mutable std::map<std::pair<const symtab *, int>, line_reading> readings_;
  mutable std::map<std::pair<CORE_ADDR, const block *>, bool> passes_inside_rows_;
  mutable std::map<std::pair<CORE_ADDR, CORE_ADDR>, std::optional<code_range>> behind_;
  mutable std::map<CORE_ADDR, std::optional<loop_heading>> headings_;
};

/// The code of a block: its ranges and those of the blocks in it, where the innermost block is one of them.
std::vector<code_range> block_code(const block &b);

/// The function bodies (functions' own or inlined copies) in which rows of `line` of the file of `file` are code of
/// the line, each with the lowest such row, in address order: also a body whose rows there start no statement but go
/// on with one of the line's statements in another body, as a second inlined copy laid out within the first's is.
std::vector<std::pair<const block *, CORE_ADDR>> line_row_bodies(const symtab &file, int line);

/// The same at `pc` in the innermost function body there (an inlined copy's, or the function's), for an address
/// given without a frame; where a copy is entered through `pc`, outside it, the copy's line there.
std::optional<symtab_and_line> line_begun_at(CORE_ADDR pc);
/// The same as `function_entries::later_turn_in_row` at `pc` in the innermost function body there.
bool later_turn_in_row_at(CORE_ADDR pc);
/// Whether the body of the function at `pc` starts there, where a breakpoint on the function stops.
bool function_body_starts_at(CORE_ADDR pc);

/// The function body at `pc` (an inlined copy's or the function's own) whose definition in the source holds `line` of
/// `file`, from the line of its name to its closing brace: the innermost such body around the code there. The copies
/// inside it at `pc` are outside the line's function, wherever `pc` lies in them: a stop for the line is in that
/// body, at the line, with them hidden. Null where no body there is written around the line, as for a line between
/// functions, or where the source cannot be read.
const block *line_function_body_at(CORE_ADDR pc, const symtab *file, int line);

/// An inlined copy that control at `pc` has just left for good, on one of its ways out (`copy_exits`), and whose
/// definition holds `line` of `file`, as its closing brace placed at the caller's code after its last statement is;
/// with a place of the copy's own code that control comes to `pc` from, which the stop stands for.
struct copy_left {
  const block *copy = nullptr;
  CORE_ADDR from = 0;
};
/// The copy left at `pc` for such a line: the innermost of those that hold it. None where a body at `pc` holds the
/// line itself (`line_function_body_at`), or where no copy inside the function there is left at `pc`.
std::optional<copy_left> copy_left_for_line_at(CORE_ADDR pc, const symtab *file, int line);

/// The same as `function_entries::stray_at`, in the function whose code holds `pc`.
std::optional<code_range> stray_code_at(CORE_ADDR pc);
/// Where the row of the line table that begins at `pc` is only a branch of another line's test, laid out inside that
/// line's code (`function_entries::line_code` counts it as that line's): that line. Zero elsewhere.
int test_line_around_row_at(CORE_ADDR pc);

/// Whether `line` of the file of `file` has code: a row of its own, or a call of an inlined copy.
bool line_has_code(const symtab &file, int line);
/// Whether `line` of the file of `file` has a row of its own.
bool line_has_rows(const symtab &file, int line);

void _initialize_code_entries();

} // namespace vesk
