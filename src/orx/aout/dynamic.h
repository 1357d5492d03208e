// The dynamic-linking records of SunOS, which begin the data of a dynamically linked program or a shared library.
#pragma once

#include <vector>

#include "libquarn/byte_writer.h"
#include "orx/aout/symbol_table.h"
#include "orx/core/relocation.h"
#include "orx/core/symbol.h"

/// The record that `__DYNAMIC` names. An area for the debugger follows it, and then the link record.
struct external_sun4_dynamic {
  static constexpr uint32_t file_size = 12;
  static constexpr uint32_t debugger_area_size = 24;

  uint32_t ld_version = 3;
  uint32_t ldd = 0; ///< The address of the debugger's area.
  uint32_t ld = 0;  ///< The address of the link record.

  static external_sun4_dynamic decode(byte_reader &in) { return {in.u32(), in.u32(), in.u32()}; }
  void encode(byte_writer &out) const {
    for (const uint32_t field : {ld_version, ldd, ld}) out.u32(field);
  }
};

/// The link record. The two tables that are written to at run time are given by address, all others by file position.
struct internal_sun4_dynamic_link {
  static constexpr uint32_t file_size = 56;

  uint32_t ld_loaded = 0;
  uint32_t ld_need = 0;  ///< The first needed library, or 0.
  uint32_t ld_rules = 0; ///< The library search path, or 0.
  uint32_t ld_got = 0;
  uint32_t ld_plt = 0;
  uint32_t ld_rel = 0; ///< The relocations, which end where the hash table begins.
  uint32_t ld_hash = 0;
  uint32_t ld_stab = 0; ///< The symbols, which end where their names begin.
  uint32_t ld_stab_hash = 0;
  uint32_t ld_buckets = 0;
  uint32_t ld_symbols = 0; ///< The names.
  uint32_t ld_symb_size = 0;
  uint32_t ld_text = 0;
  uint32_t ld_plt_sz = 0;

  static internal_sun4_dynamic_link decode(byte_reader &in) {
    return {in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32(),
            in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32()};
  }
  void encode(byte_writer &out) const {
    for (const uint32_t field : {ld_loaded, ld_need, ld_rules, ld_got, ld_plt, ld_rel, ld_hash, ld_stab, ld_stab_hash,
                                 ld_buckets, ld_symbols, ld_symb_size, ld_text, ld_plt_sz})
      out.u32(field);
  }
};

/// One entry of the list of needed libraries.
struct sunos_needed_library {
  static constexpr uint32_t file_size = 16;
  static constexpr uint32_t is_searched = 0x80000000; ///< The flag for a name as it is given to "-l".

  uint32_t name = 0; ///< A file position, like `next`.
  uint32_t flags = 0;
  uint16_t major_version = 0;
  uint16_t minor_version = 0;
  uint32_t next = 0; ///< 0 ends the list.

  static sunos_needed_library decode(byte_reader &in) { return {in.u32(), in.u32(), in.u16(), in.u16(), in.u32()}; }
  void encode(byte_writer &out) const {
    for (const uint32_t field : {name, flags}) out.u32(field);
    for (const uint16_t field : {major_version, minor_version}) out.u16(field);
    out.u32(next);
  }
};

// All of these fail with `orx_error_invalid_operation` for a file that is not dynamic, and with `orx_error_no_symbols`
// for one whose records cannot be understood.

std::optional<internal_sun4_dynamic_link> sunos_read_dynamic_info(orx &file);
std::optional<aout_symbol_table> sunos_read_dynamic_symbols(orx &file);
std::optional<orx_symbol_table> sunos_canonicalize_dynamic_symtab(orx &file);
std::optional<std::vector<arelent>> sunos_canonicalize_dynamic_reloc(orx &file, std::span<asymbol *const> symbols);

/// The libraries that `file` needs, named like "-lc.1.3".
std::optional<std::vector<std::string>> sunos_read_needed_libraries(orx &file);
