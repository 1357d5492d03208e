// OS ABIs: the generic ELF sniffer over files made by the assembler, the user's choice and the names.
#include "../readers/linked_program.h"
#include "arch_fixture.h"

#include "orx/core/open.h"
#include "vesk/support/orx_handles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vesk {
namespace {

class osabi_sniffing : public testing::arch_test {
protected:
  static void SetUpTestSuite() {
    static orx_library library = orx_init(bare_metal_configuration);
    set_vesk_orx_library(library);
  }

  /// The OS ABI sniffed from an object assembled from `source`, whose header's EI_OSABI byte is then `ei_osabi`.
  vesk_osabi sniff(std::string_view source, uint8_t ei_osabi = 0) {
    const std::string name = ::format("n%d", ++count_);
    EXPECT_TRUE(testing::assemble_and_link(dir_, name, source, ::format("-r -o %s.r.o %s.o", dir_ / name, dir_ / name)))
        << source;
    const std::string object = dir_ / (name + ".o");
    std::string bytes;
    {
      std::ifstream in(object, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    bytes[7] = char(ei_osabi);
    const std::string patched = dir_.write(name + ".elf", bytes);
    orx_ref file = vesk_orx_openr(patched, std::nullopt);
    EXPECT_TRUE(file && orx_check_format(*file, orx_object));
    return veskarch_lookup_osabi(file.get());
  }

  scratch_directory dir_;
  int count_ = 0;
};

/// A note of owner "GNU" with a 16-byte descriptor whose first word is `os`, in a section of that name.
std::string gnu_note(int os, std::string_view section = ".note.ABI-tag", int namesz = 4) {
  return ::format("\t.section %s,\"a\"\n\t.word %d, 16, 1\n\t.ascii \"GNU\\0\"\n\t.word %d, 2, 6, 32\n", section,
                  namesz, os);
}

TEST_F(osabi_sniffing, NotesAndHeaderNameTheSystem) {
  const struct {
    std::string source;
    uint8_t ei_osabi;
    vesk_osabi expected;
  } cases[] = {
      {"\tnop\n", 0, VESK_OSABI_UNKNOWN},
      {gnu_note(0), 0, VESK_OSABI_LINUX},
      {gnu_note(2), 3, VESK_OSABI_SOLARIS},
      // HP-UX in the header, but a note says otherwise.
      {gnu_note(4), 1, VESK_OSABI_NETBSD_ELF},
      {"\tnop\n", 1, VESK_OSABI_HPUX_ELF},
      {"\tnop\n", 9, VESK_OSABI_FREEBSD_ELF},
      {"\tnop\n", 2, VESK_OSABI_NETBSD_ELF},
      // The name's length must count its terminating zero.
      {gnu_note(0, ".note.ABI-tag", 3), 0, VESK_OSABI_UNKNOWN},
      // An OS number the debugger does not know tells nothing.
      {gnu_note(9), 0, VESK_OSABI_UNKNOWN},
      // The note needs 32 bytes; 20 are too few.
      {"\t.section .note.ABI-tag,\"a\"\n\t.word 4, 16, 1\n\t.ascii \"GNU\\0\"\n\t.word 0\n", 0, VESK_OSABI_UNKNOWN},
      {"\t.section .note.netbsd.ident,\"a\"\n\t.word 7, 4, 1\n\t.ascii \"NetBSD\\0\\0\"\n\t.word 0\n", 0,
       VESK_OSABI_NETBSD_ELF},
      {"\t.section .note.openbsd.ident,\"a\"\n\t.word 8, 4, 1\n\t.ascii \"OpenBSD\\0\"\n\t.word 0\n", 0,
       VESK_OSABI_OPENBSD_ELF},
  };
  for (const auto &c : cases) EXPECT_EQ(sniff(c.source, c.ei_osabi), c.expected) << c.source << int(c.ei_osabi);
}

TEST(osabi_names, NamesAreExactAndBounded) {
  EXPECT_STREQ(veskarch_osabi_name(VESK_OSABI_UNINITIALIZED), "<invalid>");
  EXPECT_STREQ(veskarch_osabi_name(VESK_OSABI_LINUX), "OSTREL/Linux");
  EXPECT_STREQ(veskarch_osabi_name(vesk_osabi(40)), "<invalid>");
  EXPECT_EQ(osabi_from_tdesc_string("Newlib"), VESK_OSABI_NEWLIB);
  EXPECT_EQ(osabi_from_tdesc_string("newlib"), VESK_OSABI_UNKNOWN);
  EXPECT_EQ(osabi_from_tdesc_string("<invalid>"), VESK_OSABI_UNKNOWN);
}

} // namespace
} // namespace vesk
