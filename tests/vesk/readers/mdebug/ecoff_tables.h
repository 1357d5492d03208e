// Synthetic ECOFF symbolic tables for the tests: files with their local symbols, strings, auxiliary entries,
// procedures and packed lines, and the external symbols, laid out after one header as a back end writes them.
#pragma once

#include "vesk/readers/mdebug/ecoff_records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::testing {

class ecoff_tables {
public:
  struct file {
    std::string name;
    /// rss: 0 for none, -1 for a stripped file, else the name's place (set by `image`).
    int rss = 1;
    uint32_t adr = 0;
    std::vector<SYMR> symbols;
    std::vector<std::string> symbol_names;
    std::vector<std::vector<uint8_t>> aux;
    std::vector<PDR> procedures;
    std::vector<uint8_t> lines;
    int cline = 0;
    std::vector<int32_t> relative_files;
    /// A count of relative file indexes to write in place of the true one, when not negative.
    int32_t crfd = -1;
    uint8_t lang = 0;
  };

  explicit ecoff_tables(byte_order order = byte_order::big) : swap_(mips_ecoff_debug_swap(order)) {}

  /// Adds a file of the given name whose text starts at ADR.
  file &add_file(std::string_view name, uint32_t adr = 0) {
    file &f = files.emplace_back();
    f.name = name;
    f.adr = adr;
    return f;
  }
  /// Adds a local symbol to file F; its index in the file.
  int32_t local(file &f, std::string_view name, uint8_t st, uint8_t sc, uint32_t value, uint32_t index) {
    f.symbols.push_back({.iss = 0, .value = value, .st = st, .sc = sc, .index = index});
    f.symbol_names.emplace_back(name);
    return int32_t(f.symbols.size() - 1);
  }
  /// Adds an auxiliary entry; its index in the file.
  int32_t aux_int(file &f, int32_t value) {
    std::vector<uint8_t> bytes;
    swap_.swap_rfd_out(value, bytes);
    f.aux.push_back(bytes);
    return int32_t(f.aux.size() - 1);
  }
  int32_t aux_tir(file &f, const TIR &tir) {
    std::vector<uint8_t> bytes;
    swap_.swap_tir_out(swap_.order() == byte_order::big, tir, bytes);
    f.aux.push_back(bytes);
    return int32_t(f.aux.size() - 1);
  }
  int32_t aux_rndx(file &f, const RNDXR &r) {
    std::vector<uint8_t> bytes;
    swap_.swap_rndx_out(swap_.order() == byte_order::big, r, bytes);
    f.aux.push_back(bytes);
    return int32_t(f.aux.size() - 1);
  }
  void external(std::string_view name, int16_t ifd, uint8_t st, uint8_t sc, uint32_t value) {
    externals.push_back({.ifd = ifd, .asym = {.iss = 0, .value = value, .st = st, .sc = sc, .index = indexNil}});
    external_names.emplace_back(name);
  }

  /// The tables as one image, the header first; the header's offsets count from BASE bytes before it.
  std::vector<uint8_t> image(size_t base = 0) const {
    std::vector<uint8_t> ss, ssext, syms, aux, pdrs, lines, fdrs, rfds, exts;
    HDRR h;
    h.magic = swap_.sym_magic();
    for (const file &f : files) {
      FDR d;
      d.adr = f.adr;
      d.issBase = int32_t(ss.size());
      ss.push_back(0);
      d.rss = f.rss;
      if (f.rss > 0) {
        d.rss = int32_t(ss.size()) - d.issBase;
        ss.insert(ss.end(), f.name.begin(), f.name.end());
        ss.push_back(0);
      }
      d.isymBase = int32_t(syms.size() / swap_.external_sym_size());
      d.csym = int32_t(f.symbols.size());
      for (size_t i = 0; i < f.symbols.size(); ++i) {
        SYMR s = f.symbols[i];
        s.iss = int32_t(ss.size()) - d.issBase;
        ss.insert(ss.end(), f.symbol_names[i].begin(), f.symbol_names[i].end());
        ss.push_back(0);
        swap_.swap_sym_out(s, syms);
      }
      d.cbSs = int32_t(ss.size()) - d.issBase;
      d.iauxBase = int32_t(aux.size() / 4);
      d.caux = int32_t(f.aux.size());
      for (const auto &entry : f.aux) aux.insert(aux.end(), entry.begin(), entry.end());
      d.ipdFirst = uint16_t(pdrs.size() / swap_.external_pdr_size());
      d.cpd = int16_t(f.procedures.size());
      for (const PDR &p : f.procedures) swap_.swap_pdr_out(p, pdrs);
      d.cbLineOffset = int32_t(lines.size());
      d.cbLine = int32_t(f.lines.size());
      d.cline = f.cline;
      lines.insert(lines.end(), f.lines.begin(), f.lines.end());
      d.rfdBase = int32_t(rfds.size() / 4);
      d.crfd = f.crfd >= 0 ? f.crfd : int32_t(f.relative_files.size());
      for (int32_t r : f.relative_files) swap_.swap_rfd_out(r, rfds);
      d.lang = f.lang;
      d.fBigendian = swap_.order() == byte_order::big;
      swap_.swap_fdr_out(d, fdrs);
    }
    for (size_t i = 0; i < externals.size(); ++i) {
      EXTR e = externals[i];
      e.asym.iss = int32_t(ssext.size());
      ssext.insert(ssext.end(), external_names[i].begin(), external_names[i].end());
      ssext.push_back(0);
      swap_.swap_ext_out(e, exts);
    }
    std::vector<uint8_t> out(swap_.external_hdr_size());
    const auto place = [&](const std::vector<uint8_t> &table, int32_t &offset) {
      offset = int32_t(out.size() + base);
      out.insert(out.end(), table.begin(), table.end());
      while (out.size() % 4) out.push_back(0);
    };
    place(lines, h.cbLineOffset);
    h.cbLine = int32_t(lines.size());
    place(pdrs, h.cbPdOffset);
    h.ipdMax = int32_t(pdrs.size() / swap_.external_pdr_size());
    place(syms, h.cbSymOffset);
    h.isymMax = int32_t(syms.size() / swap_.external_sym_size());
    place(aux, h.cbAuxOffset);
    h.iauxMax = int32_t(aux.size() / 4);
    place(ss, h.cbSsOffset);
    h.issMax = int32_t(ss.size());
    place(ssext, h.cbSsExtOffset);
    h.issExtMax = int32_t(ssext.size());
    place(fdrs, h.cbFdOffset);
    h.ifdMax = int32_t(files.size());
    place(rfds, h.cbRfdOffset);
    h.crfd = int32_t(rfds.size() / 4);
    place(exts, h.cbExtOffset);
    h.iextMax = int32_t(externals.size());
    std::vector<uint8_t> header;
    swap_.swap_hdr_out(h, header);
    std::copy(header.begin(), header.end(), out.begin());
    return out;
  }

  const ecoff_debug_swap &swap() const { return swap_; }

  std::vector<file> files;
  std::vector<EXTR> externals;
  std::vector<std::string> external_names;

private:
  const ecoff_debug_swap &swap_;
};

} // namespace vesk::testing
