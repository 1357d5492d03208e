/*
 * Runs is_compiler_marker and is_file_marker over one table of symbols and compares both answers
 * for each row, so a name that one accepts is also tried on the other.
 */
#include "corvel/common/symbol_markers.h"

#include <gtest/gtest.h>

namespace {

struct marker_case {
  std::string_view name;
  symbol_flags flags;
  bool compiler, file;
};

TEST(symbol_markers, tell_the_marks_of_compilers_and_files_from_names) {
  // a.out and compiled are near misses: a dot or the bare word is not enough.
  constexpr marker_case cases[] = {
      {"__ostrel_compiled_c", BSF_LOCAL, true, false},
      {"pelk2_compiled.", BSF_LOCAL, true, false},
      {"crt0.o", BSF_LOCAL, false, true},
      {"libc.a", BSF_LOCAL, false, true},
      {"start.c", BSF_FILE, false, true},
      {"main", BSF_GLOBAL | BSF_FUNCTION, false, false},
      {"a.out", BSF_LOCAL, false, false},
      {"compiled", BSF_LOCAL, false, false},
  };
  for (const auto &[name, flags, compiler, file] : cases) {
    const asymbol symbol{.name = name, .flags = flags};
    EXPECT_EQ(corvel::is_compiler_marker(symbol), compiler) << name;
    EXPECT_EQ(corvel::is_file_marker(symbol), file) << name;
  }
}

} // namespace
