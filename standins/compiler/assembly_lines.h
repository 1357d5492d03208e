// clang's assembly output, read line by line, with the program's own assembly (inline or at file scope) set apart.
#pragma once

#include <string_view>
#include <vector>

namespace standin {

enum class line_kind { blank, comment, label, directive, instruction };

/// A line of clang's output.
struct line {
  /// All of it, with its end, which the last line of a text may lack.
  std::string_view text;
  line_kind kind = line_kind::blank;
  /// An instruction's mnemonic, a directive's name, a label's name or a comment's text; and an instruction's
  /// operands, without the comment at the end of the line.
  std::string_view word, operands;
  /// Part of the program's own assembly.
  bool own = false;
};

std::vector<line> lines_of(std::string_view text);

/// Whether the line can lie between two instructions of one block: it says what the code is, not where it goes.
bool stays_in_block(const line &l);

} // namespace standin
