// Putting values into SPARC fields, and the relocations for those that must wait for the linker.
#pragma once

#include "orx/core/relocation.h"
#include "sorna/model/fixup.h"
#include "sorna/model/segment.h"

#include <optional>

namespace sorna {

/// The address that a pc-relative value is measured from.
int64_t md_pcrel_from(const fixup &fix);

/// Writes `value` into the field, and marks the fix-up done when no relocation is needed.
void md_apply_fix(assembly &as, fixup &fix, int64_t value);

/// Tells that a value that fits its field only as a run of bits is read as another number. A number written in decimal
/// says which number is meant, so that is an error; `where` is the statement's place when empty.
void check_signed_reading(assembly &as, orx_reloc_code_real_type code, int64_t value, bool decimal,
                          source_position where = {});

/// Whether the relocation must name the fix-up's own symbol, even where its section and an offset would reach the same
/// place: for thread-local and vtable codes, and for some of position-independent code.
bool sparc_fix_needs_symbol(const assembly &as, const fixup &fix);

struct relocation_request {
  const reloc_howto_type *howto;
  int64_t addend;
};

/// The relocation, at the fix-up's address and against its symbol; nothing after an error.
std::optional<relocation_request> tc_gen_reloc(assembly &as, const segment &section, const fixup &fix);

} // namespace sorna
