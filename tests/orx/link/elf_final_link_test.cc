/*
 * Links a small object relocatably and checks that the addresses in a constructor table come out
 * in reverse order when its output section is an initialisation array. The fixture assigns input
 * sections to output sections by name and queues the link orders that the final link carries out.
 * The object is built from raw bytes, with one relocation at an offset that each case chooses.
 */
#include "orx/link/fixture.h"

#include "formats/elf/sparc.h"
#include "orx/elf/raw_elf.h"
#include "orx/link/elf/final_link.h"
#include "orx/listing.h"

namespace {

class elf_final_link : public link_fixture {
protected:
  elf_final_link() { start("elf32-sparc"); }

  /// Takes every section of `file` into the output section of the same name, one after the other.
  void place(orx &file) {
    link.input_orxs.push_back(&file);
    for (asection &input : file.sections) {
      const section_flags flags = input.flags & (SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS | SEC_RELOC);
      asection *home = orx_get_section_by_name(*output, input.name);
      if (!home) home = orx_make_section_with_flags(*output, input.name, flags);
      home->output_section = home;
      input.output_section = home;
      // The old size becomes the input's offset and the size grows by the input: two sections of 8
      // bytes land at 0 and 8, with no padding for alignment.
      input.output_offset = std::exchange(home->size, home->size + input.size);
      link.link_orders(*home).push_back({input.output_offset, input.size, orx_indirect_link_order{&input}});
    }
  }
};

/// An object whose `.ctors` holds the address of "f" twice; the second of its relocations lies at `second`.
std::string constructor_table(uint32_t second) {
  const std::string symbols =
      std::string(16, '\0') + symbol_record(0, 0, 0, STT_SECTION, 1) + symbol_record(1, 0, 0, STB_GLOBAL << 4, 0);
  // Symbol 2 is the undefined global f, after the null and section symbols; each entry is offset,
  // info and addend.
  const std::string relocations = words({0, 2 << 8 | R_SPARC_32, 0, second, 2 << 8 | R_SPARC_32, 0});
  return raw_object({{".ctors", SHT_PROGBITS, SHF_ALLOC | SHF_WRITE, std::string(8, '\0')},
                     {".rela.ctors", SHT_RELA, SHF_INFO_LINK, relocations, 3, 1, 12},
                     {".symtab", SHT_SYMTAB, 0, symbols, 4, 2, 16},
                     {".strtab", SHT_STRTAB, 0, std::string("\0f\0", 3)}})
      .bytes;
}

TEST_F(elf_final_link, an_old_constructor_table_turns_round_in_an_array_with_relocations_that_lie_within_it) {
  // An address at offset x of the 8-byte table moves to 8 - 4 - x, so 0 and 4 change places. At 6
  // the four bytes would end at 10, past the table.
  const struct {
    uint32_t second;
    std::string_view outcome;
  } cases[] = {
      {4, "4 R_SPARC_32 f+0|0 R_SPARC_32 f+0|"},
      {0x100, "error: in: relocation at 0x100 lies beyond the addresses of section .ctors|"},
      {6, "error: in: relocation at 0x6 lies beyond the addresses of section .ctors|"},
  };
  for (const auto &[second, outcome] : cases) {
    start("elf32-sparc");
    ASSERT_TRUE(orx_set_arch_mach(*output, orx_arch_sparc, orx_mach_sparc));
    link.relocatable = true;
    orx &file = *inputs.emplace_back(recognise(formats, constructor_table(second)));
    ASSERT_TRUE(orx_link_operations_of(file).link_add_symbols(file, link));
    place(file);
    // Renaming has to follow place, which finds output sections by the input's name.
    orx_get_section_by_name(*output, ".ctors")->name = ".init_array";

    if (!orx_elf_final_link(link) || !orx_close(std::move(output))) {
      EXPECT_EQ(messages, outcome) << second;
      continue;
    }
    EXPECT_EQ(relocation_listing(*recognise(formats, file_text("out")), ".init_array"), outcome) << second;
  }
}

} // namespace
