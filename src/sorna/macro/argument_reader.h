// Taking apart the parameters of a definition and the arguments of a call.
#pragma once

#include "sorna/macro/macro.h"
#include "sorna/source/cursor.h"

#include <optional>

namespace sorna {

class assembly;

class argument_reader {
public:
  argument_reader(assembly &as, macro_syntax syntax, std::string_view text);

  cursor &in() { return in_; }
  void skip_white();
  /// Skips blanks with at most one comma among them.
  void skip_comma();

  /// Reads one value.
  std::string get_any_string();
  /// Reads parameters into `macro` for as long as there are any.
  void do_formals(macro_entry &macro);
  /// Reads all the arguments of a call; nothing, after an error, when they cannot be matched with the parameters.
  std::optional<macro_arguments> read_arguments(const macro_entry &macro);

private:
  bool at_based_number() const;
  bool at_quote() const;
  std::string evaluated_string();
  std::string quoted_string();
  void take_bracketed(std::string &value);
  void take_quoted(std::string &value);
  std::string bare_string();

  formal_type read_qualifier(const macro_entry &macro, std::string_view name);
  bool at_keyword() const;
  bool read_keyword_argument(const macro_entry &macro, macro_arguments &arguments);
  bool read_positional_argument(const macro_entry &macro, macro_arguments &arguments, size_t index);

  assembly &as_;
  macro_syntax syntax_;
  cursor in_;
};

} // namespace sorna
