// Class types read from the running program. Every Java object starts with a dispatch table whose `class` member
// points to its class object; the class object names the class, its superclass, fields and methods. Each class read
// becomes a structure type and a symbol in a record of the program space that has no file behind it, so that it is
// read once and found again by name.
#include "vesk/languages/java/java_language.h"

#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/dictionary.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/parse.h"
#include "vesk/values/scalar_conversion.h"

#include <map>
#include <memory>
#include <set>

namespace vesk {
namespace {

/// Java's class files cannot describe more: names are at most 65535 bytes, and a class has at most 65535 fields and
/// as many methods. A class object that claims more is damaged.
constexpr int64_t java_class_file_limit = 65535;

constexpr int ACC_PRIVATE = 0x0002, ACC_PROTECTED = 0x0004, ACC_STATIC = 0x0008, ACC_UNRESOLVED = 0x8000;

/// The record of the class types of one program space, and the dictionary of its class symbol table.
struct dynamics {
  objfile *record = nullptr;
  symtab *classes = nullptr;
  std::unique_ptr<dictionary> global, file;
};

struct classes_state {
  std::map<program_space *, dynamics> by_space;
  /// Classes whose reading failed part way: they are read again when next asked for, so that the failure shows
  /// each time instead of a class with nothing in it.
  std::set<const main_type *> unfinished;
  bool watching = false;
};

classes_state &state() {
  static classes_state s;
  return s;
}

/// The record goes with the program space's shared libraries; the next class read makes a new one.
void jv_per_objfile_free(objfile *record) {
  for (auto it = state().by_space.begin(); it != state().by_space.end(); ++it) {
    if (it->second.record != record) continue;
    vesk_assert_as(record->pspace == it->first, "jv_per_objfile_free", "objfile == dynamics_objfile");
    state().by_space.erase(it);
    std::erase_if(state().unfinished,
                  [record](const main_type *m) { return m->flag_objfile_owned && m->owner.objfile == record; });
    return;
  }
}

dynamics &current_dynamics(veskarch *arch) {
  if (!state().watching) {
    observers().free_objfile.attach([](objfile *record) { jv_per_objfile_free(record); });
    state().watching = true;
  }
  dynamics &d = state().by_space[current_program_space()];
  if (d.record == nullptr) {
    d.record = allocate_objfile(nullptr, "", OBJF_SOLIB | OBJF_NOT_FILENAME);
    d.record->per_orx->arch = arch;
  }
  return d;
}

/// The class symbol table, made with its two blocks when the record has none yet.
dictionary &class_dictionary(dynamics &d) {
  if (d.classes != nullptr) return *d.global;
  objalloc &arena = d.record->objfile_obstack;
  d.classes = allocate_symtab("<java-classes>", *d.record);
  d.classes->language = language_java;
  d.global = dict_create_hashed_expandable();
  d.file = dict_create_linear_expandable();
  global_block *global = allocate_global_block(arena);
  global->dict = d.global.get();
  block *file = allocate_block(arena);
  file->dict = d.file.get();
  file->superblock = global;
  auto *vector = arena.make<blockvector>();
  vector->blocks = {global, file};
  d.classes->blockvector = vector;
  symbols_changed();
  d.classes->primary = true;
  set_block_symtab(*global, d.classes);
  return *d.global;
}

void add_class_symbol(dynamics &d, type *t, CORE_ADDR address) {
  dictionary &dict = class_dictionary(d);
  symbol *sym = d.record->objfile_obstack.make<symbol>();
  sym->ginfo.language = language_java;
  sym->ginfo.name = t->main_type->tag_name;
  sym->ginfo.value.address = address;
  sym->aclass_index = LOC_TYPEDEF;
  sym->domain = STRUCT_DOMAIN;
  sym->type = t;
  sym->symtab = d.classes;
  dict_add_symbol(dict, sym);
}

value_ref_ptr member(value_ref_ptr object, const char *name) {
  return value_struct_elt(object, nullptr, name, nullptr, "structure");
}

int64_t checked_count(value_ref_ptr object, const char *name) {
  const int64_t count = value_as_long(*member(object, name));
  if (count < 0 || count > java_class_file_limit) error("Java class object has an invalid %s (%ld)", name, long(count));
  return count;
}

void set_bit(std::vector<uint8_t> &bits, size_t index) { bits[index / 8] |= uint8_t(1u << (index % 8)); }

/// The unqualified name: the text after the tag name's last ".".
std::string_view unqualified(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

void link_fields(veskarch *arch, type *t, cplus_struct_type &cplus, value_ref_ptr class_value, int base_count,
                 int64_t field_count, objalloc &arena) {
  value_ref_ptr fields = member(class_value, "fields");
  if (field_count == 0) return;
  value_ref_ptr record = value_ind(*fields);
  for (int64_t i = 0; i < field_count; ++i) {
    const size_t index = size_t(base_count + i);
    if (i > 0) record = value_at(record->type, value_address(*record) + check_typedef(record->type)->length);
    field &f = t->main_type->fields[index];
    f.name = get_java_utf8_name(arena, *member(record, "name"));
    const int64_t flags = value_as_long(*member(record, "accflags"));
    if (flags & ACC_PRIVATE) set_bit(cplus.private_field_bits, index);
    if (flags & ACC_PROTECTED) set_bit(cplus.protected_field_bits, index);
    const int64_t boffset = value_as_long(*member(member(record, "info"), "boffset"));
    if (flags & ACC_STATIC) {
      f.loc_kind = FIELD_LOC_KIND_PHYSADDR;
      f.loc.physaddr = uint64_t(boffset);
    } else {
      f.loc.bitpos = int32_t(boffset * 8);
    }
    if (flags & ACC_UNRESOLVED) {
      f.type = get_java_object_type();
    } else {
      type *field_type = type_from_class(arch, *member(record, "type"));
      if (field_type != nullptr && check_typedef(field_type)->code() == TYPE_CODE_STRUCT)
        field_type = lookup_pointer_type(field_type);
      f.type = field_type;
    }
  }
}

void link_methods(type *t, cplus_struct_type &cplus, value_ref_ptr class_value, int64_t method_count, objalloc &arena) {
  if (method_count == 0) return;
  const std::string_view class_name = unqualified(t->main_type->tag_name);
  veskarch *arch = get_type_arch(t);
  type *returns_void = get_builtin_java_type(arch).builtin_void;
  value_ref_ptr record = value_ind(*member(class_value, "methods"));
  std::vector<fn_fieldlist> &lists = cplus.fn_fieldlists;
  for (int64_t i = 0; i < method_count; ++i) {
    if (i > 0) record = value_at(record->type, value_address(*record) + check_typedef(record->type)->length);
    std::string_view name = get_java_utf8_name(arena, *member(record, "name"));
    if (name == "<init>") name = class_name;
    fn_field method;
    method.physname = "";
    method.is_stub = true;
    method.type = make_function_type(returns_void, nullptr);
    method.type->main_type->code = TYPE_CODE_METHOD;
    // Methods are grouped by name, the groups in the order of each name's first method.
    auto same = std::find_if(lists.rbegin(), lists.rend(), [&](const fn_fieldlist &l) { return l.name == name; });
    if (same != lists.rend()) {
      same->fn_fields.push_back(method);
    } else {
      lists.push_back(fn_fieldlist{name, {method}});
    }
  }
}

type *link_or_mark(veskarch *arch, type *t, value &class_value) {
  try {
    return java_link_class_type(arch, t, class_value);
  } catch (const vesk_exception &) {
    state().unfinished.insert(t->main_type);
    throw;
  }
}

} // namespace

std::string_view get_java_utf8_name(objalloc &arena, value &name_value) {
  value_ref_ptr name(&name_value);
  value_ref_ptr length = member(name, "length");
  const int64_t count = value_as_long(*length);
  if (count < 0 || count > java_class_file_limit)
    error("Java class object has a name of invalid length (%ld)", long(count));
  const CORE_ADDR start = value_address(*length) + check_typedef(length->type)->length;
  std::string text(size_t(count), '\0');
  read_memory(start, reinterpret_cast<uint8_t *>(text.data()), text.size());
  return arena.copy(text);
}

objfile *get_dynamics_objfile(veskarch *arch) { return current_dynamics(arch).record; }

type *java_lookup_class(std::string_view name) {
  symbol *sym = lookup_symbol(name, pstate().expression_context_block, STRUCT_DOMAIN, nullptr);
  return sym != nullptr ? sym->type : nullptr;
}

type *get_java_object_type() {
  symbol *sym = lookup_symbol("java.lang.Object", nullptr, STRUCT_DOMAIN, nullptr);
  if (sym == nullptr) error("cannot find java.lang.Object");
  return sym->type;
}

int get_java_object_header_size(veskarch *) { return int(get_java_object_type()->length); }

bool is_object_type(type *t) {
  t = check_typedef(t);
  if (t->code() != TYPE_CODE_PTR) return false;
  type *target = check_typedef(t->target());
  if (target->code() != TYPE_CODE_STRUCT) return false;
  // The root of the first bases; a damaged chain that loops ends where it started.
  for (int depth = 0; n_baseclasses(target) > 0 && depth < 1000; ++depth)
    target = check_typedef(target->fields()[0].type);
  if (target->main_type->tag_name == "java.lang.Object") return true;
  return !target->fields().empty() && target->fields()[0].name == "vtable";
}

value_ref_ptr java_class_from_object(value &object) {
  value_ref_ptr v(&object);
  type *t = check_typedef(v->type);
  if (t->code() == TYPE_CODE_PTR && check_typedef(t->target())->length == 0)
    v = value_at(get_java_object_type(), value_as_address(*v));
  return member(member(v, "vtable"), "class");
}

type *type_from_class(veskarch *arch, value &class_value) {
  value_ref_ptr clas(&class_value);
  if (check_typedef(clas->type)->code() == TYPE_CODE_PTR) {
    if (value_as_address(*clas) == 0) return nullptr;
    clas = value_ind(*clas);
  }
  const CORE_ADDR address = value_address(*clas);
  // A primitive class is marked by a dispatch table whose low 31 bits are all ones.
  const CORE_ADDR vtable = value_as_address(*value_struct_elt(clas, nullptr, "vtable", nullptr, "struct"));
  if ((vtable & 0x7fffffff) == 0x7fffffff)
    return java_primitive_type(arch, int(value_as_long(*member(clas, "method_count"))));

  dynamics &d = current_dynamics(arch);
  objalloc &arena = d.record->objfile_obstack;
  std::string name(get_java_utf8_name(arena, *member(clas, "name")));
  std::replace(name.begin(), name.end(), '/', '.');
  // An array class is known by the source form of its signature, as its symbol is named.
  const bool array_class = !name.empty() && name[0] == '[';
  if (array_class) name = java_demangle_type_signature(name);
  type *t = java_lookup_class(name);
  if (t != nullptr && state().unfinished.erase(t->main_type) == 0) return t;
  if (t != nullptr) return link_or_mark(arch, t, *clas);

  t = alloc_type(d.record);
  t->main_type->code = TYPE_CODE_STRUCT;
  allocate_cplus_struct_type(t);
  if (array_class) {
    value_ref_ptr elements = member(clas, "methods");
    elements->type = lookup_pointer_type(clas->type);
    t->main_type->target_type = type_from_class(arch, *elements);
  }
  t->main_type->tag_name = arena.copy(name);
  add_class_symbol(d, t, address);
  return link_or_mark(arch, t, *clas);
}

type *java_link_class_type(veskarch *arch, type *t, value &class_value) {
  value_ref_ptr clas(&class_value);
  const std::string_view name = t->main_type->tag_name;
  // Only a type given no tag name at all is a fault here; a class object may name its class with no text.
  vesk_assert_as(name.data() != nullptr, "java_link_class_type", "name != NULL");
  objalloc &arena = get_dynamics_objfile(arch)->objfile_obstack;
  // The counts are checked before the type changes, so that a damaged class object leaves it as it was.
  const int64_t field_count = checked_count(clas, "field_count");
  const int64_t method_count = checked_count(clas, "method_count");
  cplus_struct_type &cplus = allocate_cplus_struct_type(t);
  cplus.is_java = true;
  cplus.fn_fieldlists.clear();

  type *base = nullptr;
  bool base_private = false;
  if (name == "java.lang.Object") {
    base = get_java_object_type();
    if (base->code() == TYPE_CODE_PTR) base = base->target();
    base_private = true;
  } else {
    base = type_from_class(arch, *member(clas, "superclass"));
  }
  // A damaged class object can make a class its own superclass, directly or further up: every walk of the bases
  // (member lookup, printing) would then never end.
  int64_t depth = 0;
  for (type *up = base; up != nullptr; ++depth) {
    if (up->main_type == t->main_type || depth > java_class_file_limit)
      error("The superclasses of Java class %s lead back to it", std::string(name));
    up = n_baseclasses(up) > 0 ? check_typedef(up->fields()[0].type) : nullptr;
  }
  const int base_count = base != nullptr ? 1 : 0;
  cplus.n_baseclasses = int16_t(base_count);

  const size_t nfields = size_t(field_count) + size_t(base_count) + 1;
  allocate_fields(*t->main_type, nfields);
  cplus.private_field_bits.assign(nfields / 8 + 1, 0);
  cplus.protected_field_bits.assign(nfields / 8 + 1, 0);
  cplus.ignore_field_bits.assign(nfields / 8 + 1, 0);
  cplus.virtual_field_bits.assign(size_t(base_count) / 8 + 1, 0);

  if (base != nullptr && name.size() > 2 && name.back() == ']')
    t->length = base->length + 4;
  else
    t->length = uint32_t(value_as_long(*member(clas, "size_in_bytes")));

  if (base != nullptr) {
    field &b = t->main_type->fields[0];
    b.type = base;
    b.name = base->name().empty() ? base->main_type->tag_name : base->name();
    if (base_private) set_bit(cplus.private_field_bits, 0);
  }
  // The class object itself, as a last member that printers leave out.
  field &dummy = t->main_type->fields[nfields - 1];
  dummy.name = "class";
  dummy.loc_kind = FIELD_LOC_KIND_PHYSADDR;
  dummy.loc.physaddr = value_address(*clas);
  dummy.type = clas->type;
  set_bit(cplus.private_field_bits, nfields - 1);

  link_fields(arch, t, cplus, clas, base_count, field_count, arena);
  link_methods(t, cplus, clas, method_count, arena);
  return t;
}

} // namespace vesk
