// The values the C lexer gives its tokens and the C grammar its non-terminals.
#pragma once

#include "vesk/values/expression.h"
#include "vesk/values/type_stack.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct block;
struct symbol;
struct type;

struct typed_val_int {
  int64_t val = 0;
  struct type *type = nullptr;
};

struct typed_val_float {
  long double dval = 0;
  struct type *type = nullptr;
};

struct typed_val_decfloat {
  std::array<uint8_t, 16> val{};
  struct type *type = nullptr;
};

/// A string or character literal: its kind and its bytes (escapes other than the simple ones kept as written).
struct typed_string {
  int type = 0;
  std::string text;
};

/// A name, with the symbol it names (or none) and whether it was found as a member of `this`.
struct symtoken {
  std::string_view name;
  struct symbol *sym = nullptr;
  bool is_a_field_of_this = false;
};

/// A type name.
struct ttype {
  std::string_view name;
  struct type *type = nullptr;
};

/// An Objective-C class of the running program: its name, its struct type (or none) and the class object's address,
/// which the run-time answers in 32 bits.
struct objc_class_token {
  std::string_view name;
  struct type *type = nullptr;
  int32_t klass = 0;
};

} // namespace vesk
