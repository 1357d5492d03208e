/*
 * Checks what is told about symbols and architectures: the class letter, the printed line, the
 * demangled name, and which architecture a text or a pair of files stands for. Most cases are
 * tables of inputs and expected answers, with sections built on the stack that belong to no file.
 */
#include "libquarn/output_stream.h"
#include "orx/fixture.h"

namespace {

using symbols = orx_fixture;

TEST_F(symbols, have_a_class_letter) {
  // These have just a name, so their letters come from it; ".comment" is judged by its flags and
  // "heap" by having no contents.
  asection startup = {.name = ".text.startup"}, strings = {.name = ".rodata.str1.1"}, debug = {.name = ".debug_info"};
  asection comment = {.name = ".comment", .flags = SEC_HAS_CONTENTS | SEC_READONLY}, heap = {.name = "heap"};
  const struct {
    asection *section;
    symbol_flags flags;
    char letter;
  } cases[] = {{&startup, BSF_GLOBAL, 'T'},
               {&strings, BSF_LOCAL, 'r'},
               {&debug, BSF_LOCAL, 'N'},
               {&comment, BSF_LOCAL, 'n'},
               {&heap, BSF_GLOBAL, 'B'},
               {&startup, BSF_WEAK | BSF_OBJECT, 'V'},
               {&startup, BSF_WEAK | BSF_IFUNC, 'i'},
               {&startup, BSF_DEBUGGING, '?'},
               {orx_und_section_ptr, BSF_WEAK | BSF_OBJECT, 'v'},
               {orx_und_section_ptr, BSF_WEAK, 'w'},
               {orx_und_section_ptr, BSF_GLOBAL, 'U'},
               {orx_com_section_ptr, BSF_WEAK, 'C'},
               {orx_abs_section_ptr, BSF_GLOBAL, 'A'}};
  // Global symbols get the capital and local ones the small letter, though a debugging section
  // gives N even for a local. Weakness outranks the section, giving V when defined and v when
  // undefined, but an indirect function or a common symbol outranks weakness.
  for (const auto &[section, flags, letter] : cases)
    EXPECT_EQ(orx_decode_symclass({.section = section, .flags = flags}), letter);
  // An undefined symbol has no address, so the stored 5 is reported as 0.
  EXPECT_EQ(orx_symbol_info({.value = 5, .section = orx_und_section_ptr}).value, 0U);
}

TEST_F(symbols, print_as_an_address_and_seven_letters) {
  const orx file(toys, "file", toy);
  asection text = {.vma = 0x100001000};
  output_stream out;
  // The sum 0x100001004 is cut to the eight digits of the toy's addresses. Each letter has a fixed
  // column, blank when it does not apply.
  orx_print_symbol_vandf(file, out, {.value = 4, .section = &text, .flags = BSF_GLOBAL | BSF_FUNCTION | BSF_DYNAMIC});
  // Global and local at once is a contradiction, marked with an exclamation mark.
  orx_print_symbol_vandf(file, out, {.flags = BSF_GLOBAL | BSF_LOCAL | BSF_WEAK | BSF_IFUNC});
  EXPECT_EQ(out.buffer(), "00001004 g    DF"
                          "00000000 !w  i  ");
}

TEST_F(symbols, keep_their_dots_and_version_when_demangled) {
  const orx underscored(toys, "file", bsd_toy);
  // The dots, dollars and version are set aside, "_Z1fi" is demangled, and they are put back
  // around the result.
  EXPECT_EQ(orx_demangle(nullptr, ".$_Z1fi@@V1", DEMANGLE_OPT_PARAMS), ".$f(int)@@V1");
  EXPECT_EQ(orx_demangle(&underscored, "__Z1fi", DEMANGLE_OPT_PARAMS), "f(int)");
  // Nothing is mangled here, but dropping the target's leading underscore already gives a new
  // name. Without an underscore there is nothing to change, hence no result.
  EXPECT_EQ(orx_demangle(&underscored, "_main", DEMANGLE_OPT_PARAMS), "main");
  EXPECT_EQ(orx_demangle(&underscored, "main", DEMANGLE_OPT_PARAMS), std::nullopt);
}

TEST(architectures, are_named_in_several_ways) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"sparc", "sparc"},       {"SPARC", "sparc"},      {"sparc:", "sparc"},  {"spa", "sparc"}, {"", "sparc"},
      {"SPARC:V9", "sparc:v9"}, {"sparcv9", "sparc:v9"}, {"plugin", "plugin"}, {"v9", "none"},   {"sparc:v", "none"}};
  for (const auto &[text, name] : cases) {
    const orx_arch_info *found = orx_scan_arch(text);
    EXPECT_EQ(found ? found->printable_name : "none", name) << text;
  }
  EXPECT_EQ(orx_printable_arch_mach(orx_arch_sparc, 0), "sparc");
  EXPECT_EQ(orx_printable_arch_mach(orx_arch_sparc, 11), "UNKNOWN!");
}

TEST_F(symbols, files_go_together_by_architecture) {
  orx plain(toys, "a", toy), other(toys, "b", toy), raw(library, "c", *library.lookup("binary"));
  ASSERT_TRUE(orx_set_arch_mach(plain, orx_arch_sparc, 0));
  EXPECT_EQ(orx_arch_get_compatible(plain, other, false), nullptr);
  // The flag lets an unknown architecture pass. It does not excuse a real mismatch, as the v9 case
  // at the end shows.
  EXPECT_EQ(orx_arch_get_compatible(plain, other, true), plain.arch_info);
  EXPECT_EQ(orx_arch_get_compatible(raw, plain, false), plain.arch_info);
  other.arch_info = orx_scan_arch("sparc:v8plus");
  // Of two compatible machines the more capable one is the answer, whichever file it comes from.
  EXPECT_EQ(orx_arch_get_compatible(plain, other, false), other.arch_info);
  other.arch_info = orx_scan_arch("sparc:v9");
  EXPECT_EQ(orx_arch_get_compatible(plain, other, true), nullptr);
}

} // namespace
