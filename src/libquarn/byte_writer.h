// Building a run of bytes from numbers and texts.
#pragma once

#include "libquarn/bytes.h"

/// Appends to a vector that the caller owns.
class byte_writer {
public:
  explicit byte_writer(byte_vector &out, byte_order order = byte_order::big) : out_(out), order_(order) {}

  size_t offset() const { return out_.size(); }
  byte_order order() const { return order_; }

  /// The low `width` bytes of `value`.
  void unsigned_of(size_t width, uint64_t value) {
    zeros(width);
    store_unsigned(byte_span(out_).last(width), value, order_);
  }
  void u8(uint8_t value) { out_.push_back(value); }
  void u16(uint16_t value) { unsigned_of(2, value); }
  void u32(uint32_t value) { unsigned_of(4, value); }
  void u64(uint64_t value) { unsigned_of(8, value); }
  void s32(int32_t value) { u32(static_cast<uint32_t>(value)); }
  void uleb128(uint64_t value);
  void sleb128(int64_t value);

  void bytes(byte_view bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
  void text(std::string_view text) { bytes(as_byte_view(text)); }
  /// The text and a NUL.
  void c_string(std::string_view text) {
    this->text(text);
    u8(0);
  }
  void zeros(size_t count) { out_.resize(out_.size() + count); }
  /// Zeros up to the next multiple of `alignment`, a power of two.
  void align(size_t alignment) { out_.resize(align_up(out_.size(), alignment)); }

  /// Overwrites a number written earlier, such as a length that was not yet known.
  void patch(size_t offset, size_t width, uint64_t value) {
    store_unsigned(byte_span(out_).subspan(offset, width), value, order_);
  }

private:
  byte_vector &out_;
  byte_order order_;
};

constexpr size_t uleb128_size(uint64_t value) {
  size_t size = 1;
  while ((value >>= 7) != 0) ++size;
  return size;
}

constexpr size_t sleb128_size(int64_t value) {
  // The magnitude's bits, and one more for the sign.
  return uleb128_size(static_cast<uint64_t>(value < 0 ? ~value : value) << 1);
}
