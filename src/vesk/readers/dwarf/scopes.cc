// The walk that turns a loaded unit's entries into symbols, blocks and scopes while its symtab is built.
#include "formats/dwarf/constants.h"
#include "formats/dwarf/entry_constants.h"
#include "formats/dwarf/names.h"
#include "formats/dwarf/operation_constants.h"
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
#include "vesk/support/scope_exit.h"
#include "vesk/support/stack_room.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/cp_namespace.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/symtab_builder.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/target_integer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vesk {
namespace {

// Complaint messages format the tag straight from this result, so a tag with no name still has to
// give printable text.
std::string_view tag_name_or_unknown(unsigned tag) {
  const auto name = get_DW_TAG_name(tag);
  return name ? *name : std::string_view("DW_TAG_<unknown>");
}

// Half of the recursion that reads a unit: process_die opens a scope for an entry, and the scope's
// reader comes back here for its children. The children share `cu`, so what one of them changes in
// the builder is seen by the next. The check that stops deep nesting is in process_die.
void process_children(die_info *die, dwarf2_cu &cu) {
  for_each_child(die, [&](die_info *child) { process_die(child, cu); });
}

// File scope.

void dwarf2_start_symtab(dwarf2_cu &cu, const char *name, const char *comp_dir, CORE_ADDR low_pc) {
  // A null name or directory is passed on as an empty string.
  cu.builder->start_symtab(name ? name : "", comp_dir ? comp_dir : "", low_pc);
  cu.builder->record_debugformat("DWARF 2");
  if (cu.producer) cu.builder->record_producer(cu.producer);
  // process_die sets this flag at a namespace, module or import, and read_func_scope reads it to
  // decide whether a block needs its enclosing prefix. It is cleared here so that each new symtab
  // starts without it.
  cu.processing_has_namespace_info = false;
}

// Macro data is decoded only while the unit's line header is set, so read_file_scope calls this
// before its guard clears that pointer.
void read_macros(die_info *die, dwarf2_cu &cu, const char *comp_dir) {
  if (cu.line_header == nullptr) return;
  const attribute *macros = die->own_attr(DW_AT_GNU_macros);
  const attribute *macinfo = die->own_attr(DW_AT_macro_info);
  // When both attributes are present the GNU one is used and the other is only complained about.
  // The last argument tells the decoder which of the two formats it is given.
  if (macros) {
    if (macinfo) complaint(symfile_complaints(), "CU refers to both DW_AT_GNU_macros and DW_AT_macro_info");
    dwarf_decode_macros(cu, macros->unsnd(), comp_dir, true);
  } else if (macinfo) {
    dwarf_decode_macros(cu, macinfo->unsnd(), comp_dir, false);
  }
}

/// Holds in the unit, while its scopes are read, the code that its own entry says it holds.
class own_range_of_unit {
public:
  own_range_of_unit(die_info *die, dwarf2_cu &cu) : cu_(cu) {
    CORE_ADDR low = 0, high = 0;
    // A unit without bounds leaves the two fields as they are. The check in scope_in_place is made
    // only when own_highpc is above own_lowpc, so an empty range turns it off.
    if (dwarf2_get_pc_bounds(die, &low, &high, cu, nullptr) == pc_bounds_kind::not_present) return;
    // The text offset is added because read_func_scope adds the same offset to a function's bounds
    // before they are compared with these.
    cu.own_lowpc = low + text_offset_of(cu);
    cu.own_highpc = high + text_offset_of(cu);
  }
  // Zeroing both ends gives the empty range again, on a normal return as well as when reading is
  // cut short by an exception.
  ~own_range_of_unit() { cu_.own_lowpc = cu_.own_highpc = 0; }
  own_range_of_unit(const own_range_of_unit &) = delete;
  own_range_of_unit &operator=(const own_range_of_unit &) = delete;

private:
  dwarf2_cu &cu_;
};

// The order matters: the language is settled before the symtab is started, the symtab is started
// before anything is recorded in it, and the line header is in place before the children and
// macros are read.
void read_file_scope(die_info *die, dwarf2_cu &cu) {
  const CORE_ADDR base = text_offset_of(cu);
  // The bounds start out inverted, with the lowest address at its maximum, so that any real
  // address replaces them.
  CORE_ADDR lowpc = ~CORE_ADDR(0), highpc = 0;
  get_scope_pc_bounds(die, &lowpc, &highpc, cu);
  // If no code was found, lowpc is still all ones, and adding the base would wrap it: with a base
  // of 0x1000 it would become 0xfff. Taking highpc, which is 0 in that case, makes the symtab
  // start at the base itself.
  if (lowpc == ~CORE_ADDR(0)) lowpc = highpc;
  lowpc += base;
  highpc += base;

  const file_and_directory names = find_file_and_directory(die, cu);
  prepare_one_comp_unit(cu, die, cu.language);
  if (cu.producer && std::strstr(cu.producer, "IBM XL C for OpenCL")) cu.language = language_opencl;
  // Both the language and its definition are replaced, and this must come before the symtab is
  // started and the children are read under that language.
  if (cu.producer && std::strstr(cu.producer, "Ostrel Go ")) {
    cu.language = language_go;
    cu.language_defn = language_def(language_go);
  }
  dwarf2_start_symtab(cu, names.name, names.comp_dir_or_null(), lowpc);
  // The guard is a named local so that the unit's range stays set until all the children have been
  // read.
  const own_range_of_unit own_range(die, cu);

  // process_die sends an entry here only when its tag and the kind of its unit agree, so a type
  // unit cannot arrive.
  vesk_assert(!cu.per_cu->is_debug_types);
  // `owned` keeps the header alive while cu.line_header merely points at it. It is declared before
  // `release`, and locals are destroyed in reverse order, so the pointer is cleared before the
  // header is freed. Swapping the two declarations would leave the unit pointing at freed memory
  // for a moment.
  std::unique_ptr<line_header> owned;
  if (const attribute *attr = die->own_attr(DW_AT_stmt_list); attr && attr_form_is_section_offset(attr)) {
    owned = dwarf_decode_line_header(attr->unsnd(), cu);
    // When the header cannot be decoded, cu.line_header is not set here and the children are still
    // read, without line information.
    if (owned) {
      cu.line_header = owned.get();
      dwarf_decode_lines(*owned, names.comp_dir_or_null(), cu, nullptr);
    }
  }
  struct free_line_header {
    dwarf2_cu &cu;
    ~free_line_header() { cu.line_header = nullptr; }
  } release{cu};

  process_children(die, cu);
  read_macros(die, cu, names.comp_dir_or_null());
}

// Type units of one group share a primary symtab. The first of them to be read starts it and makes
// a symtab for each file of its line header; later ones restart it and take the file symtabs from
// the group. The types themselves are read from the children in either case.
void read_type_unit_scope(die_info *die, dwarf2_cu &cu) {
  prepare_one_comp_unit(cu, die, language_minimal);
  vesk_assert(cu.per_cu->is_debug_types);
  // The cast relies on the assertion above it: the data of a type unit is a signatured_type.
  auto &sig_type = static_cast<signatured_type &>(*cu.per_cu);
  type_unit_group *group = sig_type.group;
  // A unit without a group counts as a first one, so the branches for later units may use `group`
  // without testing it for null.
  const bool first_time = group == nullptr || group->primary_symtab == nullptr;

  std::unique_ptr<line_header> owned;
  if (const attribute *attr = die->own_attr(DW_AT_stmt_list); attr && attr_form_is_section_offset(attr))
    owned = dwarf_decode_line_header(attr->unsnd(), cu);
  // As in read_file_scope, this guard is declared after `owned`, so the unit's pointer is cleared
  // before the header goes away.
  struct free_line_header {
    dwarf2_cu &cu;
    ~free_line_header() { cu.line_header = nullptr; }
  } release{cu};

  // Without a line header there are no files to make symtabs for, and just the primary symtab is
  // started or restarted.
  if (owned == nullptr) {
    if (first_time)
      dwarf2_start_symtab(cu, "", nullptr, 0);
    else
      cu.builder->restart_symtab(0);
  } else {
    cu.line_header = owned.get();
    if (first_time) {
      dwarf2_start_symtab(cu, "", nullptr, 0);
      // The group's table has one slot for each file name, with the same index as the header's
      // table. Later units depend on that correspondence.
      if (group) group->symtabs.assign(owned->file_names.size(), nullptr);
      for (size_t i = 0; i < owned->file_names.size(); ++i) {
        file_entry &fe = owned->file_names[i];
        // Directory index 0 passes no directory; any other index is looked up in the header.
        const char *dir = fe.dir_index ? owned->file_directory(fe) : nullptr;
        dwarf2_start_subfile(cu, fe.name ? fe.name : "", dir, nullptr);
        subfile *sub = cu.builder->current_subfile();
        // Starting a subfile may lead to one that already has a symtab, for instance when a file
        // is listed twice. It is then kept, and both file entries share it.
        if (sub->symtab == nullptr) sub->symtab = allocate_symtab(sub->name, *cu.objfile, sub->named_language);
        fe.symtab = sub->symtab;
        if (group) group->symtabs[i] = sub->symtab;
      }
    } else {
      cu.builder->restart_symtab(0);
      // The loop stops at the shorter table. If the group was filled from 3 files and this header
      // lists 5, entries 0 to 2 get their symtabs and entries 3 and 4 are left as decoded.
      for (size_t i = 0; i < owned->file_names.size() && i < group->symtabs.size(); ++i)
        owned->file_names[i].symtab = group->symtabs[i];
    }
  }
  process_children(die, cu);
}

// Functions and blocks.

/// Reads entries of another unit into the symtab that `cu` builds, for as long as it lives.
class lend_builder {
public:
  // The builder and the list in scope are lent together, since symbols of the other unit are
  // entered through both. When `other` is `cu` itself, the assignments change nothing, so callers
  // need not tell the two cases apart.
  lend_builder(dwarf2_cu &other, const dwarf2_cu &cu)
      : other_(other), saved_builder_(other.builder), saved_scope_(other.list_in_scope) {
    other.builder = cu.builder;
    other.list_in_scope = cu.list_in_scope;
  }
  // Guards of this kind nest: each puts back what it found, so an inner one returns the unit to
  // the outer one's loan.
  ~lend_builder() {
    other_.builder = saved_builder_;
    other_.list_in_scope = saved_scope_;
  }
  lend_builder(const lend_builder &) = delete;
  lend_builder &operator=(const lend_builder &) = delete;

private:
  dwarf2_cu &other_;
  symtab_builder *saved_builder_;
  pending **saved_scope_;
};

// A copy of a function need not repeat what its abstract origin already describes. The origins of
// the copy's own children are collected, and then the origin's children that are not among them
// are processed as if they stood in the copy. With origin children at 0x40, 0x50 and 0x60, and a
// copy whose children refer to 0x40 and 0x60, just the one at 0x50 is read here.
void inherit_abstract_dies(die_info *die, dwarf2_cu &cu) {
  const attribute *attr = die->own_attr(DW_AT_abstract_origin);
  if (attr == nullptr) return;
  // follow_die_ref takes this pointer by reference and moves it to the unit that holds the target.
  // From then on the origin must be read with *origin_cu, not with `cu`.
  dwarf2_cu *origin_cu = &cu;
  die_info *origin = follow_die_ref(die, attr, origin_cu);
  if (origin == nullptr) return;
  // The origin's children are read into the symtab being built, whatever unit holds them.
  const lend_builder lent(*origin_cu, cu);

  // An inlined call whose origin is a subprogram is the normal pairing, so it is exempt. Other
  // differences are complained about, and reading goes on.
  if (die->tag != origin->tag && !(die->tag == DW_TAG_inlined_subroutine && origin->tag == DW_TAG_subprogram))
    complaint(symfile_complaints(), "DIE 0x%x and its abstract origin 0x%x have different tags", unsigned(die->offset),
              unsigned(origin->offset));

  std::vector<sect_offset> offsets;
  for_each_child(die, [&](die_info *child) {
    die_info *end = child;
    dwarf2_cu *end_cu = &cu;
    // Most children have no origin, and most chains are one step long: the set of entries seen is made for longer
    // ones.
    const attribute *next = end->own_attr(DW_AT_abstract_origin);
    // A child without an origin is the copy's own and hides nothing in the origin.
    if (next == nullptr) return;
    die_info *first = follow_die_ref(end, next, end_cu);
    if (first == nullptr || first == child) return;
    end = first;
    if (end->own_attr(DW_AT_abstract_origin) != nullptr) {
      std::unordered_set<die_info *> seen{child, first};
      // The chain is followed to its last entry. For child -> A -> B -> C, `end` becomes C; if C
      // leads back to A, the insertion fails and `end` stays at C, so a cycle cannot keep the loop
      // going.
      while (const attribute *further = end->own_attr(DW_AT_abstract_origin)) {
        die_info *target = follow_die_ref(end, further, end_cu);
        if (target == nullptr || !seen.insert(target).second) break;
        end = target;
      }
    }
    if (child->tag != end->tag && !(child->tag == DW_TAG_inlined_subroutine && end->tag == DW_TAG_subprogram))
      complaint(symfile_complaints(), "Child DIE 0x%x and its abstract origin 0x%x have different tags",
                unsigned(child->offset), unsigned(end->offset));
    // Only an entry directly under `origin` can hide one of its children, because the last loop
    // goes over those alone. An entry with another parent is reported and not collected.
    if (end->parent != origin)
      complaint(symfile_complaints(), "Child DIE 0x%x and its abstract origin 0x%x have different parents",
                unsigned(child->offset), unsigned(end->offset));
    else
      offsets.push_back(end->offset);
  });
  // Sorting serves two uses: equal offsets become neighbours for the check for duplicates, and
  // binary_search needs ordered input. A duplicate is only complained about, since the search
  // gives the same answer with it.
  std::sort(offsets.begin(), offsets.end());
  for (size_t i = 1; i < offsets.size(); ++i)
    if (offsets[i] == offsets[i - 1])
      complaint(symfile_complaints(), "Multiple children of DIE 0x%x refer to DIE 0x%x as their abstract origin",
                unsigned(die->offset), unsigned(offsets[i]));
  // The children are processed with the origin's unit, in which their own references have to be
  // resolved, while the lent builder puts their symbols into the current symtab.
  for_each_child(origin, [&](die_info *child) {
    if (!std::binary_search(offsets.begin(), offsets.end(), child->offset)) process_die(child, *origin_cu);
  });
}

/// The names of the parameters of the function that `die` is a copy of, in their declared order; empty when it is
/// no copy.
std::vector<std::string_view> declared_parameters(die_info *die, dwarf2_cu &cu) {
  // The whole chain of origins is followed, because a copy may refer to another copy before the
  // declaration is reached. `seen` starts with the entry itself, so a chain that leads back to it
  // ends there.
  dwarf2_cu *origin_cu = &cu;
  die_info *origin = die;
  std::unordered_set<die_info *> seen{die};
  while (const attribute *attr = origin->own_attr(DW_AT_abstract_origin)) {
    die_info *next = follow_die_ref(origin, attr, origin_cu);
    if (next == nullptr || !seen.insert(next).second) break;
    origin = next;
  }
  std::vector<std::string_view> names;
  // If no origin could be followed, the list stays empty and order_parameters_as_declared leaves
  // the symbols alone.
  if (origin == die) return names;
  for_each_child(origin, [&](die_info *child) {
    if (child->tag != DW_TAG_formal_parameter) return;
    const char *name = dwarf2_name(child, *origin_cu);
    // An unnamed parameter still takes a place, as an empty string, so that the positions of those
    // after it match the declaration.
    names.emplace_back(name != nullptr ? name : "");
  });
  return names;
}

/// A copy lists its parameters in whatever order its compiler wrote them, and those it lost after them: they are put
/// back in the order of the function's declaration, which frames show.
void order_parameters_as_declared(die_info *die, dwarf2_cu &cu, pending *symbols) {
  const std::vector<std::string_view> declared = declared_parameters(die, cu);
  // With fewer than two declared names there is no order to restore.
  if (declared.size() < 2) return;
  std::vector<pending *> links;
  for (pending *link = symbols; link != nullptr; link = link->next) links.push_back(link);
  std::vector<symbol **> slots;
  // Slots are gathered from the far end of the chain to its head, and upwards within each link;
  // the sorted arguments are written back in that same order. Just the slots of arguments are
  // taken, so locals between them keep their places.
  for (auto link = links.rbegin(); link != links.rend(); ++link)
    for (int i = 0; i < (*link)->nsyms; ++i)
      if ((*link)->symbol[i]->is_argument) slots.push_back(&(*link)->symbol[i]);
  // The rank is the position of the name in the declaration. A name that is not found gets
  // declared.size(), which puts it after all the declared ones.
  auto rank = [&](const symbol *sym) {
    const auto at = std::ranges::find(declared, symbol_natural_name(*sym));
    return size_t(at - declared.begin());
  };
  std::vector<symbol *> arguments;
  for (symbol **slot : slots) arguments.push_back(*slot);
  // The sort must be stable so that arguments of equal rank, such as several unknown names, keep
  // their relative order. For a declaration (a, b, c) and the symbols c, x, a, b with x a local,
  // the slots are 0, 2 and 3, and the list becomes a, x, b, c.
  std::ranges::stable_sort(arguments, {}, rank);
  for (size_t i = 0; i < slots.size(); ++i) *slots[i] = arguments[i];
}

/// A function entry with neither name, origin nor code holds only declarations: the compiler leaves one for the types
/// declared in a function that exists only in its inlined copies, whose abstract entry stands elsewhere.
bool holds_declarations_only(die_info *die, dwarf2_cu &cu) {
  // The caller has already found that the entry has no name. Either reference would make it a copy
  // or a definition of something else, and an inlined call is never a mere holder.
  if (die->tag != DW_TAG_subprogram || die->own_attr(DW_AT_abstract_origin) || die->own_attr(DW_AT_specification))
    return false;
  CORE_ADDR lowpc = 0, highpc = 0;
  return dwarf2_get_pc_bounds(die, &lowpc, &highpc, cu, nullptr) == pc_bounds_kind::not_present;
}

/// Reads the types that such an entry holds, with their enumerators, as names of the scope around it: at the top
/// level, of the file. They are kept out of the global list that C++ types and enumerators of a file go to.
void read_declarations(die_info *die, dwarf2_cu &cu) {
  // The types are gathered in a list of this call's own and merged into the surrounding one at the
  // end, while `scope` still remembers which list that was.
  pending *declared = nullptr;
  pending **const scope = cu.list_in_scope;
  // The unit's list must be put back even if reading is interrupted, because `declared` ceases to
  // exist when this function returns.
  const scope_exit restore([&] { cu.list_in_scope = scope; });
  cu.list_in_scope = &declared;
  for_each_child(die, [&](die_info *child) {
    // Entries other than types, such as parameters or variables, are passed over.
    switch (child->tag) {
    case DW_TAG_enumeration_type:
    case DW_TAG_structure_type:
    case DW_TAG_class_type:
    case DW_TAG_union_type:
    case DW_TAG_typedef: process_die(child, cu); break;
    default: break;
    }
  });
  cu.builder->merge_symbol_lists(&declared, scope);
}

/// Whether a function's range [`lowpc`, `highpc`) can be that of the entry: damaged information may put a function
/// inside itself (through its abstract origin's children, which hold it), a function where its unit says it holds no
/// code, as in another unit's, or the start of an inlined call outside the scope that makes it. Each is a complaint,
/// and the entry is not read, so that no frame is made for it.
bool scope_in_place(const die_info *die, CORE_ADDR lowpc, CORE_ADDR highpc, dwarf2_cu &cu) {
  // The mark is set by read_func_scope for as long as it reads the entry. Finding it here means
  // that the walk has come back to an entry it has not finished, and going on would recurse
  // without end.
  if (die->reading_scope) {
    complaint(symfile_complaints(), "DIE 0x%x lies inside itself through its abstract origin [in module %s]",
              unsigned(die->offset), objfile_name_of(cu));
    return false;
  }
  // One step of the origin is enough here: a copy found while its origin is being read would pull
  // in that origin's children again, and with them itself.
  if (const attribute *attr = die->own_attr(DW_AT_abstract_origin)) {
    dwarf2_cu *origin_cu = &cu;
    const die_info *origin = follow_die_ref(die, attr, origin_cu);
    if (origin != nullptr && (origin == die || origin->reading_scope)) {
      complaint(symfile_complaints(), "DIE 0x%x lies inside its own abstract origin 0x%x [in module %s]",
                unsigned(die->offset), unsigned(origin->offset), objfile_name_of(cu));
      return false;
    }
  }
  // Both ranges exclude their end, so a function may end exactly where its unit does. In a unit at
  // 0x1000..0x2000, a function at 0x1f00..0x2000 passes and one at 0x1f00..0x2001 is refused. An
  // unknown unit range is empty and refuses nothing.
  if (cu.own_highpc > cu.own_lowpc && (lowpc < cu.own_lowpc || highpc > cu.own_highpc)) {
    complaint(symfile_complaints(),
              "function DIE 0x%x at 0x%llx..0x%llx lies outside the code of its unit at 0x%llx..0x%llx [in module %s]",
              unsigned(die->offset), (unsigned long long)lowpc, (unsigned long long)highpc,
              (unsigned long long)cu.own_lowpc, (unsigned long long)cu.own_highpc, objfile_name_of(cu));
    return false;
  }
  if (die->tag != DW_TAG_inlined_subroutine) return true;
  // read_func_scope pushes its own context only after this check, so the innermost context is
  // still that of the enclosing function or block.
  const context_stack *caller = cu.builder->innermost_context();
  // Just the start of the inlined code is tested, so its end may reach past the caller's. A caller
  // whose range is empty gives nothing to compare with and lets the entry pass.
  if (caller != nullptr && caller->end_addr > caller->start_addr &&
      (lowpc < caller->start_addr || lowpc >= caller->end_addr)) {
    complaint(
        symfile_complaints(),
        "inlined subroutine DIE 0x%x starts at 0x%llx, outside the code of the scope that calls it [in module %s]",
        unsigned(die->offset), (unsigned long long)lowpc, objfile_name_of(cu));
    return false;
  }
  return true;
}

/// Whether a subprogram without code is the abstract entry of a function that the compiler inlined, at the file's
/// level: the function of that name in the unit's scope, though it has no code of its own.
bool is_inlined_only(die_info *die, dwarf2_cu &cu) {
  // Both conditions are needed for file level: no function or block is open, and symbols go to the
  // file's own list, not to one set aside as in read_declarations.
  if (cu.builder->context_stack_depth() != 0 || cu.list_in_scope != &cu.builder->file_symbols) return false;
  // A member defined outside its class names the declaration in the class through its specification, which marks
  // the declaration only. A member that the compiler made (a class's implicit constructor) has no definition in the
  // source: the class holds its lines.
  if (die_is_declaration(die, cu) || dwarf2_flag_true_p(die, DW_AT_artificial, cu)) return false;
  // Of the DWARF inline codes, the two accepted ones say that the compiler did inline the
  // function, whether or not the source asked for it. A function declared inline but not inlined
  // does not count.
  const attribute *inline_attr = dwarf2_attr(die, DW_AT_inline, cu);
  return attr_form_is_constant(inline_attr) &&
         (inline_attr->unsnd() == DW_INL_inlined || inline_attr->unsnd() == DW_INL_declared_inlined);
}

/// Makes the symbol of a function that exists only inlined, held aside until the unit ends: it names the function
/// and its type, and has no address. Its children belong to the copies, which read them through their origin.
void hold_inlined_only_function(die_info *die, dwarf2_cu &cu) {
  // The linkage decides which list new_symbol_full enters the symbol in, and so which list has to
  // be set aside. It is also kept on the symbol, which ends up in neither list.
  const bool external = dwarf2_flag_true_p(die, DW_AT_external, cu);
  // The symbol is made as any function's, which enters it in the list its linkage asks for: that list is set aside
  // meanwhile, and what is entered in it dropped.
  pending **list = external ? &cu.builder->global_symbols : cu.list_in_scope;
  pending *const kept = std::exchange(*list, nullptr);
  symbol *sym = new_symbol_full(die, read_type_die(die, cu), cu, nullptr);
  *list = kept;
  if (sym == nullptr) return;
  // The class is overwritten because the function has no block and no address that a debugger
  // could stop at.
  sym->aclass_index = LOC_OPTIMIZED_OUT;
  sym->is_inlined = true;
  sym->copies_external = external;
  // The symbol is reachable through this vector alone until the unit's reading ends, since its
  // entry in the symbol list has been dropped.
  cu.inlined_only_functions.push_back(sym);
}

// Reads a function or an inlined copy as one scope. The entry is first checked, without opening a
// context; then a context is pushed and the symbol made, the children fill the local list, the
// origin adds what the copy lacks, and finally the list becomes a block and the outer scope's
// lists are put back. An early return must therefore come before push_context, or pop_context
// would be missed.
void read_func_scope(die_info *die, dwarf2_cu &cu) {
  symtab_builder &builder = *cu.builder;
  const CORE_ADDR base = text_offset_of(cu);
  const char *name = dwarf2_name(die, cu);
  if (name == nullptr) {
    if (holds_declarations_only(die, cu)) {
      read_declarations(die, cu);
      return;
    }
    complaint(symfile_complaints(), "missing name for subprogram DIE at %d", int(die->offset));
    return;
  }
  CORE_ADDR lowpc = 0, highpc = 0;
  // A function without code gets no context and no block, and its children are not read here.
  if (dwarf2_get_pc_bounds(die, &lowpc, &highpc, cu, nullptr) == pc_bounds_kind::not_present) {
    // An external function's code may be in another unit.
    if (!dwarf2_flag_true_p(die, DW_AT_external, cu))
      complaint(symfile_complaints(), "cannot get low and high bounds for subprogram DIE at %d", int(die->offset));
    if (is_inlined_only(die, cu)) hold_inlined_only_function(die, cu);
    return;
  }
  // The offset is added before scope_in_place is called, because the ranges of the unit and the
  // caller already include it.
  lowpc += base;
  highpc += base;
  if (!scope_in_place(die, lowpc, highpc, cu)) return;
  // The entry is marked while its scope is read, so that damaged information that leads back into it is seen.
  die->reading_scope = true;
  // The mark is removed on every way out, exceptions included. Left set, it would make a later
  // reading of the same entry look like a cycle.
  const scope_exit unmark([die] { die->reading_scope = false; });

  template_symbol *templ_func = nullptr;
  // This first pass only looks for a template parameter. The template symbol must exist before the
  // function's symbol is made, since it is handed to new_symbol_full as the object to fill; the
  // parameters themselves are read in the second pass.
  for_each_child(die, [&](die_info *child) {
    if ((child->tag == DW_TAG_template_type_parameter || child->tag == DW_TAG_template_value_parameter) &&
        !templ_func) {
      templ_func = allocate_template_symbol(*cu.objfile);
      templ_func->is_cplus_template_function = true;
    }
  });

  context_stack &frame = builder.push_context(0, lowpc);
  // The end address is set before the children are read, because scope_in_place compares inlined
  // calls among them with this range.
  frame.end_addr = highpc;
  frame.name = new_symbol_full(die, read_type_die(die, cu), cu, templ_func);
  // The symbol is copied out of the context because the children push contexts of their own on the
  // same stack; `frame` is not used after this.
  symbol *function = frame.name;
  if (function)
    if (const attribute *frame_base = dwarf2_attr(die, DW_AT_frame_base, cu))
      dwarf2_symbol_mark_computed(frame_base, function, cu, true);

  // The switch comes after the function's own symbol is made, so for a function at file level the
  // list in scope is still the outer one at that moment. From here on its parameters and locals go
  // to the builder's local list.
  cu.list_in_scope = &builder.local_symbols;
  std::vector<symbol *> template_args;
  for_each_child(die, [&](die_info *child) {
    // Template parameters are kept out of process_die, which would lose the symbols made for them;
    // they are collected here for the template symbol.
    if (child->tag == DW_TAG_template_type_parameter || child->tag == DW_TAG_template_value_parameter) {
      if (symbol *arg = new_symbol_full(child, nullptr, cu, nullptr)) template_args.push_back(arg);
    } else {
      process_die(child, cu);
    }
  });
  // The copy's own children come first, so that the origin adds just the missing ones. Parameters
  // added this way end up behind the locals, which the next call puts right.
  inherit_abstract_dies(die, cu);
  // This must happen before finish_block, which builds the block from the list in the order it has
  // then.
  order_parameters_as_declared(die, cu, builder.local_symbols);

  // In C++ the using directives of a function may stand under the declaration that its
  // specification refers to. The chain of specifications is followed, each entry once, and the
  // imported modules among their children are read into this function's scope.
  if (cu.language == language_cplus && die->own_attr(DW_AT_specification)) {
    dwarf2_cu *spec_cu = &cu;
    std::unordered_set<die_info *> seen{die};
    for (die_info *spec = die_specification(die, spec_cu); spec && seen.insert(spec).second;
         spec = die_specification(spec, spec_cu))
      for_each_child(spec, [&](die_info *child) {
        if (child->tag != DW_TAG_imported_module) return;
        // A specification may belong to another unit, whose builder and list must be those of this
        // symtab while the import is read.
        const lend_builder lent(*spec_cu, cu);
        process_die(child, *spec_cu);
      });
  }

  // Popping returns the outer scope's saved state but leaves builder.local_symbols holding this
  // function's symbols, which finish_block takes next.
  context_stack popped = builder.pop_context();
  block *b = builder.finish_block(popped.name, &builder.local_symbols, popped.old_blocks, lowpc, highpc, *cu.objfile);
  // The prefix is worked out only for the languages that look names up through it, and only once a
  // namespace, module or import has been met in this symtab.
  if ((cu.language == language_cplus || cu.language == language_fortran) && cu.processing_has_namespace_info)
    block_set_scope(*b, determine_prefix(die, cu), cu.objfile->objfile_obstack);
  dwarf2_record_block_ranges(die, b, base, cu);
  if (!template_args.empty()) {
    // The first pass makes the template symbol at any template parameter, so there can be no
    // arguments without it.
    vesk_assert(templ_func != nullptr);
    templ_func->template_arguments = std::move(template_args);
  }
  // The outer scope's lists are put back only after finish_block has used the current ones; in the
  // other order the block would get the outer function's symbols.
  builder.local_symbols = popped.locals;
  builder.using_directives = popped.using_directives;
  // For a nested function the list in scope stays on the builder's local list, which by now holds
  // the outer function's symbols again. Only when the last context is closed do symbols go to the
  // file's list.
  if (builder.context_stack_depth() == 0) cu.list_in_scope = &builder.file_symbols;
}

// Serves plain blocks, try and catch blocks, and inlined calls that lack a call line or call file.
// Unlike read_func_scope it makes no symbol and leaves list_in_scope as it is.
void read_lexical_block_scope(die_info *die, dwarf2_cu &cu) {
  symtab_builder &builder = *cu.builder;
  const CORE_ADDR base = text_offset_of(cu);
  CORE_ADDR lowpc = 0, highpc = 0;
  // A block without code is dropped together with its children, so nothing declared in it becomes
  // a symbol.
  if (dwarf2_get_pc_bounds(die, &lowpc, &highpc, cu, nullptr) == pc_bounds_kind::not_present) return;
  lowpc += base;
  highpc += base;
  // The end is recorded so that scope_in_place can test inlined calls inside this block against
  // the block itself, not just against the function.
  builder.push_context(0, lowpc).end_addr = highpc;
  process_children(die, cu);
  context_stack popped = builder.pop_context();
  // A block that declares nothing and imports nothing gets no block object, which spares lookups
  // an empty level.
  if (builder.local_symbols != nullptr || builder.using_directives != nullptr) {
    block *b = builder.finish_block(nullptr, &builder.local_symbols, popped.old_blocks, popped.start_addr, highpc,
                                    *cu.objfile);
    dwarf2_record_block_ranges(die, b, base, cu);
  }
  // This runs whether or not a block was made, since push_context set the outer lists aside in
  // both cases.
  builder.local_symbols = popped.locals;
  builder.using_directives = popped.using_directives;
}

// Namespaces, modules and imports.

void read_namespace(die_info *die, dwarf2_cu &cu) {
  // An extension continues a namespace that another entry has already introduced, so no second
  // symbol is made; its children are still read below.
  if (die->own_attr(DW_AT_extension) == nullptr) {
    type *t = read_type_die(die, cu);
    new_symbol_full(die, t, cu, nullptr);
    bool is_anonymous = false;
    namespace_name(die, is_anonymous, cu);
    // Names in an anonymous namespace are visible in the scope around it, which a using directive
    // expresses: for one inside namespace A, the directive goes from the anonymous namespace to
    // the prefix "A".
    if (is_anonymous && t)
      cp_add_using_directive(cu.builder->using_directives, determine_prefix(die, cu), t->name(), {}, {}, {}, false,
                             cu.objfile->objfile_obstack);
  }
  process_children(die, cu);
}

void read_module(die_info *die, dwarf2_cu &cu) {
  type *t = read_type_die(die, cu);
  new_symbol_full(die, t, cu, nullptr);
  process_children(die, cu);
}

/// A namespace alias: an imported declaration with a name whose chain of imports ends at a namespace.
bool read_namespace_alias(die_info *die, dwarf2_cu &cu) {
  if (die->own_attr(DW_AT_name) == nullptr) return false;
  die_info *d = die;
  dwarf2_cu *imported_cu = &cu;
  int steps = 0;
  // The limit of 100 steps also ends a chain that runs in a circle. For an alias that imports
  // another declaration, which imports namespace N, the first step reaches the declaration and the
  // second N, where the loop breaks with `steps` at 1.
  for (; steps < 100; ++steps) {
    const attribute *import = d->own_attr(DW_AT_import);
    if (import == nullptr) break;
    die_info *next = follow_die_ref(d, import, imported_cu);
    if (next == nullptr) break;
    d = next;
    if (d->tag != DW_TAG_imported_declaration) break;
  }
  // `steps` reaches 100 only when no break ended the loop, so a chain whose hundredth entry is the
  // namespace is still accepted.
  if (steps == 100) {
    complaint(symfile_complaints(), "DIE at 0x%x has too many recursively imported declarations", unsigned(d->offset));
    return false;
  }
  // Either nothing could be followed, or the chain stopped at a declaration that imports nothing
  // further. False sends the entry on to read_import_statement.
  if (d == die || d->tag == DW_TAG_imported_declaration) return false;
  // The type is looked up by offset in the unit where the chain ended. If none is recorded there,
  // the entry is treated as an ordinary import.
  type *t = get_die_type_at_offset(d->offset, *imported_cu->per_cu);
  if (t == nullptr || t->code() != TYPE_CODE_NAMESPACE) return false;
  // The symbol takes its name from the alias entry and its type from the namespace, which is what
  // makes the one stand for the other.
  new_symbol_full(die, t, cu, nullptr);
  return true;
}

void read_import_statement(die_info *die, dwarf2_cu &cu) {
  // Children are expected only under a Fortran module import, where they are the renamed entities
  // handled below.
  if (die->child && (die->tag == DW_TAG_imported_declaration || cu.language != language_fortran))
    complaint(symfile_complaints(), "Tag '%s' has unexpected children", tag_name_or_unknown(die->tag));
  const attribute *import_attr = dwarf2_attr(die, DW_AT_import, cu);
  if (import_attr == nullptr) {
    complaint(symfile_complaints(), "Tag '%s' has no DW_AT_import", tag_name_or_unknown(die->tag));
    return;
  }
  dwarf2_cu *imported_cu = &cu;
  die_info *imported = follow_die_ref_or_sig(die, import_attr, imported_cu);
  const char *imported_name = imported ? dwarf2_name(imported, *imported_cu) : nullptr;
  // An import whose target cannot be found or has no name adds no directive.
  if (imported_name == nullptr) return;
  const char *alias = dwarf2_name(die, cu);
  const char *dest = determine_prefix(die, cu);
  const char *prefix = determine_prefix(imported, *imported_cu);
  std::string source;
  std::string_view declaration;
  // Importing a whole namespace gives only a source: for B inside A, prefix "A" and name "B" make
  // "A::B", and at the top level just "B". Importing one entity splits the two: for x inside A,
  // the source is "A" and the declaration "x".
  if (imported->tag == DW_TAG_namespace || imported->tag == DW_TAG_module) {
    source = *prefix ? std::string(prefix) + "::" + imported_name : std::string(imported_name);
  } else {
    declaration = imported_name;
    source = prefix;
  }
  std::vector<std::string_view> excludes;
  if (cu.language == language_fortran && die->tag == DW_TAG_imported_module) {
    // In Fortran, `use m, y => x` brings in module m but with x under the name y. The child's
    // target name goes into the excludes, so that the module's directive does not show x, and
    // processing the child adds a directive of its own for y.
    for_each_child(die, [&](die_info *child) {
      if (child->tag != DW_TAG_imported_declaration) {
        complaint(symfile_complaints(), "child DW_TAG_imported_declaration expected - DIE at 0x%x [in module %s]",
                  unsigned(child->offset), objfile_name_of(cu));
        return;
      }
      const attribute *child_import = dwarf2_attr(child, DW_AT_import, cu);
      if (child_import == nullptr) {
        complaint(symfile_complaints(), "Tag '%s' has no DW_AT_import", tag_name_or_unknown(child->tag));
        return;
      }
      // The unit is set afresh for each child, because following a reference may move it to
      // another unit.
      dwarf2_cu *target_cu = &cu;
      die_info *target = follow_die_ref_or_sig(child, child_import, target_cu);
      const char *target_name = target ? dwarf2_name(target, *target_cu) : nullptr;
      if (target_name == nullptr) {
        complaint(symfile_complaints(),
                  "child DW_TAG_imported_declaration has unknown imported name - DIE at 0x%x [in module %s]",
                  unsigned(child->offset), objfile_name_of(cu));
        return;
      }
      excludes.push_back(target_name);
      process_die(child, cu);
    });
  }
  // The directive makes names of `source` visible in `dest`, the scope in which the import stands.
  cp_add_using_directive(cu.builder->using_directives, dest, source, alias ? alias : "", declaration, excludes, true,
                         cu.objfile->objfile_obstack);
}

void process_imported_unit_die(die_info *die, dwarf2_cu &cu) {
  if (cu.per_cu->is_debug_types)
    error("Dwarf Error: DW_TAG_imported_unit is not supported in type units [in module %s]", objfile_name_of(cu));
  const attribute *attr = die->own_attr(DW_AT_import);
  if (attr == nullptr) return;
  const sect_offset offset = dwarf2_get_ref_die_offset(attr);
  // The offset counts within the alternate file either because the form of the reference says so
  // or because this unit lies in that file itself. The same number may belong to a different unit
  // in the main file.
  const bool is_dwz = attr->form == DW_FORM_GNU_ref_alt || cu.per_cu->is_dwz;
  dwarf2_per_cu_data *imported = dwarf2_find_containing_comp_unit(offset, is_dwz, *cu.per_cu->per_objfile);
  if (imported == nullptr) return;
  // The unit is loaded only if queueing asks for it. The link below is recorded either way, so an
  // imported unit that is already known is still tied to this one.
  if (maybe_queue_comp_unit(&cu, *imported, cu.language)) load_full_comp_unit(*imported, cu.language);
  cu.per_cu->imported_symtabs.push_back(imported);
}

// Common blocks.

void read_common_block(die_info *die, dwarf2_cu &cu) {
  const attribute *common_loc = dwarf2_attr(die, DW_AT_location, cu);
  if (common_loc && !attr_form_is_block(common_loc)) {
    if (attr_form_is_section_offset(common_loc))
      complaint(symfile_complaints(), "location expression too complex");
    else
      complaint(symfile_complaints(), "invalid attribute class or form for '%s' in '%s'", "DW_AT_location",
                "common block member");
    // Members still get their symbols when the block's location cannot be used; they just receive
    // no computed address.
    common_loc = nullptr;
  }
  // A common block without members makes no symbol.
  if (die->child == nullptr) return;

  objfile &record = *cu.objfile;
  std::vector<symbol *> members;
  veskarch *arch = get_objfile_arch(record);
  const orx_endian order = arch ? veskarch_byte_order(arch) : ORX_ENDIAN_BIG;
  for_each_child(die, [&](die_info *child) {
    symbol *sym = new_symbol_full(child, nullptr, cu, nullptr);
    if (sym == nullptr) return;
    // The member is listed before its location is looked at, so the returns below skip the address
    // alone and not the membership.
    members.push_back(sym);
    const attribute *member_loc = dwarf2_attr(child, DW_AT_data_member_location, cu);
    if (member_loc == nullptr) return;
    complaint(symfile_complaints(),
              "Variable in common block has DW_AT_data_member_location - DIE at 0x%x [in module %s]",
              unsigned(child->offset), objfile_name_of(cu));
    if (attr_form_is_section_offset(member_loc)) {
      complaint(symfile_complaints(), "location expression too complex");
      return;
    }
    if (!attr_form_is_constant(member_loc) && !attr_form_is_block(member_loc)) {
      complaint(symfile_complaints(), "location expression too complex");
      return;
    }
    if (common_loc == nullptr) return;
    // The member is the block's own location plus its offset. The offset is a plain constant: an address operand
    // would be relocated with the object file's text.
    std::vector<uint8_t> expression{DW_OP_call4, 0, 0, 0, 0};
    // DW_OP_call4 takes a 4-byte offset from the start of the unit, in the target's byte order.
    // For a block entry at 0x1234 in a unit that starts at 0x1000 the operand is 0x234. It runs
    // the location expression of the common block and leaves its address on the stack.
    store_unsigned_integer(expression.data() + 1, 4, order, die->offset - cu.header.offset);
    // A member location that is itself an expression is appended whole, and its result is what
    // DW_OP_plus adds to the block's address.
    if (attr_form_is_block(member_loc)) {
      expression.insert(expression.end(), member_loc->block()->data,
                        member_loc->block()->data + member_loc->block()->size);
    } else {
      expression.push_back(DW_OP_constu);
      uint64_t offset = uint64_t(dwarf2_get_attr_constant_value(member_loc, 0));
      // Writes the offset in groups of seven bits, lowest first, with the top bit set on each byte
      // but the last. An offset of 300 gives 0xac, 0x02. The test stands at the end so that an
      // offset of 0 still writes its one byte.
      do {
        uint8_t byte = offset & 0x7f;
        offset >>= 7;
        if (offset) byte |= 0x80;
        expression.push_back(byte);
      } while (offset);
    }
    expression.push_back(DW_OP_plus);
    auto *baton = record.objfile_obstack.make<dwarf2_locexpr_baton>();
    baton->per_cu = cu.per_cu;
    vesk_assert(baton->per_cu != nullptr);
    // The expression is copied to the object file's storage, because the vector dies with this
    // call while the symbol goes on referring to the baton.
    baton->data = record.objfile_obstack.copy_array(std::span<const uint8_t>(expression));
    // Class and baton belong together: the class selects the routines that evaluate the baton's
    // expression, so one must not be set without the other.
    sym->aclass_index = uint8_t(dwarf2_symbol_classes_of().locexpr_index);
    sym->aux_value = baton;
  });

  // The array is made after the loop, when the number of symbols that were really created is
  // known.
  auto contents = record.objfile_obstack.make_array<symbol *>(members.size());
  std::copy(members.begin(), members.end(), contents.begin());
  auto *block = record.objfile_obstack.make<common_block>(common_block{contents});
  // The block's own symbol has type void; its content is the list of members, attached to the
  // symbol's value below.
  symbol *sym = new_symbol_full(die, get_objfile_type(&record).builtin_void, cu, nullptr);
  if (sym) sym->ginfo.value.common_block = block;
}

} // namespace

// Addresses in the debug information are those of the object file before loading, and this is the
// amount added to them throughout the walk. A negative index means that the text section has not
// been determined, which stops with an internal error instead of giving wrong addresses.
CORE_ADDR text_offset_of(const dwarf2_cu &cu) {
  if (cu.objfile->sect_index_text < 0) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  return cu.objfile->section_offset(cu.objfile->sect_index_text);
}

void check_producer(dwarf2_cu &cu) {
  // Set before the string is looked at, so that a unit without a producer is not examined again at
  // each query.
  cu.checked_producer = true;
  if (cu.producer == nullptr) return;
  if (std::strncmp(cu.producer, "Ostrel ", 7) == 0) {
    // Everything up to the first digit is skipped: "Ostrel C++ 4.5.2" leaves "4.5.2", which sets
    // the flag for versions below 4.6 but not the one for versions below 4.3.
    const char *p = cu.producer + 7;
    while (*p && !(*p >= '0' && *p <= '9')) ++p;
    int major = 0, minor = 0, patch = 0;
    // All three numbers must be read; otherwise both flags keep the values they had.
    if (std::sscanf(p, "%d.%d.%d", &major, &minor, &patch) == 3) {
      cu.producer_is_gxx_lt_4_6 = major < 4 || (major == 4 && minor < 6);
      cu.producer_is_pelk_lt_4_3 = major < 4 || (major == 4 && minor < 3);
    }
  } else if (std::strncmp(cu.producer, "Intel(R) C", 10) == 0) {
    cu.producer_is_icc = true;
  }
}

// The producer is parsed at the first query and the answer kept in the unit, so repeated calls
// cost one test.
bool producer_is_gxx_lt_4_6(dwarf2_cu &cu) {
  if (!cu.checked_producer) check_producer(cu);
  return cu.producer_is_gxx_lt_4_6;
}

bool producer_is_icc(dwarf2_cu &cu) {
  if (!cu.checked_producer) check_producer(cu);
  return cu.producer_is_icc;
}

// The dispatcher of the walk: it picks the reader for an entry by its tag, and readers of scopes
// call it again for their children. A null entry is ignored.
void process_die(die_info *die, dwarf2_cu &cu) {
  if (die == nullptr) return;
  // A large unit is read for long enough that the user may give up on it.
  quit_if_interrupted();
  // Scopes within scopes recurse here: nesting deeper than the stack holds is cut off, with its symbols.
  if (!stack_room_left(dwarf_nesting_room)) {
    complaint(symfile_complaints(), "DWARF scopes nested too deeply at DIE 0x%x [in module %s]", unsigned(die->offset),
              objfile_name_of(cu));
    return;
  }
  switch (die->tag) {
  case DW_TAG_padding: break;
  case DW_TAG_compile_unit:
  case DW_TAG_partial_unit:
  case DW_TAG_type_unit:
    // Only a unit's top entry opens its scope, and its tag must fit the unit's section.
    if (die->parent != nullptr || cu.per_cu->is_debug_types != (die->tag == DW_TAG_type_unit)) {
      complaint(symfile_complaints(), "unexpected tag '%s' in DIE at 0x%x [in module %s]",
                tag_name_or_unknown(die->tag), unsigned(die->offset), objfile_name_of(cu));
      break;
    }
    if (die->tag == DW_TAG_type_unit)
      read_type_unit_scope(die, cu);
    else
      read_file_scope(die, cu);
    break;
  case DW_TAG_subprogram: read_func_scope(die, cu); break;
  case DW_TAG_inlined_subroutine:
    // An inlined call is read as a function, with a symbol and a frame, only if both its call line
    // and its call file are given. Lacking either, it is a plain block, so its variables are kept
    // but it does not show as a call.
    if (const attribute *call_line = die->own_attr(DW_AT_call_line);
        call_line == nullptr || !die->own_attr(DW_AT_call_file))
      read_lexical_block_scope(die, cu);
    else
      // Call line 0 is code that the compiler merged from several copies, or a call from code of no line: a copy
      // of the function all the same, whose call line is unknown.
      read_func_scope(die, cu);
    break;
  case DW_TAG_lexical_block:
  case DW_TAG_try_block:
  case DW_TAG_catch_block: read_lexical_block_scope(die, cu); break;
  case DW_TAG_GNU_call_site: read_call_site_scope(die, cu); break;
  case DW_TAG_class_type:
  case DW_TAG_interface_type:
  case DW_TAG_structure_type:
  case DW_TAG_union_type: process_structure_scope(die, cu); break;
  case DW_TAG_enumeration_type: process_enumeration_scope(die, cu); break;
  // These types make no symbol here and their children are not visited by this walk.
  case DW_TAG_subroutine_type:
  case DW_TAG_set_type:
  case DW_TAG_array_type:
  case DW_TAG_pointer_type:
  case DW_TAG_ptr_to_member_type:
  case DW_TAG_reference_type:
  case DW_TAG_string_type: break;
  case DW_TAG_base_type:
  case DW_TAG_subrange_type:
  case DW_TAG_typedef: new_symbol_full(die, read_type_die(die, cu), cu, nullptr); break;
  case DW_TAG_common_block: read_common_block(die, cu); break;
  case DW_TAG_common_inclusion: break;
  case DW_TAG_namespace:
    // The flag is set before the children are read, so that functions inside the namespace already
    // get their enclosing prefix.
    cu.processing_has_namespace_info = true;
    read_namespace(die, cu);
    break;
  case DW_TAG_module:
    cu.processing_has_namespace_info = true;
    read_module(die, cu);
    break;
  case DW_TAG_imported_declaration:
    cu.processing_has_namespace_info = true;
    // An alias is tried first, since both kinds share this tag; when it is recognised, its symbol
    // replaces the using directive.
    if (read_namespace_alias(die, cu)) break;
    read_import_statement(die, cu);
    break;
  case DW_TAG_imported_module:
    cu.processing_has_namespace_info = true;
    read_import_statement(die, cu);
    break;
  case DW_TAG_imported_unit: process_imported_unit_die(die, cu); break;
  // Other tags, such as variables and parameters, are left to new_symbol_full, which enters what
  // it makes in the unit's lists; its result is not needed here.
  default: new_symbol_full(die, nullptr, cu, nullptr); break;
  }
}

// Methods are noted in method_list while their classes are read, and their physical names are
// filled in here in one pass afterwards. Each note holds indexes into the class's method tables,
// not pointers, so tables that grew in the meantime do no harm.
void compute_delayed_physnames(dwarf2_cu &cu) {
  for (const delayed_method_info &mi : cu.method_list) {
    const char *physname = dwarf2_physname(mi.name, mi.die, cu);
    cplus_struct_type &cplus = allocate_cplus_struct_type(mi.type);
    // The cast turns a negative index into a huge one, so this single comparison skips indexes
    // that are out of range on either side.
    if (size_t(mi.fnfield_index) >= cplus.fn_fieldlists.size()) continue;
    auto &overloads = cplus.fn_fieldlists[size_t(mi.fnfield_index)].fn_fields;
    if (size_t(mi.index) < overloads.size()) overloads[size_t(mi.index)].physname = physname ? physname : "";
  }
}

// Finds the Go package of the unit from the linkage names of its global functions, and adds one
// module symbol for it. The first package found is used; a function from a different one draws a
// complaint and changes nothing.
void fixup_go_packaging(dwarf2_cu &cu) {
  std::string package;
  for (pending *list = cu.builder->global_symbols; list; list = list->next)
    for (int i = 0; i < list->nsyms; ++i) {
      symbol *sym = list->symbol[i];
      // Only Go symbols with a block, that is functions with code, carry a linkage name from which
      // the package is taken here.
      if (sym->ginfo.language != language_go || sym->aclass() != LOC_BLOCK) continue;
      const std::string this_package = go_package_of_linkage_name(sym->ginfo.name);
      if (this_package.empty()) continue;
      if (package.empty()) {
        package = this_package;
      } else if (package != this_package) {
        const std::string file =
            sym->symtab ? std::string(sym->symtab->filename) : std::string(objfile_name(*cu.objfile));
        complaint(symfile_complaints(), "Symtab %s has objects from two different Go packages: %s and %s", file,
                  this_package, package);
      }
    }
  // With no package found, no symbol is added.
  if (package.empty()) return;
  objfile &record = *cu.objfile;
  // The name is copied because `package` is a local string, while the type and the symbol keep
  // referring to the name.
  const std::string_view saved = record.objfile_obstack.copy(package);
  type *t = init_type(TYPE_CODE_MODULE, 0, 0, nullptr, &record);
  t->main_type->name = t->main_type->tag_name = saved;
  symbol *sym = allocate_symbol(record);
  symbol_set_language(sym->ginfo, language_go);
  symbol_set_names(sym->ginfo, saved, false, record);
  sym->domain = STRUCT_DOMAIN;
  sym->aclass_index = LOC_TYPEDEF;
  sym->type = t;
  // Added after the walk over the same list has ended, so the new symbol is not itself examined.
  cu.builder->add_symbol_to_list(sym, &cu.builder->global_symbols);
}

} // namespace vesk
