/*
 * Checks the MD5 and SHA-1 contexts and the CRC against published values, and the stream functions
 * against the buffer functions. The contexts are fed by digest_in_pieces, which cuts the message
 * at a chosen size and finishes the context once, and hex makes the result comparable with the
 * tables.
 */
#include "libquarn/digest.h"

#include "libquarn/format.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

namespace {

std::string hex(byte_view digest) {
  std::string text;
  // The leading zero matters: the MD5 digest of "a" starts with the byte 0x0c, which has to give
  // two characters.
  for (const uint8_t byte : digest) text += format("%02x", byte);
  return text;
}

template <class Context> std::string digest_in_pieces(std::string_view message, size_t piece) {
  Context context;
  // The last piece is clipped to what is left, so 65 bytes in pieces of 64 make calls with 64
  // bytes and 1. An empty message makes no call, and finish then works on a fresh context. A piece
  // of 0 would not advance.
  for (size_t start = 0; start < message.size(); start += piece)
    context.process_bytes(as_byte_view(message.substr(start, piece)));
  return hex(context.finish());
}

// Padding takes at least one byte and eight for the length, so 55 bytes just fill a block of 64
// and 56 need a second one.
TEST(Digests, MatchTheStandardsHoweverTheMessageIsCut) {
  // The vectors of RFC 1321 and FIPS 180-1, and the lengths at which the padding changes.
  const struct {
    // Owned, because the long messages are temporaries that a view would outlast.
    std::string message;
    std::string_view md5, sha1;
  } vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"a", "0cc175b9c0f1b6a831c399e269772661", "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b", "32d10c7b8cf96570ca04ce37f2a19d84240d3a89"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f",
       "761c457bf73b14d27e9e9265c46f4b4dda11f940"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a", "50abf5706a150990a08b2c5ea40fa0e585554732"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65", "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218", "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {std::string(63, 'a'), "b06521f39153d618550606be297466d5", "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367", "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
      {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435", "11655326c708d70319be2610e8a57d9a5b959d3b"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21", "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto &[message, md5, sha1] : vectors) {
    // Single bytes fill a block gradually, 64 matches it, 100 straddles its end, and 1000000
    // passes each message whole.
    for (const size_t piece : {1, 64, 100, 1000000}) {
      EXPECT_EQ(digest_in_pieces<md5_ctx>(message, piece), md5) << message.size();
      EXPECT_EQ(digest_in_pieces<sha1_ctx>(message, piece), sha1) << message.size();
    }
  }
}

TEST(Digests, OfAStreamFailAfterAReadError) {
  const scratch_directory scratch;
  const std::string message(10000, 'x');
  EXPECT_EQ(sha1_stream(file_descriptor::open_for_reading(scratch.write("message", message)).get()),
            sha1_buffer(as_byte_view(message)));
  // This reads the file that the check above wrote, through a new descriptor so that reading
  // starts at the beginning.
  EXPECT_EQ(md5_stream(file_descriptor::open_for_reading(scratch / "message").get()),
            md5_buffer(as_byte_view(message)));
  // A directory can be opened for reading, but reading from it fails.
  EXPECT_FALSE(md5_stream(file_descriptor::open_for_reading(scratch / ".").get()));
}

TEST(Crc, GivesThePublishedCheckValue) {
  // With nothing to carry in, one byte of 1 gives the polynomial itself.
  EXPECT_EQ(xcrc32(byte_vector{1}, 0), 0x04c11db7u);
  EXPECT_EQ(xcrc32({}, 0x12345678), 0x12345678u);
  // The result of one call is the start value of the next, so the two parts give the value of
  // "123456789" as a whole.
  EXPECT_EQ(xcrc32(as_byte_view("6789"), xcrc32(as_byte_view("12345"), 0xffffffff)), 0x0376e6e7u);
}

} // namespace
