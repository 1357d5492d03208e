// Stabs: the symbol records of a.out, which other formats keep in a `.stab` section as debugging information.
#pragma once

#include "libquarn/byte_reader.h"

// Parts of a type code.
inline constexpr uint8_t N_EXT = 0x01; ///< The symbol is external.
inline constexpr uint8_t N_TYPE = 0x1e;
inline constexpr uint8_t N_STAB = 0xe0; ///< Any of these bits makes it a debugging record.

// The types of ordinary symbols. In the weak ones and in N_FN, the low bit is part of the code.
inline constexpr uint8_t N_UNDF = 0x00;
inline constexpr uint8_t N_ABS = 0x02;
inline constexpr uint8_t N_TEXT = 0x04;
inline constexpr uint8_t N_DATA = 0x06;
inline constexpr uint8_t N_BSS = 0x08;
inline constexpr uint8_t N_INDR = 0x0a;
inline constexpr uint8_t N_FN_SEQ = 0x0c;
inline constexpr uint8_t N_WEAKU = 0x0d;
inline constexpr uint8_t N_WEAKA = 0x0e;
inline constexpr uint8_t N_WEAKT = 0x0f;
inline constexpr uint8_t N_WEAKD = 0x10;
inline constexpr uint8_t N_WEAKB = 0x11;
inline constexpr uint8_t N_COMM = 0x12;
inline constexpr uint8_t N_SETA = 0x14;
inline constexpr uint8_t N_SETT = 0x16;
inline constexpr uint8_t N_SETD = 0x18;
inline constexpr uint8_t N_SETB = 0x1a;
inline constexpr uint8_t N_SETV = 0x1c;
inline constexpr uint8_t N_WARNING = 0x1e;
inline constexpr uint8_t N_FN = 0x1f;

// The types of debugging records.
inline constexpr uint8_t N_GSYM = 0x20; ///< A global variable.
inline constexpr uint8_t N_FNAME = 0x22;
inline constexpr uint8_t N_FUN = 0x24;   ///< A function; without a name, the end of one.
inline constexpr uint8_t N_STSYM = 0x26; ///< A static variable with a value.
inline constexpr uint8_t N_LCSYM = 0x28; ///< A static variable in zero fill.
inline constexpr uint8_t N_MAIN = 0x2a;  ///< The name of the main routine.
inline constexpr uint8_t N_ROSYM = 0x2c; ///< A read-only static variable.
inline constexpr uint8_t N_BNSYM = 0x2e;
inline constexpr uint8_t N_PC = 0x30;
inline constexpr uint8_t N_NSYMS = 0x32;
inline constexpr uint8_t N_NOMAP = 0x34;
inline constexpr uint8_t N_OBJ = 0x38;
inline constexpr uint8_t N_OPT = 0x3c;
inline constexpr uint8_t N_RSYM = 0x40; ///< A register variable.
inline constexpr uint8_t N_M2C = 0x42;
inline constexpr uint8_t N_SLINE = 0x44;  ///< A source line in code.
inline constexpr uint8_t N_DSLINE = 0x46; ///< A source line in data.
inline constexpr uint8_t N_BSLINE = 0x48; ///< A source line in zero fill.
inline constexpr uint8_t N_DEFD = 0x4a;
inline constexpr uint8_t N_FLINE = 0x4c;
inline constexpr uint8_t N_ENSYM = 0x4e;
inline constexpr uint8_t N_EHDECL = 0x50;
inline constexpr uint8_t N_CATCH = 0x54;
inline constexpr uint8_t N_SSYM = 0x60;
inline constexpr uint8_t N_ENDM = 0x62;
inline constexpr uint8_t N_SO = 0x64; ///< The main source file, or its directory.
inline constexpr uint8_t N_OSO = 0x66;
inline constexpr uint8_t N_ALIAS = 0x6c;
inline constexpr uint8_t N_LSYM = 0x80;  ///< A local variable or a type.
inline constexpr uint8_t N_BINCL = 0x82; ///< The start of an include file.
inline constexpr uint8_t N_SOL = 0x84;   ///< The source file of the lines that follow.
inline constexpr uint8_t N_PSYM = 0xa0;  ///< A parameter.
inline constexpr uint8_t N_EINCL = 0xa2; ///< The end of an include file.
inline constexpr uint8_t N_ENTRY = 0xa4;
inline constexpr uint8_t N_LBRAC = 0xc0; ///< The start of a block.
inline constexpr uint8_t N_EXCL = 0xc2;  ///< An include file whose stabs were given earlier.
inline constexpr uint8_t N_SCOPE = 0xc4;
inline constexpr uint8_t N_PATCH = 0xd0;
inline constexpr uint8_t N_RBRAC = 0xe0; ///< The end of a block.
inline constexpr uint8_t N_BCOMM = 0xe2; ///< The start of a common block.
inline constexpr uint8_t N_ECOMM = 0xe4; ///< The end of a common block.
inline constexpr uint8_t N_ECOML = 0xe8;
inline constexpr uint8_t N_WITH = 0xea;
inline constexpr uint8_t N_NBTEXT = 0xf0;
inline constexpr uint8_t N_NBDATA = 0xf2;
inline constexpr uint8_t N_NBBSS = 0xf4;
inline constexpr uint8_t N_NBSTS = 0xf6;
inline constexpr uint8_t N_NBLCS = 0xf8;
inline constexpr uint8_t N_LENG = 0xfe;

/// One record. In a `.stab` section each unit opens with one of type N_UNDF, whose `desc` counts the unit's other
/// records and whose `value` is the size of its strings.
struct stab_record {
  static constexpr size_t file_size = 12;
  static constexpr size_t strx_offset = 0, type_offset = 4, other_offset = 5, desc_offset = 6, value_offset = 8;

  uint32_t strx = 0; ///< The offset of its text in the string table.
  uint8_t type = N_UNDF;
  uint8_t other = 0;
  uint16_t desc = 0;
  uint32_t value = 0;

  static constexpr stab_record decode(byte_reader &in) { return {in.u32(), in.u8(), in.u8(), in.u16(), in.u32()}; }

  /// Fills the first `file_size` bytes of `out`.
  constexpr void encode(byte_span out, byte_order order) const {
    store_unsigned(out.subspan(strx_offset, sizeof strx), strx, order);
    out[type_offset] = type;
    out[other_offset] = other;
    store_unsigned(out.subspan(desc_offset, sizeof desc), desc, order);
    store_unsigned(out.subspan(value_offset, sizeof value), value, order);
  }
};
