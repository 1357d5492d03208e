#include "orx/archive/symbol_map.h"

#include <limits>

#include "libquarn/byte_reader.h"
#include "libquarn/byte_writer.h"
#include "orx/archive/archive_data.h"
#include "orx/core/error.h"

namespace {

constexpr size_t word_size = 4;
constexpr size_t bsd_entry_size = 2 * word_size;

orx_size_type padded_names_size(std::span<const carsym> symbols) {
  orx_size_type size = 0;
  for (const carsym &symbol : symbols) size += symbol.name.size() + 1;
  return round_to_even(size);
}

void write_system_v_index(byte_writer out, std::span<const carsym> symbols, ufile_ptr base) {
  out.u32(symbols.size());
  for (const carsym &symbol : symbols) out.u32(base + symbol.file_offset);
}

void write_bsd_index(byte_writer out, std::span<const carsym> symbols, ufile_ptr base) {
  out.u32(symbols.size() * bsd_entry_size);
  size_t name_offset = 0;
  for (const carsym &symbol : symbols) {
    out.u32(name_offset);
    out.u32(base + symbol.file_offset);
    name_offset += symbol.name.size() + 1;
  }
  out.u32(round_to_even(name_offset));
}

} // namespace

std::optional<std::vector<carsym>> decode_system_v_map(byte_view map, size_t number_size) {
  byte_reader in(map);
  const uint64_t count = in.unsigned_of(number_size);
  if (!in.ok() || count > in.remaining() / number_size) return orx_fail(orx_error_malformed_archive);
  std::vector<carsym> symbols(count);
  for (carsym &symbol : symbols) symbol.file_offset = in.unsigned_of(number_size);
  for (carsym &symbol : symbols) {
    if (in.at_end()) return orx_fail(orx_error_malformed_archive);
    symbol.name = in.c_string();
  }
  return symbols;
}

std::optional<std::vector<carsym>> decode_bsd_map(byte_view map, byte_order order) {
  byte_reader in(map, order);
  const size_t count = in.u32() / bsd_entry_size;
  if (!in.ok()) return orx_fail(orx_error_malformed_archive);
  byte_reader entries = in.sub_reader(count * bsd_entry_size);
  if (!entries.ok()) return orx_fail(orx_error_wrong_format);
  in.skip(word_size);

  std::vector<carsym> symbols(count);
  for (carsym &symbol : symbols) {
    const auto name = string_at(in.rest(), entries.u32());
    if (!name) return orx_fail(orx_error_malformed_archive);
    symbol = {*name, entries.u32()};
  }
  return symbols;
}

orx_size_type encoded_map_size(std::span<const carsym> symbols, archive_style style) {
  const size_t index_size = (symbols.size() + 1) * (style == archive_style::bsd ? bsd_entry_size : word_size);
  return index_size + padded_names_size(symbols);
}

std::optional<byte_vector> encode_map(std::span<const carsym> symbols, ufile_ptr base, const orx_target &target) {
  for (const carsym &symbol : symbols)
    if (base + symbol.file_offset > std::numeric_limits<uint32_t>::max()) return orx_fail(orx_error_file_truncated);

  byte_vector map;
  map.reserve(encoded_map_size(symbols, target.archives));
  if (target.archives == archive_style::bsd)
    write_bsd_index(byte_writer(map, to_byte_order(target.header_byteorder)), symbols, base);
  else
    write_system_v_index(byte_writer(map), symbols, base);
  byte_writer out(map);
  for (const carsym &symbol : symbols) out.c_string(symbol.name);
  out.align(2);
  return map;
}
