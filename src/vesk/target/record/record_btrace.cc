/*
 * Turns the blocks of executed code that a tracing target delivers into per-thread lists of
 * instructions and function segments, and pages through them for the history commands. The
 * record-btrace layer switches tracing on in open(); a history request goes through
 * require_btrace(), which rebuilds the lists from any newly fetched blocks. The data sits in one
 * map keyed by thread_info address, so an entry has to go when its thread exits. Index 0 is the
 * oldest entry in both lists. The segments hold symbol pointers, so freeing an object file empties
 * the lists while tracing stays on.
 */
#include "vesk/target/record/record_btrace.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/disassembly.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/record/record.h"
#include "vesk/target/target.h"

#include <map>

namespace vesk {

namespace {

bool debugging() { return record_state().debug != 0; }

template <class... Args> void btrace_debug(format_string<Args...> format, const Args &...arguments) {
  if (!debugging()) return;
  record_debug_printf("[btrace] ");
  record_debug_printf(format, arguments...);
}

template <class... Args> void record_btrace_debug(format_string<Args...> format, const Args &...arguments) {
  if (!debugging()) return;
  record_debug_printf("[record-btrace] ");
  record_debug_printf(format, arguments...);
}

struct btrace_module {
  // The keys are raw addresses: an entry that outlived its thread could be found by a new thread
  // allocated at the same place, so thread_exit leads to btrace_teardown(). Adding threads to a
  // std::map leaves references handed out by thread_btrace() valid.
  std::map<thread_info *, btrace_thread_info> threads;
  // Set by open() and needed to detach again; once it is empty, a further detach does nothing.
  std::optional<observable<thread_info *>::token> new_thread_observer;
  bool observers_attached = false;
};

// Allocated on first use and never freed, so the map outlasts static destruction and an observer
// running late in the exit can still use it.
btrace_module &btrace_state() {
  static btrace_module *module = new btrace_module;
  return *module;
}

std::string thread_target_id(thread_info &tp) { return target_pid_to_str(tp.ptid); }

// The full symbol wins over the minimal one, the same order in which show_functions() picks the
// name it prints.
std::string_view function_name(const btrace_func &f) {
  if (f.sym != nullptr) return symbol_print_name(*f.sym);
  if (f.msym != nullptr) return f.msym->print_name();
  return "<unknown>";
}

std::string_view function_file(const btrace_func &f) {
  if (f.sym != nullptr && f.sym->symtab != nullptr) return symtab_to_filename_for_display(*f.sym->symtab);
  return "<unknown>";
}

void ftrace_debug(const btrace_func &f, const char *step) {
  btrace_debug("[ftrace] %s: fun = %s, file = %s, lines = [%d; %d], insn = [%u; %u]\n", step, function_name(f),
               function_file(f), f.lbegin, f.lend, f.ibegin, f.iend);
}

std::string_view symbol_file_name(const symbol *sym) {
  if (sym == nullptr || sym->symtab == nullptr) return "";
  return symtab_to_fullname(*sym->symtab);
}

/// Whether PC begins another function segment than F.
bool ftrace_function_switched(const btrace_func &f, const minimal_symbol *msym, const symbol *sym) {
  // A difference counts only where both sides have the same kind of symbol. If one side lacks it,
  // the comparison is skipped and the segment goes on. A function that calls itself directly
  // therefore stays in one segment.
  if (msym != nullptr && f.msym != nullptr && msym->linkage_name() != f.msym->linkage_name()) return true;
  if (sym != nullptr && f.sym != nullptr) {
    if (sym->ginfo.name != f.sym->ginfo.name) return true;
    // Two static functions in different source files may share a name, so equal names are told
    // apart by file.
    if (symbol_file_name(sym) != symbol_file_name(f.sym)) return true;
  }
  return false;
}

// Expands the blocks into single instructions, walking them backwards because they arrive newest
// first. Both bounds of a block are instruction addresses and belong to it: with two-byte
// instructions, a block from 0x10 to 0x14 gives 0x10, 0x12 and 0x14.
void compute_itrace(veskarch *arch, btrace_thread_info &bt) {
  btrace_debug("compute itrace\n");
  for (auto block = bt.btrace.rbegin(); block != bt.btrace.rend(); ++block) {
    for (CORE_ADDR pc = block->begin;;) {
      // The lengths must land exactly on the block's end. With three-byte instructions from 0x10
      // and an end of 0x14, pc goes 0x10, 0x13, 0x16 and passes it; the rest of this block is
      // given up and the next block is still expanded.
      if (block->end < pc) {
        warning("Recorded trace may be corrupted.");
        break;
      }
      bt.itrace.push_back({pc});
      if (pc == block->end) break;
      // Without a positive length pc would not advance and the loop would not end.
      const int size = vesk_insn_length(arch, pc);
      if (size <= 0) {
        warning("Recorded trace may be incomplete.");
        break;
      }
      pc += CORE_ADDR(size);
    }
  }
}

// Groups the instruction list into segments by extending the last segment until the function
// changes. Needs itrace complete, since ibegin and iend are indexes into it; iend is inclusive.
void compute_ftrace(btrace_thread_info &bt) {
  btrace_debug("compute ftrace\n");
  btrace_func *current = nullptr;
  for (unsigned idx = 0; idx < bt.itrace.size(); ++idx) {
    const CORE_ADDR pc = bt.itrace[idx].pc;
    symbol *sym = find_pc_function(pc);
    minimal_symbol *msym = lookup_minimal_symbol_by_pc(pc).minsym;
    if (sym == nullptr && msym == nullptr) {
      btrace_debug("[ftrace] no symbol at %u, pc=%s\n", idx, core_addr_to_string_nz(pc));
      // An instruction without any symbol neither opens nor closes a segment. If index 4 has none
      // but 3 and 5 lie in the same function, the segment runs over 4 as well.
      continue;
    }
    if (current == nullptr || ftrace_function_switched(*current, msym, sym)) {
      // The line range starts inverted, INT_MAX to 0, so the first line found sets both bounds,
      // and an lend still at 0 means that no line was found.
      bt.ftrace.push_back({msym, sym, INT_MAX, 0, idx, idx});
      // Taken again after each push_back, which may have moved the segments to new storage.
      current = &bt.ftrace.back();
      ftrace_debug(*current, "init");
    }
    current->iend = idx;
    ftrace_debug(*current, "update insns");
    const symtab_and_line sal = find_pc_line(pc, false);
    if (sal.symtab == nullptr || sal.line == 0) {
      btrace_debug("[ftrace] no lines at %u, pc=%s\n", idx, core_addr_to_string_nz(pc));
      continue;
    }
    const std::string_view file = symtab_to_fullname(*sal.symtab);
    // Lines from another file, such as code inlined from a header, would spoil the range, as it is
    // shown with the function's own file. A segment without a full symbol compares against an
    // empty name.
    if (file != symbol_file_name(current->sym)) {
      btrace_debug("[ftrace] ignoring file at %u, pc=%s, file=%s\n", idx, core_addr_to_string_nz(pc), file);
      continue;
    }
    current->lbegin = std::min(current->lbegin, sal.line);
    current->lend = std::max(current->lend, sal.line);
    ftrace_debug(*current, "update lines");
  }
}

} // namespace

// Looking a thread up creates an empty entry for it, so code that must not do so, like
// btrace_teardown(), searches the map directly.
btrace_thread_info &thread_btrace(thread_info &tp) { return btrace_state().threads[&tp]; }

void btrace_enable(thread_info &tp) {
  btrace_thread_info &bt = thread_btrace(tp);
  // A non-null handle means that tracing is on; enabling twice keeps the first handle.
  if (bt.target != nullptr) return;
  if (!target_supports_btrace()) error("Target does not support branch tracing.");
  btrace_debug("enable thread %d (%s)\n", tp.num, thread_target_id(tp));
  bt.target = target_enable_btrace(tp.ptid);
}

void btrace_clear(thread_info &tp) {
  btrace_debug("clear thread %d (%s)\n", tp.num, thread_target_id(tp));
  btrace_thread_info &bt = thread_btrace(tp);
  bt.btrace.clear();
  bt.itrace.clear();
  bt.ftrace.clear();
  bt.insn_iterator = {};
  bt.func_iterator = {};
}

// Switches tracing off and drops the lists but keeps the map entry. The handle is cleared before
// the target is told, so the thread counts as untraced even if that call throws.
void btrace_disable(thread_info &tp) {
  btrace_thread_info &bt = thread_btrace(tp);
  if (bt.target == nullptr) return;
  btrace_debug("disable thread %d (%s)\n", tp.num, thread_target_id(tp));
  btrace_target_info *handle = bt.target;
  bt.target = nullptr;
  btrace_clear(tp);
  target_disable_btrace(handle);
}

// For a thread that is going away: unlike btrace_disable() it erases the whole entry, so
// references obtained from thread_btrace() for this thread are dead afterwards.
void btrace_teardown(thread_info &tp) {
  auto found = btrace_state().threads.find(&tp);
  if (found == btrace_state().threads.end()) return;
  if (found->second.target != nullptr) {
    btrace_debug("teardown thread %d (%s)\n", tp.num, thread_target_id(tp));
    btrace_target_info *handle = found->second.target;
    found->second.target = nullptr;
    target_teardown_btrace(handle);
  }
  btrace_state().threads.erase(found);
}

// Replaces the thread's trace rather than adding to it. The order matters: clear, store the
// blocks, expand them to instructions, then group those into segments. The iterators start over
// too, since old indexes mean nothing in the new lists.
void btrace_compute(thread_info &tp, std::vector<btrace_block> blocks) {
  btrace_thread_info &bt = thread_btrace(tp);
  btrace_target_info *handle = bt.target;
  btrace_clear(tp);
  bt.target = handle;
  bt.btrace = std::move(blocks);
  compute_itrace(target_veskarch(), bt);
  compute_ftrace(bt);
  btrace_debug("init insn iterator\n");
  bt.insn_iterator = {};
  btrace_debug("init func iterator\n");
  bt.func_iterator = {};
}

void btrace_fetch(thread_info &tp) {
  btrace_debug("fetch thread %d (%s)\n", tp.num, thread_target_id(tp));
  btrace_thread_info &bt = thread_btrace(tp);
  // An untraced thread is no error here; require_btrace() reports it through the empty list.
  if (bt.target == nullptr) return;
  std::vector<btrace_block> blocks;
  (void)target_read_btrace(blocks, bt.target, btrace_read_new);
  // Nothing new has run since the last fetch, so the lists and the iterators stay, and repeated
  // history commands can page on from where they were.
  if (blocks.empty()) return;
  btrace_compute(tp, std::move(blocks));
}

namespace {

/// Every thread's trace refers to symbols: it goes with any object file.
void btrace_free_objfile(objfile *) {
  btrace_debug("free objfile\n");
  // Clears the lists of all threads but leaves bt.target alone, so tracing continues and a later
  // fetch can fill them again.
  for (auto &[tp, bt] : btrace_state().threads) {
    bt.btrace.clear();
    bt.itrace.clear();
    bt.ftrace.clear();
    bt.insn_iterator = {};
    bt.func_iterator = {};
  }
}

// Common entry of the history commands: picks the current thread, brings its trace up to date and
// guarantees a non-empty instruction list. The function list may still be empty when no
// instruction had a symbol.
thread_info &require_btrace() {
  record_btrace_debug("require\n");
  thread_info *tp = find_thread_ptid(inferior_ptid());
  if (tp == nullptr) error("No thread.");
  btrace_fetch(*tp);
  if (thread_btrace(*tp).itrace.empty()) error("No trace.");
  return *tp;
}

void show_instructions(const btrace_thread_info &bt, unsigned begin, unsigned end, int flags) {
  record_btrace_debug("itrace (0x%x): [%u; %u[\n", flags, begin, end);
  ui_out &out = *current_uiout();
  veskarch *arch = target_veskarch();
  for (unsigned idx = begin; idx < end; ++idx) {
    out.field_fmt("index", "%u", idx);
    out.text("\t");
    // The one-byte address range together with a count of 1 limits the output to the instruction
    // that starts at this pc.
    vesk_disassembly(arch, out, nullptr, flags, 1, bt.itrace[idx].pc, bt.itrace[idx].pc + 1);
  }
}

void show_functions(const btrace_thread_info &bt, unsigned begin, unsigned end, int flags) {
  record_btrace_debug("ftrace (0x%x): [%u; %u[\n", flags, begin, end);
  ui_out &out = *current_uiout();
  for (unsigned idx = begin; idx < end; ++idx) {
    const btrace_func &f = bt.ftrace[idx];
    out.field_fmt("index", "%u", idx);
    out.text("\t");
    if (flags & RECORD_PRINT_INSN_RANGE) {
      out.field_fmt("insn begin", "%u", f.ibegin);
      // A segment of a single instruction prints one number, as in "7" instead of "7-7".
      if (f.iend != f.ibegin) {
        out.text("-");
        out.field_fmt("insn end", "%u", f.iend);
      }
      out.text("\t");
    }
    if (flags & RECORD_PRINT_SRC_LINE) {
      if (f.sym != nullptr) {
        out.field_string("file", function_file(f));
        // An lend of 0 means that no line matched, and lbegin would then still be INT_MAX; only
        // the file is printed.
        if (f.lend != 0) {
          out.text(":");
          out.field_int("min line", f.lbegin);
          if (f.lend != f.lbegin) {
            out.text("-");
            out.field_int("max line", f.lend);
          }
        }
      }
      out.text("\t");
    }
    if (f.sym != nullptr)
      out.field_string("function", symbol_print_name(*f.sym));
    else if (f.msym != nullptr)
      out.field_string("function", f.msym->print_name());
    out.text("\n");
  }
}

/// One kind of history: the instructions or the function segments.
struct history_kind {
  const char *name;
  const char *size_error;
  const char *start_message, *end_message;
  // A pointer to member, so the same paging code moves either the instruction or the function
  // iterator of a thread.
  btrace_iterator btrace_thread_info::*iterator;
  size_t (*length)(const btrace_thread_info &);
  void (*show)(const btrace_thread_info &, unsigned, unsigned, int);
};

const history_kind insn_kind = {
    "insn-history",
    "Bad record instruction-history-size.",
    "At the start of the branch trace record.\n",
    "At the end of the branch trace record.\n",
    &btrace_thread_info::insn_iterator,
    [](const btrace_thread_info &bt) { return bt.itrace.size(); },
    show_instructions,
};
const history_kind func_kind = {
    "func-history",
    "Bad record function-call-history-size.",
    "At the start of the branch trace record.\n",
    "At the end of the branch trace record.\n",
    &btrace_thread_info::func_iterator,
    [](const btrace_thread_info &bt) { return bt.ftrace.size(); },
    show_functions,
};

void history_tuple(const history_kind &kind, const std::function<void()> &body) {
  ui_out_emit_tuple tuple(*current_uiout(), kind.name == insn_kind.name ? "insn history" : "func history");
  body();
}

// Shows the next SIZE entries, or the previous ones if SIZE is negative, relative to the range
// shown last. With 100 entries and sizes of 10, the first call shows [90; 100[ whatever the sign,
// a following -10 shows [80; 90[, and a +10 then shows [90; 100[ again.
void history_more(const history_kind &kind, int size, int flags) {
  thread_info &tp = require_btrace();
  btrace_thread_info &bt = thread_btrace(tp);
  btrace_iterator &it = bt.*kind.iterator;
  record_btrace_debug("%s (0x%x): %d, prev: [%u; %u[\n", kind.name, flags, size, it.begin, it.end);
  if (size == 0) error("%s", kind.size_error);
  const unsigned length = unsigned(kind.length(bt));
  // Widened before negating, because -INT_MIN does not fit an int.
  const unsigned count = size < 0 ? unsigned(-(long long)size) : unsigned(size);
  unsigned begin = 0, end = 0;
  // The default range of {1, 0} marks that nothing was shown yet, so the display starts with the
  // newest entries.
  if (it.begin > it.end) {
    end = length;
    begin = count < length ? length - count : 0;
  } else if (size < 0) {
    if (it.begin == 0) {
      printf_filtered("%s", kind.start_message);
      // Collapses the range to [0; 0[, so a following forward request starts at entry 0 instead of
      // after the block shown before.
      it.end = 0;
      return;
    }
    end = it.begin;
    // Clipped at the start: with it.begin at 5 and a count of 10, the range is [0; 5[.
    begin = count < it.begin ? it.begin - count : 0;
  } else {
    if (it.end == length) {
      printf_filtered("%s", kind.end_message);
      // Collapses the range at the end, so a following backward request shows the last entries
      // again.
      it.begin = it.end;
      return;
    }
    begin = it.end;
    // Compares the remaining length instead of computing begin + count first, which could
    // overflow.
    end = length - begin < count ? length : begin + count;
  }
  history_tuple(kind, [&] { kind.show(bt, begin, end, flags); });
  // Stored after the output, so a display that throws leaves the previous range in place.
  it = {begin, end};
}

void history_range(const history_kind &kind, ULONGEST from, ULONGEST to, int flags) {
  thread_info &tp = require_btrace();
  btrace_thread_info &bt = thread_btrace(tp);
  record_btrace_debug("%s (0x%x): [%u; %u[\n", kind.name, flags, unsigned(from), unsigned(to));
  // Checked before narrowing to unsigned, which would otherwise turn a huge number into a small
  // valid index. Empty and reversed ranges are refused too.
  if (from > ULONGEST(UINT_MAX) || to > ULONGEST(UINT_MAX) || from >= to) error("Bad range.");
  const unsigned length = unsigned(kind.length(bt));
  if (from >= length) error("Range out of bounds.");
  // A range may run past the end and is cut there: 5 to 500 with 100 entries shows [5; 100[.
  const unsigned begin = unsigned(from), end = std::min(unsigned(to), length);
  history_tuple(kind, [&] { kind.show(bt, begin, end, flags); });
  bt.*kind.iterator = {begin, end};
}

// Turns a start and a signed count into a range. From 20, a size of 5 gives [20; 25[ and a size of
// -5 gives [15; 20[, without entry 20 itself. From 3, a size of -5 is cut to [0; 3[.
void history_from(const history_kind &kind, ULONGEST from, int size, int flags) {
  ULONGEST begin = from, end = from;
  if (size < 0) {
    const ULONGEST count = ULONGEST(-(long long)size);
    begin = from < count ? 0 : from - count;
  } else {
    end = from + ULONGEST(size);
    // A sum that wraps becomes the largest value, which history_range() then rejects as a bad
    // range.
    if (end < from) end = ~ULONGEST(0);
  }
  history_range(kind, begin, end, flags);
}

class record_btrace_target final : public target_ops {
public:
  std::string_view shortname() const override { return "record-btrace"; }
  std::string_view longname() const override { return "Branch tracing target"; }
  std::string_view doc() const override { return "Collect control-flow trace and provide the execution history."; }
  strata stratum() const override { return record_stratum; }

  void open(const char *args, int from_tty) override;
  void close() override {
    detach_thread_observer();
    // Tracing still on when the layer goes without "record stop" (the program ended, was killed, or the stack was
    // popped) ends with it; a later recording starts afresh.
    btrace_module &s = btrace_state();
    // After stop_recording() the handles are already null and the loop has nothing to tear down.
    // Each handle is cleared before its teardown, so a failing call is not repeated.
    for (auto &[tp, bt] : s.threads) {
      btrace_target_info *handle = std::exchange(bt.target, nullptr);
      if (handle == nullptr) continue;
      // The tracer may have left the stack already; the layer goes all the same.
      if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { target_teardown_btrace(handle); }))
        btrace_debug("teardown failed: %s\n", caught->message);
    }
    s.threads.clear();
  }
  void detach(const char *args, int from_tty) override { record_detach(*this, args, from_tty); }
  void disconnect(const char *args, int from_tty) override { record_disconnect(*this, args, from_tty); }
  void mourn_inferior() override { record_mourn_inferior(*this); }
  void kill() override { record_kill(*this); }
  void stop_recording() override {
    record_btrace_debug("stop recording\n");
    // The observer goes first; a thread that starts during the stop would otherwise be traced
    // again.
    detach_thread_observer();
    for (const auto &tp : thread_list()) btrace_disable(*tp);
  }
  void info_record() override {
    record_btrace_debug("info\n");
    thread_info *tp = find_thread_ptid(inferior_ptid());
    if (tp == nullptr) error("No thread.");
    // Fetches without requiring a trace, so an empty one is reported as 0 instructions, not as an
    // error.
    btrace_fetch(*tp);
    const btrace_thread_info &bt = thread_btrace(*tp);
    printf_unfiltered("Recorded %u instructions in %u functions for thread %d (%s).\n", unsigned(bt.itrace.size()),
                      unsigned(bt.ftrace.size()), tp->num, thread_target_id(*tp));
  }
  void insn_history(int size, int flags) override { history_more(insn_kind, size, flags); }
  void insn_history_from(ULONGEST from, int size, int flags) override { history_from(insn_kind, from, size, flags); }
  void insn_history_range(ULONGEST begin, ULONGEST end, int flags) override {
    history_range(insn_kind, begin, end, flags);
  }
  void call_history(int size, int flags) override { history_more(func_kind, size, flags); }
  void call_history_from(ULONGEST from, int size, int flags) override { history_from(func_kind, from, size, flags); }
  void call_history_range(ULONGEST begin, ULONGEST end, int flags) override {
    history_range(func_kind, begin, end, flags);
  }

private:
  void detach_thread_observer() {
    btrace_module &s = btrace_state();
    if (!s.new_thread_observer) return;
    record_btrace_debug("detach thread observer\n");
    observers().new_thread.detach(*s.new_thread_observer);
    s.new_thread_observer.reset();
  }
};

record_btrace_target &btrace_layer() {
  static record_btrace_target *layer = new record_btrace_target;
  return *layer;
}

// Enables the threads selected by ARGS, a list of thread numbers where null or empty means all,
// and pushes the layer last, so an earlier failure leaves no layer on the stack.
void record_btrace_target::open(const char *args, int) {
  record_btrace_debug("open\n");
  if (current_target().beneath != nullptr && current_target().beneath->stratum() == record_stratum)
    error("The process is already being recorded.");
  if (!target_has_execution_current()) error("The program is not being run.");
  if (!target_supports_btrace()) error("Target does not support branch tracing.");
  // Remembers which threads this loop handled, so that a failure on a later one switches them off
  // again before the error goes on.
  std::vector<thread_info *> enabled;
  try {
    for (const auto &tp : thread_list()) {
      if (args != nullptr && *args != '\0' && !number_is_in_list(args, tp->num)) continue;
      btrace_enable(*tp);
      enabled.push_back(tp.get());
    }
  } catch (...) {
    for (thread_info *tp : enabled) btrace_disable(*tp);
    throw;
  }
  record_btrace_debug("attach thread observer\n");
  // Threads that start later are traced whatever list was given. An error becomes a warning, so
  // such a thread merely runs without a trace.
  btrace_state().new_thread_observer = observers().new_thread.attach([](thread_info *tp) {
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { btrace_enable(*tp); });
    if (caught) warning("%s", caught->message);
  });
  push_target(*this);
  observers().record_changed.notify(current_inferior(), 1);
}

} // namespace

void _initialize_record_btrace() {
  record_btrace_target &layer = btrace_layer();
  add_target(layer);
  add_cmd(
      "btrace", class_obscure,
      [](command_args args, int from_tty) {
        if (args != nullptr && *args != '\0') error("Invalid argument.");
        // Goes through the target command, which leads to open() without a thread list; a list can
        // be given with "target record-btrace" itself.
        execute_command("target record-btrace", from_tty);
      },
      "Start branch trace recording.", record_cmdlist());
  add_alias_cmd("b", "btrace", class_obscure, true, record_cmdlist());
  btrace_module &s = btrace_state();
  // These two observers stay attached for good, so a repeated call must not add them a second
  // time.
  if (!s.observers_attached) {
    s.observers_attached = true;
    observers().free_objfile.attach(btrace_free_objfile);
    observers().thread_exit.attach([](thread_info *tp, int) { btrace_teardown(*tp); });
  }
}

} // namespace vesk
