// ".vesk_index": the debugger's index of units, addresses and symbols. Its numbers are always little-endian.
#include "corvel/feyl/dwarf/display_table.h"
#include "corvel/feyl/dwarf/wording.h"

namespace corvel {
namespace {

constexpr size_t header_size = 24;
constexpr size_t cu_entry_size = 16, tu_entry_size = 24, address_entry_size = 20, slot_size = 8;
constexpr uint32_t oldest_version = 3, newest_version = 8;
/// A symbol's attributes lie above the number of its unit.
constexpr unsigned unit_number_bits = 24;

/// Each applies up to the version given.
constexpr std::pair<uint32_t, std::string_view> shortcomings[] = {
    {3, "The address table data in version 3 may be wrong."},
    {4, "Version 4 does not support case insensitive lookups."},
    {5, "Version 5 does not include inlined functions."},
    {6, "Version 6 does not include symbol attributes."},
};

struct index_tables {
  byte_reader cu_list, tu_list, addresses, symbols, constant_pool;
};

/// Each table ends where the next begins. Nothing when the offsets at `in` do not ascend within `bytes`.
std::optional<index_tables> find_tables(byte_reader in, byte_view bytes) {
  const uint64_t bounds[] = {in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), bytes.size()};
  if (!std::ranges::is_sorted(bounds)) return std::nullopt;
  const auto table = [&](size_t i) {
    return byte_reader(bytes.subspan(bounds[i], bounds[i + 1] - bounds[i]), in.order());
  };
  return index_tables{table(0), table(1), table(2), table(3), table(4)};
}

void print_units_and_addresses(output_stream &out, index_tables tables) {
  out.write("\nCU table:\n");
  for (unsigned number = 0; tables.cu_list.remaining() >= cu_entry_size; ++number) {
    const uint64_t offset = tables.cu_list.u64(), length = tables.cu_list.u64();
    out.print("[%3u] 0x%lx - 0x%lx\n", number, offset, offset + length - 1);
  }
  out.write("\nTU table:\n");
  for (unsigned number = 0; tables.tu_list.remaining() >= tu_entry_size; ++number) {
    const uint64_t offset = tables.tu_list.u64(), type = tables.tu_list.u64(), signature = tables.tu_list.u64();
    out.print("[%3u] 0x%lx 0x%lx %016lx \n", number, offset, type, signature);
  }
  out.write("\nAddress table:\n");
  while (tables.addresses.remaining() >= address_entry_size) {
    const uint64_t low = tables.addresses.u64(), high = tables.addresses.u64();
    out.print("%016lx %016lx %lu\n", low, high, tables.addresses.u32());
  }
}

/// `in` stands at the count of a symbol's units.
void print_defining_units(output_stream &out, byte_reader in, size_t cu_count) {
  const uint32_t count = in.u32();
  if (!in.ok() || count > in.remaining() / sizeof(uint32_t)) {
    out.put('\n');
    return warn("The units of a symbol lie outside the constant pool.\n");
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t word = in.u32(), unit = word % (1u << unit_number_bits);
    const index_symbol_attributes symbol{static_cast<uint8_t>(word >> unit_number_bits)};
    out.print("%s%s%lu [%s, %s]", count > 1 ? "\n\t" : " ", unit < cu_count ? "" : "T",
              unit < cu_count ? unit : unit - cu_count, symbol.is_static() ? "static" : "global", symbol.kind_name());
  }
  out.put('\n');
}

void print_symbols(output_stream &out, index_tables tables) {
  out.write("\nSymbol table:\n");
  for (unsigned slot = 0; tables.symbols.remaining() >= slot_size; ++slot) {
    const uint32_t name = tables.symbols.u32(), units = tables.symbols.u32();
    if (name == 0 && units == 0) continue;
    byte_reader pool = tables.constant_pool;
    out.print("[%3u] %s:", slot, string_at(pool.rest(), name).value_or("<corrupt>"));
    pool.seek(units);
    print_defining_units(out, pool, tables.cu_list.size() / cu_entry_size);
  }
}

} // namespace

void display_vesk_index(dwarf_object &dwarf, const dwarf_section &section) {
  output_stream &out = dwarf.out;
  out.print("Contents of the %s section:\n", section.name);
  if (section.size() < header_size) return warn("Truncated header in the %s section.\n", section.name);

  byte_reader in(section.bytes, byte_order::little);
  const uint32_t version = in.u32();
  out.print("Version %lu\n", version);
  if (version < oldest_version || version > newest_version) return warn("Unsupported version %lu.\n", version);
  for (const auto &[last_version, text] : shortcomings)
    if (version <= last_version) warn("%s\n", text);

  const auto tables = find_tables(in, section.bytes);
  if (!tables) return warn("Corrupt header in the %s section.\n", section.name);
  print_units_and_addresses(out, *tables);
  print_symbols(out, *tables);
}

} // namespace corvel
