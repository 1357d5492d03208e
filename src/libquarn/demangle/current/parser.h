// Recursive descent over the mangling grammar of the current C++ ABI.
#pragma once

#include "libquarn/demangle/budget.h"
#include "libquarn/demangle/current/component_pool.h"
#include "libquarn/demangle/demangle.h"
#include "libquarn/demangle/name_cursor.h"

#include <vector>

namespace demangling {

/// The state of one parse. A failure is final: it moves the cursor to the end, and from then on no node is made. So a
/// production need not test the result of another, as long as it does not look into it.
class d_info {
public:
  d_info(std::string_view mangled, demangle_options options, budget &allowance);

  // Each entry gives the root, or null. With DEMANGLE_OPT_PARAMS the whole text must be used.

  /// "_Z" and an encoding.
  node parse_mangled_name() { return finish(cplus_demangle_mangled_name(true)); }
  node parse_type() { return finish(cplus_demangle_type()); }
  /// The name, mangled or not, to which a file's global constructors or destructors are keyed.
  node parse_global_key(demangle_component_type type);

  /// The nodes, for a tree that outlives the parse.
  component_pool take_nodes() { return std::move(nodes_); }

private:
  /// The cells of a list that is being read.
  struct list_ends {
    node first = nullptr;
    node last = nullptr;
  };

  // parser.cc
  node finish(node root) const;
  node fail();
  node checked(node made) { return made && !failed_ ? made : fail(); }
  /// `result`, provided that `closer` comes next.
  node closed_by(char closer, node result) { return in_.accept(closer) ? checked(result) : fail(); }
  node make(demangle_component_type type, node left, node right = nullptr) {
    return checked(nodes_.d_make_comp(type, left, right));
  }
  node make_text(demangle_component_type type, std::string_view text);
  node d_make_name(std::string_view text) { return make_text(DEMANGLE_COMPONENT_NAME, text); }
  node make_numbered(demangle_component_type type, int64_t number, node operand = nullptr);
  void append(list_ends &list, demangle_component_type type, node item);
  int64_t d_number();
  node d_number_component() { return make_numbered(DEMANGLE_COMPONENT_NUMBER, d_number()); }
  int64_t d_compact_number();
  void d_discriminator();
  node d_add_substitution(node candidate);
  node d_substitution(bool in_prefix);
  node numbered_substitution();

  // name_parser.cc
  node cplus_demangle_mangled_name(bool top_level);
  node d_clone_suffix(node encoding);
  node d_encoding(bool top_level);
  node name_without_qualifiers(node name);
  node d_special_name();
  node table_or_thunk_name();
  node guard_or_clone_name();
  void d_call_offset();
  node d_java_resource();
  node d_name();
  node d_nested_name();
  node d_prefix();
  node prefix_component();
  node d_unqualified_name();
  node untagged_name();
  node d_abi_tags(node name);
  node d_source_name();
  node d_operator_name();
  node d_ctor_dtor_name();
  node d_lambda();
  node d_local_name();

  // type_parser.cc
  node cplus_demangle_type();
  node compound_type();
  node qualified_type();
  node substituted_type();
  node template_param_type();
  node extension_type();
  node fixed_point_type();
  std::string_view d_cv_qualifiers();
  node qualify(node inner, std::string_view qualifiers, bool of_function);
  node add_ref_qualifier(node function, char letter);
  char d_ref_qualifier();
  node d_function_type(std::string_view qualifiers = {});
  node d_bare_function_type(bool has_return_type);
  node d_parmlist();
  node d_array_type();
  node d_vector_type();
  node d_template_param();
  node d_template_args();
  node d_template_arg();
  /// `name` with the template arguments that follow it, if any do.
  node with_template_args(node name);
  /// The same for a name that is itself a substitution candidate when it has arguments.
  node candidate_with_template_args(node name);

  // expression_parser.cc
  node d_expression();
  node d_expression_1();
  node operator_expression();
  node unary_expression(node op);
  node binary_expression(node op);
  node trinary_expression(node op);
  node new_initializer();
  node d_exprlist(char terminator);
  node d_expr_primary();

  name_cursor in_;
  demangle_options options_;
  budget &budget_;
  component_pool nodes_;
  std::vector<node> substitutions_;
  /// The class that a constructor or destructor would be named after.
  node last_name_ = nullptr;
  bool failed_ = false;
  bool is_expression_ = false;
  /// Within the type of a conversion operator, template arguments may belong to the operator instead.
  bool is_conversion_ = false;
};

} // namespace demangling
