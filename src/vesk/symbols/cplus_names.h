// C++ names as text: the components of a qualified name, found with regard to template arguments, parameter lists
// and operator names, and the anonymous namespace.
#pragma once

#include <string_view>

namespace vesk {

/// The length of the first component of NAME: up to its first "::" outside template arguments and parameter
/// lists, or the whole name. A malformed name gives a complaint and its whole length.
size_t cp_find_first_component(std::string_view name);
/// The length of all before the last component (0 when there is one component).
size_t cp_entire_prefix_len(std::string_view name);

/// How the anonymous namespace is written in demangled names.
inline constexpr std::string_view cp_anonymous_namespace_str = "(anonymous namespace)";
inline bool cp_is_anonymous(std::string_view name) { return name.find(cp_anonymous_namespace_str) != name.npos; }

struct block;
struct type;

/// The class named by a run-time type name, looked up from `context`; null, with a warning, when it is none.
type *cp_lookup_rtti_type(std::string_view name, const block *context);

/// Whether the name is an operator's: "operator" followed by no identifier character.
bool is_operator_name(std::string_view name);
/// The physical name of a method whose debugging information holds only the argument part of the old mangling:
/// the method's name (not for a constructor), "__", "C" when const, "V" when volatile, the class name's length and
/// the class name, then that part.
std::string vesk_mangle_name(type *class_type, int method_index, int overload_index);

void _initialize_cp_support();

} // namespace vesk
