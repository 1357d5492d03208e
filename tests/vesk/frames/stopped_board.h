// A stopped board for unit tests of unwinding: a process layer whose memory is a few regions the test fills (the
// program's sections, a stack) and whose registers come from a register file, with the services that tell the frames
// a thread is stopped there.
#pragma once

#include "orx/core/target.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/regcache.h"
#include "vesk/frames/frame_services.h"
#include "vesk/sparc/sparc_tdep.h"
#include "vesk/target/target.h"
#include "vesk/values/target_integer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace vesk::testing {

inline constexpr ptid_t stopped_thread{1, 1, 0};

/// A stopped board: the program's sections, a stack and a register file.
class board_double final : public target_ops {
public:
  std::string_view shortname() const override { return "board"; }
  std::string_view longname() const override { return "board"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return process_stratum; }
  bool has_memory() override { return true; }
  bool has_stack() override { return true; }
  bool has_registers() override { return true; }
  bool has_execution(ptid_t) override { return true; }
  void fetch_registers(regcache &cache, int) override {
    for (int regnum = 0; regnum < SPARC32_NUM_REGS; ++regnum) {
      uint8_t buf[4];
      store_unsigned_integer(buf, 4, ORX_ENDIAN_BIG, registers[size_t(regnum)]);
      regcache_raw_supply(cache, regnum, buf);
    }
  }
  int64_t xfer_partial(target_object, const char *, uint8_t *readbuf, const uint8_t *, ULONGEST offset,
                       ULONGEST length) override {
    if (readbuf == nullptr) return TARGET_XFER_E_IO;
    for (const auto &[base, bytes] : regions)
      if (offset >= base && offset < base + bytes.size()) {
        const size_t count = std::min<size_t>(length, base + bytes.size() - offset);
        std::memcpy(readbuf, bytes.data() + (offset - base), count);
        return int64_t(count);
      }
    return TARGET_XFER_E_IO;
  }

  void write_word(CORE_ADDR address, uint32_t value) {
    for (auto &[base, bytes] : regions)
      if (address >= base && address + 4 <= base + bytes.size()) {
        store_unsigned_integer(bytes.data() + (address - base), 4, ORX_ENDIAN_BIG, value);
        return;
      }
    FAIL() << "no memory at " << address;
  }

  std::map<CORE_ADDR, std::vector<uint8_t>> regions;
  std::array<uint32_t, SPARC32_NUM_REGS> registers{};
};

class stopped_stack final : public frame_stack_services {
public:
  selected_thread_state thread_state() const override { return selected_thread_state::stopped; }
  ptid_t selected_ptid() const override { return stopped_thread; }
  regcache *current_regcache() const override { return &get_thread_arch_regcache(target_veskarch(), stopped_thread); }
};

} // namespace vesk::testing
