// The form that notes and counts files share: a magic word, a version, a stamp, and records of 32-bit words.
#pragma once

#include "libquarn/byte_reader.h"
#include "libquarn/file_descriptor.h"
#include "libquarn/mapped_file.h"

#include <string>

namespace pelk {

enum record_tag : uint32_t {
  tag_function = 0x01000000,
  tag_blocks = 0x01410000,
  tag_arcs = 0x01430000,
  tag_lines = 0x01450000,
  tag_arc_counters = 0x01a10000,
  tag_program_summary = 0xa3000000,
};

/// The four characters that the files of our own compiler version have.
std::string expected_record_version();

/// A record's body. Reading beyond it gives zeros, and spoils `ok`.
class record {
public:
  static constexpr size_t word_size = 4;

  record(uint32_t record_tag, byte_reader body) : tag(record_tag), body_(body) {}

  bool ok() const { return body_.ok(); }
  size_t words_left() const { return body_.remaining() / word_size; }

  uint32_t read_unsigned() { return body_.u32(); }
  uint64_t read_counter();
  /// A string may be absent, which is not the same as empty. Its bytes are the same in both byte orders.
  std::optional<std::string_view> read_string();

  uint32_t tag;

private:
  byte_reader body_;
};

class record_file {
public:
  /// Waits for a program that is still writing the file. Nothing when it cannot be read.
  static std::optional<record_file> open(const std::string &name);

  /// Reads the first three words; false unless the first spells `magic`, in either byte order.
  bool read_header(std::string_view magic);

  /// Nothing at the end. A record that the file does not hold in full is not `ok`.
  std::optional<record> next_record();

  time_t modification_time() const { return file_.status().st_mtime; }

  std::string version;
  uint32_t stamp = 0;

private:
  record_file(file_descriptor lock, mapped_file file) : lock_(std::move(lock)), file_(std::move(file)) {}

  /// Holds the shared lock while the file is read.
  file_descriptor lock_;
  mapped_file file_;
  byte_reader words_;
};

} // namespace pelk
