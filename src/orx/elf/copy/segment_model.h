// What a copied segment keeps of its original, however it is rebuilt.
#pragma once

#include "orx/elf/file_data.h"

#include <algorithm>

/// Starts the map records for the program headers of one input, in order.
class elf_segment_model {
public:
  explicit elf_segment_model(const elf_obj_tdata &input)
      : file_header_(input.elf_header),
        has_load_addresses_(std::ranges::any_of(input.phdr, &elf_internal_phdr::p_paddr)) {}

  /// Some linkers leave every `p_paddr` 0, which then says nothing.
  bool has_load_addresses() const { return has_load_addresses_; }
  uint64_t file_header_size() const { return file_header_.e_ehsize; }
  uint64_t program_headers_size() const { return uint64_t{file_header_.e_phnum} * file_header_.e_phentsize; }

  /// A record with the type and the flags of `header`, and the headers that it includes.
  elf_segment_map start(const elf_internal_phdr &header) {
    elf_segment_map segment{.p_type = header.p_type, .p_flags = header.p_flags};
    segment.includes_filehdr = header.p_offset == 0 && header.p_filesz >= file_header_size();
    segment.includes_phdrs = header.p_offset <= file_header_.e_phoff &&
                             header.p_offset + header.p_filesz >= file_header_.e_phoff + program_headers_size();
    // Only one loaded segment can have the program headers.
    if (header.p_type == PT_LOAD && segment.includes_phdrs)
      segment.includes_phdrs = !std::exchange(program_headers_are_loaded_, true);
    return segment;
  }

private:
  const elf_internal_ehdr &file_header_;
  bool has_load_addresses_;
  bool program_headers_are_loaded_ = false;
};
