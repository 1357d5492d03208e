// The listing: source lines beside the bytes that they gave.
#pragma once

#include "sorna/directives/directive_table.h"
#include "sorna/expr/expression.h"

#include <optional>
#include <string>

namespace sorna {

pseudo_table listing_directives();

/// The hooks are called only when the options ask for a listing.
class listing {
public:
  explicit listing(assembly &as);

  /// A file of the command line is begun.
  void listing_file(std::string_view name);
  /// Begins a line, unless the position is still that of the last one. Called at the start and end of each file.
  void listing_newline(std::optional<std::string> text = std::nullopt);
  /// Called before each statement, with the assembly's cursor on it and its line counted.
  void begin_statement();
  /// Attaches a message, with its kind word, to the current line.
  void listing_message(std::string_view text);

  /// These watch the data for the file names and line numbers of DWARF 1.
  void note_datum(const expression &value, unsigned size);
  void note_string(std::string_view text);

  void listing_print();

private:
  assembly &as_;
};

} // namespace sorna
