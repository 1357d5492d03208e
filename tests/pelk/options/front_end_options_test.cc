// The option machinery as a compiler proper uses it.
#include "pelk/captured_run.h"
#include "pelk/options/common_options.h"
#include "pelk/options/debug_options.h"
#include "pelk/options/help_listing.h"
#include "pelk/options/implied_options.h"
#include "pelk/options/option_completion.h"

#include <gtest/gtest.h>

namespace pelk {
namespace {

// Takes one command line through the stages of option processing while it is constructed, and
// keeps the resulting options and the captured output for the test to inspect. The language
// defaults to C, so a case that depends on another language has to name it.
struct front_end {
  explicit front_end(std::string_view line, option_flags language = CLF_C,
                     const target_common_hooks &target = targetm_common)
      : processor({target_system::rtems, language | CLF_COMMON | CLF_TARGET}, diagnostics, target), run([&] {
          // A fixed width keeps the line breaks of help listings the same wherever the test runs.
          processor.opts.x_help_columns = 80;
          processor.handlers.handlers = {{language_handle_option_auto, language | CLF_COMMON},
                                         {common_handle_option, CLF_COMMON},
                                         {target_handle_option, CLF_TARGET}};
          // The whole line is decoded before any option takes effect, because the optimization
          // defaults are worked out from the complete array.
          const decoded_options options = processor.decoder.decode_cmdline_options_to_array(command_line_of(line));
          // These defaults go in before the options are read one by one, so an explicit choice
          // wins wherever it stands: "-fno-gcse -O2" still ends with OPT_fgcse at 0.
          default_options_optimization(processor, options);
          // Element 0 is the program name and not an option, so reading starts at element 1.
          for (const cl_decoded_option &option : std::span(options).subspan(1)) processor.read_cmdline_option(option);
          // Checks and adjustments that depend on combinations of options need the final values,
          // so this comes last.
          finish_options(processor);
        }) {}

  int param(compiler_param param) const { return opts.x_param_values[param.index]; }

  // Members are initialized in the order of their declaration. The processor is given the
  // diagnostics, and the callback of run uses the processor at once, so run has to stay last.
  diagnostic_context diagnostics{"prog", N_OPTS};
  option_processor processor;
  pelk_options &opts = processor.opts;
  captured_run run;
};

TEST(front_end_options, imply_others_unless_those_were_set) {
  // Each row gives a command line, an option and the number it must end up with. Where several -O
  // options appear the last one decides, so "-O3 -Os" leaves OPT_fschedule_insns at 0.
  // OPT_Wunused_parameter is 0 after -Wall alone and 1 once -Wextra is there too. An argument may
  // be stored as another number: -fsched-stalled-insns=0 becomes -1.
  const std::tuple<std::string_view, opt_code, int> examples[] = {
      {"", OPT_fomit_frame_pointer, 0},
      {"-O", OPT_fomit_frame_pointer, 1},
      {"-Og", OPT_ftree_sra, 0},
      {"-O2", OPT_fschedule_insns, 1},
      {"-O3 -Os", OPT_fschedule_insns, 0},
      {"-Os", OPT_finline_functions, 1},
      {"-fno-gcse -O2", OPT_fgcse, 0},
      {"-Ofast", OPT_fsigned_zeros, 0},
      {"-fprofile-use=dir", OPT_fipa_cp_clone, 1},
      {"-fno-tracer -fprofile-use", OPT_ftracer, 0},
      {"-Wall", OPT_Wunused_label, 1},
      {"-Wall", OPT_Wunused_parameter, 0},
      {"-Wextra -Wall", OPT_Wunused_parameter, 1},
      {"-Wall", OPT_Wmain, 2},
      {"-Wall", OPT_Wreorder, 0},
      {"-Wall", OPT_Wformat_security, 0},
      {"-Wformat=2", OPT_Wformat_security, 1},
      {"-Wno-switch -Wall", OPT_Wswitch, 0},
      {"-Wstrict-aliasing", OPT_Wstrict_aliasing_, 3},
      {"-Werror=shadow", OPT_Wshadow, 1},
      {"-ftrapv -fwrapv", OPT_ftrapv, 0},
      {"-fPIE", OPT_fpic, 2},
      {"-fsched-stalled-insns=0", OPT_fsched_stalled_insns_, -1},
      {"-msoft-float -mflat", OPT_mfpu, 0x12}};
  for (const auto &[line, option, value] : examples) {
    front_end compiler(line);
    // An implied setting must not cause a diagnostic, so silence is required as well as the value.
    EXPECT_EQ(compiler.run.messages, "") << line;
    EXPECT_EQ(compiler.opts.number_of(option), value) << line << ' ' << cl_options[option].opt_text;
  }
  EXPECT_EQ(front_end("-Wall", CLF_CXX).opts.option_enabled(OPT_Wnarrowing), true);
}

TEST(front_end_options, store_their_values) {
  // One long line covers many kinds of storage, so the options must not disturb one another. The
  // doubled backslash reaches the option as a single one, which keeps the comma after it inside
  // the item.
  const front_end compiler("-O999 -ffast-math -gstabs+3 -dAP -fpic -finline-limit=50 --param large-stack-frame=7 "
                           "-fconserve-stack -dumpbase a.c -auxbase-strip out/a.o -ffixed-g1 -mno-fpu "
                           "-finstrument-functions-exclude-file-list=a\\,b,,c,");
  const pelk_options &opts = compiler.opts;
  // The level is capped, so 999 is stored as 255.
  EXPECT_EQ(opts.x_optimize, 255);
  EXPECT_TRUE(fast_math_flags_set_p(opts));
  EXPECT_EQ(std::pair(opts.x_write_symbols, opts.x_debug_info_level), std::pair(DBX_DEBUG, DINFO_LEVEL_VERBOSE));
  EXPECT_TRUE(opts.x_flag_debug_asm && opts.x_flag_print_asm_name && opts.x_flag_shlib);
  // -finline-limit=50 passes half its value to this parameter, hence 25.
  EXPECT_EQ(compiler.param("max-inline-insns-auto"), 25);
  // -fconserve-stack has values of its own for the stack parameters, but the explicit 7 stays,
  // while the growth parameter, which was not given, becomes 40.
  EXPECT_EQ(compiler.param("large-stack-frame"), 7);
  EXPECT_EQ(compiler.param("large-stack-frame-growth"), 40);
  EXPECT_EQ(compiler.param("max-fields-for-field-sensitive"), 100);
  EXPECT_EQ(opts.x_aux_base_name, "out/a");
  // The dump name takes over the directory of the auxiliary name, so "a.c" becomes "out/a.c". The
  // state of a string option includes its terminating null, which has to be appended here because
  // construction from a literal stops before it.
  EXPECT_EQ(opts.get_option_state(OPT_dumpbase), std::string("out/a.c") + '\0');
  // This option is not carried out while it is read; its argument waits in a list of deferred
  // options.
  EXPECT_EQ(opts.x_common_deferred_options.at(0).arg, "g1");
  // -mno-fpu is another spelling of -msoft-float and is stored under that option.
  EXPECT_EQ(opts.option_enabled(OPT_msoft_float), true);
  // A comma right after a separator belongs to the next item, so ",,c" yields ",c". The comma at
  // the end adds no empty item.
  EXPECT_EQ(opts.x_flag_instrument_functions_exclude_files, (argument_vector{"a,b", ",c"}));
}

TEST(front_end_options, are_checked) {
  // Only the first message is compared. Where a line has two options, the first is often
  // acceptable and the second at fault: a packing of 16 passes and 3 is reported, and in -dMz the
  // M is accepted and just the z is named.
  const std::pair<std::string_view, std::string_view> examples[] = {
      {"--param x", "error: x: --param arguments should be of the form NAME=VALUE"},
      {"--param x=y", "error: invalid --param value 'y'"},
      {"--param x=1", "error: invalid parameter 'x'"},
      {"--param min-crossjump-insns=0", "error: minimum value of parameter 'min-crossjump-insns' is 1"},
      {"--param integer-share-limit=9 --param tracer-min-branch-ratio=101",
       "error: maximum value of parameter 'tracer-min-branch-ratio' is 100"},
      {"-Werror=frob", "error: -Werror=frob: no option -Wfrob"},
      {"-fpack-struct=16 -fpack-struct=3", "error: structure alignment must be a small power of two, not 3"},
      {"-fno-random-seed -fstack-limit", "error: unrecognized command line option '-fstack-limit'"},
      {"-fvisibility=x", "error: unrecognized visibility value 'x'"},
      {"-gstabs -gdwarf-2", "error: debug format \"dwarf-2\" conflicts with prior selection"},
      {"-gdwarf-5", "error: dwarf version 5 is not supported"},
      {"-g4", "error: debug output level 4 is too high"},
      {"-Ox", "error: argument to '-O' should be a non-negative integer, 'g', 's' or 'fast'"},
      {"-dMz", "warning: unrecognized pelk debugging option: z"},
      {"-fxref", "warning: switch '-fxref' is no longer supported"},
      {"-Werror -fstack-check=x", "error: unknown stack check parameter \"x\""},
      {"-fno-toplevel-reorder -fsection-anchors",
       "error: section anchors must be disabled when toplevel reorder is disabled"},
      {"-fno-unit-at-a-time -ftoplevel-reorder",
       "error: toplevel reorder must be disabled when unit-at-a-time is disabled"},
      {"-flto", "error: LTO support has not been enabled in this configuration"},
      {"-flto-partition=none -flto-partition=1to1", "error: only one -flto-partition value can be specified"},
      {"-fsplit-stack", "error: '-fsplit-stack' is not supported by this compiler configuration"},
      {"--help=t,frob", "warning: unrecognized argument to --help= option: 'frob'"},
      {"--help=j", "warning: --help argument 'j' is ambiguous, please be more specific"}};
  for (const auto &[line, message] : examples)
    EXPECT_EQ(front_end(line).run.first_message(), format("prog: %s", message));
}

TEST(front_end_options, heed_the_target) {
  // Reports the UI_SJLJ kind of unwinding, with which partitioning cannot be combined once
  // exceptions are on.
  struct jumping_target final : target_common_hooks {
    unwind_info_type except_unwind_info(const pelk_options &) const override { return UI_SJLJ; }
  };
  constexpr std::string_view line = "-fexceptions -freorder-blocks-and-partition";
  EXPECT_TRUE(front_end(line).opts.x_flag_reorder_functions);
  // The temporary target lives until the end of the full expression, which covers both the
  // processing and the reading of the messages.
  EXPECT_EQ(front_end(line, CLF_C, jumping_target()).run.messages,
            "prog: note: -freorder-blocks-and-partition does not work with exceptions on this architecture\n");
}

TEST(front_end_options, say_which_structures_get_debugging_information) {
  // The calls below share this one compiler, so each starts from the settings its predecessors
  // left.
  front_end compiler("");
  const auto apply = [&](std::string_view items) {
    return captured_run([&] { set_struct_debug_option(compiler.processor, items, unknown_location); }).first_message();
  };
  // Items apply from left to right. "sys" covers every kind of use for ordinary and generic
  // structures alike, then "ind:ord:base" narrows indirect uses of ordinary ones, so the generic
  // entry for the same use stays at DINFO_STRUCT_FILE_SYS.
  EXPECT_EQ(apply("sys,ind:ord:base"), "");
  EXPECT_EQ(compiler.opts.x_debug_struct_ordinary,
            (std::array{DINFO_STRUCT_FILE_SYS, DINFO_STRUCT_FILE_SYS, DINFO_STRUCT_FILE_BASE}));
  EXPECT_EQ(compiler.opts.x_debug_struct_generic[DINFO_USAGE_IND_USE], DINFO_STRUCT_FILE_SYS);
  EXPECT_EQ(apply("anyx"), "prog: error: argument 'x' to '-femit-struct-debug-detailed' unknown");
  EXPECT_TRUE(apply("dir:none").starts_with("prog: error: '-femit-struct-debug-detailed=dir:...' must allow"));
}

TEST(help_listing, shows_each_option_once_with_its_value) {
  // The options already shown are remembered across the listings of one run. The second request
  // names the same classes in another order and finds everything displayed, whereas the third
  // matches no option at all, which gets a different message.
  EXPECT_EQ(front_end("-mcpu=leon3 -mcmodel=x --help=target,joined --help=joined,target --help=target,sep").run.output,
            "The following options are target specific:\n"
            "  -mcmodel=                   \t\tx\n"
            "  -mcpu=                      \t\tleon3\n"
            "  -mdebug=                    \t\t\n"
            "  -mmemory-model=             \t\tdefault\n"
            "  -mtune=                     \t\tv7\n\n"
            "The following options are target specific:\n"
            " All options with the desired characteristics have already been displayed\n\n"
            "The following options are target specific:\n"
            " No options with the desired characteristics were found\n\n");
  // Only the beginning of each listing is compared, since the rest grows with the option table.
  // "c" names the language C exactly, while "co" is accepted as a shortened class name.
  const std::pair<std::string_view, std::string_view> beginnings[] = {
      {"--help=c", "The following options are supported by the language C:\n"},
      {"--help=co,^undocumented -quiet", "The following options are language-independent:\n  --help=<class>  "},
      {"--help=params", "The --param option recognizes the following as parameters:\n"
                        "  predictable-branch-outcome  This switch lacks documentation\n"},
      {"--help", "The following options are specific to just the language Ada:\n None found.  Use --help=Ada to"}};
  for (const auto &[line, text] : beginnings) EXPECT_EQ(front_end(line).run.output.substr(0, text.size()), text);
}

TEST(help_listing, wraps_at_blanks_and_inside_compounds) {
  const std::string margin(30, ' ');
  // With the text starting at column 30 of 40, ten columns remain. "three-quarters" needs 14 and
  // is split after its hyphen, and "unbreakable", with 11 letters and no place to split, runs over
  // the edge on a line of its own.
  EXPECT_EQ(captured_run([] { wrap_help("one two three-quarters unbreakable", "-x", 40); }).output,
            "  -x" + margin.substr(4) + "one two\n" + margin + "three-\n" + margin + "quarters\n" + margin +
                "unbreakable\n");
  // Static storage lets the lambda below use the array without capturing it.
  static constexpr cl_enum_arg values[] = {{"first", 0}, {"second", 1}, {"third", 2}};
  // Four blanks, "first", a blank and "second" fill exactly 16 columns, so a line may reach the
  // limit but not pass it.
  EXPECT_EQ(captured_run([] { print_enumeration_help({"", values, "Known:"}, 16); }).output,
            "  Known:\n    first second\n    third\n\n");
}

} // namespace
} // namespace pelk
