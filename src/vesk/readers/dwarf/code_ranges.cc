// The code ranges of entries: from their low and high addresses and from their lists in `.debug_ranges`; the bounds
// of a scope, and the ranges that a block records.
#include "formats/dwarf/entry_constants.h"
#include "vesk/arch/veskarch.h"
#include "vesk/languages/language.h"
#include "vesk/readers/dwarf/entries.h"
#include "vesk/readers/dwarf/line_header.h"
#include "vesk/readers/dwarf/locations.h"
#include "vesk/readers/dwarf/symbol_reading.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/address_map.h"
#include "vesk/support/complaints.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/stack_room.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/symtab_builder.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/target_integer.h"
#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include <algorithm>

namespace vesk {
namespace {

bool has_section_at_zero(const dwarf2_cu &cu) { return cu.per_cu->per_objfile->has_section_at_zero; }
/// The high pc of an entry with a low pc: an address, or an offset from the low pc.
CORE_ADDR high_pc_of(const attribute *high, CORE_ADDR low) {
  return high->form == DW_FORM_addr || high->form == DW_FORM_GNU_addr_index ? high->address() : low + high->unsnd();
}

/// Reads the range list at `offset`, calling `each(begin, end)` for each usable entry with the base added; false
/// when the list gives no range or is damaged.
template <class Each> bool walk_ranges(uint64_t offset, dwarf2_cu &cu, bool in_bounds_complaint_long, Each each) {
  dwarf2_section_info &section = cu.per_cu->per_objfile->ranges;
  dwarf2_read_section(*cu.objfile, section);
  if (offset >= section.size) {
    if (in_bounds_complaint_long)
      complaint(symfile_complaints(), "Offset %lu out of bounds for DW_AT_ranges attribute", (unsigned long)offset);
    else
      complaint(symfile_complaints(), "Offset %d out of bounds for DW_AT_ranges attribute", int(offset));
    return false;
  }
  const size_t addr_size = cu.header.addr_size;
  veskarch *arch = get_objfile_arch(*cu.objfile);
  const orx_endian order = arch ? veskarch_byte_order(arch) : ORX_ENDIAN_BIG;
  const uint64_t mask = addr_size >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * addr_size)) - 1;
  bool base_known = cu.base_known;
  CORE_ADDR base = cu.base_address;
  const uint8_t *p = section.buffer + offset, *end = section.buffer + section.size;
  bool any = false;
  for (;;) {
    if (size_t(end - p) < 2 * addr_size) break;
    const uint64_t begin = extract_unsigned_integer(p, addr_size, order);
    const uint64_t finish = extract_unsigned_integer(p + addr_size, addr_size, order);
    p += 2 * addr_size;
    if (begin == 0 && finish == 0) break;
    if ((begin & mask) == mask) {
      base = finish;
      base_known = true;
      continue;
    }
    if (!base_known) {
      complaint(symfile_complaints(), "Invalid .debug_ranges data (no base address)");
      return false;
    }
    if (begin > finish) {
      complaint(symfile_complaints(), "Invalid .debug_ranges data (inverted range)");
      return false;
    }
    if (begin == finish) continue;
    if (begin + base + text_offset_of(cu) == 0 && !has_section_at_zero(cu)) {
      complaint(symfile_complaints(), ".debug_ranges entry has start address of zero [in module %s]",
                objfile_name_of(cu));
      continue;
    }
    each(begin + base, finish + base);
    any = true;
  }
  return any;
}

/// Each address range [begin, end) of an entry's code, from its low and high addresses and from its range list.
template <class Each> void for_each_entry_range(die_info *die, dwarf2_cu &cu, Each each) {
  if (const attribute *high_attr = dwarf2_attr(die, DW_AT_high_pc, cu))
    if (const attribute *low_attr = dwarf2_attr(die, DW_AT_low_pc, cu)) {
      const CORE_ADDR low = low_attr->address(), high = high_pc_of(high_attr, low);
      if (high > low) each(low, high);
    }
  if (const attribute *ranges = dwarf2_attr(die, DW_AT_ranges, cu)) {
    const uint64_t offset = ranges->unsnd() + (die->tag != DW_TAG_compile_unit ? cu.ranges_base : 0);
    walk_ranges(offset, cu, true, each);
  }
}

} // namespace

pc_bounds_kind dwarf2_get_pc_bounds(die_info *die, CORE_ADDR *lowpc, CORE_ADDR *highpc, dwarf2_cu &cu,
                                    partial_symtab *pst) {
  CORE_ADDR low = 0, high = 0;
  pc_bounds_kind kind;
  if (const attribute *high_attr = dwarf2_attr(die, DW_AT_high_pc, cu)) {
    const attribute *low_attr = dwarf2_attr(die, DW_AT_low_pc, cu);
    if (low_attr == nullptr) return pc_bounds_kind::not_present;
    low = low_attr->address();
    high = high_pc_of(high_attr, low);
    kind = pc_bounds_kind::high_low;
  } else if (const attribute *ranges = dwarf2_attr(die, DW_AT_ranges, cu)) {
    const uint64_t offset = ranges->unsnd() + (die->tag != DW_TAG_compile_unit ? cu.ranges_base : 0);
    if (!dwarf2_ranges_read(unsigned(offset), &low, &high, cu, pst)) return pc_bounds_kind::not_present;
    kind = pc_bounds_kind::ranges;
  } else {
    return pc_bounds_kind::not_present;
  }
  if (high <= low) return pc_bounds_kind::not_present;
  if (low == 0 && !has_section_at_zero(cu)) return pc_bounds_kind::not_present;
  *lowpc = low;
  if (highpc) *highpc = high;
  return kind;
}

bool dwarf2_ranges_read(unsigned offset, CORE_ADDR *low_return, CORE_ADDR *high_return, dwarf2_cu &cu,
                        partial_symtab *pst) {
  CORE_ADDR low = ~CORE_ADDR(0), high = 0;
  const CORE_ADDR text = text_offset_of(cu);
  const bool any = walk_ranges(offset, cu, false, [&](CORE_ADDR begin, CORE_ADDR end) {
    if (pst && cu.objfile->psymtabs_addrmap) cu.objfile->psymtabs_addrmap->set_empty(begin + text, end + text - 1, pst);
    low = std::min(low, begin);
    high = std::max(high, end);
  });
  if (!any) return false;
  *low_return = low;
  if (high_return) *high_return = high;
  return true;
}

void get_scope_pc_bounds(die_info *die, CORE_ADDR *lowpc, CORE_ADDR *highpc, dwarf2_cu &cu);

namespace {

void dwarf2_get_subprogram_pc_bounds(die_info *die, CORE_ADDR &lowpc, CORE_ADDR &highpc, dwarf2_cu &cu) {
  CORE_ADDR low = 0, high = 0;
  if (dwarf2_get_pc_bounds(die, &low, &high, cu, nullptr) != pc_bounds_kind::not_present) {
    lowpc = std::min(lowpc, low);
    highpc = std::max(highpc, high);
  }
  if (cu.language != language_ada) return;
  for_each_child(die, [&](die_info *child) {
    if (child->tag == DW_TAG_subprogram || child->tag == DW_TAG_lexical_block)
      dwarf2_get_subprogram_pc_bounds(child, lowpc, highpc, cu);
  });
}

} // namespace

void get_scope_pc_bounds(die_info *die, CORE_ADDR *lowpc, CORE_ADDR *highpc, dwarf2_cu &cu) {
  CORE_ADDR best_low = ~CORE_ADDR(0), best_high = 0;
  CORE_ADDR current_low = 0, current_high = 0;
  if (dwarf2_get_pc_bounds(die, &current_low, &current_high, cu, nullptr) != pc_bounds_kind::not_present) {
    best_low = current_low;
    best_high = current_high;
  } else {
    for_each_child(die, [&](die_info *child) {
      switch (child->tag) {
      case DW_TAG_subprogram: dwarf2_get_subprogram_pc_bounds(child, best_low, best_high, cu); break;
      case DW_TAG_namespace:
      case DW_TAG_module: {
        CORE_ADDR low = ~CORE_ADDR(0), high = 0;
        get_scope_pc_bounds(child, &low, &high, cu);
        if (low != ~CORE_ADDR(0)) {
          best_low = std::min(best_low, low);
          best_high = std::max(best_high, high);
        }
        break;
      }
      default: break;
      }
    });
  }
  *lowpc = best_low;
  *highpc = best_high;
}

void dwarf2_record_block_ranges(die_info *die, block *b, CORE_ADDR baseaddr, dwarf2_cu &cu) {
  for_each_entry_range(die, cu, [&](CORE_ADDR begin, CORE_ADDR end) {
    cu.builder->record_block_range(b, begin + baseaddr, end + baseaddr - 1);
  });
}
} // namespace vesk
