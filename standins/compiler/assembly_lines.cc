#include "assembly_lines.h"

#include "libquarn/ascii.h"

#include <algorithm>
#include <optional>

namespace standin {
namespace {

constexpr std::string_view blanks = " \t\r\n";

// The comments with which clang sets off the program's own assembly, inline and at file scope.
constexpr std::string_view own_code_marks[][2] = {
    {"!APP", "!NO_APP"},
    {"! Start of file scope inline assembly", "! End of file scope inline assembly"},
};

/// `text` up to the comment at its end; a `!` between double quotes starts none.
std::string_view without_comment(std::string_view text) {
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (quoted && text[i] == '\\')
      ++i;
    else if (text[i] == '"')
      quoted = !quoted;
    else if (!quoted && text[i] == '!')
      return text.substr(0, i);
  }
  return text;
}

line classify(std::string_view text) {
  line result{.text = text};
  const std::string_view whole = ascii::trim(text);
  if (whole.empty()) return result;
  if (whole.front() == '!') {
    result.kind = line_kind::comment;
    result.word = whole;
    return result;
  }
  const std::string_view code = ascii::trim(without_comment(whole));
  if (code.ends_with(':')) {
    result.kind = line_kind::label;
    result.word = code.substr(0, code.size() - 1);
    return result;
  }
  const size_t end = std::min(code.find_first_of(blanks), code.size());
  result.kind = code.front() == '.' ? line_kind::directive : line_kind::instruction;
  result.word = code.substr(0, end);
  result.operands = ascii::trim(code.substr(end));
  return result;
}

} // namespace

std::vector<line> lines_of(std::string_view text) {
  std::vector<line> lines;
  std::optional<std::string_view> own_code_end;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const size_t length = end == std::string_view::npos ? text.size() : end + 1;
    line here = classify(text.substr(0, length));
    text.remove_prefix(length);
    if (here.kind == line_kind::comment && !own_code_end) {
      for (const auto &[start, finish] : own_code_marks)
        if (here.word == start) own_code_end = finish;
    } else if (here.kind == line_kind::comment && here.word == *own_code_end) {
      own_code_end.reset();
    }
    here.own = own_code_end.has_value();
    lines.push_back(here);
  }
  return lines;
}

/// Whether the line can lie between two instructions of one block: it says what the code is, not where it goes.
bool stays_in_block(const line &l) {
  switch (l.kind) {
  case line_kind::blank:
  case line_kind::comment: return true;
  case line_kind::label: return !l.own && l.word.starts_with(".Ltmp");
  case line_kind::directive:
    return !l.own && (l.word == ".loc" ||
                      (l.word.starts_with(".cfi_") && l.word != ".cfi_startproc" && l.word != ".cfi_endproc"));
  case line_kind::instruction: return false;
  }
  return false;
}

} // namespace standin
