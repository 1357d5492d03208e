// Structures, unions, classes and enumerations: the type is made and recorded at once, so that members may refer
// back to it, and filled when the unit's walk reaches the entry.
#include "formats/dwarf/constants.h"
#include "formats/dwarf/entry_constants.h"
#include "formats/dwarf/operation_constants.h"
#include "vesk/readers/dwarf/shared_types.h"
#include "vesk/readers/dwarf/symbol_reading.h"
#include "vesk/support/complaints.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/objfile.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/target_integer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace vesk {
namespace {

struct nextfield {
  int accessibility = 0;
  int virtuality = 0;
  field f;
};

struct fnfieldlist {
  const char *name = nullptr;
  std::vector<fn_field> overloads;
};

/// Lists of members emptied with their room kept: a unit reads thousands of structures, and each would take its list
/// from the heap and give it back. Structures nest, so a structure being read holds a list of its own.
std::vector<std::vector<nextfield>> &spare_member_lists() {
  static std::vector<std::vector<nextfield>> lists;
  return lists;
}

/// The members of one structure as its children give them, in DIE order.
struct field_info {
  field_info() {
    if (auto &spare = spare_member_lists(); !spare.empty()) {
      fields.swap(spare.back());
      spare.pop_back();
    }
  }
  ~field_info() {
    // A list that took room for an unusually large structure is not kept.
    constexpr size_t kept_room = 1024;
    if (fields.capacity() == 0 || fields.capacity() > kept_room) return;
    fields.clear();
    spare_member_lists().push_back(std::move(fields));
  }
  field_info(const field_info &) = delete;
  field_info &operator=(const field_info &) = delete;

  std::vector<nextfield> fields, baseclasses;
  bool non_public_fields = false;
  std::vector<fnfieldlist> fnfieldlists;
  std::vector<typedef_field> typedefs;
};

const cplus_struct_type &cplus_stuff_of(const type *t) { return *t->main_type->type_specific.cplus_stuff; }

bool is_aggregate_tag(uint32_t tag) {
  return tag == DW_TAG_class_type || tag == DW_TAG_interface_type || tag == DW_TAG_structure_type ||
         tag == DW_TAG_union_type;
}

/// The bits of field I in a bit vector of (N / 8) + 1 bytes.
void set_bit(std::vector<uint8_t> &bits, size_t n, size_t i) {
  if (bits.empty()) bits.assign(n / 8 + 1, 0);
  bits[i / 8] |= uint8_t(1u << (i % 8));
}

int dwarf2_default_access_attribute(die_info *die, dwarf2_cu &cu) {
  if (cu.header.version < 3 || producer_is_gxx_lt_4_6(cu))
    return die->tag == DW_TAG_inheritance ? DW_ACCESS_private : DW_ACCESS_public;
  return die->parent && die->parent->tag == DW_TAG_class_type ? DW_ACCESS_private : DW_ACCESS_public;
}

int accessibility_of(die_info *die, dwarf2_cu &cu) {
  const attribute *attr = dwarf2_attr(die, DW_AT_accessibility, cu);
  return attr ? int(attr->unsnd()) : dwarf2_default_access_attribute(die, cu);
}

void dwarf2_add_field(field_info &fip, die_info *die, dwarf2_cu &cu) {
  std::vector<nextfield> &list = die->tag == DW_TAG_inheritance ? fip.baseclasses : fip.fields;
  nextfield &nf = list.emplace_back();
  nf.accessibility = accessibility_of(die, cu);
  if (nf.accessibility != DW_ACCESS_public) fip.non_public_fields = true;
  const attribute *virtuality = dwarf2_attr(die, DW_AT_virtuality, cu);
  nf.virtuality = virtuality ? int(virtuality->unsnd()) : DW_VIRTUALITY_none;
  field &f = nf.f;

  if (die->tag == DW_TAG_member && !die_is_declaration(die, cu)) {
    f.type = die_type(die, cu);
    f.loc.bitpos = 0;
    const attribute *bit_size = dwarf2_attr(die, DW_AT_bit_size, cu);
    f.bitsize = bit_size ? uint32_t(bit_size->unsnd()) : 0;
    if (LONGEST offset = 0; handle_data_member_location(die, cu, offset)) f.loc.bitpos = int32_t(offset * 8);
    if (const attribute *bit_offset = dwarf2_attr(die, DW_AT_bit_offset, cu)) {
      // Every architecture of this debugger numbers bits from the most significant end.
      f.loc.bitpos += int32_t(bit_offset->unsnd());
    } else if (const attribute *data_bit_offset = dwarf2_attr(die, DW_AT_data_bit_offset, cu)) {
      f.loc.bitpos += int32_t(data_bit_offset->unsnd());
    }
    const char *name = dwarf2_name(die, cu);
    f.name = name ? name : "";
    if (dwarf2_attr(die, DW_AT_artificial, cu)) {
      f.artificial = true;
      nf.accessibility = DW_ACCESS_private;
      fip.non_public_fields = true;
    }
  } else if (die->tag == DW_TAG_member || die->tag == DW_TAG_variable) {
    const char *name = dwarf2_name(die, cu);
    // A static member without a name could be named by nothing, and a field left without a type would end whatever
    // looked at it: it is not kept.
    if (name == nullptr) {
      list.pop_back();
      return;
    }
    if (dwarf2_attr(die, DW_AT_const_value, cu) && dwarf2_flag_true_p(die, DW_AT_external, cu))
      new_symbol_full(die, nullptr, cu, nullptr);
    const char *physname = dwarf2_physname(name, die, cu);
    f.loc_kind = FIELD_LOC_KIND_PHYSNAME;
    f.loc.physname = physname ? physname : "";
    f.type = die_type(die, cu);
    f.name = name;
  } else if (die->tag == DW_TAG_inheritance) {
    // Only a structure or a class has bases, and each is one; only damaged information says otherwise, and what
    // looks at a base takes it for a class.
    const bool in_union = die->parent && die->parent->tag == DW_TAG_union_type;
    type *base = in_union ? nullptr : die_type(die, cu);
    if (base == nullptr || check_typedef(base)->code() != TYPE_CODE_STRUCT) {
      complaint(symfile_complaints(), "%s at DIE 0x%x is ignored [in module %s]",
                in_union ? "base class of a union" : "base class that is not a class", unsigned(die->offset),
                objfile_name_of(cu));
      list.pop_back();
      return;
    }
    if (LONGEST offset = 0; handle_data_member_location(die, cu, offset)) f.loc.bitpos = int32_t(offset * 8);
    f.bitsize = 0;
    f.type = base;
    f.name = type_name_no_tag(f.type);
  }
}

/// Whether `base` is `t`, or has `t` among its own bases at any depth.
bool derives_from(type *base, const type *t) {
  std::vector<type *> pending{base};
  std::unordered_set<const main_type *> seen;
  while (!pending.empty()) {
    type *next = pending.back();
    pending.pop_back();
    if (next == nullptr || !seen.insert(next->main_type).second) continue;
    if (next->main_type == t->main_type) return true;
    const field_list &fields = next->main_type->fields;
    for (size_t i = 0; i < size_t(n_baseclasses(next)) && i < fields.size(); ++i) pending.push_back(fields[i].type);
  }
  return false;
}

/// Whether the method is a constructor: its name is the class's, up to the class's template arguments.
bool dwarf2_is_constructor(die_info *die, dwarf2_cu &cu) {
  if (die->parent == nullptr || !is_aggregate_tag(die->parent->tag)) return false;
  const char *fieldname = dwarf2_name(die, cu), *type_name = dwarf2_name(die->parent, cu);
  if (fieldname == nullptr || type_name == nullptr) return false;
  const size_t len = std::strlen(fieldname);
  return std::strncmp(fieldname, type_name, len) == 0 && (type_name[len] == '\0' || type_name[len] == '<');
}

void dwarf2_add_member_fn(field_info &fip, die_info *die, type *t, dwarf2_cu &cu) {
  if (cu.language == language_ada) error("unexpected member function in Ada type");
  const char *fieldname = dwarf2_name(die, cu);
  if (fieldname == nullptr) return;
  size_t list_index = 0;
  while (list_index < fip.fnfieldlists.size() && std::strcmp(fip.fnfieldlists[list_index].name, fieldname) != 0)
    ++list_index;
  if (list_index == fip.fnfieldlists.size()) fip.fnfieldlists.push_back({fieldname, {}});
  fnfieldlist &list = fip.fnfieldlists[list_index];
  fn_field &fnp = list.overloads.emplace_back();

  if (cu.language == language_cplus || cu.language == language_java) {
    cu.method_list.push_back({.type = t,
                              .fnfield_index = int(list_index),
                              .index = int(list.overloads.size() - 1),
                              .name = fieldname,
                              .die = die});
  } else {
    const char *physname = dwarf2_physname(fieldname, die, cu);
    fnp.physname = physname ? physname : "";
  }

  type *this_type = read_type_die(die, cu);
  fnp.type = alloc_type(cu.objfile);
  if (this_type && this_type->code() == TYPE_CODE_FUNC) {
    smash_to_method_type(fnp.type, t, this_type->target(), this_type->fields(), this_type->main_type->flag_varargs);
    if (this_type->fields().empty() || !this_type->fields()[0].artificial) fnp.voffset = 1;
  } else {
    complaint(symfile_complaints(), "member function type missing for '%s'", dwarf2_full_name(fieldname, die, cu));
  }
  if (dwarf2_attr(die, DW_AT_containing_type, cu)) fnp.fcontext = die_containing_type(die, cu);

  const int accessibility = accessibility_of(die, cu);
  fnp.is_private = accessibility == DW_ACCESS_private;
  fnp.is_protected = accessibility == DW_ACCESS_protected;
  fnp.is_artificial = dwarf2_flag_true_p(die, DW_AT_artificial, cu);
  fnp.is_constructor = dwarf2_is_constructor(die, cu);

  if (const attribute *vtable = dwarf2_attr(die, DW_AT_vtable_elem_location, cu)) {
    if (attr_form_is_block(vtable) && vtable->block()->size > 0) {
      const dwarf_block *blk = vtable->block();
      const uint8_t first = blk->data[0];
      if (first == DW_OP_constu) {
        fnp.voffset = uint16_t(decode_locdesc(blk, cu) + 2);
      } else if (first == DW_OP_deref ||
                 (first == DW_OP_deref_size && blk->size > 1 && blk->data[1] == cu.header.addr_size)) {
        CORE_ADDR offset = decode_locdesc(blk, cu);
        if (offset % cu.header.addr_size != 0)
          complaint(symfile_complaints(), "location expression too complex");
        else
          offset /= cu.header.addr_size;
        fnp.voffset = uint16_t(offset + 2);
      } else {
        complaint(symfile_complaints(), "location expression too complex");
      }
      if (fnp.fcontext == nullptr && this_type && !this_type->fields().empty() && this_type->fields()[0].type)
        fnp.fcontext = check_typedef(this_type->fields()[0].type)->target();
    } else if (attr_form_is_section_offset(vtable)) {
      complaint(symfile_complaints(), "location expression too complex");
    } else {
      complaint(symfile_complaints(), "invalid attribute class or form for '%s' in '%s'", "DW_AT_vtable_elem_location",
                fieldname);
    }
  } else if (const attribute *virtuality = dwarf2_attr(die, DW_AT_virtuality, cu); virtuality && virtuality->unsnd()) {
    complaint(symfile_complaints(),
              "Member function \"%s\" (offset %d) is virtual but the vtable offset is not specified", fieldname,
              int(die->offset));
    allocate_cplus_struct_type(t).is_dynamic = 1;
  }
  // A method's object parameter is a pointer to its class; damaged information that leaves it out or makes it
  // anything else leaves a method that can only be shown as static, with every parameter it has.
  if (fnp.voffset != 1 && this_type && this_type->code() == TYPE_CODE_FUNC) {
    if (this_type->fields().empty()) {
      complaint(symfile_complaints(), "member function '%s' has no object parameter [in module %s]", fieldname,
                objfile_name_of(cu));
      fnp.voffset = 1;
    } else if (this_type->fields()[0].type == nullptr || this_type->fields()[0].type->code() != TYPE_CODE_PTR) {
      complaint(symfile_complaints(), "object parameter of member function '%s' is not a pointer [in module %s]",
                fieldname, objfile_name_of(cu));
      fnp.voffset = 1;
    }
  }
}

void dwarf2_attach_fields_to_type(field_info &fip, type *t, dwarf2_cu &cu) {
  const size_t nbase = fip.baseclasses.size(), n = nbase + fip.fields.size();
  field_list &fields = allocate_fields(*t->main_type, n);
  const bool ada = cu.language == language_ada;
  cplus_struct_type *cplus = nullptr;
  if ((fip.non_public_fields || nbase > 0) && !ada) cplus = &allocate_cplus_struct_type(t);
  if (nbase > 0 && !ada) cplus->n_baseclasses = int16_t(nbase);
  for (size_t i = 0; i < n; ++i) {
    const nextfield &nf = i < nbase ? fip.baseclasses[i] : fip.fields[i - nbase];
    fields[i] = nf.f;
    if (!ada && fip.non_public_fields) {
      switch (nf.accessibility) {
      case DW_ACCESS_private: set_bit(cplus->private_field_bits, n, i); break;
      case DW_ACCESS_protected: set_bit(cplus->protected_field_bits, n, i); break;
      case DW_ACCESS_public: break;
      default: complaint(symfile_complaints(), "unsupported accessibility %d", nf.accessibility); break;
      }
    }
    if (i < nbase && (nf.virtuality == DW_VIRTUALITY_virtual || nf.virtuality == DW_VIRTUALITY_pure_virtual)) {
      if (ada) error("unexpected virtuality in component of Ada type");
      set_bit(cplus->virtual_field_bits, nbase, i);
    }
  }
}

void dwarf2_attach_fn_fields_to_type(field_info &fip, type *t, dwarf2_cu &cu) {
  if (cu.language == language_ada) error("unexpected member functions in Ada type");
  cplus_struct_type &cplus = allocate_cplus_struct_type(t);
  for (fnfieldlist &list : fip.fnfieldlists) cplus.fn_fieldlists.push_back({list.name, std::move(list.overloads)});
}

bool is_vtable_name(const char *name, dwarf2_cu &cu) {
  if (cu.language == language_java && std::strncmp(name, "vtable", 6) == 0) return true;
  return std::strncmp(name, "_vptr", 5) == 0 && is_cplus_marker(name[5]);
}

void find_vptr_field(die_info *die, type *t, dwarf2_cu &cu) {
  const auto &fields = t->fields();
  const int first = cplus_stuff_of(t).n_baseclasses;
  // The virtual table pointer is read as an address; only damaged information gives the field another type.
  const auto is_pointer = [&](int i) {
    type *field_type = fields[size_t(i)].type ? check_typedef(fields[size_t(i)].type) : nullptr;
    if (field_type != nullptr && field_type->code() == TYPE_CODE_PTR) return true;
    complaint(symfile_complaints(), "virtual function table pointer of class '%s' is not a pointer [in module %s]",
              t->main_type->tag_name.empty() ? "" : std::string(t->main_type->tag_name).c_str(), objfile_name_of(cu));
    return false;
  };
  if (dwarf2_attr(die, DW_AT_containing_type, cu)) {
    type *containing = die_containing_type(die, cu);
    t->main_type->set_vptr_basetype(containing);
    if (containing != t) {
      t->main_type->set_vptr_fieldno(containing->main_type->vptr_fieldno());
      return;
    }
    for (int i = int(fields.size()) - 1; i >= first; --i)
      if (!fields[size_t(i)].name.empty() && is_vtable_name(fields[size_t(i)].name.data(), cu)) {
        if (is_pointer(i)) t->main_type->set_vptr_fieldno(i);
        return;
      }
    complaint(symfile_complaints(), "virtual function table pointer not found when defining class '%s'",
              t->main_type->tag_name.empty() ? "" : std::string(t->main_type->tag_name).c_str());
  } else if (cu.producer && std::strncmp(cu.producer, "IBM(R) XL C/C++ Advanced Edition", 32) == 0) {
    for (int i = int(fields.size()) - 1; i >= first; --i)
      if (fields[size_t(i)].name == "__vfp") {
        if (!is_pointer(i)) return;
        t->main_type->set_vptr_fieldno(i);
        t->main_type->set_vptr_basetype(t);
        return;
      }
  }
}

/// A structure of "__pfn" and "__delta" is how some compilers spell a pointer to a member function.
void quirk_pelk_member_function_pointer(type *t, objfile *owner) {
  if (t->code() != TYPE_CODE_STRUCT || t->fields().size() != 2) return;
  if (t->fields()[0].name != "__pfn" || t->fields()[1].name != "__delta") return;
  type *pfn = check_typedef(t->fields()[0].type);
  if (pfn == nullptr || pfn->code() != TYPE_CODE_PTR) return;
  type *function = check_typedef(pfn->target());
  if (function == nullptr || function->code() != TYPE_CODE_FUNC || function->fields().empty()) return;
  type *self = check_typedef(function->fields()[0].type);
  if (self == nullptr || self->code() != TYPE_CODE_PTR) return;
  type *method = alloc_type(owner);
  smash_to_method_type(method, self->target(), function->target(), function->fields(),
                       function->main_type->flag_varargs);
  smash_to_methodptr_type(t, method);
}

} // namespace

type *read_structure_type(die_info *die, dwarf2_cu &cu) {
  if (const attribute *signature = die->own_attr(DW_AT_signature)) {
    type *t = get_DW_AT_signature_type(die, signature, cu);
    return set_die_type(die, t, cu);
  }
  type *t = alloc_type(cu.objfile);
  main_type &m = *t->main_type;
  if (const char *name = dwarf2_name(die, cu)) {
    if (cu.language == language_cplus || cu.language == language_java) {
      const char *full = dwarf2_full_name(name, die, cu);
      if (type *again = get_die_type(die, cu)) return again;
      m.tag_name = full;
      if (die->tag != DW_TAG_union_type) m.name = full;
    } else {
      m.tag_name = name;
      if (die->tag == DW_TAG_class_type) m.name = name;
    }
  }
  if (die->tag == DW_TAG_union_type) {
    m.code = TYPE_CODE_UNION;
  } else {
    m.code = TYPE_CODE_STRUCT;
    if (die->tag == DW_TAG_class_type && cu.language == language_cplus) m.flag_declared_class = true;
  }
  const attribute *size = dwarf2_attr(die, DW_AT_byte_size, cu);
  t->length = size ? uint32_t(size->unsnd()) : 0;
  if (!producer_is_icc(cu)) m.flag_stub_supported = true;
  if (die_is_declaration(die, cu) ||
      (size == nullptr && die->child == nullptr && cu.producer && producer_is_realview(cu.producer)))
    m.flag_stub = true;
  set_die_type(die, t, cu);
  set_descriptive_type(t, die, cu);
  return t;
}

namespace {

/// The enumerators of an enumeration become its fields when the type is read, so that the type has them wherever it
/// is reached from: its scope is read only when what holds it is, which a function that exists only in its inlined
/// copies never is.
void read_enumerators(die_info *die, type *t, dwarf2_cu &cu) {
  bool is_unsigned = true, flag_enum = true;
  uint64_t mask = 0;
  std::vector<field> fields;
  for (die_info *child = die->child; child && child->tag; child = child->sibling) {
    if (child->tag != DW_TAG_enumerator) continue;
    const char *name = dwarf2_name(child, cu);
    if (name == nullptr) continue;
    // A constant given in bytes is read as the type's integer; one that gives no integer counts as 0.
    LONGEST value = 0;
    if (const attribute *attr = dwarf2_attr(child, DW_AT_const_value, cu)) {
      // The enumerator's symbol complains of a defect of its constant.
      const dwarf_constant constant =
          dwarf2_const_value_attr(attr, t, name, cu.objfile->objfile_obstack, cu, /*complain=*/false);
      if (constant.bytes != nullptr)
        value = extract_signed_integer(constant.bytes, std::min<size_t>(t->length, 8), type_byte_order(t));
      else if (constant.baton == nullptr && !constant.unavailable)
        value = constant.value;
    }
    if (value < 0) {
      is_unsigned = false;
      flag_enum = false;
    } else if ((mask & uint64_t(value)) != 0) {
      flag_enum = false;
    } else {
      mask |= uint64_t(value);
    }
    field &f = fields.emplace_back();
    f.name = dwarf2_physname(name, child, cu);
    f.loc_kind = FIELD_LOC_KIND_ENUMVAL;
    f.loc.enumval = value;
  }
  if (fields.empty()) return;
  set_fields(*t->main_type, fields);
  if (is_unsigned) t->main_type->flag_unsigned = true;
  if (flag_enum) t->main_type->flag_flag_enum = true;
}

} // namespace

type *read_enumeration_type(die_info *die, dwarf2_cu &cu) {
  if (const attribute *signature = die->own_attr(DW_AT_signature))
    return set_die_type(die, get_DW_AT_signature_type(die, signature, cu), cu);
  type *t = alloc_type(cu.objfile);
  t->main_type->code = TYPE_CODE_ENUM;
  if (const char *name = dwarf2_full_name(nullptr, die, cu)) t->main_type->tag_name = name;
  const attribute *size = dwarf2_attr(die, DW_AT_byte_size, cu);
  t->length = size ? uint32_t(size->unsnd()) : 0;
  if (die_is_declaration(die, cu)) t->main_type->flag_stub = true;
  // A scoped enumeration is marked as a class is; its underlying type, where given, is its target.
  if (dwarf2_flag_true_p(die, DW_AT_enum_class, cu)) t->main_type->flag_declared_class = true;
  // Recorded before its enumerators are named, which a scoped enumeration's name qualifies.
  set_die_type(die, t, cu);
  if (dwarf2_attr(die, DW_AT_type, cu) != nullptr) t->main_type->target_type = die_type(die, cu);
  read_enumerators(die, t, cu);
  return t;
}

void process_structure_scope(die_info *die, dwarf2_cu &cu) {
  std::optional<type_reading> reading(cu);
  type *t = get_die_type(die, cu);
  if (t == nullptr) t = find_shared_type(die, cu);
  if (t == nullptr) t = read_structure_type(die, cu);

  const bool declaration = die_is_declaration(die, cu);
  if (die->child && !declaration && !die->type_shared) {
    field_info fi;
    std::vector<symbol *> template_arguments;
    size_t members = 0;
    for (die_info *child = die->child; child && child->tag; child = child->sibling)
      if (child->tag == DW_TAG_member || child->tag == DW_TAG_variable) ++members;
    fi.fields.reserve(members);
    for (die_info *child = die->child; child && child->tag; child = child->sibling) {
      switch (child->tag) {
      case DW_TAG_member:
      case DW_TAG_variable:
      case DW_TAG_inheritance: dwarf2_add_field(fi, child, cu); break;
      case DW_TAG_subprogram: dwarf2_add_member_fn(fi, child, t, cu); break;
      case DW_TAG_typedef:
        if (const char *name = dwarf2_name(child, cu)) fi.typedefs.push_back({name, read_type_die(child, cu)});
        break;
      case DW_TAG_template_type_parameter:
      case DW_TAG_template_value_parameter:
        if (symbol *arg = new_symbol_full(child, nullptr, cu, nullptr)) template_arguments.push_back(arg);
        break;
      default: break;
      }
    }
    // Only damaged information makes a class its own base, directly or through others; every walk over its bases
    // would go round for ever.
    std::erase_if(fi.baseclasses, [&](const nextfield &base) {
      if (!derives_from(base.f.type, t)) return false;
      complaint(symfile_complaints(), "class at DIE 0x%x is its own base class [in module %s]", unsigned(die->offset),
                objfile_name_of(cu));
      return true;
    });
    // A bit-field is read from the bytes of its structure, which only damaged information places it outside.
    std::erase_if(fi.fields, [&](const nextfield &member) {
      const field &f = member.f;
      if (f.loc_kind != FIELD_LOC_KIND_BITPOS || f.bitsize == 0 ||
          (f.loc.bitpos >= 0 && int64_t(f.loc.bitpos) + f.bitsize <= 8 * int64_t(t->length)))
        return false;
      complaint(symfile_complaints(), "bit-field at bit %d of the structure at DIE 0x%x lies outside it [in module %s]",
                f.loc.bitpos, unsigned(die->offset), objfile_name_of(cu));
      return true;
    });
    if (!template_arguments.empty()) allocate_cplus_struct_type(t).template_arguments = std::move(template_arguments);
    if (!fi.fields.empty() || !fi.baseclasses.empty()) dwarf2_attach_fields_to_type(fi, t, cu);
    if (!fi.fnfieldlists.empty()) {
      dwarf2_attach_fn_fields_to_type(fi, t, cu);
      find_vptr_field(die, t, cu);
    }
    if (!fi.typedefs.empty()) allocate_cplus_struct_type(t).typedef_fields = std::move(fi.typedefs);
    if (t->main_type->type_specific.cplus_stuff != &cplus_struct_default && cu.language == language_java)
      allocate_cplus_struct_type(t).is_java = true;
  }
  if (!die->type_shared) quirk_pelk_member_function_pointer(t, cu.objfile);
  reading.reset();

  // A declaration may still hold definitions of nested types.
  for (die_info *child = die->child; child && child->tag; child = child->sibling)
    if (child->tag != DW_TAG_member && child->tag != DW_TAG_variable && child->tag != DW_TAG_inheritance &&
        child->tag != DW_TAG_template_value_parameter && child->tag != DW_TAG_template_type_parameter)
      process_die(child, cu);

  if (!(declaration && dwarf2_attr(die, DW_AT_byte_size, cu) == nullptr)) new_symbol_full(die, t, cu, nullptr);
}

void process_enumeration_scope(die_info *die, dwarf2_cu &cu) {
  type *t = get_die_type(die, cu);
  if (t == nullptr) t = find_shared_type(die, cu);
  if (t == nullptr) {
    const type_reading reading(cu);
    t = read_enumeration_type(die, cu);
  }
  // The type has its enumerators already; here they become symbols.
  for (die_info *child = die->child; child && child->tag; child = child->sibling) {
    if (child->tag != DW_TAG_enumerator)
      process_die(child, cu);
    else if (dwarf2_name(child, cu) != nullptr)
      new_symbol_full(child, t, cu, nullptr);
  }
  // A type unit's declarations of enumerations other than its own type would hide the definitions.
  if (cu.per_cu->is_debug_types && die_is_declaration(die, cu)) {
    auto &sig_type = static_cast<signatured_type &>(*cu.per_cu);
    if (sig_type.type_offset_in_section != die->offset) return;
  }
  new_symbol_full(die, t, cu, nullptr);
}

} // namespace vesk
