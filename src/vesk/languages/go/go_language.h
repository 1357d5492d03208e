// Go: the demangler of the compiler's package-prefixed names, the program's main function, package names of
// symbols and blocks, Go's builtin types, and Go strings printed as strings. Expressions have a lexer and grammar of
// their own and are evaluated as C's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

class veskarch;
struct block;
struct symbol;
struct type;

struct builtin_go_type {
  type *builtin_void, *builtin_char, *builtin_bool, *builtin_int, *builtin_uint, *builtin_uintptr, *builtin_int8,
      *builtin_int16, *builtin_int32, *builtin_int64, *builtin_uint8, *builtin_uint16, *builtin_uint32, *builtin_uint64,
      *builtin_float32, *builtin_float64, *builtin_complex64, *builtin_complex128;
};
const builtin_go_type &get_builtin_go_type(veskarch *arch);

enum go_type : int { GO_TYPE_NONE = 0, GO_TYPE_STRING = 1 };
go_type go_classify_struct_type(type *t);

/// The pieces of a Go linkage name: the package and object, and for a method the receiver's package and type and
/// whether it is a pointer.
struct go_symbol_parts {
  std::string package, object, method_type_package, method_type_object;
  bool method_type_is_pointer = false;
  bool is_method = false;
};
std::optional<go_symbol_parts> unpack_mangled_go_symbol(std::string_view mangled);
/// The natural name ("main.Point.Draw" for "go.main.Draw.N10_main.Point"), or empty when the name is not Go's.
std::string go_demangle(std::string_view mangled);
/// "main.main" when the program has that symbol, else empty.
std::string go_main_name();
/// The package of a Go symbol's linkage name, or nothing.
std::optional<std::string> go_symbol_package_name(const symbol &sym);
/// The package of the function around the block, or nothing.
std::optional<std::string> go_block_package_name(const block *b);

/// Parses the parser state's text as a Go expression.
struct parser_state;
int go_parse(parser_state &ps);
[[noreturn]] void go_error(parser_state &ps, const char *message);

void _initialize_go_language();

} // namespace vesk
