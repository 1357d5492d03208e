// The debug trace of the target stack: with "set debug target" on, each operation of the flattened record writes one
// line to the debug log after the call, "target_NAME (ARGUMENTS) = RESULT".
#pragma once

#include "vesk/target/target.h"

#include <string>
#include <type_traits>

namespace vesk {

enum class target_op : int {
#define TARGET_OPERATION(result, name, parameters, arguments, trace) name,
#include "vesk/target/target_operations.def"
#undef TARGET_OPERATION
};

enum class target_trace : int { UNTRACED, TRACED, TRACED_CALL, TRACED_OWN };

struct target_op_info {
  const char *name;
  target_trace trace;
};

inline constexpr target_op_info target_op_infos[] = {
#define TARGET_OPERATION(result, name, parameters, arguments, trace) {"target_" #name, target_trace::trace},
#include "vesk/target/target_operations.def"
#undef TARGET_OPERATION
};

template <target_op Op> using target_op_tag = std::integral_constant<target_op, Op>;

// One argument as the trace prints it: numbers in decimal, addresses as "0x" and hexadecimal, texts as they are,
// threads by their process number, anything else "xxx".
std::string trace_text(int value);
std::string trace_text(long value);
std::string trace_text(unsigned value);
std::string trace_text(unsigned long value);
std::string trace_text(bool value);
std::string trace_text(const char *text);
std::string trace_text(std::string_view text);
std::string trace_text(const std::string &text);
std::string trace_text(const std::optional<std::string> &text);
std::string trace_text(ptid_t ptid);
std::string trace_text(vesk_signal signal);
std::string trace_text(const void *pointer);
template <class T> std::string trace_text(const T &value) {
  if constexpr (std::is_pointer_v<T>)
    return trace_text(static_cast<const void *>(value));
  else if constexpr (std::is_enum_v<T>)
    return trace_text(long(value));
  else
    return "xxx";
}

/// Writes "NAME (A, B, ...)", with " = RESULT" when `result` is given, and a newline.
void trace_line(const char *name, const std::string *result, std::initializer_list<std::string> arguments);

// The lines of the operations that print more or other than their arguments.
void trace_own(target_op_tag<target_op::resume>, ptid_t ptid, int step, vesk_signal signal);
void trace_own(target_op_tag<target_op::wait>, ptid_t result, ptid_t ptid, target_waitstatus &status, int options);
void trace_own(target_op_tag<target_op::fetch_registers>, regcache &cache, int regno);
void trace_own(target_op_tag<target_op::store_registers>, regcache &cache, int regno);
void trace_own(target_op_tag<target_op::deprecated_xfer_memory>, int result, CORE_ADDR address, uint8_t *buffer,
               int length, int write, const mem_attrib *);
void trace_own(target_op_tag<target_op::insert_breakpoint>, int result, veskarch &, bp_target_info &info);
void trace_own(target_op_tag<target_op::remove_breakpoint>, int result, veskarch &, bp_target_info &info);
void trace_own(target_op_tag<target_op::insert_hw_breakpoint>, int result, veskarch &, bp_target_info &info);
void trace_own(target_op_tag<target_op::remove_hw_breakpoint>, int result, veskarch &, bp_target_info &info);
void trace_own(target_op_tag<target_op::stopped_data_address>, int result, CORE_ADDR &address);
void trace_own(target_op_tag<target_op::region_ok_for_hw_watchpoint>, int result, CORE_ADDR address, int length);
void trace_own(target_op_tag<target_op::create_inferior>, const char *exec_file, const std::string &args,
               const std::vector<std::string> &, int from_tty);
void trace_own(target_op_tag<target_op::pass_signals>, std::span<const unsigned char> signals);
void trace_own(target_op_tag<target_op::program_signals>, std::span<const unsigned char> signals);
void trace_own(target_op_tag<target_op::stop>, ptid_t ptid);
void trace_own(target_op_tag<target_op::rcmd>, const char *command, ui_file &);
void trace_own(target_op_tag<target_op::flash_erase>, ULONGEST address, LONGEST length);
void trace_own(target_op_tag<target_op::flash_done>);
void trace_own(target_op_tag<target_op::search_memory>, int result, CORE_ADDR start, ULONGEST, const uint8_t *,
               ULONGEST, CORE_ADDR &);
void trace_own(target_op_tag<target_op::thread_architecture>, veskarch *result, ptid_t ptid);
void trace_own(target_op_tag<target_op::thread_address_space>, address_space *result, ptid_t ptid);
void trace_own(target_op_tag<target_op::fileio_open>, int result, const char *filename, int flags, int mode,
               int &target_errno);
void trace_own(target_op_tag<target_op::fileio_pwrite>, int result, int fd, const uint8_t *, int length,
               ULONGEST offset, int &target_errno);
void trace_own(target_op_tag<target_op::fileio_pread>, int result, int fd, uint8_t *, int length, ULONGEST offset,
               int &target_errno);
void trace_own(target_op_tag<target_op::fileio_close>, int result, int fd, int &target_errno);
void trace_own(target_op_tag<target_op::fileio_unlink>, int result, const char *filename, int &target_errno);
void trace_own(target_op_tag<target_op::fileio_readlink>, const std::optional<std::string> &result,
               const char *filename, int &target_errno);
void trace_own(target_op_tag<target_op::info_proc>, bool result, const char *args, info_proc_what what);
void trace_own(target_op_tag<target_op::verify_memory>, int result, const uint8_t *, CORE_ADDR address, ULONGEST size);

/// The byte dump of a transfer's trace line: ", bytes =" and the bytes, cut after the first line below level 2.
std::string trace_bytes(const uint8_t *bytes, ULONGEST count, unsigned level);

} // namespace vesk
