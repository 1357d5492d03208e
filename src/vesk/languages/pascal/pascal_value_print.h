// Values in Pascal notation: strings (character arrays, pointers to characters and string records) in apostrophes,
// sets as [1, 3..5], records and objects field by field with their base classes, and virtual-table pointers as
// symbolic addresses. The setting `print pascal_static-members` decides whether static members are shown.
#pragma once

#include "vesk/support/core_addr.h"

#include <vector>

namespace vesk {

class ui_file;
class value;
struct type;
struct value_print_options;

void pascal_val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                      const value_print_options &options);
void pascal_value_print(value &v, ui_file &stream, const value_print_options &options);
/// "{", the base classes, the fields and "}" of the record of T at OFFSET of VAL's contents. Virtual bases in
/// DONT_PRINT_VB were printed already; DONT_PRINT_STATMEM is set when the record is itself a static member.
void pascal_object_print_value_fields(type *t, int offset, CORE_ADDR address, ui_file &stream, int recurse, value &val,
                                      const value_print_options &options, std::vector<type *> *dont_print_vb,
                                      bool dont_print_statmem);
bool pascal_object_is_vtbl_ptr_type(type *t);
bool pascal_object_is_vtbl_member(type *t);

void _initialize_pascal_valprint();

} // namespace vesk
