// The one way to read bytes that came from outside.
#pragma once

#include "libquarn/bytes.h"

/// A cursor that cannot leave its bytes. A read that does not fit gives zero (or nothing), moves to the end and marks
/// the reader as failed for good, so a whole record can be read first and `ok()` asked once.
class byte_reader {
public:
  constexpr byte_reader() = default;
  constexpr explicit byte_reader(byte_view bytes, byte_order order = byte_order::big) : bytes_(bytes), order_(order) {}

  constexpr bool ok() const { return !failed_; }
  constexpr bool at_end() const { return offset_ == bytes_.size(); }
  constexpr size_t offset() const { return offset_; }
  constexpr size_t size() const { return bytes_.size(); }
  constexpr size_t remaining() const { return bytes_.size() - offset_; }
  constexpr byte_order order() const { return order_; }
  /// The bytes not yet read.
  constexpr byte_view rest() const { return bytes_.subspan(offset_); }
  /// What has been read since `start`, an earlier copy of this reader. After a failed read, all that it had left.
  constexpr byte_view since(const byte_reader &start) const {
    return start.rest().first(start.remaining() - remaining());
  }

  constexpr void seek(uint64_t offset) {
    if (offset > bytes_.size()) return fail();
    offset_ = offset;
  }
  constexpr void skip(uint64_t count) { bytes(count); }

  constexpr byte_view bytes(uint64_t count) {
    if (count > remaining()) {
      fail();
      return {};
    }
    offset_ += count;
    return bytes_.subspan(offset_ - count, count);
  }

  /// A reader of its own for the next `count` bytes; it is empty and failed when they are not there.
  constexpr byte_reader sub_reader(uint64_t count) {
    byte_reader part(bytes(count), order_);
    part.failed_ = part.size() != count;
    return part;
  }

  /// A number of `width` bytes, at most eight.
  constexpr uint64_t unsigned_of(size_t width) {
    if (width > remaining() || width > sizeof(uint64_t)) {
      fail();
      return 0;
    }
    return load_unsigned(bytes(width), order_);
  }
  constexpr int64_t signed_of(size_t width) {
    const uint64_t value = unsigned_of(width);
    return value == 0 ? 0 : sign_extend(value, 8 * width);
  }

  constexpr uint8_t u8() { return unsigned_of(1); }
  constexpr uint16_t u16() { return unsigned_of(2); }
  constexpr uint32_t u32() { return unsigned_of(4); }
  constexpr uint64_t u64() { return unsigned_of(8); }
  constexpr int8_t s8() { return static_cast<int8_t>(u8()); }
  constexpr int16_t s16() { return static_cast<int16_t>(u16()); }
  constexpr int32_t s32() { return static_cast<int32_t>(u32()); }
  constexpr int64_t s64() { return static_cast<int64_t>(u64()); }

  /// LEB128 numbers. Bits beyond the 64th are dropped; one that the end cuts short gives the bits read so far.
  uint64_t uleb128();
  int64_t sleb128();

  /// The text up to the next NUL, which is skipped. Without one: all the rest, and the reader has failed.
  std::string_view c_string();

private:
  constexpr void fail() {
    failed_ = true;
    offset_ = bytes_.size();
  }

  byte_view bytes_;
  size_t offset_ = 0;
  byte_order order_ = byte_order::big;
  bool failed_ = false;
};
