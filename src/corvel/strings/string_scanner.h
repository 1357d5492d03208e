// Finds the runs of printable characters in bytes that arrive piece by piece, and prints them.
#pragma once

#include "libquarn/output_stream.h"

namespace corvel {

struct string_encoding {
  char letter;
  unsigned bytes;
  byte_order order;
};

inline constexpr string_encoding string_encodings[] = {{'s', 1, byte_order::big}, {'S', 1, byte_order::big},
                                                       {'b', 2, byte_order::big}, {'l', 2, byte_order::little},
                                                       {'B', 4, byte_order::big}, {'L', 4, byte_order::little}};

struct string_settings {
  size_t string_min = 4;
  string_encoding encoding = string_encodings[0];
  bool include_all_whitespace = false;
  bool print_filenames = false;
  /// The letter of the base in which offsets are printed, when they are.
  std::optional<char> address_radix;
};

class string_scanner {
public:
  /// `offset` is that of the first byte in its file.
  string_scanner(const string_settings &settings, std::string_view filename, uint64_t offset, output_stream &out);

  void scan(byte_view bytes);
  /// Ends the run in progress.
  void finish();

private:
  void take(uint32_t character);
  void begin_line();

  const string_settings &settings_;
  std::string_view filename_;
  output_stream &out_;
  std::array<bool, 256> printable_{};
  /// The offset of the next character.
  uint64_t offset_;
  /// The first bytes of a wide character.
  byte_vector partial_;
  /// A run that is still too short to print.
  std::string pending_;
  bool printing_ = false;
};

} // namespace corvel
