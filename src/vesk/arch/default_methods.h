// The methods that an architecture vector has unless its initialiser sets its own, and a few ready-made ones that an
// architecture may install. Each has its component's arguments; most ignore the vector.
#pragma once

#include "vesk/arch/veskarch.h"

#include <cstdint>
#include <span>

namespace vesk {

class address_space;
class ui_out;

/// What the architecture floor asks of the floors above it: each installs its part at start-up. Until then an
/// answer is the one that holds with no frames, no threads and no breakpoints.
struct arch_services {
  /// The registers of a frame for `info registers`.
  std::function<void(veskarch *arch, ui_file &file, frame_info *frame, int regnum, int all)> print_registers_info;
  /// Plants and lifts a breakpoint in memory; 0 on success.
  std::function<int(veskarch *arch, bp_target_info &info)> memory_insert_breakpoint, memory_remove_breakpoint;
  /// An empty register lvalue of a type in a frame.
  std::function<value_ref_ptr(type *t, int regnum, frame_info *frame)> value_from_register;
  /// Discards every frame.
  std::function<void()> reinit_frame_cache;
  /// The selected frame's architecture, or null when there are no frames.
  std::function<veskarch *()> selected_frame_arch;
  /// Where the current inferior keeps its architecture.
  std::function<veskarch *&()> current_inferior_arch;
  /// The selected thread.
  std::function<ptid_t &()> inferior_ptid;
  /// The architecture and address space of a thread, as the target stack tells them.
  std::function<veskarch *(ptid_t ptid)> thread_architecture;
  std::function<address_space *(ptid_t ptid)> thread_address_space;
  /// The remote protocol's number of a raw register and its offset in the `g` packet, when the protocol maps it.
  std::function<bool(veskarch &arch, int regnum, int &pnum, int &poffset)> remote_register_number_and_offset;
  /// Plants a breakpoint that a software single-step removes again when the thread stops.
  std::function<void(veskarch *arch, address_space *aspace, CORE_ADDR pc)> insert_single_step_breakpoint;
  /// The open core file, which the architecture is chosen from when there is no executable; null when none is open.
  std::function<::orx *()> core_file;
};
arch_services &arch_hooks();

void legacy_virtual_frame_pointer(veskarch *arch, CORE_ADDR pc, int *frame_regnum, LONGEST *frame_offset);
int no_op_reg_to_regnum(veskarch *arch, int regnum);
void default_print_registers_info(veskarch *arch, ui_file &file, frame_info *frame, int regnum, int all);
/// The raw register's own number when it has a name, else `LEGACY_SIM_REGNO_IGNORE`.
int legacy_register_sim_regno(veskarch *arch, int regnum);
inline constexpr int LEGACY_SIM_REGNO_IGNORE = -2;
int cannot_register_not(veskarch *arch, int regnum);
int generic_convert_register_p(veskarch *arch, int regnum, type *t);
value_ref_ptr default_value_from_register(type *t, int regnum, frame_info *frame);
CORE_ADDR unsigned_pointer_to_address(veskarch *arch, type *t, const uint8_t *buf);
void unsigned_address_to_pointer(veskarch *arch, type *t, uint8_t *buf, CORE_ADDR addr);
int default_return_in_first_hidden_param_p(veskarch *arch, type *t);
void default_remote_breakpoint_from_pc(veskarch *arch, CORE_ADDR *pcptr, int *kindptr);
int default_memory_insert_breakpoint(veskarch *arch, bp_target_info &info);
int default_memory_remove_breakpoint(veskarch *arch, bp_target_info &info);
int default_remote_register_number(veskarch *arch, int regno);
int default_stabs_argument_has_addr(veskarch *arch, type *t);
CORE_ADDR convert_from_func_ptr_addr_identity(veskarch *arch, CORE_ADDR addr, target_ops *targ);
CORE_ADDR core_addr_identity(veskarch *arch, CORE_ADDR addr);
CORE_ADDR generic_skip_trampoline_code(frame_info *frame, CORE_ADDR pc);
CORE_ADDR generic_skip_solib_resolver(veskarch *arch, CORE_ADDR pc);
int generic_in_solib_return_trampoline(veskarch *arch, CORE_ADDR pc, const char *name);
int generic_in_function_epilogue_p(veskarch *arch, CORE_ADDR pc);
void default_elf_make_msymbol_special(asymbol *sym, minimal_symbol *msym);
void default_coff_make_msymbol_special(int val, minimal_symbol *msym);
int default_register_reggroup_p(veskarch *arch, int regnum, const reggroup *group);
int default_displaced_step_hw_singlestep(veskarch *arch, displaced_step_closure *closure);
int default_has_shared_address_space(veskarch *arch);
int default_fast_tracepoint_valid_at(veskarch *arch, CORE_ADDR addr, int *isize, std::string *msg);
void default_gen_return_address(veskarch *arch, agent_expr *ax, axs_value *value, CORE_ADDR scope);
void default_iterate_over_objfiles_in_search_order(veskarch *arch, const iterate_over_objfiles_ftype &callback,
                                                   objfile *current_objfile);

// Ready-made methods that an architecture may install.

/// What an out-of-line step keeps between copying the instruction and fixing up after it; each scheme derives.
struct displaced_step_closure {
  virtual ~displaced_step_closure() = default;
};

/// For `inner_than`: stacks that grow down, and up.
int core_addr_lessthan(CORE_ADDR lhs, CORE_ADDR rhs);
int core_addr_greaterthan(CORE_ADDR lhs, CORE_ADDR rhs);
/// "set debug displaced": displaced stepping traces its steps on the log stream, each line beginning "displaced: ".
bool &debug_displaced();
/// Each byte as two hexadecimal digits and a space, then a newline.
void displaced_step_dump_bytes(ui_file &file, std::span<const uint8_t> bytes);
displaced_step_closure *simple_displaced_step_copy_insn(veskarch *arch, CORE_ADDR from, CORE_ADDR to, regcache *regs);
void simple_displaced_step_free_closure(veskarch *arch, displaced_step_closure *closure);
/// Two breakpoints' lengths past the entry point, whose own place is kept for the return of calls into the program.
CORE_ADDR displaced_step_at_entry_point(veskarch *arch);
int generic_instruction_nullified(veskarch *arch, regcache *regs);

} // namespace vesk
