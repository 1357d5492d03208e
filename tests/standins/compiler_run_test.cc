/*
 * Feeds lines of clang's output one by one to a compiler_run and checks what `message` makes of
 * them: a reworded line, the same line, or nothing when it is to be dropped. The first constructor
 * argument is the name put in place of clang's, and the last turns on verbose output. A run is
 * kept for a whole test, so its lines arrive in the order clang would print them.
 */
#include "compiler_run.h"

#include <gtest/gtest.h>

namespace {

using standin::compiler_run;

TEST(compiler_run, tells_clangs_errors_about_options_in_its_own_words) {
  compiler_run run("tevu", std::nullopt, false);
  // The option is shown as the user would type it: value 'q' and option '-mcpu=' are joined to
  // -mcpu=q, while '-std=c3x' already has its value. Lines that do not start with clang's name
  // pass unchanged.
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {"clang-19: error: unknown argument: '-fxyz'", "tevu: error: -fxyz: this compiler does not know that option"},
      {"clang: error: unknown argument '-fxy'; did you mean '-fx'?",
       "tevu: error: -fxy: this compiler does not know that option"},
      {"clang-19: error: unsupported option '-mfoo' for target 'sparc-unknown-elf'",
       "tevu: error: -mfoo: this compiler cannot honour that option for this processor"},
      {"clang-19: error: invalid value 'c3x' in '-std=c3x'",
       "tevu: error: -std=c3x: this compiler does not take that value"},
      {"clang-19: error: unsupported argument 'q' to option '-mcpu='",
       "tevu: error: -mcpu=q: this compiler does not take that value"},
      {"clang-19: warning: something else", "tevu: warning: something else"},
      {"x.c:1:2: error: expected ';'", "x.c:1:2: error: expected ';'"},
      {"Found CUDA installation: /usr/local/cuda", "Found CUDA installation: /usr/local/cuda"},
  };
  for (const auto &[line, text] : cases) EXPECT_EQ(run.message(line), text) << line;
}

TEST(compiler_run, shows_only_its_command_when_verbose) {
  compiler_run run("tevuplus", std::nullopt, true);
  for (const std::string_view line :
       {"Debian clang version 19.1.7", "Target: sparc-unknown-unknown-elf", "Found CUDA installation: /usr/local/cuda",
        " (in-process)", "clang -cc1 version 19.1.7", "#include \"...\" search starts here:",
        "#include <...> search starts here:", " /usr/lib/llvm-19/lib/clang/19/include", "End of search list."})
    EXPECT_EQ(run.message(line), std::nullopt) << line;
  // This has to follow the loop above on the same run. A path with a leading space is dropped
  // inside the search list, but a similar line after "End of search list." is passed on.
  for (const std::string_view line : {R"( "/usr/lib/llvm-19/bin/clang" -cc1 -triple sparc)", " /after/the/list.h:1: x"})
    EXPECT_EQ(run.message(line), line);
}

TEST(compiler_run, leaves_out_the_report_of_a_crash) {
  compiler_run run("tevu", std::nullopt, false);
  EXPECT_EQ(run.message("fatal error: error in backend: out of registers"),
            "fatal error: error in backend: out of registers");
  // Once the backend's error has been shown, the report after it is dropped, even the line
  // starting with "clang-19: error:", which would otherwise be given under the new name.
  for (const std::string_view line :
       {"PLEASE submit a bug report to the makers", "Stack dump:", "0.\tProgram arguments: clang-19",
        " #0 0x00007f llvm::sys::PrintStackTrace", "clang-19: error: clang frontend command failed with exit code 70"})
    EXPECT_EQ(run.message(line), std::nullopt) << line;
}

} // namespace
