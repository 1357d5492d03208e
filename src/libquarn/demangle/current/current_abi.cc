/*
 * Demangles names of the current C++ ABI in two stages: a parser builds a tree of nodes, and a
 * printer turns the tree into text. Both stages draw on one budget, so a costly parse leaves less
 * for printing. Callers can stop at the tree, print a tree they already have, or receive the text
 * in pieces through a callback. The constructor and destructor queries print nothing and only walk
 * the tree.
 */
#include "libquarn/demangle/current/current_abi.h"

#include "libquarn/demangle/current/parser.h"
#include "libquarn/demangle/current/printer.h"

using namespace demangling;

namespace {

constexpr size_t usual_growth = 3;

std::optional<demangle_tree> tree_from(d_info &parser, node root) {
  if (!root) return std::nullopt;
  // `root` points into the nodes being handed over; it stays valid because moving the pool does
  // not move them.
  return demangle_tree{parser.take_nodes(), root};
}

std::optional<demangle_tree> parse_name_or_type(std::string_view mangled, demangle_options options, budget &allowance) {
  const bool is_name = mangled.starts_with("_Z");
  // Without this option a plain identifier such as "i" must be refused, or it would be read as the
  // type int.
  if (!is_name && options.none(DEMANGLE_OPT_TYPES)) return std::nullopt;
  d_info parser(mangled, options, allowance);
  return tree_from(parser, is_name ? parser.parse_mangled_name() : parser.parse_type());
}

/// Also knows "_GLOBAL__I_" and "_GLOBAL__D_", with '.' or '$' for the middle underscore.
std::optional<demangle_tree> parse_symbol(std::string_view mangled, demangle_options options, budget &allowance) {
  name_cursor in(mangled);
  // After the prefix, "_GLOBAL__I_x" leaves "_I_x": a separator, the kind, an underscore and the
  // key. Any mismatch falls back to the untouched `mangled`, as the cursor may already have moved.
  if (!in.accept("_GLOBAL_") || !in.at_one_of("._$") || !in.at_one_of("ID", 1) || in.peek(2) != '_')
    return parse_name_or_type(mangled, options, allowance);
  const auto type = in.peek(1) == 'I' ? DEMANGLE_COMPONENT_GLOBAL_CONSTRUCTORS : DEMANGLE_COMPONENT_GLOBAL_DESTRUCTORS;
  in.skip(3);
  d_info parser(in.rest(), options, allowance);
  return tree_from(parser, parser.parse_global_key(type));
}

bool deliver(const std::optional<std::string> &text, const demangle_callbackref &callback) {
  // False means that the callback was not called; an empty text also makes no call but counts as
  // success.
  if (!text) return false;
  for (size_t start = 0; start < text->size(); start += demangle_piece_length)
    callback(text->substr(start, demangle_piece_length));
  return true;
}

// Walks from the root to the innermost name: rightwards through qualified and local names,
// leftwards where the right side holds a function type or arguments. "_ZN1AC1Ev" goes from the
// typed name to A::A and then to the constructor node, whose number is 1. Any other kind of node
// ends the search.
template <class Kind> std::optional<Kind> kind_of_last_name(std::string_view mangled, demangle_component_type type) {
  const auto tree = cplus_demangle_v3_components(mangled, DEMANGLE_OPT_OSTREL_V3);
  for (node name = tree ? tree->root : nullptr; name;) {
    if (name->type == type) return static_cast<Kind>(name->number());
    if (is(name, DEMANGLE_COMPONENT_QUAL_NAME, DEMANGLE_COMPONENT_LOCAL_NAME))
      name = name->right;
    else if (is(name, DEMANGLE_COMPONENT_TYPED_NAME, DEMANGLE_COMPONENT_TEMPLATE))
      name = name->left;
    else
      break;
  }
  return std::nullopt;
}

} // namespace

std::optional<std::string> cplus_demangle_v3(std::string_view mangled, demangle_options options, budget &allowance) {
  const auto tree = parse_symbol(mangled, options, allowance);
  if (!tree) return std::nullopt;
  return d_print_info(options, allowance).print(tree->root, mangled.size() * usual_growth);
}

std::optional<std::string> cplus_demangle_v3(std::string_view mangled, demangle_options options) {
  // The allowance grows with the name: 10 characters give 65536 + 10 * 1024 = 75776 units.
  budget allowance(mangled.size());
  return cplus_demangle_v3(up_to_nul(mangled), options, allowance);
}

// Does not look for "_GLOBAL_" keys, unlike the functions that return text. The nodes do not own
// their text, so `mangled` must outlive the tree.
std::optional<demangle_tree> cplus_demangle_v3_components(std::string_view mangled, demangle_options options) {
  budget allowance(mangled.size());
  return parse_name_or_type(up_to_nul(mangled), options, allowance);
}

std::optional<std::string> cplus_demangle_print(demangle_options options, const demangle_component *root,
                                                size_t estimate) {
  // There is no mangled name to measure here, so the printer gets the largest budget.
  budget allowance;
  return d_print_info(options, allowance).print(root, estimate);
}

bool cplus_demangle_v3_callback(std::string_view mangled, demangle_options options,
                                const demangle_callbackref &callback) {
  return deliver(cplus_demangle_v3(mangled, options), callback);
}

bool java_demangle_v3_callback(std::string_view mangled, const demangle_callbackref &callback) {
  return deliver(java_demangle_v3(mangled), callback);
}

bool cplus_demangle_print_callback(demangle_options options, const demangle_component *root,
                                   const demangle_callbackref &callback) {
  return deliver(cplus_demangle_print(options, root), callback);
}

std::optional<ostrel_v3_ctor_kinds> is_ostrel_v3_mangled_ctor(std::string_view mangled) {
  return kind_of_last_name<ostrel_v3_ctor_kinds>(mangled, DEMANGLE_COMPONENT_CTOR);
}

std::optional<ostrel_v3_dtor_kinds> is_ostrel_v3_mangled_dtor(std::string_view mangled) {
  return kind_of_last_name<ostrel_v3_dtor_kinds>(mangled, DEMANGLE_COMPONENT_DTOR);
}
