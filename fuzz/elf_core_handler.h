// A core-file handler for the fuzzers that open core files: SPARC reads no register sections of its own, so this one
// takes every ELF core file and reads each register section's bytes as the general registers in number order. Also
// the start-up and the command runner those fuzzers share.
#pragma once

#include "in_process_debugger.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"

#include "orx/core/target.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/target/core/core_file.h"

#include <string>

class any_elf_core final : public vesk::core_fns {
public:
  any_elf_core() : core_fns(orx_target_elf_flavour) {}
  void core_read_registers(vesk::regcache &cache, std::span<const uint8_t> contents, int, CORE_ADDR) const override {
    using namespace vesk;
    veskarch *arch = get_regcache_arch(cache);
    size_t at = 0;
    for (int regnum = 0; regnum < veskarch_num_regs(arch); ++regnum) {
      const size_t size = size_t(register_size(arch, regnum));
      if (at + size > contents.size()) break;
      regcache_raw_supply(cache, regnum, contents.subspan(at, size));
      at += size;
    }
  }
};

/// Starts the debugger for a bare-metal board, with the handler above asked for every core file.
inline void start_debugger_reading_cores() {
  start_debugger(bare_metal_configuration);
  static const any_elf_core handler;
  vesk::deprecated_add_core_fns(handler);
}

/// Runs one command line; an error it raises ends only that command.
inline void run_command(const std::string &line) {
  (void)vesk::catch_exception(vesk::RETURN_MASK_ALL, [&] { vesk::execute_command(line.c_str(), 0); });
}
