// The 32-bit SPARC processor as the debugger sees it: its registers and their types, the vector's set-up, prologue
// analysis, the frame records its unwinder builds, and the addresses at which a software single-step may stop.
#pragma once

#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame_base.h"
#include "vesk/frames/frame_unwind.h"
#include "vesk/symbols/code_map.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace vesk {

struct regset;

enum sparc_regnum : int {
  SPARC_G0_REGNUM = 0,
  SPARC_G1_REGNUM = 1,
  SPARC_G4_REGNUM = 4,
  SPARC_O0_REGNUM = 8,
  SPARC_SP_REGNUM = 14,
  SPARC_O7_REGNUM = 15,
  SPARC_L0_REGNUM = 16,
  SPARC_I0_REGNUM = 24,
  SPARC_FP_REGNUM = 30,
  SPARC_I7_REGNUM = 31,
  SPARC_F0_REGNUM = 32,
  SPARC_F31_REGNUM = 63,
  SPARC32_Y_REGNUM = 64,
  SPARC32_PSR_REGNUM = 65,
  SPARC32_WIM_REGNUM = 66,
  SPARC32_TBR_REGNUM = 67,
  SPARC32_PC_REGNUM = 68,
  SPARC32_NPC_REGNUM = 69,
  SPARC32_FSR_REGNUM = 70,
  SPARC32_CSR_REGNUM = 71,
  SPARC32_D0_REGNUM = 72,
  SPARC32_D30_REGNUM = 87,
};
inline constexpr int SPARC32_NUM_REGS = 72;
inline constexpr int SPARC32_NUM_PSEUDO_REGS = 16;

/// The break instruction: trap always, software trap 1.
inline constexpr uint8_t sparc_break_insn[4] = {0x91, 0xd0, 0x20, 0x01};

struct veskarch_tdep {
  int pc_regnum = SPARC32_PC_REGNUM;
  int npc_regnum = SPARC32_NPC_REGNUM;
  const regset *gregset = nullptr;
  size_t sizeof_gregset = 0;
  const regset *fpregset = nullptr;
  size_t sizeof_fpregset = 0;
  int jb_pc_offset = 0;
  size_t plt_entry_size = 0;
  /// Where execution goes on after a trap instruction, or 0 when that is not known.
  CORE_ADDR (*step_trap)(frame_info *frame, uint32_t insn) = nullptr;
  type *sparc_psr_type = nullptr, *sparc_fsr_type = nullptr;
  type *sparc64_pstate_type = nullptr, *sparc64_fsr_type = nullptr, *sparc64_fprs_type = nullptr;
};

/// The four bytes at `pc`, most significant first; 0 when they cannot be read.
uint32_t sparc_fetch_instruction(CORE_ADDR pc);

/// What prologue analysis learns of a frame.
struct sparc_frame_cache : frame_cache {
  CORE_ADDR base = 0;
  /// Whether the base register could be read: a trace frame that collected no registers has no base.
  bool base_p = true;
  CORE_ADDR pc = 0;
  int frameless_p = 1;
  int frame_offset = 0;
  uint16_t saved_regs_mask = 0;
  uint8_t copied_regs_mask = 0;
  int struct_return_p = 0;
  /// The frame's call-frame information leaves its return address undefined: nothing called it.
  bool outermost_p = false;
};

/// Reads a function's first instructions from `pc`, not beyond `current_pc`; the address after the prologue found.
CORE_ADDR sparc_analyze_prologue(veskarch *arch, CORE_ADDR pc, CORE_ADDR current_pc, sparc_frame_cache &cache);
void sparc_record_save_insn(sparc_frame_cache &cache);
/// Whether `pc` lies between a `restore` and the end of the return after it, where the window is the caller's again.
bool sparc_window_restored_at(CORE_ADDR pc);
/// A function that gives its window back before it returns is a leaf from there on: its caller's registers are its
/// own, and its caller's pc is in %o7.
void sparc_record_restored_window(CORE_ADDR pc, sparc_frame_cache &cache);
CORE_ADDR sparc32_skip_prologue(veskarch *arch, CORE_ADDR start_pc);
/// The register that holds at `at` the value that `regnum` holds at `reference`: the code between runs straight
/// through (a `save` among it turning an out register into the in register of its number) and writes it nowhere.
/// Where `reference` comes later, the delay slot of the first transfer of control from there must leave it alone too.
/// Before the function's save has run, an in register it names is given as the out register that holds it.
std::optional<int> sparc32_register_kept(veskarch *arch, CORE_ADDR at, CORE_ADDR reference, int regnum);
/// Whether `regnum` is an in register of a function that is frameless at `at`, which its code names as the out
/// register of that number, and the code has written that out register on every way from `from` to `at`.
bool sparc32_renamed_register_written(veskarch *arch, CORE_ADDR at, CORE_ADDR from, int regnum);
/// What `regnum` holds once the instructions of `way` have run, in order, as the value of a register before them
/// plus a constant: moves between registers, additions and subtractions of constants and constants made by `sethi`
/// and `or` are followed; nothing where they compute the value otherwise or load it, or change the window.
std::optional<register_sum> sparc32_register_filled_along(veskarch *arch, std::span<const code_place> way, int regnum);
std::optional<register_sum> sparc_register_filled_along(const code_map &code, std::span<const code_place> way,
                                                        int regnum);
/// Where the words of a parameter of `length` bytes that arrived at `arrival` are at `pc`: a register, else a word
/// of the frame, followed through the moves between registers and the frame of the straight code from the end of
/// the function's frame set-up; empty where a word is nowhere.
std::vector<value_place> sparc32_places_holding_arrival(veskarch *arch, CORE_ADDR pc, const parameter_arrival &arrival,
                                                        int length);
/// Where the delay slot of the first transfer of control from `pc`, along the straight code from there, stores into
/// memory at `regnum` plus `offset`: the address past the slot.
std::optional<delay_slot_store> sparc_stored_in_delay_slot(const code_map &code, CORE_ADDR pc, int regnum,
                                                           int64_t offset);
std::optional<delay_slot_store> sparc32_stored_in_delay_slot(veskarch *arch, CORE_ADDR pc, int regnum, int64_t offset);
/// Where the delay slot of the first transfer of control from `pc`, along the straight code from there (or `pc`
/// itself, a slot), loads an integer of the ordinary address space into `regnum`: how it finds the value.
std::optional<delay_slot_load> sparc_loaded_in_delay_slot(const code_map &code, CORE_ADDR pc, int regnum);
std::optional<delay_slot_load> sparc32_loaded_in_delay_slot(veskarch *arch, CORE_ADDR pc, int regnum);
std::optional<int> sparc_register_kept(const code_map &code, CORE_ADDR at, CORE_ADDR reference, int regnum);
/// Where the delay slot of the first transfer of control from `pc` writes one of `registers` (or `regnum`), the
/// address past the slot.
std::optional<CORE_ADDR> sparc32_filled_in_delay_slot(veskarch *arch, CORE_ADDR pc, int regnum);
std::optional<CORE_ADDR> sparc_filled_in_delay_slot(const code_map &code, CORE_ADDR pc, register_set registers);
bool sparc_is_annulled_branch_insn(CORE_ADDR pc);

/// The places a software single-step stops at after the instruction `insn` at `pc`: `next` (0 when the delay slot
/// is skipped) and `after` (0 when there is none). `trap_target` answers for trap instructions.
struct sparc_step_targets {
  CORE_ADDR next = 0, after = 0;
};
sparc_step_targets sparc_step_successors(CORE_ADDR pc, CORE_ADDR npc, uint32_t insn, CORE_ADDR trap_target);

/// Whether the transfer `insn` goes to its target with the condition codes of `psr` and `fsr`: a conditional branch
/// on the integer or floating-point codes where its condition holds; every other transfer always.
bool sparc_transfer_taken(uint32_t insn, uint32_t psr, uint32_t fsr);
/// The same for the instruction at `pc`, with the registers of `cache`.
bool sparc32_transfer_taken(veskarch *arch, regcache *cache, CORE_ADDR pc);

/// Whether `t` is a structure, union or array, the types the calling convention passes and returns in memory.
bool sparc_structure_or_union_p(const type *t);
bool sparc32_struct_return_from_function_type(const type *function_type);

/// The frame record of `this_frame`, made once and kept in its cache slot.
sparc_frame_cache &sparc32_frame_cache(frame_info *this_frame, frame_cache_slot &this_cache);
/// The unwinder of every SPARC frame that no earlier unwinder claims, and the frame base that goes with it.
extern const frame_unwind &sparc32_frame_unwind;
extern const frame_base &sparc32_frame_base;
CORE_ADDR sparc_unwind_pc(veskarch *arch, frame_info *next_frame);
/// A variable's register in a frame, where an in register of a function whose save has not run is its out register.
value_ref_ptr sparc32_value_from_register(type *t, int regnum, frame_info *frame);
/// Plants the single-step breakpoints after the instruction at the frame's pc; 1.
int sparc_software_single_step(frame_info *frame);
std::optional<straight_step_registers> sparc_straight_step_at(frame_info *frame);
/// The first rules of the call-frame reader: g0 keeps its value, sp is the CFA, pc and npc follow the return address.
void sparc32_dwarf2_frame_init_reg(veskarch *arch, int regnum, struct dwarf2_frame_state_reg &reg,
                                   frame_info *this_frame);
/// The window cookie of the target, or 0.
ULONGEST sparc_fetch_wcookie(veskarch *arch);

/// Where the registers of a core file's general register block lie; -1 for an l0 offset means the locals and ins are
/// in the register window at the stack pointer instead.
struct sparc_gregset {
  int r_psr_offset, r_pc_offset, r_npc_offset, r_y_offset, r_wim_offset, r_tbr_offset, r_g1_offset, r_l0_offset,
      r_y_size;
};
struct sparc_fpregset {
  int r_f0_offset, r_fsr_offset;
};

void sparc32_supply_gregset(const sparc_gregset &layout, regcache &cache, int regnum, std::span<const uint8_t> block);
void sparc32_collect_gregset(const sparc_gregset &layout, const regcache &cache, int regnum, std::span<uint8_t> block);
void sparc32_supply_fpregset(const sparc_fpregset &layout, regcache &cache, int regnum, std::span<const uint8_t> block);
void sparc32_collect_fpregset(const sparc_fpregset &layout, const regcache &cache, int regnum,
                              std::span<uint8_t> block);
/// The register set for a core file's section: ".reg" the general one, ".reg2" the floating-point one.
const regset *sparc_regset_from_core_section(veskarch *arch, const char *sect_name, size_t sect_size);
/// Moves l0 to i7 (`regnum`, or all for -1) between the cache and the save area at `sp`; collecting sp (14) moves the
/// whole window.
void sparc_supply_rwindow(regcache &cache, CORE_ADDR sp, int regnum);
void sparc_collect_rwindow(const regcache &cache, CORE_ADDR sp, int regnum);

veskarch *sparc32_veskarch_init(veskarch_info info, const std::vector<veskarch *> &arches);
void _initialize_sparc_tdep();

} // namespace vesk
