// The records of the option table, whose rows are in option_table.def.
#pragma once

#include "pelk/options/option_state.h"

#include <span>
#include <variant>

namespace pelk {

/// How an option sets its variable.
enum cl_var_type : uint8_t {
  /// To the decoded value.
  CLVC_BOOLEAN,
  /// To `var_value`, or to its logical negation for the negative form.
  CLVC_EQUAL,
  /// The positive form clears, or sets, the bits of `var_value`; the negative form does the opposite.
  CLVC_BIT_CLEAR,
  CLVC_BIT_SET,
  CLVC_STRING,
  CLVC_ENUM,
  /// The option joins a list, to be acted on later.
  CLVC_DEFER
};

/// One spelling of an enumerated argument.
struct cl_enum_arg {
  std::string_view arg;
  int value;
  bool driver_only = false;

  constexpr bool allowed_for(option_flags lang_mask) const { return !driver_only || lang_mask.any(CLF_DRIVER); }
};

struct cl_enum {
  /// Takes the argument for its `%qs`; empty for the general message.
  std::string_view unknown_error;
  std::span<const cl_enum_arg> values;
  /// The heading of the values in help listings; without one they are not listed.
  std::string_view help = {};

  std::optional<int> enum_arg_to_value(std::string_view arg, option_flags lang_mask) const;
  /// The first spelling of `value`.
  std::optional<std::string_view> enum_value_to_arg(int value, option_flags lang_mask) const;
};

/// A variable that no code reads by name: it is kept under its option's code.
struct unnamed_variable {};
using option_variable =
    std::variant<std::monostate, unnamed_variable, int pelk_options::*, option_text pelk_options::*>;

/// One option, in its positive form.
struct cl_option {
  std::string_view opt_text;
  /// What precedes a tab is shown in place of `opt_text`.
  std::string_view help;
  /// These two take the option as written for their `%qs`.
  std::string_view missing_argument_error, warn_message;
  /// The argument that an alias hands to its target, for the positive and the negative form; empty for none.
  std::string_view alias_arg, neg_alias_arg;
  /// `OPT_SPECIAL_ignore` for an option that is accepted and ignored.
  opt_code alias_target = N_OPTS;
  /// The longest row that takes a joined argument and is a proper prefix of this one.
  opt_code back_chain = N_OPTS;
  /// The next of a cycle of options that cancel each other; the row itself if only its own later use cancels it.
  opt_code neg_index = N_OPTS;
  option_flags flags;

  /// Known, but not supported by this configuration.
  bool cl_disabled = false;
  /// The alias holds only when the argument is a word of its own.
  bool cl_separate_alias = false;
  /// The driver supplies the separate argument, and takes none from its user.
  bool cl_no_driver_arg = false;
  bool cl_reject_driver = false, cl_reject_negative = false;
  /// The joined argument may be empty.
  bool cl_missing_ok = false;
  bool cl_uinteger = false;
  bool rtems_only = false;

  option_variable variable;
  cl_var_type var_type = CLVC_BOOLEAN;
  int var_value = 0;
  const cl_enum *var_enum = nullptr;

  constexpr bool has_variable() const { return !std::holds_alternative<std::monostate>(variable); }
  constexpr bool is_alias() const { return alias_target != N_OPTS; }
  /// Whether the option can also be written with "no-" behind its first letter.
  constexpr bool has_negative_form() const {
    return !cl_reject_negative && std::string_view("Wfm").find(opt_text[1]) != std::string_view::npos;
  }
};

/// In byte order of their texts.
extern const std::array<cl_option, N_OPTS> cl_options;

} // namespace pelk
