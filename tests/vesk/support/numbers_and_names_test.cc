/*
 * Pins down the exact results of the number formatters and parsers, and of the functions that
 * compare symbol names and read or write escapes. Most tests are tables or pairs of inputs and
 * expected results, chosen at the edges: values wider than their field, overflow, empty text,
 * blanks and parameter lists. Tests that depend on a setting change it through the fixture's hooks
 * or the pager state before the calls it affects.
 */
#include "console_fixture.h"

#include "vesk/support/errors.h"
#include "vesk/support/escapes.h"
#include "vesk/support/names.h"
#include "vesk/support/numbers.h"

#include <cerrno>
#include <climits>

namespace vesk {
namespace {

class Numbers : public testing::console_test {};

TEST_F(Numbers, FormatAsTheirTablesSay) {
  struct expectation {
    std::string text, expected;
  };
  // The size given to phex is in bytes, two digits each: 0xab in 4 bytes is 000000ab. A size of 2
  // cuts 0x51234 to its low 16 bits, 1234, while a size of 4 lets the nine digits of 0x123456789
  // through. For int_string the arguments after the value are radix, signedness, width and C
  // prefix. Its width counts digits without sign or prefix, so -5 in width 3 is -005, but an octal
  // zero with prefix is padded with blanks.
  const expectation cases[] = {
      {phex(0x1234, 2), "1234"},
      {phex(0x51234, 2), "1234"},
      {phex(0xab, 4), "000000ab"},
      {phex(0x123456789, 4), "123456789"},
      {phex(0xab, 8), "00000000000000ab"},
      {phex_nz(0, 8), "0"},
      {phex_nz(0x100000000, 8), "100000000"},
      {phex_nz(0x1000f, 2), "f"},
      {hex_string(255), "0xff"},
      {hex_string(-1), "0xffffffffffffffff"},
      {hex_string_custom(0x1f, 4), "0x001f"},
      {hex_string_custom(0x12345, 2), "0x12345"},
      {int_string(10, 16, false, 0, false), "a"},
      {int_string(10, 16, false, 4, true), "0x000a"},
      {int_string(8, 8, false, 0, true), "010"},
      {int_string(8, 8, false, 0, false), "10"},
      {int_string(0, 8, false, 3, true), "  0"},
      {int_string(-1, 8, false, 0, true), "01777777777777777777777"},
      {int_string(-5, 10, true, 3, false), "-005"},
      {int_string(-5, 10, false, 0, false), "18446744073709551611"},
      {int_string(LONGEST(01234567012345670123), 8, false, 0, true), "01234567012345670123"},
      {pulongest(1234567890123456789ULL), "1234567890123456789"},
      {pulongest(ULLONG_MAX), "18446744073709551615"},
      {plongest(LLONG_MIN), "-9223372036854775808"},
      {plongest(1000000000), "1000000000"},
      {core_addr_to_string(0x40001000), "0x0000000040001000"},
      {core_addr_to_string_nz(0x40001000), "0x40001000"},
  };
  for (const auto &c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST_F(Numbers, HostAddressesHaveNoLeadingZeros) {
  vesk_print_host_address(reinterpret_cast<const void *>(uintptr_t{0xbeef}), out);
  EXPECT_EQ(out.string(), "0xbeef");
}

TEST_F(Numbers, AddressesAreCutToTheArchitecturesWidth) {
  // At 32 bits the upper half of 0xffffffff00001234 is dropped, leaving 0x1234. The width also
  // sets the padding of print_core_address: eight digits here, sixteen at 64 bits.
  hooks.address_width = 32;
  EXPECT_EQ(paddress(nullptr, 0xffffffff00001234), "0x1234");
  EXPECT_EQ(print_core_address(nullptr, 0x1234), "0x00001234");
  hooks.address_width = 64;
  EXPECT_EQ(paddress(nullptr, 0xffffffff00001234), "0xffffffff00001234");
  EXPECT_EQ(print_core_address(nullptr, 0x1234), "0x0000000000001234");
}

TEST_F(Numbers, ParseAddressesAndUnsignedNumbers) {
  // A bare prefix and an empty text both read as zero without an error.
  EXPECT_EQ(string_to_core_addr("0x"), 0u);
  EXPECT_EQ(string_to_core_addr("0XfF"), 255u);
  EXPECT_EQ(string_to_core_addr(""), 0u);
  EXPECT_EQ(string_to_core_addr("4096"), 4096u);
  const auto message = [](std::string_view text) {
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { string_to_core_addr(text); });
    return caught ? caught->message : "";
  };
  EXPECT_EQ(message("0x1G"), "invalid hex \"0x1G\"");
  EXPECT_EQ(message("12a"), "invalid decimal \"12a\"");

  const char *end = nullptr;
  // The text is seven characters long, and the end must lie past them all. Base 0 takes the base
  // from the prefix, and the minus sign wraps the unsigned result to 2^64 - 16.
  const char *text = "  -0x10";
  EXPECT_EQ(strtoulst(text, &end, 0), -ULONGEST(16));
  EXPECT_EQ(end, text + 7);
  EXPECT_EQ(strtoulst("017", nullptr, 0), 15u);
  EXPECT_EQ(strtoulst("zz!", &end, 36), 35u * 36 + 35);
  EXPECT_EQ(*end, '!');
  errno = 0;
  // The text is 2^64, one more than fits: the result is the largest value, errno says ERANGE, and
  // the end is left on a 6 inside the number rather than past its last digit.
  EXPECT_EQ(strtoulst("18446744073709551616", &end, 10), ~ULONGEST(0));
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(*end, '6');
  errno = 0;
  // The digits alone just fit, so nothing overflows, and negating 2^64 - 1 wraps to 1.
  EXPECT_EQ(strtoulst("-18446744073709551615", nullptr, 10), 1u);
  // Cleared so that the last check can tell that a refused base leaves the end pointer untouched.
  end = nullptr;
  EXPECT_EQ(strtoulst("12", &end, 1), 0u);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(end, nullptr);
}

TEST_F(Numbers, AlignAndSignExtend) {
  EXPECT_EQ(align_up(13, 8), 16u);
  EXPECT_EQ(align_up(16, 8), 16u);
  EXPECT_EQ(align_down(13, 8), 8u);
  // A set sign bit takes 2^8 off the value: 0x80 is 128 - 256 = -128, and 0x180 below is 384 - 256
  // = 128.
  EXPECT_EQ(vesk_sign_extend(0x80, 8), -128);
  EXPECT_EQ(vesk_sign_extend(0x7f, 8), 0x7f);
  // The bits above are not cleared first.
  EXPECT_EQ(vesk_sign_extend(0x180, 8), 0x100 - 128);
  EXPECT_EQ(vesk_sign_extend(LLONG_MIN, 64), LLONG_MIN);
}

class Names : public testing::console_test {
protected:
  // Hooks that make names compare without regard to case, for a test to install in the middle of
  // its run.
  class case_blind : public testing::test_hooks {
  public:
    bool names_case_sensitive() override { return false; }
  };
};

TEST_F(Names, MatchIgnoringWhiteSpaceAndATrailingParameterList) {
  // The two sides are not alike: a parameter list is passed over in the first name, while one in
  // the second must be matched.
  EXPECT_EQ(strcmp_iw("foo(int)", "foo"), 0);
  EXPECT_NE(strcmp_iw("foo", "foo(int)"), 0);
  // A blank before the list keeps it from being passed over, and a blank at the end of either name
  // counts as a difference, unlike one between letters.
  EXPECT_NE(strcmp_iw("foo (int)", "foo"), 0);
  EXPECT_EQ(strcmp_iw("a b", "ab"), 0);
  EXPECT_NE(strcmp_iw("foo ", "foo"), 0);
  EXPECT_NE(strcmp_iw("foo", "foo "), 0);
  EXPECT_NE(strcmp_iw("FOO", "foo"), 0);
  // What the function's scope holds, a lambda's method or a local class's, is not the function.
  EXPECT_EQ(strcmp_iw("f(int) const", "f"), 0);
  // The list ends at the parenthesis that matches its first one, so the nested pairs and the comma
  // inside do not cut it short.
  EXPECT_EQ(strcmp_iw("f(void (*)(int), std::pair<int, int>)", "f"), 0);
  EXPECT_NE(strcmp_iw("f(int)::$_0::operator()(int) const", "f"), 0);
  EXPECT_NE(strcmp_iw("f(int) ::local::g()", "f"), 0);
  // Once the second name spells out the first list, matching goes on behind it, and the list
  // passed over is the last one.
  EXPECT_EQ(strcmp_iw("f(int)::$_0::operator()(int) const", "f(int)::$_0::operator()"), 0);
  EXPECT_EQ(strcmp_iw("S::operator()(int)", "S::operator()"), 0);
  // Installed after the case-sensitive checks, because it holds for every comparison that follows.
  case_blind blind;
  install_hooks(&blind);
  EXPECT_EQ(strcmp_iw("FOO", "foo"), 0);
}

TEST_F(Names, OrderCaseBlindFirstAndParameterListsFirst) {
  // Ignoring case, c comes before d, and that decides. The next pair is equal that way, so the
  // bytes decide, and a lower-case letter is the greater.
  EXPECT_LT(strcmp_iw_ordered("abc", "ABD"), 0);
  EXPECT_GT(strcmp_iw_ordered("abc", "ABC"), 0);
  // A parameter list sorts after the end of the name but before any further letter, so f, f(int)
  // and fa stand in that order.
  EXPECT_EQ(strcmp_iw_ordered("f(int)", "f"), 1);
  EXPECT_EQ(strcmp_iw_ordered("f(int)", "fa"), -1);
  EXPECT_EQ(strcmp_iw_ordered("a b", "ab"), 0);
  EXPECT_EQ(strcmp_iw_ordered("ab", "abc"), -1);
  // After a shared prefix, blanks, case and parameter lists still count as they do from the start.
  EXPECT_EQ(strcmp_iw_ordered("foo_1 2", "foo_12"), 0);
  // Equal but for case, so the first differing byte decides: A comes before a. In the next pair b
  // against C already settles it.
  EXPECT_LT(strcmp_iw_ordered("foo_Ab", "foo_aB"), 0);
  EXPECT_LT(strcmp_iw_ordered("foo_ab", "foo_AC"), 0);
  EXPECT_EQ(strcmp_iw_ordered("foo_1(int)", "foo_1"), 1);
  EXPECT_EQ(strcmp_iw_ordered("foo_1(int)", "foo_10"), -1);
  EXPECT_TRUE(subset_compare("ab", "abc"));
  EXPECT_FALSE(subset_compare("abc", "ab"));
}

TEST_F(Names, NamesThatOrderAsTheirBytesAreOrderedSoByTheFullComparison) {
  // Every name is compared with every one, itself and the empty name included, in both orders.
  const char *names[] = {"foo_1", "foo_10", "foo_1_value", "foo_", "f", "f.c", "a::b", "operator<", "x~y", ""};
  for (const char *a : names) {
    ASSERT_TRUE(orders_as_bytes(a)) << a;
    for (const char *b : names) {
      // The two functions may return different magnitudes, so just the sign and equality are
      // compared.
      const int bytes = std::string_view(a).compare(b);
      EXPECT_EQ(strcmp_iw_ordered(a, b) < 0, bytes < 0) << a << " " << b;
      EXPECT_EQ(strcmp_iw_ordered(a, b) == 0, bytes == 0) << a << " " << b;
    }
  }
  // Blanks, case, parameter lists and bytes beyond ASCII change the order, or how it compares with a signed byte.
  for (const char *name : {"a b", "Foo", "f(int)", "caf\xc3\xa9", "tab\there"})
    EXPECT_FALSE(orders_as_bytes(name)) << name;
}

TEST_F(Names, EscapesAreReadAsCWritesThem) {
  struct expectation {
    const char *text;
    int value;
    size_t used;
  };
  // The text starts behind the backslash. An octal escape takes at most three digits and stops at
  // the first that is not octal: 18 gives 1 and leaves the 8. An escaped newline gives -2, the end
  // of the text gives 0 and uses nothing, and an unknown letter stands for itself.
  const expectation cases[] = {{"101x", 65, 3}, {"18", 1, 1},  {"\n", -2, 1},   {"", 0, 0},
                               {"n", '\n', 1},  {"q", 'q', 1}, {"0777", 077, 3}};
  for (const auto &c : cases) {
    const char *at = c.text;
    EXPECT_EQ(parse_escape(nullptr, at), c.value) << c.text;
    EXPECT_EQ(size_t(at - c.text), c.used) << c.text;
  }
}

TEST_F(Names, QuotedOutputEscapesControlBytesTheQuoteAndBackslashes) {
  // Control bytes without a letter escape come out as three octal digits. The byte 0xc8 passes
  // unchanged until sevenbit_strings is set, and then becomes \310.
  fputstr_filtered(std::string_view("\t\v\"\xc8\\\x1b\x7f", 7), '"', out);
  EXPECT_EQ(out.string(), "\\t\\013\\\"\xc8\\\\\\e\\177");
  out.rewind();
  pager().sevenbit_strings = true;
  fputstr_unfiltered("\xc8", '"', out);
  EXPECT_EQ(out.string(), "\\310");
}

} // namespace
} // namespace vesk
