#include "orx/link/aout/dynamic_sizing.h"

#include <algorithm>

#include "orx/link/aout/dynamic_tables.h"

namespace {

/// A signed offset of 13 bits reaches this far to either side of `__GLOBAL_OFFSET_TABLE_`.
constexpr uint32_t got_reach = 0x1000;
constexpr uint32_t dynstr_alignment = 8;

void allocate_contents(asection &section) {
  section.contents = section.owner->memory.make_array<uint8_t>(section.size);
}

void set_contents(asection &section, byte_view bytes) {
  section.size = bytes.size();
  section.contents = section.owner->memory.copy_array(bytes);
}

/// Leaves it to the loader to find a symbol that a library defines.
void make_undefined(orx_link_hash_entry &entry) {
  entry.aorx = entry.section->owner;
  entry.type = orx_link_hash_undefined;
}

/// Finds the slots and the dynamic relocations that the relocations of the inputs call for.
class relocation_scan {
public:
  relocation_scan(orx_link_info &info, sunos_link_hash_table &table)
      : info_(info), table_(table), sections_(table.sections) {}

  bool scan(const asection &section, aout_link_input &input);

private:
  void count_dynamic_relocation() { sections_.dynrel->size += reloc_ext_external::file_size; }
  void reserve_got_slot(uint32_t &offset, const sunos_link_hash_entry *entry);
  void reserve_plt_entry(sunos_link_hash_entry &entry);
  void scan_global(sunos_link_hash_entry &entry, bool is_call);

  orx_link_info &info_;
  sunos_link_hash_table &table_;
  sunos_dynamic_sections &sections_;
};

bool relocation_scan::scan(const asection &section, aout_link_input &input) {
  const auto records = aout_read_relocations(*section.owner, section.rel_filepos, section.reloc_count);
  if (!records) return false;
  for (const reloc_ext_external &record : *records) {
    // The final link reports it.
    if (record.names_symbol() && record.r_index >= input.symbols.size()) continue;
    sunos_link_hash_entry *const entry = input.global_target(record);
    if (record.is_base_relative()) {
      if (!entry) input.local_got_offsets.resize(input.symbols.size());
      reserve_got_slot(entry ? entry->got_offset : input.local_got_offsets[record.r_index], entry);
    } else if (entry) {
      scan_global(*entry, record.r_type == RELOC_JMP_TBL);
    } else if (info_.shared) {
      count_dynamic_relocation();
    }
  }
  return true;
}

void relocation_scan::reserve_got_slot(uint32_t &offset, const sunos_link_hash_entry *entry) {
  if (offset != 0) return;
  sunos_begin_got(table_);
  offset = sections_.got->size;
  sections_.got->size += sunos_got_entry_size;
  if (sunos_is_bound_late(info_, entry)) count_dynamic_relocation();
}

void relocation_scan::reserve_plt_entry(sunos_link_hash_entry &entry) {
  if (entry.plt_offset != 0) return;
  asection &plt = *sections_.plt;
  // The first entry is the loader's.
  entry.plt_offset = std::max<orx_size_type>(plt.size, sunos_plt_entry_size);
  plt.size = entry.plt_offset + sunos_plt_entry_size;
  if (!entry.def_regular) {
    if (entry.type == orx_link_hash_undefined) entry.type = orx_link_hash_defined;
    entry.section = &plt;
    entry.value = entry.plt_offset;
  }
  if (sunos_has_lazy_plt_entry(info_, entry)) count_dynamic_relocation();
}

void relocation_scan::scan_global(sunos_link_hash_entry &entry, bool is_call) {
  if (entry.name() == sunos_got_symbol) return;
  // A shared library passes on all but its calls, whatever they refer to.
  if (info_.shared && !is_call) count_dynamic_relocation();
  if (!entry.is_defined() && entry.type != orx_link_hash_undefined) return;
  if (!info_.shared && !(is_call ? entry.def_regular || entry.def_dynamic : entry.is_only_dynamic())) return;

  if (is_call || (entry.is_defined() && entry.section->flags.any(SEC_CODE))) return reserve_plt_entry(entry);
  if (!info_.shared) count_dynamic_relocation();
  if (entry.is_defined() && !entry.def_regular) make_undefined(entry);
}

void define_got_symbol(sunos_link_hash_table &table) {
  orx_link_hash_entry *const found = table.lookup(sunos_got_symbol, {.follow = true});
  if (!found || !sunos_entry(*found).ref_regular) return;
  sunos_entry(*found).def_regular = true;
  table.got_base = table.sections.got->size >= got_reach ? got_reach : 0;
  found->define(*table.sections.got, table.got_base);
}

/// The symbols that ordinary objects use or define. Those that only libraries know stay out of all tables.
std::vector<sunos_link_hash_entry *> select_dynamic_symbols(sunos_link_hash_table &table) {
  std::vector<sunos_link_hash_entry *> symbols;
  table.traverse([&](orx_link_hash_entry &found) {
    sunos_link_hash_entry &entry = sunos_entry(found);
    if (entry.is_only_dynamic()) {
      if (entry.name() != sunos_dynamic_symbol) entry.written = true;
      const bool lies_in_library = entry.is_defined() && entry.owner() && entry.owner()->flags.any(DYNAMIC) &&
                                   entry.section != table.sections.plt && !entry.section->output_section;
      if (entry.ref_regular && lies_in_library) make_undefined(entry);
    }
    if (entry.ref_regular || entry.def_regular) symbols.push_back(&entry);
  });
  return symbols;
}

uint32_t name_hash(std::string_view name) {
  constexpr uint32_t low_31_bits = 0x7fffffff;
  uint32_t hash = 0;
  for (const uint8_t byte : as_byte_view(name)) hash = 2 * hash + byte;
  return hash & low_31_bits;
}

/// The buckets come first; a symbol whose bucket is taken gets an entry behind them, at the front of the chain.
byte_vector build_hash_table(std::span<sunos_link_hash_entry *const> symbols, uint32_t bucket_count) {
  constexpr uint32_t no_symbol = 0xffffffff;
  struct hash_entry {
    uint32_t symbol = no_symbol;
    uint32_t next = 0;
  };
  std::vector<hash_entry> entries(bucket_count);
  for (const sunos_link_hash_entry *symbol : symbols) {
    hash_entry &bucket = entries[name_hash(symbol->name()) % bucket_count];
    if (bucket.symbol == no_symbol)
      bucket.symbol = *symbol->dynindx;
    else
      entries.push_back({*symbol->dynindx, std::exchange(bucket.next, entries.size())});
  }
  byte_vector bytes;
  byte_writer out(bytes);
  for (const hash_entry &entry : entries) {
    out.u32(entry.symbol);
    out.u32(entry.next);
  }
  return bytes;
}

void size_symbol_tables(sunos_link_hash_table &table) {
  constexpr size_t symbols_per_bucket = 4;
  const auto symbols = select_dynamic_symbols(table);
  byte_vector names;
  byte_writer out(names);
  for (uint32_t index = 0; sunos_link_hash_entry * symbol : symbols) {
    symbol->dynindx = index++;
    symbol->dynstr_index = out.offset();
    out.c_string(symbol->name());
  }
  out.align(dynstr_alignment);

  const size_t count = symbols.size();
  table.bucketcount = count >= symbols_per_bucket ? count / symbols_per_bucket : std::max<size_t>(count, 1);
  table.sections.dynamic->size = sunos_link_record_offset + internal_sun4_dynamic_link::file_size;
  table.sections.dynsym->size = count * stab_record::file_size;
  set_contents(*table.sections.dynstr, names);
  set_contents(*table.sections.hash, build_hash_table(symbols, table.bucketcount));
}

} // namespace

std::optional<sunos_linker_sections> orx_sunos_size_dynamic_sections(orx_link_info &info) {
  sunos_link_hash_table *const table = sunos_hash_table(info);
  if (info.relocatable || !table || !table->dynobj) return sunos_linker_sections{};
  relocation_scan scan(info, *table);
  for (const orx *file : info.input_orxs) {
    const auto input = table->inputs.find(file);
    if (input == table->inputs.end() || file->flags.any(DYNAMIC)) continue;
    const aoutdata &data = aout_data(*file);
    if (!scan.scan(*data.textsec, input->second) || !scan.scan(*data.datasec, input->second)) return std::nullopt;
  }

  const sunos_dynamic_sections &sections = table->sections;
  if (sections.got->size != 0) define_got_symbol(*table);
  if (table->dynamic_sections_needed) size_symbol_tables(*table);
  for (asection *section : {sections.dynamic, sections.got, sections.plt, sections.dynrel, sections.dynsym})
    allocate_contents(*section);
  table->is_sized = true;
  return sunos_linker_sections{table->dynamic_sections_needed ? sections.dynamic : nullptr, sections.need,
                               sections.rules};
}
