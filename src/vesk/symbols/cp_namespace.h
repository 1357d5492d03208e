// C++ name lookup through namespaces: the scope of the block and the namespaces around it, using directives,
// namespace aliases and imported declarations, the anonymous namespace, names nested in classes with their base
// classes, and template parameters. A symbol of namespace N is one named N::name; a block knows its namespace and
// its directives.
#pragma once

#include "vesk/symbols/symbol.h"

#include <span>
#include <string_view>
#include <vector>

class objalloc;

namespace vesk {

struct block;

/// One using directive, imported declaration or namespace alias, in its object file's arena.
struct using_direct {
  /// The namespace imported from (for an alias, the aliased one), and the one it is imported into ("" is global).
  std::string_view import_src, import_dest;
  /// The new name of an alias or an imported declaration; the one declaration imported. Empty when none.
  std::string_view alias, declaration;
  using_direct *next = nullptr;
  /// Set while a lookup follows the directive, so that directives that import each other end.
  bool searched = false;
  /// The names that the directive does not import.
  std::span<const std::string_view> excludes;
};

/// Puts a directive at the front of `list` unless an identical one is there. With `copy` the texts go to `arena`
/// too; otherwise they must live as long as it.
void cp_add_using_directive(using_direct *&list, std::string_view dest, std::string_view src, std::string_view alias,
                            std::string_view declaration, const std::vector<std::string_view> &excludes, bool copy,
                            objalloc &arena);
/// For a symbol inside "(anonymous namespace)", imports each anonymous namespace of its name into the namespace
/// around it, so that its members are seen there.
void cp_scan_for_anonymous_namespaces(using_direct *&list, const symbol &sym, objalloc &arena);

/// The C++ lookup beyond the local blocks: the block's namespace and those around it, then its imports.
symbol *cp_lookup_symbol_nonlocal(std::string_view name, const block *context, domain_enum domain);
symbol *cp_lookup_symbol_namespace(std::string_view scope, std::string_view name, const block *context,
                                   domain_enum domain);
symbol *cp_lookup_symbol_imports(std::string_view scope, std::string_view name, const block *context,
                                 domain_enum domain, bool declaration_only, bool search_parents);
/// The template parameters of the function whose body `context` is, and of the classes around it; then the
/// declarations that the block imports.
symbol *cp_lookup_symbol_imports_or_template(std::string_view scope, std::string_view name, const block *context,
                                             domain_enum domain);
/// SCOPE::NAME as a file-level name; with `search`, also as a member of the class it names.
symbol *cp_lookup_symbol_in_namespace(std::string_view scope, std::string_view name, const block *context,
                                      domain_enum domain, bool search);
/// The symbol named NESTED inside a struct, union, namespace or module type, in `domain` (the variable domain also
/// holds the types), or null.
symbol *cp_lookup_nested_symbol(struct type *parent, std::string_view nested, const block *context, domain_enum domain);
/// The base class whose name is NAME, depth first in base order, or null.
struct type *find_type_baseclass_by_name(struct type *t, std::string_view name);
/// The complete type of an opaque struct, also as a member of the namespace of `selected` and those around it.
struct type *cp_lookup_transparent_type(std::string_view name, const block *selected);

} // namespace vesk
