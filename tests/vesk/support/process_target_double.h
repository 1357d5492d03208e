// A stand-in for a live process in unit tests: a layer of the process stratum whose memory is the program's own
// sections (from its object file) under whatever the test writes (a stack, data), whose registers come from a
// register file that the test fills, and which counts the memory reads that reach it.
#pragma once

#include "orx/core/handle.h"
#include "vesk/arch/regcache.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/support/errors.h"
#include "vesk/target/memory_region.h"
#include "vesk/target/section_table.h"
#include "vesk/target/target.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vesk::testing {

class process_target_double final : public target_ops {
public:
  /// The program's sections serve memory the test has not written; without a file only written memory exists.
  explicit process_target_double(orx *program = nullptr) {
    if (program) sections_ = build_section_table(*program);
  }

  std::string_view shortname() const override { return "double"; }
  std::string_view longname() const override { return "Test double of a process"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return process_stratum; }
  bool has_all_memory() override { return true; }
  bool has_memory() override { return true; }
  bool has_stack() override { return true; }
  bool has_registers() override { return true; }
  bool has_execution(ptid_t) override { return true; }

  /// Memory the test writes, which hides the sections at those addresses.
  void write(CORE_ADDR address, std::vector<uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) memory_[address + i] = bytes[i];
  }
  /// A 4-byte big-endian word, as SPARC stores it.
  void write_word(CORE_ADDR address, uint32_t word) {
    write(address, {uint8_t(word >> 24), uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word)});
  }
  /// The register file: register number to its raw bytes. Registers not in it are unavailable.
  std::map<int, std::vector<uint8_t>> registers;
  void set_register(int regno, uint32_t value) {
    registers[regno] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
  }

  /// Every memory read that reached this layer: its address and length.
  std::vector<std::pair<CORE_ADDR, ULONGEST>> reads;
  size_t memory_reads() const { return reads.size(); }
  /// Register fetches, by register number (-1 for all).
  std::vector<int> fetches;

  void fetch_registers(regcache &cache, int regno) override {
    fetches.push_back(regno);
    const regcache_descr &descr = cache.descr;
    const int first = regno < 0 ? 0 : regno, last = regno < 0 ? descr.nr_raw_registers : regno + 1;
    for (int r = first; r < last && r < descr.nr_raw_registers; ++r) {
      auto found = registers.find(r);
      const size_t size = size_t(descr.sizeof_register[size_t(r)]);
      if (found == registers.end() || found->second.size() != size) {
        cache.status[size_t(r)] = REG_UNAVAILABLE;
        continue;
      }
      std::memcpy(cache.registers.data() + descr.register_offset[size_t(r)], found->second.data(), size);
      cache.status[size_t(r)] = REG_VALID;
    }
  }
  void store_registers(regcache &cache, int regno) override {
    const regcache_descr &descr = cache.descr;
    const int first = regno < 0 ? 0 : regno, last = regno < 0 ? descr.nr_raw_registers : regno + 1;
    for (int r = first; r < last && r < descr.nr_raw_registers; ++r) {
      const uint8_t *bytes = cache.registers.data() + descr.register_offset[size_t(r)];
      registers[r].assign(bytes, bytes + descr.sizeof_register[size_t(r)]);
    }
  }
  void prepare_to_store(regcache &) override {}

  /// The placed addresses of the software breakpoints planted and lifted, in order; they are planted in memory.
  std::vector<CORE_ADDR> insertions, removals;
  int insert_breakpoint(veskarch &arch, bp_target_info &info) override {
    insertions.push_back(info.placed_address);
    return target_ops::insert_breakpoint(arch, info);
  }
  /// With `hardware_breakpoints` the target plants hardware breakpoints too, and records them.
  bool hardware_breakpoints = false;
  std::vector<CORE_ADDR> hardware_insertions;
  int insert_hw_breakpoint(veskarch &arch, bp_target_info &info) override {
    if (!hardware_breakpoints) return target_ops::insert_hw_breakpoint(arch, info);
    hardware_insertions.push_back(info.placed_address);
    return 0;
  }
  int remove_hw_breakpoint(veskarch &arch, bp_target_info &info) override {
    return hardware_breakpoints ? 0 : target_ops::remove_hw_breakpoint(arch, info);
  }
  /// The debug resources of the target: what it answers when asked whether hardware breakpoints and watchpoints
  /// fit, the range and mask registers it has (negative: none), and whether it plants watchpoints.
  int hardware_answer = 0, ranged_registers = -1, masked_registers = -1;
  bool watchpoints = false;
  /// The watchpoints planted and lifted: address, length and type (or the mask of a masked one).
  struct watch_request {
    CORE_ADDR address;
    CORE_ADDR length_or_mask;
    int type;
    bool operator==(const watch_request &) const = default;
  };
  std::vector<watch_request> watch_insertions, watch_removals;
  /// What the last stop reports of a watchpoint: whether one triggered, and the data address when known.
  bool stopped_by_watch = false;
  std::optional<CORE_ADDR> watch_data_address;
  int can_use_hw_breakpoint(int, int, int) override { return hardware_answer; }
  int ranged_break_num_registers() override { return ranged_registers; }
  int masked_watch_num_registers(CORE_ADDR, CORE_ADDR) override { return masked_registers; }
  int insert_watchpoint(CORE_ADDR address, int length, int type, expression *) override {
    if (!watchpoints) return -1;
    watch_insertions.push_back({address, CORE_ADDR(length), type});
    return 0;
  }
  int remove_watchpoint(CORE_ADDR address, int length, int type, expression *) override {
    if (!watchpoints) return -1;
    watch_removals.push_back({address, CORE_ADDR(length), type});
    return 0;
  }
  int insert_mask_watchpoint(CORE_ADDR address, CORE_ADDR mask, int type) override {
    if (!watchpoints) return 1;
    watch_insertions.push_back({address, mask, type});
    return 0;
  }
  int remove_mask_watchpoint(CORE_ADDR address, CORE_ADDR mask, int type) override {
    if (!watchpoints) return 1;
    watch_removals.push_back({address, mask, type});
    return 0;
  }
  int stopped_by_watchpoint() override { return stopped_by_watch ? 1 : 0; }
  int stopped_data_address(CORE_ADDR &address) override {
    if (!stopped_by_watch || !watch_data_address) return 0;
    address = *watch_data_address;
    return 1;
  }
  /// The memory map the target reports; none unless the test gives one.
  std::vector<mem_region> memory_map_regions;
  std::vector<mem_region> memory_map() override { return memory_map_regions; }

  /// Set to make lifting fail with this error, as a lost connection does.
  std::string removal_error;
  int remove_breakpoint(veskarch &arch, bp_target_info &info) override {
    removals.push_back(info.placed_address);
    if (!removal_error.empty()) error("%s", removal_error);
    return target_ops::remove_breakpoint(arch, info);
  }

  /// Every resume run control asked for: the threads, whether to step, the signal.
  struct resume_request {
    ptid_t ptid;
    int step;
    vesk_signal signal;
  };
  std::vector<resume_request> resumes;
  /// Called at each resume: the test moves the program (registers, memory) and queues what it reports.
  std::function<void(process_target_double &self, const resume_request &request)> on_resume;
  /// The events that waits report, oldest first.
  std::deque<std::pair<ptid_t, target_waitstatus>> events;
  void report_stop(ptid_t ptid, vesk_signal signal) {
    target_waitstatus status;
    status.kind = TARGET_WAITKIND_STOPPED;
    status.sig = signal;
    events.emplace_back(ptid, status);
  }
  void report_exit(ptid_t ptid, int code) {
    target_waitstatus status;
    status.kind = TARGET_WAITKIND_EXITED;
    status.integer = code;
    events.emplace_back(ptid, status);
  }
  /// The registers as the program left them at its last stop, by register number.
  uint32_t register_value(int regno) const {
    const std::vector<uint8_t> &bytes = registers.at(regno);
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
  }
  /// A word of memory as the program sees it, breakpoint instructions included.
  uint32_t read_word(CORE_ADDR address) const {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      auto found = memory_.find(address + CORE_ADDR(i));
      word = word << 8 | (found == memory_.end() ? 0 : found->second);
    }
    return word;
  }

  void resume(ptid_t ptid, int step, vesk_signal signal) override {
    resumes.push_back({ptid, step, signal});
    if (on_resume) on_resume(*this, resumes.back());
  }
  ptid_t wait(ptid_t, target_waitstatus &status, int) override {
    if (events.empty()) {
      // A program that reports nothing more has gone away; the test sees it as an exit with status 99.
      status.kind = TARGET_WAITKIND_EXITED;
      status.integer = 99;
      return exited_ptid;
    }
    auto [ptid, reported] = events.front();
    events.pop_front();
    status = reported;
    return ptid;
  }
  /// Reports a fork of PTID's process into CHILD.
  void report_fork(ptid_t ptid, ptid_t child) {
    target_waitstatus status;
    status.kind = TARGET_WAITKIND_FORKED;
    status.related_pid = child;
    events.emplace_back(ptid, status);
  }
  /// How each fork was followed: the child or not, and whether the other process was detached.
  std::vector<std::pair<int, int>> follows;
  int follow_fork(int follow_child, int detach_fork) override {
    follows.emplace_back(follow_child, detach_fork);
    return 0;
  }
  /// The process reports its forks, vforks and execs whenever asked.
  int insert_fork_catchpoint(int) override { return 0; }
  int remove_fork_catchpoint(int) override { return 0; }
  int insert_vfork_catchpoint(int) override { return 0; }
  int remove_vfork_catchpoint(int) override { return 0; }
  int insert_exec_catchpoint(int) override { return 0; }
  int remove_exec_catchpoint(int) override { return 0; }
  /// The system calls run control asked to be told of; every request is granted.
  std::vector<std::vector<int>> syscall_requests;
  int set_syscall_catchpoint(int, int needed, int, std::span<const int> table) override {
    syscall_requests.emplace_back(table.begin(), table.end());
    if (!needed) syscall_requests.back().clear();
    return 0;
  }
  ptid_t exited_ptid{42, 0, 0};
  void mourn_inferior() override { mourned = true; }
  bool mourned = false;
  int thread_alive(ptid_t) override { return 1; }

  int64_t xfer_partial(target_object object, const char *, uint8_t *readbuf, const uint8_t *writebuf, ULONGEST offset,
                       ULONGEST length) override {
    if (object != TARGET_OBJECT_MEMORY || length == 0) return TARGET_XFER_E_IO;
    if (writebuf) {
      for (ULONGEST i = 0; i < length; ++i) memory_[offset + i] = writebuf[i];
      return int64_t(length);
    }
    reads.emplace_back(offset, length);
    // Whole bytes from written memory first, then from the sections; a byte in neither ends the read there.
    ULONGEST done = 0;
    while (done < length) {
      const CORE_ADDR at = offset + done;
      if (auto found = memory_.find(at); found != memory_.end()) {
        readbuf[done++] = found->second;
        continue;
      }
      uint8_t byte;
      if (section_table_xfer_memory_partial(&byte, nullptr, at, 1, sections_, nullptr) != 1) break;
      readbuf[done++] = byte;
    }
    return done == 0 ? int64_t(TARGET_XFER_E_IO) : int64_t(done);
  }

private:
  std::vector<target_section> sections_;
  std::map<CORE_ADDR, uint8_t> memory_;
};

} // namespace vesk::testing
