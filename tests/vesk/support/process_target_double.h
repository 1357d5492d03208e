// A stand-in for a live process in unit tests: a layer of the process stratum whose memory is the program's own
// sections (from its object file) under whatever the test writes (a stack, data), whose registers come from a
// register file that the test fills, and which counts the memory reads that reach it.
#pragma once

#include "orx/core/handle.h"
#include "vesk/arch/regcache.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/support/errors.h"
#include "vesk/target/section_table.h"
#include "vesk/target/target.h"

#include <algorithm>
#include <cstring>
#include <map>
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
  /// Set to make lifting fail with this error, as a lost connection does.
  std::string removal_error;
  int remove_breakpoint(veskarch &arch, bp_target_info &info) override {
    removals.push_back(info.placed_address);
    if (!removal_error.empty()) error("%s", removal_error);
    return target_ops::remove_breakpoint(arch, info);
  }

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
