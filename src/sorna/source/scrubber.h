// The scrubber: removes comments, folds white space and turns character constants and line markers into plainer text.
#pragma once

#include "sorna/source/cursor.h"

#include <string>

namespace sorna {

class assembly;

/// Scrubs one text, a block at a time. Lines keep their numbers: a newline that vanishes inside a comment or a string
/// is made up for at the end of the line.
class scrubber {
public:
  /// Where in a statement the scrubber is, which decides what white space means.
  enum class state : uint8_t {
    line_start,
    before_word,
    first_word,
    after_first_word, ///< White space has followed it; what comes next decides whether a blank is kept.
    operands,
    operand_name,
    after_operand_name, ///< A blank is kept only if another name or a string follows.
  };

  /// A file must end in a newline; text that the assembler has made need not.
  enum class origin { file, generated };

  scrubber(assembly &as, std::string_view text, origin from) : as_(as), in_(text), from_(from) {}

  /// Scrubs `size` bytes of the text and on to the end of a line. Empty when all is done. Good until the next call.
  std::string_view next_block(size_t size);

private:
  void copy_plain(const char *stop);
  void copy_special();
  void copy_slash();
  void copy_string();
  void copy_character_constant();
  void copy_hash_line();
  void skip_comment();
  void skip_block_comment();
  void end_line();
  void end_text();

  const char *line_end();
  bool ends_in_newline() const { return used_ != 0 && out_[used_ - 1] == '\n'; }
  char *room_for(size_t size);
  void write(std::string_view text);
  void step(char c);

  assembly &as_;
  cursor in_;
  origin from_;
  state state_ = state::line_start;
  /// Newlines that were swallowed on this line.
  size_t add_newlines_ = 0;
  const char *line_end_ = nullptr;
  std::string out_;
  size_t used_ = 0;
};

} // namespace sorna
