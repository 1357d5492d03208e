// Reads the types in the string of one stab.
#pragma once

#include "corvel/debuginfo/stabs/cursor.h"
#include "corvel/debuginfo/stabs/type_table.h"

namespace corvel {

/// No function gives null: each throws `debug_failure` instead.
class stab_type_parser {
public:
  struct parsed_type {
    debug_type type = nullptr;
    debug_type *slot = nullptr; ///< Of the number that the text defines, if it defines one.
  };

  stab_type_parser(stab_type_table &table, stab_cursor &in) : table_(table), model_(table.model), in_(in) {}

  debug_type parse_stab_type() { return parse_definition({}).type; }
  /// The type of a typedef or tag called `type_name`.
  parsed_type parse_definition(std::string_view type_name);
  /// Whether the last type was a cross reference to the very name that it defines.
  bool self_crossref() const { return self_crossref_; }

private:
  /// What is known of a type before its descriptor.
  struct type_head {
    std::string_view text; ///< From the start of the type on.
    std::string_view name;
    stab_type_number number = anonymous_type;
    bool stringp = false;
    std::optional<unsigned> size = {};
  };

  stab_type_number parse_stab_type_number();
  stab_type_number peek_type_number();
  void parse_attributes(type_head &head);
  debug_type parse_described_type(const type_head &head);
  debug_type parse_alias(const type_head &head);
  debug_type parse_offset_type(const type_head &head);
  debug_type parse_method_type(const type_head &head);
  debug_type parse_cross_reference(const type_head &head);
  debug_type parse_stab_sun_builtin_type();
  debug_type parse_stab_sun_floating_type();
  debug_type parse_stab_enum_type();
  debug_type parse_stab_array_type(const type_head &head);
  debug_type parse_stab_range_type(const type_head &head);

  // Aggregates.
  debug_type parse_stab_struct_type(const type_head &head, bool structp);
  std::vector<debug_baseclass> parse_stab_baseclasses();
  std::vector<debug_field> parse_stab_struct_fields();
  debug_field parse_stab_cpp_abbrev();
  debug_field parse_stab_one_struct_field();
  debug_visibility parse_visibility(std::string_view start, std::string_view warning);
  std::vector<debug_method> parse_stab_members(const type_head &head);
  debug_method_variant parse_variant(const type_head &head, std::string_view method, std::string_view start,
                                     debug_type &look_ahead);
  void parse_qualifiers(debug_method_variant &variant, std::string_view start);
  debug_type parse_virtual_slot(debug_method_variant &variant, std::string_view start);
  void complete_stub(const type_head &head, std::string_view method, std::string_view start,
                     debug_method_variant &variant);
  bool parse_stab_tilde_field(const type_head &head, debug_class_type &members);

  stab_type_table &table_;
  debug_handle &model_;
  stab_cursor &in_;
  unsigned depth_ = 0;
  bool self_crossref_ = false;
};

} // namespace corvel
