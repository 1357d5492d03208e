/*
 * Moves 32-bit SPARC registers between a register cache and the blocks that hold them outside it:
 * general and floating-point register blocks, and the window save area on the program's stack. The
 * supply functions fill the cache and the collect functions read from it, with a layout structure
 * giving the byte offsets within a block. When a general block has no window, supplying it goes on
 * to the stack, using the stack pointer in the cache, while collecting it leaves the stack alone.
 * A last function picks the register set for a core file section by name and size.
 */
#include "vesk/arch/regcache.h"
#include "vesk/arch/reggroups.h"
#include "vesk/sparc/sparc_tdep.h"
#include "vesk/support/errors.h"
#include "vesk/target/target.h"
#include "vesk/values/target_integer.h"

#include <cstring>
#include <span>

namespace vesk {
namespace {

// An `asked` of -1 stands for every register; otherwise only the exact number matches.
bool wanted(int regnum, int asked) { return asked == -1 || asked == regnum; }

/// The bytes of the four-byte register at `offset` in a block; its layout keeps every register inside.
template <class Byte> std::span<Byte> slot(std::span<Byte> block, long offset) {
  // The sign is tested first because a negative offset would turn into a huge size. In an 80-byte
  // block the last offset accepted is 76.
  vesk_assert(offset >= 0 && size_t(offset) + 4 <= block.size());
  return block.subspan(size_t(offset), 4);
}

// True if the request touches at least one local or in register, so other requests can skip the
// window work.
bool window_wanted(int asked) { return asked == -1 || (asked >= SPARC_L0_REGNUM && asked <= SPARC_I7_REGNUM); }

/// The i7 of a window in memory is kept combined with the window cookie.
void apply_cookie(veskarch *arch, uint8_t *buf) {
  // XOR undoes itself, so the same routine decodes i7 after a read and encodes it before a write.
  // `buf` must point at the register's four big-endian bytes, not at the start of a 64-bit slot.
  if (const ULONGEST cookie = sparc_fetch_wcookie(arch); cookie != 0) {
    const ULONGEST i7 = extract_unsigned_integer(buf, 4, ORX_ENDIAN_BIG) ^ cookie;
    store_unsigned_integer(buf, 4, ORX_ENDIAN_BIG, i7);
  }
}

} // namespace

void sparc_supply_rwindow(regcache &cache, CORE_ADDR sp, int regnum) {
  veskarch *arch = get_regcache_arch(cache);
  // An odd stack pointer marks a 64-bit frame, with eight-byte slots starting 2047 bytes above it.
  // With sp 0x1001 the area starts at 0x1800, and i0, the ninth register, is at 0x1840. An even sp
  // is cut to 32 bits and uses four-byte slots, which puts i0 at sp + 32.
  const bool biased = sp & 1;
  for (int r = SPARC_L0_REGNUM; r <= SPARC_I7_REGNUM; ++r) {
    if (!wanted(r, regnum)) continue;
    uint8_t slot[8] = {};
    const CORE_ADDR address = biased ? sp + 2047 + 8 * CORE_ADDR(r - SPARC_L0_REGNUM)
                                     : (sp & 0xffffffffu) + 4 * CORE_ADDR(r - SPARC_L0_REGNUM);
    // A save area that cannot be read leaves zeros: the window is what the program's stack says.
    if (!target_read_memory(address, slot, biased ? 8 : 4)) std::memset(slot, 0, sizeof slot);
    // A register takes the low-order bytes of a 64-bit slot.
    uint8_t *value = biased ? slot + 4 : slot;
    if (r == SPARC_I7_REGNUM) apply_cookie(arch, value);
    regcache_raw_supply(cache, r, {value, 4});
  }
}

void sparc_collect_rwindow(const regcache &cache, CORE_ADDR sp, int regnum) {
  veskarch *arch = get_regcache_arch(cache);
  const bool biased = sp & 1;
  for (int r = SPARC_L0_REGNUM; r <= SPARC_I7_REGNUM; ++r) {
    // The save area's address follows from the stack pointer, so a request for that register
    // writes the whole window at `sp`.
    if (!(wanted(r, regnum) || regnum == SPARC_SP_REGNUM)) continue;
    uint8_t slot[8] = {};
    // The cache supplies four bytes; in a 64-bit slot they go in the low half and the high half is
    // written as zeros.
    uint8_t *value = biased ? slot + 4 : slot;
    regcache_raw_collect(cache, r, {value, 4});
    if (r == SPARC_I7_REGNUM) apply_cookie(arch, value);
    const CORE_ADDR address = biased ? sp + 2047 + 8 * CORE_ADDR(r - SPARC_L0_REGNUM)
                                     : (sp & 0xffffffffu) + 4 * CORE_ADDR(r - SPARC_L0_REGNUM);
    (void)target_write_memory(address, slot, biased ? 8 : 4);
  }
}

void sparc32_supply_gregset(const sparc_gregset &layout, regcache &cache, int regnum, std::span<const uint8_t> block) {
  const struct {
    int regnum, offset;
  } fixed[] = {{SPARC32_PSR_REGNUM, layout.r_psr_offset},
               {SPARC32_PC_REGNUM, layout.r_pc_offset},
               {SPARC32_NPC_REGNUM, layout.r_npc_offset},
               {SPARC32_Y_REGNUM, layout.r_y_offset}};
  for (const auto &f : fixed)
    if (wanted(f.regnum, regnum)) regcache_raw_supply(cache, f.regnum, slot(block, f.offset));
  // g0 reads as zero on the hardware and the block has no place for it, so the value is made up
  // here.
  if (wanted(SPARC_G0_REGNUM, regnum)) {
    const uint8_t zero[4] = {};
    regcache_raw_supply(cache, SPARC_G0_REGNUM, zero);
  }
  // Globals and outs lie in one run starting at g1, so o0 is at r_g1_offset + 28. This loop must
  // stay ahead of the window code, which reads the stack pointer, one of the outs, from the cache.
  for (int r = SPARC_G1_REGNUM; r <= SPARC_O7_REGNUM; ++r)
    if (wanted(r, regnum)) regcache_raw_supply(cache, r, slot(block, layout.r_g1_offset + 4 * (r - SPARC_G1_REGNUM)));
  if (!window_wanted(regnum)) return;
  // An r_l0_offset of -1 means the block holds no locals or ins.
  if (layout.r_l0_offset == -1) {
    ULONGEST sp = 0;
    regcache_cooked_read_unsigned(cache, SPARC_SP_REGNUM, &sp);
    sparc_supply_rwindow(cache, sp, regnum);
    return;
  }
  for (int r = SPARC_L0_REGNUM; r <= SPARC_I7_REGNUM; ++r)
    if (wanted(r, regnum)) regcache_raw_supply(cache, r, slot(block, layout.r_l0_offset + 4 * (r - SPARC_L0_REGNUM)));
}

void sparc32_collect_gregset(const sparc_gregset &layout, const regcache &cache, int regnum, std::span<uint8_t> block) {
  const struct {
    int regnum, offset;
  } fixed[] = {{SPARC32_PSR_REGNUM, layout.r_psr_offset},
               {SPARC32_PC_REGNUM, layout.r_pc_offset},
               {SPARC32_NPC_REGNUM, layout.r_npc_offset},
               {SPARC32_Y_REGNUM, layout.r_y_offset}};
  for (const auto &f : fixed)
    if (wanted(f.regnum, regnum)) regcache_raw_collect(cache, f.regnum, slot(block, f.offset));
  for (int r = SPARC_G1_REGNUM; r <= SPARC_O7_REGNUM; ++r)
    if (wanted(r, regnum)) regcache_raw_collect(cache, r, slot(block, layout.r_g1_offset + 4 * (r - SPARC_G1_REGNUM)));
  // Without a window in the block there is nothing more to fill; sparc_collect_rwindow is what
  // writes these registers to the stack.
  if (layout.r_l0_offset == -1) return;
  for (int r = SPARC_L0_REGNUM; r <= SPARC_I7_REGNUM; ++r)
    if (wanted(r, regnum)) regcache_raw_collect(cache, r, slot(block, layout.r_l0_offset + 4 * (r - SPARC_L0_REGNUM)));
}

void sparc32_supply_fpregset(const sparc_fpregset &layout, regcache &cache, int regnum,
                             std::span<const uint8_t> block) {
  for (int r = SPARC_F0_REGNUM; r <= SPARC_F31_REGNUM; ++r)
    if (wanted(r, regnum)) regcache_raw_supply(cache, r, slot(block, layout.r_f0_offset + 4 * (r - SPARC_F0_REGNUM)));
  if (wanted(SPARC32_FSR_REGNUM, regnum))
    regcache_raw_supply(cache, SPARC32_FSR_REGNUM, slot(block, layout.r_fsr_offset));
}

void sparc32_collect_fpregset(const sparc_fpregset &layout, const regcache &cache, int regnum,
                              std::span<uint8_t> block) {
  for (int r = SPARC_F0_REGNUM; r <= SPARC_F31_REGNUM; ++r)
    if (wanted(r, regnum)) regcache_raw_collect(cache, r, slot(block, layout.r_f0_offset + 4 * (r - SPARC_F0_REGNUM)));
  if (wanted(SPARC32_FSR_REGNUM, regnum))
    regcache_raw_collect(cache, SPARC32_FSR_REGNUM, slot(block, layout.r_fsr_offset));
}

// The name must match exactly, and the size is a minimum, so a longer section is accepted. A short
// section or another name gives null.
const regset *sparc_regset_from_core_section(veskarch *arch, const char *sect_name, size_t sect_size) {
  const struct veskarch_tdep *tdep = veskarch_tdep(arch);
  const std::string_view name = sect_name;
  if (name == ".reg" && sect_size >= tdep->sizeof_gregset) return tdep->gregset;
  if (name == ".reg2" && sect_size >= tdep->sizeof_fpregset) return tdep->fpregset;
  return nullptr;
}

} // namespace vesk
