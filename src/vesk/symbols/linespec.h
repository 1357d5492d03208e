// Location specifications: the text that names a place in the program (LINE, +OFFSET, FILE:LINE, FUNCTION,
// FILE:FUNCTION, FUNCTION:LABEL, *EXPRESSION, $VARIABLE, each also quoted). The decoder lexes and parses the text,
// looks its names up in the symbol tables and turns them into source-and-address locations, with the canonical text
// that sets a breakpoint again after the symbols change, and a selection menu when several places match.
#pragma once

#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vesk {

enum decode_line_flags : int {
  /// A function resolves to its first line after the prologue.
  DECODE_LINE_FUNFIRSTLINE = 1,
  /// The list command's mode: any symbol counts, and lines resolve to symbol tables without addresses.
  DECODE_LINE_LIST_MODE = 2,
};

/// One group of the locations a breakpoint gets: `canonical` is the full form that selected them, or empty when the
/// group holds every match.
struct linespec_sals {
  std::optional<std::string> canonical;
  symtabs_and_lines sals;
};

/// The structured result that the breakpoint commands ask for.
struct linespec_result {
  /// The specification named a label: show the canonical text rather than a file and line.
  bool special_display = false;
  /// The locations are the whole expansion of the canonical text.
  bool pre_expanded = false;
  std::string addr_string;
  std::vector<linespec_sals> sals;
};

/// The select modes, compared by identity.
extern const char multiple_symbols_ask[], multiple_symbols_all[], multiple_symbols_cancel[];
/// The value of the "multiple-symbols" setting.
const char *multiple_symbols_select_mode();

/// Every location of the specification at `text`, which moves past it to a keyword, a comma or the end.
symtabs_and_lines decode_line_1(const char *&text, int flags, symtab *default_symtab, int default_line);
/// The same with canonical names, grouped by `select_mode` (null: the setting) and, in mode "all", by `filter`.
void decode_line_full(const char *&text, int flags, symtab *default_symtab, int default_line, linespec_result &result,
                      const char *select_mode, const char *filter);
/// The whole text, relative to the current source position.
symtabs_and_lines decode_line_with_current_source(const char *text, int flags);
/// The whole text, relative to the source position the debugger showed last.
symtabs_and_lines decode_line_with_last_displayed(const char *text, int flags);

/// Where control enters the code of `line` of the file of `file`, one place for each entry, as a breakpoint on the
/// line has them before prologues are skipped. Each place names the line whose code it enters: a line without code
/// has the places of the later line with code that a breakpoint takes. Empty when neither is found.
symtabs_and_lines decode_line_code(symtab &file, int line);
/// The same places, each naming the line as a breakpoint on it names its location: `line` where the place is one
/// that the line's own pass begins at, inside another line's code or an inlined copy's.
symtabs_and_lines decode_line_places(symtab &file, int line);
/// For a line inside a function that has no place (the compiler removed its code, and it has no row of its own), the
/// places of the next line that has code and a place, as `decode_line_code` gives them: where a listing of the line
/// tells that it contains no code. Empty for a line outside every function, one with rows of its own, or where no
/// later line has a place.
symtabs_and_lines decode_next_line_code(symtab &file, int line);
/// Whether line `line` of the file of `file` is a statement without code of a function kept only in inlined copies,
/// which its breakpoint gives no place because every place the copies have for it runs on passes that never run it:
/// `decode_next_line_code` tells none for it.
bool line_refused_in_copies(symtab &file, int line);

/// A call of the function that holds it that the compiler made a jump into the function's own code (to its start,
/// a loop): where the jump goes, and the returns that control then comes to on whichever way, where the call's work
/// ends as a call's does.
struct call_made_jump {
  CORE_ADDR target = 0;
  std::vector<CORE_ADDR> returns;
};
/// Where `line` of the file of `file` only calls the function that holds it, and its code is the jump at `jump` that
/// the compiler made of that call; none otherwise.
std::optional<call_made_jump> call_made_jump_on_line(symtab &file, int line, CORE_ADDR jump);

/// Where the frame printer showed the program last, for the decoder's defaults; installed by the frames' floor.
using last_displayed_source_function = std::optional<std::pair<symtab *, int>> (*)();
last_displayed_source_function &last_displayed_source();

/// The first occurrence of `c` in `text` outside quotes and outside () and <> nesting; npos when none.
size_t find_toplevel_char(std::string_view text, char c);
/// The length of the Ada operator name in double quotes (such as "\"+\"") that starts `text`; 0 when none does.
size_t is_ada_operator(std::string_view text);
/// The first top-level occurrence of `needle`; npos when none.
size_t find_toplevel_string(std::string_view haystack, std::string_view needle);

void _initialize_linespec();

} // namespace vesk
