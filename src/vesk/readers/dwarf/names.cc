// Simple, qualified and physical names of entries: the names that symbols are entered under and types are called by.
#include "formats/dwarf/entry_constants.h"
#include "libquarn/demangle/demangle.h"
#include "vesk/languages/language.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/dwarf/symbol_reading.h"
#include "vesk/support/complaints.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/objfile.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_print_options.h"

#include <cstring>
#include <string>
#include <unordered_set>

namespace vesk {
namespace {

constexpr const char *anonymous_namespace = "(anonymous namespace)";

/// Demangler options: types; physical names; Java physical names.
constexpr int demangle_qualifiers = 2, demangle_types = 16, demangle_physname = 1 | 2 | 64,
              demangle_java_physname = 1 | 2 | 4 | 32;

const char *save(dwarf2_cu &cu, std::string_view text) { return cu.objfile->objfile_obstack.copy(text).data(); }

bool is_aggregate_tag(uint32_t tag) {
  return tag == DW_TAG_class_type || tag == DW_TAG_interface_type || tag == DW_TAG_structure_type ||
         tag == DW_TAG_union_type;
}

/// The demangled form of a linkage name with the demangler's option bits, empty when it is no mangled name.
std::string demangled(std::string_view mangled, int options, dwarf2_cu &) {
  std::optional<std::string> text =
      cplus_demangle(mangled, demangle_options(uint32_t(options)), current_demangling_style());
  return text ? std::move(*text) : std::string();
}

const char *linkage_name(die_info *die, dwarf2_cu &cu) {
  const char *name = dwarf2_string_attr(die, DW_AT_linkage_name, cu);
  return name ? name : dwarf2_string_attr(die, DW_AT_MIPS_linkage_name, cu);
}

/// A type as the C family writes it (Java's types as Java writes them), in raw form (no typedef substitutions).
std::string type_text(type *t, enum language code = language_cplus, int show = -1) {
  if (t == nullptr) return "void";
  const language_defn *language = language_def(code);
  if (language == nullptr) return std::string(t->name().empty() ? t->main_type->tag_name : t->name());
  string_file text;
  language->print_type(t, "", text, show, 0, type_print_raw_options);
  return text.string();
}

/// Follows one reference attribute of the entry's own.
die_info *follow_own(die_info *die, uint32_t name, dwarf2_cu *&cu) {
  const attribute *attr = die->own_attr(name);
  if (attr == nullptr) return nullptr;
  return follow_die_ref(die, attr, cu);
}

std::string template_arguments(die_info *die, dwarf2_cu &cu) {
  std::string text;
  bool first = true;
  die->building_fullname = true;
  struct restore {
    die_info *die;
    ~restore() { die->building_fullname = false; }
  } restore{die};
  for (die_info *child = die->child; child && child->tag; child = child->sibling) {
    if (child->tag != DW_TAG_template_type_parameter && child->tag != DW_TAG_template_value_parameter) continue;
    text += first ? "<" : ", ";
    first = false;
    const attribute *type_attr = dwarf2_attr(child, DW_AT_type, cu);
    if (type_attr == nullptr) {
      complaint(symfile_complaints(), "template parameter missing DW_AT_type");
      text += "UNKNOWN_TYPE";
      continue;
    }
    type *t = die_type(child, cu);
    if (child->tag == DW_TAG_template_type_parameter) {
      text += type_text(t);
      continue;
    }
    const attribute *value_attr = dwarf2_attr(child, DW_AT_const_value, cu);
    if (value_attr == nullptr) {
      complaint(symfile_complaints(), "template parameter missing DW_AT_const_value");
      text += "UNKNOWN_VALUE";
      continue;
    }
    const dwarf_constant constant =
        dwarf2_const_value_attr(value_attr, t, dwarf2_name(child, cu), cu.comp_unit_obstack, cu);
    if (constant.bytes != nullptr || constant.baton != nullptr || constant.unavailable) {
      text += "UNKNOWN_VALUE";
    } else if (check_typedef(t)->main_type->flag_nosign) {
      // A plain char prints as a character literal.
      const char c = char(constant.value);
      text += c >= ' ' && c < 127 && c != '\'' && c != '\\' ? std::string{'\'', c, '\''}
                                                            : "'\\" + std::to_string(constant.value & 0xff) + "'";
    } else {
      text +=
          check_typedef(t)->is_unsigned() ? std::to_string(ULONGEST(constant.value)) : std::to_string(constant.value);
    }
  }
  if (!first) text += text.back() == '>' ? " >" : ">";
  return text;
}

/// The parameter list of a function type, as C writes it.
std::string parameter_list(type *function_type, enum language code) {
  std::string text = "(";
  const auto &fields = function_type->fields();
  bool any = false;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].artificial) continue;
    if (any) text += ", ";
    any = true;
    text += type_text(fields[i].type, code == language_java ? language_java : language_cplus);
  }
  if (function_type->main_type->flag_varargs)
    text += any ? ", ..." : "...";
  else if (!any && function_type->main_type->flag_prototyped && code != language_java)
    text += "void";
  return text + ")";
}

} // namespace

die_info *dwarf2_extension(die_info *die, dwarf2_cu *&ext_cu) { return follow_own(die, DW_AT_extension, ext_cu); }

die_info *die_specification(die_info *die, dwarf2_cu *&spec_cu) {
  const attribute *attr = die->own_attr(DW_AT_specification);
  if (attr == nullptr) attr = die->own_attr(DW_AT_abstract_origin);
  return attr ? follow_die_ref(die, attr, spec_cu) : nullptr;
}

namespace {

/// What an aggregate without a name of its own is called after its linkage name: `final` when `name` is the
/// answer, else `attr` is the linkage name's attribute, to be made canonical as a name would be.
struct aggregate_name {
  const char *name = nullptr;
  attribute *attr = nullptr;
  bool final = true;
};

/// Kept apart from `dwarf2_name`, which nearly every entry asks for, so that its rare work costs the common path
/// nothing.
[[gnu::noinline]] aggregate_name aggregate_linkage_name(die_info *die, dwarf2_cu &cu) {
  attribute *linkage = const_cast<attribute *>(dwarf2_attr(die, DW_AT_linkage_name, cu));
  if (linkage == nullptr) linkage = const_cast<attribute *>(dwarf2_attr(die, DW_AT_MIPS_linkage_name, cu));
  if (linkage == nullptr || !attr_form_is_string(linkage) || linkage->string() == nullptr) return {};
  if (!linkage->string_is_canonical) {
    const std::string text = demangled(linkage->string(), demangle_types, cu);
    if (!text.empty()) {
      linkage->u.str = save(cu, text);
      linkage->string_is_canonical = true;
    }
  }
  if (linkage->string_is_canonical) {
    const char *base = std::strrchr(linkage->string(), ':');
    return {base && base > linkage->string() && base[-1] == ':' ? base + 1 : linkage->string()};
  }
  return {linkage->string(), linkage, false};
}

} // namespace

const char *linkage_only_function_name(const char *linkage, dwarf2_cu &cu) {
  if (linkage == nullptr) return nullptr;
  // A linkage name that does not demangle, as a static initialiser's `_GLOBAL__sub_I_st.cc`, is the function's name
  // as it stands.
  const std::string text = cu.language == language_cplus ? demangled(linkage, demangle_qualifiers, cu) : "";
  return text.empty() ? linkage : save(cu, text);
}

const char *dwarf2_name(die_info *die, dwarf2_cu &cu) {
  const attribute *attr = dwarf2_attr(die, DW_AT_name, cu);
  const char *name = attr && attr_form_is_string(attr) ? attr->string() : nullptr;
  // An inlined copy is named as its origin, which may have a linkage name alone, as a thunk has.
  if (name == nullptr && (die->tag == DW_TAG_subprogram || die->tag == DW_TAG_inlined_subroutine))
    return linkage_only_function_name(linkage_name(die, cu), cu);
  if (name == nullptr && !is_aggregate_tag(die->tag)) return nullptr;

  switch (die->tag) {
  case DW_TAG_compile_unit:
  case DW_TAG_partial_unit:
  case DW_TAG_enumeration_type:
  case DW_TAG_enumerator: return name;
  case DW_TAG_subprogram:
    if (cu.language == language_java && name && std::strcmp(name, "<init>") == 0) {
      dwarf2_cu *spec_cu = &cu;
      if (die_info *spec = die_specification(die, spec_cu)) return dwarf2_name(spec, *spec_cu);
      for (die_info *parent = die->parent; parent; parent = parent->parent) {
        if (parent->tag == DW_TAG_class_type) return dwarf2_name(parent, cu);
        if (parent->tag == DW_TAG_compile_unit || parent->tag == DW_TAG_partial_unit) break;
      }
    }
    break;
  case DW_TAG_class_type:
  case DW_TAG_interface_type:
  case DW_TAG_structure_type:
  case DW_TAG_union_type:
    // Names that compilers make up for unnamed aggregates are no names.
    if (name && (std::strncmp(name, "._", 2) == 0 || std::strncmp(name, "<anonymous", 10) == 0)) return nullptr;
    if (name == nullptr) {
      const aggregate_name named = aggregate_linkage_name(die, cu);
      if (named.attr == nullptr || named.final) return named.name;
      attr = named.attr;
      name = named.name;
    }
    break;
  default: break;
  }
  if (attr && !attr->string_is_canonical) {
    attribute *mutable_attr = const_cast<attribute *>(attr);
    // Only C++ spells a name in a canonical form of its own; the names of every other language stand as they are.
    mutable_attr->u.str =
        cu.language == language_cplus ? dwarf2_canonicalize_name(name, cu, cu.objfile->objfile_obstack) : name;
    mutable_attr->string_is_canonical = true;
    return mutable_attr->u.str;
  }
  return name;
}

const char *dwarf2_canonicalize_name(const char *name, dwarf2_cu &cu, objalloc &obstack) {
  if (name == nullptr || cu.language != language_cplus) return name;
  const std::optional<std::string> canonical = installed_cplus_name_services().canonicalize_string(name);
  return canonical ? obstack.copy(*canonical).data() : name;
}

namespace {

/// Specifications and parents are followed at most this deep: only damaged DWARF goes further, in a cycle.
constexpr int max_scope_depth = 64;

void scope_too_deep(const die_info *die, dwarf2_cu &cu) {
  complaint(symfile_complaints(), "DIE 0x%x is in a cycle of scopes or specifications [in module %s]",
            unsigned(die->offset), objfile_name_of(cu));
}

bool needs_namespace(die_info *die, dwarf2_cu &cu, int depth);
const char *prefix_of(die_info *die, dwarf2_cu &cu, int depth);

} // namespace

bool die_needs_namespace(die_info *die, dwarf2_cu &cu) { return needs_namespace(die, cu, 0); }

namespace {

bool needs_namespace(die_info *die, dwarf2_cu &cu, int depth) {
  if (depth > max_scope_depth) {
    scope_too_deep(die, cu);
    return false;
  }
  switch (die->tag) {
  case DW_TAG_namespace:
  case DW_TAG_typedef:
  case DW_TAG_class_type:
  case DW_TAG_interface_type:
  case DW_TAG_structure_type:
  case DW_TAG_union_type:
  case DW_TAG_enumeration_type:
  case DW_TAG_enumerator:
  case DW_TAG_subprogram:
  // An inlined copy of a function is named as the function itself, with its scopes.
  case DW_TAG_inlined_subroutine:
  case DW_TAG_member:
  case DW_TAG_imported_declaration: return true;
  case DW_TAG_variable:
  case DW_TAG_constant: {
    if (const attribute *spec = die->own_attr(DW_AT_specification)) {
      dwarf2_cu *spec_cu = &cu;
      die_info *target = follow_die_ref(die, spec, spec_cu);
      return target && target != die && needs_namespace(target, *spec_cu, depth + 1);
    }
    const bool external = die->own_attr(DW_AT_external) != nullptr;
    const bool in_namespace =
        die->parent && (die->parent->tag == DW_TAG_namespace || die->parent->tag == DW_TAG_module);
    if (!external && !in_namespace) return false;
    if (die->parent && (die->parent->tag == DW_TAG_lexical_block || die->parent->tag == DW_TAG_try_block ||
                        die->parent->tag == DW_TAG_catch_block || die->parent->tag == DW_TAG_subprogram))
      return false;
    return true;
  }
  default: return false;
  }
}

} // namespace

const char *namespace_name(die_info *die, bool &is_anonymous, dwarf2_cu &cu) {
  dwarf2_cu *ext_cu = &cu;
  std::unordered_set<die_info *> seen;
  for (die_info *current = die; current && seen.insert(current).second;) {
    if (const char *name = dwarf2_name(current, *ext_cu)) {
      is_anonymous = false;
      return name;
    }
    current = dwarf2_extension(current, ext_cu);
  }
  is_anonymous = true;
  return anonymous_namespace;
}

const char *typename_concat(objalloc &obstack, const char *prefix, const char *suffix, bool physname, dwarf2_cu &cu) {
  const std::string_view p = prefix ? prefix : "", s = suffix ? suffix : "";
  std::string joined;
  if (p.empty() || s.empty()) {
    joined = std::string(p) + std::string(s);
  } else if (cu.language == language_java) {
    joined = std::string(p) + "." + std::string(s);
  } else if (cu.language == language_fortran && physname) {
    joined = "__" + std::string(p) + "_MOD_" + std::string(s);
  } else {
    joined = std::string(p) + "::" + std::string(s);
  }
  return obstack.copy(joined).data();
}

const char *determine_prefix(die_info *die, dwarf2_cu &cu) { return prefix_of(die, cu, 0); }

namespace {

const char *prefix_of(die_info *die, dwarf2_cu &cu, int depth) {
  if (depth > max_scope_depth) {
    scope_too_deep(die, cu);
    return "";
  }
  if (cu.language != language_cplus && cu.language != language_java && cu.language != language_fortran) return "";

  if (is_aggregate_tag(die->tag) && die->own_attr(DW_AT_name) == nullptr) {
    const attribute *linkage = die->own_attr(DW_AT_linkage_name);
    if (linkage == nullptr) linkage = die->own_attr(DW_AT_MIPS_linkage_name);
    if (linkage && attr_form_is_string(linkage) && linkage->string()) {
      if (!linkage->string_is_canonical) dwarf2_name(die, cu);
      const std::string_view text = linkage->string();
      const size_t colons = text.rfind("::");
      return colons == text.npos || colons == 0 ? "" : save(cu, text.substr(0, colons));
    }
  }

  dwarf2_cu *spec_cu = &cu;
  die_info *parent;
  if (const attribute *spec = die->own_attr(DW_AT_specification)) {
    die_info *spec_die = follow_die_ref(die, spec, spec_cu);
    parent = spec_die ? spec_die->parent : nullptr;
  } else if (const attribute *origin = die->own_attr(DW_AT_abstract_origin)) {
    // A concrete or inlined instance lies where it was placed or called; its scope is its origin's, which may in
    // turn be the out-of-class definition of a member declared in its class.
    die_info *origin_die = follow_die_ref(die, origin, spec_cu);
    return origin_die && origin_die != die ? prefix_of(origin_die, *spec_cu, depth + 1) : "";
  } else {
    parent = die->parent;
  }
  if (parent == nullptr) return "";
  if (parent->building_fullname) {
    const char *parent_name = dwarf2_name(parent, *spec_cu), *own = dwarf2_name(die, cu);
    complaint(symfile_complaints(), "template param type '%s' defined within parent '%s'", own ? own : "<unknown>",
              parent_name ? parent_name : "<unknown>");
    return "";
  }
  switch (parent->tag) {
  case DW_TAG_namespace: {
    type *t = read_type_die(parent, *spec_cu);
    if (t == nullptr) return "";
    if (cu.language == language_cplus && t->main_type->tag_name == "::") return "";
    return t->main_type->tag_name.data() ? save(cu, t->main_type->tag_name) : "";
  }
  case DW_TAG_class_type:
  case DW_TAG_interface_type:
  case DW_TAG_structure_type:
  case DW_TAG_union_type:
  case DW_TAG_module: {
    type *t = read_type_die(parent, *spec_cu);
    if (t == nullptr || t->main_type->tag_name.empty()) return "";
    return save(cu, t->main_type->tag_name);
  }
  case DW_TAG_enumeration_type: {
    // A scoped enumeration names its enumerators in its own scope; a plain one in the scope that holds it.
    if (!dwarf2_flag_true_p(parent, DW_AT_enum_class, *spec_cu)) return prefix_of(parent, *spec_cu, depth + 1);
    type *t = read_type_die(parent, *spec_cu);
    if (t == nullptr || t->main_type->tag_name.empty()) return "";
    return save(cu, t->main_type->tag_name);
  }
  case DW_TAG_compile_unit:
  case DW_TAG_partial_unit: return "";
  default: return prefix_of(parent, *spec_cu, depth + 1);
  }
}

} // namespace

namespace {

/// The name of an entry of a language with scopes, with the scopes that hold it (and for a physical name, a
/// function's parameters).
[[gnu::noinline]] const char *scoped_name(const char *name, die_info *die, dwarf2_cu &cu, bool physname) {
  const char *prefix = determine_prefix(die, cu);
  std::string text = *prefix ? typename_concat(cu.comp_unit_obstack, prefix, name, physname, cu) : name;
  if (cu.language == language_cplus && text.find('<') == text.npos) text += template_arguments(die, cu);
  size_t without_parameters = std::string::npos;
  if (physname && die->tag == DW_TAG_subprogram && (cu.language == language_cplus || cu.language == language_java)) {
    if (type *t = read_type_die(die, cu); t && t->code() == TYPE_CODE_FUNC) {
      without_parameters = text.size();
      text += parameter_list(t, cu.language);
      // A Java method's name carries its return type too.
      if (cu.language == language_java) text += type_text(t->target(), language_java, 0);
      if (cu.language == language_cplus && !t->fields().empty() && t->fields()[0].artificial) {
        type *self = t->fields()[0].type ? check_typedef(t->fields()[0].type) : nullptr;
        if (self && self->code() == TYPE_CODE_PTR && self->target() &&
            (self->target()->instance_flags & TYPE_INSTANCE_FLAG_CONST))
          text += " const";
      }
    }
  }
  if (cu.language == language_cplus) {
    if (std::optional<std::string> canonical = installed_cplus_name_services().canonicalize_string(text))
      text = std::move(*canonical);
    // Frames, look-ups and listings take a function's parameters off its name through the C++ name parser; a name
    // that the compiler made up and no declaration can spell, as the initialiser `__cxx_global_var_init.1`, is
    // kept without them, as it stands.
    else if (without_parameters != std::string::npos && !installed_cplus_name_services().remove_params(text))
      text.resize(without_parameters);
  }
  return save(cu, text);
}

/// The physical name of an entry that has a linkage name.
[[gnu::noinline]] const char *physname_from_linkage(const char *name, const char *mangled, die_info *die,
                                                    dwarf2_cu &cu) {
  if (cu.language == language_go) return mangled;
  const std::string text =
      demangled(mangled, cu.language == language_java ? demangle_java_physname : demangle_physname, cu);
  const char *canonical = text.empty() ? mangled : save(cu, text);
  if (check_physname()) {
    const char *computed = dwarf2_compute_name(name, die, cu, true);
    if (computed && std::strcmp(computed, canonical) != 0) {
      complaint(symfile_complaints(),
                "Computed physname <%s> does not match demangled <%s> (from linkage <%s>) - DIE at 0x%x [in module "
                "%s]",
                computed, canonical, mangled, unsigned(die->offset), objfile_name_of(cu));
    } else if (computed) {
      return computed;
    }
  }
  return canonical;
}

} // namespace

// The plain case, a name that no scope qualifies, is most entries' and is kept to a few tests here.
const char *dwarf2_compute_name(const char *name, die_info *die, dwarf2_cu &cu, bool physname) {
  if (name == nullptr) name = dwarf2_name(die, cu);
  if (cu.language == language_ada || (cu.language == language_fortran && physname))
    if (const char *linkage = linkage_name(die, cu)) return linkage;
  if (name == nullptr) return nullptr;
  if ((cu.language != language_cplus && cu.language != language_java && cu.language != language_fortran) ||
      !die_needs_namespace(die, cu))
    return name;
  return scoped_name(name, die, cu, physname);
}

const char *dwarf2_full_name(const char *name, die_info *die, dwarf2_cu &cu) {
  return dwarf2_compute_name(name, die, cu, false);
}

const char *dwarf2_physname(const char *name, die_info *die, dwarf2_cu &cu) {
  if (!die_needs_namespace(die, cu)) return dwarf2_compute_name(name, die, cu, true);
  const char *mangled = linkage_name(die, cu);
  if (mangled == nullptr) return dwarf2_compute_name(name, die, cu, true);
  return physname_from_linkage(name, mangled, die, cu);
}

} // namespace vesk
