// The services that the symbol-building half of the reader provides, in the smallest form that lets units expand:
// a unit's file scope with its line table, the code ranges of entries given by their own attributes, and locations
// that are a plain address. Replaced whole by the full readers of symbols, types and scopes.
#include "formats/dwarf/entry_constants.h"
#include "formats/dwarf/operation_constants.h"
#include "orx/core/handle.h"
#include "vesk/readers/dwarf/line_header.h"
#include "vesk/readers/dwarf/symbol_services.h"
#include "vesk/readers/dwarf/units.h"
#include "vesk/support/address_map.h"
#include "vesk/support/complaints.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symtab_builder.h"

#include <cstring>

namespace vesk {

namespace {

CORE_ADDR text_base(const dwarf2_cu &cu) {
  return cu.objfile->sect_index_text < 0 ? 0 : cu.objfile->section_offset(cu.objfile->sect_index_text);
}

void read_file_scope(die_info *die, dwarf2_cu &cu) {
  CORE_ADDR lowpc = 0, highpc = 0;
  get_scope_pc_bounds(die, &lowpc, &highpc, cu);
  const file_and_directory names = find_file_and_directory(die, cu);
  prepare_one_comp_unit(cu, die, cu.language);
  cu.builder->start_symtab(names.name, names.comp_dir ? std::string_view(*names.comp_dir) : std::string_view(),
                           lowpc + text_base(cu));
  cu.builder->record_debugformat("DWARF 2");
  if (cu.producer) cu.builder->record_producer(cu.producer);
  if (const attribute *attr = die->own_attr(DW_AT_stmt_list); attr && attr_form_is_section_offset(attr)) {
    std::unique_ptr<line_header> lh = dwarf_decode_line_header(attr->u.unsnd, cu);
    if (lh) {
      cu.line_header = lh.release();
      dwarf_decode_lines(*cu.line_header, names.comp_dir_or_null(), cu, nullptr);
    }
  }
}

} // namespace

void process_die(die_info *die, dwarf2_cu &cu) {
  if (die && (die->tag == DW_TAG_compile_unit || die->tag == DW_TAG_partial_unit)) read_file_scope(die, cu);
}

void compute_delayed_physnames(dwarf2_cu & /*cu*/) {}

void fixup_go_packaging(dwarf2_cu & /*cu*/) {}

pc_bounds_kind dwarf2_get_pc_bounds(die_info *die, CORE_ADDR *lowpc, CORE_ADDR *highpc, dwarf2_cu &cu,
                                    partial_symtab *pst) {
  const attribute *high = dwarf2_attr(die, DW_AT_high_pc, cu);
  const attribute *low = dwarf2_attr(die, DW_AT_low_pc, cu);
  if (high && low) {
    CORE_ADDR low_value = low->u.addr, high_value = high->u.addr;
    if (high->form != DW_FORM_addr && high->form != DW_FORM_GNU_addr_index) high_value += low_value;
    if (low_value == 0 && !cu.per_cu->per_objfile->has_section_at_zero) return pc_bounds_kind::not_present;
    if (high_value <= low_value) return pc_bounds_kind::not_present;
    *lowpc = low_value;
    if (highpc) *highpc = high_value;
    return pc_bounds_kind::high_low;
  }
  if (const attribute *ranges = dwarf2_attr(die, DW_AT_ranges, cu))
    if (dwarf2_ranges_read(unsigned(ranges->u.unsnd + (die->tag == DW_TAG_compile_unit ? 0 : cu.ranges_base)), lowpc,
                           highpc, cu, pst))
      return pc_bounds_kind::ranges;
  return pc_bounds_kind::not_present;
}

void get_scope_pc_bounds(die_info *die, CORE_ADDR *lowpc, CORE_ADDR *highpc, dwarf2_cu &cu) {
  CORE_ADDR low = 0, high = 0;
  if (dwarf2_get_pc_bounds(die, &low, &high, cu, nullptr) == pc_bounds_kind::not_present) {
    low = ~CORE_ADDR{0};
    high = 0;
    for (die_info *child = die->child; child; child = child->sibling) {
      CORE_ADDR child_low = 0, child_high = 0;
      if (child->tag != DW_TAG_subprogram && child->tag != DW_TAG_lexical_block) continue;
      if (dwarf2_get_pc_bounds(child, &child_low, &child_high, cu, nullptr) == pc_bounds_kind::not_present) continue;
      low = std::min(low, child_low);
      high = std::max(high, child_high);
    }
    if (low == ~CORE_ADDR{0}) low = high = 0;
  }
  *lowpc = low;
  *highpc = high;
}

bool dwarf2_ranges_read(unsigned offset, CORE_ADDR *low_return, CORE_ADDR *high_return, dwarf2_cu &cu,
                        partial_symtab *pst) {
  objfile &record = *cu.objfile;
  dwarf2_per_objfile &state = *cu.per_cu->per_objfile;
  dwarf2_read_section(record, state.ranges);
  if (offset >= state.ranges.size) {
    complaint(symfile_complaints(), "Offset %d out of bounds for DW_AT_ranges attribute", offset);
    return false;
  }
  const unsigned addr_size = cu.header.addr_size;
  const CORE_ADDR mask = addr_size >= 8 ? ~CORE_ADDR{0} : (CORE_ADDR{1} << 8 * addr_size) - 1;
  dwarf_cursor in(state.ranges.contents(), record.oorx ? record.oorx->order() : byte_order::big, offset,
                  {.version = 2, .address_size = uint8_t(addr_size), .offset_size = 4});
  CORE_ADDR base = cu.base_address;
  bool base_known = cu.base_known;
  const CORE_ADDR baseaddr = text_base(cu);
  bool low_set = false;
  CORE_ADDR low = 0, high = 0;
  while (true) {
    const CORE_ADDR begin = in.address(), end = in.address();
    if (!in.ok()) break;
    if (begin == 0 && end == 0) break;
    if ((begin & mask) == mask) {
      base = end;
      base_known = true;
      continue;
    }
    if (!base_known) {
      complaint(symfile_complaints(), "Invalid .debug_ranges data (no base address)");
      return false;
    }
    if (begin > end) {
      complaint(symfile_complaints(), "Invalid .debug_ranges data (inverted range)");
      return false;
    }
    if (begin == end) continue;
    const CORE_ADDR range_begin = begin + base, range_end = end + base;
    if (range_begin + baseaddr == 0 && !state.has_section_at_zero) {
      complaint(symfile_complaints(), ".debug_ranges entry has start address of zero [in module %s]",
                objfile_name(record));
      continue;
    }
    if (pst && record.psymtabs_addrmap)
      record.psymtabs_addrmap->set_empty(range_begin + baseaddr, range_end + baseaddr - 1, pst);
    if (!low_set) {
      low = range_begin;
      high = range_end;
      low_set = true;
    } else {
      low = std::min(low, range_begin);
      high = std::max(high, range_end);
    }
  }
  if (!low_set) return false;
  if (low_return) *low_return = low;
  if (high_return) *high_return = high;
  return true;
}

void dwarf2_record_block_ranges(die_info * /*die*/, block * /*b*/, CORE_ADDR /*baseaddr*/, dwarf2_cu & /*cu*/) {}

CORE_ADDR decode_locdesc(const dwarf_block *blk, dwarf2_cu &cu) {
  if (blk->size == size_t(1) + cu.header.addr_size && blk->data[0] == DW_OP_addr) {
    CORE_ADDR address = 0;
    for (size_t i = 1; i < blk->size; ++i) address = address << 8 | blk->data[i];
    return address;
  }
  complaint(symfile_complaints(), "location description stack overflow");
  return 0;
}

const char *dwarf2_compute_name(const char *name, die_info * /*die*/, dwarf2_cu & /*cu*/, bool /*physname*/) {
  return name;
}

const char *typename_concat(objalloc &obstack, const char *prefix, const char *suffix, bool /*physname*/,
                            dwarf2_cu &cu) {
  const std::string_view separator = cu.language == language_java ? "." : "::";
  std::string joined = prefix && *prefix ? std::string(prefix) + std::string(separator) : std::string();
  joined += suffix ? suffix : "";
  return obstack.copy(joined).data();
}

const char *dwarf2_canonicalize_name(const char *name, dwarf2_cu & /*cu*/, objalloc & /*obstack*/) { return name; }

} // namespace vesk
