#include "formats/elf/hash.h"
#include "formats/elf/note.h"
#include "formats/elf/records.h"

#include <gtest/gtest.h>

namespace {

TEST(ElfRecords, SectionIndicesOfSymbolsSurviveTheSixteenBitField) {
  const struct {
    uint32_t host, in_record, extended, read_back;
  } cases[] = {{5, 5, 0, 5},
               {0xfeff, 0xfeff, 0, 0xfeff},
               {0xff00, 0xffff, 0xff00, SHN_XINDEX},
               {70000, 0xffff, 70000, SHN_XINDEX},
               {SHN_ABS, 0xfff1, 0, SHN_ABS},
               {SHN_LORESERVE, 0xff00, 0, SHN_LORESERVE}};
  for (const auto &c : cases) {
    const elf_internal_sym symbol{.st_shndx = c.host};
    const auto bytes = elf_encoded(symbol, byte_order::big);
    EXPECT_EQ(uint32_t(bytes[14] << 8 | bytes[15]), c.in_record);
    EXPECT_EQ(symbol.extended_index(), c.extended);
    byte_reader in(bytes);
    EXPECT_EQ(elf_internal_sym::decode(in).st_shndx, c.read_back);
  }
}

TEST(ElfRecords, OnlyTheAddendOfARelocationIsSigned) {
  const byte_vector bytes = {0xfc, 0xff, 0xff, 0xff, 0x07, 0x02, 0, 0, 0xfc, 0xff, 0xff, 0xff};
  byte_reader in(bytes, byte_order::little);
  const auto relocation = elf_internal_rela::decode(in);
  EXPECT_EQ(relocation.r_offset, 4294967292U);
  EXPECT_EQ(relocation.symbol(), 2U);
  EXPECT_EQ(relocation.type(), 7U);
  EXPECT_EQ(relocation.r_addend, -4);
}

TEST(ElfRecords, HashFunctionsGiveThePublishedValues) {
  EXPECT_EQ(orx_elf_hash("printf"), 0x077905a6U);
  EXPECT_EQ(orx_elf_hash("syscall"), 0x0b09985cU);
  EXPECT_EQ(orx_elf_gnu_hash(""), 5381U);
  EXPECT_EQ(orx_elf_gnu_hash("printf"), 0x156b2bb8U);
}

TEST(ElfNotes, NameAndDescriptorArePaddedToWords) {
  byte_vector bytes;
  byte_writer out(bytes);
  elf_write_note(out, "CORE", 3, as_byte_view("abcde"));
  elf_write_note(out, "", 1, {});
  using namespace std::string_view_literals;
  EXPECT_EQ(as_text(bytes), "\0\0\0\5\0\0\0\5\0\0\0\3CORE\0\0\0\0abcde\0\0\0"
                            "\0\0\0\0\0\0\0\0\0\0\0\1"sv);

  // The first note is whole once its 25th byte, the descriptor's last, is there.
  for (size_t size = 0; size <= 28; ++size) {
    byte_reader in(byte_view(bytes).first(size));
    const auto note = elf_internal_note::decode(in);
    ASSERT_EQ(note.has_value(), size >= 25) << size;
    if (!note) continue;
    EXPECT_TRUE(note->is_owned_by("CORE"));
    EXPECT_EQ(note->descriptor_offset, 20U);
    EXPECT_TRUE(in.at_end());
  }
}

} // namespace
