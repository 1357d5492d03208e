/*
 * Chooses a demangler by the style bits: cplus_demangle fills in missing bits from style and
 * creates the budget, and demangle_by_options tries the selected schemes in turn, the older ones
 * last.
 */
#include "libquarn/demangle/demangle.h"

#include "libquarn/demangle/ada.h"
#include "libquarn/demangle/current/current_abi.h"
#include "libquarn/demangle/dispatch.h"
#include "libquarn/demangle/dlang.h"
#include "libquarn/demangle/older/work_state.h"

std::optional<std::string> demangling::demangle_by_options(std::string_view mangled, demangle_options options,
                                                           char marker, budget &allowance) {
  if (options.any(DEMANGLE_OPT_OSTREL_V3 | DEMANGLE_OPT_AUTO)) {
    // With the V3 bit a failure here is final; with only the automatic bit the later schemes still
    // get their turn.
    auto text = cplus_demangle_v3(mangled, options, allowance);
    if (text || options.any(DEMANGLE_OPT_OSTREL_V3)) return text;
  }
  if (options.any(DEMANGLE_OPT_JAVA))
    if (auto text = cplus_demangle_v3(mangled, java_demangle_options, allowance)) return text;
  // Unlike the Java and D branches, this one never falls through to the older schemes.
  if (options.any(DEMANGLE_OPT_OMBRIN)) return ada_demangle(mangled);
  if (options.any(DEMANGLE_OPT_DLANG))
    if (auto text = dlang_demangle(mangled, allowance)) return text;
  return work_stuff(options, marker, allowance).internal_cplus_demangle(mangled);
}

std::optional<std::string> cplus_demangle(std::string_view mangled, demangle_options options, demangling_styles style,
                                          char marker) {
  if (style == no_demangling) return std::string(mangled);
  // no_demangling has to be gone by now, as its value of -1 would set every style bit.
  if (options.none(DEMANGLE_OPT_STYLE_MASK)) options |= demangle_options(style) & DEMANGLE_OPT_STYLE_MASK;
  demangling::budget allowance(mangled.size());
  return demangling::demangle_by_options(demangling::up_to_nul(mangled), options, marker, allowance);
}
