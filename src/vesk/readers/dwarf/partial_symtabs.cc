#include "vesk/readers/dwarf/partial_symtabs.h"

#include "formats/dwarf/entry_constants.h"
#include "vesk/readers/dwarf/entry_reading.h"
#include "vesk/readers/dwarf/expansion.h"
#include "vesk/readers/dwarf/line_header.h"
#include "vesk/readers/dwarf/partial_dies.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/dwarf/symbol_services.h"
#include "vesk/readers/dwarf/type_units.h"
#include "vesk/support/address_map.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"

#include <cstring>

namespace vesk {

namespace {

CORE_ADDR text_offset(const objfile &record) {
  if (record.sect_index_text < 0) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  return record.section_offset(record.sect_index_text);
}

bool global_list_language(enum language language) { return language == language_cplus || language == language_java; }

/// Chains of specifications, of enclosing scopes and of imports longer than this are damaged, and end here.
constexpr size_t longest_chain = 1024;
/// No program nests namespaces and classes this deep.
constexpr unsigned deepest_scope = 256;

/// How many units are being read into partial symtabs now, each importing the next.
size_t &import_depth() {
  static size_t depth = 0;
  return depth;
}

/// The entry that holds the definition of `pdi`, following its specifications, and its unit.
std::pair<partial_die_info *, dwarf2_cu *> definition_of(partial_die_info &pdi, dwarf2_cu &cu) {
  partial_die_info *real = &pdi;
  dwarf2_cu *real_cu = &cu;
  for (size_t steps = 0; real->has_specification; ++steps) {
    if (steps == longest_chain) {
      complaint(symfile_complaints(), "DW_AT_specification chain too long at DIE 0x%x [in module %s]", pdi.offset,
                objfile_name_of(cu));
      break;
    }
    dwarf2_cu *next_cu = nullptr;
    partial_die_info *next = find_partial_die(real->spec_offset, real->spec_is_dwz, *real_cu, &next_cu);
    if (next == real) break;
    real = next;
    real_cu = next_cu;
  }
  return {real, real_cu};
}

/// The scope of `parent` for its child `child`, given the scope that encloses `parent`.
const char *parent_scope(const partial_die_info &child, partial_die_info &parent, const char *grandparent_scope,
                         dwarf2_cu &cu) {
  if (cu.language == language_cplus && parent.tag == DW_TAG_namespace && parent.name &&
      std::strcmp(parent.name, "::") == 0 && (grandparent_scope == nullptr || *grandparent_scope == 0))
    return nullptr;
  // Enumerators are not qualified by their enumeration, unless it is a scoped one.
  if (child.tag == DW_TAG_enumerator && !parent.is_enum_class) return grandparent_scope;
  switch (parent.tag) {
  case DW_TAG_namespace:
  case DW_TAG_module:
  case DW_TAG_structure_type:
  case DW_TAG_class_type:
  case DW_TAG_interface_type:
  case DW_TAG_union_type:
  case DW_TAG_enumeration_type:
    return grandparent_scope ? typename_concat(cu.comp_unit_obstack, grandparent_scope, parent.name, false, cu)
                             : parent.name;
  default:
    complaint(symfile_complaints(), "unhandled containing DIE tag %d for DIE at %d", parent.tag, child.offset);
    return grandparent_scope;
  }
}

/// The qualified name of the scope that encloses `pdi`, computed once for each parent and kept in it. The parents
/// are walked outward first and their scopes then computed inward, so that deep nesting needs no deep recursion.
const char *partial_die_parent_scope(partial_die_info &pdi, dwarf2_cu &cu) {
  struct step {
    partial_die_info *child, *parent;
    dwarf2_cu *cu;
  };
  std::vector<step> steps;
  partial_die_info *at = &pdi;
  dwarf2_cu *at_cu = &cu;
  while (steps.size() < longest_chain) {
    auto [real, real_cu] = definition_of(*at, *at_cu);
    partial_die_info *parent = real->die_parent;
    if (parent == nullptr) break;
    steps.push_back({real, parent, real_cu});
    if (parent->scope_set) break;
    fixup_partial_die(*parent, *real_cu);
    at = parent;
    at_cu = real_cu;
  }
  // A parent's scope lies in its own unit's arena, or lasts as its name does: a scope taken whole from a parent in
  // another unit is copied, as that unit may be let go, and its room filled again, while this one is still cached.
  const char *scope = nullptr;
  const dwarf2_cu *scope_cu = nullptr;
  unsigned depth = 0;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    partial_die_info &parent = *it->parent;
    if (!parent.scope_set) {
      // Each level's name holds all the levels above it: scopes nested deeper than any program has would make the
      // names, and their sorting, grow with the square of the depth. Deeper scopes keep the name reached.
      const char *own = scope;
      if (depth >= deepest_scope) {
        complaint(symfile_complaints(), "DWARF scopes nested deeper than %u at DIE 0x%x [in module %s]", deepest_scope,
                  parent.offset, objfile_name_of(*it->cu));
        parent.scope_depth = depth;
      } else {
        own = parent_scope(*it->child, parent, scope, *it->cu);
        parent.scope_depth = depth + 1;
      }
      if (own != nullptr && own == scope && scope_cu != it->cu) own = it->cu->comp_unit_obstack.copy(own).data();
      parent.scope = own;
      parent.scope_set = true;
    }
    scope = parent.scope;
    scope_cu = it->cu;
    depth = parent.scope_depth;
  }
  return scope;
}

void add_partial_symbol(partial_die_info &pdi, dwarf2_cu &cu) {
  objfile &record = *cu.objfile;
  std::string built;
  const char *actual_name = nullptr;
  bool copy = false;
  if (pdi.has_template_arguments && pdi.name && std::strchr(pdi.name, '<') == nullptr) {
    dwarf2_cu *full_cu = &cu;
    die_info *die = follow_die_offset(pdi.offset, cu.per_cu->is_dwz, full_cu);
    actual_name = die ? dwarf2_compute_name(pdi.name, die, *full_cu, true) : pdi.name;
    copy = true;
  } else if (const char *scope = partial_die_parent_scope(pdi, cu); scope && *scope && pdi.name) {
    // What lies deeper than any program nests is left out, with the complaint its scope gave.
    if (pdi.die_parent != nullptr && pdi.die_parent->scope_depth >= deepest_scope) return;
    actual_name = typename_concat(cu.comp_unit_obstack, scope, pdi.name, false, cu);
    copy = true;
  } else {
    actual_name = pdi.name;
  }
  if (actual_name == nullptr) return;
  const CORE_ADDR baseaddr = text_offset(record);
  const bool global_lang = global_list_language(cu.language);
  const auto add = [&](domain_enum domain, address_class aclass, psymbol_list list, CORE_ADDR address) {
    add_psymbol_to_list(actual_name, copy, domain, aclass, list, 0, address, cu.language, record);
  };
  switch (pdi.tag) {
  case DW_TAG_subprogram:
    // A function of no code of its own here has only the copies inlined in this unit's functions, which are local.
    add(VAR_DOMAIN, LOC_BLOCK,
        (pdi.is_external && pdi.has_pc_info) || cu.language == language_ada ? psymbol_list::global
                                                                            : psymbol_list::statics,
        pdi.lowpc + baseaddr);
    break;
  case DW_TAG_constant:
    add(VAR_DOMAIN, LOC_STATIC, pdi.is_external ? psymbol_list::global : psymbol_list::statics, 0);
    break;
  case DW_TAG_variable: {
    const CORE_ADDR address = pdi.locdesc ? decode_locdesc(pdi.locdesc, cu) : 0;
    if (pdi.locdesc && address == 0 && !cu.per_cu->per_objfile->has_section_at_zero) break;
    if (pdi.is_external) {
      if (pdi.locdesc || pdi.has_type) add(VAR_DOMAIN, LOC_STATIC, psymbol_list::global, address + baseaddr);
    } else if (pdi.locdesc) {
      add(VAR_DOMAIN, LOC_STATIC, psymbol_list::statics, address + baseaddr);
    }
    break;
  }
  case DW_TAG_typedef:
  case DW_TAG_base_type:
  case DW_TAG_subrange_type: add(VAR_DOMAIN, LOC_TYPEDEF, psymbol_list::statics, 0); break;
  case DW_TAG_imported_declaration:
  case DW_TAG_namespace: add(VAR_DOMAIN, LOC_TYPEDEF, psymbol_list::global, 0); break;
  case DW_TAG_module: add(MODULE_DOMAIN, LOC_TYPEDEF, psymbol_list::global, 0); break;
  case DW_TAG_class_type:
  case DW_TAG_interface_type:
  case DW_TAG_structure_type:
  case DW_TAG_union_type:
  case DW_TAG_enumeration_type:
    // A declaration without a size says nothing of the type.
    if (!pdi.has_byte_size && pdi.is_declaration) break;
    add(STRUCT_DOMAIN, LOC_TYPEDEF, global_lang ? psymbol_list::global : psymbol_list::statics, 0);
    break;
  case DW_TAG_enumerator:
    add(VAR_DOMAIN, LOC_CONST, global_lang ? psymbol_list::global : psymbol_list::statics, 0);
    break;
  default: break;
  }
}

void add_partial_subprogram(partial_die_info &pdi, CORE_ADDR *lowpc, CORE_ADDR *highpc, bool set_addrmap,
                            dwarf2_cu &cu) {
  if (pdi.tag == DW_TAG_subprogram) {
    if (pdi.has_pc_info) {
      *lowpc = std::min(*lowpc, pdi.lowpc);
      *highpc = std::max(*highpc, pdi.highpc);
      if (set_addrmap) {
        objfile &record = *cu.objfile;
        const CORE_ADDR baseaddr = text_offset(record);
        record.psymtabs_addrmap->set_empty(pdi.lowpc + baseaddr, pdi.highpc - 1 + baseaddr, cu.per_cu->psymtab);
      }
    }
    // An external function inlined here counts too: a unit that holds only copies of it must be read to find them.
    if ((pdi.has_pc_info || pdi.may_be_inlined) && !pdi.is_declaration && pdi.name) add_partial_symbol(pdi, cu);
  }
  if (!pdi.has_children || cu.language != language_ada) return;
  for (partial_die_info *child = pdi.die_child; child; child = child->die_sibling) {
    fixup_partial_die(*child, cu);
    if (child->tag == DW_TAG_subprogram || child->tag == DW_TAG_lexical_block)
      add_partial_subprogram(*child, lowpc, highpc, set_addrmap, cu);
  }
}

void scan_partial_symbols(partial_die_info *first, CORE_ADDR *lowpc, CORE_ADDR *highpc, bool set_addrmap,
                          dwarf2_cu &cu);

void add_partial_enumeration(partial_die_info &enum_pdi, dwarf2_cu &cu) {
  if (enum_pdi.name) add_partial_symbol(enum_pdi, cu);
  for (partial_die_info *pdi = enum_pdi.die_child; pdi; pdi = pdi->die_sibling) {
    if (pdi->tag != DW_TAG_enumerator || pdi->name == nullptr)
      complaint(symfile_complaints(), "malformed enumerator DIE ignored");
    else
      add_partial_symbol(*pdi, cu);
  }
}

void scan_partial_symbols(partial_die_info *first, CORE_ADDR *lowpc, CORE_ADDR *highpc, bool set_addrmap,
                          dwarf2_cu &cu) {
  // Namespaces, modules and C++ classes nest: their children are scanned through a work list.
  std::vector<partial_die_info *> work{first};
  while (!work.empty()) {
    partial_die_info *pdi = work.back();
    work.pop_back();
    for (; pdi; pdi = pdi->die_sibling) {
      fixup_partial_die(*pdi, cu);
      if (pdi->name == nullptr && pdi->tag != DW_TAG_enumeration_type && pdi->tag != DW_TAG_module &&
          pdi->tag != DW_TAG_namespace && pdi->tag != DW_TAG_imported_unit)
        continue;
      switch (pdi->tag) {
      case DW_TAG_subprogram: add_partial_subprogram(*pdi, lowpc, highpc, set_addrmap, cu); break;
      case DW_TAG_constant:
      case DW_TAG_variable:
      case DW_TAG_typedef:
      case DW_TAG_interface_type:
        if (!pdi->is_declaration) add_partial_symbol(*pdi, cu);
        break;
      case DW_TAG_union_type:
      case DW_TAG_class_type:
      case DW_TAG_structure_type:
        if (!pdi->is_declaration) add_partial_symbol(*pdi, cu);
        // A C++ class is a scope: the classes, enumerations and typedefs declared in it are entered under their
        // qualified names, as the full symbols are.
        if (cu.language == language_cplus && pdi->die_child) work.push_back(pdi->die_child);
        break;
      case DW_TAG_enumeration_type:
        if (!pdi->is_declaration) add_partial_enumeration(*pdi, cu);
        break;
      case DW_TAG_base_type:
      case DW_TAG_subrange_type:
      case DW_TAG_imported_declaration: add_partial_symbol(*pdi, cu); break;
      case DW_TAG_namespace:
      case DW_TAG_module:
        add_partial_symbol(*pdi, cu);
        if (pdi->die_child) work.push_back(pdi->die_child);
        break;
      case DW_TAG_imported_unit: {
        if (cu.per_cu->is_debug_types)
          error("Dwarf Error: DW_TAG_imported_unit is not supported in type units [in module %s]", objfile_name_of(cu));
        // The imported unit's table is built once this unit's own is complete, so that its symbols stay out of
        // this unit's slices of the lists.
        dwarf2_per_cu_data *imported =
            dwarf2_find_containing_comp_unit(pdi->import_offset, pdi->is_dwz, *cu.per_cu->per_objfile);
        if (imported != cu.per_cu) cu.per_cu->imported_symtabs.push_back(imported);
        break;
      }
      default: break;
      }
    }
  }
}

void process_psymtab_comp_unit_reader(const die_reader_specs &reader, const uint8_t *info_ptr, die_info *comp_unit_die,
                                      bool has_children, bool want_partial_unit, enum language pretend_language) {
  dwarf2_cu &cu = *reader.cu;
  objfile &record = *cu.objfile;
  dwarf2_per_cu_data &per_cu = *cu.per_cu;
  if (comp_unit_die->tag == DW_TAG_partial_unit && !want_partial_unit) return;
  prepare_one_comp_unit(cu, comp_unit_die, pretend_language);

  const attribute *name = comp_unit_die->own_attr(DW_AT_name);
  // Named as the full symbol table will be, by the name its line table gives the unit's file.
  partial_symtab *pst = create_partial_symtab(
      per_cu, name && attr_form_is_string(name) && name->u.str ? without_leading_dot_slashes(name->u.str).data() : "");
  if (const attribute *dir = comp_unit_die->own_attr(DW_AT_comp_dir); dir && attr_form_is_string(dir) && dir->u.str)
    pst->dirname = record.per_orx ? record.per_orx->intern(dir->u.str) : std::string_view(dir->u.str);
  const CORE_ADDR baseaddr = text_offset(record);

  dwarf2_find_base_address(comp_unit_die, cu);
  CORE_ADDR best_lowpc = 0, best_highpc = 0;
  const pc_bounds_kind bounds = dwarf2_get_pc_bounds(comp_unit_die, &best_lowpc, &best_highpc, cu, pst);
  if (bounds == pc_bounds_kind::high_low)
    record.psymtabs_addrmap->set_empty(best_lowpc + baseaddr, best_highpc + baseaddr - 1, pst);
  const bool has_bounds = bounds != pc_bounds_kind::not_present;

  if (has_children) {
    CORE_ADDR lowpc = ~CORE_ADDR{0}, highpc = 0;
    partial_die_info *first_die = load_partial_dies(reader, info_ptr, true);
    scan_partial_symbols(first_die, &lowpc, &highpc, !has_bounds, cu);
    if (lowpc == ~CORE_ADDR{0}) lowpc = highpc;
    if (!has_bounds) {
      best_lowpc = lowpc;
      best_highpc = highpc;
    }
  }
  pst->textlow = best_lowpc + baseaddr;
  pst->texthigh = best_highpc + baseaddr;
  pst->n_global_syms = int(record.global_psymbols.size()) - pst->globals_offset;
  pst->n_static_syms = int(record.static_psymbols.size()) - pst->statics_offset;
  sort_pst_symbols(record, *pst);

  for (dwarf2_per_cu_data *imported : per_cu.imported_symtabs) {
    // An import of a unit being read now adds nothing more; nor does one too deep in a chain.
    if (imported->psymtab != nullptr || imported->cu != nullptr) continue;
    if (import_depth() >= longest_chain)
      complaint(symfile_complaints(), "imported units nested too deeply in the unit at 0x%x [in module %s]",
                per_cu.offset, objfile_name_of(cu));
    else
      process_psymtab_comp_unit(*imported, true, cu.language);
  }
  if (!per_cu.imported_symtabs.empty()) {
    pst->dependencies.clear();
    for (dwarf2_per_cu_data *imported : per_cu.imported_symtabs)
      if (imported->psymtab) pst->dependencies.push_back(imported->psymtab);
    per_cu.imported_symtabs.clear();
    per_cu.imported_symtabs.shrink_to_fit();
  }

  if (const attribute *stmt = comp_unit_die->own_attr(DW_AT_stmt_list); stmt && attr_form_is_section_offset(stmt))
    if (std::unique_ptr<line_header> lh = dwarf_decode_line_header(stmt->u.unsnd, cu))
      dwarf_decode_lines(*lh, pst->dirname.empty() ? nullptr : std::string(pst->dirname).c_str(), cu, pst);

  if (dwarf2_read_debug())
    fprintf_unfiltered(*vesk_stdlog(), "Psymtab for %s unit @0x%x: %s - %s, %d global, %d static syms\n",
                       per_cu.is_debug_types ? "type" : "comp", per_cu.offset, format("0x%lx", pst->textlow),
                       format("0x%lx", pst->texthigh), pst->n_global_syms, pst->n_static_syms);
}

} // namespace

void scan_type_unit_partial_symbols(partial_die_info *first, CORE_ADDR *lowpc, CORE_ADDR *highpc, dwarf2_cu &cu) {
  scan_partial_symbols(first, lowpc, highpc, false, cu);
}

partial_symtab *create_partial_symtab(dwarf2_per_cu_data &per_cu, const char *name) {
  objfile &record = *per_cu.objfile;
  const std::string_view filename = record.per_orx ? record.per_orx->intern(name) : record.objfile_obstack.copy(name);
  partial_symtab *pst = start_psymtab_common(record, record.section_offsets, filename, 0);
  pst->psymtabs_addrmap_supported = true;
  pst->read_symtab_private = &per_cu;
  pst->read_symtab = dwarf2_read_symtab;
  per_cu.psymtab = pst;
  return pst;
}

void process_psymtab_comp_unit(dwarf2_per_cu_data &per_cu, bool want_partial_unit, enum language pretend_language) {
  if (per_cu.cu != nullptr) free_one_cached_comp_unit(per_cu);
  if (per_cu.is_debug_types)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "! this_cu->is_debug_types");
  init_cutu_and_read_dies(
      per_cu, nullptr, false, false,
      [&](const die_reader_specs &reader, const uint8_t *info_ptr, die_info *comp_unit_die, bool has_children) {
        process_psymtab_comp_unit_reader(reader, info_ptr, comp_unit_die, has_children, want_partial_unit,
                                         pretend_language);
      });
  age_cached_comp_units(*per_cu.per_objfile);
}

void dwarf2_build_psymtabs(objfile &record) {
  if (record.global_psymbols.empty() && record.static_psymbols.empty()) init_psymbol_list(record, 1024);
  dwarf2_per_objfile &state = dw2_setup(record);
  objalloc temporary;
  const std::optional<vesk_exception> caught = catch_exception(RETURN_MASK_ERROR, [&] {
    psymtab_discard_guard discard(record);
    struct map_guard {
      objfile &record;
      bool keep = false;
      ~map_guard() {
        if (!keep) record.psymtabs_addrmap = nullptr;
      }
    } map{record};
    struct cache_guard {
      dwarf2_per_objfile &state;
      ~cache_guard() { free_cached_comp_units(state); }
    } cache{state};
    if (dwarf2_read_debug())
      fprintf_unfiltered(*vesk_stdlog(), "Building psymtabs of objfile %s ...\n", objfile_name(record));
    state.reading_partial_symbols = true;
    dwarf2_read_section(record, state.info);
    if (create_all_type_units(state)) build_type_psymtabs(state);
    create_all_comp_units(state);

    auto *mutable_map = temporary.make<addrmap_mutable<partial_symtab>>();
    record.psymtabs_addrmap = mutable_map;
    for (dwarf2_per_cu_data *per_cu : state.all_comp_units)
      if (per_cu->psymtab == nullptr) process_psymtab_comp_unit(*per_cu, false, language_minimal);

    // A unit imported by several is read through the first that imports it.
    for (dwarf2_per_cu_data *per_cu : state.all_comp_units) {
      partial_symtab *pst = per_cu->psymtab;
      if (pst == nullptr) continue;
      for (partial_symtab *dependency : pst->dependencies)
        if (dependency->user == nullptr) dependency->user = pst;
    }
    record.psymtabs_addrmap = mutable_map->create_fixed(record.objfile_obstack);
    map.keep = true;
    discard.release();
    if (dwarf2_read_debug()) fprintf_unfiltered(*vesk_stdlog(), "Done building psymtabs of %s\n", objfile_name(record));
  });
  if (caught) {
    // The tables of this build are gone: no unit may point to one.
    for (dwarf2_per_cu_data *per_cu : state.all_comp_units) per_cu->psymtab = nullptr;
    for (signatured_type *sig_type : state.all_type_units) sig_type->psymtab = nullptr;
    exception_print(*vesk_stderr(), *caught);
  }
}

} // namespace vesk
