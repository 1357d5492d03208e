// Symbols from entries: each named entry that the walk of a unit meets becomes one symbol with a class, a domain, a
// type and its location or constant, entered in the list of its scope.
#include "formats/dwarf/entry_constants.h"
#include "formats/dwarf/names.h"
#include "formats/dwarf/operation_constants.h"
#include "vesk/arch/veskarch.h"
#include "vesk/readers/dwarf/line_header.h"
#include "vesk/readers/dwarf/locations.h"
#include "vesk/readers/dwarf/split_units.h"
#include "vesk/readers/dwarf/symbol_reading.h"
#include "vesk/support/complaints.h"
#include "vesk/symbols/cp_namespace.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/symbols/symtab_builder.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/target_integer.h"

#include <climits>
#include <cstring>
#include <vector>

namespace vesk {
namespace {

orx_endian byte_order_of(const dwarf2_cu &cu) {
  veskarch *arch = get_objfile_arch(*cu.objfile);
  return arch ? veskarch_byte_order(arch) : ORX_ENDIAN_BIG;
}

/// The list of the global symbols when the scope is the file's, else the scope's own.
pending **global_unless_local(dwarf2_cu &cu) {
  return cu.list_in_scope == &cu.builder->file_symbols ? &cu.builder->global_symbols : cu.list_in_scope;
}

bool in_common_block(const die_info *die) { return die->parent && die->parent->tag == DW_TAG_common_block; }

/// The location section of the unit: its split file's when it has one.
dwarf2_section_info &location_section(dwarf2_cu &cu) {
  dwarf2_section_info &section = cu.dwo_unit ? cu.dwo_unit->dwo_file->sections.loc : cu.per_cu->per_objfile->loc;
  dwarf2_read_section(*cu.objfile, section);
  return section;
}

void fill_in_loclist_baton(dwarf2_cu &cu, dwarf2_loclist_baton &baton, const attribute *attr) {
  dwarf2_section_info &section = location_section(cu);
  baton.per_cu = cu.per_cu;
  vesk_assert(baton.per_cu != nullptr);
  // The list's own length is not known: the search stops at its end entry.
  baton.data = std::span<const uint8_t>(section.buffer + attr->unsnd(), size_t(section.size - attr->unsnd()));
  baton.base_address = cu.base_address;
  baton.from_dwo = cu.dwo_unit != nullptr;
}

std::string_view natural_name(const symbol &sym) { return symbol_natural_name(sym); }

void var_decode_location(const attribute *attr, symbol *sym, dwarf2_cu &cu) {
  if (attr_form_is_block(attr) && attr->block()->size == 0) {
    sym->aclass_index = LOC_OPTIMIZED_OUT;
    return;
  }
  if (attr_form_is_block(attr)) {
    const dwarf_block *blk = attr->block();
    const bool plain_address = blk->size == size_t(1) + cu.header.addr_size && blk->data[0] == DW_OP_addr;
    bool index_address = false;
    if (blk->data[0] == DW_OP_GNU_addr_index) {
      size_t i = 1;
      while (i < blk->size && (blk->data[i] & 0x80)) ++i;
      index_address = i + 1 == blk->size;
    }
    if (plain_address || index_address) {
      CORE_ADDR address;
      if (plain_address) {
        address = extract_unsigned_integer(blk->data + 1, cu.header.addr_size, byte_order_of(cu));
      } else {
        uint64_t index = 0;
        unsigned shift = 0;
        for (size_t i = 1; i < blk->size; ++i, shift += 7)
          if (shift < 64) index |= uint64_t(blk->data[i] & 0x7f) << shift;
        address = read_addr_index(cu, index);
      }
      sym->aclass_index = LOC_STATIC;
      sym->ginfo.value.address = address;
      fixup_symbol_section(sym, cu.objfile);
      // An address that no section holds (an absolute one) is not moved with any section.
      if (sym->ginfo.section >= 0 && sym->ginfo.section < cu.objfile->num_sections())
        sym->ginfo.value.address += cu.objfile->section_offset(sym->ginfo.section);
      return;
    }
  }
  dwarf2_symbol_mark_computed(attr, sym, cu, false);
  if (sym->aclass_index == dwarf2_symbol_classes_of().loclist_index) cu.has_loclist = true;
}

void dwarf2_const_value(const attribute *attr, symbol *sym, dwarf2_cu &cu) {
  const std::string name(demangle() ? symbol_natural_name(*sym) : sym->ginfo.name);
  const dwarf_constant constant =
      dwarf2_const_value_attr(attr, sym->type, name.c_str(), cu.objfile->objfile_obstack, cu);
  if (constant.baton) {
    sym->aclass_index = uint8_t(dwarf2_symbol_classes_of().locexpr_index);
    sym->aux_value = constant.baton;
  } else if (constant.unavailable) {
    // Constant bytes that are not there: a value of the type whose bytes are all unavailable.
    sym->aclass_index = LOC_CONST_BYTES;
    sym->ginfo.value.bytes = nullptr;
  } else if (constant.bytes) {
    sym->aclass_index = LOC_CONST_BYTES;
    sym->ginfo.value.bytes = constant.bytes;
  } else {
    sym->aclass_index = LOC_CONST;
    sym->ginfo.value.ivalue = constant.value;
  }
}

/// The symtab of a file number of the unit's line table.
void set_symbol_file(symbol *sym, const attribute *attr, dwarf2_cu &cu) {
  if (attr == nullptr) return;
  const uint64_t index = attr->unsnd();
  if (cu.line_header == nullptr || index > cu.line_header->num_file_names()) {
    complaint(symfile_complaints(), "file index out of range");
  } else if (index >= 1) {
    sym->symtab = cu.line_header->file_names[index - 1].symtab;
  }
}

/// Variables, constants, static members and template value parameters.
void place_variable(die_info *die, symbol *sym, dwarf2_cu &cu, pending **&list, bool &template_list) {
  if (sym->type->code() == TYPE_CODE_VOID) sym->type = get_objfile_type(cu.objfile).nodebug_data_symbol;
  // A member is a symbol only as a static member with its value; damaged DWARF may put one anywhere else.
  if (die->tag == DW_TAG_member && (!die_is_declaration(die, cu) || !dwarf2_attr(die, DW_AT_const_value, cu))) {
    complaint(symfile_complaints(), "unsupported tag: '%s'", "DW_TAG_member");
    list = nullptr;
    return;
  }
  const bool external = dwarf2_flag_true_p(die, DW_AT_external, cu);
  if (const attribute *attr = dwarf2_attr(die, DW_AT_const_value, cu)) {
    dwarf2_const_value(attr, sym, cu);
    if (die->tag == DW_TAG_template_value_parameter)
      template_list = true;
    else
      list = external ? &cu.builder->global_symbols : cu.list_in_scope;
    return;
  }
  if (const attribute *attr = dwarf2_attr(die, DW_AT_location, cu)) {
    var_decode_location(attr, sym, cu);
    const bool fortran_common = cu.language == language_fortran && in_common_block(die);
    if (sym->aclass() == LOC_STATIC && sym->ginfo.value.address == 0 && !cu.per_cu->per_objfile->has_section_at_zero) {
      // The linker discarded the variable's section.
      list = nullptr;
    } else if (external && !fortran_common) {
      list = global_unless_local(cu);
      if (cu.language == language_fortran && die->parent && die->parent->tag == DW_TAG_module && cu.producer &&
          std::strncmp(cu.producer, "Ostrel Fortran ", 15) == 0)
        sym->aclass_index = LOC_UNRESOLVED;
    } else {
      list = cu.list_in_scope;
    }
    if (die->tag == DW_TAG_template_value_parameter) template_list = true;
    return;
  }
  if (cu.language == language_fortran && in_common_block(die)) {
    list = cu.list_in_scope;
  } else if (external && dwarf2_attr(die, DW_AT_type, cu)) {
    // An extern declaration: its address comes from the minimal symbols when it is used.
    sym->aclass_index = LOC_UNRESOLVED;
    list = global_unless_local(cu);
  } else if (die_is_declaration(die, cu)) {
    list = nullptr;
  } else {
    vesk_assert(sym->aclass() == LOC_OPTIMIZED_OUT);
    list = cu.list_in_scope;
  }
  if (die->tag == DW_TAG_template_value_parameter) {
    template_list = true;
    list = nullptr;
  }
}

} // namespace

CORE_ADDR decode_locdesc(const dwarf_block *blk, dwarf2_cu &cu) {
  constexpr int stack_size = 64;
  // Two zero entries to start with; index 1 is the top.
  CORE_ADDR stack[stack_size] = {0, 0};
  int top = 1;
  const std::span<const uint8_t> bytes(blk->data, blk->size);
  const orx_endian order = byte_order_of(cu);
  size_t i = 0;
  auto fixed = [&](size_t width, bool is_signed) -> uint64_t {
    if (bytes.size() - i < width) {
      i = bytes.size();
      return 0;
    }
    const uint64_t v = is_signed ? uint64_t(extract_signed_integer(&bytes[i], width, order))
                                 : extract_unsigned_integer(&bytes[i], width, order);
    i += width;
    return v;
  };
  auto leb = [&](bool is_signed) -> uint64_t {
    uint64_t result = 0;
    unsigned shift = 0;
    uint8_t byte = 0;
    do {
      if (i >= bytes.size()) return result;
      byte = bytes[i++];
      if (shift < 64) result |= uint64_t(byte & 0x7f) << shift;
      shift += 7;
    } while (byte & 0x80);
    if (is_signed && shift < 64 && (byte & 0x40)) result |= ~uint64_t(0) << shift;
    return result;
  };
  auto too_complex_if_more = [&] {
    if (i < bytes.size()) complaint(symfile_complaints(), "location expression too complex");
  };
  while (i < bytes.size()) {
    const uint8_t op = bytes[i++];
    if (op >= DW_OP_lit0 && op <= DW_OP_lit31) {
      stack[++top] = op - DW_OP_lit0;
    } else if (op >= DW_OP_reg0 && op <= DW_OP_reg31) {
      stack[++top] = op - DW_OP_reg0;
      too_complex_if_more();
    } else {
      switch (op) {
      case DW_OP_regx:
        stack[++top] = leb(false);
        too_complex_if_more();
        break;
      case DW_OP_addr: stack[++top] = fixed(cu.header.addr_size, false); break;
      case DW_OP_const1u: stack[++top] = fixed(1, false); break;
      case DW_OP_const1s: stack[++top] = fixed(1, true); break;
      case DW_OP_const2u: stack[++top] = fixed(2, false); break;
      case DW_OP_const2s: stack[++top] = fixed(2, true); break;
      case DW_OP_const4u: stack[++top] = fixed(4, false); break;
      case DW_OP_const4s: stack[++top] = fixed(4, true); break;
      case DW_OP_const8u: stack[++top] = fixed(8, false); break;
      case DW_OP_constu: stack[++top] = leb(false); break;
      case DW_OP_consts: stack[++top] = leb(true); break;
      case DW_OP_dup:
        stack[top + 1] = stack[top];
        ++top;
        break;
      case DW_OP_plus:
        stack[top - 1] += stack[top];
        --top;
        break;
      case DW_OP_plus_uconst: stack[top] += leb(false); break;
      case DW_OP_minus:
        stack[top - 1] -= stack[top];
        --top;
        break;
      case DW_OP_deref: too_complex_if_more(); break;
      case DW_OP_GNU_push_tls_address:
        too_complex_if_more();
        // A thread-local variable then never looks like one the linker discarded.
        stack[top]++;
        break;
      case DW_OP_GNU_uninit: break;
      case DW_OP_GNU_addr_index:
      case DW_OP_GNU_const_index: stack[++top] = read_addr_index(cu, leb(false)); break;
      default: {
        const auto name = get_DW_OP_name(op);
        if (name)
          complaint(symfile_complaints(), "unsupported stack op: '%s'", *name);
        else
          complaint(symfile_complaints(), "unsupported stack op: '%02x'", unsigned(op));
        return top >= 0 ? stack[top] : 0;
      }
      }
    }
    if (top >= stack_size - 1) {
      complaint(symfile_complaints(), "location description stack overflow");
      return 0;
    }
    if (top <= 0) {
      complaint(symfile_complaints(), "location description stack underflow");
      return 0;
    }
  }
  return stack[top];
}

std::span<const uint8_t> write_constant_as_bytes(objalloc &obstack, orx_endian order, type *t, ULONGEST value) {
  const size_t length = check_typedef(t)->length;
  uint8_t *bytes = obstack.make_array<uint8_t>(length).data();
  store_unsigned_integer(bytes, length, order, value);
  return {bytes, length};
}

dwarf_constant dwarf2_const_value_attr(const attribute *attr, type *t, const char *name, objalloc &obstack,
                                       dwarf2_cu &cu, bool complain) {
  dwarf_constant result;
  const size_t type_length = t ? check_typedef(t)->length : 0;
  switch (attr->form) {
  case DW_FORM_addr:
  case DW_FORM_GNU_addr_index: {
    if (complain && type_length != cu.header.addr_size)
      complaint(symfile_complaints(), "const value length mismatch for '%s', got %d, expected %d", name,
                int(cu.header.addr_size), int(type_length));
    auto *baton = obstack.make<dwarf2_locexpr_baton>();
    baton->per_cu = cu.per_cu;
    vesk_assert(baton->per_cu != nullptr);
    const size_t size = 2 + size_t(cu.header.addr_size);
    uint8_t *data = obstack.make_array<uint8_t>(size).data();
    data[0] = DW_OP_addr;
    store_unsigned_integer(data + 1, cu.header.addr_size, byte_order_of(cu), attr->address());
    data[size - 1] = DW_OP_stack_value;
    baton->data = std::span<const uint8_t>(data, size);
    result.baton = baton;
    break;
  }
  case DW_FORM_string:
  case DW_FORM_strp:
  case DW_FORM_GNU_str_index:
  case DW_FORM_GNU_strp_alt: {
    // The bytes of an array of characters, with the NUL that ends them. Whatever reads the constant reads as many
    // bytes as the type has: a string of another type, or one too short for its type, gives no value.
    const char *text = attr->string() ? attr->string() : "";
    const size_t length = std::strlen(text) + 1;
    const type_code code = t ? check_typedef(t)->code() : TYPE_CODE_ARRAY;
    if (code != TYPE_CODE_ARRAY && code != TYPE_CODE_STRING) {
      if (complain)
        complaint(symfile_complaints(), "const value of '%s' is a string, which its type cannot hold", name);
      result.unavailable = true;
    } else if (length < type_length) {
      if (complain)
        complaint(symfile_complaints(), "const value length mismatch for '%s', got %d, expected %d", name, int(length),
                  int(type_length));
      result.unavailable = true;
    } else {
      result.bytes = reinterpret_cast<const uint8_t *>(text);
    }
    break;
  }
  case DW_FORM_block1:
  case DW_FORM_block2:
  case DW_FORM_block4:
  case DW_FORM_block:
  case DW_FORM_exprloc:
    if (complain && attr->block()->size != type_length)
      complaint(symfile_complaints(), "const value length mismatch for '%s', got %d, expected %d", name,
                int(attr->block()->size), int(type_length));
    // A block shorter than the type holds only part of a value.
    if (attr->block()->size < type_length)
      result.unavailable = true;
    else
      result.bytes = attr->block()->data;
    break;
  case DW_FORM_data1: result.value = LONGEST(attr->unsnd() & 0xff); break;
  case DW_FORM_data2: result.value = LONGEST(attr->unsnd() & 0xffff); break;
  case DW_FORM_data4: result.value = LONGEST(attr->unsnd() & 0xffffffff); break;
  case DW_FORM_data8:
  case DW_FORM_udata: result.value = LONGEST(attr->unsnd()); break;
  case DW_FORM_sdata: result.value = attr->snd(); break;
  default: {
    const auto form = get_DW_FORM_name(attr->form);
    if (complain)
      complaint(symfile_complaints(), "unsupported const value attribute form: '%s'",
                form ? *form : "DW_FORM_<unknown>");
    // A flag or a reference holds no value of the type; 0 would be shown as if it were the one given.
    result.unavailable = true;
    break;
  }
  }
  return result;
}

void dwarf2_symbol_mark_computed(const attribute *attr, symbol *sym, dwarf2_cu &cu, bool is_block) {
  const dwarf2_symbol_classes &classes = dwarf2_symbol_classes_of();
  if (attr_form_is_section_offset(attr) && attr->unsnd() < location_section(cu).size) {
    auto *baton = cu.objfile->objfile_obstack.make<dwarf2_loclist_baton>();
    fill_in_loclist_baton(cu, *baton, attr);
    if (!cu.base_known) complaint(symfile_complaints(), "Location list used without specifying the CU base address.");
    sym->aclass_index = uint8_t(is_block ? classes.loclist_block_index : classes.loclist_index);
    sym->aux_value = baton;
    return;
  }
  auto *baton = cu.objfile->objfile_obstack.make<dwarf2_locexpr_baton>();
  baton->per_cu = cu.per_cu;
  vesk_assert(baton->per_cu != nullptr);
  if (attr_form_is_block(attr)) {
    baton->data = std::span<const uint8_t>(attr->block()->data, attr->block()->size);
  } else {
    complaint(symfile_complaints(), "invalid attribute class or form for '%s' in '%s'", "location description",
              std::string(natural_name(*sym)));
    baton->data = {};
  }
  sym->aclass_index = uint8_t(is_block ? classes.locexpr_block_index : classes.locexpr_index);
  sym->aux_value = baton;
}

symbol *new_symbol_full(die_info *die, type *t, dwarf2_cu &cu, symbol *space) {
  const char *name = dwarf2_name(die, cu);
  if (name == nullptr) return nullptr;
  objfile &record = *cu.objfile;
  symbol *sym = space ? space : allocate_symbol(record);
  ++record.stats.n_syms;

  symbol_set_language(sym->ginfo, cu.language);
  const char *linkage = dwarf2_physname(name, die, cu);
  symbol_set_names(sym->ginfo, linkage ? linkage : name, false, record);
  if (cu.language == language_fortran && symbol_get_demangled_name(sym->ginfo).empty())
    if (const char *full = dwarf2_full_name(name, die, cu)) symbol_set_demangled_name(sym->ginfo, full);

  sym->domain = VAR_DOMAIN;
  sym->aclass_index = LOC_OPTIMIZED_OUT;
  sym->type = t ? t : die_type(die, cu);

  const bool inlined = die->tag == DW_TAG_inlined_subroutine;
  if (const attribute *line = dwarf2_attr(die, inlined ? DW_AT_call_line : DW_AT_decl_line, cu))
    sym->line = line->unsnd() <= ULONGEST(INT_MAX) ? int(line->unsnd()) : 0;
  set_symbol_file(sym, dwarf2_attr(die, inlined ? DW_AT_call_file : DW_AT_decl_file, cu), cu);
  if (inlined)
    if (const attribute *column = dwarf2_attr(die, DW_AT_call_column, cu); column && column->unsnd() <= UINT16_MAX)
      sym->call_column = uint16_t(column->unsnd());

  pending **list = nullptr;
  bool template_list = false;
  const bool cplus_or_java = cu.language == language_cplus || cu.language == language_java;
  switch (die->tag) {
  case DW_TAG_label:
    if (const attribute *low = dwarf2_attr(die, DW_AT_low_pc, cu))
      sym->ginfo.value.address = low->address() + text_offset_of(cu);
    sym->type = get_objfile_type(&record).builtin_core_addr;
    sym->domain = LABEL_DOMAIN;
    sym->aclass_index = LOC_LABEL;
    list = cu.list_in_scope;
    break;
  case DW_TAG_subprogram:
    sym->aclass_index = LOC_BLOCK;
    list = dwarf2_flag_true_p(die, DW_AT_external, cu) || cu.language == language_ada ? &cu.builder->global_symbols
                                                                                      : cu.list_in_scope;
    break;
  case DW_TAG_inlined_subroutine:
    sym->aclass_index = LOC_BLOCK;
    sym->is_inlined = true;
    sym->copies_external = dwarf2_flag_true_p(die, DW_AT_external, cu);
    list = cu.list_in_scope;
    break;
  case DW_TAG_template_value_parameter:
  case DW_TAG_constant:
  case DW_TAG_variable:
  case DW_TAG_member: place_variable(die, sym, cu, list, template_list); break;
  case DW_TAG_formal_parameter: {
    if (const context_stack *innermost = cu.builder->innermost_context(); innermost && innermost->name != nullptr)
      sym->is_argument = true;
    if (const attribute *attr = dwarf2_attr(die, DW_AT_location, cu)) var_decode_location(attr, sym, cu);
    if (const attribute *attr = dwarf2_attr(die, DW_AT_const_value, cu)) dwarf2_const_value(attr, sym, cu);
    // Only the callers of an external function must pass every argument: the compiler may stop passing one that a
    // function of the unit's own leaves unused, and its register then holds whatever was there before.
    if (sym->is_argument && sym->aclass() == LOC_OPTIMIZED_OUT && die->parent != nullptr &&
        die->parent->tag == DW_TAG_subprogram && dwarf2_flag_true_p(die->parent, DW_AT_external, cu)) {
      auto *baton = cu.objfile->objfile_obstack.make<dwarf2_locexpr_baton>();
      baton->per_cu = cu.per_cu;
      sym->aclass_index = uint8_t(dwarf2_symbol_classes_of().arrival_only_index);
      sym->aux_value = baton;
    }
    list = cu.list_in_scope;
    break;
  }
  case DW_TAG_unspecified_parameters: break;
  case DW_TAG_template_type_parameter:
    sym->aclass_index = LOC_TYPEDEF;
    sym->domain = STRUCT_DOMAIN;
    template_list = true;
    break;
  case DW_TAG_class_type:
  case DW_TAG_interface_type:
  case DW_TAG_structure_type:
  case DW_TAG_union_type:
  case DW_TAG_set_type:
  case DW_TAG_enumeration_type:
    sym->aclass_index = LOC_TYPEDEF;
    sym->domain = STRUCT_DOMAIN;
    list = cplus_or_java ? global_unless_local(cu) : cu.list_in_scope;
    if ((cplus_or_java || cu.language == language_ada) && sym->type->name().empty())
      sym->type->main_type->name = symbol_search_name(*sym);
    break;
  case DW_TAG_typedef:
  case DW_TAG_base_type:
  case DW_TAG_subrange_type:
    sym->aclass_index = LOC_TYPEDEF;
    sym->domain = VAR_DOMAIN;
    list = cu.list_in_scope;
    break;
  case DW_TAG_enumerator:
    if (const attribute *attr = dwarf2_attr(die, DW_AT_const_value, cu)) dwarf2_const_value(attr, sym, cu);
    list = cplus_or_java ? global_unless_local(cu) : cu.list_in_scope;
    break;
  case DW_TAG_imported_declaration:
  case DW_TAG_namespace:
    sym->aclass_index = LOC_TYPEDEF;
    list = &cu.builder->global_symbols;
    break;
  case DW_TAG_module:
    sym->aclass_index = LOC_TYPEDEF;
    sym->domain = MODULE_DOMAIN;
    list = &cu.builder->global_symbols;
    break;
  case DW_TAG_common_block:
    sym->aclass_index = LOC_COMMON_BLOCK;
    sym->domain = COMMON_BLOCK_DOMAIN;
    list = cu.list_in_scope;
    break;
  default: {
    const auto tag = get_DW_TAG_name(die->tag);
    complaint(symfile_complaints(), "unsupported tag: '%s'", tag ? *tag : "DW_TAG_<unknown>");
    break;
  }
  }

  if ((die->tag == DW_TAG_variable || die->tag == DW_TAG_formal_parameter) && list != nullptr &&
      list == cu.list_in_scope && list == &cu.builder->local_symbols)
    sym->is_frame_local = true;
  if (template_list) {
    sym->hash_next = record.template_symbols.empty() ? nullptr : record.template_symbols.back();
    record.template_symbols.push_back(sym);
  } else if (list) {
    cu.builder->add_symbol_to_list(sym, list);
  }
  if (cu.language == language_cplus && !cu.processing_has_namespace_info)
    cp_scan_for_anonymous_namespaces(cu.builder->using_directives, *sym, record.objfile_obstack);
  return sym;
}

bool handle_data_member_location(die_info *die, dwarf2_cu &cu, LONGEST &offset) {
  const attribute *attr = dwarf2_attr(die, DW_AT_data_member_location, cu);
  if (attr == nullptr) return false;
  offset = 0;
  if (attr_form_is_constant(attr) && attr->form != DW_FORM_sec_offset) {
    offset = dwarf2_get_attr_constant_value(attr, 0);
  } else if (attr->form == DW_FORM_sec_offset) {
    complaint(symfile_complaints(), "location expression too complex");
  } else if (attr_form_is_block(attr)) {
    offset = LONGEST(decode_locdesc(attr->block(), cu));
  } else {
    complaint(symfile_complaints(), "location expression too complex");
  }
  return true;
}

} // namespace vesk
