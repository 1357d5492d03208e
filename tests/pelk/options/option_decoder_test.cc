/*
 * Checks how the words of a command line become decoded options: the row each one finds, its
 * canonical spelling, its converted value and its errors. A decoder is fixed to a target system
 * and a set of option classes, and both affect the result, so the cases vary them while sharing
 * one option table.
 */
#include "pelk/options/option_decoder.h"

#include "pelk/captured_run.h"

#include <gtest/gtest.h>

namespace pelk {
namespace {

constexpr option_decoder rtems_driver{target_system::rtems, CLF_DRIVER},
    bare_driver{target_system::bare_metal, CLF_DRIVER};

TEST(option_decoder, finds_every_row_of_its_target) {
  // With every class bit set, no row can be turned away for belonging to another language.
  const option_decoder any_language{target_system::rtems, ~option_flags{}};
  int on_bare_metal = 0;
  for (int code = 0; code < N_OPTS; ++code) {
    // The text loses its leading dash for the lookup. Each row must lead back to its own index, so
    // a longer option must not be taken for a shorter one that begins the same way.
    EXPECT_EQ(any_language.find_opt(cl_options[code].opt_text.substr(1)), code) << cl_options[code].opt_text;
    on_bare_metal += bare_driver.knows(static_cast<opt_code>(code));
  }
  // Both counts are exact and change with the table. The three rows that separate them are unknown
  // to the bare-metal target.
  EXPECT_EQ(N_OPTS, 1166);
  EXPECT_EQ(on_bare_metal, 1163);
  EXPECT_EQ(bare_driver.find_opt("qrtems"), OPT_SPECIAL_unknown);
}

TEST(option_decoder, gives_each_option_its_canonical_words) {
  // A semicolon ends each option, a comma separates its words and a question mark stands before an
  // unknown one. The last row shows pruning: -fpic gives way to the later -fPIE, and only the
  // final -Wall survives, while -gstabs and -gcoff both stay.
  const std::pair<std::string_view, std::string_view> examples[] = {
      {"-ofile -o file --output=file - x", "-o,file;-o,file;-o,file;-;x;"},
      {"-Ofast -O2 -O --optimize=s -gstabs+3 --debug", "-Ofast;-O2;-O;-Os;-gstabs+3;-g;"},
      {"--machine flat --machine no-fpu --std c89 --warn-no-shadow --no-asm --rtti",
       "-mflat;-mno-fpu;-std=c90;-Wno-shadow;-fno-asm;-frtti;"},
      {"--he --print-prog as --print-multi", "--help;-print-prog-name=as;?--print-multi;"},
      {"-Wformat -Wno-format -fno-stack-check --include-barrier", "-Wformat=1;-Wformat=0;-fstack-check=no;-I,-;"},
      {"-dM -d dir -MD x", "-dM;-foutput-class-dir=dir;-MD;x;"},
      {"-Wno-larger-than=1 -Wno-error=x -pthread", "?-Wno-larger-than=1;-Wno-error=x;;"},
      {"-Wall -fpic -Wno-all -fPIE -Wall -shared -pie -gstabs -gcoff", "-fPIE;-Wall;-pie;-gstabs;-gcoff;"}};
  for (const auto &[line, expected] : examples) {
    std::string shown;
    for (const cl_decoded_option &option : rtems_driver.decode_cmdline_options_to_array(command_line_of(line))) {
      if (option.opt_index == OPT_SPECIAL_program_name) continue;
      if (option.opt_index == OPT_SPECIAL_unknown) shown += '?';
      for (const std::string &word : option.canonical_option)
        shown += word + (&word == &option.canonical_option.back() ? "" : ",");
      shown += ';';
    }
    EXPECT_EQ(shown, expected);
  }
}

TEST(option_decoder, converts_arguments_and_notes_errors) {
  // 2147483647 is the largest number accepted. One more, or a number too long for any integer
  // type, is noted as an error and leaves the value at 1.
  const std::tuple<option_flags, std::string_view, int, decoding_errors> examples[] = {
      {CLF_COMMON, "-fmax-errors=2147483647", 2147483647, {}},
      {CLF_COMMON, "-fmax-errors=2147483648", 1, CLE_UINT_ARG},
      {CLF_COMMON, "-fmax-errors=99999999999999999999999", 1, CLE_UINT_ARG},
      {CLF_COMMON, "-fmax-errors=", 1, CLE_MISSING_ARG},
      {CLF_COMMON, "-ffp-contract=on", 0, {}},
      {CLF_DRIVER, "-mcpu=native", 20, CLE_WRONG_LANG},
      {CLF_TARGET, "-mcpu=native", 1, CLE_ENUM_ARG},
      {CLF_C, "-fkeep-inline-dllexport", 1, CLE_DISABLED},
      {CLF_TARGET, "-mno-soft-float", 0, CLE_NEGATIVE}};
  for (const auto &[languages, line, value, errors] : examples) {
    // The result is a copy, as the decoded array is gone after this statement.
    const auto option =
        option_decoder{target_system::rtems, languages}.decode_cmdline_options_to_array(command_line_of(line)).back();
    EXPECT_EQ(option.value, value) << line;
    // Comparing all the bits also rules out additional errors.
    EXPECT_EQ(option.errors.bits(), errors.bits()) << line;
  }
  EXPECT_EQ(
      rtems_driver.decode_cmdline_options_to_array(argument_vector{"prog", "-D", ""})[1].orig_option_with_args_text,
      "-D \"\"");
}

} // namespace
} // namespace pelk
