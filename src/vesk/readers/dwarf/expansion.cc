#include "vesk/readers/dwarf/expansion.h"

#include "formats/dwarf/constants.h"
#include "formats/dwarf/entry_constants.h"
#include "vesk/commands/common_settings.h"
#include "vesk/languages/language.h"
#include "vesk/readers/dwarf/call_sites.h"
#include "vesk/readers/dwarf/entry_reading.h"
#include "vesk/readers/dwarf/index_reader.h"
#include "vesk/readers/dwarf/package_files.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/dwarf/shared_types.h"
#include "vesk/readers/dwarf/split_units.h"
#include "vesk/readers/dwarf/symbol_services.h"
#include "vesk/readers/dwarf/type_units.h"
#include "vesk/readers/filename_languages.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/producer.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/symtab_builder.h"

#include <deque>
#include <unordered_set>

namespace vesk {

namespace {

struct dwarf2_queue_item {
  dwarf2_per_cu_data *per_cu;
  enum language pretend_language;
};

/// The units waiting for expansion, first in first out.
std::deque<dwarf2_queue_item> &dwarf2_queue() {
  static std::deque<dwarf2_queue_item> queue;
  return queue;
}

[[noreturn]] void assertion_failed(const char *function, const char *text) {
  internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", function, text);
}

void queue_comp_unit(dwarf2_per_cu_data &per_cu, enum language pretend_language) {
  per_cu.queued = true;
  dwarf2_queue().push_back({&per_cu, pretend_language});
}

void free_heap_comp_unit(dwarf2_cu *cu) {
  if (cu->per_cu == nullptr) assertion_failed(__func__, "cu->per_cu != NULL");
  cu->per_cu->cu = nullptr;
  delete cu;
}

/// Empties the queue; a unit still queued loses the entries it loaded for the expansion that failed.
void dwarf2_release_queue() {
  for (const dwarf2_queue_item &item : dwarf2_queue())
    if (item.per_cu->queued) {
      if (item.per_cu->cu) free_one_cached_comp_unit(*item.per_cu);
      item.per_cu->queued = false;
    }
  dwarf2_queue().clear();
}

struct queue_release {
  ~queue_release() { dwarf2_release_queue(); }
};

CORE_ADDR text_offset(const objfile &record) {
  if (record.sect_index_text < 0) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  return record.section_offset(record.sect_index_text);
}

symtab_builder_services builder_services() {
  return {.allocate_symtab = allocate_symtab, .deduce_language_from_filename = deduce_language_from_filename};
}

/// A C unit whose file name told the builder another language (a C++ header, say) keeps that language.
bool keeps_deduced_language(const dwarf2_cu &cu, const symtab &made) {
  return cu.language == language_c && made.language != language_c && made.language != language_unknown;
}

/// Whether the pending list holds code of a function named `name`.
bool holds_function_code(const pending *list, std::string_view name) {
  for (; list != nullptr; list = list->next)
    for (int i = 0; i < list->nsyms; ++i)
      if (list->symbol[i]->aclass() == LOC_BLOCK && list->symbol[i]->ginfo.name == name) return true;
  return false;
}

/// Whether a function of external linkage has code of its own in some unit of the program: its symbol in the
/// object file's table is a function's.
bool has_external_code(const symbol &sym) {
  const bound_minimal_symbol found = lookup_minimal_symbol(symbol_search_name(sym));
  return found && (found.minsym->type == mst_text || found.minsym->type == mst_text_gnu_ifunc);
}

/// Enters in the static block each function of the unit that exists only inlined, so that its name in the unit's
/// scope means it rather than a function of that name elsewhere; a function whose own code the unit holds too is
/// that code, and so is an external function's code in any unit.
void enter_inlined_only_functions(dwarf2_cu &cu) {
  symtab_builder &builder = *cu.builder;
  for (symbol *sym : cu.inlined_only_functions)
    if (!holds_function_code(builder.file_symbols, sym->ginfo.name) &&
        !holds_function_code(builder.global_symbols, sym->ginfo.name) &&
        !(sym->copies_external && has_external_code(*sym)))
      builder.add_symbol_to_list(sym, &builder.file_symbols);
  cu.inlined_only_functions.clear();
}

void process_full_comp_unit(dwarf2_per_cu_data &per_cu, enum language pretend_language) {
  dwarf2_cu &cu = *per_cu.cu;
  objfile &record = *per_cu.objfile;
  const CORE_ADDR baseaddr = text_offset(record);
  symtab_builder builder(builder_services());
  builder.buildsym_init();
  cu.builder = &builder;
  struct cleanup {
    dwarf2_cu &cu;
    symtab_builder &builder;
    ~cleanup() {
      cu.method_list.clear();
      cu.inlined_only_functions.clear();
      cu.builder = nullptr;
      cu.list_in_scope = nullptr;
      builder.really_free_pendings();
    }
  } cleanup{cu, builder};
  cu.list_in_scope = &builder.file_symbols;
  cu.language = pretend_language;
  cu.language_defn = language_def(pretend_language);

  // Room for a type for every other entry in a table that already holds types, so that it is not grown and filled
  // again a few times over; it is packed to its size when the unit is done. A unit read for the first time keeps its
  // types in its entries until then.
  if (cu.types_read_before) per_cu.die_types.reserve(cu.die_hash.size() / 2);
  begin_shared_types(cu);
  process_die(cu.dies, cu);
  if (cu.language == language_go) fixup_go_packaging(cu);
  compute_delayed_physnames(cu);
  cu.method_list.clear();
  enter_inlined_only_functions(cu);
  end_shared_types(cu);

  CORE_ADDR lowpc = 0, highpc = 0;
  get_scope_pc_bounds(cu.dies, &lowpc, &highpc, cu);
  block *static_block = builder.end_symtab_get_static_block(highpc + baseaddr, record, false, true);
  if (static_block) dwarf2_record_block_ranges(cu.dies, static_block, baseaddr, cu);
  symtab *made = builder.end_symtab_from_static_block(static_block, record, record.sect_index_text, false);
  if (made != nullptr) {
    if (!keeps_deduced_language(cu, *made)) made->language = cu.language;
    if (cu.producer && producer_is_pelk_ge_4(cu.producer) >= 5) {
      made->epilogue_unwind_valid = true;
      if (cu.has_loclist) made->locations_valid = true;
    }
    made->call_sites = make_call_site_table(cu.call_sites, record.objfile_obstack);
  }
  if (per_cu.per_objfile->using_index) {
    per_cu.quick->symtab = made;
  } else if (per_cu.psymtab) {
    per_cu.psymtab->symtab = made;
    per_cu.psymtab->readin = true;
  }
  per_cu.per_objfile->just_read_cus.push_back(&per_cu);
}

void process_full_type_unit(dwarf2_per_cu_data &per_cu, enum language pretend_language) {
  dwarf2_cu &cu = *per_cu.cu;
  objfile &record = *per_cu.objfile;
  auto &sig_type = static_cast<signatured_type &>(per_cu);
  symtab_builder builder(builder_services());
  builder.buildsym_init();
  cu.builder = &builder;
  struct cleanup {
    dwarf2_cu &cu;
    symtab_builder &builder;
    ~cleanup() {
      cu.method_list.clear();
      cu.builder = nullptr;
      cu.list_in_scope = nullptr;
      builder.really_free_pendings();
    }
  } cleanup{cu, builder};
  cu.list_in_scope = &builder.file_symbols;
  cu.language = pretend_language;
  cu.language_defn = language_def(pretend_language);
  // The group's symtab is started by the type unit's own line-table reading; a unit without a group makes its own.
  type_unit_group *group = sig_type.group;
  if (group && group->primary_symtab) builder.restart_symtab(0);
  process_die(cu.dies, cu);
  compute_delayed_physnames(cu);
  symtab *made = nullptr;
  if (group == nullptr || group->primary_symtab == nullptr) {
    made = builder.end_expandable_symtab(0, record, record.sect_index_text);
    if (group) group->primary_symtab = made;
    if (made && !keeps_deduced_language(cu, *made)) made->language = cu.language;
  } else {
    builder.augment_type_symtab(record, group->primary_symtab);
    made = group->primary_symtab;
  }
  if (per_cu.per_objfile->using_index) {
    per_cu.quick->symtab = made;
  } else if (per_cu.psymtab) {
    per_cu.psymtab->symtab = made;
    per_cu.psymtab->readin = true;
  }
}

void process_queue(dwarf2_per_objfile &state) {
  if (dwarf2_read_debug())
    fprintf_unfiltered(*vesk_stdlog(), "Expanding one or more symtabs of objfile %s ...\n",
                       objfile_name(*state.objfile));
  while (!dwarf2_queue().empty()) {
    const dwarf2_queue_item item = dwarf2_queue().front();
    dwarf2_per_cu_data &per_cu = *item.per_cu;
    const bool known = state.using_index ? per_cu.quick != nullptr : per_cu.psymtab != nullptr;
    if (known && !unit_is_expanded(per_cu) && per_cu.cu != nullptr) {
      const unsigned level = dwarf2_read_debug();
      const bool tell = per_cu.is_debug_types ? level >= 2 : level >= 1;
      // The unit's name is made only for the log.
      const std::string label =
          !tell ? std::string()
          : per_cu.is_debug_types
              ? format("TU %s at offset 0x%x", format("0x%lx", static_cast<signatured_type &>(per_cu).signature),
                       per_cu.offset)
              : format("CU at offset 0x%x", per_cu.offset);
      if (tell) fprintf_unfiltered(*vesk_stdlog(), "Expanding symtab of %s\n", label);
      if (per_cu.is_debug_types)
        process_full_type_unit(per_cu, item.pretend_language);
      else
        process_full_comp_unit(per_cu, item.pretend_language);
      if (tell) fprintf_unfiltered(*vesk_stdlog(), "Done expanding %s\n", label);
    }
    per_cu.queued = false;
    dwarf2_queue().pop_front();
  }
  if (dwarf2_read_debug())
    fprintf_unfiltered(*vesk_stdlog(), "Done expanding symtabs of %s.\n", objfile_name(*state.objfile));
}

void psymtab_to_symtab_1(partial_symtab &pst, objfile &record) {
  if (pst.readin) return;
  for (partial_symtab *dependency : pst.dependencies) {
    if (dependency->readin || dependency->user != nullptr) continue;
    announce_dependency_read(dependency->filename);
    psymtab_to_symtab_1(*dependency, record);
  }
  auto *per_cu = static_cast<dwarf2_per_cu_data *>(pst.read_symtab_private);
  if (per_cu == nullptr) {
    // A table of an included file: its symbols are its user's.
    pst.readin = true;
    return;
  }
  dw2_do_instantiate_symtab(*per_cu);
}

/// Takes the symtabs of the units that `per_cu` imports, depth first and each once, through a work list.
void compute_inclusions(std::vector<symtab *> &result, std::unordered_set<dwarf2_per_cu_data *> &visited,
                        dwarf2_per_cu_data &importer, symtab *importer_symtab) {
  std::unordered_set<symtab *> type_symtabs;
  struct pending {
    dwarf2_per_cu_data *unit;
    symtab *immediate_parent;
  };
  std::vector<pending> work;
  const auto push_imports = [&](const dwarf2_per_cu_data &unit, symtab *parent) {
    for (auto it = unit.imported_symtabs.rbegin(); it != unit.imported_symtabs.rend(); ++it)
      work.push_back({*it, parent});
  };
  push_imports(importer, importer_symtab);
  while (!work.empty()) {
    const pending next = work.back();
    work.pop_back();
    if (!visited.insert(next.unit).second) continue;
    symtab *own = unit_symtab(*next.unit);
    if (own != nullptr) {
      // Type units share symtabs: take each only once.
      if (!next.unit->is_debug_types || type_symtabs.insert(own).second) result.push_back(own);
      if (own->user == nullptr) own->user = next.immediate_parent;
    }
    push_imports(*next.unit, own);
  }
}

} // namespace

bool unit_is_expanded(const dwarf2_per_cu_data &per_cu) {
  if (per_cu.per_objfile && per_cu.per_objfile->using_index) return per_cu.quick && per_cu.quick->symtab;
  return per_cu.psymtab && per_cu.psymtab->readin;
}

symtab *unit_symtab(const dwarf2_per_cu_data &per_cu) {
  if (per_cu.per_objfile && per_cu.per_objfile->using_index) return per_cu.quick ? per_cu.quick->symtab : nullptr;
  return per_cu.psymtab ? per_cu.psymtab->symtab : nullptr;
}

bool maybe_queue_comp_unit(dwarf2_cu *dependent_cu, dwarf2_per_cu_data &per_cu, enum language pretend_language) {
  if (per_cu.per_objfile->reading_partial_symbols) return per_cu.cu == nullptr || per_cu.cu->dies == nullptr;
  if (dependent_cu) dependent_cu->dependencies.insert(&per_cu);
  if (per_cu.queued) return false;
  if (per_cu.cu != nullptr) {
    per_cu.cu->last_used = 0;
    return false;
  }
  queue_comp_unit(per_cu, pretend_language);
  return true;
}

/// Codes of later revisions of DWARF that the compiler of this tool chain writes in DWARF 4 units too.
enum later_dwarf_language : uint32_t {
  DW_LANG_C_plus_plus_03 = 0x19,
  DW_LANG_C_plus_plus_11 = 0x1a,
  DW_LANG_C11 = 0x1d,
  DW_LANG_C_plus_plus_14 = 0x21,
};

void prepare_one_comp_unit(dwarf2_cu &cu, die_info *comp_unit_die, enum language pretend_language) {
  const attribute *attr = comp_unit_die ? comp_unit_die->own_attr(DW_AT_language) : nullptr;
  if (attr == nullptr) {
    cu.language = pretend_language;
  } else {
    switch (attr->u.unsnd) {
    case DW_LANG_C89:
    case DW_LANG_C:
    case DW_LANG_C99:
    case DW_LANG_UPC:
    case DW_LANG_C11: cu.language = language_c; break;
    case DW_LANG_C_plus_plus:
    case DW_LANG_C_plus_plus_03:
    case DW_LANG_C_plus_plus_11:
    case DW_LANG_C_plus_plus_14: cu.language = language_cplus; break;
    case DW_LANG_D: cu.language = language_d; break;
    case DW_LANG_Fortran77:
    case DW_LANG_Fortran90:
    case DW_LANG_Fortran95: cu.language = language_fortran; break;
    case DW_LANG_Go: cu.language = language_go; break;
    case DW_LANG_Mips_Assembler: cu.language = language_asm; break;
    case DW_LANG_Java: cu.language = language_java; break;
    case DW_LANG_Ada83:
    case DW_LANG_Ada95: cu.language = language_ada; break;
    case DW_LANG_Modula2: cu.language = language_m2; break;
    case DW_LANG_Pascal83: cu.language = language_pascal; break;
    case DW_LANG_ObjC: cu.language = language_objc; break;
    case DW_LANG_OpenCL: cu.language = language_opencl; break;
    default: cu.language = language_minimal; break;
    }
  }
  cu.language_defn = language_def(cu.language);
  if (comp_unit_die)
    if (const attribute *producer = comp_unit_die->own_attr(DW_AT_producer); producer && attr_form_is_string(producer))
      cu.producer = producer->u.str;
}

void dwarf2_find_base_address(die_info *die, dwarf2_cu &cu) {
  cu.base_known = false;
  cu.base_address = 0;
  if (die == nullptr) return;
  const attribute *attr = dwarf2_attr(die, DW_AT_entry_pc, cu);
  if (attr == nullptr) attr = dwarf2_attr(die, DW_AT_low_pc, cu);
  if (attr && (attr->form == DW_FORM_addr || attr->form == DW_FORM_GNU_addr_index)) {
    cu.base_address = attr->u.addr;
    cu.base_known = true;
  }
}

bool load_full_comp_unit(dwarf2_per_cu_data &this_cu, enum language pretend_language) {
  if (this_cu.is_debug_types) assertion_failed(__func__, "! this_cu->is_debug_types");
  // A unit whose entries a reference already brought in is not read again.
  if (this_cu.cu && this_cu.cu->dies) return true;
  return init_cutu_and_read_dies(
      this_cu, nullptr, true, true,
      [&](const die_reader_specs &reader, const uint8_t *info_ptr, die_info *comp_unit_die, bool has_children) {
        dwarf2_cu &cu = *reader.cu;
        if (!cu.die_hash.empty()) assertion_failed(__func__, "cu->die_hash == NULL");
        // Room for an entry in every eight bytes: C's entries take ten on average, and a table that must grow
        // copies itself whole.
        cu.die_hash.reserve(size_t(cu.header.length / 8));
        cu.die_hash.try_emplace(comp_unit_die->offset, comp_unit_die);
        if (has_children) {
          dwarf_cursor in = reader_cursor(reader, info_ptr);
          comp_unit_die->child = read_die_and_siblings(reader, in, comp_unit_die);
        }
        cu.dies = comp_unit_die;
        prepare_one_comp_unit(cu, comp_unit_die, pretend_language);
      });
}

void free_one_cached_comp_unit(dwarf2_per_cu_data &per_cu) {
  dwarf2_cu *target = per_cu.cu;
  if (target == nullptr) return;
  dwarf2_per_objfile &state = *per_cu.per_objfile;
  for (dwarf2_cu **link = &state.read_in_chain; *link; link = &(*link)->read_in_chain)
    if (*link == target) {
      *link = target->read_in_chain;
      free_heap_comp_unit(target);
      return;
    }
  // A unit outside the chain belongs to a driver call under way: it frees it.
}

void free_cached_comp_units(dwarf2_per_objfile &state) {
  while (dwarf2_cu *cu = state.read_in_chain) {
    state.read_in_chain = cu->read_in_chain;
    free_heap_comp_unit(cu);
  }
}

void age_cached_comp_units(dwarf2_per_objfile &state) {
  for (dwarf2_cu *cu = state.read_in_chain; cu; cu = cu->read_in_chain) cu->mark = false;
  for (dwarf2_cu *cu = state.read_in_chain; cu; cu = cu->read_in_chain) {
    if (unsigned(++cu->last_used) > dwarf2_max_cache_age()) continue;
    // Marks the unit and, through a work list, every loaded unit it depends on.
    std::vector<dwarf2_cu *> work{cu};
    while (!work.empty()) {
      dwarf2_cu *next = work.back();
      work.pop_back();
      if (next->mark) continue;
      next->mark = true;
      for (dwarf2_per_cu_data *dependency : next->dependencies)
        if (dependency->cu && !dependency->cu->mark) work.push_back(dependency->cu);
    }
  }
  for (dwarf2_cu **link = &state.read_in_chain; *link;) {
    dwarf2_cu *cu = *link;
    if (cu->mark) {
      link = &cu->read_in_chain;
      continue;
    }
    *link = cu->read_in_chain;
    free_heap_comp_unit(cu);
  }
}

void dw2_do_instantiate_symtab(dwarf2_per_cu_data &per_cu) {
  if (per_cu.section == nullptr) return;
  dwarf2_per_objfile &state = *per_cu.per_objfile;
  queue_release release;
  if (!unit_is_expanded(per_cu)) {
    queue_comp_unit(per_cu, language_minimal);
    // Indexes before version 8 do not list the type units of split files: every type unit of the unit's split
    // file is expanded with it.
    dwarf2_cu *cu = load_cu(per_cu);
    if (cu && cu->dwo_unit && !per_cu.is_debug_types && state.using_index && state.index_table &&
        dwarf2_index_version(state) <= 7 && get_dwp_file(state) == nullptr)
      for (const auto &[signature, unit] : cu->dwo_unit->dwo_file->tus) {
        const auto found = state.signatured_types.find(signature);
        if (found == state.signatured_types.end()) continue;
        signatured_type &sig_type = *found->second;
        if (sig_type.section == nullptr || sig_type.dwo == nullptr) lookup_signatured_type(*cu, signature);
        if (maybe_queue_comp_unit(cu, sig_type, cu->language)) load_full_type_unit(sig_type);
        per_cu.imported_symtabs.push_back(&sig_type);
      }
  }
  process_queue(state);
  age_cached_comp_units(state);
}

void process_cu_includes(dwarf2_per_objfile &state) {
  for (dwarf2_per_cu_data *per_cu : state.just_read_cus) {
    if (per_cu->is_debug_types || per_cu->imported_symtabs.empty()) continue;
    symtab *own = unit_symtab(*per_cu);
    if (own == nullptr) continue;
    std::vector<symtab *> result;
    std::unordered_set<dwarf2_per_cu_data *> visited{per_cu};
    compute_inclusions(result, visited, *per_cu, own);
    own->includes = state.objfile->objfile_obstack.copy_array(std::span<symtab *const>(result));
  }
  state.just_read_cus.clear();
}

void dwarf2_read_symtab(partial_symtab &pst, objfile &record) {
  // Types met while the unit is read are resolved after it, not by lookups that would expand more units.
  reading_symtab_guard reading;
  dwarf2_per_objfile &state = dw2_setup(record);
  if (pst.readin) {
    warning("bug: psymtab for %s is already read in.", pst.filename);
  } else {
    if (common().info_verbose) {
      printf_filtered("Reading in symbols for %s...", pst.filename);
      vesk_flush(*vesk_stdout());
    }
    if (objfile *stripped = record.separate_debug_objfile_backlink)
      if (dwarf2_per_objfile *main_state = dwarf2_objfile_data(*stripped))
        state.has_section_at_zero = main_state->has_section_at_zero;
    state.reading_partial_symbols = false;
    psymtab_to_symtab_1(pst, record);
    if (common().info_verbose) printf_filtered("done.\n");
  }
  process_cu_includes(state);
}

} // namespace vesk
