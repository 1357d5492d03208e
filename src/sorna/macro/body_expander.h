// Copying the body of a macro or an iteration with values in the place of its parameters.
#pragma once

#include "sorna/macro/macro.h"
#include "sorna/source/cursor.h"

#include <optional>

namespace sorna {

class assembly;

/// What makes the names in one expansion differ from those in all others.
struct expansion_counters {
  /// The macro calls so far.
  unsigned macro_number = 0;
  unsigned local_names = 0;
};

/// Generated text that is longer than this is taken for a runaway.
inline constexpr size_t max_expansion_size = size_t{1} << 30;

/// Lives for one expansion.
class body_expander {
public:
  body_expander(assembly &as, macro_syntax syntax, expansion_counters &counters, const macro_entry &macro,
                const macro_arguments &arguments);

  void macro_expand_body(std::string &out);

private:
  std::optional<std::string> value_of(std::string_view name) const;
  std::string_view value_at(size_t index) const;
  bool substitute(std::string &out, std::string_view prefix, char closer);

  void after_backslash(std::string &out);
  void after_ampersand(std::string &out);
  void after_equals_signs(std::string &out);
  void bare_name(std::string &out);
  void declare_locals();
  source_position position_of(const char *place) const;

  assembly &as_;
  macro_syntax syntax_;
  expansion_counters &counters_;
  const macro_entry &macro_;
  const macro_arguments &arguments_;
  cursor in_;
  std::map<std::string_view, std::string> locals_;
  bool in_string_ = false;
};

} // namespace sorna
