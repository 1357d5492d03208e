// The argument types of a method, recovered from its mangled name. Failures throw `debug_failure`.
#pragma once

#include "corvel/debuginfo/stabs/type_table.h"

namespace corvel {

/// The characters with which the compiler joins the parts of the names that it makes.
constexpr bool is_cplus_marker(char c) { return c == '$' || c == '.'; }

constexpr bool is_current_abi_name(std::string_view name) { return name.starts_with("_Z"); }

struct stab_method_signature {
  std::string_view physname;
  debug_arguments arguments;
};

/// For the stub `variant` of `method` in the class `tag`. Its `physname` may be only the argument part of the name.
stab_method_signature parse_stab_argtypes(stab_type_table &table, std::string_view tag, std::string_view method,
                                          const debug_method_variant &variant);

/// For a name of the older scheme, whose first `name_length` characters are the method's own; 0 when that is not known.
debug_arguments stab_demangle_argtypes(stab_type_table &table, std::string_view physname, size_t name_length);

/// For a name of the current ABI.
debug_arguments stab_demangle_v3_argtypes(stab_type_table &table, std::string_view physname);

[[noreturn]] void stab_bad_demangle(std::string_view text);

/// The type of the first field of `context` that goes by `name`, which is how a nested class is found; or null.
debug_type find_nested_type(debug_type context, std::string_view name);

} // namespace corvel
