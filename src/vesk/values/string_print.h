// Strings and characters of 1-, 2- and 4-byte character types in the target's encoding: read from the program in
// chunks, converted, escaped, compressed into repeats and cut at the element limit.
#pragma once

#include "vesk/support/byte_order.h"
#include "vesk/support/core_addr.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vesk {

class ui_file;
struct type;
struct value_print_options;

/// All LENGTH bytes when one read succeeds, else bytes one at a time up to the first failure, whose error code is
/// left in ERROR (0 when none failed).
size_t partial_memory_read(CORE_ADDR address, uint8_t *buffer, size_t length, int *error);

struct read_string_result {
  std::vector<uint8_t> bytes;
  /// 0, or the memory error's code.
  int error = 0;
};
/// LENGTH characters of WIDTH bytes (-1: up to and including a null, at most FETCH_LIMIT characters).
read_string_result read_string(CORE_ADDR address, int length, int width, unsigned fetch_limit, orx_endian order);
/// Prints a string of the program; the characters read.
int val_print_string(struct type *element_type, std::string_view encoding, CORE_ADDR address, int length,
                     ui_file &stream, const value_print_options &options);
/// LENGTH characters (-1: up to and including a null) of BYTES, between QUOTE characters, with escapes and repeats.
void generic_printstr(ui_file &stream, struct type *t, const uint8_t *bytes, unsigned length, std::string_view encoding,
                      bool force_ellipses, int quote, bool c_style_terminator, const value_print_options &options);
void generic_emit_char(int c, struct type *t, ui_file &stream, int quote, std::string_view encoding);
/// The number of elements at the start of REST that hold the same WIDTH bytes as ELEMENT (none when WIDTH is 0).
size_t count_equal_elements(std::span<const uint8_t> rest, const uint8_t *element, size_t width);

} // namespace vesk
