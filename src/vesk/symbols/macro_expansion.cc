/*
 * Expands C preprocessor macros in a piece of text and picks the macros visible at a source
 * position. The work is a recursion: scan copies tokens to an output buffer and hands macro names
 * to expand, which gathers arguments, has substitute_args put them into the replacement, and scans
 * the result again. The state passed down is the buffer, the list of names already being expanded
 * and the depth. Definitions come from a lookup callback, so expansion itself doesn't depend on
 * the macro tables, which the functions at the end use to build scopes and to answer lookups.
 */
#include "vesk/symbols/macro_expansion.h"

#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/symbols/c_source_scanner.h"
#include "vesk/symbols/macro_table.h"
#include "vesk/symbols/symbol.h"

#include <vector>

namespace vesk {
namespace {

// A token read from some text. `text` is a view into that text, which must outlive the token;
// mark_last_token and gather_arguments rely on this when they compute positions from its pointer.
struct token {
  std::string_view text;
  bool is_identifier = false;
};

/// The names of the macros being expanded around the current point, innermost first; none of them expands again.
struct name_list {
  std::string_view name;
  const name_list *next;
};

// The entries live in the stack frames of the active expand calls, so a name leaves the list by
// itself when its expansion returns.
bool being_expanded(std::string_view name, const name_list *list) {
  for (; list; list = list->next)
    if (list->name == name) return true;
  return false;
}

/// Skips white space and comments.
void skip_space(std::string_view &in) {
  if (skip_c_space(in) == c_scan_fault::unterminated_comment) error("Unterminated comment in macro expansion.");
}

/// Reads the next token, consuming the white space and comments before it; nothing at the end of the text.
std::optional<token> get_token(std::string_view &in) {
  skip_space(in);
  const std::optional<c_token> t = next_c_token(in);
  if (!t) return std::nullopt;
  switch (t->fault) {
  case c_scan_fault::none:
  // skip_space has already raised an error for an unterminated comment before the token, so this
  // case is handled as a good token. The cases below have no break because error does not return.
  case c_scan_fault::unterminated_comment: break;
  case c_scan_fault::unmatched_quote: error("Unmatched single quote.");
  case c_scan_fault::unterminated_string: error("Unterminated string in expression.");
  case c_scan_fault::newline_in_string: error("Newline characters may not appear in string constants.");
  case c_scan_fault::empty_character: error("A character constant must contain at least one character.");
  }
  return token{t->text, t->kind == c_token_kind::identifier};
}

/// An output buffer that remembers where its last token starts, so that appended tokens are not glued to it. When
/// the text ends in white space, `last_token` is its length.
struct output {
  std::string text;
  size_t last_token = 0;

  // The callers pass whatever skip_space stepped over, so SPACE can hold comments too, and these
  // are copied to the output. Moving `last_token` to the end records that the next token needs no
  // splicing check.
  void append_space(std::string_view space) {
    if (space.empty()) return;
    text += space;
    last_token = text.size();
  }
  /// Points `last_token` at the last token of the text written from FROM on, which went in without checks.
  void mark_last_token(size_t from) {
    std::string_view rest = std::string_view(text).substr(from);
    while (true) {
      const size_t at = text.size() - rest.size();
      const auto t = get_token(rest);
      if (!t) break;
      // The token's pointer minus the start of the unread rest gives the white space skipped,
      // which `at` turns into an index in `text`. With no token after FROM, `last_token` keeps its
      // value.
      last_token = at + size_t(t->text.data() - (text.data() + at));
    }
  }
  /// Appends TOKENS, whose last token starts at `tokens_last`, with a blank before them when they would otherwise
  /// join the token that the text ends in.
  void append_tokens_without_splicing(std::string_view tokens, size_t tokens_last = 0) {
    const size_t old_length = text.size();
    text += tokens;
    // The text is empty or ends in white space, so nothing can join.
    if (last_token == old_length) {
      last_token = old_length + tokens_last;
      return;
    }
    // The first try adds no blank, the second adds one. For a replacement -x with the argument -1,
    // the text "-" plus "-" would read as the single token "--", so the second try writes "- -".
    for (size_t blank = 0; blank < 2; ++blank) {
      if (blank) {
        text.resize(old_length);
        text += ' ';
        text += tokens;
      }
      std::string_view tail = std::string_view(text).substr(last_token);
      // Reading again from the last token must give a token that ends exactly where the old text
      // ended; a longer or shorter one means that the two pieces have merged.
      if (const auto t = get_token(tail); t && t->text.data() + t->text.size() == text.data() + old_length) {
        last_token = old_length + blank + tokens_last;
        return;
      }
    }
    internal_error(__FILE__, __LINE__, "unable to avoid splicing tokens during macro expansion");
  }
};

/// How deeply expansions may nest (macros within macros, invocations within arguments) before the text is refused,
/// so that the stack holds.
constexpr int max_expansion_depth = 200;

void scan(output &out, std::string_view in, const name_list *expanding, const macro_lookup_ftype &lookup, int depth);

// Sets VA_NAME to the name that the replacement uses for the variable arguments: `__VA_ARGS__` for
// a last parameter "...", and "args" for "args...". It is left alone when the answer is false.
bool is_variadic(const macro_definition &definition, std::string_view &va_name) {
  if (definition.kind != macro_function_like || definition.argv.empty()) return false;
  const std::string_view last = definition.argv.back();
  if (last == "...") {
    va_name = "__VA_ARGS__";
    return true;
  }
  if (last.size() > 3 && last.ends_with("...")) {
    va_name = last.substr(0, last.size() - 3);
    return true;
  }
  return false;
}

/// The arguments of an invocation whose name was just read; nothing, and the input untouched, when no "(" follows.
std::optional<std::vector<std::string_view>> gather_arguments(std::string_view name, std::string_view &in,
                                                              int variadic_parameters) {
  // Works on a copy, so that IN moves only once the closing parenthesis is found. When no "("
  // follows, the white space after the name is still there for scan to copy.
  std::string_view rest = in;
  const auto open = get_token(rest);
  if (!open || open->text != "(") return std::nullopt;
  std::vector<std::string_view> arguments;
  for (;;) {
    int depth = 0;
    const char *start = nullptr, *end = nullptr;
    for (;;) {
      const auto t = get_token(rest);
      if (!t) error("Malformed argument list for macro `%s'.", std::string(name));
      // Commas no longer separate once the last parameter of a variadic macro is reached. With
      // parameters (fmt, ...) the count is 2, so f("a", 1, 2) gives the arguments "a" and 1, 2.
      const bool last_variable = variadic_parameters > 0 && int(arguments.size()) + 1 >= variadic_parameters;
      if (depth == 0 && (t->text == ")" || (t->text == "," && !last_variable))) {
        // An argument runs from its first token to the end of its last, without the white space
        // around it but with what lies between. The views point into the caller's text. An
        // argument without tokens is an empty view, so f() yields one empty argument, not none.
        arguments.push_back(start ? std::string_view(start, size_t(end - start)) : std::string_view());
        if (t->text == ")") {
          // A variadic call may leave out its variable part: f("a") for (fmt, ...) gets an empty
          // second argument.
          if (variadic_parameters > 0 && int(arguments.size()) + 1 == variadic_parameters) arguments.emplace_back();
          in = rest;
          return arguments;
        }
        break;
      }
      // Tokens inside nested parentheses never end an argument: f((a,b),c) has the two arguments
      // (a,b) and c.
      if (t->text == "(") ++depth;
      if (t->text == ")") --depth;
      if (!start) start = t->text.data();
      end = t->text.data() + t->text.size();
    }
  }
}

// Makes a string literal of the argument's spelling. Each run of white space becomes one blank,
// and quotes and backslashes are escaped: x  "y" becomes "x \"y\"".
std::string stringify(std::string_view argument) {
  while (!argument.empty() && macro_is_whitespace(argument.front())) argument.remove_prefix(1);
  while (!argument.empty() && macro_is_whitespace(argument.back())) argument.remove_suffix(1);
  std::string out = "\"";
  for (size_t i = 0; i < argument.size(); ++i) {
    const char c = argument[i];
    if (macro_is_whitespace(c)) {
      while (i + 1 < argument.size() && macro_is_whitespace(argument[i + 1])) ++i;
      out += ' ';
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// One call of a function-like macro during substitution. It holds references and views only, so
// the definition, the arguments and the text they point into must outlive it.
struct invocation {
  const macro_definition &definition;
  const std::vector<std::string_view> &arguments;
  bool variadic;
  std::string_view va_name;

  /// The argument that TOKEN names, when it is a parameter.
  std::optional<std::string_view> argument_of(const token &t) const {
    if (!t.is_identifier) return std::nullopt;
    // A variadic last parameter is stored with its dots, so it is matched through `va_name` as
    // well. A parameter without an argument answers an empty view, which is different from
    // nullopt, the answer for a token that is no parameter.
    for (size_t i = 0; i < definition.argv.size(); ++i)
      if (definition.argv[i] == t.text || (variadic && i + 1 == definition.argv.size() && t.text == va_name))
        return i < arguments.size() ? arguments[i] : std::string_view();
    return std::nullopt;
  }
};

/// The replacement of a function-like macro with its arguments put in.
std::string substitute_args(const invocation &call, const name_list *around, const macro_lookup_ftype &lookup,
                            int depth) {
  output out;
  std::string_view in = call.definition.replacement;
  auto space_before = [](std::string_view &view) {
    const std::string_view before = view;
    skip_space(view);
    return before.substr(0, before.size() - view.size());
  };
  std::string_view space = space_before(in);
  std::optional<token> t = get_token(in);
  bool previous = false;
  while (t) {
    std::string_view after = in;
    // Looks one token ahead without consuming it, since an operand of ## must be known as such
    // before it is written: its argument goes in unexpanded.
    std::optional<token> next = get_token(after);
    out.append_space(space);
    if (t->text == "#") {
      if (!next) error("Stringification operator requires an argument.");
      const auto argument = call.argument_of(*next);
      if (!argument) error("Argument to stringification operator must name a macro parameter.");
      // The argument is quoted as written, before any macro in it is expanded.
      out.append_tokens_without_splicing(stringify(*argument));
      in = after;
    } else if (t->text == "##" && !previous) {
      error("Stray splicing operator");
    } else if (next && next->text == "##") {
      // A comma is held back until the operand after ## is known. For g(fmt, ##args) called with
      // only "a", the variable argument is empty, the comma is dropped and the result is g("a").
      bool held_comma = false;
      auto write_piece = [&](const token &piece) {
        if (piece.text == ",") {
          held_comma = true;
          return;
        }
        const auto argument = call.argument_of(piece);
        // Written straight to the text, bypassing the splicing check, because joining the pieces
        // is the purpose here.
        out.text += argument ? *argument : piece.text;
      };
      const size_t run = out.text.size();
      // If all the operands turn out empty, nothing is written, and `last_token` has to stand at
      // the end of the text.
      out.last_token = run;
      write_piece(*t);
      while (next && next->text == "##") {
        in = after;
        const auto operand = get_token(in);
        if (!operand) error("Splicing operator at end of macro");
        if (held_comma) {
          const bool drop = call.variadic && operand->is_identifier && operand->text == call.va_name &&
                            (call.arguments.empty() || call.arguments.back().empty());
          if (!drop) out.text += ',';
          held_comma = false;
        }
        write_piece(*operand);
        after = in;
        next = get_token(after);
      }
      if (held_comma) out.text += ',';
      out.mark_last_token(run);
    } else if (const auto argument = call.argument_of(*t)) {
      // An ordinary argument is fully expanded before it goes in, with the names hidden around the
      // call and not the macro's own name. With f(x) defined as x+1, the inner call in f(f(1))
      // therefore expands too, giving 1+1+1.
      scan(out, *argument, around, lookup, depth + 1);
    } else {
      out.append_tokens_without_splicing(t->text);
    }
    previous = true;
    space = space_before(in);
    t = get_token(in);
  }
  out.append_space(space);
  return out.text;
}

/// Writes the expansion of NAME to OUT and says so; false, with IN untouched, when the macro does not expand here.
bool expand(std::string_view name, const macro_definition &definition, output &out, std::string_view &in,
            const name_list *expanding, const macro_lookup_ftype &lookup, int depth) {
  // Hides NAME while its replacement is scanned, which is what ends the expansion of a macro that
  // mentions itself.
  const name_list inner{name, expanding};
  if (definition.kind == macro_object_like) {
    scan(out, definition.replacement, &inner, lookup, depth + 1);
    return true;
  }
  std::string_view va_name;
  const bool variadic = is_variadic(definition, va_name);
  const auto arguments = gather_arguments(name, in, variadic ? int(definition.argv.size()) : 0);
  // A function-like name without an argument list is plain text; scan then writes the name itself.
  if (!arguments) return false;
  const int parameters = int(definition.argv.size()), given = int(arguments->size());
  // A macro without parameters called as f() has one empty argument, which is accepted as none.
  const bool count_ok = given == parameters || (variadic && given == parameters - 1) ||
                        (parameters == 0 && given == 1 && (*arguments)[0].empty());
  if (!count_ok)
    error("Wrong number of arguments to macro `%s' (expected %d, got %d).", std::string(name), parameters, given);
  const invocation call{definition, *arguments, variadic, va_name};
  // Takes EXPANDING, not `inner`, because the arguments belong to the text around the call. Only
  // the scan of the result hides the macro's own name.
  const std::string substituted = substitute_args(call, expanding, lookup, depth);
  scan(out, substituted, &inner, lookup, depth + 1);
  return true;
}

void scan(output &out, std::string_view in, const name_list *expanding, const macro_lookup_ftype &lookup, int depth) {
  // The text given to macro_expand is at depth 0, so a scan at depth 200 still runs and one at 201
  // raises the error. Hidden names stop self-reference; this limit also stops long chains of
  // different macros.
  if (depth > max_expansion_depth) error("Macro expansion nested more than %d deep.", max_expansion_depth);
  for (;;) {
    if (check_quit_flag()) quit();
    const std::string_view before = in;
    skip_space(in);
    out.append_space(before.substr(0, before.size() - in.size()));
    const auto t = get_token(in);
    if (!t) break;
    // On success expand has written the output and moved IN past any arguments. In all other cases
    // the name is copied below like any other token.
    if (t->is_identifier && !being_expanded(t->text, expanding))
      if (const macro_definition *definition = lookup(t->text))
        if (expand(t->text, *definition, out, in, expanding, lookup, depth)) continue;
    out.append_tokens_without_splicing(t->text);
  }
  out.append_space(in);
}

} // namespace

// Expands every macro in TEXT. Definitions stay in use while nested lookups run, so the pointers
// that LOOKUP returns must remain valid until the call is over.
std::string macro_expand(std::string_view text, const macro_lookup_ftype &lookup) {
  output out;
  scan(out, text, nullptr, lookup, 0);
  return out.text;
}

// Expands only the invocation that TEXT begins with, nested macros included, and moves TEXT past
// it. TEXT stays untouched when the first token is no identifier, has no definition, or names a
// function-like macro without an argument list, and also when an error is raised.
std::optional<std::string> macro_expand_next(std::string_view &text, const macro_lookup_ftype &lookup) {
  std::string_view in = text;
  const auto t = get_token(in);
  if (!t || !t->is_identifier) return std::nullopt;
  const macro_definition *definition = lookup(t->text);
  if (!definition) return std::nullopt;
  output out;
  if (!expand(t->text, *definition, out, in, nullptr, lookup, 0)) return std::nullopt;
  text = in;
  return out.text;
}

void macro_expand_once(std::string_view, const macro_lookup_ftype &) { error("Expand-once not implemented yet."); }

std::string macro_stringify(std::string_view text) { return stringify(text); }

// The table is made on the first call and shared by all later ones. Redefinition is allowed in it,
// so a name can be defined again without being removed first.
macro_table &macro_user_macros() {
  static const std::unique_ptr<macro_table> table = [] {
    auto made = new_macro_table(false, nullptr, nullptr);
    macro_set_main(*made, "<user-defined>");
    macro_allow_redefinitions(*made);
    return made;
  }();
  return *table;
}

std::unique_ptr<macro_scope> user_macro_scope() {
  auto scope = std::make_unique<macro_scope>();
  scope->file = macro_main(macro_user_macros());
  scope->line = -1;
  return scope;
}

// Answers null only when the position has no symtab or the symtab has no macro table. Otherwise
// the scope has its file looked up by name, then, for a relative name, by directory and name:
// "a.c" in "/src" is tried as "/src/a.c".
std::unique_ptr<macro_scope> sal_macro_scope(const symtab_and_line &position) {
  if (!position.symtab || !position.symtab->macro_table) return nullptr;
  auto scope = std::make_unique<macro_scope>();
  macro_table &table = *position.symtab->macro_table;
  scope->file = macro_lookup_inclusion(macro_main(table), position.symtab->filename);
  // Compilers that name the main file by its compilation directory in the line table record it so in the macros.
  if (!scope->file && !position.symtab->dirname.empty() && position.symtab->filename.find('/') != 0)
    scope->file = macro_lookup_inclusion(macro_main(table), std::string(position.symtab->dirname) + "/" +
                                                                std::string(position.symtab->filename));
  if (scope->file) {
    scope->line = position.line;
    return scope;
  }
  // The file isn't in the table, so the scope falls back to the main file with line -1, and a
  // complaint records the mismatch instead of an error.
  scope->file = macro_main(table);
  scope->line = -1;
  complaint(symfile_complaints(),
            "symtab found for `%s', but that file\nis not covered in the compilation unit's macro information",
            std::string(position.symtab->filename));
  return scope;
}

// User-defined macros come first and hide the program's macros of the same name. They are found
// even when the scope has no file.
const macro_definition *standard_macro_lookup(std::string_view name, const macro_scope &scope) {
  if (const macro_definition *user = macro_lookup_definition(macro_main(macro_user_macros()), -1, name)) return user;
  if (!scope.file) return nullptr;
  return macro_lookup_definition(scope.file, scope.line, name);
}

} // namespace vesk
