// Finding Ada entities by name. A simple name (put_line) matches every entity of that name in any package; a name
// with "__" matches from the start of the linkage name; both ignore compiler suffixes. Lookup returns every match
// without duplicates, stubs and renamings out of scope, and leaves the choice among several to the callers: the
// parser, which resolves names while it reads them, overload resolution after the parse, and the selection menu,
// which asks the user. Renamings, completion of names on the command line and the menu live here too.
#pragma once

#include "vesk/symbols/dictionary.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"
#include "vesk/values/expression.h"
#include "vesk/values/value.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class frame_info;
struct block;
struct parser_state;

/// One lookup result: the symbol and the block in which it was found.
struct ada_symbol_info {
  symbol *sym = nullptr;
  const struct block *block = nullptr;
};

/// Every match of the encoded `name` in `domain` visible from `block` (null: the global and static scopes only).
std::vector<ada_symbol_info> ada_lookup_symbol_list(std::string_view name, const struct block *block,
                                                    domain_enum domain);
/// The same; without `full_search` a given block is searched alone.
std::vector<ada_symbol_info> ada_lookup_symbol_list_worker(std::string_view name, const struct block *block,
                                                           domain_enum domain, bool full_search);
/// Calls back on each match of `name` in `block` alone until the callback returns false; the language's iteration.
void ada_iterate_over_symbols(const struct block *block, std::string_view name, domain_enum domain,
                              const std::function<bool(symbol *)> &callback);
/// The first match of the encoded name with its section fixed, or none.
ada_symbol_info ada_lookup_encoded_symbol(std::string_view name, const struct block *block, domain_enum domain);
/// The first match of the name as typed (folded and encoded), or null; clears `is_a_field_of_this` when given.
symbol *ada_lookup_symbol(std::string_view name, const struct block *block, domain_enum domain,
                          bool *is_a_field_of_this = nullptr);
/// `ada_lookup_symbol` in the static block of `block`: the language's non-local lookup.
symbol *ada_lookup_symbol_nonlocal(std::string_view name, const struct block *block, domain_enum domain);
/// The comparison the symbol tables search with: full matching for a name with "__", wild matching otherwise.
symbol_compare_ftype ada_get_symbol_name_cmp(std::string_view lookup_name);
/// A minimal symbol matching the name (not a shared-library trampoline), from the last object file that has one.
bound_minimal_symbol ada_lookup_simple_minsym(std::string_view name);
/// Whether the symbol is neither a function nor an enumeration literal: a name that overloading cannot settle.
bool is_nonfunction(std::span<const ada_symbol_info> syms);

/// What a renaming symbol renames.
enum ada_renaming_category : int {
  ADA_NOT_RENAMING,
  ADA_OBJECT_RENAMING,
  ADA_EXCEPTION_RENAMING,
  ADA_PACKAGE_RENAMING,
  ADA_SUBPROGRAM_RENAMING
};
struct ada_renaming {
  ada_renaming_category category = ADA_NOT_RENAMING;
  /// The renamed entity's encoded name, and the renaming expression ("XA", "XS1", "XRfield" ... steps).
  std::string_view renamed_entity;
  std::string_view renaming_expr;
};
/// Classifies `sym` (null allowed) by its new-style name or old-style enumeration type.
ada_renaming ada_parse_renaming(symbol *sym);
/// The renaming symbol that stands for `name_sym` in `block`, or null.
symbol *ada_find_renaming_symbol(symbol *name_sym, const struct block *block);
/// A type symbol of exactly that linkage name, or null.
symbol *ada_find_any_type_symbol(std::string_view name);
/// The language's variable reader: a renamed object's value, else the variable read as usual.
value_ref_ptr ada_read_var_value(symbol *var, frame_info *frame);

/// The candidates for completing the typed `text0` in Ada; `word` is the part of the line being replaced, a suffix
/// of the line that `text0` also lies in. `code` must be `TYPE_CODE_UNDEF`.
std::vector<std::string> ada_make_symbol_completion_list(std::string_view text0, std::string_view word, type_code code);
std::string_view ada_get_vesk_completer_word_break_characters();

/// Asks the user to choose among `syms` (or decides by "set multiple-symbols"); moves the chosen ones, at most
/// `max_results`, to the front in menu order and returns their count.
int user_select_syms(std::vector<ada_symbol_info> &syms, int max_results);
/// Reads one answer line of a numbered menu of `n_choices` entries: the chosen 0-based indices in ascending order.
std::vector<int> get_selections(int n_choices, int max_results, bool is_all_choice, std::string_view annotation_suffix);

/// The post-parser: settles the names the parser left open, calls parameterless functions named where a value is
/// expected and turns operators on non-standard types into calls of the user's operator functions.
void ada_resolve(expression_up &expp, bool void_context_p);
/// Among the candidates, the one whose parameters accept `args` and whose result fits `context_type`, moved to the
/// front: 0, or -1 when none fits.
int ada_resolve_function(std::vector<ada_symbol_info> &syms, std::span<value *const> args, std::string_view name,
                         struct type *context_type);
/// Whether an actual of type `atype` may be passed for a formal of type `ftype`.
bool ada_type_match(struct type *ftype, struct type *atype, bool may_deref);

} // namespace vesk
