/*
 * Builds and registers the architecture vector for 32-bit SPARC. sparc32_veskarch_init returns an
 * existing vector that fits the request or fills a new one with the register functions defined
 * here and the call, unwinding and stepping functions the header declares. The flags types for psr
 * and fsr are made on first use and kept in the vector's private data, which therefore has to be
 * attached before a register's type is asked for. _initialize_sparc_tdep hands that builder to the
 * registry, installs the prologue analyzer and ties the cached code maps to the events that make
 * them stale.
 */
#include "vesk/sparc/sparc_tdep.h"

#include "opcodes/instruction_printer.h"
#include "orx/core/architecture.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/default_methods.h"
#include "vesk/arch/disassembly.h"
#include "vesk/arch/osabi.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/reggroups.h"
#include "vesk/frames/frame.h"
#include "vesk/readers/dwarf/frame_tables.h"
#include "vesk/sparc/sparc_calls.h"
#include "vesk/sparc/sparc_code_map.h"
#include "vesk/sparc/sparc_ravenscar.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/symbols/function_start.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"

#include <array>
#include <cstring>

namespace vesk {
namespace {

// Indexed by register number, so the order has to follow sparc_regnum: 0 to 71 are the raw
// registers and 72 to 87 the pseudo registers. Index 14 is "sp", 30 is "fp" and 72 is "d0". Moving
// a name without moving its enumerator would show one register's value under another's name.
constexpr std::array<const char *, SPARC32_NUM_REGS + SPARC32_NUM_PSEUDO_REGS> register_names = {
    "g0",  "g1",  "g2",  "g3",  "g4",  "g5",  "g6",  "g7",  "o0",  "o1",  "o2",  "o3",  "o4",  "o5",  "sp",
    "o7",  "l0",  "l1",  "l2",  "l3",  "l4",  "l5",  "l6",  "l7",  "i0",  "i1",  "i2",  "i3",  "i4",  "i5",
    "fp",  "i7",  "f0",  "f1",  "f2",  "f3",  "f4",  "f5",  "f6",  "f7",  "f8",  "f9",  "f10", "f11", "f12",
    "f13", "f14", "f15", "f16", "f17", "f18", "f19", "f20", "f21", "f22", "f23", "f24", "f25", "f26", "f27",
    "f28", "f29", "f30", "f31", "y",   "psr", "wim", "tbr", "pc",  "npc", "fsr", "csr", "d0",  "d2",  "d4",
    "d6",  "d8",  "d10", "d12", "d14", "d16", "d18", "d20", "d22", "d24", "d26", "d28", "d30",
};

struct flag_bit {
  int bit;
  const char *name;
};
// Bits count from the least significant, so ET at bit 5 is the mask 0x20. Only single-bit flags
// are listed; the window pointer in the low five bits of psr, a multi-bit field, gets no name.
constexpr flag_bit psr_flags[] = {{5, "ET"}, {6, "PS"}, {7, "S"}, {12, "EF"}, {13, "EC"}};
constexpr flag_bit fsr_flags[] = {{0, "NXA"},  {1, "DZA"},  {2, "UFA"},  {3, "OFA"}, {4, "NVA"}, {5, "NXC"},
                                  {6, "DZC"},  {7, "UFC"},  {8, "OFC"},  {9, "NVC"}, {22, "NS"}, {23, "NXM"},
                                  {24, "DZM"}, {25, "UFM"}, {26, "OFM"}, {27, "NVM"}};

// The array's length is deduced from the argument, so a row added to a flag table is picked up
// without a count to maintain. The type is 4 bytes long, which bounds the usable bit numbers to 0
// to 31.
template <size_t N> type *make_flags_type(veskarch *arch, const char *name, const flag_bit (&bits)[N]) {
  type *t = arch_flags_type(arch, name, 4);
  for (const flag_bit &bit : bits) append_flags_type_flag(t, bit.bit, bit.name);
  return t;
}

// The type is made once per vector and every later call returns the same object.
type *sparc_psr_type(veskarch *arch) {
  struct veskarch_tdep *tdep = veskarch_tdep(arch);
  if (tdep->sparc_psr_type == nullptr)
    tdep->sparc_psr_type = make_flags_type(arch, "builtin_type_sparc_psr", psr_flags);
  return tdep->sparc_psr_type;
}

type *sparc_fsr_type(veskarch *arch) {
  struct veskarch_tdep *tdep = veskarch_tdep(arch);
  if (tdep->sparc_fsr_type == nullptr)
    tdep->sparc_fsr_type = make_flags_type(arch, "builtin_type_sparc_fsr", fsr_flags);
  return tdep->sparc_fsr_type;
}

const char *sparc32_register_name(veskarch *, int regnum) {
  // The negative test comes first because -1 converted to size_t would become a huge index. Number
  // 87 gives "d30"; 88 and -1 give null.
  if (regnum < 0 || size_t(regnum) >= register_names.size()) return nullptr;
  return register_names[size_t(regnum)];
}

// The general registers other than sp and fp, and y, wim, tbr and csr, fall through to the 32-bit
// integer at the end. Giving sp and fp a data pointer type and pc and npc a function pointer type
// lets their values be treated as addresses of the right kind.
type *sparc32_register_type(veskarch *arch, int regnum) {
  const builtin_type &b = get_builtin_type(arch);
  if (regnum >= SPARC_F0_REGNUM && regnum <= SPARC_F31_REGNUM) return b.builtin_float;
  if (regnum >= SPARC32_D0_REGNUM && regnum <= SPARC32_D30_REGNUM) return b.builtin_double;
  if (regnum == SPARC_SP_REGNUM || regnum == SPARC_FP_REGNUM) return b.builtin_data_ptr;
  if (regnum == SPARC32_PC_REGNUM || regnum == SPARC32_NPC_REGNUM) return b.builtin_func_ptr;
  if (regnum == SPARC32_PSR_REGNUM) return sparc_psr_type(arch);
  if (regnum == SPARC32_FSR_REGNUM) return sparc_fsr_type(arch);
  return b.builtin_int32;
}

register_status sparc32_pseudo_register_read(veskarch *, regcache *cache, int regnum, uint8_t *buf) {
  vesk_assert(regnum >= SPARC32_D0_REGNUM && regnum <= SPARC32_D30_REGNUM);
  // Each double covers an even and odd pair of single registers: d2 is number 73, so even is 32 +
  // 2 * 1 = 34, which is f2, and f3 follows. The last one, 87, gives 62 and 63, still inside the f
  // registers.
  const int even = SPARC_F0_REGNUM + 2 * (regnum - SPARC32_D0_REGNUM);
  const register_status status = regcache_raw_read(*cache, even, buf);
  // When the even half is not valid its status stands for the whole double, and the last four
  // bytes of buf are left untouched.
  if (status != REG_VALID) return status;
  return regcache_raw_read(*cache, even + 1, buf + 4);
}

// The mirror of the read: buf has to hold eight bytes, of which the first four go to the even
// register, the most significant half, and the last four to the odd one. Swapping them would
// scramble the double.
void sparc32_pseudo_register_write(veskarch *, regcache *cache, int regnum, const uint8_t *buf) {
  vesk_assert(regnum >= SPARC32_D0_REGNUM && regnum <= SPARC32_D30_REGNUM);
  const int even = SPARC_F0_REGNUM + 2 * (regnum - SPARC32_D0_REGNUM);
  regcache_raw_write(*cache, even, buf);
  regcache_raw_write(*cache, even + 1, buf + 4);
}

// The same four bytes serve at every address, and the address passed in is left as it is. The
// array has static storage, so the returned pointer stays valid and is not the caller's to free.
const uint8_t *sparc_breakpoint_from_pc(veskarch *, CORE_ADDR *, int *lenptr) {
  *lenptr = sizeof sparc_break_insn;
  return sparc_break_insn;
}

void sparc_write_pc(regcache *cache, CORE_ADDR pc) {
  const struct veskarch_tdep *tdep = veskarch_tdep(get_regcache_arch(*cache));
  regcache_cooked_write_unsigned(*cache, tdep->pc_regnum, pc);
  // The processor takes its next instruction from npc, so npc has to move with pc. With pc set to
  // 0x40001000, npc becomes 0x40001004; were it left alone, one instruction would run at the new
  // place and control would then go to the old npc.
  regcache_cooked_write_unsigned(*cache, tdep->npc_regnum, pc + 4);
}

// Answers "not known" for every trap instruction, whatever the frame, until a different handler is
// put in the private data.
CORE_ADDR sparc_default_step_trap(frame_info *, uint32_t) { return 0; }

std::optional<unsigned> sparc_print_insn(uint64_t address, disassemble_info &info) {
  return print_insn_sparc(address, info);
}

/// Prologue skipping for the symbol tables, which cannot reach the vector themselves.
class vector_prologue_analyzer final : public prologue_analyzer {
public:
  // A null arch stands for the target's architecture, in this method and in the others of the
  // class.
  CORE_ADDR skip_prologue(veskarch *arch, CORE_ADDR pc) const override {
    if (arch == nullptr) arch = target_veskarch();
    return veskarch_skip_prologue(arch, pc);
  }
  CORE_ADDR deprecated_function_start_offset(veskarch *arch) const override {
    return veskarch_deprecated_function_start_offset(arch != nullptr ? arch : target_veskarch());
  }
  bool skip_main_prologue_p(veskarch *arch) const override {
    return veskarch_skip_main_prologue_p(arch != nullptr ? arch : target_veskarch());
  }
  CORE_ADDR skip_main_prologue(veskarch *arch, CORE_ADDR pc) const override {
    return veskarch_skip_main_prologue(arch != nullptr ? arch : target_veskarch(), pc);
  }
  std::shared_ptr<const code_map> function_code_map(veskarch *arch, CORE_ADDR pc) const override {
    if (arch == nullptr) arch = target_veskarch();
    // The method is optional in a vector, so its presence is tested before it is called; without
    // it the caller gets a null map.
    return veskarch_function_code_map_p(arch) ? veskarch_function_code_map(arch, pc) : nullptr;
  }
};

} // namespace

// A null type gives false. Typedefs are not looked through here, so a caller that may hold one has
// to resolve it first.
bool sparc_structure_or_union_p(const type *t) {
  return t != nullptr &&
         (t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION || t->code() == TYPE_CODE_ARRAY);
}

// A missing function type or one without a return type gives false. The return type goes through
// check_typedef first, so a typedef of a structure is judged as the structure.
bool sparc32_struct_return_from_function_type(const type *function_type) {
  if (function_type == nullptr || function_type->main_type->target_type == nullptr) return false;
  return sparc32_returns_past_unimp_p(check_typedef(function_type->main_type->target_type));
}

veskarch *sparc32_veskarch_init(veskarch_info info, const std::vector<veskarch *> &arches) {
  // Reusing a matching vector also keeps its private data, and with it the flags types already
  // made.
  if (veskarch *found = veskarch_list_lookup_by_info(arches, info)) return found;
  veskarch *arch = veskarch_alloc(info, nullptr);
  // The private data lives in the vector's own memory.
  struct veskarch_tdep *tdep = arch->obstack.make<struct veskarch_tdep>();
  tdep->step_trap = sparc_default_step_trap;
  // Has to precede anything that reads the private data: sparc_psr_type, for one, dereferences it
  // without a null test.
  arch->tdep = tdep;

  set_veskarch_long_double_bit(arch, 128);
  set_veskarch_long_double_format(arch, floatformats_ieee_quad);
  set_veskarch_num_regs(arch, SPARC32_NUM_REGS);
  // Arguments and locals that are not computed locations lie at offsets from the frame pointer, as a framed
  // function's frame base is; the default would name the stack pointer.
  set_veskarch_virtual_frame_pointer(arch, [](veskarch *, CORE_ADDR, int *frame_regnum, LONGEST *frame_offset) {
    *frame_regnum = SPARC_FP_REGNUM;
    *frame_offset = 0;
  });
  set_veskarch_register_name(arch, sparc32_register_name);
  set_veskarch_register_type(arch, sparc32_register_type);
  // Pseudo registers are numbered straight after the raw ones, so d0 is 72 because there are 72
  // raw registers. Adding a raw register means moving SPARC32_D0_REGNUM and the name table along
  // with it.
  set_veskarch_num_pseudo_regs(arch, SPARC32_NUM_PSEUDO_REGS);
  set_veskarch_pseudo_register_read(arch, sparc32_pseudo_register_read);
  set_veskarch_pseudo_register_write(arch, sparc32_pseudo_register_write);
  set_veskarch_sp_regnum(arch, SPARC_SP_REGNUM);
  set_veskarch_pc_regnum(arch, SPARC32_PC_REGNUM);
  set_veskarch_fp0_regnum(arch, SPARC_F0_REGNUM);
  set_veskarch_frame_align(arch, sparc32_frame_align);
  set_veskarch_call_dummy_location(arch, 1);
  set_veskarch_push_dummy_code(arch, sparc32_push_dummy_code);
  set_veskarch_push_dummy_call(arch, sparc32_push_dummy_call);
  set_veskarch_return_value(arch, sparc32_return_value);
  // Every aggregate comes back through the caller's slot at [%sp+64] and an unimp word after the call, a C++ class
  // with its own copy constructor or destructor too: none is ever returned through a hidden first argument.
  set_veskarch_return_in_first_hidden_param_p(arch, [](veskarch *, type *) { return 0; });
  set_veskarch_stabs_argument_has_addr(arch, sparc32_stabs_argument_has_addr);
  set_veskarch_skip_prologue(arch, sparc32_skip_prologue);
  set_veskarch_function_code_map(arch, sparc_function_code_map);
  set_veskarch_register_kept(arch, sparc32_register_kept);
  set_veskarch_renamed_register_written(arch, sparc32_renamed_register_written);
  set_veskarch_register_filled_along(arch, sparc32_register_filled_along);
  set_veskarch_transfer_taken(arch, sparc32_transfer_taken);
  set_veskarch_places_holding_arrival(arch, sparc32_places_holding_arrival);
  set_veskarch_stored_in_delay_slot(arch, sparc32_stored_in_delay_slot);
  set_veskarch_loaded_in_delay_slot(arch, sparc32_loaded_in_delay_slot);
  set_veskarch_arrival_of_parameter(arch, sparc32_arrival_of_parameter);
  set_veskarch_filled_in_delay_slot(arch, sparc32_filled_in_delay_slot);
  // The stack grows downwards, so the frame at the lower address is the inner one.
  set_veskarch_inner_than(arch, core_addr_lessthan);
  set_veskarch_breakpoint_from_pc(arch, sparc_breakpoint_from_pc);
  set_veskarch_frame_args_skip(arch, 8);
  set_veskarch_print_insn(arch, sparc_print_insn);
  set_veskarch_software_single_step(arch, sparc_software_single_step);
  set_veskarch_straight_step_at(arch, sparc_straight_step_at);
  set_veskarch_write_pc(arch, sparc_write_pc);
  set_veskarch_dummy_id(arch, sparc_dummy_id);
  set_veskarch_unwind_pc(arch, sparc_unwind_pc);
  set_veskarch_value_from_register(arch, sparc32_value_from_register);
  // %g0 reads as 0 whatever is written to it: nothing is sent to the board for it.
  set_veskarch_cannot_store_register(arch, [](veskarch *, int regnum) { return int(regnum == SPARC_G0_REGNUM); });

  frame_base_set_default(arch, &sparc32_frame_base);
  dwarf2_frame_set_init_reg(arch, sparc32_dwarf2_frame_init_reg);
  // Runs before the general unwinder is appended, so that unwinders added during this set-up are
  // asked first; the general one takes whatever frame reaches it.
  veskarch_init_osabi(info, arch);
  frame_unwind_append_unwinder(arch, &sparc32_frame_unwind);
  register_sparc_ravenscar_ops(arch);
  // The field starts out null and nothing above assigns it directly, so the test has to follow the
  // OS ABI set-up, which receives the vector and can fill it in.
  if (tdep->gregset != nullptr) set_veskarch_regset_from_core_section(arch, sparc_regset_from_core_section);
  return arch;
}

void _initialize_sparc_tdep() {
  register_veskarch_init(orx_arch_sparc, sparc32_veskarch_init);
  // Static because only its address is installed, and that address is used long after this
  // function returns.
  static const vector_prologue_analyzer analyzer;
  installed_prologue_analyzer() = &analyzer;
  // The maps of functions' code are read from the program's code, and laid out by its symbols.
  observers().new_objfile.attach([](objfile *) { sparc_forget_code_maps(); });
  observers().free_objfile.attach([](objfile *) { sparc_forget_code_maps(); });
  observers().executable_changed.attach([] { sparc_forget_code_maps(); });
  observers().inferior_created.attach([](target_ops *, int) { sparc_forget_code_maps(); });
  observers().target_changed.attach([](target_ops *) { sparc_forget_code_maps(); });
  // The address and the bytes are ignored: any write to memory may have changed code, so every map
  // is dropped and not just the one that covers the address.
  observers().memory_changed.attach([](inferior *, CORE_ADDR, std::span<const uint8_t>) { sparc_forget_code_maps(); });
  // The disassembly below the frames marks the instruction at which the selected frame stands.
  disassembly_selected_pc() = []() -> std::optional<CORE_ADDR> {
    // Without a stack there is no frame to select, so no instruction is marked.
    if (!has_stack_frames()) return std::nullopt;
    return get_frame_pc(get_selected_frame(nullptr));
  };
}

} // namespace vesk
