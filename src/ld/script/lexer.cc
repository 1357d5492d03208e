/*
 * Splits script text into tokens, by rules that depend on the state on top of states_. The texts
 * being read form a stack, inputs_, and next works on the top one: it ends an exhausted text,
 * drops layout, or lets scan run the matchers and take the longest match. A character that nothing
 * matches is reported and dropped. Pushing a text saves the position of the one below, and
 * end_input restores it. Names in tokens are views of the text, so texts_ has to outlive them.
 */
#include "ld/script/lexer.h"

#include "ld/report/messages.h"
#include "libquarn/ascii.h"
#include "libquarn/number_parsing.h"
#include "orx/core/error.h"

#include <algorithm>
#include <array>
#include <limits>

namespace ld {
namespace {

using enum token_kind;

// Counts the texts open at one time, the outermost included. It is tested before a push, so the
// tenth is accepted and the eleventh is fatal.
constexpr size_t max_include_depth = 10;

/// A set of lexer states.
using state_set = unsigned;

// Gives each state the bit of its enumerator's number, so a set is an ordinary bit mask and sets
// join with |. The numbers must stay below the width of unsigned.
template <typename... States> constexpr state_set states(States... each) {
  return ((1U << static_cast<unsigned>(each)) | ...);
}

constexpr bool within(lexer_state state, state_set set) { return (states(state) & set) != 0; }

// The state `both` belongs to the commands and to the formulas, so a row marked with either set
// applies in it.
constexpr state_set in_commands = states(lexer_state::script, lexer_state::both);
constexpr state_set in_formulas = states(lexer_state::expression, lexer_state::both);
constexpr state_set in_scripts = in_commands | in_formulas;
constexpr state_set in_lists = states(lexer_state::inputlist);
constexpr state_set in_defsym = states(lexer_state::defsym);
constexpr state_set in_mri = states(lexer_state::mri_script);
constexpr state_set in_node = states(lexer_state::version_node);
constexpr state_set in_nodes = in_node | states(lexer_state::version_file);
constexpr state_set in_versions = in_nodes | states(lexer_state::version_script);
constexpr state_set with_operators = in_scripts | in_mri;

// One row of the table below. The text must not be empty, because match_spelling reads its first
// character, and `where` lists the states in which the row counts; elsewhere the same letters can
// still be a name.
struct spelling {
  std::string_view text;
  token_kind kind;
  state_set where;
};

/// Operators and keywords. A token's first row gives the text by which it is printed.
// clang-format off
constexpr spelling spellings[] = {
    {"<<=", LSHIFTEQ, with_operators}, {">>=", RSHIFTEQ, with_operators}, {"||", OROR, with_operators},
    {"==", EQ, with_operators}, {"!=", NE, with_operators}, {">=", GE, with_operators}, {"<=", LE, with_operators},
    {"<<", LSHIFT, with_operators}, {">>", RSHIFT, with_operators}, {"+=", PLUSEQ, with_operators},
    {"-=", MINUSEQ, with_operators}, {"*=", MULTEQ, with_operators}, {"/=", DIVEQ, with_operators},
    {"&=", ANDEQ, with_operators}, {"|=", OREQ, with_operators}, {"&&", ANDAND, with_operators},
    {"[", LBRACKET, with_operators}, {"]", RBRACKET, with_operators}, {"<", LESS, with_operators},
    {">", GREATER, with_operators}, {"&", AMPERSAND, with_operators}, {"|", BAR, with_operators},
    {"~", TILDE, with_operators}, {"!", BANG, with_operators}, {"?", QUESTION, with_operators},
    {"*", STAR, with_operators}, {"/", SLASH, with_operators}, {"%", PERCENT, with_operators},
    {"+", PLUS, with_operators | in_defsym}, {"-", MINUS, with_operators | in_defsym},
    {"=", ASSIGN, with_operators | in_defsym},
    {"(", LPAREN, with_operators | in_lists}, {")", RPAREN, with_operators | in_lists},
    {",", COMMA, with_operators | in_lists | in_nodes},
    {"{", LBRACE, with_operators | in_versions}, {"}", RBRACE, with_operators | in_nodes},
    {":", COLON, with_operators | in_nodes}, {";", SEMICOLON, with_operators | in_nodes},

    {"ABSOLUTE", ABSOLUTE, in_scripts | in_mri}, {"absolute", ABSOLUTE, in_scripts | in_mri},
    {"ALIGN", ALIGN_K, in_scripts | in_mri}, {"AS_NEEDED", AS_NEEDED, in_scripts | in_lists},
    {"ADDR", ADDR, in_scripts}, {"ALIGNOF", ALIGNOF, in_scripts}, {"ALIGN_WITH_INPUT", ALIGN_WITH_INPUT, in_scripts},
    {"ASSERT", ASSERT_K, in_scripts}, {"AT", AT, in_scripts}, {"BIND", BIND, in_scripts},
    {"BLOCK", BLOCK, in_scripts}, {"CONSTANT", CONSTANT, in_scripts}, {"COPY", COPY, in_scripts},
    {"DATA_SEGMENT_ALIGN", DATA_SEGMENT_ALIGN, in_scripts}, {"DATA_SEGMENT_END", DATA_SEGMENT_END, in_scripts},
    {"DATA_SEGMENT_RELRO_END", DATA_SEGMENT_RELRO_END, in_scripts}, {"DEFINED", DEFINED, in_scripts},
    {"DSECT", DSECT, in_scripts}, {"EXCLUDE_FILE", EXCLUDE_FILE, in_scripts}, {"GROUP", GROUP, in_scripts},
    {"HIDDEN", HIDDEN, in_scripts}, {"INCLUDE", INCLUDE, in_scripts}, {"INFO", INFO, in_scripts},
    {"INPUT_SECTION_FLAGS", INPUT_SECTION_FLAGS, in_scripts}, {"KEEP", KEEP, in_scripts},
    {"LENGTH", LENGTH, in_scripts}, {"LOADADDR", LOADADDR, in_scripts}, {"NEXT", NEXT, in_scripts},
    {"NOCROSSREFS", NOCROSSREFS, in_scripts}, {"NOLOAD", NOLOAD, in_scripts}, {"ONLY_IF_RO", ONLY_IF_RO, in_scripts},
    {"ONLY_IF_RW", ONLY_IF_RW, in_scripts}, {"ORIGIN", ORIGIN, in_scripts}, {"OVERLAY", OVERLAY, in_scripts},
    {"PROVIDE", PROVIDE, in_scripts}, {"PROVIDE_HIDDEN", PROVIDE_HIDDEN, in_scripts},
    {"SEGMENT_START", SEGMENT_START, in_scripts}, {"SIZEOF", SIZEOF, in_scripts},
    {"SIZEOF_HEADERS", SIZEOF_HEADERS, in_scripts}, {"sizeof_headers", SIZEOF_HEADERS, in_scripts},
    {"SPECIAL", SPECIAL, in_scripts}, {"SUBALIGN", SUBALIGN, in_scripts},

    {"LOG2CEIL", LOG2CEIL, in_formulas}, {"MAX", MAX_K, in_formulas}, {"MIN", MIN_K, in_formulas},

    {"AFTER", AFTER, in_commands}, {"BEFORE", BEFORE, in_commands}, {"BYTE", BYTE, in_commands},
    {"CONSTRUCTORS", CONSTRUCTORS, in_commands}, {"CREATE_OBJECT_SYMBOLS", CREATE_OBJECT_SYMBOLS, in_commands},
    {"ENTRY", ENTRY, in_commands}, {"EXTERN", EXTERN, in_commands | in_mri}, {"FILL", FILL, in_commands},
    {"FLOAT", FLOAT, in_commands}, {"FORCE_COMMON_ALLOCATION", FORCE_COMMON_ALLOCATION, in_commands},
    {"HLL", HLL, in_commands}, {"INHIBIT_COMMON_ALLOCATION", INHIBIT_COMMON_ALLOCATION, in_commands},
    {"INPUT", INPUT, in_commands}, {"INSERT", INSERT_K, in_commands}, {"LD_FEATURE", LD_FEATURE, in_commands},
    {"LONG", LONG, in_commands}, {"MAP", MAP, in_commands}, {"MEMORY", MEMORY, in_commands},
    {"NOFLOAT", NOFLOAT, in_commands}, {"OUTPUT", OUTPUT, in_commands}, {"OUTPUT_ARCH", OUTPUT_ARCH, in_commands},
    {"OUTPUT_FORMAT", OUTPUT_FORMAT, in_commands}, {"PHDRS", PHDRS, in_commands}, {"QUAD", QUAD, in_commands},
    {"REGION_ALIAS", REGION_ALIAS, in_commands}, {"SEARCH_DIR", SEARCH_DIR, in_commands},
    {"SECTIONS", SECTIONS, in_commands}, {"SHORT", SHORT, in_commands},
    {"SORT_BY_ALIGNMENT", SORT_BY_ALIGNMENT, in_commands},
    {"SORT_BY_INIT_PRIORITY", SORT_BY_INIT_PRIORITY, in_commands}, {"SORT_BY_NAME", SORT_BY_NAME, in_commands},
    {"SORT", SORT_BY_NAME, in_commands}, {"SORT_NONE", SORT_NONE, in_commands}, {"SQUAD", SQUAD, in_commands},
    {"STARTUP", STARTUP, in_commands}, {"SYSLIB", SYSLIB, in_commands}, {"TARGET", TARGET_K, in_commands},
    {"VERSION", VERSIONK, in_commands},
    {"o", ORIGIN, in_commands}, {"org", ORIGIN, in_commands}, {"l", LENGTH, in_commands}, {"len", LENGTH, in_commands},

    {"ALIAS", ALIAS, in_mri}, {"alias", ALIAS, in_mri}, {"align", ALIGN_K, in_mri},
    {"ALIGNMOD", ALIGNMOD, in_mri}, {"alignmod", ALIGNMOD, in_mri}, {"BASE", BASE, in_mri}, {"base", BASE, in_mri},
    {"CASE", CASE, in_mri}, {"case", CASE, in_mri}, {"CHIP", CHIP, in_mri}, {"chip", CHIP, in_mri},
    {"END", ENDWORD, in_mri}, {"end", ENDWORD, in_mri}, {"extern", EXTERN, in_mri | in_node},
    {"FORMAT", FORMAT, in_mri}, {"format", FORMAT, in_mri}, {"LIST", LIST, in_mri}, {"list", LIST, in_mri},
    {"LOAD", LOAD, in_mri}, {"load", LOAD, in_mri}, {"NAME", NAMEWORD, in_mri}, {"name", NAMEWORD, in_mri},
    {"ORDER", ORDER, in_mri}, {"order", ORDER, in_mri}, {"PUBLIC", PUBLIC, in_mri}, {"public", PUBLIC, in_mri},
    {"SECT", SECT, in_mri}, {"sect", SECT, in_mri}, {"START", START, in_mri}, {"start", START, in_mri},
    {"TRUNCATE", TRUNCATE, in_mri}, {"truncate", TRUNCATE, in_mri},

    {"global", GLOBAL, in_node}, {"local", LOCAL, in_node},
};
// clang-format on

class character_set {
public:
  constexpr character_set() = default;

  constexpr character_set operator+(std::string_view more) const {
    character_set sum = *this;
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    for (char c : more) sum.members_[static_cast<unsigned char>(c)] = true;
    return sum;
  }

  constexpr bool has(char c) const { return members_[static_cast<unsigned char>(c)]; }

  /// The end of the run of members that begins at `from`.
  size_t span(std::string_view text, size_t from) const {
    while (from < text.size() && has(text[from])) ++from;
    // Equals `from` when there is no run, which callers use as the test for "nothing found".
    return from;
  }

private:
  std::array<bool, std::numeric_limits<unsigned char>::max() + 1> members_{};
};

constexpr std::string_view digits = "0123456789";
constexpr character_set decimal_digits = character_set() + digits;
constexpr character_set hex_digits = decimal_digits + "abcdefABCDEF";
constexpr character_set symbol_start = character_set() + "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_.";
constexpr character_set path_start = symbol_start + "$/\\~";
constexpr character_set defsym_rest = path_start + digits;
// With these characters a-b is a single name in an expression, while a - b is three tokens. The
// defsym state uses defsym_rest, which lacks the minus, so there a-b is three tokens even without
// blanks.
constexpr character_set expression_rest = defsym_rest + "-+:[]";
constexpr character_set path_rest = expression_rest + "=,";
// Used for the first character as well as the rest, so a pattern may begin with a wildcard or a
// digit. In the script state *.o is thus one name of length 3, but a lone * ties with the
// operator, which is considered first and wins.
constexpr character_set pattern_characters = path_rest + "?*^!";
constexpr character_set tag_start = symbol_start + "$";
constexpr character_set tag_rest = symbol_start + digits;
constexpr character_set identifier_start = tag_start + "-*?!^[]\\";
constexpr character_set identifier_rest = identifier_start + digits;

/// A candidate token and the number of characters it takes; none when that is 0.
struct match {
  size_t length = 0;
  token found;
};

/// The base that a letter after a number names, or 0.
unsigned base_of_suffix(char letter) {
  constexpr std::pair<std::string_view, unsigned> suffixes[] = {{"HhXx", 16}, {"Dd", 10}, {"Oo", 8}, {"Bb", 2}};
  for (const auto &[letters, base] : suffixes)
    if (letters.find(letter) != std::string_view::npos) return base;
  return 0;
}

/// 10h, 17o, 101b, 99d. Two of the letters are digits themselves, so the suffix may lie inside the run of digits.
match match_suffixed_number(std::string_view text) {
  // The search runs backwards, so the last possible suffix wins. For 101b the run of hexadecimal
  // digits covers all 4 characters; the bound size - 1 makes end 3, text[3] is b, and 101 in base
  // 2 gives 5. For 10h the run stops at 2, text[2] is h, and the value is 16. The text must not be
  // empty, or size - 1 would wrap around, and end > 0 demands at least one digit before the
  // suffix.
  for (size_t end = std::min(hex_digits.span(text, 0), text.size() - 1); end > 0; --end)
    if (const unsigned base = base_of_suffix(text[end]))
      return {end + 1, {INT, {}, scan_unsigned(text.substr(0, end), base).value}};
  return {};
}

/// $10, 0x10, 020, 16, each with an optional K or M.
match match_prefixed_number(std::string_view text) {
  constexpr std::uint64_t kilo = 1024;
  const size_t prefix = text.starts_with('$') ? 1 : text.starts_with("0x") || text.starts_with("0X") ? 2 : 0;
  // A prefix counts only if a hexadecimal digit follows. Otherwise the scan starts again at 0 with
  // decimal digits, so 0xg yields just the 0, and a $ without digits yields no match.
  const bool hex = prefix != 0 && hex_digits.span(text, prefix) > prefix;
  const size_t start = hex ? prefix : 0;
  const size_t end = (hex ? hex_digits : decimal_digits).span(text, start);
  if (end == 0) return {};

  const std::string_view number = text.substr(start, end - start);
  const std::uint64_t value = scan_unsigned(number, hex ? 16 : 0).value;
  // The blank stands for the end of the text and matches neither suffix. 4K takes 2 characters and
  // gives 4 * 1024 = 4096; 1M gives 1048576.
  const char suffix = end < text.size() ? text[end] : ' ';
  if (suffix == 'K' || suffix == 'k') return {end + 1, {INT, {}, value * kilo}};
  if (suffix == 'M' || suffix == 'm') return {end + 1, {INT, {}, value * kilo * kilo}};
  // The digits are kept only after 0x and without a K or M, since start is 2 in that case alone.
  // 0x0010 has the value 16 but the text 0010, so its leading zeros are not lost.
  return {end, {INT, start == 2 ? number : std::string_view(), value}};
}

// Without a newline, find gives npos and the minimum is the whole text. The newline itself is not
// counted.
size_t rest_of_line(std::string_view text) { return std::min(text.find('\n'), text.size()); }

match match_spelling(std::string_view text, lexer_state state) {
  match best;
  // Only a longer row replaces the best one, so <<= beats << and < wherever they stand in the
  // table. A keyword also matches at the start of a longer word; scan settles that, since for
  // ALIGNED the name has 7 characters and ALIGN only 5.
  for (const spelling &row : spellings)
    if (row.text[0] == text[0] && row.text.size() > best.length && within(state, row.where) &&
        text.starts_with(row.text))
      best = {row.text.size(), {row.kind, row.text}};
  // LIST swallows the rest of its line, which is thereby ignored. The newline stays and still
  // becomes a NEWLINE token.
  if (best.found.kind == LIST) best.length = rest_of_line(text);
  return best;
}

match match_word(std::string_view text, token_kind kind, const character_set &first, const character_set &further) {
  if (!first.has(text[0])) return {};
  const size_t length = further.span(text, 1);
  return {length, {kind, text.substr(0, length)}};
}

// The caller has checked that the text starts with "-l". The token holds what follows, c for -lc,
// and a bare -l is no match.
match match_library(std::string_view text, const character_set &further) {
  const size_t end = further.span(text, 2);
  if (end == 2) return {};
  return {end, {LNAME, text.substr(2, end - 2)}};
}

match match_version_identifier(std::string_view text) {
  if (!identifier_start.has(text[0])) return {};
  // A single colon is not part of an identifier, but a double one is: ns::f is one token, whereas
  // global: stops before the colon. There the keyword ties with the identifier at 6 characters and
  // wins by being considered first.
  size_t end = identifier_rest.span(text, 1);
  while (text.substr(end).starts_with("::")) end = identifier_rest.span(text, end + 2);
  return {end, {VERS_IDENTIFIER, text.substr(0, end)}};
}

match match_listed_file(std::string_view text) {
  // The = stays in the name. It is skipped here only if another character follows, so text[start]
  // exists in either case.
  const size_t start = text.size() > 1 && text[0] == '=' ? 1 : 0;
  if (!defsym_rest.has(text[start])) return {};
  const size_t end = path_rest.span(text, start + 1);
  return {end, {NAME, text.substr(0, end)}};
}

match match_name(std::string_view text, lexer_state state) {
  if (text[0] == '"' && within(state, in_scripts | in_lists | in_node)) {
    const size_t close = text.find('"', 1);
    // The length covers both quotes but the text neither: "a b" takes 5 characters and yields a
    // name of 3. Without a closing quote there is no match, and next then rejects the opening
    // quote as a single character.
    return close == std::string_view::npos ? match() : match{close + 1, {NAME, text.substr(1, close - 1)}};
  }
  const bool library = text.starts_with("-l");
  switch (state) {
  case lexer_state::script: return match_word(text, NAME, pattern_characters, pattern_characters);
  case lexer_state::inputlist: return library ? match_library(text, path_rest) : match_listed_file(text);
  case lexer_state::both:
    return library ? match_library(text, path_rest) : match_word(text, NAME, path_start, path_rest);
  case lexer_state::expression:
    return library ? match_library(text, expression_rest) : match_word(text, NAME, path_start, expression_rest);
  case lexer_state::mri_script: return match_word(text, NAME, path_start, expression_rest);
  case lexer_state::defsym: return match_word(text, NAME, path_start, defsym_rest);
  case lexer_state::version_file: return match_word(text, VERS_TAG, tag_start, tag_rest);
  case lexer_state::version_node: return match_version_identifier(text);
  // Before the first brace of a version script there are no names; the opening brace is the one
  // token this state knows.
  case lexer_state::version_script: break;
  }
  return {};
}

} // namespace

// Searches by kind, so the row order matters for kinds with several spellings: ORIGIN has to stand
// before o and org. A kind without a row, such as NAME or INT, gives an empty text.
std::string_view token_text(token_kind kind) {
  const auto *row = std::ranges::find(spellings, kind, &spelling::kind);
  return row == std::end(spellings) ? std::string_view() : row->text;
}

std::string_view lexer::lex_push_file(std::string text, std::string_view name) {
  if (inputs_.size() >= max_include_depth) report_.fatal("%F:includes nested too deeply\n");
  push_input(std::move(text), name, 1);
  // Views the stored copy, not the argument, which has been moved from.
  return inputs_.back().rest;
}

// Puts a text in front of the rest of the present input. It shares the stack and the limit with
// included files, but the caller chooses the name and line that messages will show.
void lexer::lex_redirect(std::string text, std::string_view fake_filename, unsigned lineno) {
  if (inputs_.size() >= max_include_depth) report_.fatal("%F: macros nested too deeply\n");
  push_input(std::move(text), fake_filename, lineno);
}

// The name is copied too, so the caller's need not last. The views in inputs_ and in tokens
// require texts_ to keep its strings in place as it grows. The old position must be saved with the
// new input before it is replaced.
void lexer::push_input(std::string text, std::string_view name, unsigned lineno) {
  inputs_.push_back({texts_.emplace_back(std::move(text)), position_});
  position_ = {texts_.emplace_back(name), lineno};
}

token lexer::next() {
  while (!inputs_.empty()) {
    // A reference, so that what skip_layout and scan remove is gone from the input itself.
    std::string_view &rest = inputs_.back().rest;
    if (rest.empty()) return end_input();
    // One call drops one piece of layout and may leave the text empty, so the loop begins again
    // with the test for that; the steps below read rest[0].
    if (skip_layout(rest)) continue;
    if (const auto found = scan(rest)) return *found;
    reject_character(rest[0]);
    rest.remove_prefix(1);
  }
  return {END_OF_INPUT};
}

// Ends the top text. An inner one gives END and restores the position of the text around it; the
// outermost gives END_OF_INPUT and leaves position_ alone, so later messages can still refer to
// where reading stopped.
token lexer::end_input() {
  const script_position outer = inputs_.back().outer;
  inputs_.pop_back();
  if (inputs_.empty()) return {END_OF_INPUT};
  position_ = outer;
  return {END};
}

bool lexer::skip_layout(std::string_view &rest) {
  const lexer_state state = states_.back();
  // Nothing is layout in this state, so a blank there reaches scan, matches nothing and is
  // rejected.
  if (state == lexer_state::defsym) return false;
  const bool mri = state == lexer_state::mri_script;
  const char first = rest[0];
  // In an MRI script a newline ends a command, so it is left for scan to turn into a token.
  if (first == ' ' || first == '\t' || first == '\r' || (first == '\n' && !mri)) {
    if (first == '\n') ++position_.lineno;
    rest.remove_prefix(1);
  } else if (!mri && rest.starts_with("/*")) {
    skip_block_comment(rest);
  } else if (first == '#' && within(state, in_versions | in_mri)) {
    rest.remove_prefix(rest_of_line(rest));
    // In an MRI script such a comment takes its newline along.
    if (mri && !rest.empty()) {
      // scan does not get to see this newline, so the line is counted here and no NEWLINE token
      // results.
      rest.remove_prefix(1);
      ++position_.lineno;
    }
  } else if (mri && (first == '*' || first == ';') && rest_of_line(rest) > 1) {
    // At least one more character must follow on the line; a lone * or ; goes to scan as an
    // operator. Unlike after #, the newline stays and gives a NEWLINE token.
    rest.remove_prefix(rest_of_line(rest));
  } else {
    return false;
  }
  return true;
}

void lexer::skip_block_comment(std::string_view &rest) {
  const size_t close = rest.find("*/", 2);
  if (close == std::string_view::npos) report_.fatal("%F%P: EOF in comment\n");
  // Done after the check above, so an unclosed comment is reported while position_ still has the
  // line where it begins.
  position_.lineno += static_cast<unsigned>(std::ranges::count(rest.substr(0, close), '\n'));
  rest.remove_prefix(close + 2);
}

std::optional<token> lexer::scan(std::string_view &rest) {
  const lexer_state state = states_.back();
  match best;
  // Among matches of one length the first considered wins.
  const auto consider = [&best](const match &candidate) {
    if (candidate.length > best.length) best = candidate;
  };
  if (state == lexer_state::mri_script && rest[0] == '\n') {
    ++position_.lineno;
    consider({1, {NEWLINE}});
  }
  if (within(state, states(lexer_state::expression) | in_mri)) consider(match_suffixed_number(rest));
  if (within(state, with_operators | in_defsym)) consider(match_prefixed_number(rest));
  // Has to come before the names: ALIGN matches both ways with 5 characters, and the tie must go
  // to the keyword.
  consider(match_spelling(rest, state));
  consider(match_name(rest, state));
  if (best.length == 0) return std::nullopt;

  // Nothing is removed before a match is certain, so after an empty result next still finds the
  // offending character at rest[0].
  rest.remove_prefix(best.length);
  if (within(state, in_versions)) track_version_braces(best.found.kind);
  return best.found;
}

// Changes the top state in place, effective from the next token. The first brace leads from
// version_script to version_file, the second to version_node. Inside a node the counter follows
// inner blocks: one extern block takes it from 0 to 1 and back to 0, and the node's own closing
// brace makes it -1, which returns to version_file.
void lexer::track_version_braces(token_kind kind) {
  lexer_state &state = states_.back();
  if (kind == LBRACE && state == lexer_state::version_script) {
    state = lexer_state::version_file;
  } else if (kind == LBRACE && state == lexer_state::version_file) {
    state = lexer_state::version_node;
    vers_node_nesting_ = 0;
  } else if (kind == LBRACE) {
    // Only version_node is left here, as the branches above deal with the two other version
    // states.
    ++vers_node_nesting_;
  } else if (kind == RBRACE && state == lexer_state::version_node && --vers_node_nesting_ < 0) {
    state = lexer_state::version_file;
  }
}

void lexer::reject_character(char character) {
  if (assumed_script) {
    // The error must be set before the report, whose %E prints it.
    orx_set_error(orx_error_file_not_recognized);
    report_.fatal("%F%s: file not recognized: %E\n", position_.filename);
  }
  // Unprintable characters appear as three octal digits, \001 for the byte 1. The cast avoids sign
  // extension, so the byte 0xff shows as \377.
  const std::string shown = ascii::is_print(character)
                                ? std::string(1, character)
                                : format("\\%03o", unsigned{static_cast<unsigned char>(character)});
  report_.einfo("%P:%S: ignoring invalid character `%s'%s\n", position_, shown,
                within(states_.back(), in_formulas | in_defsym) ? " in expression" : " in script");
}

} // namespace ld
