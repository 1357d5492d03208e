// What the C family's value printer asks of the C++ support: classes member by member with their base classes and
// static members, pointers to data members and to methods, and the tests that recognise virtual tables. The C++
// support installs its printer at start; until then classes print as plain structures and nothing is a virtual table.
#pragma once

#include "vesk/support/core_addr.h"

#include <cstdint>
#include <string_view>

namespace vesk {

class ui_file;
class value;
struct type;
struct value_print_options;

class class_printer {
public:
  virtual ~class_printer() = default;
  /// "{", the base classes, the members and "}" of the object of T at EMBEDDED_OFFSET of ORIGINAL, with the type
  /// the object's run-time type information gives when its bytes can be trusted.
  virtual void print_value_fields_rtti(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                                       value &original, const value_print_options &options) = 0;
  /// A pointer to a data member, after PREFIX ("&" in C).
  virtual void print_class_member(const uint8_t *contents, type *t, ui_file &stream, std::string_view prefix) = 0;
  virtual void print_method_ptr(const uint8_t *contents, type *t, ui_file &stream) = 0;
  /// A type named "__vtbl_ptr_type".
  virtual bool is_vtbl_ptr_type(type *t) = 0;
  /// A pointer to such a type, to a struct of that name, or to an array of either.
  virtual bool is_vtbl_member(type *t) = 0;
};

/// The installed printer, or null.
class_printer *&installed_class_printer();

/// What stands before a member in a structure's list, RECURSE deep: ", " after another member; before the first one
/// that follows base classes, when printing pretty, a line "members of CLASS_NAME: "; then a new indented line when
/// printing pretty, or a place the pager may break.
void print_member_lead_in(ui_file &stream, bool after_member, bool after_bases, std::string_view class_name,
                          int recurse, const value_print_options &options);

} // namespace vesk
