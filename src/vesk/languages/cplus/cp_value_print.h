// The C++ value printer: the members of structures, unions and classes for the C family, and the settings
// `print static-members`, `print vtbl` and `print object`.
#pragma once

#include "vesk/support/core_addr.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vesk {

class ui_file;
class value;
struct type;
struct value_print_options;

/// "{", the base classes, the data members and "}" of the object of T at OFFSET of VAL's contents; ADDRESS is where
/// VAL's contents start. Virtual bases in DONT_PRINT_VB were printed already; DONT_PRINT_STATMEM is set when the
/// object is itself a static member being printed.
void cp_print_value_fields(type *t, type *real_type, int offset, CORE_ADDR address, ui_file &stream, int recurse,
                           value &val, const value_print_options &options, std::vector<type *> *dont_print_vb,
                           bool dont_print_statmem);
/// The same, with the real type from the object's run-time type information when its bits are valid.
void cp_print_value_fields_rtti(type *t, int offset, CORE_ADDR address, ui_file &stream, int recurse, value &val,
                                const value_print_options &options, std::vector<type *> *dont_print_vb,
                                bool dont_print_statmem);
/// The base-class groups: "<" the base's name "> = " and its members, each followed by ", ".
void cp_print_value(type *t, type *real_type, int offset, CORE_ADDR address, ui_file &stream, int recurse, value &val,
                    const value_print_options &options, std::vector<type *> *dont_print_vb);
/// A pointer to a data member: PREFIX, the class and the member joined by "::"; "NULL" for -1.
void cp_print_class_member(const uint8_t *contents, type *t, ui_file &stream, std::string_view prefix);
bool cp_is_vtbl_ptr_type(type *t);
bool cp_is_vtbl_member(type *t);

/// Registers the three settings and lets the C family's printer reach this one.
void _initialize_cp_valprint();

} // namespace vesk
