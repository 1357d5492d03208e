// The flattened record's operations: each goes to the topmost layer and writes its trace line; a few add what the
// stack promises around the call (permissions, the data cache's emptying, run control's part of a resume).

#include "libquarn/format.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/target/dcache.h"
#include "vesk/target/target_debug.h"
#include "vesk/target/target_stack_state.h"

#include <algorithm>

namespace vesk {
namespace {

// Runs an operation called on the stack's combined record through two wrappers before it reaches a
// layer. The methods expanded at the end build a lambda that makes the call on `beneath` and hand
// it to `around<Op>`, which may refuse it, redirect it or do work on either side. In the common
// path `around` passes the lambda to `traced<Op>`, which makes the call first and logs it
// afterwards. The wrappers share the trace level, the permissions, the data cache and the target
// context. A specialisation of `around` must stand before the expansion that uses it.
bool tracing() { return stack_state().traced_level != 0; }

/// Calls CALL and, when tracing, writes the operation's line.
template <target_op Op, class Call, class... Arguments> decltype(auto) traced(Call &call, Arguments &...arguments) {
  // The table is indexed by the operation's enum value, so its rows must keep the enum's order.
  // Being constexpr, the row selects branches at compile time, and an operation needs only the
  // trace overloads its own branch uses.
  constexpr target_op_info info = target_op_infos[size_t(Op)];
  using result_type = decltype(call());
  // A void result cannot be held in a variable, so void operations take a branch of their own.
  if constexpr (std::is_void_v<result_type>) {
    call();
    if (!tracing()) return;
    if constexpr (info.trace == target_trace::TRACED_OWN)
      trace_own(target_op_tag<Op>{}, arguments...);
    else if constexpr (info.trace != target_trace::UNTRACED)
      trace_line(info.name, nullptr, {trace_text(arguments)...});
  } else {
    // The result is held while the line is written. A call that throws leaves through here and
    // logs nothing.
    result_type result = call();
    if (tracing()) {
      if constexpr (info.trace == target_trace::TRACED_OWN) {
        // Operations with a format of their own are told apart by the tag type, which selects the
        // `trace_own` overload.
        trace_own(target_op_tag<Op>{}, result, arguments...);
      } else if constexpr (info.trace == target_trace::TRACED) {
        const std::string text = trace_text(result);
        trace_line(info.name, &text, {trace_text(arguments)...});
      } else if constexpr (info.trace == target_trace::TRACED_CALL) {
        // This kind logs the arguments but passes null for the result, so the result's text is not
        // made.
        trace_line(info.name, nullptr, {trace_text(arguments)...});
      }
    }
    // The name stands without parentheses on purpose: under decltype(auto) it gives the declared
    // type, while `(result)` would give a reference to this local.
    return result;
  }
}

/// What the stack does around an operation; by default only the call and its trace.
template <target_op Op, class Call> struct around {
  Call call;
  // The arguments serve the trace alone. The lambda in `call` has already captured what the layer
  // receives.
  template <class... Arguments> decltype(auto) operator()(Arguments &...arguments) {
    return traced<Op>(call, arguments...);
  }
};

// A refusal is an error raised before the call, so the registers stay as they are and no trace
// line appears.
template <class Call> struct around<target_op::store_registers, Call> {
  Call call;
  void operator()(regcache &cache, int regno) {
    if (!permissions().may_write_registers) error("Writing to registers is not allowed (regno %d)", regno);
    traced<target_op::store_registers>(call, cache, regno);
  }
};

// Shared by insertion and removal. A refusal warns and returns 1 instead of raising an error, so
// the caller goes on with a result in hand; otherwise the layer's own result comes back unchanged.
template <target_op Op, class Call> int insertion_allowed(Call &call, veskarch &arch, bp_target_info &info) {
  if (!permissions().may_insert_breakpoints) {
    warning(Op == target_op::insert_breakpoint ? "May not insert breakpoints" : "May not remove breakpoints");
    return 1;
  }
  return traced<Op>(call, arch, info);
}
template <class Call> struct around<target_op::insert_breakpoint, Call> {
  Call call;
  int operator()(veskarch &arch, bp_target_info &info) {
    return insertion_allowed<target_op::insert_breakpoint>(call, arch, info);
  }
};
// Removal depends on the same permission as insertion, so withdrawing it also keeps breakpoints
// that are already in the target where they are.
template <class Call> struct around<target_op::remove_breakpoint, Call> {
  Call call;
  int operator()(veskarch &arch, bp_target_info &info) {
    return insertion_allowed<target_op::remove_breakpoint>(call, arch, info);
  }
};

// A refused stop only warns: no layer is asked, and the caller gets no sign of it beyond the
// message.
template <class Call> struct around<target_op::stop, Call> {
  Call call;
  void operator()(ptid_t ptid) {
    if (!permissions().may_stop) {
      warning("May not interrupt or stop the target, ignoring attempt");
      return;
    }
    traced<target_op::stop>(call, ptid);
  }
};

// The order matters: cached data goes before the program can change it, and the context hears of
// the resume only once the layer's call has returned, so a resume that throws is not reported as
// done.
template <class Call> struct around<target_op::resume, Call> {
  Call call;
  void operator()(ptid_t ptid, int step, vesk_signal signal) {
    // The program may change its data while it runs, but not its code.
    target_dcache_invalidate_data();
    traced<target_op::resume>(call, ptid, step, signal);
    target_ctx().resumed(ptid);
  }
};

// Loading replaces code as well as data, so the whole cache is emptied here, where a resume drops
// only the data.
template <class Call> struct around<target_op::load, Call> {
  Call call;
  void operator()(const char *args, int from_tty) {
    target_dcache_invalidate();
    traced<target_op::load>(call, args, from_tty);
  }
};

// The context prepares while the layer is still attached; after the call that layer may be gone
// from the stack.
template <class Call> struct around<target_op::detach, Call> {
  Call call;
  void operator()(const char *args, int from_tty) {
    target_ctx().before_detach();
    traced<target_op::detach>(call, args, from_tty);
  }
};

// As with detach, the context's part comes first, while the connection can still be used.
template <class Call> struct around<target_op::disconnect, Call> {
  Call call;
  void operator()(const char *args, int from_tty) {
    target_ctx().before_disconnect();
    traced<target_op::disconnect>(call, args, from_tty);
  }
};

template <class Call> struct around<target_op::terminal_inferior, Call> {
  Call call;
  void operator()() {
    // A program run in the background leaves the terminal to the debugger.
    if (current_target().can_async_p() && !target_ctx().sync_execution()) return;
    // Reached when the target cannot run asynchronously or the debugger is waiting for the program
    // in the foreground. The early return above leaves no trace line.
    traced<target_op::terminal_inferior>(call);
  }
};

// Writes its two trace lines itself instead of using `traced`, so that the first comes before
// those of the memory reads the search makes. The unused parameters are there to match the
// operation's signature.
template <class Call> struct around<target_op::search_memory, Call> {
  Call call;
  int operator()(CORE_ADDR start, ULONGEST length, const uint8_t *pattern, ULONGEST pattern_length, CORE_ADDR &found) {
    if (tracing()) fprintf_unfiltered(*vesk_stdlog(), "target_search_memory (%s, ...)\n", core_addr_to_string(start));
    const int result = call();
    if (tracing()) fprintf_unfiltered(*vesk_stdlog(), "  = %d\n", result);
    (void)length, (void)pattern, (void)pattern_length, (void)found;
    return result;
  }
};

/// The target's memory map comes sorted by address and numbered from 0; a map whose regions overlap is dropped.
template <class Call> struct around<target_op::memory_map, Call> {
  Call call;
  std::vector<mem_region> operator()() {
    // The trace shows the map as the layer sent it, before sorting and numbering.
    std::vector<mem_region> map = traced<target_op::memory_map>(call);
    std::ranges::stable_sort(map, [](const mem_region &a, const mem_region &b) { return a.lo < b.lo; });
    // After the sort it is enough to compare neighbours. Regions 0x0-0x1000 and 0x1000-0x2000 only
    // touch and pass; had the first ended at 0x1800, 0x1800 > 0x1000 would drop the whole map, not
    // just the pair.
    for (size_t i = 0; i < map.size(); ++i) {
      map[i].number = int(i);
      if (i > 0 && map[i - 1].hi > map[i].lo) {
        warning("Overlapping regions in memory map: ignoring");
        return {};
      }
    }
    return map;
  }
};

/// The layer that file and process requests start at: the default run target while no process layer is pushed.
target_ops *start_of_process_requests(const char *action) {
  if (current_target().stratum() >= process_stratum) return current_target().beneath;
  return find_default_run_target(action);
}

// Leaves `call` unused and goes through `target_xfer_partial`, so that a transfer asked of the
// record meets the write permission, the memory regions and the cache. That function logs the
// transfer too, hence no `traced` here.
template <class Call> struct around<target_op::xfer_partial, Call> {
  Call call;
  int64_t operator()(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                     ULONGEST offset, ULONGEST length) {
    return target_xfer_partial(*current_target().beneath, object, annex, readbuf, writebuf, offset, length);
  }
};

template <class Call> struct around<target_op::info_proc, Call> {
  Call call;
  bool operator()(const char *args, info_proc_what what) {
    // A null action means that finding no layer is not an error here; the lambda below tests for
    // null and answers false.
    target_ops *layer = start_of_process_requests(nullptr);
    auto ask = [&] { return layer && layer->info_proc(args, what); };
    return traced<target_op::info_proc>(ask, args, what);
  }
};

// The file operations of the target's own file system start at the default run target too.
#define FILEIO_AROUND(name, result, parameters, arguments, ...)                                                        \
  template <class Call> struct around<target_op::name, Call> {                                                         \
    Call call;                                                                                                         \
    result operator() parameters {                                                                                     \
      target_ops *layer = start_of_process_requests("file I/O");                                                       \
      auto ask = [&] { return layer->name arguments; };                                                                \
      return traced<target_op::name>(ask, __VA_ARGS__);                                                                \
    }                                                                                                                  \
  };
// The argument list is given twice, once in parentheses as the call and once loose for the trace.
// `target_errno` is a reference and the trace follows the call, so the line shows the value the
// layer left in it.
FILEIO_AROUND(fileio_open, int, (const char *filename, int flags, int mode, int &target_errno),
              (filename, flags, mode, target_errno), filename, flags, mode, target_errno)
FILEIO_AROUND(fileio_pwrite, int, (int fd, const uint8_t *buffer, int length, ULONGEST offset, int &target_errno),
              (fd, buffer, length, offset, target_errno), fd, buffer, length, offset, target_errno)
FILEIO_AROUND(fileio_pread, int, (int fd, uint8_t *buffer, int length, ULONGEST offset, int &target_errno),
              (fd, buffer, length, offset, target_errno), fd, buffer, length, offset, target_errno)
FILEIO_AROUND(fileio_close, int, (int fd, int &target_errno), (fd, target_errno), fd, target_errno)
FILEIO_AROUND(fileio_unlink, int, (const char *filename, int &target_errno), (filename, target_errno), filename,
              target_errno)
FILEIO_AROUND(fileio_readlink, std::optional<std::string>, (const char *filename, int &target_errno),
              (filename, target_errno), filename, target_errno)
#undef FILEIO_AROUND

} // namespace

// The record stands for layers that are already pushed, so opening it is refused whatever the
// arguments.
void flattened_target::open(const char *, int) { error("You can't do that when your target is `%s'", shortname()); }

// Asks the layers from the top down and stops at the first that says yes. The walk starts at
// `beneath`, since starting at the record would call this method again; an empty stack gives
// false.
bool flattened_target::provides_create_inferior() const {
  for (target_ops *layer = beneath; layer; layer = layer->beneath)
    if (layer->provides_create_inferior()) return true;
  return false;
}
bool flattened_target::provides_attach() const {
  for (target_ops *layer = beneath; layer; layer = layer->beneath)
    if (layer->provides_attach()) return true;
  return false;
}
bool flattened_target::provides_rcmd() const {
  for (target_ops *layer = beneath; layer; layer = layer->beneath)
    if (layer->provides_rcmd()) return true;
  return false;
}
// Like the three queries above, this tells only that some layer provides the operation, not which
// one.
bool flattened_target::provides_delete_record() const {
  for (target_ops *layer = beneath; layer; layer = layer->beneath)
    if (layer->provides_delete_record()) return true;
  return false;
}

// Every operation: the call on the topmost layer, inside what the stack adds around it.
#define TARGET_OPERATION(result, name, parameters, arguments, trace)                                                   \
  result flattened_target::name parameters {                                                                           \
    auto call = [&]() -> result { return beneath->name arguments; };                                                   \
    return around<target_op::name, decltype(call)>{call} arguments;                                                    \
  }
#include "vesk/target/target_operations.def"
#undef TARGET_OPERATION

} // namespace vesk
