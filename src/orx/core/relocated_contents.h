// A section's bytes with its relocations applied by the generic engine. Debugging sections of a relocatable object only
// make sense in that form, and a link falls back on it for an input of a foreign format.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "orx/core/types.h"

/// Hears what happens to each relocation. By default it is silent.
class relocation_observer {
public:
  virtual ~relocation_observer() = default;

  /// Every entry, as it is after it was applied; a relocatable link writes these out.
  virtual void applied(const asection &, const arelent &) {}

  // Trouble after which the remaining entries are still applied.
  virtual void undefined_symbol(asection &, const arelent &) {}
  virtual void reloc_overflow(asection &, const arelent &) {}
  virtual void reloc_dangerous(asection &, const arelent &, std::string_view /*message*/) {}

  // Trouble that fails the section with `orx_error_bad_value`.
  virtual void out_of_range(asection &, const arelent &) {}
  virtual void not_supported(asection &, const arelent &) {} ///< The entry may lack a howto.
};

/// Reads an input section into `buffer` and relocates it for its place in the output. `relocatable_output` is null for
/// a final link. `symbols` is the table of the section's owner.
[[nodiscard]] bool orx_generic_get_relocated_section_contents(asection &section, byte_span buffer,
                                                              std::span<asymbol *const> symbols,
                                                              orx *relocatable_output, relocation_observer &observer);

/// Whether `section` belongs to a relocatable object and has relocations. If not, its stored bytes are final.
bool orx_section_needs_relocation(const asection &section);

/// The bytes of `section` as a link of its file alone would make them. Without `symbols` the file's own are read.
[[nodiscard]] std::optional<byte_vector>
orx_simple_get_relocated_section_contents(asection &section, std::span<asymbol *const> symbols = {});
/// The same into `buffer`, which must hold the whole section.
[[nodiscard]] bool orx_simple_get_relocated_section_contents(asection &section, byte_span buffer,
                                                             std::span<asymbol *const> symbols = {});
