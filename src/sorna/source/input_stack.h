// The inputs being read: a source file, and above it the files and expansions that interrupt it.
#pragma once

#include "sorna/source/source_position.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace sorna {

class assembly;

inline constexpr std::string_view standard_input_name = "{standard input}";

/// Feeds the assembly's cursor with buffers of whole, scrubbed lines, and knows the position that messages name.
/// A view of a buffer is good until the next call of `next_buffer`.
class input_stack {
public:
  static constexpr int max_macro_nest = 100;

  explicit input_stack(assembly &as);
  ~input_stack();

  /// Starts on a file of the command line, or on standard input for the empty name.
  void new_file(std::string_view name);
  /// Drops whatever is left of that file and of all that it included.
  void close();

  /// These suspend the current input where the cursor stands; reading goes on in the new one, and later comes back.
  void include_file(std::string_view name);
  /// Scrubs a copy of `text`. Messages about it name the line that included it.
  void include_text(std::string_view text, bool is_expansion);
  /// Scrubs and reads a stretch of the current file that is otherwise not being scrubbed. Its lines count as the
  /// file's.
  void include_region(std::string_view text);
  /// Skips what is left of the innermost included text.
  void leave_text();

  /// Moves a cursor that is at its end to the next text; false when the file of the command line is finished.
  /// It may come back into the middle of a line, or to the very end of a buffer.
  bool next_buffer();

  /// How many included texts are being read.
  int macro_nest() const { return macro_nest_; }
  bool seen_at_least_1_file() const { return seen_file_; }

  /// Counts a line, unless it comes from included text.
  void bump_line_counters() {
    if (reading_text_) return;
    ++now_.physical.line;
    if (now_.logical_line >= 0) ++now_.logical_line;
  }

  /// Gives the line being read another number and file name, as far as they are given; the name is copied.
  /// Says whether the name changed.
  bool new_logical_line(std::optional<std::string_view> file, std::optional<int64_t> line);
  void return_to_physical_line();

  source_position as_where() const {
    if (now_.logical_file.data() && now_.logical_line >= 0)
      return {now_.logical_file, static_cast<unsigned>(now_.logical_line)};
    return now_.physical;
  }
  /// The current file's name, which unlike `as_where` follows a `.file` that no line number came with.
  std::string_view file_name() const { return now_.logical_file.data() ? now_.logical_file : now_.physical.file; }

private:
  struct line_state {
    source_position physical;
    std::string_view logical_file;
    int64_t logical_line = -1;
  };
  class source;

  void open(std::string_view name);
  void push(std::unique_ptr<source> input);
  void finish(source &input);
  void pop();

  assembly &as_;
  std::vector<std::unique_ptr<source>> sources_;
  line_state now_;
  int macro_nest_ = 0;
  int open_files_ = 0;
  bool reading_text_ = false;
  bool seen_file_ = false;
};

} // namespace sorna
