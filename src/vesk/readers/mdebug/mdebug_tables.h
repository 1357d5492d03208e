// What the two passes of the ECOFF reader share: the tables of one record read through their swap, what each partial
// symbol table keeps, the record's data, and the rules of storage classes.
#pragma once

#include "vesk/readers/mdebug/ecoff_records.h"
#include "vesk/readers/mdebug/mdebug_reader.h"
#include "vesk/support/core_addr.h"
#include "vesk/symbols/symbol.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vesk {

class objfile;
struct partial_symtab;
class veskarch;

namespace mdebug {

/// What each partial symbol table of the reader keeps: its file, the tables it reads from, and the file's external
/// symbols.
struct symloc {
  int fdr_idx = -1;
  const ecoff_debug_swap *debug_swap = nullptr;
  ecoff_debug_info *debug_info = nullptr;
  std::vector<EXTR> extern_tab;
  enum language pst_language = language_unknown;
};

/// The reader's data of one record: the tables, which the partial symbol tables read from as long as the record
/// lives, each table's private part, the basic types and each file's types made for forward references.
struct mdebug_objfile_data {
  std::unique_ptr<ecoff_debug_info> info;
  std::vector<std::unique_ptr<symloc>> symlocs;
  std::array<type *, 64> basic_types{};
  std::map<std::pair<int, int64_t>, type *> pending;
};
/// The record's data, made on first use.
mdebug_objfile_data &data_of(objfile &record);

/// The symbol-class indices of symbols in registers and of register parameters, registered at start-up.
int &register_index();
int &regparm_index();

/// What a procedure's "__VESK_EFI_INFO__" symbol holds for an architecture's unwinder: its descriptor and the
/// number of its arguments.
struct mdebug_extra_func_info {
  PDR pdr;
  int numargs = 0;
};

/// The record's architecture; the current one for a record without a file.
veskarch *arch_of(const objfile &record);

inline bool is_undefined_class(uint8_t sc) { return sc == scUndefined || sc == scSUndefined || sc == scNil; }
inline bool is_data_class(uint8_t sc) {
  return sc == scData || sc == scSData || sc == scRData || sc == scXData || sc == scPData;
}
inline bool is_common_class(uint8_t sc) { return sc == scCommon || sc == scSCommon; }

/// The offset a symbol of storage class SC moves by.
CORE_ADDR offset_of_class(const objfile &record, uint8_t sc);

/// The section of a minimal symbol of class SC, or -1.
int section_of_class(objfile &record, uint8_t sc);

/// The reading of one record's tables: the swap, the tables and their file descriptors.
class mdebug_tables {
public:
  mdebug_tables(const ecoff_debug_swap &swap, ecoff_debug_info &info) : swap_(swap), info_(info) {
    if (!info_.fdr_swapped) {
      const size_t size = swap_.external_fdr_size();
      for (size_t i = 0; i < info_.external_fdr.size() / size; ++i)
        info_.fdr.push_back(swap_.swap_fdr_in(info_.external_fdr.subspan(i * size, size)));
      info_.fdr_swapped = true;
    }
  }

  const std::vector<FDR> &files() const { return info_.fdr; }
  size_t external_count() const { return info_.external_ext.size() / swap_.external_ext_size(); }
  EXTR external(size_t i) const {
    const size_t size = swap_.external_ext_size();
    return swap_.swap_ext_in(info_.external_ext.subspan(i * size, size));
  }
  /// The local symbol at index I of the file, or nothing when the index lies outside the file or the table.
  std::optional<SYMR> local(const FDR &file, int64_t i) const {
    if (i < 0 || i >= file.csym) return std::nullopt;
    const int64_t index = int64_t(file.isymBase) + i;
    const size_t size = swap_.external_sym_size();
    if (index < 0 || uint64_t(index) >= info_.external_sym.size() / size) return std::nullopt;
    return swap_.swap_sym_in(info_.external_sym.subspan(size_t(index) * size, size));
  }
  std::string_view local_name(const FDR &file, const SYMR &sym) const {
    return ecoff_string(info_.ss, int64_t(file.issBase) + sym.iss).value_or("");
  }
  std::optional<std::string_view> external_name(const SYMR &sym) const { return ecoff_string(info_.ssext, sym.iss); }
  /// The auxiliary entry at I of the file as a number, in the file's byte order.
  std::optional<int32_t> aux_int(const FDR &file, int64_t i) const {
    const std::optional<byte_view> bytes = aux(file, i);
    if (!bytes) return std::nullopt;
    const byte_view b = *bytes;
    const uint32_t v = file.fBigendian ? uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]
                                       : uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
    return int32_t(v);
  }
  std::optional<TIR> aux_tir(const FDR &file, int64_t i) const {
    const std::optional<byte_view> bytes = aux(file, i);
    if (!bytes) return std::nullopt;
    return swap_.swap_tir_in(file.fBigendian, *bytes);
  }
  std::optional<RNDXR> aux_rndx(const FDR &file, int64_t i) const {
    const std::optional<byte_view> bytes = aux(file, i);
    if (!bytes) return std::nullopt;
    return swap_.swap_rndx_in(file.fBigendian, *bytes);
  }
  std::optional<PDR> procedure(const FDR &file, int64_t i) const {
    if (i < 0 || i >= file.cpd) return std::nullopt;
    const int64_t index = int64_t(file.ipdFirst) + i;
    const size_t size = swap_.external_pdr_size();
    if (uint64_t(index) >= info_.external_pdr.size() / size) return std::nullopt;
    return swap_.swap_pdr_in(info_.external_pdr.subspan(size_t(index) * size, size));
  }
  /// The file index that the file's relative file index I names.
  std::optional<int32_t> relative_file(const FDR &file, int64_t i) const {
    if (i < 0 || i >= file.crfd) return std::nullopt;
    const int64_t index = int64_t(file.rfdBase) + i;
    const size_t size = swap_.external_rfd_size();
    if (index < 0 || uint64_t(index) >= info_.external_rfd.size() / size) return std::nullopt;
    return swap_.swap_rfd_in(info_.external_rfd.subspan(size_t(index) * size, size));
  }
  /// Whether the type at auxiliary index INDEX of file OWN is a bare structure, union or enumeration that another
  /// file defines: a typedef of it there says nothing of its own.
  bool opaque_cross_reference(const FDR &file, int own, uint32_t index) const {
    const std::optional<TIR> tir = aux_tir(file, index);
    if (!tir || tir->tq0 != tqNil || tir->fBitfield || (tir->bt != btStruct && tir->bt != btUnion && tir->bt != btEnum))
      return false;
    const std::optional<RNDXR> reference = aux_rndx(file, int64_t(index) + 1);
    if (!reference) return false;
    int64_t relative = reference->rfd;
    if (reference->rfd == rfd_escape) {
      const std::optional<int32_t> escaped = aux_int(file, int64_t(index) + 2);
      if (!escaped || *escaped == -1) return false;
      relative = *escaped;
    }
    if (file.crfd == 0) return false;
    const std::optional<int32_t> target = relative_file(file, relative);
    return target && *target != own;
  }
  /// The packed line bytes of the file.
  byte_view file_lines(const FDR &file) const {
    if (file.cbLineOffset < 0 || file.cbLine < 0 || uint64_t(file.cbLineOffset) > info_.line.size() ||
        uint64_t(file.cbLine) > info_.line.size() - uint64_t(file.cbLineOffset))
      return {};
    return info_.line.subspan(size_t(file.cbLineOffset), size_t(file.cbLine));
  }
  const ecoff_debug_swap &swap() const { return swap_; }
  ecoff_debug_info &info() const { return info_; }

private:
  std::optional<byte_view> aux(const FDR &file, int64_t i) const {
    if (i < 0 || i >= file.caux) return std::nullopt;
    const int64_t index = int64_t(file.iauxBase) + i;
    if (index < 0 || uint64_t(index) >= info_.external_aux.size() / 4) return std::nullopt;
    return info_.external_aux.subspan(size_t(index) * 4, 4);
  }

  const ecoff_debug_swap &swap_;
  ecoff_debug_info &info_;
};

inline std::string_view file_name_of(const mdebug_tables &tables, const FDR &file) {
  if (file.rss == -1) return "<stripped file>";
  if (file.rss == 0) return "<NFY>";
  return ecoff_string(tables.info().ss, int64_t(file.issBase) + file.rss).value_or("<NFY>");
}

/// Reads the symbols of PST, and first those of the tables it depends on, DEPTH levels down.
void expand(partial_symtab &pst, objfile &record, int depth);

} // namespace mdebug
} // namespace vesk
