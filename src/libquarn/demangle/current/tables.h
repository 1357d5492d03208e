// The operators and built-in types of the current C++ ABI.
#pragma once

#include <cstdint>
#include <string_view>

// Operator nodes point at rows of the table instead of copying them, so a row must stay unchanged
// and in place for as long as a tree is in use.
struct demangle_operator_info {
  // The order is that of character codes, with capitals before small letters: "aS" stands before
  // "aa". A new row must keep to it.
  std::string_view code;
  // A trailing blank, as in "sizeof ", separates the word from its operand. It is part of the
  // name, so a search by name must include it. A lower-case first letter marks an operator that is
  // a word.
  std::string_view name;
  // The count tells apart operators that share a name: "-" is "mi" with 2 and "ng" with 1. It is 0
  // for a bare "throw" and 3 for "new" and "?".
  int args;
};

/// Sorted by code.
inline constexpr demangle_operator_info cplus_demangle_operators[] = {
    {"aN", "&=", 2},
    {"aS", "=", 2},
    {"aa", "&&", 2},
    {"ad", "&", 1},
    {"an", "&", 2},
    {"at", "alignof ", 1},
    {"az", "alignof ", 1},
    {"cc", "const_cast", 2},
    {"cl", "()", 2},
    {"cm", ",", 2},
    {"co", "~", 1},
    {"dV", "/=", 2},
    {"da", "delete[] ", 1},
    {"dc", "dynamic_cast", 2},
    {"de", "*", 1},
    {"dl", "delete ", 1},
    {"ds", ".*", 2},
    {"dt", ".", 2},
    {"dv", "/", 2},
    {"eO", "^=", 2},
    {"eo", "^", 2},
    {"eq", "==", 2},
    {"ge", ">=", 2},
    {"gs", "::", 1},
    {"gt", ">", 2},
    {"ix", "[]", 2},
    {"lS", "<<=", 2},
    {"le", "<=", 2},
    {"li", "operator\"\" ", 1},
    {"ls", "<<", 2},
    {"lt", "<", 2},
    {"mI", "-=", 2},
    {"mL", "*=", 2},
    {"mi", "-", 2},
    {"ml", "*", 2},
    {"mm", "--", 1},
    {"na", "new[]", 3},
    {"ne", "!=", 2},
    {"ng", "-", 1},
    {"nt", "!", 1},
    {"nw", "new", 3},
    {"oR", "|=", 2},
    {"oo", "||", 2},
    {"or", "|", 2},
    {"pL", "+=", 2},
    {"pl", "+", 2},
    {"pm", "->*", 2},
    {"pp", "++", 1},
    {"ps", "+", 1},
    {"pt", "->", 2},
    {"qu", "?", 3},
    {"rM", "%=", 2},
    {"rS", ">>=", 2},
    {"rc", "reinterpret_cast", 2},
    {"rm", "%", 2},
    {"rs", ">>", 2},
    {"sc", "static_cast", 2},
    {"st", "sizeof ", 1},
    {"sz", "sizeof ", 1},
    {"tr", "throw", 0},
    {"tw", "throw ", 1},
};

/// How a literal of a type is written.
enum d_builtin_type_print : uint8_t {
  // As the first value it is 0, which the empty rows of the type table get as well.
  D_PRINT_DEFAULT,
  // The six kinds from here on keep int, long and long long apart, signed and unsigned. Other
  // integer types, such as short and __int128, have the default kind.
  D_PRINT_INT,
  D_PRINT_UNSIGNED,
  D_PRINT_LONG,
  D_PRINT_UNSIGNED_LONG,
  D_PRINT_LONG_LONG,
  D_PRINT_UNSIGNED_LONG_LONG,
  D_PRINT_BOOL,
  // The decimal types are not among these; they have the default kind.
  D_PRINT_FLOAT,
  D_PRINT_VOID,
};

// The empty rows for k, p, q, r and u keep each letter at its distance from 'a', so that "i" is
// row 8. Removing one would shift all rows after it. The two-letter codes start at row 26 and are
// not sorted.
struct demangle_builtin_type_info {
  std::string_view code;
  // Empty in the placeholder rows, so a search for an empty name would match one of them.
  std::string_view name;
  // This does not identify a row: "long" stands for both long and long long. It differs from the
  // C++ name for bool, char, unsigned int, wchar_t and long long.
  std::string_view java_name;
  d_builtin_type_print print;
};

/// A row for each lower-case letter, empty where the letter is no type, and then the two-letter codes.
inline constexpr demangle_builtin_type_info cplus_demangle_builtin_types[] = {
    {"a", "signed char", "signed char", D_PRINT_DEFAULT},
    {"b", "bool", "boolean", D_PRINT_BOOL},
    {"c", "char", "byte", D_PRINT_DEFAULT},
    {"d", "double", "double", D_PRINT_FLOAT},
    {"e", "long double", "long double", D_PRINT_FLOAT},
    {"f", "float", "float", D_PRINT_FLOAT},
    {"g", "__float128", "__float128", D_PRINT_FLOAT},
    {"h", "unsigned char", "unsigned char", D_PRINT_DEFAULT},
    {"i", "int", "int", D_PRINT_INT},
    {"j", "unsigned int", "unsigned", D_PRINT_UNSIGNED},
    {},
    {"l", "long", "long", D_PRINT_LONG},
    {"m", "unsigned long", "unsigned long", D_PRINT_UNSIGNED_LONG},
    {"n", "__int128", "__int128", D_PRINT_DEFAULT},
    {"o", "unsigned __int128", "unsigned __int128", D_PRINT_DEFAULT},
    {},
    {},
    {},
    {"s", "short", "short", D_PRINT_DEFAULT},
    {"t", "unsigned short", "unsigned short", D_PRINT_DEFAULT},
    {},
    {"v", "void", "void", D_PRINT_VOID},
    {"w", "wchar_t", "char", D_PRINT_DEFAULT},
    {"x", "long long", "long", D_PRINT_LONG_LONG},
    {"y", "unsigned long long", "unsigned long long", D_PRINT_UNSIGNED_LONG_LONG},
    {"z", "...", "...", D_PRINT_DEFAULT},
    {"Df", "decimal32", "decimal32", D_PRINT_DEFAULT},
    {"Dd", "decimal64", "decimal64", D_PRINT_DEFAULT},
    {"De", "decimal128", "decimal128", D_PRINT_DEFAULT},
    {"Dh", "half", "half", D_PRINT_FLOAT},
    {"Ds", "char16_t", "char16_t", D_PRINT_DEFAULT},
    {"Di", "char32_t", "char32_t", D_PRINT_DEFAULT},
    {"Dn", "decltype(nullptr)", "decltype(nullptr)", D_PRINT_DEFAULT},
};
