// The external layouts of the ECOFF records, and the tables located inside the bytes that hold them.
#include "vesk/readers/mdebug/ecoff_records.h"

#include "ecoff_tables.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(ecoff_records, EachRecordReadsBackAsWrittenInBothOrders) {
  for (byte_order order : {byte_order::big, byte_order::little}) {
    const ecoff_debug_swap &swap = mips_ecoff_debug_swap(order);
    std::vector<uint8_t> bytes;
    // 0xabcde needs all 20 bits of the index, the highest included, so a lost bit would show.
    swap.swap_sym_out({.iss = 7, .value = 0x40001000, .st = stProc, .sc = scText, .index = 0xabcde}, bytes);
    ASSERT_EQ(bytes.size(), swap.external_sym_size());
    const SYMR sym = swap.swap_sym_in(bytes);
    EXPECT_EQ(sym.iss, 7);
    EXPECT_EQ(sym.value, 0x40001000u);
    EXPECT_EQ(sym.st, stProc);
    EXPECT_EQ(sym.sc, scText);
    EXPECT_EQ(sym.index, 0xabcdeu);

    // The swap functions append, so the buffer is cleared before each record. Otherwise the size
    // check would count earlier records and the read would start at the oldest.
    bytes.clear();
    swap.swap_ext_out({.weakext = true, .ifd = -1, .asym = {.iss = 3, .st = stGlobal, .sc = scBss}}, bytes);
    ASSERT_EQ(bytes.size(), swap.external_ext_size());
    const EXTR ext = swap.swap_ext_in(bytes);
    EXPECT_TRUE(ext.weakext);
    EXPECT_FALSE(ext.jmptbl);
    EXPECT_EQ(ext.ifd, -1);
    EXPECT_EQ(ext.asym.sc, scBss);

    bytes.clear();
    FDR file;
    file.adr = 0x400;
    // Negative values must keep their sign when read back from their stored width.
    file.rss = -1;
    file.cpd = -2;
    file.lang = 10;
    file.fBigendian = true;
    file.glevel = 2;
    file.cbLine = 99;
    swap.swap_fdr_out(file, bytes);
    ASSERT_EQ(bytes.size(), swap.external_fdr_size());
    const FDR read = swap.swap_fdr_in(bytes);
    EXPECT_EQ(read.adr, 0x400u);
    EXPECT_EQ(read.rss, -1);
    EXPECT_EQ(read.cpd, -2);
    EXPECT_EQ(read.lang, 10);
    EXPECT_TRUE(read.fBigendian);
    EXPECT_FALSE(read.fMerge);
    EXPECT_EQ(read.glevel, 2);
    EXPECT_EQ(read.cbLine, 99);

    // The order of these auxiliary entries is passed separately from the swap's own, so all four
    // combinations are covered.
    for (bool big : {true, false}) {
      bytes.clear();
      swap.swap_tir_out(big, {.fBitfield = true, .bt = btStruct, .tq0 = tqPtr, .tq3 = tqArray, .tq5 = tqConst}, bytes);
      const TIR tir = swap.swap_tir_in(big, bytes);
      EXPECT_TRUE(tir.fBitfield);
      EXPECT_FALSE(tir.continued);
      EXPECT_EQ(tir.bt, btStruct);
      EXPECT_EQ(tir.tq0, tqPtr);
      EXPECT_EQ(tir.tq3, tqArray);
      EXPECT_EQ(tir.tq5, tqConst);
      bytes.clear();
      swap.swap_rndx_out(big, {.rfd = rfd_escape, .index = 12345}, bytes);
      const RNDXR rndx = swap.swap_rndx_in(big, bytes);
      EXPECT_EQ(rndx.rfd, rfd_escape);
      EXPECT_EQ(rndx.index, 12345u);
    }
  }
}

TEST(ecoff_records, TheBigEndianLayoutIsThePublishedOne) {
  // st in the top six bits, then sc, a spare bit and the index.
  std::vector<uint8_t> bytes;
  // st 6 fills the upper six bits of its byte (6 << 2 = 0x18). sc 1 straddles two bytes, its low
  // three bits leading the second (1 << 5 = 0x20).
  mips_ecoff_debug_swap(byte_order::big).swap_sym_out({.iss = 1, .value = 2, .st = 6, .sc = 1, .index = 5}, bytes);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 2, 0x18, 0x20, 0x00, 0x05}));
  bytes.clear();
  // Here the fields fill from the low bits up: 0x46 is st 6 plus the low two bits of sc (1 << 6),
  // and 0x50 is the low four bits of the index (5 << 4) above the spare bit and the rest of sc.
  mips_ecoff_debug_swap(byte_order::little).swap_sym_out({.iss = 1, .value = 2, .st = 6, .sc = 1, .index = 5}, bytes);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 0x46, 0x50, 0x00, 0x00}));
}

TEST(ecoff_records, TablesOutsideTheBytesAreRefused) {
  testing::ecoff_tables tables;
  auto &f = tables.add_file("a.c");
  tables.local(f, "main", stProc, scText, 0, indexNil);
  tables.external("main", 0, stProc, scText, 0);
  const std::vector<uint8_t> image = tables.image();
  const ecoff_debug_swap &swap = tables.swap();
  // The undamaged image must read first, so that each refusal below comes from the damage alone.
  // It holds one local and one external symbol, hence one record in each table.
  const ecoff_debug_read good = read_ecoff_debug_info(image, 0, swap);
  ASSERT_TRUE(good.info) << good.error;
  EXPECT_EQ(good.info->external_sym.size(), swap.external_sym_size());
  EXPECT_EQ(good.info->external_ext.size(), swap.external_ext_size());

  // Each damage to the header names the table that no longer fits.
  const struct {
    // Two 16-bit fields, the magic number first, precede the header's 4-byte words, so 4 + n * 4
    // is the offset of word n.
    size_t offset;
    uint32_t value;
    const char *error;
  } cases[] = {
      {0, 0x12340000, "bad magic number 0x1234"},
      {4 + 7 * 4, 0x7fffffff, "the table of local symbols lies outside the file"},
      {4 + 8 * 4, 0xfffffff0, "the table of local symbols lies outside the file"},
      {4 + 17 * 4, 2, "the table of file descriptors lies outside the file"},
      {4 + 21 * 4, 0x40000000, "the table of external symbols lies outside the file"},
      {4 + 13 * 4, 0x10000, "the table of local strings lies outside the file"},
  };
  // A count of 0x40000000 times a record size divisible by 4 is 0 in 32 bits, so a product kept
  // that narrow would let it pass. 0xfffffff0 is -16 as a signed offset, and 2 file descriptors
  // are one more than were written.
  for (const auto &c : cases) {
    std::vector<uint8_t> damaged = image;
    // Stores the value high byte first, matching the tables' default big-endian order.
    for (int i = 0; i < 4; ++i) damaged[c.offset + size_t(i)] = uint8_t(c.value >> (24 - 8 * i));
    const ecoff_debug_read bad = read_ecoff_debug_info(damaged, 0, swap);
    EXPECT_FALSE(bad.info);
    EXPECT_EQ(bad.error, c.error) << c.offset;
  }
  EXPECT_EQ(read_ecoff_debug_info(std::span(image).first(50), 0, swap).error,
            "the symbolic header lies outside the file");
  // A header offset equal to the image's size leaves no bytes for the header.
  EXPECT_EQ(read_ecoff_debug_info(image, image.size(), swap).error, "the symbolic header lies outside the file");
}

// Offset 1 lands on a terminator and gives an empty string, which is distinct from nullopt. Offset
// 2 meets no terminator before the end, 4 is one past the last byte and -1 is negative, so these
// give no string.
TEST(ecoff_records, StringsMustEndInsideTheirTable) {
  const std::vector<uint8_t> table = {'a', 0, 'b', 'c'};
  EXPECT_EQ(ecoff_string(table, 0), "a");
  EXPECT_EQ(ecoff_string(table, 1), "");
  EXPECT_EQ(ecoff_string(table, 2), std::nullopt);
  EXPECT_EQ(ecoff_string(table, 4), std::nullopt);
  EXPECT_EQ(ecoff_string(table, -1), std::nullopt);
}

} // namespace
} // namespace vesk
