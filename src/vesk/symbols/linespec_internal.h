// What the parts of the location decoder share: the parsed specification, the state of one decoding, and the
// steps that turn a specification into locations, which the parser calls and the line and function resolutions
// build on.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/linespec_search.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk {

enum offset_sign { LINE_OFFSET_NONE, LINE_OFFSET_PLUS, LINE_OFFSET_MINUS, LINE_OFFSET_UNKNOWN };
struct line_offset {
  int offset = 0;
  offset_sign sign = LINE_OFFSET_UNKNOWN;
};

struct canonical_name {
  std::string suffix;
  symtab *symtab = nullptr;
};

/// What one decoding knows: its language, program space, defaults, flags and canonical results.
struct linespec_state {
  linespec_search_state search;
  symtab *default_symtab = nullptr;
  int default_line = 0;
  bool funfirstline = false;
  linespec_result *canonical = nullptr;
  std::vector<canonical_name> canonical_names;
  std::set<std::pair<const program_space *, CORE_ADDR>> addr_set;
};

/// The parsed specification.
struct linespec {
  std::string expression;
  bool has_expression = false;
  CORE_ADDR expr_pc = 0;
  std::string source_filename;
  bool has_source_filename = false;
  std::vector<symtab *> file_symtabs;
  std::string function_name;
  bool has_function_name = false;
  std::vector<symbol *> function_symbols;
  std::vector<bound_minimal_symbol> minimal_symbols;
  std::string label_name;
  bool has_label_name = false;
  std::vector<symbol *> label_symbols, label_functions;
  line_offset offset;
};

/// Adds the place once for each program space and address; false when it was there.
bool maybe_add_address(linespec_state &state, const program_space *space, CORE_ADDR address);
/// Appends `sal`, with its canonical name when the decoding keeps them: the symbol's name, or the line.
void add_sal_to_sals(linespec_state &state, symtabs_and_lines &sals, const symtab_and_line &sal,
                     std::string_view symname, bool literal);

/// The locations of a parsed specification, and its canonical text.
symtabs_and_lines convert_linespec_to_sals(linespec_state &state, linespec &ls);
/// The locations of a line or a line offset, in the named file or the default one.
symtabs_and_lines create_sals_line_offset(linespec_state &state, linespec &ls);

/// Parses the text at `text`, which moves past it, and answers its locations.
symtabs_and_lines decode(const char *&text, int flags, symtab *default_symtab, int default_line,
                         linespec_result *canonical, linespec_state &state);

} // namespace vesk
