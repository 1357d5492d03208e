// What a program declares, unit by unit. Every list keeps the order in which the reader met its entries.
#pragma once

#include "corvel/debuginfo/model/types.h"

namespace corvel {

enum debug_var_kind : uint8_t { DEBUG_GLOBAL = 1, DEBUG_STATIC, DEBUG_LOCAL_STATIC, DEBUG_LOCAL, DEBUG_REGISTER };

enum debug_parm_kind : uint8_t { DEBUG_PARM_STACK = 1, DEBUG_PARM_REG, DEBUG_PARM_REFERENCE, DEBUG_PARM_REF_REG };

/// The end of a block that has not been closed: it lies behind every address.
inline constexpr orx_vma debug_unknown_address = ~orx_vma{0};

/// The definition of a typedef name or a tag.
struct debug_type_definition {
  debug_type wrapper;
};

struct debug_variable {
  debug_var_kind kind;
  debug_type type;
  orx_vma val; ///< An address, a frame offset or a register number.
};

struct debug_int_constant {
  orx_vma val;
};

struct debug_float_constant {
  double val;
};

struct debug_typed_constant {
  debug_type type;
  orx_vma val;
};

struct debug_function;

struct debug_name {
  std::string_view name;
  std::variant<debug_type_definition, debug_variable, const debug_function *, debug_int_constant, debug_float_constant,
               debug_typed_constant>
      object;
};

using debug_namespace = std::vector<debug_name>;

struct debug_block {
  orx_vma start;
  orx_vma end = debug_unknown_address;
  debug_namespace locals = {};
  std::vector<debug_block> children = {};
};

struct debug_parameter {
  std::string_view name;
  debug_type type;
  debug_parm_kind kind;
  orx_vma val;
};

struct debug_function {
  debug_type return_type;
  bool global;
  debug_block body;
  std::vector<debug_parameter> parameters = {};
};

struct debug_file {
  std::string_view filename;
  debug_namespace globals = {};
};

struct debug_lineno {
  size_t file; ///< Among the files of its unit.
  unsigned line;
  orx_vma address;
};

struct debug_unit {
  std::vector<debug_file> files; ///< The first names the unit.
  std::vector<debug_lineno> linenos;
};

} // namespace corvel
