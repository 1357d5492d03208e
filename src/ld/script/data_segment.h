// The state behind DATA_SEGMENT_ALIGN, DATA_SEGMENT_RELRO_END and DATA_SEGMENT_END. A first sizing only records where
// they fall; the layout then picks a better start for the segment, and sizes again.
#pragma once

#include "orx/core/types.h"

#include <optional>

namespace ld {

/// `value` rounded up to a multiple of `alignment`, which need not be a power of two; 0 asks for no alignment.
constexpr orx_vma align_to(orx_vma value, orx_vma alignment) {
  return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}

/// The offset of `address` within its page; 0 when there are no pages.
constexpr orx_vma page_offset(orx_vma address, orx_vma page_size) {
  return page_size == 0 ? 0 : address & (page_size - 1);
}

enum class dataseg_phase : uint8_t {
  none,
  align_seen,
  relro_seen,
  end_seen,
  relro_adjust, ///< The segment starts at `base`, so that its read-only part ends with a page.
  adjust,       ///< The segment starts on a common page boundary, which saves a page.
  done,
};

enum class relro_mark : uint8_t { none, start, end };

struct data_segment {
  // The three functions. Each gives nothing when it comes out of turn.
  std::optional<orx_vma> align(orx_vma dot, orx_vma max_page, orx_vma common_page);
  std::optional<orx_vma> mark_relro_end(orx_vma address, orx_vma offset);
  std::optional<orx_vma> mark_end(orx_vma address);

  dataseg_phase phase = dataseg_phase::none;
  /// Which end of the read-only part the last evaluation has touched.
  relro_mark relro = relro_mark::none;
  orx_vma base = 0;
  orx_vma min_base = 0;
  orx_vma relro_end = 0;
  orx_vma end = 0;
  orx_vma pagesize = 0;
  orx_vma maxpagesize = 0;
};

} // namespace ld
