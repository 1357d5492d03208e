/*
 * Computes CRC-32 values and the MD5 and SHA-1 digests of buffers and open files. digest_context
 * does the buffering and padding for both digests, while the algorithm type supplies the chaining
 * words, the byte order and the compression of one block. Input goes through process_bytes, which
 * compresses full blocks and keeps the remainder in pending_; total_ tells how much is waiting
 * there. finish sends the padding down the same path and then has read write out the chain, so it
 * must come last and only once.
 */
#include "libquarn/digest.h"

#include "libquarn/file_descriptor.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

constexpr size_t word_size = sizeof(uint32_t);
constexpr size_t block_words = digest_block_size / word_size;

// Entry n is what n in the top byte of the register leaves after eight shifts. For 1 the bit
// reaches the top after seven shifts, and the eighth replaces it with the polynomial: 0x04c11db7.
constexpr auto crc_table = [] {
  constexpr uint32_t polynomial = 0x04c11db7;
  std::array<uint32_t, 256> table = {};
  for (uint32_t byte = 0; byte < table.size(); ++byte) {
    uint32_t remainder = byte << 24;
    for (int bit = 0; bit < 8; ++bit) remainder = remainder << 1 ^ (remainder >> 31 != 0 ? polynomial : 0);
    table[byte] = remainder;
  }
  return table;
}();

std::array<uint32_t, block_words> words_of(digest_block block, byte_order order) {
  std::array<uint32_t, block_words> words = {};
  // The bytes 01 02 03 04 become 0x04030201 for MD5 and 0x01020304 for SHA-1.
  for (size_t i = 0; i < block_words; ++i)
    words[i] = static_cast<uint32_t>(load_unsigned(block.subspan(i * word_size, word_size), order));
  return words;
}

/// Calls `step` with each number below `Count` as a constant, so that the rounds compile to straight-line code.
template <size_t Count, class Step> void unrolled(Step step) {
  // The fold over the comma operator runs the steps in ascending order, which the rounds depend on
  // because each one works on the result of the last.
  [&]<size_t... I>(std::index_sequence<I...>) {
    (step(std::integral_constant<size_t, I>()), ...);
  }(std::make_index_sequence<Count>());
}

// Works bit by bit: where the selector has a 1 the bit comes from `ones`, elsewhere from `zeros`.
// Selector 1100 with 1010 and 0110 gives 1010.
constexpr uint32_t choose(uint32_t selector, uint32_t ones, uint32_t zeros) {
  return zeros ^ (selector & (ones ^ zeros));
}

/// The integer part of 2^32 times |sin(i + 1)|.
constexpr std::array<uint32_t, 64> md5_sines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

struct md5_round {
  size_t first_word;
  size_t word_stride;
  std::array<int, 4> rotations;
};
// The strides are odd, so the sixteen steps of a round use each word of the block exactly once.
constexpr md5_round md5_rounds[] = {
    {0, 1, {7, 12, 17, 22}}, {1, 5, {5, 9, 14, 20}}, {5, 3, {4, 11, 16, 23}}, {0, 7, {6, 10, 15, 21}}};

constexpr uint32_t md5_function(size_t round, uint32_t b, uint32_t c, uint32_t d) {
  switch (round) {
  case 0: return choose(b, c, d);
  case 1: return choose(d, b, c);
  case 2: return b ^ c ^ d;
  default: return c ^ (b | ~d);
  }
}

constexpr size_t sha1_round_length = 20;
constexpr std::array<uint32_t, 4> sha1_constants = {0x5a827999, 0x6ed9eba1, 0x8f1bbcdc, 0xca62c1d6};

constexpr uint32_t sha1_function(size_t round, uint32_t b, uint32_t c, uint32_t d) {
  switch (round) {
  case 0: return choose(b, c, d);
  // The majority: a bit is set where at least two of the three words have it.
  case 2: return (b & c) | (d & (b | c));
  default: return b ^ c ^ d;
  }
}

} // namespace

uint32_t xcrc32(byte_view bytes, uint32_t crc) {
  // The top byte of the register and the next input byte together pick the entry. Passing the
  // result back in as `crc` continues the sum over a further piece; empty input leaves it
  // unchanged.
  for (const uint8_t byte : bytes) crc = crc << 8 ^ crc_table[crc >> 24 ^ byte];
  return crc;
}

void md5_algorithm::compress(state &chain, digest_block block) {
  const auto words = words_of(block, order);
  state working = chain;
  unrolled<md5_sines.size()>([&](auto step) {
    // These are copies, so working can be replaced below while its old words are still in use.
    const auto [a, b, c, d] = working;
    const md5_round &round = md5_rounds[step / block_words];
    // The step counts through all 64, not from the start of the round; the difference is a
    // multiple of 16 and drops out. Step 16 uses word (1 + 80) % 16 = 1, and step 17 word 6.
    const uint32_t word = words[(round.first_word + step * round.word_stride) % block_words];
    const uint32_t sum = a + md5_function(step / block_words, b, c, d) + word + md5_sines[step];
    working = {d, b + std::rotl(sum, round.rotations[step % round.rotations.size()]), b, c};
  });
  for (size_t i = 0; i < chain.size(); ++i) chain[i] += working[i];
}

void sha1_algorithm::compress(state &chain, digest_block block) {
  // The schedule only ever looks back one block's worth of words.
  auto words = words_of(block, order);
  const auto word = [&](size_t index) -> uint32_t & { return words[index % block_words]; };
  state working = chain;
  unrolled<sha1_constants.size() * sha1_round_length>([&](auto step) {
    // The sixteen words serve as a ring, in which word(step) still holds the value from 16 steps
    // back. Step 16 combines slots 13, 8, 2 and 0 and overwrites slot 0. This has to come before
    // the sum, which uses the new word.
    if (step >= block_words) word(step) = std::rotl(word(step - 3) ^ word(step - 8) ^ word(step - 14) ^ word(step), 1);
    const auto [a, b, c, d, e] = working;
    const size_t round = step / sha1_round_length;
    const uint32_t sum = std::rotl(a, 5) + sha1_function(round, b, c, d) + e + word(step) + sha1_constants[round];
    working = {sum, a, std::rotl(b, 30), c, d};
  });
  for (size_t i = 0; i < chain.size(); ++i) chain[i] += working[i];
}

template <class Algorithm> void digest_context<Algorithm>::process_bytes(byte_view bytes) {
  while (!bytes.empty()) {
    const size_t waiting = total_ % digest_block_size;
    const size_t count = std::min(bytes.size(), digest_block_size - waiting);
    // Possible only when nothing is waiting, so the block can be compressed straight from the
    // input. With 40 bytes waiting and 100 arriving, 24 complete the pending block, 64 go this way
    // and 12 are kept.
    if (count == digest_block_size) {
      Algorithm::compress(chain_, bytes.first<digest_block_size>());
    } else {
      std::copy_n(bytes.begin(), count, &pending_[waiting]);
      if (waiting + count == digest_block_size) Algorithm::compress(chain_, pending_);
    }
    total_ += count;
    bytes = bytes.subspan(count);
  }
}

template <class Algorithm> auto digest_context<Algorithm>::finish() -> digest {
  std::array<uint8_t, sizeof(uint64_t)> bit_count = {};
  // Taken before the padding, because process_bytes adds the padding to total_ as well.
  store_unsigned(bit_count, total_ * 8, Algorithm::order);
  constexpr std::array<uint8_t, digest_block_size> padding = {0x80};
  // Between 1 and 64 bytes, so the 0x80 is never left out, and 8 bytes remain in the last block
  // for the bit count. After 3 bytes it is 53, as 3 + 53 + 8 = 64; after 56 it is 64, which makes
  // 128.
  process_bytes(byte_view(padding).first(digest_block_size - (total_ + bit_count.size()) % digest_block_size));
  process_bytes(bit_count);
  return read();
}

template <class Algorithm> auto digest_context<Algorithm>::read() const -> digest {
  digest result = {};
  // Bytes still waiting in pending_ have no part in this; finish has emptied it by completing the
  // last block.
  for (size_t i = 0; i < chain_.size(); ++i)
    store_unsigned(byte_span(result).subspan(i * word_size, word_size), chain_[i], Algorithm::order);
  return result;
}

template <class Algorithm> auto digest_context<Algorithm>::of_buffer(byte_view bytes) -> digest {
  digest_context context;
  context.process_bytes(bytes);
  return context.finish();
}

template <class Algorithm> auto digest_context<Algorithm>::of_stream(int descriptor) -> std::optional<digest> {
  constexpr size_t read_size = 4096;
  digest_context context;
  std::array<uint8_t, read_size> buffer = {};
  // A short read is no problem, since process_bytes takes pieces of any length. A count of 0 is
  // the end of the file; a missing count leaves the loop, and the partial digest is dropped.
  while (const auto count = read_some(descriptor, buffer)) {
    if (*count == 0) return context.finish();
    context.process_bytes(byte_view(buffer).first(*count));
  }
  return std::nullopt;
}

// The header declares these two instantiations extern, so the member templates defined here are
// compiled once, in this place. A further algorithm needs a line in both.
template class digest_context<md5_algorithm>;
template class digest_context<sha1_algorithm>;
