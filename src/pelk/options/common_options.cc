/*
 * Carries out those effects of the common options that go beyond storing a value in the option's
 * own variable. common_handle_option wraps the option in a common_option and offers it to one
 * group of handlers after another, then to handle_debug_option; the first to recognise the code
 * ends the search. common_handle_option_auto then sees the option as well, whether or not a
 * handler took it. The handlers write to the shared pelk_options and diagnostic_context, and flags
 * that one option implies for others go through set_unless_explicit or set_unless_fixed.
 */
#include "pelk/options/common_options.h"

#include "libquarn/file_name.h"
#include "pelk/options/debug_options.h"
#include "pelk/options/help_listing.h"
#include "pelk/options/implied_options.h"

#include <bit>
#include <utility>

namespace pelk {
namespace {

// A flag that the front end has settled for its language must not be overwritten by an option that
// sets a whole group.
void set_unless_fixed(int &flag, bool fixed_by_front_end, int value) {
  if (!fixed_by_front_end) flag = value;
}

// Trapping mathematics and signed zeros are promises to the program, so they take the opposite of
// set; the other two are freedoms for the optimiser and follow it.
void set_unsafe_math_flags(pelk_options &opts, bool set) {
  set_unless_fixed(opts.x_flag_trapping_math, opts.frontend_set_flag_trapping_math, !set);
  set_unless_fixed(opts.x_flag_signed_zeros, opts.frontend_set_flag_signed_zeros, !set);
  set_unless_fixed(opts.x_flag_associative_math, opts.frontend_set_flag_associative_math, set);
  set_unless_fixed(opts.x_flag_reciprocal_math, opts.frontend_set_flag_reciprocal_math, set);
}

void set_fast_math_flags(pelk_options &opts, bool set) {
  // If the front end fixed the unsafe flag, the four flags below it are left alone too, whatever
  // their own marks say.
  if (!opts.frontend_set_flag_unsafe_math_optimizations) {
    opts.x_flag_unsafe_math_optimizations = set;
    set_unsafe_math_flags(opts, set);
  }
  set_unless_fixed(opts.x_flag_finite_math_only, opts.frontend_set_flag_finite_math_only, set);
  set_unless_fixed(opts.x_flag_errno_math, opts.frontend_set_flag_errno_math, !set);
  // "-fno-fast-math" ends here: the three flags below keep the values they have and are not put
  // back to a default.
  if (!set) return;
  set_unless_fixed(opts.x_flag_signaling_nans, opts.frontend_set_flag_signaling_nans, 0);
  set_unless_fixed(opts.x_flag_rounding_math, opts.frontend_set_flag_rounding_math, 0);
  set_unless_fixed(opts.x_flag_cx_limited_range, opts.frontend_set_flag_cx_limited_range, 1);
}

/// One option being handled. Each `handle_` function answers whether the option is among its own.
class common_option {
public:
  // A missing argument becomes an empty text, so the handlers cannot tell the two apart. arg_ is a
  // view into the decoded option and several members are references, so the object must not
  // outlive the call that made it.
  common_option(option_processor &processor, const cl_decoded_option &decoded, source_location location)
      : processor_(processor), opts_(processor.opts), diagnostics_(processor.diagnostics), code_(decoded.opt_index),
        arg_(decoded.arg ? std::string_view(*decoded.arg) : ""), value_(decoded.value), location_(location) {}

  bool handle_information();
  bool handle_diagnostics();
  bool handle_warnings();
  bool handle_optimisation();
  bool handle_code_generation();

private:
  /// The driver answers some options itself, or passes them on.
  bool in_driver() const { return processor_.decoder.lang_mask == CLF_DRIVER; }
  void set_parameter();
  void set_warning_kind();
  void generate_profile(int value);
  void use_profile(int value);
  void set_structure_alignment();
  void set_stack_check();

  option_processor &processor_;
  pelk_options &opts_;
  diagnostic_context &diagnostics_;
  opt_code code_;
  std::string_view arg_;
  int value_;
  source_location location_;
};

bool common_option::handle_information() {
  if (code_ != OPT__help && code_ != OPT__help_ && code_ != OPT__target_help && code_ != OPT__version) return false;
  // The option counts as handled, but x_exit_after_options stays unset and no help is printed from
  // here.
  if (in_driver()) return true;
  if (code_ == OPT__help) print_general_help(processor_);
  if (code_ == OPT__help_) print_help_on_classes(processor_, arg_, location_);
  if (code_ == OPT__target_help) print_specific_help(processor_, {.include = CLF_TARGET, .exclude = CLF_UNDOCUMENTED});
  opts_.x_exit_after_options = true;
  return true;
}

bool common_option::handle_diagnostics() {
  switch (code_) {
  case OPT_Werror: diagnostics_.warning_as_error_requested = value_; break;
  case OPT_Werror_: set_warning_kind(); break;
  case OPT_Wfatal_errors: diagnostics_.fatal_errors = value_; break;
  case OPT_Wsystem_headers: diagnostics_.dc_warn_system_headers = value_; break;
  case OPT_fdiagnostics_show_caret: diagnostics_.show_caret = value_; break;
  case OPT_fdiagnostics_show_option: diagnostics_.show_option_requested = value_; break;
  case OPT_fmax_errors_: diagnostics_.max_errors = value_; break;
  case OPT_fshow_column: diagnostics_.show_column = value_; break;
  case OPT_w: diagnostics_.dc_inhibit_warnings = true; break;
  case OPT_fdiagnostics_show_location_:
    diagnostics_.printer.wrapping.rule = static_cast<diagnostic_prefixing_rule_t>(value_);
    break;
  case OPT_fmessage_length_:
    // One length governs both the wrapping of messages and the width of the source line shown with
    // the caret.
    diagnostics_.printer.pp_base_set_line_maximum_length(value_);
    diagnostics_.diagnostic_set_caret_max_width(value_);
    break;
  case OPT_pedantic_errors:
    diagnostics_.pedantic_errors = true;
    // Besides setting the general flag, this gives the "-Wpedantic" warnings the kind of errors.
    processor_.control_warning_option(OPT_Wpedantic, value_ != 0, {DK_ERROR, location_});
    break;
  default: return false;
  }
  return true;
}

bool common_option::handle_warnings() {
  // A value of -1 means no limit and turns the size warnings off. Zero is a real limit, so it
  // turns them on.
  constexpr int no_limit = -1, default_aliasing_level = 3, default_overflow_level = 2;
  switch (code_) {
  case OPT_Wframe_larger_than_:
    opts_.x_frame_larger_than_size = value_;
    opts_.x_warn_frame_larger_than = value_ != no_limit;
    break;
  case OPT_Wlarger_than_:
    opts_.x_larger_than_size = value_;
    opts_.x_warn_larger_than = value_ != no_limit;
    break;
  // Checking against a limit needs the stack figures, so giving one turns on their collection.
  case OPT_Wstack_usage_: opts_.x_flag_stack_usage_info = value_ != no_limit; break;
  case OPT_Wstrict_aliasing:
    // The plain form is a switch, so a value other than 0 or 1 fails the requirement. On means
    // level 3.
    diagnostics_.require(value_ == 0 || value_ == 1);
    opts_.x_warn_strict_aliasing = value_ != 0 ? default_aliasing_level : 0;
    break;
  case OPT_Wstrict_overflow: opts_.x_warn_strict_overflow = value_ != 0 ? default_overflow_level : 0; break;
  default: return false;
  }
  return true;
}

bool common_option::handle_optimisation() {
  constexpr int any_number = -1;
  switch (code_) {
  case OPT__param: set_parameter(); break;
  case OPT_ffast_math: set_fast_math_flags(opts_, value_ != 0); break;
  case OPT_funsafe_math_optimizations: set_unsafe_math_flags(opts_, value_ != 0); break;
  case OPT_flto: opts_.x_flag_lto = value_ != 0 ? option_text("") : std::nullopt; break;
  // An argument of 0 asks for any number and is stored as -1; other values are stored as they are.
  case OPT_fsched_stalled_insns_: opts_.x_flag_sched_stalled_insns = value_ != 0 ? value_ : any_number; break;
  case OPT_fprofile_generate: generate_profile(value_); break;
  case OPT_fprofile_use: use_profile(value_); break;
  case OPT_fprofile_generate_:
    // The form with a path counts as switched on, so 1 is passed on in place of value_.
    opts_.x_profile_data_prefix = arg_;
    generate_profile(1);
    break;
  case OPT_fprofile_use_:
    opts_.x_profile_data_prefix = arg_;
    // The argument here is a path, so the flag that belongs to "-fprofile-use" is set by hand
    // before the implied flags.
    opts_.x_flag_profile_use = 1;
    use_profile(1);
    break;
  case OPT_finline_limit_:
    // Each of the two parameters gets half the limit, rounded towards zero: 600 gives 300, and so
    // does 601.
    for (const std::string_view name : {"max-inline-insns-single", "max-inline-insns-auto"})
      processor_.parameters.set_param_value(name, value_ / 2, opts_, processor_.opts_set);
    break;
  default: return false;
  }
  return true;
}

bool common_option::handle_code_generation() {
  switch (code_) {
  case OPT_aux_info: opts_.x_flag_gen_aux_info = 1; break;
  case OPT_auxbase_strip:
    // "a.c" stores "a". An empty argument leaves the earlier base name in place.
    if (const std::string_view base = strip_off_ending(arg_); !base.empty()) opts_.x_aux_base_name = base;
    break;
  case OPT_finstrument_functions_exclude_file_list_:
    add_comma_separated_to_vector(opts_.x_flag_instrument_functions_exclude_files, arg_);
    break;
  case OPT_finstrument_functions_exclude_function_list_:
    add_comma_separated_to_vector(opts_.x_flag_instrument_functions_exclude_functions, arg_);
    break;
  case OPT_fpack_struct_: set_structure_alignment(); break;
  case OPT_fstack_check_: set_stack_check(); break;
  // One assignment feeds both flags: the first keeps the value, the second whether it is nonzero.
  case OPT_fstack_usage: opts_.x_flag_stack_usage_info = (opts_.x_flag_stack_usage = value_) != 0; break;
  case OPT_ftrapv:
    // Overflow cannot both trap and wrap, so turning one on turns the other off and the later
    // option wins. The negative forms leave the other flag alone.
    if (value_ != 0) opts_.x_flag_wrapv = 0;
    break;
  case OPT_fwrapv:
    if (value_ != 0) opts_.x_flag_trapv = 0;
    break;
  default: return false;
  }
  return true;
}

// Splits at the first "=", so "max-inline-insns-auto=40" gives that name and the number 40. A
// missing "=" and a value that is not a number get different errors, and neither changes a
// parameter.
void common_option::set_parameter() {
  const size_t equals = arg_.find('=');
  if (equals == std::string_view::npos)
    diagnostics_.error_at(location_, "%s: --param arguments should be of the form NAME=VALUE", arg_);
  else if (const std::optional<int> value = integral_argument(arg_.substr(equals + 1)))
    processor_.parameters.set_param_value(arg_.substr(0, equals), *value, opts_, processor_.opts_set);
  else
    diagnostics_.error_at(location_, "invalid --param value %qs", arg_.substr(equals + 1));
}

// "-Werror=x" turns the warning x into an error, and the negative form makes it a plain warning
// again. An unknown name is an error in itself.
void common_option::set_warning_kind() {
  if (in_driver()) return;
  // "unused" is looked up as "Wunused", since options are found without their dash; the message
  // puts the dash back.
  const std::string name = format("W%s", arg_);
  if (const opt_code warning = processor_.decoder.find_opt(name); warning == OPT_SPECIAL_unknown)
    diagnostics_.error_at(location_, "-Werror=%s: no option -%s", arg_, name);
  else
    processor_.control_warning_option(warning, value_ != 0, {value_ != 0 ? DK_ERROR : DK_WARNING, location_});
}

void common_option::generate_profile(int value) {
  using state = pelk_options;
  // Flags that were given explicitly keep their values, so the profile options can come before or
  // after them.
  for (const auto flag : {&state::x_profile_arc_flag, &state::x_flag_profile_values, &state::x_flag_inline_functions})
    processor_.set_unless_explicit(flag, value);
  // This does not depend on value: in the link-time compiler the negative form turns the flag off
  // as well.
  if (opts_.x_in_lto_p) processor_.set_unless_explicit(&state::x_flag_ipa_reference, 0);
}

void common_option::use_profile(int value) {
  using state = pelk_options;
  for (const auto flag :
       {&state::x_flag_branch_probabilities, &state::x_flag_profile_values, &state::x_flag_unroll_loops,
        &state::x_flag_peel_loops, &state::x_flag_tracer, &state::x_flag_value_profile_transformations,
        &state::x_flag_inline_functions, &state::x_flag_ipa_cp, &state::x_flag_predictive_commoning,
        &state::x_flag_unswitch_loops, &state::x_flag_gcse_after_reload, &state::x_flag_tree_vectorize,
        &state::x_flag_vect_cost_model, &state::x_flag_tree_loop_distribute_patterns})
    processor_.set_unless_explicit(flag, value);
  // Tested after the loop, which may just have turned x_flag_ipa_cp on. If the user keeps that
  // flag off, cloning is not turned on from here, and switching profile use off does not touch
  // cloning at all.
  if (value != 0 && opts_.x_flag_ipa_cp) processor_.set_unless_explicit(&state::x_flag_ipa_cp_clone, value);
}

void common_option::set_structure_alignment() {
  constexpr int largest_alignment = 16;
  // Accepts 1, 2, 4, 8 and 16. The sign is tested before the cast, because the lowest negative int
  // has a single bit set once it is unsigned and would pass for a power of two.
  if (value_ <= largest_alignment && value_ > 0 && std::has_single_bit(static_cast<unsigned>(value_)))
    opts_.x_initial_max_fld_align = value_;
  else
    diagnostics_.error_at(location_, "structure alignment must be a small power of two, not %d", value_);
}

// "generic" and "specific" select the same kind of check. Any other word but "no" draws a warning
// and leaves the setting as it was.
void common_option::set_stack_check() {
  if (arg_ == "no")
    opts_.x_flag_stack_check = NO_STACK_CHECK;
  else if (arg_ == "generic" || arg_ == "specific")
    opts_.x_flag_stack_check = GENERIC_STACK_CHECK;
  else
    diagnostics_.warning_at(location_, 0, "unknown stack check parameter \"%s\"", arg_);
}

} // namespace

// False for a positive form refused at the top; otherwise the answer is that of
// common_handle_option_auto, not of the handlers.
bool common_handle_option(option_processor &processor, const cl_decoded_option &decoded, option_origin origin) {
  // These two exist only for their negative forms.
  if ((decoded.opt_index == OPT_frandom_seed || decoded.opt_index == OPT_fstack_limit) && decoded.value != 0)
    return false;

  common_option option(processor, decoded, origin.location);
  // Evaluation stops at the first handler that answers true, so a code listed in two groups would
  // reach just the earlier one.
  const bool handled = option.handle_information() || option.handle_diagnostics() || option.handle_warnings() ||
                       option.handle_optimisation() || option.handle_code_generation() ||
                       handle_debug_option(processor, decoded, origin.location);
  // An option that no handler takes must at least have a variable to be stored in. A new entry in
  // the option table with neither fails here.
  processor.diagnostics.require(handled || cl_options[decoded.opt_index].has_variable());
  return common_handle_option_auto(processor, decoded, origin);
}

// Tests the flags themselves and not the option, so the same settings given one by one count too.
// Associative and reciprocal mathematics are not looked at.
bool fast_math_flags_set_p(const pelk_options &opts) {
  return !opts.x_flag_trapping_math && opts.x_flag_unsafe_math_optimizations && opts.x_flag_finite_math_only &&
         !opts.x_flag_signed_zeros && !opts.x_flag_errno_math;
}

// Appends to what is there, so repeated options add up. A comma separates items unless a backslash
// precedes it: "a\,b,c" adds "a,b" and "c".
void add_comma_separated_to_vector(std::vector<std::string> &items, std::string_view list) {
  std::string item;
  bool after_separator = false;
  for (; !list.empty(); list.remove_prefix(1)) {
    if (std::exchange(after_separator, false)) {
      item += list[0];
    } else if (list[0] == ',') {
      // The exchange stores the finished item and leaves an empty one for the next.
      items.push_back(std::exchange(item, {}));
      after_separator = true;
    } else {
      // Dropping the backslash leaves the comma to be added as an ordinary character, so it does
      // not reach the separator test.
      if (list.starts_with("\\,")) list.remove_prefix(1);
      item += list[0];
    }
  }
  // The last item has no comma to end it. An empty remainder is dropped, so "a," adds just "a".
  if (!item.empty()) items.push_back(item);
}

// Removes an ending of two to five characters, counting the dot. The shortest is tried first, so
// "a.b.c" gives "a.b"; "a.config" has too long an ending and comes back whole. The result is a
// view into name.
std::string_view strip_off_ending(std::string_view name) {
  constexpr size_t longest_ending = 5;
  // Keeping length below the size of the name leaves at least one character, so ".c" is returned
  // unchanged.
  for (size_t length = 2; length <= longest_ending && length < name.size(); ++length)
    if (name[name.size() - length] == '.') return name.substr(0, name.size() - length);
  return name;
}

// Drops the directories and then everything from the last dot, however long: "src/a.tar.gz" gives
// "a.tar". Without a dot, rfind gives npos and substr keeps the whole name, while ".profile" gives
// an empty result.
std::string_view base_of_path(std::string_view path) {
  const std::string_view base = lbasename(path);
  return base.substr(0, base.rfind('.'));
}

} // namespace pelk
