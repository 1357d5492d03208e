/*
 * Completes the name of a method and finds its argument types. A destructor's name is taken as
 * given, without arguments, and other complete names go to the demangler for their scheme.
 * Anything else counts as the argument part: the method, its qualifiers and its class are put in
 * front of it, and the result is demangled. The built name is stored in the model because the
 * returned view refers to it.
 */
#include "corvel/debuginfo/stabs/method_arguments.h"

#include "corvel/debuginfo/stabs/cursor.h"
#include "libquarn/demangle/older/operator_names.h"

namespace corvel {
namespace {

bool is_constructor_name(std::string_view name) {
  // The third character tells: "__3Foo" is a constructor, while "__pl" is an operator.
  const char first = stab_cursor(name).peek(2);
  return name.starts_with("__ct") ||
         (name.starts_with("__") && (ascii::is_digit(first) || first == 'Q' || first == 't'));
}

bool is_destructor_name(std::string_view name) {
  return name.starts_with("_$_") || name.starts_with("_._") || name.starts_with("__dt");
}

/// What a mangled name starts with; nothing for a constructor.
std::string mangled_method_name(std::string_view tag, std::string_view method) {
  if (method == tag) return {};
  if (!method.starts_with("op$") && !method.starts_with("op.")) return std::string(method);
  constexpr size_t prefix_length = 3;
  // Only the part behind the prefix is translated; the prefix itself stays in the name.
  const auto code = cplus_mangle_opname(method.substr(prefix_length), {});
  if (!code) debug_fail("No mangling for \"%s\"", method);
  return format("%s%s", method.substr(0, prefix_length), *code);
}

} // namespace

stab_method_signature parse_stab_argtypes(stab_type_table &table, std::string_view tag, std::string_view method,
                                          const debug_method_variant &variant) {
  const std::string_view given = variant.physname;
  if (is_destructor_name(given)) return {given, {}};
  if (is_current_abi_name(given)) return {given, stab_demangle_v3_argtypes(table, given)};
  if (is_constructor_name(given)) return {given, stab_demangle_argtypes(table, given, 0)};

  std::string name = mangled_method_name(tag, method);
  // For a const method bar of Foo with "i" given, the name becomes "bar__C3Fooi" and this length
  // is 3, which spares the demangler a search for the separator.
  const size_t name_length = name.size();
  format_to(name, "__%s%s", variant.constp ? "C" : "", variant.volatilep ? "V" : "");
  // The mangled form of a template class is part of what was given.
  if (!tag.empty() && tag.find('<') == tag.npos) format_to(name, "%d%s", tag.size(), tag);
  const std::string_view physname = table.model.savestring(name.append(given));
  if (given.empty()) return {physname, {}};
  return {physname, stab_demangle_argtypes(table, physname, name_length)};
}

void stab_bad_demangle(std::string_view text) { debug_fail("bad mangled name `%s'", text); }

debug_type find_nested_type(debug_type context, std::string_view name) {
  for (const debug_field &field : debug_get_fields(context))
    if (debug_get_type_name(field.type) == name) return field.type;
  return nullptr;
}

} // namespace corvel
