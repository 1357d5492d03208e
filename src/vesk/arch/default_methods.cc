#include "vesk/arch/default_methods.h"

#include "vesk/arch/regcache.h"
#include "vesk/arch/reggroups.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value.h"

#include <vector>

namespace vesk {

arch_services &arch_hooks() {
  static arch_services services = [] {
    arch_services s;
    s.reinit_frame_cache = [] {};
    s.selected_frame_arch = []() -> veskarch * { return nullptr; };
    s.current_inferior_arch = []() -> veskarch *& {
      static veskarch *arch = nullptr;
      return arch;
    };
    s.inferior_ptid = []() -> ptid_t & {
      static ptid_t ptid = null_ptid;
      return ptid;
    };
    s.thread_architecture = [](ptid_t) -> veskarch * { return arch_hooks().current_inferior_arch(); };
    s.thread_address_space = [](ptid_t) -> address_space * { return nullptr; };
    return s;
  }();
  return services;
}

void legacy_virtual_frame_pointer(veskarch *arch, CORE_ADDR, int *frame_regnum, LONGEST *frame_offset) {
  const int num_regs = veskarch_num_regs(arch);
  if (const int fp = veskarch_deprecated_fp_regnum(arch); fp >= 0 && fp < num_regs)
    *frame_regnum = fp;
  else if (const int sp = veskarch_sp_regnum(arch); sp >= 0 && sp < num_regs)
    *frame_regnum = sp;
  else
    internal_error(__FILE__, __LINE__, "No virtual frame pointer available");
  *frame_offset = 0;
}

int no_op_reg_to_regnum(veskarch *, int regnum) { return regnum; }

void default_print_registers_info(veskarch *arch, ui_file &file, frame_info *frame, int regnum, int all) {
  if (!arch_hooks().print_registers_info) error("The program has no registers now.");
  arch_hooks().print_registers_info(arch, file, frame, regnum, all);
}

int legacy_register_sim_regno(veskarch *arch, int regnum) {
  vesk_assert(regnum >= 0 && regnum < veskarch_num_regs(arch));
  const char *name = veskarch_register_name(arch, regnum);
  return name != nullptr && name[0] != '\0' ? regnum : LEGACY_SIM_REGNO_IGNORE;
}

int cannot_register_not(veskarch *, int) { return 0; }
int generic_convert_register_p(veskarch *, int, type *) { return 0; }

value_ref_ptr default_value_from_register(type *t, int regnum, frame_info *frame) {
  if (!arch_hooks().value_from_register) error("No frame selected.");
  return arch_hooks().value_from_register(t, regnum, frame);
}

CORE_ADDR unsigned_pointer_to_address(veskarch *arch, type *t, const uint8_t *buf) {
  return extract_unsigned_integer(buf, t->length, veskarch_byte_order(arch));
}

void unsigned_address_to_pointer(veskarch *arch, type *t, uint8_t *buf, CORE_ADDR addr) {
  store_unsigned_integer(buf, t->length, veskarch_byte_order(arch), addr);
}

int default_return_in_first_hidden_param_p(veskarch *, type *t) {
  return current_language() != nullptr && current_language()->pass_by_reference(t);
}

void default_remote_breakpoint_from_pc(veskarch *arch, CORE_ADDR *pcptr, int *kindptr) {
  veskarch_breakpoint_from_pc(arch, pcptr, kindptr);
}

int default_memory_insert_breakpoint(veskarch *arch, bp_target_info &info) {
  if (!arch_hooks().memory_insert_breakpoint) return 1;
  return arch_hooks().memory_insert_breakpoint(arch, info);
}

int default_memory_remove_breakpoint(veskarch *arch, bp_target_info &info) {
  if (!arch_hooks().memory_remove_breakpoint) return 1;
  return arch_hooks().memory_remove_breakpoint(arch, info);
}

int default_remote_register_number(veskarch *, int regno) { return regno; }
int default_stabs_argument_has_addr(veskarch *, type *) { return 0; }
CORE_ADDR convert_from_func_ptr_addr_identity(veskarch *, CORE_ADDR addr, target_ops *) { return addr; }
CORE_ADDR core_addr_identity(veskarch *, CORE_ADDR addr) { return addr; }
CORE_ADDR generic_skip_trampoline_code(frame_info *, CORE_ADDR) { return 0; }
CORE_ADDR generic_skip_solib_resolver(veskarch *, CORE_ADDR) { return 0; }
int generic_in_solib_return_trampoline(veskarch *, CORE_ADDR, const char *) { return 0; }
int generic_in_function_epilogue_p(veskarch *, CORE_ADDR) { return 0; }
void default_elf_make_msymbol_special(asymbol *, minimal_symbol *) {}
void default_coff_make_msymbol_special(int, minimal_symbol *) {}

int default_displaced_step_hw_singlestep(veskarch *arch, displaced_step_closure *) {
  return !veskarch_software_single_step_p(arch);
}

int default_has_shared_address_space(veskarch *) { return 0; }

int default_fast_tracepoint_valid_at(veskarch *, CORE_ADDR, int *, std::string *msg) {
  if (msg != nullptr) msg->clear();
  return 1;
}

void default_gen_return_address(veskarch *, agent_expr *, axs_value *, CORE_ADDR) {
  error("This architecture has no method to collect a return address.");
}

void default_iterate_over_objfiles_in_search_order(veskarch *, const iterate_over_objfiles_ftype &callback, objfile *) {
  program_space *space = current_program_space();
  if (space == nullptr) return;
  for (const auto &file : space->objfiles)
    if (callback(file.get())) return;
}

int core_addr_lessthan(CORE_ADDR lhs, CORE_ADDR rhs) { return lhs < rhs; }
int core_addr_greaterthan(CORE_ADDR lhs, CORE_ADDR rhs) { return lhs > rhs; }

namespace {
struct copied_instruction final : displaced_step_closure {
  std::vector<uint8_t> bytes;
};
} // namespace

bool &debug_displaced() {
  static bool on = false;
  return on;
}

void displaced_step_dump_bytes(ui_file &file, std::span<const uint8_t> bytes) {
  for (uint8_t byte : bytes) fprintf_unfiltered(file, "%02x ", byte);
  fprintf_unfiltered(file, "\n");
}

displaced_step_closure *simple_displaced_step_copy_insn(veskarch *arch, CORE_ADDR from, CORE_ADDR to, regcache *) {
  auto closure = std::make_unique<copied_instruction>();
  closure->bytes.resize(veskarch_max_insn_length(arch));
  read_memory(from, closure->bytes.data(), closure->bytes.size());
  if (debug_displaced()) {
    fprintf_unfiltered(*vesk_stdlog(), "displaced: copy %s->%s: ", paddress(arch, from), paddress(arch, to));
    displaced_step_dump_bytes(*vesk_stdlog(), closure->bytes);
  }
  if (!target_write_memory(to, closure->bytes.data(), closure->bytes.size()))
    error("Cannot access memory at address %s", paddress(arch, to));
  return closure.release();
}

void simple_displaced_step_free_closure(veskarch *, displaced_step_closure *closure) { delete closure; }

CORE_ADDR displaced_step_at_entry_point(veskarch *arch) {
  CORE_ADDR addr = entry_point_address();
  int length = 0;
  veskarch_breakpoint_from_pc(arch, &addr, &length);
  return addr + 2 * CORE_ADDR(length);
}

int generic_instruction_nullified(veskarch *, regcache *) { return 0; }

} // namespace vesk
