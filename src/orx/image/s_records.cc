// Motorola S-records. A record is a line: 'S', a type digit, and then in hexadecimal a count of the bytes that follow,
// an address, data, and the complement of the sum of them all.
//
// A symbol block may come first: "$$ module", lines of the form "  name $value", and "$$ " again.

#include "libquarn/ascii.h"
#include "libquarn/byte_writer.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/library.h"
#include "orx/image/hex_text.h"
#include "orx/image/image_target.h"
#include "orx/image/vectors.h"

namespace {

constexpr char header_type = '0';
constexpr orx_vma last_address = 0xffffffff;
constexpr char count_type = '5';

constexpr bool is_data_type(char type) { return type >= '1' && type <= '3'; }
constexpr bool is_end_type(char type) { return type >= '7' && type <= '9'; }
constexpr char end_type_after(char data_type) { return static_cast<char>('9' - (data_type - '1')); }

constexpr size_t address_size(char type) {
  if (type == '3' || type == '7') return 4;
  return type == '2' || type == '8' ? 3 : 2;
}

class srec_reader {
public:
  explicit srec_reader(orx &file) : file_(file), rest_(as_text(file.image)), runs_(file) {}

  bool read() {
    while (!rest_.empty() && !ended_) {
      const char c = rest_.front();
      rest_.remove_prefix(1);
      if (c == '\n') ++line_;
      if (ascii::is_vspace(c)) continue;
      if (c != 'S') runs_.end_run();
      const bool sound = c == 'S' ? read_record() : c == ' ' ? read_symbols() : c == '$' ? skip_line() : unexpected(c);
      if (!sound) return false;
    }
    return true;
  }

private:
  bool read_record() {
    const ufile_ptr position = file_.image.size() - rest_.size() - 1;
    const auto start = take(3);
    if (!start || !decode(start->substr(1))) return false;
    const char type = start->front();
    const uint8_t count = bytes_[0];
    if (count <= address_size(type)) {
      orx_error_handler("%B:%d: byte count %d too small", file_, line_, count);
      return orx_fail(orx_error_bad_value);
    }
    const auto digits = take(size_t{2} * count);
    if (!digits) return false;
    // Even a record that is skipped must be made of digits: anything else is damage.
    if (!decode(*digits)) return false;
    if (type == header_type || type == count_type) runs_.end_run();
    if (!is_data_type(type) && !is_end_type(type)) return true;

    if (static_cast<uint8_t>(~(count + sum_of_bytes(bytes_))) != 0) {
      orx_error_handler("%B:%d: Bad checksum in S-record file", file_, line_);
      return orx_fail(orx_error_bad_value);
    }
    const byte_view payload = byte_view(bytes_).first(count - 1);
    const orx_vma address = load_unsigned(payload.first(address_size(type)));
    ended_ = is_end_type(type);
    if (ended_) {
      file_.start_address = address;
      return true;
    }
    const byte_view data = payload.subspan(address_size(type));
    // The address space ends there; a section must not wrap round to its start.
    if (!data.empty() && address + (data.size() - 1) > 0xffffffff) {
      orx_error_handler("%B:%d: data run past address 0xffffffff in S-record file", file_, line_);
      return orx_fail(orx_error_bad_value);
    }
    runs_.add(address, data, position);
    return true;
  }

  /// Reads up to the end of the line.
  bool read_symbols() {
    for (take_while(ascii::is_blank); rest_.empty() || !ascii::is_vspace(rest_.front()); take_while(ascii::is_blank)) {
      if (!rest_.empty() && ascii::is_space(rest_.front())) return unexpected(rest_.front());
      const std::string_view name = take_while([](char c) { return !ascii::is_space(c); });
      take_while(ascii::is_blank);
      if (rest_.starts_with('$')) rest_.remove_prefix(1);
      symvalue value = 0;
      for (const char digit : take_while(ascii::is_xdigit)) value = value << 4 | ascii::hex_value(digit);
      if (rest_.empty()) return orx_fail(orx_error_file_truncated);
      if (!ascii::is_space(rest_.front())) return unexpected(rest_.front());
      add_image_symbol(file_, name, *orx_abs_section_ptr, value, BSF_GLOBAL);
    }
    return true;
  }

  bool skip_line() { return take(rest_.find('\n')).has_value(); }

  std::optional<std::string_view> take(size_t count) {
    if (count > rest_.size()) return orx_fail(orx_error_file_truncated);
    return std::exchange(rest_, rest_.substr(count)).substr(0, count);
  }

  template <class Predicate> std::string_view take_while(Predicate accept) {
    return *take(static_cast<size_t>(std::ranges::find_if_not(rest_, accept) - rest_.begin()));
  }

  bool decode(std::string_view digits) {
    const auto stray = decode_hex_bytes(digits, bytes_);
    return !stray || unexpected(*stray);
  }

  bool unexpected(char c) const {
    orx_error_handler("%B:%d: Unexpected character `%s' in S-record file", file_, line_, printable_character(c));
    return orx_fail(orx_error_bad_value);
  }

  orx &file_;
  std::string_view rest_;
  run_collector runs_;
  byte_vector bytes_;
  unsigned line_ = 1;
  bool ended_ = false;
};

class srec_writer {
public:
  explicit srec_writer(orx &file) : file_(file), blocks_(file.data<image_data>().blocks) {}

  bool write_symbols() {
    if (file_.outsymbols.empty()) return true;
    std::string text = format("$$ %s\r\n", file_.filename);
    for (const asymbol *symbol : file_.outsymbols) {
      if (orx_is_local_label(file_, *symbol) || symbol->flags.any(BSF_DEBUGGING)) continue;
      const asection &section = *symbol->section;
      const orx_vma base = section.output_section ? section.output_section->lma + section.output_offset : section.lma;
      format_to(text, "  %s $%x\r\n", symbol->name, base + symbol->value);
    }
    return orx_bwrite(file_, text + "$$ \r\n");
  }

  bool write_records() {
    constexpr size_t longest_title = 40, largest_count = 255;
    const orx_vma highest = highest_address();
    if (highest > last_address) {
      // The widest record holds 32 bits, and a part of the address would be another one.
      orx_error_handler("%s: address 0x%016x out of range for S-record file", file_.filename, highest);
      return orx_fail(orx_error_bad_value);
    }
    if (!write_record(header_type, 0, as_byte_view(std::string_view(file_.filename).substr(0, longest_title))))
      return false;
    const char type = data_type(highest);
    const size_t chunk =
        std::clamp<size_t>(file_.library.settings.srec_chunk, 1, largest_count - address_size(type) - 1);
    for (const auto &[address, data] : blocks_)
      for (size_t done = 0; done < data.size(); done += chunk)
        if (!write_record(type, address + done, data.subspan(done, std::min(chunk, data.size() - done)))) return false;
    return write_record(end_type_after(type), file_.start_address, {});
  }

private:
  /// The highest address that a record must hold, the start address included.
  orx_vma highest_address() const {
    orx_vma highest = file_.start_address;
    for (const auto &[address, data] : blocks_) {
      const orx_vma last = address + (data.size() - 1);
      highest = std::max(highest, last < address ? ~orx_vma{0} : last);
    }
    return highest;
  }

  /// The narrowest type that holds `highest`.
  char data_type(orx_vma highest) const {
    if (file_.library.settings.srec_s3_forced || highest > 0xffffff) return '3';
    return highest > 0xffff ? '2' : '1';
  }

  bool write_record(char type, orx_vma address, byte_view data) {
    bytes_.clear();
    byte_writer out(bytes_);
    out.u8(address_size(type) + data.size() + 1);
    out.unsigned_of(address_size(type), address);
    out.bytes(data);
    out.u8(~sum_of_bytes(bytes_));
    line_ = {'S', type};
    append_hex_bytes(line_, bytes_);
    return orx_bwrite(file_, line_ += "\r\n");
  }

  orx &file_;
  const std::multimap<orx_vma, byte_view> &blocks_;
  byte_vector bytes_;
  std::string line_;
};

class srec_target final : public image_target {
public:
  constexpr srec_target(std::string_view target_name, bool with_symbols)
      : image_target({.name = target_name,
                      .flavour = orx_target_srec_flavour,
                      .object_flags = image_object_flags,
                      .section_flags = image_section_flags}),
        with_symbols_(with_symbols) {}

  bool object_p(orx &file) const override {
    const std::string_view text = as_text(file.image);
    const bool looks_right =
        with_symbols_ ? text.starts_with("$$") : text.starts_with('S') && has_hex_digits(text, 1, 3);
    return looks_right && mkobject(file) && srec_reader(file).read();
  }

  bool write_object_contents(orx &file) const override {
    srec_writer writer(file);
    return (!with_symbols_ || writer.write_symbols()) && writer.write_records();
  }

private:
  bool with_symbols_;
};

constexpr srec_target srec("srec", false);
constexpr srec_target symbolsrec("symbolsrec", true);

} // namespace

const orx_target &srec_vec() { return srec; }
const orx_target &symbolsrec_vec() { return symbolsrec; }
