// Inline frames: which inlined functions are hidden at each thread's stop, and the unwinder that makes a frame for
// every inlined function at a frame's address.
#include "vesk/frames/inline_frame.h"

#include "libquarn/file_name.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame_services.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/target.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk {

namespace {

struct inline_state {
  ptid_t ptid;
  int skipped_frames = 0;
  CORE_ADDR saved_pc = 0;
  /// The functions of the hidden frames, innermost first: the outermost of those still hidden is the callee whose
  /// call site the frame above them stands at.
  std::vector<symbol *> skipped_symbols;
  /// The line that the stop shows in the innermost frame, for a breakpoint that named it (`show_line_at_stop`).
  line_named_at_stop shown_line;
  /// The first address of a copy whose call the stop is at, through another copy's last statement at `saved_pc`, or
  /// the last code of a copy that the stop has just left, for a line of it: the frames there stand for it
  /// (`skip_inline_frames`).
  std::optional<CORE_ADDR> call_entry;
  /// For each hidden frame, as `skipped_symbols`, whether its copy is entered at `saved_pc`.
  std::vector<bool> skipped_entered;
  /// Whether `call_entry` is the last code of a copy that the stop has just left.
  bool left_copy = false;
};

std::vector<inline_state> &inline_states() {
  static std::vector<inline_state> states;
  return states;
}

void remove_state(size_t index) {
  auto &states = inline_states();
  states[index] = states.back();
  states.pop_back();
}

/// The thread's state; a state whose pc is no longer the thread's is stale, and is dropped.
inline_state *find_inline_frame_state(ptid_t ptid) {
  auto &states = inline_states();
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].ptid != ptid) continue;
    regcache *registers = stack_services().current_regcache();
    if (registers == nullptr || regcache_read_pc(*registers) != states[i].saved_pc) {
      remove_state(i);
      return nullptr;
    }
    return &states[i];
  }
  return nullptr;
}

/// Where a stop at `pc`, at a copy's call reached through another copy's last statement, stands: where the copy
/// begins.
std::optional<CORE_ADDR> stop_call_entry(CORE_ADDR pc) {
  if (const inline_state *state = find_inline_frame_state(stack_services().selected_ptid());
      state != nullptr && state->call_entry && state->saved_pc == pc)
    return *state->call_entry;
  return std::nullopt;
}

/// The entries of the code of the function whose body holds `b`; where they are not known, what the blocks alone
/// tell of them.
std::shared_ptr<const function_entries> entries_of(const block *b, CORE_ADDR pc) {
  const symbol *function = block_linkage_function(b);
  const symtab *file = function != nullptr ? function->symtab : nullptr;
  veskarch *arch = file != nullptr && file->objfile != nullptr ? get_objfile_arch(*file->objfile) : nullptr;
  std::shared_ptr<const function_entries> entries = arch != nullptr ? function_entries::at(arch, pc) : nullptr;
  return entries != nullptr ? entries : function_entries::blocks_only();
}

/// Whether `pc` is a place where control enters the inlined copy `b` from outside it, as a stop there is at the
/// start of a call of it. A range of the copy that only the copy's own code reaches, such as its rare path laid out
/// after the caller's return, is none; nor is its lowest address when that is not where it is entered.
bool entered_at(CORE_ADDR pc, const block *b) { return entries_of(b, pc)->enters_copy_at(*b, pc); }

/// Whether a stop at `stop`, whose code is that at `pc`, is where control enters the inlined copy `b`: the caller's
/// transfer into a copy that is all loop stands for the copy's code that it leads to (`inline_frame_address`), and
/// enters each copy that holds that code and not the transfer, also where the transfer's delay slot is the copy's
/// first instruction.
bool entered_at_stop(CORE_ADDR stop, CORE_ADDR pc, const block *b) {
  if (pc != stop && !contained_in(block_for_pc(stop), b)) return true;
  return entered_at(pc, b);
}

/// Whether the step that ran `from` last and stopped at `pc` entered the inlined copy `b` anew, a new call of it:
/// a branch back into the copy from its own code enters nothing, and one from the caller's code does, wherever in
/// the copy it goes, as to a loop's test; running on from a copy of the function into code that the compiler merged
/// from its copies enters nothing either. A stop at the caller's transfer into the copy, `stop`, where the copy's
/// breakpoint stops for a call, begins a new call when the step comes there from the copy's own code.
bool entered_by_step(const stepped_from &from, CORE_ADDR stop, CORE_ADDR pc, const block *b) {
  const std::shared_ptr<const function_entries> entries = entries_of(b, pc);
  const code_range ran{from.low, from.high};
  return entries->enters_copy_anew(*b, ran, pc) || (stop != pc && entries->begins_next_call(*b, ran, stop));
}

} // namespace

CORE_ADDR inline_code_address(CORE_ADDR pc) {
  const block *b = block_for_pc(pc);
  if (b == nullptr) return pc;
  const std::shared_ptr<const function_entries> entries = entries_of(b, pc);
  if (const std::optional<CORE_ADDR> into = entries->copy_entered_through(pc)) return *into;
  const std::optional<copy_reached> test = entries->copy_test_merged_at(pc);
  return test ? test->at : pc;
}

namespace {

/// `inline_transfer_address` of `pc`, in the function whose entries are `entries`, where the stop stands at no call.
CORE_ADDR transfer_address_in(const function_entries &entries, CORE_ADDR pc) {
  // The transfer's delay slot, which runs only as its slot, is on the way into the copy as the transfer is.
  const CORE_ADDR transfer = entries.transfer_with_slot_at(pc).value_or(pc);
  const std::optional<CORE_ADDR> into = entries.copy_entered_through(transfer);
  if (!into) return pc;
  // A conditional branch into the copy that the program has stopped at, or at whose slot it has stopped, enters it
  // only on its one way in (taken, or going on past its slot): the slot has not yet run, and the condition is still
  // the branch's.
  if (current_thread_goes_other_way(pc, transfer, entries.copy_entered_when(transfer))) return pc;
  return *into;
}

} // namespace

CORE_ADDR inline_frame_address(CORE_ADDR pc) {
  const std::optional<CORE_ADDR> entry = stop_call_entry(pc);
  if (entry && *entry != pc) return *entry;
  const block *b = block_for_pc(pc);
  if (b == nullptr) return pc;
  // One lookup of the function's entries serves both questions.
  const std::shared_ptr<const function_entries> entries = entries_of(b, pc);
  if (!entry)
    if (const CORE_ADDR into = transfer_address_in(*entries, pc); into != pc) return into;
  const std::optional<copy_reached> test = entries->copy_test_merged_at(pc);
  return test ? test->at : pc;
}

CORE_ADDR inline_transfer_address(CORE_ADDR pc) {
  if (const std::optional<CORE_ADDR> entry = stop_call_entry(pc)) return *entry;
  const block *b = block_for_pc(pc);
  if (b == nullptr) return pc;
  return transfer_address_in(*entries_of(b, pc), pc);
}

namespace {

class inline_frame_unwinder final : public frame_unwind {
public:
  constexpr inline_frame_unwinder() : frame_unwind(INLINE_FRAME) {}

  bool sniffer(frame_info *this_frame, frame_cache_slot &) const override {
    const CORE_ADDR this_pc = inline_frame_address(get_frame_address_in_block(this_frame));
    const block *frame_block = block_for_pc(this_pc);
    if (frame_block == nullptr) return false;
    int depth = 0;
    for (const block *cur = frame_block; cur != nullptr && cur->superblock != nullptr; cur = cur->superblock) {
      quit_if_interrupted();
      if (block_inlined_at(cur, this_pc)) ++depth;
    }
    frame_info *next_frame = get_next_frame(this_frame);
    for (; next_frame != nullptr && get_frame_type(next_frame) == INLINE_FRAME;
         next_frame = get_next_frame(next_frame)) {
      quit_if_interrupted();
      if (depth <= 0) internal_error(__FILE__, __LINE__, "%s", "depth > 0");
      --depth;
    }
    if (next_frame == nullptr) {
      if (const inline_state *state = find_inline_frame_state(stack_services().selected_ptid());
          state != nullptr && state->skipped_frames > 0) {
        if (depth < state->skipped_frames) internal_error(__FILE__, __LINE__, "%s", "depth >= state->skipped_frames");
        depth -= state->skipped_frames;
      }
    }
    return depth > 0;
  }

  void this_id(frame_info *this_frame, frame_cache_slot &, frame_id &id) const override {
    // The real frame's id, with where the inlined copy's code is entered and one more level of depth.
    // Damaged information can leave the inlined function without a real frame to lie in, or with one that the
    // chain already holds: the frame then has no identity, an error for the command that asked for it.
    id = get_frame_id(get_prev_frame_always(this_frame));
    if (!frame_id_p(id) || frame_id_eq(id, outer_frame_id))
      error("%s", "Cannot find the frame of the function into which this function was inlined.");
    symbol *func = get_frame_function(this_frame);
    if (func == nullptr) error("%s", "Cannot find the function of an inlined function's frame.");
    id.code_addr = inlined_copy_start(*func->ginfo.value.block);
    id.code_addr_p = true;
    ++id.artificial_depth;
  }

  value_ref_ptr prev_register(frame_info *this_frame, frame_cache_slot &, int regnum) const override {
    // An inlined function shares its caller's registers.
    return get_frame_register_value(this_frame, regnum);
  }

private:
  static frame_info *get_prev_frame_always(frame_info *frame) { return get_prev_frame(frame); }
};

const inline_frame_unwinder inline_unwinder;

} // namespace

const frame_unwind &inline_frame_unwind() { return inline_unwinder; }

void clear_inline_frame_state(ptid_t ptid) {
  auto &states = inline_states();
  if (ptid == minus_one_ptid) {
    states.clear();
    return;
  }
  for (size_t i = 0; i < states.size();) {
    const bool match = ptid.is_pid() ? states[i].ptid.pid == ptid.pid : states[i].ptid == ptid;
    if (match)
      remove_state(i);
    else
      ++i;
  }
}

void skip_inline_frames(ptid_t ptid, std::span<symbol *const> shown, std::optional<stepped_from> came_from,
                        std::optional<CORE_ADDR> call_entry, std::span<symbol *const> shown_lines,
                        std::optional<CORE_ADDR> left_from) {
  int skip_count = 0;
  std::vector<symbol *> skipped;
  std::vector<bool> entered_copies;
  const CORE_ADDR stop_pc = get_frame_pc(get_current_frame());
  const CORE_ADDR this_pc = call_entry.value_or(left_from.value_or(inline_frame_address(stop_pc)));
  const block *shown_body = nullptr;
  if (const block *frame_block = block_for_pc(this_pc)) {
    // The function of a breakpoint's line that holds the code here as one of the bodies around it is shown with
    // every copy inside it hidden, wherever in them the stop lies: the stop is for a line of that function.
    if (!call_entry)
      for (const block *cur = frame_block; cur != nullptr && shown_body == nullptr; cur = cur->superblock)
        if (cur->function != nullptr && std::ranges::find(shown_lines, cur->function) != shown_lines.end())
          shown_body = cur;
    for (const block *cur = frame_block; cur->superblock != nullptr; cur = cur->superblock) {
      quit_if_interrupted();
      if (cur == shown_body) break;
      if (!block_inlined_at(cur, this_pc)) continue;
      if (!call_entry && shown_body == nullptr && std::ranges::find(shown, cur->function) != shown.end()) break;
      const bool entered =
          came_from ? entered_by_step(*came_from, stop_pc, this_pc, cur) : entered_at_stop(stop_pc, this_pc, cur);
      if (shown_body == nullptr && !entered) break;
      ++skip_count;
      skipped.push_back(cur->function);
      entered_copies.push_back(entered);
    }
  }
  // A hidden copy shows its caller at the call's line. A copy whose call line is unknown, code that the compiler
  // merged from several calls, would leave its caller with no line to show: the stop is in that function, with the
  // copies hidden inside it. Not where the stop, inside such a copy, is for a line of the function around it, which
  // the frame shows.
  while (!skipped.empty() && skipped.back()->line == 0 && (shown_body == nullptr || entered_copies.back())) {
    skipped.pop_back();
    entered_copies.pop_back();
    --skip_count;
  }
  if (find_inline_frame_state(ptid) != nullptr)
    internal_error(__FILE__, __LINE__, "%s", "find_inline_frame_state (ptid) == NULL");
  inline_states().push_back(inline_state{ptid,
                                         skip_count,
                                         stop_pc,
                                         std::move(skipped),
                                         {},
                                         call_entry ? call_entry : left_from,
                                         std::move(entered_copies),
                                         !call_entry && left_from});
  if (skip_count != 0 || call_entry || left_from) reinit_frame_cache();
}

symbol *function_shown_at(CORE_ADDR stop, const symtab *file, int line) {
  const CORE_ADDR pc = inline_code_address(stop);
  for (const block *cur : blocks_inside_function(block_for_pc(pc)))
    if (block_inlined_p(cur) && (!block_called_on_line(cur, file, line) || !entered_at_stop(stop, pc, cur)))
      return cur->function;
  return block_linkage_function(block_for_pc(pc));
}

symbol *function_entered_at(CORE_ADDR stop) {
  const CORE_ADDR pc = inline_code_address(stop);
  for (const block *cur : blocks_inside_function(block_for_pc(pc)))
    if (block_inlined_p(cur) && !entered_at_stop(stop, pc, cur)) return cur->function;
  return block_linkage_function(block_for_pc(pc));
}

std::optional<saved_inline_frames> save_inline_frame_state(ptid_t ptid) {
  const inline_state *state = find_inline_frame_state(ptid);
  if (state == nullptr) return std::nullopt;
  return saved_inline_frames{state->saved_pc,   state->skipped_frames,  state->skipped_symbols, state->shown_line,
                             state->call_entry, state->skipped_entered, state->left_copy};
}

void restore_inline_frame_state(ptid_t ptid, const std::optional<saved_inline_frames> &saved) {
  clear_inline_frame_state(ptid);
  if (!saved) return;
  regcache *registers = stack_services().current_regcache();
  if (registers == nullptr || regcache_read_pc(*registers) != saved->pc) return;
  inline_states().push_back(inline_state{ptid, saved->skipped_frames, saved->pc, saved->skipped_symbols,
                                         saved->shown_line, saved->call_entry, saved->skipped_entered,
                                         saved->left_copy});
  reinit_frame_cache();
}

void show_line_at_stop(ptid_t ptid, const line_named_at_stop &named) {
  inline_state *state = find_inline_frame_state(ptid);
  if (state == nullptr || named.function == nullptr || named.file == nullptr) return;
  state->shown_line = named;
}

std::optional<symtab_and_line> line_shown_at_stop(frame_info *frame, bool over_copies) {
  if (get_next_frame(frame) != nullptr) return std::nullopt;
  const inline_state *state = find_inline_frame_state(stack_services().selected_ptid());
  if (state == nullptr || state->shown_line.file == nullptr ||
      get_frame_function(frame) != state->shown_line.function || (over_copies && !state->shown_line.inside_copy))
    return std::nullopt;
  symtab_and_line sal;
  sal.symtab = state->shown_line.file;
  sal.line = state->shown_line.line;
  sal.pc = state->saved_pc;
  sal.pspace = get_frame_program_space(frame);
  return sal;
}

std::optional<symtab_and_line> line_begun_past_shown(frame_info *frame) {
  if (get_next_frame(frame) != nullptr) return std::nullopt;
  // Run past the line before's work to where a later statement's call of a hidden copy begins (a loop's next turn):
  // the step has come to that call's line.
  if (frame_inlined_callees(frame) > 0) {
    const inline_state *state = find_inline_frame_state(stack_services().selected_ptid());
    const symbol *hidden = inline_skipped_symbol(stack_services().selected_ptid());
    if (state == nullptr || !state->shown_line.run_past || !state->shown_line.inside_copy || hidden == nullptr ||
        state->shown_line.function != get_frame_function(frame) || hidden->symtab == nullptr || hidden->line <= 0 ||
        hidden->line == state->shown_line.line)
      return std::nullopt;
    symtab_and_line call;
    call.symtab = hidden->symtab;
    call.line = hidden->line;
    call.pc = get_frame_pc(frame);
    call.pspace = get_frame_program_space(frame);
    return call;
  }
  const CORE_ADDR pc = get_frame_pc(frame);
  if (get_frame_address_in_block(frame) != pc) return std::nullopt;
  // The line that begins at the pc: a statement's start there, or a line whose pass begins there in other code.
  symtab_and_line row = find_pc_line(pc, false);
  if (row.symtab == nullptr || row.pc != pc || !row.is_stmt) {
    const std::optional<symtab_and_line> begun = line_begun_at(pc);
    if (!begun || begun->symtab == nullptr || begun->counts_when != transfer_way::either) return std::nullopt;
    row = *begun;
  }
  const symtab_and_line shown = find_frame_sal(frame);
  const inline_state *state = find_inline_frame_state(stack_services().selected_ptid());
  const bool run_past = state != nullptr && state->shown_line.run_past &&
                        state->shown_line.function == get_frame_function(frame) && state->shown_line.line == shown.line;
  if (shown.symtab == nullptr || shown.line <= 0 || (run_past ? row.line == shown.line : row.line <= shown.line) ||
      filename_cmp(row.symtab->filename, shown.symtab->filename) != 0)
    return std::nullopt;
  // Only the frame's own statement: a copy's code at the pc is another function's.
  const block *at = block_for_pc(pc);
  const symbol *function = get_frame_function(frame);
  if (at == nullptr || function == nullptr || function_block_of(at) != function->ginfo.value.block) return std::nullopt;
  return row;
}

void show_line_beginning_at_pc(ptid_t ptid, frame_info *frame, const symtab_and_line &row) {
  line_named_at_stop named{get_frame_function(frame), row.symtab, row.line};
  if (named.function == nullptr || named.file == nullptr) return;
  if (inline_state *state = find_inline_frame_state(ptid))
    state->shown_line = named;
  else
    inline_states().push_back(inline_state{ptid, 0, get_frame_pc(frame), {}, named, std::nullopt, {}, false});
  reinit_frame_cache();
}

std::shared_ptr<const function_entries> inlined_copy_entries(const block &copy) {
  return entries_of(&copy, copy.startaddr);
}

CORE_ADDR inlined_copy_start(const block &copy) { return inlined_copy_entries(copy)->copy_start(copy); }

const block *inlined_copy_of_frame(const frame_id &id) {
  if (id.artificial_depth == 0 || !id.code_addr_p) return nullptr;
  std::vector<const block *> copies;
  for (const block *b = block_for_pc(id.code_addr); b != nullptr; b = b->superblock)
    if (block_inlined_p(b)) copies.push_back(b);
  if (copies.size() < static_cast<size_t>(id.artificial_depth)) return nullptr;
  const block *b = copies[copies.size() - id.artificial_depth];
  return inlined_copy_start(*b) == id.code_addr ? b : nullptr;
}

bool frames_of_one_inlined_call(const frame_id &a, const frame_id &b) {
  if (frame_id_eq(a, b)) return true;
  frame_id same_code = b;
  same_code.code_addr = a.code_addr;
  if (a.artificial_depth == 0 || !frame_id_eq(a, same_code)) return false;
  const block *first = inlined_copy_of_frame(a), *second = inlined_copy_of_frame(b);
  if (first == nullptr || second == nullptr || block_merged_copy(first) == block_merged_copy(second)) return false;
  const block *merged = block_merged_copy(first) ? first : second;
  return copy_of_same_function_at(merged->startaddr, block_merged_copy(first) ? second : first) == merged;
}

void step_into_inline_frame(ptid_t ptid) {
  inline_state *state = find_inline_frame_state(ptid);
  if (state == nullptr || state->skipped_frames <= 0)
    internal_error(__FILE__, __LINE__, "%s", "state != NULL && state->skipped_frames > 0");
  --state->skipped_frames;
  reinit_frame_cache();
}

void step_into_inline_function(ptid_t ptid) {
  step_into_inline_frame(ptid);
  while (inline_skipped_frames(ptid) > 0 && find_frame_sal(get_current_frame()).line == 0) step_into_inline_frame(ptid);
}

int inline_skipped_frames(ptid_t ptid) {
  const inline_state *state = find_inline_frame_state(ptid);
  return state != nullptr ? state->skipped_frames : 0;
}

void forget_left_copy(ptid_t ptid) {
  const inline_state *state = find_inline_frame_state(ptid);
  if (state == nullptr || !state->left_copy) return;
  clear_inline_frame_state(ptid);
  reinit_frame_cache();
}

void return_from_left_copy(ptid_t ptid) {
  const inline_state *state = find_inline_frame_state(ptid);
  if (state == nullptr || !state->left_copy) return;
  const CORE_ADDR pc = state->saved_pc;
  frame_info *copy = get_current_frame();
  frame_info *caller = get_prev_frame(copy);
  const symbol *function = get_frame_function(copy);
  line_named_at_stop call;
  if (function != nullptr && function->line != 0 && caller != nullptr) {
    call.function = get_frame_function(caller);
    call.file = function->symtab;
    call.line = function->line;
  }
  clear_inline_frame_state(ptid);
  reinit_frame_cache();
  // Where the caller begins a call of another copy there, the caller stands at that call, the copy yet to be
  // entered, as at any stop there.
  skip_inline_frames(ptid);
  if (inline_skipped_frames(ptid) > 0) return;
  clear_inline_frame_state(ptid);
  if (call.function != nullptr && call.file != nullptr)
    inline_states().push_back(inline_state{ptid, 0, pc, {}, call, std::nullopt, {}, false});
  reinit_frame_cache();
}

bool inline_left_copy_shown(ptid_t ptid) {
  const inline_state *state = find_inline_frame_state(ptid);
  return state != nullptr && state->left_copy;
}

bool inline_left_copy_at_transfer(ptid_t ptid) {
  const inline_state *state = find_inline_frame_state(ptid);
  return state != nullptr && state->left_copy && state->call_entry == state->saved_pc;
}

std::optional<CORE_ADDR> left_copy_work_of_frame(frame_info *frame) {
  if (frame == nullptr || get_frame_type(frame) != INLINE_FRAME) return std::nullopt;
  const inline_state *state = find_inline_frame_state(stack_services().selected_ptid());
  if (state == nullptr || !state->left_copy || !state->call_entry || *state->call_entry == state->saved_pc ||
      get_frame_pc(frame) != state->saved_pc)
    return std::nullopt;
  const symbol *function = get_frame_function(frame);
  const block *copy = function != nullptr ? function->ginfo.value.block : nullptr;
  // Only a copy that holds the work and not the pc: a function around both is read where the thread stands.
  if (copy == nullptr || !contained_in(block_for_pc(*state->call_entry), copy) ||
      contained_in(block_for_pc(state->saved_pc), copy))
    return std::nullopt;
  return state->call_entry;
}

std::optional<symtab_and_line> later_line_of_left_copy(frame_info *frame) {
  if (frame == nullptr || get_next_frame(frame) != nullptr) return std::nullopt;
  const std::optional<CORE_ADDR> work = left_copy_work_of_frame(frame);
  if (!work) return std::nullopt;
  const symbol *function = get_frame_function(frame);
  const block *copy = function->ginfo.value.block;
  const symtab_and_line shown = find_frame_sal(frame);
  if (shown.symtab == nullptr || shown.line <= 0) return std::nullopt;
  symtab &file = *shown.symtab;
  // The copy's work is the last that its place stands for, or the slot of the copy's jump out at that place.
  const std::shared_ptr<const function_entries> entries = inlined_copy_entries(*copy);
  const code_map *code = entries != nullptr ? entries->code() : nullptr;
  const auto at_work = [&](const symtab_and_line &sal) {
    if (sal.pc == *work) return true;
    const code_instruction *jump = code != nullptr ? code->instruction_at(sal.pc) : nullptr;
    return jump != nullptr && jump->delayed && sal.pc + code->width() == *work;
  };
  // Or the line's place is where the program stands, in the caller's code, where the copy is left for that line: the
  // closing brace after one of several `return`s, whose stop is where a call returns (unoptimised code runs the end
  // that they share next; a function's only `return` runs the end under its own line).
  const CORE_ADDR pc = get_frame_pc(frame);
  const std::optional<std::string> text = source_file_text(file);
  const std::optional<std::pair<int, int>> lines = text ? function_definition_lines(*text, shown.line) : std::nullopt;
  const int returns =
      lines && return_begins_line(*text, shown.line) ? lines_naming_return(*text, lines->first, lines->second) : 0;
  const auto left_here = [&](const symtab_and_line &sal, int line) {
    if (sal.pc != pc || returns < 2) return false;
    const std::optional<copy_left> left = copy_left_for_line_at(pc, &file, line);
    return left && left->copy == copy;
  };
  for (int line = shown.line + 1; line_function_body_at(*work, &file, line) == copy; ++line)
    for (const symtab_and_line &sal : decode_line_places(file, line))
      if (sal.line == line && sal.symtab != nullptr &&
          (sal.symtab == &file || filename_cmp(sal.symtab->filename, file.filename) == 0) &&
          ((at_work(sal) && line_function_body_at(sal.pc, &file, line) == copy) || left_here(sal, line))) {
        symtab_and_line later = sal;
        later.pc = get_frame_pc(frame);
        return later;
      }
  return std::nullopt;
}

std::optional<symtab_and_line> caller_line_begun_at_pc(frame_info *frame) {
  if (frame == nullptr || get_next_frame(frame) != nullptr || frame_inlined_callees(frame) > 0) return std::nullopt;
  const CORE_ADDR pc = get_frame_pc(frame);
  const block *at = block_for_pc(pc);
  const symbol *function = get_frame_function(frame);
  if (at == nullptr || function == nullptr || function_block_of(at) != function->ginfo.value.block) return std::nullopt;
  const symtab_and_line shown = find_frame_sal(frame);
  if (shown.symtab == nullptr || shown.line <= 0 || shown.pc != pc) return std::nullopt;
  // A row that starts there is a statement's start of the line shown; where none does, the line's pass begins there.
  if (const symtab_and_line row = find_pc_line(pc, false);
      row.symtab != nullptr && row.pc == pc && (!row.is_stmt || row.line != shown.line))
    return std::nullopt;
  return shown;
}

bool inline_skipped_frame_entered(ptid_t ptid) {
  const inline_state *state = find_inline_frame_state(ptid);
  if (state == nullptr || state->skipped_frames <= 0) return false;
  const size_t outermost = size_t(state->skipped_frames - 1);
  return outermost >= state->skipped_entered.size() || state->skipped_entered[outermost];
}

symbol *inline_skipped_symbol(ptid_t ptid) {
  const inline_state *state = find_inline_frame_state(ptid);
  if (state == nullptr) internal_error(__FILE__, __LINE__, "%s", "state != NULL");
  if (state->skipped_frames <= 0) return nullptr;
  return state->skipped_symbols[size_t(state->skipped_frames - 1)];
}

copies_at_stop inlined_copies_at_stop(ptid_t ptid) {
  copies_at_stop at;
  // The blocks that hid the copies at the stop: those of the code the stop stands for.
  const CORE_ADDR pc = inline_frame_address(get_frame_pc(get_current_frame()));
  for (const block *b : blocks_inside_function(block_for_pc(pc)))
    if (block_inlined_at(b, pc)) at.copies.push_back(b);
  at.hidden = std::min(at.copies.size(), size_t(std::max(inline_skipped_frames(ptid), 0)));
  return at;
}

bool show_hidden_copy(ptid_t ptid, const block &copy) {
  const copies_at_stop at = inlined_copies_at_stop(ptid);
  const std::span<const block *const> hidden = at.hidden_copies();
  const auto found = std::ranges::find(hidden, &copy);
  if (found == hidden.end()) return false;
  // Showing one shows the outermost hidden first.
  for (auto shown = hidden.end(); shown != found; --shown) step_into_inline_frame(ptid);
  return true;
}

void return_to_caller_of_copy(ptid_t ptid, const block &caller, bool merged_too) {
  if (caller.function == nullptr) return;
  inline_state *state = find_inline_frame_state(ptid);
  if (state != nullptr && (state->call_entry || state->left_copy)) return;
  std::vector<symbol *> hidden;
  frame_info *frame = get_current_frame();
  for (; frame != nullptr && get_frame_type(frame) == INLINE_FRAME; frame = get_prev_frame(frame)) {
    symbol *function = get_frame_function(frame);
    if (function == nullptr || function == caller.function) break;
    // Code merged from several calls has no call line for the caller to show: the stop is in that function.
    if ((function->line == 0 && !merged_too) || !contained_in(function->ginfo.value.block, &caller)) return;
    hidden.push_back(function);
  }
  if (hidden.empty() || frame == nullptr || get_frame_function(frame) != caller.function) return;
  if (state == nullptr) {
    inline_states().push_back(inline_state{ptid, 0, get_frame_pc(get_current_frame())});
    state = &inline_states().back();
  }
  // The frames hidden already are inside those hidden now: the outermost comes last.
  state->skipped_symbols.resize(size_t(state->skipped_frames));
  state->skipped_entered.resize(size_t(state->skipped_frames), true);
  for (symbol *function : hidden) {
    state->skipped_symbols.push_back(function);
    state->skipped_entered.push_back(true);
    ++state->skipped_frames;
  }
  reinit_frame_cache();
}

bool frame_in_copy(frame_info *frame, const block &copy) {
  const symbol *function = get_frame_function(frame);
  return function != nullptr && contained_in(function->ginfo.value.block, &copy);
}

int frame_inlined_callees(frame_info *this_frame) {
  int inline_count = 0;
  frame_info *next_frame = get_next_frame(this_frame);
  for (; next_frame != nullptr && get_frame_type(next_frame) == INLINE_FRAME; next_frame = get_next_frame(next_frame))
    ++inline_count;
  if (next_frame == nullptr) inline_count += inline_skipped_frames(stack_services().selected_ptid());
  return inline_count;
}

} // namespace vesk
