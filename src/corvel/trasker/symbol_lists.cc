#include "corvel/trasker/symbol_lists.h"

#include <algorithm>
#include <cerrno>
#include <fnmatch.h>
#include <utility>

#include "corvel/common/messages.h"
#include "libquarn/file_descriptor.h"
#include "libquarn/mapped_file.h"

namespace corvel {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view blanks = " \t";

struct text_line {
  std::string_view text;
  bool is_ended;
};

/// Takes the first line off `rest`. It ends at one of `ends`; a carriage return and a line feed together count as one.
text_line take_line(std::string_view &rest, std::string_view ends) {
  const std::string_view text = rest.substr(0, rest.find_first_of(ends));
  rest.remove_prefix(text.size());
  if (rest.empty()) return {text, false};
  rest.remove_prefix(rest.starts_with("\r\n") || rest.starts_with("\n\r") ? 2 : 1);
  return {text, true};
}

/// Takes the first word off `line`; it is empty at the end of the line and at a comment.
std::string_view take_word(std::string_view &line) {
  line.remove_prefix(std::min(line.find_first_not_of(blanks), line.size()));
  if (line.starts_with('#')) return {};
  const std::string_view word = line.substr(0, line.find_first_of(blanks));
  line.remove_prefix(word.size());
  return word;
}

} // namespace

bool has_wildcards(std::string_view text) { return text.find_first_of("*?[\\") != std::string_view::npos; }

void symbol_list::add(std::string_view name) {
  if (names_.contains(name)) return;
  names_.insert(memory_.copy(name));
  if (name.starts_with('!') || has_wildcards(name)) patterns_.emplace_back(name);
}

bool symbol_list::add_specific_symbols(std::string_view filename) {
  const auto opened = file_descriptor::open_for_reading(filename);
  if (!opened) fatal("cannot open '%s': %s", filename, xstrerror(errno));
  const auto file = mapped_file::from_descriptor(opened.get());
  if (!file) fatal("%s: fread failed", filename);
  if (file->size() == 0) non_fatal("error: the input file '%s' is empty", filename);

  std::string_view rest = file->text();
  for (int number = 1; !rest.empty(); ++number) {
    std::string_view line = take_line(rest, "\r\n").text;
    line = line.substr(0, line.find('#'));
    if (const std::string_view name = take_word(line); !name.empty()) add(name);
    if (!take_word(line).empty()) non_fatal("%s:%d: Ignoring rubbish found on this line", filename, number);
  }
  return file->size() != 0;
}

bool symbol_list::contains(std::string_view name, bool wildcard) const {
  if (empty()) return false;
  if (!wildcard) return names_.contains(name);
  if (!name.starts_with('!') && !has_wildcards(name) && names_.contains(name)) return true;
  const std::string text(name);
  return std::ranges::any_of(patterns_, [&](const std::string &pattern) {
    const bool is_negated = pattern.starts_with('!');
    return (::fnmatch(pattern.c_str() + is_negated, text.c_str(), 0) == 0) != is_negated;
  });
}

void symbol_redefinitions::append(std::string_view cause, std::string_view source, std::string_view target) {
  if (new_names_.contains(source)) fatal("%s: Multiple redefinition of symbol \"%s\"", cause, source);
  if (targets_.contains(target)) fatal("%s: Symbol \"%s\" is target of more than one redefinition", cause, target);
  new_names_.emplace(memory_.copy(source), *targets_.insert(memory_.copy(target)).first);
}

void symbol_redefinitions::append_file(std::string_view filename) {
  const auto file = mapped_file::open(filename);
  if (!file) fatal("couldn't open symbol redefinition file %s (error: %s)", filename, xstrerror(errno));

  std::string_view rest = file->text();
  for (int number = 1; !rest.empty(); ++number) {
    auto [line, is_ended] = take_line(rest, "\r\n\0"sv);
    const std::string_view source = take_word(line);
    const std::string_view target = take_word(line);
    if (source.empty()) continue;
    if (!take_word(line).empty()) fatal("%s:%d: garbage found at end of line", filename, number);
    if (!is_ended) fatal("%s:%d: premature end of file", filename, number);
    if (target.empty()) fatal("%s:%d: missing new symbol name", filename, number);
    append(filename, source, target);
  }
}

std::string_view symbol_redefinitions::lookup(std::string_view name) const {
  const auto found = new_names_.find(name);
  return found == new_names_.end() ? name : found->second;
}

} // namespace corvel
