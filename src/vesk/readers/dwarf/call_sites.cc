// Call-site records: for each call instruction the return address, the callee and what the caller knows of the
// values it passed, kept by return address for the unit's symtab.
#include "vesk/readers/dwarf/call_sites.h"

#include "formats/dwarf/entry_constants.h"
#include "vesk/arch/veskarch.h"
#include "vesk/readers/dwarf/expression.h"
#include "vesk/readers/dwarf/locations.h"
#include "vesk/readers/dwarf/symbol_reading.h"
#include "vesk/readers/dwarf/units.h"
#include "vesk/support/complaints.h"
#include "vesk/support/numbers.h"
#include "vesk/symbols/objfile.h"
#include "vesk/types/type.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace vesk {
namespace {

/// Whether a DWARF register is the architecture's stack pointer.
bool is_stack_pointer(veskarch *arch, int dwarf_reg) {
  return arch && veskarch_sp_regnum(arch) >= 0 &&
         veskarch_dwarf2_reg_to_regnum(arch, dwarf_reg) == veskarch_sp_regnum(arch);
}

void set_target(call_site &site, die_info *die, dwarf2_cu &cu) {
  const attribute *attr = dwarf2_attr(die, DW_AT_GNU_call_site_target, cu);
  if (attr == nullptr) attr = dwarf2_attr(die, DW_AT_abstract_origin, cu);
  if (attr == nullptr || (attr_form_is_block(attr) && attr->block()->size == 0)) return;
  if (attr_form_is_block(attr)) {
    auto *baton = cu.objfile->objfile_obstack.make<dwarf2_locexpr_baton>();
    baton->data = std::span<const uint8_t>(attr->block()->data, attr->block()->size);
    baton->per_cu = cu.per_cu;
    site.target_kind = FIELD_LOC_KIND_DWARF_BLOCK;
    site.target.block = baton;
    return;
  }
  if (attr_form_is_ref(attr)) {
    dwarf2_cu *target_cu = &cu;
    die_info *target = follow_die_ref(die, attr, target_cu);
    vesk_assert(target_cu->objfile == cu.objfile);
    if (die_is_declaration(target, *target_cu)) {
      const char *physname = dwarf2_string_attr(target, DW_AT_linkage_name, *target_cu);
      if (physname == nullptr) physname = dwarf2_string_attr(target, DW_AT_MIPS_linkage_name, *target_cu);
      if (physname == nullptr) physname = dwarf2_physname(nullptr, target, *target_cu);
      if (physname == nullptr) {
        complaint(symfile_complaints(),
                  "DW_AT_GNU_call_site_target target DIE has invalid physname, for referencing DIE 0x%x [in module "
                  "%s]",
                  unsigned(die->offset), objfile_name_of(cu));
        return;
      }
      site.target_kind = FIELD_LOC_KIND_PHYSNAME;
      site.target.physname = physname;
    } else {
      CORE_ADDR lowpc = 0;
      if (dwarf2_get_pc_bounds(target, &lowpc, nullptr, *target_cu, nullptr) == pc_bounds_kind::not_present) {
        complaint(symfile_complaints(),
                  "DW_AT_GNU_call_site_target target DIE has invalid low pc, for referencing DIE 0x%x [in module "
                  "%s]",
                  unsigned(die->offset), objfile_name_of(cu));
        return;
      }
      site.target_kind = FIELD_LOC_KIND_PHYSADDR;
      site.target.physaddr = lowpc + text_offset_of(cu);
    }
    return;
  }
  complaint(symfile_complaints(),
            "DW_TAG_GNU_call_site DW_AT_GNU_call_site_target is neither block nor reference, for DIE 0x%x [in module "
            "%s]",
            unsigned(die->offset), objfile_name_of(cu));
}

/// Fills one parameter from its entry; false when the entry is skipped.
bool read_parameter(call_site_parameter &parameter, die_info *child, dwarf2_cu &cu) {
  const attribute *loc = dwarf2_attr(child, DW_AT_location, cu);
  const attribute *origin = dwarf2_attr(child, DW_AT_abstract_origin, cu);
  if (loc == nullptr && origin && attr_form_is_ref(origin)) {
    const sect_offset offset = dwarf2_get_ref_die_offset(origin);
    if (!cu.header.contains(offset)) {
      complaint(symfile_complaints(),
                "DW_AT_abstract_origin offset is not in CU for DW_TAG_GNU_call_site child DIE 0x%x [in module %s]",
                unsigned(child->offset), objfile_name_of(cu));
      return false;
    }
    parameter.kind = CALL_SITE_PARAMETER_PARAM_OFFSET;
    parameter.u.param_offset = offset - cu.header.offset;
  } else if (loc == nullptr || origin != nullptr || !attr_form_is_block(loc)) {
    complaint(symfile_complaints(),
              "No DW_FORM_block* DW_AT_location for DW_TAG_GNU_call_site child DIE 0x%x [in module %s]",
              unsigned(child->offset), objfile_name_of(cu));
    return false;
  } else {
    const std::span<const uint8_t> block(loc->block()->data, loc->block()->size);
    veskarch *arch = get_objfile_arch(*cu.objfile);
    if (const int reg = dwarf_block_to_dwarf_reg(block); reg != -1) {
      parameter.kind = CALL_SITE_PARAMETER_DWARF_REG;
      parameter.u.dwarf_reg = reg;
    } else if (const auto offset =
                   dwarf_block_to_sp_offset(block, [&](int dwarf_reg) { return is_stack_pointer(arch, dwarf_reg); })) {
      parameter.kind = CALL_SITE_PARAMETER_FB_OFFSET;
      parameter.u.fb_offset = CORE_ADDR(*offset);
    } else {
      complaint(symfile_complaints(),
                "Only single DW_OP_reg or DW_OP_fbreg is supported for DW_FORM_block* DW_AT_location is supported "
                "for DW_TAG_GNU_call_site child DIE 0x%x [in module %s]",
                unsigned(child->offset), objfile_name_of(cu));
      return false;
    }
  }
  const attribute *value = dwarf2_attr(child, DW_AT_GNU_call_site_value, cu);
  if (value == nullptr || !attr_form_is_block(value)) {
    complaint(symfile_complaints(),
              "No DW_FORM_block* DW_AT_GNU_call_site_value for DW_TAG_GNU_call_site child DIE 0x%x [in module %s]",
              unsigned(child->offset), objfile_name_of(cu));
    return false;
  }
  parameter.value = {value->block()->data, value->block()->size};
  parameter.data_value = {};
  if (const attribute *data_value = dwarf2_attr(child, DW_AT_GNU_call_site_data_value, cu)) {
    if (attr_form_is_block(data_value))
      parameter.data_value = {data_value->block()->data, data_value->block()->size};
    else
      complaint(symfile_complaints(),
                "No DW_FORM_block* DW_AT_GNU_call_site_data_value for DW_TAG_GNU_call_site child DIE 0x%x [in "
                "module %s]",
                unsigned(child->offset), objfile_name_of(cu));
  }
  return true;
}

void link_tail_call(call_site &site, die_info *die, dwarf2_cu &cu) {
  die_info *func = die->parent;
  while (func && func->tag != DW_TAG_subprogram && func->tag != DW_TAG_subroutine_type) func = func->parent;
  auto cannot_find = [&] {
    complaint(symfile_complaints(), "Cannot find function owning DW_TAG_GNU_call_site DIE 0x%x [in module %s]",
              unsigned(die->offset), objfile_name_of(cu));
  };
  if (func == nullptr) return cannot_find();
  // Without every call site listed, the function's list of tail calls would be incomplete.
  if (!dwarf2_flag_true_p(func, DW_AT_GNU_all_call_sites, cu) &&
      !dwarf2_flag_true_p(func, DW_AT_GNU_all_tail_call_sites, cu))
    return;
  type *function_type = get_die_type(func, cu);
  if (function_type == nullptr) return cannot_find();
  if (function_type->code() != TYPE_CODE_FUNC) return cannot_find();
  func_type *stuff = function_type->main_type->type_specific.func_stuff;
  if (function_type->main_type->type_specific_field != TYPE_SPECIFIC_FUNC || stuff == nullptr) return cannot_find();
  site.tail_call_next = static_cast<call_site *>(const_cast<void *>(stuff->tail_call_list));
  stuff->tail_call_list = &site;
}

} // namespace

void read_call_site_scope(die_info *die, dwarf2_cu &cu) {
  const attribute *low = dwarf2_attr(die, DW_AT_low_pc, cu);
  if (low == nullptr) {
    complaint(symfile_complaints(), "missing DW_AT_low_pc for DW_TAG_GNU_call_site DIE 0x%x [in module %s]",
              unsigned(die->offset), objfile_name_of(cu));
    return;
  }
  const CORE_ADDR pc = low->address() + text_offset_of(cu);
  if (cu.call_sites.contains(pc)) {
    complaint(symfile_complaints(), "Duplicate PC %s for DW_TAG_GNU_call_site DIE 0x%x [in module %s]",
              paddress(get_objfile_arch(*cu.objfile), pc), unsigned(die->offset), objfile_name_of(cu));
    return;
  }
  size_t nparams = 0;
  for (die_info *child = die->child; child && child->tag; child = child->sibling) {
    if (child->tag != DW_TAG_GNU_call_site_parameter) {
      complaint(symfile_complaints(),
                "Tag %d is not DW_TAG_GNU_call_site_parameter in DW_TAG_GNU_call_site child DIE 0x%x [in module %s]",
                int(child->tag), unsigned(child->offset), objfile_name_of(cu));
      continue;
    }
    ++nparams;
  }
  call_site *site = cu.objfile->objfile_obstack.make<call_site>();
  site->parameter = cu.objfile->objfile_obstack.make_array<call_site_parameter>(nparams);
  cu.call_sites.add(pc, site);
  site->pc = pc;
  if (dwarf2_flag_true_p(die, DW_AT_GNU_tail_call, cu)) link_tail_call(*site, die, cu);
  set_target(*site, die, cu);
  site->per_cu = cu.per_cu;
  for (die_info *child = die->child; child && child->tag; child = child->sibling) {
    if (child->tag != DW_TAG_GNU_call_site_parameter) continue;
    vesk_assert(site->parameter_count < nparams);
    if (read_parameter(site->parameter[site->parameter_count], child, cu)) ++site->parameter_count;
  }
}

const call_site_table *make_call_site_table(unit_call_sites &sites, objalloc &arena) {
  const std::span<const std::pair<CORE_ADDR, call_site *>> sorted = sites.sorted();
  if (sorted.empty()) return nullptr;
  const std::span<CORE_ADDR> pcs = arena.make_array<CORE_ADDR>(sorted.size());
  const std::span<call_site *> items = arena.make_array<call_site *>(sorted.size());
  for (size_t at = 0; at < sorted.size(); ++at) std::tie(pcs[at], items[at]) = sorted[at];
  return arena.make<call_site_table>(call_site_table{pcs, items});
}

} // namespace vesk
