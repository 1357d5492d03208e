// Completion of symbol and source-file names: the candidates that the completer offers for expressions, locations
// and file names.
#pragma once

#include "vesk/types/type.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct block;
struct macro_scope;

/// The candidates for completing `text` from `word` on (a suffix of `text`): the symbols visible from the selected
/// block, those of every file, and with a type code only the struct, union or enum tags of that code. An unclosed
/// double quote gives none.
std::vector<std::string> default_make_symbol_completion_list_break_on(std::string_view text, std::string_view word,
                                                                      std::string_view break_on, type_code code);
std::vector<std::string> default_make_symbol_completion_list(std::string_view text, std::string_view word,
                                                             type_code code);
/// The same through the current language.
std::vector<std::string> make_symbol_completion_list(std::string_view text, std::string_view word);
/// Tag names of a struct, union or enum code.
std::vector<std::string> make_symbol_completion_type(std::string_view text, std::string_view word, type_code code);
/// The global and static symbols of one source file.
std::vector<std::string> make_file_symbol_completion_list(std::string_view text, std::string_view word,
                                                          std::string_view srcfile);
/// Source file names, each once.
std::vector<std::string> make_source_files_completion_list(std::string_view text, std::string_view word);

/// Where completion starts its walk of local scopes: the frames floor installs the selected frame's block.
using selected_block_function = const block *(*)();
selected_block_function &completion_selected_block();
/// The macro scope that completion offers the macros of: the frames floor installs the selected frame's.
using macro_scope_function = std::unique_ptr<macro_scope> (*)();
macro_scope_function &completion_macro_scope();

/// Installs the symbol tables as the completers' source of symbols and file names.
void _initialize_symbol_completion();

} // namespace vesk
