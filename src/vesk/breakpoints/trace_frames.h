// Trace frames: the selected frame of a trace run's data, which the target presents as if the program were stopped
// there, with the searches of `tfind`, `tdump` and the convenience variables that describe the selection.
#pragma once

#include "vesk/breakpoints/breakpoint.h"
#include "vesk/support/core_addr.h"
#include "vesk/target/memory_region.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vesk {

/// The kinds of a frame search.
enum trace_find_type : int { tfind_number, tfind_pc, tfind_tp, tfind_range, tfind_outside };

/// What the selected trace frame holds: memory ranges and the numbers of trace state variables.
struct traceframe_info {
  std::vector<mem_range> memory;
  std::vector<int> tvars;
};

/// Selects frame N with every effect: the target finds it, the register and frame caches are dropped.
void set_current_traceframe(int number);
/// Forgets the selection: no frame, no tracepoint, the frame variables cleared.
void trace_reset_local_state();

/// Puts the frame number back as it was, alone, when the scope ends.
class scoped_restore_traceframe_number {
public:
  scoped_restore_traceframe_number() : saved_(get_traceframe_number()) {}
  ~scoped_restore_traceframe_number() { set_traceframe_number(saved_); }
  scoped_restore_traceframe_number(const scoped_restore_traceframe_number &) = delete;
  scoped_restore_traceframe_number &operator=(const scoped_restore_traceframe_number &) = delete;

private:
  int saved_;
};

/// Selects the saved frame again, when it changed, when the scope ends.
class scoped_restore_current_traceframe {
public:
  scoped_restore_current_traceframe() : saved_(get_traceframe_number()) {}
  ~scoped_restore_current_traceframe();
  scoped_restore_current_traceframe(const scoped_restore_current_traceframe &) = delete;
  scoped_restore_current_traceframe &operator=(const scoped_restore_current_traceframe &) = delete;

private:
  int saved_;
};

/// A frame or tracepoint number given to a search, which must fit the numbers the searches take; a larger one is
/// an error rather than the number its low bits name.
int trace_search_number(LONGEST value);

/// The search common to the `tfind` forms and the machine interface; reports what it found.
void tfind_1(trace_find_type type, int number, CORE_ADDR address1, CORE_ADDR address2, int from_tty);

/// The tracepoint of the selected frame, when it is still known, and whether the frame was collected while
/// stepping after the hit.
breakpoint *get_traceframe_tracepoint(bool &stepping_frame);

/// The target's description of the selected frame, fetched once per selection; null when it has none.
std::shared_ptr<traceframe_info> get_traceframe_info();
/// Reads the "traceframe-info" document; null when it cannot be parsed.
std::shared_ptr<traceframe_info> parse_traceframe_info(std::string_view text);

void _initialize_trace_frames();

} // namespace vesk
