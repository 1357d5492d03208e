// C++ names as text: the components of a qualified name, found with regard to template arguments, parameter lists
// and operator names, and the anonymous namespace.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

/// The length of the first component of NAME: up to its first "::" outside template arguments and parameter
/// lists, or the whole name. A malformed name gives a complaint and its whole length.
size_t cp_find_first_component(std::string_view name);
/// The length of all before the last component (0 when there is one component).
size_t cp_entire_prefix_len(std::string_view name);

/// Whether a symbol's name is what a user means by `lookup_name` written without all the scopes around it or without
/// a template's arguments: the lookup's components are the name's last ones, and each is the name's component
/// ignoring white space, or, where the lookup's has no template argument list, the name's without its own. A
/// parameter list of the lookup is compared as the lookup of a whole name compares it; without one, the name's own
/// is not. A lookup that begins with "::" names only the global scope's.
bool cp_symbol_name_matches_wild(std::string_view symbol_name, std::string_view lookup_name);

/// How the anonymous namespace is written in demangled names.
inline constexpr std::string_view cp_anonymous_namespace_str = "(anonymous namespace)";
inline bool cp_is_anonymous(std::string_view name) { return name.find(cp_anonymous_namespace_str) != name.npos; }

struct block;
struct symbol;
struct type;

/// The class named by a run-time type name, looked up from `context`; null, with a warning, when it is none.
type *cp_lookup_rtti_type(std::string_view name, const block *context);

/// Whether the name is an operator's: "operator" followed by no identifier character.
bool is_operator_name(std::string_view name);
/// The physical name of a method whose debugging information holds only the argument part of the old mangling:
/// the method's name (not for a constructor), "__", "C" when const, "V" when volatile, the class name's length and
/// the class name, then that part.
std::string vesk_mangle_name(type *class_type, int method_index, int overload_index);

/// The functions an unqualified call of FUNC_NAME in NAMESPACE may mean, as seen from SELECTED (the block of the
/// selected frame or the expression; null for none): those of the namespace and of the namespaces it imports, then
/// those of every scope and file. Each function appears once.
std::vector<symbol *> make_symbol_overload_list(std::string_view func_name, std::string_view the_namespace,
                                                const block *selected);
/// Adds the functions found by argument-dependent lookup: those of the namespaces that the arguments' types (and
/// their public base classes) belong to.
void make_symbol_overload_list_adl(std::vector<symbol *> &list, std::span<type *const> arg_types,
                                   std::string_view func_name, const block *selected);

/// Names the typedef a user prefers for a type, or nothing.
using typedef_finder = std::function<std::optional<std::string>(type *)>;

/// What the C++ name parser, which lies above the symbol tables, answers about names held as text. Until the C++
/// support installs it, names stay as they are written.
class cplus_name_services {
public:
  virtual ~cplus_name_services() = default;
  /// The canonical spelling, or nothing when the name is canonical already or cannot be parsed.
  virtual std::optional<std::string> canonicalize_string(std::string_view /*name*/) { return std::nullopt; }
  virtual std::optional<std::string> canonicalize_string_full(std::string_view /*name*/,
                                                              const typedef_finder * /*finder*/) {
    return std::nullopt;
  }
  virtual std::optional<std::string> remove_params(std::string_view /*name*/) { return std::nullopt; }
  virtual std::optional<std::string> class_name_from_physname(std::string_view /*physname*/) { return std::nullopt; }
  virtual std::optional<std::string> method_name_from_physname(std::string_view /*physname*/) { return std::nullopt; }
  virtual std::optional<std::string> func_name(std::string_view /*full_name*/) { return std::nullopt; }
  /// Whether a method's physical name is a constructor's or a destructor's, as the selected C++ ABI mangles them;
  /// until one is selected, as the current mangling does.
  virtual bool is_constructor_name(std::string_view physname);
  virtual bool is_destructor_name(std::string_view physname);
};
cplus_name_services &installed_cplus_name_services();
void set_cplus_name_services(cplus_name_services &services);

/// What is left of a name whose parameter list the C++ name parser cannot find.
enum class unparsed_name { kept, cut_at_parenthesis };
/// NAME without its own parameter list, as the C++ name parser finds it, so that a parenthesis of its scope stays,
/// as in "(anonymous namespace)::f(int)". A name the parser cannot read is kept as it is, or, for a look-up that
/// must not see a parameter list, cut at its first parenthesis that does not open the anonymous namespace.
std::string cp_name_without_params(std::string_view name, unparsed_name fallback = unparsed_name::kept);

void _initialize_cp_support();

} // namespace vesk
