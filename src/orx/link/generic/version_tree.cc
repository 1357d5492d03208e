/*
 * Picks the version node for a symbol name in one walk over the script. A literal match ends the
 * walk at once, while wildcard matches are only noted and weighed after the last node.
 */
#include "orx/link/generic/version_tree.h"

namespace {

/// The latest versions whose wildcards have matched.
struct wildcard_matches {
  orx_elf_version_tree *specific = nullptr;
  orx_elf_version_tree *star = nullptr;

  void note(const orx_elf_version_expr &pattern, orx_elf_version_tree &node) {
    (pattern.pattern == "*" ? star : specific) = &node;
  }
};

} // namespace

orx_symbol_version orx_find_version_for_sym(orx_elf_version_script &versions, std::string_view name) {
  wildcard_matches global, local;
  // A version in which the name is already defined with an explicit version hides the plain definition.
  const orx_elf_version_tree *existing = nullptr;

  for (orx_elf_version_tree &node : versions) {
    for (orx_elf_version_expr *found = nullptr; node.globals && (found = node.globals->match(found, name));) {
      found->script = true;
      if (found->symver) existing = &node;
      if (found->literal) return {&node, existing == &node};
      global.note(*found, node);
    }
    for (orx_elf_version_expr *found = nullptr; node.locals && (found = node.locals->match(found, name));) {
      // A node's globals are searched before its locals, so a name spelled out in both stays
      // global.
      if (found->literal) return {&node, true};
      local.note(*found, node);
    }
  }

  // A global "*" counts only when no narrower wildcard matched on either side. With global "*" and
  // local "foo*", "foo_1" becomes local and "bar" stays global.
  if (!global.specific && !local.specific) global.specific = global.star;
  if (global.specific) return {global.specific, existing == global.specific};
  orx_elf_version_tree *const node = local.specific ? local.specific : local.star;
  return {node, node != nullptr};
}

bool orx_hide_sym_by_version(orx_elf_version_script &versions, std::string_view name) {
  return orx_find_version_for_sym(versions, name).hide;
}
