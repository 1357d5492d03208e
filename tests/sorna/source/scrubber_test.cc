#include "sorna/source/scrubber.h"

#include "sorna/assembled.h"

namespace {

struct scrubbed {
  std::string text, messages;
};

scrubbed scrub(std::string_view text, size_t block_size) {
  sorna::assembly as(bare_metal_configuration, {"as"});
  captured_output errors(standard_error());
  sorna::scrubber scrubber(as, text, sorna::scrubber::origin::file);
  std::string all;
  for (std::string_view block; !(block = scrubber.next_block(block_size)).empty(); all += block)
    EXPECT_TRUE(block.ends_with('\n')) << text;
  const std::string messages = errors.take();
  return {all, messages.substr(messages.find('\n') + 1)};
}

TEST(Scrubber, GivesTheSameStatementsWhateverTheBlockSize) {
  const struct {
    std::string_view text, expected, warning = "";
  } cases[] = {
      {"  add  %g1 , 1 , %g2  ! sum\n", " add %g1,1,%g2\n"},
      {"foo :  nop\nfoo  bar\n\top a b + c\r\n", "foo:nop\nfoo bar\n op a b+c\n"},
      {"nop ; nop;x: y: nop \n", "nop; nop;x:y:nop \n"},
      {"# 12 \"x.c\" 1\n # 12 \"x.c\"\n# 7 junk\n", "\t.linefile 12\"x.c\"1\n \n\t.linefile 7\n"},
      {"membar #Sync\n# comment ; nop\n", "membar #Sync\n\n"},
      {".byte 'a', '\\n', ';, x '!\n", ".byte 97,10,59,x 33\n"},
      {"/* a\nb */ nop\nnext a/**/b / 2\n", " nop\n\nnext a b/2\n"},
      {".ascii \"a ! b; /* \\\" */\"  ,  \"\"\n", ".ascii \"a ! b; /* \\\" */\",\"\"\n"},
      {"m a \\b \"s\"\n", "m a \\b \"s\"\n"},
      {".ascii \"a\\\nb\"\nnop\n", ".ascii \"a\\\\nb\"\n\nnop\n"},
      {"nop;", "nop;\n"},
      {"nop", "nop\n", "end of file not at end of a line; newline inserted"},
      {"nop ! x", "nop\n", "end of file in comment; newline inserted"},
      {".ascii \"ab\\", ".ascii \"ab\"\n", "end of file in string; '\"' inserted"},
  };
  for (const auto &[text, expected, warning] : cases) {
    for (const size_t block_size : {1, 5, 1000}) {
      const scrubbed result = scrub(text, block_size);
      EXPECT_EQ(result.text, expected) << "in blocks of " << block_size;
      EXPECT_EQ(result.messages, warning.empty() ? "" : format("Warning: %s\n", warning)) << text;
    }
  }
}

} // namespace
