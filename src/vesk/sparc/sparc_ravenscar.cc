// The registers of a SPARC Ravenscar task that is not running: the run time saves the globals, outs, special and
// floating-point registers in the task's descriptor, and the locals and ins in the register window save area at the
// task's stack pointer.

#include "vesk/sparc/sparc_ravenscar.h"

#include "vesk/arch/ravenscar_arch.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/sparc/sparc_tdep.h"
#include "vesk/target/target.h"

#include <array>
#include <vector>

namespace vesk {
namespace {

/// The offset of each raw register in the saved context; -1 for the registers the run time does not save.
constexpr std::array<int, SPARC32_CSR_REGNUM + 1> sparc_register_offsets{
    -1,   0x24, 0x28, 0x2C, 0x30, 0x34, 0x38, 0x3C, // g0-g7
    0x00, 0x04, 0x08, 0x0C, 0x10, 0x14, 0x18, 0x1C, // o0-o7
    0x00, 0x04, 0x08, 0x0C, 0x10, 0x14, 0x18, 0x1C, // l0-l7
    0x20, 0x24, 0x28, 0x2C, 0x30, 0x34, 0x38, 0x3C, // i0-i7
    0x50, 0x54, 0x58, 0x5C, 0x60, 0x64, 0x68, 0x6C, // f0-f7
    0x70, 0x74, 0x78, 0x7C, 0x80, 0x84, 0x88, 0x8C, // f8-f15
    0x90, 0x94, 0x98, 0x9C, 0xA0, 0xA4, 0xA8, 0xAC, // f16-f23
    0xB0, 0xB4, 0xB8, 0xBC, 0xC0, 0xC4, 0xC8, 0xCC, // f24-f31
    0x40, 0x20, 0x44, -1,   0x1C, -1,   0x4C, -1,   // y, psr, wim, tbr, pc, npc, fsr, csr
};

bool in_window_save_area(int regnum) { return regnum >= SPARC_L0_REGNUM && regnum < SPARC_F0_REGNUM; }

/// The descriptor of the current thread's task: its thread number.
CORE_ADDR current_descriptor() { return CORE_ADDR(target_ctx().inferior_ptid().tid); }

CORE_ADDR read_address(CORE_ADDR address) {
  uint8_t bytes[4];
  read_memory(address, bytes, sizeof bytes);
  return CORE_ADDR(bytes[0]) << 24 | CORE_ADDR(bytes[1]) << 16 | CORE_ADDR(bytes[2]) << 8 | CORE_ADDR(bytes[3]);
}

void sparc_ravenscar_fetch_registers(regcache &cache, int) {
  veskarch *arch = cache.descr.arch;
  const CORE_ADDR descriptor = current_descriptor();
  const CORE_ADDR stack = read_address(descriptor + CORE_ADDR(sparc_register_offsets[SPARC_SP_REGNUM]));
  const int count = std::min(int(sparc_register_offsets.size()), veskarch_num_regs(arch));
  for (int regnum = 0; regnum < count; ++regnum) {
    const int offset = sparc_register_offsets[size_t(regnum)];
    if (offset < 0) continue;
    const CORE_ADDR address = (in_window_save_area(regnum) ? stack : descriptor) + CORE_ADDR(offset);
    std::vector<uint8_t> bytes(size_t(register_size(arch, regnum)));
    read_memory(address, bytes.data(), bytes.size());
    regcache_raw_supply(cache, regnum, bytes);
  }
}

void sparc_ravenscar_store_registers(regcache &cache, int regnum) {
  veskarch *arch = cache.descr.arch;
  if (regnum < 0 || size_t(regnum) >= sparc_register_offsets.size() || sparc_register_offsets[size_t(regnum)] < 0)
    return;
  CORE_ADDR address = 0;
  if (in_window_save_area(regnum)) {
    std::vector<uint8_t> sp(size_t(register_size(arch, SPARC_SP_REGNUM)));
    regcache_raw_collect(cache, SPARC_SP_REGNUM, sp);
    address = CORE_ADDR(sp[0]) << 24 | CORE_ADDR(sp[1]) << 16 | CORE_ADDR(sp[2]) << 8 | CORE_ADDR(sp[3]);
  } else {
    address = current_descriptor();
  }
  address += CORE_ADDR(sparc_register_offsets[size_t(regnum)]);
  std::vector<uint8_t> bytes(size_t(register_size(arch, regnum)));
  regcache_raw_collect(cache, regnum, bytes);
  write_memory(address, bytes.data(), bytes.size());
}

void sparc_ravenscar_prepare_to_store(regcache &) {}

const ravenscar_arch_ops sparc_ravenscar_ops{sparc_ravenscar_fetch_registers, sparc_ravenscar_store_registers,
                                             sparc_ravenscar_prepare_to_store};

} // namespace

void register_sparc_ravenscar_ops(veskarch *arch) { set_veskarch_ravenscar_ops(arch, &sparc_ravenscar_ops); }

} // namespace vesk
