// The debug trace's lines.

#include "vesk/target/target_debug.h"

#include "libquarn/format.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/target/target_stack_state.h"

namespace vesk {

// Builds and writes the lines that record target operations in the debug log. Values become text
// through the trace_text overloads, and trace_line joins such texts into the uniform form. The
// trace_own overloads, picked at compile time by the operation tag in their first parameter,
// compose a line by hand where arguments or results need other treatment. Finished lines go
// through fputs_unfiltered to the stream that vesk_stdlog() returns. Register names, byte order
// and placed breakpoint addresses are asked from target_ctx() while the line is being built.
std::string trace_text(int value) { return ::format("%d", value); }
std::string trace_text(long value) { return ::format("%ld", value); }
std::string trace_text(unsigned value) { return ::format("%u", value); }
// An unsigned long is taken for an address, so a plain count of that type also prints in
// hexadecimal, while the unsigned overload above prints decimal.
std::string trace_text(unsigned long value) { return core_addr_to_string_nz(value); }
std::string trace_text(bool value) { return value ? "1" : "0"; }
// The test is needed because constructing a std::string from a null pointer is undefined.
std::string trace_text(const char *text) { return text ? text : "(null)"; }
std::string trace_text(std::string_view text) { return std::string(text); }
std::string trace_text(const std::string &text) { return text; }
std::string trace_text(const std::optional<std::string> &text) { return text ? *text : "(null)"; }
// Two threads of the same process print alike here, since the other parts of the ptid are left
// out.
std::string trace_text(ptid_t ptid) { return ::format("%d", ptid.pid); }
std::string trace_text(vesk_signal signal) { return std::string(vesk_signal_to_name(signal)); }
// The template in the header casts pointers of other types to const void * to reach this overload.
std::string trace_text(const void *pointer) { return host_address_to_string(pointer); }

// The arguments arrive already converted to text. A name "target_can_run" with an empty list and
// the result "1" gives "target_can_run () = 1".
void trace_line(const char *name, const std::string *result, std::initializer_list<std::string> arguments) {
  std::string line = ::format("%s (", name);
  bool first = true;
  for (const std::string &argument : arguments) {
    // The separator goes before each argument except the first, so an empty list leaves bare
    // parentheses.
    if (!first) line += ", ";
    line += argument;
    first = false;
  }
  line += ")";
  if (result) line += " = " + *result;
  line += "\n";
  fputs_unfiltered(line, *vesk_stdlog());
}

namespace {

void log(const std::string &line) { fputs_unfiltered(line, *vesk_stdlog()); }

// Shared by the fetch and store lines. The value shown is what target_ctx() reads from the cache
// at this moment, first as raw bytes and then, if short enough, as one number.
void trace_registers(const char *name, regcache &cache, int regno) {
  std::string line = ::format("%s ", name);
  // The name is looked up only for a non-negative number; a negative one, or a register whose name
  // is empty, prints as its number instead.
  const std::string register_name = regno >= 0 ? target_ctx().register_name(cache, regno) : std::string();
  if (regno < 0 || register_name.empty())
    line += ::format("(%d)", regno);
  else
    line += ::format("(%s)", register_name);
  if (regno >= 0) {
    const std::vector<uint8_t> bytes = target_ctx().raw_register(cache, regno);
    if (!bytes.empty()) {
      line += " = ";
      for (uint8_t byte : bytes) line += ::format("%02x", unsigned(byte));
      // Wider registers show their bytes only, since the number is assembled in a single ULONGEST
      // and eight bytes already need a shift of 56.
      if (bytes.size() <= 8) {
        ULONGEST value = 0;
        const bool big = target_ctx().big_endian();
        // Walks from the most significant byte down. The bytes 12 34 give 0x1234 on a big-endian
        // target; on a little-endian one, i = 0 takes 34 with a shift of 8 and i = 1 takes 12,
        // giving 0x3412.
        for (size_t i = 0; i < bytes.size(); ++i)
          value |= ULONGEST(bytes[big ? i : bytes.size() - 1 - i]) << (8 * (bytes.size() - 1 - i));
        line += ::format(" %s %s", core_addr_to_string_nz(value), ::format("%lu", value));
      }
    }
  }
  log(line + "\n");
}

// The index in the span is the signal number and a nonzero entry selects it. An empty span prints
// "(0, { })".
void trace_signals(const char *name, std::span<const unsigned char> signals) {
  std::string line = ::format("%s (%d, {", name, int(signals.size()));
  for (size_t i = 0; i < signals.size(); ++i)
    if (signals[i]) line += ::format(" %s", vesk_signal_to_name(vesk_signal(i)));
  log(line + " })\n");
}

// Declared ahead for the breakpoint lines below; the definition near the end sits in the same
// unnamed namespace, so both are one function.
std::string breakpoint_address(bp_target_info &info);

} // namespace

void trace_own(target_op_tag<target_op::resume>, ptid_t ptid, int step, vesk_signal signal) {
  log(::format("target_resume (%d, %s, %s)\n", ptid.pid, step ? "step" : "continue", vesk_signal_to_name(signal)));
}
// The status is printed after the result, and the argument list holds only the word "status",
// because the operation fills it in.
void trace_own(target_op_tag<target_op::wait>, ptid_t result, ptid_t ptid, target_waitstatus &status, int options) {
  log(::format("target_wait (%d, status, options={%s}) = %d,   %s\n", ptid.pid, target_options_to_string(options),
               result.pid, target_waitstatus_to_string(status)));
}
void trace_own(target_op_tag<target_op::fetch_registers>, regcache &cache, int regno) {
  trace_registers("target_fetch_registers", cache, regno);
}
void trace_own(target_op_tag<target_op::store_registers>, regcache &cache, int regno) {
  trace_registers("target_store_registers", cache, regno);
}
void trace_own(target_op_tag<target_op::deprecated_xfer_memory>, int result, CORE_ADDR address, uint8_t *buffer,
               int length, int write, const mem_attrib *) {
  std::string line = ::format("target_xfer_memory (%s, xxx, %d, %s, xxx) = %d", core_addr_to_string(address), length,
                              write ? "write" : "read", result);
  // The result serves as the byte count, so a partial transfer dumps only that part. The test also
  // keeps a negative result from turning into a huge unsigned count.
  if (result > 0) line += trace_bytes(buffer, ULONGEST(result), targetdebug());
  log(line + "\n");
}
void trace_own(target_op_tag<target_op::insert_breakpoint>, int result, veskarch &, bp_target_info &info) {
  log(::format("target_insert_breakpoint (%s, xxx) = %ld\n", breakpoint_address(info), long(result)));
}
void trace_own(target_op_tag<target_op::remove_breakpoint>, int result, veskarch &, bp_target_info &info) {
  log(::format("target_remove_breakpoint (%s, xxx) = %ld\n", breakpoint_address(info), long(result)));
}
void trace_own(target_op_tag<target_op::insert_hw_breakpoint>, int result, veskarch &, bp_target_info &info) {
  log(::format("target_insert_hw_breakpoint (%s, xxx) = %ld\n", breakpoint_address(info), long(result)));
}
void trace_own(target_op_tag<target_op::remove_hw_breakpoint>, int result, veskarch &, bp_target_info &info) {
  log(::format("target_remove_hw_breakpoint (%s, xxx) = %ld\n", breakpoint_address(info), long(result)));
}
void trace_own(target_op_tag<target_op::stopped_data_address>, int result, CORE_ADDR &address) {
  log(::format("target_stopped_data_address ([%s]) = %ld\n", core_addr_to_string(address), long(result)));
}
// The result is printed in address form, unlike the decimal results of the neighbouring lines.
void trace_own(target_op_tag<target_op::region_ok_for_hw_watchpoint>, int result, CORE_ADDR address, int length) {
  log(::format("target_region_ok_for_hw_watchpoint (%s, %ld) = %s\n", core_addr_to_string(address), long(length),
               core_addr_to_string(CORE_ADDR(result))));
}
void trace_own(target_op_tag<target_op::create_inferior>, const char *exec_file, const std::string &args,
               const std::vector<std::string> &, int from_tty) {
  log(::format("target_create_inferior (%s, %s, xxx, %d)\n", trace_text(exec_file), args, from_tty));
}
void trace_own(target_op_tag<target_op::pass_signals>, std::span<const unsigned char> signals) {
  trace_signals("target_pass_signals", signals);
}
void trace_own(target_op_tag<target_op::program_signals>, std::span<const unsigned char> signals) {
  trace_signals("target_program_signals", signals);
}
// Uses the text that target_pid_to_str gives for the thread, where the resume line prints the bare
// process number.
void trace_own(target_op_tag<target_op::stop>, ptid_t ptid) {
  log(::format("target_stop (%s)\n", target_pid_to_str(ptid)));
}
void trace_own(target_op_tag<target_op::rcmd>, const char *command, ui_file &) {
  log(::format("target_rcmd (%s, ...)\n", trace_text(command)));
}
void trace_own(target_op_tag<target_op::flash_erase>, ULONGEST address, LONGEST length) {
  log(::format("target_flash_erase (%s, %s)\n", core_addr_to_string(address), hex_string(length)));
}
void trace_own(target_op_tag<target_op::flash_done>) { log("target_flash_done\n"); }
// Writes nothing, so a search leaves no line through this overload.
void trace_own(target_op_tag<target_op::search_memory>, int, CORE_ADDR, ULONGEST, const uint8_t *, ULONGEST,
               CORE_ADDR &) {}
// A null result has to be tested before it is dereferenced for the architecture's name.
void trace_own(target_op_tag<target_op::thread_architecture>, veskarch *result, ptid_t ptid) {
  log(::format("target_thread_architecture (%s) = %s [%s]\n", target_pid_to_str(ptid), host_address_to_string(result),
               result ? target_ctx().architecture_name(*result) : std::string("(null)")));
}
void trace_own(target_op_tag<target_op::thread_address_space>, address_space *result, ptid_t ptid) {
  log(::format("target_thread_address_space (%s) = %d\n", target_pid_to_str(ptid),
               result ? target_ctx().address_space_number(*result) : 0));
}
// The error number is printed only when the result is -1 and shows as 0 otherwise, because a
// successful call need not set it. Flags print in hexadecimal and the mode in octal, so a mode of
// 420 appears as 0644.
void trace_own(target_op_tag<target_op::fileio_open>, int result, const char *filename, int flags, int mode,
               int &target_errno) {
  log(::format("target_fileio_open (%s,0x%x,0%o) = %d (%d)\n", trace_text(filename), unsigned(flags), unsigned(mode),
               result, result != -1 ? 0 : target_errno));
}
void trace_own(target_op_tag<target_op::fileio_pwrite>, int result, int fd, const uint8_t *, int length,
               ULONGEST offset, int &target_errno) {
  log(::format("target_fileio_pwrite (%d,...,%d,%s) = %d (%d)\n", fd, length, pulongest(offset), result,
               result != -1 ? 0 : target_errno));
}
void trace_own(target_op_tag<target_op::fileio_pread>, int result, int fd, uint8_t *, int length, ULONGEST offset,
               int &target_errno) {
  log(::format("target_fileio_pread (%d,...,%d,%s) = %d (%d)\n", fd, length, pulongest(offset), result,
               result != -1 ? 0 : target_errno));
}
void trace_own(target_op_tag<target_op::fileio_close>, int result, int fd, int &target_errno) {
  log(::format("target_fileio_close (%d) = %d (%d)\n", fd, result, result != -1 ? 0 : target_errno));
}
void trace_own(target_op_tag<target_op::fileio_unlink>, int result, const char *filename, int &target_errno) {
  log(::format("target_fileio_unlink (%s) = %d (%d)\n", trace_text(filename), result, result != -1 ? 0 : target_errno));
}
// Failure shows as an empty optional here, not as -1, and that also decides whether the error
// number is printed.
void trace_own(target_op_tag<target_op::fileio_readlink>, const std::optional<std::string> &result,
               const char *filename, int &target_errno) {
  log(::format("target_fileio_readlink (%s) = %s (%d)\n", trace_text(filename), result ? *result : "(nil)",
               result ? 0 : target_errno));
}
void trace_own(target_op_tag<target_op::info_proc>, bool, const char *args, info_proc_what what) {
  log(::format("target_info_proc (\"%s\", %d)\n", args ? args : "", int(what)));
}
void trace_own(target_op_tag<target_op::verify_memory>, int result, const uint8_t *, CORE_ADDR address, ULONGEST size) {
  log(::format("target_verify_memory (%s, %s) = %d\n", core_addr_to_string(address), pulongest(size), result));
}

std::string trace_bytes(const uint8_t *bytes, ULONGEST count, unsigned level) {
  std::string text = ", bytes =";
  for (ULONGEST i = 0; i < count; ++i) {
    // Lines break where the host address of a byte is a multiple of 16, not after every 16 bytes.
    // A buffer whose address ends in 8 has 8 bytes before the first break; at level 1 the dump
    // stops there with " ...", at level 2 it goes on.
    if ((reinterpret_cast<uintptr_t>(bytes + i) & 0xf) == 0) {
      // A break before the first byte is never a cut, so an aligned buffer still shows its first
      // 16 bytes at a low level.
      if (i == 0)
        text += "\n";
      else if (level < 2) {
        text += " ...";
        break;
      } else
        text += "\n";
    }
    text += ::format(" %02x", unsigned(bytes[i]));
  }
  // The text has no closing newline; the caller adds it.
  return text;
}

namespace {

std::string breakpoint_address(bp_target_info &info) { return core_addr_to_string(target_ctx().placed_address(info)); }

} // namespace

} // namespace vesk
