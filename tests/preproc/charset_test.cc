#include "session.h"

#include <gtest/gtest.h>

namespace {

using preproc_test::session;

cpp_token literal(cpp_ttype type, std::string_view text) {
  cpp_token token;
  token.type = type;
  token.val.str.len = static_cast<uint32_t>(text.size());
  token.val.str.text = reinterpret_cast<const unsigned char *>(text.data());
  return token;
}

struct reader_with_charsets : session {
  explicit reader_with_charsets(c_lang lang = CLK_OSTRELC99, std::function<void(cpp_options &)> configure = {})
      : session(lang) {
    if (configure) configure(options());
    cpp_post_options(reader);
    cpp_init_iconv(reader);
  }
  std::optional<std::string> string(cpp_ttype type, std::string_view text) {
    const cpp_token token = literal(type, text);
    std::string out;
    if (!cpp_interpret_string(reader, std::span(&token.val.str, 1), out, type)) return std::nullopt;
    return out;
  }
  charconst_value charconst(cpp_ttype type, std::string_view text) {
    return cpp_interpret_charconst(reader, literal(type, text));
  }
};

struct string_case {
  const char *name;
  cpp_ttype type;
  std::string_view spelling;
  std::string_view bytes;
  std::vector<std::string> messages = {};
  c_lang lang = CLK_OSTRELC99;
};

class string_literals : public testing::TestWithParam<string_case> {};

TEST_P(string_literals, convert_to_execution_bytes) {
  const string_case &c = GetParam();
  reader_with_charsets r(c.lang);
  EXPECT_EQ(r.string(c.type, c.spelling), std::string(c.bytes));
  EXPECT_EQ(r.messages(), c.messages);
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(
    cases, string_literals,
    testing::Values(
        string_case{"plain", CPP_STRING, "\"ab\"", "ab\0"sv},
        string_case{"simple_escapes", CPP_STRING, R"("\a\b\f\n\r\t\v\\\'\"\?")", "\a\b\f\n\r\t\v\\'\"?\0"sv},
        string_case{"hex_out_of_range", CPP_STRING, R"("\x100")", "\0\0"sv, {"hex escape sequence out of range"}},
        string_case{"hex_without_digits", CPP_STRING, R"("\xg")", "g\0"sv, {"\\x used with no following hex digits"}},
        string_case{"octal_out_of_range", CPP_STRING, R"("\777")", "\xff\0"sv, {"octal escape sequence out of range"}},
        string_case{"octal_takes_three_digits", CPP_STRING, R"("\1234")", "S4\0"sv},
        string_case{"unknown_escape", CPP_STRING, R"("\q")", "q\0"sv, {"unknown escape sequence: '\\q'"}},
        string_case{"unknown_escape_of_a_blank", CPP_STRING, R"("\ ")", " \0"sv, {"unknown escape sequence: '\\ '"}},
        string_case{
            "unknown_unprintable_escape", CPP_STRING, "\"\\\x01\"", "\x01\0"sv, {"unknown escape sequence: '\\001'"}},
        string_case{"escape_e", CPP_STRING, R"("\e")", "\x1b\0"sv},
        string_case{"wide", CPP_WSTRING, "L\"a\"", "\0\0\0a\0\0\0\0"sv},
        string_case{"utf16_pair", CPP_STRING16, "u\"\\U00010000\\uffff\"", "\xd8\x00\xdc\x00\xff\xff\0\0"sv},
        string_case{"utf8", CPP_UTF8STRING, "u8\"\\u00e9\"", "\xc3\xa9\0"sv},
        string_case{"utf32", CPP_STRING32, "U\"\xc3\xa9\"", "\0\0\0\xe9\0\0\0\0"sv},
        string_case{"raw", CPP_STRING, "R\"x(a\\n)x\"", "a\\n\0"sv},
        string_case{"ucn_dollar_is_valid", CPP_STRING, R"("\u0024")", "$\0"sv},
        string_case{
            "ucn_below_a0_in_c", CPP_STRING, R"("\u0041")", "\x01\0"sv, {"\\u0041 is not a valid universal character"}},
        string_case{"ucn_below_a0_in_cxx", CPP_STRING, R"("\u0041")", "A\0"sv, {}, CLK_OSTRELCXX},
        string_case{
            "incomplete_ucn", CPP_STRING, R"("\u12")", "\x01\0"sv, {"incomplete universal character name \\u12"}},
        string_case{"ucn_in_c89",
                    CPP_STRING,
                    R"("\u00e9")",
                    "\xc3\xa9\0"sv,
                    {"universal character names are only valid in C++ and C99"},
                    CLK_OSTRELC89},
        string_case{"suffix_left_out", CPP_STRING, "\"a\"_x", "a\0"sv}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(strings, concatenation_and_iconv) {
  reader_with_charsets r(CLK_OSTRELC99, [](cpp_options &o) { o.narrow_charset = "IBM1047"; });
  const cpp_token parts[] = {literal(CPP_STRING, "\"A\""), literal(CPP_STRING, "\"\\x41\"")};
  const cpp_string strings[] = {parts[0].val.str, parts[1].val.str};
  std::string out;
  ASSERT_TRUE(cpp_interpret_string(r.reader, strings, out, CPP_STRING));
  // A is 0xC1 in that code page; the numeric escape is taken as it is.
  EXPECT_EQ(out, "\xc1\x41\0"sv);
  EXPECT_EQ(cpp_host_to_exec_charset(r.reader, 'A'), 0xc1U);
  ASSERT_TRUE(cpp_interpret_string_notranslate(r.reader, strings, out, CPP_STRING));
  EXPECT_EQ(out, "AA\0"sv);
}

TEST(strings, unknown_charset) {
  reader_with_charsets r(CLK_OSTRELC99, [](cpp_options &o) { o.narrow_charset = "NO-SUCH-SET"; });
  EXPECT_EQ(r.messages(), (std::vector<std::string>{"conversion from UTF-8 to NO-SUCH-SET not supported by iconv"}));
  EXPECT_EQ(r.string(CPP_STRING, "\"a\""), "a\0"sv);
}

struct charconst_case {
  const char *name;
  cpp_ttype type;
  std::string_view spelling;
  int64_t value;
  unsigned chars;
  bool unsignedp;
  std::vector<std::string> messages = {};
  std::function<void(cpp_options &)> configure = {};
};

class character_constants : public testing::TestWithParam<charconst_case> {};

TEST_P(character_constants, have_their_values) {
  const charconst_case &c = GetParam();
  reader_with_charsets r(CLK_OSTRELC99, c.configure);
  const charconst_value v = r.charconst(c.type, c.spelling);
  EXPECT_EQ(v.value, static_cast<cppchar_t>(c.value));
  EXPECT_EQ(v.pchars_seen, c.chars);
  EXPECT_EQ(v.unsignedp, c.unsignedp);
  EXPECT_EQ(r.messages(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    cases, character_constants,
    testing::Values(
        charconst_case{"single", CPP_CHAR, "'a'", 97, 1, false},
        charconst_case{"multi", CPP_CHAR, "'ab'", 0x6162, 2, false, {"multi-character character constant"}},
        charconst_case{
            "too_long", CPP_CHAR, "'abcde'", 0x62636465, 4, false, {"character constant too long for its type"}},
        charconst_case{"signed_char", CPP_CHAR, R"('\377')", -1, 1, false},
        charconst_case{
            "unsigned_char", CPP_CHAR, R"('\377')", 255, 1, true, {}, [](cpp_options &o) { o.unsigned_char = true; }},
        charconst_case{"empty", CPP_CHAR, "''", 0, 0, false, {"empty character constant"}},
        charconst_case{"empty_wide", CPP_WCHAR, "L''", 0, 0, false, {"empty character constant"}},
        charconst_case{
            "wide_takes_last", CPP_WCHAR, "L'ab'", 'b', 1, true, {"character constant too long for its type"}},
        charconst_case{"signed_wide",
                       CPP_WCHAR,
                       R"(L'\xffff')",
                       -1,
                       1,
                       false,
                       {},
                       [](cpp_options &o) {
                         o.unsigned_wchar = false;
                         o.wchar_precision = 16;
                       }},
        charconst_case{"char16", CPP_CHAR16, "u'\\u00e9'", 0xe9, 1, true},
        charconst_case{"char32_little_endian",
                       CPP_CHAR32,
                       "U'\\U00010000'",
                       0x10000,
                       1,
                       true,
                       {},
                       [](cpp_options &o) { o.bytes_big_endian = false; }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(input, is_converted_and_ends_in_its_sentinel) {
  session s;
  cpp_post_options(s.reader);
  for (const auto &[text, sentinel] : {std::pair{"a\r"sv, '\r'}, {"a"sv, '\n'}, {""sv, '\n'}}) {
    const converted_input input = _cpp_convert_input(s.reader, "UTF-8", std::string(text));
    ASSERT_EQ(input.length, text.size());
    EXPECT_EQ(input.text[input.length], sentinel);
    for (size_t i = 1; i < 16; ++i) EXPECT_EQ(input.text[input.length + i], 0);
  }
  const converted_input latin = _cpp_convert_input(s.reader, "ISO-8859-1", "\xe9");
  EXPECT_EQ(std::string_view(reinterpret_cast<const char *>(latin.text), latin.length), "\xc3\xa9");
  const converted_input marked = _cpp_convert_input(s.reader, "UTF-8", "\xef\xbb\xbfx");
  EXPECT_EQ(std::string_view(reinterpret_cast<const char *>(marked.text), marked.length), "x");
}

TEST(utf8, decoding_refuses_overlong_forms_and_surrogates) {
  const struct {
    std::string_view bytes;
    int error;
    cppchar_t value;
  } cases[] = {{"\xc3\xa9", 0, 0xe9},   {"\xc0\x80", EILSEQ, 0}, {"\xed\xa0\x80", EILSEQ, 0},
               {"\xe2\x82", EINVAL, 0}, {"\xff", EILSEQ, 0},     {"\xf0\x90\x80\x80", 0, 0x10000}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bytes);
    const auto *p = reinterpret_cast<const unsigned char *>(c.bytes.data());
    size_t left = c.bytes.size();
    cppchar_t value = 0;
    EXPECT_EQ(one_utf8_to_cppchar(&p, &left, &value), c.error);
    if (!c.error) EXPECT_EQ(value, c.value);
  }
}

TEST(identifiers, ucn_dollar_and_spelling) {
  session s(CLK_STDC99);
  s.options().extended_identifiers = true;
  ASSERT_TRUE(s.start_text("a\\u0024b\n"));
  const auto tokens = s.tokens();
  ASSERT_EQ(tokens.size(), 1U);
  EXPECT_EQ(tokens[0].spelling, "a$b");
  EXPECT_NE(ht_lookup(*s.reader->hash_table, "a$b", HT_NO_INSERT), nullptr);
}

} // namespace
