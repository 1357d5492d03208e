// The location decoder's lexer and parser: tokens of the text, a file name before a colon, a function, label, line
// or offset, an address expression, and the Objective-C method forms.
#include "vesk/commands/evaluation.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/symbols/linespec_internal.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_listing.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <optional>

namespace vesk {

namespace {

// LSTOKEN_CONSUMED is not a token of the text: it marks the current token as used up, so that the
// next lex_one reads on. It stays last because it has no entry in token_words.
enum token_type {
  LSTOKEN_KEYWORD,
  LSTOKEN_COLON,
  LSTOKEN_STRING,
  LSTOKEN_NUMBER,
  LSTOKEN_COMMA,
  LSTOKEN_EOI,
  LSTOKEN_CONSUMED
};
// Indexed by token_type, so the order must follow the enumerators.
constexpr const char *token_words[] = {"keyword", "colon", "string", "number", "comma", "end of input"};
constexpr const char *linespec_keywords[] = {"if", "thread", "task"};
constexpr std::string_view quote_characters = "\"'";

// The text is a view into the input, without the quotes of a quoted string, so a token is usable
// only while that input lives. parse_address_expression relies on this to work out the new stream
// position.
struct token {
  token_type type = LSTOKEN_CONSUMED;
  std::string_view text;
  /// Where the token begins in the input, its opening quote included.
  const char *start = nullptr;
};

/// Ada's operator names, written with their quotes.
constexpr std::string_view ada_operators[] = {"\"+\"",  "\"-\"",   "\"*\"", "\"/\"",   "\"mod\"", "\"rem\"", "\"**\"",
                                              "\"<\"",  "\"<=\"",  "\">\"", "\">=\"",  "\"=\"",   "\"/=\"",  "\"and\"",
                                              "\"or\"", "\"xor\"", "\"&\"", "\"abs\"", "\"not\""};

bool is_quote(char c) { return c != '\0' && quote_characters.find(c) != std::string_view::npos; }
// The cast matters because isalnum is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool is_ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

/// The keyword that starts `p`, or null.
const char *keyword_at(const char *p) {
  for (const char *keyword : linespec_keywords) {
    const size_t n = std::strlen(keyword);
    // The keyword must end where it matches: "if x" and "if(x)" start with one, "iffy" does not.
    if (std::strncmp(p, keyword, n) == 0 && !is_ident_char(p[n])) return keyword;
  }
  return nullptr;
}

// Tells whether a quote closes the whole location. In 'a.c:3' if x the last quote does, as a
// keyword follows; in 'a.c':3 the second quote does not, as a colon follows.
bool is_closing_quote_enclosed(const char *p) {
  if (is_quote(*p)) ++p;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  return *p == '\0' || keyword_at(p) != nullptr;
}

/// The last top-level quote `quote` from `p` that is followed by a colon or the end, else the last one; null when
/// there is none.
const char *skip_quote_char(const char *p, char quote) {
  const char *last = nullptr;
  for (const char *from = p;;) {
    const size_t at = find_toplevel_char(from, quote);
    if (at == std::string_view::npos) break;
    last = from + at;
    // With a'b':3 after the opening quote, the first quote is followed by b and is only
    // remembered; the second is followed by a colon and ends the search.
    if (last[1] == '\0' || last[1] == ':') break;
    from = last + 1;
  }
  return last;
}

/// Past the ")" or ">" that matches the bracket at `p`, counting only brackets of that kind; the end when none.
const char *find_parameter_list_end(const char *p) {
  const char open = *p, close = open == '(' ? ')' : '>';
  int depth = 0;
  for (; *p != '\0'; ++p) {
    if (*p == open)
      ++depth;
    else if (*p == close && --depth == 0)
      return p + 1;
  }
  // An unclosed bracket swallows the rest of the text; the lexer's loop then meets the terminating
  // NUL and stops.
  return p;
}

// Works with one current token and a peek at the next. The parse steps fill result, the stream
// ends at the first text that is not part of the location, and convert_linespec_to_sals turns
// result into places.
class linespec_parser {
public:
  // The stream is held by reference, so the position reached here is what decode hands back to its
  // caller.
  linespec_parser(const char *&stream, linespec_state &state) : stream_(stream), state_(state) {}

  symtabs_and_lines parse();
  /// The implementations an Objective-C method form at the start of the text names, or nothing.
  std::optional<symtabs_and_lines> decode_objc();

  // Holds what the ordinary parse found. decode_objc fills a linespec of its own, so an attempt
  // that finds nothing leaves this one untouched.
  linespec result;

private:
  /// Steps into an enclosing quote, and takes the current source position as the default.
  void start();
  /// "*EXPRESSION": the address that the expression evaluates to.
  void parse_address_expression(const token &t);
  /// FILE ":" before the rest, or the default file; the error of a file not found, which counts only when nothing
  /// else of the text is found either.
  std::optional<vesk_exception> parse_file_name(const token &t);
  /// The error of a location that names nothing that was found.
  [[noreturn]] void not_found(const std::optional<vesk_exception> &file_error);
  // Returns the current token, reading a new one only after the last was consumed; repeated calls
  // give the same token.
  token lex_one();
  token consume() {
    current_.type = LSTOKEN_CONSUMED;
    return lex_one();
  }
  // Lexing changes only the stream and the current token, so restoring these two undoes the read
  // completely.
  token peek() {
    const char *saved_stream = stream_;
    const token saved = current_;
    consume();
    const token next = current_;
    stream_ = saved_stream;
    current_ = saved;
    return next;
  }
  void lex_token();
  token lex_number();
  token lex_string();
  [[noreturn]] void unexpected();
  void parse_basic();
  line_offset parse_variable(const std::string &text);
  // A keyword or a comma ends the location without belonging to it.
  bool token_is_end(const token &t) const {
    return t.type == LSTOKEN_EOI || t.type == LSTOKEN_KEYWORD || t.type == LSTOKEN_COMMA;
  }

  const char *&stream_;
  linespec_state &state_;
  const char *saved_arg_ = nullptr;
  token current_;
  // While keyword_ok_ is false, a word such as "task" at the start is read as a name, so a
  // function called that can be found; parse sets it after the first token. is_quote_enclosed_
  // says that start stepped over an opening quote, whose partner then counts as the end of input.
  bool is_quote_enclosed_ = false, keyword_ok_ = false;
};

// The lexer keeps blanks before a colon in the token, so "foo :3" yields "foo " and has to be
// trimmed before any lookup by name.
std::string copy_token_string(const token &t) {
  std::string_view text = t.text;
  if (t.type != LSTOKEN_KEYWORD)
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

// The offset stays non-negative and the sign is kept apart: "-5" gives 5 with LINE_OFFSET_MINUS
// and "5" gives 5 with LINE_OFFSET_NONE. A lone "+" gives 0 with LINE_OFFSET_PLUS.
line_offset parse_line_offset(std::string_view text) {
  line_offset result{0, LINE_OFFSET_NONE};
  if (!text.empty() && text.front() == '+') {
    result.sign = LINE_OFFSET_PLUS;
    text.remove_prefix(1);
  } else if (!text.empty() && text.front() == '-') {
    result.sign = LINE_OFFSET_MINUS;
    text.remove_prefix(1);
  }
  // The lexer let only digits through; a line beyond an int stops at the largest.
  long long value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    // Limiting the value at each digit, not after the loop, keeps value * 10 within a long long
    // however many digits there are.
    value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
  }
  result.offset = int(value);
  return result;
}

// Accepts the digits only if they end where a part of a location can end. "12:" gives the number
// 12, while "3d.c" is read again from its start as a string, so a file name may begin with a
// digit.
token linespec_parser::lex_number() {
  const char *start = stream_, *p = stream_;
  if (*p == '+' || *p == '-') ++p;
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  if (*p == '\0' || std::isspace(static_cast<unsigned char>(*p)) || *p == ',' || *p == ':' || is_quote(*p)) {
    stream_ = p;
    return {LSTOKEN_NUMBER, std::string_view(start, size_t(p - start))};
  }
  stream_ = start;
  return lex_string();
}

// Reads an operator name, a quoted string or plain text, and leaves the stream at the character
// that ended it: "a.c:3" gives "a.c" with the colon still to be read.
token linespec_parser::lex_string() {
  const char *start = stream_;
  // Tested before the general quote case, which would strip the quotes that belong to an Ada
  // operator's name.
  if (state_.search.language == language_ada && *stream_ == '"') {
    if (const size_t length = is_ada_operator(stream_); length != 0) {
      stream_ += length;
      return {LSTOKEN_STRING, std::string_view(start, length)};
    }
  }
  if (is_quote(*stream_)) {
    const char *end = skip_quote_char(stream_ + 1, *stream_);
    if (end == nullptr) error("unmatched quote");
    stream_ = end + 1;
    return {LSTOKEN_STRING, std::string_view(start + 1, size_t(end - start - 1))};
  }
  const char *p = stream_;
  for (;;) {
    // Blanks inside a name are kept unless a keyword follows them: "operator new if x" gives
    // "operator new".
    if (std::isspace(static_cast<unsigned char>(*p))) {
      const char *after = p;
      while (std::isspace(static_cast<unsigned char>(*after))) ++after;
      if (keyword_at(after) != nullptr) break;
      p = after;
      continue;
    }
    if (*p == '\0') break;
    if (*p == ':') {
      // A double colon is part of the name, so "ns::f:3" ends at the single colon and gives
      // "ns::f".
      if (p[1] == ':') {
        p += 2;
        continue;
      }
      // A drive letter.
      if (p - start == 1 && p[1] == '/') {
        ++p;
        continue;
      }
      break;
    }
    // In an enclosed location the closing quote ends the name and stays in the stream, where
    // lex_token turns it into the end of input.
    if (is_quote_enclosed_ && is_quote(*p) && is_closing_quote_enclosed(p)) break;
    // Brackets are skipped whole, so the comma and the colons in "f(int, ns::t)" do not split the
    // name.
    if (*p == '(' || *p == '<') {
      p = find_parameter_list_end(p);
      continue;
    }
    if (*p == ',') {
      const std::string_view so_far(start, size_t(p - start));
      const size_t op = so_far.find("operator");
      if (state_.search.language == language_cplus && so_far.size() > 8 && op != std::string_view::npos &&
          is_operator_name(std::string_view(start + op, size_t(p + 1 - (start + op))))) {
        ++p;
        continue;
      }
      break;
    }
    ++p;
  }
  stream_ = p;
  return {LSTOKEN_STRING, std::string_view(start, size_t(p - start))};
}

token linespec_parser::lex_one() {
  if (current_.type != LSTOKEN_CONSUMED) return current_;
  while (std::isspace(static_cast<unsigned char>(*stream_))) ++stream_;
  const char *start = stream_;
  lex_token();
  // lex_token replaces the entire current token, so the start is stored after it; it was noted
  // before lexing so as to include an opening quote.
  current_.start = start;
  return current_;
}

// Chooses the kind of token by its first character. Keywords are tried first, since the string
// branch would otherwise take them as names.
void linespec_parser::lex_token() {
  if (keyword_ok_) {
    if (const char *keyword = keyword_at(stream_)) {
      current_ = {LSTOKEN_KEYWORD, std::string_view(stream_, std::strlen(keyword))};
      return;
    }
  }
  const char c = *stream_;
  if (c == '\0') {
    current_ = {LSTOKEN_EOI, {}};
  } else if (c == '+' || c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
    current_ = lex_number();
  } else if (c == ':') {
    // A leading double colon begins a globally qualified name such as "::f", not a separator.
    if (stream_[1] == ':') {
      current_ = lex_string();
    } else {
      current_ = {LSTOKEN_COLON, std::string_view(stream_, 1)};
      ++stream_;
    }
  } else if (is_quote(c)) {
    if (is_quote_enclosed_ && is_closing_quote_enclosed(stream_)) {
      // Stepping over the closing quote leaves the caller's text beginning after it, since parse
      // does not move the stream back for an end of input.
      ++stream_;
      current_ = {LSTOKEN_EOI, {}};
    } else {
      current_ = lex_string();
    }
  } else if (c == ',') {
    current_ = {LSTOKEN_COMMA, std::string_view(stream_, 1)};
    ++stream_;
  } else {
    current_ = lex_string();
  }
}

// Reports the current token, or the next one if that was consumed, and always throws. lex_one
// never returns LSTOKEN_CONSUMED, which keeps the index within token_words.
void linespec_parser::unexpected() {
  const token t = lex_one();
  if (t.type == LSTOKEN_STRING || t.type == LSTOKEN_NUMBER || t.type == LSTOKEN_KEYWORD)
    throw_error(GENERIC_ERROR, "malformed linespec error: unexpected %s, \"%s\"", token_words[t.type],
                copy_token_string(t));
  throw_error(GENERIC_ERROR, "malformed linespec error: unexpected %s", token_words[t.type]);
}

// An unknown variable returns LINE_OFFSET_UNKNOWN rather than failing, so that the caller can
// still try the text as a function name. A value that exists but is no integer is an error.
line_offset linespec_parser::parse_variable(const std::string &text) {
  line_offset result{0, LINE_OFFSET_NONE};
  size_t index = 1;
  if (text.size() > 1 && text[1] == '$') index = 2;
  // With nothing but digits after one or two dollar signs it is a history reference: "$", "$$",
  // "$3" and "$$2" all pass, while "$n" is a convenience variable.
  if (text.find_first_not_of("0123456789", index) == std::string::npos) {
    const char *p = text.c_str();
    const auto reference = evaluator().value_from_history_ref(p);
    if (!reference || !reference->integer) error("History values used in line specs must have integer values.");
    result.offset = int(*reference->integer);
    return result;
  }
  const auto variable = evaluator().existing_convenience_integer(std::string_view(text).substr(1));
  if (!variable) return {0, LINE_OFFSET_UNKNOWN};
  if (!variable->integer) error("Convenience variables used in line specs must have integer values.");
  result.offset = int(*variable->integer);
  return result;
}

// Resolves a name as a function first, then as a label, then as a variable holding a line. After a
// colon come a line number or a label, and a label may take one more number, as in "main:out:3".
void linespec_parser::parse_basic() {
  token t = lex_one();
  if (t.type == LSTOKEN_NUMBER) {
    result.offset = parse_line_offset(t.text);
    t = consume();
    // A line number finishes the location, so only a keyword, a comma or the end may follow it.
    if (!token_is_end(t)) unexpected();
    return;
  }
  if (t.type != LSTOKEN_STRING) unexpected();
  const std::string name = copy_token_string(t);
  find_linespec_symbols(state_.search, result.file_symtabs, name, result.function_symbols, result.minimal_symbols);
  if (!result.function_symbols.empty() || !result.minimal_symbols.empty()) {
    result.function_name = name;
    result.has_function_name = true;
  } else {
    std::vector<symbol *> functions;
    // No functions are passed, as none was named; those that hold the labels come back in the
    // list, and canonicalize_linespec takes the function's name from there.
    std::vector<symbol *> labels = find_label_symbols(state_.search, nullptr, functions, name);
    if (!labels.empty()) {
      result.label_symbols = std::move(labels);
      result.label_functions = std::move(functions);
      result.label_name = name;
      result.has_label_name = true;
    } else {
      bool is_line = false;
      if (name.starts_with('$')) {
        result.offset = parse_variable(name);
        is_line = result.offset.sign != LINE_OFFSET_UNKNOWN;
      }
      if (!is_line) {
        // The name is recorded although nothing was found, because not_found puts it in its
        // message.
        result.function_name = name;
        result.has_function_name = true;
        return;
      }
    }
  }
  t = consume();
  // The token stays current, and parse gives it back to the caller as text beyond the location.
  if (t.type != LSTOKEN_COLON) return;
  t = consume();
  if (t.type == LSTOKEN_NUMBER) {
    result.offset = parse_line_offset(t.text);
    consume();
  } else if (t.type == LSTOKEN_STRING) {
    const std::string label = copy_token_string(t);
    std::vector<symbol *> functions;
    std::vector<symbol *> labels = find_label_symbols(state_.search, &result.function_symbols, functions, label);
    // After a function and a colon there is no other reading to try, so a missing label fails at
    // once, unlike the bare name above.
    if (labels.empty())
      throw_error(NOT_FOUND_ERROR, "No label \"%s\" defined in function \"%s\".", label, result.function_name);
    result.label_symbols = std::move(labels);
    result.label_functions = std::move(functions);
    result.label_name = label;
    result.has_label_name = true;
    t = consume();
    if (t.type == LSTOKEN_COLON) {
      t = consume();
      if (t.type != LSTOKEN_NUMBER) unexpected();
      result.offset = parse_line_offset(t.text);
      consume();
    }
  } else {
    unexpected();
  }
}

// The stream moves only after symbols were found. On nullopt it still stands at the start, and the
// ordinary parse begins from the same text.
std::optional<symtabs_and_lines> linespec_parser::decode_objc() {
  std::vector<std::string> names;
  const int consumed = find_objc_method_names(stream_, names);
  if (consumed < 0 || names.empty()) return std::nullopt;
  linespec ls;
  // A null entry stands for no file given, as in parse_file_name.
  ls.file_symtabs.push_back(nullptr);
  for (const std::string &name : names)
    find_linespec_symbols(state_.search, ls.file_symtabs, name, ls.function_symbols, ls.minimal_symbols);
  if (ls.function_symbols.empty() && ls.minimal_symbols.empty()) return std::nullopt;
  std::string_view text(stream_, size_t(consumed));
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  ls.function_name = std::string(text);
  ls.has_function_name = true;
  stream_ += consumed;
  return convert_linespec_to_sals(state_, ls);
}

void linespec_parser::start() {
  // An Ada operator such as "+" begins with a quote that is part of the name, so it must not be
  // taken for an enclosing one.
  if (is_ada_operator(stream_) == 0 && is_quote(*stream_)) {
    const char *end = skip_quote_char(stream_ + 1, *stream_);
    // 'a.c:3' is stepped into and lexed in pieces; 'a.c':3 is not, and its quoted part becomes a
    // single string token.
    if (end != nullptr && is_closing_quote_enclosed(end)) {
      ++stream_;
      is_quote_enclosed_ = true;
    }
  }
  keyword_ok_ = false;
  saved_arg_ = stream_;
  // The symtab and line are replaced together, so a caller's symtab is never paired with another
  // source's line.
  if (state_.default_symtab == nullptr) {
    const symtab_and_line cursal = get_current_source_symtab_and_line();
    state_.default_symtab = cursal.symtab;
    state_.default_line = cursal.line;
  }
}

void linespec_parser::parse_address_expression(const token &t) {
  if (current_program_space()->executing_startup)
    throw_error(NOT_FOUND_ERROR, "cannot evaluate expressions while program space is in startup");
  // The expression is the token's, up to a comma outside brackets.
  const std::string_view token_text = t.text.substr(1);
  const char *expression = token_text.data();
  // The comma in "*f(1, 2), x" that counts is the second: "f(1, 2)" is evaluated and ", x"
  // remains. Without one, npos makes substr take the whole text.
  const size_t comma = find_toplevel_char(token_text, ',');
  const std::string text(token_text.substr(0, comma));
  result.expr_pc = CORE_ADDR(evaluator().parse_and_eval_long(text));
  // The star is put back so that the canonical text is read as an address again.
  result.expression = "*" + text;
  while (!result.expression.empty() && std::isspace(static_cast<unsigned char>(result.expression.back())))
    result.expression.pop_back();
  result.has_expression = true;
  // The lexer has already gone past the whole token, so the stream is moved back to the end of the
  // expression and the token is dropped; the next read then starts at the comma, if there is one.
  stream_ = expression + text.size();
  current_.type = LSTOKEN_CONSUMED;
}

// The colon after a token makes it a possible file name. A failed lookup is returned, not thrown,
// because in "main:12" the name is a function; the token then stays current for parse_basic to
// read as a name.
std::optional<vesk_exception> linespec_parser::parse_file_name(const token &t) {
  std::optional<vesk_exception> file_error;
  const token next = peek();
  if (next.type == LSTOKEN_COLON) {
    const std::string name = copy_token_string(t);
    std::vector<symtab *> symtabs;
    file_error = catch_exception(RETURN_MASK_ERROR, [&] { symtabs = symtabs_from_filename(name); });
    if (!file_error) {
      result.file_symtabs = std::move(symtabs);
      result.source_filename = name;
      result.has_source_filename = true;
      // The first call moves from the file name to the colon, the second to the token after it,
      // where parse_basic begins.
      consume();
      consume();
    } else {
      result.file_symtabs.push_back(nullptr);
    }
  } else if (token_is_end(next)) {
    result.file_symtabs.push_back(nullptr);
  } else {
    // Makes the token that does not fit the current one, so that the message names it and not the
    // one before.
    consume();
    unexpected();
  }
  return file_error;
}

// The error of a missing file comes first, then the lack of any symbols, since either explains the
// failure better than an unknown function does.
void linespec_parser::not_found(const std::optional<vesk_exception> &file_error) {
  if (file_error) throw *file_error;
  if (!have_full_symbols() && !have_partial_symbols() && !have_minimal_symbols())
    throw_error(NOT_FOUND_ERROR, "No symbol table is loaded.  Use the \"file\" command.");
  const std::string &name = result.function_name;
  if (name.starts_with('$')) {
    if (result.has_source_filename)
      throw_error(NOT_FOUND_ERROR, "Undefined convenience variable or function \"%s\" not defined in \"%s\".", name,
                  result.source_filename);
    throw_error(NOT_FOUND_ERROR, "Undefined convenience variable or function \"%s\" not defined.", name);
  }
  if (result.has_source_filename)
    throw_error(NOT_FOUND_ERROR, "Function \"%s\" not defined in \"%s\".", name, result.source_filename);
  throw_error(NOT_FOUND_ERROR, "Function \"%s\" not defined.", name);
}

// Tries the Objective-C form, then an address, then a variable as the whole location, and last the
// general form with an optional file. A variable that is not defined falls through to the general
// form, where the same text may name a function.
symtabs_and_lines linespec_parser::parse() {
  if (std::optional<symtabs_and_lines> methods = decode_objc()) return std::move(*methods);
  start();
  token t = lex_one();
  bool done = false;
  if (t.type == LSTOKEN_STRING && t.text.starts_with('*')) {
    parse_address_expression(t);
    done = true;
  } else if (t.type == LSTOKEN_STRING && t.text.starts_with('$')) {
    result.offset = parse_variable(copy_token_string(t));
    if (result.offset.sign != LINE_OFFSET_UNKNOWN) {
      result.file_symtabs.push_back(nullptr);
      consume();
      done = true;
    }
  } else if (t.type != LSTOKEN_STRING && t.type != LSTOKEN_NUMBER) {
    unexpected();
  }

  if (!done) {
    // Set only once the first token has been read, so from here on "if", "thread" and "task" end
    // the location.
    keyword_ok_ = true;
    const std::optional<vesk_exception> file_error = parse_file_name(t);
    parse_basic();
    if (result.function_symbols.empty() && result.minimal_symbols.empty() && result.label_symbols.empty() &&
        result.offset.sign == LINE_OFFSET_UNKNOWN)
      not_found(file_error);
  }
  // What follows is the caller's: a keyword, or text the caller must judge.
  t = lex_one();
  // Goes back to where the unused token began, its opening quote included, so the caller sees it
  // whole.
  if (t.type != LSTOKEN_EOI) stream_ = t.start;
  return convert_linespec_to_sals(state_, result);
}

} // namespace

symtabs_and_lines decode(const char *&text, int flags, symtab *default_symtab, int default_line,
                         linespec_result *canonical, linespec_state &state) {
  // Conversion switches the current program space while it walks the symbols; this puts it back on
  // return and on an exception alike.
  scoped_restore_current_program_space restore;
  state.search.language = language_hooks().current_language();
  state.search.pspace = current_program_space();
  state.search.list_mode = (flags & DECODE_LINE_LIST_MODE) != 0;
  state.default_symtab = default_symtab;
  state.default_line = default_line;
  state.funfirstline = (flags & DECODE_LINE_FUNFIRSTLINE) != 0;
  state.canonical = canonical;
  const char *cursor = text;
  linespec_parser parser(cursor, state);
  symtabs_and_lines sals = parser.parse();
  // Reached only on success: if parsing throws, the caller's text pointer has not moved.
  text = cursor;
  return sals;
}

// Returns the length with both quotes, 3 for "+", or 0 when no operator starts the text. The
// closing quote is part of each entry, so "*" cannot match the start of "**" and the order of the
// list does not matter.
size_t is_ada_operator(std::string_view text) {
  for (std::string_view name : ada_operators)
    if (text.starts_with(name)) return name.size();
  return 0;
}

// Finds c outside quotes and brackets, or npos: in "f(a, b), c" the comma found is at index 7, not
// 3.
size_t find_toplevel_char(std::string_view text, char c) {
  char quote = '\0';
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\0') break;
    if (quote != '\0') {
      if (ch == quote)
        quote = '\0';
      else if (ch == '\\') {
        // Inside quotes a backslash hides the next character, so an escaped quote does not end the
        // string. Text that stops right after a backslash has no match.
        if (++i >= text.size()) return std::string_view::npos;
      }
      continue;
    }
    // Tested before quotes and brackets are tracked, so c may itself be a quote, as
    // skip_quote_char needs.
    if (ch == c && depth == 0) return i;
    // A closing bracket with none open is ignored. The > in "a->b, c" thus leaves the depth at 0
    // and the comma can still be found.
    if (is_quote(ch))
      quote = ch;
    else if (ch == '(' || ch == '<')
      ++depth;
    else if ((ch == ')' || ch == '>') && depth > 0)
      --depth;
  }
  return std::string_view::npos;
}

// Looks for the first character at top level and then compares the rest. For "->" in "a-b->c" the
// match at index 1 fails, the search resumes at 2, and 3 is returned. An empty needle gives npos.
size_t find_toplevel_string(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return std::string_view::npos;
  for (size_t from = 0; from < haystack.size();) {
    const size_t at = find_toplevel_char(haystack.substr(from), needle.front());
    if (at == std::string_view::npos) return at;
    if (haystack.substr(from + at).starts_with(needle)) return from + at;
    from += at + 1;
  }
  return std::string_view::npos;
}

} // namespace vesk
