// Searching the howto table of a format: by name, and for the equal of a relocation that another format has read,
// whose type number means something else here.
#pragma once

#include <optional>
#include <span>

#include "orx/core/error.h"
#include "orx/core/relocation.h"

/// `entry` as one of `howtos`, the table of the format of `output`, with the same effect. An entry that already uses
/// the table is returned as it is. When no row does the same: a report, and `orx_error_bad_value`.
std::optional<arelent> orx_translate_reloc(const orx &output, std::span<const reloc_howto_type> howtos, arelent entry);

/// `entry` carried over to `own`, a howto of another table with the same effect. A relative field whose value counts
/// from another place takes the difference into its addend.
arelent orx_reloc_with_howto(arelent entry, const reloc_howto_type &own);

/// Reports that `output` has no howto that does what `given` does, and fails with `orx_error_bad_value`.
orx_failure orx_unsupported_reloc(const orx &output, const reloc_howto_type *given);

/// The row of `howtos` that has this name, in either case; null when there is none.
const reloc_howto_type *orx_find_howto(std::span<const reloc_howto_type> howtos, std::string_view name);
