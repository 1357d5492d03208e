/*
 * Reads a stored a.out symbol table without unpacking it, and builds a new one for output. On
 * reading, the name offsets are checked once for the whole table, which name() then relies on. The
 * builder keeps entries and strings apart until finish() joins them.
 */
#include "orx/aout/symbol_table.h"

#include "orx/aout/file_data.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"

namespace {

/// The length in front of the strings, which counts itself.
constexpr uint32_t length_size = 4;

} // namespace

bool aout_symbol_table::has_valid_names() const {
  for (size_t i = 0; i < size(); ++i)
    if ((*this)[i].strx >= strings_.size()) return false;
  return true;
}

std::string_view aout_symbol_table::name(const stab_record &entry) const {
  // In an ordinary table an offset below 4 would point into the length, so it means no name. For
  // the rest, has_valid_names ensures that strings_ is not empty when its last byte is cut off.
  if (dynamic_) return string_at(strings_, entry.strx).value_or("");
  // The last byte is taken as a NUL, whatever it is.
  return entry.strx < length_size ? "" : string_at(strings_.first(strings_.size() - 1), entry.strx).value_or("");
}

std::optional<aout_symbol_table> aout_get_external_symbols(orx &file) {
  const internal_exec &header = aout_data(file).header;
  if (header.a_syms < stab_record::file_size) return aout_symbol_table();
  const auto entries = orx_read_at(file, header.symbols_position(), header.a_syms);
  const auto length = orx_read_at(file, header.strings_position(), length_size);
  // Reads again from the same position, so the length stays in front and offsets index the strings
  // directly.
  const auto strings = length ? orx_read_at(file, header.strings_position(), load_unsigned(*length)) : std::nullopt;
  if (!entries || !strings) return std::nullopt;
  const aout_symbol_table table(*entries, *strings, false);
  if (strings->size() < length_size || !table.has_valid_names()) return orx_fail(orx_error_bad_value);
  return table;
}

aout_symbol_table_builder::aout_symbol_table_builder(const orx &output)
    : share_names_(output.flags.none(ORX_TRADITIONAL_FORMAT)) {}

uint32_t aout_symbol_table_builder::add(std::string_view name, stab_record entry) {
  // Offsets count the length field: a name at 10 in strings_ gets strx 14.
  entry.strx = name.empty() ? 0 : length_size + strings_.add(name, share_names_);
  entries_.resize(entries_.size() + stab_record::file_size);
  entry.encode(byte_span(entries_).last(stab_record::file_size), byte_order::big);
  return size() - 1;
}

byte_vector aout_symbol_table_builder::finish() && {
  // Must be asked before the writer appends to this same vector.
  const bool is_empty = entries_.empty();
  byte_writer out(entries_);
  out.u32(is_empty ? 0 : length_size + strings_.size());
  out.bytes(strings_.bytes());
  return std::move(entries_);
}
