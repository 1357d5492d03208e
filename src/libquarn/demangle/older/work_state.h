// The demangler for the C++ schemes before the current ABI: ostrel version 2, lucid, arm, hp and edg.
//
// In all of them a name is followed by "__", its class and its parameter types. The text is built directly, without a
// tree, by adding to either end of it.
#pragma once

#include "libquarn/demangle/budget.h"
#include "libquarn/demangle/demangle.h"
#include "libquarn/demangle/name_cursor.h"

#include <vector>

namespace demangling {

/// Decides how a template's value argument of a type is encoded.
enum type_kind_t : uint8_t { tk_none, tk_pointer, tk_reference, tk_integral, tk_bool, tk_char, tk_real };

/// The state of one demangling. The productions take their cursor as an argument, because a back reference has them
/// read an earlier part of the name again. After a failure the cursor and the text are of no further use.
class work_stuff {
public:
  work_stuff(demangle_options options, char marker, budget &allowance)
      : options_(options), marker_(marker), budget_(allowance) {}

  std::optional<std::string> internal_cplus_demangle(std::string_view mangled);
  /// What a function called `name` is, if it is an operator.
  std::optional<std::string> operator_name(std::string_view name);

private:
  using maybe_text = std::optional<std::string>;

  struct type_text {
    std::string text;
    type_kind_t kind = tk_none;
  };

  struct class_text {
    std::string text;
    std::string constructor; ///< What the class's constructor is called.
  };

  /// What back references can refer to.
  struct remembered_types {
    std::vector<std::string_view> typevec; ///< For "T" and "N": parameter types and classes, still mangled.
    std::vector<std::string> ktypevec;     ///< For "K": classes and the prefixes of qualified names.
    std::vector<maybe_text> btypevec;      ///< For "B": base types, numbered in the order in which they begin.
    std::optional<std::vector<std::string>> tmpl_argvec; ///< For "X" and "Y": a function template's arguments.
  };

  /// What is known about the function being read.
  struct function_facts {
    std::string_view introduction; ///< For a global constructor or destructor, or an import stub.
    bool global = false;
    bool constructor = false; ///< This and the next: the name is still to come from the class.
    bool destructor = false;
    bool static_type = false;
    unsigned type_quals = 0;
  };

  /// How far the reading of what follows "__" has come.
  struct encoding_progress {
    bool parameters_due = false;
    bool parameters_read = false;
    bool return_type_due = false;
  };

  bool in_style(demangle_options styles) const { return options_.any(styles); }
  bool ostrel_style() const { return in_style(DEMANGLE_OPT_AUTO | DEMANGLE_OPT_OSTREL); }
  /// The schemes that follow the annotated reference manual.
  bool manual_style() const {
    return in_style(DEMANGLE_OPT_LUCID | DEMANGLE_OPT_ARM | DEMANGLE_OPT_HP | DEMANGLE_OPT_EDG);
  }
  std::string_view scope_separator() const { return options_.any(DEMANGLE_OPT_JAVA) ? "." : "::"; }
  bool is_marker(char c) const { return c != '\0' && (c == marker_ || c == '.' || c == '$'); }
  /// Adds to the front of `text`, paying for the move.
  bool prepend(std::string &text, std::string_view piece) { return budget_.spend(text.insert(0, piece).size()); }
  /// Appends `piece` if there is one, paying for the copy.
  bool append(std::string &text, const maybe_text &piece) {
    if (!piece || !budget_.spend(piece->size() + 1)) return false;
    text += *piece;
    return true;
  }

  // special_forms.cc
  bool ostrel_special(name_cursor &in, std::string &text);
  maybe_text special_form(name_cursor &in);
  maybe_text virtual_table(name_cursor &in);
  maybe_text virtual_table_part(name_cursor &in);
  maybe_text static_member(name_cursor &in);
  maybe_text thunk(name_cursor &in);
  maybe_text type_information(name_cursor &in, std::string_view suffix);
  maybe_text arm_special(name_cursor &in);
  size_t find_marker(std::string_view text) const;
  std::optional<char> global_name_letter(std::string_view name) const;
  bool names_anonymous_namespace(std::string_view name) const;

  // function_names.cc
  bool demangle_prefix(name_cursor &in, std::string &text);
  bool read_global_prefix(name_cursor &in);
  bool read_name(name_cursor &in, std::string &text);
  bool iterate_demangle_function(name_cursor &in, std::string &text, size_t split);
  bool demangle_function_name(name_cursor &in, std::string &text, size_t split);
  bool read_encoding(name_cursor &in, std::string &text);
  bool read_encoding_step(name_cursor &in, std::string &text, encoding_progress &progress);
  bool read_owner(name_cursor &in, std::string &text, encoding_progress &progress);
  bool read_marked_parameters(name_cursor &in, std::string &text);
  bool read_return_type(name_cursor &in, std::string &text, const encoding_progress &progress);
  std::optional<class_text> demangle_class(name_cursor &in);

  // types.cc
  std::optional<type_text> do_type(name_cursor &in);
  maybe_text type_name(name_cursor &in);
  bool read_type_constructor(name_cursor &in, type_text &declarator);
  bool read_member_pointer(name_cursor &in, std::string &declarator);
  std::optional<type_text> base_type(name_cursor &in);
  std::optional<type_text> demangle_fund_type(name_cursor &in);
  maybe_text named_type(name_cursor &in);
  maybe_text demangle_args(name_cursor &in);
  maybe_text demangle_nested_args(name_cursor &in);
  bool read_parameters(name_cursor &in, std::vector<std::string> &list);
  bool do_arg(name_cursor &in, std::vector<std::string> &list);
  std::optional<std::string_view> remembered_parameter(name_cursor &in);
  std::optional<class_text> demangle_qualified(name_cursor &in);
  std::optional<class_text> qualified_part(name_cursor &in);
  maybe_text remembered_prefix(name_cursor &in);
  size_t register_Btype();

  // templates.cc
  std::optional<class_text> demangle_template(name_cursor &in);
  maybe_text template_arguments(name_cursor &in, bool of_function);
  maybe_text template_parameter(name_cursor &in);
  maybe_text demangle_template_template_parm(name_cursor &in);
  maybe_text demangle_template_value_parm(name_cursor &in, type_kind_t kind);
  maybe_text demangle_integral_value(name_cursor &in);
  maybe_text address_value(name_cursor &in, type_kind_t kind);
  maybe_text demangle_expression(name_cursor &in, type_kind_t kind);
  maybe_text recursively_demangle(name_cursor &in);
  std::optional<class_text> demangle_class_name(name_cursor &in);
  class_text demangle_arm_hp_template(std::string_view name, name_cursor &following);
  std::string hp_template_arguments(name_cursor &in);
  maybe_text hp_template_argument(name_cursor &in);
  std::optional<class_text> arm_template(std::string_view name);
  maybe_text arm_template_argument(name_cursor &in);

  demangle_options options_;
  char marker_;
  budget &budget_;
  remembered_types remembered_;
  function_facts function_;
  /// The types in the parameter list of a function type are not numbered.
  bool forgetting_types_ = false;
};

} // namespace demangling
