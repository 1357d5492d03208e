// Intel hex. A record is a line: a colon, and then in hexadecimal a data length, a 16-bit address, a type, the data,
// and a checksum that brings the sum of them all to zero. Addresses count from a segment base plus a linear base.

#include "libquarn/ascii.h"
#include "libquarn/byte_writer.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/image/hex_text.h"
#include "orx/image/image_target.h"
#include "orx/image/vectors.h"

namespace {

enum record_type : uint8_t { data_record, end_of_file, segment_base, segment_start, linear_base, linear_start };

constexpr size_t header_digits = 8;
constexpr unsigned segment_shift = 4;
constexpr unsigned linear_shift = 16;
constexpr orx_vma window_size = 0x10000; ///< What a record's own address reaches.
constexpr orx_vma last_segmented_address = 0xfffff;
constexpr orx_vma last_address = 0xffffffff;

class ihex_reader {
public:
  explicit ihex_reader(orx &file) : file_(file), rest_(as_text(file.image)), runs_(file) {}

  bool read() {
    while (!rest_.empty() && !ended_) {
      const char c = rest_.front();
      rest_.remove_prefix(1);
      if (c == '\n') ++line_;
      if (ascii::is_vspace(c)) continue;
      if (!(c == ':' ? read_record() : unexpected(c))) return false;
    }
    return true;
  }

private:
  bool read_record() {
    const ufile_ptr position = file_.image.size() - rest_.size() - 1;
    if (!take_bytes(header_digits / 2, header_) || !take_bytes(header_[0] + 1U, data_)) return false;
    const uint8_t found = data_.back();
    data_.pop_back();
    const auto expected = static_cast<uint8_t>(-(sum_of_bytes(header_) + sum_of_bytes(data_)));
    if (found != expected) {
      orx_error_handler("%B:%u: bad checksum in Intel Hex file (expected %u, found %u)", file_, line_, expected, found);
      return orx_fail(orx_error_bad_value);
    }

    const orx_vma offset = load_unsigned(byte_view(header_).subspan(1, 2));
    const auto type = static_cast<record_type>(header_.back());
    if (type != data_record) return take_control_record(type, offset);
    if (data_.empty()) return true;
    const orx_vma address = linear_base_ + segment_base_ + offset;
    // The address space ends there; a section must not wrap round to its start.
    if (address + (data_.size() - 1) > last_address) {
      orx_error_handler("%B:%u: data run past address 0xffffffff in Intel Hex file", file_, line_);
      return orx_fail(orx_error_bad_value);
    }
    runs_.add(address, data_, position);
    return true;
  }

  bool take_control_record(record_type type, orx_vma offset) {
    runs_.end_run();
    const size_t length = data_.size();
    const orx_vma value = length <= 4 ? load_unsigned(data_) : 0;
    switch (type) {
    case end_of_file:
      if (file_.start_address == 0) file_.start_address = offset;
      ended_ = true;
      return true;
    case segment_base:
      segment_base_ = value << segment_shift;
      return length == 2 || bad_length("extended address record");
    case segment_start:
      file_.start_address += (value / window_size << segment_shift) + value % window_size;
      return length == 4 || bad_length("extended start address");
    case linear_base:
      linear_base_ = value << linear_shift;
      return length == 2 || bad_length("extended linear address record");
    case linear_start:
      file_.start_address = length == 2 ? file_.start_address + (value << linear_shift) : value;
      return length == 2 || length == 4 || bad_length("extended linear start address");
    default:
      orx_error_handler("%B:%u: unrecognized ihex type %u in Intel Hex file", file_, line_, type);
      return orx_fail(orx_error_bad_value);
    }
  }

  bool take_bytes(size_t count, byte_vector &bytes) {
    if (rest_.size() < 2 * count) return orx_fail(orx_error_file_truncated);
    const auto stray = decode_hex_bytes(rest_.substr(0, 2 * count), bytes);
    rest_.remove_prefix(2 * count);
    return !stray || unexpected(*stray);
  }

  bool bad_length(std::string_view what) const {
    orx_error_handler("%B:%u: bad %s length in Intel Hex file", file_, line_, what);
    return orx_fail(orx_error_bad_value);
  }

  bool unexpected(char c) const {
    orx_error_handler("%B:%d: unexpected character `%s' in Intel Hex file", file_, line_, printable_character(c));
    return orx_fail(orx_error_bad_value);
  }

  orx &file_;
  std::string_view rest_;
  run_collector runs_;
  byte_vector header_;
  byte_vector data_;
  orx_vma segment_base_ = 0;
  orx_vma linear_base_ = 0;
  unsigned line_ = 1;
  bool ended_ = false;
};

class ihex_writer {
public:
  explicit ihex_writer(orx &file) : file_(file) {}

  bool write() {
    for (const auto &[address, data] : file_.data<image_data>().blocks)
      if (!write_block(address, data)) return false;
    return write_start_address() && write_record(end_of_file, 0, {});
  }

private:
  bool write_block(orx_vma address, byte_view data) {
    constexpr size_t chunk = 16;
    while (!data.empty()) {
      const orx_vma offset = address % window_size;
      if (address - offset != linear_base_ + segment_base_ && !move_window(address)) return false;
      const size_t count = std::min({data.size(), chunk, window_size - offset});
      if (!write_record(data_record, offset, data.first(count))) return false;
      data = data.subspan(count);
      address += count;
    }
    return true;
  }

  bool out_of_range(orx_vma address) const {
    orx_error_handler("%s: address 0x%016x out of range for Intel Hex file", file_.filename, address);
    return orx_fail(orx_error_bad_value);
  }

  bool move_window(orx_vma address) {
    if (address > last_address) return out_of_range(address);
    const orx_vma base = address - address % window_size;
    if (address <= last_segmented_address && linear_base_ == 0) {
      segment_base_ = base;
      return write_number(segment_base, 2, base >> segment_shift);
    }
    // Readers add the two bases, so the one that is no longer used is cleared.
    if (std::exchange(segment_base_, 0) != 0 && !write_number(segment_base, 2, 0)) return false;
    linear_base_ = base;
    return write_number(linear_base, 2, base >> linear_shift);
  }

  bool write_start_address() {
    const orx_vma start = file_.start_address, offset = start % window_size;
    if (start == 0) return true;
    // A record holds 32 bits, and a cut entry point would start the program somewhere else.
    if (start > last_address) return out_of_range(start);
    if (start > last_segmented_address) return write_number(linear_start, 4, start);
    return write_number(segment_start, 4, ((start - offset) >> segment_shift) * window_size + offset);
  }

  bool write_number(record_type type, size_t size, orx_vma value) {
    byte_vector data(size);
    store_unsigned(data, value);
    return write_record(type, 0, data);
  }

  bool write_record(record_type type, orx_vma offset, byte_view data) {
    bytes_.clear();
    byte_writer out(bytes_);
    out.u8(data.size());
    out.u16(offset);
    out.u8(type);
    out.bytes(data);
    out.u8(-sum_of_bytes(bytes_));
    line_ = ':';
    append_hex_bytes(line_, bytes_);
    return orx_bwrite(file_, line_ += "\r\n");
  }

  orx &file_;
  orx_vma segment_base_ = 0;
  orx_vma linear_base_ = 0;
  byte_vector bytes_;
  std::string line_;
};

class ihex_target final : public image_target {
public:
  constexpr ihex_target()
      : image_target({.name = "ihex",
                      .flavour = orx_target_ihex_flavour,
                      .section_flags = SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS}) {}

  bool object_p(orx &file) const override {
    const std::string_view text = as_text(file.image);
    if (!text.starts_with(':') || !has_hex_digits(text, 1, header_digits)) return false;
    const bool known_type = text[header_digits - 1] == '0' && ascii::hex_value(text[header_digits]) <= linear_start;
    return known_type && mkobject(file) && ihex_reader(file).read();
  }

  bool write_object_contents(orx &file) const override { return ihex_writer(file).write(); }
};

constexpr ihex_target ihex;

} // namespace

const orx_target &ihex_vec() { return ihex; }
