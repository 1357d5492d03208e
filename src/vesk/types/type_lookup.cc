/*
 * Finds types by name and completes those known only by name. Lookups go through a table of
 * callbacks to the symbol tables, installed by set_type_symbol_services; a callback that is
 * missing counts as finding nothing or is replaced by a simple fallback. Some answers are written
 * back into the types: a typedef keeps its target, an opaque type may become a variant of its
 * definition, and a class remembers where its virtual-table pointer is. The member and pointer
 * searches rely on base classes being the first fields of a class.
 */
#include "vesk/types/type_lookup.h"

#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/names.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"

namespace vesk {

// The function resolve_incomplete does not consult this, so a caller that wants the setting
// honoured checks it before calling.
bool opaque_type_resolution = true;

namespace {

// One set for the whole program, with all members null until it is installed. Each use here tests
// its member for null first, and a new use has to do the same.
type_symbol_services services;

bool reading_symbols() { return services.reading_symbols != nullptr && services.reading_symbols(); }

std::string type_text(type *t) {
  if (services.type_to_string != nullptr) return services.type_to_string(t);
  const std::string_view name = type_name_no_tag(t);
  return name.data() != nullptr ? std::string(name) : std::string("<anonymous>");
}

} // namespace

// Replaces the whole set: a member left null in the argument removes the callback installed
// before.
void set_type_symbol_services(const type_symbol_services &s) { services = s; }

// An empty struct is opaque when marked as a stub. Where the reader marks stubs and this one has
// no mark, it is a complete type that simply has no members, like struct S {}; where the reader
// does not, the two cannot be told apart and it counts as opaque.
bool type_is_opaque(const type *t) {
  const main_type &m = *t->main_type;
  if (m.code != TYPE_CODE_STRUCT && m.code != TYPE_CODE_UNION) return false;
  if (!m.fields.empty()) return false;
  if (m.type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF && !m.type_specific.cplus_stuff->fn_fieldlists.empty())
    return false;
  return m.flag_stub || !m.flag_stub_supported;
}

// The complete type for an opaque or stub one, if the symbol tables know it; the opaque record itself becomes a
// variant of it when both belong to the same owner.
type *resolve_incomplete(type *t, bool opaque) {
  // No lookup may start while symbols are being read. Nothing is recorded, so a later call can
  // still find the complete type.
  if (reading_symbols()) return t;
  auto lookup = opaque ? services.lookup_transparent_type : services.lookup_struct_domain_type;
  if (lookup == nullptr) return t;
  const std::string_view name = type_name_no_tag(t);
  // A complaint and not an error: the incomplete type remains usable as it is.
  if (name.data() == nullptr) {
    complaint(symfile_complaints(), "stub type has NULL name");
    return t;
  }
  type *full = lookup(name);
  // Finding the type itself gives nothing more complete.
  if (full == nullptr || full == t) return t;
  // Variants on one chain share a main_type and thus an owner. A definition from another owner is
  // returned as found, with its own qualifiers.
  if (full->owner_objfile() != t->owner_objfile()) return full;
  type *variant = full;
  // The chain is a ring, so the walk ends when it is back at the start. A variant with the wanted
  // qualifiers is reused, which keeps a second one with the same flags off the ring.
  do {
    if (variant->instance_flags == t->instance_flags) return variant;
    variant = variant->chain;
  } while (variant != full);
  // The type itself is handed over as the node for the new variant, so that pointers already held
  // to it reach the complete type.
  return make_qualified_type(full, t->instance_flags, t);
}

// Null means that nothing was stored, either because symbols are being read or because the typedef
// has no name; a later call may try again.
type *find_typedef_target(type *t) {
  if (reading_symbols()) return nullptr;
  const std::string_view name = type_name_no_tag(t);
  if (name.data() == nullptr) {
    complaint(symfile_complaints(), "stub type has NULL name");
    return nullptr;
  }
  type *target = services.lookup_struct_domain_type != nullptr ? services.lookup_struct_domain_type(name) : nullptr;
  // An unknown name gets an empty type, so that the typedef has a target from now on and the
  // search is not repeated.
  if (target == nullptr) target = alloc_type_arch(get_type_arch(t));
  // Stored in main_type, where the qualified variants of the typedef see it as well.
  t->main_type->target_type = target;
  return target;
}

// Typedefs are followed first, so the result is the name of the type behind them. If that has
// none, the error names the typedef: for a typedef T of an unnamed struct the message says T.
std::string_view type_name_no_tag_or_error(type *t) {
  type *resolved = check_typedef(t);
  const std::string_view name = type_name_no_tag(resolved);
  if (name.data() != nullptr) return name;
  const std::string_view own = type_name_no_tag(t);
  objfile *owner = t->owner_objfile();
  const std::string file = owner == nullptr                   ? std::string("<arch>")
                           : services.objfile_name != nullptr ? services.objfile_name(owner)
                                                              : std::string("<unknown>");
  error("Invalid anonymous type %s [in module %s], PELK bug?", own.data() != nullptr ? own : "<anonymous>", file);
}

namespace {

// Without a language to ask, the primitive types are C's, from the architecture's table.
type *c_primitive_type(veskarch *arch, std::string_view name) {
  for (type *t : c_primitive_types(get_builtin_type(arch), false))
    if (t->name() == name) return t;
  return nullptr;
}

// The shared part of the struct, union and enum lookups. MISSING and WRONG each take the name as
// their one argument. The code relies on error not returning, since the type is used right after
// the null test.
type *lookup_tagged(std::string_view name, const block *scope, type_code code, format_string<std::string_view> missing,
                    format_string<std::string_view> wrong) {
  type *t = services.lookup_tag_symbol != nullptr ? services.lookup_tag_symbol(name, scope) : nullptr;
  if (t == nullptr) error(missing, name);
  if (t->code() != code) error(wrong, name);
  return t;
}

} // namespace

type *lookup_typename(const language_defn *language, veskarch *arch, std::string_view name, const block *scope,
                      bool noerr) {
  // Typedefs come first, so a program's own typedef hides a primitive type of the same name.
  if (services.lookup_typedef_symbol != nullptr)
    if (type *t = services.lookup_typedef_symbol(name, scope)) return t;
  // Where a language can be asked, its answer is final; the C table is not tried after it.
  type *primitive = services.language_primitive_type != nullptr ? services.language_primitive_type(language, arch, name)
                                                                : c_primitive_type(arch, name);
  if (primitive != nullptr) return primitive;
  if (noerr) return nullptr;
  error("No type named %s.", name);
}

// For "int" this looks up "unsigned int". No block is given, and a failure is an error.
type *lookup_unsigned_typename(const language_defn *language, veskarch *arch, std::string_view name) {
  return lookup_typename(language, arch, "unsigned " + std::string(name), nullptr, false);
}

// The first try may fail quietly, since a type such as long may be known without the word signed.
// For "long" it tries "signed long", then "long", and the error from the second try names the
// plain form.
type *lookup_signed_typename(const language_defn *language, veskarch *arch, std::string_view name) {
  if (type *t = lookup_typename(language, arch, "signed " + std::string(name), nullptr, true)) return t;
  return lookup_typename(language, arch, name, nullptr, false);
}

type *lookup_struct(std::string_view name, const block *scope) {
  return lookup_tagged(name, scope, TYPE_CODE_STRUCT, "No struct type named %s.",
                       "This context has class, union or enum %s, not a struct.");
}

type *lookup_union(std::string_view name, const block *scope) {
  return lookup_tagged(name, scope, TYPE_CODE_UNION, "No union type named %s.",
                       "This context has class, struct or enum %s, not a union.");
}

type *lookup_enum(std::string_view name, const block *scope) {
  return lookup_tagged(name, scope, TYPE_CODE_ENUM, "No enum type named %s.",
                       "This context has class, struct or union %s, not an enum.");
}

type *lookup_template_type(std::string_view name, type *argument, const block *scope) {
  // An argument without a name (a pointer, an anonymous struct) names no template that can be found.
  const std::string_view argument_name = argument->name();
  type *t = nullptr;
  // The symbol is matched by its full text, including the blank before the closing bracket: vec
  // with int becomes "vec<int >".
  if (argument_name.data() != nullptr && services.lookup_typedef_symbol != nullptr)
    t = services.lookup_typedef_symbol(std::string(name) + "<" + std::string(argument_name) + " >", scope);
  if (t == nullptr) error("No template type named %s.", name);
  if (t->code() != TYPE_CODE_STRUCT) error("This context has class, union or enum %s, not a struct.", name);
  return t;
}

// NOERR covers a missing member alone; a type that is neither struct nor union, once pointers and
// references are followed, raises an error in either case.
type *lookup_struct_elt_type(type *t, std::string_view name, bool noerr) {
  t = check_typedef(t);
  while (t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF) t = check_typedef(t->target());
  if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION)
    error("Type %s is not a structure or union type.", type_text(t));
  const int bases = cplus_of(t).n_baseclasses;
  const field_list &fields = t->fields();
  // Own members from last to first, leaving out the bases: with five fields and two bases it
  // visits 4, 3 and 2.
  for (size_t i = fields.size(); i-- > size_t(bases);) {
    const field &f = fields[i];
    // The members of an unnamed struct or union count as members of the class around it. A miss
    // there does not end the search, hence the quiet form.
    if (f.name.empty()) {
      if (type *found = lookup_struct_elt_type(f.type, name, true)) return found;
    } else if (strcmp_iw(f.name, name) == 0) {
      return f.type;
    }
  }
  // Bases come after the class's own members, so that a member hides an inherited one of the same
  // name.
  for (int i = bases; i-- > 0;)
    if (type *found = lookup_struct_elt_type(fields[size_t(i)].type, name, true)) return found;
  if (noerr) return nullptr;
  error("Type %s has no component named %s.", type_text(t), name);
}

// The number returned counts within the class that holds the pointer, not within T: if D inherits
// from B and the pointer is B's field 0, the answer for D is 0 with B as the holder.
int get_vptr_fieldno(type *t, type **basetypep) {
  t = check_typedef(t);
  main_type &m = *t->main_type;
  // Zero or more means the answer is already in the record, from the reader or from an earlier
  // call.
  if (m.vptr_fieldno() >= 0) {
    if (basetypep != nullptr) *basetypep = m.vptr_basetype();
    return m.vptr_fieldno();
  }
  const int bases = cplus_of(t).n_baseclasses;
  for (int i = 0; i < bases && size_t(i) < t->fields().size(); ++i) {
    type *holder = nullptr;
    const int fieldno = get_vptr_fieldno(check_typedef(t->fields()[size_t(i)].type), &holder);
    if (fieldno >= 0) {
      // The answer is remembered when both classes have one owner. Otherwise this record would
      // refer to a type whose lifetime differs from its own.
      if (holder != nullptr && holder->owner_objfile() == t->owner_objfile()) {
        m.set_vptr_fieldno(fieldno);
        m.set_vptr_basetype(holder);
      }
      if (basetypep != nullptr) *basetypep = holder;
      return fieldno;
    }
  }
  // The caller's holder is left untouched, and the failure is not recorded, so the next call
  // searches again.
  return -1;
}

// Ties three user settings to their variables. The command lists used here have to exist before
// this runs.
void _initialize_vesktypes() {
  command_tables &t = tables();
  add_setshow_zuinteger_cmd("overload", no_class, &overload_debug, "Set debugging of C++ overloading.",
                            "Show debugging of C++ overloading.",
                            "When enabled, ranking of the functions is displayed.", {},
                            show_sentence("Debugging of C++ overloading is %s.\n"), t.setdebuglist, t.showdebuglist);
  add_setshow_boolean_cmd("opaque-type-resolution", class_support, &opaque_type_resolution,
                          "Set resolution of opaque struct/class/union types (if set before loading symbols).",
                          "Show resolution of opaque struct/class/union types (if set before loading symbols).", {}, {},
                          show_sentence("Resolution of opaque struct/class/union types (if set before loading "
                                        "symbols) is %s.\n"),
                          t.setlist, t.showlist);
  add_setshow_boolean_cmd("type", class_support, &strict_type_checking, "Set strict type checking.",
                          "Show strict type checking.", {}, {}, show_sentence("Strict type checking is %s.\n"),
                          t.setchecklist, t.showchecklist);
}

} // namespace vesk
