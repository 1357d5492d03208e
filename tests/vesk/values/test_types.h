// Types made in a test, without an object file or an architecture to own them.
#pragma once

#include "vesk/types/type.h"

#include <deque>
#include <string_view>

namespace vesk {

class test_types {
  // First, so that they exist when the types below are made.
  std::deque<main_type> mains_;
  std::deque<type> types_;

public:
  type *make(type_code code, unsigned length, bool is_unsigned = false, std::string_view name = {}) {
    main_type &m = mains_.emplace_back();
    m.code = code;
    m.flag_unsigned = is_unsigned;
    m.name = name;
    type &t = types_.emplace_back();
    t.length = length;
    t.main_type = &m;
    return &t;
  }
  type *pointer_to(type *target, unsigned length = 4) {
    type *p = make(TYPE_CODE_PTR, length, true);
    p->main_type->target_type = target;
    return p;
  }

  type *int_type = make(TYPE_CODE_INT, 4, false, "int");
  type *unsigned_int = make(TYPE_CODE_INT, 4, true, "unsigned int");
  type *char_type = make(TYPE_CODE_INT, 1, false, "char");
  type *unsigned_char = make(TYPE_CODE_INT, 1, true, "unsigned char");
  type *long_long = make(TYPE_CODE_INT, 8, false, "long long");
  type *unsigned_long_long = make(TYPE_CODE_INT, 8, true, "unsigned long long");
  type *bool_type = make(TYPE_CODE_BOOL, 1, true, "bool");
  type *float_type = make(TYPE_CODE_FLT, 4, false, "float");
  type *double_type = make(TYPE_CODE_FLT, 8, false, "double");
  type *void_type = make(TYPE_CODE_VOID, 1, false, "void");
};

} // namespace vesk
