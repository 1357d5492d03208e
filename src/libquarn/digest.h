// Checksums and message digests: CRC-32, MD5 (RFC 1321) and SHA-1 (FIPS 180-1).
#pragma once

#include "libquarn/bytes.h"

#include <array>
#include <optional>

/// Continues a CRC with polynomial 0x04c11db7, most significant bit first, with no reflection and no final inversion.
[[nodiscard]] uint32_t xcrc32(byte_view bytes, uint32_t crc);

inline constexpr size_t digest_block_size = 64;
using digest_block = std::span<const uint8_t, digest_block_size>;

struct md5_algorithm {
  using state = std::array<uint32_t, 4>;
  static constexpr state initial = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  static constexpr byte_order order = byte_order::little;
  static void compress(state &chain, digest_block block);
};

struct sha1_algorithm {
  using state = std::array<uint32_t, 5>;
  static constexpr state initial = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
  static constexpr byte_order order = byte_order::big;
  static void compress(state &chain, digest_block block);
};

/// A digest in the making. MD5 and SHA-1 buffer and pad alike.
template <class Algorithm> class digest_context {
public:
  using digest = std::array<uint8_t, sizeof(typename Algorithm::state)>;

  void process_bytes(byte_view bytes);
  /// Pads the message and gives its digest; nothing more may be fed afterwards.
  [[nodiscard]] digest finish();
  /// The chaining words as they stand.
  [[nodiscard]] digest read() const;

  [[nodiscard]] static digest of_buffer(byte_view bytes);
  /// The digest of the rest of an open file; nothing after a read error.
  [[nodiscard]] static std::optional<digest> of_stream(int descriptor);

private:
  typename Algorithm::state chain_ = Algorithm::initial;
  uint64_t total_ = 0;
  std::array<uint8_t, digest_block_size> pending_ = {};
};

extern template class digest_context<md5_algorithm>;
extern template class digest_context<sha1_algorithm>;
using md5_ctx = digest_context<md5_algorithm>;
using sha1_ctx = digest_context<sha1_algorithm>;

[[nodiscard]] inline md5_ctx::digest md5_buffer(byte_view bytes) { return md5_ctx::of_buffer(bytes); }
[[nodiscard]] inline sha1_ctx::digest sha1_buffer(byte_view bytes) { return sha1_ctx::of_buffer(bytes); }
[[nodiscard]] inline std::optional<md5_ctx::digest> md5_stream(int descriptor) {
  return md5_ctx::of_stream(descriptor);
}
[[nodiscard]] inline std::optional<sha1_ctx::digest> sha1_stream(int descriptor) {
  return sha1_ctx::of_stream(descriptor);
}
