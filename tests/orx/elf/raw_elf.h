// Big-endian ELF files taken apart and put together by hand, so that the library is never checked against itself.
#pragma once

#include "formats/elf/constants.h"
#include "libquarn/byte_writer.h"
#include "libquarn/format.h"

#include <string>

using lines = std::vector<std::string>;

// Each number is stored with its most significant byte first, so words({0x7f454c46}) gives the
// bytes 7f 45 4c 46.
inline std::string words(std::initializer_list<uint32_t> values) {
  byte_vector bytes;
  for (const uint32_t value : values) byte_writer(bytes).u32(value);
  return std::string(as_text(bytes));
}

// Packs a 16-byte record: info, other and the two-byte section share the last word, so info 0x10
// with section 1 becomes 0x10000001.
inline std::string symbol_record(uint32_t name, uint32_t value, uint32_t size, uint8_t info, uint16_t section,
                                 uint8_t other = 0) {
  return words({name, value, size, uint32_t{info} << 24 | uint32_t{other} << 16 | section});
}

/// Describes the tables of a file, one line an entry, with all numbers in hexadecimal.
struct raw_elf {
  static constexpr size_t e_type = 16, e_machine = 18, e_entry = 24, e_phoff = 28, e_shoff = 32, e_flags = 36;
  static constexpr size_t e_phnum = 44, e_shentsize = 46, e_shnum = 48, e_shstrndx = 50;
  // The order is that of the ten words in a section header, because position() turns these values
  // into offsets by multiplying by four.
  enum field { name, type, flags, addr, offset, size, link, info, addralign, entsize };

  std::string bytes;

  uint32_t get(size_t at, size_t width = 4) const { return load_unsigned(as_byte_view(bytes.substr(at, width))); }
  // Keeps the low `width` bytes of the value, four at most: 0x12345 with a width of 2 stores 23
  // 45. Bytes are overwritten in place, so no table moves, and the returned reference allows
  // chaining.
  raw_elf &set(size_t at, size_t width, uint32_t value) {
    bytes.replace(at, width, words({value}).substr(4 - width));
    return *this;
  }

  size_t position(size_t section, field which) const { return get(e_shoff) + 40 * section + 4 * which; }
  // The enumerator type selects this overload: get(5, link) reads a header field of section 5,
  // while get(5, 2) reads two bytes at offset 5.
  uint32_t get(size_t section, field which) const { return get(position(section, which)); }
  raw_elf &set(size_t section, field which, uint32_t value) { return set(position(section, which), 4, value); }
  std::string contents(size_t section) const { return bytes.substr(get(section, offset), get(section, size)); }
  // Reads up to the next NUL, so an offset into the middle of a name yields its tail.
  std::string string(size_t section, size_t at) const { return bytes.c_str() + get(section, offset) + at; }

  /// "name type flags addr offset size link info addralign entsize", from section 1 on.
  lines sections() const {
    lines all;
    for (size_t section = 1; section < get(e_shnum, 2); ++section) {
      std::string &line = all.emplace_back(string(get(e_shstrndx, 2), get(section, name)));
      for (int which = type; which <= entsize; ++which) line += format(" %x", get(section, field(which)));
    }
    return all;
  }

  /// "type offset vaddr paddr filesz memsz flags align".
  lines segments() const {
    lines all;
    for (size_t segment = 0; segment < get(e_phnum, 2); ++segment) {
      std::string &line = all.emplace_back();
      for (size_t which = 0; which < 8; ++which) line += format(" %x", get(get(e_phoff) + 32 * segment + 4 * which));
      line.erase(0, 1);
    }
    return all;
  }

  /// "name value size info shndx", from symbol 1 on.
  lines symbols(size_t table) const {
    lines all;
    // Starts one 16-byte record in, which steps over the null symbol.
    for (size_t at = get(table, offset) + 16; at < get(table, offset) + get(table, size); at += 16)
      all.push_back(format("%s %x %x %02x %x", string(get(table, link), get(at)), get(at + 4), get(at + 8),
                           get(at + 12, 1), get(at + 14, 2)));
    return all;
  }
};

struct raw_section {
  std::string name;
  uint32_t type = SHT_PROGBITS;
  uint32_t flags = 0;
  std::string contents;
  uint32_t link = 0, info = 0, entsize = 0, addr = 0;
};

// Thirteen words make the 52-byte header, and program headers would follow it directly, hence the
// offset 52. The offset, count and name index of the sections stay zero until raw_object() sets
// them.
inline raw_elf raw_header(uint16_t type, uint32_t segments) {
  return {words({0x7f454c46, 0x01020100, 0, 0, uint32_t{type} << 16 | EM_SPARC, 1, 0, segments ? 52U : 0, 0, 0,
                 52 << 16 | 32, segments << 16 | 40, 0})};
}

/// A SPARC file whose sections are numbered from 1, and followed by `.shstrtab`.
inline raw_elf raw_object(std::vector<raw_section> sections, uint16_t type = ET_REL) {
  raw_elf file = raw_header(type, 0);
  std::string headers(40, '\0');
  // The name table must come last: its contents grow while the loop runs and are complete only
  // when its own turn comes.
  sections.push_back({".shstrtab", SHT_STRTAB, 0, std::string(1, '\0')});
  for (const raw_section &s : sections) {
    // Taken before the name is appended. With `.text` and `.data` first, the offsets are 1 and 7,
    // as a NUL opens the table.
    const uint32_t name = sections.back().contents.size();
    sections.back().contents += s.name + '\0';
    headers += words({name, s.type, s.flags, s.addr, uint32_t(file.bytes.size()), uint32_t(s.contents.size()), s.link,
                      s.info, 1, s.entsize});
    file.bytes += s.contents;
  }
  // The headers are appended after this, so the present size is where they will start. The count
  // includes the null header.
  file.set(raw_elf::e_shoff, 4, file.bytes.size()).set(raw_elf::e_shnum, 2, sections.size() + 1);
  file.set(raw_elf::e_shstrndx, 2, sections.size()).bytes += headers;
  return file;
}
