/*
 * Adds error reports to the shared DWARF decoders. The decoders only leave marks on the cursor
 * when a read goes wrong; `dwarf_buf::check` turns the marks into messages, so it has to be called
 * before the values are relied on. `read_attribute` does that for each value and replaces offsets
 * into the string section by their text.
 */
#include "backtrace/dwarf_reading.h"

#include <array>
#include <charconv>
#include <utility>

bool dwarf_buf::fail(std::string_view message) const {
  constexpr size_t longest_report = 200;
  std::array<char, longest_report> text;
  size_t size = 0;
  // `copy` takes no more than still fits, so long names are cut.
  for (const std::string_view part : {message, std::string_view(" in "), name_, std::string_view(" at ")})
    size += part.copy(text.data() + size, text.size() - size);
  const char *end = std::to_chars(text.data() + size, text.data() + text.size(), offset()).ptr;
  errors_->error({text.data(), end}, 0);
  return false;
}

bool dwarf_buf::check() {
  // An overflow is reported and its mark cleared, but it does not make the check fail. Only an
  // underflow does, and a cursor reports that once.
  if (std::exchange(overflows.in_unsigned, false)) fail("LEB128 overflows uint64_t");
  if (std::exchange(overflows.in_signed, false)) fail("signed LEB128 overflows uint64_t");
  if (!ok() && !std::exchange(reported_underflow_, true)) fail("DWARF underflow");
  return ok();
}

void dwarf_pc_attributes::note(uint64_t name, const dwarf_value &value) {
  const bool is_address = value.kind == dwarf_value_kind::address;
  if (name == DW_AT_low_pc && is_address) low_pc = value.number;
  // The value is kept whole because `read_ranges` needs its kind: with a `low_pc` of 0x1000, a
  // constant 0x20 is a length and puts the end at 0x1020, while an address is the end itself.
  if (name == DW_AT_high_pc && (is_address || value.kind == dwarf_value_kind::constant)) high_pc = value;
  if (name == DW_AT_ranges && is_offset(value)) ranges = value.number;
}

const dwarf_abbreviation *dwarf_reader::lookup_abbrev(const dwarf_abbreviation_table &table, uint64_t code,
                                                      dwarf_buf &in) {
  const dwarf_abbreviation *abbrev = table.find(code);
  if (!abbrev) in.fail("invalid abbreviation code");
  return abbrev;
}

std::optional<dwarf_value> dwarf_reader::read_attribute(dwarf_buf &in, uint64_t form) const {
  const dwarf_value value = read_dwarf_value(in, form);
  if (!in.check()) return std::nullopt;
  if (value.kind == dwarf_value_kind::unknown) {
    in.fail("unrecognized DWARF form");
    return std::nullopt;
  }
  if (value.kind != dwarf_value_kind::string_offset) return value;
  if (const auto text = string_at(sections.str, value.number))
    return dwarf_value{.form = value.form, .kind = dwarf_value_kind::string, .bytes = as_byte_view(*text)};
  in.fail("DW_FORM_strp out of range");
  return std::nullopt;
}

std::string_view dwarf_reader::join(std::string_view directory, std::string_view name) const {
  if (directory.empty() || name.starts_with('/')) return name;
  // "src" and "a.c" need 3 + 1 + 3 = 7 bytes, with the slash at index 3. No null byte is added.
  const size_t size = directory.size() + 1 + name.size();
  char *path = static_cast<char *>(memory.allocate(size, 1));
  path[directory.copy(path, size)] = '/';
  name.copy(path + directory.size() + 1, name.size());
  return {path, size};
}
