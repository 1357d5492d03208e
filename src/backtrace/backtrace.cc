/*
 * Walks the calling thread's stack with the unwinder and turns addresses into frames or symbols.
 * `backtrace_full` drives `visit_frame`, which passes the addresses it does not skip to
 * `backtrace_pcinfo`. That function and `backtrace_syminfo` both get their data through
 * `backtrace_state::program`, which reads it at the first need and shares it by an atomic pointer,
 * without a lock.
 */
#include "backtrace/backtrace.h"

#include "backtrace/program.h"

#include <unwind.h>

namespace {

/// One walk of the stack.
struct backtrace_data {
  backtrace_state &state;
  backtrace_frame_handler &handler;
  int skip;
  int answer = 0;
};

_Unwind_Reason_Code visit_frame(_Unwind_Context *context, void *data) {
  auto &walk = *static_cast<backtrace_data *>(data);
  int is_at_instruction = 0;
  const uintptr_t pc = _Unwind_GetIPInfo(context, &is_at_instruction);
  if (walk.skip > 0) {
    --walk.skip;
    return _URC_NO_REASON;
  }
  // A return address may already belong to the next line.
  walk.answer = backtrace_pcinfo(walk.state, is_at_instruction ? pc : pc - 1, walk.handler);
  // Any code but `_URC_NO_REASON` makes the unwinder stop, so the handler's answer is kept in
  // `walk` and not in the code.
  return walk.answer == 0 ? _URC_NO_REASON : _URC_END_OF_STACK;
}

} // namespace

const backtrace_program *backtrace_state::program(backtrace_error_handler &errors) {
  if (fileline_initialization_failed_) {
    errors.error("failed to read executable information", backtrace_no_information);
    return nullptr;
  }
  const backtrace_program *known = program_;
  if (known) return known;
  try {
    auto &fresh = backtrace_make<backtrace_program>(memory_, memory_);
    // Threads may get here together and each read the files. The first exchange wins; for a loser
    // it puts the winner's pointer into `known`.
    if (fresh.backtrace_initialize(filename_, errors))
      return program_.compare_exchange_strong(known, &fresh) ? &fresh : known;
  } catch (const backtrace_mapping_failure &failure) {
    errors.error("mmap", failure.errnum);
  }
  // A failure is final: later calls report it at once and do not read the files again.
  fileline_initialization_failed_ = true;
  return nullptr;
}

/// Its own frame is counted among those to skip, so it must have one.
[[gnu::noinline]] int backtrace_full(backtrace_state &state, int skip, backtrace_frame_handler &handler) {
  backtrace_data walk = {state, handler, skip + 1};
  _Unwind_Backtrace(visit_frame, &walk);
  return walk.answer;
}

int backtrace_pcinfo(backtrace_state &state, uintptr_t pc, backtrace_frame_handler &handler) {
  const backtrace_program *program = state.program(handler);
  try {
    return program ? program->dwarf_fileline(pc, handler) : 0;
  } catch (const backtrace_mapping_failure &failure) {
    handler.error("mmap", failure.errnum);
    // 0 lets a walk go on to the next frame.
    return 0;
  }
}

std::optional<backtrace_symbol> backtrace_syminfo(backtrace_state &state, uintptr_t pc,
                                                  backtrace_error_handler &errors) {
  const backtrace_program *program = state.program(errors);
  return program ? program->elf_syminfo(pc, errors) : std::nullopt;
}
