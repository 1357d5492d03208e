// DWARF location expressions translated into agent bytecode.

#include "vesk/readers/dwarf/locations_to_agent.h"

#include "vesk/breakpoints/agent_expr.h"
#include "vesk/support/errors.h"

namespace vesk {

void dwarf2_compile_expr_to_ax(agent_expr &, axs_value &, veskarch *, unsigned, std::span<const uint8_t>,
                               dwarf2_per_cu_data &) {
  error("DWARF locations cannot be translated to agent expressions yet");
}

void locexpr_tracepoint_var_ref(std::span<const uint8_t> expr, dwarf2_per_cu_data &per_cu, veskarch *arch,
                                agent_expr &ax, axs_value &value) {
  if (expr.empty()) {
    value.optimized_out = true;
    return;
  }
  dwarf2_compile_expr_to_ax(ax, value, arch, 4, expr, per_cu);
}

void loclist_tracepoint_var_ref(const dwarf2_loclist_baton &, veskarch *, agent_expr &, axs_value &value) {
  value.optimized_out = true;
}

} // namespace vesk
