// Any file opened by the debugger in process as a core file through `core-file`: its sections, its threads and their
// registers, its memory and its auxiliary vector. SPARC reads no register sections of its own, so a handler here
// takes every ELF core file and reads each register section's bytes as the general registers in number order. The
// core file is then closed again, so that each input starts afresh.
#include "vesk/target/core/core_file.h"
#include "in_process.h"
#include "in_process_debugger.h"
#include "orx/core/target.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"

namespace {

void run(const std::string &line) {
  (void)vesk::catch_exception(vesk::RETURN_MASK_ALL, [&] { vesk::execute_command(line.c_str(), 0); });
}

void read_registers(vesk::regcache &cache, std::span<const uint8_t> contents, int, CORE_ADDR) {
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  using namespace vesk;
  start_debugger(bare_metal_configuration);
  static const core_fns handler{.core_flavour = orx_target_elf_flavour,
                                .check_format = {},
                                .core_sniffer = {},
                                .core_read_registers = read_registers};
  deprecated_add_core_fns(handler);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string file = input_file("core", as_text(data, size));
  run("core-file " + file);
  run("info threads");
  run("info registers");
  run("x/8xw $sp");
  run("x/2i $pc");
  run("info auxv");
  run("info target");
  run("thread 2");
  run("backtrace 3");
  run("core-file");
  return 0;
}
