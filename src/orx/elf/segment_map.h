// The plan of an output's program headers.
#pragma once

#include "formats/elf/constants.h"
#include "orx/core/types.h"

#include <optional>
#include <vector>

/// One future program header. The layout works out whatever is left open.
struct elf_segment_map {
  uint32_t p_type = PT_NULL;
  std::optional<uint32_t> p_flags;
  std::optional<orx_vma> p_paddr;
  std::optional<orx_vma> p_align;
  /// For PT_GNU_STACK and PT_GNU_RELRO, which have no sections to measure; for the memory of a core file, the least.
  std::optional<orx_vma> p_size;
  orx_vma p_vaddr_offset = 0; ///< How far the segment begins below its first section.
  orx_vma header_size = 0;    ///< The room that a copied file kept for its headers.
  bool includes_filehdr = false;
  bool includes_phdrs = false;
  std::vector<asection *> sections;
};

/// `address` rounded up to a page or an alignment; all ones when that overflows.
constexpr orx_vma orx_elf_round_up(orx_vma address, orx_vma boundary) {
  return address + boundary - 1 < address ? ~orx_vma{0} : align_up(address, boundary);
}
