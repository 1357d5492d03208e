// The ECOFF symbolic tables ("mdebug"): a header that locates the tables, one descriptor a source file, the
// procedures, local and external symbols, auxiliary type entries, relative file indexes, packed line numbers and two
// string tables. The records here are the swapped-in forms; `ecoff_debug_swap` reads and writes their external
// layouts, and `read_ecoff_debug_info` locates the tables inside the bytes that hold them, refusing any table that
// lies outside them.
#pragma once

#include "libquarn/bytes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

/// Symbol types (`st`) that the reader tells apart.
enum ecoff_symbol_type : uint8_t {
  stNil = 0,
  stGlobal = 1,
  stStatic = 2,
  stParam = 3,
  stLocal = 4,
  stLabel = 5,
  stProc = 6,
  stBlock = 7,
  stEnd = 8,
  stMember = 9,
  stTypedef = 10,
  stFile = 11,
  stStaticProc = 14,
  stConstant = 15,
  stStruct = 26,
  stUnion = 27,
  stEnum = 28,
  stIndirect = 34,
};

/// Storage classes (`sc`).
enum ecoff_storage_class : uint8_t {
  scNil = 0,
  scText = 1,
  scData = 2,
  scBss = 3,
  scRegister = 4,
  scAbs = 5,
  scUndefined = 6,
  scInfo = 11,
  scSData = 13,
  scSBss = 14,
  scRData = 15,
  scVar = 16,
  scCommon = 17,
  scSCommon = 18,
  scVarRegister = 19,
  scSUndefined = 21,
  scInit = 22,
  scXData = 24,
  scPData = 25,
  scFini = 26,
  scRConst = 27,
};

/// Basic types of a type entry (`bt`) that have names here.
enum ecoff_basic_type : uint8_t {
  btNil = 0,
  btAdr32 = 1,
  btStruct = 12,
  btUnion = 13,
  btEnum = 14,
  btTypedef = 15,
  btRange = 16,
  btSet = 17,
  btIndirect = 25,
  btVoid = 26,
};

/// Type qualifiers (`tq`).
enum ecoff_type_qualifier : uint8_t { tqNil = 0, tqPtr = 1, tqProc = 2, tqArray = 3, tqVol = 5, tqConst = 6 };

/// A symbol's `index` that says it has none.
inline constexpr uint32_t indexNil = 0xfffff;
/// Symbols whose `index` lies in this range are stabs; the stab type is the index less the first.
inline constexpr uint32_t stabs_index_first = 0x8f300, stabs_index_last = 0x8f3ff;
/// The file index of a relative index that continues in the next auxiliary entry.
inline constexpr uint32_t rfd_escape = 4095;

struct HDRR {
  uint16_t magic = 0, vstamp = 0;
  int32_t ilineMax = 0, cbLine = 0, cbLineOffset = 0, idnMax = 0, cbDnOffset = 0, ipdMax = 0, cbPdOffset = 0,
          isymMax = 0, cbSymOffset = 0, ioptMax = 0, cbOptOffset = 0, iauxMax = 0, cbAuxOffset = 0, issMax = 0,
          cbSsOffset = 0, issExtMax = 0, cbSsExtOffset = 0, ifdMax = 0, cbFdOffset = 0, crfd = 0, cbRfdOffset = 0,
          iextMax = 0, cbExtOffset = 0;
};

struct FDR {
  uint32_t adr = 0;
  int32_t rss = 0, issBase = 0, cbSs = 0, isymBase = 0, csym = 0, ilineBase = 0, cline = 0, ioptBase = 0, copt = 0;
  uint16_t ipdFirst = 0;
  int16_t cpd = 0;
  int32_t iauxBase = 0, caux = 0, rfdBase = 0, crfd = 0;
  uint8_t lang = 0;
  bool fMerge = false, fReadin = false, fBigendian = false;
  uint8_t glevel = 0;
  int32_t cbLineOffset = 0, cbLine = 0;
};

struct PDR {
  uint32_t adr = 0;
  int32_t isym = 0, iline = 0, regmask = 0, regoffset = 0, iopt = 0, fregmask = 0, fregoffset = 0, frameoffset = 0;
  int16_t framereg = 0, pcreg = 0;
  int32_t lnLow = 0, lnHigh = 0, cbLineOffset = 0;
  uint8_t gp_prologue = 0;
  bool gp_used = false, reg_frame = false, prof = false;
  uint8_t localoff = 0;
};

struct SYMR {
  int32_t iss = 0;
  uint32_t value = 0;
  uint8_t st = 0, sc = 0;
  uint32_t index = 0;
};

struct EXTR {
  bool jmptbl = false, cobol_main = false, weakext = false;
  int16_t ifd = 0;
  SYMR asym;
};

/// A type's entry: its basic type, up to six qualifiers, and whether a bit width or a further entry follows.
struct TIR {
  bool fBitfield = false, continued = false;
  uint8_t bt = 0;
  uint8_t tq0 = 0, tq1 = 0, tq2 = 0, tq3 = 0, tq4 = 0, tq5 = 0;
};

/// A reference to a symbol record of a file, through the referring file's relative file indexes.
struct RNDXR {
  uint32_t rfd = 0, index = 0;
};

/// How one back end lays the records out in the file, and how they are read and written. Every reader takes exactly
/// the record's external size.
class ecoff_debug_swap {
public:
  virtual ~ecoff_debug_swap() = default;

  virtual uint16_t sym_magic() const = 0;
  virtual unsigned debug_align() const = 0;
  virtual byte_order order() const = 0;
  virtual size_t external_hdr_size() const = 0;
  virtual size_t external_dnr_size() const = 0;
  virtual size_t external_pdr_size() const = 0;
  virtual size_t external_sym_size() const = 0;
  virtual size_t external_opt_size() const = 0;
  virtual size_t external_fdr_size() const = 0;
  virtual size_t external_rfd_size() const = 0;
  virtual size_t external_ext_size() const = 0;

  virtual HDRR swap_hdr_in(byte_view bytes) const = 0;
  virtual FDR swap_fdr_in(byte_view bytes) const = 0;
  virtual PDR swap_pdr_in(byte_view bytes) const = 0;
  virtual SYMR swap_sym_in(byte_view bytes) const = 0;
  virtual EXTR swap_ext_in(byte_view bytes) const = 0;
  virtual int32_t swap_rfd_in(byte_view bytes) const = 0;
  /// Auxiliary entries carry the byte order of their file (`fBigendian`), whatever the object's.
  virtual TIR swap_tir_in(bool big_endian, byte_view bytes) const = 0;
  virtual RNDXR swap_rndx_in(bool big_endian, byte_view bytes) const = 0;

  virtual void swap_hdr_out(const HDRR &record, std::vector<uint8_t> &out) const = 0;
  virtual void swap_fdr_out(const FDR &record, std::vector<uint8_t> &out) const = 0;
  virtual void swap_pdr_out(const PDR &record, std::vector<uint8_t> &out) const = 0;
  virtual void swap_sym_out(const SYMR &record, std::vector<uint8_t> &out) const = 0;
  virtual void swap_ext_out(const EXTR &record, std::vector<uint8_t> &out) const = 0;
  virtual void swap_rfd_out(int32_t record, std::vector<uint8_t> &out) const = 0;
  virtual void swap_tir_out(bool big_endian, const TIR &record, std::vector<uint8_t> &out) const = 0;
  virtual void swap_rndx_out(bool big_endian, const RNDXR &record, std::vector<uint8_t> &out) const = 0;
};

/// The 32-bit MIPS layout, in either byte order.
const ecoff_debug_swap &mips_ecoff_debug_swap(byte_order order);

/// The tables of one object, each a view into the bytes that hold them, every one checked to lie inside them.
struct ecoff_debug_info {
  HDRR symbolic_header;
  byte_view line, external_dnr, external_pdr, external_sym, external_opt, external_aux, ss, ssext, external_fdr,
      external_rfd, external_ext;
  /// The file descriptors, swapped in on first use.
  std::vector<FDR> fdr;
  bool fdr_swapped = false;
};

/// Locates the tables of the header at HEADER_OFFSET. The header's offsets count from the start of DATA. An error
/// text when the header or a table does not fit.
struct ecoff_debug_read {
  std::optional<ecoff_debug_info> info;
  std::string error;
};
ecoff_debug_read read_ecoff_debug_info(byte_view data, size_t header_offset, const ecoff_debug_swap &swap);

/// The NUL-terminated text at OFFSET of a string table; nothing when it does not start and end inside it.
std::optional<std::string_view> ecoff_string(byte_view table, int64_t offset);

} // namespace vesk
