// Branch-trace recording: a target that traces the control flow of the running program delivers blocks of
// sequentially executed instructions; they become a list of instructions and a list of function segments per
// thread, which "record instruction-history" and "record function-call-history" show through the layer
// "record-btrace". The layer shows history; it does not replay.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/target/btrace_data.h"

#include <climits>
#include <vector>

namespace vesk {

struct minimal_symbol;
class thread_info;
struct symbol;
struct btrace_target_info;

struct btrace_inst {
  CORE_ADDR pc = 0;
};

/// A maximal run of consecutive instructions in one function.
struct btrace_func {
  minimal_symbol *msym = nullptr;
  symbol *sym = nullptr;
  int lbegin = INT_MAX, lend = 0;
  unsigned ibegin = 0, iend = 0;
};

/// The half-open range [begin; end) that the last history command showed; begin > end while nothing was shown.
struct btrace_iterator {
  unsigned begin = 1, end = 0;
};

struct btrace_thread_info {
  btrace_target_info *target = nullptr;
  std::vector<btrace_block> btrace;
  std::vector<btrace_inst> itrace;
  std::vector<btrace_func> ftrace;
  btrace_iterator insn_iterator, func_iterator;
};

/// The trace of a thread, made on first use.
btrace_thread_info &thread_btrace(thread_info &tp);

void btrace_enable(thread_info &tp);
void btrace_disable(thread_info &tp);
void btrace_teardown(thread_info &tp);
void btrace_clear(thread_info &tp);
/// Reads the trace gathered since the last fetch and computes the thread's lists from it.
void btrace_fetch(thread_info &tp);
/// Computes the thread's instruction and function lists from BLOCKS (newest first), as a fetch does.
void btrace_compute(thread_info &tp, std::vector<btrace_block> blocks);

/// Registers the record-btrace layer and "record btrace".
void _initialize_record_btrace();

} // namespace vesk
