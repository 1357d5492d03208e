#include "vesk/symbols/source_statements.h"

#include "vesk/symbols/c_source_scanner.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vesk {
namespace {

/// Where line `line` (the first is 1) of `text` begins; none where the text ends before it.
std::optional<size_t> line_start(std::string_view text, int line) {
  size_t at = 0;
  for (int skipped = 1; skipped < line; ++skipped) {
    at = text.find('\n', at);
    if (at == std::string_view::npos) return std::nullopt;
    ++at;
  }
  return at;
}

/// Where the line that goes on at `at` ends: at its new line, or at the text's end.
size_t line_end(std::string_view text, size_t at) { return std::min(text.find('\n', at), text.size()); }

/// The number of lines that the text from `from` to `to` goes on past.
int lines_between(std::string_view text, size_t from, size_t to) {
  return int(std::ranges::count(text.substr(from, to - from), '\n'));
}

/// Reads C source text a token at a time from a place in it, past white space, comments and preprocessor directives
/// (a `#` first on its line runs to the line's end, continued lines included), and keeps the parentheses open before
/// the token at hand: the token that came before each, and before the one that the last `)` closed.
class statement_scanner {
public:
  statement_scanner(std::string_view text, size_t from) : text_(text), in_(text.substr(from)) {}

  /// The next token; none at the end of the text, or where a comment does not end.
  std::optional<c_token> next() {
    if (at_ != std::string_view::npos) {
      if (token_.text == "(") {
        opened_after_.push_back(before_);
      } else if (token_.text == ")") {
        closed_after_ = opened_after_.empty() ? std::string_view{} : opened_after_.back();
        if (!opened_after_.empty()) opened_after_.pop_back();
      }
      before_ = token_.text;
    }
    for (;;) {
      if (skip_c_space(in_) != c_scan_fault::none) return std::nullopt;
      const size_t place = text_.size() - in_.size();
      const std::optional<c_token> t = next_c_token(in_);
      if (!t) return std::nullopt;
      if (t->text[0] == '#' && first_on_its_line(place)) {
        size_t end = 0;
        while ((end = in_.find('\n', end)) != std::string_view::npos && end > 0 && in_[end - 1] == '\\') ++end;
        in_.remove_prefix(end == std::string_view::npos ? in_.size() : end);
        continue;
      }
      at_ = place;
      token_ = *t;
      return t;
    }
  }

  /// Where the token at hand begins in the text.
  size_t at() const { return at_; }
  /// The token before the one at hand; empty before the first.
  std::string_view before() const { return before_; }
  /// The number of parentheses open before the token at hand.
  size_t open_parentheses() const { return opened_after_.size(); }
  /// The token that came before the parenthesis that the last `)` closed.
  std::string_view closed_after() const { return closed_after_; }

private:
  bool first_on_its_line(size_t place) const {
    // One past the new line before `place`, or the text's start.
    const size_t start = place == 0 ? 0 : text_.rfind('\n', place - 1) + 1;
    return text_.substr(start, place - start).find_first_not_of(" \t\r") == std::string_view::npos;
  }

  std::string_view text_, in_;
  size_t at_ = std::string_view::npos;
  c_token token_;
  std::string_view before_, closed_after_;
  std::vector<std::string_view> opened_after_;
};

/// The first token of line `line` of `text` and where it begins; none where the line holds none.
std::optional<std::pair<c_token, size_t>> first_token_on_line(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return std::nullopt;
  statement_scanner scan(text, *start);
  const std::optional<c_token> t = scan.next();
  if (!t || scan.at() >= line_end(text, *start)) return std::nullopt;
  return std::pair(*t, scan.at());
}

/// Whether a token of line `line` of `text`, outside comments, literals and preprocessor lines, is one that `wanted`
/// takes.
template <class Wanted> bool token_on_line(std::string_view text, int line, Wanted wanted) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return false;
  const size_t end = line_end(text, *start);
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) return false;
    if (wanted(*t)) return true;
  }
  return false;
}

/// Whether the `while` at `place` in `text` is the test that closes a `do` loop rather than the head of a loop of its
/// own: the statements are read from the text's start, outside comments, literals and preprocessor lines, and a `do`
/// body ends at the `}` of its block or the `;` of its one statement (an `if` body's `;` followed by `else` does not
/// end it). The `while` that follows such an end is the `do`'s.
bool closes_do_loop(std::string_view text, size_t place) {
  // For each open brace, whether it opened a `do` body; the brace depths at which a `do` body of one statement is
  // open; whether the token at hand follows the end of a `do` body, and the depth of a pending `do` of one statement
  // that an `else` would carry on.
  std::vector<bool> braces;
  std::vector<size_t> simple_dos;
  bool after_body = false;
  std::optional<size_t> before_else;
  statement_scanner scan(text, 0);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= place) return scan.at() == place && after_body && t->text == "while";
    const bool ends_body = after_body;
    after_body = false;
    if (ends_body && before_else && t->text == "else") simple_dos.push_back(*before_else);
    before_else.reset();
    if (scan.before() == "do" && t->text != "{") simple_dos.push_back(braces.size());
    if (t->text == "{") {
      braces.push_back(scan.before() == "do");
    } else if (t->text == "}") {
      if (!braces.empty()) {
        after_body = braces.back();
        braces.pop_back();
      }
    } else if (t->text == ";" && scan.open_parentheses() == 0) {
      // A `do` test's `;` ends the statement it closes, which may itself be a `do` body of one statement.
      if (!simple_dos.empty() && simple_dos.back() == braces.size()) {
        simple_dos.pop_back();
        after_body = true;
        before_else = braces.size();
      }
    }
  }
  return false;
}

} // namespace

bool class_body_opens_at(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return false;
  bool class_key = false;
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (t->text == "{") return class_key;
    if (t->text == "(" || t->text == ";" || t->text == "=") return false;
    class_key |=
        t->kind == c_token_kind::identifier && (t->text == "struct" || t->text == "class" || t->text == "union");
  }
  return false;
}

std::optional<int> closing_brace_line(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  // The body of a class, whose members the compiler may declare at its line, is no function's.
  if (!start || class_body_opens_at(text, line)) return std::nullopt;
  int depth = 0;
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (t->text == "{") {
      ++depth;
    } else if (t->text == "}" && depth > 0 && --depth == 0) {
      return line + lines_between(text, *start, scan.at());
    } else if (t->text == ";" && depth == 0) {
      return std::nullopt;
    }
  }
  // A comment that does not end runs to the end of the text.
  return std::nullopt;
}

bool while_loop_heads_line(std::string_view text, int line) {
  const auto first = first_token_on_line(text, line);
  return first && first->first.text == "while" && !closes_do_loop(text, first->second);
}

bool for_loop_heads_line(std::string_view text, int line) {
  const auto first = first_token_on_line(text, line);
  return first && first->first.text == "for";
}

bool test_begins_line(std::string_view text, int line) {
  const auto first = first_token_on_line(text, line);
  if (!first) return false;
  const std::string_view word = first->first.text;
  return word == "if" || word == "switch" || word == "for" || (word == "while" && !closes_do_loop(text, first->second));
}

namespace {

/// A scanner of `line` just past the `(` that opens the line's `if` test, with the end of the line; none where the line
/// has no `if (`.
std::optional<std::pair<statement_scanner, size_t>> past_if_opening(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return std::nullopt;
  const size_t end = line_end(text, *start);
  statement_scanner scan(text, *start);
  std::optional<c_token> t = scan.next();
  while (t && scan.at() < end && t->text != "if") t = scan.next();
  if (!t || scan.at() >= end || !(t = scan.next()) || t->text != "(") return std::nullopt;
  return std::pair{std::move(scan), end};
}

} // namespace

namespace {

/// The tokens of the last condition of the `if` test on line `line` of `text`, the one after the last `&&` at the
/// test's own depth, each call's or cast's parentheses standing as one token `()`; none where the test is not all on
/// the line, holds a `||` or a `?`, or groups a condition in parentheses of its own.
std::optional<std::vector<std::string_view>> last_if_condition(std::string_view text, int line) {
  std::optional<std::pair<statement_scanner, size_t>> opened = past_if_opening(text, line);
  if (!opened) return std::nullopt;
  auto &[scan, end] = *opened;
  std::optional<c_token> t;
  std::vector<std::string_view> last;
  int depth = 0;
  while ((t = scan.next()) && scan.at() < end) {
    if (t->text == "(") ++depth;
    if (t->text == ")" && depth-- == 0) break;
    if (depth > 0) {
      if (last.empty() || last.back() != "()") {
        // A call's or a cast's parentheses stand for a value; others group a condition of their own.
        const bool called = !last.empty() && (std::isalnum(static_cast<unsigned char>(last.back().back())) ||
                                              last.back().back() == '_' || last.back() == "]");
        if (!called) return std::nullopt;
        last.push_back("()");
      }
      continue;
    }
    if (t->text == "||" || t->text == "?") return std::nullopt;
    if (t->text == "&&") {
      last.clear();
      continue;
    }
    last.push_back(t->text);
  }
  if (!t || t->text != ")" || last.empty()) return std::nullopt;
  return last;
}

} // namespace

std::optional<bool> if_test_holds_when_unequal(std::string_view text, int line) {
  std::optional<std::vector<std::string_view>> last = last_if_condition(text, line);
  if (!last) return std::nullopt;
  static constexpr auto orders = std::to_array<std::string_view>({"<", ">", "<=", ">=", "=", "!", ","});
  const bool negated = last->front() == "!";
  if (negated) last->erase(last->begin());
  const auto is = [&](std::string_view op) { return std::ranges::find(*last, op) != last->end(); };
  if (is("==") || is("!=")) return negated ? std::nullopt : std::optional<bool>(is("!="));
  if (std::ranges::any_of(orders, is)) return std::nullopt;
  return !negated;
}

std::optional<bool> if_test_holds_when_greater(std::string_view text, int line) {
  const std::optional<std::vector<std::string_view>> last = last_if_condition(text, line);
  if (!last) return std::nullopt;
  static constexpr auto others = std::to_array<std::string_view>({"==", "!=", "=", "!", ","});
  std::optional<size_t> order;
  for (size_t i = 0; i < last->size(); ++i) {
    const std::string_view t = (*last)[i];
    if (std::ranges::find(others, t) != others.end()) return std::nullopt;
    if (t == "<" || t == ">" || t == "<=" || t == ">=") {
      if (order) return std::nullopt;
      order = i;
    }
  }
  if (!order || *order == 0 || *order + 1 == last->size()) return std::nullopt;
  // A constant on the right, as the compiler compares a register with it: a number or a character, or a size.
  const std::span<const std::string_view> right = std::span(*last).subspan(*order + 1);
  const bool constant = right.front() == "sizeof" || (right.size() == 1 && literal_value(right.front())) ||
                        (right.size() == 2 && right.front() == "-" && literal_value(right.back()));
  if (!constant || (*order == 1 && literal_value(last->front()))) return std::nullopt;
  return (*last)[*order].front() == '>';
}

bool continue_or_goto_on_line(std::string_view text, int line) {
  return token_on_line(text, line, [](const c_token &t) {
    return t.kind == c_token_kind::identifier && (t.text == "continue" || t.text == "goto");
  });
}

bool do_loop_test_begins_on_line(std::string_view text, int line) {
  const auto first = first_token_on_line(text, line);
  return first && first->first.text == "while" && closes_do_loop(text, first->second);
}

bool do_loop_test_on_line(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return false;
  const size_t end = line_end(text, *start);
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) return false;
    if (t->text == "while") return closes_do_loop(text, scan.at());
    if (t->text != "}") return false;
  }
  return false;
}

std::optional<int> block_opened_on_line(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return std::nullopt;
  const size_t end = line_end(text, *start);
  int depth = 0;
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (depth == 0 && scan.at() >= end) return std::nullopt;
    if (t->text == "{" && (depth > 0 || scan.open_parentheses() == 0)) {
      ++depth;
    } else if (t->text == "}" && depth > 0 && --depth == 0) {
      return line + lines_between(text, *start, scan.at());
    }
  }
  return std::nullopt;
}

bool loop_body_begins_on_line(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return false;
  const size_t end = line_end(text, *start);
  // Before a `{`, the token before it.
  std::string_view before_brace;
  // For each brace open, whether it opened a loop's body.
  std::vector<bool> loop_blocks;
  const auto heads_loop = [](std::string_view before, std::string_view closed) {
    return before == "do" || (before == ")" && (closed == "for" || closed == "while"));
  };
  statement_scanner scan(text, 0);
  while (const std::optional<c_token> t = scan.next()) {
    const std::string_view last = scan.before();
    if (scan.at() >= *start) {
      // The statement's first token, which must be on the line.
      if (scan.at() >= end || t->text == "{" || t->text == "}" || t->text == "for" || t->text == "while" ||
          t->text == "do")
        return false;
      if (heads_loop(last, scan.closed_after()) || (last == "{" && heads_loop(before_brace, scan.closed_after())))
        return true;
      // A later statement of a loop's braced body, after the one before it has ended.
      return (last == ";" || last == "}") && scan.open_parentheses() == 0 && !loop_blocks.empty() &&
             loop_blocks.back() && t->text != "else";
    }
    if (t->text == "{") {
      before_brace = last;
      loop_blocks.push_back(scan.open_parentheses() == 0 && heads_loop(last, scan.closed_after()));
    } else if (t->text == "}" && !loop_blocks.empty()) {
      loop_blocks.pop_back();
    }
  }
  return false;
}

bool for_heading_assigns(std::string_view text, int line, std::string_view name) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return false;
  const size_t end = line_end(text, *start);
  statement_scanner scan(text, *start);
  for (const std::string_view wanted : {std::string_view{"for"}, std::string_view{"("}, name, std::string_view{"="}}) {
    const std::optional<c_token> t = scan.next();
    if (!t || scan.at() >= end || t->text != wanted) return false;
  }
  return true;
}

bool if_statement_begins_on_line(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return false;
  const size_t end = line_end(text, *start);
  std::optional<c_token> label;
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) return false;
    if (label) {
      // An identifier followed by a lone `:` is a label.
      if (t->text != ":") return false;
      label.reset();
    } else if (t->text == "if") {
      return true;
    } else if (t->kind == c_token_kind::identifier && t->text != "else" && t->text != "case" && t->text != "default") {
      label = t;
    } else if (t->text != "}" && t->text != "else") {
      return false;
    }
  }
  return false;
}

std::optional<std::pair<int, int>> function_definition_lines(std::string_view text, int line) {
  // The line of a place in the text, counted on from the last place asked about: the scan only goes forward.
  size_t counted = 0;
  int counted_line = 1;
  const auto line_of = [&](size_t place) {
    counted_line += lines_between(text, counted, place);
    counted = place;
    return counted_line;
  };
  // Where the declaration being read names what it declares (the name before its last parameter list), the token
  // before the one at hand, the depth of the braces and of the parentheses outside a body; inside a function's body,
  // the depth at which the body opened.
  std::optional<int> named;
  c_token before;
  int before_line = 0, depth = 0, parens = 0;
  std::optional<int> body_depth;
  statement_scanner scan(text, 0);
  while (const std::optional<c_token> t = scan.next()) {
    const int at = line_of(scan.at());
    if (body_depth) {
      if (t->text == "{") ++depth;
      if (t->text == "}" && --depth == *body_depth) {
        if (line <= at) return line >= *named ? std::optional(std::pair(*named, at)) : std::nullopt;
        body_depth.reset();
        named.reset();
        before = *t;
        before_line = at;
      }
      continue;
    }
    // Past the line, outside a declaration named at or before it.
    if (at > line && (!named || *named > line) && parens == 0) return std::nullopt;
    if (t->text == "(") {
      if (parens++ == 0 && before.kind == c_token_kind::identifier) named = before_line;
    } else if (t->text == ")") {
      parens = std::max(parens - 1, 0);
    }
    // A body follows the parameters' `)`, or a qualifier written after them.
    const bool after_parameters = before.text == ")" || before.text == "const" || before.text == "noexcept" ||
                                  before.text == "override" || before.text == "final" || before.text == "mutable";
    if (parens > 0) {
    } else if (t->text == "{" && after_parameters && named) {
      body_depth = depth++;
    } else if (t->text == "{" || t->text == "}" || t->text == ";") {
      depth += t->text == "{" ? 1 : t->text == "}" ? -1 : 0;
      named.reset();
    }
    before = *t;
    before_line = at;
  }
  return std::nullopt;
}

std::optional<int> function_definition_end(std::string_view text, int line) {
  const std::optional<std::pair<int, int>> lines = function_definition_lines(text, line);
  return lines ? std::optional(lines->second) : std::nullopt;
}

bool call_written_in(std::string_view text, int from, int to) {
  const std::optional<size_t> start = line_start(text, from);
  if (!start || from > to) return false;
  const std::optional<size_t> past = line_start(text, to + 1);
  const size_t end = past ? *past : text.size();
  static constexpr std::string_view not_calls[] = {"if", "while", "for", "switch", "return", "sizeof", "alignof"};
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) return false;
    const std::string_view name = scan.before();
    if (t->text == "(" && !name.empty() &&
        (std::isalpha(static_cast<unsigned char>(name.back())) || name.back() == '_' ||
         std::isdigit(static_cast<unsigned char>(name.back()))) &&
        std::ranges::find(not_calls, name) == std::end(not_calls))
      return true;
  }
  return false;
}

bool loop_written_in(std::string_view text, int from, int to) {
  const std::optional<size_t> start = line_start(text, from);
  if (!start || from > to) return false;
  const std::optional<size_t> past = line_start(text, to + 1);
  const size_t end = past ? *past : text.size();
  // The function-like macros that the file defines: one of them may hide a loop.
  std::set<std::string_view, std::less<>> macros;
  for (size_t at = 0; at < text.size(); at = line_end(text, at) + 1) {
    std::string_view rest = text.substr(at, line_end(text, at) - at);
    const auto skip_space = [&] { rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size())); };
    skip_space();
    if (!rest.starts_with('#')) continue;
    rest.remove_prefix(1);
    skip_space();
    if (!rest.starts_with("define")) continue;
    rest.remove_prefix(6);
    skip_space();
    const size_t name = rest.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
    if (name != std::string_view::npos && name > 0 && rest[name] == '(') macros.insert(rest.substr(0, name));
  }
  // A name written in capitals and called is taken for a macro of an included header.
  const auto capitals = [](std::string_view name) {
    return std::ranges::none_of(name, [](char c) { return c >= 'a' && c <= 'z'; }) &&
           std::ranges::any_of(name, [](char c) { return c >= 'A' && c <= 'Z'; });
  };
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) return false;
    if (t->text == "(" && (macros.contains(scan.before()) || capitals(scan.before()))) return true;
    if (t->kind == c_token_kind::identifier &&
        (t->text == "for" || t->text == "while" || t->text == "do" || t->text == "goto"))
      return true;
  }
  return false;
}

bool runs_straight_through(std::string_view text, int from, int to) {
  const std::optional<size_t> start = line_start(text, from);
  const std::optional<size_t> past = line_start(text, to + 1);
  if (!start || from > to) return false;
  const size_t end = past ? *past : text.size();
  static constexpr auto turns =
      std::to_array<std::string_view>({"if", "else", "for", "while", "do", "switch", "case", "default", "goto", "break",
                                       "try", "catch", "throw", "continue", "return"});
  // The `?` whose `:` is still to come.
  int conditionals = 0;
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) return true;
    // Any other `:` may end a label, which control comes to from elsewhere too; two make a scope.
    const size_t at = scan.at();
    const bool scope =
        t->text == ":" && ((at + 1 < text.size() && text[at + 1] == ':') || (at > 0 && text[at - 1] == ':'));
    if (t->text == "?") ++conditionals;
    if (t->text == ":" && !scope && conditionals > 0) {
      --conditionals;
      continue;
    }
    if (t->text == "}" || (t->text == ":" && !scope && scan.open_parentheses() == 0)) return false;
    if (t->kind == c_token_kind::identifier && std::ranges::find(turns, t->text) != turns.end()) return false;
  }
  return true;
}

bool line_in_block_of(std::string_view text, int from, int to) {
  if (from >= to) return false;
  const std::optional<size_t> start = line_start(text, from), end = line_start(text, to);
  if (!start || !end) return false;
  int depth = 0;
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= *end) break;
    if (t->text == "{") ++depth;
    if (t->text == "}" && --depth < 0) return false;
  }
  return depth == 0;
}

bool braceless_body_on_line(std::string_view text, int line) {
  if (line <= 1) return false;
  const std::optional<size_t> start = line_start(text, line - 1);
  if (!start) return false;
  const size_t end = line_end(text, *start);
  std::vector<std::string_view> tokens;
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) break;
    tokens.push_back(t->text);
  }
  size_t first = 0;
  while (first < tokens.size() && tokens[first] == "}") ++first;
  if (first + 1 < tokens.size() && tokens[first] == "else" && tokens[first + 1] == "if") ++first;
  if (first >= tokens.size()) return false;
  const std::string_view head = tokens[first], last = tokens.back();
  if (head == "if" || head == "for" || head == "while") return last == ")";
  return (head == "else" || head == "do") && last == head;
}

bool statement_on_line(std::string_view text, int line) {
  return token_on_line(
      text, line, [](const c_token &t) { return t.text != "{" && t.text != "}" && t.text != ";" && t.text != "else"; });
}

bool plain_statement_on_line(std::string_view text, int line) {
  static constexpr auto heads =
      std::to_array<std::string_view>({"{", "}", ";", "if", "else", "for", "while", "do", "switch", "case", "default"});
  const std::optional<std::pair<c_token, size_t>> first = first_token_on_line(text, line);
  if (!first || std::ranges::find(heads, first->first.text) != heads.end()) return false;
  return statement_on_line(text, line) && !jump_on_line(text, line);
}

bool does_no_work_on_line(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start || !token_on_line(text, line, [](const c_token &) { return true; })) return false;
  if (!statement_on_line(text, line)) return true;
  // Only a `break;` or `continue;`, past braces and an `else`.
  static constexpr std::string_view skipped[] = {"{", "}", "else"};
  const size_t end = line_end(text, *start);
  std::vector<std::string_view> tokens;
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) break;
    if (std::ranges::find(skipped, t->text) == std::end(skipped)) tokens.push_back(t->text);
  }
  return tokens.size() == 2 && (tokens[0] == "break" || tokens[0] == "continue") && tokens[1] == ";";
}

bool jump_on_line(std::string_view text, int line) {
  static constexpr auto jumps = std::to_array<std::string_view>({"return", "break", "continue", "goto", "throw"});
  return token_on_line(text, line, [](const c_token &t) {
    return t.kind == c_token_kind::identifier && std::ranges::find(jumps, t.text) != jumps.end();
  });
}

bool names_between(std::string_view text, int from, int to, std::span<const std::string_view> names) {
  for (int line = from; line <= to; ++line) {
    const std::optional<size_t> start = line_start(text, line);
    if (!start) continue;
    const size_t end = line_end(text, *start);
    int depth = 0;
    statement_scanner scan(text, *start);
    while (const std::optional<c_token> t = scan.next()) {
      if (scan.at() >= end) break;
      if (t->text == "{") ++depth;
      if (t->text == "}" && depth > 0) --depth;
      if (depth > 0 || scan.open_parentheses() > 0 || t->kind != c_token_kind::identifier) continue;
      if (std::ranges::find(names, t->text) != names.end()) return true;
    }
  }
  return false;
}

int lines_naming_return(std::string_view text, int from, int to) {
  static constexpr std::string_view returns[] = {"return"};
  int written = 0;
  for (int line = from; line <= to; ++line)
    if (names_between(text, line, line, returns)) ++written;
  return written;
}

bool return_begins_line(std::string_view text, int line) {
  const auto first = first_token_on_line(text, line);
  return first && first->first.text == "return";
}

std::optional<int64_t> constant_returned_on_line(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return std::nullopt;
  const size_t end = line_end(text, *start);
  statement_scanner scan(text, *start);
  std::vector<c_token> tokens;
  for (std::optional<c_token> t = scan.next(); t && scan.at() <= end && tokens.size() < 5; t = scan.next()) {
    tokens.push_back(*t);
    if (t->text == ";") break;
  }
  if (tokens.size() < 3 || tokens.front().text != "return" || tokens.back().text != ";") return std::nullopt;
  const bool negative = tokens[1].text == "-";
  if (tokens.size() != (negative ? 4u : 3u)) return std::nullopt;
  const c_token &value = tokens[negative ? 2 : 1];
  if (!negative && (value.text == "NULL" || value.text == "nullptr")) return 0;
  if (value.kind != c_token_kind::number) return std::nullopt;
  std::string_view digits = value.text;
  while (!digits.empty() &&
         (digits.back() == 'u' || digits.back() == 'U' || digits.back() == 'l' || digits.back() == 'L'))
    digits.remove_suffix(1);
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  } else if (digits.size() > 1 && digits[0] == '0') {
    base = 8;
    digits.remove_prefix(1);
  }
  uint64_t n = 0;
  const auto [past, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), n, base);
  if (fault != std::errc{} || past != digits.data() + digits.size() || n > uint64_t(INT64_MAX)) return std::nullopt;
  return negative ? -int64_t(n) : int64_t(n);
}

std::string_view unconditional_jump_on_line(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return {};
  const size_t end = line_end(text, *start);
  static constexpr std::string_view jumps[] = {"return", "break", "continue", "goto", "throw"};
  static constexpr std::string_view heads[] = {"if", "else", "for", "while", "do", "switch"};
  int depth = 0;
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) return {};
    if (t->text == "{") ++depth;
    if (t->text == "}" && depth > 0) --depth;
    if (depth > 0 || scan.open_parentheses() > 0) continue;
    if (std::ranges::find(heads, t->text) != std::end(heads)) return {};
    if (t->kind != c_token_kind::identifier) continue;
    if (const auto jump = std::ranges::find(jumps, t->text); jump != std::end(jumps)) return *jump;
  }
  return {};
}

bool runs_on_to_next_line(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start || jump_on_line(text, line)) return false;
  const size_t end = line_end(text, *start);
  static constexpr std::string_view heads[] = {"for", "while", "do", "switch", "case", "default", "else", "{", "}"};
  statement_scanner scan(text, *start);
  bool first = true, ended = false;
  int depth = 0, conditionals = 0;
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) break;
    if (first && std::ranges::find(heads, t->text) != std::end(heads)) return false;
    if (t->text == "?") ++conditionals;
    // A `:` of no `?` ends a label.
    if (t->text == ":" && conditionals-- <= 0) return false;
    first = false;
    if (t->text == "{") ++depth;
    if (t->text == "}") --depth;
    ended = t->text == ";" && scan.open_parentheses() == 0 && depth == 0;
  }
  return ended;
}

namespace {

// Whether the line holds nothing but one closing brace.
bool only_closing_brace_on(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return false;
  const size_t end = line_end(text, *start);
  statement_scanner scan(text, *start);
  int tokens = 0;
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) break;
    if (t->text != "}" || ++tokens > 1) return false;
  }
  return tokens == 1;
}

} // namespace

bool closes_loop_body(std::string_view text, int line) {
  if (!only_closing_brace_on(text, line)) return false;
  for (int k = line - 1; k >= 1; --k) {
    if (block_opened_on_line(text, k) != line) continue;
    const auto first = first_token_on_line(text, k);
    // A brace on a line of its own opens the body of the heading above it.
    const int head = first && first->first.text == "{" ? k - 1 : k;
    if (head < 1 || !for_loop_heads_line(text, head)) return false;
    // Only a `for` with an increment has code to go back to: `for (;;)` goes back to its body's first line.
    statement_scanner heading(text, *line_start(text, head));
    int semicolons = 0;
    while (const std::optional<c_token> t = heading.next()) {
      if (t->text == ")" && heading.open_parentheses() == 1) return false;
      if (t->text == ";" && heading.open_parentheses() == 1)
        ++semicolons;
      else if (semicolons == 2 && heading.open_parentheses() >= 1)
        return true;
    }
    return false;
  }
  return false;
}

bool closes_body_after_jump(std::string_view text, int line) {
  if (!only_closing_brace_on(text, line)) return false;
  int last = line - 1;
  while (last > 0 && !first_token_on_line(text, last)) --last;
  return last > 0 && first_token_on_line(text, last)->first.text != "}" &&
         !unconditional_jump_on_line(text, last).empty() && !braceless_body_on_line(text, last);
}

std::optional<std::string_view> name_given_call_value(std::string_view text, int line, std::string_view callee) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start || callee.empty()) return std::nullopt;
  const size_t end = line_end(text, *start);
  std::vector<c_token> tokens;
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) break;
    tokens.push_back(*t);
    if (t->text == ";") break;
  }
  for (size_t i = 1; i + 2 < tokens.size(); ++i) {
    if (tokens[i].text != "=") continue;
    if (tokens[i - 1].kind != c_token_kind::identifier || tokens[i + 1].text != callee || tokens[i + 2].text != "(")
      return std::nullopt;
    // The call is the whole value: its `)` ends the statement.
    int depth = 0;
    size_t k = i + 2;
    for (; k < tokens.size(); ++k) {
      if (tokens[k].text == "(") ++depth;
      if (tokens[k].text == ")" && --depth == 0) break;
    }
    if (k + 1 >= tokens.size() || tokens[k + 1].text != ";") return std::nullopt;
    return tokens[i - 1].text;
  }
  return std::nullopt;
}

bool line_only_calls(std::string_view text, int line, std::string_view callee) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start || callee.empty()) return false;
  const size_t end = line_end(text, *start);
  std::vector<c_token> tokens;
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) break;
    tokens.push_back(*t);
  }
  if (tokens.size() < 4 || tokens[0].text != callee || tokens[1].text != "(") return false;
  // The call's `)` ends the statement, and the statement the line.
  int depth = 0;
  size_t k = 1;
  for (; k < tokens.size(); ++k) {
    if (tokens[k].text == "(") ++depth;
    if (tokens[k].text == ")" && --depth == 0) break;
  }
  return k + 2 == tokens.size() && tokens[k + 1].text == ";";
}

std::optional<int> if_testing_name_first(std::string_view text, int line, std::string_view name) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return std::nullopt;
  const size_t end = line_end(text, *start);
  std::vector<std::string_view> tokens;
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) break;
    tokens.push_back(t->text);
  }
  if (tokens.size() < 4 || tokens[0] != "if" || tokens[1] != "(" || tokens[2] != name ||
      (tokens[3] != "&&" && tokens[3] != ")"))
    return std::nullopt;
  // A test of what the name points to next (`e && e->used`) is one the callee may decide with its own.
  if (tokens[3] == "&&" && tokens.size() > 5 && tokens[4] == name && (tokens[5] == "->" || tokens[5] == "."))
    return std::nullopt;
  // The test ends on its line, and so does a braced body opened there.
  int depth = 0;
  size_t close = 1;
  for (; close < tokens.size(); ++close) {
    if (tokens[close] == "(") ++depth;
    if (tokens[close] == ")" && --depth == 0) break;
  }
  if (close >= tokens.size()) return std::nullopt;
  int body_end = line;
  static constexpr std::string_view elses[] = {"else"};
  if (close + 1 == tokens.size()) {
    // A body without braces on the next line, one statement there.
    const int body = line + 1;
    if (!braceless_body_on_line(text, body) ||
        (!runs_on_to_next_line(text, body) && unconditional_jump_on_line(text, body).empty()))
      return std::nullopt;
    body_end = body;
  } else if (tokens[close + 1] == "{") {
    const std::optional<int> brace = block_opened_on_line(text, line);
    if (!brace) return std::nullopt;
    body_end = *brace;
  }
  if (names_between(text, body_end, body_end, elses)) return std::nullopt;
  int after = body_end + 1;
  while (line_start(text, after) && !first_token_on_line(text, after)) ++after;
  if (const auto first = first_token_on_line(text, after); first && first->first.text == "else") return std::nullopt;
  return body_end;
}

std::optional<int> if_head_line(std::string_view text, int line) {
  if (line <= 1) return std::nullopt;
  if (braceless_body_on_line(text, line)) {
    if (if_statement_begins_on_line(text, line - 1)) return line - 1;
    return std::nullopt;
  }
  for (int k = line - 1; k >= 1; --k) {
    const std::optional<int> closes = block_opened_on_line(text, k);
    if (!closes || *closes < line) continue;
    if (if_statement_begins_on_line(text, k)) return k;
    return std::nullopt;
  }
  return std::nullopt;
}

namespace {

/// The innermost `for`, `while` or `do` loop whose braced body holds line `line` of `text`: the line of its head (the
/// keyword's) and of the `}` that closes the body.
std::optional<std::pair<int, int>> loop_around_line(std::string_view text, int line) {
  const auto heads_loop = [&](int k) {
    if (while_loop_heads_line(text, k) || for_loop_heads_line(text, k)) return true;
    const std::optional<std::pair<c_token, size_t>> first = first_token_on_line(text, k);
    return first && first->first.text == "do";
  };
  for (int k = line - 1; k >= 1; --k) {
    const std::optional<int> closes = block_opened_on_line(text, k);
    if (!closes || *closes < line) continue;
    // The braces of a loop's body, on its head's line or alone on the next.
    const std::optional<std::pair<c_token, size_t>> first = first_token_on_line(text, k);
    if (heads_loop(k)) return std::pair(k, *closes);
    if (k > 1 && first && first->first.text == "{" && heads_loop(k - 1)) return std::pair(k - 1, *closes);
  }
  return std::nullopt;
}

} // namespace

std::optional<int> loop_body_end(std::string_view text, int line) {
  const std::optional<std::pair<int, int>> loop = loop_around_line(text, line);
  return loop ? std::optional(loop->second) : std::nullopt;
}

std::optional<std::pair<int, int>> loop_heading_line(std::string_view text, int line) {
  const std::optional<std::pair<int, int>> loop = loop_around_line(text, line);
  if (!loop || !(while_loop_heads_line(text, loop->first) || for_loop_heads_line(text, loop->first)))
    return std::nullopt;
  return loop;
}

namespace {

/// Past one statement of `scan`, whose first token `first` it holds: a braced block to its `}`, or a plain statement
/// to its `;`. False where the statement is a loop, `switch`, `if` or `else`, whose end the scan does not follow, or
/// where the text ends first.
bool past_statement(statement_scanner &scan, const c_token &first) {
  static constexpr std::string_view heads[] = {"if", "else", "for", "while", "do", "switch"};
  if (std::ranges::find(heads, first.text) != std::end(heads)) return false;
  int depth = 0;
  for (std::optional<c_token> t = first; t; t = scan.next()) {
    if (t->text == "{") ++depth;
    if (t->text == "}" && --depth <= 0) return depth == 0;
    if (t->text == ";" && depth == 0 && scan.open_parentheses() == 0) return true;
  }
  return false;
}

} // namespace

std::optional<std::pair<int, int>> else_after_body(std::string_view text, int line) {
  const std::optional<int> head = if_head_line(text, line);
  if (!head) return std::nullopt;
  const bool braceless = braceless_body_on_line(text, line);
  const std::optional<size_t> start = line_start(text, braceless ? line : *head);
  if (!start) return std::nullopt;
  const int from = braceless ? line : *head;
  const auto line_of = [&](const statement_scanner &scan) { return from + lines_between(text, *start, scan.at()); };
  statement_scanner scan(text, *start);
  // The body: the statement on the line, or the braces opened on the `if` line, as `block_opened_on_line` counts them.
  if (braceless) {
    const std::optional<c_token> first = scan.next();
    if (!first || !past_statement(scan, *first)) return std::nullopt;
  } else {
    const size_t end = line_end(text, *start);
    int depth = 0;
    for (;;) {
      const std::optional<c_token> t = scan.next();
      if (!t || (depth == 0 && scan.at() >= end)) return std::nullopt;
      if (t->text == "{" && (depth > 0 || scan.open_parentheses() == 0)) {
        ++depth;
      } else if (t->text == "}" && depth > 0 && --depth == 0) {
        if (line_of(scan) <= line) return std::nullopt;
        break;
      }
    }
  }
  // Each `else` of the chain, an `if` after it with its test, and its body.
  std::optional<int> first, last;
  for (std::optional<c_token> t = scan.next(); t && t->text == "else"; t = scan.next()) {
    if (!first) first = line_of(scan);
    t = scan.next();
    if (t && t->text == "if") do
        t = scan.next();
      while (t && (t->text == "(" || scan.open_parentheses() > 0));
    if (!t || !past_statement(scan, *t)) return std::nullopt;
    last = line_of(scan);
  }
  if (!first) return std::nullopt;
  return std::pair(*first, *last);
}

std::optional<long long> literal_value(std::string_view v) {
  long long value = 0;
  if (v.size() >= 3 && v.front() == '\'' && v.back() == '\'') {
    const std::string_view inside = v.substr(1, v.size() - 2);
    if (inside.size() == 1 && inside[0] != '\\') return static_cast<unsigned char>(inside[0]);
    if (inside.size() != 2 || inside[0] != '\\') return std::nullopt;
    switch (inside[1]) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case '0': return 0;
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'v': return '\v';
    case '\\':
    case '\'':
    case '"':
    case '?': return inside[1];
    default: return std::nullopt;
    }
  }
  int base = 10;
  std::string_view digits = v;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    base = 16, digits.remove_prefix(2);
  else if (digits.size() > 1 && digits[0] == '0')
    base = 8, digits.remove_prefix(1);
  if (digits.empty() || !std::isxdigit(static_cast<unsigned char>(digits[0]))) return std::nullopt;
  const auto [past, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (fault != std::errc{} || past != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<std::pair<std::string_view, bool>> if_test_equals(std::string_view text, int line) {
  std::optional<std::pair<statement_scanner, size_t>> opened = past_if_opening(text, line);
  if (!opened) return std::nullopt;
  auto &[scan, end] = *opened;
  std::optional<c_token> t;
  std::vector<c_token> test;
  while ((t = scan.next()) && scan.at() < end && t->text != ")") test.push_back(*t);
  if (!t || t->text != ")" || test.size() < 3 || test[0].kind != c_token_kind::identifier || test[1].text != "==")
    return std::nullopt;
  const bool negative = test[2].text == "-";
  if (test.size() != (negative ? 4u : 3u)) return std::nullopt;
  const c_token &with = test.back();
  if (with.kind != c_token_kind::identifier && !literal_value(with.text)) return std::nullopt;
  if (negative && with.kind == c_token_kind::identifier) return std::nullopt;
  return std::pair(with.text, negative);
}

std::optional<long long> case_label_constant(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return std::nullopt;
  const size_t end = line_end(text, *start);
  std::vector<std::string_view> tokens;
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) break;
    if (t->kind == c_token_kind::literal && t->fault != c_scan_fault::none) return std::nullopt;
    tokens.push_back(t->text);
  }
  if (tokens.size() < 3 || tokens.front() != "case" || tokens.back() != ":") return std::nullopt;
  const bool negative = tokens[1] == "-";
  if (tokens.size() != (negative ? 4u : 3u)) return std::nullopt;
  const std::optional<long long> value = literal_value(tokens[tokens.size() - 2]);
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

std::optional<int> goto_target_line(std::string_view text, int line, int from, int to) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return std::nullopt;
  const size_t end = line_end(text, *start);
  std::string_view label;
  statement_scanner scan(text, *start);
  while (const std::optional<c_token> t = scan.next()) {
    if (scan.at() >= end) break;
    if (scan.before() == "goto" && t->kind == c_token_kind::identifier) {
      label = t->text;
      break;
    }
  }
  if (label.empty()) return std::nullopt;
  const std::optional<size_t> first = line_start(text, from);
  if (!first) return std::nullopt;
  statement_scanner labels(text, *first);
  // A label begins a statement: the token before it ends one, or opens or closes a block, or is another label's `:`.
  bool named = false;
  size_t named_at = 0;
  while (const std::optional<c_token> t = labels.next()) {
    const int at = from + lines_between(text, *first, labels.at());
    if (at > to) break;
    if (named && t->text == ":") {
      const size_t past = labels.at() + 1;
      if (past >= text.size() || text[past] != ':') return from + lines_between(text, *first, named_at);
    }
    const std::string_view before = labels.before();
    named = t->text == label && labels.open_parentheses() == 0 &&
            (before.empty() || before == ";" || before == "{" || before == "}" || before == ":");
    named_at = labels.at();
  }
  return std::nullopt;
}

std::optional<int> break_target_line(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return std::nullopt;
  const size_t end = line_end(text, *start);
  struct opened {
    bool breakable = false, do_loop = false;
    // A loop or `switch` without braces began inside the block: a `break` there may leave it.
    bool braceless_loop = false;
  };
  std::vector<opened> blocks;
  statement_scanner scan(text, 0);
  std::optional<c_token> t;
  while ((t = scan.next())) {
    if (scan.at() >= end) return std::nullopt;
    const std::string_view closed = scan.closed_after();
    const bool body_first =
        scan.before() == "do" || (scan.before() == ")" && (closed == "for" || closed == "while" || closed == "switch"));
    if (body_first && t->text != "{" && t->text != ";" && !blocks.empty()) blocks.back().braceless_loop = true;
    if (t->text == "{") {
      blocks.push_back({body_first, scan.before() == "do", false});
    } else if (t->text == "}") {
      if (!blocks.empty()) blocks.pop_back();
    } else if (scan.at() >= *start && t->text == "break" && scan.open_parentheses() == 0) {
      break;
    }
  }
  if (!t) return std::nullopt;
  size_t inner = blocks.size();
  while (inner > 0 && !blocks[inner - 1].breakable) --inner;
  if (inner == 0) return std::nullopt;
  for (size_t i = inner - 1; i < blocks.size(); ++i)
    if (blocks[i].braceless_loop) return std::nullopt;
  const bool do_loop = blocks[inner - 1].do_loop;
  // Past the `}` that closes the loop's or `switch`'s body (and a `do` loop's closing test).
  size_t depth = blocks.size() - (inner - 1);
  while ((t = scan.next())) {
    if (t->text == "{") ++depth;
    if (t->text == "}" && --depth == 0) break;
  }
  if (!t) return std::nullopt;
  if (do_loop) {
    while ((t = scan.next()) && !(t->text == ";" && scan.open_parentheses() == 0)) {
    }
    if (!t) return std::nullopt;
  }
  if (!scan.next()) return std::nullopt;
  return 1 + lines_between(text, 0, scan.at());
}

bool line_does_work(std::string_view text, int line) {
  size_t at = 0;
  for (int n = 1; n < line && at != std::string_view::npos; ++n) {
    at = text.find('\n', at);
    if (at != std::string_view::npos) ++at;
  }
  if (at == std::string_view::npos || at >= text.size()) return false;
  std::string_view own = text.substr(at, text.find('\n', at) - at);
  own = own.substr(0, std::min(own.find("//"), own.find("/*")));
  // A declaration of static storage, an outside name or a type sets nothing when control passes it.
  const size_t word = own.find_first_not_of(" \t");
  if (word != std::string_view::npos)
    for (const std::string_view inert : {"static", "extern", "typedef"})
      if (own.substr(word).starts_with(inert) &&
          (word + inert.size() == own.size() || own[word + inert.size()] == ' ' || own[word + inert.size()] == '\t'))
        return false;
  return own.find_first_of("=(") != std::string_view::npos || own.find("++") != std::string_view::npos ||
         own.find("--") != std::string_view::npos;
}

bool line_opens_do_loop(std::string_view text, int line) {
  const std::optional<size_t> start = line_start(text, line);
  if (!start) return false;
  std::string_view own = text.substr(*start, text.find('\n', *start) - *start);
  own = own.substr(0, std::min(own.find("//"), own.find("/*")));
  std::string words;
  for (const char c : own)
    if (c != ' ' && c != '\t' && c != '\r') words += c;
  return words == "do" || words == "do{";
}

} // namespace vesk
