// The string of a stab that declares something: a name, a colon, a letter for what it is, and its type.
#pragma once

#include "corvel/debuginfo/stabs/reader.h"

namespace corvel {

class stab_reader::declaration {
public:
  declaration(stab_reader &reader, const stab_entry &entry)
      : reader_(reader), model_(reader.model_), entry_(entry), in_(entry.string), parser_(reader.types_, in_) {}

  /// Records it in the model, or throws `debug_failure`.
  void parse_stab_string();

private:
  void parse_name();
  /// For what cannot do without one.
  std::string_view name() const;
  void parse_function(bool global);
  void skip_argument_types();
  void parse_variable(debug_var_kind kind);
  void parse_parameter(debug_parm_kind kind);
  void parse_constant();
  void parse_typedef();
  void parse_tag();

  stab_reader &reader_;
  debug_handle &model_;
  const stab_entry &entry_;
  stab_cursor in_;
  stab_type_parser parser_;
  std::string_view name_;
};

} // namespace corvel
