#include "pelk/options/implied_options.h"

namespace pelk {
namespace {

// The value that an implied option gets from the value of its trigger; with none, it is left alone.

std::optional<int> same_value(const pelk_options &, int value) { return value; }

template <int Level> std::optional<int> at_level(const pelk_options &, int value) { return value != 0 ? Level : 0; }

template <int Level> std::optional<int> from_format_level(const pelk_options &opts, int value) {
  return value != 0 && opts.x_warn_format >= Level;
}

std::optional<int> with_unused_and_extra(const pelk_options &opts, int value) {
  return opts.x_warn_unused && opts.x_extra_warnings ? std::optional(value) : std::nullopt;
}

struct implication {
  option_flags languages;
  opt_code trigger, implied;
  std::optional<int> (*value)(const pelk_options &, int) = same_value;
};

constexpr option_flags plain_c = CLF_C | CLF_ObjC, cxx = CLF_CXX | CLF_ObjCXX, c_family = plain_c | cxx;

constexpr implication implications[] = {
    {CLF_COMMON, OPT_Wextra, OPT_Wclobbered},
    {CLF_COMMON, OPT_Wextra, OPT_Wempty_body},
    {CLF_COMMON, OPT_Wextra, OPT_Wignored_qualifiers},
    {CLF_COMMON, OPT_Wextra, OPT_Wmissing_field_initializers},
    {CLF_COMMON, OPT_Wextra, OPT_Wmissing_parameter_type},
    {CLF_COMMON, OPT_Wextra, OPT_Wold_style_declaration},
    {CLF_COMMON, OPT_Wextra, OPT_Woverride_init},
    {CLF_COMMON, OPT_Wextra, OPT_Wsign_compare},
    {CLF_COMMON, OPT_Wextra, OPT_Wtype_limits},
    {CLF_COMMON, OPT_Wextra, OPT_Wuninitialized},
    {CLF_COMMON, OPT_Wextra, OPT_Wunused_but_set_parameter, with_unused_and_extra},
    {CLF_COMMON, OPT_Wextra, OPT_Wunused_parameter, with_unused_and_extra},
    {CLF_COMMON, OPT_Wunused, OPT_Wunused_but_set_variable},
    {CLF_COMMON, OPT_Wunused, OPT_Wunused_function},
    {CLF_COMMON, OPT_Wunused, OPT_Wunused_label},
    {CLF_COMMON, OPT_Wunused, OPT_Wunused_local_typedefs},
    {CLF_COMMON, OPT_Wunused, OPT_Wunused_value},
    {CLF_COMMON, OPT_Wunused, OPT_Wunused_variable},
    {CLF_COMMON, OPT_Wunused, OPT_Wunused_but_set_parameter, with_unused_and_extra},
    {CLF_COMMON, OPT_Wunused, OPT_Wunused_parameter, with_unused_and_extra},
    {CLF_COMMON, OPT_Wuninitialized, OPT_Wmaybe_uninitialized},

    {c_family, OPT_Wall, OPT_Waddress},
    {c_family, OPT_Wall, OPT_Warray_bounds},
    {c_family, OPT_Wall, OPT_Wchar_subscripts},
    {c_family, OPT_Wall, OPT_Wformat_, at_level<1>},
    {c_family, OPT_Wall, OPT_Wmaybe_uninitialized},
    {c_family, OPT_Wall, OPT_Wnonnull},
    {c_family, OPT_Wall, OPT_Wparentheses},
    {c_family, OPT_Wall, OPT_Wreturn_type},
    {c_family, OPT_Wall, OPT_Wsequence_point},
    {c_family, OPT_Wall, OPT_Wsizeof_pointer_memaccess},
    {c_family, OPT_Wall, OPT_Wstrict_aliasing_, at_level<3>},
    {c_family, OPT_Wall, OPT_Wstrict_overflow_, at_level<1>},
    {c_family, OPT_Wall, OPT_Wswitch},
    {c_family, OPT_Wall, OPT_Wuninitialized},
    {c_family, OPT_Wall, OPT_Wunknown_pragmas, at_level<1>},
    {c_family, OPT_Wall, OPT_Wunused},
    {c_family, OPT_Wall, OPT_Wvolatile_register_var},
    {c_family, OPT_Wpedantic, OPT_Wmain, at_level<2>},
    {c_family, OPT_Wpedantic, OPT_Woverlength_strings},
    {c_family, OPT_Wformat_, OPT_Wformat_contains_nul, from_format_level<1>},
    {c_family, OPT_Wformat_, OPT_Wformat_extra_args, from_format_level<1>},
    {c_family, OPT_Wformat_, OPT_Wformat_zero_length, from_format_level<1>},
    {c_family, OPT_Wformat_, OPT_Wnonnull, from_format_level<1>},
    {c_family, OPT_Wformat_, OPT_Wformat_nonliteral, from_format_level<2>},
    {c_family, OPT_Wformat_, OPT_Wformat_security, from_format_level<2>},
    {c_family, OPT_Wformat_, OPT_Wformat_y2k, from_format_level<2>},

    {plain_c, OPT_Wall, OPT_Wenum_compare},
    {plain_c, OPT_Wall, OPT_Wimplicit},
    {plain_c, OPT_Wall, OPT_Wmain, at_level<2>},
    {plain_c, OPT_Wall, OPT_Wmissing_braces},
    {plain_c, OPT_Wall, OPT_Wpointer_sign},
    {plain_c, OPT_Wc___compat, OPT_Wenum_compare},
    {plain_c, OPT_Wconversion, OPT_Wsign_conversion},
    {plain_c, OPT_Wimplicit, OPT_Wimplicit_function_declaration},
    {plain_c, OPT_Wimplicit, OPT_Wimplicit_int},
    {plain_c, OPT_Wpedantic, OPT_Wpointer_sign},

    {cxx, OPT_Wall, OPT_Wc__0x_compat},
    {cxx, OPT_Wall, OPT_Wdelete_non_virtual_dtor},
    {cxx, OPT_Wall, OPT_Winit_self},
    {cxx, OPT_Wall, OPT_Wnarrowing},
    {cxx, OPT_Wall, OPT_Wreorder},
    {cxx, OPT_Wall, OPT_Wsign_compare},
    {cxx, OPT_Wc__0x_compat, OPT_Wnarrowing},
    {cxx, OPT_Weffc__, OPT_Wdelete_non_virtual_dtor},
};

void apply_implications(option_processor &processor, option_flags languages, const cl_decoded_option &decoded,
                        option_origin origin) {
  for (const implication &rule : implications) {
    if (rule.trigger != decoded.opt_index || rule.languages.none(languages)) continue;
    const std::optional<int> value = rule.value(processor.opts, decoded.value);
    if (value && processor.opts_set.number_of(rule.implied) == 0)
      processor.handle_generated_option(rule.implied, std::nullopt, *value, origin);
  }
}

} // namespace

bool common_handle_option_auto(option_processor &processor, const cl_decoded_option &decoded, option_origin origin) {
  apply_implications(processor, CLF_COMMON, decoded, origin);
  return true;
}

bool language_handle_option_auto(option_processor &processor, const cl_decoded_option &decoded, option_origin origin) {
  apply_implications(processor, processor.decoder.lang_mask & CLF_LANG_ALL, decoded, origin);
  return true;
}

} // namespace pelk
