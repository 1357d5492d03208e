#include "pelk/options/option_table.h"

#include <algorithm>

namespace pelk {
namespace {

constexpr cl_enum_arg prefixing_rules[] = {{"every-line", 2}, {"once", 0}};
constexpr cl_enum_arg excess_precisions[] = {{"fast", 1}, {"standard", 2}};
constexpr cl_enum_arg contraction_styles[] = {{"fast", 2}, {"off", 0}, {"on", 0}};
constexpr cl_enum_arg ira_algorithms[] = {{"CB", 0}, {"priority", 1}};
constexpr cl_enum_arg ira_regions[] = {{"all", 1}, {"mixed", 2}, {"one", 0}};
constexpr cl_enum_arg memory_models[] = {{"default", 0}, {"pso", 2}, {"rmo", 1}, {"sc", 4}, {"tso", 3}};
constexpr cl_enum_arg processors[] = {
    {"cypress", 1},
    {"f930", 8},
    {"f934", 9},
    {"hypersparc", 4},
    {"leon", 5},
    {"leon3", 6},
    {.arg = "native", .value = 20, .driver_only = true},
    {"niagara", 16},
    {"niagara2", 17},
    {"niagara3", 18},
    {"niagara4", 19},
    {"sparclet", 11},
    {"sparclite", 7},
    {"sparclite86x", 10},
    {"supersparc", 3},
    {"tsc701", 12},
    {"ultrasparc", 14},
    {"ultrasparc3", 15},
    {"v7", 0},
    {"v8", 2},
    {"v9", 13},
};
constexpr cl_enum_arg stack_reuse_levels[] = {{"all", 2}, {"named_vars", 1}, {"none", 0}};
constexpr cl_enum_arg visibilities[] = {{"default", 0}, {"hidden", 2}, {"internal", 3}, {"protected", 1}};
constexpr cl_enum_arg tls_models[] = {
    {"global-dynamic", 2}, {"initial-exec", 4}, {"local-dynamic", 3}, {"local-exec", 5}};

constexpr cl_enum prefixing_rule{"", prefixing_rules};
constexpr cl_enum excess_precision{"unknown excess precision style %qs", excess_precisions};
constexpr cl_enum contraction_style{"unknown floating point contraction style %qs", contraction_styles};
constexpr cl_enum ira_algorithm{"unknown IRA algorithm %qs", ira_algorithms};
constexpr cl_enum ira_region{"unknown IRA region %qs", ira_regions};
constexpr cl_enum memory_model{"", memory_models};
constexpr cl_enum processor{"", processors};
constexpr cl_enum stack_reuse_level{"unknown Stack Reuse Level %qs", stack_reuse_levels};
constexpr cl_enum visibility{"unrecognized visibility value %qs", visibilities};
constexpr cl_enum tls_model{"unknown TLS model %qs", tls_models};

// The words that option_table.def is written in.

constexpr option_flags driver = CLF_DRIVER, common = CLF_COMMON, target = CLF_TARGET;
constexpr option_flags warning = CLF_WARNING, optimization = CLF_OPTIMIZATION;
constexpr option_flags joined = CLF_JOINED, separate = CLF_SEPARATE;
constexpr option_flags undocumented = CLF_UNDOCUMENTED, no_record = CLF_NO_RECORD;
constexpr option_flags plain_c = CLF_C | CLF_ObjC, cxx = CLF_CXX | CLF_ObjCXX, objc = CLF_ObjC | CLF_ObjCXX;
constexpr option_flags c_family = plain_c | cxx, ada = CLF_Ada | CLF_AdaSCIL | CLF_AdaWhy;
constexpr option_flags fortran = CLF_Fortran, go = CLF_Go, java = CLF_Java, lto = CLF_LTO;

constexpr std::string_view missing_filename = "missing filename after %qs";
constexpr std::string_view missing_path = "missing path after %qs";
constexpr std::string_view missing_macro = "macro name missing after %qs";
constexpr std::string_view missing_assertion = "assertion missing after %qs";
constexpr std::string_view missing_target = "missing makefile target after %qs";
constexpr std::string_view no_longer_supported = "switch %qs is no longer supported";

using state = pelk_options;

/// A row being described; each function adds one property.
struct row : cl_option {
  constexpr explicit row(std::string_view text, option_flags classes = {}) {
    opt_text = text;
    flags = classes;
  }

  template <class T> constexpr row &with(T &field, const T &value) {
    field = value;
    return *this;
  }

  constexpr row &described(std::string_view text) { return with(help, text); }
  constexpr row &missing(std::string_view message) { return with(missing_argument_error, message); }
  constexpr row &warns(std::string_view message) { return with(warn_message, message); }
  constexpr row &alias(opt_code code, std::string_view positive = {}, std::string_view negative = {}) {
    return with(alias_target, code).with(alias_arg, positive).with(neg_alias_arg, negative);
  }
  constexpr row &separate_alias(opt_code code) { return alias(code).with(cl_separate_alias, true); }
  constexpr row &ignored() { return alias(OPT_SPECIAL_ignore); }
  constexpr row &cancels(opt_code code) { return with(neg_index, code); }
  constexpr row &disabled() { return with(cl_disabled, true); }
  constexpr row &no_driver_argument() { return with(cl_no_driver_arg, true); }
  constexpr row &not_for_driver() { return with(cl_reject_driver, true); }
  constexpr row &no_negative() { return with(cl_reject_negative, true); }
  constexpr row &may_be_empty() { return with(cl_missing_ok, true); }
  constexpr row &number() { return with(cl_uinteger, true); }
  constexpr row &rtems() { return with(rtems_only, true); }

  constexpr row &sets(int state::*field) { return with(variable, option_variable(field)); }
  constexpr row &sets(option_text state::*field) {
    return with(variable, option_variable(field)).with(var_type, CLVC_STRING);
  }
  constexpr row &sets(int state::*field, int value) {
    return sets(field).with(var_type, CLVC_EQUAL).with(var_value, value);
  }
  constexpr row &sets_bits(int mask) { return sets(&state::x_target_flags, mask).with(var_type, CLVC_BIT_SET); }
  constexpr row &clears_bits(int mask) { return sets_bits(mask).with(var_type, CLVC_BIT_CLEAR); }
  constexpr row &one_of(const cl_enum &values) { return with(var_enum, &values).with(var_type, CLVC_ENUM); }
  constexpr row &deferred() { return with(var_type, CLVC_DEFER); }
};

using option_rows = std::array<cl_option, N_OPTS>;

constexpr option_rows described_rows = {
#define OPTION(code, ...) cl_option(__VA_ARGS__),
#include "pelk/options/option_table.def"
#undef OPTION
};

/// Every option is remembered somewhere, unless it stands for another or the driver acts on it at once.
constexpr void give_variable(cl_option &option) {
  if (option.has_variable() || option.flags.any(driver) || (option.is_alias() && !option.cl_separate_alias)) return;
  option.variable = option_variable(unnamed_variable{});
  if (option.var_type == CLVC_BOOLEAN && option.flags.any(joined | separate) && !option.cl_uinteger)
    option.var_type = CLVC_STRING;
}

/// In sorted rows, the joined prefixes of a row are the row before it or on that row's chain.
constexpr opt_code find_back_chain(const option_rows &rows, size_t index) {
  opt_code prefix = index == 0 ? N_OPTS : static_cast<opt_code>(index - 1);
  while (prefix != N_OPTS &&
         !(rows[prefix].flags.any(joined) && rows[index].opt_text.starts_with(rows[prefix].opt_text)))
    prefix = rows[prefix].back_chain;
  return prefix;
}

constexpr option_rows completed(option_rows rows) {
  for (size_t index = 0; index < rows.size(); ++index) {
    cl_option &option = rows[index];
    option.back_chain = find_back_chain(rows, index);
    if (option.neg_index == N_OPTS && option.has_negative_form()) option.neg_index = static_cast<opt_code>(index);
    give_variable(option);
  }
  return rows;
}

/// The decoder follows an alias once, and relies on arriving with just the argument that the target takes.
constexpr bool is_sound_alias(const cl_option &option) {
  if (!option.is_alias()) return true;
  if (option.alias_target == OPT_SPECIAL_ignore) return option.alias_arg.empty();
  const cl_option &aliased = described_rows[option.alias_target];
  const bool own_argument = option.flags.any(joined | separate), given_argument = !option.alias_arg.empty();
  const bool passes_negative = option.has_negative_form() && option.neg_alias_arg.empty();
  return (!aliased.is_alias() || aliased.cl_separate_alias) && !(own_argument && given_argument) &&
         ((own_argument || given_argument) == aliased.flags.any(joined | separate) || aliased.cl_missing_ok) &&
         !(passes_negative && (given_argument || aliased.cl_reject_negative)) &&
         (option.warn_message.empty() || aliased.warn_message.empty());
}

/// The decoder follows a chain of options that cancel each other until it meets one that it has marked: none may end.
constexpr bool cancellation_chains_never_end(const option_rows &rows) {
  return std::ranges::all_of(rows, [&](const cl_option &option) {
    return option.neg_index == N_OPTS || rows[option.neg_index].neg_index != N_OPTS;
  });
}

constexpr option_rows completed_rows = completed(described_rows);

static_assert(std::ranges::adjacent_find(described_rows, std::ranges::greater_equal{}, &cl_option::opt_text) ==
              described_rows.end());
static_assert(std::ranges::all_of(described_rows, is_sound_alias));
static_assert(cancellation_chains_never_end(completed_rows));

} // namespace

constinit const option_rows cl_options = completed_rows;

std::optional<int> cl_enum::enum_arg_to_value(std::string_view arg, option_flags lang_mask) const {
  for (const cl_enum_arg &spelling : values)
    if (spelling.arg == arg && spelling.allowed_for(lang_mask)) return spelling.value;
  return std::nullopt;
}

std::optional<std::string_view> cl_enum::enum_value_to_arg(int value, option_flags lang_mask) const {
  for (const cl_enum_arg &spelling : values)
    if (spelling.value == value && spelling.allowed_for(lang_mask)) return spelling.arg;
  return std::nullopt;
}

} // namespace pelk
