// Call sites: what the DWARF of a caller says of each call instruction, kept in its unit's symtab by return address
// for the entry values of the callee's parameters and for chains of tail calls.
#pragma once

#include "vesk/readers/dwarf/expression.h"
#include "vesk/support/core_addr.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"

#include <cstdint>
#include <span>

class objalloc;

namespace vesk {

struct dwarf2_locexpr_baton;
struct dwarf2_per_cu_data;
class unit_call_sites;

/// What the caller knows of one parameter's value at the call.
struct call_site_parameter {
  call_site_parameter_kind kind = CALL_SITE_PARAMETER_DWARF_REG;
  call_site_parameter_u u{};
  /// The expressions of the value and of what it points to; the second may be empty.
  std::span<const uint8_t> value, data_value;
};

struct call_site {
  /// The return address.
  CORE_ADDR pc = 0;
  /// The next call site in the calling function's list of tail calls.
  call_site *tail_call_next = nullptr;
  /// The callee, as `target_kind` tells: an expression (null when unknown), a linkage name or an address.
  union {
    dwarf2_locexpr_baton *block;
    const char *physname;
    CORE_ADDR physaddr;
  } target{.block = nullptr};
  dwarf2_per_cu_data *per_cu = nullptr;
  std::span<call_site_parameter> parameter;
  /// How many of the slots in `parameter` hold a parameter read whole; a damaged one leaves its slot at the end.
  uint32_t parameter_count = 0;
  field_loc_kind target_kind = FIELD_LOC_KIND_DWARF_BLOCK;
};
// A program has a call site for each call its code makes.
static_assert(sizeof(call_site) == 56);

/// The call sites read from a unit, as the table that its symtab keeps in `arena`; null when there are none.
const call_site_table *make_call_site_table(unit_call_sites &sites, objalloc &arena);

} // namespace vesk
