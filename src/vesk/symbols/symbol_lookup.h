// Which symbol a name means at a place: the local scopes outward, the members of the current object, what the
// language defines as non-local scope, and every file-level scope.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/symbol.h"

#include <functional>
#include <string>
#include <string_view>

namespace vesk {

struct block;
struct field;
struct fn_fieldlist;
struct obj_section;

/// Where a name was found among the members of the current object; all null when it is none.
struct field_of_this_result {
  struct type *type = nullptr;
  struct field *field = nullptr;
  fn_fieldlist *fn_field = nullptr;
};

/// The block in which the last successful block-level lookup found its symbol.
const block *&block_found();

/// The symbol `name` means in `context` under the current language; null, with `is_a_field_of_this` filled, when it
/// is a member of the current object.
symbol *lookup_symbol(std::string_view name, const block *context, domain_enum domain,
                      field_of_this_result *is_a_field_of_this);
symbol *lookup_symbol_in_language(std::string_view name, const block *context, domain_enum domain, enum language lang,
                                  field_of_this_result *is_a_field_of_this);
/// Only the file-static block around `context`.
symbol *lookup_symbol_static(std::string_view name, const block *context, domain_enum domain);
/// The global blocks of every object file, the one of `context` first in the search order.
symbol *lookup_symbol_global(std::string_view name, const block *context, domain_enum domain);
/// The static block of `context`, then the global blocks: the non-local scope of most languages.
symbol *basic_lookup_symbol_nonlocal(std::string_view name, const block *context, domain_enum domain);
/// The function of which `copy`, an inlined copy's symbol, is a copy: its out-of-line code, from the copy's unit
/// first and, for a function of external linkage, from the others; null when the function exists only inlined.
symbol *out_of_line_function(const symbol &copy);
/// Where the function of which `copy` is an inlined copy is declared: its out-of-line code, or the entry that names
/// a function that exists only inlined; null when neither is found. A copy's own symbol has the call's file and line.
symbol *declared_function(const symbol &copy);
/// What a name that was found as `sym` means: inside an inlined copy the copy's symbol is found first, but the name
/// means the function itself where it has code of its own.
symbol *function_meant(symbol *sym);
/// The static blocks of every object file.
symbol *lookup_static_symbol_aux(std::string_view name, domain_enum domain);
/// One block; on success `block_found` is set and the symbol has its section.
symbol *lookup_symbol_aux_block(std::string_view name, const block *b, domain_enum domain);
/// One block, with no side effects: in a function body a local wins over a parameter of the same name.
symbol *lookup_block_symbol(const block *b, std::string_view name, domain_enum domain);
/// Whether a symbol of that language and domain answers a search in `domain`.
bool symbol_matches_domain(enum language symbol_language, domain_enum symbol_domain, domain_enum domain);
/// The language's current-object parameter ("this") visible in `context`, or null.
symbol *lookup_language_this(enum language lang, const block *context);
/// The object file whose unit holds the block (for a separate debug file, the file it serves), or null.
objfile *lookup_objfile_from_block(const block *b);
/// The global blocks of an object file and of its separate debug files.
symbol *lookup_global_symbol_from_objfile(objfile &main_objfile, std::string_view name, domain_enum domain);
/// A variable-domain symbol of the object file by linkage name, in its global and then its static blocks.
symbol *lookup_symbol_in_objfile_from_linkage_name(objfile &record, std::string_view linkage_name, enum language lang);
/// Calls back for every symbol of the block named `name` in the domain, until the callback returns false.
void iterate_over_symbols(const block *b, std::string_view name, domain_enum domain,
                          const std::function<bool(symbol *)> &callback);
/// The complete definition of an opaque struct or union of that name, or null.
struct type *basic_lookup_transparent_type(std::string_view name);
/// The form of `name` under which symbols of the language are filed: a mangled C++, Java or D name demangled.
std::string demangle_for_lookup(std::string_view name, enum language lang);

/// Gives a symbol its section when it has none, and returns it.
symbol *fixup_symbol_section(symbol *sym, objfile *record);
void fixup_section(general_symbol_info &info, CORE_ADDR addr, objfile &record);

} // namespace vesk
