// The callers of the running code, by function, file and line, from the program's own debugging information.
//
// This is for internal errors, when the heap may be damaged, so the library maps the memory that it needs and never
// gives it back. It neither prints nor ends the process. Threads may share a state.
#pragma once

#include "backtrace/allocator.h"
#include "backtrace/callbacks.h"

#include <atomic>
#include <optional>

class backtrace_program;

class backtrace_state {
public:
  /// `filename` is the executable; when it is null or missing, the system is asked.
  explicit backtrace_state(const char *filename = nullptr) : filename_(filename) {}

  /// What is known of the executable and its libraries, which the first call reads. Null after reporting a failure.
  const backtrace_program *program(backtrace_error_handler &errors);

private:
  const char *filename_;
  backtrace_allocator memory_;
  std::atomic<const backtrace_program *> program_ = nullptr;
  std::atomic<bool> fileline_initialization_failed_ = false;
};

/// Hands the frames of the calling thread to `handler`, from the caller outwards, leaving out the first `skip`. Gives
/// the handler's last answer.
int backtrace_full(backtrace_state &state, int skip, backtrace_frame_handler &handler);

/// Hands `handler` one frame for each inlined call at `pc`, innermost first, and one for the function itself.
int backtrace_pcinfo(backtrace_state &state, uintptr_t pc, backtrace_frame_handler &handler);

/// The function symbol that covers `pc`, with an empty name when none does. Nothing after reporting a failure.
std::optional<backtrace_symbol> backtrace_syminfo(backtrace_state &state, uintptr_t pc,
                                                  backtrace_error_handler &errors);
