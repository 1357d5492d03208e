#include "vesk/symbols/linespec.h"

#include "libquarn/file_name.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec_search.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol_lookup.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>

namespace vesk {

const char multiple_symbols_ask[] = "ask";
const char multiple_symbols_all[] = "all";
const char multiple_symbols_cancel[] = "cancel";

namespace {

const char *const multiple_symbols_modes[] = {multiple_symbols_ask, multiple_symbols_all, multiple_symbols_cancel,
                                              nullptr};
const char *multiple_symbols_mode = multiple_symbols_all;

enum token_type {
  LSTOKEN_KEYWORD,
  LSTOKEN_COLON,
  LSTOKEN_STRING,
  LSTOKEN_NUMBER,
  LSTOKEN_COMMA,
  LSTOKEN_EOI,
  LSTOKEN_CONSUMED
};
constexpr const char *token_words[] = {"keyword", "colon", "string", "number", "comma", "end of input"};
constexpr const char *linespec_keywords[] = {"if", "thread", "task"};
constexpr std::string_view quote_characters = "\"'";

struct token {
  token_type type = LSTOKEN_CONSUMED;
  std::string_view text;
  /// Where the token begins in the input, its opening quote included.
  const char *start = nullptr;
};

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

/// Ada's operator names, written with their quotes.
constexpr std::string_view ada_operators[] = {"\"+\"",  "\"-\"",   "\"*\"", "\"/\"",   "\"mod\"", "\"rem\"", "\"**\"",
                                              "\"<\"",  "\"<=\"",  "\">\"", "\">=\"",  "\"=\"",   "\"/=\"",  "\"and\"",
                                              "\"or\"", "\"xor\"", "\"&\"", "\"abs\"", "\"not\""};

bool is_quote(char c) { return c != '\0' && quote_characters.find(c) != std::string_view::npos; }
bool is_ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

/// The keyword that starts `p`, or null.
const char *keyword_at(const char *p) {
  for (const char *keyword : linespec_keywords) {
    const size_t n = std::strlen(keyword);
    if (std::strncmp(p, keyword, n) == 0 && !is_ident_char(p[n])) return keyword;
  }
  return nullptr;
}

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
  return p;
}

class linespec_parser {
public:
  linespec_parser(const char *&stream, linespec_state &state) : stream_(stream), state_(state) {}

  symtabs_and_lines parse();
  /// The implementations an Objective-C method form at the start of the text names, or nothing.
  std::optional<symtabs_and_lines> decode_objc();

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
  token lex_one();
  token consume() {
    current_.type = LSTOKEN_CONSUMED;
    return lex_one();
  }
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
  bool token_is_end(const token &t) const {
    return t.type == LSTOKEN_EOI || t.type == LSTOKEN_KEYWORD || t.type == LSTOKEN_COMMA;
  }

  const char *&stream_;
  linespec_state &state_;
  const char *saved_arg_ = nullptr;
  token current_;
  bool is_quote_enclosed_ = false, keyword_ok_ = false;
};

std::string copy_token_string(const token &t) {
  std::string_view text = t.text;
  if (t.type != LSTOKEN_KEYWORD)
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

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
    value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
  }
  result.offset = int(value);
  return result;
}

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

token linespec_parser::lex_string() {
  const char *start = stream_;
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
    if (std::isspace(static_cast<unsigned char>(*p))) {
      const char *after = p;
      while (std::isspace(static_cast<unsigned char>(*after))) ++after;
      if (keyword_at(after) != nullptr) break;
      p = after;
      continue;
    }
    if (*p == '\0') break;
    if (*p == ':') {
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
    if (is_quote_enclosed_ && is_quote(*p) && is_closing_quote_enclosed(p)) break;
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
  current_.start = start;
  return current_;
}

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
    if (stream_[1] == ':') {
      current_ = lex_string();
    } else {
      current_ = {LSTOKEN_COLON, std::string_view(stream_, 1)};
      ++stream_;
    }
  } else if (is_quote(c)) {
    if (is_quote_enclosed_ && is_closing_quote_enclosed(stream_)) {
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

void linespec_parser::unexpected() {
  const token t = lex_one();
  if (t.type == LSTOKEN_STRING || t.type == LSTOKEN_NUMBER || t.type == LSTOKEN_KEYWORD)
    throw_error(GENERIC_ERROR, "malformed linespec error: unexpected %s, \"%s\"", token_words[t.type],
                copy_token_string(t));
  throw_error(GENERIC_ERROR, "malformed linespec error: unexpected %s", token_words[t.type]);
}

line_offset linespec_parser::parse_variable(const std::string &text) {
  line_offset result{0, LINE_OFFSET_NONE};
  size_t index = 1;
  if (text.size() > 1 && text[1] == '$') index = 2;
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

void linespec_parser::parse_basic() {
  token t = lex_one();
  if (t.type == LSTOKEN_NUMBER) {
    result.offset = parse_line_offset(t.text);
    t = consume();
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
        result.function_name = name;
        result.has_function_name = true;
        return;
      }
    }
  }
  t = consume();
  if (t.type != LSTOKEN_COLON) return;
  t = consume();
  if (t.type == LSTOKEN_NUMBER) {
    result.offset = parse_line_offset(t.text);
    consume();
  } else if (t.type == LSTOKEN_STRING) {
    const std::string label = copy_token_string(t);
    std::vector<symbol *> functions;
    std::vector<symbol *> labels = find_label_symbols(state_.search, &result.function_symbols, functions, label);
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

symtabs_and_lines convert_linespec_to_sals(linespec_state &state, linespec &ls);

std::optional<symtabs_and_lines> linespec_parser::decode_objc() {
  std::vector<std::string> names;
  const int consumed = find_objc_method_names(stream_, names);
  if (consumed < 0 || names.empty()) return std::nullopt;
  linespec ls;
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
  if (is_ada_operator(stream_) == 0 && is_quote(*stream_)) {
    const char *end = skip_quote_char(stream_ + 1, *stream_);
    if (end != nullptr && is_closing_quote_enclosed(end)) {
      ++stream_;
      is_quote_enclosed_ = true;
    }
  }
  keyword_ok_ = false;
  saved_arg_ = stream_;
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
  const size_t comma = find_toplevel_char(token_text, ',');
  const std::string text(token_text.substr(0, comma));
  result.expr_pc = CORE_ADDR(evaluator().parse_and_eval_long(text));
  result.expression = "*" + text;
  while (!result.expression.empty() && std::isspace(static_cast<unsigned char>(result.expression.back())))
    result.expression.pop_back();
  result.has_expression = true;
  stream_ = expression + text.size();
  current_.type = LSTOKEN_CONSUMED;
}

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
      consume();
      consume();
    } else {
      result.file_symtabs.push_back(nullptr);
    }
  } else if (token_is_end(next)) {
    result.file_symtabs.push_back(nullptr);
  } else {
    consume();
    unexpected();
  }
  return file_error;
}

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
    keyword_ok_ = true;
    const std::optional<vesk_exception> file_error = parse_file_name(t);
    parse_basic();
    if (result.function_symbols.empty() && result.minimal_symbols.empty() && result.label_symbols.empty() &&
        result.offset.sign == LINE_OFFSET_UNKNOWN)
      not_found(file_error);
  }
  // What follows is the caller's: a keyword, or text the caller must judge.
  t = lex_one();
  if (t.type != LSTOKEN_EOI) stream_ = t.start;
  return convert_linespec_to_sals(state_, result);
}

bool maybe_add_address(linespec_state &state, const program_space *space, CORE_ADDR address) {
  return state.addr_set.insert({space, address}).second;
}

void add_sal_to_sals(linespec_state &state, symtabs_and_lines &sals, const symtab_and_line &sal,
                     std::string_view symname, bool literal) {
  sals.push_back(sal);
  if (state.canonical == nullptr) return;
  canonical_name name;
  if (!literal && sal.symtab != nullptr) {
    symtab_to_fullname(*sal.symtab);
    if (!symname.empty() && sal.line != 0 && state.search.language == language_ada)
      name.suffix = ::format("%s:%d", symname, sal.line);
    else if (!symname.empty())
      name.suffix = std::string(symname);
    else
      name.suffix = std::to_string(sal.line);
    name.symtab = sal.symtab;
  } else {
    name.suffix = symname.empty() ? std::string("<unknown>") : std::string(symname);
  }
  state.canonical_names.push_back(std::move(name));
}

std::optional<symtab_and_line> symbol_to_sal(bool funfirstline, symbol *sym) {
  if (sym->aclass() == LOC_BLOCK) return find_function_start_sal(sym, funfirstline);
  if (sym->aclass() == LOC_LABEL && sym->ginfo.value.address != 0) {
    symtab_and_line sal;
    sal.symtab = sym->symtab;
    sal.line = sym->line;
    sal.pc = sym->ginfo.value.address;
    sal.explicit_pc = true;
    sal.pspace = sym->symtab && sym->symtab->objfile ? sym->symtab->objfile->pspace : current_program_space();
    return sal;
  }
  if (funfirstline) return std::nullopt;
  if (sym->line == 0) return std::nullopt;
  symtab_and_line sal;
  sal.symtab = sym->symtab;
  sal.line = sym->line;
  sal.pspace = sym->symtab && sym->symtab->objfile ? sym->symtab->objfile->pspace : current_program_space();
  return sal;
}

program_space *symbol_pspace(const symbol *sym) {
  return sym->symtab && sym->symtab->objfile ? sym->symtab->objfile->pspace : current_program_space();
}

void minsym_found(linespec_state &state, const bound_minimal_symbol &m, symtabs_and_lines &sals) {
  set_current_program_space(m.objfile->pspace);
  const CORE_ADDR address = m.address();
  symtab_and_line sal = find_pc_sect_line(address, nullptr, false);
  sal.section = m.minsym->ginfo.section >= 0 && size_t(m.minsym->ginfo.section) < m.objfile->sections.size()
                    ? &m.objfile->sections[size_t(m.minsym->ginfo.section)]
                    : nullptr;
  // SPARC has no function descriptors: the symbol's address is its code.
  sal.pc = address;
  if (state.funfirstline) skip_prologue_sal(sal);
  if (maybe_add_address(state, m.objfile->pspace, sal.pc))
    add_sal_to_sals(state, sals, sal, m.minsym->natural_name(), false);
}

/// With no file named, the lines are those of the default source file, made current first; true when so.
bool use_default_file(linespec_state &state, linespec &ls) {
  if (ls.file_symtabs.size() != 1 || ls.file_symtabs.front() != nullptr) return false;
  set_current_program_space(state.search.pspace);
  set_default_source_symtab_and_line();
  if (state.default_symtab == nullptr) {
    const symtab_and_line cursal = get_current_source_symtab_and_line();
    state.default_symtab = cursal.symtab;
    state.default_line = cursal.line;
  }
  ls.file_symtabs = collect_symtabs_from_filename(symtab_to_fullname(*state.default_symtab));
  return true;
}

/// The line that the offset names: "+" and "-" alone are 5 lines on and 15 back, and count from the default line
/// when no file is named.
int line_of_offset(const linespec_state &state, const line_offset &offset, bool use_default) {
  int line = offset.offset;
  switch (offset.sign) {
  case LINE_OFFSET_PLUS:
    if (line == 0) line = 5;
    if (use_default) line = int(std::min<long long>((long long)state.default_line + line, INT_MAX));
    break;
  case LINE_OFFSET_MINUS:
    if (line == 0) line = 15;
    // The default may itself lie far before the first line, after a listing there.
    line = use_default ? int(std::max<long long>((long long)state.default_line - line, INT_MIN)) : -line;
    break;
  default: break;
  }
  return line;
}

/// For a listing: the line in each file, whether or not code lies there.
void add_listed_lines(linespec_state &state, const linespec &ls, int line, symtabs_and_lines &values) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr) continue;
    set_current_program_space(s->objfile ? s->objfile->pspace : current_program_space());
    int index = 0;
    bool exact = false;
    symtab *found = find_line_symtab(s, line, &index, &exact);
    symtab_and_line sal;
    sal.pspace = s->objfile ? s->objfile->pspace : current_program_space();
    sal.symtab = found != nullptr ? found : s;
    sal.line = line;
    sal.explicit_line = true;
    add_sal_to_sals(state, values, sal, {}, false);
  }
}

/// One address of a line; `call` is the block of the inlined copy whose call the line is, when the address is
/// where that copy begins.
struct line_address {
  symtab_and_line sal;
  const block *call = nullptr;
  /// The place is the transfer of the code before the line into it, where the line's first code runs again and
  /// again: a stop there shows the function about to run the line.
  bool before = false;
};

/// The function body in which code of `line` of the file of `s` at block `b` runs: out of the copies that the line
/// calls, then up to the body, and never to the file's blocks, whose superblock is the global one.
const block *line_body(const block *b, const symtab *s, int line) {
  b = block_making_calls(b, s, line);
  while (b != nullptr && b->function == nullptr && b->superblock != nullptr && b->superblock->superblock != nullptr)
    b = b->superblock;
  return b;
}

/// The inlined copies called from `line` of the file of `s`: where each begins.
void add_inlined_calls(symtab *s, int line, program_space *space, std::vector<line_address> &found) {
  for (const block *b : blocks_called_on_line(*s, line)) {
    // The unit's other symtabs of the same file share its blocks, and a row of the line where the copy begins is
    // its call already. A row there of the line's code in another body is not, such as a lambda's inlined into the
    // copy.
    const block *body = line_body(b->superblock, s, line);
    const bool seen = std::ranges::any_of(found, [&](const line_address &other) {
      return other.sal.pspace == space &&
             (other.call == b || (other.call == nullptr && other.sal.pc == b->startaddr &&
                                  line_body(block_for_pc_sect(other.sal.pc, other.sal.section), s, line) == body));
    });
    if (seen) continue;
    line_address at;
    at.sal.pspace = space;
    at.sal.symtab = s;
    at.sal.line = line;
    at.sal.pc = b->startaddr;
    at.call = b;
    found.push_back(at);
  }
}

/// The addresses of the line in each file: its own rows, and the starts of the inlined copies that it calls, where
/// the caller is shown about to enter them; the copies are the line's code wherever its own rows lie. Else, when no
/// file has code there, the addresses of the nearest later line that has.
std::vector<line_address> find_line_addresses(const linespec &ls, int line) {
  std::vector<line_address> found;
  const linetable_entry *best = nullptr;
  const auto decode = [&](int wanted) {
    for (symtab *s : ls.file_symtabs) {
      if (s == nullptr) continue;
      program_space *space = s->objfile ? s->objfile->pspace : current_program_space();
      set_current_program_space(space);
      for (CORE_ADDR pc : find_pcs_for_symtab_line(s, wanted, &best)) {
        line_address at;
        at.sal.pspace = space;
        at.sal.symtab = s;
        at.sal.line = wanted;
        at.sal.pc = pc;
        found.push_back(at);
      }
    }
  };
  const auto add_calls = [&](int wanted) {
    for (symtab *s : ls.file_symtabs)
      if (s != nullptr) add_inlined_calls(s, wanted, s->objfile ? s->objfile->pspace : current_program_space(), found);
  };
  decode(line);
  add_calls(line);
  if (!found.empty()) return found;
  // The nearest later line with code: its rows, and the copies it calls, which may be all its code.
  int next = best != nullptr ? best->line : 0;
  for (symtab *s : ls.file_symtabs)
    if (s != nullptr)
      if (const int calling = next_line_calling(*s, line, next != 0 ? next + 1 : 0);
          calling != 0 && (next == 0 || calling < next))
        next = calling;
  if (next != 0) {
    decode(next);
    add_calls(next);
  }
  return found;
}

/// The function body in which the line's code at `at` runs: a copy that the line calls runs in the body making the
/// call, and a block nested in a body is the body's, as one line's code in a macro's braces and around them is.
const block *block_of_line_address(const line_address &at) {
  set_current_program_space(at.sal.pspace);
  const block *b = at.call != nullptr ? at.call->superblock : block_for_pc_sect(at.sal.pc, at.sal.section);
  return line_body(b, at.sal.symtab, at.sal.line);
}

/// Where control enters the line's code in each body, one place for each pass, each with its body; where the code
/// cannot be mapped, the earliest of the line's addresses in the body.
std::vector<line_address> entries_in_blocks(const std::vector<line_address> &found,
                                            std::vector<const block *> &blocks) {
  std::vector<line_address> kept;
  std::vector<const block *> kept_blocks;
  std::vector<bool> taken(found.size(), false);
  for (size_t i = 0; i < found.size(); ++i) {
    if (taken[i]) continue;
    std::vector<size_t> group{i};
    if (blocks[i] != nullptr)
      for (size_t j = i + 1; j < found.size(); ++j)
        if (blocks[j] == blocks[i]) group.push_back(j);
    for (size_t j : group) taken[j] = true;
    std::ranges::sort(group, {}, [&](size_t j) { return found[j].sal.pc; });
    const line_address &earliest = found[group.front()];
    std::vector<code_entry> entries;
    std::shared_ptr<const function_entries> code;
    const symtab *file = earliest.sal.symtab;
    if (blocks[i] != nullptr && file != nullptr && file->objfile != nullptr) {
      set_current_program_space(earliest.sal.pspace);
      code = function_entries::at(get_objfile_arch(*file->objfile), earliest.sal.pc);
      if (code != nullptr) entries = code->line_entries(*file, earliest.sal.line, *blocks[i]);
    }
    if (entries.empty()) {
      kept.push_back(earliest);
      kept_blocks.push_back(blocks[i]);
      continue;
    }
    for (const code_entry &e : entries) {
      line_address at = earliest;
      at.sal.pc = e.once;
      at.sal.when_taken = e.when_taken;
      at.sal.continues_from = e.continues_from;
      // Entered where a copy that the line calls begins, or before it (through the caller's code that leads only
      // into it): a stop there shows the caller.
      at.call = nullptr;
      const CORE_ADDR into = code->copy_entered_through(e.once).value_or(e.at);
      for (size_t j : group)
        if (found[j].call != nullptr && contained_in(block_for_pc(into), found[j].call)) at.call = found[j].call;
      at.before = e.once != e.at;
      kept.push_back(at);
      kept_blocks.push_back(blocks[i]);
    }
  }
  blocks = std::move(kept_blocks);
  return kept;
}

/// The merged copy of an inlined function (`block_merged_copy`) that holds block `b`, or null.
const block *merged_copy_holding(const block *b) {
  for (; b != nullptr && b->function == nullptr; b = b->superblock) {
  }
  for (; b != nullptr && block_inlined_p(b); b = b->superblock)
    if (block_merged_copy(b)) return b;
  return nullptr;
}

/// A line's code in a copy that the compiler merged from several copies of an inlined function is the
/// continuation of the line's code in those copies where it is entered only from the line's own code, or where it
/// runs straight on into the line's code in the other copies, as code hoisted out of them before the branch between
/// them does: a location there would stop twice in one pass.
void drop_merged_continuations(std::vector<line_address> &kept, std::vector<const block *> &blocks) {
  if (kept.size() < 2) return;
  std::vector<bool> drop(kept.size(), false);
  for (size_t i = 0; i < kept.size(); ++i) {
    const symtab_and_line &at = kept[i].sal;
    if (kept[i].call != nullptr || merged_copy_holding(blocks[i]) == nullptr || at.symtab == nullptr ||
        at.symtab->objfile == nullptr)
      continue;
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*at.symtab->objfile), at.pc);
    if (code == nullptr || code->code() == nullptr) continue;
    std::vector<CORE_ADDR> others;
    for (size_t j = 0; j < kept.size(); ++j)
      if (j != i && kept[j].sal.pspace == at.pspace) others.push_back(kept[j].sal.pc);
    drop[i] = code->continues_merged_line(*at.symtab, at.line, at.pc, others);
  }
  if (std::ranges::all_of(drop, std::identity())) return;
  std::vector<line_address> left;
  std::vector<const block *> left_blocks;
  for (size_t i = 0; i < kept.size(); ++i)
    if (!drop[i]) {
      left.push_back(kept[i]);
      left_blocks.push_back(blocks[i]);
    }
  kept = std::move(left);
  blocks = std::move(left_blocks);
}

/// Where the function of block `b` is declared, when that is in `file`: an inlined copy stands for the function it
/// copies.
const symbol *declared_in(const block *b, const symtab &file) {
  if (b->function == nullptr) return nullptr;
  const symbol *declared = b->function->is_inlined ? declared_function(*b->function) : b->function;
  if (declared == nullptr || declared->symtab == nullptr) return nullptr;
  return filename_cmp(declared->symtab->filename, file.filename) == 0 ? declared : nullptr;
}

/// Where the function whose source holds the code of `at` is declared: for a call, the caller; for a row, the
/// innermost function declared in the row's file.
const symbol *function_holding(const line_address &at) {
  if (at.sal.symtab == nullptr) return nullptr;
  const block *from = at.call != nullptr ? at.call->superblock : block_for_pc_sect(at.sal.pc, at.sal.section);
  for (const block *b = from; b != nullptr; b = b->superblock)
    if (const symbol *declared = declared_in(b, *at.sal.symtab)) return declared;
  return nullptr;
}

/// Whether `line` lies inside a function of the file of `files`: from the line where the function is declared to
/// the closing brace of its body in the source, or the last line of its code in the file (its own rows and those of
/// its inlined copies) where that is later. A line between two functions, such as a blank or comment line or the
/// return type written above the name, lies in none, whether or not the brace before it has code. Without the
/// source, a function reaches to the line after its last row, which holds the brace where the brace has no row; and
/// the copies of a function that has no body of its own often have rows for only some of its lines, none for its
/// last statement or its brace, so such a function reaches up to the next function of the file. A function that the
/// debug information does not place is found in the source. How far the function reaches: no bound for one the debug
/// information places, the line of the closing brace for one found in the source; nothing outside every function.
std::optional<int> line_inside_function(const std::vector<symtab *> &files, int line) {
  struct extent {
    int last = 0;
    bool own_body = false;
  };
  std::unordered_map<const symbol *, extent> extents;
  std::set<int> declared_lines;
  for (const symtab *s : files) {
    if (s == nullptr || s->linetable == nullptr || s->blockvector == nullptr) continue;
    for (const block *b : s->blockvector->blocks)
      if (const symbol *declared = declared_in(b, *s)) declared_lines.insert(declared->line);
    for (const linetable_entry &row : s->linetable->items) {
      if (row.line <= 0) continue;
      const block *b = block_for_pc(row.pc);
      while (b != nullptr && b->function == nullptr) b = b->superblock;
      const symbol *declared = b != nullptr ? declared_in(b, *s) : nullptr;
      if (declared == nullptr || declared->line > line) continue;
      extent &e = extents[declared];
      e.last = std::max(e.last, row.line);
      e.own_body |= !b->function->is_inlined;
    }
  }
  // Each file is read once, for the functions whose rows end before the line.
  std::unordered_map<symtab *, std::optional<std::string>> texts;
  const auto text_of = [&](symtab &s) -> const std::optional<std::string> & {
    auto [text, added] = texts.try_emplace(&s);
    if (added) text->second = source_file_text(s);
    return text->second;
  };
  const bool in_known = std::ranges::any_of(extents, [&](const auto &function) {
    const auto &[declared, e] = function;
    if (line <= e.last) return true;
    if (declared->symtab != nullptr)
      if (const std::optional<std::string> &text = text_of(*declared->symtab))
        if (const std::optional<int> brace = closing_brace_line(*text, declared->line)) return line <= *brace;
    const auto next = declared_lines.upper_bound(declared->line);
    const int end = e.own_body || next == declared_lines.end() ? e.last + 1 : std::max(e.last, *next - 1);
    return line <= end;
  });
  if (in_known) return std::numeric_limits<int>::max();
  // A function that the compiler removed entirely, inlined everywhere and folded away, leaves nothing in the debug
  // information that places it, and neither does a member whose copies name no declaration in the file; the source
  // still shows the line inside its definition, and where the definition ends.
  for (symtab *s : files)
    if (s != nullptr)
      if (const std::optional<std::string> &text = text_of(*s))
        if (const std::optional<int> end = function_definition_end(*text, line)) return end;
  return std::nullopt;
}

/// A line without code inside a function moves on to a later line's code only within that function: the code of a
/// function declared after the line, such as the next one in the file, is not the line's. A line before every
/// function, or between two, moves on to the next.
void keep_own_function(std::vector<line_address> &found, const std::vector<symtab *> &files, int line) {
  const auto moved_on = [&](const line_address &at) { return at.sal.line != line; };
  if (std::ranges::none_of(found, moved_on)) return;
  const std::optional<int> reach = line_inside_function(files, line);
  if (!reach) return;
  std::erase_if(found, [&](const line_address &at) {
    if (!moved_on(at)) return false;
    // Of a function known only from the source, the lines up to its closing brace.
    if (*reach != std::numeric_limits<int>::max()) return at.sal.line > *reach;
    const symbol *holder = function_holding(at);
    return holder != nullptr && holder->line > line;
  });
}

/// The addresses of a line's code, with the block in which each runs.
struct line_code {
  std::vector<line_address> addresses;
  std::vector<const block *> blocks;
};

line_code find_line_code(const linespec &ls, int line) {
  line_code code{find_line_addresses(ls, line), {}};
  keep_own_function(code.addresses, ls.file_symtabs, line);
  for (const line_address &at : code.addresses) code.blocks.push_back(block_of_line_address(at));
  // A body whose rows of the line start no statement of their own, but go on with one in another body, runs the
  // line too: a second inlined copy of a one-line function laid out among the first's code. So it does for the
  // nearest later line with code, where the line has none.
  if (code.addresses.empty()) return code;
  const int found = code.addresses.front().sal.line;
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr) continue;
    program_space *space = s->objfile ? s->objfile->pspace : current_program_space();
    set_current_program_space(space);
    for (const auto &[body, pc] : line_row_bodies(*s, found)) {
      if (std::ranges::find(code.blocks, body) != code.blocks.end()) continue;
      line_address at;
      at.sal.pspace = space;
      at.sal.symtab = s;
      at.sal.line = found;
      at.sal.pc = pc;
      code.addresses.push_back(at);
      code.blocks.push_back(body);
    }
  }
  return code;
}

/// A line without code before a loop that the compiler unrolled (a declaration, or the loop's `for` line) runs once
/// for the loop, before its first turn, where the next line with code runs at every turn.
void drop_later_turns(std::vector<line_address> &kept, std::vector<const block *> &blocks, int line) {
  std::vector<bool> drop(kept.size(), false);
  for (size_t i = 0; i < kept.size(); ++i) {
    const symtab *file = kept[i].sal.symtab;
    if (kept[i].sal.line == line || blocks[i] == nullptr || file == nullptr || file->objfile == nullptr) continue;
    set_current_program_space(kept[i].sal.pspace);
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*file->objfile), kept[i].sal.pc);
    if (code == nullptr) continue;
    for (size_t j = 0; j < kept.size() && !drop[i]; ++j)
      drop[i] = j != i && blocks[j] == blocks[i] && kept[j].sal.pspace == kept[i].sal.pspace &&
                code->in_later_turn(kept[j].sal.pc, kept[i].sal.pc, *blocks[i]);
  }
  size_t to = 0;
  for (size_t i = 0; i < kept.size(); ++i)
    if (!drop[i]) {
      kept[to] = kept[i];
      blocks[to++] = blocks[i];
    }
  kept.resize(to);
  blocks.resize(to);
}

/// A line without code before a loop that the compiler gave it no row in (a `for (;;)`, `while (1)` or `do`) runs
/// once each time control comes into the loop, where the next line with code runs at every turn.
void enter_loops_once(std::vector<line_address> &kept, std::vector<const block *> &blocks, int line) {
  std::vector<line_address> placed;
  std::vector<const block *> placed_blocks;
  for (size_t i = 0; i < kept.size(); ++i) {
    symtab *file = kept[i].sal.symtab;
    std::optional<std::vector<code_entry>> ways;
    if (kept[i].sal.line != line && blocks[i] != nullptr && file != nullptr && file->objfile != nullptr) {
      set_current_program_space(kept[i].sal.pspace);
      if (const std::shared_ptr<const function_entries> code =
              function_entries::at(get_objfile_arch(*file->objfile), kept[i].sal.pc))
        ways = code->entries_before_loop(*file, line, kept[i].sal.line, kept[i].sal.pc, *blocks[i]);
    }
    if (!ways) {
      placed.push_back(kept[i]);
      placed_blocks.push_back(blocks[i]);
      continue;
    }
    for (const code_entry &e : *ways) {
      const bool seen = std::ranges::any_of(placed, [&](const line_address &other) {
        return other.sal.pspace == kept[i].sal.pspace && other.sal.pc == e.once;
      });
      if (seen) continue;
      line_address at = kept[i];
      at.sal.pc = e.once;
      at.sal.when_taken = e.when_taken;
      at.call = nullptr;
      at.before = e.once != e.at;
      placed.push_back(at);
      placed_blocks.push_back(blocks[i]);
    }
  }
  if (placed.empty()) return;
  kept = std::move(placed);
  blocks = std::move(placed_blocks);
}

/// For a breakpoint: where control enters the line's code, its rows and the copies it calls, in each block, once
/// for each pass (a line compiled into two paths has two), each past its function's prologue when asked. Each stays at
/// the file and line asked for, also where the code after a prologue is another file's.
void add_line_addresses(linespec_state &state, const linespec &ls, int line, symtabs_and_lines &values) {
  const line_code code = find_line_code(ls, line);
  std::vector<const block *> blocks = code.blocks;
  std::vector<line_address> kept = entries_in_blocks(code.addresses, blocks);
  drop_merged_continuations(kept, blocks);
  drop_later_turns(kept, blocks, line);
  enter_loops_once(kept, blocks, line);
  std::vector<std::pair<symtab_and_line, symbol *>> located;
  for (size_t i = 0; i < kept.size(); ++i) {
    symtab_and_line sal = kept[i].sal;
    set_current_program_space(sal.pspace);
    // The call of an inlined copy is code of the function that makes it.
    symbol *function = blocks[i] ? block_containing_function(blocks[i]) : nullptr;
    // A stop there shows the caller about to make the call, also from an earlier line without code.
    if (kept[i].call != nullptr || kept[i].before) sal.function = function;
    if (state.funfirstline) {
      skip_prologue_sal(sal);
      if (sal.pc != kept[i].sal.pc) {
        sal.when_taken = false;
        sal.continues_from = 0;
      }
      // The function's opening lines stop past its prologue, in the function, also where its body begins with an
      // inlined call.
      if (sal.pc != kept[i].sal.pc) sal.function = function;
    }
    sal.symtab = kept[i].sal.symtab;
    sal.line = line;
    // One place is one location, which a stop counts once: where the line's code in two bodies begins at one
    // address (an inlined copy that begins where the code of the line calling it does), the body that holds the
    // other stands for both, as a stop there shows the caller about to make the call.
    const auto same_place = [&](const std::pair<symtab_and_line, symbol *> &other) {
      return other.first.pspace == sal.pspace && other.first.pc == sal.pc;
    };
    if (const auto earlier = std::ranges::find_if(located, same_place); earlier != located.end()) {
      const block *theirs = earlier->second != nullptr ? earlier->second->ginfo.value.block : nullptr;
      if (function != nullptr && theirs != nullptr && theirs != function->ginfo.value.block &&
          contained_in(theirs, function->ginfo.value.block))
        *earlier = {sal, function};
      continue;
    }
    located.emplace_back(sal, function);
  }
  for (const auto &[sal, function] : located)
    add_sal_to_sals(state, values, sal, function ? symbol_natural_name(*function) : std::string_view(), false);
}

symtabs_and_lines create_sals_line_offset(linespec_state &state, linespec &ls) {
  const bool use_default = use_default_file(state, ls);
  const int line = line_of_offset(state, ls.offset, use_default);
  symtabs_and_lines values;
  if (state.search.list_mode)
    add_listed_lines(state, ls, line, values);
  else if (line > 0)
    // Lines count from 1; rows and calls of line 0 are code that belongs to no line.
    add_line_addresses(state, ls, line, values);
  if (values.empty()) {
    if (ls.has_source_filename) throw_error(NOT_FOUND_ERROR, "No line %d in file \"%s\".", line, ls.source_filename);
    throw_error(NOT_FOUND_ERROR, "No line %d in the current file.", line);
  }
  if (use_default) {
    ls.source_filename = std::string(symtab_to_fullname(*state.default_symtab));
    ls.has_source_filename = true;
  }
  return values;
}

void canonicalize_linespec(linespec_state &state, const linespec &ls) {
  if (state.canonical == nullptr) return;
  if (ls.has_expression) {
    state.canonical->addr_string = ls.expression;
    return;
  }
  std::vector<std::string> parts;
  if (ls.has_source_filename) parts.push_back(ls.source_filename);
  if (ls.has_function_name && (!ls.function_symbols.empty() || !ls.minimal_symbols.empty()))
    parts.push_back(ls.function_name);
  if (ls.has_label_name) {
    if (!(ls.has_function_name && (!ls.function_symbols.empty() || !ls.minimal_symbols.empty()))) {
      vesk_assert(ls.label_functions.size() == 1);
      parts.emplace_back(symbol_natural_name(*ls.label_functions.front()));
    }
    parts.push_back(ls.label_name);
    state.canonical->special_display = true;
  }
  if (ls.offset.sign != LINE_OFFSET_UNKNOWN)
    parts.push_back(::format("%s%d",
                             ls.offset.sign == LINE_OFFSET_PLUS    ? "+"
                             : ls.offset.sign == LINE_OFFSET_MINUS ? "-"
                                                                   : "",
                             ls.offset.offset));
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += ':';
    text += parts[i];
  }
  state.canonical->addr_string = std::move(text);
}

symtabs_and_lines convert_linespec_to_sals(linespec_state &state, linespec &ls) {
  symtabs_and_lines sals;
  if (ls.has_expression) {
    symtab_and_line sal = find_pc_line(ls.expr_pc, false);
    // Where a line's pass begins outside its code, in code of no line or at another line's transfer that starts no
    // statement, the address is at that line, as a stop there is.
    if (sal.symtab == nullptr || sal.pc != ls.expr_pc || !sal.is_stmt)
      if (const std::optional<symtab_and_line> begun = line_begun_at(ls.expr_pc)) sal = *begun;
    // An address stops whenever its instruction runs.
    sal.when_taken = false;
    sal.pc = ls.expr_pc;
    sal.section = find_pc_overlay(ls.expr_pc);
    sal.explicit_pc = true;
    add_sal_to_sals(state, sals, sal, ls.expression, true);
  } else if (!ls.label_symbols.empty()) {
    for (symbol *label : ls.label_symbols)
      if (std::optional<symtab_and_line> sal = symbol_to_sal(state.funfirstline, label))
        if (maybe_add_address(state, sal->pspace, sal->pc))
          add_sal_to_sals(state, sals, *sal, symbol_natural_name(*label), false);
  } else if (!ls.function_symbols.empty() || !ls.minimal_symbols.empty()) {
    std::ranges::stable_sort(ls.function_symbols, [](const symbol *a, const symbol *b) {
      const program_space *pa = symbol_pspace(a), *pb = symbol_pspace(b);
      return pa != pb ? std::less<>()(pa, pb) : std::less<>()(a, b);
    });
    for (symbol *sym : ls.function_symbols) {
      set_current_program_space(symbol_pspace(sym));
      // An inlined copy has a location wherever control enters it.
      if (sym->aclass() == LOC_BLOCK && block_inlined_p(sym->ginfo.value.block)) {
        for (symtab_and_line &sal : inlined_copy_entries(sym)) {
          sal.function = sym;
          if (maybe_add_address(state, sal.pspace, sal.pc))
            add_sal_to_sals(state, sals, sal, symbol_natural_name(*sym), false);
        }
        continue;
      }
      if (std::optional<symtab_and_line> sal = symbol_to_sal(state.funfirstline, sym)) {
        if (sal->pspace == nullptr) sal->pspace = symbol_pspace(sym);
        if (sym->aclass() == LOC_BLOCK) sal->function = sym;
        if (maybe_add_address(state, sal->pspace, sal->pc))
          add_sal_to_sals(state, sals, *sal, symbol_natural_name(*sym), false);
      }
    }
    std::ranges::stable_sort(ls.minimal_symbols, [](const bound_minimal_symbol &a, const bound_minimal_symbol &b) {
      return std::less<>()(a.minsym, b.minsym);
    });
    for (const bound_minimal_symbol &m : ls.minimal_symbols) minsym_found(state, m, sals);
    if (sals.empty() && state.funfirstline && !ls.function_symbols.empty())
      throw_error(NOT_FOUND_ERROR, "Function \"%s\" not defined.", symbol_natural_name(*ls.function_symbols.front()));
  } else if (ls.offset.sign != LINE_OFFSET_UNKNOWN) {
    sals = create_sals_line_offset(state, ls);
  }
  canonicalize_linespec(state, ls);
  if (!sals.empty() && state.canonical != nullptr) state.canonical->pre_expanded = true;
  return sals;
}

std::string canonical_to_fullform(const canonical_name &name) {
  if (name.symtab == nullptr) return name.suffix;
  return ::format("%s:%s", symtab_to_fullname(*name.symtab), name.suffix);
}

void filter_results(linespec_state &state, const symtabs_and_lines &sals, const std::vector<std::string> &filters) {
  for (const std::string &filter : filters) {
    linespec_sals group;
    for (size_t i = 0; i < sals.size(); ++i)
      if (canonical_to_fullform(state.canonical_names[i]) == filter) group.sals.push_back(sals[i]);
    if (!group.sals.empty()) {
      group.canonical = filter;
      state.canonical->sals.push_back(std::move(group));
    }
  }
  state.canonical->pre_expanded = false;
}

void convert_results_to_lsals(linespec_state &state, symtabs_and_lines sals) {
  state.canonical->sals.push_back({std::nullopt, std::move(sals)});
}

void decode_line_2(linespec_state &state, symtabs_and_lines sals, const char *select_mode) {
  struct item {
    std::string fullform, displayform;
    bool selected = false;
  };
  std::vector<item> items;
  for (size_t i = 0; i < sals.size(); ++i) {
    const canonical_name &name = state.canonical_names[i];
    std::string display = name.symtab != nullptr
                              ? ::format("%s:%s", symtab_to_filename_for_display(*name.symtab), name.suffix)
                              : name.suffix;
    items.push_back({canonical_to_fullform(name), std::move(display)});
  }
  std::ranges::sort(items, [](const item &a, const item &b) {
    return a.displayform != b.displayform ? a.displayform < b.displayform : a.fullform < b.fullform;
  });
  items.erase(
      std::unique(items.begin(), items.end(), [](const item &a, const item &b) { return a.fullform == b.fullform; }),
      items.end());
  if (select_mode == multiple_symbols_cancel && items.size() > 1)
    error("canceled because the command is ambiguous\nSee set/show multiple-symbol.");
  if (items.size() == 1) {
    convert_results_to_lsals(state, std::move(sals));
    return;
  }
  printf_unfiltered("[0] cancel\n[1] all\n");
  for (size_t i = 0; i < items.size(); ++i) printf_unfiltered("[%d] %s\n", int(i + 2), items[i].displayform);
  const char *prompt = std::getenv("PS2");
  const std::optional<std::string> answer = hooks().read_line(prompt ? prompt : "> ");
  if (!answer || answer->find_first_not_of(" \t") == std::string::npos) error_no_arg("one or more choice numbers");
  std::vector<std::string> filters;
  get_number_or_range_state parser;
  init_number_or_range(parser, answer->c_str());
  while (!parser.finished) {
    const int number = get_number_or_range(parser);
    if (number == 0) error("canceled");
    if (number == 1) {
      convert_results_to_lsals(state, std::move(sals));
      return;
    }
    if (number >= 2 && size_t(number - 2) < items.size()) {
      item &chosen = items[size_t(number - 2)];
      if (!chosen.selected) {
        filters.push_back(chosen.fullform);
        chosen.selected = true;
      } else {
        printf_unfiltered("duplicate request for %d ignored.\n", number);
      }
    } else {
      printf_unfiltered("No choice number %d.\n", number);
    }
  }
  filter_results(state, sals, filters);
}

symtabs_and_lines decode(const char *&text, int flags, symtab *default_symtab, int default_line,
                         linespec_result *canonical, linespec_state &state) {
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
  text = cursor;
  return sals;
}

} // namespace

const char *multiple_symbols_select_mode() { return multiple_symbols_mode; }

size_t is_ada_operator(std::string_view text) {
  for (std::string_view name : ada_operators)
    if (text.starts_with(name)) return name.size();
  return 0;
}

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
        if (++i >= text.size()) return std::string_view::npos;
      }
      continue;
    }
    if (ch == c && depth == 0) return i;
    if (is_quote(ch))
      quote = ch;
    else if (ch == '(' || ch == '<')
      ++depth;
    else if ((ch == ')' || ch == '>') && depth > 0)
      --depth;
  }
  return std::string_view::npos;
}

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

symtabs_and_lines decode_line_1(const char *&text, int flags, symtab *default_symtab, int default_line) {
  linespec_state state;
  return decode(text, flags, default_symtab, default_line, nullptr, state);
}

void decode_line_full(const char *&text, int flags, symtab *default_symtab, int default_line, linespec_result &result,
                      const char *select_mode, const char *filter) {
  vesk_assert((flags & DECODE_LINE_LIST_MODE) == 0);
  vesk_assert(select_mode == nullptr || select_mode == multiple_symbols_ask || select_mode == multiple_symbols_all ||
              select_mode == multiple_symbols_cancel);
  vesk_assert(filter == nullptr || select_mode == multiple_symbols_all);
  linespec_state state;
  symtabs_and_lines sals = decode(text, flags, default_symtab, default_line, &result, state);
  vesk_assert(!result.addr_string.empty() || sals.empty());
  result.pre_expanded = true;
  if (select_mode == nullptr)
    select_mode = current_uiout()->is_mi_like_p() ? multiple_symbols_all : multiple_symbols_select_mode();
  if (select_mode == multiple_symbols_all) {
    if (filter != nullptr)
      filter_results(state, sals, {filter});
    else
      convert_results_to_lsals(state, std::move(sals));
  } else {
    decode_line_2(state, std::move(sals), select_mode);
  }
}

symtabs_and_lines decode_line_code(symtab &file, int line) {
  scoped_restore_current_program_space restore;
  linespec_state state;
  state.search.language = language_hooks().current_language();
  state.search.pspace = current_program_space();
  linespec ls;
  ls.file_symtabs = collect_symtabs_from_filename(symtab_to_fullname(file));
  symtabs_and_lines values;
  if (line <= 0) return values;
  const line_code code = find_line_code(ls, line);
  std::vector<const block *> blocks = code.blocks;
  std::vector<line_address> kept = entries_in_blocks(code.addresses, blocks);
  drop_merged_continuations(kept, blocks);
  drop_later_turns(kept, blocks, line);
  enter_loops_once(kept, blocks, line);
  // Where the line's code is entered, as its breakpoint has it.
  for (const line_address &at : kept) values.push_back(at.sal);
  return values;
}

symtabs_and_lines decode_line_with_current_source(const char *text, int flags) {
  if (text == nullptr) error("Empty line specification.");
  const symtab_and_line cursal = get_current_source_symtab_and_line();
  const char *cursor = text;
  symtabs_and_lines sals = decode_line_1(cursor, flags, cursal.symtab, cursal.line);
  if (*cursor != '\0') error("Junk at end of line specification: %s", cursor);
  return sals;
}

symtabs_and_lines decode_line_with_last_displayed(const char *text, int flags) {
  if (text == nullptr) error("Empty line specification.");
  std::optional<std::pair<symtab *, int>> shown;
  if (last_displayed_source() != nullptr) shown = last_displayed_source()();
  const char *cursor = text;
  symtabs_and_lines sals =
      shown ? decode_line_1(cursor, flags, shown->first, shown->second) : decode_line_1(cursor, flags, nullptr, 0);
  if (*cursor != '\0') error("Junk at end of line specification: %s", cursor);
  return sals;
}

last_displayed_source_function &last_displayed_source() {
  static last_displayed_source_function installed = nullptr;
  return installed;
}

void _initialize_linespec() {
  add_setshow_enum_cmd("multiple-symbols", no_class, multiple_symbols_modes, &multiple_symbols_mode,
                       "Set the debugger behavior when more than one symbol are possible matches\nin an expression.",
                       "Show how the debugger handles ambiguities in expressions.",
                       "Valid values are \"ask\", \"all\", \"cancel\", and the default is \"all\".", nullptr, nullptr,
                       tables().setlist, tables().showlist);
}

} // namespace vesk
