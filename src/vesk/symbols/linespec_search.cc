#include "vesk/symbols/linespec_search.h"

#include "vesk/support/errors.h"
#include "vesk/support/names.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_completion.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/symbols/symbol_reader.h"
#include "vesk/types/type.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace vesk {
namespace {

/// The program spaces a search visits: all, or the one given, never one that is starting up.
std::vector<program_space *> spaces_to_search(program_space *only) {
  std::vector<program_space *> spaces;
  for (const auto &space : program_spaces())
    if ((only == nullptr || space.get() == only) && !space->executing_startup) spaces.push_back(space.get());
  return spaces;
}

/// Where the last component of a scoped name begins: just after its last "::" outside template arguments and
/// parameter lists, or at 0.
size_t last_component_start(std::string_view name) {
  size_t last = 0;
  for (size_t at = find_toplevel_string(name, "::"); at != std::string_view::npos;) {
    last = at + 2;
    const size_t next = find_toplevel_string(name.substr(last), "::");
    at = next == std::string_view::npos ? next : last + next;
  }
  return last;
}

/// The name as a member of an anonymous namespace inside the namespace it names: ns::f gives
/// ns::(anonymous namespace)::f.
std::string anonymous_namespace_member(std::string_view name) {
  const size_t last = last_component_start(name);
  std::string member(name.substr(0, last));
  member.append(cp_anonymous_namespace_str).append("::").append(name.substr(last));
  return member;
}

program_space *pspace_of(const symtab *s) {
  return s != nullptr && s->objfile != nullptr ? s->objfile->pspace : current_program_space();
}

/// The symtab's static block and the global block above it, each searched for the name in the domain.
void iterate_over_file_blocks(enum language lang, symtab *s, std::string_view name, domain_enum domain,
                              const std::function<bool(symbol *)> &callback) {
  if (s->blockvector == nullptr) return;
  for (const block *b = s->blockvector->blocks[STATIC_BLOCK]; b != nullptr; b = b->superblock) {
    bool stopped = false;
    language_hooks().iterate_over_symbols(lang, b, name, domain, [&](symbol *sym) {
      if (!callback(sym)) {
        stopped = true;
        return false;
      }
      return true;
    });
    if (stopped) return;
  }
}

void iterate_over_all_matching_symtabs(enum language lang, std::string_view name, domain_enum domain,
                                       const std::function<bool(symbol *)> &callback, program_space *only,
                                       bool include_inline) {
  // Partial symbols and the names of an index are filed without parameter lists, so a name given with one is
  // matched against them by what comes before it; the symbols of the units expanded then compare whole names.
  const std::string filed_name =
      (lang == language_cplus || lang == language_java) && name.find('(') != std::string_view::npos
          ? cp_name_without_params(name)
          : std::string(name);
  for (program_space *space : spaces_to_search(only)) {
    set_current_program_space(space);
    for (const auto &record : space->objfiles) {
      if (record->sf != nullptr && record->sf->qf() != nullptr)
        record->sf->qf()->expand_symtabs_matching(
            *record, {},
            [&](std::string_view symbol_name) {
              return language_hooks().symbol_name_matches(lang, symbol_name, filed_name);
            },
            ALL_DOMAIN);
      for (symtab *s : record->symtabs) {
        if (!s->primary) continue;
        iterate_over_file_blocks(lang, s, name, domain, callback);
        if (!include_inline || s->blockvector == nullptr) continue;
        const auto &blocks = s->blockvector->blocks;
        for (size_t i = FIRST_LOCAL_BLOCK; i < blocks.size(); ++i)
          language_hooks().iterate_over_symbols(lang, blocks[i], name, domain,
                                                [&](symbol *sym) { return sym->is_inlined ? callback(sym) : true; });
      }
    }
  }
}

/// The inlined functions of that name whose copies lie in the unit of the symtab: a function that has no code of its
/// own is found in the file that it was inlined into, as a function of the file's own is.
void iterate_over_inlined_functions(enum language lang, symtab *s, std::string_view name,
                                    const std::function<bool(symbol *)> &callback) {
  if (s->blockvector == nullptr) return;
  const auto &blocks = s->blockvector->blocks;
  for (size_t i = FIRST_LOCAL_BLOCK; i < blocks.size(); ++i)
    language_hooks().iterate_over_symbols(lang, blocks[i], name, VAR_DOMAIN,
                                          [&](symbol *sym) { return sym->is_inlined ? callback(sym) : true; });
}

int classify_mtype(minimal_symbol_type type) {
  switch (type) {
  case mst_file_text:
  case mst_file_data:
  case mst_file_bss: return 1;
  case mst_solib_trampoline: return 2;
  default: return 0;
  }
}

bool is_data_kind(minimal_symbol_type type) {
  switch (type) {
  case mst_slot_got_plt:
  case mst_data:
  case mst_bss:
  case mst_abs:
  case mst_file_data:
  case mst_file_bss: return true;
  default: return false;
  }
}

/// Calls back with each minimal symbol of the record that a search takes.
using minimal_symbol_visitor = std::function<void(objfile &, const std::function<void(minimal_symbol *)> &)>;

void search_minsyms(const linespec_search_state &state, program_space *only, std::vector<bound_minimal_symbol> &result,
                    const minimal_symbol_visitor &visit) {
  for (program_space *space : spaces_to_search(only)) {
    set_current_program_space(space);
    std::vector<bound_minimal_symbol> found;
    for (const auto &record : space->objfiles)
      visit(*record, [&](minimal_symbol *msymbol) {
        // Data is no place to stop, unless the list command asks.
        if (!state.list_mode && is_data_kind(msymbol->type)) return;
        found.push_back({msymbol, record.get()});
      });
    if (found.empty()) continue;
    std::ranges::stable_sort(found, {}, [](const bound_minimal_symbol &m) { return classify_mtype(m.minsym->type); });
    const int best = classify_mtype(found.front().minsym->type);
    for (const bound_minimal_symbol &m : found)
      if (classify_mtype(m.minsym->type) == best) result.push_back(m);
  }
}

void search_minsyms_for_name(const linespec_search_state &state, std::string_view name, program_space *only,
                             std::vector<bound_minimal_symbol> &result) {
  search_minsyms(state, only, result, [&](objfile &record, const std::function<void(minimal_symbol *)> &callback) {
    iterate_over_minimal_symbols(record, name, callback);
  });
}

struct collected {
  std::vector<symbol *> &symbols;
  std::vector<bound_minimal_symbol> &minimal_symbols;
};

/// Keeps a function symbol, or in list mode any symbol, once.
bool collect_symbols(const linespec_search_state &state, collected &info, symbol *sym) {
  // A function that exists only inlined has no line or code of its own: its locations are its copies.
  if (sym->is_inlined && sym->aclass() != LOC_BLOCK) return true;
  if (state.list_mode || sym->aclass() == LOC_BLOCK)
    if (std::ranges::find(info.symbols, sym) == info.symbols.end()) info.symbols.push_back(sym);
  return true;
}

void add_matching_symbols_to_info(const linespec_search_state &state, std::string_view name,
                                  const std::vector<symtab *> &file_symtabs, collected &info, program_space *only) {
  const auto collect_symbols = [&](symbol *sym) { return vesk::collect_symbols(state, info, sym); };
  for (symtab *s : file_symtabs) {
    if (s == nullptr) {
      iterate_over_all_matching_symtabs(state.language, name, VAR_DOMAIN, collect_symbols, only, true);
      search_minsyms_for_name(state, name, only, info.minimal_symbols);
    } else if (only == nullptr || pspace_of(s) == only) {
      set_current_program_space(pspace_of(s));
      iterate_over_file_blocks(state.language, s, name, VAR_DOMAIN, collect_symbols);
      iterate_over_inlined_functions(state.language, s, name, collect_symbols);
    }
  }
}

/// The functions, and the minimal symbols where no file is named, whose names are `name` in some scope or in some
/// instance of a template (`cp_symbol_name_matches_wild`): C++ names that a user writes without the class,
/// namespace or template arguments around them. The symbol tables' hashes hold whole names, so the symbols of the
/// units that hold such a name are read through.
void add_wild_matching_symbols_to_info(const linespec_search_state &state, std::string_view name,
                                       const std::vector<symtab *> &file_symtabs, collected &info) {
  const auto take = [&](const block *b, bool inlined_only) {
    block_iterator iterator;
    for (symbol *sym = block_iterator_first(b, iterator); sym != nullptr; sym = block_iterator_next(iterator))
      if ((!inlined_only || sym->is_inlined) && symbol_matches_domain(sym->ginfo.language, sym->domain, VAR_DOMAIN) &&
          cp_symbol_name_matches_wild(symbol_search_name(*sym), name))
        collect_symbols(state, info, sym);
  };
  // Partial symbols and the names of an index are filed without parameter lists.
  const std::string filed_name =
      name.find('(') != std::string_view::npos ? cp_name_without_params(name) : std::string(name);
  for (symtab *s : file_symtabs) {
    if (s != nullptr) {
      set_current_program_space(pspace_of(s));
      if (s->blockvector == nullptr) continue;
      for (const block *b = s->blockvector->blocks[STATIC_BLOCK]; b != nullptr; b = b->superblock) take(b, false);
      const auto &blocks = s->blockvector->blocks;
      for (size_t i = FIRST_LOCAL_BLOCK; i < blocks.size(); ++i) take(blocks[i], true);
      continue;
    }
    for (program_space *space : spaces_to_search(nullptr)) {
      set_current_program_space(space);
      for (const auto &record : space->objfiles) {
        if (record->sf != nullptr && record->sf->qf() != nullptr)
          record->sf->qf()->expand_symtabs_matching(
              *record, {},
              [&](std::string_view symbol_name) { return cp_symbol_name_matches_wild(symbol_name, filed_name); },
              ALL_DOMAIN);
        for (symtab *unit : record->symtabs) {
          if (!unit->primary || unit->blockvector == nullptr) continue;
          const auto &blocks = unit->blockvector->blocks;
          for (size_t i = 0; i < blocks.size(); ++i) take(blocks[i], i >= FIRST_LOCAL_BLOCK);
        }
      }
    }
    search_minsyms(state, nullptr, info.minimal_symbols,
                   [&](objfile &record, const std::function<void(minimal_symbol *)> &callback) {
                     for (minimal_symbol &msymbol : objfile_msymbols(record))
                       if (cp_symbol_name_matches_wild(msymbol.search_name(), name)) callback(&msymbol);
                   });
  }
}

/// The classes, structs, unions and namespaces named `name`, each once.
std::vector<symbol *> lookup_prefix_sym(enum language lang, std::string_view name,
                                        const std::vector<symtab *> &file_symtabs) {
  std::vector<symbol *> classes;
  std::unordered_set<symbol *> seen;
  const auto collect_one_symbol = [&](symbol *sym) {
    if (sym->aclass() != LOC_TYPEDEF || sym->type == nullptr) return true;
    const type *t = check_typedef(sym->type);
    const type_code code = t->code();
    if (code != TYPE_CODE_STRUCT && code != TYPE_CODE_UNION && code != TYPE_CODE_NAMESPACE) return true;
    if (seen.insert(sym).second) classes.push_back(sym);
    return true;
  };
  for (symtab *s : file_symtabs) {
    if (s == nullptr) {
      iterate_over_all_matching_symtabs(lang, name, STRUCT_DOMAIN, collect_one_symbol, nullptr, false);
      iterate_over_all_matching_symtabs(lang, name, VAR_DOMAIN, collect_one_symbol, nullptr, false);
    } else {
      set_current_program_space(pspace_of(s));
      iterate_over_file_blocks(lang, s, name, STRUCT_DOMAIN, collect_one_symbol);
      iterate_over_file_blocks(lang, s, name, VAR_DOMAIN, collect_one_symbol);
    }
  }
  return classes;
}

/// Appends the physical names of the methods `method` of `t`, and its base classes to `bases`.
void find_methods(type *t, std::string_view method, std::vector<std::string> &names, std::vector<type *> &bases) {
  t = check_typedef(t);
  const cplus_struct_type *cplus = t->main_type->type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF
                                       ? t->main_type->type_specific.cplus_stuff
                                       : nullptr;
  if (!t->name().empty() && cplus != nullptr) {
    for (auto list = cplus->fn_fieldlists.rbegin(); list != cplus->fn_fieldlists.rend(); ++list) {
      if (strcmp_iw(list->name, method) != 0) continue;
      for (auto overload = list->fn_fields.rbegin(); overload != list->fn_fields.rend(); ++overload)
        if (!overload->is_stub && !overload->physname.empty()) names.emplace_back(overload->physname);
    }
  }
  if (cplus != nullptr)
    for (int i = 0; i < cplus->n_baseclasses && size_t(i) < t->fields().size(); ++i)
      bases.push_back(t->fields()[size_t(i)].type);
}

void find_superclass_methods(std::vector<type *> bases, std::string_view method, std::vector<std::string> &names) {
  const size_t before = names.size();
  // A work list, level by level, bounded by the classes a program can have.
  for (int depth = 0; !bases.empty() && depth < 1000; ++depth) {
    std::vector<type *> next;
    for (type *base : bases) find_methods(base, method, names, next);
    if (names.size() != before) return;
    bases = std::move(next);
  }
}

void find_method(const linespec_search_state &state, const std::vector<symtab *> &file_symtabs,
                 std::vector<symbol *> classes, std::string_view method, collected &info) {
  std::ranges::stable_sort(classes, [](const symbol *a, const symbol *b) {
    const program_space *pa = pspace_of(a->symtab), *pb = pspace_of(b->symtab);
    return pa != pb ? std::less<>()(pa, pb) : std::less<>()(a, b);
  });
  std::vector<std::string> names;
  std::vector<type *> bases;
  size_t last_length = 0;
  for (size_t i = 0; i < classes.size(); ++i) {
    program_space *space = pspace_of(classes[i]->symtab);
    set_current_program_space(space);
    find_methods(classes[i]->type, method, names, bases);
    if (i + 1 == classes.size() || pspace_of(classes[i + 1]->symtab) != space) {
      if (names.size() == last_length) find_superclass_methods(bases, method, names);
      for (size_t n = last_length; n < names.size(); ++n)
        add_matching_symbols_to_info(state, names[n], file_symtabs, info, space);
      bases.clear();
      last_length = names.size();
    }
  }
  if (info.symbols.empty() && info.minimal_symbols.empty()) throw_error(NOT_FOUND_ERROR, "%s", "");
}

/// A name split at its last "::" (or else its last "."): the method of the class or namespace before it, also as a
/// method of the class's bases.
void search_as_method(const linespec_search_state &state, const std::vector<symtab *> &file_symtabs,
                      const std::string &lookup_name, collected &info) {
  size_t split = std::string_view::npos, width = 2;
  if (const size_t last = last_component_start(lookup_name); last != 0) split = last - 2;
  if (split == std::string_view::npos) {
    width = 1;
    for (size_t at = find_toplevel_char(lookup_name, '.'); at != std::string_view::npos;) {
      split = at;
      const size_t next = find_toplevel_char(std::string_view(lookup_name).substr(at + 1), '.');
      at = next == std::string_view::npos ? next : at + 1 + next;
    }
  }
  if (split == std::string_view::npos || split == 0) return;
  const std::string klass = lookup_name.substr(0, split), method = lookup_name.substr(split + width);
  std::vector<symbol *> classes = lookup_prefix_sym(state.language, klass, file_symtabs);
  if (classes.empty()) return;
  if (auto caught =
          catch_exception(RETURN_MASK_ERROR, [&] { find_method(state, file_symtabs, classes, method, info); });
      caught && caught->error != NOT_FOUND_ERROR)
    throw *caught;
}

} // namespace

std::vector<symtab *> collect_symtabs_from_filename(std::string_view name) {
  std::vector<symtab *> found;
  std::unordered_set<symtab *> seen;
  for (program_space *space : spaces_to_search(nullptr)) {
    set_current_program_space(space);
    iterate_over_symtabs(name, [&](symtab *s) {
      if (seen.insert(s).second) found.push_back(s);
      return false;
    });
  }
  return found;
}

namespace {
objc_method_search &installed_method_search() {
  static objc_method_search search = nullptr;
  return search;
}
} // namespace

void set_objc_method_search(objc_method_search search) { installed_method_search() = search; }

int find_objc_method_names(std::string_view text, std::vector<std::string> &names) {
  return installed_method_search() != nullptr ? installed_method_search()(text, names) : -1;
}

std::vector<symtab *> symtabs_from_filename(std::string_view name) {
  std::vector<symtab *> found = collect_symtabs_from_filename(name);
  if (found.empty()) {
    if (have_full_symbols() || have_partial_symbols()) throw_error(NOT_FOUND_ERROR, "No source file named %s.", name);
    throw_error(NOT_FOUND_ERROR, "No symbol table is loaded.  Use the \"file\" command.");
  }
  return found;
}

void find_linespec_symbols(const linespec_search_state &state, const std::vector<symtab *> &file_symtabs,
                           std::string_view name, std::vector<symbol *> &symbols,
                           std::vector<bound_minimal_symbol> &minimal_symbols) {
  std::string lookup_name = language_hooks().name_for_lookup(state.language, name);
  // Parameter types are compared as the types they name: takei(myint) finds takei(int).
  if (std::optional<std::string> canonical =
          installed_cplus_name_services().canonicalize_string_full(lookup_name, nullptr))
    lookup_name = std::move(*canonical);
  collected info{symbols, minimal_symbols};
  // A selector or method form names the implementations, each of which is searched.
  std::vector<std::string> methods;
  if (find_objc_method_names(lookup_name, methods) >= 0 && !methods.empty()) {
    for (const std::string &method : methods) add_matching_symbols_to_info(state, method, file_symtabs, info, nullptr);
  } else {
    add_matching_symbols_to_info(state, lookup_name, file_symtabs, info, nullptr);
    // The members of an anonymous namespace are visible in the namespace around it, through the using directive of
    // their own file: "bump" also names "(anonymous namespace)::bump" of each file that has one. Asked only when the
    // name itself names nothing, so that it never adds to what it names.
    if (symbols.empty() && minimal_symbols.empty() && state.language != language_ada && !cp_is_anonymous(lookup_name))
      add_matching_symbols_to_info(state, anonymous_namespace_member(lookup_name), file_symtabs, info, nullptr);
  }
  if (!symbols.empty() || !minimal_symbols.empty()) return;

  search_as_method(state, file_symtabs, lookup_name, info);
  if (!symbols.empty() || !minimal_symbols.empty() || state.language == language_ada || name.starts_with("::")) return;
  // Nothing has that whole name: a C++ name written without the scopes or the template arguments around it names
  // what it is in every scope and every instance.
  add_wild_matching_symbols_to_info(state, lookup_name, file_symtabs, info);
}

namespace {

/// The labels named `name` in the body `function_block`: from it outward, as any name is found there, and where none
/// is, in the blocks nested in the body (a loop's body, where the compiler puts the labels written in it), each of
/// them, in the order of their blocks: a name that two blocks declare (local labels) names a place in each. The
/// blocks of inlined copies are other functions' and are not searched.
std::vector<symbol *> labels_in_function(const block &function_block, std::string_view name) {
  if (symbol *label = lookup_symbol(name, &function_block, LABEL_DOMAIN, nullptr)) return {label};
  std::vector<symbol *> labels;
  const symtab *unit = function_block.function != nullptr ? function_block.function->symtab : nullptr;
  if (unit == nullptr || unit->blockvector == nullptr) return labels;
  for (const block *b : unit->blockvector->blocks)
    if (b != &function_block && b->function == nullptr && function_block_of(b) == &function_block)
      if (symbol *label = lookup_symbol_aux_block(name, b, LABEL_DOMAIN)) labels.push_back(label);
  return labels;
}

} // namespace

std::vector<symbol *> find_label_symbols(const linespec_search_state &state, const std::vector<symbol *> *functions,
                                         std::vector<symbol *> &label_functions, std::string_view name) {
  std::vector<symbol *> labels;
  const auto add = [&](const block &function_block, symbol *function) {
    for (symbol *label : labels_in_function(function_block, name)) {
      labels.push_back(label);
      label_functions.push_back(function);
    }
  };
  if (functions == nullptr) {
    set_current_program_space(state.pspace);
    const block *b =
        function_block_of(completion_selected_block() != nullptr ? completion_selected_block()() : nullptr);
    if (b != nullptr) add(*b, b->function);
    return labels;
  }
  for (symbol *function : *functions) {
    set_current_program_space(pspace_of(function->symtab));
    if (function->aclass() == LOC_BLOCK) add(*function->ginfo.value.block, function);
  }
  return labels;
}

} // namespace vesk
