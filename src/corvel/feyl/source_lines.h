// The function names, line numbers and source text that -l and -S weave into a disassembly.
#pragma once

#include "corvel/feyl/dumped_object.h"
#include "libquarn/mapped_file.h"
#include "orx/lines/line_lookup.h"

#include <map>

namespace corvel {

/// Prints "file:line", with the discriminator if there is one.
void print_source_location(output_stream &out, const orx_source_line &place);

/// Follows the disassembly of one object.
class source_lines {
public:
  explicit source_lines(dumped_object &object) : object_(object) {}

  /// Prints what is new about the place of the instruction at `offset`.
  void show_line(asection &section, orx_vma offset);

private:
  /// One that could not be read has no lines.
  struct source_file {
    mapped_file contents;
    std::vector<std::string_view> lines;
    unsigned last_line = 0; ///< The last that was shown.
  };

  std::string with_prefix(std::string_view filename) const;
  source_file &find_source(std::string_view filename);
  void show_source(source_file &source, unsigned line);

  dumped_object &object_;
  std::map<std::string, source_file, std::less<>> sources_;
  orx_source_line previous_;
};

} // namespace corvel
