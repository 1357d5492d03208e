// The header of an a.out file. It holds only sizes: every address and file position follows from them.
#pragma once

#include "libquarn/byte_reader.h"
#include "libquarn/byte_writer.h"

inline constexpr uint16_t OMAGIC = 0407; ///< The data follows the text directly.
inline constexpr uint16_t NMAGIC = 0410; ///< The text is write-protected, so the data begins a new segment.
inline constexpr uint16_t ZMAGIC = 0413; ///< Demand-paged; the header is part of the text segment.
inline constexpr uint16_t QMAGIC = 0314; ///< The same, but never mapped at address 0.

enum machine_type : uint8_t { M_UNKNOWN = 0, M_68020 = 2, M_SPARC = 3, M_SPARCLET = 131, M_SPARCLITE_LE = 243 };

inline constexpr uint32_t aout_page_size = 0x2000; ///< On SPARC also the size of a segment.

struct internal_exec {
  static constexpr uint32_t file_size = 32;
  static constexpr uint8_t tool_version = 0x01, dynamic = 0x80; ///< The parts of `flags`.

  uint8_t flags = 0;
  uint8_t machine = M_UNKNOWN;
  uint16_t magic = 0; ///< 0 while an output has not been laid out.
  uint32_t a_text = 0;
  uint32_t a_data = 0;
  uint32_t a_bss = 0;
  uint32_t a_syms = 0; ///< In bytes, like the sizes of the relocations.
  uint32_t a_entry = 0;
  uint32_t a_trsize = 0;
  uint32_t a_drsize = 0;

  bool operator==(const internal_exec &) const = default;

  static internal_exec decode(byte_reader &in) {
    return {in.u8(), in.u8(), in.u16(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32()};
  }
  void encode(byte_writer &out) const {
    out.u8(flags);
    out.u8(machine);
    out.u16(magic);
    for (const uint32_t field : {a_text, a_data, a_bss, a_syms, a_entry, a_trsize, a_drsize}) out.u32(field);
  }

  /// Whether `a_text` counts the header.
  bool is_paged() const { return magic == ZMAGIC || magic == QMAGIC; }

  /// A shared library is mapped from address 0, and its header is taken as text.
  bool is_shared_library() const { return magic == ZMAGIC && a_entry < aout_page_size; }

  uint32_t text_size() const { return is_paged() && !is_shared_library() ? a_text - file_size : a_text; }

  uint64_t text_address() const { return magic == OMAGIC || is_shared_library() ? 0 : aout_page_size + file_size; }
  uint64_t data_address() const {
    constexpr uint32_t sun3_segment_size = 0x20000;
    const uint64_t text_end = text_address() + text_size();
    return magic == OMAGIC ? text_end : align_up(text_end, machine == M_68020 ? sun3_segment_size : aout_page_size);
  }
  uint64_t bss_address() const { return data_address() + a_data; }

  uint64_t text_position() const { return is_shared_library() ? 0 : file_size; }
  uint64_t data_position() const { return uint64_t{a_text} + (is_paged() ? 0 : file_size); }
  uint64_t text_relocations_position() const { return data_position() + a_data; }
  uint64_t data_relocations_position() const { return text_relocations_position() + a_trsize; }
  uint64_t symbols_position() const { return data_relocations_position() + a_drsize; }
  uint64_t strings_position() const { return symbols_position() + a_syms; }
};
