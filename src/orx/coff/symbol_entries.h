// The entries of a COFF symbol table: a symbol, and the auxiliary entries that follow it.
#pragma once

#include <array>
#include <string_view>

#include "libquarn/byte_reader.h"
#include "libquarn/byte_writer.h"

/// The size of either kind of entry.
inline constexpr size_t coff_entry_size = 20;

// Section numbers that stand for no section.
inline constexpr int16_t COFF_N_UNDEF = 0;
inline constexpr int16_t COFF_N_ABS = -1;
inline constexpr int16_t COFF_N_DEBUG = -2;

enum coff_storage_class : uint8_t {
  C_NULL = 0,
  C_AUTO = 1,
  C_EXT = 2,
  C_STAT = 3,
  C_REG = 4,
  C_EXTDEF = 5,
  C_LABEL = 6,
  C_ULABEL = 7,
  C_MOS = 8, ///< A member of a structure.
  C_ARG = 9,
  C_STRTAG = 10,
  C_MOU = 11, ///< A member of a union.
  C_UNTAG = 12,
  C_TPDEF = 13,
  C_USTATIC = 14,
  C_ENTAG = 15,
  C_MOE = 16, ///< A member of an enumeration.
  C_REGPARM = 17,
  C_FIELD = 18,
  C_AUTOARG = 19,
  C_STATLAB = 20, ///< A label whose value is a load address.
  C_SYSTEM = 23,
  C_BLOCK = 100, ///< ".bb" or ".eb".
  C_FCN = 101,   ///< ".bf" or ".ef".
  C_EOS = 102,   ///< The end of a list of members.
  C_FILE = 103,
  C_LINE = 104,
  C_ALIAS = 105,
  C_HIDDEN = 106,
  C_AIX_WEAKEXT = 111,
  C_LEAFSTAT = 113,
  C_WEAKEXT = 127,
  C_EFCN = 255,
};

// A type word holds a base type and, above it, the derivations from the outermost inwards.
inline constexpr unsigned N_BTMASK = 0x0f; ///< The base type.
inline constexpr unsigned N_BTSHFT = 4;    ///< Where the outermost derivation lies.
inline constexpr unsigned N_TMASK = 0x30;  ///< The outermost derivation.
inline constexpr unsigned N_TSHIFT = 2;    ///< The width of one derivation.

enum class coff_derivation : uint8_t { none, pointer, function, array };

constexpr coff_derivation coff_outer_derivation(unsigned type) {
  return static_cast<coff_derivation>((type & N_TMASK) >> N_BTSHFT);
}

/// The type without its outermost derivation.
constexpr unsigned coff_inner_type(unsigned type) { return (type & N_BTMASK) | (type >> N_TSHIFT & ~N_BTMASK); }

/// A name as it is stored: in the entry itself, or, when that is empty, in the string table.
struct coff_name {
  std::string_view text;
  uint32_t offset = 0;
};

struct internal_syment {
  static constexpr size_t name_size = 8;

  coff_name n_name;
  uint32_t n_value = 0;
  int16_t n_scnum = COFF_N_UNDEF; ///< Sections count from 1.
  uint16_t n_type = 0;
  uint8_t n_sclass = C_NULL;
  uint8_t n_numaux = 0;

  bool is_function() const { return coff_outer_derivation(n_type) == coff_derivation::function; }
  bool is_external() const { return n_sclass == C_EXT || n_sclass == C_WEAKEXT || n_sclass == C_SYSTEM; }

  /// Whether its auxiliary entries describe a section.
  bool is_section() const {
    return n_type == 0 && (n_sclass == C_STAT || n_sclass == C_LEAFSTAT || n_sclass == C_HIDDEN);
  }

  /// Whether it opens a run of symbols, so that its auxiliary entries hold an end index in place of dimensions.
  bool opens_scope() const {
    return is_function() || n_sclass == C_BLOCK || n_sclass == C_FCN || n_sclass == C_STRTAG || n_sclass == C_UNTAG ||
           n_sclass == C_ENTAG;
  }

  static internal_syment decode(byte_reader &in);
  void encode(byte_writer &out) const;
};

/// An auxiliary entry. Its symbol's class and type choose the fields that are stored; the others are 0.
struct internal_auxent {
  static constexpr size_t file_name_size = 14;

  coff_name x_fname; ///< For a file.

  uint32_t x_scnlen = 0; ///< For a section, with the next two.
  uint16_t x_nreloc = 0;
  uint16_t x_nlinno = 0;

  uint32_t x_tagndx = 0; ///< The index of the entry that declares the type's tag.
  uint32_t x_fsize = 0;  ///< For a function, in place of the next two.
  uint16_t x_lnno = 0;
  uint16_t x_size = 0;
  uint32_t x_lnnoptr = 0; ///< With `x_endndx`, for a symbol that opens a scope, in place of `x_dimen`.
  uint32_t x_endndx = 0;  ///< The index of the first entry behind the scope.
  std::array<uint16_t, 4> x_dimen{};
  uint16_t x_tvndx = 0;

  static internal_auxent decode(byte_reader &in, const internal_syment &symbol);
  void encode(byte_writer &out, const internal_syment &symbol) const;
};
