/*
 * Finds attributes and entries across the references that DWARF entries make to one another. An
 * attribute missing from an entry is looked for along its specification and abstract origin links,
 * and each link is resolved by section offset or type signature, loading the unit that holds the
 * target if need be. The resolvers take the current unit by reference and move it to the unit of
 * the entry found, so a caller that still needs the first unit must keep its own pointer. The
 * naming and dumping functions serve messages and diagnostics.
 */
#include "formats/dwarf/entry_constants.h"
#include "formats/dwarf/names.h"
#include "vesk/readers/dwarf/entry_reading.h"
#include "vesk/readers/dwarf/index_reader.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/dwarf/type_units.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vesk {

std::string_view dwarf_tag_name(unsigned tag) { return get_DW_TAG_name(tag).value_or("DW_TAG_<unknown>"); }

std::string_view dwarf_attr_name(unsigned attr) {
  // The code is shared by two producers' extensions; the reader knows it by the one name.
  if (attr == 0x2000) return "DW_AT_HP_block_index";
  return get_DW_AT_name(attr).value_or("DW_AT_<unknown>");
}

std::string_view dwarf_form_name(unsigned form) { return get_DW_FORM_name(form).value_or("DW_FORM_<unknown>"); }

void unsupported_reference_form(const attribute *attr) {
  complaint(symfile_complaints(), "unsupported die ref attribute form: '%s'", dwarf_form_name(attr ? attr->form : 0));
}

// Needs an attribute, unlike unsupported_reference_form, which reports form 0 for null.
void attribute_not_constant(const attribute *attr) {
  complaint(symfile_complaints(), "Attribute value is not a constant (%s)", dwarf_form_name(attr->form));
}

namespace {

/// The entry's own attribute of that name; without one, null, with `follow` the last of its `DW_AT_specification`
/// and `DW_AT_abstract_origin` (or null).
const attribute *own_attr_or_origin(const die_info *die, uint32_t name, const attribute *&follow) {
  // Cleared on each call, so that a link from the previous entry of a chain cannot be followed
  // again.
  follow = nullptr;
  // Skips the scan when the entry can have neither the attribute nor a link. Both tests must lean
  // towards true, since a wrong no would hide an attribute that is there.
  if (!die->may_have(name) && !die->may_lead_on()) return nullptr;
  for (const attribute &attr : die->attrs) {
    if (attr.name == name) return &attr;
    if (attr.name == DW_AT_specification || attr.name == DW_AT_abstract_origin) follow = &attr;
  }
  return nullptr;
}

/// The rest of `dwarf2_attr`, from an entry that lacks the attribute but names another through `follow`.
[[gnu::noinline]] const attribute *attr_through_origins(const die_info *die, uint32_t name, dwarf2_cu &start_cu,
                                                        const attribute *follow) {
  // A local pointer follows the chain from unit to unit, and the caller's unit stays as it was.
  dwarf2_cu *cu = &start_cu;
  // A chain that comes back to an entry already seen is damaged: it ends as if the attribute were absent. Most
  // chains are one or two steps long, and are kept without the heap.
  using step = std::pair<dwarf2_cu *, sect_offset>;
  std::array<step, 8> first_seen;
  size_t steps = 0;
  std::vector<step> more_seen;
  // Only the filled part of the array is compared: after 10 steps, 8 are in the array and 2 in the
  // vector. The unit is part of the key because equal offsets can occur in different files.
  const auto seen_before = [&](const step &at) {
    return std::find(first_seen.begin(), first_seen.begin() + std::min(steps, first_seen.size()), at) !=
               first_seen.begin() + std::min(steps, first_seen.size()) ||
           std::find(more_seen.begin(), more_seen.end(), at) != more_seen.end();
  };
  while (true) {
    // The entry is noted before its link is followed, so even one that refers to itself is caught
    // on the first step. For A to B to A, A and B are noted, and the second arrival at A ends the
    // search.
    if (steps < first_seen.size())
      first_seen[steps] = {cu, die->offset};
    else
      more_seen.emplace_back(cu, die->offset);
    ++steps;
    const die_info *from = die;
    // This also moves `cu` to the target's unit, against which the next link has to be resolved.
    die = follow_die_ref(from, follow, cu);
    if (seen_before({cu, die->offset})) {
      complaint(symfile_complaints(),
                "DW_AT_specification or DW_AT_abstract_origin of DIE at 0x%x leads back to itself [in module %s]",
                from->offset, objfile_name_of(*cu));
      return nullptr;
    }
    if (const attribute *own = own_attr_or_origin(die, name, follow)) return own;
    if (follow == nullptr) return nullptr;
  }
}

} // namespace

// The attribute returned may belong to an entry of another unit, and the caller is not told which.
const attribute *dwarf2_attr_of_origin(const die_info *die, uint32_t name, dwarf2_cu &start_cu) {
  const attribute *follow = nullptr;
  if (const attribute *own = own_attr_or_origin(die, name, follow)) return own;
  return follow ? attr_through_origins(die, name, start_cu, follow) : nullptr;
}

void string_form_expected(const die_info *die, uint32_t name, dwarf2_cu &cu) {
  complaint(symfile_complaints(), "string type expected for attribute %s for DIE at 0x%x in module %s",
            dwarf_attr_name(name), die->offset, objfile_name_of(cu));
}

// Gives null when no entry starts at the offset or the unit may not refer there. `ref_cu` moves
// once the target unit is known, so it can have changed even when the result is null.
die_info *follow_die_offset(sect_offset offset, bool offset_in_dwz, dwarf2_cu *&ref_cu) {
  dwarf2_cu *cu = ref_cu;
  if (cu->per_cu == nullptr)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "cu->per_cu != NULL");
  dwarf2_per_objfile &state = *cu->per_cu->per_objfile;
  dwarf2_cu *target_cu = cu;
  if (cu->per_cu->is_debug_types) {
    // A type unit can only refer into itself.
    if (!cu->header.contains(offset)) return nullptr;
  } else if (offset_in_dwz != cu->per_cu->is_dwz || !cu->header.contains(offset)) {
    // The offset is outside this unit or in the other file, so the containing unit is looked up
    // and, if the queue asks for it, loaded before its entries are searched.
    dwarf2_per_cu_data *per_cu = dwarf2_find_containing_comp_unit(offset, offset_in_dwz, state);
    if (maybe_queue_comp_unit(cu, *per_cu, cu->language)) load_full_comp_unit(*per_cu, cu->language);
    target_cu = per_cu->cu;
  } else if (cu->dies == nullptr) {
    // The reference stays within this unit, but its entries are not loaded. That is expected only
    // while partial symbols are being read; at any other time it is an internal error.
    if (!state.reading_partial_symbols)
      internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__,
                     "dwarf2_per_objfile->reading_partial_symbols");
    load_full_comp_unit(*cu->per_cu, language_minimal);
  }
  if (target_cu == nullptr) return nullptr;
  ref_cu = target_cu;
  return target_cu->die_hash.find(offset);
}

die_info *follow_die_ref(const die_info *src_die, const attribute *attr, dwarf2_cu *&ref_cu) {
  const sect_offset offset = dwarf2_get_ref_die_offset(attr);
  // Kept for the message, which names the referring unit's file even if `ref_cu` has moved.
  dwarf2_cu *cu = ref_cu;
  // The alternate form leads into the alternate file, while a reference from a unit already there
  // stays in that file whatever its form.
  const bool in_dwz = attr->form == DW_FORM_GNU_ref_alt || cu->per_cu->is_dwz;
  die_info *die = follow_die_offset(offset, in_dwz, ref_cu);
  if (die == nullptr)
    error("Dwarf Error: Cannot find DIE at 0x%x referenced from DIE at 0x%x [in module %s]", offset, src_die->offset,
          objfile_name_of(*cu));
  return die;
}

// Looks the type up in its type unit, reading that unit first if needed. Unlike follow_die_offset,
// it leaves `ref_cu` alone when the entry is not found, so follow_die_sig can still name the
// referring unit's file in its error.
die_info *follow_die_sig_1(const die_info * /*src_die*/, signatured_type &sig_type, dwarf2_cu *&ref_cu) {
  dwarf2_cu *cu = ref_cu;
  if (maybe_queue_comp_unit(cu, sig_type, language_minimal)) read_signatured_type(sig_type);
  dwarf2_cu *sig_cu = sig_type.cu;
  if (sig_cu == nullptr) internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "sig_cu != NULL");
  // A zero offset means the type's place in the section is still unset, so there is nothing valid
  // to look up.
  if (sig_type.type_offset_in_section == 0)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__,
                   "sig_type->type_offset_in_section.sect_off != 0");
  die_info *found = sig_cu->die_hash.find(sig_type.type_offset_in_section);
  if (found == nullptr) return nullptr;
  // Indexes before version 8 do not say which type units a unit uses: the type unit's symtab becomes an include of
  // the unit's.
  dwarf2_per_objfile &state = *cu->per_cu->per_objfile;
  if (state.index_table && dwarf2_index_version(state) <= 7) cu->per_cu->imported_symtabs.push_back(&sig_type);
  ref_cu = sig_cu;
  return found;
}

namespace {

die_info *follow_die_sig(const die_info *src_die, const attribute *attr, dwarf2_cu *&ref_cu) {
  const uint64_t signature = attr->u.signature;
  signatured_type *sig_type = lookup_signatured_type(*ref_cu, signature);
  if (sig_type == nullptr)
    error("Dwarf Error: Cannot find signatured DIE %s referenced from DIE at 0x%x [in module %s]",
          format("0x%lx", signature), src_die->offset, objfile_name_of(*ref_cu));
  die_info *die = follow_die_sig_1(src_die, *sig_type, ref_cu);
  if (die == nullptr) {
    // The referring entry is printed before the error ends the operation, as the message itself
    // gives only its offset.
    dump_die_shallow(*vesk_stderr(), 0, src_die);
    error("Dwarf Error: Problem reading signatured DIE %s referenced from DIE at 0x%x [in module %s]",
          format("0x%lx", signature), src_die->offset, objfile_name_of(*ref_cu));
  }
  return die;
}

} // namespace

die_info *follow_die_ref_or_sig(const die_info *src_die, const attribute *attr, dwarf2_cu *&ref_cu) {
  if (attr_form_is_ref(attr)) return follow_die_ref(src_die, attr, ref_cu);
  if (attr && attr->form == DW_FORM_ref_sig8) return follow_die_sig(src_die, attr, ref_cu);
  dump_die_shallow(*vesk_stderr(), 0, src_die);
  // Control does not come back from the error, which is why no value is returned after it.
  error("Dwarf Error: Expected reference attribute [in module %s]", objfile_name_of(*ref_cu));
}

void dump_die_shallow(ui_file &f, int indent, const die_info *die) {
  const std::string pad(size_t(indent), ' ');
  fprintf_unfiltered(f, "%sDie: %s (abbrev %d, offset 0x%x)\n", pad, dwarf_tag_name(die->tag), die->abbrev,
                     die->offset);
  if (die->parent) fprintf_unfiltered(f, "%s  parent at offset: 0x%x\n", pad, die->parent->offset);
  fprintf_unfiltered(f, "%s  has children: %s\n", pad, die->child ? "TRUE" : "FALSE");
  fprintf_unfiltered(f, "%s  attributes:\n", pad);
  for (const attribute &attr : die->attrs) {
    fprintf_unfiltered(f, "%s    %s (%s) ", pad, dwarf_attr_name(attr.name), dwarf_form_name(attr.form));
    switch (attr.form) {
    case DW_FORM_addr:
    case DW_FORM_GNU_addr_index: fprintf_unfiltered(f, "address: %s", format("0x%lx", attr.u.addr)); break;
    case DW_FORM_block2:
    case DW_FORM_block4:
    case DW_FORM_block:
    // Only the size of a block or expression is printed, never its bytes.
    case DW_FORM_block1: fprintf_unfiltered(f, "block: size %s", format("%lu", attr.u.blk->size)); break;
    case DW_FORM_exprloc: fprintf_unfiltered(f, "expression: size %s", format("%lu", attr.u.blk->size)); break;
    case DW_FORM_ref_addr: fprintf_unfiltered(f, "ref address: %s", format("0x%lx", attr.u.unsnd)); break;
    case DW_FORM_GNU_ref_alt: fprintf_unfiltered(f, "alt ref address: %s", format("0x%lx", attr.u.unsnd)); break;
    case DW_FORM_ref1:
    case DW_FORM_ref2:
    case DW_FORM_ref4:
    case DW_FORM_ref8:
    case DW_FORM_ref_udata: fprintf_unfiltered(f, "constant ref: 0x%lx (adjusted)", attr.u.unsnd); break;
    case DW_FORM_data1:
    case DW_FORM_data2:
    case DW_FORM_data4:
    case DW_FORM_data8:
    case DW_FORM_udata: fprintf_unfiltered(f, "constant: %s", format("%lu", attr.u.unsnd)); break;
    case DW_FORM_sdata: fprintf_unfiltered(f, "constant: %s", format("%ld", attr.u.snd)); break;
    case DW_FORM_sec_offset: fprintf_unfiltered(f, "section offset: %s", format("%lu", attr.u.unsnd)); break;
    case DW_FORM_ref_sig8: fprintf_unfiltered(f, "signature: %s", format("0x%lx", attr.u.signature)); break;
    case DW_FORM_string:
    case DW_FORM_strp:
    case DW_FORM_GNU_str_index:
    case DW_FORM_GNU_strp_alt:
      // The string pointer may be null and is then printed as an empty string.
      fprintf_unfiltered(f, "string: \"%s\" (%s canonicalized)", attr.u.str ? attr.u.str : "",
                         attr.string_is_canonical ? "is" : "not");
      break;
    case DW_FORM_flag: fprintf_unfiltered(f, "flag: %s", attr.u.unsnd ? "TRUE" : "FALSE"); break;
    case DW_FORM_flag_present: fprintf_unfiltered(f, "flag: TRUE"); break;
    case DW_FORM_indirect: fprintf_unfiltered(f, "unexpected attribute form: DW_FORM_indirect"); break;
    default: fprintf_unfiltered(f, "unsupported attribute form: %d.", attr.form); break;
    }
    fprintf_unfiltered(f, "\n");
  }
}

namespace {

// With a limit of 2, the first entry and its children are printed, and a child that has children
// of its own gets the note about the nesting level instead.
void dump_die_1(ui_file &f, int level, int max_level, const die_info *die) {
  // Siblings by iteration, children by recursion bounded by `max_level`.
  for (; die != nullptr; die = die->sibling) {
    // The recursion below is guarded by the same limit, so this stops only a first call whose
    // limit is zero or less.
    if (level >= max_level) return;
    dump_die_shallow(f, level * 4, die);
    if (die->child) {
      fprintf_unfiltered(f, "%s  Children:", std::string(size_t(level * 4), ' '));
      if (level + 1 < max_level) {
        fprintf_unfiltered(f, "\n");
        dump_die_1(f, level + 1, max_level, die->child);
      } else {
        fprintf_unfiltered(f, " [not printed, max nesting level reached]\n");
      }
    }
    // The entry asked for is printed without its siblings; deeper levels go through all of theirs.
    if (level == 0) return;
  }
}

} // namespace

void dump_die(const die_info *die, int max_level) { dump_die_1(*vesk_stdlog(), 0, max_level, die); }

} // namespace vesk
