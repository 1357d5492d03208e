#include "vesk/readers/dwarf/partial_dies.h"

#include "formats/dwarf/constants.h"
#include "formats/dwarf/entry_constants.h"
#include "formats/dwarf/forms.h"
#include "libquarn/demangle/demangle.h"
#include "vesk/languages/language.h"
#include "vesk/readers/dwarf/entry_reading.h"
#include "vesk/readers/dwarf/symbol_reading.h"
#include "vesk/readers/dwarf/symbol_services.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace vesk {

namespace {

/// The tags whose entries are read when the tree is pruned.
bool is_interesting_tag(uint64_t tag) {
  switch (tag) {
  case DW_TAG_class_type:
  case DW_TAG_enumeration_type:
  case DW_TAG_structure_type:
  case DW_TAG_typedef:
  case DW_TAG_union_type:
  case DW_TAG_subrange_type:
  case DW_TAG_base_type:
  case DW_TAG_interface_type:
  case DW_TAG_variable:
  case DW_TAG_imported_declaration:
  case DW_TAG_constant:
  case DW_TAG_enumerator:
  case DW_TAG_namespace:
  case DW_TAG_imported_unit:
  case DW_TAG_lexical_block:
  case DW_TAG_member:
  case DW_TAG_module:
  case DW_TAG_subprogram: return true;
  default: return false;
  }
}

bool is_class_like(uint64_t tag) {
  return tag == DW_TAG_class_type || tag == DW_TAG_interface_type || tag == DW_TAG_structure_type ||
         tag == DW_TAG_union_type;
}

std::string_view module_of(const dwarf2_cu &cu) { return objfile_name_of(cu); }

/// Whether `read_partial_die` looks at an attribute's value; those it does not are passed over.
bool is_read_in_partial_entries(uint64_t name) {
  switch (name) {
  case DW_AT_name:
  case DW_AT_linkage_name:
  case DW_AT_MIPS_linkage_name:
  case DW_AT_low_pc:
  case DW_AT_high_pc:
  case DW_AT_location:
  case DW_AT_external:
  case DW_AT_declaration:
  case DW_AT_abstract_origin:
  case DW_AT_specification:
  case DW_AT_extension:
  case DW_AT_sibling:
  case DW_AT_byte_size:
  case DW_AT_calling_convention:
  case DW_AT_inline:
  case DW_AT_import:
  case DW_AT_enum_class: return true;
  default: return false;
  }
}

/// Passes over a value whose reading can neither fail nor complain, except by running past the unit, moving as
/// `read_dwarf_value` would without decoding it; false for the other forms (strings in other sections, indexes that
/// only split units may use, and forms not known), which are read as they would be for an attribute that counts.
bool skip_plain_value(dwarf_cursor &in, uint64_t form) {
  switch (form) {
  case DW_FORM_flag_present: return true;
  case DW_FORM_data1:
  case DW_FORM_ref1:
  case DW_FORM_flag: in.skip(1); return true;
  case DW_FORM_data2:
  case DW_FORM_ref2: in.skip(2); return true;
  case DW_FORM_data4:
  case DW_FORM_ref4: in.skip(4); return true;
  case DW_FORM_data8:
  case DW_FORM_ref8:
  case DW_FORM_ref_sig8: in.skip(8); return true;
  case DW_FORM_addr: in.skip(in.encoding.address_size); return true;
  case DW_FORM_sec_offset: in.skip(in.encoding.offset_size); return true;
  case DW_FORM_udata:
  case DW_FORM_ref_udata: in.uleb128(); return true;
  case DW_FORM_sdata: in.sleb128(); return true;
  case DW_FORM_string: in.c_string(); return true;
  case DW_FORM_block1: in.skip(in.u8()); return true;
  case DW_FORM_block2: in.skip(in.u16()); return true;
  case DW_FORM_block4: in.skip(in.u32()); return true;
  case DW_FORM_block:
  case DW_FORM_exprloc: in.skip(in.uleb128()); return true;
  default: return false;
  }
}

/// The same for a value of an entry that is passed over, which `skip_one_die` does not look into: what a string's
/// offset or an index points at does not matter there.
bool skip_unread_value(dwarf_cursor &in, uint64_t form) {
  switch (form) {
  case DW_FORM_strp:
  case DW_FORM_GNU_strp_alt:
  case DW_FORM_GNU_ref_alt: in.skip(in.encoding.offset_size); return true;
  case DW_FORM_ref_addr:
    in.skip(in.encoding.version == 2 ? in.encoding.address_size : in.encoding.offset_size);
    return true;
  case DW_FORM_GNU_addr_index:
  case DW_FORM_GNU_str_index: in.uleb128(); return true;
  default: return skip_plain_value(in, form);
  }
}

/// How many bytes a value of each of the first forms takes when its size is not in the entry: a number of bytes, or
/// one of the sizes that the unit's encoding gives; `in_entry` for the others.
enum class value_size : uint8_t { in_entry, bytes, address, offset };
struct form_size {
  value_size kind = value_size::in_entry;
  uint8_t bytes = 0;
};
constexpr size_t sized_forms = DW_FORM_flag_present + 1;
constexpr std::array<form_size, sized_forms> form_sizes = [] {
  std::array<form_size, sized_forms> sizes{};
  for (const auto [form, bytes] : {std::pair{DW_FORM_data1, 1},
                                   {DW_FORM_ref1, 1},
                                   {DW_FORM_flag, 1},
                                   {DW_FORM_data2, 2},
                                   {DW_FORM_ref2, 2},
                                   {DW_FORM_data4, 4},
                                   {DW_FORM_ref4, 4},
                                   {DW_FORM_data8, 8},
                                   {DW_FORM_ref8, 8},
                                   {DW_FORM_flag_present, 0}})
    sizes[form] = {value_size::bytes, uint8_t(bytes)};
  sizes[DW_FORM_addr] = {value_size::address};
  sizes[DW_FORM_strp] = sizes[DW_FORM_sec_offset] = {value_size::offset};
  return sizes;
}();

/// The size of a value whose size is not in the entry; nothing for the others.
[[gnu::always_inline]] inline std::optional<size_t> known_size(const dwarf_cursor &in, uint64_t form) {
  if (form >= sized_forms) return std::nullopt;
  const form_size size = form_sizes[form];
  switch (size.kind) {
  case value_size::bytes: return size.bytes;
  case value_size::address: return in.encoding.address_size;
  case value_size::offset: return in.encoding.offset_size;
  case value_size::in_entry: break;
  }
  return std::nullopt;
}

/// Moves past the attributes of an entry that names no sibling, as `skip_one_die` does, taking the size of each value
/// in place: an entry of a form whose size is in the entry (an expression, a string) is not passed over in one step.
/// The values of sizes known before are passed over together, up to the next whose size is in the entry.
void skip_attributes_in_place(const die_reader_specs &reader, dwarf_cursor &in, const dwarf_abbreviation &abbrev) {
  size_t pending = 0;
  for (const dwarf_attribute_spec &spec : abbrev.attributes) {
    if (const std::optional<size_t> size = known_size(in, spec.form)) {
      pending += *size;
      continue;
    }
    in.skip(std::exchange(pending, 0));
    if (skip_unread_value(in, spec.form)) continue;
    if (!in.ok()) dwarf2_section_overrun_error(reader);
    if (read_dwarf_value(in, spec.form).kind == dwarf_value_kind::unknown)
      error("Dwarf Error: Cannot handle %s in DWARF reader [in module %s]", dwarf_form_name(unsigned(spec.form)),
            objfile_name(*reader.cu->objfile));
  }
  in.skip(pending);
  if (!in.ok()) dwarf2_section_overrun_error(reader);
}

/// Reads a value of the forms that the attributes read here nearly always have, as `read_attribute_value` would,
/// straight from the cursor; false, with nothing read, for the other forms, which the general reader takes.
bool read_common_value(const die_reader_specs &reader, attribute &attr, uint64_t form, dwarf_cursor &in,
                       unit_strings &strings) {
  const dwarf2_cu &cu = *reader.cu;
  switch (form) {
  case DW_FORM_flag_present: attr.u.unsnd = 1; break;
  case DW_FORM_data1:
  case DW_FORM_flag: attr.u.unsnd = in.u8(); break;
  case DW_FORM_data2: attr.u.unsnd = in.u16(); break;
  case DW_FORM_data4:
    attr.u.unsnd = in.u32();
    if (attr.name == DW_AT_byte_size) check_byte_size(attr, *cu.per_cu->per_objfile, reader.buffer + in.offset());
    break;
  case DW_FORM_data8: attr.u.unsnd = in.unsigned_of(8); break;
  case DW_FORM_sec_offset: attr.u.unsnd = in.section_offset(); break;
  // The references of the alternate file's units are its own, which the general reader marks.
  case DW_FORM_ref1:
    if (cu.per_cu->is_dwz) return false;
    attr.u.unsnd = cu.header.offset + in.u8();
    break;
  case DW_FORM_ref2:
    if (cu.per_cu->is_dwz) return false;
    attr.u.unsnd = cu.header.offset + in.u16();
    break;
  case DW_FORM_ref4:
    if (cu.per_cu->is_dwz) return false;
    attr.u.unsnd = cu.header.offset + in.u32();
    break;
  case DW_FORM_addr: {
    const uint64_t address = in.address();
    attr.u.addr = cu.header.signed_addr_p && cu.header.addr_size < 8
                      ? uint64_t(sign_extend(address, 8 * cu.header.addr_size))
                      : address;
    break;
  }
  case DW_FORM_strp: {
    if (cu.per_cu->is_dwz) return false;
    const uint64_t offset = in.section_offset();
    if (!in.ok()) dwarf2_section_overrun_error(reader);
    attr.u.str = strings.at(offset);
    attr.string_is_canonical = false;
    break;
  }
  default: return false;
  }
  if (!in.ok()) dwarf2_section_overrun_error(reader);
  attr.form = uint16_t(form);
  return true;
}

/// Reads the attributes of an entry whose abbreviation was peeked into `pdi`.
void read_partial_die(const die_reader_specs &reader, const dwarf_abbreviation &abbrev, partial_die_info &pdi,
                      dwarf_cursor &in, unit_strings &strings) {
  dwarf2_cu &cu = *reader.cu;
  pdi.tag = uint32_t(abbrev.tag);
  pdi.has_children = abbrev.has_children;
  bool has_low_pc_attr = false, has_high_pc_attr = false, high_pc_relative = false;
  for (const dwarf_attribute_spec &spec : abbrev.attributes) {
    // Only whether an entry has a type counts.
    if (spec.name == DW_AT_type) pdi.has_type = true;
    if (!is_read_in_partial_entries(spec.name)) {
      const std::optional<size_t> size = known_size(in, spec.form);
      if (size) in.skip(*size);
      if (size || skip_plain_value(in, spec.form)) {
        if (!in.ok()) dwarf2_section_overrun_error(reader);
        continue;
      }
    }
    attribute attr;
    attr.name = uint32_t(spec.name);
    if (!read_common_value(reader, attr, spec.form, in, strings)) read_attribute_value(reader, attr, spec.form, in);
    switch (attr.name) {
    case DW_AT_name:
      if (!attr_form_is_string(&attr)) break;
      switch (pdi.tag) {
      case DW_TAG_compile_unit:
      case DW_TAG_partial_unit:
      case DW_TAG_type_unit:
      case DW_TAG_enumeration_type:
      case DW_TAG_enumerator: pdi.name = attr.u.str; break;
      default:
        pdi.name = attr.u.str ? dwarf2_canonicalize_name(attr.u.str, cu, cu.objfile->objfile_obstack) : nullptr;
        break;
      }
      break;
    case DW_AT_linkage_name:
    case DW_AT_MIPS_linkage_name:
      if (!attr_form_is_string(&attr)) break;
      pdi.linkage_name = attr.u.str;
      if (cu.language == language_ada) pdi.name = attr.u.str;
      break;
    case DW_AT_low_pc:
      has_low_pc_attr = true;
      pdi.lowpc = attr.u.addr;
      break;
    case DW_AT_high_pc:
      has_high_pc_attr = true;
      pdi.highpc = attr.u.addr;
      high_pc_relative = attr.form != DW_FORM_addr && attr.form != DW_FORM_GNU_addr_index;
      break;
    case DW_AT_location:
      if (attr_form_is_block(&attr))
        pdi.locdesc = attr.u.blk;
      else if (attr_form_is_section_offset(&attr))
        complaint(symfile_complaints(), "location expression too complex");
      else
        complaint(symfile_complaints(), "invalid attribute class or form for '%s' in '%s'", "DW_AT_location",
                  "partial symbol information");
      break;
    case DW_AT_external: pdi.is_external = attr.u.unsnd != 0; break;
    case DW_AT_declaration: pdi.is_declaration = attr.u.unsnd != 0; break;
    case DW_AT_abstract_origin:
    case DW_AT_specification:
    case DW_AT_extension:
      if (!attr_form_is_ref(&attr)) break;
      pdi.has_specification = true;
      pdi.spec_offset = attr.u.unsnd;
      pdi.spec_is_dwz = attr.form == DW_FORM_GNU_ref_alt || cu.per_cu->is_dwz;
      break;
    case DW_AT_sibling:
      if (attr.form == DW_FORM_ref_addr || attr.form == DW_FORM_GNU_ref_alt) {
        complaint(symfile_complaints(), "ignoring absolute DW_AT_sibling");
      } else if (attr.u.unsnd < in.offset()) {
        complaint(symfile_complaints(), "DW_AT_sibling points backwards");
      } else {
        pdi.sibling = attr.u.unsnd;
      }
      break;
    case DW_AT_byte_size: pdi.has_byte_size = true; break;
    case DW_AT_enum_class: pdi.is_enum_class = pdi.tag == DW_TAG_enumeration_type && attr.u.unsnd != 0; break;
    case DW_AT_calling_convention:
      if (attr.u.unsnd == DW_CC_program && cu.language == language_fortran) set_main_name(pdi.name);
      break;
    case DW_AT_inline:
      if (attr.u.unsnd == DW_INL_inlined || attr.u.unsnd == DW_INL_declared_inlined) pdi.may_be_inlined = true;
      break;
    case DW_AT_import:
      if (pdi.tag == DW_TAG_imported_unit && attr_form_is_ref(&attr)) {
        pdi.import_offset = attr.u.unsnd;
        pdi.is_dwz = attr.form == DW_FORM_GNU_ref_alt || cu.per_cu->is_dwz;
      }
      break;
    default: break;
    }
  }
  if (high_pc_relative) pdi.highpc += pdi.lowpc;
  if (has_low_pc_attr && has_high_pc_attr) {
    if (pdi.lowpc == 0 && !cu.per_cu->per_objfile->has_section_at_zero) {
      complaint(symfile_complaints(), "DW_AT_low_pc %s is zero for DIE at 0x%x [in module %s]",
                format("0x%lx", pdi.lowpc), pdi.offset, module_of(cu));
    } else if (pdi.lowpc >= pdi.highpc) {
      complaint(symfile_complaints(), "DW_AT_low_pc %s is not < DW_AT_high_pc %s for DIE at 0x%x [in module %s]",
                format("0x%lx", pdi.lowpc), format("0x%lx", pdi.highpc), pdi.offset, module_of(cu));
    } else {
      pdi.has_pc_info = true;
    }
  }
}

/// The abbreviation of the entry at `in`, or null at the end of a list, as `peek_die_abbrev` finds it; inline, for
/// the many entries that partial reading passes over.
inline const dwarf_abbreviation *next_abbrev(const die_reader_specs &reader, dwarf_cursor &in) {
  const uint64_t start = in.offset();
  const uint64_t number = in.uleb128();
  if (!in.ok()) dwarf2_section_overrun_error(reader);
  if (number == 0) return nullptr;
  if (const dwarf_abbreviation *abbrev = reader.cu->abbrev_table->find(number)) return abbrev;
  // Says which number is missing.
  in.seek(start);
  return peek_die_abbrev(reader, in);
}

/// Moves past the children of an entry, as `skip_children` does, taking the size of an entry whose forms all have
/// sizes of their own, and that names no sibling, in place: most of the entries that partial reading passes over are
/// such.
void skip_entries_below(const die_reader_specs &reader, dwarf_cursor &in) {
  for (size_t depth = 1; depth > 0;) {
    const dwarf_abbreviation *abbrev = next_abbrev(reader, in);
    if (abbrev == nullptr) {
      --depth;
    } else if (abbrev->names_sibling) {
      skip_one_die(reader, in, *abbrev);
    } else {
      if (abbrev->fixed_size) {
        in.skip(abbrev->fixed_size->in(in.encoding));
        if (!in.ok()) dwarf2_section_overrun_error(reader);
      } else {
        skip_attributes_in_place(reader, in, *abbrev);
      }
      if (abbrev->has_children) ++depth;
    }
  }
}

/// Moves past one entry and its children, as `skip_one_die` does.
void skip_entry(const die_reader_specs &reader, dwarf_cursor &in, const dwarf_abbreviation &abbrev) {
  if (abbrev.names_sibling) {
    skip_one_die(reader, in, abbrev);
    return;
  }
  if (abbrev.fixed_size) {
    in.skip(abbrev.fixed_size->in(in.encoding));
    if (!in.ok()) dwarf2_section_overrun_error(reader);
  } else {
    skip_attributes_in_place(reader, in, abbrev);
  }
  if (abbrev.has_children) skip_entries_below(reader, in);
}

/// Moves past the children of an entry whose attributes were read.
void skip_to_sibling(const die_reader_specs &reader, dwarf_cursor &in, const partial_die_info &pdi) {
  if (pdi.sibling != 0) {
    in.seek(pdi.sibling);
    if (!in.ok()) dwarf2_section_overrun_error(reader);
  } else if (pdi.has_children) {
    skip_entries_below(reader, in);
  }
}

bool should_descend(const partial_die_info &pdi, const dwarf2_cu &cu, bool load_all) {
  if (!pdi.has_children) return false;
  if (load_all) return true;
  switch (pdi.tag) {
  case DW_TAG_namespace:
  case DW_TAG_module:
  case DW_TAG_enumeration_type: return true;
  default: break;
  }
  if (cu.language == language_cplus && pdi.tag == DW_TAG_subprogram)
    return pdi.name == nullptr || std::strchr(pdi.name, '<') == nullptr;
  if (cu.language != language_c && is_class_like(pdi.tag)) return true;
  if (cu.language == language_ada && (pdi.tag == DW_TAG_subprogram || pdi.tag == DW_TAG_lexical_block)) return true;
  return false;
}

} // namespace

partial_die_info *load_partial_dies(const die_reader_specs &reader, const uint8_t *info_ptr, bool building_psymtab) {
  dwarf2_cu &cu = *reader.cu;
  if (cu.per_cu == nullptr)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "cu->per_cu != NULL");
  objfile &record = *cu.objfile;
  const bool load_all = cu.per_cu->load_all_dies;
  cu.partial_dies.clear();

  dwarf_cursor in = reader_cursor(reader, info_ptr);
  unit_strings strings(cu);
  int nesting_level = 1;
  partial_die_info *parent = nullptr, *last_die = nullptr, *first_die = nullptr;
  partial_die_info *part_die = cu.comp_unit_obstack.make<partial_die_info>();
  while (true) {
    const sect_offset entry_offset = in.offset();
    const dwarf_abbreviation *abbrev = next_abbrev(reader, in);
    if (abbrev == nullptr) {
      if (--nesting_level == 0) return first_die;
      // A list ends: go on after the entry that holds it.
      last_die = parent;
      parent = parent ? parent->die_parent : nullptr;
      continue;
    }
    const uint64_t tag = abbrev->tag;

    if (parent && cu.language == language_cplus) {
      if (tag == DW_TAG_template_type_parameter || tag == DW_TAG_template_value_parameter) {
        parent->has_template_arguments = true;
        if (!load_all) {
          skip_entry(reader, in, *abbrev);
          continue;
        }
      } else if (parent->tag == DW_TAG_subprogram && !load_all) {
        skip_entry(reader, in, *abbrev);
        continue;
      }
    }
    if (!load_all && !is_interesting_tag(tag)) {
      skip_entry(reader, in, *abbrev);
      continue;
    }

    *part_die = partial_die_info{};
    part_die->offset = entry_offset;
    read_partial_die(reader, *abbrev, *part_die, in, strings);

    // Simple types at the top level are entered at once, and not kept.
    if (parent == nullptr && !part_die->has_specification && !part_die->is_declaration &&
        ((part_die->tag == DW_TAG_typedef && !part_die->has_children) || part_die->tag == DW_TAG_base_type ||
         part_die->tag == DW_TAG_subrange_type)) {
      if (building_psymtab && part_die->name != nullptr)
        add_psymbol_to_list(part_die->name, false, VAR_DOMAIN, LOC_TYPEDEF, psymbol_list::statics, 0, 0, cu.language,
                            record);
      skip_to_sibling(reader, in, *part_die);
      continue;
    }
    if (part_die->tag == DW_TAG_typedef && part_die->has_children)
      complaint(symfile_complaints(), "DW_TAG_typedef has childen - PELK bug - DIE at 0x%x [in module %s]",
                part_die->offset, module_of(cu));
    // So are the enumerators of a top-level enumeration, unless a scoped one names them in its scope.
    if (part_die->tag == DW_TAG_enumerator && parent && parent->tag == DW_TAG_enumeration_type &&
        parent->die_parent == nullptr && !parent->has_specification && !parent->is_enum_class) {
      if (building_psymtab) {
        if (part_die->name == nullptr)
          complaint(symfile_complaints(), "malformed enumerator DIE ignored");
        else
          add_psymbol_to_list(part_die->name, false, VAR_DOMAIN, LOC_CONST,
                              cu.language == language_cplus || cu.language == language_java ? psymbol_list::global
                                                                                            : psymbol_list::statics,
                              0, 0, cu.language, record);
      }
      skip_to_sibling(reader, in, *part_die);
      continue;
    }

    // Kept.
    part_die->die_parent = parent;
    if (last_die && last_die->die_parent == parent)
      last_die->die_sibling = part_die;
    else if (parent)
      parent->die_child = part_die;
    if (first_die == nullptr) first_die = part_die;
    last_die = part_die;
    if (load_all || part_die->tag == DW_TAG_constant || part_die->tag == DW_TAG_subprogram ||
        part_die->tag == DW_TAG_variable || part_die->tag == DW_TAG_namespace || part_die->is_declaration)
      cu.partial_dies.try_emplace(part_die->offset, part_die);

    partial_die_info *kept = part_die;
    part_die = cu.comp_unit_obstack.make<partial_die_info>();
    if (should_descend(*kept, cu, load_all)) {
      ++nesting_level;
      parent = kept;
      last_die = nullptr;
      continue;
    }
    skip_to_sibling(reader, in, *kept);
  }
}

partial_die_info *find_partial_die(sect_offset offset, bool offset_in_dwz, dwarf2_cu &cu, dwarf2_cu **found_cu) {
  dwarf2_cu *target = &cu;
  dwarf2_per_cu_data *per_cu = cu.per_cu;
  const auto look = [&]() -> partial_die_info * { return target->partial_dies.find(offset); };
  if (offset_in_dwz == cu.per_cu->is_dwz && cu.header.contains(offset)) {
    if (partial_die_info *pdi = look()) {
      if (found_cu) *found_cu = target;
      return pdi;
    }
  } else {
    if (cu.per_cu->is_debug_types)
      error("Dwarf Error: Type Unit at offset 0x%lx contains external reference to offset 0x%lx [in module %s].\n",
            cu.header.offset, offset, module_of(cu));
    per_cu = dwarf2_find_containing_comp_unit(offset, offset_in_dwz, *cu.per_cu->per_objfile);
  }
  const auto load = [&] {
    init_cutu_and_read_dies(
        *per_cu, nullptr, true, true,
        [](const die_reader_specs &reader, const uint8_t *info_ptr, die_info *comp_unit_die, bool has_children) {
          prepare_one_comp_unit(*reader.cu, comp_unit_die, language_minimal);
          if (has_children) load_partial_dies(reader, info_ptr, false);
        });
  };
  if (per_cu != cu.per_cu) {
    if (per_cu->cu == nullptr || per_cu->cu->partial_dies.empty()) load();
    if (per_cu->cu == nullptr)
      error("Dwarf Error: Cannot find DIE at 0x%x referenced in module %s", offset, module_of(cu));
    target = per_cu->cu;
    target->last_used = 0;
    if (partial_die_info *pdi = look()) {
      if (found_cu) *found_cu = target;
      return pdi;
    }
  }
  if (!per_cu->load_all_dies) {
    per_cu->load_all_dies = true;
    // The entries read before stay in the unit's arena, so pointers to them stay good; a unit being read now is
    // read again through the state it has.
    load();
    target = per_cu->cu ? per_cu->cu : target;
    if (partial_die_info *pdi = look()) {
      if (found_cu) *found_cu = target;
      return pdi;
    }
  }
  error("Dwarf Error: could not find partial DIE 0x%x in cache [from module %s]", offset, module_of(cu));
}

namespace {

/// The completion of an entry's name that needs no other entry but its own children.
void complete_own_name(partial_die_info &pdi, dwarf2_cu &cu) {
  objfile &record = *cu.objfile;
  if (pdi.name == nullptr && pdi.tag == DW_TAG_namespace) pdi.name = "(anonymous namespace)";

  if (cu.language == language_cplus && !cu.per_cu->per_objfile->types.empty() && pdi.die_parent == nullptr &&
      pdi.has_children && is_class_like(pdi.tag) && !pdi.has_specification) {
    for (partial_die_info *child = pdi.die_child; child; child = child->die_sibling) {
      if (child->tag != DW_TAG_subprogram || child->linkage_name == nullptr) continue;
      const std::string name =
          cu.language_defn ? cu.language_defn->class_name_from_physname(child->linkage_name) : std::string();
      if (!name.empty()) pdi.name = record.objfile_obstack.copy(name).data();
      break;
    }
  }

  if (pdi.name == nullptr && pdi.tag == DW_TAG_subprogram) pdi.name = linkage_only_function_name(pdi.linkage_name, cu);

  if (pdi.name == nullptr && is_class_like(pdi.tag) && pdi.linkage_name) {
    if (std::optional<std::string> demangled = cplus_demangle(pdi.linkage_name, DEMANGLE_OPT_TYPES)) {
      std::string_view base = *demangled;
      if (const size_t colons = base.rfind("::"); colons != std::string_view::npos) base.remove_prefix(colons + 2);
      pdi.name = record.objfile_obstack.copy(base).data();
    }
  }
}

/// Completes a nameless entry with a specification from the entries its specification leads to. The chain is
/// followed to its end first and completed back along it, so that a long chain needs no deep recursion; one that
/// comes back to an entry on it ends there.
void complete_through_specifications(partial_die_info &pdi, dwarf2_cu &cu) {
  constexpr size_t longest_chain = 1024;
  struct link {
    partial_die_info *entry;
    dwarf2_cu *cu;
  };
  std::vector<link> chain{{&pdi, &cu}};
  while (true) {
    if (chain.size() == longest_chain) {
      complaint(symfile_complaints(), "DW_AT_specification chain too long at DIE 0x%x [in module %s]", pdi.offset,
                objfile_name_of(cu));
      break;
    }
    const link &last = chain.back();
    if (last.entry->name != nullptr || !last.entry->has_specification) break;
    dwarf2_cu *spec_cu = nullptr;
    partial_die_info *spec = find_partial_die(last.entry->spec_offset, last.entry->spec_is_dwz, *last.cu, &spec_cu);
    if (spec->fixup_called) {
      // Completed already, or on the way of a walk under way: it gives what it has.
      chain.push_back({spec, spec_cu});
      break;
    }
    spec->fixup_called = true;
    chain.push_back({spec, spec_cu});
  }
  for (size_t i = chain.size() - 1; i > 0; --i) {
    partial_die_info &spec = *chain[i].entry;
    // Completing an entry twice changes nothing: the end of the chain may have been complete before.
    complete_own_name(spec, *chain[i].cu);
    partial_die_info &entry = *chain[i - 1].entry;
    if (entry.name == nullptr && spec.name) {
      entry.name = spec.name;
      if (spec.is_external) entry.is_external = true;
    }
  }
}

} // namespace

void fixup_partial_die(partial_die_info &pdi, dwarf2_cu &cu) {
  if (pdi.fixup_called) return;
  pdi.fixup_called = true;
  if (pdi.name == nullptr && pdi.has_specification) complete_through_specifications(pdi, cu);
  complete_own_name(pdi, cu);
}

} // namespace vesk
