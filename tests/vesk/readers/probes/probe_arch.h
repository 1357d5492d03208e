// A made-up architecture that says how probe operands are written, since the board's says nothing of the kind:
// the registers "o0" and "fp" after "%", memory at a register through "(" and ")", numbers after one of the given
// prefixes. The probe tests and the probe fuzzer read arguments with it.
#pragma once

#include "orx/core/architecture.h"
#include "vesk/arch/veskarch.h"
#include "vesk/types/builtin_types.h"

#include <array>

namespace vesk::testing {

inline constexpr std::array<const char *, 2> probe_register_names = {"o0", "fp"};

inline const char *probe_register_name(veskarch *, int regnum) { return probe_register_names.at(size_t(regnum)); }
inline type *probe_register_type(veskarch *arch, int) { return get_builtin_type(arch).builtin_uint32; }
/// A number, a register, or memory at a register; other parentheses group.
inline int probe_single_operand(veskarch *, const char *text) {
  return *text == '$' || *text == '%' || (text[0] == '(' && text[1] == '%');
}

inline const char *const probe_register_prefixes[] = {"%", nullptr};
inline const char *const probe_indirection_prefixes[] = {"(", nullptr};
inline const char *const probe_indirection_suffixes[] = {")", nullptr};

/// The architecture, big-endian, with INTEGER_PREFIXES (a null-terminated list that lives as long as it).
inline veskarch *make_probe_arch(const char *const *integer_prefixes) {
  veskarch_info info;
  info.arch_info = orx_scan_arch("sparc");
  info.byte_order = info.byte_order_for_code = ORX_ENDIAN_BIG;
  veskarch *made = veskarch_alloc(info, nullptr);
  set_veskarch_num_regs(made, int(probe_register_names.size()));
  set_veskarch_register_name(made, probe_register_name);
  set_veskarch_register_type(made, probe_register_type);
  set_veskarch_stap_register_prefixes(made, probe_register_prefixes);
  set_veskarch_stap_register_indirection_prefixes(made, probe_indirection_prefixes);
  set_veskarch_stap_register_indirection_suffixes(made, probe_indirection_suffixes);
  set_veskarch_stap_integer_prefixes(made, integer_prefixes);
  set_veskarch_stap_is_single_operand(made, probe_single_operand);
  made->initialized_p = true;
  return made;
}

} // namespace vesk::testing
