// Resolving incomplete types, and finding members and the virtual-table pointer of classes.
#pragma once

#include "vesk/types/type.h"

#include <string>
#include <string_view>

namespace vesk {

struct block;
class language_defn;

/// What resolution needs of the symbol tables, supplied by the floor that holds them. Any of them may be missing.
struct type_symbol_services {
  /// The type of the struct-domain symbol of that name, seen from no block; null when there is none.
  type *(*lookup_struct_domain_type)(std::string_view name) = nullptr;
  /// The complete definition of a struct, union or class of that name; null when there is none.
  type *(*lookup_transparent_type)(std::string_view name) = nullptr;
  /// Whether symbols are being read, when no lookup may start.
  bool (*reading_symbols)() = nullptr;
  /// The type of the typedef symbol of that name in the variable domain seen from the block; null when there is
  /// none.
  type *(*lookup_typedef_symbol)(std::string_view name, const block *scope) = nullptr;
  /// The type of the symbol of that tag in the struct domain seen from the block; null when there is none.
  type *(*lookup_tag_symbol)(std::string_view name, const block *scope) = nullptr;
  /// The language's primitive type of that name on the architecture; null when it has none.
  type *(*language_primitive_type)(const language_defn *language, veskarch *arch, std::string_view name) = nullptr;
  /// The text of a type for messages.
  std::string (*type_to_string)(type *t) = nullptr;
  /// The file name of an object file for messages.
  std::string (*objfile_name)(objfile *owner) = nullptr;
};
void set_type_symbol_services(const type_symbol_services &services);

/// "set opaque-type-resolution": whether opaque struct, class and union types are replaced by their definitions.
extern bool opaque_type_resolution;

std::string_view type_name_no_tag_or_error(type *t);

/// The type named NAME: a typedef seen from the block, else the language's primitive type; null with NOERR.
type *lookup_typename(const language_defn *language, veskarch *arch, std::string_view name, const block *scope,
                      bool noerr);
type *lookup_unsigned_typename(const language_defn *language, veskarch *arch, std::string_view name);
type *lookup_signed_typename(const language_defn *language, veskarch *arch, std::string_view name);
type *lookup_struct(std::string_view name, const block *scope);
type *lookup_union(std::string_view name, const block *scope);
type *lookup_enum(std::string_view name, const block *scope);
/// The struct NAME<ARGUMENT >.
type *lookup_template_type(std::string_view name, type *argument, const block *scope);
/// Null with NOERR when the member is not there.
type *lookup_struct_elt_type(type *t, std::string_view name, bool noerr);
/// The field number of the virtual-table pointer, and the class that holds it; -1 when the class has none.
int get_vptr_fieldno(type *t, type **basetypep);

/// A struct or union without fields or methods that is a stub, or whose reader does not mark stubs.
bool type_is_opaque(const type *t);
/// The complete type for an opaque one (OPAQUE) or a stub, when the symbol tables know it; else the type itself.
type *resolve_incomplete(type *t, bool opaque);
/// The target of a typedef whose target is not yet known: found by its name, else an empty type, once.
type *find_typedef_target(type *t);

void _initialize_vesktypes();

} // namespace vesk
