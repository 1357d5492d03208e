#include "vesk/readers/mdebug/ecoff_reader.h"

#include "libquarn/byte_reader.h"
#include "libquarn/format.h"
#include "orx/core/handle.h"
#include "orx/core/section.h"
#include "orx/core/section_contents.h"
#include "vesk/readers/mdebug/mdebug_reader.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/registry.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/symbol_reader.h"

#include <memory>

namespace vesk {
namespace {

/// The published magic numbers of MIPS ECOFF objects, as the first two bytes read big-endian.
constexpr uint16_t mips_big_magic = 0x0160, mips_little_magic = 0x6201;
/// The dynamic tags that locate an Alpha object's GOT symbols.
constexpr uint32_t DT_MIPS_LOCAL_GOTNO = 0x7000000a, DT_MIPS_GOTSYM = 0x70000013;
/// The processor-specific section indexes of MIPS and Alpha dynamic symbols, and the absolute one.
constexpr uint16_t SHN_MIPS_ACOMMON = 0xff00, SHN_MIPS_TEXT = 0xff01, SHN_MIPS_DATA = 0xff02, SHN_ABS = 0xfff1;

/// The tables of a record stay with it: its partial symbol tables read from them.
registry_key<objfile, std::unique_ptr<ecoff_debug_info>> ecoff_tables_key;

std::optional<byte_view> contents_of(orx &file, std::string_view name) {
  asection *section = orx_get_section_by_name(file, name);
  if (section == nullptr) return std::nullopt;
  return orx_get_full_section_contents(*section);
}

void read_alphacoff_dynamic_symtab(minimal_symbol_reader &reader, objfile &record) {
  orx &file = *record.oorx;
  const auto dynsym = contents_of(file, ".dynsym"), dynstr = contents_of(file, ".dynstr"),
             dynamic = contents_of(file, ".dynamic"), got = contents_of(file, ".got");
  if (!dynsym || !dynstr || !dynamic || !got) return;
  const auto offset = [&](int index, const char *what) {
    if (index == -1) internal_error(__FILE__, __LINE__, "%s", what);
    return record.section_offset(index);
  };
  for (const alpha_dynamic_symbol &sym :
       alphacoff_dynamic_symbols(*dynsym, *dynstr, *dynamic, *got, file.header_order(), file.symcount > 0)) {
    CORE_ADDR address = sym.address;
    switch (sym.by) {
    case alpha_dynamic_symbol::moves::text:
      address += offset(record.sect_index_text, "sect_index_text not initialized");
      break;
    case alpha_dynamic_symbol::moves::data:
      address += offset(record.sect_index_data, "sect_index_data not initialized");
      break;
    case alpha_dynamic_symbol::moves::bss:
      address += offset(record.sect_index_bss, "Section index is uninitialized");
      break;
    case alpha_dynamic_symbol::moves::none: break;
    }
    reader.record(sym.name, address, sym.kind);
  }
}

class ecoff_reader final : public sym_fns {
public:
  void sym_read(objfile &record, int) const override {
    orx &file = *record.oorx;
    minimal_symbol_reader reader(record);
    ecoff_object_tables tables = read_ecoff_object_tables(file.image);
    if (!tables.read.info) error("Error reading symbol table: %s", tables.read.error);
    auto &info =
        record.registry_data.set(ecoff_tables_key, std::make_unique<ecoff_debug_info>(std::move(*tables.read.info)));
    mdebug_build_psymtabs(reader, record, *tables.swap, *info);
    if (file.printable_name().starts_with("alpha")) read_alphacoff_dynamic_symtab(reader, record);
    reader.install();
  }
  const quick_symbol_functions *qf() const override { return &psym_functions(); }
};

} // namespace

ecoff_object_tables read_ecoff_object_tables(byte_view image) {
  byte_reader header(image, byte_order::big);
  const uint16_t magic = header.u16();
  if (!header.ok() || (magic != mips_big_magic && magic != mips_little_magic))
    return {nullptr, {std::nullopt, "file format not recognized"}};
  const byte_order order = magic == mips_big_magic ? byte_order::big : byte_order::little;
  byte_reader in(image, order);
  in.skip(8);
  const uint32_t symptr = in.u32();
  if (!in.ok()) return {nullptr, {std::nullopt, "file truncated"}};
  const ecoff_debug_swap &swap = mips_ecoff_debug_swap(order);
  return {&swap, read_ecoff_debug_info(image, symptr, swap)};
}

std::vector<alpha_dynamic_symbol> alphacoff_dynamic_symbols(byte_view dynsym, byte_view dynstr, byte_view dynamic,
                                                            byte_view got, byte_order order,
                                                            bool has_ordinary_symbols) {
  std::optional<uint32_t> local_gotno, gotsym;
  for (byte_reader in(dynamic, order); in.remaining() >= 16;) {
    const uint32_t tag = in.u32();
    in.skip(4);
    const uint32_t value = in.u32();
    in.skip(4);
    if (tag == 0) break;
    if (tag == DT_MIPS_LOCAL_GOTNO && !local_gotno) local_gotno = value;
    if (tag == DT_MIPS_GOTSYM && !gotsym) gotsym = value;
  }
  std::vector<alpha_dynamic_symbol> symbols;
  if (!local_gotno || !gotsym) return symbols;
  constexpr size_t symbol_size = 24;
  for (size_t index = 1; index < dynsym.size() / symbol_size; ++index) {
    byte_reader in(dynsym.subspan(index * symbol_size, symbol_size), order);
    const uint32_t name_offset = in.u32();
    in.skip(4);
    const uint64_t value = in.u64();
    in.skip(4);
    const uint8_t info = in.u8();
    in.skip(1);
    const uint16_t shndx = in.u16();
    const std::optional<std::string_view> name = ecoff_string(dynstr, name_offset);
    if (!name || name->empty() || name->starts_with(".")) continue;
    const bool global = (info >> 4) == 1;
    if (shndx != 0) {
      if (has_ordinary_symbols) continue;
      using moves = alpha_dynamic_symbol::moves;
      switch (shndx) {
      case SHN_MIPS_TEXT: symbols.push_back({*name, value, global ? mst_text : mst_file_text, moves::text}); break;
      case SHN_MIPS_DATA: symbols.push_back({*name, value, global ? mst_data : mst_file_data, moves::data}); break;
      case SHN_MIPS_ACOMMON: symbols.push_back({*name, value, global ? mst_bss : mst_file_bss, moves::bss}); break;
      case SHN_ABS: symbols.push_back({*name, value, mst_abs, moves::none}); break;
      default: break;
      }
      continue;
    }
    // An undefined global function: a stub into a shared library, at its value or at its GOT entry.
    if ((info & 0xf) != 2 || !global) continue;
    CORE_ADDR address = value;
    if (address == 0) {
      const int64_t entry = int64_t(*local_gotno) + int64_t(index) - int64_t(*gotsym);
      if (entry < 0 || uint64_t(entry) >= got.size() / 8) continue;
      address = byte_reader(got.subspan(size_t(entry) * 8, 8), order).u64();
      if (address == 0) continue;
    }
    symbols.push_back({*name, address, mst_solib_trampoline, alpha_dynamic_symbol::moves::none});
  }
  return symbols;
}

void _initialize_mipsread() {
  static const ecoff_reader reader;
  add_symtab_fns(orx_target_ecoff_flavour, reader);
}

} // namespace vesk
