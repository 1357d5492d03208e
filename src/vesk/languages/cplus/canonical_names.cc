// C++ names brought to one spelling through the name parser: canonical forms with and without typedefs replaced,
// and the class, method and function parts of a name.
#include "vesk/languages/cplus/canonical_names.h"

#include "vesk/languages/cplus/cp_abi.h"
#include "vesk/languages/cplus/cp_name_parser.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"

#include "libquarn/demangle/current/current_abi.h"
#include "libquarn/demangle/current/tree_builder.h"

#include <array>

namespace vesk {
namespace {

/// Typedefs of the standard library that names keep as they are written.
constexpr std::array<std::string_view, 4> ignored_typedefs{"std::istream", "std::iostream", "std::ostream",
                                                           "std::string"};

demangle_component *own_node(const demangle_component *node) { return const_cast<demangle_component *>(node); }

/// A text kept as long as the tree that points to it.
std::string_view keep(demangle_parse_info &info, std::string text) {
  return info.obstack.emplace_back(std::move(text));
}

void set_name(demangle_component &node, std::string_view text) {
  node = {};
  if (!cplus_demangle_fill_name(node, text)) assertion_failed(__FILE__, __LINE__, "set_name", "text != NULL");
}

/// Whether the name is a plain identifier, canonical as it stands. "signed" and "unsigned" alone are not: they name
/// int.
bool already_canonical(std::string_view name) {
  if (name.empty() || name == "unsigned" || name == "signed") return false;
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

symbol *lookup_quietly(std::string_view name) {
  symbol *sym = nullptr;
  (void)catch_exception(RETURN_MASK_ERROR, [&] { sym = lookup_symbol(name, nullptr, VAR_DOMAIN, nullptr); });
  return sym;
}

void replace_typedefs(demangle_parse_info &info, demangle_component *node, const typedef_finder *finder);

/// The type as the demangler spells it in a function's name: a vector is its element type followed by
/// " __vector(N)", where the type printer writes the attribute that declares it.
std::optional<std::string> demangler_spelling(type *t) {
  if (t->code() == TYPE_CODE_ARRAY && t->main_type->flag_vector && t->target() != nullptr) {
    const ULONGEST element = check_typedef(t->target())->length;
    if (element == 0) return std::nullopt;
    std::optional<std::string> printed = type_to_string(t->target());
    if (!printed) return std::nullopt;
    return *printed + " __vector(" + std::to_string(t->length / element) + ")";
  }
  return type_to_string(t);
}

/// Replaces a name node that names a typedef by the tree of the type it stands for. Whether it did.
bool inspect_type(demangle_parse_info &info, demangle_component *node, const typedef_finder *finder) {
  const std::string name(node->text());
  for (std::string_view ignored : ignored_typedefs)
    if (name == ignored) return false;
  symbol *sym = lookup_quietly(name);
  if (sym == nullptr) return false;
  if (finder != nullptr) {
    // The finder decides alone: it names the typedef the user prefers, or nothing.
    std::optional<std::string> replacement = (*finder)(sym->type);
    if (!replacement) return false;
    set_name(*node, keep(info, std::move(*replacement)));
    return true;
  }
  if (sym->aclass() != LOC_TYPEDEF || sym->type == nullptr) return false;
  type *original = sym->type;
  if (original->code() == TYPE_CODE_NAMESPACE) {
    // A namespace that is not an alias keeps its name.
    if (original->name() == name) return false;
  }
  // The last typedef of the chain, the one whose target is no longer a typedef.
  type *last = original;
  while (last->target() != nullptr && last->target()->code() == TYPE_CODE_TYPEDEF) last = last->target();
  type *resolved = original;
  if (catch_exception(RETURN_MASK_ERROR, [&] { resolved = check_typedef(original); })) return false;
  bool anonymous = false;
  if ((resolved->code() == TYPE_CODE_ENUM || resolved->code() == TYPE_CODE_STRUCT ||
       resolved->code() == TYPE_CODE_UNION) &&
      resolved->name().empty()) {
    resolved = last;
    anonymous = true;
  }
  if (resolved == original) return false;
  std::optional<std::string> printed;
  if (catch_exception(RETURN_MASK_ERROR, [&] { printed = demangler_spelling(resolved); }) || !printed) return false;
  const std::string_view text = keep(info, std::move(*printed));
  if (demangle_parse_info_up replacement = cp_demangled_name_to_comp(text, nullptr)) {
    cp_merge_demangle_parse_infos(info, node, std::move(replacement));
    if (!anonymous) replace_typedefs(info, node, finder);
  } else {
    std::optional<std::string> canonical = cp_canonicalize_string(text);
    set_name(*node, canonical ? keep(info, std::move(*canonical)) : text);
  }
  return true;
}

/// A qualified name, component by component: a prefix that names a typedef is replaced whole.
void replace_typedefs_qualified_name(demangle_parse_info &info, demangle_component *top, const typedef_finder *finder) {
  std::string prefix;
  const demangle_component *part = top;
  while (part->type == DEMANGLE_COMPONENT_QUAL_NAME) {
    if (part->left->type == DEMANGLE_COMPONENT_NAME) {
      demangle_component candidate;
      set_name(candidate, keep(info, prefix + std::string(part->left->text())));
      if (inspect_type(info, &candidate, finder)) {
        std::optional<std::string> printed = cp_comp_to_string(&candidate, 100);
        if (!printed) return;
        // The top node's left becomes the substituted prefix; its right, the rest of the chain.
        demangle_component *left = own_node(top->left);
        set_name(*left, keep(info, std::move(*printed)));
        top->right = part->right;
        prefix.clear();
        part = top;
        continue;
      }
      prefix += part->left->text();
    } else {
      replace_typedefs(info, own_node(part->left), finder);
      std::optional<std::string> printed = cp_comp_to_string(part->left, 100);
      if (!printed) return;
      prefix += *printed;
    }
    prefix += "::";
    part = part->right;
  }
  if (part->type == DEMANGLE_COMPONENT_NAME) {
    // The whole name, inspected as one.
    set_name(*top, keep(info, prefix + std::string(part->text())));
    inspect_type(info, top, finder);
  } else {
    replace_typedefs(info, own_node(part), finder);
  }
}

/// Drops top-level const and volatile from a parameter, which do not change a function's type.
void check_cv_qualifiers(demangle_component *node) {
  while (node->left != nullptr &&
         (node->left->type == DEMANGLE_COMPONENT_CONST || node->left->type == DEMANGLE_COMPONENT_VOLATILE))
    node->left = node->left->left;
}

void replace_typedefs(demangle_parse_info &info, demangle_component *node, const typedef_finder *finder) {
  if (node == nullptr) return;
  if (finder != nullptr &&
      (node->type == DEMANGLE_COMPONENT_NAME || node->type == DEMANGLE_COMPONENT_QUAL_NAME ||
       node->type == DEMANGLE_COMPONENT_TEMPLATE || node->type == DEMANGLE_COMPONENT_BUILTIN_TYPE)) {
    if (std::optional<std::string> printed = cp_comp_to_string(node, 10)) {
      if (symbol *sym = lookup_quietly(*printed)) {
        if (std::optional<std::string> replacement = (*finder)(sym->type)) {
          set_name(*node, keep(info, std::move(*replacement)));
          return;
        }
      }
    }
  }
  switch (node->type) {
  case DEMANGLE_COMPONENT_ARGLIST: check_cv_qualifiers(node); [[fallthrough]];
  case DEMANGLE_COMPONENT_TYPED_NAME:
  case DEMANGLE_COMPONENT_TEMPLATE:
  case DEMANGLE_COMPONENT_TEMPLATE_ARGLIST:
  case DEMANGLE_COMPONENT_FUNCTION_TYPE:
    replace_typedefs(info, own_node(node->left), finder);
    replace_typedefs(info, own_node(node->right), finder);
    break;
  case DEMANGLE_COMPONENT_NAME: inspect_type(info, node, finder); break;
  case DEMANGLE_COMPONENT_QUAL_NAME: replace_typedefs_qualified_name(info, node, finder); break;
  case DEMANGLE_COMPONENT_LOCAL_NAME:
  case DEMANGLE_COMPONENT_CTOR:
  case DEMANGLE_COMPONENT_ARRAY_TYPE:
  case DEMANGLE_COMPONENT_VECTOR_TYPE:
  case DEMANGLE_COMPONENT_PTRMEM_TYPE: replace_typedefs(info, own_node(node->right), finder); break;
  case DEMANGLE_COMPONENT_CONST:
  case DEMANGLE_COMPONENT_RESTRICT:
  case DEMANGLE_COMPONENT_VOLATILE:
  case DEMANGLE_COMPONENT_VOLATILE_THIS:
  case DEMANGLE_COMPONENT_CONST_THIS:
  case DEMANGLE_COMPONENT_RESTRICT_THIS:
  case DEMANGLE_COMPONENT_POINTER:
  case DEMANGLE_COMPONENT_REFERENCE: replace_typedefs(info, own_node(node->left), finder); break;
  default: break;
  }
}

/// A mangled name's tree: the current ABI's names straight from the demangler, others demangled and parsed. The
/// text the tree points into is kept with it.
struct name_tree {
  std::string text;
  std::optional<demangle_tree> demangled;
  demangle_parse_info_up parsed;
  const demangle_component *root() const {
    if (demangled) return demangled->root;
    return parsed ? parsed->tree : nullptr;
  }
};

std::unique_ptr<name_tree> mangled_name_to_comp(std::string_view mangled_name) {
  auto tree = std::make_unique<name_tree>();
  tree->text = std::string(mangled_name);
  if (mangled_name.starts_with("_Z")) {
    tree->demangled = cplus_demangle_v3_components(tree->text, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI);
    if (tree->demangled) return tree;
    return nullptr;
  }
  std::optional<std::string> demangled = cplus_demangle(mangled_name, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI);
  if (!demangled) return nullptr;
  tree->text = std::move(*demangled);
  tree->parsed = cp_demangled_name_to_comp(tree->text, nullptr);
  if (!tree->parsed) return nullptr;
  return tree;
}

bool is_qualifier(const demangle_component *node) {
  return node->type == DEMANGLE_COMPONENT_CONST || node->type == DEMANGLE_COMPONENT_RESTRICT ||
         node->type == DEMANGLE_COMPONENT_VOLATILE || node->type == DEMANGLE_COMPONENT_CONST_THIS ||
         node->type == DEMANGLE_COMPONENT_RESTRICT_THIS || node->type == DEMANGLE_COMPONENT_VOLATILE_THIS ||
         node->type == DEMANGLE_COMPONENT_VENDOR_TYPE_QUAL;
}

bool is_final_piece(const demangle_component *node) {
  return node->type == DEMANGLE_COMPONENT_NAME || node->type == DEMANGLE_COMPONENT_TEMPLATE ||
         node->type == DEMANGLE_COMPONENT_CTOR || node->type == DEMANGLE_COMPONENT_DTOR ||
         node->type == DEMANGLE_COMPONENT_OPERATOR || node->type == DEMANGLE_COMPONENT_EXTENDED_OPERATOR;
}

/// The unqualified name of a function's tree, with its template arguments when it is a template; null when the
/// tree names no function.
struct unqualified {
  const demangle_component *name = nullptr;
  const demangle_component *last_template = nullptr;
};

unqualified unqualified_name_from_comp(const demangle_component *node) {
  unqualified found;
  while (node != nullptr) {
    switch (node->type) {
    case DEMANGLE_COMPONENT_QUAL_NAME:
    case DEMANGLE_COMPONENT_LOCAL_NAME: node = node->right; break;
    case DEMANGLE_COMPONENT_TYPED_NAME: node = node->left; break;
    case DEMANGLE_COMPONENT_TEMPLATE:
      if (found.last_template != nullptr)
        assertion_failed(__FILE__, __LINE__, "unqualified_name_from_comp", "last_template == NULL");
      found.last_template = node;
      node = node->left;
      break;
    case DEMANGLE_COMPONENT_NAME:
    case DEMANGLE_COMPONENT_CTOR:
    case DEMANGLE_COMPONENT_DTOR:
    case DEMANGLE_COMPONENT_OPERATOR:
    case DEMANGLE_COMPONENT_EXTENDED_OPERATOR: found.name = node; return found;
    default:
      if (is_qualifier(node)) {
        node = node->left;
        break;
      }
      return {};
    }
  }
  return {};
}

std::optional<std::string> unqualified_text(const demangle_component *root) {
  const unqualified found = unqualified_name_from_comp(root);
  if (found.name == nullptr) return std::nullopt;
  if (found.last_template == nullptr) return cp_comp_to_string(found.name, 10);
  demangle_component with_arguments = *found.last_template;
  with_arguments.left = found.name;
  return cp_comp_to_string(&with_arguments, 10);
}

/// The name parser's services for the symbol tables, which hold C++ names as text.
class parser_name_services final : public cplus_name_services {
public:
  std::optional<std::string> canonicalize_string(std::string_view name) override {
    return cp_canonicalize_string(name);
  }
  std::optional<std::string> canonicalize_string_full(std::string_view name, const typedef_finder *finder) override {
    return cp_canonicalize_string_full(name, finder);
  }
  std::optional<std::string> remove_params(std::string_view name) override { return cp_remove_params(name); }
  std::optional<std::string> class_name_from_physname(std::string_view physname) override {
    return cp_class_name_from_physname(physname);
  }
  std::optional<std::string> method_name_from_physname(std::string_view physname) override {
    return vesk::method_name_from_physname(physname);
  }
  std::optional<std::string> func_name(std::string_view full_name) override { return cp_func_name(full_name); }
  // Until an ABI is selected, names are tested as the current mangling writes them.
  bool is_constructor_name(std::string_view physname) override {
    if (current_cp_abi().shortname.empty()) return cplus_name_services::is_constructor_name(physname);
    return vesk::is_constructor_name(physname) != not_a_ctor;
  }
  bool is_destructor_name(std::string_view physname) override {
    if (current_cp_abi().shortname.empty()) return cplus_name_services::is_destructor_name(physname);
    return vesk::is_destructor_name(physname) != not_a_dtor;
  }
};

} // namespace

std::optional<std::string> cp_canonicalize_string(std::string_view name) {
  if (already_canonical(name)) return std::nullopt;
  demangle_parse_info_up info = cp_demangled_name_to_comp(name, nullptr);
  if (!info) return std::nullopt;
  std::optional<std::string> printed = cp_comp_to_string(info->tree, int(2 * name.size()));
  if (!printed) {
    warning("internal error: string \"%s\" failed to be canonicalized", name);
    return std::nullopt;
  }
  if (*printed == name) return std::nullopt;
  return printed;
}

std::optional<std::string> cp_canonicalize_string_full(std::string_view name, const typedef_finder *finder) {
  demangle_parse_info_up info = cp_demangled_name_to_comp(name, nullptr);
  if (!info) return std::nullopt;
  replace_typedefs(*info, own_node(info->tree), finder);
  std::optional<std::string> printed = cp_comp_to_string(info->tree, int(name.size()));
  if (!printed) assertion_failed(__FILE__, __LINE__, "cp_canonicalize_string_full", "ret != NULL");
  if (*printed == name) return std::nullopt;
  return printed;
}

std::optional<std::string> cp_canonicalize_string_no_typedefs(std::string_view name) {
  return cp_canonicalize_string_full(name, nullptr);
}

std::optional<std::string> cp_class_name_from_physname(std::string_view physname) {
  std::unique_ptr<name_tree> tree = mangled_name_to_comp(physname);
  if (!tree) return std::nullopt;
  const demangle_component *node = tree->root();
  while (node != nullptr && is_qualifier(node)) node = node->left;
  if (node != nullptr && node->type == DEMANGLE_COMPONENT_TYPED_NAME) node = node->left;
  if (node != nullptr && node->type == DEMANGLE_COMPONENT_TEMPLATE) node = node->left;
  const demangle_component *name = node;
  const demangle_component *parent = nullptr;
  while (node != nullptr &&
         (node->type == DEMANGLE_COMPONENT_QUAL_NAME || node->type == DEMANGLE_COMPONENT_LOCAL_NAME)) {
    parent = node;
    node = node->right;
  }
  if (node == nullptr || parent == nullptr || !is_final_piece(node)) return std::nullopt;
  // The class part is the whole name without its last piece: the innermost scope takes the place of the scope node
  // that holds the piece, whatever scopes enclose it.
  *own_node(parent) = *parent->left;
  return cp_comp_to_string(name, 10);
}

std::optional<std::string> method_name_from_physname(std::string_view physname) {
  std::unique_ptr<name_tree> tree = mangled_name_to_comp(physname);
  if (!tree) return std::nullopt;
  return unqualified_text(tree->root());
}

std::optional<std::string> cp_func_name(std::string_view full_name) {
  demangle_parse_info_up info = cp_demangled_name_to_comp(full_name, nullptr);
  if (!info) return std::nullopt;
  return unqualified_text(info->tree);
}

std::optional<std::string> cp_remove_params(std::string_view demangled_name) {
  demangle_parse_info_up info = cp_demangled_name_to_comp(demangled_name, nullptr);
  if (!info) return std::nullopt;
  const demangle_component *node = info->tree;
  // The qualifiers after a parameter list belong to the function type, which goes with the parameters.
  while (node != nullptr && is_qualifier(node)) node = node->left;
  // A function defined inside another (a lambda's call operator, a local class's method) is a local name whose
  // last part is the function: its own parameters go, the enclosing function's stay, as they name the scope.
  const demangle_component *const top = node;
  const demangle_component *local = nullptr;
  while (node != nullptr && node->type == DEMANGLE_COMPONENT_LOCAL_NAME) {
    local = node;
    node = node->right;
  }
  if (node == nullptr || node->type != DEMANGLE_COMPONENT_TYPED_NAME) return std::nullopt;
  if (local == nullptr) return cp_comp_to_string(node->left, int(demangled_name.size()));
  own_node(local)->right = node->left;
  return cp_comp_to_string(top, int(demangled_name.size()));
}

void install_cplus_name_services() {
  static parser_name_services services;
  set_cplus_name_services(services);
}

} // namespace vesk
