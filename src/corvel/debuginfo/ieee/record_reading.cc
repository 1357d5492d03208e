// The reader's primitives: numbers, names, expressions, the items of miscellaneous records and type indexes.
#include "corvel/debuginfo/ieee/reader_state.h"
#include "corvel/debuginfo/model/failure.h"
#include "orx/core/handle.h"

namespace corvel::ieee {

void ieee_reader::ieee_warning(size_t position, std::string_view message) const {
  // A position at the end of the data has no byte to show, so 0 is printed.
  const unsigned byte = position < bytes_.size() ? bytes_[position] : 0;
  debug_error("%s: 0x%lx: %s (0x%x)", file_.filename, position, message, byte);
}

void ieee_reader::ieee_error(size_t position, std::string_view message) const {
  ieee_warning(position, message);
  throw debug_failure{};
}

void ieee_reader::ieee_fail(std::string_view message) const { debug_fail("%s: %s", file_.filename, message); }

void ieee_reader::ieee_eof() const { ieee_fail("unexpected end of debugging information"); }

std::optional<uint8_t> ieee_reader::peek(size_t ahead) const {
  if (ahead >= in_.remaining()) return std::nullopt;
  return in_.rest()[ahead];
}

uint8_t ieee_reader::read_byte() {
  if (in_.at_end()) ieee_eof();
  return in_.u8();
}

/// Whether the next two bytes are `code`. A first byte that matches at the end of the data is its end.
bool ieee_reader::at_code(uint16_t code) const {
  const auto first = peek(), second = peek(1);
  if (!first) ieee_eof();
  if (*first != code >> 8) return false;
  if (!second) ieee_eof();
  return *second == (code & 0xff);
}

// Absence, at the end of the data or before a byte above 0x88, consumes nothing, so the caller can
// go on to read something else there.
std::optional<uint64_t> ieee_reader::ieee_read_optional_number() {
  const auto first = peek();
  if (!first || *first > ieee_number_end) return std::nullopt;
  in_.skip(1);
  if (*first < ieee_number_start) return *first;
  const size_t count = *first - ieee_number_start;
  if (count > in_.remaining()) ieee_eof();
  // A lone 0x80 announces no bytes and stands for zero.
  return count == 0 ? 0 : in_.unsigned_of(count);
}

uint64_t ieee_reader::ieee_read_number() {
  const auto first = peek();
  if (!first) ieee_eof();
  if (*first > ieee_number_end) ieee_error(here(), "invalid number");
  // The checks above exclude both cases in which the optional read returns nothing, so the result
  // can be dereferenced.
  return *ieee_read_optional_number();
}

void ieee_reader::skip_optional_numbers(unsigned count) {
  // The test is for presence, not value: a number that is 0 is skipped like others.
  for (unsigned i = 0; i < count && ieee_read_optional_number(); ++i) {
  }
}

// Gives nothing, with the cursor unmoved, when the first byte can't begin a name. An empty name is
// a present one of length 0.
std::optional<std::string_view> ieee_reader::ieee_read_optional_id() {
  const auto first = peek();
  if (!first) ieee_eof();
  size_t length = *first;
  if (*first == ieee_extension_length_1_enum || *first == ieee_extension_length_2_enum) {
    const size_t width = *first == ieee_extension_length_1_enum ? 1 : 2;
    // The remaining count still includes the prefix byte, so a two-byte length needs at least
    // three bytes here.
    if (in_.remaining() <= width) ieee_eof();
    in_.skip(1);
    length = in_.unsigned_of(width);
  } else if (*first > ieee_longest_short_name) {
    return std::nullopt;
  } else {
    in_.skip(1);
  }
  if (length > in_.remaining()) ieee_eof();
  return as_text(in_.bytes(length));
}

std::string_view ieee_reader::ieee_read_id() {
  const size_t position = here();
  const auto name = ieee_read_optional_id();
  if (!name) ieee_error(position, "invalid string length");
  return *name;
}

// Evaluates a postfix expression on a small stack. With a section numbered 5 at 0x1000, the bytes
// d2 05 10 a5 push 0x1000 and 0x10, then add them to give 0x1010.
uint64_t ieee_reader::ieee_read_expression() {
  const size_t start = here();
  std::array<uint64_t, expression_stack_size> stack{};
  size_t depth = 0;
  const auto push = [&](size_t position, uint64_t value) {
    if (depth == stack.size()) ieee_error(position, "expression stack overflow");
    stack[depth++] = value;
  };
  // The end of the data or a record code stops the loop and is left unread; a comma also stops it
  // but is consumed.
  for (std::optional<uint8_t> next; (next = peek()) && *next < ieee_module_beginning_enum;) {
    const size_t position = here();
    if (*next <= ieee_number_end) {
      push(position, ieee_read_number());
      continue;
    }
    in_.skip(1);
    if (*next == ieee_comma) break;
    if (*next == ieee_variable_R_enum) {
      const uint64_t target = ieee_read_number();
      const auto section = std::ranges::find_if(file_.sections, [&](const asection &each) {
        // The sign is tested first, because a negative index cast to unsigned could equal a huge
        // number from the data.
        return each.target_index >= 0 && static_cast<uint64_t>(each.target_index) == target;
      });
      if (section == file_.sections.end()) ieee_error(position, "unknown section");
      push(position, section->vma);
    } else if (*next == ieee_function_plus_enum || *next == ieee_function_minus_enum) {
      if (depth < 2) ieee_error(position, "expression stack underflow");
      const uint64_t top = stack[--depth];
      // The top is the right operand: 10, 3, minus leaves 7. The result replaces the left operand,
      // so the depth drops by one.
      stack[depth - 1] = *next == ieee_function_plus_enum ? stack[depth - 1] + top : stack[depth - 1] - top;
    } else {
      // Only the operator's byte is passed over and the stack stays as it was; reading goes on.
      ieee_warning(position, "unsupported IEEE expression operator");
    }
  }
  // Exactly one value must be left, so an empty expression fails here too.
  if (depth != 1) ieee_error(start, "expression stack mismatch");
  return stack[0];
}

uint64_t ieee_reader::ieee_require_asn() {
  if (!at_code(ieee_asn_record_enum)) ieee_error(here(), "missing required ASN");
  in_.skip(2);
  (void)ieee_read_number();
  // The name index before the value is read and dropped, so the caller can't check which name the
  // value belongs to.
  return ieee_read_expression();
}

std::string_view ieee_reader::ieee_require_atn65() {
  const size_t start = here();
  if (!at_code(ieee_atn_record_enum)) ieee_error(start, "missing required ATN65");
  in_.skip(2);
  (void)ieee_read_number();
  const uint64_t type = ieee_read_number(), attribute = ieee_read_number();
  // Both errors point at the start of the record, since the cursor has moved past the numbers by
  // now.
  if (type != 0 || attribute != ieee_misc_name) ieee_error(start, "bad ATN65 record");
  return ieee_read_id();
}

// With `ref`, an entry without a type gets an indirect one, so a type can be used before its
// definition is read. The returned reference stays valid while other entries are added, as a map
// doesn't move its elements.
ieee_type &ieee_reader::ieee_alloc_type(size_t position, uint64_t index, bool ref) {
  if (index >= ieee_table_limit) ieee_error(position, "illegal type index");
  ieee_type &entry = types_[index];
  // Later references find the type already set and share the same slot, so filling it once
  // resolves them all.
  if (ref && !entry.type) {
    entry.pslot = model_.make_slot();
    entry.type = model_.debug_make_indirect_type(entry.pslot);
  }
  return entry;
}

debug_type ieee_reader::ieee_read_type_index() {
  const size_t position = here();
  const uint64_t index = ieee_read_number();
  // Defined types start at 256 in the data but at 0 in the table: index 260 is entry 4.
  if (index >= ieee_first_defined_type) return ieee_alloc_type(position, index - ieee_first_defined_type, true).type;
  return ieee_builtin_type(position, index);
}

// Built on first use and cached, so each built-in type is made and named once for the reader.
debug_type ieee_reader::ieee_builtin_type(size_t position, uint64_t index) {
  if (index < builtin_count && builtins_[index]) return builtins_[index];
  debug_type type = nullptr;
  // Indexes 26 to 31 lie between the plain types and the pointers and name nothing.
  if (index >= builtin_count || (index > builtin_bcd_float && index < builtin_pointer_offset))
    ieee_error(position, "unknown builtin type");
  if (index == builtin_bcd_float) ieee_error(position, "BCD float type not supported");

  if (index >= builtin_pointer_offset) {
    // Index 51 is a pointer to 19, char. The recursion also checks the target: 59 leads to 27,
    // which is in the gap and ends in an error.
    type = model_.debug_make_pointer_type(ieee_builtin_type(position, index - builtin_pointer_offset));
  } else {
    // The index is below builtin_bcd_float here, which is the size of the table.
    const debug_basic_type &basic = builtin_basic_types[index];
    // The table gives this type only its name; the type itself is an array of char built from two
    // other built-in types.
    if (index == builtin_quoted_string)
      type = model_.debug_make_array_type(ieee_builtin_type(position, builtin_char),
                                          ieee_builtin_type(position, builtin_int), 0, -1, true);
    else
      type = model_.debug_make_basic_type(basic);
    // The model's named type replaces the bare one, so that is what gets cached and what pointers
    // refer to.
    if (index != builtin_unknown) type = require(model_.debug_name_type(basic.name, type));
  }
  return builtins_[index] = type;
}

} // namespace corvel::ieee
