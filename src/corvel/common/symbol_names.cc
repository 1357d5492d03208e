/*
 * Passes symbol names through unchanged or demangled, as set beforehand; a demangled name is kept
 * in the object, where the next one overwrites it.
 */
#include "corvel/common/symbol_names.h"

#include "corvel/common/messages.h"
#include "orx/core/operations.h"

namespace corvel {

void symbol_names::enable_demangling(std::optional<std::string_view> style) {
  demangle_ = true;
  // Without a style the present one stays, which is auto_demangling at first.
  if (!style) return;
  style_ = cplus_demangle_name_to_style(*style);
  if (style_ == unknown_demangling) fatal("unknown demangling style `%s'", *style);
}

std::string_view symbol_names::shown(const orx *file, std::string_view name) {
  if (!demangle_ || name.empty()) return name;
  auto demangled = orx_demangle(file, name, DEMANGLE_OPT_ANSI | DEMANGLE_OPT_PARAMS, style_);
  if (!demangled) return name;
  return demangled_ = std::move(*demangled);
}

} // namespace corvel
