/*
 * Checks how a printf format is cut into literal and conversion pieces, which argument class each
 * conversion gets, which formats are refused and with what message, and how the XML printf fills
 * its buffer. The fixture gives two ways into the parser: one returns the pieces, the other the
 * message of the error raised. Piece text matters as much as its class, since escapes and wide
 * conversions come out rewritten.
 */
#include "console_fixture.h"

#include "vesk/support/errors.h"
#include "vesk/support/format_pieces.h"

namespace vesk {
namespace {

class FormatPieces : public testing::console_test {
protected:
  std::vector<format_piece> parse(const char *text) { return parse_format_string(text); }
  // A format that parses gives "no error", which matches none of the expected messages, so a
  // wrongly accepted format shows up as a failed comparison.
  std::string error_of(const char *text) {
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { (void)parse_format_string(text); });
    return caught ? caught->message : "no error";
  }
};

TEST_F(FormatPieces, SplitATextAtItsConversions) {
  EXPECT_EQ(parse("%d apples"),
            (std::vector<format_piece>{{"", literal_piece}, {"%d", int_arg}, {" apples", literal_piece}}));
  // A doubled percent sign starts no piece and stays doubled in the literal.
  EXPECT_EQ(parse("100%% sure"), (std::vector<format_piece>{{"100%% sure", literal_piece}}));
  // The parser moves the caller's pointer: it stops at the unescaped quote and leaves the pointer
  // there, while the backslash and n before it become one newline.
  const char *text = "x=%lx\\n\", rest";
  EXPECT_EQ(parse_format_string(text),
            (std::vector<format_piece>{{"x=", literal_piece}, {"%lx", long_arg}, {"\n", literal_piece}}));
  EXPECT_STREQ(text, "\", rest");
  EXPECT_EQ(parse("say \\\"hi\\\""), (std::vector<format_piece>{{"say \"hi\"", literal_piece}}));
}

TEST_F(FormatPieces, ClassifyEachConversion) {
  struct expectation {
    const char *text, *piece;
    argclass kind;
  };
  // A wide conversion loses its l, and %lc also turns into %s, but flags and width stay: %-8lc
  // becomes %-8s.
  const expectation cases[] = {
      {"%5.2f", "%5.2f", double_arg}, {"%Lf", "%Lf", long_double_arg},  {"%DDf", "%DDf", decfloat_arg},
      {"%Hg", "%Hg", decfloat_arg},   {"%lld", "%lld", long_long_arg},  {"%hd", "%hd", int_arg},
      {"%ls", "%s", wide_string_arg}, {"%5ls", "%5s", wide_string_arg}, {"%-8lc", "%-8s", wide_char_arg},
      {"%#x", "%#x", int_arg},        {"%-5s", "%-5s", string_arg},     {"%.3s", "%.3s", string_arg},
      {"%p", "%p", ptr_arg},          {"%Hd", "%Hd", int_arg},          {"%c", "%c", int_arg},
  };
  for (const auto &c : cases) {
    const auto pieces = parse(c.text);
    // A conversion standing alone still gives three pieces, so it sits at index 1, behind an empty
    // literal.
    ASSERT_EQ(pieces.size(), 3u) << c.text;
    EXPECT_EQ(pieces[1], (format_piece{c.piece, c.kind})) << c.text;
  }
}

TEST_F(FormatPieces, RefuseWhatPrintfCannotTake) {
  // The last character of each text is its conversion letter, the one the message must name: 'c'
  // for %05c.
  for (const char *text : {"%+u", "%#u", "%05c", "%.3c", "%0s", "%lp", "%#p", "%Ld", "%lf", "% x"})
    EXPECT_EQ(error_of(text),
              ::format("Inappropriate modifiers to format specifier '%c' in printf", text[std::strlen(text) - 1]))
        << text;
  EXPECT_EQ(error_of("%*d"), "`*' not supported for precision or width in printf");
  EXPECT_EQ(error_of("%n"), "Format specifier `n' not supported in printf");
  EXPECT_EQ(error_of("%q"), "Unrecognized format specifier 'q' in printf");
  EXPECT_EQ(error_of("%5."), "Incomplete format specifier at end of format string");
  EXPECT_EQ(error_of("%l"), "Incomplete format specifier at end of format string");
  EXPECT_EQ(error_of("a\\qb"), "Unrecognized escape character \\q in format string.");
}

TEST_F(FormatPieces, XmlPrintfEscapesOnlyTheArguments) {
  std::string buffer = "<x>";
  // The text is appended after the "<x>" already there.
  buffer_xml_printf(buffer, "<name>%s</name> <n>%d</n> %llu%%", "a<b", -3, uint64_t{7});
  EXPECT_EQ(buffer, "<x><name>a&lt;b</name> <n>-3</n> 7%%");
}

} // namespace
} // namespace vesk
