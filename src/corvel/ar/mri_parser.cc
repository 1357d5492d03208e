#include "corvel/ar/mri_parser.h"

#include "libquarn/ascii.h"
#include "libquarn/output_stream.h"

namespace corvel {
namespace {

using enum mri_keyword;

enum class operands { none, archive, names, archive_and_members, refused };

struct keyword_row {
  std::string_view upper, lower;
  mri_keyword keyword;
  operands form;
};

constexpr keyword_row keywords[] = {
    {"ADDLIB", "addlib", addlib, operands::archive_and_members},
    {"ADDMOD", "addmod", addmod, operands::names},
    {"CLEAR", "clear", clear, operands::none},
    {"CREATE", "create", create, operands::archive},
    {"DELETE", "delete", del, operands::names},
    {"DIRECTORY", "directory", directory, operands::archive_and_members},
    {"END", "end", end, operands::none},
    {"EXTRACT", "extract", extract, operands::names},
    {"LIST", "list", list, operands::none},
    {"OPEN", "open", open, operands::archive},
    {"REPLACE", "replace", replace, operands::names},
    {"SAVE", "save", save, operands::none},
    {"VERBOSE", "verbose", verbose, operands::none},
    // Reserved, but no commands.
    {"FULLDIR", "fulldir", {}, operands::refused},
    {"HELP", "help", {}, operands::refused},
};

const keyword_row *find_keyword(std::string_view word) {
  for (const keyword_row &row : keywords)
    if (word == row.upper || word == row.lower) return &row;
  return nullptr;
}

bool is_name_character(char c) {
  return ascii::is_alnum(c) || std::string_view("$-./:\\_").find(c) != std::string_view::npos;
}

} // namespace

std::optional<mri_command> mri_parser::next() {
  for (;;) {
    if (interactive_) standard_output().write("AR >");
    if (!read_tokens()) return std::nullopt;
    if (tokens_.empty()) continue;
    if (auto command = parse_command(); command && next_token_ == tokens_.size()) return command;
    standard_output().print("Syntax error in archive script, line %d\n", linenumber_);
  }
}

/// Reads one line and those that continue it.
bool mri_parser::read_tokens() {
  tokens_.clear();
  next_token_ = 0;
  while (const auto line = input_.next()) {
    ++linenumber_;
    const std::string_view text = line->substr(0, line->find_first_of("*;"));
    const bool continued = text.ends_with("+\n");
    scan(continued ? text.substr(0, text.size() - 2) : text);
    if (!continued) return true;
  }
  return !tokens_.empty();
}

void mri_parser::scan(std::string_view text) {
  while (!text.empty()) {
    const char first = text[0];
    const size_t name_length = std::ranges::find_if_not(text, is_name_character) - text.begin();
    const size_t length = std::max<size_t>(name_length, 1);
    if (name_length != 0 || first == '(' || first == ')' || first == ',')
      tokens_.emplace_back(text.substr(0, length));
    else if (first != ' ' && first != '\n')
      standard_output().put(first);
    text.remove_prefix(length);
  }
}

std::optional<mri_command> mri_parser::parse_command() {
  const keyword_row *row = find_keyword(tokens_[next_token_++]);
  if (!row || row->form == operands::refused) return std::nullopt;
  mri_command command{row->keyword};
  if (row->form == operands::none) return command;
  if (row->form == operands::names) {
    auto names = parse_names();
    if (!names) return std::nullopt;
    command.names = std::move(*names);
    return command;
  }

  const auto archive = accept_name();
  if (!archive) return std::nullopt;
  command.archive = *archive;
  if (row->form == operands::archive_and_members && accept("(")) {
    auto members = parse_names();
    if (!members || !accept(")")) return std::nullopt;
    command.names = std::move(*members);
  }
  if (command.keyword == directory) command.listing = accept_name();
  return command;
}

bool mri_parser::accept(std::string_view punctuation) {
  if (next_token_ == tokens_.size() || tokens_[next_token_] != punctuation) return false;
  ++next_token_;
  return true;
}

std::optional<std::string> mri_parser::accept_name() {
  if (next_token_ == tokens_.size()) return std::nullopt;
  const std::string &token = tokens_[next_token_];
  if (!is_name_character(token[0]) || find_keyword(token)) return std::nullopt;
  ++next_token_;
  return token;
}

std::optional<std::vector<std::string>> mri_parser::parse_names() {
  std::vector<std::string> names;
  for (;;) {
    const bool after_comma = accept(",");
    auto name = accept_name();
    if (!name && after_comma) return std::nullopt;
    if (!name) break;
    names.push_back(std::move(*name));
  }
  std::ranges::reverse(names);
  return names;
}

} // namespace corvel
