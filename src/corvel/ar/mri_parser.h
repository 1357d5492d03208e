// The MRI librarian language: standard input as a sequence of commands.
#pragma once

#include "corvel/common/line_reader.h"

#include <vector>

namespace corvel {

enum class mri_keyword {
  addlib,
  addmod,
  clear,
  create,
  del,
  directory,
  end,
  extract,
  list,
  open,
  replace,
  save,
  verbose
};

struct mri_command {
  mri_keyword keyword;
  /// The archive that ADDLIB, CREATE, DIRECTORY and OPEN name.
  std::string archive;
  /// Last written first, which is the order in which the commands take them.
  std::vector<std::string> names;
  /// Where DIRECTORY prints.
  std::optional<std::string> listing;
};

class mri_parser {
public:
  /// An `interactive` parser prompts for each line.
  explicit mri_parser(bool interactive) : interactive_(interactive) {}

  /// The next well-formed command; others are reported and skipped. Nothing at the end of the input.
  std::optional<mri_command> next();

private:
  bool read_tokens();
  void scan(std::string_view text);
  std::optional<mri_command> parse_command();
  bool accept(std::string_view punctuation);
  std::optional<std::string> accept_name();
  /// Last written first; nothing when a comma is followed by no name.
  std::optional<std::vector<std::string>> parse_names();

  bool interactive_;
  line_reader input_;
  unsigned linenumber_ = 0;
  std::vector<std::string> tokens_;
  size_t next_token_ = 0;
};

} // namespace corvel
