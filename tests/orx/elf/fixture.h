// What the ELF tests share: sample files, and short ways to build and to copy a file through the library.
#pragma once

#include "orx/elf/file_data.h"
#include "orx/elf/raw_elf.h"
#include "orx/fixture.h"

using namespace std::string_literals;

inline constexpr section_flags loaded = SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS;
// Both are read-only and differ in SEC_CODE against SEC_DATA, which decides whether a section
// counts as executable.
inline constexpr section_flags rodata = loaded | SEC_READONLY | SEC_DATA, code = loaded | SEC_READONLY | SEC_CODE;
inline constexpr section_flags data = loaded | SEC_DATA, bss = SEC_ALLOC;

/// An object with a group of two sections, relocations, and symbols of each kind.
inline raw_elf sample_object() {
  // Each record gives name offset, value, size, info and section. The names f, u, c and t lie at
  // 1, 3, 5 and 7 of .strtab. Locals come first, and .symtab's info field, 2, is the number of the
  // first symbol that is not local. Section 0xfff2 marks a common symbol, whose value 8 is an
  // alignment.
  const std::string symbols = symbol_record(0, 0, 0, 0, 0) + symbol_record(0, 0, 0, 0x03, 2) +
                              symbol_record(1, 4, 8, 0x22, 2, STV_HIDDEN) + symbol_record(3, 0, 0, 0x10, 0) +
                              symbol_record(5, 8, 24, 0x11, 0xfff2) + symbol_record(7, 9, 0, 0x10, 7);
  // Sections are numbered from 1 in this order, and the numbers are repeated in the group's words,
  // the link and info fields and the symbols, so moving a row means changing them all. The three
  // numbers after the contents are link, info and entry size. The group's info, 2, makes symbol f
  // its signature.
  return raw_object({{".group", SHT_GROUP, 0, words({GRP_COMDAT, 2, 3, 4}), 6, 2, 4},
                     {".text.f", SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR | SHF_GROUP, words({1, 2, 3})},
                     {".rela.text.f", SHT_RELA, SHF_GROUP, words({4, 0x307, uint32_t(-4), 8, 0x103, 0}), 6, 2, 12},
                     {".data.f", SHT_PROGBITS, SHF_ALLOC | SHF_WRITE | SHF_GROUP, "data"},
                     {".debug_str", SHT_PROGBITS, SHF_MERGE | SHF_STRINGS, "x\0"s, 0, 0, 1},
                     {".symtab", SHT_SYMTAB, 0, symbols, 7, 2, 16},
                     {".strtab", SHT_STRTAB, 0, "\0f\0u\0c\0t\0"s},
                     {".note.gnu.build-id", SHT_NOTE, 0, words({4, 4, 3}) + "GNU\0IDID"s},
                     {".gnu.attributes", SHT_GNU_ATTRIBUTES, 0, "A\0\0\0\x0fgnu\0\1\0\0\0\7\4\x20"s}});
}

/// A shared object that defines `f` in the hidden version V2, and calls `g` in version W of libx through its PLT.
inline raw_elf sample_library() {
  // The name offsets refer to .dynstr: f at 1, g at 3, self at 5, V2 at 10, libx at 13 and W at
  // 18. Symbol f lies in section 8, .plt, at 0x1010.
  const std::string symbols =
      symbol_record(0, 0, 0, 0, 0) + symbol_record(1, 0x1010, 4, 0x12, 8) + symbol_record(3, 0, 0, 0x12, 0);
  // The first definition names the file itself and takes 28 bytes, hence the step to the second.
  // That one is version 2, with two names: V2 and its parent, self.
  const std::string definitions =
      words({0x10001, 0x10001, 0xa, 20, 28, 5, 0}) + words({0x10000, 0x20002, 0xb, 20, 0, 10, 8, 5, 0});
  // In .gnu.version, f has 0x8002, version 2 with the hidden bit, and g has 3, the number that the
  // needed version W carries. The dynamic entries end at the pair of zeros; the pair 1, 1 behind
  // it must not be taken for another needed library.
  return raw_object({{".dynsym", SHT_DYNSYM, SHF_ALLOC, symbols, 2, 1, 16},
                     {".dynstr", SHT_STRTAB, SHF_ALLOC, "\0f\0g\0self\0V2\0libx\0W\0"s},
                     {".gnu.version", SHT_GNU_versym, SHF_ALLOC, "\0\0\x80\2\0\3"s, 1, 0, 2},
                     {".gnu.version_d", SHT_GNU_verdef, SHF_ALLOC, definitions, 2, 2},
                     {".gnu.version_r", SHT_GNU_verneed, SHF_ALLOC, words({0x10001, 13, 16, 0, 0xc, 3, 18, 0}), 2, 1},
                     {".rela.plt", SHT_RELA, SHF_ALLOC, words({0x1030, 0x215, 0x10}), 1, 8, 12},
                     {".dynamic", SHT_DYNAMIC, SHF_ALLOC, words({1, 13, 10, 20, 0x70000001, 7, 0, 0, 1, 1}), 2, 0, 8},
                     {".plt", SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR, std::string(0x40, '\0'), 0, 0, 0, 0x1000}},
                    ET_DYN);
}

class elf_fixture : public orx_fixture {
protected:
  std::unique_ptr<orx> begin(object_flags flags) {
    auto file = create(library, "out");
    EXPECT_TRUE(orx_set_arch_mach(*file, orx_arch_sparc, 0) && orx_set_file_flags(*file, flags));
    return file;
  }

  static asection &add_section(orx &file, std::string_view name, section_flags flags, orx_size_type size,
                               orx_vma address = 0, unsigned alignment_power = 2) {
    // The name is copied into the file's own memory because callers pass views, which may point
    // into an input that ends sooner. Making it "anyway" allows several sections of one name.
    asection &section = *orx_make_section_anyway_with_flags(file, file.memory.copy(name), flags);
    section.size = size;
    // The load address starts out equal to the virtual one; callers that need another set it
    // afterwards.
    section.vma = section.lma = address;
    section.alignment_power = alignment_power;
    return section;
  }

  static asymbol *add_symbol(orx &file, std::string_view name, asection *section, symvalue value, symbol_flags flags) {
    asymbol *symbol = orx_make_empty_symbol(file);
    *symbol = {.the_orx = &file, .name = name, .value = value, .section = section, .flags = flags};
    // The order of these calls is the order in which the symbols are handed to the output.
    file.outsymbols.push_back(symbol);
    return symbol;
  }

  static bool put(asection &section, std::string_view bytes) {
    return orx_set_section_contents(section, as_byte_view(bytes));
  }

  raw_elf finish(std::unique_ptr<orx> file) {
    // Closing writes the file, so its bytes can be read only after this. The file object is given
    // up here, and references to its sections end with it.
    EXPECT_TRUE(orx_close(std::move(file))) << messages;
    return {file_text("out")};
  }

  /// A program that exits with the word in its data section, 42.
  std::unique_ptr<orx> begin_program() {
    auto file = begin(EXEC_P | D_PAGED);
    file->start_address = 0x10074;
    // The address ends in 0x74, where the ELF header and two program headers end, so the code can
    // follow them directly in the file.
    asection &text = add_section(*file, ".text", code, 20, 0x10074);
    // The address is built into the code: 0x80 shifted left by 10 gives 0x20000, and the load adds
    // 0x88. Moving this section means changing both instructions.
    asection &word = add_section(*file, ".data", data, 4, 0x20088);
    add_section(*file, ".bss", bss, 0x100, 0x2008c);
    // sethi %hi(word), %g2; ld [%g2 + %lo(word)], %o0; mov 1, %g1; ta 0x10; nop
    EXPECT_TRUE(put(text, words({0x05000080, 0xd000a088, 0x82102001, 0x91d02010, 0x01000000})));
    EXPECT_TRUE(put(word, words({42})));
    return file;
  }

  std::unique_ptr<orx> read(const raw_elf &file) { return recognise(library, file.bytes); }

  /// Copies a file to "out" as the copier does, without the section `removed`; `edit` sees each new section.
  bool copy(orx &input, std::string_view removed = "-", const std::function<void(asection &)> &edit = {}) {
    auto output = create(library, "out", input.xvec->name);
    // Drops flags that the output's format does not know.
    output->flags = input.flags & output->xvec->object_flags;
    output->start_address = input.start_address;
    auto symbols = orx_canonicalize_symtab(input);
    if (!symbols) return false;
    output->arch_info = input.arch_info;
    for (asection &from : input.sections) {
      // A skipped section keeps a null output_section, by which the later loops recognise it.
      if (from.name == removed) continue;
      asection &to = add_section(*output, from.name, from.flags, from.size, from.vma, from.alignment_power);
      to.lma = from.lma;
      to.entsize = from.entsize;
      from.output_section = &to;
      // Runs after the addresses are copied, so that an edit is not overwritten.
      if (edit) edit(to);
      const uint32_t signature = elf_section_data(from).this_hdr.sh_info;
      // The table has no null symbol, so symbol 2 is element 1. For a signature of 0 the unsigned
      // subtraction wraps to the largest value and the test fails.
      if (from.flags.any(SEC_GROUP) && signature - 1 < symbols->size())
        elf_section_data(from).group_id = (*symbols)[signature - 1];
      orx_copy_private_section_data(from, to);
    }
    // Needs the finished mapping of sections, since segments are carried over by what became of
    // their sections.
    if (!orx_copy_private_header_data(input, *output)) return false;
    for (asymbol *symbol : *symbols) {
      orx_copy_private_symbol_data(input, *symbol, *output, *symbol);
      // Symbols of a removed section are dropped here.
      if (symbol->section->output_section) output->outsymbols.push_back(symbol);
    }
    // A separate loop, because the first write fixes the layout and no section can be made after
    // it.
    for (asection &from : input.sections)
      if (from.output_section && !copy_contents(from, *symbols)) return false;
    return orx_copy_private_orx_data(input, *output) && orx_close(std::move(output));
  }

private:
  static bool copy_contents(asection &from, const orx_symbol_table &symbols) {
    const auto relocations = orx_canonicalize_reloc(from, symbols);
    if (!relocations) return false;
    orx_set_reloc(*from.output_section, *relocations);
    // A section without contents has nothing to copy. A group's words are section numbers of the
    // input, so the library works them out anew for the output.
    if (from.flags.none(SEC_HAS_CONTENTS) || from.flags.any(SEC_GROUP)) return true;
    const auto bytes = orx_get_full_section_contents(from);
    return bytes && orx_set_section_contents(*from.output_section, *bytes);
  }
};
