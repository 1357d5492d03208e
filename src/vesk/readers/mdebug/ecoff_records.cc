#include "vesk/readers/mdebug/ecoff_records.h"

#include "libquarn/byte_reader.h"
#include "libquarn/byte_writer.h"
#include "libquarn/format.h"

namespace vesk {
namespace {

/// The published 32-bit MIPS layout. Bit fields are packed from the most significant bit of the first byte in a
/// big-endian file and from the least significant bit of the first byte in a little-endian one.
class mips_swap final : public ecoff_debug_swap {
public:
  explicit mips_swap(byte_order order) : order_(order) {}

  uint16_t sym_magic() const override { return 0x7009; }
  unsigned debug_align() const override { return 4; }
  byte_order order() const override { return order_; }
  size_t external_hdr_size() const override { return 96; }
  size_t external_dnr_size() const override { return 8; }
  size_t external_pdr_size() const override { return 52; }
  size_t external_sym_size() const override { return 12; }
  size_t external_opt_size() const override { return 8; }
  size_t external_fdr_size() const override { return 72; }
  size_t external_rfd_size() const override { return 4; }
  size_t external_ext_size() const override { return 16; }

  HDRR swap_hdr_in(byte_view bytes) const override {
    byte_reader in(bytes, order_);
    HDRR h;
    h.magic = in.u16();
    h.vstamp = in.u16();
    for (int32_t *field : hdr_fields(h)) *field = in.s32();
    return h;
  }
  void swap_hdr_out(const HDRR &record, std::vector<uint8_t> &out) const override {
    byte_writer w(out, order_);
    w.u16(record.magic);
    w.u16(record.vstamp);
    HDRR copy = record;
    for (int32_t *field : hdr_fields(copy)) w.s32(*field);
  }

  FDR swap_fdr_in(byte_view bytes) const override {
    byte_reader in(bytes, order_);
    FDR f;
    f.adr = in.u32();
    for (int32_t *field :
         {&f.rss, &f.issBase, &f.cbSs, &f.isymBase, &f.csym, &f.ilineBase, &f.cline, &f.ioptBase, &f.copt})
      *field = in.s32();
    f.ipdFirst = in.u16();
    f.cpd = int16_t(in.u16());
    for (int32_t *field : {&f.iauxBase, &f.caux, &f.rfdBase, &f.crfd}) *field = in.s32();
    const bit_fields bits(in.bytes(4), big());
    f.lang = uint8_t(bits.get(0, 5));
    f.fMerge = bits.get(5, 1);
    f.fReadin = bits.get(6, 1);
    f.fBigendian = bits.get(7, 1);
    f.glevel = uint8_t(bits.get(8, 2));
    f.cbLineOffset = in.s32();
    f.cbLine = in.s32();
    return f;
  }
  void swap_fdr_out(const FDR &f, std::vector<uint8_t> &out) const override {
    byte_writer w(out, order_);
    w.u32(f.adr);
    for (int32_t field : {f.rss, f.issBase, f.cbSs, f.isymBase, f.csym, f.ilineBase, f.cline, f.ioptBase, f.copt})
      w.s32(field);
    w.u16(f.ipdFirst);
    w.u16(uint16_t(f.cpd));
    for (int32_t field : {f.iauxBase, f.caux, f.rfdBase, f.crfd}) w.s32(field);
    bit_fields bits(big());
    bits.set(0, 5, f.lang);
    bits.set(5, 1, f.fMerge);
    bits.set(6, 1, f.fReadin);
    bits.set(7, 1, f.fBigendian);
    bits.set(8, 2, f.glevel);
    bits.write(out);
    w.s32(f.cbLineOffset);
    w.s32(f.cbLine);
  }

  PDR swap_pdr_in(byte_view bytes) const override {
    byte_reader in(bytes, order_);
    PDR p;
    p.adr = in.u32();
    for (int32_t *field :
         {&p.isym, &p.iline, &p.regmask, &p.regoffset, &p.iopt, &p.fregmask, &p.fregoffset, &p.frameoffset})
      *field = in.s32();
    p.framereg = int16_t(in.u16());
    p.pcreg = int16_t(in.u16());
    p.lnLow = in.s32();
    p.lnHigh = in.s32();
    p.cbLineOffset = in.s32();
    return p;
  }
  void swap_pdr_out(const PDR &p, std::vector<uint8_t> &out) const override {
    byte_writer w(out, order_);
    w.u32(p.adr);
    for (int32_t field : {p.isym, p.iline, p.regmask, p.regoffset, p.iopt, p.fregmask, p.fregoffset, p.frameoffset})
      w.s32(field);
    w.u16(uint16_t(p.framereg));
    w.u16(uint16_t(p.pcreg));
    w.s32(p.lnLow);
    w.s32(p.lnHigh);
    w.s32(p.cbLineOffset);
  }

  SYMR swap_sym_in(byte_view bytes) const override {
    byte_reader in(bytes, order_);
    SYMR s;
    s.iss = in.s32();
    s.value = in.u32();
    const bit_fields bits(in.bytes(4), big());
    s.st = uint8_t(bits.get(0, 6));
    s.sc = uint8_t(bits.get(6, 5));
    s.index = bits.get(12, 20);
    return s;
  }
  void swap_sym_out(const SYMR &s, std::vector<uint8_t> &out) const override {
    byte_writer w(out, order_);
    w.s32(s.iss);
    w.u32(s.value);
    bit_fields bits(big());
    bits.set(0, 6, s.st);
    bits.set(6, 5, s.sc);
    bits.set(12, 20, s.index);
    bits.write(out);
  }

  EXTR swap_ext_in(byte_view bytes) const override {
    byte_reader in(bytes, order_);
    EXTR e;
    const uint8_t bits = in.u8();
    if (order_ == byte_order::big) {
      e.jmptbl = bits & 0x80;
      e.cobol_main = bits & 0x40;
      e.weakext = bits & 0x20;
    } else {
      e.jmptbl = bits & 0x01;
      e.cobol_main = bits & 0x02;
      e.weakext = bits & 0x04;
    }
    in.skip(1);
    e.ifd = int16_t(in.u16());
    e.asym = swap_sym_in(in.bytes(external_sym_size()));
    return e;
  }
  void swap_ext_out(const EXTR &e, std::vector<uint8_t> &out) const override {
    byte_writer w(out, order_);
    if (order_ == byte_order::big)
      w.u8(uint8_t((e.jmptbl ? 0x80 : 0) | (e.cobol_main ? 0x40 : 0) | (e.weakext ? 0x20 : 0)));
    else
      w.u8(uint8_t((e.jmptbl ? 0x01 : 0) | (e.cobol_main ? 0x02 : 0) | (e.weakext ? 0x04 : 0)));
    w.u8(0);
    w.u16(uint16_t(e.ifd));
    swap_sym_out(e.asym, out);
  }

  int32_t swap_rfd_in(byte_view bytes) const override { return byte_reader(bytes, order_).s32(); }
  void swap_rfd_out(int32_t record, std::vector<uint8_t> &out) const override { byte_writer(out, order_).s32(record); }

  TIR swap_tir_in(bool big_endian, byte_view bytes) const override {
    const bit_fields bits(bytes, big_endian);
    TIR t;
    t.fBitfield = bits.get(0, 1);
    t.continued = bits.get(1, 1);
    t.bt = uint8_t(bits.get(2, 6));
    t.tq4 = uint8_t(bits.get(8, 4));
    t.tq5 = uint8_t(bits.get(12, 4));
    t.tq0 = uint8_t(bits.get(16, 4));
    t.tq1 = uint8_t(bits.get(20, 4));
    t.tq2 = uint8_t(bits.get(24, 4));
    t.tq3 = uint8_t(bits.get(28, 4));
    return t;
  }
  void swap_tir_out(bool big_endian, const TIR &t, std::vector<uint8_t> &out) const override {
    bit_fields bits(big_endian);
    bits.set(0, 1, t.fBitfield);
    bits.set(1, 1, t.continued);
    bits.set(2, 6, t.bt);
    bits.set(8, 4, t.tq4);
    bits.set(12, 4, t.tq5);
    bits.set(16, 4, t.tq0);
    bits.set(20, 4, t.tq1);
    bits.set(24, 4, t.tq2);
    bits.set(28, 4, t.tq3);
    bits.write(out);
  }

  RNDXR swap_rndx_in(bool big_endian, byte_view bytes) const override {
    const bit_fields bits(bytes, big_endian);
    return {.rfd = bits.get(0, 12), .index = bits.get(12, 20)};
  }
  void swap_rndx_out(bool big_endian, const RNDXR &r, std::vector<uint8_t> &out) const override {
    bit_fields bits(big_endian);
    bits.set(0, 12, r.rfd);
    bits.set(12, 20, r.index);
    bits.write(out);
  }

private:
  static std::vector<int32_t *> hdr_fields(HDRR &h) {
    return {&h.ilineMax,    &h.cbLine,  &h.cbLineOffset, &h.idnMax,    &h.cbDnOffset,    &h.ipdMax,
            &h.cbPdOffset,  &h.isymMax, &h.cbSymOffset,  &h.ioptMax,   &h.cbOptOffset,   &h.iauxMax,
            &h.cbAuxOffset, &h.issMax,  &h.cbSsOffset,   &h.issExtMax, &h.cbSsExtOffset, &h.ifdMax,
            &h.cbFdOffset,  &h.crfd,    &h.cbRfdOffset,  &h.iextMax,   &h.cbExtOffset};
  }

  /// Four bytes of bit fields, the fields given by their place counted from the first one. A big-endian file packs
  /// them from the most significant bit of its 32-bit word, a little-endian one from the least significant bit.
  class bit_fields {
  public:
    bit_fields(byte_view bytes, bool big_endian) : big_(big_endian) {
      if (bytes.size() >= 4)
        word_ = big_ ? uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3]
                     : uint32_t(bytes[3]) << 24 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[1]) << 8 | bytes[0];
    }
    explicit bit_fields(bool big_endian) : big_(big_endian) {}
    uint32_t get(unsigned position, unsigned width) const {
      const uint32_t mask = width == 32 ? ~0u : (1u << width) - 1;
      return (word_ >> shift(position, width)) & mask;
    }
    void set(unsigned position, unsigned width, uint32_t value) {
      const uint32_t mask = width == 32 ? ~0u : (1u << width) - 1;
      word_ |= (value & mask) << shift(position, width);
    }
    void write(std::vector<uint8_t> &out) const {
      for (int i = 0; i < 4; ++i) out.push_back(uint8_t(word_ >> (big_ ? 24 - 8 * i : 8 * i)));
    }

  private:
    unsigned shift(unsigned position, unsigned width) const { return big_ ? 32 - position - width : position; }
    bool big_;
    uint32_t word_ = 0;
  };
  bool big() const { return order_ == byte_order::big; }

  byte_order order_;
};

/// The bytes of a table of COUNT records of SIZE at OFFSET; nothing when it does not lie inside DATA. An empty table
/// may have any offset.
std::optional<byte_view> table(byte_view data, int64_t offset, int64_t count, size_t size) {
  if (count < 0 || offset < 0) return std::nullopt;
  if (count == 0) return byte_view();
  if (uint64_t(offset) > data.size() || uint64_t(count) > (data.size() - uint64_t(offset)) / size) return std::nullopt;
  return data.subspan(size_t(offset), size_t(count) * size);
}

} // namespace

const ecoff_debug_swap &mips_ecoff_debug_swap(byte_order order) {
  static const mips_swap big(byte_order::big), little(byte_order::little);
  return order == byte_order::big ? static_cast<const ecoff_debug_swap &>(big) : little;
}

ecoff_debug_read read_ecoff_debug_info(byte_view data, size_t header_offset, const ecoff_debug_swap &swap) {
  if (header_offset > data.size() || data.size() - header_offset < swap.external_hdr_size())
    return {std::nullopt, "the symbolic header lies outside the file"};
  ecoff_debug_info info;
  const HDRR &h = info.symbolic_header = swap.swap_hdr_in(data.subspan(header_offset, swap.external_hdr_size()));
  if (h.magic != swap.sym_magic()) return {std::nullopt, ::format("bad magic number 0x%x", unsigned(h.magic))};
  const struct {
    const char *name;
    byte_view *target;
    int64_t offset, count;
    size_t size;
  } tables[] = {
      {"line numbers", &info.line, h.cbLineOffset, h.cbLine, 1},
      {"dense numbers", &info.external_dnr, h.cbDnOffset, h.idnMax, swap.external_dnr_size()},
      {"procedures", &info.external_pdr, h.cbPdOffset, h.ipdMax, swap.external_pdr_size()},
      {"local symbols", &info.external_sym, h.cbSymOffset, h.isymMax, swap.external_sym_size()},
      {"optimisation entries", &info.external_opt, h.cbOptOffset, h.ioptMax, swap.external_opt_size()},
      {"auxiliary entries", &info.external_aux, h.cbAuxOffset, h.iauxMax, 4},
      {"local strings", &info.ss, h.cbSsOffset, h.issMax, 1},
      {"external strings", &info.ssext, h.cbSsExtOffset, h.issExtMax, 1},
      {"file descriptors", &info.external_fdr, h.cbFdOffset, h.ifdMax, swap.external_fdr_size()},
      {"relative file indexes", &info.external_rfd, h.cbRfdOffset, h.crfd, swap.external_rfd_size()},
      {"external symbols", &info.external_ext, h.cbExtOffset, h.iextMax, swap.external_ext_size()},
  };
  for (const auto &t : tables) {
    const std::optional<byte_view> bytes = table(data, t.offset, t.count, t.size);
    if (!bytes) return {std::nullopt, ::format("the table of %s lies outside the file", t.name)};
    *t.target = *bytes;
  }
  return {std::move(info), {}};
}

std::optional<std::string_view> ecoff_string(byte_view table, int64_t offset) {
  if (offset < 0 || uint64_t(offset) >= table.size()) return std::nullopt;
  const std::string_view rest = as_text(table.subspan(size_t(offset)));
  const size_t end = rest.find('\0');
  if (end == std::string_view::npos) return std::nullopt;
  return rest.substr(0, end);
}

} // namespace vesk
