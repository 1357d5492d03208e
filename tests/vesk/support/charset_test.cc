#include "vesk/support/charset.h"

#include "vesk/support/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

TEST(Charset, TheListingIsSplitIntoNamesWithoutItsNotes) {
  const std::string listing = "The following list contains all the coded character sets known.  This does\n"
                              "not necessarily mean that all combinations of these names can be used for\n"
                              "  437, 500, 500V1, 850//\n"
                              "ab\n"
                              "  UTF-8, UTF8//\n";
  EXPECT_EQ(parse_charset_listing(listing), (std::vector<std::string>{"437", "500", "500V1", "850", "UTF-8", "UTF8"}));
}

TEST(Charset, ConversionCopiesBetweenEqualNamesAndEscapesWhatItCannotConvert) {
  std::string out;
  const uint8_t bytes[] = {'a', 0xff, 'b'};
  convert_between_encodings("NO-SUCH-SET", "NO-SUCH-SET", bytes, 1, out, translit_none);
  EXPECT_EQ(out, std::string("a\xff"
                             "b"));
  out.clear();
  convert_between_encodings("UTF-8", "ASCII", bytes, 1, out, translit_char);
  EXPECT_EQ(out, "a\\377b");
  out.clear();
  auto caught = catch_exception(RETURN_MASK_ERROR,
                                [&] { convert_between_encodings("UTF-8", "ASCII", bytes, 1, out, translit_none); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Could not convert character to `ASCII' character set");
  out.clear();
  const uint8_t text[] = {'h', 'i'};
  convert_between_encodings("ASCII", "UTF-16BE", text, 1, out, translit_none);
  EXPECT_EQ(out, std::string("\0h\0i", 4));
}

TEST(Charset, PlainAsciiPassesAsItStandsAndAByteAboveItAnywhereIsConverted) {
  // Texts longer than a block of the check, with the one byte that is not ASCII at its start, inside a block, at a
  // block's last byte and in the short tail.
  for (const size_t at : {size_t(0), size_t(13), size_t(31), size_t(66)}) {
    std::vector<uint8_t> text(67, 'a');
    std::string out;
    convert_between_encodings("UTF-8", "ASCII", text, 1, out, translit_none);
    EXPECT_EQ(out, std::string(67, 'a'));
    text[at] = 0xff;
    out.clear();
    convert_between_encodings("UTF-8", "ASCII", text, 1, out, translit_char);
    EXPECT_EQ(out, std::string(at, 'a') + "\\377" + std::string(66 - at, 'a')) << "at " << at;
  }
}

TEST(Charset, EachConversionStartsFromTheInitialStateWhateverCameBefore) {
  // A byte order mark opens every text in plain UTF-16, so each conversion must begin as the first did, also after one
  // that failed part-way.
  const uint8_t text[] = {'h', 'i'};
  std::string first, again;
  convert_between_encodings("ASCII", "UTF-16", text, 1, first, translit_none);
  ASSERT_EQ(first.size(), 6u);
  convert_between_encodings("ASCII", "UTF-16", text, 1, again, translit_none);
  EXPECT_EQ(again, first);
  const uint8_t bad[] = {'a', 0xff};
  std::string out;
  EXPECT_TRUE(catch_exception(RETURN_MASK_ERROR,
                              [&] { convert_between_encodings("ASCII", "UTF-16", bad, 1, out, translit_none); }));
  again.clear();
  convert_between_encodings("ASCII", "UTF-16", text, 1, again, translit_none);
  EXPECT_EQ(again, first);
  // Another pair in between, and a set that does not exist, which fails every time it is asked for.
  out.clear();
  convert_between_encodings("ASCII", "UTF-16BE", text, 1, out, translit_none);
  EXPECT_EQ(out, std::string("\0h\0i", 4));
  for (int i = 0; i < 2; ++i) {
    auto caught = catch_exception(
        RETURN_MASK_ERROR, [&] { convert_between_encodings("ASCII", "NO-SUCH-SET", text, 1, out, translit_none); });
    ASSERT_TRUE(caught);
    EXPECT_TRUE(caught->message.starts_with("Converting character sets")) << caught->message;
  }
  again.clear();
  convert_between_encodings("ASCII", "UTF-16", text, 1, again, translit_none);
  EXPECT_EQ(again, first);
}

TEST(Charset, AByteOrderMarkReadInOneTextLeavesTheNextWithoutOneInTheSetsOwnOrder) {
  // A text of UTF-16 without a mark is read in the set's own order; a mark at the start of one text, for either
  // order, must not carry over to the next.
  const uint8_t plain[] = {'h', 0};
  const uint8_t big_endian[] = {0xfe, 0xff, 0, 'h'}, little_endian[] = {0xff, 0xfe, 'h', 0};
  std::string alone;
  convert_between_encodings("UTF-16", "UTF-8", plain, 1, alone, translit_none);
  for (byte_view marked : {byte_view(big_endian), byte_view(little_endian)}) {
    std::string read, after;
    convert_between_encodings("UTF-16", "UTF-8", marked, 1, read, translit_none);
    EXPECT_EQ(read, "h");
    convert_between_encodings("UTF-16", "UTF-8", plain, 1, after, translit_none);
    EXPECT_EQ(after, alone) << "after a text marked " << int(marked[0]);
  }
}

TEST(Charset, PlainAsciiPassesBetweenAsciiAndUtf8AsItStandsAndAnythingElseIsConverted) {
  const uint8_t text[] = {'h', 0, 'i', 0x7f};
  for (const char *from : {"ANSI_X3.4-1968", "ASCII", "UTF-8"}) {
    std::string out;
    convert_between_encodings(from, from == std::string_view("UTF-8") ? "US-ASCII" : "UTF-8", text, 1, out,
                              translit_none);
    EXPECT_EQ(out, std::string("h\0i\x7f", 4)) << from;
  }
  const uint8_t high[] = {'a', 0xe9};
  std::string out;
  auto caught = catch_exception(RETURN_MASK_ERROR,
                                [&] { convert_between_encodings("ASCII", "UTF-8", high, 1, out, translit_none); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Could not convert character to `UTF-8' character set");
  out.clear();
  convert_between_encodings("ISO-8859-1", "UTF-8", high, 1, out, translit_none);
  EXPECT_EQ(out, "a\xc3\xa9");
}

TEST(Charset, TheIteratorReportsCharactersInvalidBytesAndTheEnd) {
  // The euro sign in three bytes of UTF-8, then a continuation byte on its own, then a truncated sequence.
  const uint8_t bytes[] = {0xe2, 0x82, 0xac, 0x80, 'x', 0xe2, 0x82};
  wchar_iterator it(bytes, "UTF-8", 1);
  auto step = it.wchar_iterate();
  EXPECT_EQ(step.result, wchar_iterate_ok);
  ASSERT_EQ(step.characters.size(), 1u);
  EXPECT_EQ(step.characters[0], 0x20acu);
  EXPECT_EQ(step.length, 3u);
  step = it.wchar_iterate();
  EXPECT_EQ(step.result, wchar_iterate_invalid);
  EXPECT_EQ(step.start, bytes + 3);
  EXPECT_EQ(step.length, 1u);
  step = it.wchar_iterate();
  EXPECT_EQ(step.result, wchar_iterate_ok);
  EXPECT_EQ(step.characters[0], vesk_wchar_t('x'));
  step = it.wchar_iterate();
  EXPECT_EQ(step.result, wchar_iterate_incomplete);
  EXPECT_EQ(step.length, 2u);
  EXPECT_EQ(it.wchar_iterate().result, wchar_iterate_eof);
}

TEST(Charset, TheWideSetFollowsTheTargetsByteOrderWhenTheListHasAVariant) {
  initialize_charsets();
  EXPECT_EQ(target_wide_charset(true), "UTF-32BE");
  EXPECT_EQ(target_wide_charset(false), "UTF-32LE");
  charsets().target_wide_charset_name = "UCS-2";
  EXPECT_EQ(target_wide_charset(true), "UCS-2BE");
  charsets().target_wide_charset_name = "WCHAR_T";
  EXPECT_EQ(target_wide_charset(true), "WCHAR_T");
  charsets().target_wide_charset_name = auto_charset_name;
}

TEST(Charset, ControlCharactersAndHexDigits) {
  EXPECT_EQ(host_letter_to_control_character('?'), 127);
  EXPECT_EQ(host_letter_to_control_character('a'), 1);
  EXPECT_EQ(host_letter_to_control_character('Z'), 26);
  EXPECT_EQ(host_hex_value('7'), 7);
  EXPECT_EQ(host_hex_value('c'), 12);
  EXPECT_EQ(host_hex_value('F'), 15);
}

} // namespace
} // namespace vesk
