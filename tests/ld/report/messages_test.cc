/*
 * Formats messages through link.report.lfinfo into a string stream and compares the whole text at
 * once, with bars in the formats to keep the fields apart.
 */
#include "ld/idle_linker.h"

namespace ld {
namespace {

TEST(Messages, DirectivesRenderTheirArguments) {
  idle_linker link;
  orx archive(link.library, "libc.a", link.library.default_target());
  orx member(link.library, "printf.o", link.library.default_target());
  member.my_archive = &archive;
  const lang_input_statement_type library = {"/lib/libm.so", "-lm"}, pulled = {"printf.o", "printf.o", &member};
  asymbol symbol = {.name = "f"};
  const reloc_howto_type howto = {.name = "R_SPARC_32"};

  output_stream out;
  // %W pads to ten columns and %V to sixteen digits. An unknown letter such as %q, and %l with no
  // number letter behind it, are copied as they stand and take no argument.
  link.report.lfinfo(out, "%v %v|%W|%V|%d %lu|%q %l %% %P", 0, 0xab, 0x1234, 0x10, -3, 7U);
  link.report.lfinfo(out, "|%B|%B|%I|%I", member, static_cast<orx *>(nullptr), library, pulled);
  link.report.lfinfo(out, "|%T|%T|%S|%S|%R", "", "_Z1fi", script_position(), script_position{"s", 4},
                     arelent{&symbol, 0, 0x10, &howto});
  EXPECT_EQ(out.buffer(), "0 ab|    0x1234|0000000000000010|-3 7|%q %l % ld"
                          "|libc.a(printf.o)|ld generated|-lm (/lib/libm.so)|(libc.a)printf.o"
                          "|no symbol|f(int)||s:4|f+0x10 (type R_SPARC_32)");
  EXPECT_TRUE(link.options.config.make_executable);
}

} // namespace
} // namespace ld
