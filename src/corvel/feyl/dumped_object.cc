#include "corvel/feyl/dumped_object.h"

#include "corvel/common/messages.h"
#include "orx/core/error.h"
#include "orx/core/operations.h"
#include "orx/core/section_contents.h"

namespace corvel {

void dumped_object::slurp_symtab() {
  if (file.flags.none(HAS_SYMS)) return;
  auto table = orx_canonicalize_symtab(file);
  if (!table) {
    non_fatal("failed to read symbol table from: %s", file.filename);
    orx_fatal("error message was");
  }
  syms = std::move(*table);
}

void dumped_object::slurp_dynamic_symtab(bool required) {
  if (auto table = orx_canonicalize_dynamic_symtab(file)) {
    dynsyms = std::move(*table);
    return;
  }
  const bool absent = orx_get_error() == orx_error_invalid_operation || orx_get_error() == orx_error_no_symbols;
  if (absent && !required) return;
  if (!absent || file.flags.any(DYNAMIC)) orx_fatal(file.filename);
  non_fatal("%s: not a dynamic object", file.filename);
  run.failed = true;
}

offset_range dumped_object::selected_range(const asection &section) const {
  const auto offset_of = [&](orx_vma address) { return std::max(address, section.vma) - section.vma; };
  return {.start = offset_of(options.start_address.value_or(0)),
          .stop = options.stop_address ? std::min(offset_of(*options.stop_address), section.size) : section.size};
}

std::optional<byte_view> dumped_object::read_contents(asection &section) {
  const auto contents = orx_get_full_section_contents(section);
  if (contents && contents->size() >= section.size) return contents;
  non_fatal("Reading section failed");
  run.failed = true;
  return std::nullopt;
}

} // namespace corvel
