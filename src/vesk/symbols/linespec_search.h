// The symbol searches of location specifications: the symbol tables of a file name, the functions and minimal
// symbols of a name (also as a method of a class and its bases), and the labels of a name.
#pragma once

#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"

#include <string_view>
#include <vector>

namespace vesk {

/// What a decoding searches with: the language and program space it began in, and whether it lists.
struct linespec_search_state {
  enum language language = language_c;
  program_space *pspace = nullptr;
  bool list_mode = false;
};

/// The symbol tables of the file, in the order found; none at all is `NOT_FOUND_ERROR`.
std::vector<symtab *> symtabs_from_filename(std::string_view name);
/// The same without an error.
std::vector<symtab *> collect_symtabs_from_filename(std::string_view name);

/// The functions and minimal symbols `name` names in `file_symtabs` (a null entry: everywhere).
void find_linespec_symbols(const linespec_search_state &state, const std::vector<symtab *> &file_symtabs,
                           std::string_view name, std::vector<symbol *> &symbols,
                           std::vector<bound_minimal_symbol> &minimal_symbols);

/// Objective-C's method search, which a location uses for -[Class selector] forms and bare selectors: it appends
/// the natural names of the implementations and answers the characters of `text` it read, or -1 when `text` is no
/// method form. Without the language installed there is none.
using objc_method_search = int (*)(std::string_view text, std::vector<std::string> &names);
void set_objc_method_search(objc_method_search search);
int find_objc_method_names(std::string_view text, std::vector<std::string> &names);

/// The labels named `name`: with functions, in each of them; without, in the function of the selected block. A
/// function's labels are also those of the blocks nested in its body. The function of each label found goes to
/// `label_functions`, at the label's index.
std::vector<symbol *> find_label_symbols(const linespec_search_state &state, const std::vector<symbol *> *functions,
                                         std::vector<symbol *> &label_functions, std::string_view name);

} // namespace vesk
