// Symbol lookup for Ada: the local blocks outward, then the global and static scopes of every object file, keeping
// one entry per entity and dropping renamings that are not visible where the lookup was made.
#include "vesk/languages/ada/ada_lookup.h"

#include "vesk/languages/ada/ada_names.h"
#include "vesk/support/interrupt.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/symbols/symbol_reader.h"

#include <algorithm>

namespace vesk {
namespace {

// A simple name such as put_line has no "__" and may match in any package, while pkg__put_line is
// matched from the start of the linkage name. An encoding suffix counts too: a name ending in
// ___XV holds "__" and is matched in full.
bool is_wild(std::string_view name) { return name.find("__") == std::string_view::npos; }

// Falls back on the tag when the type has no name of its own. The result is a view into the type's
// own storage, or empty for a null type, so callers can compare it without checking first.
std::string_view type_or_tag_name(struct type *t) {
  if (t == nullptr) return {};
  return !t->name().empty() ? t->name() : t->main_type->tag_name;
}

bool is_enumeral(const symbol *sym) {
  return sym->aclass() == LOC_CONST && sym->type != nullptr && sym->type->code() == TYPE_CODE_ENUM;
}

// An enumeration literal counts with the functions because overloading can settle it as well. A
// symbol without a type cannot take part in overloading and counts as a nonfunction.
bool symbol_is_nonfunction(const symbol *sym) {
  if (sym->type == nullptr) return true;
  return sym->type->code() != TYPE_CODE_FUNC && !is_enumeral(sym);
}

// Structures and enumerations are compared by name, since each object file may carry its own copy
// of one type. Two unnamed types are never equivalent unless they are the same object, and types
// of other codes match only by identity.
bool equiv_types(struct type *t0, struct type *t1) {
  if (t0 == t1) return true;
  if (t0 == nullptr || t1 == nullptr || t0->code() != t1->code()) return false;
  if (t0->code() == TYPE_CODE_STRUCT || t0->code() == TYPE_CODE_ENUM) {
    const std::string_view n0 = type_or_tag_name(t0), n1 = type_or_tag_name(t1);
    return !n0.empty() && !n1.empty() && n0 == n1;
  }
  return false;
}

// Whether `sym1` describes the same entity as `sym0` at least as well, so that `sym0` can be
// dropped in its favour. It is a partial order: false in both directions means two distinct
// entities, and both must be kept.
bool lesseq_defined_than(const symbol *sym0, const symbol *sym1) {
  if (sym0 == sym1) return true;
  if (sym0->domain != sym1->domain || sym0->aclass() != sym1->aclass()) return false;
  switch (sym0->aclass()) {
  case LOC_UNDEF: return true;
  case LOC_TYPEDEF: {
    if (sym0->type == nullptr || sym1->type == nullptr || sym0->type->code() != sym1->type->code()) return false;
    if (equiv_types(sym0->type, sym1->type)) return true;
    // A type and its parallel encoding type (name___XV...): the encoded one is the better definition.
    const std::string_view name0 = sym0->ginfo.name, name1 = sym1->ginfo.name;
    // With pkg__rec against pkg__rec___XVE, the shorter name is a prefix and the rest starts with
    // ___XV, so the first gives way to the second. The reverse call fails on the size test.
    return name0.size() < name1.size() && name1.starts_with(name0) && name1.substr(name0.size()).starts_with("___XV");
  }
  case LOC_CONST: return sym0->ginfo.value.ivalue == sym1->ginfo.value.ivalue && equiv_types(sym0->type, sym1->type);
  // Functions and variables land here, so two of them are merged only when they are the same
  // symbol object. Overloads of one name therefore all survive.
  default: return false;
  }
}

/// The results of one lookup and what the search through the object files sets aside.
struct lookup_state {
  std::vector<ada_symbol_info> results;
};

// Every result enters the list through here, which keeps it free of entries that another one
// covers. A better definition replaces the weaker one in its place, so the order of discovery is
// preserved; that order matters to callers that take the first result.
void add_defn_to_vec(lookup_state &state, symbol *sym, const struct block *b) {
  for (size_t i = state.results.size(); i-- > 0;) {
    if (lesseq_defined_than(sym, state.results[i].sym)) return;
    if (lesseq_defined_than(state.results[i].sym, sym)) {
      state.results[i] = {sym, b};
      return;
    }
  }
  state.results.push_back({sym, b});
}

// A null block has no object file, and the null result is passed on to the section fixup.
objfile *block_objfile(const struct block *b) { return b != nullptr ? lookup_objfile_from_block(b) : nullptr; }

/// The matches of one block; `_ada_` forms too for a full match.
void ada_add_block_symbols(lookup_state &state, const struct block *b, std::string_view name, domain_enum domain,
                           bool wild) {
  objfile *record = block_objfile(b);
  const auto scan = [&](std::string_view looked_up, symbol_compare_ftype compare) {
    // An argument is held back until the block has been scanned and is added only if no other
    // symbol matched, so a local copy of a parameter wins over the parameter itself. Both
    // variables belong to one scan, so the `_ada_` pass decides afresh.
    symbol *arg_sym = nullptr;
    bool found = false;
    block_iterator it;
    for (symbol *sym = block_iter_match_first(b, looked_up, compare, it); sym != nullptr;
         sym = block_iter_match_next(looked_up, compare, it)) {
      // Like a comparison function, `wild_match` returns zero for a match.
      if (wild && wild_match(sym->ginfo.name, looked_up) != 0) continue;
      if (!symbol_matches_domain(sym->ginfo.language, sym->domain, domain)) continue;
      if (sym->aclass() == LOC_UNRESOLVED) continue;
      if (sym->is_argument) {
        arg_sym = sym;
        continue;
      }
      found = true;
      add_defn_to_vec(state, fixup_symbol_section(sym, record), b);
    }
    if (!found && arg_sym != nullptr) add_defn_to_vec(state, fixup_symbol_section(arg_sym, record), b);
  };
  scan(name, wild ? wild_match : full_match);
  // A library-level subprogram's linkage name carries the prefix _ada_, which a full match on the
  // plain name would miss.
  if (!wild) scan(std::string("_ada_") + std::string(name), full_match);
}

bool any_nonfunction(const lookup_state &state) { return is_nonfunction(state.results); }

void add_nonlocal_symbols(lookup_state &state, std::string_view name, domain_enum domain, bool global, bool wild) {
  // Goes through every object file that has quick symbol functions. The matches arrive through a
  // callback, one block after another, so the argument rule used for local blocks has to be
  // tracked across calls.
  const auto search = [&](std::string_view looked_up, bool wild_search) {
    const std::function<int(std::string_view, std::string_view)> match =
        wild_search ? std::function<int(std::string_view, std::string_view)>(wild_match)
                    : std::function<int(std::string_view, std::string_view)>(full_match);
    // A simple name can match at any component of a linkage name, so its matches do not lie
    // together in name order. The wild search therefore passes an empty function instead of an
    // ordering.
    const std::function<int(std::string_view, std::string_view)> ordered =
        wild_search ? std::function<int(std::string_view, std::string_view)>()
                    : std::function<int(std::string_view, std::string_view)>(compare_names);
    for (const auto &owned : current_program_space()->objfiles) {
      objfile &record = *owned;
      if (record.sf == nullptr || record.sf->qf() == nullptr) continue;
      symbol *arg_sym = nullptr;
      bool found_sym = false;
      record.sf->qf()->map_matching_symbols(
          record, looked_up, domain, global,
          [&](block *b, symbol *sym) {
            // A null symbol closes a block: the argument set aside is added if nothing else
            // matched, and both variables are reset so that one block's state does not leak into
            // the next.
            if (sym == nullptr) {
              // The end of one block.
              if (!found_sym && arg_sym != nullptr) add_defn_to_vec(state, fixup_symbol_section(arg_sym, &record), b);
              arg_sym = nullptr;
              found_sym = false;
              return false;
            }
            if (sym->aclass() == LOC_UNRESOLVED) return false;
            if (sym->is_argument) {
              arg_sym = sym;
            } else {
              found_sym = true;
              add_defn_to_vec(state, fixup_symbol_section(sym, &record), b);
            }
            return false;
          },
          match, ordered);
    }
  };
  // The count before the search shows whether this call added anything, even if the list already
  // held entries. The _ada_ form is tried only for a full match among global symbols.
  const size_t before = state.results.size();
  search(name, wild);
  if (state.results.size() == before && global && !wild) search(std::string("_ada_") + std::string(name), false);
}

/// Drops stubs with a full definition of the same name, symbols without debugging information that duplicate one
/// with it, and copies of one enumeration.
void remove_extra_symbols(std::vector<ada_symbol_info> &syms) {
  if (syms.size() < 2) return;
  for (size_t i = 0; i < syms.size();) {
    const symbol *sym = syms[i].sym;
    bool remove = false;
    if (!sym->ginfo.name.empty() && sym->type != nullptr && sym->type->main_type->flag_stub) {
      // A removal needs another entry still in the list to stand for the one removed, so the list
      // can shrink but never become empty here.
      for (size_t j = 0; j < syms.size() && !remove; ++j)
        remove = j != i && syms[j].sym->type != nullptr && !syms[j].sym->type->main_type->flag_stub &&
                 syms[j].sym->ginfo.name == sym->ginfo.name;
    } else if (!sym->ginfo.name.empty() && sym->aclass() == LOC_STATIC &&
               type_or_tag_name(sym->type) == "<variable, no debug info>") {
      for (size_t j = 0; j < syms.size() && !remove; ++j)
        remove = j != i && syms[j].sym->ginfo.name == sym->ginfo.name && syms[j].sym->aclass() == sym->aclass() &&
                 syms[j].sym->ginfo.value.address == sym->ginfo.value.address;
    }
    if (remove) syms.erase(syms.begin() + ptrdiff_t(i));
    // The entry that moved into place is not examined again.
    ++i;
  }
  // Identical enumerations: one literal reached through several copies of its type.
  const symbol *first = syms.empty() ? nullptr : syms[0].sym;
  // The collapse is all or nothing: the first entry is compared with each of the others, and any
  // difference in value, literal count, literal values or names returns with the list unchanged.
  if (first == nullptr || first->type == nullptr || first->type->code() != TYPE_CODE_ENUM) return;
  for (const ada_symbol_info &entry : syms) {
    const symbol *sym = entry.sym;
    if (sym->type == nullptr || sym->type->code() != TYPE_CODE_ENUM) return;
    if (sym->ginfo.value.ivalue != first->ginfo.value.ivalue) return;
    const auto &f0 = first->type->fields(), &f1 = sym->type->fields();
    if (f0.size() != f1.size()) return;
    for (size_t k = 0; k < f0.size(); ++k) {
      if (f0[k].loc.enumval != f1[k].loc.enumval) return;
      const size_t len0 = ada_remove_trailing_digits(f0[k].name, f0[k].name.size());
      const size_t len1 = ada_remove_trailing_digits(f1[k].name, f1[k].name.size());
      if (f0[k].name.substr(0, len0) != f1[k].name.substr(0, len1)) return;
    }
  }
  syms.resize(1);
}

/// Whether an old-style renaming's scope is a package (visible everywhere).
bool renaming_scope_is_package(std::string_view scope) {
  if (lookup_symbol_in_language(scope, nullptr, VAR_DOMAIN, language_c, nullptr) != nullptr) return false;
  if (scope.find("__") != std::string_view::npos) return false;
  // A library-level procedure main is found as _ada_main, so a scope that is known under neither
  // name is taken to be a package.
  return lookup_symbol_in_language(std::string("_ada_") + std::string(scope), nullptr, VAR_DOMAIN, language_c,
                                   nullptr) == nullptr;
}

// For pkg__proc__x___XR the marker is at 12 and the backward search starts at 9, the last place
// where "__" still leaves one character for the entity's name. That yields the scope pkg__proc,
// and the renaming is visible only where the current function's name starts with it. A name
// without the expected parts is treated as visible.
bool old_style_renaming_is_invisible(const symbol *sym, std::string_view function_name) {
  const std::string_view name = type_or_tag_name(sym->type);
  const size_t xr = name.find("___XR");
  if (xr == std::string_view::npos || xr < 3) return false;
  const size_t scope_end = name.rfind("__", xr - 3);
  if (scope_end == std::string_view::npos) return false;
  const std::string_view scope = name.substr(0, scope_end);
  if (renaming_scope_is_package(scope)) return false;
  // The scope in the type's name has no _ada_ prefix, so it is taken off the function's name
  // before the two are compared.
  if (function_name.starts_with("_ada_")) function_name.remove_prefix(5);
  return !function_name.starts_with(scope);
}

// Handles the two styles of renaming in turn. New-style ones are symbols with ___XR in their own
// name, and they displace the plain entries they stand for. Only if there are none are old-style
// ones, which are typedefs, checked against the function around `current_block`.
void remove_irrelevant_renamings(std::vector<ada_symbol_info> &syms, const struct block *current_block) {
  bool any_new_style = false;
  std::vector<bool> cleared(syms.size(), false);
  for (size_t i = 0; i < syms.size(); ++i) {
    const symbol *sym = syms[i].sym;
    if (sym->aclass() == LOC_TYPEDEF) continue;
    const std::string_view name = sym->ginfo.name;
    const size_t xr = name.find("___XR");
    if (xr == std::string_view::npos) continue;
    any_new_style = true;
    // A symbol pkg__x___XR... gives pkg__x, and the other entries of the same block whose names
    // start with that are marked. They are removed only after the loop, so the indices stay valid
    // while it runs.
    const std::string_view renamed_name = name.substr(0, xr);
    for (size_t j = 0; j < syms.size(); ++j)
      if (j != i && syms[j].sym->ginfo.name.starts_with(renamed_name) && syms[j].block == syms[i].block)
        cleared[j] = true;
  }
  if (any_new_style) {
    std::vector<ada_symbol_info> kept;
    for (size_t i = 0; i < syms.size(); ++i)
      if (!cleared[i]) kept.push_back(syms[i]);
    syms = std::move(kept);
    return;
  }
  // Visibility of an old-style renaming is judged by the enclosing function's name. Without a
  // block or a named function there is nothing to compare with, and the list stays as it is.
  if (current_block == nullptr) return;
  const symbol *function = block_linkage_function(current_block);
  if (function == nullptr || function->ginfo.name.empty()) return;
  for (size_t i = 0; i < syms.size();) {
    if (ada_parse_renaming(syms[i].sym).category == ADA_OBJECT_RENAMING && syms[i].sym->aclass() == LOC_TYPEDEF &&
        old_style_renaming_is_invisible(syms[i].sym, function->ginfo.name))
      syms.erase(syms.begin() + ptrdiff_t(i));
    else
      ++i;
  }
}

} // namespace

// An empty list gives false, so the walk through the enclosing blocks goes on past a block without
// matches.
bool is_nonfunction(std::span<const ada_symbol_info> syms) {
  return std::any_of(syms.begin(), syms.end(), [](const ada_symbol_info &e) { return symbol_is_nonfunction(e.sym); });
}

std::vector<ada_symbol_info> ada_lookup_symbol_list_worker(std::string_view name0, const struct block *block0,
                                                           domain_enum domain, bool full_search) {
  // Decided before the prefix is removed: standard__integer is searched as integer, but still as a
  // full match, so it does not pick up an integer declared in some package.
  const bool wild = is_wild(name0);
  lookup_state state;
  std::string_view name = name0;
  bool global_search = true;
  if (name.starts_with("standard__")) {
    // The standard package's entities are global: no block is searched.
    name.remove_prefix(10);
  } else {
    if (block0 != nullptr) {
      if (full_search) {
        for (const struct block *b = block0; b != nullptr; b = b->superblock) {
          ada_add_block_symbols(state, b, name, domain, wild);
          // A variable or type hides what lies further out, so the walk ends there. Functions and
          // enumeration literals can be overloaded across scopes, so they are collected from the
          // outer blocks too.
          if (any_nonfunction(state)) break;
        }
      } else {
        ada_add_block_symbols(state, block0, name, domain, wild);
      }
    }
    // Any local match, even a function, keeps the search from going global. Without `full_search`
    // the global scopes are left out, so a null block then finds nothing unless the name starts
    // with standard__.
    global_search = full_search && (block0 == nullptr || state.results.empty());
  }
  if (global_search) {
    add_nonlocal_symbols(state, name, domain, true, wild);
    // Static symbols of the object files are consulted only when no global one matched.
    if (state.results.empty()) add_nonlocal_symbols(state, name, domain, false, wild);
  }
  remove_extra_symbols(state.results);
  remove_irrelevant_renamings(state.results, block0);
  // `results` is a member of a local object, which a plain return would copy, hence the explicit
  // move.
  return std::move(state.results);
}

std::vector<ada_symbol_info> ada_lookup_symbol_list(std::string_view name, const struct block *block,
                                                    domain_enum domain) {
  return ada_lookup_symbol_list_worker(name, block, domain, true);
}

void ada_iterate_over_symbols(const struct block *block, std::string_view name, domain_enum domain,
                              const std::function<bool(symbol *)> &callback) {
  // The whole list is built and filtered before the first callback, so stopping early saves no
  // searching.
  for (const ada_symbol_info &entry : ada_lookup_symbol_list_worker(name, block, domain, false))
    if (!callback(entry.sym)) return;
}

ada_symbol_info ada_lookup_encoded_symbol(std::string_view name, const struct block *block, domain_enum domain) {
  const std::vector<ada_symbol_info> results = ada_lookup_symbol_list(name, block, domain);
  if (results.empty()) return {};
  ada_symbol_info first = results.front();
  first.sym = fixup_symbol_section(first.sym, block_objfile(first.block));
  return first;
}

symbol *ada_lookup_symbol(std::string_view name, const struct block *block, domain_enum domain,
                          bool *is_a_field_of_this) {
  if (is_a_field_of_this != nullptr) *is_a_field_of_this = false;
  // Folding comes first because it works on the name as typed; the lookup below expects the
  // encoded form. No match gives an empty entry and so a null symbol.
  return ada_lookup_encoded_symbol(ada_encode(ada_fold_name(name)), block, domain).sym;
}

symbol *ada_lookup_symbol_nonlocal(std::string_view name, const struct block *block, domain_enum domain) {
  // The static block's superblocks are still searched, since this is a full lookup. A null block
  // goes straight to the global and static scopes.
  return ada_lookup_symbol(name, block != nullptr ? block_static_block(block) : nullptr, domain);
}

symbol_compare_ftype ada_get_symbol_name_cmp(std::string_view lookup_name) {
  return is_wild(lookup_name) ? wild_match : compare_names;
}

bound_minimal_symbol ada_lookup_simple_minsym(std::string_view name) {
  const bool wild = is_wild(name);
  if (name.starts_with("standard__")) name.remove_prefix(10);
  bound_minimal_symbol result;
  for (const auto &owned : current_program_space()->objfiles) {
    objfile &record = *owned;
    for (int i = 0; i < record.minimal_symbol_count; ++i) {
      minimal_symbol &msymbol = record.msymbols[i];
      if (ada_match_name(msymbol.linkage_name(), name, wild) && msymbol.type != mst_solib_trampoline) {
        result = {&msymbol, &record};
        // Leaves only the inner loop: the first match within an object file counts, and a match in
        // a later file replaces it.
        break;
      }
    }
  }
  return result;
}

} // namespace vesk
