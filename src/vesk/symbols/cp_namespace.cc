/*
 * Resolves C++ names to symbols by spelling them out with the scopes they might belong to and
 * probing the symbol tables for each spelling. The nonlocal lookup first tries the enclosing
 * scopes from the inside out, then the using directives of each block around the context; both
 * paths funnel into one file-level probe, which can fall back to class members and base classes.
 * The directives come from per-block lists built beforehand in an arena. Lookups share one piece
 * of mutable state, the `searched` mark on a directive, which stops import cycles.
 */
#include "vesk/symbols/cp_namespace.h"

#include "libquarn/objalloc.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/type.h"

#include <algorithm>
#include <string>

namespace vesk {
namespace {

/// Clears a directive's mark on every way out of a lookup through it.
class searching {
public:
  // The directive must be unmarked here: a second guard on the same one would clear the mark while
  // the outer lookup still relies on it. directive_applies() rejects marked directives before a
  // guard is made.
  explicit searching(using_direct &directive) : directive_(directive) { directive_.searched = true; }
  ~searching() { directive_.searched = false; }
  searching(const searching &) = delete;
  searching &operator=(const searching &) = delete;

private:
  using_direct &directive_;
};

// An empty scope yields the bare name with no leading "::", so "A" and "b" give "A::b" but "" and
// "b" give "b".
std::string joined(std::string_view scope, std::string_view name) {
  if (scope.empty()) return std::string(name);
  std::string text(scope);
  text += "::";
  text += name;
  return text;
}

// The result may be empty for an unnamed type, and callers that build a qualified name from it
// test for that first.
std::string_view type_name_of(const type *t) {
  return !t->main_type->tag_name.empty() ? t->main_type->tag_name : t->main_type->name;
}

/// NAME as a file-level name: the static block of the block, then the global blocks (only the unit's own for a
/// name in an anonymous namespace), then with `search` as a member of the class it names.
symbol *lookup_symbol_file(std::string_view name, const block *context, domain_enum domain, bool anonymous,
                           bool search) {
  // The static block goes first, so a file-local symbol hides a global one of the same name.
  if (symbol *sym = lookup_symbol_static(name, context, domain)) return sym;
  if (anonymous) {
    if (const block *global = context ? block_global_block(context) : nullptr)
      if (symbol *sym = lookup_symbol_aux_block(name, global, domain)) return sym;
  } else if (symbol *sym = lookup_symbol_global(name, context, domain)) {
    return sym;
  }
  // Nested lookups pass `search` as false. The member step below calls cp_lookup_nested_symbol(),
  // which comes back here, and the false flag is what ends that recursion.
  if (!search) return nullptr;
  const size_t prefix = cp_entire_prefix_len(name);
  std::string klass;
  std::string_view member = name;
  // An unqualified name can only be a member of the class whose method is running, so the class is
  // taken from the type of `this`, following the pointer to its target.
  if (prefix == 0) {
    const symbol *self = lookup_language_this(language_cplus, context);
    if (!self || !self->type) return nullptr;
    type *object = check_typedef(self->type);
    if (object->target()) object = check_typedef(object->target());
    klass = std::string(type_name_of(object));
    if (klass.empty()) return nullptr;
  } else {
    // For "A::B::c" the prefix length is 4, so the class is "A::B" and the member, starting two
    // characters past the prefix, is "c".
    klass = std::string(name.substr(0, prefix));
    member = prefix + 2 <= name.size() ? name.substr(prefix + 2) : std::string_view();
  }
  const symbol *class_symbol = lookup_symbol_global(klass, context, domain);
  if (!class_symbol || !class_symbol->type) return nullptr;
  // Only a class or a namespace has members; a variable or an enumeration of that name holds none.
  const type_code code = check_typedef(class_symbol->type)->code();
  // Other kinds must stop here, because cp_lookup_nested_symbol() raises an internal error for a
  // type such as an integer.
  if (code != TYPE_CODE_STRUCT && code != TYPE_CODE_UNION && code != TYPE_CODE_NAMESPACE && code != TYPE_CODE_MODULE)
    return nullptr;
  return cp_lookup_nested_symbol(class_symbol->type, member, context, domain);
}

/// The class that SCOPE names when NAME is its own name inside it, as C++ injects a class's name into the class:
/// the last component of SCOPE, without its template arguments. Null when SCOPE is no class or NAME another name.
symbol *injected_class_name(std::string_view scope, std::string_view name, const block *context, domain_enum domain) {
  if (scope.empty() || name.empty()) return nullptr;
  const size_t prefix = cp_entire_prefix_len(scope);
  // With scope "A::B<int>" the prefix length is 1, so the last component is "B<int>", and cutting
  // at '<' leaves "B" to compare with the name. The min keeps substr() within range.
  std::string_view last = prefix == 0 ? scope : scope.substr(std::min(prefix + 2, scope.size()));
  last = last.substr(0, last.find('<'));
  if (last != name) return nullptr;
  // The full scope is looked up, template arguments included, so inside "A::B<int>" the name "B"
  // finds that instantiation.
  symbol *sym = lookup_symbol_file(scope, context, domain, cp_is_anonymous(scope), false);
  if (!sym || sym->aclass() != LOC_TYPEDEF || !sym->type) return nullptr;
  const type_code code = check_typedef(sym->type)->code();
  // A namespace is refused, since its name is not injected into itself.
  return code == TYPE_CODE_STRUCT || code == TYPE_CODE_UNION ? sym : nullptr;
}

/// The scope and every namespace around it, innermost first. Inside a class its own name is the class, not the
/// constructor that the class's scope holds under that name.
symbol *lookup_namespace_scope(std::string_view name, const block *context, domain_enum domain, std::string_view scope,
                               size_t scope_len) {
  // Callers start with a length of 0. For scope "A::B" the calls descend through lengths 0, 1 and
  // 4, then try A::B::x, A::x and x while returning, so the innermost match wins.
  if (scope_len < scope.size()) {
    // Descend to the full scope first, trying on the way back out.
    size_t next = scope_len;
    // Past the first component, the length stops just before a "::", which has to be skipped to
    // reach the next component.
    if (scope_len != 0) next += 2;
    next += cp_find_first_component(scope.substr(next));
    if (symbol *sym = lookup_namespace_scope(name, context, domain, scope, next)) return sym;
  }
  if (symbol *sym = injected_class_name(scope.substr(0, scope_len), name, context, domain)) return sym;
  return cp_lookup_symbol_in_namespace(scope.substr(0, scope_len), name, context, domain, true);
}

bool directive_applies(const using_direct &directive, std::string_view scope, bool search_parents) {
  // A marked directive is already being followed further up the call stack. Skipping it keeps two
  // namespaces that import each other from recursing forever.
  if (directive.searched) return false;
  if (directive.import_dest == scope) return true;
  if (!search_parents) return false;
  const std::string_view dest = directive.import_dest;
  // An empty destination is the file level and encloses every scope. Otherwise the match must end
  // at a component boundary: destination "A" covers "A::B" but not "AB".
  return dest.empty() || (scope.starts_with(dest) && (scope.size() == dest.size() || scope[dest.size()] == ':'));
}

// Goes depth first: a base and all its own bases are tried before the next base, and the first hit
// is returned. The parent must carry C++ specifics, which callers check, as they are read here
// without a test.
symbol *find_symbol_in_baseclass(type *parent, std::string_view name, const block *context, domain_enum domain) {
  for (int i = 0; i < parent->main_type->type_specific.cplus_stuff->n_baseclasses; ++i) {
    // The base classes occupy the first n_baseclasses fields, so the base index is also the field
    // index.
    type *base = parent->fields().at(size_t(i)).type;
    if (!base) continue;
    const std::string_view base_name = type_name_of(base);
    if (base_name.empty()) continue;
    // A base's own name is the base class, also as its derived classes inherit it.
    if (symbol *sym = injected_class_name(base_name, name, context, domain)) return sym;
    if (symbol *sym = cp_lookup_symbol_in_namespace(base_name, name, context, domain, false)) return sym;
    const std::string qualified = joined(base_name, name);
    if (const block *file_static = context ? block_static_block(context) : nullptr)
      if (symbol *sym = lookup_symbol_aux_block(qualified, file_static, domain)) return sym;
    if (symbol *sym = lookup_static_symbol_aux(qualified, domain)) return sym;
    type *resolved = check_typedef(base);
    if (resolved->main_type->type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF &&
        resolved->main_type->type_specific.cplus_stuff->n_baseclasses > 0)
      if (symbol *sym = find_symbol_in_baseclass(resolved, name, context, domain)) return sym;
  }
  return nullptr;
}

// The flag has to be tested before the cast, because only a symbol that has it set is treated as a
// template_symbol.
symbol *template_parameter(const symbol *function, std::string_view name) {
  if (!function->is_cplus_template_function) return nullptr;
  for (symbol *parameter : static_cast<const template_symbol *>(function)->template_arguments)
    if (symbol_natural_name(*parameter) == name) return parameter;
  return nullptr;
}

} // namespace

void cp_add_using_directive(using_direct *&list, std::string_view dest, std::string_view src, std::string_view alias,
                            std::string_view declaration, const std::vector<std::string_view> &excludes, bool copy,
                            objalloc &arena) {
  // An identical directive leaves the list unchanged. Excluded names are compared in order, so the
  // same names in another order count as a different directive.
  for (const using_direct *current = list; current; current = current->next) {
    if (current->import_src != src || current->import_dest != dest || current->alias != alias ||
        current->declaration != declaration)
      continue;
    if (!std::equal(current->excludes.begin(), current->excludes.end(), excludes.begin(), excludes.end())) continue;
    return;
  }
  // Without `copy` the directive keeps the caller's views, whose text must then outlive the list.
  auto copied = [&](std::string_view text) { return copy && !text.empty() ? arena.copy(text) : text; };
  using_direct *directive = arena.make<using_direct>();
  directive->import_src = copied(src);
  directive->import_dest = copied(dest);
  directive->alias = copied(alias);
  directive->declaration = copied(declaration);
  // Only the array of views goes into the arena. The characters of the excluded names stay where
  // they are, whatever `copy` says, and must outlive the directive.
  const std::span<std::string_view> names = arena.make_array<std::string_view>(excludes.size());
  std::copy(excludes.begin(), excludes.end(), names.begin());
  directive->excludes = names;
  // New directives go to the front, so lookups meet the latest one first.
  directive->next = list;
  list = directive;
}

// Gives each anonymous namespace in the symbol's name a directive that imports it into its parent,
// which makes its members visible there. Writing ANON for the anonymous component, "A::ANON::x"
// adds one directive from "A::ANON" to "A".
void cp_scan_for_anonymous_namespaces(using_direct *&list, const symbol &sym, objalloc &arena) {
  const std::string_view name = sym.ginfo.demangled_name;
  if (!cp_is_anonymous(name)) return;
  size_t previous = 0, start = 0;
  for (size_t end = cp_find_first_component(name); start < name.size();
       end = start + cp_find_first_component(name.substr(start))) {
    if (name.substr(start, end - start) == cp_anonymous_namespace_str) {
      // The namespace that holds this one is everything before the "::" that precedes it.
      const std::string_view dest = start == 0 ? std::string_view() : name.substr(0, previous);
      // Both names are views into the symbol's demangled name, so they are copied into the arena
      // to free the directive from the symbol's lifetime.
      cp_add_using_directive(list, dest, name.substr(0, end), {}, {}, {}, true, arena);
    }
    if (end >= name.size() || name[end] != ':') break;
    previous = end;
    start = end + 2;
  }
}

symbol *cp_lookup_symbol_in_namespace(std::string_view scope, std::string_view name, const block *context,
                                      domain_enum domain, bool search) {
  // Whether the search is confined to the unit's own global block depends on the scope alone, not
  // on the name looked up.
  return lookup_symbol_file(joined(scope, name), context, domain, cp_is_anonymous(scope), search);
}

// Only the directives of this one block are followed; walking outward is the caller's job. With
// `declaration_only`, the direct lookup, the aliases and the whole-namespace imports are skipped,
// leaving just the using declarations.
symbol *cp_lookup_symbol_imports(std::string_view scope, std::string_view name, const block *context,
                                 domain_enum domain, bool declaration_only, bool search_parents) {
  if (!declaration_only)
    if (symbol *sym = cp_lookup_symbol_in_namespace(scope, name, context, domain, true)) return sym;
  for (using_direct *directive = block_using(context); directive; directive = directive->next) {
    if (!directive_applies(*directive, scope, search_parents)) continue;
    const searching mark(*directive);
    if (!directive->declaration.empty()) {
      // An aliased declaration is matched by its alias but looked up under its real name in the
      // source namespace.
      const std::string_view wanted = !directive->alias.empty() ? directive->alias : directive->declaration;
      if (wanted == name)
        if (symbol *sym =
                cp_lookup_symbol_in_namespace(directive->import_src, directive->declaration, context, domain, true))
          return sym;
      // A declaration brings in a single name, so it must not fall through and open the whole
      // source namespace.
      continue;
    }
    if (declaration_only) continue;
    if (std::find(directive->excludes.begin(), directive->excludes.end(), name) != directive->excludes.end()) continue;
    symbol *sym = nullptr;
    if (!directive->alias.empty()) {
      if (directive->alias != name) continue;
      // For a namespace alias the name sought is the alias itself, and the result is the symbol of
      // the namespace it stands for, searched from the current scope.
      sym = cp_lookup_symbol_in_namespace(scope, directive->import_src, context, domain, true);
    } else {
      // Imports are transitive, as the source namespace's own directives are followed in turn.
      // Parents are not searched, so a directive at file level does not apply again inside the
      // imported namespace.
      sym = cp_lookup_symbol_imports(directive->import_src, name, context, domain, false, false);
    }
    if (sym) return sym;
  }
  return nullptr;
}

symbol *cp_lookup_symbol_namespace(std::string_view scope, std::string_view name, const block *context,
                                   domain_enum domain) {
  // This direct attempt also serves a null context, for which the loop below does not run.
  if (symbol *sym = cp_lookup_symbol_in_namespace(scope, name, context, domain, true)) return sym;
  for (const block *b = context; b; b = b->superblock)
    if (symbol *sym = cp_lookup_symbol_imports(scope, name, b, domain, false, true)) return sym;
  return nullptr;
}

symbol *cp_lookup_symbol_nonlocal(std::string_view name, const block *context, domain_enum domain) {
  const std::string_view scope = block_scope(context);
  // Enclosing scopes come before directives, so a name declared in one of them hides an imported
  // one.
  if (symbol *sym = lookup_namespace_scope(name, context, domain, scope, 0)) return sym;
  return cp_lookup_symbol_namespace(scope, name, context, domain);
}

// Tries the function's own template parameters, then those of the classes around it, and finally
// the block's using declarations. Whole-namespace directives are left to
// cp_lookup_symbol_namespace().
symbol *cp_lookup_symbol_imports_or_template(std::string_view scope, std::string_view name, const block *context,
                                             domain_enum domain) {
  if (const symbol *function = context ? context->function : nullptr;
      function && function->ginfo.language == language_cplus) {
    if (symbol *parameter = template_parameter(function, name)) return parameter;
    std::string_view outer = symbol_natural_name(*function);
    // Peels one component at a time: "A::B<int>::f" gives "A::B<int>" and then "A". The walk ends
    // at the first prefix that does not resolve to a type symbol.
    for (size_t prefix = cp_entire_prefix_len(outer); prefix != 0; prefix = cp_entire_prefix_len(outer)) {
      outer = outer.substr(0, prefix);
      const symbol *klass = lookup_symbol(outer, context->superblock, VAR_DOMAIN, nullptr);
      if (!klass || klass->aclass() != LOC_TYPEDEF || !klass->type) break;
      const type *t = check_typedef(klass->type);
      if (t->main_type->type_specific_field != TYPE_SPECIFIC_CPLUS_STUFF) continue;
      for (symbol *parameter : t->main_type->type_specific.cplus_stuff->template_arguments)
        if (symbol_natural_name(*parameter) == name) return parameter;
    }
  }
  return cp_lookup_symbol_imports(scope, name, context, domain, true, true);
}

// Functions and methods quietly yield null, while other non-aggregate types are a caller's error.
// The class itself is tried before its bases, so a derived member hides an inherited one.
symbol *cp_lookup_nested_symbol(type *parent, std::string_view nested, const block *context, domain_enum domain) {
  type *resolved = check_typedef(parent);
  switch (resolved->code()) {
  case TYPE_CODE_FUNC:
  case TYPE_CODE_METHOD: return nullptr;
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_NAMESPACE:
  case TYPE_CODE_MODULE: break;
  default: internal_error(__FILE__, __LINE__, "cp_lookup_nested_symbol called on a non-aggregate type.");
  }
  const std::string_view parent_name = type_name_of(resolved);
  // An empty parent name would turn the qualified lookup into one for the bare name at file level.
  if (parent_name.empty()) error("Type has no name.");
  // The domain asked for decides: in the struct domain a class's own name inside it is the class, not its
  // constructor, which the variable domain finds first.
  if (symbol *sym = cp_lookup_symbol_in_namespace(parent_name, nested, context, domain, false)) return sym;
  if (symbol *sym = lookup_static_symbol_aux(joined(parent_name, nested), domain)) return sym;
  if (resolved->main_type->type_specific_field != TYPE_SPECIFIC_CPLUS_STUFF) return nullptr;
  return find_symbol_in_baseclass(resolved, nested, context, domain);
}

// Compares the exact spelling of each base's name, then searches that base's own bases before
// moving to the next one. The starting type itself is never compared.
type *find_type_baseclass_by_name(type *t, std::string_view name) {
  t = check_typedef(t);
  if (t->main_type->type_specific_field != TYPE_SPECIFIC_CPLUS_STUFF) return nullptr;
  for (int i = 0; i < t->main_type->type_specific.cplus_stuff->n_baseclasses; ++i) {
    type *base = check_typedef(t->fields().at(size_t(i)).type);
    if (type_name_of(base) == name) return base;
    if (type *deeper = find_type_baseclass_by_name(base, name)) return deeper;
  }
  return nullptr;
}

type *cp_lookup_transparent_type(std::string_view name, const block *selected) {
  // The bare name is tried before any scope. With a selected block in "A::B", the spellings that
  // follow are A::B::name and then A::name.
  if (type *t = basic_lookup_transparent_type(name)) return t;
  std::string_view scope = block_scope(selected);
  while (!scope.empty()) {
    if (type *t = basic_lookup_transparent_type(joined(scope, name))) return t;
    // A scope with no qualifier left has prefix length 0, which empties it and ends the loop.
    scope = scope.substr(0, cp_entire_prefix_len(scope));
  }
  return nullptr;
}

} // namespace vesk
