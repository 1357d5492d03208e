#include "orx/elf/file_data.h"
#include "sorna/assembled.h"

namespace {

TEST(architecture, is_raised_only_up_to_the_limit) {
  check_messages({
      {"popc %g1, %g2", "1: Error: Architecture mismatch on \"popc %g1,%g2\".\n"
                        "1:  (Requires v9|v9a|v9b; requested architecture is sparclite.)\n"},
      {"stbar",
       "1: Error: Architecture mismatch on \"stbar\".\n"
       "1:  (Requires v8|leon|sparclet|sparclite|v9|v9a|v9b; requested architecture is v7.)\n",
       "-Av7"},
      {"sethi %hh(x), %g1",
       "1: Error: Architecture mismatch on \"sethi %hh(x),%g1\".\n"
       "1:  (Requires v9|v9a|v9b; requested architecture is v8.)\n",
       "-Av8"},
      {"umul %g1, 2, %g1\nudiv %g1, 2, %g1",
       "2: Error: Hardware capability \"div32\" not enabled for \"udiv %g1,2,%g1\".\n"},
      {"umul %g1, 2, %g1\nudiv %g1, 2, %g1", "", "-xarch=v8"},
      {"umac %g1, 2, %g1", "", "-Aleon -Av8"},
      {"swap [%g1], %g2\nstbar\nstbar",
       "1: Warning: architecture bumped from \"v6\" to \"v7\" on \"swap [%g1],%g2\"\n"
       "2: Warning: architecture bumped from \"v7\" to \"v8\" on \"stbar\"\n",
       "-bump"},
      {"stbar\nflushw", "2: Warning: architecture bumped from \"v8\" to \"v9\" on \"flushw\"\n", "-bump -Av8"},
  });
}

TEST(architecture, is_recorded_in_the_object) {
  const struct {
    std::string_view source;
    const char *options;
    std::string_view machine;
    uint32_t flags, capabilities;
  } cases[] = {
      {"nop", "-Av9b", "sparc", 0, 0},
      {"umul %g1, 2, %g1; udiv %g1, 2, %g1", "-Aleon", "sparc", 0, 0x3},
      {"flushw", "-Av8plus", "sparc:v8plus", 0x100, 0},
      {"fzero %f0", "-Av8plusb", "sparc:v8plusa", 0x300, 0x20},
      {"siam 1", "-Av8plusb", "sparc:v8plusb", 0xb00, 0x40},
  };
  for (const auto &each : cases) {
    const assembled result(each.source, each.options);
    ASSERT_TRUE(result.object()) << result.messages;
    EXPECT_EQ(result.object()->arch_info->printable_name, each.machine);
    EXPECT_EQ(elf_elfheader(*result.object()).e_flags, each.flags);
    EXPECT_EQ(elf_tdata(*result.object()).attributes.get(4).i, each.capabilities);
  }
}

TEST(architecture, options_that_this_target_cannot_serve) {
  check_messages({
      {"", "Assembler messages:\nFatal error: No compiled in support for 64 bit object file format\n", "-64"},
      {"", "Assembler messages:\nFatal error: No compiled in support for 64 bit object file format\n", "-xarch=v9a"},
      {"", "Assembler messages:\nFatal error: This target does not support -EL\n", "-EL"},
      {"", "Assembler messages:\nError: invalid architecture -Av9-64\nError: unrecognized option -Av9-64\n", "-Av9-64"},
      {"", "Assembler messages:\nWarning: Unrecognized option following -K\n", "-K pic"},
      {"", "", "-32 -EB -TSO -Qy -s -q -sparc -no-undeclared-regs"},
  });
}

} // namespace
