// Builds a.out files word by word, without the library's own records.
#pragma once

#include "formats/stab.h"
#include "libquarn/byte_writer.h"

#include <string>

// Values are wider than the 32 bits written, so that both 0x80000000 and negative numbers can be
// given; -4 comes out as 0xfffffffc.
inline std::string words(const std::vector<int64_t> &values) {
  byte_vector bytes;
  for (const int64_t value : values) byte_writer(bytes).u32(value);
  return std::string(as_text(bytes));
}

struct raw_aout {
  struct symbol {
    std::string name;
    uint8_t type;
    uint32_t value = 0;
    uint16_t desc = 0;
  };
  struct relocation {
    uint32_t address;
    uint32_t index;
    int type; ///< With `external` for an index that names a symbol.
    int32_t addend = 0;
  };
  static constexpr int external = 0x80;

  std::string text = {};
  std::string data = {};
  std::vector<symbol> symbols = {};
  std::vector<relocation> text_relocations = {};
  std::vector<relocation> data_relocations = {};

  /// As an OMAGIC object.
  std::string image() const {
    std::string tables, names;
    // The relocations of the text must precede those of the data, and the symbols follow both,
    // because the header gives sizes and no positions.
    for (const auto *list : {&text_relocations, &data_relocations})
      for (const relocation &entry : *list)
        tables += words({entry.address, entry.index << 8 | entry.type, entry.addend});
    for (const symbol &entry : symbols) {
      // Name offsets count from the size word at the head of the string table, so the first name
      // is at 4; after "f" the next is at 6.
      tables += words({4 + std::ssize(names), entry.type << 24 | entry.desc, entry.value});
      names += entry.name + '\0';
    }
    return words({0x01030107, std::ssize(text), std::ssize(data), 0, 12 * std::ssize(symbols), 0,
                  12 * std::ssize(text_relocations), 12 * std::ssize(data_relocations)}) +
           text + data + tables + words({4 + std::ssize(names)}) + names;
  }
};
